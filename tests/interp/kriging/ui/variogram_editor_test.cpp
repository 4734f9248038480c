// The Variogram Editor driven headless from Kriging Options: a sample
// variogram made through the Experimental Variogram dialog, the name rules,
// the start values of new structures and the rules of the Power and
// Gaussian buttons, OK writing the copy back and Cancel leaving the model.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../../scatter/in_program.h"
#include "kriging_ui.h"
#include "data/interp/kriging/kriging.h"
#include "ui/interp/kriging/kriging_ui.h"
#include "support/dialog_driver.h"
#include "platform/backend/headless/headless.h"
#include "platform/window/input.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"

namespace {

// Runs the real dialogs without a user. A test prepares a model on the active time step, hands an
// IdleScript the clicks and keystrokes, and calls a dialog function that returns once the script
// has closed the dialog; the checks on the stored model come after that. Scripts go from the
// options dialog (122) to the editor (129) and on to the sample variogram dialog (130) or the plot
// options (150), while some tests open 129 directly. The steps share the globals
// currentKrigingData and ikEditorValues, and they have to run in the order written, because each
// relies on the state the previous one left behind.
class VariogramEditor : public KrigingDialogTest {
protected:
    // 25 points on a 25-unit lattice with a smooth trend and a bump.
    void makeData() {
        // Points and values are appended in the same pass, so value k belongs to point k. For i =
        // 2, j = 0 the point is (50, 0) and the value is 5 + 4 + 2 = 11.
        std::vector<float> values;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                addPoint(25.0 * i, 25.0 * j);
                values.push_back(static_cast<float>(0.1 * 25 * i + (j - 2) * (j - 2) + ((i + j) % 3)));
            }
        addDataSet("head", {{1.0, values, {}}}, 0);
    }
    // The data with a model of one sample variogram "one" (one point at
    // distance 10, value 1, 7 lags) on the active step, which *step gets.
    SampleVariogram* oneSampleVariogram(DataSetTimeStep** step) {
        // The data set has to exist first, since the model is hung on its active time step.
        makeData();
        *step = set_.vertices.scalarDataSets.active->activeTimeStep;
        (*step)->variograms = ikNewKrigingDataType();
        SampleVariogram* v = ikNewSamplevariogram((*step)->variograms);
        std::snprintf(v->name, sizeof v->name, "%s", "one");
        // count has to match the length of both arrays below.
        v->count = 1;
        v->distances = new double[1]{10.0};
        v->values = new double[1]{1.0};
        // The record is filled by hand rather than calculated, so its maxima must be set too. The
        // slider limits are derived from them: 1.5 * 10 = 15 for the range and 1.25 * 1 = 1.25 for
        // the contribution.
        v->distanceMax = 10, v->valueMax = 1;
        v->lagCount = 7;
        return v;
    }
};

