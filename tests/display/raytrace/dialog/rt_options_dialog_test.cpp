// The Ray Tracing Options and Opacity Curve dialogs driven headless: what
// each greys, Cancel and OK, the curve rebuilt when the data moved, points
// dragged and typed in the plot, and the beeps of a refused value.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/datasets/values.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "display/raytrace/mesh_data_range.h"
#include "platform/backend/headless/headless.h"
#include "render/shading/raytrace_options.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"
#include "ui/display/raytrace/opacity_curve.h"
#include "ui/display/raytrace/opacity_editor.h"
#include "ui/display/raytrace/rt_options_dialog.h"
#include "ui/series/plot/plot.h"

namespace rt_options_dialog_test {

// Window numbers of the two dialogs. The driver helpers take one of them together with an item
// number; in both dialogs item 1 is OK and item 2 is the cancelling button.
constexpr int kOptions = 205, kEditor = 208;

// The dialogs work on global settings, grid counts and the global opacity curve, so the fixture
// saves the first two and drops the curve before and after each test. A curve left over from an
// earlier test could still fit the data and would then be kept instead of a new default.
class RtDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        settings_ = rtSettings;
        counts_[0] = gd3DGrid.countX, counts_[1] = gd3DGrid.countY, counts_[2] = gd3DGrid.countZ;
        stale_ = gd3DGrid.elevationStale;
        rtiFreeOpacityCurve();
    }
    void TearDown() override {
        fnDeleteAllFunctions(&me2DMesh.nodes.scalarDataSets);
        rtSettings = settings_;
        gd3DGrid.countX = counts_[0], gd3DGrid.countY = counts_[1], gd3DGrid.countZ = counts_[2];
        gd3DGrid.elevationStale = stale_;
        rtiFreeOpacityCurve();
    }
    // A program run's start forgets the 2D mesh's data sets without freeing
    // them: what the test made goes first.
    static bool runScript(const std::function<bool()>& dialog, std::vector<std::function<bool()>> steps) {
        fnDeleteAllFunctions(&me2DMesh.nodes.scalarDataSets);
        return zuvtest::runDialogScript(dialog, std::move(steps));
    }
    // For a body that opens a dialog more than once within one toolkit run and brings its own
    // scripts.
    static void runProgram(const std::function<void()>& body) {
        fnDeleteAllFunctions(&me2DMesh.nodes.scalarDataSets);
        zuvtest::runInToolkit(body);
    }
    // The active data of every object spans lo..hi.
    static void range(double lo, double hi) {
        rttest::setMeshDataRange(lo, hi);
    }
    // The volume controls are judged by the 3D grid's cell count alone.
    static void gridCells(bool on) {
        // Writes the counts only; no grid is built behind them.
        gd3DGrid.countX = gd3DGrid.countY = gd3DGrid.countZ = on ? 2 : 0;
        gd3DGrid.elevationStale = 0;
    }
    static bool live(int n, int id) { return zuvtest::enabled(zuvtest::dialogItem(n, id)); }

    RtSettings settings_;
    std::int32_t counts_[3] = {};
    std::uint8_t stale_ = 0;
};

