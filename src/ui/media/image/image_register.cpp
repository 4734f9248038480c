// Images > Import and Images > Register: the Register Image dialog, where
// the three register points are placed on a zoomable preview of the image
// and given world coordinates (typed, converted from latitude and
// longitude, or taken from a world file).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "data/grid/grid_display_options.h"
#include "data/mesh/display/mesh_display.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "render/scene/scene_extents.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/input/interactive_input.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/toolkit.h"
#include "ui/media/image/map_image.h"
#include "ui/select/info/latlon_utm.h"
#include "work/media/texture/texture.h"

namespace {

// The tool, preview and button ids double as the event codes that tmRegisterImage switches on, so
// they must stay distinct from each other, from 1 and 2 (OK and Cancel) and from 90 to 92.
constexpr int kImageRegisterDialog = 184, kPreview = 3, kMoveTool = 5, kZoomTool = 6, kPanTool = 7, kWholeImage = 8;
constexpr int kWorldFileButton = 99;
// The fields of point k: U, V, X, Y at 10 (k + 1) onwards; its conversion
// button at 90 + k.
constexpr int fieldU(int k) { return 10 * (k + 1); }
// With k from 0 to 2 the fields run from 10 to 33; the second point (k = 1) has U at 20, V at 21,
// X at 22 and Y at 23.
constexpr int fieldV(int k) { return 10 * (k + 1) + 1; }
constexpr int fieldX(int k) { return 10 * (k + 1) + 2; }
constexpr int fieldY(int k) { return 10 * (k + 1) + 3; }

// The preview's last rendering and the window (left, right, bottom, top)
// it shows; reused while the window and the canvas size stay the same.
Canvas* tmiPreviewSnapshot = nullptr;
// Written only after a complete rendering and compared exactly, so the smallest zoom or pan rules
// the snapshot out.
double tmiSnapshotWindow[4] = {0, 0, 0, 0};

// The world file's folder and name between openings of the dialog.
std::string tmiWorldFileDirectory;
std::string tmiWorldFileName = "*.tfw";

// The state of one opening. The registration itself is edited live in tmMapImage; this holds what
// surrounds it. The U and V fields are bound to members by address, so the object must outlive the
// dialog window.
struct RegisterDialog {
    int tool = kMoveTool;
    int width = 0, height = 0;  // the image's pixels
    // Both are divisors in the canvas conversions, so they start at 1 and are never allowed below
    // it.
    int pw = 1, ph = 1;         // the preview canvas
    int markers[3][2] = {};
    // The U and V fields' variables and the values last taken from them.
    std::int32_t U[3] = {}, V[3] = {};
    // A field differing from its kept value is how an edit by the user is recognised.
    std::int32_t keptU[3] = {}, keptV[3] = {};
    // The registration as the dialog found it, for Cancel.
    double openedUV[3][2] = {}, openedXY[3][2] = {};
    // The last rendering was stopped by Escape and no Cancel came since.
    bool escaped = false;
};

Texture* tmiImageTexture() { return tmMapImage.image ? tmMapImage.image->texture : nullptr; }

// Canvas y runs downwards while v runs upwards, hence the flip. With the window 0 to 1 on a canvas
// of 400 by 300, the point (0.25, 0.25) lands at x = 100, y = 300 - 75 = 225. The window must have
// a width and height other than zero.
void tmiMarkerAt(const RegisterDialog& d, double u, double v, int* x, int* y) {
    const double* w = tmMapImage.previewWindow;
    *x = static_cast<int>((u - w[0]) * d.pw / (w[1] - w[0]));
    *y = static_cast<int>(d.ph - (v - w[2]) * d.ph / (w[3] - w[2]));
}

// Markers are kept in canvas pixels, so they go out of date whenever the preview window changes
// and have to be placed again from the registration.
void tmiPlaceMarkers(RegisterDialog& d) {
    for (int k = 0; k < 3; ++k)
        tmiMarkerAt(d, tmMapImage.registerUV[k][0], tmMapImage.registerUV[k][1], &d.markers[k][0], &d.markers[k][1]);
}

// A canvas point as image fractions under the preview window.
void tmiCanvasToImage(const RegisterDialog& d, int x, int y, double* u, double* v) {
    // The inverse of tmiMarkerAt, apart from its truncation. Points outside the image give
    // fractions below 0 or above 1; nothing is clamped here.
    const double* w = tmMapImage.previewWindow;
    *u = w[0] + x * (w[1] - w[0]) / d.pw;
    *v = w[2] + (d.ph - y) * (w[3] - w[2]) / d.ph;
}

// Both steps are needed: the old snapshot shows another window, and the stale flag sends the next
// redraw straight to rendering.
void tmiDropPreview() {
    tmiFreePreviewSnapshot();
    tmMapImage.previewStale = 1;
}

void tmiShowFields(const RegisterDialog& d, int k) {
    tkSetLong(kImageRegisterDialog, fieldU(k), d.U[k]);
    tkSetLong(kImageRegisterDialog, fieldV(k), d.V[k]);
}

// Point k at pixel (U, V), V from the bottom edge.
void tmiTakePixel(RegisterDialog& d, int k, int U, int V) {
    // Setting the kept values along with the fields' variables stops tmiTakeEditedPoints from
    // taking the program's own change for an edit.
    d.U[k] = d.keptU[k] = U;
    d.V[k] = d.keptV[k] = V;
    // The cast keeps the division from being an integer one: U = 250 in a width of 1000 gives
    // 0.25. The size is known to be positive, since tmRegisterImage leaves early otherwise.
    tmMapImage.registerUV[k][0] = double(U) / d.width;
    tmMapImage.registerUV[k][1] = double(V) / d.height;
}

// The dialog opens with 2 digits; a conversion or a world file binds the same variables again with
// 6.
void tmiBindWorldFields(int k, int digits) {
    tkBindReal(kImageRegisterDialog, fieldX(k), &tmMapImage.registerXY[k][0], digits);
    tkBindReal(kImageRegisterDialog, fieldY(k), &tmMapImage.registerXY[k][1], digits);
}

// Renders the preview row by row; false when Escape stopped it.
bool tmiRenderPreview(RegisterDialog& d) {
    const MapImage& m = tmMapImage;
    const double* w = m.previewWindow;
    drClearCanvas();
    double background[3] = {0, 0, 0};
    drGetBackgroundColor(&background[0], &background[1], &background[2]);
    // The share of the image that one canvas pixel covers, which is both the sampling step and the
    // size handed to the texture lookup. The window 0 to 1 on 400 pixels gives du = 0.0025.
    const double du = (w[1] - w[0]) / d.pw, dv = (w[3] - w[2]) / d.ph;
    std::vector<ShadeColor> row;
    try {
        row.resize(static_cast<std::size_t>(d.pw));
    } catch (const std::bad_alloc&) {
        // Returning true keeps lack of memory apart from an Escape, so the next Cancel is not
        // swallowed.
        gnOutOfMemory("tmRegisterImage");
        return true;
    }
    // Row 0 is the bottom one here, unlike the y of markers and clicks. The half added to j and i
    // samples pixel centres: with du = 0.0025 the first u is 0.00125.
    for (int j = 0; j < d.ph; ++j) {
        const double v = w[2] + (j + 0.5) * dv;
        // The span of columns inside the image. As v is fixed and u only grows along a row, the
        // pixels between the two are all inside; a row that misses the image is not drawn and
        // keeps the cleared canvas.
        int first = -1, last = -1;
        for (int i = 0; i < d.pw; ++i) {
            // Polled at each pixel, so a slow rendering stops at once, leaving the rows drawn so
            // far on the canvas.
            if (tkCheckEscape()) return false;
            const double u = w[0] + (i + 0.5) * du;
            double rgb[3] = {background[0], background[1], background[2]};
            if (u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0) {
                txGetTextureColor(m.image, u, v, du, dv, rgb);
                if (first < 0) first = i;
                last = i;
            }
            row[static_cast<std::size_t>(i)] = ShadeColor{rgb[0], rgb[1], rgb[2]};
        }
        if (first >= 0) drDrawPixelRow(j, first, last, row.data());
    }
    return true;
}

// Shows the snapshot if it still fits, otherwise renders and takes a new one, then draws the
// markers on top.
void tmiRedrawDialog(RegisterDialog& d) {
    MapImage& m = tmMapImage;
    Texture* texture = tmiImageTexture();
    if (!texture) return;
    for (int id : {kMoveTool, kZoomTool, kPanTool}) tkSetIconButtonState(kImageRegisterDialog, id, id == d.tool ? 0 : 1);
    gnBusyCursor(1);
    drSelectCanvas(kImageRegisterDialog, kPreview);
    if (!m.previewStale) {
        // Assumed stale until the snapshot has really been stretched onto the canvas, so that a
        // failed check or a failed stretch falls through to rendering.
        m.previewStale = 1;
        bool sameWindow = true;
        for (int i = 0; i < 4; ++i) sameWindow = sameWindow && tmiSnapshotWindow[i] == m.previewWindow[i];
        if (tmiPreviewSnapshot && texture->cacheId != -1 && texture->cacheWidth == d.pw &&
            texture->cacheHeight == d.ph && sameWindow &&
            drStretchSnapshotToWindow(tmiPreviewSnapshot, kImageRegisterDialog, kPreview) == 0)
            m.previewStale = 0;
    }
    if (m.previewStale) {
        if (tmiRenderPreview(d)) {
            d.escaped = false;
            // Freeing also sets cacheId to -1, so it has to come before the cache fields are
            // filled in below.
            tmiFreePreviewSnapshot();
            tmiPreviewSnapshot = drSnapshotCanvas(kImageRegisterDialog, kPreview);
            // Without a snapshot the preview stays stale and is rendered again at the next redraw.
            if (tmiPreviewSnapshot) {
                texture->cacheId = 0;
                texture->cacheWidth = d.pw;
                texture->cacheHeight = d.ph;
                for (int i = 0; i < 4; ++i) tmiSnapshotWindow[i] = m.previewWindow[i];
                m.previewStale = 0;
            }
        } else {
            d.escaped = true;
        }
    }
    // Drawn after the snapshot is taken, so that it holds the image alone and markers can move
    // without a new rendering.
    tmiDrawRegisterMarkers(d.markers);
    drFlush();
    gnBusyCursor(0);
}

// The U and V fields against the values last taken: a point whose fields
// were edited moves there. Every changed point is taken, so that no edit
// is lost when OK follows two of them.
bool tmiTakeEditedPoints(RegisterDialog& d) {
    bool changed = false;
    for (int k = 0; k < 3; ++k) {
        // Points without an edit are skipped, which keeps their stored fractions exact instead of
        // rounding them to whole pixels.
        if (d.U[k] == d.keptU[k] && d.V[k] == d.keptV[k]) continue;
        tmiTakePixel(d, k, d.U[k], d.V[k]);
        tmiMarkerAt(d, tmMapImage.registerUV[k][0], tmMapImage.registerUV[k][1], &d.markers[k][0], &d.markers[k][1]);
        changed = true;
    }
    return changed;
}

void tmiSetPreviewCursor(const RegisterDialog& d, bool shift) {
    int type = 0;
    if (d.tool == kZoomTool) type = shift ? TK_CURSOR_ZOOMOUT : TK_CURSOR_ZOOMIN;
    if (d.tool == kPanTool) type = TK_CURSOR_PAN;
    tkSetWindowCursor(kImageRegisterDialog, kPreview, type);
}

// The move tool: the nearest marker follows the pointer, in exclusive-or,
// while the button is held; its point snaps to whole pixels.
void tmiDragMarker(RegisterDialog& d, int x, int y) {
    int k = 0;
    if (!tmiFindNearestMarker(d.markers, x, y, &k)) {
        tkBeep();
        return;
    }
    drSelectCanvas(kImageRegisterDialog, kPreview);
    // In this mode drawing a marker a second time at the same place erases it, which is what the
    // loop relies on.
    drSetDrawMode(1);
    bool moved = false;
    int lastX = x, lastY = y;
    while (tkIsLeftButtonDown()) {
        int fx = 0, fy = 0, cx = lastX, cy = lastY;
        if (tkGetCursorPosition(kImageRegisterDialog, kPreview, &fx, &fy, &cx, &cy) != 0) break;
        // A click without movement changes nothing: the point is taken only once the pointer has
        // left its starting position.
        if (cx == lastX && cy == lastY) continue;
        // Erases the marker drawn in the previous round; in the first round there is none yet.
        if (moved) tmiDrawRegisterMarker(lastX, lastY, k);
        tmiDrawRegisterMarker(cx, cy, k);
        drFlush();
        moved = true;
        lastX = cx;
        lastY = cy;
        double u, v;
        tmiCanvasToImage(d, cx, cy, &u, &v);
        // Beyond the image's edge the point stays on its last row or column.
        int U = static_cast<int>(u * d.width), V = static_cast<int>(v * d.height);
        // Pixels run from 0 to width - 1, so in a width of 1000 a pointer at u = 1.2 gives 1200
        // and is held at 999.
        U = U < 0 ? 0 : U > d.width - 1 ? d.width - 1 : U;
        V = V < 0 ? 0 : V > d.height - 1 ? d.height - 1 : V;
        tmiTakePixel(d, k, U, V);
        tmiShowFields(d, k);
    }
    // Restored before the early return below, as later drawing must not be in exclusive-or.
    drSetDrawMode(0);
    if (!moved) return;
    tmiDrawRegisterMarker(lastX, lastY, k);
    d.markers[k][0] = lastX;
    d.markers[k][1] = lastY;
}

void tmiZoom(RegisterDialog& d, int x, int y, bool shift) {
    double* w = tmMapImage.previewWindow;
    // With Shift the window doubles around the clicked point: 0 to 1 clicked at 0.5 becomes -0.5
    // to 1.5. The centre and size are read before the window is overwritten.
    if (shift) {
        double cu, cv;
        tmiCanvasToImage(d, x, y, &cu, &cv);
        const double width = w[1] - w[0], height = w[3] - w[2];
        w[0] = cu - width, w[1] = cu + width, w[2] = cv - height, w[3] = cv + height;
        return;
    }
    drSelectCanvas(kImageRegisterDialog, kPreview);
    ScreenRect r{};
    iaGetRectangle(x, y, &r);
    // A mere click would give a window of almost no size, and tmiMarkerAt divides by that size.
    if (iaPointsAreNear(r.top, r.left, r.bottom, r.right)) return;
    double left, right, bottom, top;
    // Both corners are converted before the window is assigned, because the conversion reads that
    // same window.
    tmiCanvasToImage(d, r.left, r.bottom, &left, &bottom);
    tmiCanvasToImage(d, r.right, r.top, &right, &top);
    w[0] = left, w[1] = right, w[2] = bottom, w[3] = top;
}

void tmiPan(RegisterDialog& d, int x, int y) {
    drSelectCanvas(kImageRegisterDialog, kPreview);
    InputPoint end{x, y};
    iaGetArrow(x, y, &end);
    double u0, v0, u1, v1;
    tmiCanvasToImage(d, x, y, &u0, &v0);
    tmiCanvasToImage(d, end.x, end.y, &u1, &v1);
    double* w = tmMapImage.previewWindow;
    // The window moves against the arrow, so that the image follows it: from u = 0.4 to 0.6 the
    // window 0 to 1 becomes -0.2 to 0.8, and the point 0.4 now appears where 0.6 was.
    w[0] -= u1 - u0, w[1] -= u1 - u0;
    w[2] -= v1 - v0, w[3] -= v1 - v0;
}

void tmiClickPreview(RegisterDialog& d, int x, int y, bool shift) {
    if (d.tool == kMoveTool) {
        tmiDragMarker(d, x, y);
    } else {
        const double* w = tmMapImage.previewWindow;
        // A copy is needed because w points at the live window that the tools change. If it comes
        // out the same, as after a cancelled rectangle, the snapshot remains usable.
        const double before[4] = {w[0], w[1], w[2], w[3]};
        if (d.tool == kZoomTool)
            tmiZoom(d, x, y, shift);
        else
            tmiPan(d, x, y);
        if (before[0] != w[0] || before[1] != w[1] || before[2] != w[2] || before[3] != w[3]) {
            tmiPlaceMarkers(d);
            tmiDropPreview();
        }
    }
    tmiRedrawDialog(d);
}

void tmiChooseTool(RegisterDialog& d, int tool) {
    // At opening the move tool is already set, so this returns at once; the cursor is then set by
    // tmRegisterImage and the buttons by the first redraw.
    if (tool == d.tool) return;
    d.tool = tool;
    for (int id : {kMoveTool, kZoomTool, kPanTool}) tkSetIconButtonState(kImageRegisterDialog, id, id == tool ? 0 : 1);
    tmiSetPreviewCursor(d, false);
}

void tmiWholeImage(RegisterDialog& d) {
    double* w = tmMapImage.previewWindow;
    // Nothing is rendered anew when the whole image is in view to within a hundredth. A window
    // zoomed out beyond the image also passes and is left as it is.
    if (!(w[0] <= 0.01 && w[1] >= 0.99 && w[2] <= 0.01 && w[3] >= 0.99)) {
        w[0] = 0.0, w[1] = 1.0, w[2] = 0.0, w[3] = 1.0;
        tmiPlaceMarkers(d);
        tmiDropPreview();
    }
    tmiRedrawDialog(d);
}

void tmiLatLonToUtm(int k) {
    // The conversion works on copies, so a dialog left without confirming does not touch the
    // point.
    double x = tmMapImage.registerXY[k][0], y = tmMapImage.registerXY[k][1];
    if (gnLatLonToUTMDialog(&x, &y) != 1) return;
    tmMapImage.registerXY[k][0] = x;
    tmMapImage.registerXY[k][1] = y;
    tmiBindWorldFields(k, 6);
}

// Import World File: all three points at once, world and pixel alike.
void tmiImportWorldFile(RegisterDialog& d) {
    std::string directory = tmiWorldFileDirectory, name;
    if (!ouGetOpenFileName("Choose a world coordinate file", directory, name, 28, tmiWorldFileName.c_str())) return;
    // Remembered as soon as a file is chosen, even if reading it then fails; a cancelled choice
    // leaves both as they were.
    tmiWorldFileDirectory = directory;
    tmiWorldFileName = name;
    int pixels[6];
    double world[6];
    if (tmReadWorldFilePoints((directory + name).c_str(), pixels, world) != 0) return;
    for (int k = 0; k < 3; ++k) {
        // Both arrays hold pairs, one per point: the second point takes elements 2 and 3.
        tmMapImage.registerXY[k][0] = world[2 * k];
        tmMapImage.registerXY[k][1] = world[2 * k + 1];
        tmiBindWorldFields(k, 6);
        tmiTakePixel(d, k, pixels[2 * k], pixels[2 * k + 1]);
        tmiShowFields(d, k);
    }
    tmiPlaceMarkers(d);
    tmiRedrawDialog(d);
}

// OK: true when the dialog may close.
bool tmiAcceptRegistration() {
    MapImage& m = tmMapImage;
    // The corners must come from the three points before anything is sampled. If they cannot be
    // computed, the dialog stays open for the user to move a point.
    if (tmComputeImageCorners() != 0) {
        gnMessage(mkWarning, "The three register points lie on one line. The registration was not changed.");
        return false;
    }
    // Framing comes first because tmSampleImage renders for the view window of the moment.
    vwFrameImage();
    // An Escape or lack of memory during sampling also ends here, and the dialog stays open.
    if (tmSampleImage() == 1) return false;
    tkRequestRedraw(0);
    if (m.drapeMode != 0) {
        // A draped image is part of how grids and meshes look, so their 2D display lists must not
        // be reused.
        gd2DGridZoneListsValid = 0;
        bd2DMeshListsValid = 0;
    }
    return true;
}

}  // namespace

