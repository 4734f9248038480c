// The van Genuchten curve generator: moisture content, relative conductivity
// (Mualem) and water capacity against pressure head from the retention
// parameters of a soil texture or typed in, each thinned to points evenly
// spaced in its value, and given to the material on show in the FEMWATER
// material dialog.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "data/series/xy/xy_series.h"
#include "ui/series/xyplot/xy_plot.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

// Computes moisture content, relative conductivity and water capacity from the soil parameters
// kept in this shared struct, which the dialog's controls are bound to. Compute samples the
// formulas, thins each curve and adds it to lists that live only as long as the dialog. Accepting
// copies the last complete set of three into the FEMWATER lists, and the temporary lists are freed
// after that.
VanGenuchtenInputs mlVanGenuchtenInputs;

// The texture selection indexes this table directly, so moving a row changes which soil a choice
// gives. The generator clamps the index to 0 to 11, a range that has to follow the number of rows.
// Alpha is held per centimetre and scaled to the chosen length unit on use.
const VanGenuchtenTexture mlVanGenuchtenTextures[12] = {
    {"Clay (<60%)", 0.38, 0.068, 0.008, 1.09},  {"Clay loam", 0.41, 0.095, 0.019, 1.31},
    {"Loam", 0.43, 0.0778, 0.036, 1.56},        {"Loamy sand", 0.41, 0.057, 0.124, 2.28},
    {"Silt", 0.46, 0.034, 0.016, 1.37},         {"Silt loam", 0.45, 0.067, 0.02, 1.41},
    {"Silty clay", 0.36, 0.07, 0.005, 1.09},    {"Silty clay loam", 0.43, 0.089, 0.01, 1.23},
    {"Sand", 0.43, 0.045, 0.145, 2.68},         {"Sandy clay", 0.38, 0.1, 0.027, 1.23},
    {"Sandy clay loam", 0.39, 0.1, 0.059, 1.48}, {"Sandy loam", 0.41, 0.065, 0.075, 1.89},
};

