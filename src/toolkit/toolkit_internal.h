// State and helpers shared by the toolkit's own source files only.
#pragma once

#include <string>

#include "platform/window/window.h"
#include "toolkit/toolkit.h"

extern HDC tkFrameDC;
extern HACCEL tkAccelerators;
extern HMENU tkWindowPopup;
extern HMENU tkHelpPopup;
extern int tkShowCommand;
extern HBRUSH tkGreyBrush;
extern HBRUSH tkCyanBrush;
extern TkTimerCallback tkTimerCallback;
extern UINT tkHelpMessageId;
extern int tkFirstWait;
extern int tkSplashPending;
extern int tkMenusAccepted;  // state of the menu bar at the previous wait

// Names of the toolkit's window classes.
extern const char* const tkMainWndCls;
extern const char* const tkGraphicWndCls;
extern const char* const tkTopGraphicWndCls;
extern const char* const tkMdiGraphicWndCls;
extern const char* const tkMdiDialogCls;
extern const char* const tkGraphicButtonCls;
extern const char* const tkIconButtonCls;
extern const char* const tkColorButtonCls;
extern const char* const tkCustomDialogCls;
extern const char* const tkCanvasWndCls;
extern const char* const tkRadioGroupCls;
extern const char* const tkSpreadSheetCls;

// The class name of a window ("" when it has none); at most 80 characters.
std::string tkiClassName(HWND hwnd);
bool tkiClassIs(HWND hwnd, const char* name);
// Sends msg to every child of the MDI client.
void tkiSendToMdiChildren(UINT msg, WPARAM wParam, LPARAM lParam);
// Toolkit message 1043 to every MDI child: graphic windows save their screen
// image before something covers them.
void tkiSaveScreens();
// Calls the status-line callback when one is set.
void tkiStatus(int show, const char* text);
// One pass of the toolkit's message handling: MDI system keys, the frame's
// accelerators and the current dialog's keyboard handling, else translate
// and dispatch.
void tkiDispatch(MSG& msg);
// Polls a key until it is down (or up), handling pending messages meanwhile.
void tkiWaitKeyState(int vk, bool down);
// A window going: a dialog it held modal gives its owner back, and a dialog
// it owned as modal is given back to the frame first.
void tkiReleaseOwnerHolds(HWND closing);
// Loads a custom resource of the running program; false when it is missing.
// `step` tells which step failed: 0 found, 1 not found, 2 not loaded, 3 not
// locked.
bool tkiLoadCustom(int id, const char* type, const void*& data, std::size_t& size, int* step = nullptr);
// A fatal toolkit failure: the text through tkWarning, then the exit with -1.
[[noreturn]] void tkiFatal(const char* text);
[[noreturn]] void tkiFatalf(const char* format, long a, long b = 0);
// A bitmap resource of the running program (a PNG) as a bitmap; null when
// the program has none of that name.
HBITMAP tkiLoadBitmap(LPCSTR name);
// The help file named in MAINPROGRAMINFORMATION: its contents, help on
// using help, a search, or the topic of a context id.
enum TkHelpRequest { kHelpContents, kHelpOnHelp, kHelpSearch, kHelpContext };
void tkiOpenHelp(TkHelpRequest request, unsigned long context);
// The client rectangle of a window (all zero for no window).
RECT tkiClientRect(HWND hwnd);

// Window procedures of the toolkit classes.
LRESULT tkGraphicWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT tkMdiGraphicWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT tkMdiDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT tkCustomDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT tkCanvasWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT tkRadioGroupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT tkGraphicButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT tkIconButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT tkColorButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT tkSpreadSheetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR tkTemplateDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR tkAboutBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
