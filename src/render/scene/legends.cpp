// Colour-ramp and symbol legends, and the orientation triad.
#include "render/scene/legends.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "data/datasets/material.h"
#include "data/datasets/material_options.h"
#include "ui/display/contour/legend_sources.h"
#include "data/display/contour_options.h"
#include "data/display/vector_options.h"
#include "data/geology/borehole_options.h"
#include "ui/geology/boreholes/borehole_scene.h"
#include "data/geology/cross_section_options.h"
#include "data/interp/scatter/scatter.h"
#include "ui/interp/scatter/scatter_scene.h"
#include "data/interp/scatter_options.h"
#include "data/map/feature_display_options.h"
#include "ui/map/legend/map_legend.h"
#include "ui/models/femwater/display/bc_display.h"
#include "ui/models/modflow/display/bc_display.h"
#include "data/models/modflow/modflow_options.h"
#include "ui/models/modpath/display/zone_legend.h"
#include "ui/models/modpath/particles/pathline_display.h"
#include "ui/models/mt3d/display/transport_symbols.h"
#include "render/style/color_ramp_options.h"
#include "render/style/colors.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "render/scene/legend_options.h"
#include "render/shading/lighting_options.h"
#include "render/axes/plot_axes_ticks.h"
#include "render/scene/scene_hooks.h"
#include "foundation/trilist.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"
#include "data/tin/tin.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"

