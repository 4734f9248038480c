// The program's version text, shown in the about box and written into the
// files that say which program made them.
#pragma once

inline constexpr const char* kVersion = "2.1";
