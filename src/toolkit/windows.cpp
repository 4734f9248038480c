// Windows and dialogs opened by number: graphic windows from GRAPHWIN
// resources, dialogs from dialog templates or from a CUSTOMDIALOG resource
// with its chain of control resources, the placement rule, re-placement when
// the frame is resized, and closing.
#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/resource/resource.h"
#include "platform/resource/resource_header.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/styling/control_styling.h"
#include "toolkit/services/help_texts.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit_internal.h"

namespace {

// A loaded custom resource and its head.
struct Loaded {
    // The structure releases nothing when it goes out of scope. `head` has a meaning only after
    // load() has returned true.
    const void* data = nullptr;
    std::size_t size = 0;
    ResourceHeader head;
};

// Loads a custom resource; a resource shorter than its head counts as not
// loaded. step: 1 not found, 2 not loaded, 3 not locked.
bool load(int id, const char* type, Loaded& out, int* step = nullptr) {
    // `step` is written on failure alone, so callers set it to 0 beforehand. A head that cannot be
    // read is reported as 2, the same as a resource that was not loaded.
    int failed = 0;
    if (!tkiLoadCustom(id, type, out.data, out.size, &failed)) {
        if (step) *step = failed;
        return false;
    }
    if (!resReadHeader(out.data, out.size, out.head)) {
        if (step) *step = 2;
        return false;
    }
    return true;
}

// One row ties a chain's kind number to the resource type to load, the window class to create, the
// styles added to WS_CHILD and WS_VISIBLE, and the kind stored in the control record.
struct ControlKindInfo {
    const char* type;
    const char* cls;
    DWORD style;
    std::uint32_t recordKind;
};

// Control kind numbers of a control chain; kinds 8, 12 and any other number
// name no control.
const ControlKindInfo* controlKind(int kind) {
    static const ControlKindInfo kinds[] = {
        {"CUSTOMDIALOG", "CustomDialogCls", 0, CK_CUSTOMDIALOG},
        {"CANVASWINDOW", "CanvasWndCls", 0, CK_CANVAS},
        {"TEXTBUTTON", "Button", 0, CK_PUSHBUTTON},
        {"GRAPHICBUTTON", "GraphicButtonCls", 0, CK_GRAPHICBUTTON},
        {"STATICTEXT", "Static", 0, CK_STATIC},
        {"EDITTEXT", "Edit", 0x10000, CK_EDIT},
        {"SCROLLBAR", "ScrollBar", 0, CK_SCROLLBAR},
        {nullptr, nullptr, 0, 0},
        {"CHECKBOX", "Button", 2, CK_CHECKBOX},
        {"SCROLLBAR", "ScrollBar", 1, CK_SCROLLBAR},
        {"LISTBOX", "ListBox", 0x200100, CK_LISTBOX},
        {nullptr, nullptr, 0, 0},
        {"COMBOBOX", "ComboBox", 0x200400, CK_COMBOBOX},
    };
    // Kinds count from 1 and rows from 0, so kind 9 reads row 8, CHECKBOX. The empty rows keep the
    // later kinds in position and must stay. The range is tested before the table is read.
    if (kind < 1 || kind > 13 || !kinds[kind - 1].type) return nullptr;
    return &kinds[kind - 1];
}

// Indexed by the head's style. The dialog table below differs at 1 and 2, where WS_THICKFRAME
// (0x00040000) is absent, so those dialogs cannot be resized by their border.
constexpr DWORD kGraphicStyles[] = {0, 0x00CF0001, 0x00C60001, 0x00C00001, 0x00000001};
constexpr DWORD kDialogStyles[] = {0, 0x00CA0001, 0x00C20001, 0x00C00001, 0x00000001};

DWORD styleOf(const DWORD (&table)[5], int index) {
    // An index outside 0 to 4 counts as 0, which leaves WS_CLIPSIBLINGS alone.
    return (index >= 0 && index <= 4 ? table[index] : 0) | WS_CLIPSIBLINGS;
}

// The rectangle a head gives inside a window's client area.
RECT placeIn(const ResourceHeader& head, HWND parent) {
    RECT client = tkiClientRect(parent);
    return tkPlaceRect(head, client.left, client.top, client.right, client.bottom);
}

// A top-level window is placed against the frame's client area as well,
// which then has to be turned into screen coordinates.
RECT toScreen(RECT r) {
    // Without a frame there is nothing to convert from, and the rectangle is returned unchanged.
    if (!tkFrame) return r;
    POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
    MapWindowPoints(tkFrame, nullptr, p, 2);
    return RECT{p[0].x, p[0].y, p[1].x, p[1].y};
}

// The creation is sent, so WM_CREATE has read `mcs` and taken the record from it before this local
// structure goes away. Null means there is no MDI client or the window was not made.
HWND createMdiChild(const char* cls, const char* title, DWORD style, const RECT& place, WindowRecord* record) {
    if (!tkClient) return nullptr;
    MDICREATESTRUCTA mcs;
    mcs.szClass = cls;
    mcs.szTitle = title;
    mcs.hOwner = tkInstance;
    mcs.x = place.left;
    mcs.y = place.top;
    mcs.cx = place.right - place.left;
    mcs.cy = place.bottom - place.top;
    mcs.style = style;
    mcs.lParam = reinterpret_cast<LPARAM>(record);
    return reinterpret_cast<HWND>(SendMessageA(tkClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}

// record->window must be set first, as both canvases are tied to it. A canvas that fails to
// initialise is recycled and its pointer in the record stays null, which is why the window
// procedures test for it.
void giveCanvases(WindowRecord* record) {
    Canvas* own = tkNewCanvas();
    if (tkInitCanvas(own, record->window, false, CF_WINDOW_DC))
        record->ownCanvas = own;
    else
        tkRecycleCanvas(own);
    Canvas* backing = tkNewCanvas();
    if (tkInitCanvas(backing, record->window, true, CF_CREATED_DC))
        record->backingCanvas = backing;
    else
        tkRecycleCanvas(backing);
}

// Window order within a dialog's group: the group starts at a control with
// WS_GROUP and runs to the control before the next one that has it.
bool startsGroup(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & WS_GROUP) != 0; }

// Walks back to the nearest control with WS_GROUP, or to the first sibling when none has it.
HWND groupStart(HWND hwnd) {
    HWND start = hwnd;
    while (!startsGroup(start)) {
        HWND prev = GetWindow(start, GW_HWNDPREV);
        if (!prev) break;
        start = prev;
    }
    return start;
}

}  // namespace

HWND tkiNextInGroup(HWND hwnd) {
    if (!hwnd) return nullptr;
    HWND next = GetWindow(hwnd, GW_HWNDNEXT);
    // Take A with WS_GROUP, then B and C, then D with WS_GROUP. After B comes C, and after C the
    // walk meets D and returns to A. A group of one control gives that control back.
    if (!next || startsGroup(next)) return groupStart(hwnd);
    return next;
}

HWND tkiPreviousInGroup(HWND hwnd) {
    if (!hwnd) return nullptr;
    // In the same row B gives A. A starts its group, so the step back goes round to the end and
    // gives C. A control with no sibling before it is treated alike.
    if (!startsGroup(hwnd)) {
        HWND prev = GetWindow(hwnd, GW_HWNDPREV);
        if (prev) return prev;
    }
    // Round the group's end: its last control.
    HWND last = hwnd;
    for (HWND next = GetWindow(last, GW_HWNDNEXT); next && !startsGroup(next); next = GetWindow(last, GW_HWNDNEXT))
        last = next;
    return last;
}

// Wipes the record before filling it, so it must not be one that still holds a window, controls or
// canvases: their pointers would be lost. The result is false for a refused number and for a
// window that was not made.
bool tkOpenWindow(WindowRecord* record, int dialog, int storedNumber) {
    if (!record || storedNumber == -1 || storedNumber == 1999) return false;
    *record = WindowRecord{};
    // The record keeps the number in 16 bits, and the resources are later looked up by this stored
    // value.
    record->number = static_cast<std::uint16_t>(storedNumber);
    record->cursor = LoadCursorA(nullptr, IDC_ARROW);
    return dialog ? tkCreateDialog(record) != 0 : tkCreateGraphicWindow(record) != 0;
}

int tkCreateGraphicWindow(WindowRecord* record) {
    const long number = record->number;
    Loaded res;
    int step = 0;
    // The three calls below are laid out on the footing that tkiFatalf does not return; the last
    // has no test because step 3 is the one left.
    if (!load(record->number, "GRAPHWIN", res, &step)) {
        if (step == 1) tkiFatalf("Fatal ZUV Error\nResource %ld Not Found", number);
        if (step == 2) tkiFatalf("Fatal ZUV Error\nResource %ld Not Loaded", number);
        tkiFatalf("Fatal ZUV Error\nResource %ld Not Locked", number);
    }
    // The title is cut to 254 characters. The string must outlive the creation calls that take its
    // c_str().
    const std::string title = resHeaderText(res.data, res.size, 0).substr(0, 254);
    const ResourceHeader& head = res.head;
    if (head.kind == 8) {
        tkCreateMdiGraphicWindow(record, head, title.c_str());
    } else {
        // Three cases follow. A group other than 19999 gives a free top-level window, kind 12 a
        // topmost window owned by the frame, and the rest a child of the frame. Only the first two
        // are turned into screen coordinates.
        RECT place = placeIn(head, tkFrame);
        HWND hwnd = nullptr;
        if (head.group != 19999) {
            place = toScreen(place);
            hwnd = CreateWindowExA(0, tkGraphicWndCls, nullptr, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, place.left,
                                   place.top, place.right - place.left, place.bottom - place.top, nullptr, nullptr,
                                   tkInstance, nullptr);
            if (hwnd && head.minimised == 1) ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
        } else if (head.kind == 12) {
            place = toScreen(place);
            hwnd = CreateWindowExA(WS_EX_TOPMOST, tkTopGraphicWndCls, title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS,
                                   place.left, place.top, place.right - place.left, place.bottom - place.top, tkFrame,
                                   nullptr, tkInstance, nullptr);
            if (hwnd) {
                HICON icon = LoadIconA(tkInstance, MAKEINTRESOURCEA(record->number));
                // The icon is set on the class, so it applies to every window of that class.
                SetClassLongPtrA(hwnd, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
            }
        } else {
            // With WS_CHILD the position is relative to the frame's client area, which is what
            // placeIn returned, so no conversion is made.
            hwnd = CreateWindowExA(0, tkGraphicWndCls, nullptr, WS_CHILD | WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS,
                                   place.left, place.top, place.right - place.left, place.bottom - place.top, tkFrame,
                                   nullptr, tkInstance, nullptr);
        }
        if (!hwnd) tkiFatalf("Fatal ZUV Error\nGraphics Window %ld Not Created", number);
        record->window = hwnd;
    }
    // This flag is what makes replace() move the window again when the frame is resized.
    record->flags |= WF_PLACED;
    giveCanvases(record);
    return 1;
}

// The record goes along in the creation call and gets its handle only afterwards. Messages during
// creation therefore find the record through the window and not the window through the record.
int tkCreateMdiGraphicWindow(WindowRecord* record, const ResourceHeader& head, const char* title) {
    RECT place = placeIn(head, tkClient);
    HWND hwnd = createMdiChild(tkMdiGraphicWndCls, title, styleOf(kGraphicStyles, head.style), place, record);
    if (!hwnd) tkiFatalf("Fatal ZUV Error\nMDI Graphics Window %ld Not Created", record->number % 1000);
    record->window = hwnd;
    record->flags |= WF_MDICHILD;
    return 1;
}

bool tkCreateTemplateDialog(WindowRecord* record, int templateId) {
    if (!record) return false;
    LPCSTR name = MAKEINTRESOURCEA(static_cast<std::uintptr_t>(templateId));
    // Looking for the template first lets tkCreateDialog fall back to a custom dialog quietly when
    // there is none.
    if (!FindResourceA(tkInstance, name, RT_DIALOG)) return false;
    HWND hwnd = CreateDialogParamA(tkInstance, name, tkFrame, tkTemplateDialogProc, reinterpret_cast<LPARAM>(record));
    if (!hwnd) return false;
    // Set after CreateDialogParamA returns, so the record has no handle yet while WM_INITDIALOG
    // runs.
    record->window = hwnd;
    return true;
}

// Tries a dialog template first and a CUSTOMDIALOG resource second. It returns 1 for a finished
// dialog and 0 when memory ran out; other failures go to tkiFatalf.
int tkCreateDialog(WindowRecord* record) {
    record->flags |= WF_DIALOG;
    if (tkCreateTemplateDialog(record, record->number)) return 1;
    // Without memory for its windows the dialog is not made: the caller
    // goes on without it, as after a Cancel.
    if (FindResourceA(tkInstance, MAKEINTRESOURCEA(static_cast<std::uintptr_t>(record->number)), RT_DIALOG) &&
        platformWindowCreationLackedMemory())
        return 0;
    // The shortened number is for the messages only, 10610 showing as 610. Resources are loaded by
    // the full number.
    const long number = record->number % 1000;
    Loaded res;
    int step = 0;
    if (!load(record->number, "CUSTOMDIALOG", res, &step)) {
        if (step == 1) tkiFatalf("Fatal ZUV Error\nLoading Modeless Dialog %d", number);
        if (step == 2) tkiFatalf("Fatal ZUV Error\nLoading Custom Dialog %d", number);
        tkiFatalf("Fatal ZUV Error\nLocking Custom Dialog %d", number);
    }
    const ResourceHeader& head = res.head;
    const std::string title = resHeaderText(res.data, res.size, 0).substr(0, 254);
    HWND hwnd = nullptr;
    if (head.kind == 8) {
        std::string cls = tkMdiDialogCls;
        if (head.ownClass) {
            char own[32];
            // The name must go on beginning with "MDI": tkScanDialogControls knows these dialogs
            // by the first three letters of their class.
            std::snprintf(own, sizeof own, "MDIClass%d", static_cast<int>(record->number));
            WNDCLASSA existing;
            // A dialog opened again finds its class already there.
            if (GetClassInfoA(tkInstance, own, &existing)) {
                cls = own;
            } else {
                WNDCLASSA wc;
                wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC | CS_BYTEALIGNWINDOW;
                wc.lpfnWndProc = tkMdiDialogProc;
                wc.hInstance = tkInstance;
                wc.hIcon = LoadIconA(tkInstance, MAKEINTRESOURCEA(record->number));
                wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_WINDOW + 1));
                wc.lpszClassName = own;
                // If the registration fails, `cls` still names the shared dialog class and the
                // dialog opens with that.
                if (RegisterClassA(&wc)) cls = own;
            }
        }
        RECT place = placeIn(head, tkClient);
        hwnd = createMdiChild(cls.c_str(), title.c_str(), styleOf(kDialogStyles, head.style), place, record);
        // Lack of memory is tested before the fatal message, so that the caller can go on without
        // the dialog.
        if (!hwnd && platformWindowCreationLackedMemory()) return 0;
        if (!hwnd) tkiFatalf("Fatal ZUV Error\nCreating MDI Number %d", number);
        record->flags |= WF_MDICHILD;
        EnableWindow(hwnd, TRUE);
    } else {
        RECT place = placeIn(head, tkFrame);
        hwnd = CreateWindowExA(0, tkCustomDialogCls, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, place.left,
                               place.top, place.right - place.left, place.bottom - place.top, tkFrame, nullptr,
                               tkInstance, nullptr);
        if (!hwnd && platformWindowCreationLackedMemory()) return 0;
        if (!hwnd) tkiFatalf("Fatal ZUV Error\nCreating Custom Number %d", number);
        record->flags |= WF_PLACED;
    }
    // The handle must be in the record before the controls are made, since it is their parent and
    // their places are worked out from its client area.
    record->window = hwnd;
    if (!tkCreateDialogControls(record, head)) return 0;
    // Styling comes last, when all the controls of the chain exist.
    tkStyleDialogControls(tkInstance, hwnd, 1, 1);
    return 1;
}

