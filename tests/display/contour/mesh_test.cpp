// Mesh contouring: elements as triangles and fans, and whole meshes of 3-
// and 6-node triangles and 4- and 8-node parallelograms under a linear field.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>

#include "contour_fixture.h"
#include "random_surfaces.h"
#include "data/mesh/mesh.h"
#include "ui/display/contour/contour_ui.h"

namespace {

// Over the 1000 x 1000 square this runs from 0.3 at the origin to 14.3 at the far corner, so the
// whole-number levels inside are 1 to 14. Being linear, it is reproduced by interpolation in every
// element type, apart from the rounding of node values to float.
double field(double x, double y) { return 0.01 * x + 0.004 * y + 0.3; }

using TestMesh = HandMesh;

// In the square the value 5 lies along x = 50, which passes through the centre. The bottom and top
// fan triangles each give a line from their edge to the centre, and the left and right ones touch
// the value just at the centre, which makes four.
TEST(MeshContours, ElementsByNodeCount) {
    struct Case {
        const char* name;
        int nodes;
        int segments;  // non-empty segments at value 5 with interval 5 over 0..10
    } cases[] = {{"4-node square 0 10 10 0: one segment or point per fan triangle", 4, 4},
                 {"5 nodes draw nothing", 5, 0}};
    for (const Case& c : cases) {
        ContourScene scene;
        TestMesh mesh;
        contourOptions.intervalOption = 1;
        contourOptions.contourInterval = 5;
        mcInitContourIntervals(0, 10);
        Element* e = c.nodes == 4 ? mesh.element({mesh.node(0, 0, 0), mesh.node(100, 0, 10), mesh.node(100, 100, 10),
                                                  mesh.node(0, 100, 0)})
                                  : mesh.element({mesh.node(0, 0, 0), mesh.node(100, 0, 10), mesh.node(100, 100, 10),
                                                  mesh.node(50, 150, 5), mesh.node(0, 100, 0)});
        mcContourElement(e, 18);
        int at5 = 0;
        // Both ends must lie on x = 50. A segment shrunk to a point there passes too, so points
        // are counted along with lines.
        for (const RecordedSegment& s : scene.segments)
            if (std::fabs(s.a.x - 50) < 1e-6 && std::fabs(s.b.x - 50) < 1e-6) ++at5;
        EXPECT_EQ(at5, c.segments) << c.name;
    }
}

TEST(MeshContours, AFlatMeshDrawsNothingInAnyMethod) {
    for (int method : {0, 1, 2}) {
        ContourScene scene;
        TestMesh mesh;
        mesh.element({mesh.node(0, 0, 3), mesh.node(100, 0, 3), mesh.node(0, 100, 3)});
        contourOptions.contouringMethod = method;
        mcInitContourIntervals(3, 3);
        // Starts at 1 so that the check below proves the call resets it, even when there is
        // nothing to draw.
        BYTE interrupted = 1;
        mcDisplayAllMeshContours(&mesh.list, &interrupted, 0);
        EXPECT_FALSE(interrupted);
        EXPECT_TRUE(scene.segments.empty() && scene.polygons.empty()) << method;
    }
}

// A 1000 x 1000 square in cells of 250: 3-node triangles in the first row,
// 6-node triangles (midside nodes at midpoints) in the second, 4-node
// squares in the third, 8-node squares in the fourth. Conforming: the
// second row as the first and the fourth as the third, so that neighbours
// share whole edges.
void buildMixedMesh(TestMesh& m, bool conforming = false) {
    const double h = 250;
    std::map<std::pair<int, int>, MeshNode*> at;  // by half-cell index
    // Even indices are cell corners and odd ones midpoints, 125 apart. A node is made on first use
    // and shared afterwards, so that neighbouring elements refer to the same node and not to two
    // at one spot.
    auto n = [&](int i, int j) {
        auto& slot = at[{i, j}];
        if (!slot) slot = m.node(i * h / 2, j * h / 2, field(i * h / 2, j * h / 2));
        return slot;
    };
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            const int i = col * 2, j = row * 2;
            // Clearing the lowest bit maps row 1 to 0 and row 3 to 2, so the conforming mesh has
            // just 3-node triangles and 4-node squares.
            switch (conforming ? row & ~1 : row) {
                case 0:
                    m.element({n(i, j), n(i + 2, j), n(i + 2, j + 2)});
                    m.element({n(i, j), n(i + 2, j + 2), n(i, j + 2)});
                    break;
                case 1:
                    // Corners and midside nodes alternate around the element, counterclockwise.
                    // The centre node (i + 1, j + 1) is the midpoint of the diagonal and belongs
                    // to both triangles.
                    m.element({n(i, j), n(i + 1, j), n(i + 2, j), n(i + 2, j + 1), n(i + 2, j + 2), n(i + 1, j + 1)});
                    m.element({n(i, j), n(i + 1, j + 1), n(i + 2, j + 2), n(i + 1, j + 2), n(i, j + 2), n(i, j + 1)});
                    break;
                case 2:
                    m.element({n(i, j), n(i + 2, j), n(i + 2, j + 2), n(i, j + 2)});
                    break;
                default:
                    m.element({n(i, j), n(i + 1, j), n(i + 2, j), n(i + 2, j + 1), n(i + 2, j + 2), n(i + 1, j + 2),
                               n(i, j + 2), n(i, j + 1)});
            }
        }
}

