/*
 * Draws a calibration target beside an observation point: a frame sized by the measurement's
 * reference width against its coverage's mean, and a bar showing the computed value's error in
 * units of that width. The measurement is that of the coverage's active type, and a point without
 * an observed one gets no target. Between obBeginTargetDrawing and obEndTargetDrawing the shared
 * obiTargets keeps the means and one value scope, so a coverage's points are swept once for many
 * targets. Outside such a pair drawing still works, but the mean is summed anew for each size.
 */
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/series/observation/observation.h"
#include "data/series/observation_options.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "ui/series/observation/observation_curves.h"
#include "work/series/observation/computed_values.h"

namespace {

// While a target drawing is open: the computed values' scope and each
// coverage's mean reference width.
struct TargetDrawing {
    // Counts nested drawings; the means and the scope live from the first begin to the matching
    // last end.
    int depth = 0;
    std::unique_ptr<ObValueScope> values;
    std::unordered_map<const Coverage*, double> means;
};
TargetDrawing obiTargets;

const ObservationMeasurement* currentMeasurement(const FeaturePoint* point) {
    const Coverage* c = point ? point->coverage : nullptr;
    const ObservationSettings* s = c ? c->observationSettings : nullptr;
    const ObservationAtts* obs = point && point->nodeData ? point->nodeData->atts.observation : nullptr;
    if (!s || !obs || !obs->measurements) return nullptr;
    // The active type indexes the point's measurements, which may be fewer than the coverage's
    // types, so the range is checked before the entry is read.
    const int m = s->activeType;
    if (m < 0 || m >= obs->measurementCount || !obs->measurements[m].observed) return nullptr;
    return &obs->measurements[m];
}

double referenceWidth(const ObservationMeasurement& m) {
    // With statistic 1 a standard deviation of 1.5 gives a width of 3; otherwise the interval is
    // used as it stands.
    return obDisplayOptions.targetStat == 1 ? 2.0 * m.standardDeviation : m.interval;
}

double coverageMean(const Coverage* c) {
    if (obiTargets.depth > 0) {
        auto found = obiTargets.means.find(c);
        if (found != obiTargets.means.end()) return found->second;
    }
    double sum = 0.0;
    int n = 0;
    std::vector<const FeaturePoint*> observed;
    for (const FeaturePoint* p = c->points.head; p; p = p->next) {
        if (const ObservationMeasurement* m = currentMeasurement(p)) {
            sum += referenceWidth(*m);
            ++n;
            observed.push_back(p);
        }
    }
    const double mean = n > 0 ? sum / n : 0.0;
    if (obiTargets.depth > 0) {
        // A mean of 0 is kept as well, so a coverage without observed points is not swept again. A
        // changed measurement does not reach a kept mean until the outermost drawing ends.
        obiTargets.means[c] = mean;
        // The coverage's targets follow: their points are found in one sweep.
        obPrelocatePoints(std::move(observed));
    }
    return mean;
}

void line(double x1, double y1, double x2, double y2) {
    rdMoveTo(x1, y1);
    rdLineTo(x2, y2);
}

}  // namespace

void obBeginTargetDrawing() {
    if (obiTargets.depth++ == 0) {
        obiTargets.values = std::make_unique<ObValueScope>();
        obiTargets.means.clear();
    }
}

void obEndTargetDrawing() {
    // An end without a begin is ignored, which keeps the depth from going negative.
    if (obiTargets.depth == 0) return;
    if (--obiTargets.depth == 0) {
        obiTargets.values.reset();
        obiTargets.means.clear();
    }
}

double obiTargetSizeFactor(const FeaturePoint* point) {
    const ObservationMeasurement* m = currentMeasurement(point);
    if (!m) return 0.0;
    const double mean = coverageMean(point->coverage);
    // Widths of 2 and 6 have a mean of 4 and give factors of 0.5 and 1.5. A mean of 0 gives 0
    // instead of a division by zero.
    return mean == 0.0 ? 0.0 : referenceWidth(*m) / mean;
}

void obDrawCalibrationTarget(const FeaturePoint* point) {
    const ObservationMeasurement* m = currentMeasurement(point);
    if (!m) return;
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(point->x, point->y, point->z, &sx, &sy);
    const double scale = obDisplayOptions.targetScale;
    const double r = 4.0 * scale;
    // The right edge, cx + r, stays 5 pixels left of the point at whatever scale.
    const double cx = sx - (r + 5.0);
    const double h = 20.0 * scale * obiTargetSizeFactor(point);

    rdSetColor(1);
    rdSetLineStyle(0, 1);
    line(cx - r, sy - h, cx + r, sy - h);
    line(cx - r, sy + h, cx + r, sy + h);
    line(cx, sy - h, cx, sy + h);

    const double width = referenceWidth(*m);
    obSyncCurrentDataSet(point->coverage);
    BYTE error = 0;
    const double v = obComputedValue(point, &error);
    // Without a computed or an observed value the frame stays on the screen with no bar.
    if (error || v == kObNoValue) return;
    double o = 0.0;
    if (!obObservedValueOfPoint(point, &o)) return;

    // A width of 0 (an interval or deviation of 0 from a table) marks no
    // band: a hit is no error, a miss the largest one.
    double e = width != 0.0 ? (v - o) / width : (v == o ? 0.0 : (v > o ? 3.0 : -3.0));
    // A quotient that is not finite becomes 3 or -3, so it takes the arrow branches below. A NaN
    // compares as not greater and ends at -3.
    if (!std::isfinite(e)) e = v > o ? 3.0 : -3.0;
    // An error of 2.7 widths is drawn as a bar of 2 with an arrow beyond its end, from 2 to 12
    // pixels past it.
    if (e > 2.0) {
        e = 2.0;
        line(cx, sy - 2 * h - 12, cx, sy - 2 * h - 2);
        const Mpoint2 head[3] = {{cx + 2, sy - 2 * h - 8}, {cx - 2, sy - 2 * h - 8}, {cx, sy - 2 * h - 12}};
        rdDrawPolygon(3, head);
    } else if (e < -2.0) {
        e = -2.0;
        line(cx, sy + 2 * h + 12, cx, sy + 2 * h + 2);
        const Mpoint2 head[3] = {{cx + 2, sy + 2 * h + 8}, {cx - 2, sy + 2 * h + 8}, {cx, sy + 2 * h + 12}};
        rdDrawPolygon(3, head);
    }
    // The exact comparison works because the branches above assign exactly 2 or -2. An error of
    // 1.4 gets colour 6 and one of 0.5 colour 18.
    const int colour = (e == 2.0 || e == -2.0) ? 9 : (e > 1.0 || e < -1.0) ? 6 : 18;
    // An error of one width makes the bar end on the frame's cap; a negative error makes t
    // negative and the bar runs the other way.
    const double t = e * h;
    const Mpoint2 bar[4] = {{cx - r / 2, sy}, {cx - r / 2, sy - t}, {cx + r / 2, sy - t}, {cx + r / 2, sy}};
    rdSetColor(colour);
    rdDrawPolygon(4, bar);
    rdSetColor(1);
    rdMoveTo(bar[0].x, bar[0].y);
    rdLineTo(bar[1].x, bar[1].y);
    rdLineTo(bar[2].x, bar[2].y);
    rdLineTo(bar[3].x, bar[3].y);
    rdSetLineStyle(0, 2);
    line(cx - r, sy, cx + r, sy);
}
