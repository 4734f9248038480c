// Contour labels: their text, the lists that hold them, drawing, and the
// placing and removing of labels by hand on a TIN.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "data/datasets/values.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "ui/display/contour/label_tools.h"
#include "work/display/contour/contour_internal.h"
#include "ui/display/contour/contour_ui_internal.h"
#include "data/display/contour_options.h"
#include "foundation/geom2d.h"
#include "data/mesh/tetrageom.h"
#include "data/tin/tinlocate.h"
#include "work/interp/frame/interpolate.h"
#include "data/mesh/mesh.h"
#include "ui/mesh/mesh_locate.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "render/render_hooks.h"
#include "render/view/view.h"
#include "toolkit/input/interactive_input.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"
#include "toolkit/drawing/draw.h"

namespace {

// More decimals than a double holds say nothing, and a bounded count keeps
// the text within any buffer.
constexpr int kMostDecimals = 17;

}  // namespace

// Writes nothing when there is no buffer. A number too long for size is cut short by snprintf and
// still ends in a null byte.
void cnFormatContourLabel(double value, char* text, int size) {
    if (!text || size <= 0) return;
    const int d = std::clamp(contourOptions.labelDecimals, 0, kMostDecimals);
    const double m = std::pow(10.0, d);
    const double f = value - std::floor(value);
    // Decimals appear only if the fraction survives rounding to d places. With d = 2, 12.25 gives
    // 25 and prints "12.25", while 12.004 gives 0.4, rounds to 0 and prints "12". A tiny negative
    // such as -1e-20 has floor -1 and a fraction that rounds to exactly 1.0, so it takes the
    // whole-number branch, where adding 0.0 turns -0 into "0".
    if (f != 1.0 && std::round(std::fabs(m * f)) >= 1.0)
        std::snprintf(text, size, "%1.*f", d, value);
    else
        std::snprintf(text, size, "%1.0f", std::round(value) + 0.0);
}

// Takes ownership of label: it is either linked in at the head or, when a label already stands at
// the same x and y, deleted. The caller must not touch the pointer afterwards. Insertion at the
// head keeps the list newest first, which cnDeleteContourLabelAt relies on.
void cnInsertContourLabel(ContourLabel* label, ContourLabel** list) {
    for (const ContourLabel* l = *list; l; l = l->next)
        if (gmPointsEqual2D(l->x, l->y, label->x, label->y)) {
            delete label;
            return;
        }
    label->next = *list;
    *list = label;
}

// Same ownership rule as cnInsertContourLabel, but z counts too, so labels above one another at
// one x and y are both kept.
void mcInsertContourLabel(ContourLabel* label, ContourLabel** list) {
    for (const ContourLabel* l = *list; l; l = l->next)
        if (gmPointsEqual3D(l->x, l->y, l->z, label->x, label->y, label->z)) {
            delete label;
            return;
        }
    label->next = *list;
    *list = label;
}

void cnDrawContourLabel(const ContourLabel* label) {
    char text[64];
    cnFormatContourLabel(label->value, text, sizeof text);
    double sx, sy;
    vwWorldToScreen(label->x, label->y, label->z, &sx, &sy);
    // Adding 0.5 before the cast rounds a positive screen coordinate to the nearest pixel instead
    // of cutting it off.
    const InputPoint origin =
        iaGetTextOrigin(int(sx + 0.5), int(sy + 0.5), text, contourOptions.labelStyle.u.text.font);
    rdDrawStyledText(text, origin.x, origin.y, &contourOptions.labelStyle, 0);
    // The export gets the world position, not the pixel origin used on screen.
    if (dxExporting) dxWriteText(text, label->x, label->y, label->z, &contourOptions.labelStyle);
}

// interrupted may be null. It is cleared here and not set by the loop, which runs through the
// whole list.
void cnDrawContourLabels(ContourLabel* list, BYTE* interrupted) {
    if (interrupted) *interrupted = 0;
    for (const ContourLabel* l = list; l; l = l->next) cnDrawContourLabel(l);
}

