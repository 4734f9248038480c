// The Page Layout dialog (149): the printed picture's size, its position on
// the page (each axis anchored to an edge or the centre), whether it keeps
// its proportions, and the scale legend, on the working print layout (in
// inches). A preview shows the page and the picture, which can be dragged.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/window/window.h"
#include "foundation/display_style.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/print/page_layout.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/print/print.h"
#include "toolkit/toolkit.h"

namespace {

// Numbers of the dialog and its controls. The event loop gets a control's number back as the event
// code, so handleEvent switches on the same constants.
constexpr int kPageLayoutDialog = 149;
constexpr int kPreview = 3;
constexpr int kAspectBox = 4;
constexpr int kHeightBar = 5;
constexpr int kHeightField = 6;
constexpr int kWidthBar = 7;
constexpr int kWidthField = 8;
constexpr int kCenterButton = 9;
constexpr int kMaxAspectButton = 10;
constexpr int kLegendBox = 11;
constexpr int kScaleLabel = 12;
constexpr int kScaleField = 13;
constexpr int kHorizontalField = 15;
constexpr int kVerticalField = 17;
// The choices of the two position groups are controls 34 to 36 and 38 to 40; handleEvent turns
// them into modes 0 to 2 by subtraction.
constexpr int kHorizontalGroup = 33;
constexpr int kVerticalGroup = 37;
constexpr int kColorSample = 50;
constexpr int kUnitsGroup = 51;
constexpr int kInches = 52;
constexpr int kCentimeters = 53;

// Palette entries of the preview.
constexpr int kWhite = 0;
constexpr int kLightGrey = 2;

// The one state behind the dialog, reset by pniOpen. Lengths are in inches, and sx and sy are
// inches per canvas unit. The typed and remembered members work in pairs: a difference between
// them means the user entered something, so code that changes a size or position itself has to set
// both. Controls are bound to the addresses of members here, so it must outlive the dialog. While
// quiet is set, the rules run without touching controls.
PlState pl;

// The layout keeps its scale per inch; dividing by this factor gives the number shown, and
// multiplying takes it back. A scale of 254 shows as 100 per centimetre.
double legendFactor() { return pnWorkingLayout.legendUnits == 1 ? 2.54 : 1.0; }

// The working layout follows the dialog's scales, margins and scale.
void syncLayout() {
    // The layout stores just the left and bottom margins, so right, top and the centre offsets
    // must already be turned into these two, as pniUpdateMargins does.
    PrintLayout& w = pnWorkingLayout;
    w.xScale = pl.sx;
    w.yScale = pl.sy;
    w.xOffset = pl.left;
    w.yOffset = pl.bottom;
}

// The texts the dialog last put into its number fields: only a text the
// user changed is a typed value (a shown value read back would come back
// rounded to the field's digits).
std::map<int, std::string> shownTexts;

std::string fieldText(int id) {
    char text[256] = {};
    // Without a control the text stays empty; a longer text is cut at 255 characters.
    if (HWND h = tkGetControlHandle(kPageLayoutDialog, id)) GetWindowTextA(h, text, sizeof text);
    return text;
}

// Reads the text back from the control instead of formatting the value again, so the comparison in
// retyped is against exactly what the field displays.
void noteShown(int id) { shownTexts[id] = fieldText(id); }

bool retyped(int id) {
    const auto it = shownTexts.find(id);
    // A field that was never noted counts as retyped. A value of 3.14159 shown as 3.14 does not,
    // so the full value survives as long as the user leaves the text alone.
    return it == shownTexts.end() || it->second != fieldText(id);
}

// Noting the text right after setting it keeps the program's own change from being read as a typed
// one at the next event.
void showReal(int id, double value, int digits) {
    if (pl.quiet) return;
    tkSetReal(kPageLayoutDialog, id, value, digits);
    noteShown(id);
}

void showSizes() {
    showReal(kHeightField, pl.pictureHeight, 2);
    showReal(kWidthField, pl.pictureWidth, 2);
    if (!pl.quiet) {
        tkShowBoundValue(tkFindWindowControl(kPageLayoutDialog, kHeightBar, 0), 0);
        tkShowBoundValue(tkFindWindowControl(kPageLayoutDialog, kWidthBar, 0), 0);
        // The bars are linked to these fields and refreshing them can rewrite the texts, so both
        // are noted again.
        noteShown(kHeightField);
        noteShown(kWidthField);
    }
}

void showScale() {
    // legendScale is the variable bound to the scale field; shownLegendScale keeps the same number
    // apart from it, to put back after a refused text and to start from at closing.
    pl.legendScale = pnWorkingLayout.scale / legendFactor();
    pl.shownLegendScale = pl.legendScale;
    showReal(kScaleField, pl.legendScale, 5);
}

void showValues() {
    showReal(kHorizontalField, pl.hValue, 2);
    showReal(kVerticalField, pl.vValue, 2);
}

void setLimits(int id, double minimum, double maximum) {
    if (!pl.quiet) tkSetRealLimits(kPageLayoutDialog, id, minimum, maximum);
}

void greyLegend(bool grey) {
    if (pl.quiet) return;
    for (int id : {kLegendBox, kScaleLabel, kScaleField, kColorSample, kUnitsGroup}) {
        if (grey)
            tkDisableControl(kPageLayoutDialog, id);
        else
            tkEnableControl(kPageLayoutDialog, id);
    }
}

// Legend controls by the aspect and legend flags.
void showLegendState() {
    // One scale describes the picture only while both axes share it, so without kept proportions
    // the whole legend part is greyed.
    if (!pl.aspect) {
        greyLegend(true);
        return;
    }
    greyLegend(false);
    // With the legend off, its box and the scale field stay usable: the box to turn it on again,
    // the scale because it also sets the picture's size.
    if (!pnWorkingLayout.legendShown && !pl.quiet) {
        tkDisableControl(kPageLayoutDialog, kColorSample);
        tkDisableControl(kPageLayoutDialog, kUnitsGroup);
    }
}

void takeValuesFromModes() {
    // Mode 0 measures from the left or top edge, 1 from the centre, and any other value from the
    // right or bottom edge.
    pl.hValue = pl.hMode == 0 ? pl.left : pl.hMode == 1 ? pl.hOffset : pl.right;
    pl.vValue = pl.vMode == 0 ? pl.top : pl.vMode == 1 ? pl.vOffset : pl.bottom;
}

// Room, aspect shrink, size limits and the scale limits.
void roomAndLimits() {
    // The width the picture can grow to from its anchor. A centred picture grows to both sides, so
    // its offset counts twice: a page of 8.5 with an offset of 1 or -1 leaves 6.5.
    pl.roomWidth = pl.hMode == 0 ? pl.pageWidth - pl.left : pl.hMode == 1 ? pl.pageWidth - 2 * std::fabs(pl.hOffset) : pl.pageWidth - pl.right;
    pl.roomHeight = pl.vMode == 0 ? pl.pageHeight - pl.top : pl.vMode == 1 ? pl.pageHeight - 2 * std::fabs(pl.vOffset) : pl.pageHeight - pl.bottom;
    // Has to come before the limits, which are taken from the shrunken room; the scale limits at
    // the end use its width too.
    pniShrinkRoomToAspect();
    setLimits(kHeightBar, 0.01, pl.roomHeight);
    setLimits(kHeightField, 0.01, pl.roomHeight);
    setLimits(kWidthBar, 0.01, pl.roomWidth);
    setLimits(kWidthField, 0.01, pl.roomWidth);
    pniUpdateScaleLimits();
}

void marginsChanged() {
    // Expects pniUpdateMargins to have run, since it copies and shows margins without deriving
    // any.
    syncLayout();
    takeValuesFromModes();
    showValues();
}

void drawPreview();

// After the picture moved: the values of the modes shown and remembered,
// room and limits, and the preview.
void settlePosition() {
    marginsChanged();
    // Typed and remembered are made equal, so pniApplyTypedChanges does not take the move for a
    // typed position at the next event.
    pl.rememberedH = pl.typedH = pl.hValue;
    pl.rememberedV = pl.typedV = pl.vValue;
    roomAndLimits();
    drawPreview();
}

int previewHeight() {
    int w = 0, h = 0;
    drGetWindowCanvasSize(&w, &h, kPageLayoutDialog, kPreview);
    return h;
}

int previewWidth() {
    int w = 0, h = 0;
    drGetWindowCanvasSize(&w, &h, kPageLayoutDialog, kPreview);
    return w;
}

// The fill call receives a palette entry as a negative number: entry 2 becomes -102.
double paletteCode(int entry) { return -(entry + 100.0); }

// A preview position truncated toward zero; held to a range any canvas
// takes, and 0 for what is not a number.
int toPixel(double v) {
    // Just a NaN differs from itself. It is caught before the clamp, and the clamp comes before
    // the cast, because converting a NaN or an out-of-range double to int is undefined.
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, -1.0e6, 1.0e6));
}

