// The Page Layout dialog's state and rules, apart from its controls so
// that the rules can run on their own (the quiet state shows nothing).
// Lengths are inches; the picture box is in preview pixels.
#pragma once

#include <cstdint>

#include "toolkit/print/print.h"

struct PlState {
    int window = -1;
    int control = -1;
    bool quiet = false;          // rules only: no control is shown or read
    PrintLayout opening{};       // the working layout at opening, for Cancel
    double pageWidth = 0, pageHeight = 0;
    int cw = 0, ch = 0;          // print canvas, pixels
    double sx = 0, sy = 0;       // inches per canvas pixel
    double pictureWidth = 0, pictureHeight = 0;
    double left = 0, right = 0, hOffset = 0;
    double bottom = 0, top = 0, vOffset = 0;
    std::int32_t hMode = 0;      // 0 Left, 1 X Mid, 2 Right
    std::int32_t vMode = 2;      // 0 Top, 1 Y Mid, 2 Bottom
    double hValue = 0, vValue = 0;
    std::int8_t aspect = 0;
    // The largest picture the margins of the fixed sides leave room for.
    double roomWidth = 0, roomHeight = 0;
    double worldWidth = 0;       // of the view, in world units
    // The scale in legend units (world units per inch or per centimetre),
    // as held and as shown, and its limits.
    double legendScale = 0, shownLegendScale = 0;
    double minimumScale = 0, maximumScale = 0;
    // Last applied values, and the values typed since (H and V: the
    // horizontal and vertical position fields).
    double rememberedScale = 0, rememberedWidth = 0, rememberedHeight = 0, rememberedH = 0, rememberedV = 0;
    double typedWidth = 0, typedHeight = 0, typedH = 0, typedV = 0;
    // Preview page and picture box.
    int previewWidth = 0, previewHeight = 0;
    int pw = 0, ph = 0, x0 = 0, y0 = 0;
    double kx = 0, ky = 0;
    // The picture box in preview pixels, bottom and top counted upwards.
    int boxLeft = 0, boxRight = 0, boxBottom = 0, boxTop = 0;
    bool dragging = false;
    int lastX = 0, lastY = 0;
};

PlState& pniState();

// Opening on the working layout with a preview of that size.
void pniOpen(int window, int control, int previewWidth, int previewHeight, bool quiet);
void pniUpdateMargins(int hMode, int vMode);
void pniShrinkRoomToAspect();
void pniUpdateScaleLimits();
// Applies the values typed since the last event, in order: a new scale
// resizes the picture, then a typed width, a typed height, a typed
// position. code is the event's (a size scroll bar skips its own size);
// closing applies the closing rule of the scale.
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
