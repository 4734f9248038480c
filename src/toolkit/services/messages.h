// The boxes behind foundation/messages.h: the message box is toolkit
// dialog 16, the inquiries are dialogs 17 and 31; and word wrap of message
// texts. tkiConnectMessageDialogs puts them behind gnMessage and the
// inquiries once the toolkit connects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/messages.h"

// Fills gnMessageDialogs with the toolkit's boxes.
void tkiConnectMessageDialogs();

// Gives dialog n the title and icon of the message kind; any other kind
// sets neither.
void gnSetMessageKind(int n, int kind);

// Word wrap into one heap block of `*count` slots of 255 characters (line i
// at offset 255 * i, NUL-terminated). A block handed back in *lines is
// freed first; the caller frees the last one with std::free.
void gnWrapText(const char* text, char** lines, int* count, int width, int indent);

// Measures a text in pixels in the toolkit's default font.
using GnTextMeasure = int (*)(const char* text, void* context);

class GniFontMeasure;

// Word wrap of many texts in a row, each as gnWrapText wraps it, measured
// through one context in the default font kept for the wrapper's life. A
// text that fits the width is measured once and comes back whole.
class GnTextWrapper {
public:
    GnTextWrapper();
    ~GnTextWrapper();
    GnTextWrapper(const GnTextWrapper&) = delete;
    GnTextWrapper& operator=(const GnTextWrapper&) = delete;
    std::vector<std::string> wrap(const std::string& text, int width, bool indent) const;

private:
    std::unique_ptr<GniFontMeasure> measure_;
};

// Word wrap of a text to a pixel width: a line breaks at the nearest blank
// before the character that made it too wide; a line without a blank keeps
// that one overflowing character. With indent, continuation lines begin with
// five blanks, which are never a break point. At least one line comes back;
// no line is longer than 254 characters.
std::vector<std::string> gniWrapLines(const char* text, int width, bool indent, GnTextMeasure measure,
                                      void* context);

// The three text lines of a message or inquiry box. A text at least as wide
// as the wrap width is wrapped: lines 1 and 2 go to the top and middle line
// (the middle one empty when there is no second line) and line 3, when
// there is one, to the bottom line; the bottom line is hidden otherwise, and
// lines after the third are not shown. A narrower text stands alone on the
// middle line, the other two hidden.
struct GnMessageLayout {
    std::string lines[3];
    bool shown[3];
};
GnMessageLayout gniLayoutMessage(const char* text, int wrapWidth, GnTextMeasure measure, void* context);
