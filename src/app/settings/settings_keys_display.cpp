// Keys of the borehole, cross-section and vector sections.
#include "app/settings/settings_keys.h"
#include "data/display/vector_options.h"
#include "data/geology/borehole_options.h"
#include "data/geology/cross_section_options.h"

namespace {

// A text style of the sample-data plot: colour, a stock font number and
// the fill flag; its shown flag is not kept.
void plotText(StBuilder& b, DisplayStyle* s, const char* color, const char* font, int fontDef, const char* fill) {
    b.color(color, &s->color, 1);
    b.setInt(&s->kind, dsText);
    b.stockFont(font, &s->u.text.font, fontDef);
    b.b(fill, &s->u.text.fill, 1);
}

void plotGrid(StBuilder& b, DisplayStyle* s, const char* display, const char* color, const char* style,
              const char* width) {
    b.b(display, &s->display, 0);
    b.setInt(&s->kind, dsLine);
    b.color(color, &s->color, 1);
    b.i(style, &s->u.line.style, 1).atLeast(0, 10);
    b.i(width, &s->u.line.width, 1).atLeast(0, 10);
}

void samplePlot(StBuilder& b, PlotFrame& p) {
    b.s("Sample Data Plot Title1", p.title1, sizeof p.title1, "");
    plotText(b, &p.title1Style, "Sample Data Plot Title1 Color", "Sample Data Plot Title1 Font", 1,
             "Sample Data Plot Title1 Fill");
    b.s("Sample Data Plot Title2", p.title2, sizeof p.title2, "");
    plotText(b, &p.title2Style, "Sample Data Plot Title2 Color", "Sample Data Plot Title2 Font", 2,
             "Sample Data Plot Title2 Fill");
    b.color("Sample Data Plot Foreground Color", &p.frameStyle.color, 1);
    b.setInt(&p.frameStyle.kind, dsLine);
    b.i("Sample Data Plot Foreground Line Width", &p.frameStyle.u.line.width, 1).atLeast(1, 1);
    b.i("Sample Data Plot Foreground Line Style", &p.frameStyle.u.line.style, 0);
    plotText(b, &p.numberStyle, "Sample Data Plot Number Color", "Sample Data Plot Number Text Font", 2,
             "Sample Data Plot Number Text Fill");
    b.i("Sample Data Plot Tick Length", &p.tickSize, 3).atLeast(1, 1);
    plotText(b, &p.xTitleStyle, "Sample Data Plot Xtitle Color", "Sample Data Plot Xtitle Font", 2,
             "Sample Data Plot Xtitle Fill");
    plotText(b, &p.yTitleStyle, "Sample Data Plot Ytitle Color", "Sample Data Plot Ytitle Font", 2,
             "Sample Data Plot Ytitle Fill");
    b.b("Sample Data Plot Top Axis Display", &p.topAxis, 1);
    b.b("Sample Data Plot Top Ticks Display", &p.topTicks, 1);
    b.b("Sample Data Plot Top Numbers Display", &p.topNumbers, 1);
    b.b("Sample Data Plot Bottom Axis Display", &p.bottomAxis, 0);
    b.b("Sample Data Plot Bottom Ticks Display", &p.bottomTicks, 0);
    b.b("Sample Data Plot Bottom Numbers Display", &p.bottomNumbers, 0);
    b.b("Sample Data Plot Left Axis Display", &p.leftAxis, 1);
    b.b("Sample Data Plot Left Ticks Display", &p.leftTicks, 1);
    b.b("Sample Data Plot Left Numbers Display", &p.leftNumbers, 1);
    b.b("Sample Data Plot Right Axis Display", &p.rightAxis, 0);
    b.b("Sample Data Plot Right Ticks Display", &p.rightTicks, 0);
    b.b("Sample Data Plot Right Numbers Display", &p.rightNumbers, 0);
    plotGrid(b, &p.xGridStyle, "Sample Data Plot X Grid", "Sample Data Plot X Grid Color",
             "Sample Data Plot X Grid Line Style", "Sample Data Plot X Grid Line Width");
    plotGrid(b, &p.yGridStyle, "Sample Data Plot Y Grid", "Sample Data Plot Y Grid Color",
             "Sample Data Plot Y Grid Line Style", "Sample Data Plot Y Grid Line Width");
    b.i("Sample Data Plot X Auto Scale", &p.xScaleMode, 1);
    b.i("Sample Data Plot Y Auto Scale", &p.yScaleMode, 1);
    b.b("Sample Data Plot X Log Scale", &p.xLog, 0);
    b.b("Sample Data Plot Y Log Scale", &p.yLog, 0);
    b.d("Sample Data Plot X Min", &p.xAxisMin, 0.0).range(-1e37, 1e37, 0.0);
    b.d("Sample Data Plot X Max", &p.xAxisMax, 10.0).range(-1e37, 1e37, 10.0);
    b.d("Sample Data Plot Y Min", &p.yAxisMin, 0.0).range(-1e37, 1e37, 0.0);
    b.d("Sample Data Plot Y Max", &p.yAxisMax, 10.0).range(-1e37, 1e37, 10.0);
    b.d("Sample Data Plot X Tick Interval", &p.xTickInterval, 1.0).range(-1e37, 1e37, 1.0);
    b.d("Sample Data Plot Y Tick Interval", &p.yTickInterval, 1.0).range(-1e37, 1e37, 1.0);
    b.i("Sample Data Plot X Label Interval", &p.xLabelEvery, 1).atLeast(0, 1);
    b.i("Sample Data Plot Y Label Interval", &p.yLabelEvery, 1).atLeast(0, 1);
    b.i("Sample Data Plot X Grid Interval", &p.xGridEvery, 1).atLeast(0, 1);
    b.i("Sample Data Plot Y Grid Interval", &p.yGridEvery, 1).atLeast(0, 1);
}

}  // namespace

