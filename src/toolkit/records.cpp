// Window and control records: the pools they come from, the table that finds
// a window by number (opening it on demand), the control chains, and their
// release.
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/toolkit_internal.h"

namespace {

// One of ten chains of open windows. A record sits in the chain of its number's last digit, so
// window 27 is in bucket 7, linked through next and previous. Head and tail are both null or both
// set.
struct Bucket {
    WindowRecord* head;
    WindowRecord* tail;
};

Bucket gBuckets[10];
// The record found or opened last, tried before the bucket is walked. It must be cleared whenever
// that record leaves the table, or a lookup would hand out a pooled record.
WindowRecord* gCache;
WindowRecord* gWindowPool;    // linked through `previous`
ControlRecord* gControlPool;  // linked through `poolLink`

Bucket& bucketOf(int stored) { return gBuckets[stored % 10]; }

// Adds at the tail, so a bucket runs from the oldest record to the newest. The number chooses the
// bucket here and again in unlink, so it must not change while the record is linked.
void append(WindowRecord* record) {
    Bucket& b = bucketOf(record->number);
    record->next = nullptr;
    record->previous = b.tail;
    if (b.tail)
        b.tail->next = record;
    else
        b.head = record;
    b.tail = record;
}

// Tells membership without a walk: a linked record is either the head or has a predecessor. A
// record fresh from tkNewWindow has a null previous and so counts as outside.
bool inBucket(const WindowRecord* record) {
    const Bucket& b = gBuckets[record->number % 10];
    return record == b.head || record->previous != nullptr;
}

// Takes only a linked record. One with both links null is treated as the sole member, which
// empties the whole bucket.
void unlink(WindowRecord* record) {
    Bucket& b = bucketOf(record->number);
    if (record->previous)
        record->previous->next = record->next;
    else
        b.head = record->next;
    if (record->next)
        record->next->previous = record->previous;
    else
        b.tail = record->previous;
    record->next = record->previous = nullptr;
}

std::uint32_t kindOfClass(const std::string& cls, HWND hwnd) {
    if (cls == "Static") return CK_STATIC;
    if (cls == "Edit" || cls == "SuperEditCls") return CK_EDIT;
    if (cls == "Button") {
        LONG style = GetWindowLongA(hwnd, GWL_STYLE);
        if (style & 4) return CK_RADIOBUTTON;
        if (style & 2) return CK_CHECKBOX;
        return CK_PUSHBUTTON;
    }
    if (cls == "ComboBox") return CK_COMBOBOX;
    if (cls == "ListBox") return CK_LISTBOX;
    if (cls == "ScrollBar") return CK_SCROLLBAR;
    if (cls == tkCanvasWndCls) return CK_CANVAS;
    if (cls == tkRadioGroupCls) return CK_RADIOGROUP;
    if (cls == tkGraphicButtonCls) return CK_GRAPHICBUTTON;
    if (cls == tkColorButtonCls) return CK_COLORBUTTON;
    if (cls == tkSpreadSheetCls) return CK_SPREADSHEET;
    return CK_OTHER;
}

// Takes the slot by reference and nulls it, so the record keeps no pointer to a released canvas
// and a second call does nothing.
void freeCanvasOf(Canvas*& slot, HWND hwnd) {
    if (slot) tkFreeDisplay(slot, hwnd);
    slot = nullptr;
}

}  // namespace

// ---- Pools --------------------------------------------------------------------------

WindowRecord* tkNewWindow() {
    WindowRecord* record = gWindowPool;
    if (record) {
        gWindowPool = record->previous;
        *record = WindowRecord{};
        return record;
    }
    record = new (std::nothrow) WindowRecord{};
    if (!record) tkiFatal("ZUV Message\nWindow Stack Error!");
    return record;
}

ControlRecord* tkNewControl() {
    ControlRecord* record = gControlPool;
    if (record) {
        gControlPool = record->poolLink;
        *record = ControlRecord{};
        return record;
    }
    record = new (std::nothrow) ControlRecord{};
    if (!record) tkiFatal("Fatal ZUV Error\nControl Stack Error!");
    return record;
}

