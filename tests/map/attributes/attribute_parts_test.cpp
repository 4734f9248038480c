// Attribute parts of arcs, points and polygons: creation values, masks,
// copies and resets, and creations that run out of memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/heap.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "support/message_log.h"

namespace {

// A coverage of the observation kind with n measurement types, made
// current for the test's length.
struct ObservedCoverage {
    Coverage coverage{};
    // Member initialisers run before the constructor body, so this holds the coverage that was
    // current earlier. Objects may therefore nest: the inner one's destructor makes the outer one
    // current again.
    Coverage* saved = currentCoverage;
    explicit ObservedCoverage(int types) {
        coverage.type = ctObserve;
        coverage.observationSettings = utNew<ObservationSettings>();
        coverage.observationSettings->typeCount = types;
        currentCoverage = &coverage;
    }
    ~ObservedCoverage() {
        // The settings made in the constructor belong to this object, so a test must not free them
        // itself.
        feFreeObservationSettings(coverage.observationSettings);
        currentCoverage = saved;
    }
};

// Builds a mask from the pointers that are set, so a test can compare the parts a record really
// holds with the mask it asked for. A drain and a stream give 8 | 32 = 40. An arc has no well or
// refine part, which is why the bits jump from 64 to 512.
int partsOf(const ArcAtts& a) {
    return (a.specHead ? 1 : 0) | (a.specConc ? 2 : 0) | (a.genHead ? 4 : 0) | (a.drain ? 8 : 0) |
           (a.river ? 16 : 0) | (a.stream ? 32 : 0) | (a.barrier ? 64 : 0) | (a.observation ? 512 : 0);
}

// A point can hold all ten parts, so a full record gives 1023.
int partsOf(const FpointAtts& a) {
    return (a.specHead ? 1 : 0) | (a.specConc ? 2 : 0) | (a.genHead ? 4 : 0) | (a.drain ? 8 : 0) |
           (a.river ? 16 : 0) | (a.stream ? 32 : 0) | (a.barrier ? 64 : 0) | (a.well ? 128 : 0) |
           (a.refine ? 256 : 0) | (a.observation ? 512 : 0);
}

// From 16 upwards the bits mean other parts than in arcs and points: 16 is the material properties
// here but the river there. Only the four lowest bits agree. A full polygon gives 127.
int partsOf(const FpolyAtts& a) {
    return (a.specHead ? 1 : 0) | (a.specConc ? 2 : 0) | (a.genHead ? 4 : 0) | (a.drain ? 8 : 0) |
           (a.matProps ? 16 : 0) | (a.recharge ? 32 : 0) | (a.et ? 64 : 0);
}

TEST(AttributeParts, ArcPartsSetTheKindOfTheHighestBitMade) {
    struct Case {
        AttPartMask mask;
        int kind;
    };
    // In 1023 the highest arc part is the observation. In apSpecHead | apStream the stream bit,
    // 32, outranks 1. The last mask names two parts that arcs lack, so nothing is made and the
    // kind stays akNone.
    for (Case c : {Case{1023, akObservation}, Case{apDrain, akDrain}, Case{apSpecHead | apStream, akStream},
                   Case{apBarrier, akBarrier}, Case{apWell | apRefine, akNone}}) {
        ArcAtts a;
        EXPECT_TRUE(feCreateArcAtts(&a, c.mask));
        EXPECT_EQ(a.kind, c.kind) << c.mask;
        // 127 | 512 drops the well and refine bits, so 1023 must come back as 639 and apWell |
        // apRefine as 0.
        EXPECT_EQ(partsOf(a), c.mask & (127 | 512)) << c.mask;
        // The mask may name parts the record does not hold; those bits are passed over.
        feFreeArcAtts(&a, 1023);
        EXPECT_EQ(partsOf(a), 0);
    }
}

TEST(AttributeParts, CreationValues) {
    ArcAtts arc;
    FpointAtts point;
    FpolyAtts poly;
    ASSERT_TRUE(feCreateArcAtts(&arc, 1023));
    ASSERT_TRUE(feCreateFpointAtts(&point, 1023));
    ASSERT_TRUE(feCreateFpolyAtts(&poly, kAllPolyParts));
    EXPECT_EQ(partsOf(point), 1023);
    EXPECT_EQ(partsOf(poly), 127);
    // Unlike an arc, a point with every part made still has no kind.
    EXPECT_EQ(point.kind, akNone);
    // The same part starts differently by record type: a stream's sinuosity is 1.0 in an arc but
    // 0.0 in a point.
    EXPECT_EQ(arc.stream->sinuosity, 1.0);
    EXPECT_EQ(point.stream->sinuosity, 0.0);
    EXPECT_EQ(arc.stream->flow, -1.0);
    EXPECT_EQ(arc.stream->flowConstant, 1);
    // An arc's observation part is a single number behind a pointer, not a record with a name and
    // measurements as in a point.
    EXPECT_EQ(*arc.observation, 1);
    EXPECT_EQ(arc.specHead->headConstant, 1);
    EXPECT_EQ(arc.specConc->concConstant, 1);
    EXPECT_EQ(point.refine->xBaseSize, 10.0);
    EXPECT_EQ(point.refine->yBias, 1.1);
    EXPECT_EQ(point.refine->xMaxSize, 20.0);
    EXPECT_EQ(point.refine->yCellCentre, 1);
    EXPECT_STREQ(point.observation->name, "Observation Point");
    EXPECT_EQ(point.observation->useLayer, 1);
    EXPECT_EQ(poly.et->extinctConstant, 1);
    EXPECT_EQ(poly.matProps->used[12], 0);
    feFreeArcAtts(&arc, 1023);
    feFreeFpointAtts(&point, 1023);
    // 255 carries one bit more than the seven polygon parts, and the extra bit does no harm.
    feFreeFpolyAtts(&poly, 255);
    EXPECT_EQ(partsOf(poly), 0);
}

TEST(AttributeParts, ObservationPartTakesTheCurrentCoveragesTypes) {
    {
        // No current coverage with settings: no measurements.
        FpointAtts p;
        ASSERT_TRUE(feCreateFpointAtts(&p, apObservation));
        EXPECT_EQ(p.observation->measurementCount, 0);
        EXPECT_EQ(p.observation->measurements, nullptr);
        feFreeFpointAtts(&p, 1023);
    }
    // Creation reads the number of types from currentCoverage, so this object has to exist before
    // the part is made.
    ObservedCoverage cov(3);
    FpointAtts p;
    ASSERT_TRUE(feCreateFpointAtts(&p, apObservation));
    ASSERT_EQ(p.observation->measurementCount, 3);
    // The last of the three entries is checked, so defaults written to the first one alone would
    // not pass. The reference is dead once the part is freed below.
    const ObservationMeasurement& m = p.observation->measurements[2];
    EXPECT_EQ(m.observed, 0);
    EXPECT_EQ(m.interval, 1.0);
    EXPECT_EQ(m.confidence, 95);
    EXPECT_EQ(m.standardDeviation, 0.51);
    EXPECT_EQ(m.series, nullptr);
    feFreeFpointAtts(&p, apObservation);
    EXPECT_EQ(p.observation, nullptr);
}

TEST(AttributeParts, FreeingWithNoBitsStillClearsTheArcKind) {
    ArcAtts a;
    feCreateArcAtts(&a, apRiver);
    // A mask of 0 releases no part but still resets the kind. The river stays allocated, so the
    // record needs a second call with its bit set to give the memory back.
    EXPECT_TRUE(feFreeArcAtts(&a, 0));
    EXPECT_EQ(a.kind, akNone);
    EXPECT_NE(a.river, nullptr);
    feFreeArcAtts(&a, 1023);
}

// A creation that fails part-way frees only what it made: the parts the
// record had before stay, and so does its kind.
TEST(AttributeParts, AFailedCreationFreesOnlyItsOwnParts) {
    zuvtest::MessageLog log;
    struct Case {
        const char* what;
        int fail;  // allocations that succeed first
        const char* name;
    };
    // With one allocation allowed, the first new part is made and the second fails, so there is
    // something to undo.
    for (Case c : {Case{"arc", 1, "feCreateArcAtts"}}) {
        ArcAtts a;
        // The drain must exist before the failure is armed; it is the part that has to survive.
        ASSERT_TRUE(feCreateArcAtts(&a, apDrain));
        utFailAllocationAfter(c.fail);
        EXPECT_FALSE(feCreateArcAtts(&a, apSpecHead | apRiver | apStream));
        // -1 switches the failure off again. Left armed, it would also break the creation that
        // opens the next case.
        utFailAllocationAfter(-1);
        EXPECT_EQ(partsOf(a), apDrain) << c.what;
        EXPECT_EQ(a.kind, akDrain);
        // The newest message must carry the name of the reporting function in parentheses.
        EXPECT_NE(log.texts().back().find(std::string("(") + c.name + ")"), std::string::npos);
        feFreeArcAtts(&a, 1023);
    }
    struct PointCase {
        AttPartMask mask;
        int fail;
        const char* name;
    };
    // The name depends on the part that fails: the well is reported by feCreateFpointAtts, the
    // stream, river and barrier by feiCreateFpointAtts.
    for (PointCase c : {PointCase{apSpecHead | apWell, 1, "feCreateFpointAtts"},
                        PointCase{apSpecHead | apStream, 1, "feiCreateFpointAtts"},
                        PointCase{apSpecHead | apRiver, 1, "feiCreateFpointAtts"},
                        PointCase{apSpecHead | apBarrier, 1, "feiCreateFpointAtts"}}) {
        FpointAtts p;
        // These two parts share no bit with the masks of the cases, so whatever remains afterwards
        // can be told apart from what the failed call made.
        ASSERT_TRUE(feCreateFpointAtts(&p, apDrain | apRefine));
        utFailAllocationAfter(c.fail);
        EXPECT_FALSE(feCreateFpointAtts(&p, c.mask));
        utFailAllocationAfter(-1);
        EXPECT_EQ(partsOf(p), apDrain | apRefine) << c.mask;
        EXPECT_NE(log.texts().back().find(std::string("(") + c.name + ")"), std::string::npos) << c.mask;
        feFreeFpointAtts(&p, 1023);
    }
    {
        // The measurements of an observation part are part of its creation.
        ObservedCoverage cov(2);
        FpointAtts p;
        ASSERT_TRUE(feCreateFpointAtts(&p, apWell));
        // The one allocation that succeeds is used up before the measurements are in place, so a
        // half-built observation must go again and leave the well alone.
        utFailAllocationAfter(1);
        EXPECT_FALSE(feCreateFpointAtts(&p, apObservation));
        utFailAllocationAfter(-1);
        EXPECT_EQ(partsOf(p), apWell);
        feFreeFpointAtts(&p, 1023);
    }
    FpolyAtts poly;
    ASSERT_TRUE(feCreateFpolyAtts(&poly, ppEt));
    // 0 makes the very first allocation fail, so this covers a failure with nothing new to
    // release.
    utFailAllocationAfter(0);
    EXPECT_FALSE(feCreateFpolyAtts(&poly, apSpecHead));
    utFailAllocationAfter(-1);
    EXPECT_EQ(partsOf(poly), ppEt);
    EXPECT_NE(log.texts().back().find("(feCreateFpolyAtts)"), std::string::npos);
    feFreeFpolyAtts(&poly, 255);
}

TEST(AttributeParts, CopyFillsOnlyPartsTheDestinationHas) {
    // Into a record without the part: nothing changes and the copy says so.
    FpointAtts from, to;
    feCreateFpointAtts(&from, apSpecHead | apDrain);
    from.specHead->head = 12.0;
    from.drain->conductance = 3.0;
    feCreateFpointAtts(&to, apDrain);
    // A copy does not create parts. The drain, which both records hold, is not in the mask and so
    // is not touched either.
    EXPECT_FALSE(feCopyFpointAtts(&to, &from, nullptr, apSpecHead));
    EXPECT_EQ(to.specHead, nullptr);
    EXPECT_TRUE(feCopyFpointAtts(&to, &from, nullptr, apDrain));
    EXPECT_EQ(to.drain->conductance, 3.0);
    // A source without the part resets the destination's.
    feFreeFpointAtts(&from, apDrain);
    // False does not mean that the destination is unchanged: its conductance goes from 3.0 to 0.0
    // here.
    EXPECT_FALSE(feCopyFpointAtts(&to, &from, nullptr, apDrain));
    EXPECT_EQ(to.drain->conductance, 0.0);
    feFreeFpointAtts(&from, 1023);
    feFreeFpointAtts(&to, 1023);

    // An arc's stream part resets with a sinuosity of 0.
    ArcAtts arcFrom, arcTo;
    feCreateArcAtts(&arcTo, apStream);
    arcTo.stream->width = 4.0;
    // arcFrom has no parts yet, so this takes the reset path. It differs from creation, which
    // gives an arc's stream a sinuosity of 1.0, while the flow returns to -1.0 in both.
    EXPECT_FALSE(feCopyArcAtts(&arcTo, &arcFrom, apStream));
    EXPECT_EQ(arcTo.stream->sinuosity, 0.0);
    EXPECT_EQ(arcTo.stream->width, 0.0);
    EXPECT_EQ(arcTo.stream->flow, -1.0);
    feCreateArcAtts(&arcFrom, apStream | apObservation);
    arcFrom.stream->width = 2.0;
    *arcFrom.observation = 7;
    feCreateArcAtts(&arcTo, apObservation);
    // Set to a kind that matches neither copied part, so that a copy which wrote the kind would
    // show.
    arcTo.kind = akRiver;
    EXPECT_TRUE(feCopyArcAtts(&arcTo, &arcFrom, apStream | apObservation));
    EXPECT_EQ(arcTo.stream->width, 2.0);
    EXPECT_EQ(*arcTo.observation, 7);
    EXPECT_EQ(arcTo.kind, akRiver);
    feFreeArcAtts(&arcFrom, 1023);
    feFreeArcAtts(&arcTo, 1023);

    // Polygon parts go whole; the plain fields stay.
    FpolyAtts pf, pt;
    feCreateFpolyAtts(&pf, ppMatProps | ppRecharge);
    pf.matProps->leakance = 0.5;
    pf.matProps->used[6] = 1;
    pf.recharge->rate = 0.01;
    pf.hasTopElevation = 1;
    feCreateFpolyAtts(&pt, ppMatProps | ppRecharge);
    EXPECT_TRUE(feCopyFpolyAtts(&pt, &pf, kAllPolyParts & (ppMatProps | ppRecharge)));
    EXPECT_EQ(pt.matProps->leakance, 0.5);
    EXPECT_EQ(pt.matProps->used[6], 1);
    EXPECT_EQ(pt.recharge->rate, 0.01);
    EXPECT_EQ(pt.hasTopElevation, 0);
    // 1023 also asks for parts that neither record holds, and that alone makes the result false.
    EXPECT_FALSE(feCopyFpolyAtts(&pt, &pf, 1023));
    feFreeFpolyAtts(&pf, 255);
    feFreeFpolyAtts(&pt, 255);
}

TEST(AttributeParts, PointStreamCopyCarriesOnlyTheNodesValues) {
    FpointAtts from, to;
    feCreateFpointAtts(&from, apStream);
    feCreateFpointAtts(&to, apStream);
    // Stage, top, bottom and concentration are the four values that travel; the width and flow set
    // next must stay behind.
    from.stream->stage = 5, from.stream->top = 6, from.stream->bottom = 4, from.stream->conc = 2;
    from.stream->width = 9, from.stream->flow = 8;
    to.stream->width = 3, to.stream->segment = 2;
    EXPECT_TRUE(feCopyFpointAtts(&to, &from, nullptr, apStream));
    EXPECT_EQ(to.stream->stage, 5.0);
    EXPECT_EQ(to.stream->top, 6.0);
    EXPECT_EQ(to.stream->bottom, 4.0);
    EXPECT_EQ(to.stream->conc, 2.0);
    EXPECT_EQ(to.stream->width, 3.0);
    // Still the creation value, not the source's 8.
    EXPECT_EQ(to.stream->flow, -1.0);
    EXPECT_EQ(to.stream->segment, 2);
    feFreeFpointAtts(&from, apStream);
    // Without a source part the same four values go to 0, and the destination's own width of 3
    // stays.
    EXPECT_FALSE(feCopyFpointAtts(&to, &from, nullptr, apStream));
    EXPECT_EQ(to.stream->stage, 0.0);
    EXPECT_EQ(to.stream->width, 3.0);
    feFreeFpointAtts(&to, 1023);
}

// The destination's measurements follow the coverage's types: those the
// source has are copied, never more, and the rest start at their defaults.
TEST(AttributeParts, ObservationCopySizesByTheCoverage) {
    // Current while the source is made, so the source gets two measurements, with indexes 0 and 1.
    ObservedCoverage two(2);
    FpointAtts from;
    feCreateFpointAtts(&from, apObservation);
    std::snprintf(from.observation->name, sizeof from.observation->name, "Well 7");
    from.observation->layer = 3;
    from.observation->measurements[1].value = 42.0;
    from.observation->measurements[1].observed = 1;

    struct Case {
        int types;
        int count;
    };
    // Against the source's two measurements, 4 types lengthen the list, 1 cuts it short and 0
    // leaves none.
    for (Case c : {Case{4, 4}, Case{1, 1}, Case{0, 0}}) {
        // Becomes current as well, so the destination is already created with this number of
        // types. At the end of each round its destructor makes the coverage with two types current
        // again.
        ObservedCoverage target(c.types);
        FpointAtts to;
        feCreateFpointAtts(&to, apObservation);
        EXPECT_TRUE(feCopyFpointAtts(&to, &from, &target.coverage, apObservation));
        EXPECT_STREQ(to.observation->name, "Well 7");
        EXPECT_EQ(to.observation->layer, 3);
        ASSERT_EQ(to.observation->measurementCount, c.count) << c.types;
        EXPECT_EQ(to.observation->measurements == nullptr, c.count == 0);
        if (c.count > 1) {
            EXPECT_EQ(to.observation->measurements[1].value, 42.0);
        }
        // Index 3 lies beyond the source's two entries, so it must hold the defaults. Only the
        // case with 4 types gets here.
        if (c.count > 2) {
            EXPECT_EQ(to.observation->measurements[3].value, 0.0);
            EXPECT_EQ(to.observation->measurements[3].standardDeviation, 0.51);
        }
        // Reset from a source without the part: deviation 1.0.
        FpointAtts none;
        EXPECT_FALSE(feCopyFpointAtts(&to, &none, &target.coverage, apObservation));
        EXPECT_STREQ(to.observation->name, "Observation Point");
        EXPECT_EQ(to.observation->layer, 1);
        // A reset keeps the length set by the coverage; it does not empty the list.
        EXPECT_EQ(to.observation->measurementCount, c.count);
        if (c.count > 0) {
            EXPECT_EQ(to.observation->measurements[0].standardDeviation, 1.0);
        }
        feFreeFpointAtts(&to, 1023);
    }
    feFreeFpointAtts(&from, 1023);
}

TEST(AttributeParts, ConfidenceArithmetic) {
    struct Case {
        int entered, snapped;
        double z;
    };
    // Entries snap to the nearest table row and halves go up: 92 becomes 90 and 93 becomes 95,
    // while 75 becomes 80 and 65 becomes 70. Above the last row, 100 falls back to 99. The factor
    // is the two-sided normal one, such as 1.96 for 95.
    for (Case c : {Case{100, 99, 2.576}, Case{97, 98, 2.326}, Case{96, 96, 2.054}, Case{93, 95, 1.96},
                   Case{92, 90, 1.645}, Case{75, 80, 1.282}, Case{65, 70, 1.036}, Case{64, 60, 0.841},
                   Case{54, 50, 0.674}}) {
        double z = 0;
        EXPECT_EQ(obSnapConfidence(c.entered, &z), c.snapped) << c.entered;
        EXPECT_EQ(z, c.z) << c.entered;
    }
    ObservedCoverage cov(1);
    FpointAtts p;
    feCreateFpointAtts(&p, apObservation);
    ObservationMeasurement& m = p.observation->measurements[0];
    m.interval = 3.29;
    m.confidence = 91;
    // 91 snaps to 90 with the factor 1.645, and 3.29 / 1.645 = 2.0. This direction stores the
    // snapped confidence.
    obiIntervalToStdDev(p.observation, 0);
    EXPECT_EQ(m.confidence, 90);
    EXPECT_DOUBLE_EQ(m.standardDeviation, 2.0);
    m.standardDeviation = 1.0;
    m.confidence = 87;  // stored unsnapped: read through the table as is
    // 87 reads the row for 90, so the interval is 1.0 * 1.645. The stored confidence is left at 87
    // in this direction.
    obiStdDevToInterval(p.observation, 0);
    EXPECT_DOUBLE_EQ(m.interval, 1.645);
    EXPECT_EQ(m.confidence, 87);
    obiInitMeasurement(p.observation, 0);
    EXPECT_EQ(m.interval, 1.0);
    obiInitMeasurement(p.observation, 5);  // outside: nothing
    feFreeFpointAtts(&p, 1023);
}

}  // namespace
