// Telling the user: the message box of every failure, the out-of-memory
// report, the beep, the inquiries and word wrap of message texts.
//
// The message box is toolkit dialog 16; the inquiries are dialogs 17 and
// 31. Before the frame window exists (start-up, the converter's batch runs,
// tests without a program) a message goes to the standard error stream as
// "<kind>: <text>". Tests may install a recorder that takes every message
// in place of the dialog.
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

class PlatformAtomicFile;
// Ends a save (platform/system/atomic_file.h): true when the new file took
// the old one's place; else false after the Stop message naming the file,
// the system's reason and that the old file was kept.
bool gnCommitSave(PlatformAtomicFile& file);

// Beeps twice and shows the Stop message that the named function ran out of
// memory; the caller abandons its operation and the program goes on.
void gnOutOfMemory(const char* functionName);

// The default message beep. Returns 0.
int tkBeep();

// The messages (and beeps) of a worker thread of a threaded run are held
// while a holder is set on that thread: only the calling thread may show
// them, after the run.
struct GnHeldMessage {
    int kind;
    std::string text;
};
// Sets the calling thread's holder (null: messages show again).
void gnHoldMessages(std::vector<GnHeldMessage>* holder);
// Shows the held messages in order, each distinct text once.
void gnShowHeldMessages(const std::vector<GnHeldMessage>& held);

// A recorder of finished messages (kind and whole text) for tests.
using GnMessagePresenter = void (*)(int kind, const char* text);

// Installs a recorder that takes every message in place of the dialog (null
// puts the dialog back); returns the previous one (null for the dialog).
GnMessagePresenter gnSetMessagePresenter(GnMessagePresenter presenter);

// Gives dialog n the title and icon of the message kind; any other kind
// sets neither.
void gnSetMessageKind(int n, int kind);

// OK/Cancel inquiry (dialog 17): *answer = 1 for OK, 0 for Cancel.
void gnInquiry(int kind, const char* text, unsigned char* answer);
// The same with the buttons captioned "Yes" and "No".
void gnInquiryYesNo(int kind, const char* text, unsigned char* answer);
// Three buttons (dialog 31) captioned by the arguments ("Yes", "No",
// "Cancel" for null ones): 1 for button 1, 0 for button 3, -1 for button 2.
int gnInquiryYesNoCancel(int kind, const char* text, const char* yes, const char* no, const char* cancel);

// Word wrap into one heap block of `*count` slots of 255 characters (line i
// at offset 255 * i, NUL-terminated). A block handed back in *lines is
// freed first; the caller frees the last one with std::free.
void gnWrapText(const char* text, char** lines, int* count, int width, int indent);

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
