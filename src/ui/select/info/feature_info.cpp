/*
 * Turns the attributes of one selected arc, point or polygon into a line of parts separated by
 * semicolons. Each public function asks the selection for its object and the number selected,
 * returns false before writing unless exactly one is there, and then appends the ID. The later
 * parts all begin with a semicolon, so the ID has to come first. The helpers append to the
 * caller's string and keep no state of their own.
 */
#include "ui/select/info/feature_info.h"

#include <cstdarg>
#include <cstdio>

#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/point_arrays.h"
#include "data/mesh/mesh.h"
#include "ui/select/feature_selection.h"
#include "data/series/xy/xy_series.h"
#include "data/series/observation/observation_upkeep.h"
#include "work/series/observation/computed_values.h"

namespace {

// Formats into a fixed buffer, so one call adds at most 511 characters and drops the rest; long
// lines are built from many calls.
void append(std::string* text, const char* format, ...) {
    char piece[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(piece, sizeof piece, format, args);
    va_end(args);
    *text += piece;
}

// A value that is either a constant or a series: the number, or the
// series' name.
void appendValue(std::string* text, const char* constantForm, const char* seriesForm, int constant, double value,
                 const TimeSeries* series) {
    // A missing series falls back to the number even when the constant flag is off, so
    // series->name is read only through a non-null pointer. With %1.5g a constant of 1234567
    // appears as 1.2346e+06.
    if (constant || !series) append(text, constantForm, value);
    else append(text, seriesForm, series->name);
}

// A specified head part: its head, then its concentration.
void appendSpecHead(std::string* text, const SpecHeadAtts& s) {
    appendValue(text, "; SPECHHEAD: %1.5g", "; SPECHHEAD: %s", s.headConstant, s.head, s.headSeries);
    appendValue(text, "; SPECHCONC: %1.5g", "; SPECHCONC: %s", s.concConstant, s.conc, s.concSeries);
}

// A general head part; points and polygons label its head differently.
void appendGenHead(std::string* text, const GenHeadAtts& g, const char* headConstantForm, const char* headSeriesForm) {
    appendValue(text, headConstantForm, headSeriesForm, g.headConstant, g.head, g.headSeries);
    appendValue(text, "; GENHCONC: %1.5g", "; GENHCONC: %s", g.concConstant, g.conc, g.concSeries);
}

void appendDrain(std::string* text, const DrainAtts& d) {
    append(text, "; DRAINCOND: %1.5g; DRAINELEV: %1.5g", d.conductance, d.elevation);
}

// The observation point's name, the compared data set's value at it, the
// observed value of the current type and how far they lie apart.
void appendObservation(std::string* text, const FeaturePoint* point, const ObservationAtts& obs) {
    append(text, "; Name = %s", obs.name);
    // A point without a coverage of its own is treated as part of the current one. With neither,
    // settings stays null and the text holds only the name and the note that no computed set is
    // defined.
    Coverage* c = point->coverage ? point->coverage : currentCoverage;
    ObservationSettings* settings = c ? c->observationSettings : nullptr;
    // This runs before settings->dataSet is read, so the set used below is the one in place after
    // the call.
    if (settings) obSyncCurrentDataSet(c);
    const DataSet* computedSet = settings ? settings->dataSet : nullptr;
    double computed = 0.0;
    bool computedFound = false;
    if (computedSet) {
        // The point is evaluated as a point of its coverage.
        FeaturePoint probe = *point;
        probe.coverage = c;
        BYTE error = 0;
        const double v = obComputedValue(&probe, &error);
        // An error or the no-value mark leaves computedFound false, which drops both the computed
        // part and the residual.
        if (!error && v != kObNoValue) {
            computed = v;
            computedFound = true;
            append(text, "; COMPUTED SET: Name = %s, Value = %1.5g", computedSet->name.c_str(), v);
        }
    }
    const ObservationMeasurement* observedMeasurement = nullptr;
    double observed = 0.0;
    if (settings && settings->typeCount > 0 && settings->typeNames) {
        const int index = settings->activeType;
        const bool inRange = index >= 0 && index < settings->typeCount;
        const char* name = inRange ? settings->typeNames[index] : "";
        const ObservationMeasurement* m =
            inRange && index < obs.measurementCount && obs.measurements ? &obs.measurements[index] : nullptr;
        // A missing measurement and one not marked as observed read the same, and both leave
        // observedMeasurement null so that no residual follows.
        if (!m || !m->observed) {
            append(text, "; OBSERVED SET: Name = %s, Value = not observed", name);
        } else {
            const bool transient = settings->typeFlags && settings->typeFlags[index] != 0;
            // Only a type flagged as transient takes its value from the series; any other type, or
            // a transient one without a series, uses the stored value.
            observed = transient && m->series ? obObservedValueAtTimeStep(c, m->series) : m->value;
            observedMeasurement = m;
            append(text, "; OBSERVED SET: Name = %s, Value = %1.5g", name, observed);
        }
    }
    if (!computedSet) {
        append(text, "; COMPUTED SET: None defined");
    } else if (observedMeasurement && computedFound) {
        // Outside the object there is no computed value to take a residual of.
        const double h =
            observedMeasurement->intervalKind == 0 ? observedMeasurement->interval : observedMeasurement->standardDeviation;
        // With a computed value of 10.4, an observed value of 10 and h of 0.5, the residual is 0.4
        // and the targets are 9.5 and 10.5. A positive residual means the computed value lies
        // above the observed one.
        append(text, "; Residual = %1.5g; Min. target = %1.5g; Max target = %1.5g", computed - observed, observed - h,
               observed + h);
    }
}

}  // namespace

bool gniDescribeFeatureArc(std::string* text) {
    int count = 0;
    const FeatureArc* arc = seGetSelectedFeatureArc(&count);
    if (count != 1 || !arc) return false;
    append(text, "ID: %d", arc->id);
    append(text, "; LENGTH: %.2f", feComputeArcLength(arc));
    switch (arc->atts.kind) {
        case 0: append(text, "; TYPE: GENERIC"); break;
        case 1: append(text, "; TYPE: SPECHEAD"); break;
        case 3: append(text, "; TYPE: GENHEAD"); break;
        case 4: append(text, "; TYPE: DRAIN"); break;
        case 5: append(text, "; TYPE: RIVER"); break;
        case 10: append(text, "; TYPE: OBSERVATION"); break;
        default: break;
    }
    return true;
}

bool gniDescribeFeaturePoint(std::string* text) {
    int count = 0;
    const FeaturePoint* point = seGetSelectedFeaturePoint(&count, seFpPointsAndNodes);
    // The ID and the attributes both live in nodeData, so a point without it is refused before
    // anything is appended.
    if (count != 1 || !point || !point->nodeData) return false;
    const FpointAtts& a = point->nodeData->atts;
    append(text, "ID: %d", point->nodeData->id);
    // The tests are independent of each other, so a point with several attributes lists them all,
    // in this order.
    if (a.specHead) appendSpecHead(text, *a.specHead);
    if (a.genHead) appendGenHead(text, *a.genHead, "; GENHHEAD: %1.5g", "; GENHHEAD: %s");
    if (a.drain) appendDrain(text, *a.drain);
    if (const RiverAtts* r = a.river) {
        appendValue(text, "; RIVERSTAGE: %1.5g", "; RIVERSTAGE: %s", r->stageConstant, r->stage, r->stageSeries);
        append(text, "; RIVERCOND: %1.5g; RIVERELEV: %1.5g", r->conductance, r->elevation);
        appendValue(text, "; RIVERCONC: %1.5g", "; RIVERCONC: %s", r->concConstant, r->conc, r->concSeries);
    }
    if (const WellAtts* w = a.well) {
        appendValue(text, "; WELLFLUX: %1.5g", "; WELLFLUX: %s", w->fluxConstant, w->flux, w->fluxSeries);
        // The well's concentration is labelled as a specified one.
        appendValue(text, "; SPECHCONC: %1.5g", "; SPECHCONC: %s", w->concConstant, w->conc, w->concSeries);
    }
    if (a.observation) appendObservation(text, point, *a.observation);
    return true;
}

bool gniDescribeFeaturePoly(std::string* text) {
    int count = 0;
    const FeaturePoly* poly = seGetSelectedFeaturePoly(&count);
    // A polygon with an id of zero or less is refused in the same way as an empty selection.
    if (count != 1 || !poly || poly->id <= 0) return false;
    const FpolyAtts& a = poly->atts;
    append(text, "ID: %d", poly->id);
    append(text, "; AREA: %.2f", feComputePolygonArea(poly));
    if (a.specHead) appendSpecHead(text, *a.specHead);
    if (a.genHead) appendGenHead(text, *a.genHead, "; GENHEAD: %1.5g", "; GENHEAD: %s");
    if (a.drain) appendDrain(text, *a.drain);
    return true;
}
