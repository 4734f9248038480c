/*
 * Sends each call either to the recorder's entry or to the drawing layer, never to both, choosing
 * anew at every call, so a recorder with some entries left null replaces just part of the layer.
 */
#include "render/draw_calls_extra.h"

// Nothing here copies or frees the recorder, so whoever sets this must keep the object alive until
// the pointer is changed.
const RdExtraDrawRecorder* rdExtraDrawRecorder = nullptr;

// The recorder's entry when there is one, else the layer.
#define RD_EXTRA(entry, call, ...)                            \
    if (rdExtraDrawRecorder && rdExtraDrawRecorder->entry) { \
        rdExtraDrawRecorder->entry(__VA_ARGS__);             \
        return;                                              \
    }                                                        \
    call(__VA_ARGS__)

void rdFillUnitPolygon(int n, const Mpoint2* points, const double* color) {
    // The macro can return from the enclosing function, so it must stay the last statement of a
    // void one.
    RD_EXTRA(fillUnitPolygon, drFillUnitPolygon, n, points, color);
}
void rdMoveToUnit(double x, double y) { RD_EXTRA(moveToUnit, drMoveToUnit, x, y); }
void rdLineToUnit(double x, double y) { RD_EXTRA(lineToUnit, drLineToUnit, x, y); }
void rdSetDrawMode(int mode) { RD_EXTRA(setDrawMode, drSetDrawMode, mode); }
void rdSetWindowBackground(int color, int window, int control) {
    RD_EXTRA(setWindowBackground, drSetWindowBackground, color, window, control);
}
void rdFlush() {
    if (rdExtraDrawRecorder && rdExtraDrawRecorder->flush) {
        rdExtraDrawRecorder->flush();
        return;
    }
    drFlush();
}
void rdClearCanvas() {
    if (rdExtraDrawRecorder && rdExtraDrawRecorder->clearCanvas) {
        rdExtraDrawRecorder->clearCanvas();
        return;
    }
    // The int drClearCanvas returns is dropped, so callers get nothing back on either path.
    drClearCanvas();
}

#undef RD_EXTRA