// Each case opens the dialog once. The presses run as separate steps, and the last step reads the
// live states before it clicks, because the items exist only while the dialog is up.
TEST_F(RtDialogs, OptionsGreyWhatCannotApplyAndCancelRestores) {
    // The live state of Volumes, the method group, Opacity Curve..., the
    // preview and Compute shadows after the presses, and what OK or Cancel
    // leaves in the settings.
    struct Case {
        const char* name;
        bool cells;
        RtSettings start;
        std::vector<int> presses;  // 9, 10 radio buttons, 6, 7 check boxes
        bool volumes, method, curve, shadows;
        int button;
        RtSettings after;
    };
    // In order: volumes, surfaces and shadows on, method 0 (cloud; 1 is maximum value), cloud
    // density 3.0. A greyed control keeps its setting: with surfaces off, Compute shadows is
    // greyed but its value stays 1. Without cells, by contrast, OK stores volumes as 0.
    const RtSettings on{1, 1, 1, 0, 3.0};
    const Case cases[] = {
        {"no cells clears volumes", false, on, {}, false, false, false, true, 1, {0, 1, 1, 0, 3.0}},
        {"cloud", true, on, {}, true, true, true, true, 1, on},
        {"maximum greys the curve", true, on, {10}, true, true, false, true, 1, {1, 1, 1, 1, 3.0}},
        {"cloud again", true, on, {10, 9}, true, true, true, true, 1, on},
        {"volumes off", true, on, {6}, true, false, false, true, 1, {0, 1, 1, 0, 3.0}},
        {"surfaces off greys shadows", true, on, {7}, true, true, true, false, 1, {1, 0, 1, 0, 3.0}},
        {"cancel restores", true, on, {10, 6, 7}, true, false, false, false, 2, on},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        range(2.0, 11.0);
        gridCells(c.cells);
        rtSettings = c.start;
        bool volumes = false, method = false, curve = false, shadows = false;
        std::vector<std::function<bool()>> steps{zuvtest::whenShown(kOptions, [] {})};
        // The id is copied into the step, since the steps run after this loop has ended.
        for (int id : c.presses)
            steps.push_back([id] {
                if (id == 9 || id == 10)
                    zuvtest::chooseRadio(kOptions, 9, 10, id);
                else
                    zuvtest::toggleCheck(kOptions, id);
                return true;
            });
        steps.push_back([&] {
            volumes = live(kOptions, 6);
            // The method group and the curve pair each count as live only when both of their items
            // are.
            method = live(kOptions, 9) && live(kOptions, 15);
            curve = live(kOptions, 11) && live(kOptions, 14);
            shadows = live(kOptions, 17);
            zuvtest::clickItem(kOptions, c.button);
            return true;
        });
        runScript([] { return rtRayTraceOptionsDialog() == 0; }, steps);
        EXPECT_EQ(volumes, c.volumes);
        EXPECT_EQ(method, c.method);
        EXPECT_EQ(curve, c.curve);
        EXPECT_EQ(shadows, c.shadows);
        EXPECT_EQ(rtSettings.doVolumeRayTrace, c.after.doVolumeRayTrace);
        EXPECT_EQ(rtSettings.doSurfaceRayTrace, c.after.doSurfaceRayTrace);
        EXPECT_EQ(rtSettings.computeShadows, c.after.computeShadows);
        EXPECT_EQ(rtSettings.volumeRayTraceMethod, c.after.volumeRayTraceMethod);
        // No case types a density, so it has to come back exactly.
        EXPECT_EQ(rtSettings.cloudDensity, c.after.cloudDensity);
    }
}

// The curve is made over 2..11, a width of 9, and may miss the data's ends by 1/500 of that,
// 0.018. Data up to 11.01 is off by 0.01 and keeps the curve; data up to 11.05 is off by 0.05 and
// gets a new default.
TEST_F(RtDialogs, OptionsKeepAFittingCurveAndReplaceOneTheDataLeft) {
    gridCells(true);
    rtSettings = RtSettings{1, 1, 1, 0, 3.0};
    const struct {
        double hi;
        bool kept;
    } cases[] = {{11.01, true}, {11.05, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hi);
        // The toolkit's start clears the objects: the data is made inside it.
        runScript(
            [&] {
                range(2.0, 11.0);
                if (rtiMakeDefaultOpacityCurve() != 0) return false;
                // The default opacity of point 4 is 5/9, so 0.25 tells a kept curve from a rebuilt
                // one.
                rtOpacityPoints[4].opacity = 0.25;  // the user's edit
                // Replaces the data set but not the curve, which still spans 2..11 when the dialog
                // opens.
                range(2.0, c.hi);
                return rtRayTraceOptionsDialog() == 0;
            },
            {zuvtest::whenShown(kOptions, [] { zuvtest::clickItem(kOptions, 1); })});
        ASSERT_NE(rtOpacityPoints, nullptr);
        EXPECT_EQ(rtOpacityPoints[4].opacity == 0.25, c.kept);
        // A kept curve is not stretched: its last point stays at 11.0 although the data ends at
        // 11.01.
        EXPECT_NEAR(rtOpacityPoints[9].value, c.kept ? 11.0 : c.hi, 1e-9);
    }
}