void fillRect(int x, int y, int width, int height, int entry) {
    // pniDrawPreviewSurround passes strips of no width or height when the page fills the canvas;
    // they end here.
    if (width <= 0 || height <= 0) return;
    const int xs[4] = {x, x + width, x + width, x};
    const int ys[4] = {y, y, y + height, y + height};
    const double color[3] = {paletteCode(entry), 0, 0};
    drFillPolygonInColor(4, xs, ys, color);
}

void drawPreview() {
    if (pl.quiet) return;
    pniComputePictureBox();
    drSelectCanvas(kPageLayoutDialog, kPreview);
    // Grey goes over the whole canvas first; the surround then whitens what lies outside the page,
    // so the page is what stays grey.
    fillRect(0, 0, previewWidth(), previewHeight(), kLightGrey);
    pniDrawPreviewPicture(kWhite);
    pniDrawPreviewSurround();
    drSelectCanvas(kPageLayoutDialog, kColorSample);
    int w = 0, h = 0;
    drGetWindowCanvasSize(&w, &h, kPageLayoutDialog, kColorSample);
    fillRect(0, 0, w, h, pnWorkingLayout.legendColor);
    // The colour sample had become the current canvas; the preview is made current again before
    // returning.
    drSelectCanvas(kPageLayoutDialog, kPreview);
    tkRedrawControl(kPageLayoutDialog, kWidthBar);
    tkRedrawControl(kPageLayoutDialog, kHeightBar);
}

