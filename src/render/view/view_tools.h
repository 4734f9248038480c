// The view tools of the tool palette (zoom, pan, rotate), the dialogs of
// the View menu that change the view (Set Window Boundaries, Z
// Magnification, View Angle), and the steps they share. Every change keeps
// the view before it as the previous view first, for View Last.
#pragma once

#include "platform/types.h"

struct ScreenRect;

// ---- Zoom -------------------------------------------------------------------------------
// About a pixel: the window halves (in) or doubles (out) around the view-
// space point under it. The mapping is redone; nothing is drawn.
void vwZoomIn(int px, int py);
void vwZoomOut(int px, int py);
// A rubber-band rectangle from the pixel becomes the view window (widened
// to the canvas's aspect); *redraw is always set.
void vwZoomBox(int px, int py, BYTE* redraw);
// The rectangle step of vwZoomBox: a box within 2 pixels beeps and changes
// nothing, Escape (escaped) changes nothing.
void vwiZoomToRectangle(const ScreenRect& rect, bool escaped);

// ---- Pan --------------------------------------------------------------------------------
// Shifts the view by a pixel offset (positive dx moves the scene right,
// positive dy down) and redraws the scene.
void vwPan(int dx, int dy);
// The same, drawing only when redraw is non-zero (the live pan's preview).
void vwPanBy(int dx, int dy, BYTE redraw);
// The pan tool from a press: a click brings the pressed point to the
// centre; a drag pans by a rubber arrow, or live with the scene following
// the cursor.
void vwPanTool(int px, int py, BYTE live);

// ---- Rotate -----------------------------------------------------------------------------
// The rotate tool from a press: a drag across the whole canvas turns the
// view by 180 degrees. Live redraws the scene at every step; otherwise only
// the orientation triad follows and the scene is drawn at the release.
void vwRotateTool(int px, int py, BYTE live);
// One step of the rotation by a cursor offset on a canvas of w x h pixels:
// the angles, the flags, the matrix, and the view window centred on the
// scene.
void vwiRotateStep(int dx, int dy, int w, int h);

// The orientation triad of window 0, drawn (erase 0) or erased (1) by the
// rotate tool's outline mode: the scene's triad, unless a test puts its own
// recorder in; while it is empty the outline mode shows no triad and says so
// once.
extern void (*vwTriadDrawer)(int window, int control, int erase);

// ---- Dialogs ----------------------------------------------------------------------------
// Set Window Boundaries (dialog 29); *changed is 1 after OK.
void vwWindowBoundsDialog(BYTE* changed);
// Z Magnification (dialog 23); zero is refused and the dialog stays open.
void vwZMagnificationDialog(BYTE* cancelled);
// View Angle (dialog 28); the caller rebuilds the matrix and frames.
void vwViewAngleDialog(BYTE* cancelled);

// The OK step of Set Window Boundaries for an option (0 x range, 1 y
// range, 2 both) on a canvas of w x h pixels.
void vwiApplyWindowBounds(int option, int w, int h);
// The OK step of View Angle: the dip into -180..180, the bearing into
// 0..360, the last oblique angles and the plan flag.
void vwiNormalizeViewAngles();
