// The window toolkit: windows and dialogs addressed by number, their control
// records, one queue of toolkit events and the event wait, windows and dialogs
// built from the toolkit's custom resources, and the program shell around
// them (entry point, frame window, fatal exit, warnings, launching programs).
//
// Everything runs on the one GUI thread. Window procedures run inside the
// message pumps of this toolkit (the event wait, the drain, the start-up
// pump) and inside modal system loops; the events they make are queued
// forced. Operations return 0 for success and 1 for failure unless stated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/progress.h"
#include "platform/types.h"

struct Canvas;          // toolkit/canvas.h
struct ResourceHeader;  // platform/resource/resource_header.h

// ---- Toolkit window messages ----------------------------------------------------
// Private numbers exchanged between the frame, the class procedures and the
// event layer.
constexpr UINT TKM_ACTIVATE = 1025;        // a modeless dialog becomes current; pressed-state query of buttons
constexpr UINT TKM_DIALOGSHOWN = 1041;     // a template dialog is about to be shown (its stored number)
constexpr UINT TKM_SETCOLOR = 1042;        // set a colour button's colour
constexpr UINT TKM_SAVESCREEN = 1043;      // copy your screen image into your backing canvas now
constexpr UINT TKM_REALIZEPALETTE = 1045;  // realise this palette
constexpr UINT TKM_ENDPUMP = 1046;         // end the current message pump
constexpr UINT TKM_MENUPICK = 1047;        // a menu pick (its menu code)
constexpr UINT TKM_PRESS = 1048;           // press in a control, sent for its parent
constexpr UINT TKM_RELEASE = 1049;         // release in a control
constexpr UINT TKM_KEY = 1050;             // key in a control
constexpr UINT TKM_MOVE = 1051;            // pointer move in a control
constexpr UINT TKM_DBLCLK = 1053;          // double click in a control

// ---- Event codes ------------------------------------------------------------------
// Besides these, a button press in a window gives the window's number mod
// 1000, and a press in or a command of a control gives the control's id.
enum : int {
    EV_MENU = -9995,
    EV_DIALOG_REDRAW = -9999,
    EV_WINDOW_REDRAW = -9993,
    EV_RESIZE = -9983,
    EV_CLOSE = -8888,
    EV_MOVE = -9998,
    EV_DRAG = -9997,
    EV_BUTTON_UP = -9996,
    EV_ENTER = 1,  // the same code as an OK button
    EV_CANCEL = 2,
    EV_BACKSPACE = -9992,
    EV_TAB = -9986,
    EV_ESCAPE = -9991,
    EV_LEFT = -9990,
    EV_UP = -9988,
    EV_RIGHT = -9989,
    EV_DOWN = -9987,
    EV_DELETE = -9984,
};

// ---- Records ----------------------------------------------------------------------

// Window flags.
enum : std::uint16_t {
    WF_DIALOG = 0x1,
    WF_SHOWN = 0x2,
    WF_PLACED = 0x4,  // frame child or graphic window: re-placed when the frame is resized
    WF_MDICHILD = 0x8,
    WF_VALUES_SAVED = 0x20,  // bound values copied for Cancel at the first wait
};

// Control kinds, one bit per class of control.
enum : std::uint32_t {
    CK_OTHER = 1,
    CK_STATIC = 2,
    CK_EDIT = 4,
    CK_PUSHBUTTON = 16,
    CK_CHECKBOX = 32,
    CK_RADIOBUTTON = 64,
    CK_COMBOBOX = 128,
    CK_LISTBOX = 256,
    CK_SCROLLBAR = 512,
    CK_CUSTOMDIALOG = 4096,
    CK_CANVAS = 8192,
    CK_RADIOGROUP = 16384,
    CK_GRAPHICBUTTON = 32768,
    CK_COLORBUTTON = 65536,
    CK_ICONBUTTON = 131072,
    CK_SPREADSHEET = 262144,
};

// Control options.
enum : std::uint32_t {
    CO_SCROLL_SECOND_EVENT = 0x1,  // a scroll bar posts a second event on thumb release
    CO_FIXED = 0x2,                // not re-placed when the frame is resized
    CO_OWNS_BITMAP = 0x4,          // `bitmap` is owned by the record
    CO_FOCUS_WANTED = 0x10,
    CO_BOUND = 0x20,
    CO_OWNS_TEXT = 0x10000000,     // the saved value is a heap text owned by the record
};