// The pool link overwrites previous, so a record that was in a bucket must be unlinked first. What
// the record owns must be released before this call, since the next tkNewWindow resets the fields
// without freeing anything.
void tkRecycleWindow(WindowRecord* record) {
    if (!record) return;
    record->next = nullptr;
    record->previous = gWindowPool;
    gWindowPool = record;
}

void tkRecycleControl(ControlRecord* record) {
    if (!record) return;
    record->next = nullptr;
    record->poolLink = gControlPool;
    gControlPool = record;
}

// Deletes only records already handed back to the pools. tkShutdownToolkit therefore runs
// tkShutdownRecords first, which moves the open windows and their controls there.
void tkFreePools() {
    while (gWindowPool) {
        WindowRecord* r = gWindowPool;
        gWindowPool = r->previous;
        delete r;
    }
    while (gControlPool) {
        ControlRecord* r = gControlPool;
        gControlPool = r->poolLink;
        delete r;
    }
    tkFreeQueuedEvents();
    tkFreeCanvasPool();
}

// Only forgets the chains and the cached record. Unlike tkShutdownRecords, it destroys no window
// and returns no record to the pool.
int tkResetWindowTable() {
    for (Bucket& b : gBuckets) b = Bucket{};
    gCache = nullptr;
    return 0;
}

// Visits bucket by bucket, so the order is not that of the numbers: 10 comes before 1. The
// callback may release the record it is given but not the one after it, which is already held as
// the next stop.
void tkForEachWindow(void (*fn)(WindowRecord*, void*), void* context) {
    for (Bucket& b : gBuckets) {
        WindowRecord* r = b.head;
        while (r) {
            WindowRecord* next = r->next;  // fn may release r
            fn(r, context);
            r = next;
        }
    }
}

// ---- Lookup ----------------------------------------------------------------------------

WindowRecord* tkFindWindow(int n, int dialog, int create) {
    const int stored = tkStoredNumber(n);
    if (gCache && gCache->number == stored) return gCache;
    for (WindowRecord* r = bucketOf(stored).tail; r; r = r->previous) {
        if (r->number == stored) {
            gCache = r;
            return r;
        }
    }
    if (!create) return nullptr;
    WindowRecord* record = tkNewWindow();
    if (!tkOpenWindow(record, dialog, stored)) {
        // A window half made (memory ran out at one of its controls) goes
        // with all it holds.
        if (record->window || record->firstControl) {
            // tkFreeWindow refuses a record that is not in its bucket, so the half-made one is
            // linked just long enough to be released.
            append(record);
            tkFreeWindow(record);
        } else {
            tkRecycleWindow(record);
        }
        return nullptr;
    }
    // The record joins the table before its dialog controls are scanned, because tkInitControl
    // finds the parent window by number through this table.
    append(record);
    if (dialog) tkScanDialogControls(record);
    gCache = record;
    return record;
}

ControlRecord* tkFindControl(WindowRecord* record, int id, int create) {
    if (!record) return nullptr;
    for (ControlRecord* c = record->firstControl; c; c = c->next) {
        if (c->id != id) continue;
        // A spreadsheet's cells pointer is kept in its window's extra bytes. It is copied into the
        // record at lookup, and looked for again each time while it is still null.
        if (c->kind == CK_SPREADSHEET && !c->variable && c->window)
            c->variable = reinterpret_cast<void*>(GetWindowLongPtrA(c->window, TK_SS_CELLS));
        return c;
    }
    if (!create) return nullptr;
    ControlRecord* c = tkNewControl();
    // Must come before the linking below, since tkInitControl resets the whole record, its next
    // link included. The result is not tested: a control that was not found still gets a record
    // with its id and a null window, so callers check the window.
    tkInitControl(c, record->number, id);
    if (record->lastControl)
        record->lastControl->next = c;
    else
        record->firstControl = c;
    record->lastControl = c;
    return c;
}

