/*
 * Splits text into paragraphs at line feeds and fills each line character by character, adding up
 * the widths that the caller's measure function gives. A character other than a blank that would
 * overflow sends the line out, whole or cut back to its last blank, and is tried again on the next
 * line. Finished lines go through one push helper, whose refusal at the line limit stops both
 * loops and puts the "..." on the last line.
 */
#include "platform/controls/text_wrap.h"

namespace platform::ctl {

namespace {

// The length of the character at the start of s: a whole UTF-8 sequence
// when one is there, else one byte.
std::size_t charLength(std::string_view s) {
    const auto c = static_cast<unsigned char>(s[0]);
    std::size_t n = 1;
    if ((c & 0xE0) == 0xC0) n = 2;
    else if ((c & 0xF0) == 0xE0) n = 3;
    else if ((c & 0xF8) == 0xF0) n = 4;
    // A sequence that is cut short or broken by a wrong byte counts as one byte, so the scan still
    // moves forward.
    if (n > s.size()) return 1;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 1;
    return n;
}

}  // namespace

std::vector<std::string> wrapLines(std::string_view text, int maxWidth, std::size_t maxLines,
                                   const std::function<int(std::string_view)>& measure, bool* truncated) {
    if (truncated) *truncated = false;
    std::vector<std::string> lines;
    if (maxLines == 0) maxLines = 1;
    if (maxWidth < 1) maxWidth = 1;
    bool more = false;
    auto push = [&](std::string line) {
        if (lines.size() >= maxLines) {
            more = true;
            return false;
        }
        lines.push_back(std::move(line));
        return true;
    };

    std::size_t pos = 0;
    // The <= gives empty text, or text that ends in a line break, one empty line.
    while (pos <= text.size() && !more) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view para = text.substr(pos, end - pos);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (para.empty() && !push({})) break;

        std::string line;
        int width = 0;
        std::size_t lastBlank = std::string::npos;  // in line
        int widthAtBlank = 0;
        std::size_t i = 0;
        while (i < para.size() && !more) {
            const std::size_t n = charLength(para.substr(i));
            std::string_view ch = para.substr(i, n);
            if (ch == "\t") ch = " ";
            const int w = measure(ch);
            // A character wider than maxWidth is accepted on an empty line. Without that test the
            // loop would push empty lines up to the limit without advancing.
            if (width + w > maxWidth && !line.empty()) {
                if (ch == " ") {
                    // A blank at the break is dropped.
                    if (!push(line)) break;
                    line.clear();
                    width = 0;
                    lastBlank = std::string::npos;
                    i += n;
                    continue;
                }
                if (lastBlank != std::string::npos) {
                    // With one unit a character and a width of 7, "one twos" overflows at the s:
                    // "one" goes out, "two" is carried over, and width becomes 7 - (3 + 1) = 3.
                    std::string rest = line.substr(lastBlank + 1);
                    line.resize(lastBlank);
                    if (!push(line)) break;
                    line = rest;
                    width -= widthAtBlank + measure(" ");
                    if (width < 0) width = 0;
                    lastBlank = std::string::npos;
                } else {
                    if (!push(line)) break;
                    line.clear();
                    width = 0;
                }
                continue;  // the same character again, on the new line
            }
            if (ch == " ") {
                lastBlank = line.size();
                widthAtBlank = width;
            }
            line.append(ch.data(), ch.size());
            width += w;
            i += n;
        }
        if (!more && !para.empty()) push(line);
        if (end >= text.size()) break;
        pos = end + 1;
    }
    if (more) {
        if (truncated) *truncated = true;
        if (!lines.empty()) lines.back() += "...";
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

}  // namespace platform::ctl
