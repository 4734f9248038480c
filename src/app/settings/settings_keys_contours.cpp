// Keys of the contour, contour label, colour ramp, fringe, data colour and
// iso-surface sections.
#include "app/settings/settings_keys.h"

#include <array>
#include <utility>

#include "ui/display/contour/contour_dialogs.h"
#include "data/display/contour_options.h"
#include "data/display/isosurface_data.h"
#include "render/style/color_ramp_options.h"

namespace {

void copyContourColor(StMode) { contourDrawColor = contourOptions.lineStyle.color; }
// The file keeps no typed decimals: a value read from it is shown by the
// shortest text that reads back as the same value.
void valueDecimals(StMode) {
    for (SpecifiedContour& e : contourOptions.specified) e.decimals = cnShortestDecimals(e.value);
}
void reverseRamp(StMode) { rampReversed = 1; }
void clearIsoSurfaces(StMode) { isClearIsoSurfaces(); }

void dataColor(StBlock& bl, const char* section, DataColorOptions& o) {
    StBuilder b(bl, section);
    b.b("Data Color Specified Interval", &o.specifiedRange, 0);
    b.b("Display Data Colors", &o.displayDataColors, 0);
    b.d("Minimum Data Color Value", &o.minimum, 0.0);
    b.d("Maximum Data Color Value", &o.maximum, 1.0);
}

}  // namespace

const StBlock& stContourBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Contour Options");
        ContourOptions& c = contourOptions;
        b.i("Contour Interval Option", &c.intervalOption, 0).range(0, 2, 0);
        b.i("Number Of Contours", &c.numberOfContours, 15).atLeast(1, 15);
        b.df("Contour Interval", &c.contourInterval, 5.0).range(1e-5, 1e37, 5.0);
        b.i("Number Of Specified Contours", &c.specifiedCount, 0).range(0, 10, 0);
        for (int n = 1; n <= 10; ++n) {
            SpecifiedContour& e = c.specified[n - 1];
            b.f(nullptr, &e.value, 0.0).numbered("Specified Contour Value #%d", n);
            b.b(nullptr, &e.label, 0).numbered("Specified Contour Label #%d", n);
            b.b(nullptr, &e.bold, 0).numbered("Specified Contours Bold #%d", n);
        }
        b.action(valueDecimals);
        b.i("Contouring Method", &c.contouringMethod, 0).range(0, 2, 0);
        b.d("Contour Spline Tension Factor", &c.splineTension, 0.0).range(0, 1, 0.0);
        b.b("Bold Contours", &c.boldContours, 0);
        b.i("Bold nth Value", &c.boldNth, 3).rangeToInt(1, &c.numberOfContours, 3);
        b.d("Bold Contour Interval", &c.boldInterval, 25.0).range(0.0001, 1e37, 25.0);
        b.b("Draw Current Contour Bold", &c.currentBold, 0);
        b.b("Label Contours", &c.labelContours, 0);
        b.i("Label nth Value", &c.labelNth, 3).rangeToInt(1, &c.numberOfContours, 3);
        b.d("Contour Label Interval", &c.labelInterval, 25.0).range(0.0001, 1e37, 25.0);
        b.b("Contour Specified Interval", &c.useSpecifiedRange, 0);
        b.d("Maximum Contour Value", &c.specifiedMax, 1.0);
        b.d("Minimum Contour Value", &c.specifiedMin, 0.0);
        b.i("Color Option", &c.colorOption, 0).range(0, 1, 0);
        b.color("Contour Color", &c.lineStyle.color, 18);
        b.action(copyContourColor);
        b.i("Contour Thickness", &c.lineStyle.u.line.width, 1);
        b.i("Contour Style", &c.lineStyle.u.line.style, 0);
        return bl;
    }();
    return block;
}

const StBlock& stContourLabelBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Contour Label Options");
        ContourOptions& c = contourOptions;
        b.font("Contour Label Font", &c.labelStyle.u.text.font);
        b.b("Contour Label Fill", &c.labelStyle.u.text.fill, 1);
        b.b("Contour Label Display", &c.labelStyle.display, 0);
        b.color("Contour Label Color", &c.labelStyle.color, 1);
        b.i("Decimal Places", &c.labelDecimals, 2).atLeast(0, 2);
        b.d("Label Spacing", &c.labelSpacing, 3000.0).range(0.0001, 1e37, 100.0);
        b.i("Label Value", &c.placedLabelValue, 0).range(0, 1, 0);
        return bl;
    }();
    return block;
}

