// The time and particle rulers of the Particles/Paths dialog: their axis,
// ticks and two rows of labels, the highlighted range drawn in
// exclusive-or so that it can be moved by drawing it again, the value
// under the mouse, and the distinct times of a time-series set that a
// click on its time ruler snaps to.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/models/modpath/particles/particle_set.h"
#include "ui/models/modpath/particles/particles_dialog.h"
#include "render/axes/plot_axes_ticks.h"
#include "render/style/display_style.h"
#include "ui/select/marks/markers.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"

std::vector<double> ptSeriesTimes;
int ptSeriesTimeCount = 0;

namespace {

constexpr double kSameTime = 0.001;
// The tick spacing asks for 2 to 20 ticks; a particle ruler's first step
// may add one. Anything beyond this is a rounding runaway, not a tick.
constexpr int kMostTicks = 64;
constexpr FontValue kRulerFont = 2;

// The highlighted range last drawn, shared by both rulers.
struct RangeBar {
    int ruler = 0;
    int x = 0, y = 0, width = 0, height = 0;
} lastBar;

// A pixel position, safe for any double: NaN and far-off values stay far
// off the canvas instead of overflowing the conversion.
int pixel(double v) {
    if (!(v > -1e6)) return -1000000;
    if (v > 1e6) return 1000000;
    return static_cast<int>(std::floor(v + 0.5));
}

int third(int h) { return pixel(h / 3.0); }
int margin(int w) { return pixel(0.05 * w); }

bool rulerRange(const ParticleSet* set, int ruler, double* lo, double* hi) {
    if (ruler == kPtTimeRuler) {
        *lo = set->minTime;
        *hi = set->maxTime;
    } else {
        *lo = 1.0;
        *hi = set->pathCount;
    }
    return std::isfinite(*lo) && std::isfinite(*hi) && *hi - *lo > 0.0;
}

int columnOf(double v, double lo, double hi, int w, int m) { return pixel((v - lo) / (hi - lo) * (w - 2 * m) + m); }

// Ticks by a round step: every value from lo while it lies within hi.
void stepTicks(bool particles, double lo, double hi, int w, int m, PtRulerLayout& out,
               std::vector<std::pair<int, std::string>>& labelled) {
    const double span = hi - lo;
    double step = 0.0;
    int count = 0;
    plComputeAxisTickSpacing(plGetPowerOfTenShift(span), span, 2, 20, &step, &count);
    if (!(step > 0.0) || !std::isfinite(step)) return;
    if (particles && step < 1.0) step = 1.0;
    const double tolerance = span * 1e-9;
    double previous = lo;
    double v = lo;
    for (int i = 0; i < kMostTicks && v <= hi + tolerance; ++i) {
        const int x = columnOf(v, lo, hi, w, m);
        out.ticks.push_back({x, true});
        if (i > 0) out.ticks.push_back({columnOf((previous + v) / 2.0, lo, hi, w, m), false});
        char text[64];
        if (particles)
            std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
        else
            std::snprintf(text, sizeof text, "%.1f", v);
        labelled.emplace_back(x, text);
        previous = v;
        // Path numbers count from 1: the ticks fall on 1, step, 2 step, ...
        v = (particles && step > 1.0 && i == 0) ? lo + step - 1.0 : v + step;
    }
}

// The labels on two rows: a label is drawn only where it clears the last
// label of its row, and the turn passes to the other row only when it is.
void placeLabels(const std::vector<std::pair<int, std::string>>& labelled, int h, PtRulerLayout& out) {
    const int space = tkGetTextWidth(" ", reinterpret_cast<const void*>(kRulerFont));
    const int upperY = third(h) - 3;
    const int lowerY = h - third(h) + 12;
    int upperRight = 0, lowerRight = 0;
    bool upper = true;
    bool first = true;
    for (const auto& [x, text] : labelled) {
        const int width = tkGetTextWidth(text.c_str(), reinterpret_cast<const void*>(kRulerFont));
        const int left = x - width / 2;
        const int right = left + width;
        if (upper) {
            if (!first && !(left - space > upperRight)) continue;
            out.labels.push_back({text, x, upperY});
            upperRight = right;
            upper = false;
        } else {
            if (x < upperRight || !(left - space > lowerRight)) continue;
            out.labels.push_back({text, x, lowerY});
            lowerRight = right;
            upper = true;
        }
        first = false;
    }
}

void restoreCanvas(int window, int control) { drSelectCanvas(window, control); }

}  // namespace

