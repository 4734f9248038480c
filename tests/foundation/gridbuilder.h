// Builds the one 2D or 3D grid by hand: grid-line coordinates per world
// axis, axis codes, origin and angle; its nodes and cells come from the
// pool with their indices and ids. The header is emptied again afterwards.
#pragma once

#include <vector>

#include "data/common/pool.h"
#include "data/grid/grid.h"

// The constructor fills a grid header that lives outside this class, asks the grid code for the
// cell counts along i, j and k, and then puts each node and cell in the slot id - 1. The header
// points into vectors held here, so the grid is usable only while the builder lives. Builders of
// the same kind share one header, and the destructor of any builder frees all pools, so no two
// should be alive at once.
class GridBuilder {
public:
    // Coordinates per world axis x, y, z (an empty list: the axis is not spanned).
    GridBuilder(bool is3D, int codeI, int codeJ, int codeK, std::vector<double> xs, std::vector<double> ys,
                std::vector<double> zs, double ox = 0, double oy = 0, double oz = 0, double angle = 0)
        : grid_(is3D ? gd3DGrid : gd2DGrid), is3D_(is3D), coords_{std::move(xs), std::move(ys), std::move(zs)} {
        grid_ = {};
        grid_.codeI = codeI;
        grid_.codeJ = codeJ;
        grid_.codeK = is3D ? codeK : 0;
        grid_.originX = ox;
        grid_.originY = oy;
        grid_.originZ = oz;
        grid_.angle = angle;
        int* counts[3] = {&grid_.countX, &grid_.countY, &grid_.countZ};
        double** arrays[3] = {&grid_.coordX, &grid_.coordY, &grid_.coordZ};
        // n grid lines bound n - 1 cells: the coordinates {0, 10, 20} give a count of 2, a single
        // coordinate gives 0.
        for (int a = 0; a < 3; ++a) {
            *counts[a] = coords_[a].empty() ? 0 : static_cast<int>(coords_[a].size()) - 1;
            *arrays[a] = coords_[a].empty() ? nullptr : coords_[a].data();
        }
        // The dimension calls take no grid argument, so the header must be filled before them. nk
        // stays 1 for a 2D grid, which the sizes and loops below treat as one layer.
        int ni = 0, nj = 0, nk = 1;
        if (is3D)
            gdGet3DGridDimensions(&ni, &nj, &nk);
        else
            gdGet2DGridDimensions(&ni, &nj);
        // A 2D grid of 2 x 3 cells has 3 * 4 = 12 nodes; a 3D grid of 2 x 3 x 1 cells has 24.
        nodes_.resize(static_cast<std::size_t>((ni + 1) * (nj + 1) * (is3D ? nk + 1 : 1)));
        cells_.resize(static_cast<std::size_t>(ni * nj * nk));
        grid_.nodes = nodes_.data();
        grid_.cells = cells_.data();
        for (int k = 1; k <= (is3D ? nk + 1 : 1); ++k)
            for (int i = 1; i <= ni + 1; ++i)
                for (int j = 1; j <= nj + 1; ++j) {
                    GridNode* node = static_cast<GridNode*>(gmGalloc(prGridNode));
                    *node = {};
                    // The id picks the slot, not the loop order, so the ids must run from 1
                    // without gaps or some slots stay null.
                    node->id = nodeId(i, j, k);
                    node->i = static_cast<std::int16_t>(i);
                    node->j = static_cast<std::int16_t>(j);
                    node->k = static_cast<std::int16_t>(k);
                    node->active = node->shown = node->onScreen = 1;
                    nodes_[static_cast<std::size_t>(node->id - 1)] = node;
                }
        for (int k = 1; k <= nk; ++k)
            for (int i = 1; i <= ni; ++i)
                for (int j = 1; j <= nj; ++j) {
                    GridCell* cell = static_cast<GridCell*>(gmGalloc(prGridCell));
                    *cell = {};
                    cell->id = is3D ? gdGet3DGridCellId(i, j, k, codeI, codeJ, codeK) : gdGet2DGridCellId(i, j, codeI, codeJ);
                    cell->i = static_cast<std::int16_t>(i);
                    cell->j = static_cast<std::int16_t>(j);
                    cell->k = static_cast<std::int16_t>(k);
                    cell->active = cell->shown = cell->onScreen = 1;
                    cells_[static_cast<std::size_t>(cell->id - 1)] = cell;
                }
    }
    ~GridBuilder() {
        // The header is cleared first because its pointers lead into vectors that die with this
        // object.
        grid_ = {};
        gmFreeAllPools();
    }
    GridBuilder(const GridBuilder&) = delete;
    GridBuilder& operator=(const GridBuilder&) = delete;

    int nodeId(int i, int j, int k = 1) const {
        return is3D_ ? gdGet3DGridNodeId(i, j, k, grid_.codeI, grid_.codeJ, grid_.codeK)
                     : gdGet2DGridNodeId(i, j, grid_.codeI, grid_.codeJ);
    }
    // Ids start at 1 and are not checked: 0 reads outside the vector.
    GridNode* node(int id) { return nodes_[static_cast<std::size_t>(id - 1)]; }
    GridCell* cell(int id) { return cells_[static_cast<std::size_t>(id - 1)]; }
    // Out-of-plane coordinates of the 2D grid's nodes, by node id - 1.
    void elevations(std::vector<double> values) {
        elevations_ = std::move(values);
        // The header only borrows this storage, so a second call replaces the values it sees.
        grid_.nodeElevations = elevations_.data();
    }
    GridHeader& header() { return grid_; }

private:
    GridHeader& grid_;
    bool is3D_;
    std::vector<double> coords_[3];
    std::vector<GridNode*> nodes_;
    std::vector<GridCell*> cells_;
    std::vector<double> elevations_;
};