const StBlock& stColorRampBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Color Ramp Options");
        ColorRampOptions& r = colorRampOptions;
        b.i("Ramp Hues/Intensity", &r.rampKind, 0).range(0, 1, 0);
        b.color("Ramp Color", &r.rampColor, 18);
        b.b("Display Legend", &r.displayLegend, 0);
        b.i("Legend Width", &r.legendWidth, 15).range(3, 200, 15);
        b.i("Legend Height", &r.legendHeight, 200).range(20, 1000, 200);
        b.d("Min Hue", &r.minHue, 240.0).range(0, 360, 0.0);
        b.d("Max Hue", &r.maxHue, 0.0).range(0, 360, 0.0);
        b.action(reverseRamp);
        return bl;
    }();
    return block;
}

const StBlock& stFringeBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Fringe Options");
        FringeOptions& f = fringeOptions;
        b.b("Fringe Specified Interval", &f.specifiedRange, 0);
        b.b("Display Fringes", &f.displayFringes, 0);
        b.d("Minimum Fringe Value", &f.minimum, 1.0).range(0, 1e37, 0.0);
        b.d("Maximum Fringe Value", &f.maximum, 1.0).range(0, 1e37, 0.0);
        return bl;
    }();
    return block;
}

const StBlock& st2DDataColorBlock() {
    static const StBlock block = [] {
        StBlock bl;
        dataColor(bl, "2D Data Color Options", dataColor2D);
        return bl;
    }();
    return block;
}

const StBlock& st3DDataColorBlock() {
    static const StBlock block = [] {
        StBlock bl;
        dataColor(bl, "3D Data Color Options", dataColor3D);
        return bl;
    }();
    return block;
}

const StBlock& stIsoSurfaceOptionsBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Iso-surface Options");
        IsoSurfaceOptions& o = isoSurfaceOptions;
        b.b("Define As Cross-Section", &o.defineAsCrossSection, 0);
        b.b("Interior Edge Removal", &o.interiorEdgeRemoval, 0);
        // The dialog takes 0 to 90 degrees: an angle saved from it comes back.
        b.d("Feature Angle", &o.featureAngle, 0.01).range(0, 90, 1.0);
        b.d("Isosurface Opacity", &o.opacity, 1.0);
        b.b("Iso Visible Region Only", &o.visibleRegionOnly, 1);
        b.i("Isosurface Number Defaults", &o.numberDefaults, 2);
        return bl;
    }();
    return block;
}

namespace {
// The records are missing only between a New project's deletion of them and
// the settings read that makes them afresh: a save meanwhile writes what
// that read would make, cleared records, so that reading the file back and
// saving again gives the same keys.
// Only ever written out, never read into.
IsoSurfaceValue clearedValue;
IsoCapRange clearedCap;
template <int N>
void* isoValueRecord(bool writing) {
    if (isoSurfaceData.initialised) return isoSurfaceData.surfaces[N];
    return writing ? &clearedValue : nullptr;
}
template <int N>
void* isoCapRecord(bool writing) {
    if (isoSurfaceData.initialised) return isoSurfaceData.caps[N];
    return writing ? &clearedCap : nullptr;
}
template <std::size_t... N>
constexpr std::array<void* (*)(bool), sizeof...(N)> isoValueRecords(std::index_sequence<N...>) {
    return {isoValueRecord<N>...};
}
template <std::size_t... N>
constexpr std::array<void* (*)(bool), sizeof...(N)> isoCapRecords(std::index_sequence<N...>) {
    return {isoCapRecord<N>...};
}
constexpr auto kIsoValueRecords = isoValueRecords(std::make_index_sequence<kIsoSurfaceCount>());
constexpr auto kIsoCapRecords = isoCapRecords(std::make_index_sequence<kIsoCapCount>());

// The rows name fields of these; the passes act on the records.
IsoSurfaceValue valueOrigin;
IsoCapRange capOrigin;

void isoValue(StBuilder& b, int n) {
    b.at(kIsoValueRecords[std::size_t(n)], &valueOrigin);
    b.d(nullptr, &valueOrigin.value, kIsoUnset).numbered("Isosurface %d Value", n);
    b.at(nullptr, nullptr);
}
void isoCap(StBuilder& b, int n) {
    b.at(kIsoCapRecords[std::size_t(n)], &capOrigin);
    b.b(nullptr, &capOrigin.shown, 0).numbered("Isocap %d Exists", n);
    b.at(nullptr, nullptr);
}
}  // namespace

const StBlock& stIsoSurfaceReadBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Iso-surface Options");
        b.action(clearIsoSurfaces);
        for (int n = 0; n < kIsoSurfaceCount; ++n) {
            isoValue(b, n);
            isoCap(b, n);
        }
        isoCap(b, kIsoSurfaceCount);
        return bl;
    }();
    return block;
}

const StBlock& stIsoSurfaceValuesBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Iso-surface Options");
        for (int n = 0; n < kIsoSurfaceCount; ++n) isoValue(b, n);
        return bl;
    }();
    return block;
}

const StBlock& stIsoCapsBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Iso-surface Options");
        for (int n = 0; n < kIsoCapCount; ++n) isoCap(b, n);
        return bl;
    }();
    return block;
}
