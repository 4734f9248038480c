// The boundary-condition display seen through the drawing recorders: each
// kind at its cells' centres with its own style, the package and cell
// rules, the ortho filter on each axis, the two barrier faces, the dry
// cells with their message shown once, the legend's rows, the symbol
// shapes, the one-cell and line-of-sight redraws, and the DXF symbols.
#include "ui/models/modflow/display/bc_display.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/grid/grid_display_options.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/bc/bc_lists.h"
#include "data/models/modflow/cell_data.h"
#include "data/models/modflow/modflow_options.h"
#include "render/style/display_style.h"
#include "render/view/view.h"
#include "support/scratch.h"
#include "../../../render/geometry/canvas_recorder.h"
#include "../bc/bc_fixture.h"
#include "toolkit/drawing/draw.h"

namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

using Ijk = std::tuple<int, int, int>;

// Both operators serve the comparisons of squares: equality lets whole vectors be matched by
// EXPECT_EQ, and the ordering, x first and then y, lets std::sort put drawn and expected corners
// in the same sequence.
struct Pixel {
    int x, y;
    bool operator==(const Pixel&) const = default;
    bool operator<(const Pixel& o) const { return x != o.x ? x < o.x : y < o.y; }
};

// Plan view, 10 pixels per unit, y up from 600: the centre of cell (i, j)
// lies at (10 i - 5, 605 - 10 j); a size-8 filled square's corner 4 pixels
// up and left of it.
Pixel squareAt(int i, int j) { return {10 * i - 5 - 4, 605 - 10 * j - 4}; }
// Node (1, 1) falls at pixel (0, 600) and node (2, 4) at (10, 570). Cell (i, j) lies between nodes
// i and i + 1, j and j + 1, so its centre is half a step, 5 pixels, from each.
Mpoint2 nodeAt(int i, int j) { return {10.0 * (i - 1), 600.0 - 10.0 * (j - 1)}; }

// Shape 1 is the filled square, which the recorder logs as a "rect"; squares() recognises nothing
// else, so a test that relies on it must keep this default shape and the size of 8. The display
// flag is set separately because a kind with a zero flag is not drawn.
void symbolStyle(DisplayStyle& s, int color, int shape = 1, int size = 8) {
    dpSetDisplayStyle(&s, dsSymbol, color, shape, size, 0);
    s.display = 1;
}

// The values must stay different from one another: squares() and barrierPen() tell the kinds apart
// by colour number alone, so two equal colours would merge neighbouring kinds into one group.
constexpr int kWell = 6, kDrain = 18, kRiver = 15, kStream = 14, kGeneral = 10, kConstant = 7, kTransient = 13,
              kDry = 9, kBarrier = 8;