const StBlock& stBoreholeBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Borehole Display Options");
        BoreholeDisplayOptions& o = boreholeDisplay;
        b.b("Display Stratigraphy", &o.displayStratigraphy, 1);
        b.i("Borehole Display Type", &o.displayType, 0).range(0, 1, 0);
        b.d("Min Width", &o.minWidth, 1.0).range(0.0001, 1e37, 1.0);
        b.d("Max Width", &o.maxWidth, 3.0).range(0.0001, 1e37, 3.0);
        b.b("Fill Segments", &o.fillSegments, 1);
        b.b("Frame Segments", &o.frameSegments, 1);
        b.i("Borehole Polyline Width", &o.polylineWidth, 1).atLeast(0, 1);
        b.b("Display Sample Data Points", &o.samplePoints.display, 1);
        b.color("Sample Data Point Color", &o.samplePoints.color, 1);
        b.i("Sample Data Point Size", &o.samplePoints.u.point.radius, 3).atLeast(0, 3);
        b.setInt(&o.samplePoints.kind, dsPoint);
        b.b("Sample Data Points Use Color Ramp", &o.samplePointsUseRamp, 1);
        b.b("Display Sample Data Lines", &o.sampleLines.display, 0);
        b.color("Sample Data Line Color", &o.sampleLines.color, 1);
        b.i("Sample Data Line Width", &o.sampleLines.u.line.width, 1).atLeast(0, 1);
        b.i("Sample Data Line Style", &o.sampleLines.u.line.style, 0);
        b.setInt(&o.sampleLines.kind, dsLine);
        b.b("Sample Data Lines Use Color Ramp", &o.sampleLinesUseRamp, 1);
        b.b("Display Sample Data Plots", &o.samplePlotCurve.display, 0);
        b.color("Sample Data Plot Color", &o.samplePlotCurve.color, 1).range(0, 20, 0);
        b.i("Sample Data Plot Line Width", &o.samplePlotCurve.u.line.width, 1).atLeast(1, 1);
        b.i("Sample Data Plot Line Style", &o.samplePlotCurve.u.line.style, 0);
        b.setInt(&o.samplePlotCurve.kind, dsLine);
        b.d("Sample Data Plot Scale", &o.samplePlotScale, 3.0).range(0, 1e37, 3.0);
        samplePlot(b, o.samplePlot);
        stTextGroup(b, &o.holeNames, "Display Hole Names", 0, "Hole Name Color", 1, "Hole Name Font",
                    "Hole Name Fill");
        b.b("Display Water Table", &o.waterTable.display, 0);
        b.color("Water Table Color", &o.waterTable.color, 15);
        b.i("Water Table Size", &o.waterTable.u.symbol.size, 10).atLeast(0, 10);
        b.i("Water Table Symbol ID", &o.waterTable.u.symbol.shape, 1);
        b.setInt(&o.waterTable.kind, dsSymbol);
        b.b("Use Specified Range", &o.useSpecifiedRange, 0);
        b.d("Sample Data Color Range Max", &o.colorRangeMax, 0.0);
        b.d("Sample Data Color Range Min", &o.colorRangeMin, 0.0);
        b.b("Use Material Opacity", &o.useMaterialOpacity, 1);
        b.d("Default Opacity", &o.defaultOpacity, 1.0).range(0, 1, 1.0);
        return bl;
    }();
    return block;
}

const StBlock& stCrossSectionBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Cross Section Options");
        CrossSectionOptions& x = crossSectionOptions;
        b.b("Interior Edge Removal", &x.interiorEdgeRemoval, 0);
        b.b("Display Fringes Xsect", &x.displayFringes, 0);
        b.b("Display Contours", &x.displayContours, 0);
        b.b("Display Vectors", &x.displayVectors, 0);
        b.b("Use Material Opacity", &x.useMaterialOpacity, 1);
        b.d("Cross Section Opacity", &x.opacity, 1.0).range(0, 1, 1.0);
        b.color("Vector Color", &x.vectorColor, 1);
        return bl;
    }();
    return block;
}

// The pass reads the first eight keys; the vector module reads the rest
// itself when it first sets up arrows.
const StBlock& stVectorBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Vector Options");
        VectorOptions& v = vectorOptions;
        b.i("Vector Type", &v.arrowForm, 0);
        b.d("Vector Head Width", &v.headWidth, 20.0).above(0, 20.0);
        b.d("Vector Head Length", &v.headLength, 20.0).above(0, 20.0);
        b.d("Vector Stem Width", &v.stemWidth, 2.0).above(0, 2.0);
        b.b("Vary Vector Length With Magnitude", &v.varyLengthWithMagnitude, 0);
        b.b("Vary Vector Color With Magnitude", &v.varyColorWithMagnitude, 0);
        b.b("Display Every nth Vector", &v.displayEveryNth, 0);
        b.i("nth Value", &v.nthValue, 3).atLeast(1, 3);
        b.b("Default TIN Vector Type", &v.defaultTinType, 0).flags(stfNoRead);
        b.b("Default 2D Mesh Vector Type", &v.default2DMeshType, 0).flags(stfNoRead);
        b.b("Default 2D Grid Vector Type", &v.default2DGridType, 0).flags(stfNoRead);
        b.b("Default 3D Mesh Vector Type", &v.default3DMeshType, 1).flags(stfNoRead);
        b.b("Default 3D Grid Vector Type", &v.default3DGridType, 1).flags(stfNoRead);
        b.b("Default X-Section Vector Type", &v.defaultXSectionType, 1).flags(stfNoRead);
        return bl;
    }();
    return block;
}