// May be called with no snapshot and with no image. The pointer is cleared so that nothing is
// freed twice, and a cacheId of -1 marks the texture as having no preview.
void tmiFreePreviewSnapshot() {
    if (tmiPreviewSnapshot) drFreeSnapshot(tmiPreviewSnapshot);
    tmiPreviewSnapshot = nullptr;
    if (Texture* texture = tmiImageTexture()) texture->cacheId = -1;
}

void tmiDrawRegisterMarker(int x, int y, int point) {
    double saved[3];
    // The caller's colour is saved and put back, but the line style is not: it is left at (0, 1).
    drGetCurrentColorRGB(&saved[0], &saved[1], &saved[2]);
    drSetLineStyle(0, 3);
    drSetColor(9);
    drMoveTo(x, y - 8);
    drLineTo(x, y + 8);
    drMoveTo(x - 8, y);
    drLineTo(x + 8, y);
    char number[16];
    // Points count from 0 in the code and from 1 on the screen.
    std::snprintf(number, sizeof number, "%d", point + 1);
    drDrawTextInColor(number, x + 10, y + 10, 1, 0, 9);
    drSetColorRGB(saved);
    drSetLineStyle(0, 1);
}

void tmiDrawRegisterMarkers(const int markers[3][2]) {
    for (int k = 0; k < 3; ++k) tmiDrawRegisterMarker(markers[k][0], markers[k][1], k);
}

