#include "toolkit/services/standard_dialogs.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/controls/controls.h"
#include "toolkit/controls/dialog_steps.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"


namespace {

constexpr int kRealDialog = 23;
constexpr int kShortDialog = 48;
constexpr int kTextDialog = 49;
constexpr int kOptionDialog = 92;
constexpr std::size_t kSlot = 255;

int busyState = 0;
HCURSOR toolCursor = nullptr;  // window 0's cursor while the wait cursor is up

const int kOkCancel[] = {EV_ENTER, EV_CANCEL};

// The whole text is one number, blanks around it allowed.
bool parseReal(const std::string& text, double* out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE || !std::isfinite(v)) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end) return false;
    *out = v;
    return true;
}

bool parseLong(const std::string& text, long* out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end) return false;
    *out = v;
    return true;
}

void refuseNumber(const std::string& text, bool integer) {
    const std::string message = gnFormatText(integer ? "\"%s\" is not a whole number.  Please enter a whole number."
                                                     : "\"%s\" is not a number.  Please enter a number.",
                                             text.c_str());
    gnMessage(mkStop, message.c_str());
}

// The edit's text is checked here rather than by the binding, which would
// take the leading digits of "12abc" and drop the rest unseen. A valid
// number is clamped to the limits, as a bound field clamps it.
bool runRealInput(int n, double* value, int digits, double minimum, double maximum, const char* prompt,
                  const char* title) {
    gniSetText(n, 6, prompt);
    gniSetTitle(n, title);
    gniSetText(n, 3, tkFormatReal(*value, digits).c_str());
    bool ok = false;
    for (;;) {
        if (gniWaitFor(n, kOkCancel, 2) == EV_CANCEL) break;
        const std::string text = gniGetText(n, 3);
        double v = 0;
        if (!parseReal(text, &v)) {
            refuseNumber(text, false);
            continue;
        }
        if (v < minimum) v = minimum;
        if (v > maximum) v = maximum;
        *value = v;
        ok = true;
        break;
    }
    return ok;
}

bool tkiInputReal(double* value, int digits, double minimum, double maximum, const char* prompt, const char* title) {
    if (!value) return false;
    const bool ok = runRealInput(kRealDialog, value, digits, minimum, maximum, prompt, title);
    gniSetText(kRealDialog, 6, " ");
    gniSetTitle(kRealDialog, "");
    tkCloseWindow(kRealDialog);
    return ok;
}

bool tkiInputRealInline(double* value, int digits, double minimum, double maximum, const char* prompt,
                        const char* title) {
    if (!value) return false;
    const bool ok = runRealInput(kShortDialog, value, digits, minimum, maximum, prompt, title);
    gniSetText(kShortDialog, 6, "");
    tkCloseWindow(kShortDialog);
    return ok;
}

bool tkiInputLong(long* value, long minimum, long maximum, const char* prompt, const char* title) {
    if (!value) return false;
    const int n = kShortDialog;
    gniSetText(n, 6, prompt);
    gniSetTitle(n, title);
    gniSetText(n, 3, std::to_string(*value).c_str());
    bool ok = false;
    for (;;) {
        if (gniWaitFor(n, kOkCancel, 2) == EV_CANCEL) break;
        const std::string text = gniGetText(n, 3);
        long v = 0;
        if (!parseLong(text, &v)) {
            refuseNumber(text, true);
            continue;
        }
        if (v < minimum) v = minimum;
        if (v > maximum) v = maximum;
        *value = v;
        ok = true;
        break;
    }
    tkCloseWindow(n);
    return ok;
}