// Walks the whole path from an empty model to a stored one. The steps copy ikEditorValues after
// each change, and the copies are compared with the expected start values once the dialogs are
// closed.
TEST_F(VariogramEditor, BuildsAModelOnACopyAndOkWritesItBack) {
    makeData();
    VariogramEditorValues first, power, gaussian, second;
    // Starts at the value the test rejects, so a script that stops before the second structure
    // cannot pass. result below works the same way.
    bool secondHasNugget = true;
    bool result = false;
    // The steps write to these locals by reference while the dialog call is running, which is why
    // the variables are declared outside the lambda.
    runInProgram([&] {
        zuvtest::IdleScript script({
            zuvtest::whenShown(122, [] {
                EXPECT_TRUE(enabled(122, 64));
                zuvtest::clickItem(122, 64);
            }),
            zuvtest::whenShown(129, [] {
                // No sample variogram yet: only the sample list, New and the plot are live.
                for (int id : {15, 6, 54, 55, 45, 8, 21, 42, 46}) EXPECT_FALSE(enabled(129, id)) << id;
                EXPECT_TRUE(enabled(129, 5));
                // Item 5 opens dialog 130 for a new sample variogram; the next step waits until
                // that dialog is on screen.
                zuvtest::clickItem(129, 5);
            }),
            zuvtest::whenShown(130, [] {
                for (int id : {38, 39, 40, 31, 32, 33}) EXPECT_FALSE(enabled(130, id)) << id;
                EXPECT_TRUE(enabled(130, 35));
                // OK computes the variogram from the 25 points. The maxima it finds set the limits
                // used in the checks at the end.
                zuvtest::clickItem(130, 1);
            }),
            then([] {
                // The swatches show the new variogram's line and symbol.
                for (int swatch : {18, 19}) {
                    int w = 0, h = 0;
                    drGetWindowCanvasSize(&w, &h, 129, swatch);
                    // Comparing the centre with a pixel near the corner shows that something was
                    // drawn there, without tying the test to a certain colour.
                    EXPECT_NE(zuvtest::canvasPixel(129, swatch, w / 2, h / 2), zuvtest::canvasPixel(129, swatch, 1, 1))
                        << swatch;
                }
                EXPECT_TRUE(enabled(129, 45));
                EXPECT_FALSE(enabled(129, 8)) << "no structure yet";
                // One character over the limit, then in the next step exactly 20, so both sides of
                // the boundary are covered. The accepted name is the one expected in the stored
                // model.
                zuvtest::typeInto(129, 52, "abcdefghijklmnopqrstu");  // 21 characters
            }),
            then([&] {
                EXPECT_TRUE(shown("Please refrain from using large names for variogram descriptions"));
                zuvtest::typeInto(129, 52, "abcdefghijklmnopqrst");  // 20
            }),
            then([] { zuvtest::clickItem(129, 45); }),
            then([&] {
                // Taken right after item 45 made the first structure and before a model button is
                // pressed, so it holds the untouched start values.
                first = ikEditorValues;
                EXPECT_TRUE(enabled(129, 21)) << "the first structure holds the nugget";
                EXPECT_FALSE(enabled(129, 25)) << "second anisotropy is 3D only";
                // Buttons 8 to 11 stand for model types 0 to 3, so button 11 gives type 3 and
                // button 10 in the next step gives type 2.
                zuvtest::chooseRadio(129, 8, 11, 11);
            }),
            then([&] {
                power = ikEditorValues;
                zuvtest::chooseRadio(129, 8, 11, 10);
            }),
            then([&] {
                gaussian = ikEditorValues;
                // Typed after the Gaussian copy was taken, so that copy still shows the range set
                // by the button. The 30 is looked for in the stored structure instead.
                zuvtest::typeInto(129, 28, "30");  // the range edit, linked to its slider
            }),
            then([] { zuvtest::clickItem(129, 45); }),
            then([&] {
                // The new structure is now the current one, so these are its values and no longer
                // those of the first. Its expected type is 2, the type chosen last.
                second = ikEditorValues;
                secondHasNugget = enabled(129, 21);
                zuvtest::savePng(tkGetWindowHandle(129), "variogram-editor");
                // OK in the editor comes before OK in the options dialog below it, since the
                // editor was opened from there.
                zuvtest::clickItem(129, 1);
            }),
            then([] {
                EXPECT_EQ(zuvtest::text(zuvtest::dialogItem(122, 2)), "Close");
                zuvtest::savePng(tkGetWindowHandle(122), "kriging-options-dialog");
                zuvtest::clickItem(122, 1);
            }),
        });
        result = ikKrigingOptionsDialog(true);
    });
    EXPECT_TRUE(result);
    KrigingData* data = currentKrigingData;
    // Fatal on failure, because the lines below follow this pointer.
    ASSERT_NE(data, nullptr);
    // The model must be both the current one and the one attached to the active time step; a copy
    // known to the dialog alone would fail here.
    EXPECT_EQ(data, set_.vertices.scalarDataSets.active->activeTimeStep->variograms);
    ASSERT_NE(data->samplevariograms, nullptr);
    const SampleVariogram* v = data->samplevariograms;
    EXPECT_STREQ(v->name, "abcdefghijklmnopqrst");
    EXPECT_GT(v->count, 0);
    EXPECT_EQ(data->nestedStructureCount, 2);

    // Recomputed from the finished variogram, so the expected values do not depend on the numbers
    // in makeData. Half the limits comes to 0.75 * distanceMax and 0.625 * valueMax.
    const double rangeLimit = 1.5 * v->distanceMax, contributionLimit = 1.25 * v->valueMax;
    // Relative above 1 and absolute below it. The floor of 1.0 keeps the tolerance from shrinking
    // to nothing where 0 is expected.
    auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-12 * std::fmax(1.0, std::fabs(b)); };
    struct Case {
        const char* step;
        // A reference to one of the copies above, so the table must be built after the script has
        // run.
        const VariogramEditorValues& got;
        int modelType;
        double range, contribution, nugget;
    };
    // Power keeps the slider fractions but changes the limits: half of 2 is a range of 1.0, and
    // the contribution limit falls to a tenth, giving 0.0625 * valueMax. Gaussian returns to the
    // normal limits and adds a nugget of 0.0125 * valueMax.
    const Case cases[] = {
        {"first structure: half the limits", first, 0, 0.5 * rangeLimit, 0.5 * contributionLimit, 0.0},
        {"Power: range limit 2, same fractions", power, 3, 1.0, 0.5 * 0.1 * contributionLimit, 0.0},
        {"Gaussian: fractions back, 1% nugget", gaussian, 2, 0.5 * rangeLimit, 0.5 * contributionLimit,
         0.01 * contributionLimit},
        {"second structure starts at 0", second, 2, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.modelType, c.modelType) << c.step;
        EXPECT_TRUE(near(c.got.range, c.range)) << c.step << ": " << c.got.range << " vs " << c.range;
        EXPECT_TRUE(near(c.got.contribution, c.contribution)) << c.step << ": " << c.got.contribution;
        EXPECT_TRUE(near(c.got.nugget, c.nugget)) << c.step << ": " << c.got.nugget;
    }
    EXPECT_FALSE(secondHasNugget) << "only the nugget structure has a nugget";
    // Found by its role and not by its place in the list, as the model now has two structures.
    const NestedStructure* nugget = ikiFindNuggetStructure(data);
    ASSERT_NE(nugget, nullptr);
    EXPECT_EQ(nugget->modelType, 2);
    EXPECT_EQ(nugget->range, 30.0) << "a typed value goes into the structure";
    // The nugget set by the Gaussian button must survive the typed range and the making of the
    // second structure.
    EXPECT_TRUE(near(nugget->nugget, 0.01 * contributionLimit));
}

