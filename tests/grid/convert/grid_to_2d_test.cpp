// The 3D grid carried down to the 2D grid: the column rules of the data set
// reduction, the new 2D grid's geometry and flags, and data sets reduced per
// mode and read back from their files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/open_file.h"
#include "ui/files/new_project.h"
#include "ui/grid/convert/grid_to_2d.h"
#include "data/grid/grid.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/services/messages.h"
#include "../grid_fixture.h"

namespace {

// Dialog numbers that the idle scripts wait for and that dialogItem, typeInto and clickItem take
// as their first argument.
constexpr int kGridTo2dRealPrompt = 23;
constexpr int kNamePrompt = 49;
constexpr int kInquiry = 17;

// The buffer starts zeroed and GetWindowTextA ends what it copies with a null, so an empty field
// gives an empty string and a text longer than 255 characters is cut.
std::string editText(int dialog, int id) {
    char text[256] = {};
    GetWindowTextA(zuvtest::dialogItem(dialog, id), text, sizeof text);
    return text;
}

// i along y (2 cells), j along x (3 cells), k down z (3 layers).
BuiltGrid* build3D(int type) {
    // Edges, not cells, are listed: x has 3 cells of width 1, y has 2 cells of width 2 and z has 3
    // layers of height 1, 18 cells in all. The caller owns the grid; the tests hold it in a
    // unique_ptr inside the toolkit run.
    return new BuiltGrid(true, -2, 1, -3, {0, 1, 2, 3}, {0, 2, 4}, {0, 1, 2, 3}, 0, 0, 0, 0, type);
}

// Ids start at 1, so the callers subtract 1 to index an array. The codes are read from the live 3D
// grid, which must exist when this is called.
int cell3D(int i, int j, int k) { return gdGet3DGridCellId(i, j, k, gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK); }
// Takes the codes of the 3D grid because the converted 2D grid is expected to carry the same codeI
// and codeJ. It therefore fits the 2D grid made from build3D, not one built with other codes.
int cell2D(int i, int j) { return gdGet2DGridCellId(i, j, gd3DGrid.codeI, gd3DGrid.codeJ); }

// A scalar data set of the 3D grid with one step per row of values.
DataSet* add3DDataSet(const char* name, const std::vector<std::vector<float>>& steps) {
    // The new data set joins the 3D grid's own scalar list, where the conversion looks for it.
    DataSetList* list = &gd3DGrid.scalarDataSets;
    DataSet* d = fnNewFunction(list);
    d->name = name;
    d->deleteFile = 1;
    // The first row sets the length for the whole file, so steps must not be empty and no later
    // row may be shorter: the writer gets a bare pointer and n.
    const int n = static_cast<int>(steps.front().size());
    // The file name is already in the data set that fnNewFunction returned; nothing here sets it.
    FnOpenFile file(fnInitializeBinaryFile(3000, dok3DGrid, d->fileName.c_str()));
    // The header goes in before the time steps, whose offsets are taken as they are written behind
    // it.
    fnWriteScalarInfoToBinaryFile(n, n, 0, name, file.f);
    double time = 0;
    for (const auto& values : steps) {
        DataSetTimeStep* s = fniNewFunctionTimeStep(d);
        // Steps are 10 apart from 0, so three rows get the times 0, 10 and 20. The tests rely on
        // these times.
        s->time = time;
        time += 10;
        // The writer returns the place of the step in the file. readStep later hands such an
        // offset back to the reader, so it must be stored with the step.
        s->fileOffset = fnWriteScalarTimeStepToBinaryFile(n, 0, nullptr, values.data(), s->time, file.f);
        d->activeTimeStep = s;
    }
    fnSortFunctionTimeSteps(d);
    // The loop left the active step on the last one written. Going back to the first gives the
    // tests a known start, from which they can see whether the conversion moved it.
    d->activeTimeStep = d->timeSteps;
    // The data set added last becomes the active one; a test that adds two and wants the first
    // active has to set it back.
    list->active = d;
    return d;
}

// One time step as read from a file, indexed by cell id - 1. A flag is 1 for an active cell and 0
// for an inactive one.
struct StepRead {
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
};

// A click on row k of a list box of dialog n.
void clickRow(int n, int id, int k) {
    // Row k counts from 0. The rectangle comes back in the list box's client coordinates, and its
    // middle is clicked.
    RECT r{};
    SendMessageA(zuvtest::dialogItem(n, id), LB_GETITEMRECT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&r));
    zuvtest::clickAt(n, id, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The row of a list box that reads `text`; -1 when none does.
int rowOf(int n, int id, const std::string& text) {
    // The match is on the whole text, and the first of several equal rows wins.
    const std::vector<std::string> rows = zuvtest::listRows(n, id);
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (rows[k] == text) return static_cast<int>(k);
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller still receives -1.
    ADD_FAILURE() << "no row " << text;
    return -1;
}

StepRead readStep(const DataSet* d, const DataSetTimeStep* s, int count, int cells) {
    StepRead r;
    // A failed read is recorded without stopping the test and may leave the vectors short, which
    // is why the callers assert a size before they index.
    EXPECT_TRUE(fnGetScalarDataFromBinaryFile(d->fileName.c_str(), s->fileOffset, count, cells, r.values, r.flags));
    return r;
}

}  // namespace

TEST(ColumnReduction, EachModeTakesItsValue) {
    // The first value is also the largest, so gcmMaximum and gcmHighestActive both give 3 here.
    // EveryModeReadsBackFromTheFile tells them apart.
    const float values[] = {3.0f, -1.0f, 0.5f};
    // Runs parallel to values: layers[n] is the layer that values[n] comes from.
    const int layers[] = {1, 2, 3};
    struct Case {
        int mode;
        int layer;
        int count;
        bool any;
        float result;
    };
    // count limits how much of the column is seen. Layer 2 of 3 entries finds -1, while layer 3
    // with a count of 2 is not found and gives false and 0. A count of 0 does the same for
    // gcmMaximum.
    const Case cases[] = {
        {gcmMaximum, 1, 3, true, 3.0f},      {gcmMinimum, 1, 3, true, -1.0f},
        {gcmAverage, 1, 3, true, 2.5f / 3},  {gcmSum, 1, 3, true, 2.5f},
        {gcmHighestActive, 1, 3, true, 3.0f}, {gcmLayer, 2, 3, true, -1.0f},
        {gcmLayer, 3, 2, false, 0.0f},        {gcmMaximum, 1, 0, false, 0.0f},
        // A column summing to exactly 0 still counts as active.
        {gcmSum, 1, 2, true, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Starts at a value no case expects, so a reduction that returns false must still have
        // written 0.
        float result = 99.0f;
        EXPECT_EQ(fdiReduceColumn(c.mode, c.layer, values, layers, c.count, &result), c.any);
        EXPECT_FLOAT_EQ(result, c.result);
    }
    // 2 and -2 cancel to 0. The true result is what separates this column from an empty one, which
    // also gives 0.
    const float cancel[] = {2.0f, -2.0f};
    float result = 1.0f;
    EXPECT_TRUE(fdiReduceColumn(gcmSum, 1, cancel, layers, 2, &result));
    EXPECT_EQ(result, 0.0f);
}

TEST(GridTo2DGrid, ColumnsDecideActiveAndShownAndTheZPromptDefaultsToHalfTheHeight) {
    zuvtest::runInToolkit([] {
        MessageLog log;
        std::unique_ptr<BuiltGrid> grid(build3D(1));
        // A failed ASSERT leaves just this lambda, not the TEST body around it.
        ASSERT_TRUE(grid->built());
        // Three columns, three rules: (1, 1) is inactive in its three layers and must come out
        // inactive; (2, 3) is shown in layer 2 alone, which is enough to show it; (1, 2) is shown
        // nowhere and must be hidden yet stay active.
        for (int k = 1; k <= 3; ++k) {
            grid->cell(1, 1, k)->active = 0;
            grid->cell(2, 3, k)->shown = k == 2;
            grid->cell(1, 2, k)->shown = 0;
        }
        std::string proposed;
        // The script has to exist before the conversion is called, since the prompt it answers
        // opens inside that call.
        zuvtest::IdleScript script({zuvtest::whenShown(kGridTo2dRealPrompt, [&] {
            proposed = editText(kGridTo2dRealPrompt, 3);
            zuvtest::typeInto(kGridTo2dRealPrompt, 3, "7.5");
            zuvtest::clickItem(kGridTo2dRealPrompt, 1);
        })});
        ASSERT_TRUE(fdConvert3DGridTo2DGrid());
        // The grid runs from z = 0 to 3, so the proposal is 1.5. The typed 7.5 must then win over
        // it as originZ.
        EXPECT_EQ(std::stod(proposed), 1.5);
        EXPECT_EQ(gd2DGrid.type, 1);
        EXPECT_EQ(gd2DGrid.codeI, -2);
        EXPECT_EQ(gd2DGrid.codeJ, 1);
        EXPECT_EQ(gd2DGrid.countX, 3);
        EXPECT_EQ(gd2DGrid.countY, 2);
        EXPECT_DOUBLE_EQ(gd2DGrid.originZ, 7.5);
        // There is one more edge than there are cells, hence the <= in both loops: x has 0, 1, 2,
        // 3 and y has 0, 2, 4.
        for (int q = 0; q <= 3; ++q) EXPECT_DOUBLE_EQ(gd2DGrid.coordX[q], q);
        for (int q = 0; q <= 2; ++q) EXPECT_DOUBLE_EQ(gd2DGrid.coordY[q], 2 * q);
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 3; ++j) {
                SCOPED_TRACE(i * 10 + j);
                const GridCell* c = gd2DGrid.cells[cell2D(i, j) - 1];
                EXPECT_EQ(c->active, i == 1 && j == 1 ? 0 : 1);
                EXPECT_EQ(c->shown, i == 1 && j == 2 ? 0 : 1);
            }
        // The 2D grid is deleted while the 3D fixture is still alive, because the fixture's end
        // empties the record pools.
        daDelete2DGrid();
    });
}

TEST(GridTo2DGrid, WithoutA3DGridWarnsAndCancelKeepsThe2DGrid) {
    zuvtest::runInToolkit([] {
        MessageLog log;
        // No script is set up here: the refusal has to come before any prompt opens.
        EXPECT_FALSE(fdConvert3DGridTo2DGrid());
        EXPECT_TRUE(log.contains(mkWarning, "A 3D grid has not yet been defined."));

        std::unique_ptr<BuiltGrid> grid(build3D(1));
        BuiltGrid plane(false, 1, 2, 0, {0, 1}, {0, 1}, {});
        ASSERT_TRUE(plane.built());
        // A 2D grid already exists, so the conversion asks before replacing it. Button 2 cancels,
        // and the one-cell grid must survive instead of the 3 by 2 one.
        zuvtest::IdleScript script({zuvtest::whenShown(kInquiry, [] { zuvtest::clickItem(kInquiry, 2); })});
        EXPECT_FALSE(fdConvert3DGridTo2DGrid());
        EXPECT_NE(gd2DGrid.cells, nullptr);
        EXPECT_EQ(gd2DGrid.countX, 1);
    });
}

TEST(DataSetTo2D, EveryModeReadsBackFromTheFile) {
    zuvtest::runInToolkit([] {
        MessageLog log;
        std::unique_ptr<BuiltGrid> grid(build3D(1));
        // fdiBuild2DGridFrom3DGrid is called directly, without a script for the z prompt, so the
        // third coordinate is set by hand first.
        gd2DGrid.defaultThirdCoordinate = 0;
        ASSERT_TRUE(fdiBuild2DGridFrom3DGrid());
        // Value of (i, j, k): 100 k + 10 i + j; column (2, 3) sums to 0 and
        // cell (1, 2, 1) is inactive.
        std::vector<float> values(18);
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 3; ++j)
                for (int k = 1; k <= 3; ++k) values[cell3D(i, j, k) - 1] = 100.0f * k + 10.0f * i + j;
        values[cell3D(2, 3, 1) - 1] = 5, values[cell3D(2, 3, 2) - 1] = -5, values[cell3D(2, 3, 3) - 1] = 0;
        // Layer 1 is the top one, so column (1, 2) loses its highest cell and the modes that
        // respect activity must start from layer 2.
        grid->cell(1, 2, 1)->active = 0;
        DataSet* source = add3DDataSet("head", {values});

        struct Case {
            int mode;
            int layer;
            const char* name;
            float (*expect)(int i, int j);
        };
        // Column (1, 2) has 212 and 312 left after its top cell is switched off: maximum 312,
        // minimum 212, sum 524, average 262, highest active 212, and layer 2 alone gives 212. The
        // other columns use three layers; for (1, 1) the sum is 111 + 211 + 311 = 633.
        const Case cases[] = {
            {gcmMaximum, 1, "max_head", [](int i, int j) { return 300.0f + 10 * i + j; }},
            {gcmMinimum, 1, "min_head", [](int i, int j) { return (i == 1 && j == 2 ? 200.0f : 100.0f) + 10 * i + j; }},
            {gcmSum, 1, "sum_head", [](int i, int j) { return (i == 1 && j == 2 ? 500.0f : 600.0f) + (i == 1 && j == 2 ? 2 : 3) * (10.0f * i + j); }},
            {gcmAverage, 1, "avg_head", [](int i, int j) { return i == 1 && j == 2 ? 250.0f + 12 : 200.0f + 10 * i + j; }},
            {gcmHighestActive, 1, "top_head", [](int i, int j) { return (i == 1 && j == 2 ? 200.0f : 100.0f) + 10 * i + j; }},
            {gcmLayer, 2, "lay2_head", [](int i, int j) { return 200.0f + 10 * i + j; }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Mode and layer are globals that the conversion reads, and they outlast a test, so
            // they are set before each call.
            fdColumnConversionMode = c.mode;
            fdColumnConversionLayer = c.layer;
            std::string proposed;
            zuvtest::IdleScript script({zuvtest::whenShown(kNamePrompt, [&] {
                proposed = editText(kNamePrompt, 3);
                zuvtest::clickItem(kNamePrompt, 1);
            })});
            fdiBuild2DGridDataSetFrom3DGridDataSet(source, true);
            EXPECT_EQ(proposed, c.name);
            // The data set just made becomes the active one of the 2D grid; earlier passes of the
            // loop leave theirs in the same list.
            const DataSet* made = gd2DGrid.scalarDataSets.active;
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->name, c.name);
            ASSERT_NE(made->activeTimeStep, nullptr);
            const StepRead r = readStep(made, made->activeTimeStep, 6, 6);
            ASSERT_EQ(r.values.size(), 6u);
            ASSERT_EQ(r.flags.size(), 6u);
            // Collects the range of the five columns that follow the formula, to compare with the
            // range stored in the step.
            float lo = 1e30f, hi = -1e30f;
            for (int i = 1; i <= 2; ++i)
                for (int j = 1; j <= 3; ++j) {
                    SCOPED_TRACE(i * 10 + j);
                    const float v = r.values[cell2D(i, j) - 1];
                    // The values 5, -5, 0 of this column do not follow the formulas, so it is left
                    // out of them and of lo and hi. It must still be flagged active, even where
                    // its result is 0.
                    if (i == 2 && j == 3) {
                        EXPECT_EQ(r.flags[cell2D(i, j) - 1], 1);
                        continue;
                    }
                    EXPECT_FLOAT_EQ(v, c.expect(i, j));
                    EXPECT_EQ(r.flags[cell2D(i, j) - 1], 1);
                    lo = std::min(lo, v), hi = std::max(hi, v);
                }
            if (c.mode == gcmSum) {
                // The column summing to 0 is active but out of the range.
                EXPECT_EQ(r.values[cell2D(2, 3) - 1], 0.0f);
                // The lowest sum is 524, from column (1, 2), not the 0 of column (2, 3). The check
                // is kept to this mode because elsewhere the skipped column can be the lowest
                // itself, as with -5 under gcmMinimum.
                EXPECT_FLOAT_EQ(static_cast<float>(made->activeTimeStep->min), lo);
            }
            // Holds in each mode: column (2, 3) gives at most 5, far below the other columns.
            EXPECT_FLOAT_EQ(static_cast<float>(made->activeTimeStep->max), hi);
        }
        daDelete2DGrid();
    });
}