// The create flag serves both steps: a window that is not open is opened as a dialog, and a
// missing control record is added to it.
ControlRecord* tkFindWindowControl(int n, int id, int create) {
    return tkFindControl(tkFindWindow(n, 1, create), id, create);
}

// Walks the whole table, since buckets are keyed by number and not by handle. The frame has no
// record and is answered at once.
WindowRecord* tkWindowFromHandle(HWND hwnd) {
    if (!hwnd || hwnd == tkFrame) return nullptr;
    for (Bucket& b : gBuckets)
        for (WindowRecord* r = b.head; r; r = r->next)
            if (r->window == hwnd) return r;
    return nullptr;
}

HWND tkGetWindowHandle(int n) {
    WindowRecord* r = tkFindWindow(n, 0, 0);
    return r ? r->window : nullptr;
}

bool tkIsWindowShown(int n) {
    WindowRecord* r = tkFindWindow(n, 0, 0);
    return r && (r->flags & WF_SHOWN);
}

// Fills a record from the live control with the given id. It returns false when the window, the
// control or its class name is missing.
bool tkInitControl(ControlRecord* record, int n, int id) {
    if (!record) return false;
    *record = ControlRecord{};
    record->id = id;
    HWND parent = tkGetWindowHandle(n);
    if (!parent) return false;
    HWND hwnd = GetDlgItem(parent, id);
    if (!hwnd) return false;
    record->window = hwnd;
    std::string cls = tkiClassName(hwnd);
    if (cls.empty()) {
        tkWarning("No class name was returned.");
        return false;
    }
    record->kind = kindOfClass(cls, hwnd);
    if (record->kind == CK_RADIOBUTTON) return true;
    if (record->kind == CK_RADIOGROUP) {
        // A temporary record learns the button range of the real one.
        WindowRecord* owner = tkFindWindow(n, 0, 0);
        for (ControlRecord* c = owner ? owner->firstControl : nullptr; c; c = c->next) {
            if (c->id == id && c != record) {
                record->digits = c->digits;
                break;
            }
        }
    } else if (record->kind == CK_CANVAS) {
        // If the canvas cannot be set up it goes back to its pool. The record stays usable with a
        // null ownCanvas, and the call still succeeds.
        Canvas* canvas = tkNewCanvas();
        if (tkInitCanvas(canvas, hwnd, false, CF_WINDOW_DC))
            record->ownCanvas = canvas;
        else
            tkRecycleCanvas(canvas);
    }
    record->mixed = 0;
    return true;
}

// Returns one canvas of a window (control -1) or of a control, opening the window if needed.
// Selector 0x1000 picks ownCanvas, while 0x2000 and 0x4000 pick the two pointers stored right
// after it. Both record types must keep those three fields adjacent and in order.
Canvas* tkGetCanvas(int n, int control, int selector) {
    Canvas* const* slots = nullptr;
    if (control == -1) {
        WindowRecord* r = tkFindWindow(n, 0, 1);
        if (!r) return nullptr;
        slots = &r->ownCanvas;
    } else {
        ControlRecord* c = tkFindWindowControl(n, control, 1);
        if (!c) return nullptr;
        slots = &c->ownCanvas;
    }
    if (selector & 0x1000) return slots[0];
    if (selector & 0x2000) return slots[1];
    if (selector & 0x4000) return slots[2];
    return nullptr;
}

HBRUSH tkGetCanvasBrush(int n, int control) {
    Canvas* c = tkGetCanvas(n, control, 0x1000);
    return c ? c->brush : nullptr;
}

HDC tkGetDC(int n, int control) {
    Canvas* c = tkGetCanvas(n, control, 0x1000);
    // tkiFatal does not return, so the dereference below is reached only with a canvas that has a
    // DC.
    if (!c || !c->dc) tkiFatal(control == -1 ? "No DC for a Window" : "No DC for a Control");
    return c->dc;
}

HWND tkGetControlHandle(int n, int id) {
    ControlRecord* c = tkFindWindowControl(n, id, 1);
    return c ? c->window : nullptr;
}

