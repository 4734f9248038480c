// Pens, brushes and fonts of one canvas; the current triple and its
// selection; sizes, origins, backgrounds and clearing; the temporary
// off-screen and snapshot canvases.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/window/window.h"
#include "toolkit/drawing/draw_internal.h"
#include "toolkit/toolkit.h"

// Keeps GDI objects, sizes and background colours in step across the own, backing and mirror
// canvases that drawing runs on. drSelectCanvas finds a window's or control's record, makes its
// canvases current, rebuilds their pens and brushes from the shared drParams, and encodes in the
// own canvas's flags which other canvases repeat each drawing. driRepeatTargets and clearRect
// later read those flags back through driMirrorMode. An off-screen canvas replaces only the own
// pointer, and ending it runs the selection again to restore the rest. A selection therefore has
// to come before drawing, clearing or a pen change can reach a canvas.
DrParameters drParams;
double drMirrorXScale = 1.0;
double drMirrorXOffset = 0.0;
double drMirrorYScale = 1.0;
double drMirrorYOffset = 0.0;
HDC drMetafileLock = nullptr;
int drCanvasWidth = 0;
int drCanvasHeight = 0;
int drCanvasOriginX = 0;
int drCanvasOriginY = 0;
// Fractions of the canvas in the order left, right, bottom, top, with the vertical pair measured
// upward from the bottom edge. The defaults cover the whole canvas.
double drViewport[4] = {0.0, 1.0, 0.0, 1.0};
Canvas* drTextCanvas = nullptr;
FontValue drTextFont = 0;
// At most one off-screen canvas exists at a time. It is owned here, not by a window record, so
// drBeginOffscreenCanvas, drEndOffscreenCanvas and driShutdownCanvases each release it.
Canvas* drOffscreen = nullptr;
HWND drOffscreenHandle = nullptr;