// Reads an edit field as a number; false when it holds none or one outside
// the field's limits. The refused text (the user has been told) gives way
// to the value the field stood for, so it is not refused again at the next
// event.
bool typed(int id, double* out) {
    double v = 0;
    // A result of 0 means the text was accepted; an infinite or NaN value is refused as well, and
    // then out is left untouched.
    if (tkGetReal(kPageLayoutDialog, id, &v) == 0 && std::isfinite(v)) {
        *out = v;
        return true;
    }
    if (id == kScaleField)
        showReal(kScaleField, pl.shownLegendScale, 5);
    else if (id == kWidthField || id == kHeightField)
        showSizes();
    else
        showValues();
    return false;
}

// A scale value typed into field 13: taken when within the limits, else
// the field shows the scale again.
void takeTypedScale(double value) {
    // The limits are in the unit shown, so the comparison comes before the conversion to a scale
    // per inch.
    if (value >= pl.minimumScale && value <= pl.maximumScale) {
        // Just stores the scale; pniApplyTypedChanges sees that it differs from rememberedScale
        // and resizes the picture.
        pnWorkingLayout.scale = value * legendFactor();
        pl.legendScale = value;
        pl.shownLegendScale = value;
    } else {
        showScale();
    }
}

// The fields typed into since they were shown; false when one refused its
// text (the user was told and the field shows its value again).
bool readTypedValues(int code) {
    double v = 0;
    bool all = true;
    // A refusal is remembered in the overall result but does not stop the reading, so the
    // remaining fields are still looked at.
    auto take = [&](int id) {
        if (typed(id, &v)) return true;
        all = false;
        return false;
    };
    if ((code == kScaleField || retyped(kScaleField)) && take(kScaleField)) {
        takeTypedScale(v);
        // Noted whether the scale was taken or not, so the same text is not read again as a new
        // entry.
        noteShown(kScaleField);
    }
    // When the event comes from the width bar, its bound variable already holds the new width, so
    // the linked field is not treated as typed text; the height below works alike.
    if (code != kWidthBar && retyped(kWidthField) && take(kWidthField)) pl.typedWidth = v;
    if (code != kHeightBar && retyped(kHeightField) && take(kHeightField)) pl.typedHeight = v;
    if (retyped(kHorizontalField) && take(kHorizontalField)) pl.typedH = v;
    if (retyped(kVerticalField) && take(kVerticalField)) pl.typedV = v;
    return all;
}


void runTextAttributes();

// One pass of the event loop; true when the dialog ends.
bool handleEvent(int code, int x, int y) {
    // Typed text is read and applied before the event itself, so a button or a drag works on the
    // sizes and positions the user sees in the fields.
    const bool taken = readTypedValues(code);
    pniApplyTypedChanges(code, false);
    switch (code) {
        case EV_CANCEL: pniCancel(); return true;
        case EV_ENTER:
            // A refused entry keeps the dialog open, showing the value kept.
            if (!taken) return false;
            pniClose();
            return true;
        case kPreview:
            // A press in the preview just records the pointer; moves count while this flag is set,
            // and the release turns the pixels into inches.
            pl.dragging = true;
            pl.lastX = x;
            pl.lastY = y;
            break;
        case EV_MOVE:
        case EV_DRAG:
            if (pl.dragging) pniDragTo(x, y);
            break;
        case EV_BUTTON_UP:
            if (pl.dragging) pniDrop();
            break;
        case kAspectBox: {
            std::int8_t on = 0;
            tkGetCheck(kPageLayoutDialog, kAspectBox, &on);
            pniSetAspect(on != 0);
            break;
        }
        // The bar has already written the new height into the bound member; the call brings
        // scales, margins and preview in line with it.
        case kHeightBar: pniHeightChanged(pl.pictureHeight); break;
        case kWidthBar: pniWidthChanged(pl.pictureWidth); break;
        case kCenterButton: pniCenter(); break;
        case kMaxAspectButton: pniMaxAspect(); break;
        case kLegendBox: {
            std::int8_t on = 0;
            tkGetCheck(kPageLayoutDialog, kLegendBox, &on);
            pnWorkingLayout.legendShown = on ? 1 : 0;
            showLegendState();
            drawPreview();
            break;
        }
        // Controls 34, 35 and 36 give modes 0, 1 and 2, that is left, centre and right; 38 to 40
        // give top, centre and bottom.
        case 34: case 35: case 36: pniSetHorizontalMode(code - 34); break;
        case 38: case 39: case 40: pniSetVerticalMode(code - 38); break;
        case kInches: pniSetLegendUnits(0); break;
        case kCentimeters: pniSetLegendUnits(1); break;
        case kColorSample: runTextAttributes(); break;
        case EV_DIALOG_REDRAW: drawPreview(); break;
        default: break;
    }
    return false;
}

}  // namespace

PlState& pniState() { return pl; }

// ---- Rules -------------------------------------------------------------------------------------

