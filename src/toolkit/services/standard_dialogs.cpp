#include "toolkit/services/standard_dialogs.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "geology/boreholes/borehole.h"
#include "geology/solids/solid.h"
#include "interp/scatter/scatter.h"
#include "mesh/mesh.h"
#include "mesh/mesh_options.h"
#include "platform/controls/controls.h"
#include "render/render_hooks.h"
#include "select/selection/selection_lists.h"
#include "tin/tin.h"
#include "toolkit/controls/dialog_steps.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

int ModuleCode = 0;

namespace {

constexpr int kRealDialog = 23;
constexpr int kShortDialog = 48;
constexpr int kTextDialog = 49;
constexpr int kOptionDialog = 92;
constexpr int kListDialog = 30;
constexpr int kDuplicateDialog = 60;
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

}  // namespace

bool gnInputReal(double* value, int digits, double minimum, double maximum, const char* prompt, const char* title) {
    if (!value) return false;
    const bool ok = runRealInput(kRealDialog, value, digits, minimum, maximum, prompt, title);
    gniSetText(kRealDialog, 6, " ");
    gniSetTitle(kRealDialog, "");
    tkCloseWindow(kRealDialog);
    return ok;
}

bool gnInputRealInline(double* value, int digits, double minimum, double maximum, const char* prompt,
                       const char* title) {
    if (!value) return false;
    const bool ok = runRealInput(kShortDialog, value, digits, minimum, maximum, prompt, title);
    gniSetText(kShortDialog, 6, "");
    tkCloseWindow(kShortDialog);
    return ok;
}

bool gnInputLong(long* value, long minimum, long maximum, const char* prompt, const char* title) {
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

namespace {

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

}  // namespace

void gnInputString(const char* prompt, char* buffer, std::size_t size, unsigned char* cancelled) {
    if (!buffer || size == 0) return;
    const unsigned char c = runTextInput(prompt, buffer, size, false);
    if (cancelled) *cancelled = c;
}

void gnInputName(const char* prompt, char* name, std::size_t size, unsigned char* cancelled) {
    if (!name || size == 0) return;
    const unsigned char c = runTextInput(prompt, name, size, true);
    if (cancelled) *cancelled = c;
}

bool gnSelectOption(const char* title, const char* option1, const char* option2, const char* help1,
                    const char* help2, int* selection) {
    const int n = kOptionDialog;
    int chosen = selection ? *selection : 0;
    gniBind(n, 3, &chosen, BT_INDEX, 0);
    gniSetTitle(n, title);
    gniSetText(n, 4, option1);
    gniSetText(n, 5, option2);
    if (ControlRecord* c = gniControl(n, 4)) std::snprintf(c->helpText, sizeof c->helpText, "%s", help1 ? help1 : "");
    if (ControlRecord* c = gniControl(n, 5)) std::snprintf(c->helpText, sizeof c->helpText, "%s", help2 ? help2 : "");
    int shift = 0;
    const int code = gniWaitFor(n, kOkCancel, 2, &shift);
    if (code == EV_ENTER) tkReadBoundValue(gniControl(n, 3), 0);
    gniSetText(n, 4, " ");
    gniSetText(n, 5, " ");
    tkCloseWindow(n);
    if (code == EV_CANCEL) return true;
    if (selection) *selection = chosen + (shift ? 1 : 0);
    return false;
}

namespace {

struct ListedObject {
    void* object;
    const char* name;
    bool selected;
};

// The objects of the current module in list order.
std::vector<ListedObject> objectsOfModule() {
    std::vector<ListedObject> out;
    switch (ModuleCode) {
    case 3:
        for (Tin* t = tnFirstTin; t; t = t->next) out.push_back({t, t->name, seInSelection(&seSelectedTins, t)});
        break;
    case 4:
        for (Borehole* b = boreholeList; b; b = b->next)
            if (b->contacts) out.push_back({b, b->name, seInSelection(&seSelectedBoreholes, b->contacts)});
        break;
    case 5:
        for (Solid* s = solidList; s; s = s->next) out.push_back({s, s->name, seInSelection(&seSelectedSolids, s)});
        break;
    case 8:
        for (ScatterSet* s = sc2DScatterSets.first; s; s = s->next) out.push_back({s, s->name, s->selected != 0});
        break;
    case 11:
        for (ScatterSet* s = sc3DScatterSets.first; s; s = s->next) out.push_back({s, s->name, s->selected != 0});
        break;
    default: break;
    }
    return out;
}

void fillList(int window, int control, const char* names, int count) {
    HWND list = tkGetControlHandle(window, control);
    if (!list) return;
    const int waiting = tkWaiting;
    tkWaiting = 0;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i) {
        const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names + kSlot * i));
        SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), i);
    }
    tkWaiting = waiting;
}

}  // namespace

