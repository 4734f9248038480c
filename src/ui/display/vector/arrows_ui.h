// Vector arrows in the scene: one display triangle list per object that
// shows an active vector data set, drawn as outlines and usable as
// surfaces by the shaded renderer; the Vector Options dialog.
#pragma once

#include "platform/types.h"
#include "work/display/vector/arrows.h"

struct DataSetList;
struct Tin;
struct TriList;

// ---- Building ------------------------------------------------------------------------------

// Rebuilds the arrow lists of a kind; any other code does nothing.
void arCreateArrows(int kind);
void ariCreateTinArrows();
void ariCreate2DMeshArrows();
void ariCreate3DMeshArrows();
void ariCreate2DGridArrows();
void ariCreate3DGridArrows();
void ariCreateCrossSectionArrows();

// ---- Drawing ---------------------------------------------------------------------------------

// Draws an arrow list as outlines in palette colour `color` (-1 keeps the
// current colour), or by magnitude through the colour ramp while colouring
// by magnitude is on. Each list is drawn in the form it was built with;
// while a DXF export runs every edge is also written as a LINE.
void arDrawArrows(TriList* list, int color);
void ariDraw2DArrows(TriList* list, int color);
void ariDraw3DArrows(TriList* list, int color);
// 0 or 1: the form a list was built with (read from its counts); -1 for a
// list that holds no arrows.
int arArrowFormOf(const TriList* list);

// ---- What the scene and the legend ask -----------------------------------------------------

// The arrow list of the 2D (0) or 3D (1) grid; null when it shows none.
TriList* gridVectorTriList(int is3D);
// The TIN's arrow list.
TriList* tinVectorTriList(const struct Tin* tin);
// The arrow list of the cross-section piece whose own triangle list is
// `piece`; null when it has none.
TriList* arCrossSectionArrowList(const TriList* piece);
// The object of module 3 (active TIN), 6, 7, 9 or 10 has an active vector
// data set with an active time step.
bool hasActiveVectorDataSet(int module);
// The colour range of arrows coloured by magnitude: the specified range
// (true) while "Color specified range" is on, else false and the smallest
// and largest magnitude of the active vector time steps.
bool arGetVectorColorRange(double* minimum, double* maximum);

// ---- Options -----------------------------------------------------------------------------------

// Reads the vector keys from the settings file (iniPath null: the default
// settings file) and derives the arrow length, ratio and colour range from
// the active time step of the list's active data set (list may be null).
void arReadVectorOptions(DataSetList* list, const char* iniPath);
// The "Vector Options" dialog, starting from the default form of an
// ArrowKind 0..5 (others: the TIN's); true on OK.
BYTE arVectorOptionsDialog(int kind);
// The vector data set list of the current module's object; null for
// modules without one.
DataSetList* arCurrentVectorList();