namespace {

// The same six styles repeat at offsets 0, 7 and 14, so 9 = 7 + 2 is dotted just as 2 and 16 are.
// Codes between the groups (6 and 13) and values outside them, such as -1, become PS_INSIDEFRAME.
int penStyle(int lineType) {
    switch (lineType) {
        case 0: case 7: case 14: return PS_SOLID;
        case 1: case 8: case 15: return PS_DASH;
        case 2: case 9: case 16: return PS_DOT;
        case 3: case 10: case 17: return PS_DASHDOT;
        case 4: case 11: case 18: return PS_DASHDOTDOT;
        case 5: case 12: case 19: return PS_NULL;
        default: return PS_INSIDEFRAME;
    }
}

// A fresh pattern brush of pattern k: the pattern's dark pixels in the
// colour, the others in the canvas's background colour.
HBRUSH makePatternBrush(COLORREF color, int k, const Canvas* canvas) {
    HBITMAP pattern = drPatternBrushes[k];
    if (!pattern) return nullptr;
    HDC reference = driReferenceDC();
    HDC paint = CreateCompatibleDC(reference);
    HDC source = CreateCompatibleDC(reference);
    HBITMAP bitmap = CreateCompatibleBitmap(reference, 10, 10);
    // The reference context serves only to make compatible objects, so it goes back before the
    // results are checked and no later path has to release it.
    driReleaseReferenceDC(reference);
    HBRUSH brush = nullptr;
    if (paint && source && bitmap) {
        // The palette has to be in the context before pixels are set, because on a palette display
        // the colours are matched against it.
        driRealizePalette(paint);
        HGDIOBJ oldPaint = SelectObject(paint, bitmap);
        HGDIOBJ oldSource = SelectObject(source, pattern);
        PatBlt(paint, 0, 0, 8, 8, WHITENESS);
        // The background is read from the canvas now and baked into the brush. A later change of
        // background shows in the pattern only once the brush is made again.
        const COLORREF background = canvas && canvas->dc ? GetBkColor(canvas->dc) : driDisplayColor(255, 255, 255);
        // A source pixel counts as dark when its red is below 10: red 0 gives the drawing colour,
        // red 255 the background.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                SetPixelV(paint, x, y, GetRValue(GetPixel(source, x, y)) < 10 ? color : background);
        // Both bitmaps leave their contexts first. GDI will not delete a selected bitmap, and the
        // shared pattern can be selected into only one context at a time, so leaving it in would
        // break the next call.
        SelectObject(source, oldSource);
        SelectObject(paint, oldPaint);
        brush = CreatePatternBrush(bitmap);
    }
    // The finished brush keeps its own copy of the pattern, so the work bitmap can go at once.
    if (bitmap) DeleteObject(bitmap);
    if (source) DeleteDC(source);
    if (paint) DeleteDC(paint);
    return brush;
}

// Kinds 1 to 19 give a patterned brush only while filling is enabled. With it off, or for kind 0
// or a kind above 19, the result is a solid brush of the colour, not an empty one.
HBRUSH makeBrush(COLORREF color, int fillKind, const Canvas* canvas) {
    if (drParams.fillEnabled) {
        // Indexed by kind - 1: kind 1 is the diagonal cross and kind 6 the vertical lines.
        static constexpr int kHatches[] = {HS_DIAGCROSS, HS_CROSS, HS_BDIAGONAL, HS_FDIAGONAL, HS_HORIZONTAL, HS_VERTICAL};
        if (fillKind >= 1 && fillKind <= 6) return CreateHatchBrush(kHatches[fillKind - 1], color);
        // Kinds 7 to 19 map to pattern indexes 0 to 12, exactly the range of drPatternBrushes.
        if (fillKind >= 7 && fillKind <= 19) {
            // Without the pattern bitmaps (very shallow displays) the fill is solid.
            if (HBRUSH pattern = makePatternBrush(color, fillKind - 7, canvas)) return pattern;
        }
    }
    return CreateSolidBrush(color);
}

// The object replacement rule: a layer object already selected is deleted
// once the new one is in; otherwise the displaced object is kept to be put
// back when the canvas is released.
template <typename Handle>
void replaceObject(Canvas* canvas, Handle& current, Handle& previous, Handle made) {
    // When GDI could not make the new object, the old one stays selected and the canvas remains
    // usable.
    if (!made) return;
    HGDIOBJ displaced = SelectObject(canvas->dc, made);
    // A null current means that no layer object has been selected yet, so the displaced handle is
    // the context's original one. It is saved only this once; tkFreeDisplay needs it to free the
    // layer's last object, which cannot be deleted while selected.
    if (current)
        DeleteObject(current);
    else
        previous = static_cast<Handle>(displaced);
    current = made;
}

// Canvas sizes are 16-bit unsigned fields. Without the clamp -5 would be stored as 65531; with it,
// it becomes 0, and 70000 becomes 65535.
std::uint16_t clampSize(long v) { return static_cast<std::uint16_t>(std::clamp<long>(v, 0, 0xFFFF)); }

// FillRect leaves out the right and bottom edges, so a rectangle from 0 to 200 covers pixels 0 to
// 199.
void fillOn(Canvas* canvas, const RECT& r, COLORREF color) {
    if (!canvas || !canvas->dc) return;
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(canvas->dc, &r, brush);
    DeleteObject(brush);
}

// The client size of a window handle.
RECT clientOf(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

}  // namespace

// ---- Helpers shared by the layer ---------------------------------------------------------

HDC driReferenceDC() { return GetDC(tkFrame); }

// The context was taken from tkFrame, and ReleaseDC needs the same window to match it.
void driReleaseReferenceDC(HDC dc) {
    if (dc) ReleaseDC(tkFrame, dc);
}

// Does nothing on displays without a palette. Otherwise drPalette stays selected in the context
// afterwards, so the contexts must be released before the palette is deleted.
void driRealizePalette(HDC dc) {
    if (!dc || !drPalette || !drIsPaletteDisplay()) return;
    SelectPalette(dc, drPalette, FALSE);
    RealizePalette(dc);
}

// Moves the mode bits down to a small number: 1 for an attached mirror, plus 2 for a backing that
// is only marked stale or 4 for one that is drawn on. Flags holding 0x500 give 5, mirror and drawn
// backing.
int driMirrorMode() { return drCurrentCanvas ? (drCurrentCanvas->flags & CF_MIRROR_MODE) >> 8 : 0; }

// Clears only the valid flag; the pixels of the backing bitmap stay as they were.
void driInvalidateBacking() {
    if (drCurrentBacking) drCurrentBacking->flags &= static_cast<std::uint16_t>(~CF_BACKING_VALID);
}

// Asking for the targets has a side effect: modes 2 and 3 mark the backing stale here, because the
// drawing about to happen will not reach it. Call it once something is really going to be drawn.
// Mode 3 returns the mirror alone, mode 4 the backing alone, mode 5 both.
DrRepeat driRepeatTargets() {
    DrRepeat r;
    const int mode = driMirrorMode();
    if (mode == 2 || mode == 3) driInvalidateBacking();
    if ((mode == 1 || mode == 3 || mode == 5) && drCurrentMirror && drCurrentMirror->dc) r.mirror = drCurrentMirror;
    if ((mode == 4 || mode == 5) && drCurrentBacking && drCurrentBacking->dc) r.backing = drCurrentBacking;
    return r;
}

Canvas* driOwn() { return drCurrentCanvas && drCurrentCanvas->dc ? drCurrentCanvas : nullptr; }

// Colour, width, line type and fill belong to the layer, not to a canvas. Selecting another canvas
// therefore carries the present style over and replaces whatever pen that canvas held.
void driRemakePen(Canvas* canvas) {
    if (canvas && canvas->dc)
        tkSetPenAndFill(drParams.color, drParams.lineWidth, drParams.lineType, drParams.fillKind, canvas);
}

int drPixel(double v) {
    // Far beyond any device coordinate, and safe to convert.
    constexpr double kLimit = 1.0e9;
    // Written as a negated comparison so that NaN, which fails every comparison, is caught here
    // and never reaches the cast. 12.9 gives 12, -12.9 gives -12, and NaN gives -1000000000.
    if (!(v > -kLimit)) return -static_cast<int>(kLimit);
    if (v > kLimit) return static_cast<int>(kLimit);
    return static_cast<int>(v);
}

int driMirrorX(double x) { return drPixel(x * drMirrorXScale + drMirrorXOffset); }
int driMirrorY(double y) { return drPixel(y * drMirrorYScale + drMirrorYOffset); }

// Hands out the addresses of the record's canvas pointers, not the canvases. A true result
// therefore does not promise a canvas: callers still have to test *own, *backing and *mirror for
// null.
bool driFindSlots(int window, int control, DrLookup lookup, DrSlots& out) {
    out = DrSlots{};
    if (control == -1) {
        WindowRecord* r = tkFindWindow(window, 0, lookup == DrLookup::Existing ? 0 : 1);
        if (!r) return false;
        out.handle = r->window;
        out.own = &r->ownCanvas;
        out.backing = &r->backingCanvas;
        out.mirror = &r->mirrorCanvas;
        return true;
    }
    ControlRecord* c = nullptr;
    if (lookup == DrLookup::Create) {
        c = tkFindWindowControl(window, control, 1);
    } else {
        // WindowOnly passes 1 to the window lookup but 0 to the control lookup, while Existing
        // passes 0 to both.
        WindowRecord* r = tkFindWindow(window, 0, lookup == DrLookup::WindowOnly ? 1 : 0);
        c = r ? tkFindControl(r, control, 0) : nullptr;
    }
    if (!c) return false;
    out.handle = c->window;
    out.own = &c->ownCanvas;
    out.backing = &c->backingCanvas;
    out.mirror = &c->mirrorCanvas;
    return true;
}

// ---- Canvas records ------------------------------------------------------------------

void tkSetCanvasFontHeight(Canvas* canvas, int height) {
    if (!canvas || !canvas->dc) return;
    // A positive height asks for the character cell height, a negative one for the height of the
    // characters themselves.
    HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS,
                             PROOF_QUALITY, FF_ROMAN, nullptr);
    replaceObject(canvas, canvas->font, canvas->previousFont, font);
}