int gniMakeWinList(int window, int control, char** marks, char** names, int* count) {
    if (!marks || !names || !count) return 0;
    *marks = nullptr;
    *names = nullptr;
    *count = 0;
    const std::vector<ListedObject> objects = objectsOfModule();
    if (objects.empty()) return 0;
    char* nameBlock = static_cast<char*>(std::calloc(objects.size(), kSlot));
    char* markBlock = static_cast<char*>(std::calloc(objects.size(), 1));
    if (!nameBlock || !markBlock) {
        std::free(nameBlock);
        std::free(markBlock);
        gnOutOfMemory("gniMakeWinList");
        return 0;
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        std::snprintf(nameBlock + kSlot * i, kSlot, "%s%s", objects[i].selected ? "** " : "", objects[i].name);
        markBlock[i] = objects[i].selected ? 1 : 0;
    }
    *marks = markBlock;
    *names = nameBlock;
    *count = static_cast<int>(objects.size());
    fillList(window, control, nameBlock, *count);
    return 1;
}

void gnWinListDialog(unsigned char* cancelled, unsigned char toggle) {
    const int n = kListDialog;
    int selection = -1;
    char* marks = nullptr;
    char* names = nullptr;
    int count = 0;
    gniBind(n, 3, &selection, BT_INDEX, 0);
    if (!gniMakeWinList(n, 3, &marks, &names, &count)) {
        tkCloseWindow(n);
        return;
    }
    auto unmark = [&](int i) {
        char* name = names + kSlot * i;
        std::memmove(name, name + 3, std::strlen(name + 3) + 1);
        marks[i] = 0;
    };
    auto mark = [&](int i) {
        char* name = names + kSlot * i;
        const std::string was = name;
        std::snprintf(name, kSlot, "** %s", was.c_str());
        marks[i] = 1;
    };
    const int codes[] = {EV_ENTER, EV_CANCEL, 3};
    int code;
    while ((code = gniWaitFor(n, codes, 3)) == 3) {
        if (selection < 0 || selection >= count) continue;
        const int clicked = selection;
        if (!toggle)
            for (int i = 0; i < count; ++i)
                if (marks[i] && i != clicked) unmark(i);
        if (marks[clicked])
            unmark(clicked);
        else
            mark(clicked);
        fillList(n, 3, names, count);
    }
    if (code == EV_ENTER) {
        const std::vector<ListedObject> objects = objectsOfModule();
        for (int i = 0; i < count && i < static_cast<int>(objects.size()); ++i) {
            const std::uint8_t flag = marks[i] ? 0 : 1;
            if (!marks[i] && !objects[i].selected) continue;
            switch (ModuleCode) {
            case 3: seInsertTinIntoSelectedTins(static_cast<Tin*>(objects[i].object), flag); break;
            case 4:
                seInsertBoreholeIntoSelectedBoreholes(&seSelectedBoreholes,
                                                      static_cast<Borehole*>(objects[i].object)->contacts, flag);
                break;
            case 5: seInsertSolidIntoSelectedSolids(static_cast<Solid*>(objects[i].object), flag); break;
            case 8:
            case 11: seInsertScatterSetIntoSelecteds(static_cast<ScatterSet*>(objects[i].object), flag); break;
            default: break;
            }
        }
    }
    if (cancelled) *cancelled = code == EV_ENTER ? 0 : 1;
    std::free(names);
    std::free(marks);
    tkCloseWindow(n);
}

void gnDuplicateNodeOptions(unsigned char* cancelled) {
    const int n = kDuplicateDialog;
    const double tolerance = mesh2DOptions.duplicateTolerance;
    const std::int32_t action = mesh2DOptions.removeDuplicateOption;
    gniBind(n, 4, &mesh2DOptions.duplicateTolerance, BT_REAL, 3);
    gniBind(n, 5, &mesh2DOptions.removeDuplicateOption, BT_INDEX, 0);
    const int code = gniWaitFor(n, kOkCancel, 2);
    unsigned char flag = 1;
    if (code == EV_ENTER) {
        tkReadBoundValue(gniControl(n, 4), 0);
        tkReadBoundValue(gniControl(n, 5), 0);
        flag = 0;
    } else {
        mesh2DOptions.duplicateTolerance = tolerance;
        mesh2DOptions.removeDuplicateOption = action;
    }
    tkCloseWindow(n);
    if (flag == 0 && mesh2DOptions.removeDuplicateOption == 1) {
        bool manyDataSets = false;
        for (int is3D = 0; is3D < 2; ++is3D) {
            const NodeList* nodes = rdHooks.meshNodeList ? rdHooks.meshNodeList(is3D) : nullptr;
            if (nodes && nodes->scalarDataSets.count + nodes->vectorDataSets.count > 1) manyDataSets = true;
        }
        if (manyDataSets) {
            unsigned char answer = 0;
            gnInquiry(mkInquiry, "If duplicate nodes are found, removing them will delete all data sets.", &answer);
            if (!answer) flag = 1;
        }
    }
    if (cancelled) *cancelled = flag;
}

void gnBusyCursor(int on) {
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

int gnCheckAbort() {
    const int stop = tkCheckEscape();
    if (stop) gniNoteUserStop();
    return stop;
}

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

int gnRandomNonZero() {
    int v;
    do v = std::rand();
    while (v == 0);
    return v;
}

char* gnCutAtPeriod(char* text) {
    if (!text) return nullptr;
    char* period = std::strchr(text, '.');
    if (period) *period = '\0';
    return period;
}
