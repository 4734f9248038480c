// Built-in constants of resource scripts: window, dialog and control style
// bits, extended styles, virtual key codes and the standard button ids, with
// the values the window manager gives them.
#pragma once

#include <cstdint>
#include <string>

namespace rescomp {

bool builtinConstant(const std::string& name, std::int64_t& value);

}  // namespace rescomp
