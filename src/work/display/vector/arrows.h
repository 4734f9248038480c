// Vector arrows: one display triangle list per object that shows an active
// vector data set, one arrow per shown value point, drawn as outlines in
// the scene and usable as surfaces by the shaded renderer.
//
// A 2D arrow lies flat in the horizontal plane (7 vertices, 3 triangles); a
// 3D arrow has a stem turned towards the viewer and a six-sided pyramid
// head (11 vertices, 8 triangles). Every vertex carries the magnitude of its
// vector in vertScalars; the normal array has one normal per vertex (plus
// the face normals appended after them).
#pragma once

#include "data/display/vector_options.h"
#include "platform/types.h"

struct DataSetList;
struct TriList;

// Vertices and triangles of one arrow of each form.
constexpr int kArrow2DVertices = 7, kArrow2DTriangles = 3;
constexpr int kArrow3DVertices = 11, kArrow3DTriangles = 8;

// ---- Building ------------------------------------------------------------------------------

// Rebuilds the arrow lists of a kind; any other code does nothing.
void arCreateArrows(int kind);
void ariCreateTinArrows();
void ariCreate2DMeshArrows();
void ariCreate3DMeshArrows();
void ariCreate2DGridArrows();
void ariCreate3DGridArrows();
void ariCreateCrossSectionArrows();

// Appends arrows of the current form for count items (vectors: three floats
// each; positions: three doubles each) to the list. False after the
// out-of-memory report, with the list's arrays freed.
BYTE ariCreateArrowTrilist(int count, TriList* list, const float* vectors, const double* positions);
// One arrow's vertices and normals (three doubles each: 7 for the 2D form,
// 11 for the 3D form) at position for vector; false when the vector gives
// no arrow. They read the options and viewDirection of vectorOptions.
BYTE ariMake2DArrow(const double* position, const float* vector, double* vertices, double* normals);
BYTE ariMake3DArrow(const double* position, const float* vector, double* vertices, double* normals);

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
