// The van Genuchten curve generator against the closed forms evaluated by a
// FORTRAN program of its own, its refusals, and the dialog run from the
// FEMWATER material dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../../foundation/recorder.h"
#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "data/models/femwater/femwater_model.h"
#include "data/series/xy/xy_series.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/tool_run.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

// Dialog 73 is the FEMWATER material dialog that holds the finished curves and dialog 80 the
// generator it opens. The number 80 serves twice: as the generator's own id, and as the item
// clicked in dialog 73 to open it.
constexpr int kVanGenuchtenFemwater = 73;
constexpr int kGenerator = 80;

// Three temporary lists as the dialog makes them, freed with the test.
struct Lists {
    // The order of the three lists holds throughout this file: moisture content, relative
    // conductivity, water capacity. The destructor frees the lists alone; curves holds plain
    // pointers that the generator fills in.
    TimeSeriesList* lists[3] = {xyNewTimeSeriesList(1, 5), xyNewTimeSeriesList(1, 5), xyNewTimeSeriesList(1, 5)};
    TimeSeries* curves[3] = {};
    ~Lists() {
        for (auto& l : lists) xyFreeTimeSeriesList(l);
    }
};

// Five columns of equal length, one entry per sample. h is the height above the water table, so
// the pressure head of sample i is -h[i], and h falls from H to 0 along the vectors. cDiff is a
// second reckoning of the capacity, held against c in the curve test.
struct Oracle {
    std::vector<double> h, theta, kr, c, cDiff;
};

#ifdef ZUV_VG_ORACLE
// Sends the five parameters as one input line and reads one row of five numbers per sample until a
// read fails. A row cut short is dropped as a whole, so the vectors cannot get out of step.
Oracle runOracle(double thetaS, double thetaR, double alpha, double n, double height) {
    std::ostringstream in;
    // Seventeen significant digits carry a double through text and back unchanged, so the oracle
    // works from the same parameters as the generator.
    in.precision(17);
    in << thetaS << ' ' << thetaR << ' ' << alpha << ' ' << n << ' ' << height << '\n';
    const zuvtest::ToolRun run = zuvtest::runToolArgv({ZUV_VG_ORACLE}, ".", in.str());
    Oracle o;
    // An ASSERT would need a function returning void. After a failed run the caller's check for
    // 5000 samples stops the test instead.
    EXPECT_EQ(run.status, 0) << run.errors;
    std::istringstream out(run.output);
    double v[5];
    while (out >> v[0] >> v[1] >> v[2] >> v[3] >> v[4]) {
        o.h.push_back(v[0]), o.theta.push_back(v[1]), o.kr.push_back(v[2]), o.c.push_back(v[3]);
        o.cDiff.push_back(v[4]);
    }
    return o;
}
#endif

// Every point's value lies between the oracle's values at the two samples
// around its pressure head (the curve is linear between samples).
void expectBracketed(const TimeSeries* s, const Oracle& o, const std::vector<double>& v, const char* what) {
    // This ASSERT leaves only the helper, not the calling test. It also guards the indexing below,
    // which reaches v[4999].
    ASSERT_EQ(v.size(), 5000u);
    int outside = 0;
    for (int i = 0; i < s->count; ++i) {
        const double x = s->x[i], y = s->y[i];
        // Samples run from -H up to 0 in pressure head.
        int j = 0;
        while (j + 1 < 4999 && -o.h[j + 1] < x) ++j;
        // j is now the first interval whose right end is not below x, held to 4998 at most so that
        // j + 1 stays the last sample. Taking min and max lets the same check serve rising and
        // falling stretches.
        const double lo = std::min(v[j], v[j + 1]), hi = std::max(v[j], v[j + 1]);
        // The slack is absolute, 1e-9, while the bound is at most 1 in size, and grows in
        // proportion above that: a bound of 50 allows 5e-8.
        const double slack = 1e-9 * std::max(1.0, std::fabs(hi));
        // Points outside are counted rather than reported singly, so a wrong curve gives one
        // failure with its name.
        if (y < lo - slack || y > hi + slack) ++outside;
    }
    EXPECT_EQ(outside, 0) << what;
}

