// Small text helpers shared by the system services; not for use elsewhere.
#pragma once

#include <string>
#include <string_view>

namespace platform::sysdetail {

// ASCII letters only: names in settings and file names written on other
// systems are compared this way; other bytes must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
// Without leading and trailing blanks and tabs.
std::string_view trimBlanks(std::string_view s);
// A directory name ready for a file name to be appended; empty stays empty.
std::string withTrailingSlash(std::string dir);

}  // namespace platform::sysdetail
