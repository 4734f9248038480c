// The DXF colour numbers, the arbitrary-axis rule and the layers' display
// styles.
#include <cmath>
#include <climits>

#include "foundation/geom3d.h"
#include "data/map/dxf/dxf.h"
#include "data/map/dxf/dxf_internal.h"
#include "foundation/palette.h"

namespace {

void cross(const double* a, const double* b, double* c) {
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

void unit(double* v) {
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0.0)
        for (int i = 0; i < 3; ++i) v[i] /= l;
}

int truncated(double v) {
    if (!(v > INT_MIN && v < INT_MAX)) return v > 0 ? INT_MAX : (v < 0 ? INT_MIN : 0);
    return static_cast<int>(v);
}

}  // namespace

void dxComputeArbitraryAxes(const double extrusion[3], double xAxis[3], double yAxis[3]) {
    static const double wy[3] = {0.0, 1.0, 0.0}, wz[3] = {0.0, 0.0, 1.0};
    const double n[3] = {extrusion[0], extrusion[1], extrusion[2]};
    if (std::fabs(n[0]) < 1.0 / 64.0 && std::fabs(n[1]) < 1.0 / 64.0)
        cross(wy, n, xAxis);
    else
        cross(wz, n, xAxis);
    unit(xAxis);
    cross(n, xAxis, yAxis);
    unit(yAxis);
}

void dxiGetAxesMatrix(const double xAxis[3], const double yAxis[3], const double extrusion[3], Mtx4x4 m) {
    for (int r = 0; r < 3; ++r) {
        m[r][0] = xAxis[r];
        m[r][1] = yAxis[r];
        m[r][2] = extrusion[r];
        m[r][3] = 0.0;
    }
    m[3][0] = m[3][1] = m[3][2] = 0.0;
    m[3][3] = 1.0;
}

void dxiDXFColorToRgb(int n, bool realHue, double rgb[3]) {
    double h = 0.0, s = 0.0, v = 0.0;
    if (n <= 0) {
        v = 0.0;
    } else if (n <= 6) {
        h = (n - 1) * 60.0, s = 1.0, v = 1.0;
    } else if (n == 7) {
        v = 1.0;
    } else if (n == 8) {
        v = 0.33;
    } else if (n == 9) {
        v = 0.67;
    } else if (n < 250) {
        const int r = n % 10;
        h = realHue ? 15.0 * (n / 10.0 - 1.0) : (n / 10 - 1) * 15.0;
        s = r % 2 == 0 ? 1.0 : 0.5;
        v = 1.0 - (r / 2) * 0.2;
    } else {
        static const double kGreys[5] = {0.16, 0.33, 0.5, 0.67, 0.84};
        const int r = n % 10;
        v = r < 5 ? kGreys[r] : 1.0;
    }
    gmConvertHsvToRgb(h, s, v, rgb);
}

int dxiMapDXFColor(int n) {
    double rgb[3];
    dxiDXFColorToRgb(n, false, rgb);
    int index = gnGetNearestPaletteColor(rgb[0], rgb[1], rgb[2]);
    // Near-white colours darken until they leave the palette's white.
    // The bound keeps a palette whose white is nearest to everything from
    // holding the loop for ever.
    for (int i = 0; i < 100 && index == 0 && rgb[0] + rgb[1] + rgb[2] < 2.8; ++i) {
        for (double& c : rgb) c *= 0.9;
        index = gnGetNearestPaletteColor(rgb[0], rgb[1], rgb[2]);
    }
    return index;
}

namespace {

// The first record of the list on the layer, or null.
template <class R>
const R* firstOnLayer(const R* r, int layer) {
    for (; r; r = r->next)
        if (r->layer == layer) return r;
    return nullptr;
}

template <class R>
void seedLineStyle(DisplayStyle* st, const R* r) {
    if (r) {
        st->display = 1;
        dpSetDisplayStyle(st, dsLine, dxiMapDXFColor(r->color), r->lineType, truncated(r->thickness), 0);
    } else {
        st->display = 0;
        dpSetDisplayStyle(st, dsLine, -1, 0, 1, 0);
    }
}

}  // namespace

void dxiSetUpLayerDisplayStyles() {
    const DxfLists empty{};
    const DxfLists& d = dxfDrawing ? *dxfDrawing : empty;
    for (int i = 0; i < dxfLayerCount; ++i) {
        DxfLayer& l = dxfLayers[i];
        l.colorMode = dxcOriginalColors;
        DisplayStyle* st = l.styles;
        if (const DxfPoint* p = firstOnLayer(d.points, i)) {
            st[dxsPoints].display = 1;
            dpSetDisplayStyle(&st[dxsPoints], dsPoint, dxiMapDXFColor(p->color), 0, truncated(p->thickness), 0);
        } else {
            st[dxsPoints].display = 0;
            dpSetDisplayStyle(&st[dxsPoints], dsPoint, -1, 0, 1, 0);
        }
        seedLineStyle(&st[dxsLines], firstOnLayer(d.lines, i));
        seedLineStyle(&st[dxsCircles], firstOnLayer(d.circles, i));
        seedLineStyle(&st[dxsArcs], firstOnLayer(d.arcs, i));
        seedLineStyle(&st[dxsTraces], firstOnLayer(d.traces, i));
        seedLineStyle(&st[dxsSolids], firstOnLayer(d.solids, i));
        seedLineStyle(&st[dxsInserts], firstOnLayer(d.inserts, i));
        seedLineStyle(&st[dxsPolylines], firstOnLayer(d.polylines, i));
        seedLineStyle(&st[dxsFaces], firstOnLayer(d.faces, i));
        if (const DxfText* t = firstOnLayer(d.texts, i)) {
            st[dxsTexts].display = 1;
            dpSetDisplayStyle(&st[dxsTexts], dsText, dxiMapDXFColor(t->color), t->lineType ? t->lineType : 2, 0, 1);
        } else {
            st[dxsTexts].display = 0;
            dpSetDisplayStyle(&st[dxsTexts], dsText, -1, 2, 0, 1);
        }
        st[dxsDimensions].display = 0;
        dpSetDisplayStyle(&st[dxsDimensions], dsText, -1, 2, 0, 1);
    }
}