// ---- Distinct times ---------------------------------------------------------------------

int ptiCollectSeriesTimes() {
    ptSeriesTimes.clear();
    ptSeriesTimes.reserve(10);
    const ParticleSet* set = ptCurrentSet;
    const ParticleData* data = set ? set->data : nullptr;
    if (data && data->paths) {
        for (int i = 0; i < data->pathCount; ++i) {
            const ParticlePath& path = data->paths[i];
            if (!path.times) continue;
            for (int j = 0; j < path.pointCount; ++j) {
                if (!ptPointFilled(path, j)) continue;
                const double t = path.times[j];
                // A time that is not a number would never match and add
                // itself once per point.
                if (!std::isfinite(t)) continue;
                const bool known = std::any_of(ptSeriesTimes.begin(), ptSeriesTimes.end(),
                                               [t](double u) { return std::fabs(u - t) < kSameTime; });
                if (!known) ptSeriesTimes.push_back(t);
            }
        }
    }
    // Snapping and tick placement walk the times in order; a set whose first
    // particle starts late lists them out of order as they are met.
    std::sort(ptSeriesTimes.begin(), ptSeriesTimes.end());
    ptSeriesTimes.shrink_to_fit();
    ptSeriesTimeCount = static_cast<int>(ptSeriesTimes.size());
    return ptSeriesTimeCount;
}

// ---- Layout -----------------------------------------------------------------------------

PtRulerLayout ptiLayoutRuler(const ParticleSet* set, int ruler, int width, int height) {
    PtRulerLayout out;
    if (!set || width <= 0 || height <= 0) return out;
    const bool valid = rulerRange(set, ruler, &out.lo, &out.hi);
    const bool timeRuler = ruler == kPtTimeRuler;
    // An endpoint set has two times per particle, not a span to choose from.
    if (!valid || (timeRuler && set->type == ptEndpointSet)) return out;
    out.showsRange = true;
    const int m = margin(width);
    std::vector<std::pair<int, std::string>> labelled;
    if (timeRuler && set->type == ptTimeSeriesSet) {
        const int n = std::min<int>(ptSeriesTimeCount, static_cast<int>(ptSeriesTimes.size()));
        const int k = n < 16 ? 1 : n / 15;
        for (int i = 0; i < n; i += k) {
            const int x = pixel((ptSeriesTimes[i] - ptSeriesTimes[0]) / (out.hi - out.lo) * (width - 2 * m) + m);
            out.ticks.push_back({x, true});
            char text[64];
            std::snprintf(text, sizeof text, "%.1f", ptSeriesTimes[i]);
            labelled.emplace_back(x, text);
        }
    } else {
        stepTicks(!timeRuler, out.lo, out.hi, width, m, out, labelled);
    }
    placeLabels(labelled, height, out);
    return out;
}

// ---- Drawing ----------------------------------------------------------------------------

