// Point attributes interpolated along an arc, and the upkeep of the series
// they refer to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/heap.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/series/xy/xy_series.h"
#include "support/message_log.h"

namespace {

// The eighteen lists, empty, for the test's length; the lists found (a
// program start's) come back after it.
struct SeriesLists {
    // The copy into found is made before the loop overwrites the slots, so the earlier list
    // pointers are not lost.
    SeriesLists() : found(feAttSeriesLists) {
        for (auto& l : feAttSeriesLists.lists) l = xyNewTimeSeriesList(1, 500);
    }
    ~SeriesLists() {
        // Must run before found is put back; the other way round it would free the lists that are
        // to be kept.
        for (auto& l : feAttSeriesLists.lists) xyFreeTimeSeriesList(l);
        feAttSeriesLists = found;
    }
    const AttributeSeriesLists found;
    TimeSeries* add(int list, const std::string& name, std::vector<double> x, std::vector<double> y) {
        // List numbers start at 1. The length comes from x alone, so y must hold at least as many
        // values.
        return xyAddTimeSeries(feGetAttSeriesList(list), x.data(), y.data(), static_cast<int>(x.size()), name.c_str(),
                               0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 4, 4);
    }
};

// A full point record (every part) at its creation values.
struct Point {
    FpointAtts atts;
    // Tests declare their points after SeriesLists, so the parts are released while the lists
    // still stand.
    Point() { feCreateFpointAtts(&atts, 1023); }
    ~Point() { feFreeFpointAtts(&atts, 1023); }
};

// Every interpolated value of the two records at t, as one list.
std::vector<double> values(const FpointAtts& p) {
    // Reads through the part pointers without a check, so it may be used only on a record with
    // these parts, such as a Point.
    return {p.specHead->head, p.specHead->conc, p.specConc->conc, p.genHead->head, p.genHead->conc,
            p.genHead->conductance, p.drain->conductance, p.drain->elevation, p.river->stage, p.river->conc,
            p.river->conductance, p.river->elevation, p.stream->stage, p.stream->conc, p.stream->flow,
            p.stream->conductance, p.stream->roughness, p.stream->sinuosity, p.stream->width, p.stream->bottom,
            p.stream->top, p.well->flux, p.well->conc, p.refine->xBaseSize, p.refine->xBias, p.refine->xMaxSize,
            p.refine->yBaseSize, p.refine->yBias, p.refine->yMaxSize};
}

// Gives each of the 29 values its own offset, so a value blended into the wrong field shows up.
// Bases 0 and 100 yield 1 to 29 and 101 to 129, which do not overlap. Like values(), it needs the
// parts to exist.
void fill(FpointAtts& p, double base) {
    p.specHead->head = base + 1, p.specHead->conc = base + 2, p.specConc->conc = base + 3;
    p.genHead->head = base + 4, p.genHead->conc = base + 5, p.genHead->conductance = base + 6;
    p.drain->conductance = base + 7, p.drain->elevation = base + 8;
    p.river->stage = base + 9, p.river->conc = base + 10, p.river->conductance = base + 11;
    p.river->elevation = base + 12;
    p.stream->stage = base + 13, p.stream->conc = base + 14, p.stream->flow = base + 15;
    p.stream->conductance = base + 16, p.stream->roughness = base + 17, p.stream->sinuosity = base + 18;
    p.stream->width = base + 19, p.stream->bottom = base + 20, p.stream->top = base + 21;
    p.well->flux = base + 22, p.well->conc = base + 23;
    p.refine->xBaseSize = base + 24, p.refine->xBias = base + 25, p.refine->xMaxSize = base + 26;
    p.refine->yBaseSize = base + 27, p.refine->yBias = base + 28, p.refine->yMaxSize = base + 29;
    // The flags flip with the base as well: 0 gives refineX 0 and xCellCentre 1, and 100 gives 1
    // and 0.
    p.refine->refineX = base > 50;
    p.refine->xCellCentre = base > 50 ? 0 : 1;
}

TEST(AttributeInterpolation, FractionsOutsideTheArcClampToItsEnds) {
    SeriesLists lists;
    Point a, b, r;
    fill(a.atts, 0);
    fill(b.atts, 100);
    b.atts.stream->segment = 5;
    // Differs from the segment of b, and must still be 9 after each call: the segment is not
    // interpolated.
    r.atts.stream->segment = 9;
    struct Case {
        double t;
        const Point* expected;
    };
    // Without the clamp, t = 2.0 would carry the first head to 1 + 2 * 100 = 201 instead of b's
    // 101. The same result record is reused, so each round must overwrite the values of the round
    // before.
    for (Case c : {Case{-0.5, &a}, Case{0.0, &a}, Case{2.0, &b}, Case{1.0, &b}}) {
        EXPECT_TRUE(feInterpolateFpointAtts(&a.atts, &b.atts, &r.atts, c.t));
        EXPECT_EQ(values(r.atts), values(c.expected->atts)) << c.t;
        EXPECT_EQ(r.atts.refine->refineX, c.expected->atts.refine->refineX) << c.t;
        EXPECT_EQ(r.atts.refine->xCellCentre, c.expected->atts.refine->xCellCentre) << c.t;
        EXPECT_EQ(r.atts.stream->segment, 9);
        EXPECT_EQ(r.atts.specHead->headConstant, 1);
    }
    // Flags come from the nearer end.
    EXPECT_TRUE(feInterpolateFpointAtts(&a.atts, &b.atts, &r.atts, 0.6));
    // At 0.6 the end b is nearer, so its flag is taken whole; a flag is not blended.
    EXPECT_EQ(r.atts.refine->refineX, 1);
    // 3.2 + 64.8 = 68, compared with a tolerance because the products are rounded.
    EXPECT_DOUBLE_EQ(r.atts.drain->elevation, 0.4 * 8 + 0.6 * 108);
    // Two constant ends must not leave a series behind in any list.
    for (int n = 1; n <= kAttSeriesListCount; ++n) EXPECT_EQ(feGetAttSeriesList(n)->count, 0);
}

TEST(AttributeInterpolation, ConstantsBlendAsConstants) {
    SeriesLists lists;
    Point a, b, r;
    a.atts.specHead->head = 10.0;
    b.atts.specHead->head = 20.0;
    // Cleared beforehand, so the check below proves that the interpolation itself sets the flag.
    r.atts.specHead->headConstant = 0;
    EXPECT_TRUE(feInterpolateFpointAtts(&a.atts, &b.atts, &r.atts, 0.25));
    EXPECT_EQ(r.atts.specHead->headConstant, 1);
    // 0.75 * 10 + 0.25 * 20 = 12.5.
    EXPECT_EQ(r.atts.specHead->head, 12.5);
}

TEST(AttributeInterpolation, TransientValuesBlendIntoSeriesOfTheirLists) {
    SeriesLists lists;
    Point a, b, r;
    a.atts.specHead->head = 4.0;
    b.atts.specHead->headConstant = 0;
    // One constant end and one transient end: the constant 4 counts as 4 at each time of the
    // series.
    b.atts.specHead->headSeries = lists.add(aslSpecHeadHead, "rising", {0, 10}, {0, 10});
    b.atts.well->fluxConstant = 0;
    b.atts.well->fluxSeries = lists.add(aslWellFlux, "pumping", {0, 5}, {-1, -3});
    a.atts.well->fluxConstant = 0;
    a.atts.well->fluxSeries = lists.add(aslWellFlux, "steady", {0, 5}, {-2, -2});
    ASSERT_TRUE(feInterpolateFpointAtts(&a.atts, &b.atts, &r.atts, 0.5));
    EXPECT_EQ(r.atts.specHead->headConstant, 0);
    TimeSeries* head = r.atts.specHead->headSeries;
    ASSERT_NE(head, nullptr);
    // The new series stands first in the list that belongs to its value.
    EXPECT_EQ(feGetAttSeriesList(aslSpecHeadHead)->head, head);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(std::string(head->name).rfind("Interp--", 0), 0u);
    EXPECT_NE(std::string(head->name).find("DOH"), std::string::npos);
    // Half of 4 plus half of the series: 2 + 0 at the first time and 2 + 5 = 7 at the last.
    EXPECT_EQ(head->y[0], 2.0);
    EXPECT_EQ(head->y[head->count - 1], 7.0);
    // The choice is made for each value: both concentrations are constant, so this one stays
    // constant beside a transient head.
    EXPECT_EQ(r.atts.specHead->concConstant, 1);
    ASSERT_NE(r.atts.well->fluxSeries, nullptr);
    EXPECT_EQ(feGetAttSeriesList(aslWellFlux)->head, r.atts.well->fluxSeries);
    // Both ends are transient here. At time 5 they hold -3 and -2, which gives -2.5.
    EXPECT_EQ(r.atts.well->fluxSeries->y[1], -2.5);
    // The two sources and the blended one; the sources are left in place.
    EXPECT_EQ(feGetAttSeriesList(aslWellFlux)->count, 3);
}

TEST(AttributeInterpolation, PartsTheResultLacksAreSkipped) {
    SeriesLists lists;
    Point a, b;
    FpointAtts r;
    feCreateFpointAtts(&r, apDrain | apBarrier);
    a.atts.drain->conductance = 2, b.atts.drain->conductance = 4;
    // The ends hold every part but the result only two, so the call reports false, yet it still
    // blends the drain it can reach: (2 + 4) / 2 = 3.
    EXPECT_FALSE(feInterpolateFpointAtts(&a.atts, &b.atts, &r, 0.5));
    EXPECT_EQ(r.drain->conductance, 3.0);
    // Only parts both ends hold count: barrier and observation never do.
    FpointAtts c, d;
    feCreateFpointAtts(&c, apDrain | apBarrier | apObservation);
    // The well exists at this end only, so its absence from the result does not count.
    feCreateFpointAtts(&d, apDrain | apBarrier | apObservation | apWell);
    FpointAtts onlyDrain;
    feCreateFpointAtts(&onlyDrain, apDrain);
    // True although the result lacks the barrier and observation that both ends hold; the drain is
    // the one part that counts.
    EXPECT_TRUE(feInterpolateFpointAtts(&c, &d, &onlyDrain, 0.5));
    for (FpointAtts* p : {&r, &c, &d, &onlyDrain}) feFreeFpointAtts(p, 1023);
}

// Stress periods of the given lengths for the test's length.
struct Periods {
    std::vector<StressPeriod> periods;
    StressPeriod* saved = mfStressPeriods;
    // The vector gets its full size here because the periods point at one another inside it.
    // Adding elements later could move them and leave those pointers dangling.
    explicit Periods(std::vector<double> lengths) : periods(lengths.size()) {
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            periods[i].perlen = lengths[i];
            periods[i].next = i + 1 < lengths.size() ? &periods[i + 1] : nullptr;
        }
        // No lengths means no periods, and the global list is then empty rather than pointing into
        // an empty vector.
        mfStressPeriods = periods.empty() ? nullptr : &periods[0];
    }
    ~Periods() { mfStressPeriods = saved; }
};