namespace {

constexpr FontValue kLegendFont = 2;

const void* fontOf(FontValue f) { return reinterpret_cast<const void*>(f); }

// ---- Symbol legends ------------------------------------------------------------------------------

enum SymbolLegend { slModflow, slModpathZones, slModpathCodes, slMt3d, slFemwater, slScatter, slMap, slMaterials };

bool scatterLegendShown() {
    return scatter2DDisplay.displayPointSymbolsLegend || scatter3DDisplay.displayPointSymbolsLegend;
}

bool symbolLegendShown(int kind) {
    switch (kind) {
        case slScatter: return scatterLegendShown();
        case slMap: return featureDisplayOptions.displayLegend != 0;
        case slMaterials: return mlDisplayMaterialLegend != 0;
        case slModpathZones: return mpZoneLegendShown();
        case slModpathCodes: return ptCodeLegendShown != 0;
        case slModflow: return mfDisplay.showSymbolLegend != 0;
        case slFemwater: return fwBCLegendShown();
        case slMt3d: return mtLegendShown();
        default: return false;
    }
}

struct WidthContext {
    int width = 0;
};

void measure(const char* s, bool isTitle, void* context) {
    auto* c = static_cast<WidthContext*>(context);
    const int w = tkGetTextWidth(s, fontOf(kLegendFont)) - (isTitle ? 29 : 0);
    if (w > c->width) c->width = w;
}

// The texts of one symbol legend, into the width measure.
void symbolLegendTexts(int kind, WidthContext* c) {
    switch (kind) {
        case slScatter: {
            const struct {
                ScatterSet* first;
                BYTE shown;
                const char* title;
            } kinds[2] = {{sc2DScatterSets.first, scatter2DDisplay.displayPointSymbolsLegend, "2D Scatter Pt Symbols"},
                          {sc3DScatterSets.first, scatter3DDisplay.displayPointSymbolsLegend, "3D Scatter Pt Symbols"}};
            for (const auto& k : kinds) {
                if (!k.shown) continue;
                for (ScatterSet* s = k.first; s; s = s->next)
                    if (s->visible) measure(s->name, false, c);
                measure(k.title, true, c);
            }
            return;
        }
        case slMap:
            measure("Specified Conc.", false, c);
            measure("Map Symbols", true, c);
            return;
        case slMaterials:
            if (!mlMaterialList) return;
            for (const Material* m = mlMaterialList->first; m; m = m->next) measure(m->name, false, c);
            measure("Materials", true, c);
            return;
        case slModpathZones: mpZoneLegendTexts(measure, c); return;
        case slModpathCodes: ptCodeLegendTexts(measure, c); return;
        case slModflow: mfBCLegendTexts(measure, c); return;
        case slFemwater: fwBCLegendTexts(measure, c); return;
        case slMt3d: mtLegendTexts(measure, c); return;
        default: return;
    }
}

void drawSymbolLegends(BYTE rendered) {
    WidthContext c;
    for (int kind = slModflow; kind <= slMaterials; ++kind)
        if (symbolLegendShown(kind)) symbolLegendTexts(kind, &c);
    int width = 0, height = 0;
    rdGetWindowCanvasSize(&width, &height, 0, -1);
    const int x = width - (c.width + 49);
    int y = height;
    static const int order[] = {slModflow, slModpathZones, slModpathCodes, slMt3d,
                                slFemwater, slScatter, slMap, slMaterials};
    for (int kind : order) {
        if (!symbolLegendShown(kind)) continue;
        if (rendered && kind != slMap && kind != slMaterials) continue;
        if (kind == slMaterials && rendered && fringeOptions.displayFringes) continue;
        if (kind == slScatter)
            scDrawScatterSymbolLegend(x, &y);
        else if (kind == slMaterials)
            mlDrawMaterialLegend(x, &y);
        else if (kind == slModpathZones)
            mpDrawZoneLegend(x, &y);
        else if (kind == slModpathCodes)
            ptDrawCodeLegend(x, &y);
        else if (kind == slModflow)
            mfDrawBCLegend(x, &y);
        else if (kind == slFemwater)
            fwDrawBCLegend(x, &y);
        else if (kind == slMap)
            feDrawMapSymbolLegend(x, &y);
        else if (kind == slMt3d)
            mtDrawLegend(x, &y);
    }
}

// ---- Colour-ramp legends ---------------------------------------------------------------------------

// The borehole samples' legend is answered by the boreholes.
bool sampleLegendData(ColorLegendBox* box) {
    box->title[0] = '\0';
    return bhSampleLegendData(&box->minimum, &box->maximum, box->title, sizeof box->title);
}

void drawBox(ColorLegendBox* box) {
    box->exponent = dpiLegendNeedsExponent(box->minimum, box->maximum) ? 1 : 0;
    dpiDrawColorLegend(box);
}

bool scatterLegend(int module, ColorLegendBox* box) {
    const bool is3D = module == 11;
    const ScatterDisplayOptions& s = is3D ? scatter3DDisplay : scatter2DDisplay;
    const DataColorOptions& d = is3D ? dataColor3D : dataColor2D;
    if (!s.displayPointSymbols || !d.displayDataColors) return false;
    const char* title = nullptr;
    if (!scScatterActiveRange(module, &box->minimum, &box->maximum, &title)) return false;
    if (d.specifiedRange) {
        box->minimum = d.minimum;
        box->maximum = d.maximum;
    }
    std::snprintf(box->title, sizeof box->title, "%s", title ? title : "");
    return true;
}

void drawColorLegends(BYTE sampleRamp, BYTE isoSurfaces, BYTE contours, BYTE vectors, BYTE fringesXsect,
                      BYTE fringes, BYTE rendered, BYTE noFringeLegend) {
    ColorLegendBox box{};
    box.x = 10;
    box.y = 15;
    box.width = colorRampOptions.legendWidth;
    box.height = colorRampOptions.legendHeight;
    box.font = static_cast<int>(kLegendFont);
    box.textColor = backgroundColor == 1 ? 0 : 1;

    if (!rendered && sampleRamp && sampleLegendData(&box)) {
        if (boreholeDisplay.useSpecifiedRange) {
            box.minimum = boreholeDisplay.colorRangeMin;
            box.maximum = boreholeDisplay.colorRangeMax;
        }
        drawBox(&box);
    }
    if (!rendered && scatterLegend(11, &box)) drawBox(&box);
    if (!rendered && scatterLegend(8, &box)) drawBox(&box);

    int mode = -1;
    if (!rendered && (isoSurfaces || (contours && (contourOptions.colorOption == 1 || contourOptions.contouringMethod == 1))))
        mode = 0;
    else if (rendered &&
             (fringeOptions.displayFringes || (crossSectionOptions.displayFringes && fringesXsect) || fringes) &&
             shadingAlgorithm != 0 && !noFringeLegend)
        mode = 1;
    if (mode >= 0 && cnGetScalarLegend(&box.minimum, &box.maximum, box.title, sizeof box.title, &box.exponent,
                                       static_cast<BYTE>(mode)) &&
        std::strcmp(box.title, "__NONE__") != 0)
        dpiDrawColorLegend(&box);

    if (vectorOptions.varyColorWithMagnitude && ((!rendered && vectors) || (rendered && shadingAlgorithm != 0)) &&
        cnGetVectorLegend(&box.minimum, &box.maximum, box.title, sizeof box.title, &box.exponent))
        dpiDrawColorLegend(&box);

    if (ptIsColorRampOn() &&
        cnGetParticleLegend(&box.minimum, &box.maximum, box.title, sizeof box.title, &box.exponent))
        dpiDrawColorLegend(&box);
}

// Positive remainder semantics of the widening to whole steps.
double floorToStep(double v, double s) {
    const double r = std::fmod(v, s);
    if (r > 0.0) return v - r;
    if (r < 0.0) return v - r - s;
    return v;
}

double ceilToStep(double v, double s) {
    const double r = std::fmod(v, s);
    if (r > 0.0) return v - r + s;
    if (r < 0.0) return v - r;
    return v;
}

}  // namespace

