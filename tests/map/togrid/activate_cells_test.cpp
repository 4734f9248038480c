// The grids' active part made to follow the local sources/sinks polygons:
// both grids, layer ranges, boundary-condition arcs, the model flags of
// the cells left inactive, and the refusals that change nothing.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/map/attributes/feature_attributes.h"
#include "work/map/togrid/map_to_grid.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/cell_data.h"
#include "data/models/mt3d/mt3d_data.h"
#include "togrid_fixture.h"
#include "foundation/messages.h"

namespace {

using togridtest::record;
using togridtest::said;

// 4 x 3 columns of unit cells, 3 layers; the polygon runs from (0.2, 0.2)
// to (2.5, 2.2), so the centres of column 3 lie on its east edge.
class ActivateCells : public togridtest::ToGridTest {
protected:
    void SetUp() override {
        ToGridTest::SetUp();
        said.clear();
        previous_ = gnSetMessagePresenter(record);
    }
    void TearDown() override {
        modflowPresent = 0;
        mtModelExists = 0;
        grid2D_.reset();
        gnSetMessagePresenter(previous_);
        ToGridTest::TearDown();
    }
    void makeGrids(int type3D = 1) {
        makeGrid({0, 1, 2, 3, 4}, {0, 1, 2, 3}, 1, 2, 0, 0, {0, 1, 2, 3}, type3D);
        grid2D_ = std::make_unique<BuiltGrid>(false, 1, 2, 0, std::vector<double>{0, 1, 2, 3, 4},
                                              std::vector<double>{0, 1, 2, 3}, std::vector<double>{});
        ASSERT_TRUE(grid2D_->built());
    }
    // The polygon with its east edge an arc of its own; returns that arc.
    FeatureArc* localPolygon(int beginLayer, int endLayer) {
        cov()->type = ctMfLocal;
        FeaturePoint* sw = node(0.2, 0.2);
        FeaturePoint* ne = node(2.5, 2.2);
        FeaturePoint* se = node(2.5, 0.2);
        FeatureArc* west = arc(sw, ne, {{0.2, 2.2}});
        FeatureArc* east = arc(ne, se);
        FeatureArc* south = arc(se, sw);
        FeaturePoly* p = polygon();
        p->atts.beginLayer = beginLayer;
        p->atts.endLayer = endLayer;
        ring(p, {{west, 0}, {east, 0}, {south, 0}}, false);
        ring(cov()->polys.head, {{south, 1}, {east, 1}, {west, 1}}, true);
        return east;
    }
    // Active flags by (ix, iy) of layer k, rows from iy 1.
    static std::string layer(const GridHeader& g, int k, bool is3D) {
        std::string s;
        for (int iy = 1; iy <= 3; ++iy) {
            for (int ix = 1; ix <= 4; ++ix) {
                const int id = is3D ? gdGet3DGridCellId(ix, iy, k, g.codeI, g.codeJ, g.codeK)
                                    : gdGet2DGridCellId(ix, iy, g.codeI, g.codeJ);
                s += g.cells[id - 1]->active ? '1' : '0';
            }
            s += iy < 3 ? "/" : "";
        }
        return s;
    }
    std::unique_ptr<BuiltGrid> grid2D_;
    GnMessagePresenter previous_ = nullptr;
};

TEST_F(ActivateCells, BothGridsFollowThePolygonWithinItsLayers) {
    makeGrids();
    FeatureArc* east = localPolygon(2, 3);
    ASSERT_EQ(mfInitializeCellData(36), 1);
    ASSERT_TRUE(mtInitializeCellData(36));
    modflowPresent = 1;
    mtModelExists = 1;
    ASSERT_TRUE(feActivateMapPolygonCells());
    EXPECT_TRUE(said.empty());
    // Centres on the east edge stay inactive; layer 1 lies outside the range.
    EXPECT_EQ(layer(gd2DGrid, 1, false), "1100/1100/0000");
    EXPECT_EQ(layer(gd3DGrid, 1, true), "0000/0000/0000");
    EXPECT_EQ(layer(gd3DGrid, 2, true), "1100/1100/0000");
    EXPECT_EQ(layer(gd3DGrid, 3, true), "1100/1100/0000");
    for (int n = 0; n < 36; ++n) {
        const GridCell* c = gd3DGrid.cells[n];
        EXPECT_EQ(c->modelData->modflowValues->ibound == 0, c->active == 0) << n;
        EXPECT_EQ(c->modelData->transportValues->icbund == 0, c->active == 0) << n;
    }

    // A boundary-condition arc on the edge activates the cells it passes
    // through from its begin layer (below 1 taken as 1) to its end layer.
    east->atts.kind = akSpecHead;
    east->atts.beginLayer = 0;
    east->atts.endLayer = 2;
    ASSERT_TRUE(feActivateMapPolygonCells());
    EXPECT_EQ(layer(gd3DGrid, 1, true), "0010/0010/0010");
    EXPECT_EQ(layer(gd3DGrid, 2, true), "1110/1110/0010");
    EXPECT_EQ(layer(gd3DGrid, 3, true), "1100/1100/0000");
    EXPECT_EQ(layer(gd2DGrid, 1, false), "1100/1100/0000");
}

TEST_F(ActivateCells, AMeshCentredGridHasItsNodesActivatedAndModelFlagsKept) {
    makeGrids(0);
    localPolygon(1, 3);
    ASSERT_EQ(mfInitializeCellData(36), 1);
    modflowPresent = 1;
    for (int n = 0; n < 36; ++n) gd3DGrid.cells[n]->modelData->modflowValues->ibound = 7;
    ASSERT_TRUE(feActivateMapPolygonCells());
    // Nodes of x 0..4, y 0..3, z 0..3: those strictly inside the polygon.
    int activeNodes = 0;
    for (int n = 0; n < 5 * 4 * 4; ++n) {
        const GridNode* node = gd3DGrid.nodes[n];
        const double x = node->i - 1, y = node->j - 1;
        const bool inside = x > 0.2 && x < 2.5 && y > 0.2 && y < 2.2 && node->k <= 3;
        EXPECT_EQ(node->active, inside ? 1 : 0) << node->i << ',' << node->j << ',' << node->k;
        activeNodes += node->active;
    }
    EXPECT_EQ(activeNodes, 2 * 2 * 3);
    for (int n = 0; n < 36; ++n) EXPECT_EQ(gd3DGrid.cells[n]->modelData->modflowValues->ibound, 7);
}

TEST_F(ActivateCells, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        bool grids, coverage, polygon;
        const char* message;
    };
    const Case cases[] = {
        {"no grid", false, true, true, "No grid exists--activation aborted."},
        {"no local sources/sinks coverage", true, false, false,
         "No MODFLOW/MT3D local source sink coverages exist.  Activation of cells aborted."},
        {"no polygon", true, true, false,
         "No polygons exist in the MODFLOW/MT3D local source sink coverage(s).  Activation of cells aborted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid_.reset();
        grid2D_.reset();
        feFreeAllCoverages();
        feInitCoverages();
        if (c.grids) makeGrids();
        cov()->type = c.coverage ? ctMfLocal : ctGeneral;
        if (c.polygon) localPolygon(1, 3);
        said.clear();
        EXPECT_FALSE(feActivateMapPolygonCells());
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0], std::make_pair(static_cast<int>(mkInformation), std::string(c.message)));
        if (c.grids) {
            EXPECT_EQ(layer(gd2DGrid, 1, false), "1111/1111/1111");
            EXPECT_EQ(layer(gd3DGrid, 2, true), "1111/1111/1111");
        }
    }
    // Polygons whose ids are not set yet: refused before any cell changes.
    grid_.reset();
    grid2D_.reset();
    feFreeAllCoverages();
    feInitCoverages();
    makeGrids();
    localPolygon(1, 3);
    cov()->polys.head->next->id = 0;
    said.clear();
    EXPECT_FALSE(feActivateMapPolygonCells());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].second, "No polygons exist in MODFLOW/MT3D sources and sinks coverage--activation aborted.");
    EXPECT_EQ(layer(gd3DGrid, 1, true), "1111/1111/1111");
    cov()->polys.head->next->id = 1;
}

}  // namespace