void pniUpdateMargins(int hMode, int vMode) {
    // The free width is shared by the left and right margins. The mode names the value that is
    // kept, and the others follow from it. With a page of 8.5, a picture of 6.5 and left at 0.5,
    // the free width is 2, right becomes 1.5 and the offset -0.5, so a positive offset lies to the
    // right of centre.
    const double freeWidth = pl.pageWidth - pl.pictureWidth;
    if (hMode == 0) {
        pl.right = pl.pageWidth - pl.left - pl.pictureWidth;
        pl.hOffset = pl.left - freeWidth / 2;
    } else if (hMode == 1) {
        pl.left = freeWidth / 2 + pl.hOffset;
        pl.right = freeWidth / 2 - pl.hOffset;
    } else {
        pl.left = freeWidth - pl.right;
        pl.hOffset = freeWidth / 2 - pl.right;
    }
    // The same for the vertical axis, where a positive offset moves the picture down, since it
    // adds to the top margin.
    const double freeHeight = pl.pageHeight - pl.pictureHeight;
    if (vMode == 0) {
        pl.bottom = pl.pageHeight - pl.top - pl.pictureHeight;
        pl.vOffset = pl.top - freeHeight / 2;
    } else if (vMode == 1) {
        pl.top = freeHeight / 2 + pl.vOffset;
        pl.bottom = freeHeight / 2 - pl.vOffset;
    } else {
        pl.top = freeHeight - pl.bottom;
        pl.vOffset = freeHeight / 2 - pl.bottom;
    }
    // An offset can go half the free width either way, an edge margin from 0 to all of it; beyond
    // that the picture would leave the page.
    if (hMode == 1)
        setLimits(kHorizontalField, -freeWidth / 2, freeWidth / 2);
    else
        setLimits(kHorizontalField, 0, freeWidth);
    if (vMode == 1)
        setLimits(kVerticalField, -freeHeight / 2, freeHeight / 2);
    else
        setLimits(kVerticalField, 0, freeHeight);
    syncLayout();
}

void pniShrinkRoomToAspect() {
    // With a zero size there is no proportion to keep, and the divisions below would fail, so the
    // room stays as it is.
    if (!pl.aspect || pl.pictureWidth <= 0 || pl.pictureHeight <= 0 || pl.roomHeight <= 0) return;
    // Cuts the room to the picture's proportions by shortening the side with space to spare. A
    // picture of 4 by 2 in a room of 8 by 10 turns the room into 8 by 4.
    if (pl.pictureWidth / pl.pictureHeight >= pl.roomWidth / pl.roomHeight)
        pl.roomHeight = pl.pictureHeight * pl.roomWidth / pl.pictureWidth;
    else
        pl.roomWidth = pl.pictureWidth * pl.roomHeight / pl.pictureHeight;
}

void pniUpdateScaleLimits() {
    // The widest picture gives the smallest scale: a world width of 1000 in a room of 8 inches
    // allows no less than 125 per inch. Without room both limits are 0.
    pl.minimumScale = pl.roomWidth > 0 ? pl.worldWidth / pl.roomWidth / legendFactor() : 0;
    pl.maximumScale = 1000 * pl.minimumScale;
    setLimits(kScaleField, pl.minimumScale, pl.maximumScale);
}

namespace {

// A new width (or height) of the picture; with the aspect kept, the other
// side follows. The scale follows the width as pniFollowScale says.
void resizePicture(bool width, double value, bool closing) {
    if (pl.cw <= 0 || pl.ch <= 0) return;
    if (width) {
        pl.pictureWidth = value;
        // Follows from width = sx * cw. On a canvas of 800 by 600, a width of 4 gives 0.005, and
        // with the aspect kept the height becomes 3.
        pl.sx = pl.pictureWidth / pl.cw;
        if (pl.aspect) {
            pl.sy = pl.sx;
            pl.pictureHeight = pl.ch * pl.sy;
        }
    } else {
        pl.pictureHeight = value;
        pl.sy = pl.pictureHeight / pl.ch;
        if (pl.aspect) {
            pl.sx = pl.sy;
            pl.pictureWidth = pl.cw * pl.sx;
        }
    }
    // Both pairs are levelled, so the size just applied is not seen as a typed change again.
    pl.rememberedWidth = pl.typedWidth = pl.pictureWidth;
    pl.rememberedHeight = pl.typedHeight = pl.pictureHeight;
    if (pl.aspect) showSizes();
    // A new size changes the free space, so the margins are derived again from the value that the
    // current mode keeps.
    pniUpdateMargins(pl.hMode, pl.vMode);
    marginsChanged();
    pniFollowScale(closing);
    drawPreview();
}

}  // namespace