TEST(AttributeSeriesChecks, SeriesThatDoNotSpanTheStressPeriodsDrawAWarning) {
    // The periods add up to 10, so a series has to reach from 0 to 10.
    Periods periods({4.0, 6.0});
    struct Case {
        int list;
        double first, last;
        bool flow, transport;
    };
    // Meeting both bounds exactly is enough, and going past them is fine, as with -1 to 12.
    // Starting at 0.5 or ending at 9.5 is not. Concentrations count for the transport check and
    // the others for the flow check, but recharge rate and observation series draw no warning from
    // either, even at 1 to 2.
    const Case cases[] = {
        {aslSpecHeadHead, 0.0, 10.0, false, false}, {aslRiverStage, 0.5, 10.0, true, false},
        {aslWellFlux, 0.0, 9.5, true, false},       {aslStreamFlow, -1.0, 12.0, false, false},
        {aslGenHeadConc, 0.5, 10.0, false, true},   {aslStreamConc, 0.0, 3.0, false, true},
        {aslRechargeRate, 1.0, 2.0, false, false},  {aslObservation, 1.0, 2.0, false, false},
    };
    const std::string flowText =
        "Some xy series do not cover the range of times specified by the MODFLOW stress periods.  Values will be "
        "extrapolated from the information that is available.";
    for (const Case& c : cases) {
        // Fresh lists and a fresh log for each case, so a warning can only come from the one
        // series added here.
        SeriesLists lists;
        lists.add(c.list, "s", {c.first, c.last}, {1, 1});
        zuvtest::MessageLog log;
        EXPECT_EQ(feCheckModflowSeriesTimes(), c.flow) << c.list;
        EXPECT_EQ(feCheckMt3dSeriesTimes(), c.transport) << c.list;
        ASSERT_EQ(log.all().size(), (c.flow ? 1u : 0u) + (c.transport ? 1u : 0u)) << c.list;
        if (c.flow) {
            EXPECT_EQ(log.texts()[0], flowText);
        }
        if (c.transport) {
            // The transport check runs second, so its warning is the last one in the log.
            EXPECT_NE(log.texts().back().find("MT3D stress periods"), std::string::npos);
        }
        for (const auto& m : log.all()) EXPECT_EQ(m.first, mkWarning);
    }
}

