// Where the 2D grid's nodes and cell centres lie in the world, row by row
// from the grid's lines and its rotation, for the contours and gradients.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "data/grid/display/grid_contours_internal.h"
#include "data/grid/grid.h"
#include "foundation/transform.h"

bool Gd2DGridPlacement::buildRows() {
    ready_ = false;
    xy_ = {};
    int ni = 0, nj = 0;
    const int a = std::abs(gd2DGrid.codeI), b = std::abs(gd2DGrid.codeJ);
    if (!gdGet2DGridDimensions(&ni, &nj) || a + b != 3 || !gd2DGrid.nodes) return false;
    const double* lines[2] = {gd2DGrid.coordX, gd2DGrid.coordY};
    auto along = [&](int code, int n, std::vector<double>& frame) {
        frame.resize(static_cast<std::size_t>(n) + 1);
        const double* coordinates = lines[std::abs(code) - 1];
        for (int index = 1; index <= n + 1; ++index) {
            const int position = code > 0 ? index - 1 : n + 1 - index;
            frame[static_cast<std::size_t>(index) - 1] = coordinates ? coordinates[position] : 0.0;
        }
    };
    try {
        along(gd2DGrid.codeI, ni, fi_);
        along(gd2DGrid.codeJ, nj, fj_);
    } catch (const std::bad_alloc&) {
        fi_ = {};
        fj_ = {};
        return false;
    }
    fdComputeGridToWorldMatrix(&gd2DGrid);
    std::memcpy(toWorld_, gd2DGrid.gridToWorld, sizeof toWorld_);
    a_ = a;
    nj_ = nj;
    ready_ = true;
    return true;
}

void Gd2DGridPlacement::build() {
    if (!buildRows()) return;
    try {
        const std::size_t row = fj_.size() * 2;
        xy_.resize(fi_.size() * row);
        for (std::size_t i = 0; i < fi_.size(); ++i) placeRow(static_cast<int>(i) + 1, &xy_[i * row]);
    } catch (const std::bad_alloc&) {
        xy_ = {};
        ready_ = false;
    }
}

void Gd2DGridPlacement::placeRow(int i, double* xy) const {
    // Each node as gdGridFrameToWorld places it, with the rotation worked
    // out once for the placement instead of once for every node.
    const GridHeader& g = gd2DGrid;
    const double fi = fi_[static_cast<std::size_t>(i) - 1];
    // The first two rows of utMtxTransformVector4's product, written out:
    // the same sums in the same order, without a call for every node.
    const double* mx = toWorld_[0];
    const double* my = toWorld_[1];
    for (std::size_t j = 0; j < fj_.size(); ++j) {
        const double v0 = a_ == 1 ? fi : fj_[j], v1 = a_ == 1 ? fj_[j] : fi;
        xy[2 * j] = (mx[0] * v0 + mx[1] * v1 + mx[2] * 0.0 + mx[3] * 0.0) + g.originX;
        xy[2 * j + 1] = (my[0] * v0 + my[1] * v1 + my[2] * 0.0 + my[3] * 0.0) + g.originY;
    }
}

Mpoint3 Gd2DGridPlacement::node(int id) const {
    if (!ready_) return gdGet2DGridNodeXYZ(id);
    return nodeAt(&xy_[static_cast<std::size_t>(id - 1) * 2], id);
}

Mpoint3 Gd2DGridPlacement::cellCentre(int id) const {
    if (!ready_) return gdGet2DGridCellCenter(id);
    const GridCell* cell = gd2DGrid.cells[id - 1];
    const int first = (cell->i - 1) * (nj_ + 1) + cell->j, last = cell->i * (nj_ + 1) + cell->j + 1;
    return centreFrom(node(first), node(last), cell->i, cell->j);
}