TEST_F(RtDialogs, CurveEditorDragsAndTypesWithinTheRules) {
    // A press on a point, one move to a target in values, and the release;
    // or typed text in the value (6) or opacity (7) edit of the point.
    struct Case {
        const char* name;
        int point;
        double toValue, toOpacity;  // drag target (NaN: no drag)
        int edit;
        const char* typed;
        int button;
        double value, opacity;  // the point after the dialog
        int beeps;
    };
    // A target that is not a number marks a case that types instead of dragging. A case does one
    // or the other.
    const double none = std::nan("");
    // The default curve over 2..11 puts point i at value 2 + i with opacity (9 - i) / 9, so point
    // 3 starts at (5, 6/9) and point 4 at (6, 5/9). Dragging point 4 to 8.5 would pass point 5 at
    // 7 and leaves it in place; typing 7 for point 3 would pass point 4 at 6. The first point
    // takes the new opacity of its drag but keeps its value 2.
    const Case cases[] = {
        {"first point only rises", 0, 5.0, 0.5, 0, nullptr, 1, 2.0, 0.5, 0},
        {"interior point moves", 4, 6.4, 0.2, 0, nullptr, 1, 6.4, 0.2, 0},
        {"past its neighbour is refused", 4, 8.5, 0.2, 0, nullptr, 1, 6.0, 5.0 / 9, 0},
        {"cancel keeps the curve", 4, 6.4, 0.2, 0, nullptr, 2, 6.0, 5.0 / 9, 0},
        {"typed opacity", 3, none, none, 7, "0.9", 1, 5.0, 0.9, 0},
        {"typed value", 3, none, none, 6, "4.5", 1, 4.5, 6.0 / 9, 0},
        {"typed value past a neighbour beeps", 3, none, none, 6, "7", 1, 5.0, 6.0 / 9, 1},
        {"typed value beyond the axis beeps", 3, none, none, 6, "40", 1, 5.0, 6.0 / 9, 1},
        {"typed opacity above 1 beeps", 3, none, none, 7, "1.5", 1, 5.0, 6.0 / 9, 1},
        {"typed opacity below 0 beeps", 9, none, none, 7, "-0.25", 1, 11.0, 0.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The steps share these by reference and fill them as they run, so they must outlive
        // runScript.
        int px = 0, py = 0, tx = 0, ty = 0, bells = 0;
        bool valueLive = true;
        auto plot = [] { return zuvtest::dialogItem(kEditor, 3); };
        std::vector<std::function<bool()>> steps{zuvtest::whenShown(kEditor, [&] {
            // The point and the scale of the plot are known only once the editor is up, so the
            // pixel is worked out inside the step.
            plWorldToPlot(&px, &py, rtOpacityPoints[c.point].value, rtOpacityPoints[c.point].opacity);
            zuvtest::injectMove(plot(), px, py);
            zuvtest::injectButton(plot(), px, py, zuvtest::kLeft, true);
        })};
        if (!std::isnan(c.toValue)) {
            steps.push_back([&] {
                plWorldToPlot(&tx, &ty, c.toValue, c.toOpacity);
                return zuvtest::injectMove(plot(), tx, ty), true;
            });
        }
        // Press and release on the same pixel pick the point without moving it, so that the two
        // edits then apply to it.
        steps.push_back([&] { return zuvtest::injectButton(plot(), px, py, zuvtest::kLeft, false), true; });
        if (c.typed)
            steps.push_back([&] {
                // The bell count is taken before typing and subtracted in the next step, which
                // leaves the beeps this entry caused.
                bells = platform::headlessBackend()->bells();
                zuvtest::typeInto(kEditor, c.edit, c.typed);
                return true;
            });
        steps.push_back([&] {
            bells = platform::headlessBackend()->bells() - bells;
            // Read while the point is still picked and the dialog still open.
            valueLive = live(kEditor, 6);
            zuvtest::clickItem(kEditor, c.button);
            return true;
        });
        // The steps of a drag are press, move, release and close, so the release is the last but
        // one. A case that also typed would have its typing step there, and this would overwrite
        // it.
        if (!std::isnan(c.toValue)) {
            // The release must land where the drag ended, not at the press.
            steps[steps.size() - 2] = [&] {
                return zuvtest::injectButton(plot(), tx, ty, zuvtest::kLeft, false), true;
            };
        }
        runScript(
            [] {
                range(2.0, 11.0);
                return rtiMakeDefaultOpacityCurve() == 0 && rtiVolumeRayTraceOpacityCurveDialog() == 0;
            },
            steps);
        ASSERT_NE(rtOpacityPoints, nullptr);
        // Plot pixels are whole: a dragged point lands within one pixel.
        const double valueTol = std::isnan(c.toValue) ? 1e-9 : 0.1, opacityTol = std::isnan(c.toValue) ? 1e-9 : 0.02;
        EXPECT_NEAR(rtOpacityPoints[c.point].value, c.value, valueTol);
        EXPECT_NEAR(rtOpacityPoints[c.point].opacity, c.opacity, opacityTol);
        if (c.typed) {
            EXPECT_EQ(bells, c.beeps);
        }
        // Points 0 and 9 hold the ends of the data range, so their value edit is greyed; their
        // opacity can still be changed.
        EXPECT_EQ(valueLive, c.point != 0 && c.point != 9) << "an end point's value cannot be typed";
    }
}

TEST_F(RtDialogs, PreviewDrawsTheCurveAndAConstantDataSetAtTheLeftEdge) {
    // Where the default curve crosses the middle row of the preview: the
    // middle column for a spread of data, the left margin for ten equal values.
    gridCells(true);
    rtSettings = RtSettings{1, 1, 1, 0, 3.0};
    // The default opacities fall from 1 to 0 in even steps over even values, so the curve is a
    // straight line that reaches 0.5 halfway across. With equal values all ten points share one
    // column and the curve stands upright.
    const struct {
        double lo, hi, column;  // column as a fraction of the width
    } cases[] = {{2.0, 11.0, 0.5}, {5.0, 5.0, 0.05}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hi);
        std::uint32_t on = 0, off = 0;
        runScript(
            [&] {
                range(c.lo, c.hi);
                // Without this the second case would open with the curve of the first.
                rtiFreeOpacityCurve();
                return rtRayTraceOptionsDialog() == 0;
            },
            {zuvtest::whenShown(kOptions,
                                [&] {
                                    RECT r{};
                                    GetClientRect(zuvtest::dialogItem(kOptions, 14), &r);
                                    const int x = static_cast<int>(c.column * r.right), y = r.bottom / 2;
                                    on = 0;
                                    // Looks two pixels to either side, since rounding may put the
                                    // line beside the computed column. The background is sampled
                                    // near the top right corner, which a curve falling to the
                                    // right leaves empty.
                                    for (int dx = -2; dx <= 2; ++dx)
                                        if (zuvtest::canvasPixel(kOptions, 14, x + dx, y) != zuvtest::canvasPixel(kOptions, 14, r.right - 3, 3))
                                            on = 1;
                                    off = zuvtest::canvasPixel(kOptions, 14, r.right - 3, 3);
                                    zuvtest::clickItem(kOptions, 1);
                                })});
        EXPECT_EQ(on, 1u) << "background " << std::hex << off;
        ASSERT_NE(rtOpacityPoints, nullptr);
        // The dialog itself built the curve over this data, as none existed when it opened.
        EXPECT_EQ(rtOpacityPoints[0].value, c.lo);
    }
}