// A coverage built by hand: one node, one plain point, one arc between two
// nodes, and a polygon.
struct HandCoverage {
    Coverage coverage{};
    NodeData nodeData{}, pointData{}, endData{};
    FeaturePoint node{}, point{}, end{};
    FeatureArc arc{};
    FeaturePoly poly{};
    Coverage* saved = coverages;
    HandCoverage() {
        // The two nodes form a chain that matches the count of 2 below, while the plain point sits
        // in a list of its own.
        node.kind = 'n', node.nodeData = &nodeData, node.next = &end;
        end.kind = 'n', end.nodeData = &endData;
        point.kind = 'p', point.nodeData = &pointData;
        coverage.nodes = {&node, 2};
        coverage.points = {&point, 1};
        arc.beginNode = &node, arc.endNode = &end;
        coverage.arcs = {&arc, &arc, 1, 0, nullptr};
        coverage.polys = {&poly, &poly, 1, 0, nullptr};
        // The repair is called without arguments and finds its records through this global list.
        coverages = &coverage;
    }
    ~HandCoverage() {
        // The fixture owns the parts that tests create on these records, so the tests do not free
        // them. The end node is not covered here and must be left without parts.
        feFreeFpointAtts(&nodeData.atts, 1023);
        feFreeFpointAtts(&pointData.atts, 1023);
        feFreeArcAtts(&arc.atts, 1023);
        feFreeFpolyAtts(&poly.atts, 255);
        coverages = saved;
    }
};