bool dpiLegendNeedsExponent(double minimum, double maximum) {
    return (std::fabs(minimum) < 0.0001 && minimum != 0.0) || std::fabs(maximum) > 1000000.0;
}

void dpiDrawColorLegend(ColorLegendBox* legend) {
    const double minimum = legend->minimum, maximum = legend->maximum;
    if (maximum - minimum == 0.0 || !std::isfinite(maximum - minimum) || legend->height <= 0) return;
    const FontValue font = legend->font;
    int titleWidth = 0, ascent = 0, descent = 0;
    tkMeasureText(legend->title, fontOf(font), &titleWidth, &ascent, &descent);
    int most = legend->height / (ascent + descent + 5 > 0 ? ascent + descent + 5 : 1);
    if (most < 2) most = 2;
    const int fewest = most / 4;
    const int shift = plGetPowerOfTenShift(maximum - minimum);
    double step = 0.0;
    int count = 0;
    plComputeAxisTickSpacing(shift, maximum - minimum, fewest, most, &step, &count);
    // No nice step fits (a range the tick table cannot divide): one
    // interval over the whole range.
    if (!(step > 0.0)) step = std::fabs(maximum - minimum);
    const double lo = floorToStep(minimum, step);
    const double hi = ceilToStep(maximum, step);
    const int n = static_cast<int>((hi - lo) / step + 0.1);
    if (n <= 0 || !(hi > lo)) return;

    const int x = legend->x, height = legend->height, width = legend->width;
    drDrawTextInColor(legend->title, x, legend->y + ascent, font, 0, legend->textColor);
    const int top = legend->y + ascent + descent + 5;

    const int rows = drPixel((maximum - minimum) * height / (hi - lo));
    const int minimumRow = drPixel((hi - minimum) * height / (hi - lo));
    const int maximumRow = drPixel((hi - maximum) * height / (hi - lo));
    using Rgb = double[3];
    std::unique_ptr<Rgb[], void (*)(void*)> table(nullptr, std::free);
    const bool cube = rdGetRenderPaletteType() == 2;
    if (cube) {
        table.reset(static_cast<Rgb*>(std::malloc(sizeof(Rgb) * (rows + 1))));
        if (!table) {
            gnOutOfMemory("dpiDrawColorLegend");
            return;
        }
        dpSelectColorRamp(1);
        for (int k = rows; k >= 0; --k)
            rdGetRampColor(static_cast<double>(k) / (rows + 1), &table[k][0], &table[k][1], &table[k][2]);
        dpSelectColorRamp(2);
    }
    for (int offset = height; offset >= 0; --offset) {
        int k;  // index into the C + 1 colours
        double t;
        if (offset >= minimumRow) {
            k = 0;
            t = 0.0;
        } else if (offset < maximumRow) {
            k = rows;
            t = 1.0;
        } else {
            k = minimumRow - offset;
            if (k > rows) k = rows;
            t = static_cast<double>(k) / (rows + 1);
        }
        if (cube)
            rdSetColorRGB(table[k]);
        else
            rdSetRampColor(t);
        drDrawFilledRectangle(x, top + offset, width, 1);
    }

    rdSetColor(legend->textColor);
    drDrawRectangle(x, top, width + 1, height);

    const int precision = std::abs(plGetPowerOfTenShift(maximum - minimum) + 1);
    char format[32];
    std::snprintf(format, sizeof format, legend->exponent ? "%%-.%de" : "%%-0.%dlf", precision);
    int widest = 0;
    char label[64];
    for (int k = 0; k <= n; ++k) {
        const int row = top + drPixel(k * (static_cast<double>(height) / n));
        if (k > 0 && k < n) {
            rdMoveTo(x, row);
            rdLineTo(x + width, row);
        }
        std::snprintf(label, sizeof label, format, hi - k * step);
        drDrawTextInColor(label, x + width + 5, row + ascent / 2, font, 0, legend->textColor);
        const int w = tkGetTextWidth(label, fontOf(font));
        if (w > widest) widest = w;
    }
    const int used = width + widest + 5;
    legend->x += (used > titleWidth ? used : titleWidth) + 15;
}