// Binding types (low 7 bits of the binding word) and flags.
enum : std::uint16_t {
    BT_FLAG = 1,
    BT_INDEX = 2,
    BT_BITMAP = 4,
    BT_LONG = 8,
    BT_REAL = 16,
    BT_STRING = 32,
    BT_CELLS = 64,
    BT_TYPE_MASK = 0x7F,
    BF_LIMITS = 0x1000,
    BF_LINK = 0x4000,    // this control has a link
    BF_LINKED = 0x8000,  // this control is the target of another control's link
};

// Eight bytes holding a flag byte, an int32, a double or a heap text.
union TkValue {
    std::uint64_t bits;
    std::int8_t flag;
    std::int32_t i;
    double d;
    char* text;
};

struct ControlRecord;

struct WindowRecord {
    std::uint16_t number;  // stored window number
    HWND window;
    HCURSOR cursor;
    void (*paintCallback)();
    std::uint16_t focusControl;
    HWND hoverControl;
    ControlRecord* firstControl;
    ControlRecord* lastControl;
    WindowRecord* next;
    WindowRecord* previous;  // also the pool link
    Canvas* ownCanvas;
    Canvas* backingCanvas;
    Canvas* mirrorCanvas;
    std::uint16_t flags;
};

struct ControlRecord {
    std::int32_t id;
    HWND window;
    std::uint16_t binding;
    std::uint32_t kind;
    std::uint32_t options;
    std::int8_t mixed;
    std::int8_t disabled;
    char helpText[256];
    // Digits of a bound double (negative: exponent form); for a radio group
    // the first button id in the high 16 bits and the last in the low 16.
    std::int32_t digits;
    std::int32_t bitmapNumber;
    // The bitmap a bitmap control holds (option CO_OWNS_BITMAP).
    HBITMAP bitmap;
    Canvas* ownCanvas;
    Canvas* backingCanvas;
    Canvas* mirrorCanvas;
    TkValue saved;
    void* variable;
    // Bytes of a bound text (BT_STRING): it keeps capacity - 1 characters
    // and the NUL, however much the user types.
    std::uint32_t capacity;
    TkValue minimum;
    TkValue maximum;
    ControlRecord* next;
    ControlRecord* poolLink;
    ControlRecord* link;  // a control whose display follows this one
};

struct EventRecord {
    std::int32_t code;
    std::int32_t x;
    std::int32_t y;
    std::int32_t window;   // stored form, or n mod 1000 for redraw requests
    std::int32_t control;  // -1 for the window itself; the menu code of a menu event
    std::int32_t shift;
    std::int32_t caps;
    std::int32_t ctrl;
    std::int32_t dbl;
    std::int32_t spare1;
    std::int32_t spare2;
    EventRecord* next;      // towards the tail
    EventRecord* previous;  // towards the head; also the pool link
};

// ---- Extra window bytes of the toolkit classes --------------------------------------
// Handles and pointers take a pointer's width here, so the offsets differ
// from a 32-bit layout.
constexpr int TK_MDIGRAPHIC_RECORD = 0;  // WindowRecord* of an MDI graphic window
constexpr int TK_MDIGRAPHIC_EXTRA = static_cast<int>(sizeof(void*));
constexpr int TK_GB_PRESSED = 0;         // graphic button: word, 0 up, 1 down
constexpr int TK_GB_TARGET = 2;          // word: number of the window that gets its command
constexpr int TK_GB_UP_BITMAP = 8;       // up bitmap
constexpr int TK_GB_DOWN_BITMAP = 16;    // down bitmap
constexpr int TK_GB_EXTRA = 24;
constexpr int TK_IB_OBJECT1 = 8;         // icon button: drawing objects deleted with the window
constexpr int TK_IB_OBJECT2 = 16;
constexpr int TK_IB_EXTRA = 24;
constexpr int TK_CB_PRESSED = 0;         // colour button: word
constexpr int TK_CB_COLOR = 2;           // 32-bit colour
constexpr int TK_CB_EXTRA = 8;
constexpr int TK_SS_CELLS = 16;          // spreadsheet: its cell table
constexpr int TK_SS_EXTRA = 40;          // layout in spreadsheet.h

// ---- Process-wide state ---------------------------------------------------------------
using TkStatusCallback = void (*)(int show, const char* text);
using TkTimerCallback = void (*)();

extern HINSTANCE tkInstance;
extern HWND tkFrame;
extern HWND tkClient;
extern int tkMaximisedChild;     // 1 while an MDI child is maximised
extern std::uint16_t tkPopupIndex;  // bar position of the popup opened last
extern std::int16_t tkBackingStore;
extern std::uint32_t tkFilmFrameFormat;
extern int tkTileMode;
extern HWND tkCurrentDialog;
extern int tkShuttingDown;
extern TkStatusCallback tkStatusCallback;
extern EventRecord tkCurrentEvent;  // copy of the last event tkWaitEvent returned
extern int tkWaiting;               // the event-acceptance flag
extern std::string tkHelpFile;
extern std::string tkIniFile;