int tmiFindNearestMarker(const int markers[3][2], int x, int y, int* index) {
    double best = 100.0;
    int found = -1;
    for (int k = 0; k < 3; ++k) {
        const double d = std::hypot(double(markers[k][0] - x), double(markers[k][1] - y));
        // The strict comparison gives equally distant markers to the lower index.
        if (d < best) best = d, found = k;
    }
    // The reach is just under 5 pixels: a click off by (3, 3) is 4.24 away and hits, one off by
    // (3, 4) is exactly 5 away and misses. On a miss the index is left untouched.
    if (found < 0 || best >= 5.0) return 0;
    if (index) *index = found;
    return 1;
}

// Edits go straight into tmMapImage while the dialog is open, and Cancel undoes them from copies
// taken at the start. Each round of the loop waits for an event, takes edited pixel fields, then
// acts on the event.
int tmRegisterImage() {
    MapImage& m = tmMapImage;
    Texture* texture = tmiImageTexture();
    if (!texture) {
        gnMessage(mkStop, "You must import an image before you can register it!");
        return 1;
    }
    RegisterDialog d;
    tmImageSize(&d.width, &d.height);
    if (d.width <= 0 || d.height <= 0) return 1;
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 2; ++c) d.openedUV[k][c] = m.registerUV[k][c], d.openedXY[k][c] = m.registerXY[k][c];

    int callerWindow = 0, callerControl = -1;
    // The dialog selects its own canvas repeatedly, so the caller's is noted here and selected
    // again at the end.
    drGetCurrentCanvas(&callerWindow, &callerControl);
    tkFindWindow(kImageRegisterDialog, 1, 1);
    tkSetIconBitmap(kImageRegisterDialog, kMoveTool, 244, 0, 0, 0);
    tkSetIconBitmap(kImageRegisterDialog, kZoomTool, 41, 0, 0, 0);
    tkSetIconBitmap(kImageRegisterDialog, kPanTool, 40, 0, 0, 0);
    tkSetIconBitmap(kImageRegisterDialog, kWholeImage, 152, 0, 0, 0);
    for (int k = 0; k < 3; ++k) {
        // Fields and kept values start equal, so opening the dialog does not count as an edit. The
        // fraction is cut to a whole pixel for display only.
        d.U[k] = d.keptU[k] = static_cast<std::int32_t>(m.registerUV[k][0] * d.width);
        d.V[k] = d.keptV[k] = static_cast<std::int32_t>(m.registerUV[k][1] * d.height);
        tkBindLong(kImageRegisterDialog, fieldU(k), &d.U[k]);
        tkSetLongLimits(kImageRegisterDialog, fieldU(k), 0, d.width - 1);
        tkBindLong(kImageRegisterDialog, fieldV(k), &d.V[k]);
        tkSetLongLimits(kImageRegisterDialog, fieldV(k), 0, d.height - 1);
        tmiBindWorldFields(k, 2);
    }
    // The real canvas size must be known before the markers are placed, since their positions
    // scale with it.
    drGetWindowCanvasSize(&d.pw, &d.ph, kImageRegisterDialog, kPreview);
    if (d.pw < 1) d.pw = 1;
    if (d.ph < 1) d.ph = 1;
    tmiPlaceMarkers(d);
    tmiChooseTool(d, kMoveTool);
    tmiSetPreviewCursor(d, false);
    drSelectCanvas(kImageRegisterDialog, kPreview);

    int result = 0;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kImageRegisterDialog;
        int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        // Closing the window counts as Cancel.
        if (code == EV_CLOSE) code = 2;
        const bool shift = modifiers[0] != 0;
        // Done before the event is handled, so that OK works with pixel values typed just before
        // it.
        if (tmiTakeEditedPoints(d)) tmiRedrawDialog(d);
        // The zoom cursor depends on Shift, so it is set afresh at each event.
        if (d.tool == kZoomTool) tmiSetPreviewCursor(d, shift);
        bool done = false;
        switch (code) {
            case EV_DIALOG_REDRAW: tmiRedrawDialog(d); break;
            case kPreview: tmiClickPreview(d, x, y, shift); break;
            case kMoveTool:
            case kZoomTool:
            case kPanTool: tmiChooseTool(d, code); break;
            case kWholeImage: tmiWholeImage(d); break;
            case 90:
            case 91:
            case 92: tmiLatLonToUtm(code - 90); break;
            case kWorldFileButton: tmiImportWorldFile(d); break;
            case 1:
                if (tmiAcceptRegistration()) {
                    result = 1;
                    done = true;
                }
                break;
            case 2:
                for (int k = 0; k < 3; ++k)
                    for (int c = 0; c < 2; ++c) m.registerUV[k][c] = d.openedUV[k][c];
                if (d.escaped) {
                    // The Escape that stopped the rendering is no Cancel.
                    d.escaped = false;
                    break;
                }
                tkRestoreBoundValues(kImageRegisterDialog);
                // Written after the toolkit has restored its bound values, so the coordinates from
                // the opening have the last word even where fields were bound again.
                for (int k = 0; k < 3; ++k)
                    for (int c = 0; c < 2; ++c) m.registerXY[k][c] = d.openedXY[k][c];
                result = 0;
                done = true;
                break;
            default: break;
        }
        // The breaks inside the switch leave only the switch; this one leaves the loop.
        if (done) break;
        drSelectCanvas(kImageRegisterDialog, kPreview);
    }
    drSelectCanvas(callerWindow, callerControl);
    // Closed while d still exists, because fields of the window are bound to its members.
    tkCloseWindow(kImageRegisterDialog);
    return result;
}

