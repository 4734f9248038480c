// Cell flow vectors from face flows, worked by hand on a 3-row, 4-column,
// 2-layer grid with one inactive cell, under each sign of the axis codes
// and a rotated grid.
#include <vector>

#include "results_fixture.h"

namespace {

struct Cell {
    int i, j, k;
};

struct Case {
    const char* label;
    int codeI, codeJ, codeK;
    double angle;
    // Expected world vectors of cells (2,3,1), (2,4,2), (3,2,1), (2,2,1).
    double want[4][3];
};

// Face flows by cell id: front id, right 10 id, lower 100 id. Cell (2,2,1),
// id 6, is inactive.
// Inside the grid a component is the mean of the cell's two faces.
//  (2,3,1) id 7: rows c=2 with (1,3,1) active: (7 + 3) / 2 = 5; columns
//    c=3 after the inactive cell: 70 alone; layers c=1: 700.
//  (2,4,2) id 20: rows (20 + 16) / 2 = 18; columns c=n: the previous
//    cell's 190; layers c=n: the previous cell's 800.
//  (3,2,1) id 10: rows c=n after the inactive cell: 0; columns
//    (100 + 90) / 2 = 95; layers 1000.
const double kCos30 = 0.86602540378443865, kSin30 = 0.5;
const Case kCases[] = {
    {"rows -y, columns +x, layers -z", -2, 1, -3, 0,
     {{70, -5, -700}, {190, -18, -800}, {95, 0, -1000}, {0, 0, 0}}},
    {"rows +y, columns -x, layers +z", 2, -1, 3, 0,
     {{-70, 5, 700}, {-190, 18, 800}, {-95, 0, 1000}, {0, 0, 0}}},
    {"rows +x, columns +y, turned 30 degrees", 1, 2, 3, 30,
     {{5 * kCos30 - 70 * kSin30, 5 * kSin30 + 70 * kCos30, 700},
      {18 * kCos30 - 190 * kSin30, 18 * kSin30 + 190 * kCos30, 800},
      {-95 * kSin30, 95 * kCos30, 1000},
      {0, 0, 0}}},
};

class FlowVectors : public ResultGrid {};

TEST_F(FlowVectors, HandWorkedVectors) {
    const Cell cells[] = {{2, 3, 1}, {2, 4, 2}, {3, 2, 1}, {2, 2, 1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        build(3, 4, 2, c.codeI, c.codeJ, c.codeK, c.angle);
        gdGet3DGridCell(2, 2, 1)->active = 0;
        std::vector<float> front(24), right(24), lower(24), vectors(72, -1.0f);
        for (int id = 1; id <= 24; ++id) {
            front[id - 1] = static_cast<float>(id);
            right[id - 1] = 10.0f * id;
            lower[id - 1] = 100.0f * id;
        }
        mfiComputeCellFlowVectors(vectors.data(), front.data(), right.data(), lower.data(), 24);
        for (int n = 0; n < 4; ++n) {
            const GridCell* cell = gdGet3DGridCell(cells[n].i, cells[n].j, cells[n].k);
            const float* v = vectors.data() + 3 * (cell->id - 1);
            SCOPED_TRACE(n);
            EXPECT_NEAR(v[0], c.want[n][0], 1e-3);
            EXPECT_NEAR(v[1], c.want[n][1], 1e-3);
            EXPECT_NEAR(v[2], c.want[n][2], 1e-3);
        }
        grid_.reset();
    }
}

// A steady flow of q through every face of a row of cells: each arrow,
// at the edges and inside, shows q (a sum of two faces once drew 2q).
TEST_F(FlowVectors, UniformFlowGivesEqualArrowsInsideAndAtTheEdges) {
    build(1, 5, 1);
    const float q = 7.5f;
    std::vector<float> front(5, 0.0f), right(5, q), lower(5, 0.0f), vectors(15, -1.0f);
    mfiComputeCellFlowVectors(vectors.data(), front.data(), right.data(), lower.data(), 5);
    for (int j = 1; j <= 5; ++j) {
        const float* v = vectors.data() + 3 * (gdGet3DGridCell(1, j, 1)->id - 1);
        EXPECT_FLOAT_EQ(v[0], q) << "column " << j;
        EXPECT_FLOAT_EQ(v[1], 0.0f) << "column " << j;
    }
}

TEST_F(FlowVectors, ADirectionOfOneCellGivesNoComponent) {
    build(1, 1, 1);
    const float front[1] = {3}, right[1] = {4}, lower[1] = {5};
    float v[3] = {9, 9, 9};
    mfiComputeCellFlowVectors(v, front, right, lower, 1);
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_EQ(v[1], 0.0f);
    EXPECT_EQ(v[2], 0.0f);
}

}  // namespace