void pniApplyTypedChanges(int code, bool closing) {
    // A new scale resizes the picture, keeping its proportions.
    if (std::fabs(pnWorkingLayout.scale - pl.rememberedScale) > 0.0001 && pnWorkingLayout.scale > 0 && pl.cw > 0 &&
        pl.ch > 0) {
        // A world width of 1000 at a scale of 250 makes a picture 4 inches wide. The height
        // follows from the canvas, so both axes end up with the same scale even if the aspect box
        // is off.
        pl.pictureWidth = pl.worldWidth / pnWorkingLayout.scale;
        pl.pictureHeight = pl.ch * pl.pictureWidth / pl.cw;
        pl.sx = pl.pictureWidth / pl.cw;
        pl.sy = pl.pictureHeight / pl.ch;
        pniUpdateMargins(pl.hMode, pl.vMode);
        marginsChanged();
        showSizes();
        pl.rememberedScale = pnWorkingLayout.scale;
        // Sets the typed sizes as well, so a width or height typed in the same pass gives way to
        // the new scale.
        pl.rememberedWidth = pl.typedWidth = pl.pictureWidth;
        pl.rememberedHeight = pl.typedHeight = pl.pictureHeight;
        drawPreview();
    }
    // A typed width or height.
    if (code != kWidthBar && std::fabs(pl.typedWidth - pl.rememberedWidth) > 0.1 && pl.typedWidth > 0)
        resizePicture(true, pl.typedWidth, closing);
    if (code != kHeightBar && std::fabs(pl.typedHeight - pl.rememberedHeight) > 0.1 && pl.typedHeight > 0)
        resizePicture(false, pl.typedHeight, closing);
    // A typed position value of either axis.
    if (pl.typedH != pl.rememberedH || pl.typedV != pl.rememberedV) {
        // Held at zero for a picture larger than the page; otherwise the lower bound of the clamps
        // would exceed the upper, which std::clamp does not allow.
        const double freeWidth = std::max(0.0, pl.pageWidth - pl.pictureWidth), freeHeight = std::max(0.0, pl.pageHeight - pl.pictureHeight);
        // The value stays within the limits of its field: the picture stays
        // on the page.
        const double h = pl.hMode == 1 ? std::clamp(pl.typedH, -freeWidth / 2, freeWidth / 2)
                                       : std::clamp(pl.typedH, 0.0, freeWidth);
        const double v = pl.vMode == 1 ? std::clamp(pl.typedV, -freeHeight / 2, freeHeight / 2)
                                       : std::clamp(pl.typedV, 0.0, freeHeight);
        (pl.hMode == 0 ? pl.left : pl.hMode == 1 ? pl.hOffset : pl.right) = h;
        (pl.vMode == 0 ? pl.top : pl.vMode == 1 ? pl.vOffset : pl.bottom) = v;
        // The value of the current mode was set just above; this derives the other margins from it
        // before they are shown.
        pniUpdateMargins(pl.hMode, pl.vMode);
        showSizes();
        settlePosition();
    }
}

// After a width or height change: the scale follows the new width, except
// at closing, where it does so only when the scale lies outside its limits.
void pniFollowScale(bool closing) {
    if (pl.pictureWidth <= 0) return;
    if (closing) {
        // Brought to the unit of the limits before the comparison.
        const double shown = pnWorkingLayout.scale / legendFactor();
        if (shown >= pl.minimumScale && shown <= pl.maximumScale) return;
    }
    pnWorkingLayout.scale = pl.worldWidth / pl.pictureWidth;
    // Remembered at once, or the next pniApplyTypedChanges would take the derived scale for a
    // typed one and resize the picture from it.
    pl.rememberedScale = pnWorkingLayout.scale;
    showScale();
}

void pniHeightChanged(double height) { resizePicture(false, height, false); }

void pniWidthChanged(double width) { resizePicture(true, width, false); }

void pniSetAspect(bool on) {
    pl.aspect = on ? 1 : 0;
    if (on) {
        // The larger scale is lowered to the smaller, so the picture shrinks on one axis and grows
        // on neither. With sx at 0.01 and sy at 0.005 the width is halved.
        if (pl.sx > pl.sy) {
            pl.sx = pl.sy;
            pl.pictureWidth = pl.cw * pl.sx;
        } else {
            pl.sy = pl.sx;
            pl.pictureHeight = pl.ch * pl.sy;
        }
        pl.rememberedWidth = pl.typedWidth = pl.pictureWidth;
        pl.rememberedHeight = pl.typedHeight = pl.pictureHeight;
        showSizes();
        pniUpdateMargins(pl.hMode, pl.vMode);
        marginsChanged();
    }
    showLegendState();
    roomAndLimits();
    drawPreview();
}

void pniCenter() {
    pl.hOffset = 0;
    pl.vOffset = 0;
    // Derives the edges from the two zero offsets. The second call, with the modes in use, gives
    // the same place but sets the field limits that belong to those modes.
    pniUpdateMargins(1, 1);
    pniUpdateMargins(pl.hMode, pl.vMode);
    settlePosition();
}

void pniMaxAspect() {
    if (pl.cw <= 0 || pl.ch <= 0 || pl.pageHeight <= 0) return;
    // The largest scale at which both sides fit the page. On a page of 8.5 by 11 a canvas of 800
    // by 600 is limited by the width: 8.5 / 800 = 0.010625, for a height of 6.375.
    const double s = pl.pageWidth / pl.pageHeight >= static_cast<double>(pl.cw) / pl.ch ? pl.pageHeight / pl.ch : pl.pageWidth / pl.cw;
    pl.sx = pl.sy = s;
    pl.pictureWidth = s * pl.cw;
    pl.pictureHeight = s * pl.ch;
    pl.rememberedWidth = pl.typedWidth = pl.pictureWidth;
    pl.rememberedHeight = pl.typedHeight = pl.pictureHeight;
    showSizes();
    pl.hOffset = pl.vOffset = 0;
    // With both offsets at 0 the margins are equal, so margins and offsets agree without a call to
    // pniUpdateMargins.
    pl.left = pl.right = (pl.pageWidth - pl.pictureWidth) / 2;
    pl.top = pl.bottom = (pl.pageHeight - pl.pictureHeight) / 2;
    settlePosition();
    // Follows settlePosition, which has by then renewed the limits of the scale field.
    pnWorkingLayout.scale = pl.worldWidth / pl.pictureWidth;
    pl.rememberedScale = pnWorkingLayout.scale;
    showScale();
    drawPreview();
}

