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

namespace {

double halfway(double a, double b) { return (std::fmin(a, b) + std::fmax(a, b)) / 2.0; }

}  // namespace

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
    for (std::size_t j = 0; j < fj_.size(); ++j) {
        double v[4] = {a_ == 1 ? fi : fj_[j], a_ == 1 ? fj_[j] : fi, 0.0, 0.0};
        utMtxTransformVector4(v, toWorld_);
        xy[2 * j] = v[0] + g.originX;
        xy[2 * j + 1] = v[1] + g.originY;
    }
}

Mpoint3 Gd2DGridPlacement::nodeAt(const double* p, int id) const {
    const double elevation = gd2DGrid.nodeElevations ? gd2DGrid.nodeElevations[id - 1] : 0.0;
    return {p[0], p[1], elevation + gd2DGrid.originZ};
}

Mpoint3 Gd2DGridPlacement::node(int id) const {
    if (!ready_) return gdGet2DGridNodeXYZ(id);
    return nodeAt(&xy_[static_cast<std::size_t>(id - 1) * 2], id);
}

Mpoint3 Gd2DGridPlacement::centreFrom(const Mpoint3& a, const Mpoint3& b, int i, int j) const {
    Mpoint3 c{halfway(a.x, b.x), halfway(a.y, b.y), halfway(a.z, b.z)};
    if (const double* e = gd2DGrid.nodeElevations) {
        const int first = (i - 1) * (nj_ + 1) + j, last = i * (nj_ + 1) + j + 1;
        const int ids[4] = {first, i * (nj_ + 1) + j, last, (i - 1) * (nj_ + 1) + j + 1};
        double sum = 0.0;
        for (int n : ids) sum += e[n - 1];
        c.z = sum / 4.0 + gd2DGrid.originZ;
    }
    return c;
}

Mpoint3 Gd2DGridPlacement::cellCentre(int id) const {
    if (!ready_) return gdGet2DGridCellCenter(id);
    const GridCell* cell = gd2DGrid.cells[id - 1];
    const int first = (cell->i - 1) * (nj_ + 1) + cell->j, last = cell->i * (nj_ + 1) + cell->j + 1;
    return centreFrom(node(first), node(last), cell->i, cell->j);
}
