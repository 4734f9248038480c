// The observation records and their upkeep: new plots and their copies
// (each copy owning its arrays), the plot list's deletions, the points'
// measurements following the coverage's types, the compared data set
// following the object's data sets, and deleted series forgotten.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../map/coverage/map_fixture.h"
#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "data/map/dialogs/coverage_copy.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/series/observation/observation_upkeep.h"
#include "data/series/xy/xy_series.h"
#include "foundation/heap.h"
#include "ui/series/observation/observation_import.h"
#include "ui/series/observation/observation_plots.h"

namespace observation_records_test {
namespace {

// The plot list, its count and the current plot are globals, so each test starts from obResetPlots
// and ends by deleting whatever it listed. Plots point at coverages of the map, which is why they
// are deleted before the base fixture tears the map down.
class ObservationTest : public maptest::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        obResetPlots();
    }
    void TearDown() override {
        obDeleteAllPlots();
        MapTest::TearDown();
    }
    // The current coverage made an observation coverage with the types.
    Coverage* observed(const std::vector<std::pair<const char*, int>>& types) {
        Coverage* c = cov();
        c->type = ctObserve;
        c->observationSettings = utNew<ObservationSettings>();
        // Kind 3 goes with the 3D grid: the data set tests fill gd3DGrid's scalar list, and
        // obResetObjectSelections(3) is the call that clears this coverage's selections.
        c->observationSettings->objectKind = 3;
        // Types go in through obiAddMeasurementType rather than straight into the arrays, so
        // names, flags and typeCount stay in step. Tests that need measurements call observed()
        // before point(), since a new point gets one measurement for each type present.
        for (auto [name, transient] : types) obiAddMeasurementType(c, name, transient);
        return c;
    }
    FeaturePoint* point(double x, double y) {
        FeaturePoint* p = node(x, y, 'p');
        // An ordinary node has no observation record. This call creates it, and obs() may only be
        // used on points that went through here.
        feCreateFpointAtts(&p->nodeData->atts, apObservation);
        return p;
    }
    static ObservationAtts* obs(FeaturePoint* p) { return p->nodeData->atts.observation; }
};

// Builds an unlinked curve whose values can be told from their index: point i is (i, 10 * i) with
// colour i + 3 and label "p<i>", so point 2 has y 20 and colour 5. The plot that receives the
// curve owns it and its four arrays, and obFreePlotCurves releases them.
ObsPlotCurve* newCurve(const char* name, int n) {
    auto* c = static_cast<ObsPlotCurve*>(std::malloc(sizeof(ObsPlotCurve)));
    // malloc leaves the fields undefined, and the init sets the count to 0 and the arrays to null,
    // so it has to run before anything is filled in.
    obInitPlotCurve(c);
    std::snprintf(c->name, sizeof c->name, "%s", name);
    c->count = n;
    c->x = static_cast<double*>(std::malloc(n * sizeof(double)));
    c->y = static_cast<double*>(std::malloc(n * sizeof(double)));
    c->labels = static_cast<char(*)[255]>(std::malloc(n * 255));
    c->colours = static_cast<std::int32_t*>(std::malloc(n * sizeof(std::int32_t)));
    for (int i = 0; i < n; ++i) {
        c->x[i] = i, c->y[i] = 10 * i, c->colours[i] = i + 3;
        std::snprintf(c->labels[i], 255, "p%d", i);
    }
    return c;
}

// Returns a plot that is not in obPlotList. The number only ends up in the default name, as "Plot
// #3" for 3. A caller that doesn't list the plot frees it with std::free, after obFreePlotCurves
// if it was given curves.
ObservationPlot* newPlot(int n) {
    auto* p = static_cast<ObservationPlot*>(std::calloc(1, sizeof(ObservationPlot)));
    obiInitPlot(p, n);
    return p;
}

