// The transport symbols seen through the drawing recorder: point
// sources/sinks and constant-concentration cells at their cells' centres
// with their own styles, the cell rules and the ortho slice, the one-cell
// and line-of-sight redraws, the legend's layout, and the settings'
// fallbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "../../../files/file_dialog_step.h"
#include "../../../render/geometry/canvas_recorder.h"
#include "../files/package_files_fixture.h"
#include "data/grid/grid_display_options.h"
#include "ui/models/mt3d/display/transport_symbols.h"
#include "ui/models/mt3d/dialogs/basic_package_dialog.h"
#include "data/models/mt3d/source_sink_data.h"
#include "render/style/display_style.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "toolkit/drawing/draw.h"
#include "support/saved_view.h"

namespace {

// Draws the transport symbols into a recorder and compares the squares found with the places
// computed from the cells' centres. scene() sets up a small model with four symbols; a test
// changes one condition, draws, and reads the calls back through marks(). Expected and drawn marks
// are both sorted, so drawing order does not matter. Different colours for points and constant
// concentrations keep the two kinds apart. The legend tests read texts, boxes and colours from the
// same recorder, and the last test covers the fallbacks of the settings.
constexpr int kPointColor = 6, kConstantColor = 7;

// The defaulted comparison orders by colour, then x, then y, and also supplies the equality that
// the expectations use.
struct Mark {
    int colour, x, y;
    auto operator<=>(const Mark&) const = default;
};

// Fixes the view, the ortho slice and the background, so that screen positions and ink do not
// depend on an earlier test, and puts them back afterwards.
class TransportSymbols : public pkgtest::PackageFileTest {
protected:
    void SetUp() override {
        PackageFileTest::SetUp();
        // Taken before the lines below overwrite the view, since it is what TearDown restores
        // from.
        view_.emplace();
        ortho_ = {orthoMode, orthoDirection, orthoSlice};
        background_ = backgroundColor;
        vwView.planView = 1;
        vwView.frontView = vwView.sideView = 0;
        vwView.xScale = 10.0;
        vwView.xOffset = 0.0;
        vwView.yScale = -10.0;
        vwView.yOffset = 600.0;
        orthoMode = 0;
        backgroundColor = 0;
    }
    void TearDown() override {
        view_->restore();
        std::tie(orthoMode, orthoDirection, orthoSlice) = ortho_;
        backgroundColor = background_;
        PackageFileTest::TearDown();
    }
    // Two layers of 2 rows (i) by 3 columns (j), two periods, the package
    // in use; a well at (1, 2, 1) and a river at (2, 3, 2), constant
    // concentrations at (2, 1, 1) and (1, 3, 2); filled squares of size 8.
    void scene() {
        model(2, 1, 0, 2);
        mtTrnop.sourceSink = 1;
        mtInitializeTrnopPackages();
        ASSERT_TRUE(mtiAddPointSourceSinkCell(cell(1, 2, 1), kPointWell));
        ASSERT_TRUE(mtiAddPointSourceSinkCell(cell(2, 3, 2), kPointRiver));
        // The values -1 and -5 show that any negative ICBUND counts as constant concentration, not
        // just -1.
        cellValues(2, 1, 1)->icbund = -1;
        cellValues(1, 3, 2)->icbund = -5;
        // Filled squares of size 8 are recorded as rects, which is the only shape marks()
        // collects.
        dpSetDisplayStyle(&mtDisplay.pointSourcesSinks, dsSymbol, kPointColor, 1, 8, 0);
        dpSetDisplayStyle(&mtDisplay.constantConcentration, dsSymbol, kConstantColor, 1, 8, 0);
        mtDisplay.pointSourcesSinks.display = mtDisplay.constantConcentration.display = 1;
    }
    static GridCell* cell(int i, int j, int k) { return gdGet3DGridCell(i, j, k); }
    // The square's corner is the cell's centre on the screen, truncated, less half the size of 8.
    // A centre at x 15.7 gives 15 - 4 = 11. It uses the view as it is at the call, so the view
    // must be set first.
    static Mark markAt(int colour, int i, int j, int k) {
        const Mpoint3 p = gdGet3DGridCellCenter(cell(i, j, k)->id);
        double sx = 0.0, sy = 0.0;
        vwWorldToScreen(p.x, p.y, p.z, &sx, &sy);
        return {colour, static_cast<int>(std::trunc(sx)) - 4, static_cast<int>(std::trunc(sy)) - 4};
    }
    // The filled squares drawn, each with the colour set before it; sorted.
    static std::vector<Mark> marks(const CanvasRecorder& r) {
        std::vector<Mark> out;
        int colour = -1;
        // Carries the latest colour forward to each rect; -1 would show a square drawn before any
        // colour was set.
        for (const CanvasCall& c : r.calls) {
            if (c.op == "color") colour = c.n;
            if (c.op == "rect") out.push_back({colour, int(c.a), int(c.b)});
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<Mark> sorted(std::vector<Mark> v) {
        std::sort(v.begin(), v.end());
        return v;
    }

private:
    // Optional so that the view is saved in SetUp and not when the fixture is constructed; tests
    // that call TearDown and SetUp between rows save it anew.
    std::optional<zuvtest::SavedView> view_;
    std::tuple<std::int32_t, std::int32_t, std::int32_t> ortho_;
    int background_ = 0;
};

// Each row changes one thing in the full scene and lists the symbols that must remain. Inactive or
// hidden cells lose their symbol, each kind has its own display switch, and the slice keeps one
// layer, row or column.
TEST_F(TransportSymbols, SymbolsAreDrawnAtActiveShownCellsOnTheSlice) {
    const struct {
        const char* name;
        std::function<void()> change;
        std::vector<std::tuple<int, int, int, int>> expected;  // colour, i, j, k
    } cases[] = {
        {"every symbol", [] {},
         {{kPointColor, 1, 2, 1}, {kPointColor, 2, 3, 2}, {kConstantColor, 2, 1, 1}, {kConstantColor, 1, 3, 2}}},
        {"a point in an inactive cell", [] { cell(1, 2, 1)->active = 0; },
         {{kPointColor, 2, 3, 2}, {kConstantColor, 2, 1, 1}, {kConstantColor, 1, 3, 2}}},
        {"a point in a hidden cell", [] { cell(2, 3, 2)->shown = 0; },
         {{kPointColor, 1, 2, 1}, {kConstantColor, 2, 1, 1}, {kConstantColor, 1, 3, 2}}},
        {"a constant concentration in an inactive cell", [] { cell(2, 1, 1)->active = 0; },
         {{kPointColor, 1, 2, 1}, {kPointColor, 2, 3, 2}, {kConstantColor, 1, 3, 2}}},
        {"points hidden", [] { mtDisplay.pointSourcesSinks.display = 0; },
         {{kConstantColor, 2, 1, 1}, {kConstantColor, 1, 3, 2}}},
        {"constant concentrations hidden", [] { mtDisplay.constantConcentration.display = 0; },
         {{kPointColor, 1, 2, 1}, {kPointColor, 2, 3, 2}}},
        {"ortho slice of layer 2",
         [] {
             // Directions 1, 2 and 3 slice by layer, row and column, and the slice number counts
             // from 1. Layer 2 keeps the river at (2, 3, 2) and the constant concentration at (1,
             // 3, 2).
             orthoMode = 1;
             orthoDirection = 1;
             orthoSlice = 2;
         },
         {{kPointColor, 2, 3, 2}, {kConstantColor, 1, 3, 2}}},
        {"ortho slice of row 2",
         [] {
             orthoMode = 1;
             orthoDirection = 2;
             orthoSlice = 2;
         },
         {{kPointColor, 2, 3, 2}, {kConstantColor, 2, 1, 1}}},
        {"ortho slice of column 2",
         [] {
             orthoMode = 1;
             orthoDirection = 3;
             orthoSlice = 2;
         },
         {{kPointColor, 1, 2, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene();
        // Applied after scene(), which would otherwise set the display switches back to 1.
        c.change();
        std::vector<Mark> want;
        for (const auto& [colour, i, j, k] : c.expected) want.push_back(markAt(colour, i, j, k));
        CanvasRecorder r;
        r.recordSymbols();
        mtDrawSymbols();
        EXPECT_EQ(marks(r), sorted(want));
        // The rows change cells, switches and the slice, so each one needs a new model and
        // restored globals.
        TearDown();
        SetUp();
    }
}

TEST_F(TransportSymbols, OnlyTheFirstPeriodsPointsAreDrawn) {
    scene();
    // A point that only period 2 lists.
    StressPeriod* second = mfGetStressPeriod(2);
    ASSERT_NE(second, nullptr);
    // Copies period 2's points to get a node that can be changed without touching the existing
    // ones; its cell then becomes (2, 2, 1), which period 1 does not list.
    PointSourceSinkCell* extra = mtCopyPointSourceSinkCells(second);
    ASSERT_NE(extra, nullptr);
    extra->cell = cell(2, 2, 1);
    // Finds the tail of the copied chain so that the old list can be hung behind it. Making the
    // copy the head without this would lose the period's former nodes.
    PointSourceSinkCell* last = extra;
    while (last->next) last = last->next;
    last->next = second->transportPoints;
    second->transportPoints = extra;
    // Leaves only points on the screen, so a square at (2, 2, 1) would be the one from period 2.
    mtDisplay.constantConcentration.display = 0;
    CanvasRecorder r;
    r.recordSymbols();
    mtDrawSymbols();
    EXPECT_EQ(marks(r), sorted({markAt(kPointColor, 1, 2, 1), markAt(kPointColor, 2, 3, 2)}));
}

// Checks the redraw of one cell first, then that of all cells along the line of sight. The
// constant concentration placed under the well tells the two apart: only the second call may reach
// it, and only in plan view.
TEST_F(TransportSymbols, ACellAndItsLineOfSightRedrawTheirSymbols) {
    scene();
    cellValues(1, 2, 2)->icbund = -1;  // under the well of layer 1
    {
        CanvasRecorder r;
        r.recordSymbols();
        mtDrawCellSymbols(cell(1, 2, 1)->id);
        EXPECT_EQ(marks(r), std::vector<Mark>{markAt(kPointColor, 1, 2, 1)});
        // The recorder is reused, so the mark already checked has to be removed before the empty
        // results are tested.
        r.calls.clear();
        mtTrnop.sourceSink = 0;  // points are redrawn only while the package is in use
        mtDrawCellSymbols(cell(1, 2, 1)->id);
        // Cell (2, 2, 2) holds no symbol, and 0 is no cell id because ids start at 1; neither
        // draws anything.
        mtDrawCellSymbols(cell(2, 2, 2)->id);
        mtDrawCellSymbols(0);
        EXPECT_TRUE(marks(r).empty());
        mtTrnop.sourceSink = 1;
        // This cell has a constant concentration, so the empty result comes from its being
        // inactive.
        cell(1, 2, 2)->active = 0;
        mtDrawCellSymbols(cell(1, 2, 2)->id);
        EXPECT_TRUE(marks(r).empty());
        cell(1, 2, 2)->active = 1;
    }
    const struct {
        const char* view;
        unsigned char plan, front, side;
        // Along the layers the line through (1, 2, 1) meets the well and the constant
        // concentration below it. Along the rows or columns of layer 1 it meets the well alone, as
        // (2, 1, 1) lies on neither line. An oblique view gives no line and draws nothing.
        std::vector<std::tuple<int, int, int, int>> expected;
    } cases[] = {
        // Plan: along k (code -3); front: along i (code -2); side: along j
        // (code 1).
        {"plan", 1, 0, 0, {{kPointColor, 1, 2, 1}, {kConstantColor, 1, 2, 2}}},
        {"front", 0, 1, 0, {{kPointColor, 1, 2, 1}}},
        {"side", 0, 0, 1, {{kPointColor, 1, 2, 1}}},
        {"oblique", 0, 0, 0, {}},
    };
    ASSERT_TRUE(vwAllocViewMatrices());
    // The line's direction is worked out from the view, so the matrices must exist; the identity
    // leaves the choice to the three view flags.
    vwSetIdentity(vwView.viewMatrix);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        vwView.planView = c.plan;
        vwView.frontView = c.front;
        vwView.sideView = c.side;
        std::vector<Mark> want;
        for (const auto& [colour, i, j, k] : c.expected) want.push_back(markAt(colour, i, j, k));
        CanvasRecorder r;
        r.recordSymbols();
        mtDrawLineSymbols(cell(1, 2, 1)->id);
        EXPECT_EQ(marks(r), sorted(want));
    }
    vwFreeViewMatrices();
}

TEST_F(TransportSymbols, AnImportedBenchmarkShowsItsOneConstantConcentrationCell) {
    // Imported as the user does it: the basic package dialog's Import, then OK.
    static constexpr int kBasic = 169, kImport = 4;
    // Starts at 2, neither true nor false, so the 0 expected later must have been written by the
    // dialog.
    BYTE nothingChanged = 2;
    zuvtest::runInToolkit([&] {
        // The same dialog is awaited twice, before and after the file dialog, so that OK is not
        // clicked until the import has been answered.
        zuvtest::IdleScript script({zuvtest::whenShown(kBasic, [] { zuvtest::clickItem(kBasic, kImport); }),
                                    filestest::answerFileDialog(pkgtest::dataFolder() + "P01/case1b/p1.btn"),
                                    zuvtest::whenShown(kBasic, [] { zuvtest::clickItem(kBasic, 1); })});
        mtMt3dBasicPackageDialog(&nothingChanged);
        EXPECT_TRUE(script.finished());
    });
    ASSERT_EQ(nothingChanged, 0);
    ASSERT_NE(mtBasic, nullptr);
    dpSetDisplayStyle(&mtDisplay.pointSourcesSinks, dsSymbol, kPointColor, 1, 8, 0);
    dpSetDisplayStyle(&mtDisplay.constantConcentration, dsSymbol, kConstantColor, 1, 8, 0);
    mtDisplay.pointSourcesSinks.display = mtDisplay.constantConcentration.display = 1;
    // Counts the negative ICBUNDs along row 1 of layer 1. There must be exactly one, and the next
    // check places it in column 1, which makes the single expected mark certain.
    int negative = 0;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    for (int j = 1; j <= nj; ++j) negative += cellValues(1, j, 1)->icbund < 0;
    ASSERT_EQ(negative, 1);
    ASSERT_LT(cellValues(1, 1, 1)->icbund, 0);
    ASSERT_TRUE(mtTransportSymbolsExist());
    CanvasRecorder r;
    r.recordSymbols();
    mtDrawSymbols();
    EXPECT_EQ(marks(r), std::vector<Mark>{markAt(kConstantColor, 1, 1, 1)});
}

// ---- Legend ----

TEST_F(TransportSymbols, TheLegendStacksItsEntriesUpwardUnderItsTitle) {
    scene();
    // The circle is recorded as an arc and the other entry's square as a rect, so the two legend
    // symbols can be told apart.
    mtDisplay.pointSourcesSinks.u.symbol.shape = 5;  // the circle
    CanvasRecorder r;
    r.recordSymbols();
    // The height goes in and out: the legend moves it past what it drew, so the next block can
    // start there.
    int y = 500;
    mtDrawLegend(40, &y);
    EXPECT_EQ(r.texts, (std::vector<std::string>{"Point Source/Sink", "Constant Conc.", "MT3D BC Symbols"}));
    const std::vector<CanvasCall> labels = r.only("text");
    ASSERT_EQ(labels.size(), 3u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(labels[k].a, 69);
        // The first label sits 15 from the starting 500 and each row is 24 further: 485, then 461,
        // then 437 for the title. The x of 69 is the box's left edge 40, its width 24 and a gap of
        // 5.
        EXPECT_EQ(labels[k].b, 485 - 24 * k);
    }
    EXPECT_EQ(labels[2].a, 40);
    EXPECT_EQ(labels[2].b, 485 - 48);
    EXPECT_LT(y, 485 - 48);
    // Each box a closed one-pixel outline from (40, row - 20) to (64, row + 4)
    // in the ink.
    std::vector<int> boxes;
    // Looks for a move to x 40, a line to x 64 and a corner 24 further in y. The bound q + 4 keeps
    // the whole outline, one move and four lines, inside the calls.
    for (std::size_t q = 0; q + 4 < r.calls.size(); ++q)
        if (r.calls[q].op == "move" && r.calls[q].a == 40 && r.calls[q + 1].op == "line" && r.calls[q + 1].a == 64 &&
            r.calls[q + 2].b == r.calls[q].b + 24)
            boxes.push_back(int(r.calls[q].b));
    // Each box starts 20 before its label's y: 485 - 20 = 465 and 461 - 20 = 441.
    EXPECT_EQ(boxes, (std::vector<int>{465, 441}));
    // The first colour set is the ink, which is 1 on background 0.
    EXPECT_EQ(r.only("color").front().n, 1);
    // The symbols at the boxes' centres: the circle's box and the square.
    ASSERT_EQ(r.count("arc"), 1);
    // The box's centre is 40 + 12 = 52 across and 465 + 12 = 477 down; the symbol of size 8 starts
    // 4 before it.
    EXPECT_EQ(r.only("arc")[0].a, 52 - 4);
    EXPECT_EQ(r.only("arc")[0].b, 477 - 4);
    ASSERT_EQ(r.count("rect"), 1);
    EXPECT_EQ(r.only("rect")[0].a, 52 - 4);
    // The second box's centre is 441 + 12 = 453.
    EXPECT_EQ(r.only("rect")[0].b, 453 - 4);
    // On background 1 the ink is 0.
    backgroundColor = 1;
    CanvasRecorder dark;
    // Reset because the first drawing moved it.
    y = 500;
    mtDrawLegend(40, &y);
    EXPECT_EQ(dark.only("color").front().n, 0);
    // The texts measured for the column's width.
    std::vector<std::string> measured;
    // Passes each text with a title flag and the caller's pointer to the callback, in the order of
    // drawing, so measured widths cover exactly what the legend writes.
    mtLegendTexts(
        [](const char* s, bool isTitle, void* v) {
            static_cast<std::vector<std::string>*>(v)->push_back(std::string(isTitle ? "title:" : "") + s);
        },
        &measured);
    EXPECT_EQ(measured, (std::vector<std::string>{"Point Source/Sink", "Constant Conc.", "title:MT3D BC Symbols"}));
}

// An entry needs its display switch on and something to show: points need the package in use and a
// stress period, constant concentrations a negative ICBUND. The title comes only with at least one
// entry.
TEST_F(TransportSymbols, TheLegendDrawsOnlyWhatQualifies) {
    const struct {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> texts;
    } cases[] = {
        {"no basic package", [] { mtDeleteModel(); }, {}},
        {"constant concentrations hidden, points hidden",
         [] { mtDisplay.constantConcentration.display = mtDisplay.pointSourcesSinks.display = 0; }, {}},
        {"constant concentrations hidden, the package off",
         [] {
             mtDisplay.constantConcentration.display = 0;
             mtTrnop.sourceSink = 0;
         },
         {}},
        {"constant concentrations hidden, no stress periods",
         [] {
             mtDisplay.constantConcentration.display = 0;
             mfDeleteAllSP(3);
         },
         {}},
        {"no stress periods", [] { mfDeleteAllSP(3); }, {"Constant Conc.", "MT3D BC Symbols"}},
        {"no negative ICBUND",
         [] {
             // Replaces the scene's only two negative values, -1 and -5, with 1 and 0, so neither
             // a positive value nor zero earns the entry.
             cellValues(2, 1, 1)->icbund = 1;
             cellValues(1, 3, 2)->icbund = 0;
         },
         {"Point Source/Sink", "MT3D BC Symbols"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene();
        c.change();
        CanvasRecorder r;
        r.recordSymbols();
        int y = 300;
        mtDrawLegend(10, &y);
        EXPECT_EQ(r.texts, c.texts);
        // An empty legend must leave no call behind, not even a colour, and must not move the
        // height, or a gap would open in the column.
        if (c.texts.empty()) {
            EXPECT_TRUE(r.calls.empty());
            EXPECT_EQ(y, 300);
        }
        TearDown();
        SetUp();
    }
}

// ---- Settings ----

TEST_F(TransportSymbols, SettingsOutOfRangeTakeTheirFallbacks) {
    const std::string file = put("display.ini",
                                 "[MT3D Display Options]\nPoint Sources/Sinks Symbol=12\n"
                                 "Point Sources/Sinks Symbol Size=-3\nPoint Sources/Sinks Symbol Color=25\n"
                                 "Layer Contour Value=9\nDisplay Symbol Legend=1\n");
    // These three are set away from their defaults first, so that the values checked below prove
    // the reading reset them.
    mtDisplay.rechargeStressPeriod = 4;
    mtDisplay.etStressPeriod = 3;
    mtDisplay.constantConcentration.kind = dsLine;
    mtReadDisplayOptions(file.c_str());
    const TransportDisplayOptions& o = mtDisplay;
    // Shape 12 falls back to 0, size -3 to 8, colour 25 to 18 and contour value 9 to 0, while the
    // legend switch, which is in range, is kept as 1.
    EXPECT_EQ(o.pointSourcesSinks.u.symbol.shape, 0);
    EXPECT_EQ(o.pointSourcesSinks.u.symbol.size, 8);
    EXPECT_EQ(o.pointSourcesSinks.color, 18);
    EXPECT_EQ(o.pointSourcesSinks.display, 1);
    EXPECT_EQ(o.layerContourValue, 0);
    EXPECT_EQ(o.displaySymbolLegend, 1);
    // Missing keys take their defaults; the kinds and periods are reset.
    EXPECT_EQ(o.constantConcentration.u.symbol.shape, 8);
    EXPECT_EQ(o.constantConcentration.u.symbol.size, 10);
    EXPECT_EQ(o.constantConcentration.color, 15);
    EXPECT_EQ(o.constantConcentration.kind, dsSymbol);
    EXPECT_EQ(o.activeInactiveUsingIcbund, 1);
    EXPECT_EQ(o.rechargeStressPeriod, 1);
    EXPECT_EQ(o.etStressPeriod, 1);
}

}  // namespace
