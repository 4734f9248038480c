// Telling the user: failures, the out-of-memory report, the beep and the
// questions every part of the program may ask.
//
// The windows that show them belong to the toolkit, which fills
// gnMessageDialogs when it connects. Until then (start-up, the converter's
// batch runs, programs and tests without a window system) a message goes
// to the standard error stream as "<kind>: <text>" and a question takes the
// safe answer. Tests may install a recorder that takes every message in
// place of the boxes.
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

// The text followed by the system's words for error in parentheses
// ("... (No space left on device)"); the text alone when error is 0.
std::string gnWithReason(const std::string& text, int error);
// "Cannot open file NAME (reason)" for a file that could not be opened for
// reading, the reason read from errno as the failed open left it.
std::string gnCannotOpenText(const std::string& name);

// Shows the text as a message of the given kind and returns after OK.
void gnMessage(int kind, const char* text);

class PlatformAtomicFile;
// Starts a save of path (platform/system/atomic_file.h), a new file or, with
// append, one that starts as a copy of the old: true when it is open; else
// false after the Stop message naming the file, the system's reason and that
// a file already there was kept.
bool gnBeginSave(PlatformAtomicFile& file, const std::string& path, bool append = false);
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

// OK/Cancel inquiry: *answer = 1 for OK, 0 for Cancel.
void gnInquiry(int kind, const char* text, unsigned char* answer);
// The same with the buttons captioned "Yes" and "No".
void gnInquiryYesNo(int kind, const char* text, unsigned char* answer);
// Three buttons captioned by the arguments ("Yes", "No", "Cancel" for null
// ones): 1 for button 1, 0 for button 3, -1 for button 2.
int gnInquiryYesNoCancel(int kind, const char* text, const char* yes, const char* no, const char* cancel);

// The boxes behind the calls above, filled by the toolkit when it connects.
// `ready` says whether a box can be shown now (a frame window exists); the
// others are called only then, and only for messages no recorder took.
struct GnMessageDialogs {
    bool (*ready)() = nullptr;
    void (*message)(int kind, const char* text) = nullptr;
    // Two buttons captioned `ok` and `cancel`: true for the first.
    bool (*inquiry)(int kind, const char* text, const char* ok, const char* cancel) = nullptr;
    // As gnInquiryYesNoCancel.
    int (*inquiry3)(int kind, const char* text, const char* yes, const char* no, const char* cancel) = nullptr;
    void (*beep)() = nullptr;
};
extern GnMessageDialogs gnMessageDialogs;