void pniSetHorizontalMode(int mode) {
    pl.hMode = mode;
    // The margins and offsets already agree, so a change of anchor leaves the picture where it is
    // and changes the number shown: with 0.5 free at the left and 1.5 at the right, going from
    // left to right shows 1.5.
    pniUpdateMargins(pl.hMode, pl.vMode);
    settlePosition();
}

void pniSetVerticalMode(int mode) {
    pl.vMode = mode;
    pniUpdateMargins(pl.hMode, pl.vMode);
    settlePosition();
}

void pniSetLegendUnits(int units) {
    // The stored scale per inch does not change; the label, the limits and the number shown do.
    pnWorkingLayout.legendUnits = units;
    if (!pl.quiet) tkSetLabel(kPageLayoutDialog, kScaleLabel, units == 1 ? "1 cm. = " : "1 in. = ");
    pniUpdateScaleLimits();
    showScale();
}

// ---- Preview --------------------------------------------------------------------------------------

void pniComputePreviewPage(int width, int height) {
    pl.previewWidth = width;
    pl.previewHeight = height;
    if (pl.pageWidth <= 0 || pl.pageHeight <= 0 || width <= 0 || height <= 0) {
        // Without a usable page or canvas all of it is zero; pniDrop checks for the zero factors
        // before dividing by them.
        pl.pw = pl.ph = pl.x0 = pl.y0 = 0;
        pl.kx = pl.ky = 0;
        return;
    }
    // Fits the page into the canvas and centres it along the side with space left. A page of 8 by
    // 10 on a canvas of 100 by 100 is 80 pixels wide and 100 high, starting at x = 10.
    if (pl.pageWidth / pl.pageHeight > static_cast<double>(width) / height) {
        pl.pw = width;
        pl.ph = toPixel(pl.pageHeight / pl.pageWidth * pl.pw);
        pl.x0 = 0;
        pl.y0 = toPixel((height - pl.ph) * 0.5);
    } else {
        pl.ph = height;
        pl.pw = toPixel(pl.pageWidth / pl.pageHeight * pl.ph);
        pl.x0 = toPixel((width - pl.pw) * 0.5);
        pl.y0 = 0;
    }
    // Pixels per inch, one factor for each axis because the page's sides were cut to whole pixels
    // separately.
    pl.kx = pl.pw / pl.pageWidth;
    pl.ky = pl.ph / pl.pageHeight;
}

void pniComputePictureBox() {
    // With 10 pixels per inch and the page starting at 10, a left margin of 0.5 puts the box at
    // pixel 15.
    pl.boxLeft = toPixel(pl.left * pl.kx + pl.x0);
    pl.boxRight = toPixel(pl.kx * (pl.pictureWidth + pl.left) + pl.x0);
    pl.boxBottom = toPixel(pl.bottom * pl.ky + pl.y0);
    pl.boxTop = toPixel(pl.ky * (pl.pictureHeight + pl.bottom) + pl.y0);
}

void pniDrawPreviewPicture(int entry) {
    // K and T count up from the preview's bottom edge.
    const double bottom = pl.previewHeight - pl.boxBottom, top = pl.previewHeight - pl.boxTop;
    drSetColor(entry);
    drSetLineStyle(0, 2);
    drMoveTo(pl.boxLeft, bottom);
    drLineTo(pl.boxRight, bottom);
    drLineTo(pl.boxRight, top);
    drLineTo(pl.boxLeft, top);
    drLineTo(pl.boxLeft, bottom);
    // Continues from the last corner of the frame as the first diagonal; the second one needs a
    // move of its own.
    drLineTo(pl.boxRight, top);
    drMoveTo(pl.boxLeft, top);
    drLineTo(pl.boxRight, bottom);
    drSetLineStyle(0, 1);
}

void pniDrawPreviewSurround() {
    const int w = pl.previewWidth, h = pl.previewHeight;
    // The page leaves free strips either at the sides or above and below, and the larger origin
    // tells which.
    if (pl.y0 < pl.x0) {
        fillRect(0, 0, pl.x0, h, kWhite);
        fillRect(pl.x0 + pl.pw, 0, w - pl.x0 - pl.pw, h, kWhite);
    } else {
        fillRect(0, 0, w, pl.y0, kWhite);
        fillRect(0, pl.y0 + pl.ph, w, h - pl.y0 - pl.ph, kWhite);
    }
}

