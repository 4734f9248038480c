/*
 * Keeps a byte string together with an anchor and a caret and applies edit commands to them.
 * Positions handed in go through clampPos, which uses isContinuation to step back to the start of
 * a UTF-8 character. Typing and deleting end in replaceSel, which collapses the selection behind
 * the inserted bytes; deleteBack and deleteForward first stretch the selection over one character
 * when nothing is selected.
 */
#include "platform/controls/edit_text.h"

#include <algorithm>

namespace platform::ctl {

namespace {

bool isWordChar(unsigned char c) { return c != ' ' && c != '\t'; }

}  // namespace

void EditText::setText(std::string_view s) {
    text_.assign(s.data(), s.size());
    // Offsets into the old text could lie past the end of the new one, so both go back to 0.
    anchor_ = caret_ = 0;
}

std::string EditText::selectedText() const {
    return text_.substr(static_cast<std::size_t>(selStart()), static_cast<std::size_t>(selEnd() - selStart()));
}

int EditText::clampPos(int pos) const {
    if (pos < 0) return 0;
    if (pos > length()) return length();
    // Never inside a multi-byte character.
    while (pos > 0 && pos < length() && isContinuation(pos)) --pos;
    return pos;
}

bool EditText::isContinuation(int pos) const {
    const auto c = static_cast<unsigned char>(text_[static_cast<std::size_t>(pos)]);
    if ((c & 0xC0) != 0x80) return false;
    // Only a continuation when a lead byte comes before the run of
    // continuation bytes; stray high bytes (a Western code page) stand alone.
    int p = pos;
    // For E2 82 AC at position 2, the loop passes 82 and meets E2 at run 2, which is within its
    // two trailing bytes, so the answer is true. For C3 A9 A9 at position 2, C3 is met at run 2
    // but allows only one, so the last byte stands alone.
    int run = 0;
    while (p > 0 && run < 3) {
        --p;
        ++run;
        const auto b = static_cast<unsigned char>(text_[static_cast<std::size_t>(p)]);
        if ((b & 0xC0) == 0x80) continue;
        if ((b & 0xE0) == 0xC0) return run <= 1;
        if ((b & 0xF0) == 0xE0) return run <= 2;
        if ((b & 0xF8) == 0xF0) return run <= 3;
        return false;
    }
    return false;
}

void EditText::setSel(int start, int end) {
    if (start == -1) {
        anchor_ = caret_;
        return;
    }
    if (end < 0 || end > length()) end = length();
    anchor_ = clampPos(start);
    caret_ = clampPos(end);
}

void EditText::moveCaret(int pos, bool extend) {
    caret_ = clampPos(pos);
    if (!extend) anchor_ = caret_;
}

int EditText::prevChar(int pos) const {
    pos = clampPos(pos);
    if (pos == 0) return 0;
    --pos;
    while (pos > 0 && isContinuation(pos)) --pos;
    return pos;
}

int EditText::nextChar(int pos) const {
    pos = clampPos(pos);
    if (pos >= length()) return length();
    ++pos;
    while (pos < length() && isContinuation(pos)) ++pos;
    return pos;
}

// Skips blanks first, then the word: in "ab cd", 5 goes to 3 and 3 goes to 0.
int EditText::wordLeft(int pos) const {
    pos = clampPos(pos);
    auto at = [&](int p) { return static_cast<unsigned char>(text_[static_cast<std::size_t>(p)]); };
    while (pos > 0 && !isWordChar(at(pos - 1))) --pos;
    while (pos > 0 && isWordChar(at(pos - 1))) --pos;
    return clampPos(pos);
}

int EditText::wordRight(int pos) const {
    pos = clampPos(pos);
    auto at = [&](int p) { return static_cast<unsigned char>(text_[static_cast<std::size_t>(p)]); };
    while (pos < length() && isWordChar(at(pos))) ++pos;
    while (pos < length() && !isWordChar(at(pos))) ++pos;
    return clampPos(pos);
}

bool EditText::replaceSel(std::string_view s, bool limited, bool* cut) {
    if (cut) *cut = false;
    const auto start = static_cast<std::size_t>(selStart());
    const auto end = static_cast<std::size_t>(selEnd());
    // The selected bytes free room: with limit 10, 10 bytes of text and 4 selected, 6 are kept and
    // 4 fit. setText may exceed the limit, so the test below keeps the unsigned subtraction from
    // wrapping.
    const std::size_t kept = text_.size() - (end - start);
    if (limited) {
        const std::size_t room = kept >= limit_ ? 0 : limit_ - kept;
        if (s.size() > room) {
            if (cut) *cut = true;
            std::size_t n = room;
            // Cut before a UTF-8 lead byte, never inside its sequence.
            while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
            s = s.substr(0, n);
        }
    }
    // With no room but a selection, the replace still runs and deletes the selection.
    if (s.empty() && start == end) return false;
    text_.replace(start, end - start, s.data(), s.size());
    caret_ = anchor_ = static_cast<int>(start + s.size());
    return true;
}

bool EditText::deleteBack() {
    if (!hasSelection()) {
        if (caret_ == 0) return false;
        anchor_ = prevChar(caret_);
    }
    return replaceSel({}, false);
}

bool EditText::deleteForward() {
    if (!hasSelection()) {
        if (caret_ >= length()) return false;
        anchor_ = nextChar(caret_);
    }
    return replaceSel({}, false);
}

// The result views the caller's bytes, so they must outlive it. Text that starts with a break
// gives an empty view.
std::string_view firstLine(std::string_view s) {
    const std::size_t n = s.find_first_of("\r\n");
    return n == std::string_view::npos ? s : s.substr(0, n);
}

}  // namespace platform::ctl