// Method 0 gives lines, checked by position and length, and method 1 gives bands, checked by area.
// The mesh is not conforming, yet the linear field has the same values on both sides of an edge,
// so the results should still fit together.
TEST(MeshContours, LinesAndBandsOfALinearFieldOverMixedElements) {
    for (int method : {0, 1}) {
        ContourScene scene;
        TestMesh mesh;
        buildMixedMesh(mesh);
        contourOptions.intervalOption = 1;
        contourOptions.contourInterval = 1;
        contourOptions.contouringMethod = method;
        mcInitContourIntervals(0.3, 14.3);
        BYTE interrupted = 0;
        mcDisplayAllMeshContours(&mesh.list, &interrupted, 0);
        if (method == 0) {
            // Pieces are summed by level, since one contour arrives as many segments. Level 5 goes
            // from x = 470 at y = 0 to x = 70 at y = 1000, a length of about 1077.
            std::map<long, double> lengths;
            for (const RecordedSegment& s : scene.segments) {
                // The level is taken from the first end, so the check on the second end also shows
                // that a segment does not pass from one level to another.
                const double level = std::round(field(s.a.x, s.a.y));
                EXPECT_NEAR(field(s.a.x, s.a.y), level, 1e-5);
                EXPECT_NEAR(field(s.b.x, s.b.y), level, 1e-5);
                lengths[long(level)] += std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
            }
            // Level c runs from y = 0 to 1000 where x = (c - 0.3 - 0.004 y) / 0.01 stays inside.
            EXPECT_NEAR(lengths[5], std::hypot(400, 1000), 0.5);
        } else {
            // The bands should tile the square, so their areas add up to 1000 x 1000; a gap or an
            // overlap would change the sum.
            double total = 0;
            for (const RecordedPolygon& p : scene.polygons) total += p.area();
            EXPECT_NEAR(total, 1e6, 1e-3);
        }
    }
}

TEST(MeshContours, SplineLabelsAreMadeOnlyOnTheFirstBuild) {
    ContourScene scene;
    TestMesh mesh;
    // Whole shared edges let the pieces of a level join into one string across the mesh, which the
    // label count relies on.
    buildMixedMesh(mesh, true);
    contourOptions.intervalOption = 1;
    contourOptions.contourInterval = 1;
    contourOptions.contouringMethod = 2;
    contourOptions.labelContours = 1;
    contourOptions.labelNth = 1;
    // The spacing is far longer than a string in this mesh, so each string gets a single label.
    // With levels 1 to 14 that makes 14.
    contourOptions.labelSpacing = 1e9;
    mcInitContourIntervals(0.3, 14.3);
    BYTE interrupted = 0;
    mcDisplayAllMeshContours(&mesh.list, &interrupted, 0);
    EXPECT_TRUE(mesh.list.labelsExist);
    int count = 0;
    for (const ContourLabel* l = static_cast<ContourLabel*>(mesh.list.contourLabels); l; l = l->next) {
        EXPECT_NEAR(field(l->x, l->y), l->value, 1e-4);
        ++count;
    }
    EXPECT_EQ(count, 14);  // one open string per level
    // The second build repeats the set-up and display with labelsExist already set; a further
    // round of labels would raise the count above 14.
    mcInitContourIntervals(0.3, 14.3);
    mcDisplayAllMeshContours(&mesh.list, &interrupted, 0);
    int again = 0;
    for (const ContourLabel* l = static_cast<ContourLabel*>(mesh.list.contourLabels); l; l = l->next) ++again;
    EXPECT_EQ(again, count);
}

}  // namespace

namespace {

TEST(MeshContourLabels, PlacedOnTheMeshAndRemovedWithTheirBox) {
    ContourScene scene;
    TestMesh mesh;
    buildMixedMesh(mesh, true);
    // These are the limits of field over the mesh, given through the scene because this test makes
    // no mcInitContourIntervals call itself.
    scene.dataMin = 0.3;
    scene.dataMax = 14.3;
    contourOptions.intervalOption = 1;
    contourOptions.contourInterval = 1;
    // This global outlives the test, so it is cleared before use and again at the end, while the
    // mesh still exists, to keep a value from one mesh out of work on another.
    meLastHitSubTriangle = SubTriangle{};
    // Converting to whole pixels shifts the point slightly. The field there is 4.2 + 2.44 + 0.3 =
    // 6.94, near enough to 7 for the shift not to change the closest contour.
    const int px = int(vwWorldToScreenX(420)), py = int(vwWorldToScreenY(610));
    mcPlaceMeshContourLabel(&mesh.list, InputPoint{px, py});
    const ContourLabel* l = static_cast<ContourLabel*>(mesh.list.contourLabels);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->value, std::round(field(420, 610)));  // the closest contour: 7
    EXPECT_EQ(scene.texts.size(), 1u);
    // Deleting at the pixel used for placing works because the label's box covers that point, even
    // though the label belongs to contour 7 and the point has 6.94.
    mcDeleteMeshContourLabel(&mesh.list, px, py);
    EXPECT_EQ(mesh.list.contourLabels, nullptr);
    mcPlaceMeshContourLabel(&mesh.list, InputPoint{int(vwWorldToScreenX(2000)), py});  // off the mesh
    EXPECT_EQ(mesh.list.contourLabels, nullptr);
    meLastHitSubTriangle = SubTriangle{};
}

}  // namespace
