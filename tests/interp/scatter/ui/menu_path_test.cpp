// Interpolation as the user does it: a scatter point file read, a grid
// made, ...to 2D Grid run with the dialog confirmed; the new data set
// equals direct calls of the frame.
#include <cstdio>

#include "../scatter_fixture.h"
#include "../../../grid/grid_fixture.h"
#include "work/interp/scatter/scatter_file.h"
#include "../in_program.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "platform/backend/headless/headless.h"
#include "platform/window/input.h"
#include "foundation/parallel.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

namespace {

std::string text158() {
    char buf[256] = {};
    GetWindowTextA(zuvtest::dialogItem(158, 4), buf, sizeof buf);
    return buf;
}

class MenuPath : public ScatterTest {
protected:
    void SetUp() override {
        ScatterTest::SetUp();
        sc2DScatterSets = ScatterSetList{};
    }
    void TearDown() override {
        scDeleteAllScatteredDataSets(&sc2DScatterSets);
        scDeleteAllScatteredDataSets(&sc3DScatterSets);
        ScatterTest::TearDown();
    }
    void readFile(const std::string& text, bool is3D) {
        const std::string path = (dir_.path() / "points.txt").string();
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(text.c_str(), f);
        std::fclose(f);
        f = std::fopen(path.c_str(), "r");
        ASSERT_EQ(is3D ? scRead3DScatterPointFile(f, path.c_str()) : scRead2DScatterPointFile(f, path.c_str()), 0);
        std::fclose(f);
    }
    template <class Body>
    void run(Body body) {
        runInProgram(body);
    }

public:
    template <class Body>
    void runHere(Body body) {
        runInProgram(body);
    }
};

TEST_F(MenuPath, InterpolationToThe2DGridFromTheMenu) {
    ModuleCode = 8;
    readFile("SCAT2D\nXYD 7 wells 1 head\n0 0 1\n10 0 2\n0 10 3\n10 10 4\n4.2 3.1 5\n7.7 6.4 6\n2.5 8.8 7\n", false);
    ScatterSet* set = sc2DScatterSets.active;
    ASSERT_NE(set, nullptr);
    ASSERT_NE(set->vertices.scalarDataSets.active, nullptr);
    BuiltGrid grid(false, 1, 2, 0, {0, 2, 4, 6, 8, 10}, {0, 5, 10}, {}, 0, 0, 0, 0, 1);
    ASSERT_TRUE(grid.built());
    grid.cell(3, 2)->active = 0;
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    std::vector<std::pair<double, double>> centres;
    for (int id = 1; id <= cells; ++id) {
        const Mpoint3 c = gdGet2DGridCellCenter(id);
        centres.push_back({c.x, c.y});
    }
    std::vector<std::array<double, 3>> points;
    for (const TinVertex* v = set->vertices.first; v; v = v->next) points.push_back({v->x, v->y, v->value});
    const std::vector<float> expected = direct2D(points, centres);
    run([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(158, [] {
            EXPECT_EQ(text158(), "head_interp");
            zuvtest::clickItem(158, 1);
        })});
        // ...to 2D Grid as the module's handler runs it (the handler lives
        // with the program's main loop, which this test program replaces).
        scInterpolateFromScatteredDataToGrid(false, 7);
    });
    DataSet* made = gd2DGrid.scalarDataSets.active;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, "head_interp");
    std::vector<std::uint8_t> flags;
    const std::vector<float> got = valuesOf(made, made->timeSteps, cells, &flags);
    ASSERT_EQ(flags.size(), static_cast<std::size_t>(cells));
    const int off = gdGet2DGridCellId(3, 2, 1, 2);
    for (int id = 1; id <= cells; ++id) {
        EXPECT_EQ(flags[id - 1], id == off ? 0 : 1) << id;
        EXPECT_EQ(got[id - 1], id == off ? 0.0f : expected[id - 1]) << id;
    }
}