void tkSetCanvasFont(Canvas* canvas, const LOGFONTA* logFont) {
    if (!canvas || !canvas->dc || !logFont) return;
    replaceObject(canvas, canvas->font, canvas->previousFont, CreateFontIndirectA(logFont));
}

bool tkSetPenAndFill(COLORREF color, int width, int lineType, int fillKind, Canvas* canvas) {
    if (!canvas) return false;
    // The parameters are recorded before the context is checked, so a canvas without a context
    // still remembers them and the call reports true.
    canvas->penColor = color;
    canvas->penWidth = width;
    canvas->lineType = lineType;
    canvas->fillKind = fillKind;
    if (!canvas->dc) return true;
    // Patterned areas are drawn without an outline.
    const int style = fillKind != 0 && drParams.fillEnabled ? PS_NULL : penStyle(lineType);
    // CreatePen honours dashed and dotted styles only up to a width of 1; a dashed line of width 3
    // comes out solid.
    replaceObject(canvas, canvas->pen, canvas->previousPen, CreatePen(style, width, color));
    replaceObject(canvas, canvas->brush, canvas->previousBrush, makeBrush(color, fillKind, canvas));
    return true;
}

// Changes this canvas only and leaves drParams alone, so the next driRemakePen on it brings the
// layer's own style back. With the null pen, GDI draws a rectangle one pixel narrower and lower
// than with a visible pen.
void tkSetSolidFillNoOutline(Canvas* canvas, COLORREF color) {
    if (!canvas || !canvas->dc) return;
    canvas->penColor = color;
    canvas->penWidth = 1;
    canvas->lineType = -1;
    canvas->fillKind = 0;
    replaceObject(canvas, canvas->brush, canvas->previousBrush, CreateSolidBrush(color));
    replaceObject(canvas, canvas->pen, canvas->previousPen, CreatePen(PS_NULL, 1, color));
}

