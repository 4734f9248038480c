// What the toolkit's control sources share among themselves.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/toolkit.h"

// While a toolkit edit moves the focus by Tab (1) or Shift-Tab (2); the
// focus event of the field reached carries it in modifiers[4] of its wait.
extern int tkiFocusByTab;

// A typed text that is not a number, or a number outside the field's
// limits: the previous value is kept and the user is told in a warning,
// after which the focus is back in the field. While one field's warning of
// a dialog is shown, the reads that the moving focus makes in that dialog
// warn no more (each would open a box over the last).
// The field of the last refused entry takes the focus again, its text
// selected, unless it has gone or been greyed meanwhile; called when the
// event loop has nothing left to hand out.
void tkiApplyPendingRefocus();
void tkiInvalidEntry(const ControlRecord* c, const std::string& text = {});
void tkiOutOfRange(const ControlRecord* c, const std::string& text);
// The text of a limited real: in the field's digits when it reads back
// inside the limits, else in a form precise enough to.
std::string tkiLimitedRealText(double value, int digits, double minimum, double maximum);
// A record for the control as tkFindControl would make it, not in any chain.
// Its canvas, if any, goes with tkiDropTemporary.
bool tkiTemporary(ControlRecord& c, int n, int id);
void tkiDropTemporary(ControlRecord& c);
// Shows a value through a variable stored for the moment.
int tkiShowThrough(ControlRecord* c, void* value, int alsoLinked);
// The text of a control bound to a string, read no further than the
// bytes it holds; and the store of a new text into it, cut to fit.
std::string tkiBoundText(const ControlRecord* c);
void tkiStoreBoundText(ControlRecord* c, std::string_view text);
// The radio group control of a radio button's group, found by walking the
// group forward and round its end; null for a group without one.
HWND tkiRadioGroupOf(HWND button);
