// The MT3D model checker on small built models: the layer scans, each
// package's codes and their order, the message lines with the repeat
// limit, the option keys and the options dialog.
#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "../files/package_files_fixture.h"
#include "foundation/settings_file.h"
#include "data/models/modflow/modflow_packages.h"
#include "work/models/mt3d/check/mt3d_check.h"
#include "ui/models/mt3d/dialogs/check_options_dialog.h"
#include "ui/models/mt3d/mt3d_check_goto.h"
#include "data/models/mt3d/source_sink_data.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "data/models/modflow/cell_data.h"

namespace {

using Records = std::vector<CheckerError>;

// The four-iterator form of std::equal also compares lengths, so a missing or extra record makes
// the lists differ instead of reading past the shorter one. Order counts as well, since records
// are compared position by position.
bool sameRecords(const Records& a, const Records& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CheckerError& x, const CheckerError& y) {
        return x.code == y.code && x.firstId == y.firstId && x.secondId == y.secondId;
    });
}

// Turns a record list into text such as "{5,2,-1} " for failure messages, because the lists are
// compared with EXPECT_TRUE, which on its own would print only false.
std::string show(const Records& r) {
    std::string out;
    for (const CheckerError& e : r)
        out += "{" + std::to_string(e.code) + "," + std::to_string(e.firstId) + "," + std::to_string(e.secondId) + "} ";
    return out;
}

// Base fixture for the checker tests. The check options are a global, so they are saved, reset to
// their defaults for the test and put back afterwards. Some tests call TearDown and SetUp
// themselves between cases, so the two must stay a matching pair that can run several times in one
// test.
class Mt3dCheck : public pkgtest::PackageFileTest {
protected:
    // The base class goes first, then the options are saved before they are overwritten. Swapping
    // the last two steps would save the defaults and lose the caller's values.
    void SetUp() override {
        PackageFileTest::SetUp();
        saved_ = transportCheckOptions;
        transportCheckOptions = TransportCheckOptions();
    }
    void TearDown() override {
        transportCheckOptions = saved_;
        PackageFileTest::TearDown();
    }
    // A model whose every cell passes: 2 rows (i), 3 columns (j), nk
    // layers, one mobile species per `mobile`, nper periods.
    void healthy(int nk, int mobile = 1, int nper = 1) {
        // The model has to exist before eachCell runs, because eachCell takes its ranges from the
        // current grid and writes through the cell values of that grid.
        model(nk, mobile, 0, nper);
        eachCell([](TransportCellData& t) {
            t.icbund = 1;
            t.htop = 10.0;
            t.thickness = 1.0;
            t.porosity = 0.3;
            t.longitudinalDispersivity = 10.0;
        });
        // With this at 0 the basic check reports warning 6, so a healthy model would no longer
        // give the "no warnings" record -1.
        mtOutput->savucn = 1;
    }
    // Calls f on each cell of one layer, or of all layers when layer is 0. Indices start at 1.
    // Rows are the outer loop and columns the inner one, which is not the order in which the
    // checker reports cells, so expected records must not be listed in this order.
    static void eachCell(const std::function<void(TransportCellData&)>& f, int layer = 0) {
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        for (int k = 1; k <= nk; ++k)
            for (int i = 1; i <= ni; ++i)
                for (int j = 1; j <= nj; ++j)
                    if (layer == 0 || layer == k) f(*cellValues(i, j, k));
    }
    // Cell findings carry this id as firstId. It is looked up in the current grid, so it can be
    // asked for only after the model has been built.
    static int idOf(int i, int j, int k) { return gdGet3DGridCell(i, j, k)->id; }
    // Only the named packages are checked.
    static void only(bool basic, bool advection, bool dispersion, bool sourceSink, bool chemical) {
        // Sets the five package switches only; the options for suppressed warnings and for
        // repeated messages keep their values. A switch that is on has an effect only if the model
        // also uses that package.
        TransportCheckOptions& o = transportCheckOptions;
        o.basic = basic;
        o.advection = advection;
        o.dispersion = dispersion;
        o.sourceSink = sourceSink;
        o.chemical = chemical;
    }
    // Runs the checker on a fresh list and also checks that its return value equals the number of
    // records, so each test that goes through here covers that rule too.
    static Records run() {
        Records r;
        const int n = mtRunMt3dCheck(r);
        EXPECT_EQ(n, static_cast<int>(r.size()));
        return r;
    }
    // Builds the message lines from the records and checks that lines and record pointers come out
    // in equal number, which must hold even when the line about the exceeded maximum is added. The
    // pointers themselves are dropped.
    static std::vector<std::string> texts(const Records& r) {
        std::vector<std::string> out;
        std::vector<const CheckerError*> pointers;
        const int n = mtBuildMt3dCheck(r, static_cast<int>(r.size()), out, pointers);
        EXPECT_EQ(n, static_cast<int>(out.size()));
        EXPECT_EQ(out.size(), pointers.size());
        return out;
    }
    // The options as they were before SetUp, written back by TearDown.
    TransportCheckOptions saved_;
};

// ---- Basic transport package ----

struct BasicCase {
    const char* name;
    std::function<void()> setUp;  // on a healthy 3-layer model
    // A function and not a plain list, because cell ids and the period count can be read only
    // after healthy and setUp have built and changed the model.
    std::function<Records()> expected;
};

