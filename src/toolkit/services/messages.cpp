#include "toolkit/services/messages.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/system/atomic_file.h"
#include "platform/window/window.h"
#include "toolkit/controls/dialog_steps.h"
#include "toolkit/toolkit.h"

void tkShowButtonBitmap(WindowRecord* window, ControlRecord* control, int up);  // control_procs.cpp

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
int gnMessageDepth = 0;  // message boxes open now

constexpr int kMessageDialog = 16;
constexpr int kInquiryDialog = 17;
constexpr int kThreeButtonDialog = 31;
constexpr int kWrapWidth = 380;
constexpr int kThreeButtonWrapWidth = 300;

// A line slot holds 254 characters and its terminator.
constexpr std::size_t kMaxLineLength = 254;
constexpr std::size_t kMaxOutOfMemoryText = 259;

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

void gnSetMessageKind(int n, int kind) {
    int bitmap = 0;
    switch (kind) {
    case mkStop: bitmap = 314; break;
    case mkInformation: bitmap = 214; break;
    case mkInquiry: bitmap = 216; break;
    case mkWarning: bitmap = 218; break;
    default: return;
    }
    if (ControlRecord* icon = gniControl(n, 10)) {
        icon->bitmapNumber = bitmap;
        icon->saved.i = -9999;
        tkShowButtonBitmap(tkFindWindow(n, 1, 0), icon, 1);
    }
    gniSetTitle(n, gnMessageKindTitle(kind));
}

namespace {

// Puts the three-line layout of a text into the statics `first`,
// `first` + 1 and `first` + 2 of dialog n.
void gniShowMessageLines(int n, int first, const char* text, int wrapWidth) {
    // A line never takes more than its static can show in its own font, so
    // no word is clipped where the static is narrower than the wrap width.
    HWND line = tkFindWindow(n, 1, 1) ? GetDlgItem(tkGetWindowHandle(n), first) : nullptr;
    const GnMessageLayout layout =
        gniLayoutMessage(text, gniLineWidth(n, first, wrapWidth), gniMeasureInControl, line);
    for (int i = 0; i < 3; ++i) {
        gniSetText(n, first + i, layout.lines[i].c_str());
        gniShowControl(n, first + i, layout.shown[i]);
    }
}

// True when the message is taken by a recorder or, without a frame, by the
// error stream; false when a dialog has to ask.
bool gniNoDialog(int kind, const char* text) {
    if (gnRecorder) {
        gnRecorder(kind, text);
        return true;
    }
    if (!tkFrame || !IsWindow(tkFrame) || tkShuttingDown) {
        gniPresentOnStderr(kind, text);
        return true;
    }
    return false;
}

}  // namespace

std::string gnFormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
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

namespace {

thread_local std::vector<GnHeldMessage>* heldMessages = nullptr;

}  // namespace

void gnHoldMessages(std::vector<GnHeldMessage>* holder) { heldMessages = holder; }