// Hands the plot over to the global list, whose delete functions free it from then on, so a listed
// plot must not be freed by the test as well.
void listPlot(ObservationPlot* p) {
    // Walking the address of the link instead of the plot lets the empty list and the append share
    // one path: with no plots, link still points at obPlotList itself.
    ObservationPlot** link = &obPlotList;
    while (*link) link = &(*link)->next;
    *link = p;
    // The count is kept apart from the links, so it has to be raised by hand for the deletions to
    // bring it back to the right number.
    ++obPlotCount;
}

TEST_F(ObservationTest, ANewPlotTakesItsCoverageAndItsDefaults) {
    // No observation coverage: none; then the first one in the list, and
    // the current one before any other.
    ObservationPlot* p = newPlot(3);
    EXPECT_STREQ(p->name, "Plot #3");
    EXPECT_EQ(p->coverage, nullptr);
    EXPECT_EQ(p->kind, opkComputedVsObserved);
    EXPECT_EQ(p->frame.window, 138);
    EXPECT_EQ(p->frame.right, 300);
    EXPECT_EQ(p->frame.bottom, 300);
    EXPECT_STREQ(p->frame.title1, "Computed vs. Observed Values");
    EXPECT_STREQ(p->frame.xTitle, "Observed");
    EXPECT_STREQ(p->frame.yTitle, "Computed");
    EXPECT_EQ(p->frame.title1Style.u.text.font, 1);
    EXPECT_EQ(p->frame.numberStyle.u.text.font, 2);
    EXPECT_EQ(p->frame.tickSize, 4);
    EXPECT_EQ(p->frame.xAxisMin, 1.0);
    EXPECT_EQ(p->frame.yAxisMax, 10.0);
    EXPECT_EQ(p->frame.bottomNumbers, 1);
    EXPECT_EQ(p->frame.topAxis, 0);
    EXPECT_EQ(p->symbol, 9);
    EXPECT_EQ(p->symbolSize, 6);
    EXPECT_EQ(p->calibrationTarget, 1);
    // A plain free is enough here, as the plot was never listed and has no curves.
    std::free(p);

    Coverage* first = cov();
    observed({});
    Coverage* other = nullptr;
    feNewFeatureCoverage(&other);
    p = newPlot(1);
    EXPECT_EQ(p->coverage, first) << "the first observation coverage of the list";
    std::free(p);
    other->type = ctObserve;
    other->observationSettings = utNew<ObservationSettings>();
    // Both coverages are observation coverages from here on, so taking the first of the list would
    // give `first`. Only the rule that the current one is preferred can give `other`.
    currentCoverage = other;
    p = newPlot(1);
    EXPECT_EQ(p->coverage, other) << "the current coverage";
    std::free(p);
    // currentCoverage is a global that cov() set up, so it is put back before the fixture tears
    // down.
    currentCoverage = first;
}

TEST_F(ObservationTest, ACopiedPlotOwnsEveryArrayOfItsCurves) {
    ObservationPlot* from = newPlot(1);
    ObservationPlot* to = newPlot(2);
    from->kind = opkResidualVsObserved;
    from->targetKind = 1;
    std::strcpy(from->frame.title1, "mine");
    ObsPlotCurve* a = newCurve("a", 3);
    a->next = newCurve("b", 2);
    from->curves = a;
    // The destination starts with a curve of its own, of another name and length, so a copy that
    // appended to the old chain would show up in the name and next checks below.
    to->curves = newCurve("old", 4);  // freed by the copy
    // 4 differs from the default 9 that the source still has, so the later check can tell a kept
    // symbol from a copied one.
    to->symbol = 4;
    ASSERT_TRUE(obiCopyPlot(to, from));
    EXPECT_EQ(to->kind, opkResidualVsObserved);
    EXPECT_EQ(to->targetKind, 1);
    EXPECT_STREQ(to->frame.title1, "mine");
    EXPECT_EQ(to->symbol, 4) << "the symbol fields are the destination's";
    ASSERT_NE(to->curves, nullptr);
    ASSERT_NE(to->curves->next, nullptr);
    EXPECT_STREQ(to->curves->name, "a");
    EXPECT_STREQ(to->curves->next->name, "b");
    EXPECT_EQ(to->curves->next->next, nullptr);
    // This points into the destination's chain and stays valid after the source is freed, while
    // `a` must not be read any more once that has happened.
    const ObsPlotCurve* c = to->curves;
    EXPECT_NE(c->x, a->x);
    EXPECT_NE(c->colours, a->colours);
    EXPECT_NE(c->labels, a->labels);
    // The source goes first: the copy's arrays must still hold the values
    // (a shared array would be read after its free, under the sanitizer).
    obFreePlotCurves(from);
    std::free(from);
    // Values as newCurve made them: y[2] is 10 * 2 and colours[2] is 2 + 3.
    EXPECT_EQ(c->y[2], 20.0);
    EXPECT_EQ(c->colours[2], 5);
    EXPECT_STREQ(c->labels[1], "p1");
    obFreePlotCurves(to);
    EXPECT_EQ(to->curves, nullptr);
    std::free(to);
}