namespace {

constexpr int kVanGenuchtenDialog = 80;
constexpr int kFemwaterDialog = 73;
// thinCurve reads this many entries from both of its input vectors without looking at their size,
// so they must be at least this long.
constexpr int kSamples = 5000;
constexpr int kComputeButton = 3;
constexpr int kMaterialName = 14;
constexpr int kUnitsGroup = 39;
constexpr int kSourceGroup = 43;
constexpr int kPresetRadio = 44;
constexpr int kManualRadio = 45;
constexpr int kTextureGroup = 46;

// Per curve: plot canvas, minimum and maximum labels, name suffix, the
// FEMWATER dialog's name label.
struct CurveOutput {
    int canvas, minLabel, maxLabel;
    const char* suffix;
    int femwaterLabel;
};
// The row index is shared: it also picks the sampled values, the temporary list, the FEMWATER list
// and the material's curve. The 35 that occurs twice in the last row names controls in two
// different windows.
constexpr CurveOutput kOutputs[3] = {
    {4, 27, 28, "_mc", 33},
    {5, 31, 32, "_rc", 34},
    {6, 35, 36, "_wc", 35},
};

// The hidden window test lets the generator run with no dialog open. The canvas stays selected
// afterwards, and the dialog deselects it on its way out.
void drawInCanvas(int canvas, TimeSeries* series) {
    if (!series || !tkIsWindowShown(kVanGenuchtenDialog)) return;
    drSelectCanvas(kVanGenuchtenDialog, canvas);
    xyDrawTimeSeries(series, 0);
}

// The points of one sampled curve at L evenly spaced levels of its value:
// per level the first rising and the first falling crossing, the ends
// replaced by the first and last samples, sorted by pressure head.
void thinCurve(const std::vector<double>& p, const std::vector<double>& v, double lo, double hi, int levels,
               std::vector<double>* xs, std::vector<double>* ys) {
    xs->clear();
    ys->clear();
    // Needs at least two levels, or this divides by zero. With lo 0.1, hi 0.5 and 5 levels the
    // step is 0.1 and the loop searches 0.1, 0.2, 0.3 and 0.4; hi itself is not searched.
    const double step = (hi - lo) / (levels - 1);
    double level = lo;
    for (int k = 0; k <= levels - 2; ++k) {
        if (k > 0) level += step;
        bool rising = false, falling = false;
        // The scan stops once the level has been crossed in both directions, so a level yields at
        // most two points, enough for a curve with a single peak.
        for (int j = 0; j + 1 < kSamples && !(rising && falling); ++j) {
            const double a = v[j], b = v[j + 1];
            const bool up = !rising && a <= level && level <= b;
            // The strict test against a keeps a flat pair lying on the level from counting as a
            // fall; it can only count as a rise.
            const bool down = !falling && b <= level && level < a;
            if (!up && !down) continue;
            (up ? rising : falling) = true;
            // A flat pair at the level holds it at both ends: the first
            // sample's head, not 0/0.
            const double w = b == a ? 1.0 : (b - level) / (b - a);
            // Linear interpolation between the two samples: for a = 0.2, b = 0.4 and a level of
            // 0.25, w is 0.75, so the head lies a quarter of the way from p[j] to p[j + 1].
            xs->push_back(w * p[j] + (1.0 - w) * p[j + 1]);
            ys->push_back(level);
        }
    }
    if (xs->empty()) {
        xs->push_back(p[0]);
        ys->push_back(v[0]);
    }
    // Points are still in level order here, so front and back are the first and last crossings
    // found, not the outermost heads. Overwriting them with the end samples makes the curve span
    // the whole sampled range once it is sorted.
    xs->front() = p[0];
    ys->front() = v[0];
    // With a single point, front and back are the same element, so the last sample is appended
    // instead of overwriting the first.
    if (xs->size() == 1) {
        xs->push_back(p[kSamples - 1]);
        ys->push_back(v[kSamples - 1]);
    } else {
        xs->back() = p[kSamples - 1];
        ys->back() = v[kSamples - 1];
    }
    mliSortCurvePoints(ys->data(), xs->data(), static_cast<int>(xs->size()));
}

// Derives start, increment and growth for each axis from the points, then adds the series with no
// delta display, no repeat, a cycle start of 1.0 and four decimals on both axes. A null result
// means nothing was added.
TimeSeries* addCurve(TimeSeriesList* list, const double* x, const double* y, int count, const char* name) {
    double x0 = 0, dx = 0, gx = 0, y0 = 0, dy = 0, gy = 0;
    xyDeriveGeneration(x, count, &x0, &dx, &gx);
    xyDeriveGeneration(y, count, &y0, &dy, &gy);
    return xyAddTimeSeries(list, x, y, count, name, 0, x0, dx, gx, 0, y0, dy, gy, 0, 1.0, xyNextSeriesId, 4, 4);
}

// Source 1 means typed parameters and enables the edits; any other value enables the texture
// choice instead. The height and percent change edits serve both sources and are left alone.
void applySourceEnabling() {
    const bool manual = mlVanGenuchtenInputs.source == 1;
    tkSetControlEnabled(kVanGenuchtenDialog, kTextureGroup, !manual);
    for (int id : {8, 9, 10, 11, 17, 18, 19, 20}) tkSetControlEnabled(kVanGenuchtenDialog, id, manual);
}

void bindInputs() {
    VanGenuchtenInputs& in = mlVanGenuchtenInputs;
    tkBindSelection(kVanGenuchtenDialog, kUnitsGroup, &in.units);
    tkBindSelection(kVanGenuchtenDialog, kSourceGroup, &in.source);
    tkBindSelection(kVanGenuchtenDialog, kTextureGroup, &in.texture);
    // The lower limits keep height, alpha and n above zero, and the percent limits give between 4
    // and 1000 levels. They still allow equal water contents or an n of 1, which the generator
    // refuses itself.
    const struct {
        int id;
        double* value;
        double lo, hi;
    } edits[] = {
        {7, &in.height, 0.0001, 1e37}, {8, &in.thetaS, 0.0001, 1.0}, {9, &in.thetaR, 0.0001, 1.0},
        {10, &in.alpha, 0.0001, 1e37}, {11, &in.n, 0.0001, 1e37},    {12, &in.percentChange, 0.1, 25.0},
    };
    for (const auto& e : edits) {
        tkSetRealLimits(kVanGenuchtenDialog, e.id, e.lo, e.hi);
        tkBindReal(kVanGenuchtenDialog, e.id, e.value, 4);
    }
}

}  // namespace

// Rounds to the nearest count: 3 percent gives 33 levels and 8 percent gives 13. The argument must
// not be zero, since the infinite quotient has no int value.
int mliCurveLevelCount(double percentChange) { return static_cast<int>(100.0 / percentChange + 0.5); }

