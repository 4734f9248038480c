// The Edit, Display and View popups shared by every module, their
// enabling, and what they ask of subsystems that hold the objects.
#pragma once

#include "platform/types.h"
#include "ui/common/shared_menu_hooks.h"



void gsiDeleteAll();
void gsiDisplayOptions();
void gsiBackgroundColor();
// Display > Shade: the scene drawn in the display mode into the graphics
// window, selections emptied (their markers kept) first.
void gsiShade();
void gsiSelectAll();
// Edit > Select With Poly: a polygon of up to 100 points, then the polygon
// selection of the current tool.
void gsiSelectWithPoly();
// View > Viewing Mode: the 3D grid between general and ortho mode.
void gsiSwitchOrthoMode();

// Whether Edit (1), Display (2) or View (3) item can be carried out in the
// module of that menu index in this build.
bool gsSharedCommandBuilt(int menuIndex, int menu, int item);

// The Hide, Show and Isolate switches: the Display item and the palette
// button of each.
void gsDisableHide();
void gsEnableHide();
void gsDisableShow();
void gsEnableShow();
void gsDisableIsolate();
void gsEnableIsolate();