TEST_F(ObservationTest, PlotsGoWithTheirCoverageWithDeleteAllAndWithFileNew) {
    Coverage* mine = observed({});
    Coverage* other = nullptr;
    feNewFeatureCoverage(&other);
    for (int n = 1; n <= 4; ++n) {
        ObservationPlot* p = newPlot(n);
        // Overrides the coverage chosen by the init: plots 1 and 3 belong to `mine`, 2 and 4 to
        // `other`. Deleting the plots of `mine` thus removes the head and one from the middle, and
        // leaves "Plot #2" as the new head.
        p->coverage = n % 2 ? mine : other;
        p->curves = newCurve("c", 2);
        listPlot(p);
    }
    // The head is plot 1, which is about to be deleted, so the current plot has to become null or
    // it would dangle.
    obCurrentPlot = obPlotList;  // a plot of `mine`
    // A null coverage matches no plot here, and all four stay.
    obDeleteCoveragePlots(nullptr);
    EXPECT_EQ(obPlotCount, 4);
    obDeleteCoveragePlots(mine);
    EXPECT_EQ(obPlotCount, 2);
    EXPECT_EQ(obCurrentPlot, nullptr);
    for (ObservationPlot* p = obPlotList; p; p = p->next) EXPECT_EQ(p->coverage, other);
    EXPECT_STREQ(obPlotList->name, "Plot #2");

    obFreeAllPlots();
    EXPECT_EQ(obPlotList, nullptr);
    EXPECT_EQ(obPlotCount, 0);

    listPlot(newPlot(1));
    // Any value other than the default 17 would do: it shows that obDeleteAllPlots restores the
    // statistic styles besides emptying the list.
    obMeanErrorLine.color = 2;
    obDeleteAllPlots();
    EXPECT_EQ(obPlotList, nullptr);
    EXPECT_EQ(obMeanErrorLine.color, 17) << "the statistic styles come back";
}