int tmImportImage() {
    MapImage& m = tmMapImage;
    if (m.image) {
        // Preset to no, so the image is kept unless the inquiry sets an answer.
        unsigned char go = 0;
        gnInquiry(mkWarning, "Importing image will delete current image data. Continue anyway?", &go);
        if (!go) return 0;
    }
    std::string directory = m.importDirectory, name;
    if (!ouGetOpenFileName("Enter the name of the image file:", directory, name, 21, m.importFileName.c_str()))
        return 0;
    m.importDirectory = directory;
    m.importFileName = name;
    const std::string path = directory + name;
    // Opened only to give a clear message early, before the current image is set aside.
    if (std::FILE* test = std::fopen(path.c_str(), "rb")) {
        std::fclose(test);
    } else {
        gnMessage(mkStop, "Image file could not be opened for reading!");
        return 0;
    }
    // The old image stays until the new one is read and registered.
    TmSetAsideImage old;
    if (!tmReadTiffImageFile(path.c_str())) return 0;
    // Set only while the dialog runs: tmSampleImage reads it when an Escape stops the sampling. It
    // is cleared before the result is looked at, so a cancelled import does not leave it on.
    m.importing = 1;
    const int registered = tmRegisterImage();
    m.importing = 0;
    if (!registered) return 0;
    // Reached only once the new image is both read and registered; the earlier returns leave
    // without this call.
    old.keepNew();
    m.fileName = path;
    return 1;
}