void pniDragTo(int x, int y) {
    const int dx = x - pl.lastX;
    const int dy = y - pl.lastY;  // downwards on the screen
    int left = pl.boxLeft + dx, right = pl.boxRight + dx;
    int bottom = pl.boxBottom - dy, top = pl.boxTop - dy;  // counted upwards
    const int width = right - left, height = top - bottom;
    // At an edge of the page the whole box is shifted back, so it keeps its size. On a page from
    // 10 to 90, a box dragged to 60 to 100 ends at 50 to 90.
    if (left < pl.x0) {
        left = pl.x0;
        right = left + width;
    } else if (right > pl.x0 + pl.pw) {
        right = pl.x0 + pl.pw;
        left = right - width;
    }
    if (bottom < pl.y0) {
        bottom = pl.y0;
        top = bottom + height;
    } else if (top > pl.y0 + pl.ph) {
        top = pl.y0 + pl.ph;
        bottom = top - height;
    }
    if (!pl.quiet) {
        drSelectCanvas(kPageLayoutDialog, kPreview);
        // Draws the old box in the page's grey to remove it, so this has to come before the box
        // members change.
        pniDrawPreviewPicture(kLightGrey);
    }
    pl.boxLeft = left;
    pl.boxRight = right;
    pl.boxBottom = bottom;
    pl.boxTop = top;
    if (!pl.quiet) pniDrawPreviewPicture(kWhite);
    // The pointer is remembered even when the box was held at an edge, so the box moves again as
    // soon as the pointer turns back.
    pl.lastX = x;
    pl.lastY = y;
}

void pniDrop() {
    pl.dragging = false;
    if (pl.kx <= 0 || pl.ky <= 0) return;
    // Undoes pniComputePictureBox. During the drag just the pixel box moved; the margins in inches
    // change here.
    pl.left = (pl.boxLeft - pl.x0) / pl.kx;
    pl.bottom = (pl.boxBottom - pl.y0) / pl.ky;
    // Left and bottom are the values just measured, so the first call derives the rest from them;
    // the second restores the limits for the modes in use.
    pniUpdateMargins(0, 2);
    pniUpdateMargins(pl.hMode, pl.vMode);
    settlePosition();
}

// ---- Opening and closing ------------------------------------------------------------------------

void pniOpen(int window, int control, int previewW, int previewH, bool quiet) {
    PrintLayout& w = pnWorkingLayout;
    pl = PlState{};
    // Set straight after the reset, because the rules called further down touch the controls
    // unless it is on.
    pl.quiet = quiet;
    pl.window = window;
    pl.control = control;
    // A full copy of the layout, which pniCancel puts back.
    pl.opening = w;
    pl.pageWidth = w.pageWidth;
    pl.pageHeight = w.pageHeight;
    pl.cw = w.canvasWidth;
    pl.ch = w.canvasHeight;
    pl.sx = w.xScale;
    pl.sy = w.yScale;
    pl.pictureWidth = pl.sx * pl.cw;
    pl.pictureHeight = pl.sy * pl.ch;
    pl.left = w.xOffset;
    pl.bottom = w.yOffset;
    // The layout stores its offsets from the left and bottom edges, so the dialog opens with those
    // two anchors.
    pl.hMode = 0;
    pl.vMode = 2;
    pl.aspect = pl.sx == pl.sy ? 1 : 0;
    pl.worldWidth = pniWorldWidth();
    pniComputePreviewPage(previewW, previewH);
    // The room of the opening modes, Left and Bottom.
    pl.roomWidth = pl.pageWidth - pl.left;
    pl.roomHeight = pl.pageHeight - pl.bottom;
    pniShrinkRoomToAspect();
    pniUpdateScaleLimits();
    // Fills in right, top and the offsets, which the layout does not hold; the position values
    // taken next rely on them.
    pniUpdateMargins(0, 2);
    takeValuesFromModes();
    pl.legendScale = w.scale / legendFactor();
    pl.shownLegendScale = pl.legendScale;
    pl.rememberedScale = w.scale;
    pl.rememberedWidth = pl.typedWidth = pl.pictureWidth;
    pl.rememberedHeight = pl.typedHeight = pl.pictureHeight;
    pl.rememberedH = pl.typedH = pl.hValue;
    pl.rememberedV = pl.typedV = pl.vValue;
}

void pniCancel() {
    // Everything the dialog changed goes back, the derived scale and the
    // legend's font and colour included.
    const PrintLayout opening = pl.opening;
    if (!pl.quiet) tkRestoreBoundValues(kPageLayoutDialog);
    // Comes after the bound variables are restored, some of which lie inside the layout, so that
    // the saved copy has the last word.
    pnWorkingLayout = opening;
    if (!pl.quiet) {
        // Moves the drawing away from the dialog's canvases before their window closes.
        drSelectCanvas(0, -1);
        tkCloseWindow(kPageLayoutDialog);
    }
}