TEST(ObservationPlotRecords, CurvesStatisticStylesAndCycleIndex) {
    ObsPlotCurve c;
    // A nonzero pattern fills the record first, because a pointer or count that the init forgot
    // would pass unnoticed in memory that happened to be zero.
    std::memset(&c, 0x5a, sizeof c);
    obInitPlotCurve(&c);
    EXPECT_STREQ(c.name, "name");
    EXPECT_EQ(c.count, 0);
    // The empty range is inverted, with the minimum at 1e37 and the maximum at -1e37. Taking min
    // and max with a first value of 5 makes both ends 5, with no special case for the first point.
    EXPECT_EQ(c.xMin, 1e37);
    EXPECT_EQ(c.yMax, -1e37);
    EXPECT_EQ(c.x, nullptr);
    EXPECT_EQ(c.colours, nullptr);
    EXPECT_EQ(c.colour, 1);
    EXPECT_EQ(c.symbol, 9);
    EXPECT_EQ(c.symbolSize, 6);
    EXPECT_EQ(c.next, nullptr);

    obiResetStatisticStyles();
    // The rows hold references to the global styles, so the loop reads what the reset wrote and
    // not copies.
    struct Row {
        const DisplayStyle& line;
        const DisplayStyle& symbol;
        int colour, shape;
    } rows[] = {{obMeanErrorLine, obMeanErrorSymbol, 17, 1},
                {obMeanAbsoluteErrorLine, obMeanAbsoluteErrorSymbol, 10, 2},
                {obRootMeanSquaredErrorLine, obRootMeanSquaredErrorSymbol, 19, 3}};
    for (const Row& r : rows) {
        EXPECT_EQ(r.line.display, 1);
        EXPECT_EQ(r.line.kind, dsLine);
        EXPECT_EQ(r.line.color, r.colour);
        EXPECT_EQ(r.line.u.line.width, 1);
        EXPECT_EQ(r.line.u.line.style, 0);
        EXPECT_EQ(r.symbol.kind, dsSymbol);
        EXPECT_EQ(r.symbol.color, r.colour);
        EXPECT_EQ(r.symbol.u.symbol.shape, r.shape);
        EXPECT_EQ(r.symbol.u.symbol.size, 6);
    }
    // The index runs from 0 to 9 and is advanced in place: the first call turns 8 into 9, and the
    // second starts from that 9 and wraps to 0.
    int index = 8;
    EXPECT_EQ(*obNextCycleIndex(&index), 9);
    EXPECT_EQ(*obNextCycleIndex(&index), 0);
}

// ---- Measurements following the types ----------------------------------------------------------

TEST(ObservationMeasurements, ResizeKeepsTheFirstAndDefaultsTheNew) {
    // The pairs cover growing from nothing, an unchanged size, growing, shrinking, shrinking to
    // nothing and staying empty. For 3 to 5, entries 0 to 2 keep the values 1, 2, 3 and entries 3
    // and 4 get the defaults.
    struct Case {
        int from, to;
    } cases[] = {{0, 3}, {3, 3}, {3, 5}, {5, 2}, {4, 0}, {0, 0}};
    for (const Case& k : cases) {
        ObservationAtts a;
        ASSERT_TRUE(obResizeMeasurements(&a, k.from));
        // Values start at 1 and observed is set, so a kept entry can't be mistaken for a default
        // one, whose observed flag is 0.
        for (int i = 0; i < k.from; ++i) a.measurements[i].value = i + 1, a.measurements[i].observed = 1;
        ASSERT_TRUE(obResizeMeasurements(&a, k.to));
        EXPECT_EQ(a.measurementCount, k.to);
        // The array is null exactly when the count is 0, so an emptied record holds no leftover
        // allocation.
        EXPECT_EQ(a.measurements == nullptr, k.to == 0);
        for (int i = 0; i < k.to; ++i) {
            const ObservationMeasurement& m = a.measurements[i];
            if (i < k.from) {
                EXPECT_EQ(m.value, i + 1) << k.from << "->" << k.to;
            } else {
                EXPECT_EQ(m.observed, 0);
                EXPECT_EQ(m.interval, 1.0);
                EXPECT_EQ(m.confidence, 95);
                EXPECT_EQ(m.standardDeviation, 0.51);
            }
        }
        // The record doesn't free its array itself, so the test does. After a resize to 0 this is
        // free(nullptr), which does nothing.
        std::free(a.measurements);
    }
}

