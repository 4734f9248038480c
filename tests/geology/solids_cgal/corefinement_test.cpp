// Spheres and boxes in random poses: the volume and area of every set
// operation equal those of an independent exact corefinement of the same
// operands.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "../solids/disc_tin.h"
#include "corefinement/corefinement.h"
#include "work/geology/solids/setops.h"
#include "data/geology/solids/solid.h"
#include "foundation/trilist.h"
#include "work/geology/solids/builders.h"
#include "ui/geology/solids/builder_commands.h"
#include "data/tin/tin.h"

namespace {

// Operands are built as plain point and triangle arrays, placed by a Pose, and copied into a
// TriList by listOf. For each pair and operation, zuvCorefine gives the reference volume and area,
// and sgPerformOperation must match them to a relative 1e-9. One test draws its shapes from a
// seeded generator, the other uses fixed shapes with many corners. Both are skipped when the
// reference library is absent, since there is then nothing to compare with.
struct Shape {
    std::vector<Mpoint3> points;
    std::vector<std::array<int, 4>> triangles;  // corners and kind
};

// Random rotation (axis and angle) and shift.
struct Pose {
    // The matrix is stored by rows and applied before the shift t, so t is where the shape's own
    // origin ends up.
    double m[3][3];
    double t[3];
    Mpoint3 apply(const Mpoint3& p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t[0],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t[1],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t[2]};
    }
};

// The axis, the angle and the shift come from one generator in this order. An extra draw here
// would change every shape that follows it. Each shift component stays within reach of zero.
Pose randomPose(std::mt19937& random, double reach) {
    std::uniform_real_distribution<double> u(-1, 1), angle(0, 2 * M_PI), shift(-reach, reach);
    double a[3] = {u(random), u(random), u(random)};
    // The small term keeps the division defined if all three draws are zero, and shortens any
    // ordinary axis by a negligible amount.
    const double len = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) + 1e-12;
    for (double& c : a) c /= len;
    const double th = angle(random), c = std::cos(th), s = std::sin(th);
    Pose p;
    const double x = a[0], y = a[1], z = a[2];
    // This is the rotation by th about the unit axis (x, y, z). For the axis (0, 0, 1) and 90
    // degrees the rows are (0, -1, 0), (1, 0, 0), (0, 0, 1), which take (1, 0, 0) to (0, 1, 0).
    const double m[3][3] = {{c + x * x * (1 - c), x * y * (1 - c) - z * s, x * z * (1 - c) + y * s},
                            {y * x * (1 - c) + z * s, c + y * y * (1 - c), y * z * (1 - c) - x * s},
                            {z * x * (1 - c) - y * s, z * y * (1 - c) + x * s, c + z * z * (1 - c)}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) p.m[i][j] = m[i][j];
    for (double& v : p.t) v = shift(random);
    return p;
}

Shape boxShape(double sx, double sy, double sz, const Pose& pose) {
    Shape s;
    // The bits of i choose the corner: 1 for x, 2 for y, 4 for z. Corner 5 is therefore high in x
    // and z and low in y. The box is centred on the origin before the pose, so the shift becomes
    // its centre.
    for (int i = 0; i < 8; ++i)
        s.points.push_back(pose.apply({(i & 1) ? sx / 2 : -sx / 2, (i & 2) ? sy / 2 : -sy / 2, (i & 4) ? sz / 2 : -sz / 2}));
    // Each row runs counter-clockwise seen from outside. The first, 0, 2, 3, 1, is the low z face,
    // and its normal points down.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        // Both triangles end on the diagonal between f[0] and f[2], one running each way. Kind 1
        // marks that last edge as free, so starting the second triangle at f[1] or f[3] would free
        // a real box edge instead.
        s.triangles.push_back({f[0], f[1], f[2], 1});
        s.triangles.push_back({f[2], f[3], f[0], 1});
    }
    return s;
}