TEST(AttributeSeriesChecks, ValuesWhoseSeriesWentBecomeConstant) {
    SeriesLists lists;
    HandCoverage h;
    TimeSeries* kept = lists.add(aslWellConc, "kept", {0, 1}, {1, 1});
    TimeSeries* flux = lists.add(aslWellFlux, "flux", {0, 1}, {1, 1});
    TimeSeries* stage = lists.add(aslRiverStage, "stage", {0, 1}, {1, 1});
    TimeSeries* rate = lists.add(aslRechargeRate, "rate", {0, 1}, {1, 1});
    TimeSeries* head = lists.add(aslSpecHeadHead, "head", {0, 1}, {1, 1});
    feCreateFpointAtts(&h.nodeData.atts, apWell);
    h.nodeData.atts.well->fluxConstant = 0, h.nodeData.atts.well->fluxSeries = flux;
    h.nodeData.atts.well->concConstant = 0, h.nodeData.atts.well->concSeries = kept;
    feCreateFpointAtts(&h.pointData.atts, apRiver);
    h.pointData.atts.river->stageConstant = 0, h.pointData.atts.river->stageSeries = stage;
    feCreateArcAtts(&h.arc.atts, apSpecHead);
    h.arc.atts.specHead->headConstant = 0, h.arc.atts.specHead->headSeries = head;
    // The low bits are shared between record types, so apSpecHead can be combined with a polygon
    // mask.
    feCreateFpolyAtts(&h.poly.atts, ppRecharge | apSpecHead);
    h.poly.atts.recharge->rateConstant = 0, h.poly.atts.recharge->rateSeries = rate;
    // The arc and the polygon refer to the same series, so deleting it once leaves two values to
    // repair.
    h.poly.atts.specHead->headConstant = 0, h.poly.atts.specHead->headSeries = head;

    {
        zuvtest::MessageLog log;
        // While the series still exist the repair changes nothing and stays silent.
        EXPECT_EQ(feRepairMissingAttSeries(), 0);
        EXPECT_TRUE(log.empty());
    }
    // Deleting touches only the list; the well goes on holding the old pointer until the repair
    // clears it.
    xyDeleteTimeSeries(flux, feGetAttSeriesList(aslWellFlux));
    {
        zuvtest::MessageLog log;
        EXPECT_EQ(feRepairMissingAttSeries(), 1);
        EXPECT_EQ(h.nodeData.atts.well->fluxConstant, 1);
        EXPECT_EQ(h.nodeData.atts.well->fluxSeries, nullptr);
        // The other value of the same part still has its series and must not be made constant
        // along with the flux.
        EXPECT_EQ(h.nodeData.atts.well->concSeries, kept);
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_EQ(log.all()[0].first, mkStop);
        EXPECT_EQ(log.texts()[0],
                  "XY series that were specified by 1 point attributes and 0 poly attributes do not exist.  As a "
                  "result, all affected attributes have been changed from transient to constant values");
    }
    xyDeleteTimeSeries(stage, feGetAttSeriesList(aslRiverStage));
    xyDeleteTimeSeries(head, feGetAttSeriesList(aslSpecHeadHead));
    xyDeleteTimeSeries(rate, feGetAttSeriesList(aslRechargeRate));
    {
        zuvtest::MessageLog log;
        // The river stage, the arc's head, and the polygon's rate and head make four.
        EXPECT_EQ(feRepairMissingAttSeries(), 4);
        EXPECT_EQ(h.pointData.atts.river->stageConstant, 1);
        EXPECT_EQ(h.arc.atts.specHead->headSeries, nullptr);
        EXPECT_EQ(h.poly.atts.recharge->rateConstant, 1);
        EXPECT_EQ(h.poly.atts.specHead->headConstant, 1);
        // The message has two groups only, and the arc's value is counted with the point
        // attributes.
        EXPECT_NE(log.texts()[0].find("by 2 point attributes and 2 poly attributes"), std::string::npos);
    }
}

