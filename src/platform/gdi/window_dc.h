// The seam between the window manager and the graphics layer.
//
// Every window owns a surface covering its whole window rectangle; a window
// DC draws into that surface with its origin at the client area's top-left
// and its clip at the client area (or the whole window for a window DC of
// the non-client parts). The graphics layer tells the window manager that a
// surface changed through the drawn hook, so the manager knows what to
// present; it never calls into the window manager otherwise.
#pragma once

#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace platform {

HDC gdiCreateWindowDC(HWND owner, Surface* surface, POINT origin, const RECT& clip);
// A window was moved or sized: a class-owned DC keeps its state and follows.
void gdiSetWindowDCTarget(HDC dc, Surface* surface, POINT origin, const RECT& clip);
void gdiReleaseWindowDC(HDC dc);
// The window a window DC draws for; null for every other kind of DC.
HWND gdiWindowOfDC(HDC dc);

using DrawnHook = void (*)(HWND owner);
void gdiSetDrawnHook(DrawnHook hook);

}  // namespace platform
