// Activating the cells of a grid inside a polygon, checked against a
// point-in-polygon oracle of its own.
#include "foundation/geom2d.h"
#include "data/grid/map/grid_polygon.h"
#include "../grid_fixture.h"

namespace {

// Even-odd ray casting: the oracle the grid is checked against.
bool oracleInside(const std::vector<Mpoint3>& polygon, double x, double y) {
    bool in = false;
    for (std::size_t a = 0, b = polygon.size() - 1; a < polygon.size(); b = a++) {
        const Mpoint3 &p = polygon[a], &q = polygon[b];
        if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x) in = !in;
    }
    return in;
}

// An L-shaped polygon over a 6 x 5 grid of unit cells.
const std::vector<Mpoint3> kPolygon = {{0.2, 0.2, 0}, {4.3, 0.2, 0}, {4.3, 2.1, 0}, {2.1, 2.1, 0}, {2.1, 4.6, 0}, {0.2, 4.6, 0}};

}  // namespace

TEST(PolygonActivation, CellCentresInsideBecomeActiveAndNothingElseChanges) {
    for (const bool is2D : {true, false}) {
        SCOPED_TRACE(is2D);
        BuiltGrid grid(!is2D, 1, 2, 3, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5}, is2D ? std::vector<double>{} : std::vector<double>{0, 1, 2, 3});
        const int layers = is2D ? 1 : 3;
        GridHeader& g = grid.header();
        for (int n = 0; n < 30 * layers; ++n) g.cells[n]->active = 0;
        // One cell outside stays active: activation never deactivates.
        grid.cell(6, 5, 1)->active = 1;
        fdActivateCellsInPolygon(kPolygon.data(), static_cast<int>(kPolygon.size()), is2D, 2, 3);
        for (int n = 0; n < 30 * layers; ++n) {
            const GridCell* c = g.cells[n];
            const Mpoint3 p = is2D ? gdGet2DGridCellCenter(c->id) : gdGet3DGridCellCenter(c->id);
            const bool layerTouched = is2D || (c->k >= 2 && c->k <= 3);
            const bool expected = (layerTouched && oracleInside(kPolygon, p.x, p.y)) || (c->i == 6 && c->j == 5 && c->k == 1);
            EXPECT_EQ(c->active, expected ? 1 : 0) << c->i << "," << c->j << "," << c->k;
        }
    }
}

TEST(PolygonActivation, NodesInsideActivateTheirCells) {
    BuiltGrid grid(false, 1, 2, 0, {0, 1, 2, 3}, {0, 1, 2, 3}, {}, 0, 0, 0, 0, 0);
    // Nodes (2, 2) and (4, 4) inactive, and the cells around them.
    for (int n = 0; n < 16; ++n) {
        GridNode* node = gd2DGrid.nodes[n];
        node->active = (node->i == 2 && node->j == 2) || (node->i == 4 && node->j == 4) ? 0 : 1;
    }
    for (int n = 0; n < 9; ++n) {
        GridCell* c = gd2DGrid.cells[n];
        c->active = c->i <= 2 && c->j <= 2 ? 0 : c->i == 3 && c->j == 3 ? 0 : 1;
    }
    const std::vector<Mpoint3> square = {{0.5, 0.5, 0}, {1.5, 0.5, 0}, {1.5, 1.5, 0}, {0.5, 1.5, 0}};
    fdActivateCellsInPolygon(square.data(), 4, true, 1, 1);
    for (int n = 0; n < 16; ++n) {
        const GridNode* node = gd2DGrid.nodes[n];
        EXPECT_EQ(node->active, node->i == 4 && node->j == 4 ? 0 : 1) << node->i << "," << node->j;
    }
    int active = 0;
    for (int n = 0; n < 9; ++n) active += gd2DGrid.cells[n]->active;
    EXPECT_EQ(active, 8);
    // A polygon that holds no node changes nothing more.
    const std::vector<Mpoint3> sliver = {{2.2, 2.2, 0}, {2.8, 2.2, 0}, {2.8, 2.8, 0}};
    fdActivateCellsInPolygon(sliver.data(), 3, true, 1, 1);
    active = 0;
    for (int n = 0; n < 9; ++n) active += gd2DGrid.cells[n]->active;
    EXPECT_EQ(active, 8);
}
