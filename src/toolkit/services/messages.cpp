#include "toolkit/services/messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/window/window.h"
#include "toolkit/controls/dialog_steps.h"
#include "toolkit/toolkit.h"

void tkShowButtonBitmap(WindowRecord* window, ControlRecord* control, int up);  // control_procs.cpp

namespace {

int gnMessageDepth = 0;  // message boxes open now

constexpr int kMessageDialog = 16;
constexpr int kInquiryDialog = 17;
constexpr int kThreeButtonDialog = 31;
constexpr int kWrapWidth = 380;
constexpr int kThreeButtonWrapWidth = 300;

// A line slot holds 254 characters and its terminator.
constexpr std::size_t kMaxLineLength = 254;

}  // namespace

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

}  // namespace

namespace {

bool tkiMessageBoxesReady() { return tkFrame && IsWindow(tkFrame) && !tkShuttingDown; }

// Whether box n can be had; when memory for its windows has run out, the
// text goes to the error stream instead, so that it is never lost.
bool tkiBoxOrStream(int n, int kind, const char* text) {
    if (tkFindWindow(n, 1, 1)) return true;
    const char* title = gnMessageKindTitle(kind);
    std::fprintf(stderr, "%s: %s\n", title ? title : "Message", text ? text : "");
    std::fflush(stderr);
    return false;
}

void tkiShowMessage(int kind, const char* text) {
    if (gnMessageDepth > 0) {
        // A message raised while a message box is up (by a paint of the box
        // itself, say) cannot reuse dialog 16: the system box says it.
        const char* title = gnMessageKindTitle(kind);
        tkMessageBox(text, title ? title : "");
        return;
    }
    if (!tkiBoxOrStream(kMessageDialog, kind, text)) return;
    ++gnMessageDepth;
    gniShowMessageLines(kMessageDialog, 3, text, kWrapWidth);
    gnSetMessageKind(kMessageDialog, kind);
    const int ok[] = {EV_ENTER};
    gniWaitFor(kMessageDialog, ok, 1);
    tkCloseWindow(kMessageDialog);
    --gnMessageDepth;
}

bool tkiAsk(int kind, const char* text, const char* ok, const char* cancel) {
    // Nobody can answer a question that cannot be shown: the safe way.
    if (!tkiBoxOrStream(kInquiryDialog, kind, text)) return false;
    gniSetText(kInquiryDialog, 1, ok);
    gniSetText(kInquiryDialog, 2, cancel);
    gniShowMessageLines(kInquiryDialog, 3, text, kWrapWidth);
    gnSetMessageKind(kInquiryDialog, kind);
    const int codes[] = {EV_ENTER, EV_CANCEL};
    const int code = gniWaitFor(kInquiryDialog, codes, 2);
    tkCloseWindow(kInquiryDialog);
    // The captions go back at once, so the dialog is made again (hidden)
    // and the next inquiry finds it with OK and Cancel.
    gniSetText(kInquiryDialog, 1, "OK");
    gniSetText(kInquiryDialog, 2, "Cancel");
    return code == EV_ENTER;
}

int tkiAskThree(int kind, const char* text, const char* yes, const char* no, const char* cancel) {
    if (!tkiBoxOrStream(kThreeButtonDialog, kind, text)) return -1;
    gniSetText(kThreeButtonDialog, 1, yes);
    gniSetText(kThreeButtonDialog, 3, no);
    gniSetText(kThreeButtonDialog, 2, cancel);
    gniShowMessageLines(kThreeButtonDialog, 4, text, kThreeButtonWrapWidth);
    gnSetMessageKind(kThreeButtonDialog, kind);
    const int codes[] = {EV_ENTER, EV_CANCEL, 3};
    const int code = gniWaitFor(kThreeButtonDialog, codes, 3);
    tkCloseWindow(kThreeButtonDialog);
    return code == EV_ENTER ? 1 : code == 3 ? 0 : -1;
}

void tkiMessageBeep() { MessageBeep(0); }

}  // namespace

void tkiConnectMessageDialogs() {
    gnMessageDialogs.ready = tkiMessageBoxesReady;
    gnMessageDialogs.message = tkiShowMessage;
    gnMessageDialogs.inquiry = tkiAsk;
    gnMessageDialogs.inquiry3 = tkiAskThree;
    gnMessageDialogs.beep = tkiMessageBeep;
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

GnTextWrapper::GnTextWrapper() : measure_(std::make_unique<GniFontMeasure>()) {}
GnTextWrapper::~GnTextWrapper() = default;

std::vector<std::string> GnTextWrapper::wrap(const std::string& text, int width, bool indent) const {
    if (text.size() <= kMaxLineLength && text.find('\0') == std::string::npos &&
        measure_->width(text.c_str()) <= width)
        return {text};
    return gniWrapLines(text.c_str(), width, indent, GniFontMeasure::callback, measure_.get());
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

    // Whether the line so far with the next `take` characters of the text
    // fits. Widths grow with the characters added, so the characters that
    // fit are found by halving instead of one measure per character.
    auto fits = [&](std::size_t from, std::size_t take) {
        std::string trial = current;
        trial.append(source, from, take);
        return measure(trial.c_str(), context) <= width;
    };

    std::size_t i = 0;
    while (i < source.size()) {
        const std::size_t room = kMaxLineLength > current.size() ? kMaxLineLength - current.size() : 0;
        const std::size_t most = std::min(room, source.size() - i);
        std::size_t take = most;
        if (most > 0 && !fits(i, most)) {
            std::size_t low = 0, high = most - 1;  // low fits, most does not
            while (low < high) {
                const std::size_t middle = low + (high - low + 1) / 2;
                if (fits(i, middle))
                    low = middle;
                else
                    high = middle - 1;
            }
            take = low;
        }
        current.append(source, i, take);
        i += take;
        if (i >= source.size()) break;
        if (take == most) {
            // A full slot: the rest goes on the next line.
            startNextLine(i);
            continue;
        }
        current.push_back(source[i]);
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
