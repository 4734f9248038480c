// The Film Loop Options dialog on its own: which data set choice it offers
// for scalar and vector data sets with equal or different step times, and
// the time line's press that picks a step.
#include <gtest/gtest.h>

#include <vector>

#include "../../datasets/scratch.h"
#include "data/common/module_codes.h"
#include "data/datasets/dataset.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"
#include "ui/media/film/film_loop.h"
#include "work/media/film/film_options.h"

namespace {

// Opens the real dialog once for each case on a tin with one scalar and one vector data set, and
// drives its controls from a script of steps. The dialog lambda builds the data, blocks in the
// dialog and cleans up. The script steps meanwhile read the global flLoopOptions to see what each
// input did. Several steps return false until the previous input has shown up there, so their
// order matters. The findings are kept in locals and compared after the dialog has closed.
HWND timeLine() { return zuvtest::dialogItem(kFilmOptionsDialog, 33); }
int lineWidth() {
    RECT r{};
    GetClientRect(timeLine(), &r);
    return r.right;
}

struct ChoiceCase {
    const char* what;
    std::vector<double> vectorTimes;
    bool checksShown;
    int dataChoice;
};

TEST(FilmOptionsDialog, EqualStepTimesOfferBothDataSets) {
    const ChoiceCase cases[] = {
        {"the same steps", {0, 10, 20}, true, 2},
        {"other steps", {0, 5}, false, 0},
    };
    for (const ChoiceCase& c : cases) {
        // The choice and the times start at values the dialog must not report, so a script step
        // that never ran makes the checks below fail.
        bool checks = false, radio = true;
        int choice = -1;
        double begin = -1, end = -1, pressed = -1, left = -1;
        bool dragged = false;
        const auto dialog = [&] {
            // A message raised while the dialog is open becomes a test failure with its text. The
            // previous presenter is put back at the end of the lambda.
            const GnMessagePresenter keptPresenter =
                gnSetMessagePresenter([](int, const char* text) { ADD_FAILURE() << text; });
            const int keptModule = ModuleCode;
            Tin* t = tnNewTin();
            tnActiveTin = t;
            // Three vertices, to match the three values in each scalar step and the nine floats,
            // three per vertex, in each vector step.
            for (int k = 0; k < 3; ++k) {
                TinVertex* v = nullptr;
                vrNewVertex(&t->vertices, &v);
            }
            DataSetList& scalars = t->vertices.scalarDataSets;
            DataSetList& vectors = t->vertices.vectorDataSets;
            scalars.active = makeDataSet(&scalars, "head", {{0, {1, 2, 3}, {}}, {10, {1, 2, 3}, {}}, {20, {1, 2, 3}, {}}},
                                         0, dokTin);
            std::vector<StepSpec> steps;
            for (double time : c.vectorTimes) steps.push_back({time, std::vector<float>(9, 1.0f), {}});
            vectors.active = makeDataSet(&vectors, "flow", steps, 0, dokTin, true);
            ModuleCode = MODULE_TIN;
            flLoopOptions = FilmLoopOptions{};
            const bool ok = flFilmLoopOptionsDialog();
            // Both lists are members of the tin's vertices, so they are emptied while the tin
            // still exists. After tnDeleteAllTins these references must not be used.
            fnDeleteAllFunctions(&scalars);
            fnDeleteAllFunctions(&vectors);
            tnDeleteAllTins();
            ModuleCode = keptModule;
            gnSetMessagePresenter(keptPresenter);
            return ok;
        };
        EXPECT_FALSE(zuvtest::runDialogScript(
            dialog,
            {zuvtest::whenShown(kFilmOptionsDialog,
                                [&] {
                                    // Everything is read before the click below, which changes the
                                    // begin and end times.
                                    checks = zuvtest::visible(zuvtest::dialogItem(kFilmOptionsDialog, 87)) &&
                                             zuvtest::visible(zuvtest::dialogItem(kFilmOptionsDialog, 88));
                                    radio = zuvtest::visible(zuvtest::dialogItem(kFilmOptionsDialog, 57));
                                    choice = flLoopOptions.dataChoice;
                                    begin = flLoopOptions.beginTime, end = flLoopOptions.endTime;
                                    // A press at 40 % of the axis: 8, the nearer step is 10.
                                    RECT r{};
                                    GetClientRect(zuvtest::dialogItem(kFilmOptionsDialog, 33), &r);
                                    const int w = r.right, m = fliRound(0.05 * w);
                                    // For a width of 200 the margin is 10 and the axis 180, so the
                                    // press lands at 10 + 72 = 82.
                                    zuvtest::clickAt(kFilmOptionsDialog, 33, m + (w - 2 * m) * 2 / 5, r.bottom / 2);
                                }),
             [&] {
                 // The range starts as 0 to 20, and a press collapses it to one step, so equal
                 // times mean that the press has arrived.
                 if (flLoopOptions.beginTime != flLoopOptions.endTime) return false;
                 pressed = flLoopOptions.beginTime;
                 // x = 1 lies in the left margin, which counts as the first step.
                 zuvtest::clickAt(kFilmOptionsDialog, 33, 1, 5);
                 return true;
             },
             [&] {
                 if (flLoopOptions.beginTime == pressed) return false;
                 left = flLoopOptions.beginTime;
                 // A drag from the first step to past the last selects the whole range.
                 zuvtest::injectButton(timeLine(), 2, 20, zuvtest::kLeft, true);
                 return true;
             },
             [] { return zuvtest::injectMove(timeLine(), 100, 20); },
             [] { return zuvtest::injectMove(timeLine(), lineWidth() - 1, 20); },
             [] { return zuvtest::injectButton(timeLine(), lineWidth() - 1, 20, zuvtest::kLeft, false); },
             [&] {
                 // The click before left both times at 0, so an end of 20 can only come from the
                 // drag.
                 if (flLoopOptions.endTime != 20.0 || flLoopOptions.beginTime != 0.0) return false;
                 dragged = true;
                 zuvtest::clickItem(kFilmOptionsDialog, 2);
                 return true;
             }}));
        EXPECT_EQ(checks, c.checksShown) << c.what;
        EXPECT_EQ(radio, !c.checksShown) << c.what;
        EXPECT_EQ(choice, c.dataChoice) << c.what;
        EXPECT_EQ(begin, 0.0) << c.what;
        // In the second case the vector steps stop at 5, yet the range still reaches the last
        // scalar step.
        EXPECT_EQ(end, 20.0) << c.what;
        EXPECT_EQ(pressed, 10.0) << c.what;
        EXPECT_EQ(left, 0.0) << c.what;
        EXPECT_TRUE(dragged) << c.what;
    }
    flLoopOptions = FilmLoopOptions{};
}

}  // namespace