// A sphere from the faces of a cube projected onto it: every edge
// constrained, as the primitive's are.
Shape sphereShape(double radius, int cells, const Pose& pose) {
    Shape s;
    auto index = [&](const Mpoint3& p) {
        for (std::size_t i = 0; i < s.points.size(); ++i)
            if (std::fabs(s.points[i].x - p.x) + std::fabs(s.points[i].y - p.y) + std::fabs(s.points[i].z - p.z) < 1e-12)
                return static_cast<int>(i);
        s.points.push_back(p);
        return static_cast<int>(s.points.size() - 1);
    };
    // Face axes: normal, u, v with normal = u x v.
    const int frames[6][3][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                 {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                 {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    // Unit positions before the pose, kept in step with s.points: both grow together, so an index
    // found here is also the index of the placed point.
    std::vector<Mpoint3> local;
    for (const auto& f : frames) {
        std::vector<std::vector<int>> grid(cells + 1, std::vector<int>(cells + 1));
        for (int i = 0; i <= cells; ++i)
            for (int j = 0; j <= cells; ++j) {
                // The parameters run from -1 to 1 across the face; with 4 cells they are -1, -0.5,
                // 0, 0.5 and 1.
                const double a = -1 + 2.0 * i / cells, b = -1 + 2.0 * j / cells;
                double c[3];
                for (int k = 0; k < 3; ++k) c[k] = f[0][k] + a * f[1][k] + b * f[2][k];
                const double len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
                // Corners shared by faces are found by their exact unit position.
                const Mpoint3 unit = {c[0] / len, c[1] / len, c[2] / len};
                // Neighbouring cube faces reach the same edge point by different routes, so a
                // match within 1e-12 reuses its index. Without this the faces would not share
                // vertices and the surface would be open along the cube's edges. With 4 cells the
                // 150 grid entries reduce to 98 points.
                int found = -1;
                for (std::size_t q = 0; q < local.size(); ++q)
                    if (std::fabs(local[q].x - unit.x) + std::fabs(local[q].y - unit.y) + std::fabs(local[q].z - unit.z) < 1e-12)
                        found = static_cast<int>(q);
                if (found < 0) {
                    local.push_back(unit);
                    s.points.push_back(pose.apply({unit.x * radius, unit.y * radius, unit.z * radius}));
                    found = static_cast<int>(local.size() - 1);
                }
                grid[i][j] = found;
            }
        for (int i = 0; i < cells; ++i)
            for (int j = 0; j < cells; ++j) {
                // Going along u and then v turns counter-clockwise about the outward normal. Kind
                // 0 keeps the diagonal, because the four projected corners of a cell do not in
                // general lie in one plane.
                s.triangles.push_back({grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], 0});
                s.triangles.push_back({grid[i][j], grid[i + 1][j + 1], grid[i][j + 1], 0});
            }
    }
    (void)index;
    return s;
}

// The caller owns the result and releases it with soFreeTriList. calloc leaves the triangle fields
// not set here at zero.
TriList* listOf(const Shape& s) {
    TriList* l = soInitTriList();
    l->nverts = static_cast<int>(s.points.size());
    l->ntris = static_cast<int>(s.triangles.size());
    l->verts = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * s.points.size()));
    l->tris = static_cast<TriListTriangle*>(std::calloc(s.triangles.size(), sizeof(TriListTriangle)));
    for (std::size_t i = 0; i < s.points.size(); ++i) l->verts[i] = s.points[i];
    for (std::size_t i = 0; i < s.triangles.size(); ++i) {
        for (int k = 0; k < 3; ++k) l->tris[i].vertex[k] = s.triangles[i][k];
        l->tris[i].kind = s.triangles[i][3];
    }
    return l;
}

TEST(Corefinement, SpheresAndBoxesInRandomPoses) {
    if (!zuvHaveCorefinement()) GTEST_SKIP() << "no corefinement library installed";
    std::mt19937 random(11);
    std::uniform_real_distribution<double> size(0.8, 2.0);
    int compared = 0;
    for (int round = 0; round < 6; ++round) {
        const Pose pa = randomPose(random, 0.3), pb = randomPose(random, 0.9);
        // The two remainders give every pairing within six rounds: sphere and box in round 0, box
        // and sphere in 1 and 5, two spheres in 2 and 4, two boxes in 3.
        const Shape a = round % 2 == 0 ? sphereShape(size(random), 4, pa) : boxShape(size(random), size(random), size(random), pa);
        const Shape b = round % 3 == 0 ? boxShape(size(random), size(random), size(random), pb) : sphereShape(size(random), 3, pb);
        TriList* la = listOf(a);
        TriList* lb = listOf(b);
        // The same two lists serve all three operations, so an operation must leave its operands
        // unchanged.
        for (int operation : {sgUnion, sgIntersection, sgDifference}) {
            const std::string what = "round " + std::to_string(round) + " operation " + std::to_string(operation);
            const CorefinementResult exact = zuvCorefine(la, lb, operation);
            ASSERT_TRUE(exact.ok) << what;
            const double volume = exact.volume, area = exact.area;
            TriList* result = soInitTriList();
            const int answer = sgPerformOperation(la, lb, operation, result);
            // An empty result, such as the intersection of operands that do not meet, is reported
            // by the answer 1 and has no measures to compare.
            if (exact.faces == 0) {
                EXPECT_EQ(answer, 1) << what;
            } else {
                ASSERT_EQ(answer, 0) << what;
                ++compared;
                EXPECT_NEAR(soComputeVolume(result), volume, 1e-9 * std::fabs(volume)) << what;
                EXPECT_NEAR(soComputeSurfaceArea(result), area, 1e-9 * area) << what;
            }
            soFreeTriList(&result);
        }
        soFreeTriList(&la);
        soFreeTriList(&lb);
    }
    // Of the 18 operations at least 12 must give a solid, so the test cannot pass on empty results
    // alone.
    EXPECT_GE(compared, 12);
}