TEST(DataSetTo2D, AllStepsLeaveTheSourceAtItsLastAndInactiveColumnsInactive) {
    zuvtest::runInToolkit([] {
        MessageLog log;
        std::unique_ptr<BuiltGrid> grid(build3D(1));
        gd2DGrid.defaultThirdCoordinate = 0;
        ASSERT_TRUE(fdiBuild2DGridFrom3DGrid());
        // With its three layers inactive, column (2, 2) has nothing to reduce and must come out
        // with flag 0 and value 0 in each step.
        for (int k = 1; k <= 3; ++k) grid->cell(2, 2, k)->active = 0;
        DataSet* source = add3DDataSet("conc", {std::vector<float>(18, 1.0f), std::vector<float>(18, 2.0f),
                                                std::vector<float>(18, 4.0f)});
        fdColumnConversionMode = gcmMaximum;
        // The name prompt is answered once, although three steps are converted.
        zuvtest::IdleScript script({zuvtest::whenShown(kNamePrompt, [] { zuvtest::clickItem(kNamePrompt, 1); })});
        fdiBuild2DGridDataSetFrom3DGridDataSet(source, true);
        const DataSet* made = gd2DGrid.scalarDataSets.active;
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->numTimeSteps, 3);
        ASSERT_NE(source->activeTimeStep, nullptr);
        // add3DDataSet left the source on time 0. The conversion walks through its steps and
        // leaves it on the last, so code that needs the earlier active step has to restore it.
        EXPECT_EQ(source->activeTimeStep->time, 20.0);
        // The range spans the three steps, 1 to 4. The 0 stored for the inactive column does not
        // pull the minimum down.
        EXPECT_DOUBLE_EQ(made->min, 1.0);
        EXPECT_DOUBLE_EQ(made->max, 4.0);
        double time = 0;
        // Follows the list in time order, 0, 10, 20; that there are three steps is checked above,
        // since this loop would also accept fewer.
        for (const DataSetTimeStep* s = made->timeSteps; s; s = s->next, time += 10) {
            EXPECT_EQ(s->time, time);
            const StepRead r = readStep(made, s, 6, 6);
            ASSERT_EQ(r.flags.size(), 6u);
            EXPECT_EQ(r.flags[cell2D(2, 2) - 1], 0);
            EXPECT_EQ(r.values[cell2D(2, 2) - 1], 0.0f);
            EXPECT_EQ(r.flags[cell2D(1, 1) - 1], 1);
        }
        daDelete2DGrid();
    });
}