void dpDrawLegends(BYTE sampleRamp, BYTE isoSurfaces, BYTE contours, BYTE vectors, BYTE fringesXsect, BYTE fringes,
                   BYTE rendered, BYTE noFringeLegend) {
    rdSetLineStyle(0, 1);
    drawSymbolLegends(rendered);
    if (colorRampOptions.displayLegend)
        drawColorLegends(sampleRamp, isoSurfaces, contours, vectors, fringesXsect, fringes, rendered,
                         noFringeLegend);
}

// ---- Orientation triad --------------------------------------------------------------------------------

namespace {

constexpr int kTriadVertices = 22;
constexpr int kTriadTriangles = 21;

// The model: origin, the three axis ends, and for each axis a hexagonal
// ring of six points at 0.75 around it; three segments and three cones of
// six faces.
struct TriadModel {
    Mpoint3 verts[kTriadVertices];
    TriListTriangle tris[kTriadTriangles];
    TriadModel() : verts(), tris() {
        verts[0] = {0, 0, 0};
        verts[1] = {1, 0, 0};
        verts[2] = {0, 1, 0};
        verts[3] = {0, 0, 1};
        static const double ring[6][2] = {{0, 0.075},       {0.065, 0.0375},   {0.065, -0.0375},
                                          {0, -0.075},      {-0.065, -0.0375}, {-0.065, 0.0375}};
        for (int axis = 0; axis < 3; ++axis) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (int i = 0; i < 6; ++i) {
                double p[3] = {0, 0, 0};
                p[axis] = 0.75;
                p[u] = ring[i][0];
                p[v] = ring[i][1];
                verts[4 + axis * 6 + i] = {p[0], p[1], p[2]};
            }
            TriListTriangle& s = tris[axis];
            s.vertex[0] = 0;
            s.vertex[1] = 1 + axis;
            s.vertex[2] = 1 + axis;
            s.kind = 4;
            for (int i = 0; i < 6; ++i) {
                TriListTriangle& t = tris[3 + axis * 6 + i];
                t.vertex[0] = 1 + axis;
                t.vertex[1] = 4 + axis * 6 + i;
                t.vertex[2] = 4 + axis * 6 + (i + 1) % 6;
                t.kind = 0;
                // Faces of one cone are neighbours across their side edges.
                t.neighbor[0] = 3 + axis * 6 + (i + 5) % 6 + 1;
                t.neighbor[2] = 3 + axis * 6 + (i + 1) % 6 + 1;
            }
        }
    }
};