// The dialog is opened twice in one toolkit run: first with a material renamed through it, then
// untouched. The label of item 2 is read each time.
TEST_F(RtDialogs, AfterAMaterialEditTheSecondButtonReadsCloseUntilTheNextOpening) {
    gridCells(false);
    std::string first, again, name;  // the material's name after the edit
    auto label = [] {
        char text[32] = {};
        GetWindowTextA(zuvtest::dialogItem(kOptions, 2), text, sizeof text);
        return std::string(text);
    };
    runProgram([&] {
        // A fresh list of its own, deleted after: the edit touches no other test's.
        MaterialList* kept = mlMaterialList;
        Material* keptCurrent = mlCurrentMaterial;
        Material* keptDefault = mlDefaultListMaterial;
        mlMaterialList = mlInitializeMaterialList();
        if (!mlMaterialList || !mlMaterialList->first) return;
        Material* m = mlMaterialList->first;
        // Holds the old name for now, so an edit that did not take shows up in the last checks.
        name = m->name;
        mlCurrentMaterial = m;
        {
            // Item 12 opens window 95, where the name is typed into item 38 and accepted with item
            // 1.
            zuvtest::IdleScript script({
                zuvtest::whenShown(kOptions, [] { zuvtest::clickItem(kOptions, 12); }),
                zuvtest::whenShown(95,
                                   [] {
                                       zuvtest::typeInto(95, 38, "renamed");
                                       zuvtest::clickItem(95, 1);
                                   }),
                [&] {
                    // Returning false keeps the script on this step until window 95 has gone; only
                    // then is the label read.
                    if (tkIsWindowShown(95)) return false;
                    first = label();
                    zuvtest::clickItem(kOptions, 2);
                    return true;
                },
            });
            rtRayTraceOptionsDialog();
            // The dialog call returns after the script has closed it, so the script must have run
            // to its end by now.
            EXPECT_TRUE(script.finished());
        }
        {
            zuvtest::IdleScript script({zuvtest::whenShown(kOptions, [&] {
                again = label();
                zuvtest::clickItem(kOptions, 2);
            })});
            rtRayTraceOptionsDialog();
            EXPECT_TRUE(script.finished());
        }
        // Copied before the list is deleted. The deletion takes no argument and so has to come
        // before the kept list is put back.
        name = mlMaterialList->first->name;
        mlDeleteMaterialList();
        mlMaterialList = kept;
        mlCurrentMaterial = keptCurrent;
        mlDefaultListMaterial = keptDefault;
    });
    // The rename stands although the dialog was left through its second button, which is why that
    // button no longer reads Cancel.
    EXPECT_EQ(name, "renamed");
    EXPECT_EQ(first, "Close");
    EXPECT_EQ(again, "Cancel");
}

}  // namespace rt_options_dialog_test
