// The MODPATH model checker on small built models: the findings and their
// order for each kind of fault, the message and fix lines, the repeat limit,
// what go-to leaves alone, the option keys and the options dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../files/mp_files_fixture.h"
#include "data/models/modpath/starting_particles.h"
#include "foundation/settings_file.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "ui/models/modpath/dialogs/check_options_dialog.h"
#include "ui/models/modpath/modpath_check_goto.h"
#include "work/models/modpath/check/modpath_check.h"

namespace modpath_check_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

using Records = std::vector<CheckerError>;

// An expected record: a cell (i > 0), else the layer or id in k (-1 none).
struct Want {
    int code;
    int i = 0, j = 0, k = -1;
};
Want none(int code) { return {code}; }
Want layer(int code, int k) { return {code, 0, 0, k}; }
Want cell(int code, int i, int j, int k) { return {code, i, j, k}; }

std::string show(const Records& r) {
    std::string out;
    for (const CheckerError& e : r) out += "{" + std::to_string(e.code) + "," + std::to_string(e.firstId) + "} ";
    return out;
}

class ModpathCheck : public mptest::MpFilesTest {
protected:
    void SetUp() override {
        MpFilesTest::SetUp();
        saved_ = modpathCheckerOptions;
        modpathCheckerOptions = ModpathCheckerOptions();
    }
    void TearDown() override {
        modpathCheckerOptions = saved_;
        MpFilesTest::TearDown();
    }
    // A simulation on n x n cells a layer, nk layers, every cell and option
    // passing: layer option 0, no confining beds, the output control on and
    // the budget saved, endpoint output with a step size.
    void healthy(int nk, int n = 2) {
        resetGrid();
        makeGrid(even(n), even(n), even(nk, 10.0));
        addFlowValues();
        ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
        mfBasic->iunit[mfIunitSlots.bcf3] = 11;
        mfBasic->iunit[mfIunitSlots.out1] = 22;
        ASSERT_TRUE(mfInitializeBCF());
        ASSERT_TRUE(mfInitializeOutput());
        mfBCF->cbcOption = 0;
        mfBCF->layers[0].laycon = 0;
        ASSERT_TRUE(mpInitializeModel());
        ModpathLayerData& l = *mpLayerData;
        l.igrid = 0;
        l.bedCodes.assign(static_cast<std::size_t>(nk), 0);
        l.aquiferThickness.assign(static_cast<std::size_t>(nk), 10.0);
        l.confiningThickness.assign(static_cast<std::size_t>(nk), 1.0);
        eachCell([](ModflowCellValues& f, ModpathCellValues& p) {
            f.ibound = 1;
            f.top = 20.0;
            f.bot = 10.0;
            p.zoneCode = 1;
            p.aquiferPorosity = p.confiningPorosity = 0.3;
        });
        mpOutputOptions->outputMode = 0;
        mpOutputOptions->timePointOption = 0;
        mpOutputOptions->timeInterval = 1.0;
        mpGeneralOptions->checkBalance = 0;
        mpGeneralOptions->stopAtMaxTime = 0;
    }
    // Every cell (of one layer when given), k, i, j.
    static void eachCell(const std::function<void(ModflowCellValues&, ModpathCellValues&)>& f, int only = 0) {
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        for (int k = 1; k <= nk; ++k)
            for (int i = 1; i <= ni; ++i)
                for (int j = 1; j <= nj; ++j)
                    if (only == 0 || only == k) f(*flow(i, j, k), *particle(i, j, k));
    }
    static int idOf(int i, int j, int k) { return gdGet3DGridCell(i, j, k)->id; }
    static Records run() {
        Records r;
        const int n = mpRunModpathCheck(r);
        EXPECT_EQ(n, static_cast<int>(r.size()));
        return r;
    }
    static Records expected(const std::vector<Want>& wants) {
        Records out;
        for (const Want& w : wants) out.push_back({w.code, w.i > 0 ? idOf(w.i, w.j, w.k) : w.k, -1});
        return out;
    }
    static std::vector<std::string> texts(const Records& r) {
        std::vector<std::string> lines;
        std::vector<const CheckerError*> pointers;
        mpBuildModpathCheck(r, static_cast<int>(r.size()), lines, pointers);
        return lines;
    }

private:
    ModpathCheckerOptions saved_;
};

