/*
 * Sends each message to one place: the calling thread's holder if one is set, else the installed
 * recorder, else the error stream while no box can be shown, else the toolkit's box. Questions
 * take the same route without the holder and get a fixed answer when no box asks them. The save
 * and out-of-memory reports end in gnMessage, so they follow that order too. The recorder and the
 * dialog table are shared by all threads without a lock, while the holder is set per thread.
 */
#include "foundation/messages.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/system/atomic_file.h"

GnMessageDialogs gnMessageDialogs;

namespace {

void gniPresentOnStderr(int kind, const char* text) {
    const char* title = gnMessageKindTitle(kind);
    if (title)
        std::fprintf(stderr, "%s: %s\n", title, text ? text : "");
    else
        std::fprintf(stderr, "Message %d: %s\n", kind, text ? text : "");
    std::fflush(stderr);
}

GnMessagePresenter gnRecorder = nullptr;
// Not owned here: the vector must stay alive until the thread sets another holder or null.
thread_local std::vector<GnHeldMessage>* heldMessages = nullptr;

constexpr std::size_t kMaxOutOfMemoryText = 259;

// True when the message is taken by a recorder or, with no box to show it
// in, by the error stream; false when a box has to ask.
bool gniNoDialog(int kind, const char* text) {
    if (gnRecorder) {
        gnRecorder(kind, text);
        return true;
    }
    // Asked afresh for each message, so output moves from the stream to boxes as soon as the
    // toolkit reports itself ready.
    if (!gnMessageDialogs.ready || !gnMessageDialogs.ready()) {
        gniPresentOnStderr(kind, text);
        return true;
    }
    return false;
}

}  // namespace

const char* gnMessageKindTitle(int kind) {
    switch (kind) {
    case mkStop: return "Stop";
    case mkInformation: return "Information";
    case mkInquiry: return "Inquiry";
    case mkWarning: return "Warning";
    default: return nullptr;
    }
}

GnMessagePresenter gnSetMessagePresenter(GnMessagePresenter presenter) {
    GnMessagePresenter previous = gnRecorder;
    gnRecorder = presenter;
    return previous;
}

std::string gnFormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // This pass only measures. It uses up args, so the second pass needs the copy. For "%d" with
    // 42, n is 2 and the second pass may write 3 bytes, the last one falling on the string's own
    // terminator.
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<std::size_t>(n));
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

void gnHoldMessages(std::vector<GnHeldMessage>* holder) { heldMessages = holder; }

// Clear this thread's holder first: with one still set, gnMessage would store the texts again and
// tkBeep would stay silent.
void gnShowHeldMessages(const std::vector<GnHeldMessage>& held) {
    std::vector<const std::string*> shown;
    for (const GnHeldMessage& m : held) {
        bool again = false;
        // Only texts are compared, so a repeat under another kind is dropped and the first kind
        // wins. The pointers refer into held, which must not change during the loop.
        for (const std::string* t : shown) again = again || *t == m.text;
        if (again) continue;
        shown.push_back(&m.text);
        if (m.kind == mkStop) tkBeep();
        gnMessage(m.kind, m.text.c_str());
    }
}

void gnMessage(int kind, const char* text) {
    if (!text) text = "";
    if (heldMessages) {
        try {
            heldMessages->push_back(GnHeldMessage{kind, text});
        } catch (const std::bad_alloc&) {
            // Nothing more can be held; the run's failure still shows.
        }
        return;
    }
    if (gniNoDialog(kind, text)) return;
    gnMessageDialogs.message(kind, text);
}

std::string gnWithReason(const std::string& text, int error) {
    if (error == 0) return text;
    return text + " (" + std::strerror(error) + ")";
}

std::string gnCannotOpenText(const std::string& name) {
    const int error = errno;  // before anything else can change it
    return gnWithReason("Cannot open file " + name, error);
}

bool gnBeginSave(PlatformAtomicFile& file, const std::string& path, bool append) {
    if (file.open(path, append ? PlatformSaveMode::Append : PlatformSaveMode::Replace)) return true;
    gnMessage(mkStop, file.failureText().c_str());
    return false;
}

bool gnCommitSave(PlatformAtomicFile& file) {
    if (file.commit()) return true;
    gnMessage(mkStop, file.failureText().c_str());
    return false;
}

// Once gniNoDialog has taken the text, the && skips the inquiry pointer, which may still be null,
// and the answer becomes 0.
void gnInquiry(int kind, const char* text, unsigned char* answer) {
    if (!text) text = "";
    // Nobody can answer: the caller goes the safe way.
    const bool ok = !gniNoDialog(kind, text) && gnMessageDialogs.inquiry(kind, text, "OK", "Cancel");
    if (answer) *answer = ok ? 1 : 0;
}

void gnInquiryYesNo(int kind, const char* text, unsigned char* answer) {
    if (!text) text = "";
    const bool yes = !gniNoDialog(kind, text) && gnMessageDialogs.inquiry(kind, text, "Yes", "No");
    if (answer) *answer = yes ? 1 : 0;
}

int gnInquiryYesNoCancel(int kind, const char* text, const char* yes, const char* no, const char* cancel) {
    if (!text) text = "";
    // -1 is the second button's code, so a question nobody could be asked counts as that button,
    // not as cancel (0).
    if (gniNoDialog(kind, text)) return -1;
    return gnMessageDialogs.inquiry3(kind, text, yes ? yes : "Yes", no ? no : "No", cancel ? cancel : "Cancel");
}

int tkBeep() {
    // Held Stop messages get their beep later, from gnShowHeldMessages.
    if (heldMessages) return 0;
    // Without a window system the terminal bell is the beep.
    if (gnMessageDialogs.ready && gnMessageDialogs.ready() && gnMessageDialogs.beep) {
        gnMessageDialogs.beep();
        return 0;
    }
    std::fputc('\a', stderr);
    std::fflush(stderr);
    return 0;
}

void gnOutOfMemory(const char* functionName) {
    for (int beep = 0; beep < 2; ++beep) {
        tkBeep();
        // A short pause so that the two beeps are heard apart.
        volatile double sink = 0.0;
        for (int i = 0; i < 50000; ++i) sink = std::sqrt(std::sin(0.456));
        (void)sink;
    }
    std::string text = "This machine does not have enough memory for this operation.";
    text += "  Save your data and exit ZUV. (";
    text += functionName ? functionName : "";
    text += ")";
    // A very long function name loses its end, and the closing parenthesis with it.
    if (text.size() > kMaxOutOfMemoryText) text.resize(kMaxOutOfMemoryText);
    gnMessage(mkStop, text.c_str());
}