// ---- Window numbers -------------------------------------------------------------------
// A caller's n is stored as n mod 1000 + 1000, the remainder toward zero.
inline int tkStoredNumber(int n) { return n % 1000 + 1000; }

// ---- Program shell --------------------------------------------------------------------

// The program's main function, called once by WinMain with the argument
// vector ("zuv" and the words of the command line) after the frame
// exists; each program defines it. Its result is ignored.
int zuvMain(int argc, char** argv);

// The toolkit's entry point; returns 0 after a normal run, -1 when the
// window classes cannot be registered.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

int tkRegisterClasses();
void tkUnregisterClasses();
void tkCreateFrameWindow();
// Copies the fields of MAINPROGRAMINFORMATION into the toolkit's state; the
// frame title comes back.
void tkReadProgramInformation(const void* data, std::size_t size, std::string& title);
LRESULT tkFrameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

[[noreturn]] void tkExitProgram(int code);
void tkShutdownToolkit();
int tkResetWindowTable();
int tkWarning(const char* text);
bool tkWarningYesNo(const char* text);
int tkMessageBox(const char* text, const char* caption);
std::string tkGetAppTitle();
int tkSetTimerCallback(TkTimerCallback callback);
int tkSetStatusCallback(TkStatusCallback callback);
int tkFormatMenuName(char* buffer, int length, long n);
int tkSwapModuleMenu(long n);
int tkRemoveMenuBar();
int tkMenuBarHeight();
int tkHasNoMenu();
// Window > Select Font: the platform's font dialog over the frame, opened on
// the toolkit font; OK makes the choice the toolkit font and marks every
// window's text for the new font. 0 when a font was chosen, 1 on Cancel.
int tkChooseFont();
void tkMarkFontChange();
int tkSetDefaultFont(const char* fontFile);
int tkLoadTempFonts();
int tkGetFontSize(int* height, int* width);
// The toolkit font (a LOGFONTA) and whether one was chosen; null before
// tkSetDefaultFont or the font dialog.
const void* tkGetToolkitFont();
// Starts the program named by the first word of the command line with the
// other words as its arguments, never through a shell.
DWORD tkRunProgram(const char* commandLine, int minimise, int unused);
// The same from an argument vector, for callers that pass file names.
DWORD tkRunProgramArgv(const std::vector<std::string>& argv, int minimise);
const char* tkLaunchErrorText(DWORD code);
void tkReportLaunchError(DWORD code);
int tkIsFullWin32();
// A double with |digits| decimals, fixed for digits >= 0 and exponent form
// for digits < 0, its exponent as C writes it (at least two digits:
// "1.50e+00").
std::string tkFormatReal(double value, int digits);
int tkAppendString(char** text, const char* append);
void* tkGrowBuffer(void* block, std::size_t size);
// The words of a command line: blanks at both ends dropped, then cut at
// every single blank (two blanks give an empty word); quotes mean nothing.
std::vector<std::string> tkSplitCommandLine(const char* commandLine);
void tkNoOp();

// ---- Window and control records --------------------------------------------------------
WindowRecord* tkFindWindow(int n, int dialog, int create);
ControlRecord* tkFindControl(WindowRecord* record, int id, int create);
ControlRecord* tkFindWindowControl(int n, int id, int create);
WindowRecord* tkWindowFromHandle(HWND hwnd);
HWND tkGetWindowHandle(int n);
bool tkIsWindowShown(int n);
bool tkInitControl(ControlRecord* record, int n, int id);
// Selector 0x1000 own, 0x2000 backing, 0x4000 mirror canvas.
Canvas* tkGetCanvas(int n, int control, int selector);
HBRUSH tkGetCanvasBrush(int n, int control);
HDC tkGetDC(int n, int control);
HWND tkGetControlHandle(int n, int id);
ControlRecord* tkFindRadioGroup(WindowRecord* record, int buttonId);
bool tkSingleBit(int bindingType);
bool tkCloseWindowRecord(int n);
bool tkFreeWindow(WindowRecord* record);
void tkFreeControl(ControlRecord* record);
void tkFreeControlCanvases(ControlRecord* record);
WindowRecord* tkNewWindow();
ControlRecord* tkNewControl();
void tkRecycleWindow(WindowRecord* record);
void tkRecycleControl(ControlRecord* record);
void tkFreePools();
int tkGetWindowTopRight(int n, int* x, int* y);
int tkMoveWindow(int n, int x, int y);
int tkMoveSizeWindow(int n, int x, int y, int width, int height);
int tkGetEditSelection(int n, int id, int* start, int* length);
int tkSetColorButton(int n, int id, double red, double green, double blue);
// Calls fn for every window record, bucket by bucket, each from its head.
void tkForEachWindow(void (*fn)(WindowRecord*, void*), void* context);
// The smallest client area of the frame at which every shown tool window
// (the palette, the edit strip) still holds all its fixed controls.
SIZE tkMinimumFrameClient();

