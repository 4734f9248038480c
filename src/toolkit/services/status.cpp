#include "toolkit/services/status.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "toolkit/clipboard/clipboard.h"
#include "toolkit/controls/dialog_steps.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/pickers/pickers.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

namespace {

int gnPromptShown = 0;
int gnFirstStatusText = 1;
unsigned char gnProgressDrawn = 0;
int gnLastPercent = 0;
std::string gnProgressTitle;
std::string gnProgressPercent;

constexpr int kLeftMargin = 15;
constexpr double kBarColor[3] = {0.257816434, 0.257816434, 0.6211032273};

// Selects the strip's canvas for the life of the object and the one that
// was current before afterwards.
class StripCanvas {
public:
    StripCanvas() {
        drGetCurrentCanvas(&window_, &control_);
        drSelectCanvas(kStatusWindow, kStatusControl);
    }
    ~StripCanvas() { drSelectCanvas(window_, control_); }
    StripCanvas(const StripCanvas&) = delete;
    StripCanvas& operator=(const StripCanvas&) = delete;

private:
    int window_ = 0;
    int control_ = -1;
};

void repaintStrip() {
    if (HWND h = tkGetControlHandle(kStatusWindow, kStatusControl)) {
        InvalidateRect(h, nullptr, FALSE);
        UpdateWindow(h);
    }
}

// Fills the strip with palette entry 2; the canvas is selected.
void clearStrip() {
    int width = 0, height = 0;
    drGetWindowCanvasSize(&width, &height, kStatusWindow, kStatusControl);
    drSetColor(2);
    drDrawFilledRectangle(0, 0, width, height);
    repaintStrip();
}

void fontMetrics(int* ascent, int* descent) {
    TEXTMETRICA tm{};
    gniTextMetrics(&tm);
    *ascent = tm.tmAscent;
    *descent = tm.tmDescent;
}

// The wrapped text, line by line in the palette entry; the canvas is
// selected.
void drawLines(const char* text, int entry) {
    int width = 0, height = 0;
    drGetWindowCanvasSize(&width, &height, kStatusWindow, kStatusControl);
    char* lines = nullptr;
    int count = 0;
    gnWrapText(text, &lines, &count, width - kLeftMargin, 0);
    if (!lines) return;
    int ascent = 0, descent = 0;
    fontMetrics(&ascent, &descent);
    for (int i = 0; i < count; ++i)
        drDrawTextInColor(lines + 255 * i, kLeftMargin, ascent + 2 + i * (ascent + descent + 2), 2, 0, entry);
    std::free(lines);
    repaintStrip();
}

}  // namespace

void gniResetStatusStrip() {
    gnPromptShown = 0;
    gnFirstStatusText = 1;
    gnProgressDrawn = 0;
    gnLastPercent = 0;
    gnProgressTitle.clear();
    gnProgressPercent.clear();
}

int gnShowStatusText(int show, const char* text) {
    if (gnFirstStatusText) {
        drSetWindowBackground(2, kStatusWindow, kStatusControl);
        gnClearPrompt();
        gnFirstStatusText = 0;
    }
    if (gnPromptShown) return 0;
    StripCanvas strip;
    clearStrip();
    if (show && text) drawLines(text, 1);
    return 1;
}

void gnShowPrompt(const char* text) {
    gnPromptShown = 1;
    StripCanvas strip;
    clearStrip();
    drawLines(text ? text : "", 9);
}

void gnClearPrompt() {
    gnPromptShown = 0;
    StripCanvas strip;
    clearStrip();
}

int gnPromptForClick(const char* text) {
    gnShowPrompt(text);
    const int graphics = 0;
    int result = 0;
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        const int code = tkWaitEvent(0, nullptr, 0, &graphics, 1, &x, &y, &dialog, &window, modifiers);
        if (code == 0 || code == EV_ENTER) {
            result = 2;
            break;
        }
        if (code == EV_ESCAPE) break;
    }
    gnClearPrompt();
    return result;
}