// Each expected list has the same shape: the heading -3, then the warnings or -1 if there are
// none, then the errors or -2 if there are none. A layer whose active cells all fail gives one
// record with the layer number; otherwise each failing cell gives its own record with the cell id.
TEST_F(Mt3dCheck, BasicPackageScansActiveCellsLayerByLayer) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<BasicCase> cases = {
        {"healthy", [] {}, [] { return Records{{-3, -1, -1}, {-1, -1, -1}, {-2, -1, -1}}; }},
        // The transport program makes a cell of no porosity or thickness
        // inactive, and one layer of them all: errors, no warnings.
        {"every active cell of layer 2 at porosity 0 gives one layer record",
         [] { eachCell([](TransportCellData& t) { t.porosity = 0.0; }, 2); },
         [] { return Records{{-3, -1, -1}, {-1, -1, -1}, {5, 2, -1}}; }},
        {"a layer without active cells gives nothing",
         [] {
             // The values would be errors in an active cell. With icbund 0 in the whole layer the
             // scan has no cell to judge, and it must not take "no passing cell" for "all cells
             // fail".
             eachCell(
                 [](TransportCellData& t) {
                     t.icbund = 0;
                     t.porosity = -1.0;
                     t.thickness = 0.0;
                 },
                 2);
         },
         [] { return Records{{-3, -1, -1}, {-1, -1, -1}, {-2, -1, -1}}; }},
        {"failing cells come column by column, rows within a column",
         [] {
             // Three values around the zero limit: 0.0 and 1e-15 count as zero, 2e-15 does not.
             // The two failing cells also fix the order: (2,1) in column 1 is expected before
             // (1,2) in column 2, although it lies in a later row.
             cellValues(1, 2, 3)->thickness = 0.0;
             cellValues(2, 1, 3)->thickness = 1e-15;
             cellValues(2, 2, 3)->thickness = 2e-15;
         },
         [] { return Records{{-3, -1, -1}, {-1, -1, -1}, {2, idOf(2, 1, 3), -1}, {2, idOf(1, 2, 3), -1}}; }},
        {"periods of no length, each by its number",
         [] {
             mfStressPeriods->perlen = 0.0;
             StressPeriod* last = mfStressPeriods;
             while (last->next) last = last->next;
             // In a model with one period, last is the first period itself. The guard then keeps
             // its 0.0, and only {40, 1, -1} is expected; with more periods the last one gets a
             // negative length and a record of its own.
             if (last != mfStressPeriods) last->perlen = -2.0;
         },
         [] {
             Records r{{-3, -1, -1}, {-1, -1, -1}, {40, 1, -1}};
             if (mfCountSP() > 1) r.push_back({40, mfCountSP(), -1});
             return r;
         }},
        {"an inactive cell is passed over, the rest of the layer all failing gives the layer",
         [] {
             // Five of the six cells in layer 1 stay active with HTOP 0, and the sixth is made
             // inactive with a good value. If the inactive cell counted as passing, five cell
             // records would come out instead of the single {1, 1, -1}.
             eachCell([](TransportCellData& t) { t.htop = 0.0; }, 1);
             cellValues(1, 1, 1)->icbund = 0;
             cellValues(1, 1, 1)->htop = 5.0;
             cellValues(2, 2, 2)->htop = 0.0;  // HTOP is looked at in layer 1 only
         },
         [] { return Records{{-3, -1, -1}, {1, 1, -1}, {-2, -1, -1}}; }},
        {"negative values are errors, an undefined one too",
         [&] {
             // A comparison such as value < 0 is false for NaN, so a plain test for negative
             // values would let this cell through. The case requires code 9 for it, the same as
             // for a negative porosity.
             cellValues(1, 3, 1)->porosity = nan;
             eachCell([](TransportCellData& t) { t.thickness = -2.0; }, 3);
         },
         [] {
             // Thickness findings come before porosity findings even though the thickness errors
             // lie in layer 3 and the porosity error in layer 1. The records are grouped by
             // property first and by layer second.
             return Records{{-3, -1, -1}, {-1, -1, -1}, {8, 3, -1}, {9, idOf(1, 3, 1), -1}};
         }},
        {"no binary concentration file", [] { mtOutput->savucn = 0; },
         [] { return Records{{-3, -1, -1}, {6, -1, -1}, {-2, -1, -1}}; }},
        {"a flow well without the source/sink package",
         [] {
             modflowPresent = 1;
             // A failed ASSERT leaves only this lambda, not the test, so the loop would still go
             // on to compare the records of this case.
             ASSERT_TRUE(mfInitializeWell());
         },
         [] { return Records{{-3, -1, -1}, {-1, -1, -1}, {39, -1, -1}}; }},
        {"flow cells without a constant head ask for nothing",
         [] {
             modflowPresent = 1;
             ASSERT_TRUE(mfInitializeCellData(18));
         },
         [] { return Records{{-3, -1, -1}, {-1, -1, -1}, {-2, -1, -1}}; }},
        {"a constant flow head without the source/sink package",
         [] {
             modflowPresent = 1;
             ASSERT_TRUE(mfInitializeCellData(18));
             // One constant-head cell is enough for error 39. The case before builds the same cell
             // data without touching ibound and expects no error, so this value alone makes the
             // difference.
             gdGet3DGridCell(2, 2, 3)->modelData->modflowValues->ibound = -1;
         },
         [] { return Records{{-3, -1, -1}, {-1, -1, -1}, {39, -1, -1}}; }},
        {"the flow well with the source/sink package in use",
         [] {
             modflowPresent = 1;
             ASSERT_TRUE(mfInitializeWell());
             // Turning the package on satisfies the rule behind error 39. The package's own check
             // stays switched off by only(), so no records under heading -6 are expected.
             mtTrnop.sourceSink = 1;
         },
         [] { return Records{{-3, -1, -1}, {-1, -1, -1}, {-2, -1, -1}}; }},
    };
    // Each case starts from a new fixture state, because the cases change globals such as
    // modflowPresent, the package flags and the stress periods. The explicit TearDown and SetUp at
    // the end of a pass leave a fresh state, which the framework's own final TearDown then cleans
    // up.
    for (const BasicCase& c : cases) {
        SCOPED_TRACE(c.name);
        healthy(3);
        only(true, false, false, false, false);
        c.setUp();
        const Records got = run();
        const Records want = c.expected();
        EXPECT_TRUE(sameRecords(got, want)) << show(got) << " wanted " << show(want);
        TearDown();
        SetUp();
    }
}

