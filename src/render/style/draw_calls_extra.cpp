/*
 * Sends further drawing calls to a second recorder or, where that has no entry, to the drawing
 * layer. The recorder pointer is separate from rdDrawRecorder, so capturing everything a scene
 * draws takes both.
 */
#include "render/style/draw_calls_extra.h"

#include "toolkit/drawing/draw.h"

const RdExtraDrawRecorder* rdExtraDrawRecorder = nullptr;

// The recorder's entry when there is one, else the layer.
#define RD_EXTRA(entry, call, ...)                            \
    if (rdExtraDrawRecorder && rdExtraDrawRecorder->entry) { \
        rdExtraDrawRecorder->entry(__VA_ARGS__);             \
        return;                                              \
    }                                                        \
    call(__VA_ARGS__)

// The macro's block ends in a return, so the layer's call after it runs only when no entry took
// the call.
void rdFillUnitPolygon(int n, const Mpoint2* points, const double* color) {
    RD_EXTRA(fillUnitPolygon, drFillUnitPolygon, n, points, color);
}
void rdMoveToUnit(double x, double y) {
    if (rdExtraDrawRecorder && rdExtraDrawRecorder->moveToUnit) {
        rdExtraDrawRecorder->moveToUnit(x, y);
        return;
    }
    // The layer takes the address of a point where the recorder takes two numbers; the local point
    // lives only for the call.
    const Mpoint2 p{x, y};
    drMoveToUnit(&p);
}
void rdLineToUnit(double x, double y) {
    if (rdExtraDrawRecorder && rdExtraDrawRecorder->lineToUnit) {
        rdExtraDrawRecorder->lineToUnit(x, y);
        return;
    }
    const Mpoint2 p{x, y};
    drLineToUnit(&p);
}
void rdSetDrawMode(int mode) { RD_EXTRA(setDrawMode, drSetDrawMode, mode); }
void rdSetWindowBackground(int color, int window, int control) {
    RD_EXTRA(setWindowBackground, drSetWindowBackground, color, window, control);
}
// Without arguments the macro's ellipsis would be empty, so the test is written out here.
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
    drClearCanvas();
}
void rdDrawFilledRectangle(int x, int y, int width, int height) {
    RD_EXTRA(filledRectangle, drDrawFilledRectangle, x, y, width, height);
}
void rdDrawArc(int x, int y, int width, int height, int start, int end) {
    RD_EXTRA(arc, drDrawArc, x, y, width, height, start, end);
}
void rdDrawPolygonOutline(int n, const Mpoint2* points) {
    if (rdExtraDrawRecorder && rdExtraDrawRecorder->polygonOutline) {
        rdExtraDrawRecorder->polygonOutline(n, points);
        return;
    }
    drDrawPolygonOutline(n, points);
}

#undef RD_EXTRA

// The macro is already undefined at this point. Text and style go on as bare pointers, so a
// recorder that keeps them beyond the call must copy their contents.
void rdDrawStyledText(const char* text, int x, int y, const DisplayStyle* style, int alignment) {
    if (rdExtraDrawRecorder && rdExtraDrawRecorder->styledText) {
        rdExtraDrawRecorder->styledText(text, x, y, style, alignment);
        return;
    }
    drDrawStyledText(text, x, y, style, alignment);
}
