// The iso-surface records: their life, the rebuild after a data set change,
// the single surface and the taking out and putting back of film loops,
// and the drawing of the surfaces in the scene.
#include <gtest/gtest.h>

#include <vector>

#include "../../render/view_fixture.h"
#include "data/display/contour_options.h"
#include "ui/grid/display/grid_display.h"
#include "data/grid/grid_display_options.h"
#include "iso_fixture.h"
#include "ui/display/iso/iso_ui.h"

using namespace isotest;

namespace {

class IsoRecords : public ::testing::Test {
protected:
    FreshOptions options;
};

TEST_F(IsoRecords, ClearingKeepsTheRecordsAndFreeingLetsThemGo) {
    isClearIsoSurfaces();  // not initialised yet: made
    ASSERT_EQ(isoSurfaceData.initialised, 1);
    IsoSurfaceValue* first = isoSurfaceData.surfaces[0];
    first->value = 4.0;
    first->rebuild = 1;
    first->list = soInitTriList();
    isoSurfaceData.caps[3]->shown = 1;
    isoSurfaceData.volumesCurrent = 1;
    isClearIsoSurfaces();
    EXPECT_EQ(isoSurfaceData.surfaces[0], first);
    EXPECT_EQ(first->list, nullptr);
    EXPECT_EQ(first->value, kIsoUnset);
    EXPECT_EQ(first->rebuild, 0);
    EXPECT_EQ(isoSurfaceData.caps[3]->shown, 0);
    // Limits start at 0, as the records have always started.
    EXPECT_EQ(isoSurfaceData.caps[12]->upper, 0.0);
    EXPECT_EQ(isoSurfaceData.volumesCurrent, 0);
    isFreeIsoSurfaces();
    EXPECT_EQ(isoSurfaceData.initialised, 0);
    for (const IsoSurfaceValue* s : isoSurfaceData.surfaces) EXPECT_EQ(s, nullptr);
    for (const IsoCapRange* c : isoSurfaceData.caps) EXPECT_EQ(c, nullptr);
    isFreeIsoSurfaces();  // twice: nothing
    ASSERT_TRUE(isInitIsoSurface());
    EXPECT_EQ(isoSurfaceData.surfaces[0]->value, kIsoUnset);
}

// The film loop takes the records out, draws one surface per frame, and
// puts the user's records back with their lists.
TEST_F(IsoRecords, AFilmLoopTakesTheRecordsOutAndPutsThemBack) {
    MeshBlock block(lines(0, 1, 2), lines(0, 1, 2), lines(0, 1, 2), Kind::tetrahedra);
    block.values([](double x, double, double) { return x; });
    ActiveSet set(&me3DMesh.nodes.scalarDataSets, 0.0, 1.0);
    setValues({0.3, 0.6});
    for (IsoSurfaceValue* s : isoSurfaceData.surfaces) s->rebuild = 1;
    isoSurfaceData.caps[2]->shown = 1;
    isCreateIsoSurfaces();
    TriList* userList = isoSurfaceData.surfaces[1]->list;
    ASSERT_NE(userList, nullptr);

    IsoSurfaceValue* ownValues[kIsoSurfaceCount] = {};
    IsoCapRange* ownCaps[kIsoCapCount] = {};
    ASSERT_TRUE(isCopyIsoSurfaces(isoSurfaceData.surfaces, isoSurfaceData.caps, ownValues, ownCaps));
    EXPECT_EQ(ownValues[1]->list, userList);
    EXPECT_EQ(isoSurfaceData.surfaces[1]->list, nullptr);  // moved, not shared
    EXPECT_EQ(ownCaps[2]->shown, 1);
    for (double frame : {0.2, 0.45, 0.8}) {
        isClearIsoSurfaces();
        isSetSingleIsoSurface(frame, 1, 1, 1);
        const TriList* l = isoSurfaceData.surfaces[0]->list;
        ASSERT_NE(l, nullptr);
        EXPECT_NEAR(l->verts[0].x, frame, 1e-12);
        for (int i = 1; i < kIsoSurfaceCount; ++i) EXPECT_EQ(isoSurfaceData.surfaces[i]->list, nullptr);
        // Cap 0 below the value, cap 1 above it: the faces on both sides.
        EXPECT_NEAR(area(isoSurfaceData.caps[0]->list), 1.0 + 4.0 * frame, 1e-9);
        EXPECT_NEAR(area(isoSurfaceData.caps[1]->list), 1.0 + 4.0 * (1.0 - frame), 1e-9);
    }
    isFreeIsoSurfaces();
    ASSERT_TRUE(isCopyIsoSurfaces(ownValues, ownCaps, isoSurfaceData.surfaces, isoSurfaceData.caps));
    isFreeIsoSurfaceRecords(ownValues, ownCaps);
    isoSurfaceData.initialised = 1;
    EXPECT_EQ(isoSurfaceData.surfaces[1]->list, userList);
    EXPECT_EQ(isoSurfaceData.surfaces[1]->value, 0.6);
    EXPECT_EQ(isoSurfaceData.caps[2]->shown, 1);
}

TEST_F(IsoRecords, AnUpdateRebuildsEverySetValueAndEveryShownCap) {
    BuiltGrid grid(true, 1, 2, 3, lines(0, 2, 2), lines(0, 1, 1), lines(0, 1, 2), 0, 0, 0, 0.0, 0);
    ASSERT_TRUE(grid.built());
    gridValues([](double, double, double z) { return z; });
    setValues({0.25, kIsoUnset, 0.75});
    isoSurfaceData.caps[1]->shown = 1;
    isSetIsoCapRangesFromValues();
    isoSurfaceData.volumesCurrent = 1;
    gd3DGridDisplayValid = 0;
    isUpdateIsoSurfaces(0);
    EXPECT_EQ(isoSurfaceData.owner, ioGrid);
    EXPECT_NEAR(area(isoSurfaceData.surfaces[0]->list), 2.0, 1e-12);
    EXPECT_EQ(isoSurfaceData.surfaces[1]->list, nullptr);
    EXPECT_NEAR(area(isoSurfaceData.surfaces[2]->list), 2.0, 1e-12);
    // Cap 1 runs from 0.25 to the unset value 1: open upwards.
    EXPECT_NEAR(area(isoSurfaceData.caps[1]->list), 2.0 + 6.0 * 0.75, 1e-12);
    EXPECT_EQ(isoSurfaceData.caps[0]->list, nullptr);
    EXPECT_EQ(isoSurfaceData.volumesCurrent, 0);
    // The cap step built the shell, but the display still takes it as out
    // of date, as it was.
    EXPECT_EQ(gd3DGridDisplayValid, 0);
    gdFreeGridBoundaryTrilists(&gd3DGrid);
}

// What the scene draws: the surfaces in the ramp colour of their values,
// the caps in colour 0, only for the object that owns them.
TEST_F(IsoRecords, TheDisplayDrawsTheOwnersSurfacesInTheirRampColours) {
    RenderView view(30.0, 40.0, 1.0, ViewWindow{-1.0, 3.0, -1.0, 2.0});
    MeshBlock block(lines(0, 2, 2), lines(0, 1, 1), lines(0, 1, 1), Kind::hexahedra);
    block.values([](double x, double, double) { return x; });
    ActiveSet set(&me3DMesh.nodes.scalarDataSets, 0.0, 2.0);
    setValues({0.5, 2.5});
    for (IsoSurfaceValue* s : isoSurfaceData.surfaces) s->rebuild = 1;
    isoSurfaceData.caps[0]->shown = 1;
    isSetIsoCapRangesFromValues();
    isCreateIsoSurfaces();
    ASSERT_NE(isoSurfaceData.surfaces[0]->list, nullptr);
    ASSERT_EQ(isoSurfaceData.surfaces[1]->list, nullptr);  // outside the data
    ASSERT_NE(isoSurfaceData.caps[0]->list, nullptr);
    struct Case {
        const char* name;
        BYTE specified;
        double low, high;
        double fraction;
    };
    const Case cases[] = {
        {"the step's range", 0, 0, 0, 0.25},
        {"the fringe range", 1, 0.25, 1.25, 0.25},
        {"a value below the range: the ramp's first colour", 1, 1.0, 2.0, 0.0},
        {"an empty range: the first colour", 1, 1.0, 1.0, 0.0},
    };
    const FringeOptions saved = fringeOptions;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fringeOptions.specifiedRange = c.specified;
        fringeOptions.minimum = c.low;
        fringeOptions.maximum = c.high;
        view.recorder.clear();
        EXPECT_TRUE(isDisplayIsoSurfaces(1));
        const std::vector<DrawnCall> ramps = view.recorder.only("ramp");
        ASSERT_EQ(ramps.size(), 1u);
        EXPECT_DOUBLE_EQ(ramps[0].a, c.fraction);
        const std::vector<DrawnCall> colors = view.recorder.only("color");
        ASSERT_FALSE(colors.empty());
        EXPECT_EQ(colors.back().n, 0);  // the cap
        EXPECT_GT(view.recorder.count("line"), 0);
    }
    fringeOptions = saved;
    view.recorder.clear();
    EXPECT_FALSE(isDisplayIsoSurfaces(0));  // the grid's call: the mesh owns them
    EXPECT_EQ(view.recorder.count("line"), 0);
    me3DMesh.nodes.scalarDataSets.count = 0;
    EXPECT_FALSE(isDisplayIsoSurfaces(1));  // no data set to colour by
    me3DMesh.nodes.scalarDataSets.count = 1;
}

}  // namespace