// With warnings suppressed, both the warnings and the "No warnings detected" line disappear, while
// each heading stays and is followed by its errors or by the line saying there are none.
TEST_F(Mt3dCheck, WarningsSuppressedLeaveHeadingsErrorsAndTheNoErrorsLine) {
    healthy(2);
    mtTrnop.advection = mtTrnop.dispersion = mtTrnop.sourceSink = mtTrnop.reaction = 1;
    // Called after the flags are set and before mtAdvection and mtSourceSink are used below; the
    // same order is kept wherever these tests switch on a package.
    mtInitializeTrnopPackages();
    mtAdvection->mixelm = 0;
    mtAdvection->percel = 0.5;
    // Written again after the packages are initialized, so that the cell changed on the next line
    // is the only one with a failing dispersivity.
    eachCell([](TransportCellData& t) { t.longitudinalDispersivity = 10.0; });
    cellValues(2, 3, 2)->longitudinalDispersivity = -1.0;
    cellValues(1, 1, 1)->htop = 0.0;  // a warning, not shown
    mtSourceSink->fwel = 0;
    transportCheckOptions.suppressWarnings = 1;
    EXPECT_EQ(texts(run()), (std::vector<std::string>{
                                "BASIC TRANSPORT PACKAGE:",
                                " No errors detected in this package.",
                                "ADVECTION PACKAGE:",
                                " No errors detected in this package.",
                                "DISPERSION PACKAGE:",
                                " Error:  Dispersivity value is negative in cell i=2, j=3, k=2.",
                                "SOURCE/SINK MIXING PACKAGE:",
                                " No errors detected in this package.",
                                "CHEMICAL REACTION PACKAGE:",
                                " No errors detected in this package.",
                            }));
}

TEST_F(Mt3dCheck, PackagesNotInUseOrSwitchedOffAreNotChecked) {
    healthy(1);
    EXPECT_EQ(texts(run()).front(), "BASIC TRANSPORT PACKAGE:");
    // The switches for all packages are still at their defaults here, so the three records
    // (heading, no warnings, no errors) show that a package must also be in use to be checked.
    EXPECT_EQ(run().size(), 3u) << "no other package is in use";
    mtTrnop.dispersion = 1;
    mtInitializeTrnopPackages();
    // Dispersion is now in use and the basic check is off, so the first record must be the
    // dispersion heading -5 and not -3.
    transportCheckOptions.basic = 0;
    const Records r = run();
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r.front().code, -5);
    mtDeleteModel();
    // A list with an old record is passed directly, since run() starts with an empty list and
    // could not show that the checker clears its output even when there is no model to check.
    Records stale{{1, 1, 1}};
    EXPECT_EQ(mtRunMt3dCheck(stale), 0) << "no basic package";
    EXPECT_TRUE(stale.empty());
}

// ---- Advection and dispersion ----

// The finite-difference scheme is implicit and takes any PERCEL: above 1
// (which the writer writes as 1) is a warning, never an error.
TEST_F(Mt3dCheck, PercelIsLimitedForTheFiniteDifferenceMethodOnly) {
    const struct {
        int mixelm;
        double percel;
        // The warning code expected, or -1. As -1 is also the code of the "no warnings" record,
        // the value fits into the expected list without a special case.
        int warning;
    } cases[] = {{0, 1.0, -1}, {0, 1.01, 11}, {0, 0.75, -1}, {1, 5.0, -1}, {3, 1.01, -1}};
    healthy(1);
    mtTrnop.advection = 1;
    mtInitializeTrnopPackages();
    only(false, true, false, false, false);
    // One model serves all cases, because each case sets both fields that matter. Only scheme 0
    // with 1.01 warns; schemes 1 and 3 take 5.0 and 1.01 without a message.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mixelm) + " " + std::to_string(c.percel));
        mtAdvection->mixelm = c.mixelm;
        mtAdvection->percel = c.percel;
        const Records want{{-4, -1, -1}, {c.warning, -1, -1}, {-2, -1, -1}};
        EXPECT_TRUE(sameRecords(run(), want));
    }
}

// Layer 1 is zero throughout and gives one layer warning, 13. In layer 2 one of six cells is
// negative and gives a cell error, 14. As both a warning and an error are present, neither -1 nor
// -2 appears.
TEST_F(Mt3dCheck, DispersivityZeroAndNegative) {
    healthy(2);
    mtTrnop.dispersion = 1;
    mtInitializeTrnopPackages();
    only(false, false, true, false, false);
    eachCell([](TransportCellData& t) { t.longitudinalDispersivity = 0.0; }, 1);
    cellValues(2, 2, 2)->longitudinalDispersivity = -0.1;
    const Records want{{-5, -1, -1}, {13, 1, -1}, {14, idOf(2, 2, 2), -1}};
    const Records got = run();
    EXPECT_TRUE(sameRecords(got, want)) << show(got);
}

