// The Page Layout dialog's state and rules, apart from its controls so
// that the rules can run on their own (the quiet state shows nothing).
// Lengths are inches; the picture box is in preview pixels.
#pragma once

#include <cstdint>

#include "toolkit/print.h"

struct PlState {
    int window = -1;
    int control = -1;
    bool quiet = false;          // rules only: no control is shown or read
    PrintLayout opening{};       // the working layout at opening, for Cancel
    double Wp = 0, Hp = 0;       // page
    int cw = 0, ch = 0;          // print canvas, pixels
    double sx = 0, sy = 0;       // inches per canvas pixel
    double L = 0, M = 0;         // picture width and height
    double left = 0, right = 0, hOffset = 0;
    double bottom = 0, top = 0, vOffset = 0;
    std::int32_t hMode = 0;      // 0 Left, 1 X Mid, 2 Right
    std::int32_t vMode = 2;      // 0 Top, 1 Y Mid, 2 Bottom
    double hValue = 0, vValue = 0;
    std::int8_t aspect = 0;
    double P = 0, Q = 0;         // room
    double N = 0;                // world width
    double U = 0, shownU = 0;    // scale in legend units
    double Smin = 0, Smax = 0;
    // Last applied values, and the values typed since.
    double rememberedScale = 0, rememberedL = 0, rememberedM = 0, rememberedH = 0, rememberedV = 0;
    double typedL = 0, typedM = 0, typedH = 0, typedV = 0;
    // Preview page and picture box.
    int previewWidth = 0, previewHeight = 0;
    int pw = 0, ph = 0, x0 = 0, y0 = 0;
    double kx = 0, ky = 0;
    int J = 0, R = 0, K = 0, T = 0;
    bool dragging = false;
    int lastX = 0, lastY = 0;
};

PlState& pniState();

// Opening on the working layout with a preview of that size.
void pniOpen(int window, int control, int previewWidth, int previewHeight, bool quiet);
void pniUpdateMargins(int hMode, int vMode);
void pniShrinkRoomToAspect();
void pniUpdateScaleLimits();
// Steps A to D for the values typed since the last event; code is the
// event's (the scroll bars skip their own step); closing applies the
// closing rule of the scale.
void pniApplyTypedChanges(int code, bool closing);
void pniFollowScale(bool closing);
void pniHeightChanged(double height);
void pniWidthChanged(double width);
void pniSetAspect(bool on);
void pniCenter();
void pniMaxAspect();
void pniSetHorizontalMode(int mode);
void pniSetVerticalMode(int mode);
void pniSetLegendUnits(int units);
void pniComputePreviewPage(int width, int height);
void pniComputePictureBox();
void pniDrawPreviewPicture(int entry);
void pniDrawPreviewSurround();
void pniDragTo(int x, int y);
void pniDrop();
void pniCancel();
void pniClose();