// Selection sort by ascending x that carries y along. Among equal x values the later one is taken
// first, so ties do not keep their order.
void mliSortCurvePoints(double* y, double* x, int count) {
    for (int i = 0; i + 1 < count; ++i) {
        int k = i;
        for (int j = i + 1; j < count; ++j)
            if (x[j] <= x[k]) k = j;
        std::swap(x[i], x[k]);
        std::swap(y[i], y[k]);
    }
}

// Returns true only when all three curves were added to the caller's lists. The parameter checks
// fail before anything is added, but a failed add leaves the earlier curves in their lists and in
// the output array, so callers should use that array only on success.
bool mliGenerateVanGenuchtenCurves(int units, int source, int texture, double thetaS, double thetaR, double alpha,
                                   double n, double height, double percentChange, TimeSeriesList* const lists[3],
                                   TimeSeries* curves[3]) {
    if (source == 0) {
        const VanGenuchtenTexture& t = mlVanGenuchtenTextures[std::clamp(texture, 0, 11)];
        thetaS = t.thetaS, thetaR = t.thetaR, n = t.n;
        // Loam's 0.036 becomes about 1.097 for units 0, at 30.48 centimetres to the foot, and 3.6
        // for units 1. A typed alpha is not scaled and must already fit the unit of the height.
        alpha = t.alpha * (units == 0 ? 30.48 : units == 1 ? 100.0 : 1.0);
    }
    char text[160];
    // Both would divide by zero in the formulas.
    if (thetaS == thetaR) {
        std::snprintf(text, sizeof text,
                      "The saturated water content (%g) equals the residual water content: no curves can be computed.",
                      thetaS);
        gnMessage(mkWarning, text);
        return false;
    }
    if (n == 1.0) {
        gnMessage(mkWarning, "A van Genuchten beta of 1 gives no curves: it must differ from 1.");
        return false;
    }
    const double m = 1.0 - 1.0 / n;
    const double d = thetaS - thetaR;
    const double step = height / (kSamples - 1);
    std::vector<double> p(kSamples), values[3];
    for (auto& v : values) v.resize(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        // Runs from the full height down to the water table. Rounding may leave the last h
        // slightly below zero, and the saturated values set next then stand.
        const double h = height - i * step;
        double theta = thetaS, s = 1.0, c = 0.0;
        if (h >= 0) {
            theta = thetaR + d / std::pow(1.0 + std::pow(alpha * h, n), m);
            // This equals 1 / (1 + (alpha * h)^n). For loam at alpha * h = 1, m is about 0.359,
            // theta about 0.352 and s 0.5.
            s = std::pow((theta - thetaR) / d, 1.0 / m);
            // S cannot exceed 1; rounding near the water table must not
            // make 1 - S a negative base.
            c = (n - 1.0) * std::pow(std::max(0.0, 1.0 - s), m) * s * alpha * d;
        }
        // Relative conductivity, which is 1 at saturation when m is positive. In the loam case
        // with s = 0.5 it is about 0.043.
        const double k = std::sqrt((theta - thetaR) / d) * std::pow(1.0 - std::pow(std::max(0.0, 1.0 - s), m), 2.0);
        // The negated height makes pressure head climb from -height to about 0 as i grows.
        p[i] = -h;
        values[0][i] = theta;
        values[1][i] = k;
        values[2][i] = c;
        // Testing every sample here keeps NaN and infinity out of the minimum and maximum search
        // and out of the lists.
        if (!std::isfinite(theta) || !std::isfinite(k) || !std::isfinite(c)) {
            std::snprintf(text, sizeof text,
                          "The parameters give no finite curve value at a height of %g: no curves are computed.", h);
            gnMessage(mkWarning, text);
            return false;
        }
    }
    // A percent change of 100 would give one level; thinCurve needs two for its step.
    const int levels = std::max(2, mliCurveLevelCount(percentChange));
    // Without a current material the curves are named by their suffix alone, such as "_mc".
    const std::string base = mlDialogCurrentMaterial ? mlDialogCurrentMaterial->name : "";
    std::vector<double> xs, ys;
    for (int k = 0; k < 3; ++k) {
        const auto [lo, hi] = std::minmax_element(values[k].begin(), values[k].end());
        if (tkIsWindowShown(kVanGenuchtenDialog)) {
            std::snprintf(text, sizeof text, "%1.4f", *lo);
            tkSetLabel(kVanGenuchtenDialog, kOutputs[k].minLabel, text);
            std::snprintf(text, sizeof text, "%1.4f", *hi);
            tkSetLabel(kVanGenuchtenDialog, kOutputs[k].maxLabel, text);
        }
        thinCurve(p, values[k], *lo, *hi, levels, &xs, &ys);
        curves[k] = addCurve(lists[k], xs.data(), ys.data(), static_cast<int>(xs.size()),
                             (base + kOutputs[k].suffix).c_str());
        if (!curves[k]) return false;
        xyComputeTimeSeriesPlotRange(curves[k], 0);
        drawInCanvas(kOutputs[k].canvas, curves[k]);
    }
    return true;
}