// A flat TIN over a disc of many rim points, extruded to a base, and a
// digitised-circle prism: operands whose caps turn by less than a degree
// at each corner, against boxes, compared with the exact corefinement.
Solid* extrudedDisc(int rim, double radius, double top, double base) {
    return spiExtrudeTin(solidtest::discTin(rim, radius, top, "disc", 16), base, 1);
}

TEST(Corefinement, ManyCorneredCapsAgainstBoxes) {
    if (!zuvHaveCorefinement()) GTEST_SKIP() << "no corefinement library installed";
    Solid* disc = extrudedDisc(400, 100, 100, 0);
    ASSERT_NE(disc, nullptr);
    std::vector<double> circle;
    // The coordinates are stored as x, y pairs, 600 numbers for the 300 points passed below. The
    // first point is not repeated at the end, and the outline turns 1.2 degrees at each corner.
    for (int k = 0; k < 300; ++k) circle.insert(circle.end(), {60 * std::cos(2 * M_PI * k / 300), 60 * std::sin(2 * M_PI * k / 300)});
    TriList* prism = spiMakePrismTriList(circle.data(), 300, 20, 180);
    ASSERT_NE(prism, nullptr);
    // An unturned cube from -50 to 50 in x and y and from 50 to 150 in z. Its vertical edges are
    // about 70.7 from the axis, inside the disc's radius of 100 but outside the prism's 60, while
    // its sides at 50 cut the prism.
    TriList* box = listOf(boxShape(100, 100, 100, Pose{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 100}}));
    struct Case {
        const char* name;
        const TriList* a;
        const TriList* b;
    };
    // The box and the disc appear in both orders because the difference depends on which operand
    // comes first.
    const Case cases[] = {{"box and disc TIN", box, disc->trilist},
                          {"disc TIN and box", disc->trilist, box},
                          {"prism and disc TIN", prism, disc->trilist},
                          {"box and prism", box, prism}};
    for (const Case& c : cases)
        for (int operation : {sgUnion, sgIntersection, sgDifference}) {
            const std::string what = std::string(c.name) + ", operation " + std::to_string(operation);
            const CorefinementResult exact = zuvCorefine(c.a, c.b, operation);
            ASSERT_TRUE(exact.ok) << what;
            TriList* result = soInitTriList();
            // These operands overlap without one containing the other, so each operation must
            // leave a solid and the answer 1 is not accepted here.
            ASSERT_EQ(sgPerformOperation(c.a, c.b, operation, result), 0) << what;
            EXPECT_NEAR(soComputeVolume(result), exact.volume, 1e-9 * std::fabs(exact.volume)) << what;
            EXPECT_NEAR(soComputeSurfaceArea(result), exact.area, 1e-9 * exact.area) << what;
            soFreeTriList(&result);
        }
    // The box's lower half lies in the disc: exactly 500,000.
    EXPECT_NEAR(zuvCorefine(box, disc->trilist, sgIntersection).volume, 500000, 1e-9 * 500000);
    // Only the lists made directly by this test are freed by hand. The disc's triangles are held
    // by its Solid and go with the solid list, which is emptied here along with the TINs because
    // this test has no fixture to do it.
    soFreeTriList(&box);
    soFreeTriList(&prism);
    soDeleteAllSolids();
    tnDeleteAllTins();
}

}  // namespace