TEST_F(ObservationTest, DeletingATypeInTheMiddleKeepsEachMeasurementWithItsType) {
    Coverage* c = observed({{"head", 0}, {"flow", 0}, {"conc", 0}});
    FeaturePoint* p = point(1, 2);
    ASSERT_EQ(obs(p)->measurementCount, 3);
    for (int i = 0; i < 3; ++i) obs(p)->measurements[i].value = 100 + i;
    // "flow" deleted, a new type appended: the dialog gives each kept type's
    // old index.
    const int oldIndex[] = {0, 2, -1};
    // One type gone and one added leaves the count at 3, so the count alone can't reveal the
    // change. Only the index table can.
    c->observationSettings->typeCount = 3;
    // The table has one entry for each new type: slot 0 takes old 0 (100), slot 1 takes old 2
    // (102), and -1 gives slot 2 the defaults. Resizing by count alone would have left the deleted
    // type's 101 in slot 1.
    obResizeCoverageMeasurements(c, oldIndex);
    ASSERT_EQ(obs(p)->measurementCount, 3);
    EXPECT_EQ(obs(p)->measurements[0].value, 100);
    EXPECT_EQ(obs(p)->measurements[1].value, 102);
    EXPECT_EQ(obs(p)->measurements[2].value, 0.0);
    EXPECT_EQ(obs(p)->measurements[2].standardDeviation, 0.51);
}

TEST_F(ObservationTest, AnAddedTypeReachesEveryPointAtItsDefaults) {
    Coverage* c = observed({{"head", 0}});
    FeaturePoint* a = point(0, 0);
    FeaturePoint* b = point(1, 0);
    obs(a)->measurements[0].value = 7;
    EXPECT_EQ(obiAddMeasurementType(c, "conc", 1), 1);
    ASSERT_EQ(c->observationSettings->typeCount, 2);
    EXPECT_STREQ(c->observationSettings->typeNames[1], "conc");
    EXPECT_EQ(c->observationSettings->typeFlags[1], 1);
    for (FeaturePoint* p : {a, b}) ASSERT_EQ(obs(p)->measurementCount, 2);
    EXPECT_EQ(obs(a)->measurements[0].value, 7);
    EXPECT_EQ(obs(b)->measurements[1].observed, 0);
}

// ---- The compared data set -------------------------------------------------------------------------

// Data sets of the 3D grid's scalar list made by hand, given back at the end.
class DataSetsTest : public ObservationTest {
protected:
    // Steps and data sets were made with new in add(), so they are deleted here one by one. This
    // must come before the saved list is put back, as that overwrites the only pointer to them.
    void TearDown() override {
        DataSetList& l = gd3DGrid.scalarDataSets;
        while (DataSet* d = l.first) {
            l.first = d->next;
            while (DataSetTimeStep* t = d->timeSteps) {
                d->timeSteps = t->next;
                delete t;
            }
            delete d;
        }
        l = saved_;
        ObservationTest::TearDown();
    }
    // Appends to the grid's list, so the order of the calls is the index used in dataSetShown and
    // dataSetTimeStep. A data set without times has a null step list and a step count of 0.
    DataSet* add(const char* name, std::vector<double> times = {}) {
        DataSetList& l = gd3DGrid.scalarDataSets;
        auto* d = new DataSet{};
        d->name = name;
        DataSetTimeStep** tail = &d->timeSteps;
        for (double t : times) {
            *tail = new DataSetTimeStep{};
            (*tail)->time = t;
            tail = &(*tail)->next;
            ++d->numTimeSteps;
        }
        DataSet** link = &l.first;
        while (*link) link = &(*link)->next;
        *link = d;
        ++l.count;
        // Only the first data set added becomes the active one, which is what a refresh falls back
        // to.
        if (!l.active) l.active = d;
        return d;
    }
    // Runs while the fixture is constructed, before SetUp: the grid's own list is set aside and
    // the test starts with an empty one. Only the list record is copied, and its data sets stay
    // where they are.
    DataSetList saved_ = [] {
        DataSetList s = gd3DGrid.scalarDataSets;
        gd3DGrid.scalarDataSets = DataSetList{};
        return s;
    }();
};