// ---- Source/sink mixing ----

class Mt3dSourceSinkCheck : public Mt3dCheck {
protected:
    // A healthy model with the package in use, flags as given.
    void package(int mobile, int nper) {
        healthy(1, mobile, nper);
        mtTrnop.sourceSink = 1;
        mtInitializeTrnopPackages();
        only(false, false, false, true, false);
        SourceSinkMixingPackage& p = *mtSourceSink;
        // All flags start at 0, so each test turns on just the source types it means to check.
        p.fwel = p.fdrn = p.friv = p.fghb = p.frch = p.fevt = 0;
    }
    // A point of the type at (i, j, 1) holding `value` for every species
    // in every period.
    static void point(int i, int j, int type, double value) {
        // Adding the point takes no period, so the concentrations are set afterwards by searching
        // every period's list for this cell and type. If the ASSERT fails, only this helper
        // returns and the calling test goes on.
        ASSERT_TRUE(mtiAddPointSourceSinkCell(gdGet3DGridCell(i, j, 1), type));
        const int species = mtSpeciesArrayCount();
        for (StressPeriod* p = mfStressPeriods; p; p = p->next)
            for (PointSourceSinkCell* e = p->transportPoints; e; e = e->next)
                if (e->cell == gdGet3DGridCell(i, j, 1) && e->type == type)
                    for (int s = 0; s < species; ++s) e->concentrations[s] = value;
    }
    static StressPeriod* period(int n) { return mfGetStressPeriod(n); }
    // Fills each array of the period, for recharge or evapotranspiration, with one value. The old
    // values are freed before the pointer is replaced, since otherwise the earlier matrix would be
    // lost.
    static void areal(StressPeriod* p, bool recharge, double value) {
        for (ArrayControl& a : recharge ? p->crchArrays : p->cevtArrays) {
            mfFreeArrayValues(&a);
            a.values = mfNewLayerMatrix(value);
        }
    }
};

// Points and areal arrays share one report. All warnings come first (17 for the well, 29 for
// recharge), then all errors (21 for the river, 30 for recharge), whatever period they belong to.
TEST_F(Mt3dSourceSinkCheck, PointsAndArealArraysByPeriod) {
    package(2, 3);
    SourceSinkMixingPackage& p = *mtSourceSink;
    p.fwel = p.friv = p.frch = 1;
    point(1, 2, kPointWell, 5.0);
    point(2, 3, kPointRiver, 5.0);
    // Period 2: one zero well species, a negative river value; period 3
    // reuses period 2's points and is skipped.
    for (PointSourceSinkCell* e = period(2)->transportPoints; e; e = e->next)
        e->concentrations[e->type == kPointWell ? 1 : 0] = e->type == kPointWell ? 0.0 : -1.0;
    // This flag marks period 3 as reusing the points of period 2. The zeros written on the next
    // line would give further warnings for period 3 if its own list were read.
    period(3)->transportPointsUsePrevious = 1;
    for (PointSourceSinkCell* e = period(3)->transportPoints; e; e = e->next) e->concentrations[0] = 0.0;
    // Recharge: period 1 all zero, period 2 with one negative value,
    // period 3 zero but reused.
    areal(period(1), true, 0.0);
    areal(period(2), true, 1.0);
    // One negative entry in the second array, with ones everywhere else, is enough for error 30 in
    // period 2. These indices start at 0, unlike cell indices.
    period(2)->crchArrays[1].values[0][0] = -3.0;
    areal(period(3), true, 0.0);
    // Without this, the zero arrays of period 3 would add a warning {29, 3, -1}.
    period(3)->incrch = 1;
    const int well = idOf(1, 2, 1), river = idOf(2, 3, 1);
    // A point record holds the cell id first and the period second. An areal record has no cell,
    // so its period stands in firstId and secondId is -1.
    const Records want{{-6, -1, -1}, {17, well, 2}, {29, 1, -1}, {21, river, 2}, {30, 2, -1}};
    const Records got = run();
    EXPECT_TRUE(sameRecords(got, want)) << show(got);
    EXPECT_EQ(texts(got)[1],
              " Warning:  Concentration of zero found in well point source sink for stress period 2 in cell i=1, j=2, "
              "k=1.");
}