TEST(VanGenuchten, LevelCountFollowsTheMaximumPercentChange) {
    const struct {
        double g;
        int levels;
    } cases[] = {{5, 20}, {25, 4}, {0.1, 1000}, {3, 33}};
    // The count is 100 / g as a whole number: 100 / 25 = 4, 100 / 0.1 = 1000, and 100 / 3 = 33.3
    // gives 33.
    for (const auto& c : cases) EXPECT_EQ(mliCurveLevelCount(c.g), c.levels) << c.g;
}

TEST(VanGenuchten, SortingKeepsEachValueWithItsHeadAndTakesTheLastOfEqualHeadsFirst) {
    double x[] = {3, 1, 3, 1, 2};
    double y[] = {10, 11, 12, 13, 14};
    // The values come first and the heads, which are the sort key, second. Pass one swaps index 0
    // with 3, the last 1, so y starts 13, 11. Pass three swaps index 2 with 4, the 2, giving 13,
    // 11, 14, 10, 12. Pass four takes the last 3, at index 4, and leaves 12 before 10.
    mliSortCurvePoints(y, x, 5);
    EXPECT_EQ(std::vector<double>(x, x + 5), (std::vector<double>{1, 1, 2, 3, 3}));
    // A selection sort taking the last minimum: 13 before 11; the swaps put
    // 10 after 12.
    EXPECT_EQ(std::vector<double>(y, y + 5), (std::vector<double>{13, 11, 14, 12, 10}));
}

TEST(VanGenuchten, CurvesOfThePresetSandFollowTheClosedFormsInFeetAndCentimetres) {
#ifndef ZUV_VG_ORACLE
    GTEST_SKIP() << "no FORTRAN compiler";
#else
    // Alpha is an inverse length, so the sand's 0.145 per centimetre becomes 0.145 * 30.48 =
    // 4.4196 per foot. Units 0 are feet and units 2 centimetres.
    const struct {
        int units;
        double alpha;
    } cases[] = {{0, 0.145 * 30.48}, {2, 0.145}};
    const VanGenuchtenTexture& sand = mlVanGenuchtenTextures[8];
    // The generator is given the texture by its index, 8, so a reordered table has to stop the
    // test here instead of comparing two different soils.
    ASSERT_STREQ(sand.name, "Sand");
    for (const auto& c : cases) {
        Lists l;
        // The second argument, 0, selects the preset texture, so the four zeros standing for
        // theta_s, theta_r, alpha and n are not used. The height is 10 and the greatest change 5
        // percent.
        ASSERT_TRUE(mliGenerateVanGenuchtenCurves(c.units, 0, 8, 0, 0, 0, 0, 10.0, 5.0, l.lists, l.curves));
        const Oracle o = runOracle(sand.thetaS, sand.thetaR, c.alpha, sand.n, 10.0);
        ASSERT_EQ(o.h.size(), 5000u);
        expectBracketed(l.curves[0], o, o.theta, "moisture content");
        expectBracketed(l.curves[1], o, o.kr, "relative conductivity");
        expectBracketed(l.curves[2], o, o.c, "water capacity");
        // The analytic capacity is the slope of the moisture content.
        for (std::size_t i = 1; i + 1 < o.c.size(); i += 97)
            EXPECT_NEAR(o.c[i], o.cDiff[i], 1e-5 * std::max(1.0, o.c[i])) << "height " << o.h[i];
        // Ends: the first sample at -H, the last at the water table.
        const double ends[3] = {sand.thetaS, 1.0, 0.0};
        // At zero pressure head the soil is saturated: the moisture content is theta_s, the
        // relative conductivity 1 and the capacity 0.
        for (int k = 0; k < 3; ++k) {
            const TimeSeries* s = l.curves[k];
            ASSERT_GE(s->count, 2);
            EXPECT_DOUBLE_EQ(s->x[0], -10.0) << k;
            EXPECT_NEAR(s->x[s->count - 1], 0.0, 1e-12) << k;
            EXPECT_NEAR(s->y[s->count - 1], ends[k], 1e-12) << k;
            EXPECT_TRUE(std::is_sorted(s->x, s->x + s->count)) << k;
        }
        EXPECT_NEAR(l.curves[0]->y[0], o.theta[0], 1e-12);
        // Monotonic curves: one point per searched level.
        EXPECT_EQ(l.curves[0]->count, 19);
        EXPECT_EQ(l.curves[1]->count, 19);
        EXPECT_EQ(std::string(l.curves[0]->name).substr(std::string(l.curves[0]->name).size() - 3), "_mc");
    }
#endif
}