// Fixture for tests that draw from global state. The private members copy the globals while the
// fixture object is constructed, which is before SetUp() changes them, and TearDown() writes the
// copies back, so a test may alter styles, view or ortho settings freely.
class BcDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        model_ = std::make_unique<BcModel>(3, 4, 6, 2);  // 3 layers (k), 4 rows (i), 6 columns (j)
        ASSERT_TRUE(model_->built());
        ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
        const MfIunitSlots& s = mfIunitSlots;
        // A slot holding zero switches its package off for the display, so each one gets a
        // non-zero unit number. This needs mfBasic, hence its place after mfInitializeBasic().
        for (int slot : {s.wel1, s.drn1, s.riv1, s.str1, s.ghb1, s.chd1, s.hfb1, s.bcf3}) mfBasic->iunit[slot] = 30 + slot;
        ASSERT_EQ(mfInitializeWell(), 1);
        ASSERT_EQ(mfInitializeDrain(), 1);
        ASSERT_EQ(mfInitializeRiver(), 1);
        ASSERT_EQ(mfInitializeStream(), 1);
        ASSERT_EQ(mfInitializeGeneralHead(), 1);
        ASSERT_EQ(mfInitializeSpecHead(), 1);
        ASSERT_EQ(mfInitializeBarrier(), 1);
        ASSERT_EQ(mfInitializeBCF(), 1);
        // The cell data is sized from the grid's own cell count, here 3 * 4 * 6 = 72, so the model
        // has to be built first. constantHead() later writes into this data.
        int cells = 0, nodes = 0;
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        ASSERT_EQ(mfInitializeCellData(cells), 1);
        // With this flag at zero the legend draws nothing and reports no texts.
        modflowPresent = 1;
        BCDisplaySettings& o = mfDisplay;
        symbolStyle(o.wells, kWell);
        symbolStyle(o.drains, kDrain);
        symbolStyle(o.rivers, kRiver);
        symbolStyle(o.streams, kStream);
        symbolStyle(o.generalHeads, kGeneral);
        symbolStyle(o.constantHeads, kConstant);
        symbolStyle(o.transientHeads, kTransient);
        symbolStyle(o.dryCells, kDry);
        // For a line style the arguments after the colour are the pen style, 0, and the width, 3;
        // the barrier test reads both back from the recorded pen.
        dpSetDisplayStyle(&o.barrier, dsLine, kBarrier, 0, 3, 0);
        o.barrier.display = 1;
        vwView.planView = 1;
        vwView.frontView = vwView.sideView = 0;
        // Scale and offset map model units to pixels: x = 10 * x and y = 600 - 10 * y. The model
        // point (1.5, 2.5), the centre of cell (2, 3), thus lands at (15, 575), and squareAt(2, 3)
        // gives its corner (11, 571).
        vwView.xScale = 10.0;
        vwView.xOffset = 0.0;
        vwView.yScale = -10.0;
        vwView.yOffset = 600.0;
        orthoMode = 0;
        backgroundColor = 0;
    }
    void TearDown() override {
        // The cell data hangs on the grid's cells through modelData, so it is released while the
        // model that owns the grid still exists.
        mfFreeCellData();
        model_.reset();
        mfDisplay = display_;
        vwView = view_;
        orthoMode = ortho_[0];
        orthoDirection = ortho_[1];
        orthoSlice = ortho_[2];
        backgroundColor = background_;
        modflowPresent = present_;
        // Set to zero outright instead of being restored from a saved copy, so a test that leaves
        // the export switched on cannot affect the drawing of the next one.
        dxExporting = 0;
    }

    // Indices start at 1 and run i, j, k, while the BcModel constructor takes its sizes as k, i,
    // j: valid cells are i 1 to 4, j 1 to 6 and k 1 to 3.
    GridCell* cell(int i, int j, int k) const { return gdGet3DGridCell(i, j, k); }
    // A constant head is not added to a package list as the other kinds are; an ibound of -1 in
    // the cell's own values is enough for it to be drawn. Requires the cell data allocated in
    // SetUp().
    void constantHead(int i, int j, int k) const { cell(i, j, k)->modelData->modflowValues->ibound = -1; }

    // The filled squares drawn in each colour, in drawing order of the
    // colours, the squares of one colour sorted.
    static std::vector<std::pair<int, std::vector<Pixel>>> squares(const CanvasRecorder& r) {
        // Replays the recorded calls while remembering the last colour set, and opens a new group
        // when a square arrives in a colour other than the last group's. Colours that draw no
        // square leave no group, and a kind drawn in two separate runs gives two groups, so
        // comparing the result also checks the order of the kinds. A square drawn before any
        // colour was set falls under -1.
        std::vector<std::pair<int, std::vector<Pixel>>> out;
        int colour = -1;
        for (const CanvasCall& c : r.calls) {
            if (c.op == "color") colour = c.n;
            if (c.op != "rect") continue;
            // The rectangle's width and height. Checking them here means each test that uses this
            // helper also verifies the symbol size from symbolStyle().
            EXPECT_EQ(c.c, 8);
            EXPECT_EQ(c.n, 8);
            if (out.empty() || out.back().first != colour) out.push_back({colour, {}});
            out.back().second.push_back({int(c.a), int(c.b)});
        }
        // The order of cells within one kind is not part of the expectation, so it is sorted away;
        // expected lists with more than one square must pass through sorted() to match.
        for (auto& [colour, list] : out) std::sort(list.begin(), list.end());
        return out;
    }
    // The pen set after the barrier colour.
    static CanvasCall barrierPen(const CanvasRecorder& r) {
        // The flag follows the current colour and drops again when another colour is set, so a pen
        // chosen for a symbol is not mistaken for the barrier's. In the returned call, a is the
        // pen style and n the width. If no pen is found the test is marked failed and an empty
        // call comes back, so the caller can carry on.
        bool coloured = false;
        for (const CanvasCall& c : r.calls) {
            if (c.op == "color") coloured = c.n == kBarrier;
            if (coloured && c.op == "style") return c;
        }
        ADD_FAILURE() << "no barrier pen";
        return {};
    }
    static std::vector<Pixel> sorted(std::vector<Pixel> v) {
        std::sort(v.begin(), v.end());
        return v;
    }

    std::unique_ptr<BcModel> model_;

private:
    BCDisplaySettings display_ = mfDisplay;
    ViewState view_ = vwView;
    // The order matters: TearDown() restores mode, direction and slice from positions 0, 1 and 2.
    std::int32_t ortho_[3] = {orthoMode, orthoDirection, orthoSlice};
    int background_ = backgroundColor;
    BYTE present_ = modflowPresent;
};

}  // namespace

// ---- Symbols ----------------------------------------------------------------------------------