// Walks the contour values upward from dataMin until one reaches v, then picks the nearer
// neighbour. The matching interval set-up must have run first, since the walk reads cnLevels or
// mcLevels. The walk also changes the current drawing colour and the bold flag, so set the colour
// again before drawing.
double cnClosestContourValue(double v, double dataMax, double dataMin, bool mesh) {
    double value, previous = 0.0;
    BYTE done;
    if (mesh)
        mcFirstContourValue(&value, dataMin, contourDrawColor, &done);
    else
        cnFirstContourValue(&value, dataMin, contourDrawColor, &done, dataMax, dataMin);
    // If the walk yields no value at all, v itself is kept; if v lies at or below the first
    // contour, that contour is the answer.
    if (done || value >= v) return done ? v : value;
    // Guarded against a walk that no longer moves; the value walk ends those itself.
    for (;;) {
        previous = value;
        if (mesh)
            mcNextContourValue(&value, contourDrawColor, &done);
        else
            cnNextContourValue(&value, contourDrawColor, &done, dataMax, dataMin);
        // v lies above the last contour, so the last one reached is the closest.
        if (done) return previous;
        // With contours at 20 and 30, v = 24 compares 4 with 6 and gives 20; a tie at 25 also goes
        // to the lower one.
        if (value >= v) return (v - previous <= value - v) ? previous : value;
    }
}

double cniPlacedLabelValue(double v, BYTE* contoursShown) {
    // Any setting but 0 labels the exact value at the point instead of the nearest contour's.
    if (contourOptions.placedLabelValue != 0) return v;
    // The limits start out reversed, so a query that finds no data leaves maximum below minimum
    // and can be recognised.
    double maximum = -1e37, minimum = 1e37;
    // The range is asked for with this object's contours marked as shown, whatever the user has
    // chosen; the saved flag is put back right after.
    const BYTE shown = *contoursShown;
    *contoursShown = 1;
    fnGetActiveScalarRange(&maximum, &minimum, 0);
    *contoursShown = shown;
    // A flat range ends the walk at once, so the label falls back to v.
    if (maximum < minimum) maximum = minimum = v;
    // This rewrites cnLevels, the colour range and, when intervals are spread over a range, the
    // stored contour interval.
    cnInitContourIntervals(maximum, minimum);
    return cnClosestContourValue(v, maximum, minimum, false);
}

void cnPlaceTinContourLabel(InputPoint point) {
    Tin* tin = tnActiveTin;
    if (!tin) {
        tkBeep();
        return;
    }
    // Inverts the view transform: the offset comes off before dividing by the scale.
    const double x = (point.x - vwView.xOffset) / vwView.xScale;
    const double y = (point.y - vwView.yOffset) / vwView.yScale;
    std::uint8_t failed = 1;
    // gmLastTriangle is shared and outlives the call; here it receives the triangle found.
    gmLocateTriangle2D(&tin->triangles, &gmLastTriangle, x, y, &failed);
    if (failed || !gmLastTriangle) {
        tkBeep();
        return;
    }
    const TinTriangle* triangle = gmLastTriangle;
    // Height and value are taken at the pressed point, before the drag. Dragging then moves only x
    // and y, and the label keeps its number.
    const double z = inComputeTriangleElevation(triangle, x, y);
    const double v = inComputeTriangleLinearValue(triangle, x, y);
    const double value = cniPlacedLabelValue(v, &tinDisplay.displayContours);
    char text[64];
    cnFormatContourLabel(value, text, sizeof text);
    iaDragTextLabel(&point, text, contourOptions.labelStyle.u.text.font);
    ContourLabel* label = new (std::nothrow) ContourLabel{nullptr, vwPixelToWorldX(point.x), vwPixelToWorldY(point.y), z, value};
    if (!label) {
        gnOutOfMemory("cnPlaceTinContourLabel");
        return;
    }
    // Copied before insertion because cnInsertContourLabel may delete the label as a duplicate;
    // drawing from the pointer could read freed memory.
    const ContourLabel shown = *label;
    cnInsertContourLabel(label, &tin->contourLabels);
    cnDrawContourLabel(&shown);
}

