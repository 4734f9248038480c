// The text and selection of a single-line edit control, without any window:
// what the keys and the edit messages do to the text, kept apart from
// drawing so that it can be reasoned about (and tested) on its own.
//
// Positions are byte offsets, as the edit messages count them. Text may hold
// UTF-8: caret moves and deletions step over a whole multi-byte character so
// that they never split one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::ctl {

class EditText {
public:
    // The length an edit accepts from typing and pasting unless told
    // otherwise, and the largest limit it takes.
    static constexpr std::size_t kDefaultLimit = 30000;
    static constexpr std::size_t kMaxLimit = 0x7FFFFFFE;

    const std::string& text() const { return text_; }
    int length() const { return static_cast<int>(text_.size()); }

    // Replaces the whole text; the limit does not apply (it only stops the
    // user). The caret goes to the start, nothing selected.
    void setText(std::string_view s);

    int anchor() const { return anchor_; }
    int caret() const { return caret_; }
    int selStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    int selEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool hasSelection() const { return anchor_ != caret_; }
    std::string selectedText() const;

    // The selection message: start -1 drops the selection (the caret stays);
    // end -1 (or any end past the text) means the end of the text. The
    // caret lands on `end`, so a reversed range keeps its direction.
    void setSel(int start, int end);
    // Moves the caret; with extend the anchor stays, else it follows.
    void moveCaret(int pos, bool extend);
    void selectAll() { setSel(0, -1); }

    // Character and word boundaries around a position; snap moves a
    // position into the text and back to the start of its character.
    int snap(int pos) const { return clampPos(pos); }
    int prevChar(int pos) const;
    int nextChar(int pos) const;
    int wordLeft(int pos) const;
    int wordRight(int pos) const;

    std::size_t limit() const { return limit_; }
    // 0 means the largest limit.
    void setLimit(std::size_t limit) { limit_ = limit == 0 || limit > kMaxLimit ? kMaxLimit : limit; }

    // Replaces the selection with s. With `limited`, only as much of s is
    // inserted as the limit leaves room for (cut at a character boundary);
    // `cut` tells whether anything was left out. Returns true when the text
    // changed.
    bool replaceSel(std::string_view s, bool limited, bool* cut = nullptr);
    // Backspace and Delete: the selection, else one character.
    bool deleteBack();
    bool deleteForward();

private:
    int clampPos(int pos) const;
    bool isContinuation(int pos) const;

    std::string text_;
    int anchor_ = 0;
    int caret_ = 0;
    std::size_t limit_ = kDefaultLimit;
};

// What a single-line edit keeps of typed or pasted text: everything before
// the first line break.
std::string_view firstLine(std::string_view s);

}  // namespace platform::ctl
