// Band volumes: the value z over a box from z = -1 to 1, so that each band
// holds its height times the box's plan area, also where the surfaces that
// close a band lie on both sides of z = 0; the object's own volume; and the
// cache.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/shell.h"
#include "work/display/iso/iso_build.h"
#include "ui/display/iso/iso_ui.h"
#include "iso_fixture.h"

using namespace isotest;

namespace {

class Volumes : public ::testing::Test {
protected:
    FreshOptions options;
};

// Builds the surfaces at the values, with every cap shown or none.
void buildAll(bool grid, const std::vector<double>& values, bool caps) {
    setValues(values);
    for (IsoSurfaceValue* s : isoSurfaceData.surfaces) s->rebuild = 1;
    for (IsoCapRange* c : isoSurfaceData.caps) c->shown = caps ? 1 : 0;
    isSetIsoCapRangesFromValues();
    if (grid)
        isCreateGridIsoSurfaces();
    else
        isCreateIsoSurfaces();
}

struct Case {
    const char* name;
    std::vector<double> values;
    std::vector<double> bands;  // the plan area is 2
};
const Case kCases[] = {
    {"two values about z = 0", {-0.5, 0.5}, {1.0, 2.0, 1.0}},
    {"one value: below and above", {0.25}, {2.5, 1.5}},
    {"three values, one band wholly below z = 0", {-0.75, -0.25, 0.5}, {0.5, 1.0, 1.5, 1.0}},
};

void expectBands(const Case& c) {
    double volumes[13], total = 0.0;
    int n = 0;
    isInvalidateIsoSurfaceVolumes();
    isiBandVolumes(volumes, &n, &total);
    ASSERT_EQ(n + 1, int(c.bands.size()));
    for (int b = 0; b <= n; ++b) EXPECT_NEAR(volumes[b], c.bands[std::size_t(b)], 1e-12) << b;
    EXPECT_NEAR(total, 4.0, 1e-12);
}

TEST_F(Volumes, BandsHoldTheirHeightTimesThePlanArea) {
    for (Kind kind : {Kind::hexahedra, Kind::tetrahedra, Kind::wedges}) {
        // No node lies on a value (it would be moved aside by a millionth),
        // and every node value is exact in single precision.
        MeshBlock block(lines(0, 2, 2), lines(0, 1, 2), {-1, -0.625, -0.125, 0.375, 0.6875, 1}, kind);
        block.values([](double, double, double z) { return z; });
        ActiveSet set(&me3DMesh.nodes.scalarDataSets, -1.0, 1.0);
        for (const Case& c : kCases)
            for (bool caps : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + (caps ? ", caps shown" : ", closing caps only"));
                buildAll(false, c.values, caps);
                expectBands(c);
            }
    }
    BuiltGrid grid(true, 2, -1, 3, lines(0, 2, 3), lines(0, 1, 2), {0, 0.375, 0.875, 1.375, 1.6875, 2}, 0.0, 0.0, -1.0,
                   35.0, 0);
    ASSERT_TRUE(grid.built());
    gridValues([](double, double, double z) { return z; });
    for (const Case& c : kCases)
        for (bool caps : {true, false}) {
            SCOPED_TRACE(std::string("grid: ") + c.name + (caps ? ", caps shown" : ", closing caps only"));
            buildAll(true, c.values, caps);
            expectBands(c);
        }
}

TEST_F(Volumes, TheCacheServesUntilTheSurfacesChange) {
    MeshBlock block(lines(0, 2, 2), lines(0, 1, 1), {-1, 0.375, 1}, Kind::hexahedra);
    block.values([](double, double, double z) { return z; });
    ActiveSet set(&me3DMesh.nodes.scalarDataSets, -1.0, 1.0);
    buildAll(false, {0.0}, false);
    double volumes[13], total = 0.0;
    int n = 0;
    isiBandVolumes(volumes, &n, &total);
    EXPECT_EQ(isoSurfaceData.volumesCurrent, 1);
    // Moving the surface up leaves the cached volumes as they were ...
    const double up[3] = {0.0, 0.0, 0.5};
    soTranslateTriList(isoSurfaceData.surfaces[0]->list, up);
    isiBandVolumes(volumes, &n, &total);
    EXPECT_NEAR(volumes[0], 2.0, 1e-12);
    // ... until they are out of date.
    isUpdateIsoSurfaces(1);
    EXPECT_EQ(isoSurfaceData.volumesCurrent, 0);
    soTranslateTriList(isoSurfaceData.surfaces[0]->list, up);
    isiBandVolumes(volumes, &n, &total);
    EXPECT_NEAR(volumes[0], 3.0, 1e-12);
    EXPECT_NEAR(total, 4.0, 1e-12);
}

TEST_F(Volumes, TheObjectsOwnVolumeLeavesOutHiddenAndInactiveParts) {
    bool partial = true;
    {
        MeshBlock block(lines(0, 2, 2), lines(0, 1, 1), lines(0, 1, 1), Kind::tetrahedra);
        EXPECT_NEAR(isiObjectVolume(1, &partial), 2.0, 1e-12);
        EXPECT_FALSE(partial);
        me3DMesh.elements.first->visible = 0;
        EXPECT_NEAR(isiObjectVolume(1, &partial), 2.0 - 1.0 / 6.0, 1e-12);
        EXPECT_TRUE(partial);
    }
    BuiltGrid grid(true, 1, 2, 3, lines(0, 3, 3), lines(0, 2, 1), lines(0, 1, 2), 0, 0, 0, 20.0, 0);
    ASSERT_TRUE(grid.built());
    EXPECT_NEAR(isiObjectVolume(0, &partial), 6.0, 1e-12);
    EXPECT_FALSE(partial);
    grid.cell(1, 1, 1)->active = 0;
    grid.cell(3, 1, 2)->shown = 0;
    EXPECT_NEAR(isiObjectVolume(0, &partial), 4.0, 1e-12);
    EXPECT_TRUE(partial);
}

}  // namespace