TEST_F(DataSetsTest, TheComparedDataSetFollowsTheObjectsList) {
    Coverage* c = observed({});
    ObservationSettings* s = c->observationSettings;
    DataSet* elevation = add("elevation");
    DataSet* head = add("head");
    gd3DGrid.scalarDataSets.mapped = elevation;

    // Nothing compared yet: the active one; two data sets, the mapped one
    // hidden.
    EXPECT_TRUE(obiRefreshDataSetSelection(c));
    EXPECT_EQ(s->dataSet, elevation);
    ASSERT_EQ(s->dataSetCount, 2);
    EXPECT_EQ(s->dataSetShown[0], 0);
    EXPECT_EQ(s->dataSetShown[1], 1);

    // A third data set resets every entry, the mapped one hidden again.
    s->dataSet = head;
    // A marker value: finding 0 here after the refresh shows that the change from two to three
    // data sets rebuilt the entries instead of extending them.
    s->dataSetTimeStep[1] = 4;
    DataSet* conc = add("conc");
    obRefreshDataSetSelections();
    ASSERT_EQ(s->dataSetCount, 3);
    EXPECT_EQ(s->dataSetTimeStep[1], 0);
    EXPECT_EQ(s->dataSetShown[2], 1);
    EXPECT_EQ(s->dataSetShown[0], 0);
    // The compared data set survives the reset, because it is still a member of the list.
    EXPECT_EQ(s->dataSet, head);

    // The simulation flags only extend.
    s->dataSetShown[2] = 0;
    add("more");
    // Unlike the refresh, this keeps existing entries, so the 0 set by hand stays and just the new
    // fourth entry is added as shown.
    obiInitSimulationFlags(c);
    ASSERT_EQ(s->dataSetCount, 4);
    EXPECT_EQ(s->dataSetShown[2], 0);
    EXPECT_EQ(s->dataSetShown[3], 1);

    // Deleting the compared data set: none, and the active one at the next
    // refresh.
    s->useSelectedDataSet = 1;
    // This clears the selection and its flag but doesn't take `head` out of the grid's list, so
    // TearDown still frees it.
    obForgetDataSet(head);
    EXPECT_EQ(s->dataSet, nullptr);
    EXPECT_EQ(s->useSelectedDataSet, 0);
    obiRefreshDataSetSelection(c);
    EXPECT_EQ(s->dataSet, elevation);

    // A data set of another list is no member.
    DataSet stranger{};
    // The record lives on the stack and was never linked in. The refresh returns false for it and
    // selects the active data set instead.
    s->dataSet = &stranger;
    EXPECT_FALSE(obiRefreshDataSetSelection(c));
    EXPECT_EQ(s->dataSet, elevation);

    // The object deleted: everything of it forgotten; another kind's
    // deletion leaves the coverage alone.
    s->obts = 2;
    // The coverage's object kind is 3, so a reset for kind 1 must not touch it.
    obResetObjectSelections(1);
    EXPECT_EQ(s->dataSet, elevation);
    obResetObjectSelections(3);
    EXPECT_EQ(s->dataSet, nullptr);
    EXPECT_EQ(s->dataSetCount, 0);
    EXPECT_EQ(s->dataSetShown, nullptr);
    EXPECT_EQ(s->obts, 0);
    (void)conc;
}

TEST_F(DataSetsTest, TheObservedValueIsReadAtTheComparedStep) {
    Coverage* c = observed({});
    ObservationSettings* s = c->observationSettings;
    TimeSeries series{};
    double x[] = {0, 10}, y[] = {0, 100};
    // The series is the line value = 10 * time between 0 and 10, so each expected value is ten
    // times the time of the step read: step 1 of {1, 2, 5} is time 2 and gives 20.
    series.x = x, series.y = y, series.count = 2;
    struct Case {
        std::vector<double> times;
        int step;
        double value;
        int stepAfter;
    } cases[] = {
        {{1, 2, 5}, 7, 50.0, 2},  // past the last step: the last
        {{1, 2, 5}, 1, 20.0, 1},
        {{3}, 0, 30.0, 0},
        {{}, 4, 0.0, 4},          // no steps: nothing to read, the step kept
    };
    for (const Case& k : cases) {
        DataSet* d = add("d", k.times);
        s->dataSet = d;
        // obts is both input and output: 7 with three steps is brought down to 2, the last index,
        // and written back.
        s->obts = k.step;
        EXPECT_DOUBLE_EQ(obObservedValueAtTimeStep(c, &series), k.value) << k.step;
        EXPECT_EQ(s->obts, k.stepAfter);
    }
    EXPECT_EQ(obObservedValueAtTimeStep(c, nullptr), 0.0);
    s->dataSet = nullptr;
    EXPECT_EQ(obObservedValueAtTimeStep(c, &series), 0.0);
}

