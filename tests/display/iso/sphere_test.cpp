// The sphere x² + y² + z² = 0.5 inside the box [-1, 1]³ at three
// resolutions, on the 3D mesh (tetrahedra, then hexahedra where tetrahedra
// would pass the element pool) and on the 3D grid: its area and volume
// within bounds that shrink with the cells, and the bands with their caps
// filling the box exactly.
#include <gtest/gtest.h>

#include <cmath>

#include "work/display/iso/iso_build.h"
#include "ui/display/iso/iso_ui.h"
#include "iso_fixture.h"

using namespace isotest;

namespace {

constexpr double kArea = 2.0 * M_PI;  // 4 pi r², r² = 0.5
const double kVolume = 4.0 / 3.0 * M_PI * std::pow(0.5, 1.5);

double sphere(double x, double y, double z) { return x * x + y * y + z * z; }

struct Resolution {
    int cells;
    double areaPercent, volumePercent;
};
const Resolution kResolutions[] = {{20, 1.0, 2.0}, {40, 0.25, 0.5}, {80, 0.07, 0.12}};

void expectSphere(bool grid, const Resolution& r) {
    setValues({0.5});
    isoSurfaceData.surfaces[0]->rebuild = 1;
    for (IsoCapRange* c : isoSurfaceData.caps) c->shown = 1;
    isSetIsoCapRangesFromValues();
    if (grid)
        isCreateGridIsoSurfaces();
    else
        isCreateIsoSurfaces();
    const TriList* l = isoSurfaceData.surfaces[0]->list;
    ASSERT_NE(l, nullptr);
    EXPECT_LT(std::fabs(area(l) - kArea) / kArea * 100.0, r.areaPercent);
    // The sphere touches no face of the box: only the band above it has a cap.
    EXPECT_EQ(isoSurfaceData.caps[0]->list, nullptr);
    ASSERT_NE(isoSurfaceData.caps[1]->list, nullptr);
    EXPECT_NEAR(area(isoSurfaceData.caps[1]->list), 24.0, 1e-9);
    double volumes[13], total = 0.0;
    int n = 0;
    isiBandVolumes(volumes, &n, &total);
    ASSERT_EQ(n, 1);
    EXPECT_LT(std::fabs(volumes[0] - kVolume) / kVolume * 100.0, r.volumePercent);
    EXPECT_NEAR(volumes[0] + volumes[1], 8.0, 1e-9);
    EXPECT_NEAR(total, 8.0, 1e-9);
    // Without the cap the closing cap of the computation does the same.
    isoSurfaceData.caps[1]->shown = 0;
    soFreeTriList(&isoSurfaceData.caps[1]->list);
    isInvalidateIsoSurfaceVolumes();
    isiBandVolumes(volumes, &n, &total);
    EXPECT_NEAR(total, 8.0, 1e-9);
}

class Sphere : public ::testing::Test {
protected:
    FreshOptions options;
};

TEST_F(Sphere, OnTheMeshTheErrorsShrinkWithTheElements) {
    for (const Resolution& r : kResolutions) {
        SCOPED_TRACE(r.cells);
        MeshBlock block(lines(-1, 1, r.cells), lines(-1, 1, r.cells), lines(-1, 1, r.cells),
                        r.cells < 80 ? Kind::tetrahedra : Kind::hexahedra);
        block.values(sphere);
        ActiveSet set(&me3DMesh.nodes.scalarDataSets, 0.0, 3.0);
        expectSphere(false, r);
    }
}

TEST_F(Sphere, OnTheGridTheErrorsShrinkWithTheCells) {
    for (const Resolution& r : kResolutions) {
        SCOPED_TRACE(r.cells);
        BuiltGrid grid(true, 1, 2, 3, lines(0, 2, r.cells), lines(0, 2, r.cells), lines(0, 2, r.cells), -1, -1, -1,
                       0.0, 0);
        ASSERT_TRUE(grid.built());
        gridValues(sphere);
        expectSphere(true, r);
    }
}

}  // namespace
