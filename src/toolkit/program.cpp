// The toolkit's process shell: its process-wide state, the window classes,
// the frame window's creation, warnings and the fatal exit, the timer and
// status-line callbacks, the module menu swap, the toolkit font and program
// launching.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/clipboard/clipboard.h"
#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "platform/resource/resource.h"
#include "platform/resource/resource_header.h"
#include "platform/system/process.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/styling/control_styling.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit_internal.h"

HINSTANCE tkInstance = nullptr;
HWND tkFrame = nullptr;
HWND tkClient = nullptr;
HDC tkFrameDC = nullptr;
HACCEL tkAccelerators = nullptr;
HMENU tkWindowPopup = nullptr;
HMENU tkHelpPopup = nullptr;
int tkShowCommand = SW_SHOWMAXIMIZED;
HBRUSH tkGreyBrush = nullptr;
HBRUSH tkCyanBrush = nullptr;
std::string tkHelpFile = "zuv.hlp";
std::string tkIniFile = "ZUV.INI";
int tkTileMode = 1;
std::int16_t tkBackingStore = 0;
std::uint32_t tkFilmFrameFormat = 0x08000000u;
std::uint16_t tkPopupIndex = 0;
int tkMaximisedChild = 0;
TkStatusCallback tkStatusCallback = nullptr;
TkTimerCallback tkTimerCallback = nullptr;
HWND tkCurrentDialog = nullptr;
UINT tkHelpMessageId = 0;
int tkFirstWait = 1;
int tkSplashPending = 1;
int tkMenusAccepted = 0;
int tkShuttingDown = 0;

const char* const tkMainWndCls = "MainWndCls";
const char* const tkGraphicWndCls = "GraphicWndCls";
const char* const tkTopGraphicWndCls = "TopGraphicWndCls";
const char* const tkMdiGraphicWndCls = "MDIGraphicWndCls";
const char* const tkMdiDialogCls = "MDIDialogCls";
const char* const tkGraphicButtonCls = "GraphicButtonCls";
const char* const tkIconButtonCls = "IconButtonCls";
const char* const tkColorButtonCls = "ColorButtonCls";
const char* const tkCustomDialogCls = "CustomDialogCls";
const char* const tkCanvasWndCls = "CanvasWndCls";
const char* const tkRadioGroupCls = "RadioGroupCls";
const char* const tkSpreadSheetCls = "SpreadSheetCls";

namespace {

LOGFONTA gToolkitFont;
bool gFontChosen = false;
bool gExiting = false;

// Class menu of the frame: the first module's menu.
char gMainMenuName[32];

constexpr UINT kStyleVHOB = CS_VREDRAW | CS_HREDRAW | CS_OWNDC | CS_BYTEALIGNWINDOW;
constexpr UINT kStyleVHDOB = kStyleVHOB | CS_DBLCLKS;
constexpr UINT kStyleVHB = CS_VREDRAW | CS_HREDRAW | CS_BYTEALIGNWINDOW;

HBRUSH sysBrush(int index) { return reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(index + 1)); }

struct ClassEntry {
    const char* const* name;
    UINT style;
    int extra;
    WNDPROC proc;
    int background;  // COLOR_* index, or -1 grey brush, -2 cyan brush
};

const ClassEntry kClasses[] = {
    {&tkMainWndCls, kStyleVHOB, 0, tkFrameWndProc, COLOR_WINDOW},
    {&tkGraphicWndCls, kStyleVHDOB, 0, tkGraphicWndProc, COLOR_WINDOW},
    {&tkTopGraphicWndCls, kStyleVHDOB, 0, tkGraphicWndProc, COLOR_WINDOW},
    {&tkMdiGraphicWndCls, kStyleVHDOB, TK_MDIGRAPHIC_EXTRA, tkMdiGraphicWndProc, COLOR_WINDOW},
    {&tkMdiDialogCls, kStyleVHDOB, 0, tkMdiDialogProc, COLOR_WINDOW},
    {&tkGraphicButtonCls, kStyleVHB, TK_GB_EXTRA, tkGraphicButtonProc, COLOR_WINDOW},
    {&tkIconButtonCls, kStyleVHOB, TK_IB_EXTRA, tkIconButtonProc, COLOR_BTNFACE},
    {&tkColorButtonCls, kStyleVHB, TK_CB_EXTRA, tkColorButtonProc, COLOR_WINDOW},
    {&tkCustomDialogCls, kStyleVHDOB, 0, tkCustomDialogProc, -1},
    {&tkCanvasWndCls, kStyleVHOB, 0, tkCanvasWndProc, COLOR_BTNFACE},
    {&tkRadioGroupCls, kStyleVHB, 0, tkRadioGroupProc, COLOR_BTNFACE},
    {&tkSpreadSheetCls, kStyleVHOB, TK_SS_EXTRA, tkSpreadSheetProc, -2},
};