// Opens the editor on a model that already has a structure and cancels at once. The structure must
// keep its address and values, and no message may have been shown.
TEST_F(VariogramEditor, CancelLeavesTheModelAndAsksNothingWithoutChanges) {
    makeData();
    DataSetTimeStep* step = set_.vertices.scalarDataSets.active->activeTimeStep;
    step->variograms = ikNewKrigingDataType();
    NestedStructure* s = ikNewNestedStructure(step->variograms);
    s->contribution = 3.0;
    s->range = 40.0;
    // The options dialog is bypassed here, so the test itself names the model the editor is to
    // work on.
    currentKrigingData = step->variograms;
    // Starts true, so the false expected below has to come from the dialog.
    bool result = true;
    runInProgram([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(129, [] { zuvtest::clickItem(129, 2); })});
        result = ikiVariogramEditorDialog(true);
    });
    EXPECT_FALSE(result);
    EXPECT_TRUE(shownMessages().empty());
    ASSERT_EQ(step->variograms->nestedStructures, s) << "the record itself, untouched";
    EXPECT_EQ(s->contribution, 3.0);
    EXPECT_EQ(s->range, 40.0);
}

// Plot Options... runs the chart's options dialog on the editor's plot; once
// the user has used it, the plot keeps the user's axes.
TEST_F(VariogramEditor, PlotOptionsKeepTheUsersAxesFromThenOn) {
    makeData();
    // The flag sits in a global shared with the other tests. It is cleared here so that a true
    // seen later was set by this run, and again at the end so it does not carry over.
    ikEditorValues.plotOptions = false;
    bool greyedWithoutSample = false, optionsShown = false, keptAfterOk = false;
    runInProgram([&] {
        zuvtest::IdleScript script({
            zuvtest::whenShown(122, [] { zuvtest::clickItem(122, 64); }),
            zuvtest::whenShown(129, [&] {
                // Has to be read before item 5 leads to a sample variogram, because the button is
                // live from then on.
                greyedWithoutSample = !enabled(129, 51);
                zuvtest::clickItem(129, 5);
            }),
            zuvtest::whenShown(130, [] { zuvtest::clickItem(130, 1); }),
            then([] { zuvtest::clickItem(129, 51); }),
            zuvtest::whenShown(150, [&] {
                optionsShown = true;
                zuvtest::clickItem(150, 1);
            }),
            then([&] {
                // Read after dialog 150 was closed with OK and while the editor is still open.
                keptAfterOk = ikEditorValues.plotOptions;
                zuvtest::clickItem(129, 1);
            }),
            then([] { zuvtest::clickItem(122, 1); }),
        });
        ikKrigingOptionsDialog(true);
    });
    EXPECT_TRUE(greyedWithoutSample);
    EXPECT_TRUE(optionsShown);
    EXPECT_TRUE(keptAfterOk);
    ikEditorValues.plotOptions = false;
}