ControlRecord* tkFindRadioGroup(WindowRecord* record, int buttonId) {
    if (!record) return nullptr;
    for (ControlRecord* c = record->firstControl; c; c = c->next) {
        if (c->kind != CK_RADIOGROUP) continue;
        // The group packs its button ids into digits, first in the high word and last in the low
        // word. With 0x0065006A the group covers ids 101 to 106, both ends included.
        int first = (static_cast<std::uint32_t>(c->digits) >> 16) & 0xFFFF;
        int last = c->digits & 0xFFFF;
        if (buttonId >= first && buttonId <= last) return c;
    }
    return nullptr;
}

// ---- Release ----------------------------------------------------------------------------

void tkFreeControlCanvases(ControlRecord* record) {
    if (!record) return;
    // The drawing state must let go of this canvas before it is freed, or later drawing would go
    // through a dangling pointer.
    if (record->ownCanvas && record->ownCanvas == drCurrentCanvas) drClearCurrentCanvases();
    freeCanvasOf(record->ownCanvas, record->window);
    freeCanvasOf(record->backingCanvas, record->window);
    freeCanvasOf(record->mirrorCanvas, record->window);
}

void tkFreeControl(ControlRecord* record) {
    if (!record) return;
    // A graphic button keeps its two bitmaps in its window's extra bytes, so they can be fetched
    // only while the window exists. Storing 0 returns the old handle and leaves the button without
    // a reference to the deleted bitmap.
    if (record->kind == CK_GRAPHICBUTTON && record->window && IsWindow(record->window)) {
        for (int index : {TK_GB_UP_BITMAP, TK_GB_DOWN_BITMAP}) {
            auto bitmap = reinterpret_cast<HBITMAP>(SetWindowLongPtrA(record->window, index, 0));
            if (bitmap) DeleteObject(bitmap);
        }
    }
    tkFreeControlCanvases(record);
    // Text and bitmap are released only when the option bits say the record owns them. Owned text
    // must come from malloc, as it is given to free.
    if ((record->options & CO_OWNS_TEXT) && record->saved.text) {
        std::free(record->saved.text);
        record->saved.text = nullptr;
    }
    if ((record->options & CO_OWNS_BITMAP) && record->bitmap) {
        DeleteObject(record->bitmap);
        record->bitmap = nullptr;
    }
    tkRecycleControl(record);
}

