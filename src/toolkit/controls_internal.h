// What the toolkit's control sources share among themselves.
#pragma once

#include <string>

#include "toolkit/toolkit.h"

// A typed text that is not a number (the previous value is kept), or a
// number outside the field's limits (the nearer limit is taken): the user
// hears it and reads it on the status line.
void tkiInvalidEntry(const ControlRecord* c, const std::string& text = {});
void tkiOutOfRange(const ControlRecord* c, const std::string& text);
// A record for the control as tkFindControl would make it, not in any chain.
// Its canvas, if any, goes with tkiDropTemporary.
bool tkiTemporary(ControlRecord& c, int n, int id);
void tkiDropTemporary(ControlRecord& c);
// Shows a value through a variable stored for the moment.
int tkiShowThrough(ControlRecord* c, void* value, int alsoLinked);
// The radio group control of a radio button's group, found by walking the
// group forward and round its end; null for a group without one.
HWND tkiRadioGroupOf(HWND button);