void tkSetSolidFillAndPen(Canvas* canvas, COLORREF color) {
    if (!canvas || !canvas->dc) return;
    canvas->penColor = color;
    canvas->penWidth = 1;
    canvas->lineType = 0;
    canvas->fillKind = 0;
    replaceObject(canvas, canvas->brush, canvas->previousBrush, CreateSolidBrush(color));
    replaceObject(canvas, canvas->pen, canvas->previousPen, CreatePen(PS_SOLID, 1, color));
}

// ---- The current triple ------------------------------------------------------------------

int drSelectCanvas(int window, int control) {
    if (drMetafileLock) return 1;
    tkDrainMessages();
    const int n = tkStoredNumber(window);
    WindowRecord* record = nullptr;
    ControlRecord* c = nullptr;
    if (control == -1) {
        record = tkFindWindow(n, 0, 0);
    } else {
        record = tkFindWindow(n, 1, 1);
        c = record ? tkFindControl(record, control, 1) : nullptr;
    }
    if (!record) return 1;
    // The window is shown before its canvases are checked, so a call that then returns 1 may still
    // have made it visible.
    if (!(record->flags & WF_SHOWN)) tkShowWindow(record);
    Canvas* own = nullptr;
    Canvas* backing = nullptr;
    Canvas* mirror = nullptr;
    HWND handle = nullptr;
    if (control == -1 && record->ownCanvas && record->ownCanvas->dc) {
        own = record->ownCanvas;
        backing = record->backingCanvas;
        mirror = record->mirrorCanvas;
        handle = record->window;
    } else if (control != -1 && c && c->ownCanvas) {
        own = c->ownCanvas;
        backing = c->backingCanvas;
        mirror = c->mirrorCanvas;
        handle = c->window;
    } else {
        // Also reached when the window exists but the control does not. The previous triple is
        // still current at this point.
        return 1;
    }

    // Cleared first because the new record may lack a mirror or a backing; a leftover pointer
    // would send its drawings to another window's canvas.
    drCurrentBacking = nullptr;
    drCurrentMirror = nullptr;
    drCurrentCanvas = own;
    // Drops the three repeat bits 0x100, 0x200 and 0x400 left by an earlier selection. They are
    // set again below from what exists now, so a mirror that has since gone away is no longer
    // drawn on.
    own->flags &= 0xF8FF;
    driRealizePalette(own->dc);
    driRemakePen(own);
    if (mirror && mirror->dc) {
        drCurrentMirror = mirror;
        driRemakePen(mirror);
        own->flags |= CF_MIRROR_ATTACHED;
        driRealizePalette(mirror->dc);
    }
    if (backing && backing->dc) {
        drCurrentBacking = backing;
        driRemakePen(backing);
        // The two bits exclude each other: with tkBackingStore on, drawings are repeated on the
        // backing, otherwise it is only marked stale.
        own->flags |= tkBackingStore ? CF_BACKING_DRAWN : CF_BACKING_NOT_DRAWN;
        driRealizePalette(backing->dc);
    }
    drCurrentWindow = n;
    drCurrentControl = control == -1 ? -1 : control;
    drCurrentHandle = handle;
    // These copies are taken at selection. Code that changes the canvas's size or origin has to
    // update them too, as drSetCanvasOrigin and drSetCanvasSize do.
    drCanvasWidth = own->width;
    drCanvasHeight = own->height;
    drCanvasOriginX = own->originX;
    drCanvasOriginY = own->originY;
    driRealizePalette(drScanDC);
    driEnsureScanWidth(own->width);
    tkDrainMessages();
    return 0;
}