// A copied coverage's settings own their arrays: the copy changed or freed
// leaves the original whole.
TEST_F(ObservationTest, CopiedSettingsOwnTheirPerDataSetArrays) {
    Coverage* c = observed({{"head", 0}, {"conc", 1}});
    ObservationSettings* s = c->observationSettings;
    // The count and both arrays are set together, since the count gives the length of each.
    s->dataSetCount = 3;
    s->dataSetShown = static_cast<BYTE*>(std::calloc(3, 1));
    s->dataSetTimeStep = static_cast<std::int32_t*>(std::calloc(3, sizeof(std::int32_t)));
    s->dataSetShown[1] = 1;
    s->dataSetTimeStep[2] = 5;
    s->useSelectedDataSet = 1;
    Coverage* other = nullptr;
    feNewFeatureCoverage(&other);
    ASSERT_TRUE(feiCopyObservationSettings(other, s));
    ObservationSettings* copy = other->observationSettings;
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->dataSetShown, s->dataSetShown);
    EXPECT_NE(copy->dataSetTimeStep, s->dataSetTimeStep);
    EXPECT_NE(copy->typeNames, s->typeNames);
    EXPECT_EQ(copy->dataSetCount, 3);
    EXPECT_EQ(copy->useSelectedDataSet, 1);
    EXPECT_EQ(copy->dataSetShown[1], 1);
    EXPECT_EQ(copy->dataSetTimeStep[2], 5);
    copy->dataSetTimeStep[2] = 9;
    // Freeing goes through the coverage's own pointer, which the call also sets to null.
    feFreeObservationSettings(other->observationSettings);
    EXPECT_EQ(other->observationSettings, nullptr);
    EXPECT_EQ(s->dataSetTimeStep[2], 5);
    EXPECT_STREQ(s->typeNames[1], "conc");
}

TEST_F(ObservationTest, DeletedSeriesAreForgottenByPointsAndTheDialogsRecord) {
    Coverage* c = observed({{"head", 1}});
    FeaturePoint* p = point(0, 0);
    TimeSeriesList* list = feGetAttSeriesList(aslObservation);
    ASSERT_NE(list, nullptr);
    TimeSeries* gone = xyNewTimeSeries(list);
    TimeSeries* kept = xyNewTimeSeries(list);
    obs(p)->measurements[0].series = gone;
    obs(p)->measurements[0].observed = 1;
    // A measurement record that belongs to no point, as a dialog holds while editing. A walk over
    // the points can't reach it, so it is passed to the call separately.
    ObservationAtts working;
    obResizeMeasurements(&working, 1);
    working.measurements[0].series = gone;
    // The mark alone removes nothing. obForgetDeletedSeries clears the references to marked series
    // and also takes them off the list, so no measurement is left pointing at a removed one.
    gone->deleteMark = 1;
    const int before = list->count;
    obForgetDeletedSeries(list, &working);
    EXPECT_EQ(list->count, before - 1);
    EXPECT_EQ(obs(p)->measurements[0].series, nullptr);
    EXPECT_EQ(obs(p)->measurements[0].observed, 1) << "the point keeps its measurement";
    EXPECT_EQ(working.measurements[0].series, nullptr);
    EXPECT_EQ(list->head, kept);
    std::free(working.measurements);
    (void)c;
}

}  // namespace
}  // namespace observation_records_test