TEST(VanGenuchten, WaterCapacityHasPointsOnBothSidesOfItsPeak) {
    Lists l;
    // Loam in feet over 20 ft: the capacity peaks inside the range.
    ASSERT_TRUE(mliGenerateVanGenuchtenCurves(0, 0, 2, 0, 0, 0, 0, 20.0, 5.0, l.lists, l.curves));
    const TimeSeries* wc = l.curves[2];
    const int peak = static_cast<int>(std::max_element(wc->y, wc->y + wc->count) - wc->y);
    ASSERT_GT(peak, 0);
    ASSERT_LT(peak, wc->count - 1);
    // The capacity rises and then falls, so a level below the peak has to be looked for on each
    // side. A search that stopped at the first crossing would leave one side nearly empty.
    EXPECT_GE(peak, 5) << "points below the peak";
    EXPECT_GE(wc->count - 1 - peak, 5) << "points above the peak";
    EXPECT_TRUE(std::is_sorted(wc->x, wc->x + wc->count));
    EXPECT_GT(wc->count, 19) << "most levels are crossed twice";
}

TEST(VanGenuchten, ParametersTheFormulasCannotTakeAreRefusedWithAWarning) {
    // In the van Genuchten formulas m = 1 - 1/n. With n = 1 m is zero, and with n = 0.0001 it is
    // -9999, which drives the powers out of range.
    const struct {
        double thetaS, thetaR, alpha, n;
    } cases[] = {
        {0.3, 0.3, 0.1, 2.0},     // theta_s = theta_r
        {0.4, 0.1, 0.1, 1.0},     // n = 1
        {0.4, 0.1, 1e30, 0.0001}, // values beyond any double
    };
    for (const auto& c : cases) {
        // The recorder lives for one pass of the loop, so a count of one means one warning for
        // each set of parameters.
        MessageRecorder messages;
        Lists l;
        // With 1 as the second argument the four values given are used, and the texture index 0
        // plays no part.
        EXPECT_FALSE(mliGenerateVanGenuchtenCurves(0, 1, 0, c.thetaS, c.thetaR, c.alpha, c.n, 10.0, 5.0, l.lists,
                                                   l.curves));
        ASSERT_EQ(messages.texts().size(), 1u) << c.n;
        EXPECT_EQ(MessageRecorder::messages()[0].kind, mkWarning);
        // A refusal must leave nothing half made in any of the three lists.
        for (auto* list : l.lists) EXPECT_EQ(list->count, 0);
    }
}