int drGetCurrentCanvas(int* window, int* control) {
    if (window) *window = drCurrentWindow;
    if (control) *control = drCurrentControl;
    return 0;
}

void drFlush() {}

// ---- Sizes, origins, positions ---------------------------------------------------------------

int drGetCanvasSize(int* width, int* height) {
    if (!drCurrentCanvas) {
        if (width) *width = 1;
        if (height) *height = 1;
        return 0;
    }
    if (width) *width = drCanvasWidth;
    if (height) *height = drCanvasHeight;
    return 0;
}

// Reports the size recorded in the canvas, whereas drGetWindowClientSize asks the window itself.
// When nothing is found the outputs are left untouched, so callers should set them beforehand.
void drGetWindowCanvasSize(int* width, int* height, int window, int control) {
    DrSlots s;
    if (!driFindSlots(window, control, DrLookup::Create, s) || !*s.own) return;
    if (width) *width = (*s.own)->width;
    if (height) *height = (*s.own)->height;
}

int drGetWindowClientSize(int* width, int* height, int window, int control) {
    DrSlots s;
    const bool found = driFindSlots(window, control, DrLookup::Create, s);
    if (!found || !s.handle) {
        // A missing control leaves the outputs alone, while a missing window yields 300 by 300.
        // Both return 1.
        if (control != -1) return 1;
        if (width) *width = 300;
        if (height) *height = 300;
        return 1;
    }
    const RECT r = clientOf(s.handle);
    if (width) *width = r.right;
    if (height) *height = r.bottom;
    return 0;
}

int drGetCanvasOrigin(int* x, int* y, int window, int control) {
    DrSlots s;
    // Looks up existing records only, so asking for an origin creates no window; an unknown one
    // reports 0, 0.
    const Canvas* own = driFindSlots(window, control, DrLookup::Existing, s) ? *s.own : nullptr;
    if (x) *x = own ? own->originX : 0;
    if (y) *y = own ? own->originY : 0;
    return 0;
}

int drSetCanvasOrigin(int x, int y, int window, int control) {
    DrSlots s;
    if (!driFindSlots(window, control, DrLookup::Create, s)) return 1;
    for (Canvas* c : {*s.own, *s.backing}) {
        if (!c) continue;
        c->originX = static_cast<std::uint16_t>(x);
        c->originY = static_cast<std::uint16_t>(y);
    }
    if (Canvas* m = *s.mirror) {
        // The mirror has its own resolution, so the origin is scaled: 100 at a scale of 2.5 is
        // stored as 250. The mirror offset is not included.
        m->originX = static_cast<std::uint16_t>(drPixel(x * drMirrorXScale));
        m->originY = static_cast<std::uint16_t>(drPixel(y * drMirrorYScale));
    }
    drCanvasOriginX = x;
    drCanvasOriginY = y;
    return 0;
}

int drSetCanvasSize(int width, int height, int window, int control) {
    DrSlots s;
    if (driFindSlots(window, control, DrLookup::Create, s)) {
        // Only the recorded sizes change; the backing bitmap keeps its dimensions.
        for (Canvas* c : {*s.own, *s.backing}) {
            if (!c) continue;
            c->width = clampSize(width);
            c->height = clampSize(height);
        }
    }
    drCanvasWidth = width;
    drCanvasHeight = height;
    return 1;
}

void drGetScreenSize(int* width, int* height) {
    // Used when the desktop gives no device context.
    int w = 800, h = 600;
    HWND desktop = GetDesktopWindow();
    if (HDC dc = desktop ? GetDC(desktop) : nullptr) {
        w = GetDeviceCaps(dc, HORZRES);
        h = GetDeviceCaps(dc, VERTRES);
        ReleaseDC(desktop, dc);
    }
    if (width) *width = w;
    if (height) *height = h;
}

int drGetWindowScreenPosition(int* x, int* y, int window, int control) {
    DrSlots s;
    if (!driFindSlots(window, control, DrLookup::Create, s) || !s.handle || !*s.own || !(*s.own)->dc) return 1;
    RECT r{};
    GetWindowRect(s.handle, &r);
    POINT p{r.left, r.top};
    // Passes the corner through the canvas's mapping; with the default mapping the point comes out
    // unchanged.
    LPtoDP((*s.own)->dc, &p, 1);
    if (x) *x = p.x;
    if (y) *y = p.y;
    return 0;
}

