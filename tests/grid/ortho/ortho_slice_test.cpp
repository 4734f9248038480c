// The ortho slice of the 3D grid: its runs per line and colour, the cells
// that show, and the slice number chosen when the slice axis changes.
#include <set>
#include <tuple>

#include "data/datasets/material.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/ortho/ortho.h"
#include "ui/grid/ortho/ortho_controls.h"
#include "../grid_fixture.h"

namespace {

using SliceRun = std::tuple<int, int, int, int, const Material*>;  // start a, b, end a, b, colour

std::multiset<SliceRun> runs() {
    int count = 0;
    const OrthoRun* r = orOrthoRuns(&count);
    std::multiset<SliceRun> out;
    for (int n = 0; n < count; ++n)
        out.insert({r[n].startA, r[n].startB, r[n].endA, r[n].endB, r[n].cell ? r[n].cell->material : nullptr});
    return out;
}

// A 3 x 2 x 2 cell-centred grid (i along x, j along y, k up z) of one
// material, looked at as its first layer.
struct SliceGrid {
    Material m1{}, m2{};
    BuiltGrid grid{true, 1, 2, 3, {0, 1, 2, 3}, {0, 1, 2}, {0, 1, 2}};
    SliceGrid() {
        for (int n = 0; n < 12; ++n) gd3DGrid.cells[n]->material = &m1;
        orthoMode = 1;
        orthoDirection = 1;
        orthoSlice = 1;
        grid3DDisplay.inactiveCells.display = 0;
        orForgetSliceNumbers();
    }
    ~SliceGrid() {
        orFreeOrthoSliceBuffer();
        oriFreeMaterialList();
        orthoMode = 0;
    }
};

}  // namespace

TEST(OrthoSlice, OneMaterialGivesOneRunPerLine) {
    SliceGrid s;
    orBuildOrthoSlice();
    const std::multiset<SliceRun> expected = {
        {1, 1, 1, 3, &s.m1}, {2, 1, 2, 3, &s.m1}, {3, 1, 3, 3, &s.m1}, {4, 1, 4, 3, &s.m1},
        {1, 1, 4, 1, &s.m1}, {1, 2, 4, 2, &s.m1}, {1, 3, 4, 3, &s.m1},
    };
    EXPECT_EQ(runs(), expected);
    EXPECT_EQ(gd3DGridDisplayValid, 1);
}

TEST(OrthoSlice, ASecondMaterialSplitsTheLinesItColours) {
    SliceGrid s;
    s.grid.cell(2, 1, 1)->material = &s.m2;
    orBuildOrthoSlice();
    const std::multiset<SliceRun> expected = {
        {1, 1, 1, 3, &s.m1},
        {2, 1, 2, 2, &s.m2}, {2, 2, 2, 3, &s.m1},
        {3, 1, 3, 3, &s.m1}, {4, 1, 4, 3, &s.m1},
        {1, 1, 2, 1, &s.m1}, {2, 1, 3, 1, &s.m2}, {3, 1, 4, 1, &s.m1},
        // The key of a line is the cell after it: line j = 2 takes row 2's.
        {1, 2, 4, 2, &s.m1},
        {1, 3, 4, 3, &s.m1},
    };
    EXPECT_EQ(runs(), expected);
}

TEST(OrthoSlice, InactiveCellsHiddenOrShownInTheirColour) {
    // Cell (3, 2) of the corner inactive.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        SliceGrid s;
        s.grid.cell(3, 2, 1)->active = 0;
        grid3DDisplay.inactiveCells.display = shown ? 1 : 0;
        orBuildOrthoSlice();
        std::multiset<SliceRun> expected;
        if (!shown) {
            // The corner's outer lines go; its inner lines keep the
            // neighbours' colour.
            expected = {{1, 1, 1, 3, &s.m1}, {2, 1, 2, 3, &s.m1}, {3, 1, 3, 3, &s.m1}, {4, 1, 4, 2, &s.m1},
                        {1, 1, 4, 1, &s.m1}, {1, 2, 4, 2, &s.m1}, {1, 3, 3, 3, &s.m1}};
        } else {
            expected = {{1, 1, 1, 3, &s.m1}, {2, 1, 2, 3, &s.m1}, {3, 1, 3, 2, &s.m1}, {3, 2, 3, 3, nullptr},
                        {4, 1, 4, 2, &s.m1}, {4, 2, 4, 3, nullptr}, {1, 1, 4, 1, &s.m1},
                        {1, 2, 3, 2, &s.m1}, {3, 2, 4, 2, nullptr}, {1, 3, 3, 3, &s.m1}, {3, 3, 4, 3, nullptr}};
        }
        EXPECT_EQ(runs(), expected);
    }
}

TEST(OrthoSlice, TheNewAxisStartsAtTheSelectionOrItsRememberedSlice) {
    SliceGrid s;
    // No selection: the first time 1; later the number last used there.
    orthoDirection = 2;
    EXPECT_EQ(oriChooseSliceNumber(1), 1);
    orthoSlice = 3;
    orthoDirection = 1;
    EXPECT_EQ(oriChooseSliceNumber(2), 1);
    orthoSlice = 2;
    orthoDirection = 2;
    EXPECT_EQ(oriChooseSliceNumber(1), 3);
    // A selected cell in row 2 (and none in row 1) wins.
    s.grid.cell(2, 1, 2)->selected = 1;
    EXPECT_EQ(oriChooseSliceNumber(1), 2);
    // Without an active cell the slice is 1.
    s.grid.cell(2, 1, 2)->selected = 0;
    for (int n = 0; n < 12; ++n) gd3DGrid.cells[n]->active = 0;
    EXPECT_EQ(oriChooseSliceNumber(1), 1);
}

TEST(OrthoSlice, ExtentsCoverTheSlab) {
    SliceGrid s;
    orthoSlice = 2;
    grid3DDisplay.displayCells = 1;
    orBuildOrthoSlice();
    double lo[3], hi[3];
    ASSERT_TRUE(orGetOrthoSliceExtents(&lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]));
    EXPECT_EQ((std::vector<double>{lo[0], lo[1], lo[2]}), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ((std::vector<double>{hi[0], hi[1], hi[2]}), (std::vector<double>{3, 2, 2}));
}
