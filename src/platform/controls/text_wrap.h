// Breaking a text into lines that fit a width, for message boxes: at line
// breaks, after blanks, and inside a word only when the word alone is wider
// than the line, so that nothing is cut off.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ctl {

// measure gives the width of one character (a UTF-8 sequence or a single
// byte). At most maxLines lines come back; when the text needed more, the
// last one ends in "..." and truncated is set.
std::vector<std::string> wrapLines(std::string_view text, int maxWidth, std::size_t maxLines,
                                   const std::function<int(std::string_view)>& measure, bool* truncated = nullptr);

}  // namespace platform::ctl