// ---- Backgrounds and clearing ----------------------------------------------------------------

namespace {

void setBackground(COLORREF color, int window, int control) {
    for (int selector : {0x1000, 0x2000}) {
        Canvas* c = tkGetCanvas(window, control, selector);
        if (!c || !c->dc) continue;
        // The device context itself is where the background colour is kept: clearing, pattern
        // brushes and new off-screen canvases read it back with GetBkColor. The transparent mode
        // leaves the gaps in text, hatches and dashed lines unpainted without affecting that
        // stored colour.
        SetBkColor(c->dc, color);
        SetBkMode(c->dc, TRANSPARENT);
    }
}

}  // namespace

void drSetWindowBackground(int entry, int window, int control) { setBackground(driEntryColor(entry), window, control); }

void drSetWindowBackgroundRGB(const double* rgb, int window, int control) {
    if (!rgb) return;
    setBackground(drRgbToColorref(rgb[0], rgb[1], rgb[2]), window, control);
}

void drGetBackgroundColor(double* red, double* green, double* blue) {
    Canvas* own = driOwn();
    if (!own) return;
    drSplitColorref(GetBkColor(own->dc), red, green, blue);
}

namespace {

// Fills a rectangle of the own canvas with its background colour, and of
// the backing canvas as the mirror mode says; the mirror is never cleared.
void clearRect(Canvas* own, const RECT& r) {
    const COLORREF background = GetBkColor(own->dc);
    fillOn(own, r, background);
    const int mode = driMirrorMode();
    if (mode == 4 || mode == 5)
        fillOn(drCurrentBacking, r, background);
    else if (mode == 2 || mode == 3)
        driInvalidateBacking();
}

}  // namespace

int drClearCanvas() {
    Canvas* own = driOwn();
    if (!own || drMetafileLock) return 0;
    const RECT r{own->originX, own->originY, own->originX + own->width, own->originY + own->height};
    clearRect(own, r);
    // Takes the cleared area out of the window's update region, so no paint message follows for
    // it.
    return ValidateRect(drCurrentHandle, &r);
}

int drEraseCanvas() {
    drClearCanvas();
    return 0;
}

void drSetViewport(double left, double right, double bottom, double top) {
    drViewport[0] = left;
    drViewport[1] = right;
    drViewport[2] = bottom;
    drViewport[3] = top;
}

void drClearViewport() {
    Canvas* own = driOwn();
    if (!own) return;
    const double w = own->width, h = own->height, ox = own->originX, oy = own->originY;
    // The viewport counts from the bottom and pixels from the top, so its top edge becomes the
    // smaller y. For a 200 by 100 canvas at origin 0 and a viewport of 0.25, 0.75, 0, 0.5 the
    // rectangle runs from (50, 50) to (150, 100).
    const RECT r{drPixel(w * drViewport[0] + ox), drPixel(oy + h - h * drViewport[3]),
                 drPixel(w * drViewport[1] + ox), drPixel(oy + h - h * drViewport[2])};
    clearRect(own, r);
}

// ---- Temporary canvases ------------------------------------------------------------------------

void drBeginOffscreenCanvas(int window, int control) {
    if (drOffscreen) {
        tkFreeDisplay(drOffscreen, drOffscreenHandle);
        drOffscreen = nullptr;
        drOffscreenHandle = nullptr;
    }
    DrSlots s;
    if (!driFindSlots(window, control, DrLookup::Create, s) || !s.handle) return;
    Canvas* canvas = tkNewCanvas();
    if (!tkInitCanvas(canvas, s.handle, true, CF_CREATED_DC)) {
        // A failed set-up leaves no context or objects behind, so only the record has to go back
        // to the pool.
        tkRecycleCanvas(canvas);
        return;
    }
    if (HDC windowDC = GetDC(s.handle)) {
        // A new memory context starts with its own default background, so the window's colour is
        // copied over; otherwise clearing off screen would use the wrong one.
        SetBkColor(canvas->dc, GetBkColor(*s.own && (*s.own)->dc ? (*s.own)->dc : windowDC));
        ReleaseDC(s.handle, windowDC);
    }
    driRealizePalette(canvas->dc);
    drOffscreen = canvas;
    drOffscreenHandle = s.handle;
    // Only the own pointer changes. The new canvas has no repeat bits, so its mirror mode is 0 and
    // nothing drawn on it reaches the window's backing or mirror. drCurrentWindow and
    // drCurrentControl keep naming the selected target for drEndOffscreenCanvas.
    drCurrentCanvas = canvas;
}