std::vector<std::string> rows(int n, int id) { return zuvtest::listRows(n, id); }

// Covers two list rules. A new name moves the record to its sorted place: a_var at row 0 becomes
// z_var at row 1. Deleting both sample variograms also removes the nested structure, although no
// step deletes it.
TEST_F(VariogramEditor, RenamingResortsAndDeletingTheLastVariogramTakesTheStructures) {
    makeData();
    DataSetTimeStep* step = set_.vertices.scalarDataSets.active->activeTimeStep;
    step->variograms = ikNewKrigingDataType();
    for (const char* name : {"b_var", "a_var"}) {
        SampleVariogram* v = ikNewSamplevariogram(step->variograms);
        std::snprintf(v->name, sizeof v->name, "%s", name);
        v->count = 2;
        v->distances = new double[2]{10.0, 20.0};
        v->values = new double[2]{1.0, 2.0};
        // Minima and maxima are given by hand to match the arrays, since no calculation fills them
        // in.
        v->distanceMin = 10, v->distanceMax = 20, v->valueMin = 1, v->valueMax = 2;
    }
    // Gives the deletion something to take along; without it the checks for an empty structure
    // list would prove nothing.
    ikNewNestedStructure(step->variograms)->contribution = 1.5;
    currentKrigingData = step->variograms;
    std::vector<std::string> opened, renamed, structuresAfter;
    // No row has this number, so a selection that was not read shows up as a failure.
    std::int32_t selectedAfterRename = -1;
    bool result = false;
    runInProgram([&] {
        zuvtest::IdleScript script({
            zuvtest::whenShown(129, [&] {
                opened = rows(129, 4);
                zuvtest::typeInto(129, 52, "z_var");  // the current one, a_var
            }),
            then([&] {
                renamed = rows(129, 4);
                tkGetSelection(129, 4, &selectedAfterRename);
                // First of two deletions. The second is a step of its own, so the events of this
                // one are handled before the next click.
                zuvtest::clickItem(129, 6);
            }),
            then([] { zuvtest::clickItem(129, 6); }),
            then([&] {
                structuresAfter = rows(129, 42);
                EXPECT_FALSE(enabled(129, 45)) << "no new structure without a sample variogram";
                zuvtest::clickItem(129, 1);
            }),
        });
        result = ikiVariogramEditorDialog(true);
    });
    EXPECT_TRUE(result);
    EXPECT_EQ(opened, (std::vector<std::string>{"a_var", "b_var"}));
    EXPECT_EQ(renamed, (std::vector<std::string>{"b_var", "z_var"}));
    EXPECT_EQ(selectedAfterRename, 1) << "the selection follows the renamed record";
    EXPECT_TRUE(structuresAfter.empty());
    // OK has to write the emptied copy back as well, so the lists are null and the count is 0 in
    // the stored model, not just in the dialog.
    EXPECT_EQ(step->variograms->samplevariograms, nullptr);
    EXPECT_EQ(step->variograms->nestedStructures, nullptr);
    EXPECT_EQ(step->variograms->nestedStructureCount, 0);
}

