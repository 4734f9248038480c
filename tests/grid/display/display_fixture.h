// Blocks of 3D grid cells and 2D grids for the display tests, with the
// materials and flags each test sets, and a recording view to draw into.
#pragma once

#include <vector>

#include "../../render/view_fixture.h"
#include "../grid_fixture.h"
#include "data/datasets/material.h"
#include "ui/grid/display/grid_display.h"
#include "data/grid/grid_display_options.h"
#include "foundation/trilist.h"

namespace griddisp {

inline std::vector<double> lines(int n, double step = 10.0) {
    std::vector<double> v;
    for (int q = 0; q <= n; ++q) v.push_back(q * step);
    return v;
}

// An n1 x n2 x n3 block along +x, +y, +z, every cell of `material`.
struct Block {
    Block(int n1, int n2, int n3, Material* material, int type = 1)
        : grid(true, 1, 2, 3, lines(n1), lines(n2), lines(n3), 0, 0, 0, 0, type) {
        for (int c = 0; c < n1 * n2 * n3; ++c) gd3DGrid.cells[c]->material = material;
    }
    ~Block() {
        gdFreeGridBoundaryTrilists(&gd3DGrid);
        gdFree3DGridShell();
        gdInvalidate3DGridLayerBoundaryList();
        gdLayerBoundaryRebuild = 0;
    }
    GridCell* cell(int i, int j, int k) const { return grid.cell(i, j, k); }
    BuiltGrid grid;
};

inline int zoneCount() {
    int n = 0;
    for (MaterialZone* z = gd3DGrid.materialZones; z; z = z->next) ++n;
    return n;
}

inline int triangleCount() {
    int n = 0;
    for (MaterialZone* z = gd3DGrid.materialZones; z; z = z->next)
        if (z->triangles) n += z->triangles->ntris;
    return n;
}

inline MaterialZone* zoneOf(const Material* m) {
    for (MaterialZone* z = gd3DGrid.materialZones; z; z = z->next)
        if (z->material == m) return z;
    return nullptr;
}

}  // namespace griddisp