void pniClose() {
    if (!pl.quiet) {
        // The fields as typed, before the dialog goes.
        double v = 0;
        // Starts from the last scale taken, not from the bound variable, so an untouched field
        // keeps its unrounded value.
        pl.legendScale = pl.shownLegendScale;
        // The inner maximum keeps the upper bound from falling below the lower one.
        if (retyped(kScaleField) && typed(kScaleField, &v)) pl.legendScale = std::clamp(v, pl.minimumScale, std::max(pl.minimumScale, pl.maximumScale));
        if (retyped(kWidthField) && typed(kWidthField, &v)) pl.typedWidth = v;
        if (retyped(kHeightField) && typed(kHeightField, &v)) pl.typedHeight = v;
        if (retyped(kHorizontalField) && typed(kHorizontalField, &v)) pl.typedH = v;
        if (retyped(kVerticalField) && typed(kVerticalField, &v)) pl.typedV = v;
        std::int8_t flag = 0;
        if (tkGetCheck(kPageLayoutDialog, kLegendBox, &flag) == 1) pnWorkingLayout.legendShown = flag ? 1 : 0;
        drSelectCanvas(0, -1);
        tkCloseWindow(kPageLayoutDialog);
    }
    pnWorkingLayout.scale = pl.legendScale * legendFactor();
    const bool quiet = pl.quiet;
    // The window is gone by now, so the last changes are worked out without touching its controls;
    // the flag is put back afterwards.
    pl.quiet = true;
    // Code 0 matches neither bar, so typed widths and heights both count; closing keeps a scale
    // that lies within its limits.
    pniApplyTypedChanges(0, true);
    pl.quiet = quiet;
    syncLayout();
}

// ---- The dialog ----------------------------------------------------------------------------------

namespace {

void bindControls() {
    PrintLayout& w = pnWorkingLayout;
    tkSetLabel(kPageLayoutDialog, kScaleLabel, w.legendUnits == 1 ? "1 cm. = " : "1 in. = ");
    tkSetScrollNotify(kPageLayoutDialog, kHeightBar, 1);
    tkSetScrollNotify(kPageLayoutDialog, kWidthBar, 1);
    // Uses the room worked out by pniOpen, so that has to run before this.
    for (int id : {kHeightBar, kHeightField}) tkSetRealLimits(kPageLayoutDialog, id, 0.01, pl.roomHeight);
    for (int id : {kWidthBar, kWidthField}) tkSetRealLimits(kPageLayoutDialog, id, 0.01, pl.roomWidth);
    tkLinkScrollEdit(kPageLayoutDialog, kHeightBar, kHeightField);
    tkLinkScrollEdit(kPageLayoutDialog, kWidthBar, kWidthField);
    tkBindCheck(kPageLayoutDialog, kAspectBox, &pl.aspect);
    tkBindReal(kPageLayoutDialog, kHeightBar, &pl.pictureHeight, 2);
    tkBindReal(kPageLayoutDialog, kWidthBar, &pl.pictureWidth, 2);
    tkBindCheck(kPageLayoutDialog, kLegendBox, reinterpret_cast<std::int8_t*>(&w.legendShown));
    tkBindSelection(kPageLayoutDialog, kUnitsGroup, &w.legendUnits);
    tkSetRealLimits(kPageLayoutDialog, kScaleField, pl.minimumScale, pl.maximumScale);
    tkBindReal(kPageLayoutDialog, kScaleField, &pl.legendScale, 5);
    showLegendState();
    tkBindSelection(kPageLayoutDialog, kHorizontalGroup, &pl.hMode);
    tkBindReal(kPageLayoutDialog, kHorizontalField, &pl.hValue, 2);
    tkBindSelection(kPageLayoutDialog, kVerticalGroup, &pl.vMode);
    tkBindReal(kPageLayoutDialog, kVerticalField, &pl.vValue, 2);
    pniUpdateMargins(0, 2);
    // The map outlives the dialog, so texts from an earlier opening are dropped. Without the fresh
    // notes on the next line, every field would count as retyped at the first event.
    shownTexts.clear();
    for (int id : {kHeightField, kWidthField, kScaleField, kHorizontalField, kVerticalField}) noteShown(id);
}

}  // namespace

void pnPageLayoutDialog(int window, int control) {
    tkFindWindow(kPageLayoutDialog, 1, 1);
    int w = 0, h = 0;
    drGetWindowCanvasSize(&w, &h, kPageLayoutDialog, kPreview);
    // Resets the state and fills it before bindControls ties the controls to its members.
    pniOpen(window, control, w, h, false);
    bindControls();
    const int n = kPageLayoutDialog;
    for (;;) {
        int x = 0, y = 0, dialog = -1, win = -1, modifiers[6] = {};
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &win, modifiers);
        // Ends on a cancel, or on an enter whose typed values were all accepted.
        if (handleEvent(code, x, y)) break;
    }
}

namespace {

// The legend's colour and font through the text attributes dialog (199);
// its fill behind the text means nothing for the legend, which is always
// drawn on an opaque background.
void runTextAttributes() {
    DisplayStyle style{};
    style.display = 1;
    style.color = pnWorkingLayout.legendColor;
    style.u.text.font = pnWorkingLayout.legendFont;
    style.u.text.fill = 1;
    apTextAttributesDialog(0, 0, &style);
    // Taken over without asking how the dialog ended; cancelling the page layout still undoes
    // both, since the whole layout is put back.
    pnWorkingLayout.legendColor = style.color;
    pnWorkingLayout.legendFont = style.u.text.font;
    drSelectCanvas(kPageLayoutDialog, kPreview);
    drawPreview();
}

}  // namespace
