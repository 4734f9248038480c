// The layer contour information of a small uneven, rotated grid with an
// L-shaped active region and scattered inactive cells, in every orientation,
// Speed and Quality, whole grid and ortho slice, held against values kept
// from a plain cell-by-cell computation. The fast paths must not change a
// single value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "contour_fixture.h"
#include "display_fixture.h"

namespace {

struct RefCase {
    const char* name;
    int orientation;  // layer display option, or with ortho the slice direction
    int optimize;
    int ortho;        // 0 whole grid, else the ortho direction (1 K, 3 J, 2 I)
    int slice;
    int all;          // every cell has a value; else only the cells with face flags
};

const RefCase kCases[] = {
    {"K speed", 2, 0, 0, 0, 1},         {"J speed", 1, 0, 0, 0, 1},         {"I speed", 0, 0, 0, 0, 1},
    {"K quality", 2, 1, 0, 0, 1},       {"J quality", 1, 1, 0, 0, 1},       {"I quality", 0, 1, 0, 0, 1},
    {"K corners only", 2, 2, 0, 0, 1},  {"K speed flagged", 2, 0, 0, 0, 0}, {"K quality flagged", 2, 1, 0, 0, 0},
    {"ortho K speed", 2, 0, 1, 2, 1},   {"ortho J quality", 1, 1, 3, 3, 1}, {"ortho I quality", 0, 1, 2, 4, 1},
    {"ortho I speed", 0, 0, 2, 2, 1},
};

#include "layer_info_reference.inc"
#include "ui/grid/display/grid_contours_ui.h"

class LayerInfoReference : public ::testing::Test {
protected:
    gridcont::SavedState saved;
};

// Every case of the table on the grid built, against its kept values.
void checkCases(const RefValues* reference, std::size_t count) {
    // Layer 1: an L (the corner block of two by two cells off); layer 2: two
    // scattered inactive cells.
    auto cell = [](int i, int j, int k) {
        return gd3DGrid.cells[gdGet3DGridCellId(i, j, k, gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK) - 1];
    };
    for (auto [i, j] : {std::pair{3, 2}, {4, 2}, {3, 3}, {4, 3}}) cell(i, j, 1)->active = 0;
    cell(2, 2, 2)->active = 0;
    cell(4, 1, 2)->active = 0;
    // Only some cells carry face flags, for the computations that count those alone.
    for (int id = 1; id <= 24; ++id) gd3DGrid.cells[id - 1]->faceFlags = id % 3 != 0 ? 1 : 0;
    const std::vector<float> v = gridcont::centreValues3D(
        [](double x, double y, double z) { return std::sin(0.3 * x) * std::cos(0.2 * y) + 0.05 * z * z; });
    const bool print = std::getenv("ZUV_PRINT_LAYER_REFERENCE") != nullptr;
    ASSERT_EQ(std::size(kCases), count);
    for (std::size_t q = 0; q < std::size(kCases); ++q) {
        const RefCase& c = kCases[q];
        orthoMode = c.ortho != 0;
        orthoDirection = c.ortho;
        orthoSlice = c.slice;
        grid3DDisplay.layerDisplayOption = c.orientation;
        grid3DDisplay.layerOptimizeOption = c.optimize;
        contourOptions.intervalOption = 2;
        gdAllocGridDisplayArrays(4, 3, 2, 1);
        gdiGenerateLayerContourInfo(v.data(), static_cast<BYTE>(c.all));
        ASSERT_EQ(gdLayerContourInfo.isCurrent, 1) << c.name;
        const LayerContourInfo& info = gdLayerContourInfo;
        if (print) {
            std::printf("    {// %s\n     {", c.name);
            for (float n : info.nodeValues) std::printf("%#.9gf, ", n);
            std::printf("},\n     {");
            for (float m : info.midsideValues) std::printf("%#.9gf, ", m);
            std::printf("}},\n");
            continue;
        }
        const RefValues& r = reference[q];
        ASSERT_EQ(info.nodeValues.size(), r.nodes.size()) << c.name;
        ASSERT_EQ(info.midsideValues.size(), r.sides.size()) << c.name;
        for (std::size_t e = 0; e < r.nodes.size(); ++e)
            EXPECT_FLOAT_EQ(info.nodeValues[e], r.nodes[e]) << c.name << " node entry " << e;
        for (std::size_t e = 0; e < r.sides.size(); ++e)
            EXPECT_FLOAT_EQ(info.midsideValues[e], r.sides[e]) << c.name << " side entry " << e;
    }
}

TEST_F(LayerInfoReference, EveryNodeAndSideAsComputedCellByCell) {
    // Uneven lines, turned 30 degrees about an offset origin.
    BuiltGrid g(true, 1, 2, 3, {0, 3, 10, 12, 20}, {0, 5, 6, 14}, {0, 4, 9}, 100, -50, 7, 30, 1);
    checkCases(kReference, std::size(kReference));
}

TEST_F(LayerInfoReference, EveryNodeAndSideOfAGridWithReversedAndExchangedAxes) {
    // I runs down x, J up z and K up y; turned the other way.
    BuiltGrid g(true, -1, 3, 2, {0, 3, 10, 12, 20}, {0, 6, 14}, {0, 5, 6, 14}, -20, 40, 3, -20, 1);
    checkCases(kReferenceExchanged, std::size(kReferenceExchanged));
}

}  // namespace