unsigned char tkiProgress(double fraction, const char* title, int mode) {
    if (!tkIsWindowShown(kStatusWindow) || drMetafileLock || drClipboardCopyActive) return 1;
    // The key state is asked directly at every step, drawn or not, so the
    // work loop need not pump messages for Escape to be seen, and a step
    // that takes long does not wait for the next whole percent.
    if (mode == 1 && tkCheckEscape()) {
        gnEndProgress();
        gniNoteUserStop();
        return 0;
    }
    const int percent = static_cast<int>(fraction * 100);
    if (mode == 1 && std::abs(percent - gnLastPercent) < 1) return 1;
    gnLastPercent = percent;
    switch (mode) {
    case 0: {
        StripCanvas strip;
        clearStrip();
        gnProgressDrawn = 1;
        gnProgressTitle.clear();
        gnProgressPercent.clear();
        // The first step of a run shows its bar, whatever its fraction: a
        // run that starts slowly still shows at once what it is doing.
        gnLastPercent = -1;
        return 1;
    }
    case 1:
        gniDrawProgress(fraction, title);
        return 1;
    case 2: gnEndProgress(); return 1;
    default: return 1;
    }
}

void tkiEndProgress() {
    if (!tkIsWindowShown(kStatusWindow)) return;
    gnBusyCursor(0);
    gnClearPrompt();
    StripCanvas strip;
    drClearCanvas();
    gnProgressDrawn = 0;
}

void gniDrawProgress(double fraction, const char* title) {
    StripCanvas strip;
    int width = 0, height = 0;
    drGetWindowCanvasSize(&width, &height, kStatusWindow, kStatusControl);
    const std::string newTitle = std::string(title ? title : "").substr(0, 255);
    // A new title starts on an empty strip: drawing the old one over in the
    // background colour left its smoothed edges, and any text the strip held
    // (another run's title, a status line) showed past a shorter new title.
    if (!gnProgressDrawn || gnProgressTitle != newTitle) {
        clearStrip();
        gnProgressDrawn = 1;
        gnProgressPercent.clear();
    }
    const int titleY = static_cast<int>(height * 0.64);
    drDrawTextInColor(newTitle.c_str(), 10, titleY, 2, 0, 1);
    gnProgressTitle = newTitle;
    if (fraction > 0) {
        const int px = static_cast<int>(width * 0.5);
        const int py = static_cast<int>(height * 0.96);
        const bool over = fraction >= 0.48;
        drDrawTextInColor(gnProgressPercent.c_str(), px, py, 1, 1, over ? 17 : 2);
        const int top = static_cast<int>(height * 0.72);
        const int right = static_cast<int>(width * fraction);
        const int xs[4] = {0, 0, right, right};
        const int ys[4] = {top, height, height, top};
        drFillPolygonInColor(4, xs, ys, kBarColor);
        char text[16];
        std::snprintf(text, sizeof text, "%.0f%%", 100 * std::fmin(fraction, 1.0));
        gnProgressPercent = text;
        drDrawTextInColor(text, px, py, 1, 1, over ? 0 : 17);
    }
    repaintStrip();
}

// The marker shapes are the pickers' point symbols.
void gnDrawSymbol(double x, double y, int shape, int size) {
    drSetLineStyle(0, 2);
    apDrawSymbolShape(x, y, shape, size);
}

void gnDrawSymbolInCanvas(int window, int control, int size, int shape, int entry) {
    int savedWindow = 0, savedControl = -1;
    drGetCurrentCanvas(&savedWindow, &savedControl);
    drSelectCanvas(window, control);
    drClearCanvas();
    drSetColor(entry);
    int width = 0, height = 0;
    drGetWindowCanvasSize(&width, &height, window, control);
    gnDrawSymbol(width / 2, height / 2, shape, size);
    drSelectCanvas(savedWindow, savedControl);
}