// The FEMWATER dialog, its Generate Curves, Compute twice and OK: the
// material holds the second set, each list one new series.
TEST(VanGenuchten, ComputeTwiceThenOkGivesTheMaterialTheSecondSet) {
    mlDeleteMaterialList();
    mlMaterialList = mlInitializeMaterialList();
    fwInitializeModel();
    // The inputs are global and outlive the dialog, so they are kept here and put back at the end
    // for the tests that follow.
    const VanGenuchtenInputs inputsBefore = mlVanGenuchtenInputs;
    mlVanGenuchtenInputs = VanGenuchtenInputs{};
    mlVanGenuchtenInputs.texture = 8;
    mlVanGenuchtenInputs.percentChange = 25.0;
    MessageRecorder messages;
    std::string names[3], cancelLabel;
    zuvtest::runInToolkit([&] {
        // The script must exist before the dialog opens, because mlFemwaterMaterialsDialog returns
        // only after the last step has clicked OK. A step that returns false is tried again later;
        // true moves on to the next.
        zuvtest::IdleScript script({
            whenShown(kVanGenuchtenFemwater, [] { clickItem(kVanGenuchtenFemwater, 80); }),
            whenShown(kGenerator, [] { clickItem(kGenerator, 3); }),
            [&] {
                // Item 28 stays empty until the first Compute is done, so its text is the sign
                // that a second set can be asked for.
                if (std::string(zuvtest::text(zuvtest::dialogItem(kGenerator, 28))).empty()) return false;
                typeInto(kGenerator, 12, "5");
                return true;
            },
            [&] {
                // Compute may be clicked only once the typed 5 has reached the inputs; earlier it
                // would repeat the set for 25 percent.
                if (mlVanGenuchtenInputs.percentChange != 5.0) return false;
                clickItem(kGenerator, 3);
                return true;
            },
            [&] {
                const std::string path = zuvtest::savePng(tkFindWindow(kGenerator, 1, 0)->window, "van-genuchten");
                if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"); docs && !path.empty())
                    std::filesystem::copy_file(path, std::string(docs) + "/van-genuchten.png",
                                               std::filesystem::copy_options::overwrite_existing);
                clickItem(kGenerator, 1);
                return true;
            },
            [&] {
                // The names are read after the generator has gone, since its OK is what hands the
                // curves to this dialog.
                if (tkIsWindowShown(kGenerator)) return false;
                for (int k = 0; k < 3; ++k) names[k] = zuvtest::text(zuvtest::dialogItem(kVanGenuchtenFemwater, 33 + k));
                cancelLabel = zuvtest::text(zuvtest::dialogItem(kVanGenuchtenFemwater, 2));
                clickItem(kVanGenuchtenFemwater, 1);
                return true;
            },
        });
        mlFemwaterMaterialsDialog();
        EXPECT_TRUE(script.finished());
    });
    // The streamed text is evaluated only when the check fails, that is, when there is a message
    // to show.
    EXPECT_TRUE(messages.silent()) << messages.texts().front();
    const Material* m = mlMaterialList->first;
    EXPECT_EQ(names[0], "material_1_mc");
    EXPECT_EQ(names[1], "material_1_rc");
    EXPECT_EQ(names[2], "material_1_wc");
    EXPECT_EQ(cancelLabel, "Close");
    TimeSeriesList* lists[3] = {fwMoistureContentCurves, fwRelativeConductivityCurves, fwWaterCapacityCurves};
    const TimeSeries* curves[3] = {m->moistureContentCurve, m->relativeConductivityCurve, m->waterCapacityCurve};
    // One series per list shows that the first Compute left nothing behind, and head and current
    // must both be the series the material points to.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(lists[k]->count, 1) << k;
        EXPECT_EQ(lists[k]->head, curves[k]) << k;
        EXPECT_EQ(lists[k]->current, curves[k]) << k;
    }
    // g = 5 (the first set had g = 25): twenty levels, nineteen searched.
    ASSERT_NE(curves[0], nullptr);
    EXPECT_EQ(curves[0]->count, 19);
    fwDeleteModel();
    mlDeleteMaterialList();
    // Both pointers led into the deleted list and are cleared so that no later test follows them.
    mlCurrentMaterial = mlDefaultListMaterial = nullptr;
    mlVanGenuchtenInputs = inputsBefore;
}

}  // namespace

namespace {

TEST(VanGenuchten, CancelAfterComputeAddsNothing) {
    fwInitializeModel();
    const VanGenuchtenInputs inputsBefore = mlVanGenuchtenInputs;
    mlVanGenuchtenInputs = VanGenuchtenInputs{};
    // Starts as true, so that the false expected below can only have come from the dialog.
    bool given = true;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            whenShown(kGenerator, [] { clickItem(kGenerator, 3); }),
            [] {
                // Cancel waits for the computed result to show, so there are curves to throw away
                // when it is clicked.
                if (zuvtest::text(zuvtest::dialogItem(kGenerator, 28)).empty()) return false;
                clickItem(kGenerator, 2);
                return true;
            },
        });
        given = mlVanGenuchtenCurveDialog();
        EXPECT_TRUE(script.finished());
    });
    EXPECT_FALSE(given);
    for (TimeSeriesList* list : {fwMoistureContentCurves, fwRelativeConductivityCurves, fwWaterCapacityCurves})
        EXPECT_EQ(list->count, 0);
    fwDeleteModel();
    mlVanGenuchtenInputs = inputsBefore;
}

}  // namespace
