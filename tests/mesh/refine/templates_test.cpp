// The template tables: rotations are rotations of their kind, and every 2D
// template tiles its parent in positive order.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "work/mesh/refine/refine_templates.h"

namespace {

using Faces = std::vector<std::vector<int>>;

// The faces as the mesh records number them.
const Faces kTet{{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}};
const Faces kPyr{{0, 3, 2, 1}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
const Faces kWedge{{0, 2, 1}, {3, 4, 5}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}};
const Faces kHex{{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};

// Some face read through p, in the same cyclic order, for every face.
template <class Rotations>
void expectRotations(const Rotations& rotations, const Faces& faces, std::size_t count) {
    // A set drops repeats, so a table in which one rotation stands twice in place of another comes
    // out short of count.
    std::set<std::vector<int>> distinct;
    for (const auto& p : rotations) {
        distinct.insert(std::vector<int>(p.begin(), p.end()));
        // For the pyramid and p = 1 2 3 0 4, the side 0 1 4 reads 1 2 4, which is listed. A mirror
        // image fails: swapping corners 0 and 1 of the tetrahedron turns 1 2 3 into 0 2 3, while
        // the list has 0 3 2.
        for (const auto& f : faces) {
            std::vector<int> mapped;
            for (int c : f) mapped.push_back(p[static_cast<std::size_t>(c)]);
            bool found = false;
            for (const auto& g : faces) {
                if (g.size() != mapped.size()) continue;
                std::vector<int> r = g;
                // The cyclic starts of g are compared in turn, the unturned one first. Testing
                // found in the condition also keeps a match from being overwritten when later
                // faces are tried.
                for (std::size_t s = 0; s < r.size() && !found; ++s) {
                    found = r == mapped;
                    std::rotate(r.begin(), r.begin() + 1, r.end());
                }
            }
            EXPECT_TRUE(found);
        }
    }
    EXPECT_EQ(distinct.size(), count);
    for (std::size_t k = 0; k < rotations[0].size(); ++k) EXPECT_EQ(rotations[0][k], k);
}

TEST(RefineTemplates, RotationTablesHoldEveryRotationOfTheirKind) {
    // The counts follow from the shapes: 4 corners times 3 turns, 4 turns about the pyramid's
    // axis, 3 turns times 2 ends for the wedge, 6 faces times 4 turns for the hexahedron.
    expectRotations(mrt::kTetrahedronRotations, kTet, 12);
    expectRotations(mrt::kPyramidRotations, kPyr, 4);
    expectRotations(mrt::kWedgeRotations, kWedge, 6);
    expectRotations(mrt::kHexahedronRotations, kHex, 24);
    for (const auto& p : mrt::kPyramidRotations) EXPECT_EQ(p[4], 4);
}

// On a unit square (triangle) every template's sub-elements are in
// positive order and their areas add up to the parent's.
TEST(RefineTemplates, TwoDTemplatesTileTheirParentInPositiveOrder) {
    const double square[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const double triangle[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    for (const mrt::TemplateSpec* t :
         {&mrt::kTriangleWhole, &mrt::kQuadWhole, &mrt::kTriangleCase1, &mrt::kQuadCase1, &mrt::kQuadCase2}) {
        SCOPED_TRACE(t->name);
        const bool quad = t->parent == mrt::Kind::Quadrilateral;
        std::vector<std::array<double, 2>> at;
        for (int k = 0; k < mrt::cornerCount(t->parent); ++k) at.push_back({quad ? square[k][0] : triangle[k][0], quad ? square[k][1] : triangle[k][1]});
        std::vector<std::array<double, 2>> point;
        for (const auto& s : t->points) {
            std::array<double, 2> p{0, 0};
            // A count of 0 stands for the mean of all parent corners: on the square n is 4 and the
            // point is (0.5, 0.5). Corners 0 and 1 alone give (0.5, 0).
            const int n = s.count ? s.count : static_cast<int>(at.size());
            for (int i = 0; i < n; ++i)
                for (int a = 0; a < 2; ++a) p[a] += at[s.count ? s.corners[static_cast<std::size_t>(i)] : static_cast<std::size_t>(i)][a] / n;
            point.push_back(p);
        }
        double total = 0;
        for (const auto& sub : t->subs) {
            const int c = mrt::cornerCount(sub.kind);
            double area = 0;
            for (int k = 0; k < c; ++k) {
                auto xy = [&](std::uint8_t r) { return mrt::isPoint(r) ? point[r - mrt::kPoint] : at[r]; };
                const auto p = xy(sub.refs[static_cast<std::size_t>(k)]);
                const auto q = xy(sub.refs[static_cast<std::size_t>((k + 1) % c)]);
                // Shoelace sum, positive for counterclockwise order: the triangle (0, 0), (0.5,
                // 0), (0, 0.5) gives 0.125, a quarter of the parent triangle.
                area += (p[0] * q[1] - q[0] * p[1]) / 2;
            }
            // Tested for each sub-element, since a reversed one could be hidden in the total.
            EXPECT_GT(area, 0.0);
            total += area;
        }
        EXPECT_NEAR(total, quad ? 1.0 : 0.5, 1e-12);
    }
}

}  // namespace