TEST(AttributeSeriesChecks, TemporarySeriesOfAConversionGo) {
    SeriesLists lists;
    TimeSeries* before = lists.add(aslStreamStage, "before", {0}, {1});
    TimeSeries* observed = lists.add(aslObservation, "observed", {0}, {1});
    EXPECT_TRUE(feMarkAttSeriesKept());
    EXPECT_EQ(before->keepMark, 1);
    // The observation list takes no part in the marking.
    EXPECT_EQ(observed->keepMark, 0);
    // Added after the marking, so these two carry no mark and are the ones to go.
    lists.add(aslStreamStage, "made", {0}, {2});
    lists.add(aslEtConc, "made too", {0}, {2});
    EXPECT_TRUE(feDeleteUnkeptAttSeries());
    EXPECT_EQ(feGetAttSeriesList(aslStreamStage)->count, 1);
    EXPECT_EQ(feGetAttSeriesList(aslStreamStage)->head, before);
    EXPECT_EQ(feGetAttSeriesList(aslEtConc)->count, 0);
    // Still there although unmarked: the deletion passes over the observation list too.
    EXPECT_EQ(feGetAttSeriesList(aslObservation)->head, observed);
}

TEST(AttributeSeriesChecks, DuplicateSourcesAverage) {
    Periods periods({1.0});
    // Two distinct addresses are all that is needed here; the cells serve as keys and are not
    // filled in as GridCell records.
    int cells[2];
    GridCell* a = reinterpret_cast<GridCell*>(&cells[0]);
    GridCell* b = reinterpret_cast<GridCell*>(&cells[1]);
    struct Entry {
        GridCell* cell;
        int type;
        double first, second;
    };
    // Cell a with type 1 occurs three times, not side by side, so duplicates must be found across
    // the whole list. The same type in b and the other type in a are separate entries.
    const Entry entries[] = {{a, 1, 2, 10}, {b, 1, 5, 10}, {a, 1, 4, 20}, {a, 2, 7, 10}, {a, 1, 6, 30}};
    // Points at the link to fill next, which keeps the entries in the order of the table without a
    // special case for the first.
    PointSourceSinkCell** link = &periods.periods[0].transportPoints;
    for (const Entry& e : entries) {
        auto* cell = new PointSourceSinkCell{nullptr, e.cell, e.type, static_cast<double*>(std::malloc(2 * sizeof(double)))};
        cell->concentrations[0] = e.first;
        cell->concentrations[1] = e.second;
        *link = cell;
        link = &cell->next;
    }
    EXPECT_TRUE(feAverageDuplicateSourceEntries());
    std::vector<std::pair<int, double>> left;
    for (PointSourceSinkCell* e = periods.periods[0].transportPoints; e; e = e->next)
        left.emplace_back(e->type, e->concentrations[0]);
    // (2 + 4 + 6) / 3 = 4. The average lands in the first of the duplicates, the later two are
    // removed, and the rest keep their order.
    EXPECT_EQ(left, (std::vector<std::pair<int, double>>{{1, 4.0}, {1, 5.0}, {2, 7.0}}));
    // The second value is that of the first entry, not the mean of 10, 20 and 30.
    EXPECT_EQ(periods.periods[0].transportPoints->concentrations[1], 10.0);
    mtFreePointSourceSinkCells(&periods.periods[0]);
}

}  // namespace