// The zero limit for point concentrations is strict: 0.9e-15 counts as zero and 1e-15 does not.
// Cell thickness differs, since there 1e-15 itself still counts as zero.
TEST_F(Mt3dSourceSinkCheck, PointCountsAndZeroLimits) {
    const struct {
        const char* name;
        double value;
        Records expected;
    } cases[] = {
        {"just below the limit is zero", 0.9e-15, {{-6, -1, -1}, {26, 0, 1}, {-2, -1, -1}}},
        {"the limit itself is not zero for a point", 1e-15, {{-6, -1, -1}, {-1, -1, -1}, {-2, -1, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        package(1, 1);
        mtSourceSink->fghb = 1;
        point(1, 1, kPointGeneralHead, c.value);
        Records want = c.expected;
        // The table holds 0 in place of the cell id, because the grid does not exist when the
        // table is built. The id is filled into a copy once package() has made the model.
        for (CheckerError& e : want)
            if (e.code == 26) e.firstId = idOf(1, 1, 1);
        const Records got = run();
        EXPECT_TRUE(sameRecords(got, want)) << show(got);
        TearDown();
        SetUp();
    }
    package(1, 2);
    mtSourceSink->fwel = 1;
    // The zero concentration brings no river warning because friv is off, and a river point does
    // not count as a well, so warning 19 remains.
    point(1, 1, kPointRiver, 0.0);  // not a well
    const Records noWells{{-6, -1, -1}, {19, -1, -1}, {-2, -1, -1}};
    EXPECT_TRUE(sameRecords(run(), noWells)) << show(run());
}

TEST_F(Mt3dSourceSinkCheck, AnEmptySpeciesListGivesNoConcentrationMessages) {
    package(0, 2);
    // Replaces the species list with a newly initialized, empty one. The negative well, the
    // negative recharge and the zero evapotranspiration set below would all be reported if there
    // were a species to check.
    mtFreeSpeciesList();
    mtSpecies = mtInitializeSpeciesList();
    SourceSinkMixingPackage& p = *mtSourceSink;
    p.fwel = p.frch = p.fevt = 1;
    point(1, 1, kPointWell, -1.0);
    areal(period(1), true, -1.0);
    areal(period(2), false, 0.0);
    // Warning 16 is absent because flags are on, and warning 19 because a well point exists; an
    // empty species list removes only the concentration messages.
    const Records want{{-6, -1, -1}, {-1, -1, -1}, {-2, -1, -1}};
    const Records got = run();
    EXPECT_TRUE(sameRecords(got, want)) << show(got);
}

TEST_F(Mt3dSourceSinkCheck, FlowPackagesNeedTheirFlagsInTheirOrder) {
    package(1, 1);
    modflowPresent = 1;
    // The flow packages are created in the order well, drain, river, but the expected errors run
    // 33, 35, 34. The report order therefore comes from the checker and not from the order of
    // creation.
    for (int (*make)() : {mfInitializeWell, mfInitializeDrain, mfInitializeRiver, mfInitializeGeneralHead,
                          mfInitializeRecharge, mfInitializeET})
        ASSERT_TRUE(make());
    const Records want{{-6, -1, -1}, {16, -1, -1}, {33, -1, -1}, {35, -1, -1}, {34, -1, -1},
                       {36, -1, -1}, {37, -1, -1}, {38, -1, -1}};
    const Records got = run();
    EXPECT_TRUE(sameRecords(got, want)) << show(got);
    // With the flags on, a model without stress periods reads none.
    SourceSinkMixingPackage& p = *mtSourceSink;
    // With every flag on, errors 33 to 38 and warning 16 must go. What remains are warnings about
    // flagged types that have no points, and these must also work when the list of stress periods
    // is empty.
    p.fwel = p.fdrn = p.friv = p.fghb = p.frch = p.fevt = 1;
    mfDeleteAllSP(3);
    const Records flagged{{-6, -1, -1}, {19, -1, -1}, {22, -1, -1}, {28, -1, -1}, {-2, -1, -1}};
    const Records again = run();
    EXPECT_TRUE(sameRecords(again, flagged)) << show(again);
}

// ---- Message lines ----

TEST_F(Mt3dCheck, RepeatedMessagesStopAtTheMaximum) {
    // The test needs seven failing cells in a layer that also has passing ones. The usual layer of
    // 2 by 3 cells is too small, and if all cells failed they would merge into one layer record
    // with nothing to repeat.
    makeGrid(lines(4), lines(3), lines(2));
    makeModel(1, 0, 1);
    eachCell([](TransportCellData& t) {
        t.icbund = 1;
        t.htop = t.thickness = 1.0;
        t.porosity = 0.2;
    });
    mtOutput->savucn = 1;
    // Counts the visited cells across calls. It is captured by reference, so the first seven cells
    // of layer 1 get HTOP 0 and the others keep 1.0.
    int zero = 0;
    eachCell(
        [&](TransportCellData& t) {
            if (zero++ < 7) t.htop = 0.0;
        },
        1);
    only(true, false, false, false, false);
    // Here 1 turns the limit on; at 0, further down, maximumRepeated has no effect.
    transportCheckOptions.repeatedMessages = 1;
    transportCheckOptions.maximumRepeated = 5;
    const std::vector<std::string> limited = texts(run());
    // Heading, five warnings, the line about the maximum and the line about no errors make 8. The
    // sixth and seventh warnings are replaced by that single line.
    ASSERT_EQ(limited.size(), 8u);
    EXPECT_EQ(limited[0], "BASIC TRANSPORT PACKAGE:");
    // rfind with start position 0 can match only at the beginning, so a result of 0 means that the
    // line starts with this text.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(limited[n].rfind(" Warning:  HTOP value is zero in cell i=", 0), 0u);
    EXPECT_EQ(limited[6], "Maximum messages of same type exceeded...");
    EXPECT_EQ(limited[7], " No errors detected in this package.");
    transportCheckOptions.repeatedMessages = 0;
    // Without the limit all seven warnings appear: 1 + 7 + 1 = 9 lines.
    EXPECT_EQ(texts(run()).size(), 9u);
}

// Texts are compared exactly, including blanks. The layer and period numbers, such as layer 4 in
// this model of two layers, are only printed and need not exist, while a cell id must belong to
// the grid because its i, j and k are looked up.
TEST_F(Mt3dCheck, EachKindOfTextFillsItsIds) {
    healthy(2);
    const int cell = idOf(2, 3, 2);
    // Every code of the table, and one it does not know.
    const struct {
        CheckerError record;
        const char* text;
    } cases[] = {
        {{-3, -1, -1}, "BASIC TRANSPORT PACKAGE:"},
        {{-4, -1, -1}, "ADVECTION PACKAGE:"},
        {{-5, -1, -1}, "DISPERSION PACKAGE:"},
        {{-6, -1, -1}, "SOURCE/SINK MIXING PACKAGE:"},
        {{-7, -1, -1}, "CHEMICAL REACTION PACKAGE:"},
        {{-1, -1, -1}, " No warnings detected in this package."},
        {{-2, -1, -1}, " No errors detected in this package."},
        {{0, cell, -1}, " Warning:  HTOP value is zero in cell i=2, j=3, k=2."},
        {{1, 4, -1}, " Warning:  HTOP values are all zero in layer #4."},
        {{2, cell, -1}, " Error:  Thickness value is zero in cell i=2, j=3, k=2."},
        {{3, 4, -1}, " Error:  Thickness values are all zero in layer #4."},
        {{4, cell, -1}, " Error:  Porosity value is zero in cell i=2, j=3, k=2."},
        {{5, 4, -1}, " Error:  Porosity values are all zero in layer #4."},
        {{6, -1, -1}, " Warning:  Option to save binary concentration file is not selected."},
        {{7, cell, -1}, " Error: Thickness value is negative in cell i=2, j=3, k=2."},
        {{8, 4, -1}, " Error:  Thickness values are all negative in layer #4."},
        {{9, cell, -1}, " Error:  Porosity value is negative in cell i=2, j=3, k=2."},
        {{10, 4, -1}, " Error:  Porosity values are all negative in layer #4."},
        {{11, -1, -1}, " Warning:  PERCEL above 1 is written as 1 for the finite difference method."},
        {{12, cell, -1}, " Warning:  Dispersivity value is zero in cell i=2, j=3, k=2."},
        {{13, 4, -1}, " Warning:  Dispersivity values are all zero in layer #4."},
        {{14, cell, -1}, " Error:  Dispersivity value is negative in cell i=2, j=3, k=2."},
        {{15, 4, -1}, " Error:  Dispersivity values are all negative in layer #4."},
        {{16, -1, -1}, " Warning:  None of the logical flags have been selected."},
        {{17, cell, 3}, " Warning:  Concentration of zero found in well point source sink for stress period 3 in cell i=2, j=3, k=2."},
        {{18, cell, 3}, " Error:  Negative concentration found in well point source sink for stress period 3 in cell i=2, j=3, k=2."},
        {{19, -1, -1}, " Warning:  Logical flag for well option selected but no well point source sinks defined."},
        {{20, cell, 3}, " Warning:  Concentration of zero found in river point source sink for stress period 3 in cell i=2, j=3, k=2."},
        {{21, cell, 3}, " Error:  Negative concentration found in river point source sink for stress period 3 in cell i=2, j=3, k=2."},
        {{22, -1, -1}, " Warning:  Logical flag for river option selected but no river point source sinks defined."},
        {{23, cell, 3}, " Warning:  Concentration of zero found in drain point source sink for stress period 3 in cell i=2, j=3, k=2."},
        {{24, cell, 3}, " Error:  Negative concentration found in drain point source sink for stress period 3 in cell i=2, j=3, k=2."},
        {{25, -1, -1}, " Warning:  Logical flag for drain option selected but no drain point source sinks defined."},
        {{26, cell, 3}, " Warning:  Concentration of zero found in general head point source sink for stress period 3 in cell i=2, j=3, k=2."},
        {{27, cell, 3}, " Error:  Negative concentration found in general head point source sink for stress period 3 in cell i=2, j=3, k=2."},
        {{28, -1, -1}, " Warning:  Logical flag for general head option selected but no general head point source sinks defined."},
        {{29, 6, -1}, " Warning:  Concentration values for areal recharge source sink are all zero for stress period 6."},
        {{30, 6, -1}, " Error:  Negative concentration values present in areal recharge source sink values for stress period 6."},
        {{31, 6, -1}, " Warning:  Concentration values for areal evapotranspiration source sink are all zero for stress period 6."},
        {{32, 6, -1}, " Error:  Negative concentration values present in areal evapotranspiration source sink values for stress period 6."},
        {{33, -1, -1}, " Error:  Well toggle must be selected if MODFLOW Well package is active."},
        {{34, -1, -1}, " Error:  Drain toggle must be selected if MODFLOW Drain package is active."},
        {{35, -1, -1}, " Error:  River toggle must be selected if MODFLOW River package is active."},
        {{36, -1, -1}, " Error:  General Head toggle must be selected if MODFLOW General Head package is active."},
        {{37, -1, -1}, " Error:  Recharge toggle must be selected if MODFLOW Recharge package is active."},
        {{38, -1, -1}, " Error:  Evapotranspiration toggle must be selected if MODFLOW Evapotranspiration package is active."},
        {{39, -1, -1}, " Error:  Source/Sink Package toggle must be selected if a point source/sink is present."},
        {{40, 12, -1}, " Error:  Stress period 12 has a length of zero or less."},
        {{41, cell, 1}, " Error:  Unsupported error id in MT3D model checker."},
    };
    for (const auto& c : cases) EXPECT_EQ(gnGetMt3dErrorText(c.record), c.text) << c.record.code;
}

// ---- Options ----

TEST_F(Mt3dCheck, APointFindingNamesThePeriodThenTheCell) {
    healthy(5);  // 30 cells: cell 25 lies in layer 5
    // The array index starts at 0 and the ids at 1, so index 24 holds cell 25; the ASSERT below
    // confirms this before the id is used.
    const GridCell* cell = gd3DGrid.cells[24];
    ASSERT_EQ(cell->id, 25);
    char expected[200];
    // The expected text takes i, j and k from the cell itself, so the test does not depend on how
    // ids run through rows and columns.
    std::snprintf(expected, sizeof expected,
                  " Warning:  Concentration of zero found in well point source sink for stress period 3 in cell "
                  "i=%d, j=%d, k=%d.",
                  cell->i, cell->j, cell->k);
    EXPECT_EQ(gnGetMt3dErrorText({17, 25, 3}), expected);
}

// Checks the instructions for repairing each kind of finding, then the findings for which "go to"
// must do nothing. Cell and layer findings of the same property lead to different steps: 12 and 14
// edit one cell's attributes, 13 and 15 edit a whole layer.
TEST_F(Mt3dCheck, FixesOfEachCodeAndWhatGoToLeavesAlone) {
    const std::string basic = "1. Select the Basic Transport Package command in the MT3D menu.";
    const std::string attributes = "1. Select the Cell Attributes command in the MT3D menu.";
    const std::string mixing = "1. Select the Source/Sink Mixing Package command in the MT3D menu.";
    const std::vector<std::string> dispersionLayer4 = {
        "1. Select the Dispersion Package command in the MT3D menu.", "2. Select the Longitudinal Dispersivity button.",
        "3. Switch to layer #4.", "4. Edit the dispersivity values."};
    const std::vector<std::string> dispersivityCell = {attributes,
                                                       "2. Enter a new value in the Longitudinal Dispersivity field."};
    // Point findings share these five lines, and only the kind of cell and the option to choose
    // differ. Unlike the other instructions they carry no step numbers.
    auto point = [](const char* cells, const char* type) {
        return std::vector<std::string>{"Choose the Select Cell tool in the Tool Palette.", cells,
                                        "Select the Point Sources/Sinks command in the MT3D menu.",
                                        "Enter a nonzero positive value for concentration.", type};
    };
    const struct {
        int code;  // below -100: no record
        std::vector<std::string> lines;
    } cases[] = {
        {-1000, {" "}},
        {-3, {" "}},
        {0, {attributes, "2. Enter a new value in the HTOP field."}},
        {1, {basic, "2. Switch to the top layer.", "3. Select the HTOP button.", "4. Edit the HTOP values."}},
        {3, {basic, "2. Switch to layer #4.", "3. Select the Thickness button.", "4. Edit the thickness values."}},
        {10, {basic, "2. Switch to layer #4.", "3. Select the Porosity button.", "4. Edit the porosity values."}},
        {11,
         {"1. Select the Advection Package command in the MT3D menu.", "2. Select the Particles button.",
          "3. Edit the PERCEL value."}},
        {12, dispersivityCell},
        {14, dispersivityCell},
        {13, dispersionLayer4},
        {15, dispersionLayer4},
        {19, point("Select the appropriate well cells.", "Select the Well option in the Type section.")},
        {24, point("Select the appropriate drain cells.", "Select the Drain option in the Type section.")},
        {28, point("Select the appropriate general head cells.", "Select the General Head option in the Type section.")},
        {30, {mixing, "2. Select the Recharge button.", "3. Enter nonzero positive values for the concentration."}},
        {36, {mixing, "2. Select the General Head toggle."}},
        {39, {basic, "2. Select the Packages button.", "3. Select the Source/Sink Mixing Package toggle."}},
        {40, {basic, "2. Select the Stress Periods button.", "3. Enter a length above zero for the stress period."}},
        {41, {" Error: Unsupported error id in MT3D model checker."}},
    };
    for (const auto& c : cases) {
        // The first id is 4 for every code. It shows up as "layer #4" where the text names a
        // layer; code 1 says "top layer" instead, because HTOP is checked in layer 1 only.
        const CheckerError r{c.code, 4, -1};
        // The old entry must be gone afterwards, which shows that the function replaces the list
        // and does not append to it. A null record and a heading both give one line with a single
        // blank.
        std::vector<std::string> lines{"left over"};
        EXPECT_EQ(gnGetMt3dFixText(lines, c.code < -100 ? nullptr : &r), static_cast<int>(c.lines.size())) << c.code;
        EXPECT_EQ(lines, c.lines) << c.code;
    }
    // Findings of no cell or layer select nothing, and so do cells and
    // layers the grid does not have: none of them reaches the palette.
    healthy(2);
    // The model has 2 x 3 x 2 = 12 cells, so cell 13 and layer 3 are the first ones past the end,
    // and 0 lies just below the first valid number. Codes 30 and 40 carry a period number, which
    // must not be taken for a cell or a layer.
    for (const CheckerError& r : std::vector<CheckerError>{
             {30, 1, -1}, {6, -1, -1}, {25, -1, -1}, {-3, -1, -1}, {4, 13, -1}, {4, 0, -1}, {5, 3, -1}, {5, 0, -1},
             {40, 1, -1}})
        EXPECT_EQ(gnGoToMt3dError(&r), 0) << r.code << " " << r.firstId;
    EXPECT_EQ(gnGoToMt3dError(nullptr), 0);
}

TEST_F(Mt3dCheck, OptionKeysAreWrittenAndReadBack) {
    const std::string file = path("check.ini");
    // Two keys have valid values, SUPPRESS is not a number and is expected to read as 0, and the
    // remaining keys are missing.
    put("check.ini", "[MT3D CHECK set up]\nADVECTION=0\nMAXDISPLAY=9\nSUPPRESS=x\n");
    // Set away from its default beforehand, so the later check for 0 shows that a missing key
    // resets the option and does not leave the old value in place.
    transportCheckOptions.others = 1;
    mtReadMt3dCheckOptions(file.c_str());
    const TransportCheckOptions& o = transportCheckOptions;
    EXPECT_EQ(o.advection, 0);
    EXPECT_EQ(o.maximumRepeated, 9);
    EXPECT_EQ(o.basic, 1) << "missing keys take their defaults";
    EXPECT_EQ(o.others, 0);
    EXPECT_EQ(o.suppressWarnings, 0);
    EXPECT_EQ(o.repeatedMessages, 1);

    TransportCheckOptions set;
    // The values differ from the defaults, so the read at the end can pass only if they were
    // really saved and loaded.
    set.basic = 0;
    set.chemical = 0;
    set.suppressWarnings = 1;
    set.repeatedMessages = 0;
    set.maximumRepeated = 40;
    transportCheckOptions = set;
    const std::string out = path("out.ini");
    mtSaveMt3dCheckOptions(out.c_str());
    const std::string text = zuvtest::readWholeFile(out);
    for (const char* key : {"BASIC=0", "ADVECTION=1", "DISPERSION=1", "SOURCESINK=1", "CHEMICAL=0", "OTHERS=0",
                            "SUPPRESS=1", "DISPLAYRGROUP=0", "MAXDISPLAY=40"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
    // Back to the defaults before reading; otherwise the values still in memory would hide a
    // failed read.
    transportCheckOptions = TransportCheckOptions();
    mtReadMt3dCheckOptions(out.c_str());
    EXPECT_EQ(transportCheckOptions.basic, 0);
    EXPECT_EQ(transportCheckOptions.chemical, 0);
    EXPECT_EQ(transportCheckOptions.suppressWarnings, 1);
    EXPECT_EQ(transportCheckOptions.repeatedMessages, 0);
    EXPECT_EQ(transportCheckOptions.maximumRepeated, 40);
}

// Opens the dialog twice. The first pass changes controls and cancels, the second changes them
// again and confirms. Only basic and advection are in use, so the flags of the other packages must
// come through both passes unchanged.
TEST_F(Mt3dCheck, OptionsDialogGreysPackagesNotInUseAndStoresOnlyOnOk) {
    constexpr int kOptions = 188;
    healthy(1);
    mtTrnop.advection = 1;
    TransportCheckOptions& o = transportCheckOptions;
    o.dispersion = 1;
    o.chemical = 1;
    zuvtest::runWithFrame([&] {
        std::vector<int> enabled;
        // Receives whether item 24 is enabled, so false means that the field is greyed. It starts
        // as true so that the check below fails if the second step never runs.
        bool maximumOff = true;
        // The script is set up before the dialog is opened, because its steps run while the dialog
        // call is still in progress. The change of radio button and the look at item 24 are
        // separate steps.
        zuvtest::IdleScript cancel({zuvtest::whenShown(kOptions,
                                                       [&] {
                                                           zuvtest::savePng(GetParent(zuvtest::dialogItem(kOptions, 1)),
                                                                            "mt3d_check_options");
                                                           for (int id : {27, 5, 6, 7, 8, 9, 18})
                                                               if (IsWindowEnabled(zuvtest::dialogItem(kOptions, id)))
                                                                   enabled.push_back(id);
                                                           zuvtest::toggleCheck(kOptions, 18);
                                                           // Chooses the radio button that turns the message
                                                           // limit off, which must grey the field for the
                                                           // maximum.
                                                           zuvtest::chooseRadio(kOptions, 22, 23, 22);
                                                       }),
                                    [&] {
                                        maximumOff = IsWindowEnabled(zuvtest::dialogItem(kOptions, 24));
                                        // Item 2 is Cancel, the standard Windows id; the second
                                        // script closes the dialog with item 1, OK.
                                        zuvtest::clickItem(kOptions, 2);
                                        return true;
                                    }});
        mtMt3dCheckOptionsDialog();
        EXPECT_TRUE(cancel.finished());
        // Of the package boxes only 27 and 5 are enabled, the two that the second pass switches
        // off. Box 18, for suppressing warnings, does not depend on any package.
        EXPECT_EQ(enabled, (std::vector<int>{27, 5, 18}));
        EXPECT_FALSE(maximumOff);
        EXPECT_EQ(o.suppressWarnings, 0) << "Cancel stores nothing";
        EXPECT_EQ(o.repeatedMessages, 1);

        zuvtest::IdleScript ok({zuvtest::whenShown(kOptions, [&] {
            // Cancel stored nothing, so both boxes open checked again and one toggle each turns
            // them off. The limit is still on for the same reason, which leaves item 24 open for
            // typing.
            zuvtest::toggleCheck(kOptions, 5);
            zuvtest::toggleCheck(kOptions, 27);
            zuvtest::typeInto(kOptions, 24, "12");
            zuvtest::clickItem(kOptions, 1);
        })});
        mtMt3dCheckOptionsDialog();
        EXPECT_TRUE(ok.finished());
    });
    // Read after the frame has closed: the results live in the global options and not in the
    // dialog.
    EXPECT_EQ(o.basic, 0);
    EXPECT_EQ(o.advection, 0);
    EXPECT_EQ(o.dispersion, 1) << "a package not in use keeps its stored flag";
    EXPECT_EQ(o.chemical, 1);
    EXPECT_EQ(o.others, 0);
    EXPECT_EQ(o.maximumRepeated, 12);
}

}  // namespace