// ---- Events --------------------------------------------------------------------------
EventRecord* tkNewEvent();
void tkFreeEvent(EventRecord* event);
EventRecord* tkMakeEvent(HWND hwnd, UINT msg, WPARAM p1, LPARAM p2);
bool tkQueueEvent(EventRecord* event, int forced);
// tkMakeEvent and tkQueueEvent in one step.
void tkQueueMessage(HWND hwnd, UINT msg, WPARAM p1, LPARAM p2, int forced);
void tkNextEvent(EventRecord* out);
void tkUnlinkEvent(EventRecord* event);
int tkDrainMessages();
int tkWaitEvent(int acceptMenus, const int* dialogs, int dialogCount, const int* windows, int windowCount, int* x,
                int* y, int* dialog, int* window, int* modifiers /* six words */);
int tkGetMenuPick(int* popup, int* item);
int tkPaintEvent(WindowRecord* record, int forced);
// Behind tkRequestRedraw (foundation/progress.h).
int tkiRequestRedraw(int n);
int tkCancelRedraw(int n);
// Paints a shown window and every control in it before it returns: what a
// long task that waits on no event asks first, so that the window is whole
// on the screen for the task's length. 1 when the window does not exist.
int tkRedrawNow(int n);
bool tkShowWindow(WindowRecord* record);
void tkActivateWindow(int activate, HWND hwnd, int dialog);
void tkSaveBoundValues(WindowRecord* record);
void tkFreeQueuedEvents();
// The queue, head first (for the toolkit's own checks and tests).
const EventRecord* tkQueueHead();
int tkEscapeDown();
int tkCheckEscape();
int tkWaitSpaceRelease();
int tkEnterDown();
int tkShiftSpaceDown();
int tkGetCursorPosition(int n, int control, int* frameX, int* frameY, int* x, int* y);
int tkRetryPending();

// ---- Windows and dialogs from resources ------------------------------------------------
bool tkOpenWindow(WindowRecord* record, int dialog, int storedNumber);
int tkCreateGraphicWindow(WindowRecord* record);
int tkCreateMdiGraphicWindow(WindowRecord* record, const ResourceHeader& head, const char* title);
int tkCreateDialog(WindowRecord* record);
bool tkCreateTemplateDialog(WindowRecord* record, int templateId);
int tkCreateDialogControls(WindowRecord* record, const ResourceHeader& head);
bool tkScanDialogControls(WindowRecord* record);
// One edge of the placement rule against the parent's extent.
int tkPlaceValue(int v, int extent);
RECT tkPlaceRect(const ResourceHeader& head, int parentLeft, int parentTop, int parentRight, int parentBottom);
void tkPlaceMdiClient(HWND frame);
void tkRelayoutWindows(int mode);
bool tkCloseWindow(int n);
int tkGetLayoutList(int* list, int* count, int mode);
// A DIALOGPLACEMENT value against the frame's client extent and the
// dialog's size.
int tkDialogPlacementValue(int v, int extent, int size);

// ---- Dialog commands, scroll bars and keys ----------------------------------------------
int tkDialogCommand(HWND dialog, WPARAM parameter, HWND control);
int tkDialogScroll(HWND dialog, WPARAM parameter, HWND scrollBar);
int tkScrollToValue(ControlRecord* record);
void tkShowScrollValue(ControlRecord* record);
int tkPreTranslateKey(const MSG* msg);

// ---- Binding: showing a bound value and reading it back ------------------------------------
int tkShowBoundValue(ControlRecord* record, int alsoLinked);
int tkReadBoundValue(ControlRecord* record, int alsoLinked);
void tkShowBoundValues(WindowRecord* record);
#include "toolkit/controls/controls.h"

// Puts the toolkit's boxes, progress bar, busy cursor, stop key and
// redraw behind the foundation's (foundation/messages.h,
// foundation/progress.h). WinMain connects it; so does the wiring.
void toolkitConnect();