TEST(DataSetTo2DDialog, LayerArrowsFollowTheModeAndOkConverts) {
    zuvtest::runInToolkit([] {
        MessageLog log;
        std::unique_ptr<BuiltGrid> grid(build3D(1));
        gd2DGrid.defaultThirdCoordinate = 0;
        ASSERT_TRUE(fdiBuild2DGridFrom3DGrid());
        std::vector<float> values(18);
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 3; ++j)
                for (int k = 1; k <= 3; ++k) values[cell3D(i, j, k) - 1] = 100.0f * k + 10.0f * i + j;
        add3DDataSet("head", {values});
        fdColumnConversionMode = gcmMaximum;
        bool arrowsOffFirst = false, upOnInLayerMode = false, downOffAtOne = false;
        // Choosing the radio button and reading the arrows are separate steps, so that the arrows
        // are read after the dialog has dealt with the choice.
        zuvtest::IdleScript script({
            zuvtest::whenShown(146, [&] {
                arrowsOffFirst = !IsWindowEnabled(zuvtest::dialogItem(146, 13)) && !IsWindowEnabled(zuvtest::dialogItem(146, 12));
                zuvtest::chooseRadio(146, 6, 11, 11);
            }),
            zuvtest::whenShown(146, [&] {
                upOnInLayerMode = IsWindowEnabled(zuvtest::dialogItem(146, 13)) != 0;
                downOffAtOne = !IsWindowEnabled(zuvtest::dialogItem(146, 14));
                zuvtest::clickItem(146, 13);
            }),
            zuvtest::whenShown(146, [] { zuvtest::clickItem(146, 1); }),
            zuvtest::whenShown(kNamePrompt, [] { zuvtest::clickItem(kNamePrompt, 1); }),
        });
        fdConvert3DDataSetTo2D();
        EXPECT_TRUE(arrowsOffFirst);
        EXPECT_TRUE(upOnInLayerMode);
        EXPECT_TRUE(downOffAtOne);
        EXPECT_EQ(fdColumnConversionMode, gcmLayer);
        // The layer starts at 1, where the down arrow is off, and one click on the up arrow makes
        // it 2. The proposed name lay2_head follows from that.
        EXPECT_EQ(fdColumnConversionLayer, 2);
        const DataSet* made = gd2DGrid.scalarDataSets.active;
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->name, "lay2_head");
        const StepRead r = readStep(made, made->activeTimeStep, 6, 6);
        ASSERT_EQ(r.values.size(), 6u);
        // Cell (1, 3) in layer 2 is 200 + 10 + 3.
        EXPECT_FLOAT_EQ(r.values[cell2D(1, 3) - 1], 213.0f);
        // There is a single global 2D grid, so this one has to go before the next is built.
        daDelete2DGrid();

        // A 2D grid of another size is refused.
        BuiltGrid other(false, -2, 1, 0, {0, 1}, {0, 1}, {});
        zuvtest::IdleScript again({zuvtest::whenShown(146, [] { zuvtest::clickItem(146, 1); })});
        // The 2D grid is now 1 by 1 against the 3D grid's 3 by 2 columns, so OK must end in the
        // stop message.
        fdConvert3DDataSetTo2D();
        EXPECT_TRUE(log.contains(mkStop, "A two-dimensional grid exists that is not the same type"));
    });
}

