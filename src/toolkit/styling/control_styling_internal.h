// What the styling sources share among themselves.
#pragma once

#include "toolkit/toolkit.h"

// The control record of a styled control, null when it has none.
ControlRecord* tkiStyledRecord(HWND hwnd);
// The pointer entered a styled control: it becomes its window's control
// under the mouse and its help text goes to the status line.
void tkiStyledHover(HWND hwnd);
// The background brush the control's parent gives static controls.
HBRUSH tkiStyledBackground(HWND hwnd, HDC dc);
