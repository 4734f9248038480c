// Paths shown in dialogs, shortened to the room their field has.
#pragma once

#include <string>

// The path shortened for display to width pixels of the toolkit's default
// font by dropping leading directories behind "..."; the whole path when
// even its last part does not fit. Nonzero when out differs from path.
int daAbbreviatePath(const char* path, std::string& out, int width);