bool same(const Records& a, const Records& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CheckerError& x, const CheckerError& y) {
        return x.code == y.code && x.firstId == y.firstId && x.secondId == y.secondId;
    });
}

TEST_F(ModpathCheck, FindingsOfEachFaultInTheirOrder) {
    const struct Case {
        const char* what;
        int nk;
        std::function<void()> edit;
        std::vector<Want> want;
    } cases[] = {
        {"clean", 2, [] {}, {none(-3), none(-1), none(-2)}},
        {"suppressed warnings leave zero confining porosities out", 2,
         [] {
             modpathCheckerOptions.suppressWarnings = 1;
             eachCell([](ModflowCellValues&, ModpathCellValues& p) { p.confiningPorosity = 0.0; });
             mpLayerData->bedCodes = {1, 1};
         },
         {none(-3), none(-2)}},
        // A particle in a cell of no porosity moves without end: an error,
        // whether warnings are listed or not.
        {"zero aquifer porosities are errors", 2,
         [] {
             modpathCheckerOptions.suppressWarnings = 1;
             eachCell([](ModflowCellValues&, ModpathCellValues& p) { p.aquiferPorosity = 0.0; });
         },
         {none(-3), layer(5, 1), layer(5, 2)}},
        {"a layer of zero bottoms, its inactive cell not counted; one zero cell", 2,
         [] {
             eachCell([](ModflowCellValues& f, ModpathCellValues&) { f.bot = 0.0; }, 2);
             flow(1, 1, 2)->ibound = 0;
             flow(1, 1, 2)->bot = 5.0;
             flow(2, 1, 1)->bot = 1e-16;
         },
         {none(-3), cell(0, 2, 1, 1), layer(1, 2), none(-2)}},
        {"zero tops are not tested when layer 1 is of type 1", 2,
         [] {
             mfBCF->layers[0].laycon = 1;
             eachCell([](ModflowCellValues& f, ModpathCellValues&) { f.top = 0.0; }, 1);
         },
         {none(-3), none(-1), none(-2)}},
        {"zero tops come before zero bottoms", 2,
         [] {
             eachCell([](ModflowCellValues& f, ModpathCellValues&) { f.top = 0.0; }, 2);
             flow(2, 2, 1)->bot = 0.0;
         },
         {none(-3), layer(3, 2), cell(0, 2, 2, 1), none(-2)}},
        {"all thicknesses exactly 0 give one record each", 2,
         [] {
             mpLayerData->igrid = 1;
             mpLayerData->bedCodes = {1, 1};
             mpLayerData->aquiferThickness = {0.0, 0.0};
             mpLayerData->confiningThickness = {0.0, 0.0};
         },
         {none(-3), none(9), none(11), none(-1)}},
        {"1e-20 is not zero", 2,
         [] {
             mpLayerData->igrid = 1;
             mpLayerData->bedCodes = {1, 1};
             mpLayerData->aquiferThickness = {1e-20, 0.0};
             mpLayerData->confiningThickness = {0.0, 0.0};
         },
         {none(-3), layer(8, 2), none(11), none(-1)}},
        // The published samples: layers 2 to 5 have no confining bed, and
        // their confining thickness of 0 is no fault.
        {"the confining thickness only of layers with a bed", 3,
         [] {
             mpLayerData->igrid = 1;
             mpLayerData->bedCodes = {1, 0, 1};
             mpLayerData->confiningThickness = {20.0, 0.0, 0.0};
         },
         {none(-3), layer(10, 3), none(-1)}},
        {"thickness errors stay when warnings are suppressed", 2,
         [] {
             modpathCheckerOptions.suppressWarnings = 1;
             mpLayerData->igrid = 1;
             mpLayerData->aquiferThickness = {0.0, 0.0};
         },
         {none(-3), none(9)}},
        {"the elevations are not tested on a rectangular grid", 2,
         [] {
             mpLayerData->igrid = 1;
             eachCell([](ModflowCellValues& f, ModpathCellValues&) { f.top = f.bot = 0.0; });
         },
         {none(-3), none(-1), none(-2)}},
        {"one layer: no confining thickness; a negative aquifer one is all layers", 1,
         [] {
             mpLayerData->igrid = 1;
             mpLayerData->confiningThickness = {-1.0};
             mpLayerData->aquiferThickness = {-1.0};
         },
         {none(-3), none(-1), none(17)}},
        {"negative thicknesses by layer", 3,
         [] {
             mpLayerData->igrid = 1;
             mpLayerData->bedCodes = {1, 0, 1};
             mpLayerData->aquiferThickness = {1.0, -1.0, 1.0};
             mpLayerData->confiningThickness = {-2.0, 1.0, -2.0};
         },
         {none(-3), none(-1), layer(16, 2), layer(18, 1), layer(18, 3)}},
        {"bed code 1 on layer 1 of a one-layer model of type 1", 1,
         [] {
             mfBCF->layers[0].laycon = 1;
             mpLayerData->bedCodes = {1};
             eachCell([](ModflowCellValues&, ModpathCellValues& p) { p.confiningPorosity = 0.0; });
         },
         {none(-3), layer(7, 1), none(-2)}},
        {"a one-layer model of type 0 has no confining porosity warning", 1,
         [] {
             mpLayerData->bedCodes = {1};
             eachCell([](ModflowCellValues&, ModpathCellValues& p) { p.confiningPorosity = 0.0; });
         },
         {none(-3), none(-1), none(-2)}},
        {"confining porosity only on layers with a bed", 2,
         [] {
             mpLayerData->bedCodes = {0, 1};
             eachCell([](ModflowCellValues&, ModpathCellValues& p) { p.confiningPorosity = -1.0; }, 1);
             particle(2, 1, 2)->confiningPorosity = -1.0;
         },
         {none(-3), none(-1), cell(14, 2, 1, 2)}},
        {"a layer of negative confining porosities", 3,
         [] {
             mpLayerData->bedCodes = {0, 1, 0};
             eachCell([](ModflowCellValues&, ModpathCellValues& p) { p.confiningPorosity = -1.0; });
         },
         {none(-3), none(-1), layer(15, 2)}},
        {"porosities, zone codes, a cell without values passed over", 2,
         [] {
             particle(1, 2, 1)->aquiferPorosity = 0.0;
             particle(2, 2, 2)->aquiferPorosity = -0.1;
             eachCell([](ModflowCellValues&, ModpathCellValues& p) { p.zoneCode = 1001; }, 2);
             GridCell* c = gdGet3DGridCell(1, 1, 2);
             std::free(c->modelData->particleValues);
             c->modelData->particleValues = nullptr;
             particle(1, 1, 1)->zoneCode = 0;
         },
         {none(-3), none(-1), cell(4, 1, 2, 1), cell(12, 2, 2, 2), cell(22, 1, 1, 1), layer(23, 2)}},
        // The particle tracker needs |IBOUND| below 1000.
        {"zone codes 999 and 1000", 1,
         [] {
             particle(1, 1, 1)->zoneCode = 999;
             particle(2, 2, 1)->zoneCode = 1000;
         },
         {none(-3), none(-1), cell(22, 2, 2, 1)}},
        // Particles the program would drop (and with none left it stops):
        // each inactive cell once, in the order of the list.
        {"starting particles in inactive cells", 2,
         [] {
             flow(2, 1, 1)->ibound = 0;
             flow(1, 2, 2)->ibound = 0;
             const double times[] = {0.0};
             mpiAddStartingParticle(1, 1, 1, 0.5, 0.5, 0.5, 1, times);
             mpiAddStartingParticle(2, 1, 1, 0.5, 0.5, 0.5, 1, times);
             mpiAddStartingParticle(1, 2, 2, 0.5, 0.5, 0.5, 1, times);
             mpiAddStartingParticle(2, 1, 1, 0.25, 0.5, 0.5, 1, times);
         },
         {none(-3), none(-1), cell(31, 2, 1, 1), cell(31, 1, 2, 2)}},
        {"the options, the output control and the budget", 2,
         [] {
             mpOutputOptions->outputMode = 1;
             mpGeneralOptions->checkBalance = 1;
             mpGeneralOptions->balanceTolerance = 0.0;
             mpGeneralOptions->stopAtMaxTime = 1;
             mpGeneralOptions->maxTrackingTime = -1.0;
             mpOutputOptions->timeInterval = 0.0;
             mfBasic->iunit[mfIunitSlots.out1] = 0;
             mfBCF->cbcOption = 1;
         },
         // A zero balance tolerance is a warning: the program runs on.
         {none(-3), none(21), none(20), none(24), none(25), none(28), none(30)}},
        {"options that pass", 2,
         [] {
             mpOutputOptions->outputMode = 0;
             mpGeneralOptions->checkBalance = 0;
             mpGeneralOptions->balanceTolerance = 0.0;
             mpGeneralOptions->stopAtMaxTime = 0;
             mpOutputOptions->timePointOption = 1;
             mpOutputOptions->timeInterval = 0.0;
         },
         {none(-3), none(-1), none(-2)}},
        {"no BCF package: layer 1 counts as type 0 and the budget is not asked for", 2,
         [] {
             delete mfBCF;
             mfBCF = nullptr;
             eachCell([](ModflowCellValues& f, ModpathCellValues&) { f.top = 0.0; }, 1);
         },
         {none(-3), layer(3, 1), none(-2)}},
        {"layer data shorter than the grid: the missing entries count as 0", 2,
         [] {
             mpLayerData->igrid = 1;
             mpLayerData->bedCodes.clear();
             mpLayerData->aquiferThickness = {5.0};
             mpLayerData->confiningThickness.clear();
         },
         {none(-3), layer(8, 2), none(-1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        healthy(c.nk);
        modpathCheckerOptions = ModpathCheckerOptions();
        c.edit();
        const Records got = run();
        const Records want = expected(c.want);
        EXPECT_TRUE(same(got, want)) << show(got) << "\nwanted " << show(want);
    }
}

TEST_F(ModpathCheck, NothingWithoutASimulation) {
    healthy(1);
    mpDeleteModel();
    Records r{{5, 1, -1}};
    EXPECT_EQ(mpRunModpathCheck(r), 0);
    EXPECT_TRUE(r.empty());
}

TEST_F(ModpathCheck, LinesOfTheSuppressedRunAndTheRepeatLimit) {
    healthy(2);
    modpathCheckerOptions.suppressWarnings = 1;
    mpLayerData->bedCodes = {1, 1};
    eachCell([](ModflowCellValues&, ModpathCellValues& p) { p.confiningPorosity = 0.0; });
    EXPECT_EQ(texts(run()), (std::vector<std::string>{" MODPATH MODEL:", " No errors detected in model."}));

    // Zone codes out of range in the cells of ids 5, 6 and 9: two lines,
    // then the limit line for the third.
    healthy(1, 3);
    modpathCheckerOptions.suppressWarnings = 0;
    for (int id : {5, 6, 9}) gd3DGrid.cells[id - 1]->modelData->particleValues->zoneCode = 0;
    modpathCheckerOptions.maximum = 2;
    const Records r = run();
    ASSERT_EQ(r.size(), 5u) << show(r);
    const std::vector<std::string> lines = texts(r);
    ASSERT_EQ(lines.size(), 5u);
    auto zoneLine = [](const GridCell* c) {
        return " Error:  Zone code is not within the 1 - 999 range in cell i=" + std::to_string(c->i) +
               ", j=" + std::to_string(c->j) + ", k=" + std::to_string(c->k) + ".";
    };
    EXPECT_EQ(lines[0], " MODPATH MODEL:");
    EXPECT_EQ(lines[1], " No warnings detected in model.");
    EXPECT_EQ(lines[2], zoneLine(gd3DGrid.cells[r[2].firstId - 1]));
    EXPECT_EQ(lines[3], zoneLine(gd3DGrid.cells[r[3].firstId - 1]));
    EXPECT_EQ(lines[4], "Maximum messages of same type exceeded...");
    modpathCheckerOptions.displayMode = 0;
    const std::vector<std::string> all = texts(r);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[4], zoneLine(gd3DGrid.cells[r[4].firstId - 1]));
}

TEST_F(ModpathCheck, TextsAndFixesOfEachKind) {
    healthy(3);
    const GridCell* c = gdGet3DGridCell(2, 1, 3);
    const struct {
        int code, first;
        std::string text;
    } texts[] = {
        {-3, -1, " MODPATH MODEL:"},
        {-1, -1, " No warnings detected in model."},
        {0, c->id, " Warning:  Bottom elevation is zero in cell i=2, j=1, k=3."},
        {7, 3, " Warning:  Confining layer porosity values are all zero in layer 3."},
        {8, 2, " Error: Aquifer layer thickness value is zero in layer 2."},
        {11, -1, " Error:  Confining layer thickness values are all zero in all layers."},
        {22, c->id, " Error:  Zone code is not within the 1 - 999 range in cell i=2, j=1, k=3."},
        {5, 2, " Error:  Aquifer layer porosity values are all zero in layer 2."},
        {21, -1, " Warning:  Volumetric tolerance should be greater than zero in general options dialog."},
        {31, c->id, " Error:  Starting particles in inactive cell i=2, j=1, k=3."},
        {30, -1, " Error:  Save cell to cell flow terms not selected in BCF package."},
        {26, -1, " Error:  Unsupported error id in MODPATH model checker."},
    };
    for (const auto& t : texts) EXPECT_EQ(gnGetModpathErrorText({t.code, t.first, -1}), t.text) << t.code;

    const std::string cells = "1. Select the Cell Attributes command in the MODPATH menu.";
    const std::string layers = "1. Select the Layer Data command in the MODPATH menu.";
    const struct {
        int code;  // below -100: no record
        std::vector<std::string> lines;
    } fixes[] = {
        {-1000, {" "}},
        {-2, {" "}},
        {0, {cells, "2. Enter a non-zero value in the Bottom Elevation field."}},
        {3,
         {layers, "2. Select the Top Elevation button.", "3. Switch to layer 4.",
          "4. Edit the layer values for top elevation."}},
        {13,
         {layers, "2. Select the Aquifer Layer Porosity button.", "3. Switch to layer 4.",
          "4. Edit the layer values for aquifer layer porosity."}},
        {8, {layers, "2. Enter a non-zero value in the aquifer layer thickness for layer 4."}},
        {10, {layers, "2. Enter a non-zero value in the confining layer thickness for layer 4."}},
        {16, {layers, "2. Enter a positive value in the aquifer layer thickness for layer 4."}},
        {18, {layers, "2. Enter a positive value in the confining layer thickness for layer 4."}},
        {17, {layers, "2. Enter a positive value for the aquifer layer thicknesses."}},
        {20,
         {"Use the Select Cell tool to select one or more cells.",
          "Select the Generate Particles command in the MODPATH menu.", "Define particle starting locations."}},
        {28,
         {"Select the Basic Package command in the MODFLOW menu.",
          "Select the Packages button in the MODFLOW Basic Package dialog.", "Turn on the Output Control package."}},
        {22, {cells, "2. Enter a value between 1-999 in the Zone Code field."}},
        {31,
         {"Select the cell's starting locations with the Select Particle Starting Location tool.", "Delete them.",
          "or:", "Select the Cell Attributes command in the MODFLOW menu.", "Enter a non-zero value in the IBOUND field."}},
    };
    for (const auto& f : fixes) {
        const CheckerError r{f.code, 4, -1};
        std::vector<std::string> lines{"left over"};
        EXPECT_EQ(gnGetModpathFixText(lines, f.code < -100 ? nullptr : &r), static_cast<int>(f.lines.size()))
            << f.code;
        EXPECT_EQ(lines, f.lines) << f.code;
    }
    // The thickness findings, headings and no record go nowhere.
    for (const CheckerError& r : std::vector<CheckerError>{{8, 1, -1}, {9, -1, -1}, {10, 2, -1}, {11, -1, -1},
                                                           {-3, -1, -1}})
        EXPECT_EQ(gnGoToModpathError(&r), 0) << r.code;
    EXPECT_EQ(gnGoToModpathError(nullptr), 0);
}

TEST_F(ModpathCheck, OptionKeysAreWrittenAndReadBack) {
    const std::string in = dir_.write("check.ini", "[MODPATH CHECK set up]\nMAXDISPLAY=9\nSUPPRESS=x\n");
    modpathCheckerOptions.suppressWarnings = 1;
    modpathCheckerOptions.displayMode = 0;
    mpReadCheckerOptions(in.c_str());
    EXPECT_EQ(modpathCheckerOptions.suppressWarnings, 0) << "an unreadable key takes its default";
    EXPECT_EQ(modpathCheckerOptions.displayMode, 1);
    EXPECT_EQ(modpathCheckerOptions.maximum, 9);

    modpathCheckerOptions = {1, 0, 40};
    const std::string out = dir_.file("out.ini");
    mpWriteCheckerOptions(out.c_str());
    const std::string text = zuvtest::readWholeFile(out);
    for (const char* key : {"[MODPATH CHECK set up]", "SUPPRESS=1", "DISPLAYRGROUP=0", "MAXDISPLAY=40"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
    modpathCheckerOptions = ModpathCheckerOptions();
    mpReadCheckerOptions(out.c_str());
    EXPECT_EQ(modpathCheckerOptions.suppressWarnings, 1);
    EXPECT_EQ(modpathCheckerOptions.displayMode, 0);
    EXPECT_EQ(modpathCheckerOptions.maximum, 40);
}

TEST_F(ModpathCheck, OptionsDialogEnablesTheMaximumAndStoresOnlyOnOk) {
    constexpr int kOptions = 244;
    ModpathCheckerOptions& o = modpathCheckerOptions;
    zuvtest::runWithFrame([&] {
        bool openedOn = false, greyedBy22 = true, labelGreyed = true;
        zuvtest::IdleScript cancel({zuvtest::whenShown(kOptions,
                                                       [&] {
                                                           zuvtest::savePng(GetParent(zuvtest::dialogItem(kOptions, 1)),
                                                                            "modpath_check_options");
                                                           openedOn = IsWindowEnabled(zuvtest::dialogItem(kOptions, 24)) &&
                                                                      IsWindowEnabled(zuvtest::dialogItem(kOptions, 25));
                                                           zuvtest::toggleCheck(kOptions, 18);
                                                           zuvtest::chooseRadio(kOptions, 22, 23, 22);
                                                       }),
                                    [&] {
                                        greyedBy22 = IsWindowEnabled(zuvtest::dialogItem(kOptions, 24));
                                        labelGreyed = IsWindowEnabled(zuvtest::dialogItem(kOptions, 25));
                                        zuvtest::clickItem(kOptions, 2);
                                        return true;
                                    }});
        mpCheckerOptionsDialog();
        EXPECT_TRUE(cancel.finished());
        EXPECT_TRUE(openedOn);
        EXPECT_FALSE(greyedBy22);
        EXPECT_FALSE(labelGreyed);
        EXPECT_EQ(o.suppressWarnings, 0) << "Cancel stores nothing";
        EXPECT_EQ(o.displayMode, 1);

        zuvtest::IdleScript ok({zuvtest::whenShown(kOptions, [&] {
            zuvtest::toggleCheck(kOptions, 18);
            zuvtest::typeInto(kOptions, 24, "12");
            zuvtest::clickItem(kOptions, 1);
        })});
        mpCheckerOptionsDialog();
        EXPECT_TRUE(ok.finished());
    });
    EXPECT_EQ(o.suppressWarnings, 1);
    EXPECT_EQ(o.displayMode, 1);
    EXPECT_EQ(o.maximum, 12);
}

}  // namespace
}  // namespace modpath_check_test