TEST(BcSymbolShapes, EachShapeIsItsFigureAtTheHalfSize) {
    // Here op is the recorder's name for the figure and count the number of such calls expected; a
    // count of zero means that the shape number draws nothing at all.
    struct Case {
        int shape;
        std::string op;
        int count;
    };
    // Shapes 4 and 9 are made of two separate strokes, hence two "line" calls. The last two rows
    // lie just outside the drawable range of 0 to 9 at either end.
    const Case cases[] = {{0, "marker", 1}, {1, "rect", 1},    {2, "polygon", 1}, {3, "polygon", 1},
                          {4, "line", 2},   {5, "arc", 1},     {6, "outline", 1}, {7, "outline", 1},
                          {8, "outline", 1}, {9, "line", 2},   {10, "", 0},       {-1, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        CanvasRecorder r;
        r.recordSymbols();
        mfDrawBCSymbolShape(100.7, 50.2, c.shape, 9);
        // Figures of every listed kind are added up. As both this sum and the count of the
        // expected kind must equal c.count, a shape that draws an extra figure of another kind
        // fails.
        int figures = 0;
        for (const char* op : {"marker", "rect", "polygon", "line", "arc", "outline"}) figures += r.count(op);
        EXPECT_EQ(figures, c.count);
        if (c.count == 0) {
            EXPECT_TRUE(r.calls.empty());
            continue;
        }
        EXPECT_EQ(r.count(c.op), c.count);
    }
    // The filled square of size 9 at (x, y): corner (x - 4, y - 4), 9 by 9,
    // filled with a 1-pixel pen and the 2-pixel pen put back.
    CanvasRecorder r;
    r.recordSymbols();
    // The fractions of the position are dropped: 100.7 becomes 100 and, less the half size 9 / 2 =
    // 4, gives 96. Rounding would have given 97. In the same way 50.2 leads to 46.
    mfDrawBCSymbolShape(100.7, 50.2, 1, 9);
    ASSERT_EQ(r.count("rect"), 1);
    const CanvasCall rect = r.only("rect")[0];
    EXPECT_EQ(rect.a, 96);
    EXPECT_EQ(rect.b, 46);
    EXPECT_EQ(rect.c, 9);
    EXPECT_EQ(rect.n, 9);
    const std::vector<CanvasCall> pens = r.only("style");
    ASSERT_EQ(pens.size(), 2u);
    EXPECT_EQ(pens[0].n, 1);
    EXPECT_EQ(pens[1].n, 2);
    // The circle's box and the diamond's corners, h = 4 from the centre.
    r.calls.clear();
    mfDrawBCSymbolShape(100.7, 50.2, 5, 9);
    const CanvasCall arc = r.only("arc").at(0);
    EXPECT_EQ(arc.a, 96);
    EXPECT_EQ(arc.b, 46);
    r.calls.clear();
    mfDrawBCSymbolShape(100.0, 50.0, 2, 9);
    // The corners begin at the top, y = 50 - 4 = 46, and go on to the right-hand one, x = 100 + 4
    // = 104.
    const std::vector<Mpoint2> diamond = r.only("polygon").at(0).points;
    ASSERT_EQ(diamond.size(), 4u);
    EXPECT_EQ(diamond[0].x, 100.0);
    EXPECT_EQ(diamond[0].y, 46.0);
    EXPECT_EQ(diamond[1].x, 104.0);
}

TEST_F(BcDisplay, EachKindIsDrawnAtItsCellsWithItsOwnStyle) {
    // Four wells are added but two are then switched off by the flags below, so two squares must
    // remain. The cells of this test all differ in (i, j): the plan view drops k, and squares from
    // different layers would otherwise coincide.
    for (auto [i, j, k] : std::initializer_list<Ijk>{{1, 1, 1}, {2, 2, 1}, {1, 6, 1}, {2, 6, 1}}) ASSERT_TRUE(mfiAddWellCell(cell(i, j, k)));
    cell(1, 6, 1)->active = 0;  // inactive: skipped
    cell(2, 6, 1)->shown = 0;   // hidden: skipped
    ASSERT_TRUE(mfiAddDrainCell(cell(3, 1, 2)));
    ASSERT_TRUE(mfiAddRiverCell(cell(1, 3, 1)));
    // The two stream cells differ in their second argument and must still come out in one colour
    // group.
    ASSERT_TRUE(mfiAddStreamCell(cell(2, 4, 1), 1));
    ASSERT_TRUE(mfiAddStreamCell(cell(3, 4, 1), 2));
    ASSERT_TRUE(mfiAddGeneralHeadCell(cell(4, 5, 3)));
    constantHead(4, 6, 1);
    constantHead(1, 5, 2);
    ASSERT_TRUE(mfiAddSpecHeadCell(cell(3, 3, 2)));
    CanvasRecorder r;
    r.recordSymbols();
    mfDrawBoundaryConditions();
    // The sequence of the rows is asserted too, since groups are compared in drawing order: wells
    // first, changing heads last. There is no dry-cell group because none of the active data set's
    // values matches the dry head.
    const std::vector<std::pair<int, std::vector<Pixel>>> expected = {
        {kWell, sorted({squareAt(1, 1), squareAt(2, 2)})},
        {kDrain, {squareAt(3, 1)}},
        {kRiver, {squareAt(1, 3)}},
        {kStream, sorted({squareAt(2, 4), squareAt(3, 4)})},
        {kGeneral, {squareAt(4, 5)}},
        {kConstant, sorted({squareAt(4, 6), squareAt(1, 5)})},
        {kTransient, {squareAt(3, 3)}},
    };
    EXPECT_EQ(squares(r), expected);
}

// Three separate conditions each suffice to suppress the wells. The drain is the control: it must
// be drawn in every case, which shows that the condition affects one kind and does not stop the
// whole drawing.
TEST_F(BcDisplay, AKindIsDrawnOnlyWhenShownWithItsPackageOnAndPresent) {
    ASSERT_TRUE(mfiAddWellCell(cell(1, 1, 1)));
    ASSERT_TRUE(mfiAddDrainCell(cell(2, 2, 1)));
    const struct {
        const char* what;
        void (*change)();
    } cases[] = {
        {"not shown", [] { mfDisplay.wells.display = 0; }},
        {"slot without a unit", [] { mfBasic->iunit[mfIunitSlots.wel1] = 0; }},
        {"no package record", [] { mfFreeWell(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A case that follows the one freeing the package would need the record rebuilt, and the
        // well added again because its list went with the record.
        if (!mfWell) {
            ASSERT_EQ(mfInitializeWell(), 1);
            ASSERT_TRUE(mfiAddWellCell(cell(1, 1, 1)));
        }
        // Display flag and unit number are put back before each change, so a case tests its own
        // condition and not what an earlier one left behind.
        mfDisplay.wells.display = 1;
        mfBasic->iunit[mfIunitSlots.wel1] = 40;
        c.change();
        CanvasRecorder r;
        r.recordSymbols();
        mfDrawBoundaryConditions();
        const std::vector<std::pair<int, std::vector<Pixel>>> onlyDrains = {{kDrain, {squareAt(2, 2)}}};
        EXPECT_EQ(squares(r), onlyDrains);
    }
}

TEST_F(BcDisplay, TheOrthoViewShowsOnlyTheSliceOfItsAxis) {
    for (auto [i, j, k] : std::initializer_list<Ijk>{{1, 1, 1}, {2, 3, 2}, {4, 3, 3}, {2, 5, 1}}) ASSERT_TRUE(mfiAddWellCell(cell(i, j, k)));
    // Axis 1 compares the slice with k, axis 2 with i and axis 3 with j. The well at (2, 3, 2),
    // for example, passes layer 2, row 2 and column 3, while the one at (1, 1, 1) passes none of
    // the slices tried. Column 6 holds no well and must stay empty.
    const struct {
        int axis, slice;
        std::vector<Pixel> wells;
    } cases[] = {
        {1, 2, {squareAt(2, 3)}},                  // layer k
        {2, 2, sorted({squareAt(2, 3), squareAt(2, 5)})},  // row i
        {3, 3, sorted({squareAt(2, 3), squareAt(4, 3)})},  // column j
        {3, 6, {}},
    };
    orthoMode = 1;
    for (const auto& c : cases) {
        // Axis and slice are packed into one number for the failure message: 36 means axis 3,
        // slice 6.
        SCOPED_TRACE(c.axis * 10 + c.slice);
        orthoDirection = c.axis;
        orthoSlice = c.slice;
        CanvasRecorder r;
        r.recordSymbols();
        mfDrawBoundaryConditions();
        const auto drawn = squares(r);
        // With no squares there is no group at all, and at(0) would throw, so an empty result is
        // handled first. Wells are the only kind added here, so group 0 is theirs.
        EXPECT_EQ(drawn.empty() ? std::vector<Pixel>{} : drawn.at(0).second, c.wells);
    }
}

// ---- Barriers ---------------------------------------------------------------------------------

TEST_F(BcDisplay, ABarrierIsTheFaceItsCellsShareFilledAndOutlined) {
    // Side by side along j: the face at node column j + 1; along i: at
    // node row i + 1 (plan view shows each face edge-on).
    ASSERT_NE(mfAddNewBarrier(cell(2, 3, 1), cell(2, 4, 1), 0.1), nullptr);
    // The cell with the higher row is passed first, yet the face is still expected at node row 3,
    // one past the lower row 2: the order of the two cells must not matter.
    ASSERT_NE(mfAddNewBarrier(cell(3, 2, 1), cell(2, 2, 1), 0.1), nullptr);
    // Neither a side neighbour nor both cells active: nothing.
    ASSERT_NE(mfAddNewBarrier(cell(1, 1, 1), cell(2, 2, 1), 0.1), nullptr);
    ASSERT_NE(mfAddNewBarrier(cell(4, 5, 1), cell(4, 6, 1), 0.1), nullptr);
    // Switched off after the barrier was added, so the barrier does exist in the package and it is
    // the drawing that has to leave it out.
    cell(4, 6, 1)->active = 0;
    CanvasRecorder r;
    r.recordSymbols();
    mfDrawBoundaryConditions();
    const std::vector<CanvasCall> faces = r.only("polygon"), outlines = r.only("outline");
    ASSERT_EQ(faces.size(), 2u);
    ASSERT_EQ(outlines.size(), 2u);
    // Seen from above, an upright face collapses to a line, so its four corners coincide in pairs:
    // the first with the fourth, the second with the third. The first barrier runs from (10, 570)
    // to (20, 570), the second from (20, 590) to (20, 580). Faces are expected in the order in
    // which the barriers were added.
    const std::vector<std::vector<Mpoint2>> corners = {
        {nodeAt(2, 4), nodeAt(3, 4), nodeAt(3, 4), nodeAt(2, 4)},
        {nodeAt(3, 2), nodeAt(3, 3), nodeAt(3, 3), nodeAt(3, 2)},
    };
    for (std::size_t n = 0; n < 2; ++n) {
        ASSERT_EQ(faces[n].points.size(), 4u);
        for (std::size_t c = 0; c < 4; ++c) {
            EXPECT_EQ(faces[n].points[c].x, corners[n][c].x) << n << " " << c;
            EXPECT_EQ(faces[n].points[c].y, corners[n][c].y) << n << " " << c;
            EXPECT_EQ(outlines[n].points[c].x, corners[n][c].x);
        }
    }
    const CanvasCall pen = barrierPen(r);
    EXPECT_EQ(pen.a, 0);
    EXPECT_EQ(pen.n, 3);
}

TEST_F(BcDisplay, BarriersFollowTheOrthoSliceAndNeverDrawBelowAPixel) {
    ASSERT_NE(mfAddNewBarrier(cell(1, 4, 1), cell(1, 5, 1), 0.1), nullptr);  // columns 4 and 5
    ASSERT_NE(mfAddNewBarrier(cell(1, 2, 1), cell(1, 3, 1), 0.1), nullptr);  // columns 2 and 3
    ASSERT_NE(mfAddNewBarrier(cell(2, 1, 2), cell(3, 1, 2), 0.1), nullptr);  // rows 2 and 3, layer 2
    // A barrier shows when either of its two cells lies in the slice, so the one between columns 4
    // and 5 appears for both. Row 1 holds two barriers entirely, whereas row 3 gets one through
    // its second cell. Layer 2 holds one barrier and layer 1 the other two.
    const struct {
        int axis, slice, faces;
    } cases[] = {{3, 4, 1}, {3, 5, 1}, {3, 3, 1}, {3, 6, 0}, {1, 2, 1}, {1, 1, 2}, {2, 3, 1}, {2, 1, 2}};
    orthoMode = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis * 10 + c.slice);
        orthoDirection = c.axis;
        orthoSlice = c.slice;
        CanvasRecorder r;
        r.recordSymbols();
        mfDrawBoundaryConditions();
        EXPECT_EQ(r.count("polygon"), c.faces);
    }
    // The edge case itself: slice 4 of axis 3 draws the face at node column 5.
    orthoDirection = 3;
    orthoSlice = 4;
    // A width below one pixel is raised to 1 at drawing time, as the pen check shows. The lower
    // limit has to be applied there because reading the settings keeps a negative width as it
    // stands. The style, 2, passes through unchanged.
    mfDisplay.barrier.u.line.width = -5;
    mfDisplay.barrier.u.line.style = 2;
    CanvasRecorder r;
    r.recordSymbols();
    mfDrawBoundaryConditions();
    ASSERT_EQ(r.count("polygon"), 1);
    EXPECT_EQ(r.only("polygon")[0].points[0].y, nodeAt(1, 5).y);
    const CanvasCall pen = barrierPen(r);
    EXPECT_EQ(pen.a, 2);
    EXPECT_EQ(pen.n, 1);
    // Without barriers counted in the package nothing is drawn.
    orthoMode = 0;
    // The barriers themselves stay in the package; zeroing the count alone is enough to stop the
    // drawing.
    mfBarrier->nhfb = 0;
    CanvasRecorder none;
    none.recordSymbols();
    mfDrawBoundaryConditions();
    EXPECT_EQ(none.count("polygon"), 0);
}

// ---- Dry cells --------------------------------------------------------------------------------

TEST_F(BcDisplay, DryCellsAreThoseWithinAThousandthOfTheDryHead) {
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    // The value 10 stands for wet cells; the few written below are measured against the package's
    // dry head with a tolerance of 0.001, so an offset of 0.0005 either way counts as dry and
    // 0.002 does not.
    std::vector<float> values(static_cast<std::size_t>(cells), 10.0f);
    const float hdry = mfBCF->hdry;
    // Cell ids start at 1 and the value array at 0, hence the subtraction.
    auto set = [&](int i, int j, int k, float v) { values[cell(i, j, k)->id - 1] = v; };
    set(1, 1, 1, hdry);
    set(2, 2, 1, hdry + 0.0005f);
    set(3, 3, 1, hdry + 0.002f);  // too far
    set(4, 4, 2, hdry - 0.0005f);
    set(1, 6, 3, hdry);
    cell(1, 6, 3)->active = 0;  // dry cells take no activity test
    // Adding the data set also makes it the active one, and the active set is where the dry-cell
    // drawing takes its values.
    fnNewFunctionToScalarList(&gd3DGrid.scalarDataSets, 10, "head", values.data(), cells, cells, -888, 10, nullptr);
    ASSERT_NE(gd3DGrid.scalarDataSets.active, nullptr);
    CanvasRecorder r;
    r.recordSymbols();
    mfDrawBoundaryConditions();
    const std::vector<std::pair<int, std::vector<Pixel>>> expected = {
        {kDry, sorted({squareAt(1, 1), squareAt(2, 2), squareAt(4, 4), squareAt(1, 6)})}};
    EXPECT_EQ(squares(r), expected);
    // The dry cells come with a 2-pixel pen and leave a 1-pixel one.
    EXPECT_EQ(r.only("style").back().n, 1);
    // The ortho filter applies.
    orthoMode = 1;
    // Of the four dry cells just drawn, (4, 4, 2) alone lies in layer 2.
    orthoDirection = 1;
    orthoSlice = 2;
    CanvasRecorder slice;
    slice.recordSymbols();
    mfDrawBoundaryConditions();
    const std::vector<std::pair<int, std::vector<Pixel>>> layer2 = {{kDry, {squareAt(4, 4)}}};
    EXPECT_EQ(squares(slice), layer2);
    // No BCF package: no dry cells.
    orthoMode = 0;
    // The dry head is a field of this record, so without it there is nothing to compare the values
    // with.
    mfFreeBCF(&mfBCF);
    CanvasRecorder none;
    none.recordSymbols();
    mfDrawBoundaryConditions();
    EXPECT_TRUE(squares(none).empty());
}

TEST_F(BcDisplay, WithTheElevationDataSetActiveTheCellCentresAreTheValues) {
    ASSERT_NE(gd3DGrid.scalarDataSets.active, nullptr);
    // Precondition of the test: the active set must still be the elevation set of the grid, whose
    // values are expected to equal the cell centres. Adding another data set before this would
    // test a different case.
    ASSERT_EQ(gd3DGrid.scalarDataSets.active, gd3DGrid.scalarDataSets.mapped);
    mfBCF->hdry = 1.5f;  // the centres of layer 2
    CanvasRecorder r;
    r.recordSymbols();
    mfDrawBoundaryConditions();
    // One square for each of the 4 rows by 6 columns of a single layer, 24 in all; the other two
    // layers contribute none.
    EXPECT_EQ(r.count("rect"), 4 * 6);
}

TEST_F(BcDisplay, UnreadableValuesAreReportedOnceAndNoDataSetDrawsNoDryCells) {
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    // Every cell is given the dry head, so a successful read must draw all 72 cells, and an empty
    // drawing can come only from a failed read.
    std::vector<float> values(static_cast<std::size_t>(cells), mfBCF->hdry);
    MessageLog log;
    // No active data set: nothing drawn, nothing said.
    DataSet* const elevation = gd3DGrid.scalarDataSets.active;
    gd3DGrid.scalarDataSets.active = nullptr;
    {
        CanvasRecorder r;
        r.recordSymbols();
        mfDrawBoundaryConditions();
        EXPECT_TRUE(squares(r).empty());
        EXPECT_TRUE(MessageLog::entries().empty());
    }
    gd3DGrid.scalarDataSets.active = elevation;
    fnNewFunctionToScalarList(&gd3DGrid.scalarDataSets, 10, "head", values.data(), cells, cells, -888, -888, nullptr);
    DataSet* d = gd3DGrid.scalarDataSets.active;
    ASSERT_NE(d, nullptr);
    const std::string readable = d->fileName;
    // Changing the name held in memory makes the next read fail without touching the file itself,
    // so putting the name back is enough to make the data readable again.
    d->fileName = readable + ".gone";
    // Three failing redraws must yield one message between them; otherwise each repaint would
    // bring the same message up again.
    for (int redraw = 0; redraw < 3; ++redraw) {
        CanvasRecorder r;
        r.recordSymbols();
        mfDrawBoundaryConditions();
        EXPECT_TRUE(squares(r).empty());
    }
    int stops = 0;
    for (const auto& [kind, text] : MessageLog::entries())
        if (text == "Error getting scalar data for observation point") ++stops;
    EXPECT_EQ(stops, 1);
    // Readable again: drawn, and a later failure is told again.
    d->fileName = readable;
    {
        // The successful drawing in this block does more than count squares: it re-arms the
        // message, which the failure provoked after it depends on.
        CanvasRecorder r;
        r.recordSymbols();
        mfDrawBoundaryConditions();
        EXPECT_EQ(r.count("rect"), cells);
    }
    d->fileName = readable + ".gone";
    // Cleared so that the check below can be met only by a new message, not by the one from the
    // first failure.
    MessageLog::entries().clear();
    mfDrawBoundaryConditions();
    EXPECT_TRUE(log.contains(mkStop, "Error getting scalar data for observation point"));
    d->fileName = readable;
}

// ---- One cell, a line of sight ----------------------------------------------------------------

TEST_F(BcDisplay, ACellAndItsLineOfSightRedrawTheirSymbols) {
    // The wells are placed around cell (2, 3, 2), which has none itself: two share its i and j,
    // two share its i and k, and none shares its j and k. That gives the counts of 2, 2 and 0 for
    // the three views further down.
    ASSERT_TRUE(mfiAddWellCell(cell(2, 3, 1)));
    ASSERT_TRUE(mfiAddWellCell(cell(2, 3, 3)));
    ASSERT_TRUE(mfiAddWellCell(cell(2, 1, 2)));
    ASSERT_TRUE(mfiAddWellCell(cell(2, 5, 2)));
    ASSERT_TRUE(mfiAddDrainCell(cell(2, 3, 1)));
    constantHead(2, 3, 1);
    ASSERT_NE(mfAddNewBarrier(cell(2, 3, 1), cell(2, 4, 1), 0.1), nullptr);
    {
        // One cell: its well, drain and constant head, no barrier.
        CanvasRecorder r;
        r.recordSymbols();
        mfDrawCellBCSymbols(cell(2, 3, 1));
        const std::vector<std::pair<int, std::vector<Pixel>>> expected = {
            {kWell, {squareAt(2, 3)}}, {kDrain, {squareAt(2, 3)}}, {kConstant, {squareAt(2, 3)}}};
        EXPECT_EQ(squares(r), expected);
        EXPECT_EQ(r.count("polygon"), 0);
        r.calls.clear();
        // A cell without boundary conditions must leave no trace, not even a colour or pen change.
        mfDrawCellBCSymbols(cell(3, 3, 1));
        EXPECT_TRUE(r.calls.empty());
    }
    const struct {
        const char* view;
        unsigned char plan, front, side;
        int wells;
    } cases[] = {{"plan: along k", 1, 0, 0, 2}, {"front: along j", 0, 1, 0, 2}, {"side: along i", 0, 0, 1, 0},
                 {"oblique", 0, 0, 0, 0}};
    ASSERT_TRUE(vwAllocViewMatrices());
    // Writes into the matrix just allocated, so it cannot come before vwAllocViewMatrices().
    vwSetIdentity(vwView.viewMatrix);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        vwView.planView = c.plan;
        vwView.frontView = c.front;
        vwView.sideView = c.side;
        CanvasRecorder r;
        r.recordSymbols();
        mfDrawColumnBCSymbols(cell(2, 3, 2));
        // Squares are counted in the well colour alone, because in plan view the line also passes
        // through (2, 3, 1), whose drain and constant head draw squares of their own.
        int wells = 0, colour = -1;
        for (const CanvasCall& call : r.calls) {
            if (call.op == "color") colour = call.n;
            if (call.op == "rect" && colour == kWell) ++wells;
        }
        EXPECT_EQ(wells, c.wells);
    }
    // Must happen before TearDown(): the saved view was copied before this allocation, and
    // restoring it would overwrite the pointers to the matrices.
    vwFreeViewMatrices();
}

// ---- Legend -----------------------------------------------------------------------------------

TEST_F(BcDisplay, TheLegendListsTheShownKindsUpwardUnderItsTitle) {
    const char* const kAll[] = {"Constant Head", "Changing Head", "General Head", "River", "Drain", "Well",
                                "Stream",        "Horiz. Flow Barr."};
    // The third case separates two rules: constant heads, streams and barriers are listed as soon
    // as they are shown, while the other kinds also need at least one cell in their list. In the
    // second case the lists are filled but those kinds are hidden.
    const struct {
        const char* what;
        bool lists;
        bool onlyStreamsAndBarriers;
        std::vector<std::string> entries;
    } cases[] = {
        {"every kind with cells", true, false, {kAll, kAll + 8}},
        {"streams and barriers alone", true, true, {"Stream", "Horiz. Flow Barr."}},
        {"empty lists", false, false, {"Constant Head", "Stream", "Horiz. Flow Barr."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.lists) {
            // One shared cell will do for all five kinds, as the legend asks whether a list has
            // entries and not where they lie.
            ASSERT_TRUE(mfiAddWellCell(cell(1, 1, 1)));
            ASSERT_TRUE(mfiAddDrainCell(cell(1, 1, 1)));
            ASSERT_TRUE(mfiAddRiverCell(cell(1, 1, 1)));
            ASSERT_TRUE(mfiAddGeneralHeadCell(cell(1, 1, 1)));
            ASSERT_TRUE(mfiAddSpecHeadCell(cell(1, 1, 1)));
        }
        // Written in every round, because the second case hides these kinds and the third needs
        // them shown again. Streams and barriers keep the flag from SetUp().
        for (DisplayStyle* s : {&mfDisplay.wells, &mfDisplay.drains, &mfDisplay.rivers, &mfDisplay.generalHeads,
                                &mfDisplay.constantHeads, &mfDisplay.transientHeads})
            s->display = c.onlyStreamsAndBarriers ? 0 : 1;
        CanvasRecorder r;
        r.recordSymbols();
        int y = 500;
        mfDrawBCLegend(40, &y);
        std::vector<std::string> texts = c.entries;
        texts.push_back("MODFLOW BC Symbols");
        EXPECT_EQ(r.texts, texts);
        const std::vector<CanvasCall> labels = r.only("text");
        ASSERT_EQ(labels.size(), texts.size());
        const int n = static_cast<int>(c.entries.size());
        // Rows climb by 24 pixels from 485, which is 15 less than the starting y of 500. Their
        // text starts at 69, 5 pixels right of the box that spans 40 to 64. With all eight kinds
        // the last row is at 317 and the title at 293, back at the left edge.
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(labels[k].a, 69);
            EXPECT_EQ(labels[k].b, 485 - 24 * k);
        }
        EXPECT_EQ(labels[n].a, 40);
        EXPECT_EQ(labels[n].b, 485 - 24 * n);
        EXPECT_LT(y, 485 - 24 * n);
        // Each row's box: a closed outline from (40, row - 20) to (64, row + 4).
        int boxes = 0;
        // A box is recognised by its start: a move to the left edge, a line to the right edge,
        // then a point 24 pixels further down. The barrier's sample line runs from right to left
        // and so is not counted.
        for (std::size_t q = 0; q + 4 < r.calls.size(); ++q)
            if (r.calls[q].op == "move" && r.calls[q].a == 40 && r.calls[q + 1].op == "line" && r.calls[q + 1].a == 64 &&
                r.calls[q + 2].b == r.calls[q].b + 24)
                ++boxes;
        EXPECT_EQ(boxes, n);
        // The barrier's row holds a line in its style across the box.
        const int barrierRow = 485 - 24 * (n - 1);
        bool barrierLine = false;
        for (std::size_t q = 0; q + 1 < r.calls.size(); ++q)
            barrierLine = barrierLine || (r.calls[q].op == "move" && r.calls[q].a == 64 && r.calls[q].b == barrierRow - 8 &&
                                          r.calls[q + 1].op == "line" && r.calls[q + 1].a == 40);
        EXPECT_TRUE(barrierLine);
        // The symbols at the boxes' centres.
        for (const CanvasCall& rect : r.only("rect")) EXPECT_EQ(rect.a, 52 - 4);
        // Every row but the barrier's shows a square.
        EXPECT_EQ(r.count("rect"), n - 1);
        // The legend's texts, for the column's width.
        std::vector<std::string> measured;
        // The callback is a plain function pointer, so the lambda cannot capture; the vector
        // travels through the untyped argument. The title comes last here as well, matching the
        // drawn order.
        mfBCLegendTexts(
            [](const char* s, bool isTitle, void* v) {
                static_cast<std::vector<std::string>*>(v)->push_back(std::string(isTitle ? "title:" : "") + s);
            },
            &measured);
        ASSERT_EQ(measured.size(), texts.size());
        EXPECT_EQ(measured.back(), "title:MODFLOW BC Symbols");
        // The next case starts from empty lists.
        mfFreeWell();
        mfFreeDrain();
        mfFreeRiver();
        mfFreeGeneralHead();
        mfFreeSpecHead();
        // Each initialiser returns 1 on success, so the sum is 5 only when all of them worked.
        // Streams and barriers are not rebuilt, as no case adds to them.
        ASSERT_EQ(mfInitializeWell() + mfInitializeDrain() + mfInitializeRiver() + mfInitializeGeneralHead() +
                      mfInitializeSpecHead(),
                  5);
    }
}

TEST_F(BcDisplay, TheLegendInkFollowsTheBackgroundAndAnEmptyLegendDrawsNothing) {
    for (int background : {1, 0, 3}) {
        backgroundColor = background;
        CanvasRecorder r;
        int y = 300;
        mfDrawBCLegend(10, &y);
        ASSERT_FALSE(r.only("color").empty());
        // Background 1 calls for ink 0; the other two backgrounds tried get ink 1.
        EXPECT_EQ(r.only("color").front().n, background == 1 ? 0 : 1);
    }
    const struct {
        const char* what;
        void (*change)();
    } cases[] = {
        {"no simulation", [] { modflowPresent = 0; }},
        {"nothing shown",
         [] {
             // Hiding three kinds is enough: the others are still flagged as shown but have no
             // cells here, so they are not listed anyway.
             for (DisplayStyle* s : {&mfDisplay.constantHeads, &mfDisplay.streams, &mfDisplay.barrier}) s->display = 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        CanvasRecorder r;
        int y = 300;
        mfDrawBCLegend(10, &y);
        // The caller's position must stay untouched, so an empty legend takes up no room in the
        // column.
        EXPECT_EQ(y, 300);
        EXPECT_TRUE(r.calls.empty());
        std::vector<std::string> measured;
        mfBCLegendTexts([](const char* s, bool, void* v) { static_cast<std::vector<std::string>*>(v)->push_back(s); },
                        &measured);
        EXPECT_TRUE(measured.empty());
        // Undoes the first case; otherwise the second would find an empty legend for the wrong
        // reason.
        modflowPresent = 1;
    }
}

// ---- DXF ----------------------------------------------------------------------------------------

TEST_F(BcDisplay, AnExportWritesOneCircleAtEachSymbolAndNothingForShapeTen) {
    ASSERT_TRUE(mfiAddWellCell(cell(1, 1, 1)));
    ASSERT_TRUE(mfiAddWellCell(cell(2, 1, 1)));
    ASSERT_TRUE(mfiAddDrainCell(cell(3, 1, 2)));
    ASSERT_TRUE(mfiAddRiverCell(cell(1, 3, 1)));
    ASSERT_TRUE(mfiAddStreamCell(cell(2, 4, 1), 1));
    ASSERT_TRUE(mfiAddGeneralHeadCell(cell(4, 5, 3)));
    constantHead(4, 6, 1);
    ASSERT_TRUE(mfiAddSpecHeadCell(cell(3, 3, 2)));
    ASSERT_TRUE(mfiAddSpecHeadCell(cell(3, 4, 2)));
    // Shape 5 is the circle, recorded as an "arc" and exported as a CIRCLE. Changing heads are
    // then moved to shape 10, which draws nothing, so their two cells must be missing: 2 wells and
    // one each of drain, river, stream, general head and constant head make 7.
    for (DisplayStyle* s : {&mfDisplay.wells, &mfDisplay.drains, &mfDisplay.rivers, &mfDisplay.streams,
                            &mfDisplay.generalHeads, &mfDisplay.constantHeads, &mfDisplay.transientHeads})
        s->u.symbol.shape = 5;
    mfDisplay.transientHeads.u.symbol.shape = 10;
    MessageLog log;
    zuvtest::ScratchDir dir;
    const std::string path = dir.file("bcs.dxf");
    {
        // The export asks the canvas's size of the recorder too.
        CanvasRecorder r;
        r.recordSymbols();
        ASSERT_EQ(dxiOpenExport(path.c_str()), 1);
        dxExporting = 1;
        char layer[] = "zuv_3dgrid_bcs";
        dxSetLayerName(layer);
        mfDrawBoundaryConditions();
        // The symbols reach the canvas as well while an export is running.
        EXPECT_EQ(r.count("arc"), 7);
        dxEndExport();
    }
    dxExporting = 0;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string dxf = text.str();
    int circles = 0;
    // The line breaks on both sides restrict the match to a line holding just the word CIRCLE. The
    // layer check that follows asks only that the name occur somewhere after the circle's start.
    for (std::size_t at = dxf.find("\nCIRCLE\n"); at != std::string::npos; at = dxf.find("\nCIRCLE\n", at + 1)) {
        ++circles;
        EXPECT_NE(dxf.find("zuv_3dgrid_bcs", at), std::string::npos);
    }
    EXPECT_EQ(circles, 7);
    // Any message raised during the export fails the test and is shown with its text.
    for (const auto& [kind, message] : MessageLog::entries()) ADD_FAILURE() << message;
}

// ---- Settings ---------------------------------------------------------------------------------

TEST(BcDisplaySettingsRead, SymbolsOutOfRangeTakeTheirDefaultsAndBarrierValuesStandAsRead) {
    // This test runs without the fixture, so it has to save and restore the settings itself.
    const BCDisplaySettings saved = mfDisplay;
    zuvtest::ScratchDir dir;
    const std::string path = dir.file("settings.ini");
    {
        std::ofstream out(path);
        // The symbol values 11 and -2 and the colour 21 are out of range and fall back to 1, 8 and
        // 18, while River Symbol=9 is the highest drawable shape and is kept. The barrier's -5 and
        // 7 are stored unchanged.
        out << "[MODFLOW Display Options]\nWell Symbol=11\nWell Symbol Size=-2\nDrain Symbol Color=21\n"
               "River Symbol=9\nBarrier Width=-5\nBarrier Style=7\nLayer Contour Value=9\n";
    }
    // Set to something other than the expected 1, to prove that reading the file resets the stress
    // period although no key for it is present.
    mfDisplay.layerContourPeriod = 4;
    mfReadDisplayOptions(path.c_str());
    // The table copies the settings when it is initialised, so it has to stand after the read. Its
    // last two rows have no key in the file and show the defaults: dry cells on, symbol legend
    // off.
    const struct {
        const char* key;
        int read, expected;
    } cases[] = {
        {"Well Symbol", mfDisplay.wells.u.symbol.shape, 1},
        {"Well Symbol Size", mfDisplay.wells.u.symbol.size, 8},
        {"Drain Symbol Color", mfDisplay.drains.color, 18},
        {"River Symbol", mfDisplay.rivers.u.symbol.shape, 9},
        {"Barrier Width", mfDisplay.barrier.u.line.width, -5},
        {"Barrier Style", mfDisplay.barrier.u.line.style, 7},
        {"Layer Contour Value", mfDisplay.layerContourArray, 0},
        {"the stress period", mfDisplay.layerContourPeriod, 1},
        {"Display Dry Cells", mfDisplay.dryCells.display, 1},
        {"Display Symbol Legend", mfDisplay.showSymbolLegend, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.read, c.expected) << c.key;
    mfDisplay = saved;
}