void ptiDrawRuler(int ruler, int setIndex) {
    (void)setIndex;  // the set stays whatever its ruler shows
    int keptWindow = 0, keptControl = -1;
    drGetCurrentCanvas(&keptWindow, &keptControl);
    drSelectCanvas(kPtDialog, ruler);
    drClearCanvas();
    if (lastBar.ruler == ruler) lastBar.width = 0;
    int w = 0, h = 0;
    drGetWindowCanvasSize(&w, &h, kPtDialog, ruler);
    const ParticleSet* set = ptCurrentSet;
    if (!set || w <= 0 || h <= 0) {
        restoreCanvas(keptWindow, keptControl);
        return;
    }
    const int m = margin(w);
    drSetColor(1);
    drSetLineStyle(0, 1);
    drMoveTo(m, pixel(0.5 * h));
    drLineTo(w - m, pixel(0.5 * h));

    const PtRulerLayout layout = ptiLayoutRuler(set, ruler, w, h);
    for (const PtRulerTick& t : layout.ticks) {
        if (t.major) {
            drMoveTo(t.x, h - third(h));
            drLineTo(t.x, third(h));
        } else {
            drMoveTo(t.x, pixel(0.4 * h));
            drLineTo(t.x, h - pixel(0.4 * h));
        }
    }
    for (const PtRulerLabel& l : layout.labels) drDrawTextInColor(l.text.c_str(), l.x, l.y, kRulerFont, 1, 1);

    if (layout.showsRange) {
        double from = 0.0, to = 0.0;
        ptiRulerRangeValues(ruler, &from, &to);
        ptiDrawRangeBar(0, ruler, from, to, layout.lo, layout.hi);
    }
    restoreCanvas(keptWindow, keptControl);
}

void ptiDrawRangeBar(int erase, int ruler, double from, double to, double lo, double hi) {
    const ParticleSet* set = ptCurrentSet;
    if (ruler == kPtTimeRuler && set && set->type == ptEndpointSet) return;
    if (!(hi - lo >= 0.00001) || !std::isfinite(hi - lo)) return;
    int keptWindow = 0, keptControl = -1;
    drGetCurrentCanvas(&keptWindow, &keptControl);
    drSelectCanvas(kPtDialog, ruler);
    dpApplyDisplayStyle(&seMarkerStyle);
    drSetDrawMode(1);
    // The bar remembered from the other ruler is not on this canvas.
    if (erase && lastBar.width > 0 && lastBar.ruler == ruler)
        drDrawFilledRectangle(lastBar.x, lastBar.y, lastBar.width, lastBar.height);

    int w = 0, h = 0;
    drGetWindowCanvasSize(&w, &h, kPtDialog, ruler);
    const int m = margin(w);
    int x0 = columnOf(from, lo, hi, w, m);
    int width = pixel((to - lo) / (hi - lo) * (w - 2 * m) + m + 1.5 - x0);
    const int y = third(h);
    const int height = h - 2 * third(h) + 1;
    if (width > 0) {
        if (x0 < m) x0 = m;
        if (x0 + width > w - m) width = w - m - x0;
        if (width > 0) drDrawFilledRectangle(x0, y, width, height);
    }
    lastBar = RangeBar{ruler, x0, y, width, height};
    drSetColor(1);
    drSetDrawMode(0);
    restoreCanvas(keptWindow, keptControl);
}

void ptiLastRangeBar(int* ruler, int* x, int* y, int* width, int* height) {
    if (ruler) *ruler = lastBar.ruler;
    if (x) *x = lastBar.x;
    if (y) *y = lastBar.y;
    if (width) *width = lastBar.width;
    if (height) *height = lastBar.height;
}

double ptiRulerValueAt(int width, double lo, double hi, int x) {
    const double e = 0.05 * width;
    const double denominator = width - 2.0 * e + 0.5;
    if (!(denominator > 0.0)) return lo;
    const double t = (x - (e + 0.5)) / denominator;
    const double v = lo + (hi - lo) * t;
    if (!(v > lo)) return lo;
    if (v > hi) return hi;
    return v;
}

double ptiRulerPositionToValue(int ruler, double lo, double hi, int x) {
    int w = 0, h = 0;
    drGetWindowCanvasSize(&w, &h, kPtDialog, ruler);
    return ptiRulerValueAt(w, lo, hi, x);
}

void ptiClearRangeBars() {
    int keptWindow = 0, keptControl = -1;
    drGetCurrentCanvas(&keptWindow, &keptControl);
    for (int ruler : {kPtTimeRuler, kPtParticleRuler}) {
        drSelectCanvas(kPtDialog, ruler);
        drSetWindowBackground(backgroundColor, kPtDialog, ruler);
        drClearCanvas();
    }
    lastBar = RangeBar{};
    restoreCanvas(keptWindow, keptControl);
}