void gnShowHeldMessages(const std::vector<GnHeldMessage>& held) {
    std::vector<const std::string*> shown;
    for (const GnHeldMessage& m : held) {
        bool again = false;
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
    if (gnMessageDepth > 0) {
        // A message raised while a message box is up (by a paint of the box
        // itself, say) cannot reuse dialog 16: the system box says it.
        const char* title = gnMessageKindTitle(kind);
        tkMessageBox(text, title ? title : "");
        return;
    }
    ++gnMessageDepth;
    gniShowMessageLines(kMessageDialog, 3, text, kWrapWidth);
    gnSetMessageKind(kMessageDialog, kind);
    const int ok[] = {EV_ENTER};
    gniWaitFor(kMessageDialog, ok, 1);
    tkCloseWindow(kMessageDialog);
    --gnMessageDepth;
}

bool gnCommitSave(PlatformAtomicFile& file) {
    if (file.commit()) return true;
    gnMessage(mkStop, file.failureText().c_str());
    return false;
}

void gnInquiry(int kind, const char* text, unsigned char* answer) {
    if (!text) text = "";
    if (gniNoDialog(kind, text)) {
        // Nobody can answer: the caller goes the safe way.
        if (answer) *answer = 0;
        return;
    }
    gniShowMessageLines(kInquiryDialog, 3, text, kWrapWidth);
    gnSetMessageKind(kInquiryDialog, kind);
    const int codes[] = {EV_ENTER, EV_CANCEL};
    const int code = gniWaitFor(kInquiryDialog, codes, 2);
    tkCloseWindow(kInquiryDialog);
    if (answer) *answer = code == EV_ENTER ? 1 : 0;
}

void gnInquiryYesNo(int kind, const char* text, unsigned char* answer) {
    if (!text) text = "";
    if (gniNoDialog(kind, text)) {
        if (answer) *answer = 0;
        return;
    }
    gniSetText(kInquiryDialog, 1, "Yes");
    gniSetText(kInquiryDialog, 2, "No");
    gnInquiry(kind, text, answer);
    // The captions go back at once, so the dialog is made again (hidden)
    // and the next inquiry finds it with OK and Cancel.
    gniSetText(kInquiryDialog, 1, "OK");
    gniSetText(kInquiryDialog, 2, "Cancel");
}

int gnInquiryYesNoCancel(int kind, const char* text, const char* yes, const char* no, const char* cancel) {
    if (!text) text = "";
    if (gniNoDialog(kind, text)) return -1;
    gniSetText(kThreeButtonDialog, 1, yes ? yes : "Yes");
    gniSetText(kThreeButtonDialog, 3, no ? no : "No");
    gniSetText(kThreeButtonDialog, 2, cancel ? cancel : "Cancel");
    gniShowMessageLines(kThreeButtonDialog, 4, text, kThreeButtonWrapWidth);
    gnSetMessageKind(kThreeButtonDialog, kind);
    const int codes[] = {EV_ENTER, EV_CANCEL, 3};
    const int code = gniWaitFor(kThreeButtonDialog, codes, 3);
    tkCloseWindow(kThreeButtonDialog);
    return code == EV_ENTER ? 1 : code == 3 ? 0 : -1;
}

void gnWrapText(const char* text, char** lines, int* count, int width, int indent) {
    if (!lines || !count) return;
    std::free(*lines);
    *lines = nullptr;
    *count = 0;
    const std::vector<std::string> wrapped = gniWrapLines(text, width, indent != 0, gniMeasureTextCallback, nullptr);
    constexpr std::size_t kSlot = kMaxLineLength + 1;
    char* block = static_cast<char*>(std::calloc(wrapped.size(), kSlot));
    if (!block) {
        gnOutOfMemory("gnWrapText");
        return;
    }
    for (std::size_t i = 0; i < wrapped.size(); ++i)
        std::memcpy(block + i * kSlot, wrapped[i].data(), std::min(wrapped[i].size(), kMaxLineLength));
    *lines = block;
    *count = static_cast<int>(wrapped.size());
}

int tkBeep() {
    if (heldMessages) return 0;
    // Without a frame the terminal bell is the beep.
    if (tkFrame && IsWindow(tkFrame)) {
        MessageBeep(0);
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
    if (text.size() > kMaxOutOfMemoryText) text.resize(kMaxOutOfMemoryText);
    gnMessage(mkStop, text.c_str());
}

std::vector<std::string> gniWrapLines(const char* text, int width, bool indent, GnTextMeasure measure,
                                      void* context) {
    std::vector<std::string> lines;
    const std::string source = text ? text : "";
    std::string current;
    std::size_t indentLength = 0;  // the continuation indent is never a break point
    std::size_t lineStart = 0;     // index in source of current[indentLength]

    auto startNextLine = [&](std::size_t nextIndex) {
        lines.push_back(current);
        indentLength = indent ? 5 : 0;
        current.assign(indentLength, ' ');
        lineStart = nextIndex;
    };

    std::size_t i = 0;
    while (i < source.size()) {
        current.push_back(source[i]);
        if (measure(current.c_str(), context) <= width) {
            ++i;
            if (current.size() >= kMaxLineLength && i < source.size()) startNextLine(i);
            continue;
        }
        const std::size_t blank = current.find_last_of(' ');
        if (blank != std::string::npos && blank >= indentLength) {
            // End the line before the blank; the next line starts after it.
            const std::size_t next = lineStart + (blank - indentLength) + 1;
            current.resize(blank);
            startNextLine(next);
            i = next;
        } else {
            // No blank to break at: the overflowing character stays.
            startNextLine(i + 1);
            ++i;
        }
    }
    lines.push_back(current);
    return lines;
}

GnMessageLayout gniLayoutMessage(const char* text, int wrapWidth, GnTextMeasure measure, void* context) {
    GnMessageLayout layout{};
    const char* source = text ? text : "";
    if (measure(source, context) >= wrapWidth) {
        const std::vector<std::string> lines = gniWrapLines(source, wrapWidth, false, measure, context);
        layout.lines[0] = lines[0];
        layout.shown[0] = true;
        layout.lines[1] = lines.size() > 1 ? lines[1] : std::string();
        layout.shown[1] = true;
        if (lines.size() > 2) {
            layout.lines[2] = lines[2];
            layout.shown[2] = true;
        }
    } else {
        layout.lines[1] = source;
        layout.shown[1] = true;
    }
    return layout;
}
