// Sections of the 3D grid and the 3D mesh along lines drawn on a plan view
// whose screen is the world itself: areas worked out by hand, the ids of
// the cut cells at the vertices, and the plane and axis forms beside the
// cell-by-cell one.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "../../grid/grid_fixture.h"
#include "data/datasets/material.h"
#include "ui/files/new_project.h"
#include "foundation/bbox.h"
#include "ui/geology/sections/section_cut.h"
#include "data/geology/solids/solid.h"
#include "data/geology/sections/xsection.h"
#include "data/grid/grid.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"
#include "render/scene/drawing_grid_options.h"
#include "render/view/view.h"
#include "toolkit/input/interactive_input.h"
#include "ui/common/view_geometry.h"
#include "support/saved_view.h"

namespace {

// A plan view whose screen pixel (x, y) is the world point (x, y).
class ModelCut : public GridsWithMaterials {
protected:
    void SetUp() override {
        GridsWithMaterials::SetUp();
        saved_.emplace();
        ASSERT_TRUE(vwAllocViewMatrices());
        vwView.xScale = vwView.yScale = 1.0;
        vwView.xOffset = vwView.yOffset = 0.0;
        drawingGrid.snapToGrid = 0;
    }
    void TearDown() override {
        xsDeleteAllXSections();
        daDelete3DMesh();
        saved_->restore();
        GridsWithMaterials::TearDown();
    }
    std::optional<zuvtest::SavedView> saved_;
};

// The 1-based polyline the input would hand over.
InputPoint* line(const std::vector<std::pair<int, int>>& xy) {
    auto* p = new InputPoint[xy.size() + 1]{};
    for (std::size_t i = 0; i < xy.size(); ++i) p[i + 1] = {xy[i].first, xy[i].second};
    return p;
}

double area(const XSection* x) {
    double a = 0;
    for (const XSectionLayer* l = x->layers; l; l = l->next) a += soComputeSurfaceArea(l->trilist);
    return a;
}

int layers(const XSection* x) {
    int n = 0;
    for (const XSectionLayer* l = x->layers; l; l = l->next) ++n;
    return n;
}

std::set<int> sourceIds(const XSection* x) {
    std::set<int> ids;
    for (const XSectionLayer* l = x->layers; l; l = l->next) {
        EXPECT_NE(l->trilist->vertIds, nullptr);
        EXPECT_NE(l->trilist->vertHints, nullptr);
        // The hints start at -1; mapping the data sets fills them in.
        if (!l->trilist->vertIds) continue;
        for (int v = 0; v < l->trilist->nverts; ++v) ids.insert(l->trilist->vertIds[v]);
    }
    return ids;
}

// Three columns of 10 by two rows of 10, one layer 10 deep: cells 1, 3, 5
// on the first row (j runs fastest), 2, 4, 6 on the second.
TEST_F(ModelCut, GridCellByCellAlongStraightAndBentLines) {
    BuiltGrid g(true, 1, 2, 3, {0, 10, 20, 30}, {0, 10, 20}, {0, 10});
    ASSERT_TRUE(g.built());
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> points;
        int hidden;  // a cell id taken out of the display, 0 none
        double area;
        int layers;
        std::set<int> ids;
    } cases[] = {
        {"across the first row", {{-5, 5}, {35, 5}}, 0, 300, 1, {1, 3, 5}},
        {"a hidden cell is passed over", {{-5, 5}, {35, 5}}, 3, 200, 1, {1, 5}},
        {"bent up the last column", {{-5, 5}, {25, 5}, {25, 25}}, 0, 250 + 150, 2, {1, 3, 5, 6}},
        {"beside the grid", {{-5, 40}, {35, 40}}, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hidden) gd3DGrid.cells[c.hidden - 1]->shown = 0;
        const int before = xsectionCount;
        xsComputeGridXSection(gmGet3DGridViewBox(), line(c.points), static_cast<int>(c.points.size()));
        if (c.hidden) gd3DGrid.cells[c.hidden - 1]->shown = 1;
        if (c.layers == 0) {
            EXPECT_EQ(xsectionCount, before);
            continue;
        }
        ASSERT_EQ(xsectionCount, before + 1);
        const XSection* x = xsectionList;
        EXPECT_EQ(x->kind, 2);
        EXPECT_EQ(layers(x), c.layers);
        EXPECT_NEAR(area(x), c.area, 1e-6);
        EXPECT_EQ(sourceIds(x), c.ids);
    }
}

TEST_F(ModelCut, GridByOnePlanePerSegmentAndAcrossAnAxis) {
    BuiltGrid g(true, 1, 2, 3, {0, 10, 20, 30}, {0, 10, 20}, {0, 10});
    ASSERT_TRUE(g.built());
    xsComputeGridCrossSectionII(gmGet3DGridViewBox(), line({{-5, 5}, {35, 5}}), 2);
    ASSERT_EQ(xsectionCount, 1);
    EXPECT_EQ(xsectionList->kind, 2);
    EXPECT_NEAR(area(xsectionList), 300, 1e-6);
    EXPECT_EQ(sourceIds(xsectionList), (std::set<int>{1, 3, 5}));

    // x = 15 crosses the middle column: 20 wide, 10 deep.
    xsComputeCoordAxisGridXSection(15, 0);
    ASSERT_EQ(xsectionCount, 2);
    EXPECT_EQ(xsectionList->kind, 2);
    EXPECT_NEAR(area(xsectionList), 200, 1e-6);
    EXPECT_NEAR(xsectionList->centre[0], 15, 1e-9);
    // A plane that misses still leaves its (empty) section for the film loop
    // to delete.
    xsComputeCoordAxisGridXSection(100, 0);
    ASSERT_EQ(xsectionCount, 3);
    EXPECT_EQ(xsectionList->layers, nullptr);
}