// The controls form a chain: the dialog's head names the first one by resource number and kind,
// each control's head names the next, and -1 ends it. Returns 0 when memory for a window runs out,
// leaving the controls made so far in the record.
int tkCreateDialogControls(WindowRecord* record, const ResourceHeader& head) {
    int id = head.nextId;
    int kind = head.nextKind;
    // The record must arrive without controls, or a second set would be added to the first.
    if (id != -1 && record->firstControl) tkiFatalf("Fatal ZUV Error\nAllocating Control %d", id);
    // A chain that comes back to a resource it has passed ends there.
    std::set<int> seen;
    // insert() reports whether the number is new. If 10 leads to 11 and 11 back to 10, the second
    // 10 ends the loop. Only the number counts, not the kind.
    while (id != -1 && seen.insert(id).second) {
        ControlRecord* c = tkNewControl();
        // Appending at the end keeps the record's list in chain order.
        if (record->lastControl)
            record->lastControl->next = c;
        else
            record->firstControl = c;
        record->lastControl = c;
        const ControlKindInfo* info = controlKind(kind);
        if (!info) tkiFatalf("Fatal ZUV Error\nFinding Resource %d, %d", kind, id);
        Loaded res;
        int step = 0;
        if (!load(id, info->type, res, &step)) {
            if (step == 1) tkiFatalf("Fatal ZUV Error\nFinding Control %d", id);
            if (step == 2) tkiFatalf("Fatal ZUV Error\nLoading Control %d", id);
            tkiFatalf("Fatal ZUV Error\nLocking Control %d", id);
        }
        const ResourceHeader& h = res.head;
        if (kind == 2) c->options |= static_cast<std::uint16_t>(h.style);
        if (h.fixed) c->options |= CO_FIXED;
        // Two numbers are in play: `id` is the control's resource number and h.id its identifier
        // inside the dialog. The second goes to the window as well, so that GetDlgItem finds it in
        // replace().
        c->id = h.id;
        RECT place = placeIn(h, record->window);
        HWND hwnd = CreateWindowExA(0, info->cls, nullptr, WS_CHILD | WS_VISIBLE | info->style, place.left, place.top,
                                    place.right - place.left, place.bottom - place.top, record->window,
                                    reinterpret_cast<HMENU>(static_cast<std::intptr_t>(h.id)), tkInstance, nullptr);
        if (!hwnd && platformWindowCreationLackedMemory()) return 0;
        if (!hwnd) tkiFatalf("Fatal ZUV Error\nCreating Control %d", id);
        c->window = hwnd;
        c->kind = info->recordKind;
        tkLoadHelpText(static_cast<unsigned>(record->number % 1000), c);
        if (kind == 7 || kind == 10) {
            SetScrollRange(hwnd, SB_CTL, 0, 10001, FALSE);
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 100);
            // A vertical bar (kind 10) starts at the far end of its range, 10001, and a horizontal
            // one at 0. tkScanDialogControls sets up template scroll bars with the same values.
            SetScrollPos(hwnd, SB_CTL, kind == 10 ? 10001 : 0, TRUE);
        } else if (kind == 13) {
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 512);
        } else if (kind == 4) {
            SetWindowWord(hwnd, TK_GB_TARGET, static_cast<WORD>(h.group));
            std::string up = resHeaderText(res.data, res.size, 0);
            std::string down = resHeaderText(res.data, res.size, 1);
            // The two texts of a graphic button are names of bitmaps, the first for up and the
            // second for down. An empty name stores a null handle.
            HBITMAP upBitmap = up.empty() ? nullptr : tkiLoadBitmap(up.c_str());
            HBITMAP downBitmap = down.empty() ? nullptr : tkiLoadBitmap(down.c_str());
            SetWindowLongPtrA(hwnd, TK_GB_UP_BITMAP, reinterpret_cast<LONG_PTR>(upBitmap));
            SetWindowLongPtrA(hwnd, TK_GB_DOWN_BITMAP, reinterpret_cast<LONG_PTR>(downBitmap));
        }
        // A graphic button's text has been used as a bitmap name above and must not become its
        // caption. Scroll bars show no text.
        if (kind != 4 && kind != 7 && kind != 10) {
            std::string text = resHeaderText(res.data, res.size, 0);
            if (!text.empty()) SetWindowTextA(hwnd, text.c_str());
        }
        if (kind == 1 || kind == 2) {
            Canvas* own = tkNewCanvas();
            if (tkInitCanvas(own, hwnd, false, CF_WINDOW_DC))
                c->ownCanvas = own;
            else
                tkRecycleCanvas(own);
            InvalidateRect(hwnd, nullptr, TRUE);
            // Paints the new canvas or nested dialog now, before the next control is made.
            UpdateWindow(hwnd);
        }
        id = h.nextId;
        kind = h.nextKind;
    }
    return 1;
}

