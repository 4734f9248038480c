// The toolkit's control API: subclassing and the shared painting of its
// controls, binding controls to program variables, putting values and texts
// into controls, enabling, mixed state, list filling, the frame's menus,
// window cursors, text measurement and bitmap buttons.
//
// Windows are toolkit window numbers, controls dialog item ids. Operations
// return 0 for success and 1 for failure, except the binding calls, the show
// and read-back operations and the typed temporary reads, which return 1
// when done and 0 when not.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"
#include "foundation/font_record.h"

struct ControlRecord;

// ---- Subclassing and shared painting ------------------------------------------------
// The previous procedure of a subclassed window lives in its "schi" property.
int tkSubclassWindow(HWND hwnd, LRESULT (*procedure)(HWND, UINT, WPARAM, LPARAM));
void tkUnsubclassWindow(HWND hwnd);
LRESULT tkCallOriginalProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void tkDrawSunkenPanel(HWND hwnd, HDC dc);
void tkEraseControlFrame(HWND control);
void tkDrawGreyBox(HWND hwnd);
void tkFillBordered(HWND hwnd, HDC dc, COLORREF colour);

// ---- Binding --------------------------------------------------------------------------
// The digits of a bound double after the switch to exponent form for `value`.
int tkExponentDigits(double value, int digits);
// A text (BT_STRING) is bound with the bytes its buffer holds; without
// them it is refused.
int tkBindControl(int n, int id, int type, void* variable, int digits, std::size_t capacity = 0);
int tkBindCheck(int n, int id, std::int8_t* flag);
int tkBindSelection(int n, int id, std::int32_t* index);
int tkBindLong(int n, int id, std::int32_t* value);
int tkBindReal(int n, int id, double* value, int digits);
// The control's text goes to buffer cut to size - 1 characters.
int tkBindString(int n, int id, char* buffer, std::size_t size);
int tkLinkScrollEdit(int n, int id, int other);
int tkSetControlLimits(int n, int id, int type, const void* minimum, const void* maximum);
int tkSetLongLimits(int n, int id, std::int32_t minimum, std::int32_t maximum);
int tkSetRealLimits(int n, int id, double minimum, double maximum);
int tkGetCheck(int n, int id, std::int8_t* flag);
int tkGetSelection(int n, int id, std::int32_t* index);
int tkGetString(int n, int id, char* buffer, std::size_t size);
int tkGetReal(int n, int id, double* out);
int tkGetLong(int n, int id, std::int32_t* out);
int tkRestoreBoundValues(int n);
int tkCommitSheetEdit(int n, int id);

// ---- Control operations ------------------------------------------------------------------
int tkSetCheck(int n, int id, int flag);
int tkSetSelection(int n, int id, int index);
int tkSetLong(int n, int id, std::int32_t value);
int tkSetReal(int n, int id, double value, int digits);
int tkSetText(int n, int id, const char* text);
int tkSetLabel(int n, int id, const char* text);
int tkSetMixedState(int n, int id, int state);
int tkIsMixedState(int n, int id, int* state);
int tkDisableControl(int n, int id);
int tkEnableControl(int n, int id);
int tkDisableControls(int n, int first, int last);
int tkEnableControls(int n, int first, int last);
int tkShowControl(int n, int id);
int tkHideControl(int n, int id);
void tkShowControls(int n, int first, int last);
void tkHideControls(int n, int first, int last);
int tkRedrawControl(int n, int id);
int tkSetFocusEdit(int n, int id);
int tkGetFocusControl(int n);
int tkSetEditSelection(HWND edit, int start, int end, int scroll);
int tkSelectEditText(int n, int id, int start, int length);
// Rows of 255 bytes, each a text of at most 254 characters.
int tkFillListBox(int n, int id, int count, const char (*rows)[255]);
int tkFillComboBox(int n, int id, int count, const char (*rows)[255], int fit);
// A new array of *count rows (delete[] by the caller); null when empty.
int tkGetListBoxStrings(int n, int id, int* count, char (**rows)[255]);
int tkSetHelpText(int n, int id, const char* text);
int tkSetScrollNotify(int n, int id, int flag);
int tkSetWindowTitle(int n, const char* title, int type);
int tkIsLeftButtonDown();
int tkUnlinkControl(int n, int id);
int tkUnlinkControls(int n, int first, int last);
int tkDeleteControlFont(int n, int id);
int tkGetClientSize(int n, int id, int* width, int* height);
int tkGetBottomRight(int n, int id, int* x, int* y);
int tkGetControlType(int n, int id);
int tkSetButtonColor(int n, int id, double red, double green, double blue);
int tkSetControlLook(int n, int id, int flag);

// ---- Menus, cursors, fonts and bitmap buttons ----------------------------------------------
int tkEnableMenuItem(int popup, int item);
int tkDisableMenuItem(int popup, int item);
int tkCheckMenuItem(int popup, int item, int check);
int tkSetMenuItemText(int popup, int item, const char* text, char mnemonic);
int tkLoadMainMenu(long module);
// The cursor of a type: 1 I-beam, 2 cross, 3 hourglass, 4 to 9 the program's
// cursors "FORBIDDEN", "ZOOMIN", "ZOOMOUT", "PAN", "ROTATE", "KNIFE", any
// other the arrow.
enum : int {
    TK_CURSOR_IBEAM = 1,
    TK_CURSOR_CROSS = 2,
    TK_CURSOR_HOURGLASS = 3,
    TK_CURSOR_FORBIDDEN = 4,
    TK_CURSOR_ZOOMIN = 5,
    TK_CURSOR_ZOOMOUT = 6,
    TK_CURSOR_PAN = 7,
    TK_CURSOR_ROTATE = 8,
    TK_CURSOR_KNIFE = 9,
};
HCURSOR tkCursorOfType(int type);
int tkSetWindowCursor(int n, int control, int type);
int tkSetWindowsCursor(int type, int unused, const int* dialogs, int dialogCount, const int* windows,
                       int windowCount);
// font: 1 or 2 the toolkit font, else a LOGFONTA.
int tkMeasureText(const char* text, const void* font, int* width, int* ascent, int* descent);
int tkGetTextWidth(const char* text, const void* font);
// The same for a font value: the stock values (0 to 2) in the toolkit font,
// a font record as the logical font it describes.
int tkMeasureTextInFont(const char* text, FontValue font, int* width, int* ascent, int* descent);
int tkSetControlFixedFont(int n, int id);
int tkSetIconBitmap(int n, int id, int bitmap, int value1, int value2, int mode);
int tkSetIconButtonState(int n, int id, int up);
int tkClearControlBitmap(int n, int id);
int tkSetWindowCallback(int n, void (*callback)());
void tkShowButtonBitmap(struct WindowRecord* window, ControlRecord* control, int up);

// ---- Procedures of the edit-field subclass --------------------------------------------------
LRESULT tkToolkitEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