// Opens the same model once as 3D and once as 2D. Each pass edits the lag count in dialog 130,
// cancels, and opens it again to see what was kept.
TEST_F(VariogramEditor, ThreeDimensionalControlsAndEditCancelKeepTheVariogram) {
    DataSetTimeStep* step = nullptr;
    SampleVariogram* v = oneSampleVariogram(&step);
    NestedStructure* s = ikNewNestedStructure(step->variograms);
    s->modelType = 1;
    // Type 1 and dip 12 are easy to recognise when the editor shows the structure.
    s->dip = 12.0;
    currentKrigingData = step->variograms;
    struct Case {
        bool is2D;
        bool dipLive;
    };
    // Both passes use one model, so the second relies on the first having cancelled without a
    // trace.
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        int shownModel = -1;
        std::string lagsShownAgain;
        runInProgram([&] {
            zuvtest::IdleScript script({
                zuvtest::whenShown(129, [&] {
                    for (int id : {35, 36, 25, 30, 32, 33}) EXPECT_EQ(enabled(129, id), c.dipLive) << id;
                    EXPECT_TRUE(enabled(129, 21)) << "the only structure is the nugget structure";
                    // Expected in both passes: in 2D the field is greyed but still shows the
                    // stored dip.
                    EXPECT_EQ(zuvtest::text(zuvtest::dialogItem(129, 35)), "12.000");
                    shownModel = ikEditorValues.modelType;
                    zuvtest::clickItem(129, 15);
                }),
                zuvtest::whenShown(130, [&] {
                    for (int id : {38, 39, 40}) EXPECT_EQ(enabled(130, id), c.dipLive) << id;
                    // Replaces the 7 in the field only. The step after this cancels, and the
                    // reopened dialog must read 7 again.
                    zuvtest::typeInto(130, 23, "3");
                }),
                then([] { zuvtest::clickItem(130, 2); }),
                then([] { zuvtest::clickItem(129, 15); }),
                zuvtest::whenShown(130, [&] {
                    lagsShownAgain = zuvtest::text(zuvtest::dialogItem(130, 23));
                    zuvtest::clickItem(130, 2);
                }),
                then([] { zuvtest::clickItem(129, 2); }),
            });
            EXPECT_FALSE(ikiVariogramEditorDialog(c.is2D));
        });
        EXPECT_EQ(shownModel, 1) << "the structure's values are shown";
        EXPECT_EQ(lagsShownAgain, "7") << "Cancel in dialog 130 gives the old lag count back";
        EXPECT_EQ(step->variograms->samplevariograms, v);
    }
}

// A tap of Escape while a sample variogram is computed again stops the
// computation; the variogram keeps its values and the parameters it had.
TEST_F(VariogramEditor, AnEscapeTapStopsTheComputationAndKeepsThePreviousVariogram) {
    DataSetTimeStep* step = nullptr;
    SampleVariogram* v = oneSampleVariogram(&step);
    // Separation and tolerance must be above zero, or the calculation would be refused before
    // there is anything to interrupt.
    v->lagSeparation = 10;
    v->lagTolerance = 5;
    currentKrigingData = step->variograms;
    int polls = 0;
    runInProgram([&] {
        platform::HeadlessBackend* backend = platform::headlessBackend();
        // A failed ASSERT leaves just this lambda; the checks after runInProgram still run, and
        // polls would then be 0.
        ASSERT_NE(backend, nullptr);
        ASSERT_TRUE(tkShowWindow(tkFindWindow(kStatusWindow, 1, 1)));
        zuvtest::IdleScript script({
            zuvtest::whenShown(129, [] { zuvtest::clickItem(129, 15); }),
            zuvtest::whenShown(130,
                               [&] {
                                   zuvtest::typeInto(130, 23, "3");
                                   zuvtest::clickItem(130, 1);
                                   // The tap comes between two steps of the
                                   // computation that OK starts.
                                   backend->setPollHook([&] {
                                       // Polls do not count while dialog 130 is still shown. After
                                       // that the second one sends the tap, and since the counter
                                       // keeps rising past 2, there is a single tap.
                                       if (tkIsWindowShown(130) || ++polls != 2) return;
                                       platform::wmInputKey(VK_ESCAPE, true);
                                       // Press and release come in the same poll, so the key is
                                       // already up again when the computation goes on.
                                       platform::wmInputKey(VK_ESCAPE, false);
                                   });
                               }),
            [] {
                // Returning false leaves the step pending, so the editor's OK waits until dialog
                // 130 has gone.
                if (tkIsWindowShown(130)) return false;
                zuvtest::clickItem(129, 1);
                return true;
            },
        });
        ikiVariogramEditorDialog(true);
        // The hook refers to locals of this test, so it must be removed before they go out of
        // scope.
        backend->setPollHook(nullptr);
        EXPECT_TRUE(script.finished());
    });
    // Shows that the tap was really sent; without it, unchanged values would say nothing about
    // Escape.
    EXPECT_GE(polls, 2);
    const SampleVariogram* kept = step->variograms->samplevariograms;
    ASSERT_NE(kept, nullptr);
    // The stopped run must not leave a second record beside the old one.
    EXPECT_EQ(kept->next, nullptr);
    ASSERT_EQ(kept->count, 1);
    EXPECT_EQ(kept->distances[0], 10.0);
    EXPECT_EQ(kept->values[0], 1.0);
    // The parameters go back along with the values: 7 lags, not the 3 typed before OK.
    EXPECT_EQ(kept->lagCount, 7);
}

}  // namespace
