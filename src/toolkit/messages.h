// Telling the user: the message box of every failure, the out-of-memory
// report and the beep.
//
// The message box itself is a toolkit dialog; until the dialog layer is in
// place the texts go to a presenter, a replaceable function that shows one
// finished message. The default presenter writes "<kind>: <text>" to the
// standard error stream; the dialog layer installs the real message box, and
// tests install one that records what was said.
#pragma once

#include <string>
#include <vector>

enum MessageKind : int {
    mkStop = 3,
    mkInformation = 311,
    mkInquiry = 312,
    mkWarning = 313,
};

// The title of a message kind ("Stop", "Information", "Inquiry", "Warning"),
// or null for any other kind (which shows neither title nor icon).
const char* gnMessageKindTitle(int kind);

// A message text built printf-style (callers fill in names and numbers).
std::string gnFormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Shows the text as a message of the given kind and returns after OK.
void gnMessage(int kind, const char* text);

// Beeps twice and shows the Stop message that the named function ran out of
// memory; the caller abandons its operation and the program goes on.
void gnOutOfMemory(const char* functionName);

// The default message beep. Returns 0.
int tkBeep();

// Presents one finished message: its kind and its whole text.
using GnMessagePresenter = void (*)(int kind, const char* text);

// Installs a presenter (null puts the default back); returns the previous one.
GnMessagePresenter gnSetMessagePresenter(GnMessagePresenter presenter);

// Measures a text in pixels in the toolkit's default font.
using GnTextMeasure = int (*)(const char* text, void* context);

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
