// Restyling of the standard controls of every toolkit dialog: the status
// font, check boxes and radio buttons drawn from the "CONTROLS" glyphs,
// one-pixel raised frames, grey disabled texts, the mixed state (a plain
// click takes a control out of it, a Shift-click puts it back) and the help
// text of a control on the status line when the pointer enters it.
//
// Styling replaces each control's procedure (tkSubclassWindow) by one of the
// procedures below, which hand everything they do not handle to the class.
#pragma once

#include "platform/types.h"

struct ControlRecord;

// Acquires the status font and the glyphs, then restyles every direct child
// of the dialog: with setFont the status font is given to each, with
// toolkitEdit the edit fields get the toolkit's own edit procedure.
void tkStyleDialogControls(HINSTANCE instance, HWND dialog, int setFont, int toolkitEdit);
// Releases one use of the font and glyphs (a dialog closed from its close box).
void tkReleaseControlStyling(HWND dialog);
// Deletes the font and glyphs whatever the use count (the drawing layer's shutdown).
void tkDeleteStyleResources();
// Brings every button of a radio group in line with the group's state and
// redraws it: in the mixed state every button is marked mixed with its check
// bit set (it shows unchecked); otherwise only `clicked` is checked.
void tkApplyRadioGroupState(HWND dialog, HWND clicked, ControlRecord* group);
// A one-pixel raised edge just inside the rectangle: highlight on the left
// and top, shadow on the right and bottom.
void tkDrawRaisedFrame(HDC dc, const RECT* rect);
// A new solid brush of a system colour (the caller deletes it).
HBRUSH tkSysColorBrush(int index);

// A copy of a window's caption (up to 127 characters) kept in its "Text"
// property; tkGetSavedText copies it into the buffer (at most size - 1
// characters) and gives its length, or -1 when there is none.
int tkSaveText(HWND hwnd);
int tkGetSavedText(HWND hwnd, char* buffer, int size);
void tkFreeSavedText(HWND hwnd);

// The font of restyled controls, from the profile section "Desktop" (keys
// "StatusBarFaceName", default "MS Sans Serif", and "StatusBarFaceHeight",
// default 8 points). The caller owns the font made.
HFONT tkCreateStatusFont();
// The status font and the glyph bitmap while styling is in use (else null).
HFONT tkStatusFont();
HBITMAP tkControlsBitmap();
// The styling use count (font and glyphs exist while it is above 0).
int tkStylingUseCount();

// The restyling of one control; the class index of its class name (0
// "Button" to 6 "ScrollBar", 7 an "Edit" under the toolkit-edit flag), -1
// for a class left alone.
int tkStyledClassIndex(HWND control, int toolkitEdit);
void tkStyleControl(HWND control, int setFont, int toolkitEdit);
// Moves an edit field's top edge down by a third of the difference between
// the heights of the screen's default font and the status font.
void tkAlignEditToFont(HWND edit);

// Check box and radio button glyph and caption: state 0 unchecked, 1
// checked, 2 disabled unchecked, 3 disabled checked, 4 mixed; flags bit 0
// the pressed look, bit 1 drawing in answer to a paint request.
void tkDrawCheckGlyph(HWND hwnd, int state, int flags);

// The procedures of the restyled controls.
LRESULT tkPushButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT tkCheckBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT tkRadioButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT tkGroupBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT tkStyledEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT tkTextStaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT tkFrameStaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT tkListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT tkComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT tkScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