TEST(DataSetTo2DDialog, OkWithoutADataSetSaysSoAndMakesNothing) {
    zuvtest::runInToolkit([] {
        MessageLog log;
        std::unique_ptr<BuiltGrid> grid(build3D(1));
        gd2DGrid.defaultThirdCoordinate = 0;
        ASSERT_TRUE(fdiBuild2DGridFrom3DGrid());
        fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
        // Counted after the 2D grid is built, so that the comparison shows what the dialog alone
        // added.
        const int before = gd2DGrid.scalarDataSets.count;
        zuvtest::IdleScript script({zuvtest::whenShown(146, [] { zuvtest::clickItem(146, 1); })});
        fdConvert3DDataSetTo2D();
        EXPECT_TRUE(log.contains(mkWarning, "The 3D grid has no scalar data set to convert."));
        EXPECT_EQ(gd2DGrid.scalarDataSets.count, before);
        daDelete2DGrid();
    });
}

// "3D Data Set..." chooses the data set and its steps: the label shows the
// choice, OK converts it under its own name, and a cancelled dialog leaves
// the next one starting on the active data set with all its steps.
TEST(DataSetTo2DDialog, TheChosenDataSetIsConvertedUnderItsOwnName) {
    // Being static, it can be used in the lambdas below without a capture.
    static constexpr int kSelect = 97;
    const struct Case {
        const char* name;
        bool allSteps;
        const char* label;
        int steps;
    } cases[] = {
        {"b at its active step", false, "b : 10.000", 1},
        {"b with all its steps", true, "b : all", 2},
    };
    // Each case gets its own toolkit run and its own grids, so no choice made in one dialog
    // reaches the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zuvtest::runInToolkit([&] {
            MessageLog log;
            std::unique_ptr<BuiltGrid> grid(build3D(1));
            gd2DGrid.defaultThirdCoordinate = 0;
            ASSERT_TRUE(fdiBuild2DGridFrom3DGrid());
            DataSet* a = add3DDataSet("a", {std::vector<float>(18, 1.0f), std::vector<float>(18, 2.0f),
                                            std::vector<float>(18, 3.0f)});
            DataSet* b = add3DDataSet("b", {std::vector<float>(18, 5.0f), std::vector<float>(18, 7.0f)});
            // Moves b off its first step, so converting just the active step must yield 7 at time
            // 10 and not 5 at time 0.
            b->activeTimeStep = b->timeSteps->next;  // time 10
            // Adding b made it active. With a active again, the choice of b in the dialog differs
            // from the default and shows up in the name and the values.
            gd3DGrid.scalarDataSets.active = a;
            fdColumnConversionMode = gcmMaximum;
            std::string first, chosen, proposed;
            zuvtest::IdleScript script({
                zuvtest::whenShown(146, [&] {
                    first = zuvtest::text(zuvtest::dialogItem(146, 4));
                    zuvtest::clickItem(146, 3);
                }),
                zuvtest::whenShown(kSelect, [] { clickRow(kSelect, 3, rowOf(kSelect, 3, "b")); }),
                zuvtest::whenShown(kSelect, [&] {
                    // The box is read after the row was chosen and toggled just when it differs
                    // from the case, so the step does not depend on the state in which the dialog
                    // opens.
                    const bool checked = SendMessageA(zuvtest::dialogItem(kSelect, 11), BM_GETCHECK, 0, 0) == BST_CHECKED;
                    if (checked != c.allSteps) zuvtest::toggleCheck(kSelect, 11);
                }),
                zuvtest::whenShown(kSelect, [] { zuvtest::clickItem(kSelect, 1); }),
                zuvtest::whenShown(146, [&] {
                    chosen = zuvtest::text(zuvtest::dialogItem(146, 4));
                    zuvtest::clickItem(146, 1);
                }),
                zuvtest::whenShown(kNamePrompt, [&] {
                    proposed = editText(kNamePrompt, 3);
                    zuvtest::clickItem(kNamePrompt, 1);
                }),
            });
            fdConvert3DDataSetTo2D();
            // Shows that the dialogs came up in the expected order, down to the name prompt.
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(first, "a : all");
            EXPECT_EQ(chosen, c.label);
            // Named after the data set converted, not the active one.
            EXPECT_EQ(proposed, "max_b");
            const DataSet* made = gd2DGrid.scalarDataSets.active;
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->name, "max_b");
            EXPECT_EQ(made->numTimeSteps, c.steps);
            const StepRead r = readStep(made, made->activeTimeStep, 6, 6);
            ASSERT_EQ(r.values.size(), 6u);
            // Fits both cases: 7 is the value of the single step made from time 10, and of the
            // second of the two steps when b is converted whole.
            EXPECT_FLOAT_EQ(r.values[0], 7.0f);
            // Choosing b in the dialog must not change which data set the 3D grid has active.
            EXPECT_EQ(gd3DGrid.scalarDataSets.active, a);

            // Choosing b and cancelling makes nothing; the next dialog
            // starts on a with all its steps again.
            const int count = gd2DGrid.scalarDataSets.count;
            std::string again;
            // One script serves both calls below: the first four steps choose b and then cancel,
            // and the last reads the label of the second dialog and cancels it too.
            zuvtest::IdleScript cancelled({
                zuvtest::whenShown(146, [] { zuvtest::clickItem(146, 3); }),
                zuvtest::whenShown(kSelect, [] { clickRow(kSelect, 3, rowOf(kSelect, 3, "b")); }),
                zuvtest::whenShown(kSelect, [] { zuvtest::clickItem(kSelect, 1); }),
                zuvtest::whenShown(146, [] { zuvtest::clickItem(146, 2); }),
                zuvtest::whenShown(146, [&] {
                    again = zuvtest::text(zuvtest::dialogItem(146, 4));
                    zuvtest::clickItem(146, 2);
                }),
            });
            fdConvert3DDataSetTo2D();
            fdConvert3DDataSetTo2D();
            EXPECT_TRUE(cancelled.finished());
            EXPECT_EQ(again, "a : all");
            EXPECT_EQ(gd2DGrid.scalarDataSets.count, count);
            daDelete2DGrid();
        });
    }
}
