// The 3D grid's layer boundary list: which sides are recorded, at what
// height and in which style, for each orientation, the areal model values
// and the ortho slice, and how the list grows.
#include <gtest/gtest.h>

#include "display_fixture.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/mt3d/mt3d_options.h"

using griddisp::Block;

namespace layer_boundary_test {
namespace {

// Small blocks of cells are laid out, the display options are set in global state, the old
// boundary list is discarded and a new one built, and the recorded edges are counted and their
// coordinates read. Building works from the options as they stand and clears
// gdLayerBoundaryRebuild, so a change of option needs a new invalidation first. The two materials
// are value-initialized alike, so sand and clay differ by address only.
Material sand{}, clay{};

class LayerBoundary : public ::testing::Test {
protected:
    // The initializers take their copies before the body turns the boundary display on, so the
    // destructor can bring back the settings as they were found. Discarding the list keeps edges
    // of an earlier test out of the counts.
    LayerBoundary() : saved(grid3DDisplay), savedMf(mfDisplay.layerContourArray), savedMt(mtDisplay.layerContourValue) {
        grid3DDisplay.layerBoundary.display = 1;
        gdInvalidate3DGridLayerBoundaryList();
    }
    ~LayerBoundary() override {
        grid3DDisplay = saved;
        mfDisplay.layerContourArray = savedMf;
        mtDisplay.layerContourValue = savedMt;
        orthoMode = 0;
        orthoDirection = 1;
        orthoSlice = 1;
    }
    static int kindCount(int kind) {
        int n = 0;
        for (int e = 0; e < gdLayerBoundaryCount; ++e) n += gdLayerBoundaryEdges[e].kind == kind;
        return n;
    }
    // Edges lying on the plane x = 10 (between cells 1 and 2 along i).
    static int onSharedSide(int kind) {
        int n = 0;
        for (int e = 0; e < gdLayerBoundaryCount; ++e) {
            const LayerBoundaryEdge& edge = gdLayerBoundaryEdges[e];
            // Both ends must lie on the plane, so an edge that runs along x from 0 to 10 and only
            // touches it is left out.
            n += edge.kind == kind && edge.start[0] == 10.0 && edge.end[0] == 10.0;
        }
        return n;
    }
    Grid3DDisplayOptions saved;
    int savedMf, savedMt;
};

TEST_F(LayerBoundary, ASingleCellGivesFourEdgesInItsMidPlane) {
    for (const int orientation : {0, 1, 2}) {
        SCOPED_TRACE(orientation);
        Block b(1, 1, 1, &sand);
        grid3DDisplay.layerDisplayOption = orientation;
        gdInvalidate3DGridLayerBoundaryList();
        gdBuild3DGridLayerBoundaryList();
        EXPECT_EQ(gdLayerBoundaryRebuild, 0);
        ASSERT_EQ(gdLayerBoundaryCount, 4);
        EXPECT_EQ(kindCount(1), 4);
        // The world axis across the plane is held at the cell centre (5).
        const int axis = orientation == 2 ? 2 : orientation == 1 ? 1 : 0;
        for (int e = 0; e < 4; ++e) {
            EXPECT_DOUBLE_EQ(gdLayerBoundaryEdges[e].start[axis], 5.0);
            EXPECT_DOUBLE_EQ(gdLayerBoundaryEdges[e].end[axis], 5.0);
        }
    }
}

TEST_F(LayerBoundary, MaterialAndActivityChangesAreRecordedFromEachSide) {
    struct Case {
        const char* what;
        Material* second;
        std::uint8_t secondActive, inactiveShown;
        int kind1, kind2, shared1, shared2;
    };
    // Two like cells have 2 * 4 = 8 sides, and the shared one drops out for both, which leaves 6.
    // With two materials each cell records the shared side for itself, so 2 of the 8 edges lie at
    // x = 10. An inactive neighbour counts as different, and its own four sides appear as kind 2
    // only when its style is shown. The counts need a layer plane that contains x, so that the
    // cells are neighbours within one layer.
    const Case cases[] = {
        {"one material", &sand, 1, 0, 6, 0, 0, 0},
        {"two materials", &clay, 1, 0, 8, 0, 2, 0},
        {"inactive neighbour, style hidden", &sand, 0, 0, 4, 0, 1, 0},
        {"inactive neighbour, style shown", &sand, 0, 1, 4, 4, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block b(2, 1, 1, &sand);
        b.cell(2, 1, 1)->material = c.second;
        b.cell(2, 1, 1)->active = c.secondActive;
        grid3DDisplay.inactiveCells.display = c.inactiveShown;
        gdInvalidate3DGridLayerBoundaryList();
        gdBuild3DGridLayerBoundaryList();
        EXPECT_EQ(kindCount(1), c.kind1);
        EXPECT_EQ(kindCount(2), c.kind2);
        EXPECT_EQ(onSharedSide(1), c.shared1);
        EXPECT_EQ(onSharedSide(2), c.shared2);
    }
}

TEST_F(LayerBoundary, ArealModelValuesOutlineTheFirstLayerOnlyHiddenCellsIncluded) {
    struct Case {
        int source, modflow, mt3d;
        bool areal;
    };
    // Source 1 goes by the MODFLOW selector and source 3 by the MT3D one. The last case leaves
    // both at areal values, but source 0 uses neither.
    const Case cases[] = {{1, 8, 0, true}, {3, 0, 5, true}, {3, 0, 6, true}, {1, 7, 0, false}, {0, 8, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " " << c.modflow << " " << c.mt3d);
        Block b(1, 1, 3, &sand);
        b.cell(1, 1, 1)->shown = 0;
        grid3DDisplay.layerContouringOption = c.source;
        mfDisplay.layerContourArray = c.modflow;
        mtDisplay.layerContourValue = c.mt3d;
        for (const int orientation : {0, 2}) {
            grid3DDisplay.layerDisplayOption = orientation;
            gdInvalidate3DGridLayerBoundaryList();
            gdBuild3DGridLayerBoundaryList();
            if (c.areal) {
                // In a row the top side meets the like cell above.
                ASSERT_EQ(gdLayerBoundaryCount, orientation == 2 ? 4 : 3) << orientation;
                // The first layer spans z from 0 to 10, so the upright sides of a higher cell, or
                // its flat outline at 15 or 25, would go past the limit.
                for (int e = 0; e < gdLayerBoundaryCount; ++e) {
                    EXPECT_LE(gdLayerBoundaryEdges[e].start[2], 10.0);
                    EXPECT_LE(gdLayerBoundaryEdges[e].end[2], 10.0);
                }
            } else {
                // The two shown cells; in a row they bound each other
                // nowhere but face the hidden cell below.
                EXPECT_EQ(gdLayerBoundaryCount, orientation == 2 ? 8 : 6) << orientation;
            }
        }
    }
}

TEST_F(LayerBoundary, TheOrthoSliceAloneIsOutlinedEachSideOnce) {
    Block b(2, 2, 3, &sand);
    orthoMode = 1;
    // Like neighbours inside the slice record nothing, so the edges are its perimeter: 2 * (2 + 2)
    // = 8 for a k-layer and 2 * (2 + 3) = 10 for the other two. The slice lies at its cells'
    // centres, 10 * slice - 5.
    struct Case {
        int direction, slice, edges;
        int axis;
        double at;
    };
    // plane 1 a k-layer (world z), 2 an i-row (x), 3 a j-column (y).
    for (const Case c : {Case{1, 2, 8, 2, 15.0}, Case{2, 1, 10, 0, 5.0}, Case{3, 2, 10, 1, 15.0}}) {
        SCOPED_TRACE(c.direction);
        orthoDirection = c.direction;
        orthoSlice = c.slice;
        gdInvalidate3DGridLayerBoundaryList();
        gdBuild3DGridLayerBoundaryList();
        ASSERT_EQ(gdLayerBoundaryCount, c.edges);
        for (int e = 0; e < gdLayerBoundaryCount; ++e) EXPECT_DOUBLE_EQ(gdLayerBoundaryEdges[e].start[c.axis], c.at);
    }
}

TEST_F(LayerBoundary, TheListGrowsByHalfItsCapacity) {
    for (const int start : {4, 5, 1}) {
        gdInvalidate3DGridLayerBoundaryList();
        gdLayerBoundaryEdges = static_cast<LayerBoundaryEdge*>(std::malloc(start * sizeof(LayerBoundaryEdge)));
        int capacity = start;
        // One edge more than fits, so only the last call grows the array: 4 becomes 4 + 2 = 6 and
        // 5 becomes 5 + 2 = 7. Half of 1 rounds down to 0, so there the growth has to be at least
        // one.
        for (int e = 0; e <= start; ++e) gdiAddEdgeToBoundaryList(e, 0, 0, e, 1, 0, 1, &capacity);
        EXPECT_EQ(capacity, start == 4 ? 6 : start == 5 ? 7 : 2) << start;
        EXPECT_EQ(gdLayerBoundaryCount, start + 1);
        EXPECT_DOUBLE_EQ(gdLayerBoundaryEdges[start].start[0], start);
    }
    gdInvalidate3DGridLayerBoundaryList();
    // A capacity of 4 without an array behind it must not lead to a write.
    int capacity = 4;
    gdiAddEdgeToBoundaryList(0, 0, 0, 1, 1, 1, 1, &capacity);
    EXPECT_EQ(gdLayerBoundaryCount, 0) << "no list, nothing recorded";
}

TEST_F(LayerBoundary, TheListIsDrawnFromTheRebuildFlagAndItsExtentsFollowIt) {
    RenderView view(0.0, 90.0, 1.0, ViewWindow{-10.0, 40.0, -10.0, 30.0});
    Block b(2, 1, 1, &sand);
    grid3DDisplay.layerBoundary.color = 15;
    double lo[3] = {7, 7, 7}, hi[3] = {7, 7, 7};
    EXPECT_FALSE(gdGet3DGridLayerBoundaryExtents(lo, hi));
    EXPECT_EQ(lo[0], 7.0) << "untouched without a list";
    // No build is called here: the list is still marked for rebuilding, and drawing makes it
    // first. The six lines are the outline of two like cells.
    ASSERT_TRUE(gdDisplay3DGridLayerBoundary());
    EXPECT_EQ(view.recorder.count("line"), 6);
    ASSERT_TRUE(gdGet3DGridLayerBoundaryExtents(lo, hi));
    EXPECT_DOUBLE_EQ(lo[0], 0.0);
    EXPECT_DOUBLE_EQ(hi[0], 20.0);
    EXPECT_DOUBLE_EQ(lo[2], 5.0);
    EXPECT_DOUBLE_EQ(hi[2], 5.0);
    // Turned off: the list stays but nothing is drawn.
    grid3DDisplay.layerBoundary.display = 0;
    view.recorder.clear();
    EXPECT_FALSE(gdDisplay3DGridLayerBoundary());
    EXPECT_EQ(gdLayerBoundaryCount, 6);
}

}  // namespace
}  // namespace layer_boundary_test