void drShowOffscreenCanvas() {
    if (!drOffscreen || !drOffscreen->dc || !drOffscreenHandle) return;
    HDC dc = GetDC(drOffscreenHandle);
    if (!dc) return;
    const RECT r = clientOf(drOffscreenHandle);
    BitBlt(dc, 0, 0, r.right, r.bottom, drOffscreen->dc, 0, 0, SRCCOPY);
    ReleaseDC(drOffscreenHandle, dc);
}

void drEndOffscreenCanvas() {
    if (!drOffscreen) return;
    Canvas* canvas = drOffscreen;
    // Forgotten before the selection below, which handles pending messages; code run from there
    // must not find a canvas that has been released.
    drOffscreen = nullptr;
    tkFreeDisplay(canvas, drOffscreenHandle);
    drOffscreenHandle = nullptr;
    // Releasing the current canvas cleared all three pointers, so the whole triple has to be
    // selected again. At -1 no window had been selected and there is nothing to return to.
    if (drCurrentWindow != -1) drSelectCanvas(drCurrentWindow, drCurrentControl);
}

Canvas* drSnapshotCanvas(int window, int control) {
    DrSlots s;
    if (!driFindSlots(window, control, DrLookup::Create, s) || !s.handle) return nullptr;
    const RECT client = clientOf(s.handle);
    Canvas* snapshot = tkNewCanvas();
    HDC reference = driReferenceDC();
    snapshot->dc = CreateCompatibleDC(reference);
    snapshot->flags = CF_CREATED_DC;
    HBITMAP bitmap = snapshot->dc ? CreateCompatibleBitmap(reference, client.right, client.bottom) : nullptr;
    driReleaseReferenceDC(reference);
    if (!bitmap) {
        // Covers a failed context as well as a failed bitmap: tkFreeDisplay skips the null members
        // and returns the record to the pool.
        tkFreeDisplay(snapshot, nullptr);
        return nullptr;
    }
    snapshot->bitmap = bitmap;
    snapshot->previousBitmap = static_cast<HBITMAP>(SelectObject(snapshot->dc, bitmap));
    driRealizePalette(snapshot->dc);
    if (HDC dc = GetDC(s.handle)) {
        BitBlt(snapshot->dc, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
        ReleaseDC(s.handle, dc);
    }
    // The caller owns the result and gives it back through drFreeSnapshot.
    return snapshot;
}

int drStretchSnapshotToWindow(Canvas* snapshot, int window, int control) {
    DrSlots s;
    if (!snapshot || !snapshot->dc || !snapshot->bitmap) return 1;
    if (!driFindSlots(window, control, DrLookup::Create, s) || !s.handle) return 1;
    HDC dc = GetDC(s.handle);
    if (!dc) return 1;
    BITMAP bm;
    // The snapshot's width and height fields are never filled in, so the source size comes from
    // the bitmap. A 400 by 300 picture shown in an 800 by 600 client area is doubled both ways.
    GetObjectA(snapshot->bitmap, sizeof bm, &bm);
    const RECT client = clientOf(s.handle);
    StretchBlt(dc, 0, 0, client.right, client.bottom, snapshot->dc, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    ReleaseDC(s.handle, dc);
    return 0;
}

int drFreeSnapshot(Canvas* snapshot) {
    if (!snapshot) return 1;
    // No window is needed, since a snapshot's context was created and is deleted, not released to
    // a window.
    tkFreeDisplay(snapshot, nullptr);
    return 0;
}

// ---- Entry points with nothing to do ----------------------------------------------------------------

void drBeginPixelBlocks(int, int) {}
int drStartupNoOp(int) { return 0; }
void drOverlayNoOp(int) {}
int drReleaseFrame(int) { return 0; }
int drSetPrintWindow(int window, int) { return window; }

// ---- Shutdown ------------------------------------------------------------------------------------------------

void driShutdownCanvases() {
    if (drOffscreen) {
        tkFreeDisplay(drOffscreen, drOffscreenHandle);
        drOffscreen = nullptr;
        drOffscreenHandle = nullptr;
        // The pools are gone by now; the record must not wait in one.
        tkFreeCanvasPool();
    }
    drTextCanvas = nullptr;
    // The triple only points at canvases and does not own them, so the pointers are dropped here
    // without releasing anything.
    drClearCurrentCanvases();
}