std::string cutAtDash(const std::string& title) { return title.substr(0, title.find('-')); }

std::string frameTitle() {
    if (!tkFrame || !IsWindow(tkFrame)) return std::string();
    char buffer[256] = {};
    GetWindowTextA(tkFrame, buffer, sizeof buffer);
    return buffer;
}

}  // namespace

// ---- Helpers shared by the toolkit ------------------------------------------------------

std::string tkiClassName(HWND hwnd) {
    if (!hwnd) return std::string();
    char buffer[81] = {};
    int n = GetClassNameA(hwnd, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

bool tkiClassIs(HWND hwnd, const char* name) { return tkiClassName(hwnd) == name; }

void tkiSendToMdiChildren(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!tkClient || !IsWindow(tkClient)) return;
    HWND child = GetWindow(tkClient, GW_CHILD);
    while (child) {
        HWND next = GetWindow(child, GW_HWNDNEXT);
        SendMessageA(child, msg, wParam, lParam);
        child = next;
    }
}

void tkiSaveScreens() { tkiSendToMdiChildren(TKM_SAVESCREEN, 0, 0); }

void tkiStatus(int show, const char* text) {
    if (tkStatusCallback) tkStatusCallback(show, text);
}

bool tkiLoadCustom(int id, const char* type, const void*& data, std::size_t& size, int* step) {
    data = nullptr;
    size = 0;
    HRSRC found = FindResourceA(tkInstance, MAKEINTRESOURCEA(static_cast<std::uintptr_t>(id)), type);
    if (!found) {
        if (step) *step = 1;
        return false;
    }
    HGLOBAL loaded = LoadResource(tkInstance, found);
    if (!loaded) {
        if (step) *step = 2;
        return false;
    }
    data = LockResource(loaded);
    if (!data) {
        if (step) *step = 3;
        return false;
    }
    size = SizeofResource(tkInstance, found);
    if (step) *step = 0;
    return true;
}

void tkiFatal(const char* text) {
    tkWarning(text);
    tkExitProgram(-1);
}

void tkiFatalf(const char* format, long a, long b) {
    char text[256];
    std::snprintf(text, sizeof text, format, a, b);
    tkiFatal(text);
}

RECT tkiClientRect(HWND hwnd) {
    RECT r{};
    if (hwnd) GetClientRect(hwnd, &r);
    return r;
}

// ---- Warnings and the exit ----------------------------------------------------------------

int tkWarning(const char* text) {
    if (!tkBackingStore) tkiSaveScreens();
    HWND owner = tkFrame && IsWindow(tkFrame) ? tkFrame : nullptr;
    std::string title = owner ? cutAtDash(frameTitle()) : std::string("Application Error");
    return MessageBoxA(owner, text ? text : "", title.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

bool tkWarningYesNo(const char* text) {
    if (!tkBackingStore) tkiSaveScreens();
    HWND owner = tkFrame && IsWindow(tkFrame) ? tkFrame : nullptr;
    std::string title = owner ? cutAtDash(frameTitle()) : std::string("Continue ?");
    return MessageBoxA(owner, text ? text : "", title.c_str(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

int tkMessageBox(const char* text, const char* caption) {
    return MessageBoxA(tkFrame && IsWindow(tkFrame) ? tkFrame : nullptr, text ? text : "", caption ? caption : "",
                       MB_OK);
}

std::string tkGetAppTitle() {
    if (!tkFrame || !IsWindow(tkFrame)) return "ZUV";
    return cutAtDash(frameTitle());
}

void tkExitProgram(int code) {
    // A failure while the program is already ending ends it at once.
    if (gExiting) std::exit(code);
    gExiting = true;
    tkUnregisterClasses();
    if (code != 0) tkWarning("Abnormal Program Termination");
    drShutdown();
    if (tkFrame && IsWindow(tkFrame)) DestroyWindow(tkFrame);
    std::exit(code);
}

void tkShutdownRecords();  // records.cpp

void tkShutdownToolkit() {
    tkShuttingDown = 1;
    for (HBRUSH& brush : drPatternBrushes) {
        if (brush) DeleteObject(brush);
        brush = nullptr;
    }
    tkShutdownRecords();
    tkFreePools();
    // The styled controls' font and glyphs end with the program, whatever
    // windows were still open: a program started again in the same process
    // counts its users from none.
    tkDeleteStyleResources();
    // The strip is gone: nothing may draw status texts into it until the
    // next start installs its callback again.
    tkStatusCallback = nullptr;
    gniResetStatusStrip();
    // The font the user chose belongs to this run; a program started again
    // in the same process starts without one, as a new process would.
    gToolkitFont = LOGFONTA{};
    gFontChosen = false;
    // The clipboard's contents end with the program; they are freed while
    // the graphics layer still knows its objects.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

// ---- Classes and the frame --------------------------------------------------------------

int tkRegisterClasses() {
    // The standard controls the toolkit's dialogs are made of.
    platform::ctlRegisterClasses();
    tkFormatMenuName(gMainMenuName, sizeof gMainMenuName, 0);
    WNDCLASSA existing;
    if (GetClassInfoA(tkInstance, tkMainWndCls, &existing)) {
        // The classes registered paint with the brushes they have.
        tkWarning("Already running");
        return 0;
    }
    // One pair of brushes for the classes: any an earlier start left goes.
    for (HBRUSH* brush : {&tkGreyBrush, &tkCyanBrush})
        if (*brush) DeleteObject(*brush), *brush = nullptr;
    tkGreyBrush = CreateSolidBrush(PALETTERGB(192, 192, 192));
    tkCyanBrush = CreateSolidBrush(PALETTERGB(0, 255, 255));
    for (const ClassEntry& entry : kClasses) {
        WNDCLASSA wc;
        wc.style = entry.style;
        wc.lpfnWndProc = entry.proc;
        wc.cbWndExtra = entry.extra;
        wc.hInstance = tkInstance;
        if (entry.name == &tkMainWndCls) {
            wc.hIcon = LoadIconA(tkInstance, MAKEINTRESOURCEA(1));
            wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
            wc.lpszMenuName = gMainMenuName;
        } else if (entry.name == &tkSpreadSheetCls) {
            wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        }
        wc.hbrBackground = entry.background == -1   ? tkGreyBrush
                           : entry.background == -2 ? tkCyanBrush
                                                   : sysBrush(entry.background);
        wc.lpszClassName = *entry.name;
        if (!RegisterClassA(&wc)) return 0;
    }
    return 1;
}

void tkUnregisterClasses() {
    for (const ClassEntry& entry : kClasses) UnregisterClassA(*entry.name, tkInstance);
}

void tkReadProgramInformation(const void* data, std::size_t size, std::string& title) {
    ResourceHeader head;
    if (!resReadHeader(data, size, head)) return;
    tkTileMode = head.style;
    tkBackingStore = head.kind;
    if (head.minimised == 1) tkFilmFrameFormat = 0x30000000u;
    // Each text is held to 255 characters, as its buffer always was.
    title = resHeaderText(data, size, 0).substr(0, 255);
    tkHelpFile = resHeaderText(data, size, 1).substr(0, 255);
    tkIniFile = resHeaderText(data, size, 2).substr(0, 255);
}

void tkCreateFrameWindow() {
    std::string title = "Application";
    tkHelpFile = "zuv.hlp";
    tkIniFile = "ZUV.INI";
    const void* data = nullptr;
    std::size_t size = 0;
    if (tkiLoadCustom(1, "MAINPROGRAMINFORMATION", data, size)) tkReadProgramInformation(data, size, title);
    HWND frame = CreateWindowExA(0, tkMainWndCls, title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, CW_USEDEFAULT, 0, nullptr,
                                 nullptr, tkInstance, nullptr);
    if (frame) {
        tkFrame = frame;
        tkFrameDC = GetDC(frame);
    } else {
        tkWarning("Unable to Create the Frame Window");
    }
}

void tkiReleaseFrameResources() {
    ssDeleteSheetFont();
    if (tkGreyBrush) DeleteObject(tkGreyBrush);
    if (tkCyanBrush) DeleteObject(tkCyanBrush);
    tkGreyBrush = tkCyanBrush = nullptr;
    if (tkClient && IsWindow(tkClient)) DestroyWindow(tkClient);
    tkClient = nullptr;
    // The children went with the client, a maximised one too: a frame made
    // again has its own bar, with no child's buttons in it.
    tkMaximisedChild = 0;
    // The Window and Help popups sit at the end of the bar; they are taken
    // out before the bar goes so that each menu is destroyed once.
    HMENU bar = tkFrame && IsWindow(tkFrame) ? GetMenu(tkFrame) : nullptr;
    if (bar) {
        for (int pos = GetMenuItemCount(bar) - 1; pos >= 0; --pos) {
            HMENU sub = GetSubMenu(bar, pos);
            if (sub && (sub == tkWindowPopup || sub == tkHelpPopup)) RemoveMenu(bar, static_cast<UINT>(pos), MF_BYPOSITION);
        }
        SetMenu(tkFrame, nullptr);
        DestroyMenu(bar);
    }
    if (tkWindowPopup) DestroyMenu(tkWindowPopup);
    if (tkHelpPopup) DestroyMenu(tkHelpPopup);
    tkWindowPopup = tkHelpPopup = nullptr;
    if (tkAccelerators) DestroyAcceleratorTable(tkAccelerators);
    tkAccelerators = nullptr;
    if (tkFrameDC) ReleaseDC(tkFrame, tkFrameDC);
    tkFrameDC = nullptr;
}

// ---- Callbacks ------------------------------------------------------------------------------

int tkSetTimerCallback(TkTimerCallback callback) {
    tkTimerCallback = callback;
    if (tkFrame) {
        if (callback)
            SetTimer(tkFrame, 2, 1, nullptr);
        else
            KillTimer(tkFrame, 2);
    }
    return 0;
}

int tkSetStatusCallback(TkStatusCallback callback) {
    tkStatusCallback = callback;
    return 0;
}

// ---- Menus ------------------------------------------------------------------------------------

int tkSwapModuleMenu(long n) {
    char name[32];
    if (!tkFormatMenuName(name, sizeof name, n)) return 1;
    HMENU bar = tkFrame ? GetMenu(tkFrame) : nullptr;
    if (!bar) return 1;
    HMENU loaded = LoadMenuA(tkInstance, name);
    if (!loaded) return 1;
    // The bar holds the child's system menu, the module's popups, then the
    // Window and Help popups and the child's restore entry.
    const int remove = GetMenuItemCount(bar) - 4;
    for (int i = 0; i < remove; ++i) DeleteMenu(bar, 1, MF_BYPOSITION);
    for (int pos = GetMenuItemCount(loaded) - 1; pos >= 0; --pos) {
        char text[256] = {};
        GetMenuStringA(loaded, static_cast<UINT>(pos), text, sizeof text, MF_BYPOSITION);
        HMENU sub = GetSubMenu(loaded, pos);
        UINT state = GetMenuState(loaded, static_cast<UINT>(pos), MF_BYPOSITION);
        UINT_PTR item = sub ? reinterpret_cast<UINT_PTR>(sub) : GetMenuItemID(loaded, pos);
        UINT flags = MF_BYPOSITION | (sub ? MF_POPUP : MF_STRING) | (state & (MF_GRAYED | MF_DISABLED));
        RemoveMenu(loaded, static_cast<UINT>(pos), MF_BYPOSITION);
        InsertMenuA(bar, 1, flags, item, text);
    }
    DestroyMenu(loaded);
    DrawMenuBar(tkFrame);
    return 0;
}

int tkRemoveMenuBar() {
    HMENU bar = tkFrame ? GetMenu(tkFrame) : nullptr;
    if (!bar) return 0;
    SetMenu(tkFrame, nullptr);
    int count = GetMenuItemCount(bar);
    // Window and Help survive.
    for (int pos = count - 1; pos >= count - 2 && pos >= 0; --pos) RemoveMenu(bar, static_cast<UINT>(pos), MF_BYPOSITION);
    DestroyMenu(bar);
    return 0;
}

int tkMenuBarHeight() { return tkFrame && GetMenu(tkFrame) ? GetSystemMetrics(SM_CYMENU) : 0; }

int tkHasNoMenu() { return tkFrame && GetMenu(tkFrame) ? 0 : 1; }

// ---- The toolkit font -------------------------------------------------------------------------

namespace {
struct FontChange {
    std::vector<int> redraw;
};

void markFontChange(WindowRecord* r, void* context) {
    auto* change = static_cast<FontChange*>(context);
    if (r->ownCanvas) r->ownCanvas->flags |= CF_FONT_RESELECT;
    if ((r->flags & WF_MDICHILD) && !(r->flags & WF_DIALOG)) return;
    change->redraw.push_back(r->number);
    for (ControlRecord* c = r->firstControl; c; c = c->next)
        if (c->ownCanvas && c->window && tkiClassIs(c->window, tkCanvasWndCls)) c->ownCanvas->flags |= CF_FONT_RESELECT;
}
}  // namespace

void tkMarkFontChange() {
    // Redraw requests drain messages, so the table is walked first.
    FontChange change;
    tkForEachWindow(markFontChange, &change);
    for (int number : change.redraw) tkRequestRedraw(number);
}

int tkChooseFont() {
    LOGFONTA chosen{};
    if (gFontChosen) chosen = gToolkitFont;
    if (!ouRunFontDialog(&chosen)) return 1;
    // The font is in place before the windows are marked: a redraw request
    // may be served at once, and must draw in the new font.
    gToolkitFont = chosen;
    gFontChosen = true;
    tkMarkFontChange();
    return 0;
}

int tkSetDefaultFont(const char*) {
    LOGFONTA font{};
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Arial");
    font.lfHeight = -13;
    font.lfWeight = 400;
    font.lfItalic = 1;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 2;
    font.lfQuality = 1;
    font.lfPitchAndFamily = 0x12;
    gToolkitFont = font;
    gFontChosen = true;
    return 0;
}

int tkLoadTempFonts() { return 0; }

const void* tkGetToolkitFont() { return gFontChosen ? &gToolkitFont : nullptr; }

int tkGetFontSize(int* height, int* width) {
    int h = 0, w = 0;
    if (gFontChosen) {
        h = gToolkitFont.lfHeight;
        w = gToolkitFont.lfWidth;
    } else {
        h = tkMenuBarHeight();
        SIZE x{};
        if (tkFrameDC) GetTextExtentPoint32A(tkFrameDC, "X", 1, &x);
        w = x.cx;
    }
    if (height) *height = h;
    if (width) *width = w;
    return h;
}

// ---- Help and bitmaps -----------------------------------------------------------------------

void tkiOpenHelp(TkHelpRequest, unsigned long) {
    // No help engine is part of the platform yet: the user is told instead
    // of seeing nothing happen.
    std::string text = "Help is not installed (" + tkHelpFile + ").";
    tkMessageBox(text.c_str(), "Help");
}

HBITMAP tkiLoadBitmap(LPCSTR name) {
    HRSRC found = FindResourceA(tkInstance, name, RT_BITMAP);
    if (!found) return nullptr;
    const void* data = LockResource(LoadResource(tkInstance, found));
    platform::Surface image;
    if (!data || !platform::readPng(data, SizeofResource(tkInstance, found), image)) return nullptr;
    return CreateBitmap(image.width, image.height, 1, 32, image.pixels.data());
}

// ---- Launching programs ---------------------------------------------------------------------

namespace {
DWORD runProgram(DWORD (*start)(const void*), const void* what, int minimise) {
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    DWORD code = start(what);
    if (minimise && tkFrame) ShowWindow(tkFrame, SW_MINIMIZE);
    SetCursor(previous);
    return code;
}
}  // namespace

DWORD tkRunProgram(const char* commandLine, int minimise, int) {
    return runProgram([](const void* p) { return platformStartCommandLine(static_cast<const char*>(p)); },
                      commandLine ? commandLine : "", minimise);
}

DWORD tkRunProgramArgv(const std::vector<std::string>& argv, int minimise) {
    return runProgram([](const void* p) { return platformStartProcess(*static_cast<const std::vector<std::string>*>(p)); },
                      &argv, minimise);
}