// Runs dialog 49 on the buffer; with `checkName` the reserved names are
// refused. 0 for OK, 1 for Cancel.
unsigned char runTextInput(const char* prompt, char* buffer, std::size_t size, bool checkName) {
    const int n = kTextDialog;
    gniSetText(n, 6, prompt);
    gniBind(n, 3, buffer, BT_STRING, 0, size);
    if (HWND edit = tkGetControlHandle(n, 3))
        SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(std::min(size, kSlot) - 1), 0);
    unsigned char cancelled = 1;
    for (;;) {
        if (gniWaitFor(n, kOkCancel, 2) == EV_CANCEL) break;
        tkReadBoundValue(gniControl(n, 3), 0);
        if (checkName && (std::strcmp(buffer, "default") == 0 || std::strcmp(buffer, "elevation") == 0)) {
            const std::string message = gnFormatText(
                "The name \"%s\" is reserved by ZUV for internal use.  Please choose another name.", buffer);
            gnMessage(mkWarning, message.c_str());
            continue;
        }
        cancelled = 0;
        break;
    }
    tkCloseWindow(n);
    return cancelled;
}

void tkiInputString(const char* prompt, char* buffer, std::size_t size, unsigned char* cancelled) {
    if (!buffer || size == 0) return;
    const unsigned char c = runTextInput(prompt, buffer, size, false);
    if (cancelled) *cancelled = c;
}

void tkiInputName(const char* prompt, char* name, std::size_t size, unsigned char* cancelled) {
    if (!name || size == 0) return;
    const unsigned char c = runTextInput(prompt, name, size, true);
    if (cancelled) *cancelled = c;
}

bool tkiSelectOption(const char* title, const char* option1, const char* option2, const char* help1,
                     const char* help2, int* selection) {
    const int n = kOptionDialog;
    int chosen = selection ? *selection : 0;
    gniBind(n, 3, &chosen, BT_INDEX, 0);
    gniSetTitle(n, title);
    gniSetText(n, 4, option1);
    gniSetText(n, 5, option2);
    if (ControlRecord* c = gniControl(n, 4)) std::snprintf(c->helpText, sizeof c->helpText, "%s", help1 ? help1 : "");
    if (ControlRecord* c = gniControl(n, 5)) std::snprintf(c->helpText, sizeof c->helpText, "%s", help2 ? help2 : "");
    const int code = gniWaitFor(n, kOkCancel, 2);
    if (code == EV_ENTER) tkReadBoundValue(gniControl(n, 3), 0);
    gniSetText(n, 4, " ");
    gniSetText(n, 5, " ");
    tkCloseWindow(n);
    if (code == EV_CANCEL) return true;
    // The option checked, whatever keys are held: every caller takes 0 or 1.
    if (selection) *selection = chosen;
    return false;
}

}  // namespace

void tkiConnectQuestionDialogs() {
    gnQuestionDialogs.selectOption = tkiSelectOption;
    gnQuestionDialogs.inputReal = tkiInputReal;
    gnQuestionDialogs.inputRealInline = tkiInputRealInline;
    gnQuestionDialogs.inputLong = tkiInputLong;
    gnQuestionDialogs.inputString = tkiInputString;
    gnQuestionDialogs.inputName = tkiInputName;
}

void tkiBusyCursor(int on) {
    if (on == busyState) return;
    WindowRecord* graphics = tkFindWindow(0, 0, 0);
    if (on) {
        HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
        if (graphics) {
            toolCursor = graphics->cursor;
            graphics->cursor = wait;
        }
        SetCursor(wait);
    } else {
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        if (graphics) graphics->cursor = toolCursor;
    }
    busyState = on;
}

int tkiCheckAbort() { return tkCheckEscape(); }

void gnFillCanvas(int window, int control, int entry) {
    int savedWindow = 0, savedControl = -1;
    drGetCurrentCanvas(&savedWindow, &savedControl);
    drSelectCanvas(window, control);
    int width = 0, height = 0;
    drGetWindowCanvasSize(&width, &height, window, control);
    drSetColor(entry);
    drDrawFilledRectangle(0, 0, width, height);
    if (HWND h = tkGetControlHandle(window, control)) {
        InvalidateRect(h, nullptr, FALSE);
        UpdateWindow(h);
    }
    drSelectCanvas(savedWindow, savedControl);
}