// Two hexahedra of 10 side by side along x, of the list's first material.
void twoHexahedra() {
    MeshNode* at[3][2][2];
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 1; ++j)
            for (int k = 0; k <= 1; ++k) {
                noNewNode(&me3DMesh.nodes, &at[i][j][k]);
                at[i][j][k]->x = 10.0 * i, at[i][j][k]->y = 10.0 * j, at[i][j][k]->z = 10.0 * k;
            }
    for (int i = 0; i < 2; ++i) {
        Element* e = nullptr;
        elNewElement(&me3DMesh.elements, &e, mlMaterialList->first, 8);
        MeshNode* c[8] = {at[i][0][0], at[i + 1][0][0], at[i + 1][1][0], at[i][1][0],
                          at[i][0][1], at[i + 1][0][1], at[i + 1][1][1], at[i][1][1]};
        for (int q = 0; q < 8; ++q) e->nodes[q] = c[q];
        e->material = mlMaterialList->first;
        e->visible = 1;
        noLinkElementToNodes(e);
        elComputeCentroid(e);
    }
}

// The grid's top moves from z 10 to 20: every section of the grid, cut
// again along its own line, plane or axis, doubles in depth; the list keeps
// its order and each section its visibility.
TEST_F(ModelCut, GridSectionsAreCutAgainWhenTheGridMoves) {
    BuiltGrid g(true, 1, 2, 3, {0, 10, 20, 30}, {0, 10, 20}, {0, 10});
    ASSERT_TRUE(g.built());
    xsComputeGridXSection(gmGet3DGridViewBox(), line({{-5, 5}, {25, 5}, {25, 25}}), 3);
    xsComputeGridCrossSectionII(gmGet3DGridViewBox(), line({{-5, 5}, {35, 5}}), 2);
    xsComputeCoordAxisGridXSection(15, 0);
    ASSERT_EQ(xsectionCount, 3);
    std::vector<const XSection*> order;
    std::vector<double> before;
    for (const XSection* x = xsectionList; x; x = x->next) {
        order.push_back(x);
        before.push_back(area(x));
    }
    xsectionList->next->visible = 0;

    double xyz[3];
    gdGet3DGridNodeXYZ(xyz, g.node(1, 1, 2)->id);
    ASSERT_DOUBLE_EQ(xyz[2], 10.0);
    geMove3DGridNode(g.node(1, 1, 2), xyz[0], xyz[1], 20.0);
    xsUpdateGridXSections();

    ASSERT_EQ(xsectionCount, 3);
    std::size_t n = 0;
    for (const XSection* x = xsectionList; x; x = x->next, ++n) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, order.size());
        EXPECT_EQ(x, order[n]);
        EXPECT_EQ(x->kind, 2);
        EXPECT_NEAR(area(x), 2 * before[n], 1e-6);
        EXPECT_FALSE(sourceIds(x).empty());
    }
    EXPECT_EQ(xsectionList->next->visible, 0);

    // A grid moved out of every section's way leaves them empty, not gone.
    for (int i = 4; i >= 1; --i) geMove3DGridNode(g.node(i, 1, 1), 90.0 + 10 * i, 0, 0);
    for (int j = 3; j >= 1; --j) geMove3DGridNode(g.node(1, j, 1), 100, 90.0 + 10 * j, 0);
    xsUpdateGridXSections();
    EXPECT_EQ(xsectionCount, 3);
    for (const XSection* x = xsectionList; x; x = x->next) EXPECT_NEAR(area(x), 0.0, 1e-9);
}

TEST_F(ModelCut, MeshElementByElementAndByPlanes) {
    ASSERT_NE(mlMaterialList->first, nullptr);
    twoHexahedra();
    std::set<int> ids;
    for (const Element* e = me3DMesh.elements.first; e; e = e->next) ids.insert(e->id);

    xsComputeMeshXSection(line({{-5, 5}, {25, 5}}), 2);
    ASSERT_EQ(xsectionCount, 1);
    EXPECT_EQ(xsectionList->kind, 1);
    EXPECT_NEAR(area(xsectionList), 200, 1e-6);
    EXPECT_EQ(sourceIds(xsectionList), ids);
    // The candidates were marked in the elements' scratch byte: left clear.
    for (const Element* e = me3DMesh.elements.first; e; e = e->next) EXPECT_EQ(e->mark, 0);

    xsComputeMeshXSectionII(line({{5, -5}, {5, 15}}), 2);
    ASSERT_EQ(xsectionCount, 2);
    EXPECT_NEAR(area(xsectionList), 100, 1e-6);

    xsComputeCoordAxisMeshXSection(5, 2);
    ASSERT_EQ(xsectionCount, 3);
    EXPECT_EQ(xsectionList->kind, 1);
    EXPECT_NEAR(area(xsectionList), 200, 1e-6);
}

}  // namespace