bool tkFreeWindow(WindowRecord* record) {
    if (!record) return false;
    // A record that its bucket does not hold is left alone: releasing it
    // would free what someone else still uses.
    if (!inBucket(record)) return false;
    HWND hwnd = record->window;
    if (record->ownCanvas && record->ownCanvas == drCurrentCanvas) drClearCurrentCanvases();
    freeCanvasOf(record->ownCanvas, hwnd);
    freeCanvasOf(record->backingCanvas, hwnd);
    freeCanvasOf(record->mirrorCanvas, hwnd);
    ControlRecord* c = record->firstControl;
    // The chain is detached before its records are released, so a lookup made meanwhile sees no
    // controls instead of half-freed ones. The controls go before the window because tkFreeControl
    // still needs their live handles.
    record->firstControl = record->lastControl = nullptr;
    while (c) {
        ControlRecord* next = c->next;
        tkFreeControl(c);
        c = next;
    }
    // Messages made while the window goes find no record for it.
    record->window = nullptr;
    if (hwnd) tkiReleaseOwnerHolds(hwnd);
    if (hwnd && IsWindow(hwnd)) {
        // An MDI child has to be destroyed through its client window, which keeps track of its
        // children and of the active one.
        if ((record->flags & WF_MDICHILD) && tkClient)
            SendMessageA(tkClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
        else
            DestroyWindow(hwnd);
    }
    if (tkCurrentDialog == hwnd) tkCurrentDialog = nullptr;
    // Pending messages are handled while the record is still linked. A lookup by this number then
    // meets the record with its null window and does not open a second window under the same
    // number.
    tkDrainMessages();
    unlink(record);
    if (gCache == record) gCache = nullptr;
    tkRecycleWindow(record);
    return true;
}

// A number with no open window counts as closed and gives true.
bool tkCloseWindowRecord(int n) {
    WindowRecord* r = tkFindWindow(n, 0, 0);
    if (!r) return true;
    return tkFreeWindow(r);
}

void tkShutdownRecords() {
    for (Bucket& b : gBuckets) {
        // Each round starts again from the head, because tkFreeWindow unlinks the record and
        // drains messages, after which a saved next pointer could be stale.
        while (b.head) {
            WindowRecord* r = b.head;
            if (!tkFreeWindow(r)) {
                // Cannot happen for a record of the table; never loop on it.
                b.head = r->next;
                if (!b.head) b.tail = nullptr;
            }
        }
    }
    gCache = nullptr;
}

// ---- Small services ---------------------------------------------------------------------

int tkGetWindowTopRight(int n, int* x, int* y) {
    HWND hwnd = tkGetWindowHandle(n);
    if (!hwnd) return 1;
    RECT r{};
    GetWindowRect(hwnd, &r);
    if (x) *x = r.right;
    if (y) *y = r.top;
    return 0;
}

namespace {
// The window's rectangle in its parent's client coordinates (screen
// coordinates for a top-level window).
RECT placeInParent(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    HWND parent = GetParent(hwnd);
    // GetParent also returns the owner of a popup, so WS_CHILD decides whether to convert. A child
    // at screen (300, 200) to (500, 350) in a parent whose client area starts at (100, 50) becomes
    // (200, 150) to (400, 300).
    if (parent && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) {
        POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
        MapWindowPoints(nullptr, parent, p, 2);
        r = RECT{p[0].x, p[0].y, p[1].x, p[1].y};
    }
    return r;
}
}  // namespace

// Moves an open window and keeps its size, showing it first if it is hidden. Unlike
// tkMoveSizeWindow it does not open a window that is missing, but returns 1.
int tkMoveWindow(int n, int x, int y) {
    WindowRecord* r = tkFindWindow(n, 0, 0);
    if (!r) return 1;
    if (!(r->flags & WF_SHOWN)) tkShowWindow(r);
    if (!r->window) return 0;
    RECT place = placeInParent(r->window);
    MoveWindow(r->window, x, y, place.right - place.left, place.bottom - place.top, TRUE);
    return 0;
}

int tkMoveSizeWindow(int n, int x, int y, int width, int height) {
    WindowRecord* r = tkFindWindow(n, 0, 1);
    if (!r || !r->window) return 1;
    if (!(r->flags & WF_SHOWN)) tkShowWindow(r);
    return MoveWindow(r->window, x, y, width, height, TRUE) ? 0 : 1;
}

int tkGetEditSelection(int n, int id, int* start, int* length) {
    WindowRecord* r = tkFindWindow(n, 1, 1);
    // A null window record is passed on as it is, since tkFindControl answers null for it.
    ControlRecord* c = tkFindControl(r, id, 0);
    if (!c || !c->window) return 1;
    DWORD first = 0, last = 0;
    SendMessageA(c->window, EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
    if (start) *start = static_cast<int>(first);
    // EM_GETSEL gives the position after the last selected character, so 3 and 8 make a length of
    // 5, and a bare caret gives 0.
    if (length) *length = static_cast<int>(last) - static_cast<int>(first);
    return 0;
}

int tkSetColorButton(int n, int id, double red, double green, double blue) {
    HWND hwnd = tkGetControlHandle(n, id);
    if (!hwnd) return 1;
    // Components run from 0 to 1 and are cut, not rounded: 0.5 gives 127.
    COLORREF colour = RGB(static_cast<int>(red * 255), static_cast<int>(green * 255), static_cast<int>(blue * 255));
    SendMessageA(hwnd, TKM_SETCOLOR, 0, static_cast<LPARAM>(colour));
    return 0;
}