bool cnDeleteContourLabelAt(ContourLabel** list, int x, int y) {
    char text[64];
    // p points at the link that leads to the current label, so the head and a later label are
    // unlinked by the same assignment.
    for (ContourLabel** p = list; *p; p = &(*p)->next) {
        ContourLabel* l = *p;
        // The box is rebuilt from the current decimals and font, so changing those options also
        // changes the area that can be picked.
        cnFormatContourLabel(l->value, text, sizeof text);
        const int sx = int(vwWorldToScreenX(l->x)), sy = int(vwWorldToScreenY(l->y));
        const ScreenRect r = iaGetTextRect(sx, sy, text, contourOptions.labelStyle.u.text.font);
        if (!gmPointInScreenRect(x, y, r.top, r.left, r.bottom, r.right)) continue;
        *p = l->next;
        rdSetColor(backgroundColor);
        // Right and bottom belong to the box, hence the + 1: left 10 to right 14 is 5 pixels wide.
        rdDrawFilledRectangle(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
        delete l;
        return true;
    }
    tkBeep();
    return false;
}

void cnDeleteTinContourLabel(int x, int y) {
    if (!tnActiveTin) {
        tkBeep();
        return;
    }
    // Passing the address of the TIN's own head lets removal of the first label update it.
    cnDeleteContourLabelAt(&tnActiveTin->contourLabels, x, y);
}

// ---- Mesh labels by hand ------------------------------------------------------------------------

namespace {

// The height of the plane a x + b y + c z + d = 0 at (x, y); 0 on a plane
// standing on edge.
double planeAt(double a, double b, double c, double d, double x, double y) { return c != 0.0 ? -(a * x + b * y + d) / c : 0.0; }

}  // namespace

void mcPlaceMeshContourLabel(ElementList* list, InputPoint point) {
    if (!list || !list->first) {
        tkBeep();
        return;
    }
    const double x = (point.x - vwView.xOffset) / vwView.xScale;
    const double y = (point.y - vwView.yOffset) / vwView.yScale;
    SubTriangle st{};
    int notFound = 1;
    meFindElementContainingPoint(list, &st, x, y, &notFound);
    if (notFound || !st.element) {
        tkBeep();
        return;
    }
    double a, b, c, d;
    elInterpolateZInSubTriangle(st, &a, &b, &c, &d);
    const double z = planeAt(a, b, c, d, x, y);
    // The same four coefficients are reused for a second plane whose third axis is the scalar.
    // With 2x - s + 5 = 0, planeAt gives s = 11 at x = 3.
    elInterpolateScalarInSubTriangle(st, &a, &b, &c, &d);
    const double v = planeAt(a, b, c, d, x, y);
    double value = v;
    if (contourOptions.placedLabelValue == 0) {
        double maximum = -1e37, minimum = 1e37;
        fnGetActiveScalarRange(&maximum, &minimum, 2);
        if (maximum < minimum) maximum = minimum = v;
        // The minimum comes first here, unlike in cnInitContourIntervals and
        // cnClosestContourValue.
        mcInitContourIntervals(minimum, maximum);
        value = cnClosestContourValue(v, maximum, minimum, true);
    }
    char text[64];
    cnFormatContourLabel(value, text, sizeof text);
    iaDragTextLabel(&point, text, contourOptions.labelStyle.u.text.font);
    ContourLabel* label =
        new (std::nothrow) ContourLabel{nullptr, vwPixelToWorldX(point.x), vwPixelToWorldY(point.y), z, value};
    if (!label) {
        gnOutOfMemory("mcPlaceMeshContourLabel");
        return;
    }
    const ContourLabel shown = *label;
    // The element list keeps its head in another pointer type, so insertion works on a local head
    // that must be stored back, or the new label would be lost.
    ContourLabel* labels = static_cast<ContourLabel*>(list->contourLabels);
    mcInsertContourLabel(label, &labels);
    list->contourLabels = labels;
    // In plan position, in the colour the label's contour is drawn in.
    DisplayStyle style = contourOptions.labelStyle;
    // style is a copy, so these changes leave the user's label style alone.
    style.u.text.fill = 0;
    if (contourOptions.contouringMethod == 1 || contourOptions.colorOption == 1) {
        mcSetContourBandColor(value);
    } else {
        style.color = contourDrawColor;
    }
    const InputPoint origin = iaGetTextOrigin(int(vwWorldToScreenX(shown.x) + 0.5), int(vwWorldToScreenY(shown.y) + 0.5),
                                              text, style.u.text.font);
    rdDrawStyledText(text, origin.x, origin.y, &style, 0);
    if (dxExporting) dxWriteText(text, shown.x, shown.y, shown.z, &style);
}

void mcDeleteMeshContourLabel(ElementList* list, int x, int y) {
    if (!list) {
        tkBeep();
        return;
    }
    // Deletion may free the first label, so the local head is stored back afterwards; otherwise
    // the mesh would still point at freed memory.
    ContourLabel* labels = static_cast<ContourLabel*>(list->contourLabels);
    cnDeleteContourLabelAt(&labels, x, y);
    list->contourLabels = labels;
}
