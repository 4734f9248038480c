// The volume a closed triangle list encloses, signed by its turn.
#include <gtest/gtest.h>

#include <vector>

#include "../../render/trilist_builder.h"
#include "data/geology/solids/solid.h"

namespace {

// The unit cube of twelve triangles, counter-clockwise seen from outside,
// shifted by (dx, dy, dz).
TriList* cube(bool reversed, double dz) {
    std::vector<Mpoint3> v;
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) v.push_back({double(i), double(j), k + dz});
    // Corners by bits x 1, y 2, z 4; each face outward.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<TriListTriangle> tris;
    for (const auto& f : faces) {
        tris.push_back(reversed ? tri(f[0], f[2], f[1]) : tri(f[0], f[1], f[2]));
        tris.push_back(reversed ? tri(f[0], f[3], f[2]) : tri(f[0], f[2], f[3]));
    }
    return makeList(v, tris);
}

TEST(SolidVolume, AClosedSurfaceGivesItsVolumeSignedByItsTurn) {
    struct Case {
        bool reversed;
        double dz;
        double volume;
    };
    // Also across z = 0, where a formula of absolute parts would fail.
    for (const Case& c : {Case{false, 0.0, 1.0}, Case{true, 0.0, -1.0}, Case{false, -0.5, 1.0}, Case{true, -3.0, -1.0}}) {
        TriList* l = cube(c.reversed, c.dz);
        EXPECT_NEAR(soComputeVolume(l), c.volume, 1e-12) << c.reversed << " " << c.dz;
        soFreeTriList(&l);
    }
    EXPECT_EQ(soComputeVolume(nullptr), 0.0);
}

}  // namespace