bool tkScanDialogControls(WindowRecord* record) {
    if (!record || !record->window) return false;
    std::string dialogClass = tkiClassName(record->window);
    // Dialogs of these classes got their records from tkCreateDialogControls. Scanning them as
    // well would list each control twice. Template dialogs, whose windows the system creates, go
    // on.
    if (dialogClass == tkCustomDialogCls || dialogClass.compare(0, 3, "MDI") == 0) return true;
    bool editFound = false;
    for (HWND child = GetWindow(record->window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::string cls = tkiClassName(child);
        const LONG style = GetWindowLongA(child, GWL_STYLE);
        std::uint32_t kind = 0;
        std::int32_t digits = 0;
        bool canvas = false;
        if (cls == tkRadioGroupCls) {
            kind = CK_RADIOGROUP;
            SetWindowLongPtrA(child, GWLP_USERDATA, 0);
            // The radio group control is expected to carry WS_GROUP, with its buttons after it.
            // The next in the group is then the first button, and the previous one, going round,
            // is the last.
            HWND first = tkiNextInGroup(child);
            HWND last = tkiPreviousInGroup(child);
            int firstId = GetDlgCtrlID(first);
            int lastId = GetDlgCtrlID(last);
            // The first id goes into the high 16 bits and the last into the low 16: buttons 101 to
            // 104 give 0x00650068.
            digits = static_cast<std::int32_t>((static_cast<std::uint32_t>(firstId & 0xFFFF) << 16) |
                                               static_cast<std::uint32_t>(lastId & 0xFFFF));
            // The first button starts checked. For a group with no buttons, `first` is the group
            // control itself and nothing is sent.
            if (first && first != child) SendMessageA(first, BM_SETCHECK, BST_CHECKED, 0);
        } else if (cls == "Edit" || cls == "SuperEditCls") {
            kind = CK_EDIT;
            SetWindowLongPtrA(child, GWLP_USERDATA, 0);
            // The first edit field gets the focus unless the record names a control already. A
            // dialog without edit fields has the value reset to 0 after the loop.
            if (!editFound && !record->focusControl) record->focusControl = static_cast<std::uint16_t>(GetDlgCtrlID(child));
            editFound = true;
        } else if (cls == "ScrollBar") {
            kind = CK_SCROLLBAR;
            SetScrollRange(child, SB_CTL, 0, 10001, FALSE);
            SetWindowLongPtrA(child, GWLP_USERDATA, 100);
            if (style & SBS_VERT) {
                SetScrollPos(child, SB_CTL, 10001, TRUE);
            } else {
                SetScrollPos(child, SB_CTL, 0, TRUE);
                // The control after a horizontal bar in its group is taken as the label showing
                // its value, and starts at "0" to match the position. A bar alone in its group has
                // none.
                HWND label = tkiNextInGroup(child);
                if (label && label != child) SetWindowTextA(label, "0");
            }
        } else if (cls == tkSpreadSheetCls) {
            kind = CK_SPREADSHEET;
            char name[48];
            // Control 12 in window 3045 gives "SpreadSheet12Window45".
            std::snprintf(name, sizeof name, "SpreadSheet%dWindow%d", GetDlgCtrlID(child), record->number % 1000);
            ssLoadSheetDefaults(child, name);
        } else if (cls == tkCanvasWndCls) {
            kind = CK_CANVAS;
            canvas = true;
        } else if (cls == tkGraphicButtonCls) {
            kind = CK_GRAPHICBUTTON;
        } else if (cls == tkIconButtonCls) {
            kind = CK_ICONBUTTON;
        } else if (cls == tkColorButtonCls) {
            kind = CK_COLORBUTTON;
        } else if (cls == "Button") {
            // Button types 0 and 1 count as push buttons, 2 and 3 as check boxes and 4 as a radio
            // button.
            kind = (style & 4) ? CK_RADIOBUTTON : (style & 2) ? CK_CHECKBOX : CK_PUSHBUTTON;
        } else if (cls == "ListBox") {
            kind = CK_LISTBOX;
        } else if (cls == "ComboBox") {
            kind = CK_COMBOBOX;
            SetWindowLongPtrA(child, GWLP_USERDATA, 512);
        } else {
            // A child of another class, such as a static text, gets no record.
            continue;
        }
        ControlRecord* c = tkNewControl();
        c->id = GetDlgCtrlID(child);
        c->window = child;
        c->kind = kind;
        c->digits = digits;
        c->mixed = 0;
        if (canvas) {
            Canvas* own = tkNewCanvas();
            if (tkInitCanvas(own, child, false, CF_WINDOW_DC))
                c->ownCanvas = own;
            else
                tkRecycleCanvas(own);
        }
        tkLoadHelpText(static_cast<unsigned>(record->number % 1000), c);
        if (record->lastControl)
            record->lastControl->next = c;
        else
            record->firstControl = c;
        record->lastControl = c;
    }
    if (!editFound) record->focusControl = 0;
    return true;
}

namespace {

// Calls f with each control of a window resource's chain, in chain order.
// Only these kinds are followed; a list box, combo box or unknown kind ends
// the walk, and so does a chain that loops.
template <typename F>
void forEachChainControl(const Loaded& res, F f) {
    int id = res.head.nextId;
    int kind = res.head.nextKind;
    std::set<int> seen;
    while (id != -1 && seen.insert(id).second) {
        // The kinds let through all have a filled row in the table, so the result of controlKind()
        // can be used below without a null test.
        if (!(kind >= 1 && kind <= 10 && kind != 8)) break;
        Loaded ctl;
        if (!load(id, controlKind(kind)->type, ctl)) break;
        // `ctl` lives for one turn only, so f must not keep a reference to it.
        f(ctl);
        id = ctl.head.nextId;
        kind = ctl.head.nextKind;
    }
}

// Re-places one window that the frame's resize moves, and the controls of
// its chain inside its new size.
void replace(WindowRecord* r, void*) {
    // WF_PLACED marks the windows whose place depends on the frame. Template dialogs do not carry
    // it and stay where they are.
    if (!(r->flags & WF_PLACED) || !r->window) return;
    Loaded res;
    // The flag does not tell which resource the window came from, so both types are tried, the
    // dialog first.
    if (!load(r->number, "CUSTOMDIALOG", res) && !load(r->number, "GRAPHWIN", res)) return;
    RECT place = placeIn(res.head, tkFrame);
    // MoveWindow takes parent coordinates for a child and screen coordinates for a top-level
    // window.
    if (!(GetWindowLongA(r->window, GWL_STYLE) & WS_CHILD)) place = toScreen(place);
    // The window is moved before its controls, because their places are worked out from its new
    // client area.
    MoveWindow(r->window, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
    forEachChainControl(res, [r](const Loaded& ctl) {
        if (ctl.head.fixed != 1) {
            HWND hwnd = GetDlgItem(r->window, ctl.head.id);
            if (hwnd) {
                RECT p = placeIn(ctl.head, r->window);
                MoveWindow(hwnd, p.left, p.top, p.right - p.left, p.bottom - p.top, TRUE);
                ControlRecord* c = tkFindControl(r, ctl.head.id, 0);
                if (c && c->ownCanvas) {
                    // The canvas keeps its own copy of the size, so it must follow the window. A
                    // rectangle turned inside out gives 0, not a large number from the cast.
                    c->ownCanvas->width = static_cast<std::uint16_t>(std::max<LONG>(0, p.right - p.left));
                    c->ownCanvas->height = static_cast<std::uint16_t>(std::max<LONG>(0, p.bottom - p.top));
                }
            }
        }
    });
}

}  // namespace

namespace {

// The smallest extent of the parent at which a window placed by (first,
// last) is at least `need` long; 0 when its length does not grow with
// the parent's.
long extentFor(int first, int last, long need) {
    // A start measured from the parent's far edge moves with it; then only
    // an end measured from the same edge keeps the length, which is fixed.
    const auto fromFar = [](int v) { return v < 0 || v > 20000; };
    // A start given as a share of the parent (above 9999 up to 20000) also moves with it, so this
    // window asks for nothing.
    if (fromFar(first) || (first > 9999 && first <= 20000)) return 0;
    const long start = first;
    // For need 200 and start 10, an end of -10 asks for 220: a parent that wide puts the end at
    // 210, which leaves 200.
    if (last < 0) return need + start - last;
    if (last > 20000) return need + start + (last - 20000);
    // An end of 15000 lies at half the parent. Need 200 and start 10 give 210 * 10000 / 5000 + 1 =
    // 421; the 1 makes up for the division rounding down. An end of exactly 10000 does not come
    // here, so the divisor is not zero.
    if (last > 10000) return (need + start) * 10000 / (last - 10000) + 1;
    return 0;  // a fixed end: nothing to ask of the parent
}

struct MinimumClient {
    long width = 0, height = 0;
};

// What one placed window needs: its fixed controls stay inside it.
void needOf(WindowRecord* r, void* context) {
    auto* out = static_cast<MinimumClient*>(context);
    // Hidden windows ask for nothing, and neither do graphic windows, as only CUSTOMDIALOG
    // resources are read.
    if (!(r->flags & WF_PLACED) || !r->window || !IsWindowVisible(r->window)) return;
    Loaded res;
    if (!load(r->number, "CUSTOMDIALOG", res)) return;
    long right = 0, bottom = 0;
    forEachChainControl(res, [&](const Loaded& ctl) {
        const ResourceHeader& h = ctl.head;
        // A picture (a canvas that takes no presses) may be cut: asking room
        // for the palette's picture kept the frame off a laptop screen.
        if (h.kind == 2 && !(h.style & 0x40)) return;
        // A control counts when both its edges are fixed distances, 0 to 9999. One with an edge
        // tied to the far side or to a share of the window adapts to the size.
        if (h.right >= 0 && h.right <= 9999 && h.left >= 0 && h.left <= 9999) right = std::max<long>(right, h.right);
        if (h.bottom >= 0 && h.bottom <= 9999 && h.top >= 0 && h.top <= 9999) bottom = std::max<long>(bottom, h.bottom);
    });
    // The largest need of all windows wins, in each direction separately.
    out->width = std::max(out->width, extentFor(res.head.left, res.head.right, right));
    out->height = std::max(out->height, extentFor(res.head.top, res.head.bottom, bottom));
}

}  // namespace

// Returns 0 by 0 when no visible dialog sets a limit.
SIZE tkMinimumFrameClient() {
    MinimumClient m;
    tkForEachWindow(needOf, &m);
    return SIZE{static_cast<LONG>(m.width), static_cast<LONG>(m.height)};
}

void tkPlaceMdiClient(HWND frame) {
    Loaded res;
    if (tkClient && load(1, "MDICLIENTWINDOW", res)) {
        RECT place = placeIn(res.head, frame);
        MoveWindow(tkClient, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
    }
    // Runs even when there is no MDI client or no resource for it, since the frame's own windows
    // must still follow the new size.
    tkForEachWindow(replace, nullptr);
}

void tkRelayoutWindows(int mode) {
    static int lastMode = 0;
    // Mode -1 repeats the last mode asked for, which is 0 until one has been given.
    if (mode == -1) mode = lastMode;
    lastMode = mode;
    if ((mode != 0 && mode != 1) || !tkClient) return;
    for (HWND child = GetWindow(tkClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        WindowRecord* r = tkWindowFromHandle(child);
        if (!r) continue;
        int resourceId = r->number;
        if (mode == 1) {
            // In mode 1 these three windows take their places from resources of ten times their
            // number. The record keeps its own number, so mode 0 finds the usual place again.
            if (r->number == 1061) resourceId = 10610;
            if (r->number == 1000) resourceId = 10000;
            if (r->number == 1040) resourceId = 10400;
        }
        // Restored first, so that the new place is given to a child that is neither maximised nor
        // minimised.
        SendMessageA(tkClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
        ShowWindow(child, (mode == 1 && r->number == 1000) ? SW_HIDE : SW_SHOWNORMAL);
        Loaded res;
        if (!load(resourceId, "GRAPHWIN", res) && !load(resourceId, "CUSTOMDIALOG", res)) continue;
        RECT place = placeIn(res.head, tkClient);
        MoveWindow(child, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
    }
}

bool tkCloseWindow(int n) {
    // Remembered before it is cleared, because the status line further down is emptied only if a
    // dialog was current.
    HWND wasCurrent = tkCurrentDialog;
    tkCurrentDialog = nullptr;
    // The focus goes to the frame while the window still exists, so it does not sit on a window
    // that is about to go.
    if (tkFrame) SetFocus(tkFrame);
    bool ok = tkCloseWindowRecord(n);
    if (wasCurrent && tkStatusCallback) tkStatusCallback(0, "  ");
    // Messages the closing left behind are dealt with before the caller goes on.
    tkDrainMessages();
    return ok;
}

namespace {
// The mode the last layout list was asked for; nothing reads it.
int gLayoutMode = -1;
}  // namespace

// The list is left untouched and its count is reported as 0, so a caller finds no layouts. The
// return value is 0 on both paths.
int tkGetLayoutList(int* list, int* count, int mode) {
    if (list) {
        gLayoutMode = mode;
        if (count) *count = 0;
        return 0;
    }
    if (mode == 99) gLayoutMode = 0;
    return 0;
}