// Every method with a default extrapolation value says, after ...to 2D
// Grid, how many cells took it: the cells whose centres lie outside the
// scatter points' hull (a square of data in the middle of the grid).
// Methods that extrapolate say nothing.
TEST_F(MenuPath, TheCellsThatTookTheExtrapolationValueAreCounted) {
    ModuleCode = 8;
    readFile("SCAT2D\nXYD 9 wells 1 head\n2 2 1\n8 2 2\n2 8 3\n8 8 4\n5 5 6\n3.5 6.2 5\n6.4 3.3 7\n4 3 2\n6.5 7 8\n",
             false);
    std::vector<double> lines;
    for (int n = 0; n <= 10; ++n) lines.push_back(n);
    BuiltGrid grid(false, 1, 2, 0, lines, lines, {});
    ASSERT_TRUE(grid.built());
    // Centres 0.5 .. 9.5: 6 x 6 lie inside the square [2, 8]^2.
    const std::string told = "64 of the 100 grid cells lie outside the scatter points' hull and took the default "
                             "extrapolation value, -5 (set in the interpolation options).";
    struct Case {
        const char* label;
        int method, nodal, weights;
        std::uint8_t extrapolate;  // natural neighbour's own
        bool counted;
    };
    const Case cases[] = {
        {"linear", 0, 0, 0, 1, true},
        {"Clough-Tocher", 2, 0, 0, 1, true},
        {"inverse distance, gradient nodal functions blended in the enclosing triangle", 1, 1, 2, 1, true},
        {"natural neighbour without extrapolation", 3, 0, 0, 0, true},
        {"inverse distance", 1, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        inOptions2D.method = c.method;
        inOptions2D.idwNodalFunction = c.nodal;
        inOptions2D.weightsComputation = c.weights;
        inOptions2D.defaultExtrapolationValue = -5.0;
        nbOptions.extrapolate = c.extrapolate;
        shownMessages().clear();
        run([&] {
            zuvtest::IdleScript script({zuvtest::whenShown(158, [] { zuvtest::clickItem(158, 1); })});
            scInterpolateFromScatteredDataToGrid(false, 7);
        });
        ASSERT_NE(gd2DGrid.scalarDataSets.active, nullptr);
        std::vector<std::string> texts;
        for (const auto& m : shownMessages()) texts.push_back(m.second);
        if (c.counted)
            EXPECT_EQ(texts, std::vector<std::string>{told});
        else
            EXPECT_TRUE(texts.empty()) << texts.front();
        fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
    }
}

// Runs ...to 2D Grid on `threads` workers onto the grid built, with Escape
// pressed at the `pressAt`-th poll of the run (released at once for a tap,
// else after the run), and checks that the grid's data sets stay as they
// were.
void MenuPathEscape(MenuPath& test, int threads, int pressAt, bool tap) {
    DataSetList& list = gd2DGrid.scalarDataSets;
    DataSet* kept = fnNewFunction(&list);
    ASSERT_NE(kept, nullptr);
    kept->name = "earlier";
    list.active = kept;
    std::vector<const DataSet*> before;
    for (const DataSet* d = list.first; d; d = d->next) before.push_back(d);
    int polls = 0;
    gnSetThreadCount(threads);
    test.runHere([&] {
        platform::HeadlessBackend* backend = platform::headlessBackend();
        ASSERT_NE(backend, nullptr);
        // The strip the progress shows in, as the program has it.
        ASSERT_TRUE(tkShowWindow(tkFindWindow(kStatusWindow, 1, 1)));
        zuvtest::IdleScript script({zuvtest::whenShown(158, [&] {
            zuvtest::clickItem(158, 1);
            // From the dialog's end on, each poll is a step of the run.
            backend->setPollHook([&] {
                if (tkIsWindowShown(158) || ++polls != pressAt) return;
                platform::wmInputKey(VK_ESCAPE, true);
                if (tap) platform::wmInputKey(VK_ESCAPE, false);
            });
        })});
        scInterpolateFromScatteredDataToGrid(false, 7);
        backend->setPollHook(nullptr);
        if (!tap) platform::wmInputKey(VK_ESCAPE, false);
        EXPECT_TRUE(script.finished());
    });
    gnSetThreadCount(0);
    EXPECT_GE(polls, pressAt);
    std::vector<const DataSet*> after;
    for (const DataSet* d = list.first; d; d = d->next) after.push_back(d);
    EXPECT_EQ(after, before);
    EXPECT_EQ(list.active, kept);
    for (const DataSet* d = list.first; d; d = d->next) EXPECT_NE(d->name, "head_interp");
}

// A tap of Escape (pressed and released) between two progress steps of a
// long interpolation stops it: the key is up again by the next step, and
// still the run ends, leaving the grid's data sets as they were. The polls
// counted are the one-thread path's, one between chunks.
TEST_F(MenuPath, AnEscapeTapBetweenProgressStepsStopsTheInterpolation) {
    ModuleCode = 8;
    readFile("SCAT2D\nXYD 7 wells 1 head\n0 0 1\n10 0 2\n0 10 3\n10 10 4\n4.2 3.1 5\n7.7 6.4 6\n2.5 8.8 7\n", false);
    std::vector<double> lines;
    for (int k = 0; k <= 80; ++k) lines.push_back(k * 0.125);
    BuiltGrid grid(false, 1, 2, 0, lines, lines, {}, 0, 0, 0, 0, 1);
    ASSERT_TRUE(grid.built());
    MenuPathEscape(*this, 1, 5, true);
}

// Escape pressed during a run on four threads: the workers stop at their
// next chunk and the grid's data sets stay as they were.
TEST_F(MenuPath, AnEscapePressStopsAThreadedInterpolation) {
    ModuleCode = 8;
    std::string text = "SCAT2D\nXYD 4000 wells 1 head\n";
    for (int k = 0; k < 4000; ++k)
        text += std::to_string((k * 37) % 1000 * 0.01 + k * 1e-5) + " " + std::to_string((k * 91) % 997 * 0.01) +
                " " + std::to_string(k % 17) + "\n";
    readFile(text, false);
    inOptions2D.method = 1;
    inOptions2D.idwNodalFunction = 0;
    inOptions2D.weightsComputation = 1;  // every point weighs in: long enough to stop
    std::vector<double> lines;
    for (int k = 0; k <= 300; ++k) lines.push_back(k * 0.034);
    BuiltGrid grid(false, 1, 2, 0, lines, lines, {}, 0, 0, 0, 0, 1);
    ASSERT_TRUE(grid.built());
    MenuPathEscape(*this, 4, 2, false);
}

}  // namespace