bool mlVanGenuchtenCurveDialog() {
    TimeSeriesList* temporary[3] = {};
    for (auto& list : temporary) list = xyNewTimeSeriesList(1, 5);
    Material* material = mlDialogCurrentMaterial;
    TimeSeries* computed[3] = {};
    bool accepted = false;
    // If a list could not be made the dialog is never opened; control falls through to the cleanup
    // and the result is false.
    if (temporary[0] && temporary[1] && temporary[2]) {
        tkFindWindow(kVanGenuchtenDialog, 1, 1);
        bindInputs();
        tkSetLabel(kVanGenuchtenDialog, kMaterialName, material ? material->name : "");
        applySourceEnabling();
        accepted = tkRunDialog(kVanGenuchtenDialog, [&](int code) {
            switch (code) {
                case kSourceGroup:
                case kPresetRadio:
                case kManualRadio: {
                    std::int32_t source = mlVanGenuchtenInputs.source;
                    tkGetSelection(kVanGenuchtenDialog, kSourceGroup, &source);
                    // A click on either radio button decides the source by its own code; the value
                    // read from the group counts only when the group itself reports the change.
                    mlVanGenuchtenInputs.source = code == kPresetRadio ? 0 : code == kManualRadio ? 1 : source;
                    applySourceEnabling();
                    break;
                }
                case kComputeButton: {
                    const VanGenuchtenInputs& in = mlVanGenuchtenInputs;
                    // Results go to a separate array first, so a failed Compute leaves the last
                    // complete set for redrawing and accepting. Curves from earlier runs stay in
                    // the temporary lists until those are freed.
                    TimeSeries* fresh[3] = {};
                    if (mliGenerateVanGenuchtenCurves(in.units, in.source, in.texture, in.thetaS, in.thetaR, in.alpha,
                                                      in.n, in.height, in.percentChange, temporary, fresh))
                        std::copy(fresh, fresh + 3, computed);
                    break;
                }
                case EV_DIALOG_REDRAW:
                    for (int k = 0; k < 3; ++k) drawInCanvas(kOutputs[k].canvas, computed[k]);
                    break;
                default: break;
            }
        });
    }
    bool given = false;
    // Accepting without one successful Compute gives nothing and returns false.
    if (accepted && computed[0] && computed[1] && computed[2]) {
        for (int k = 0; k < 3; ++k) {
            TimeSeriesList* list = mliFemwaterCurveList(k);
            if (!list) {
                gnMessage(mkWarning, "The FEMWATER curve lists do not exist: no FEMWATER model is set up.");
                break;
            }
            const TimeSeries* s = computed[k];
            // A new series is made in the FEMWATER list because the computed one goes away with
            // its temporary list below.
            TimeSeries* added = xyAddTimeSeries(list, s->x, s->y, s->count, s->name, s->xDeltaDisplay, s->xBegin,
                                                s->xIncrement, s->xGrowth, s->yDeltaDisplay, s->yBegin, s->yIncrement,
                                                s->yGrowth, s->repeat, s->cycleStart, xyNextSeriesId, s->xDecimals,
                                                s->yDecimals);
            // Curves given before a failure are kept, and the dialog still returns true for them.
            if (!added) break;
            list->current = added;
            if (material) mliMaterialCurve(material, k) = added;
            if (tkIsWindowShown(kFemwaterDialog)) tkSetLabel(kFemwaterDialog, kOutputs[k].femwaterLabel, added->name);
            given = true;
        }
        if (given && tkIsWindowShown(kFemwaterDialog)) tkSetLabel(kFemwaterDialog, 2, "Close");
    }
    // Drawing left a canvas of this window selected, so the selection is moved off before the
    // window closes.
    drSelectCanvas(0, -1);
    tkCloseWindow(kVanGenuchtenDialog);
    for (auto& list : temporary)
        if (list) xyFreeTimeSeriesList(list);
    if (given && tkIsWindowShown(kFemwaterDialog)) mliDrawMaterialCurves(material);
    return given;
}