const TriadModel& triadModel() {
    static const TriadModel model;
    return model;
}

}  // namespace

void dpDrawOrientationTriad(int window, int control, int erase) {
    if (!triadStyle.display) return;
    if (!vwView.viewMatrix) return;
    int savedWindow = 0, savedControl = -1;
    rdGetCurrentCanvas(&savedWindow, &savedControl);
    const bool other = savedWindow != window || savedControl != control;
    if (other) rdSelectCanvas(window, control);

    const double savedMagnification = vwView.zMagnification;
    vwView.zMagnification = 1.0;
    vwBuildViewMatrix();
    vwInvertViewMatrix();
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, window, control);

    const double length = std::fabs(vwScreenToWorldX(triadLength) - vwScreenToWorldX(0));
    double axis[3] = {length, 0.0, 0.0};
    double zero[3] = {0.0, 0.0, 0.0};
    vwUntransformPoint(axis);
    vwUntransformPoint(zero);
    const double S = std::sqrt((axis[0] - zero[0]) * (axis[0] - zero[0]) + (axis[1] - zero[1]) * (axis[1] - zero[1]) +
                               (axis[2] - zero[2]) * (axis[2] - zero[2]));

    double ox, oy;
    vwWorldToScreen(0.0, 0.0, 0.0, &ox, &oy);
    const double d = -0.065 * S;
    const double ends[3][3] = {{S, d, d}, {d, S, d}, {d, d, S}};
    double mx = ox, my = oy;
    for (const auto& e : ends) {
        double sx, sy;
        vwWorldToScreen(e[0], e[1], e[2], &sx, &sy);
        if (sx < mx) mx = sx;
        if (sy > my) my = sy;
    }
    const int ax = drPixel(std::fabs(std::trunc(mx) - ox)) + 15;
    const int ay = h - 15 - drPixel(std::fabs(std::trunc(my) - oy));
    double origin[3] = {vwScreenToWorldX(ax), vwScreenToWorldY(ay), (vwView.zMin + vwView.zMax) / 2.0};
    vwUntransformPoint(origin);

    const int color = erase ? backgroundColor : triadStyle.color;
    rdSetLineStyle(0, 1);
    const TriadModel& model = triadModel();
    Mpoint3 verts[kTriadVertices];
    TriListTriangle tris[kTriadTriangles];
    for (int i = 0; i < kTriadVertices; ++i)
        verts[i] = {origin[0] + S * model.verts[i].x, origin[1] + S * model.verts[i].y,
                    origin[2] + S * model.verts[i].z};
    std::memcpy(tris, model.tris, sizeof tris);
    TriList list{};
    list.ntris = kTriadTriangles;
    list.nverts = kTriadVertices;
    list.tris = tris;
    list.verts = verts;
    dpDrawTriList(&list, color, 0.0);

    double px = origin[0], py = origin[1], pz = origin[2];
    vwTransformXYZ(&px, &py, &pz);
    const double sox = px * vwView.xScale + vwView.xOffset, soy = py * vwView.yScale + vwView.yOffset;
    static const char* const names[3] = {"X", "Y", "Z"};
    for (int a = 0; a < 3; ++a) {
        double tip[3] = {origin[0], origin[1], origin[2]};
        tip[a] += S;
        vwTransformXYZ(&tip[0], &tip[1], &tip[2]);
        const double sx = tip[0] * vwView.xScale + vwView.xOffset;
        const double sy = tip[1] * vwView.yScale + vwView.yOffset;
        const int dx = (a != 2 && sx < sox) ? -10 : 5;
        const int dy = sy > soy ? 10 : -5;
        drDrawTextInColor(names[a], drPixel(sx) + dx, drPixel(sy) + dy, 1, 0, color);
    }
    rdFlush();
    vwView.zMagnification = savedMagnification;
    vwBuildViewMatrix();
    if (other) rdSelectCanvas(savedWindow, savedControl);
}
