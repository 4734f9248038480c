// Contours of the 2D grid's active data set: each drawable cell cut into
// triangles about its centre and contoured directly, or the same cells
// handed to the contourer as a temporary TIN.
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <new>
#include <vector>

#include "data/datasets/values.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "data/display/contour_options.h"
#include "foundation/transform.h"
#include "data/grid/display/grid_contours.h"
#include "ui/grid/display/grid_contours_ui.h"
#include "data/grid/display/grid_contours_internal.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "toolkit/drawing/dxf_color.h"
#include "render/render_hooks.h"
#include "render/view/view.h"
#include "data/tin/tin.h"
#include "toolkit/services/messages.h"

// Contours the 2D grid's active scalar data cell by cell. The direct route settles one value
// range, places each drawable cell's corners and centre, and passes four or eight triangles per
// cell through gdiSendContourTriangle, where a set sink takes precedence over drawing fills or
// lines. The TIN route turns the same cells into shared vertices and triangles, lets the TIN
// contourer draw them, and moves the resulting labels to gd2DGrid. Both routes call cellValues
// first, because a grid of type 1 has a value per cell while other types are contoured from their
// node values.
void gdiSendContourTriangle(const double* a, const double* b, const double* c, double va, double vb, double vc,
                            double maximum, double minimum) {
    if (gdiContourTriangleSink) {
        gdiContourTriangleSink(a, b, c, va, vb, vc, maximum, minimum);
    } else if (contourOptions.contouringMethod == 1) {
        cnFillTriangleBands(a, b, c, va, vb, vc, contourDrawColor, maximum, minimum);
    } else {
        cnContourTriangleLines(a, b, c, va, vb, vc, contourDrawColor, maximum, minimum);
    }
}

namespace {

// A DXF export takes cells outside the view as well, so onScreen matters only while no export
// runs. Hidden cells are left out either way.
bool drawable(const GridCell* cell) {
    return gdCellShowsScalars(gd2DGrid, cell) && cell->shown && (cell->onScreen || dxExporting);
}

// Node ids start at 1, so id 1 reads nodes[0]. A missing node counts as 0.0 and does not drop its
// cell.
double nodeValue(int id) {
    const GridNode* node = gd2DGrid.nodes ? gd2DGrid.nodes[id - 1] : nullptr;
    return node ? node->value : 0.0;
}

void toArray(const Mpoint3& p, double* a) { a[0] = p.x, a[1] = p.y, a[2] = p.z; }

// Chooses the eight-triangle split for cell-centred data; 0 and -1 both keep the plain four.
bool quality() {
    const int o = grid2DDisplay.contourOptimizeOption;
    return o != 0 && o != -1;
}

// The grid's size and, for a cell-centred grid, its cell values; false
// when the grid has no cells or the values cannot be read (the reader has
// told the user), so nothing is drawn.
bool cellValues(int* ni, int* nj, std::vector<float>& values, std::vector<std::uint8_t>& flags) {
    if (!gdGet2DGridDimensions(ni, nj) || !gd2DGrid.cells || !gd2DGrid.nodes) return false;
    // Succeeds with both vectors left empty; the callers then work from the node values alone.
    if (gd2DGrid.type != 1) return true;
    return gdiReadActiveGridValues(gd2DGrid, *ni * *nj, values, flags);
}

}  // namespace

namespace {

void contourCell(const Gd2DGridPlacement& place, const GridCell* cell, const float* values, int ni, int nj,
                 double minimum, double maximum) {
    int ids[4];
    // The ids run round the cell, so side s joins corner s to corner (s + 1) % 4, and side 3
    // closes from corner 3 to corner 0.
    gdGet2DGridCellNodeIds(cell->id, ids);
    double p[4][3], v[4];
    for (int q = 0; q < 4; ++q) {
        toArray(place.node(ids[q]), p[q]);
        v[q] = nodeValue(ids[q]);
    }
    double centre[3];
    toArray(place.cellCentre(cell->id), centre);
    const bool cellCentred = gd2DGrid.type == 1 && values;
    if (cellCentred && quality()) {
        const double vc = values[cell->id - 1];
        // across[s] is the cell beyond side s, in the same order as the corners. Past the grid's
        // edge it is -1: with ni = 3, a cell at i = 3 has none across side 1, since i + 1 = 4
        // exceeds ni.
        const int i = cell->i, j = cell->j;
        const int codeI = gd2DGrid.codeI, codeJ = gd2DGrid.codeJ;
        // Across each side: -j, +i, +j, -i.
        const int across[4] = {j < 2 ? -1 : gdGet2DGridCellId(i, j - 1, codeI, codeJ),
                               i + 1 > ni ? -1 : gdGet2DGridCellId(i + 1, j, codeI, codeJ),
                               j + 1 > nj ? -1 : gdGet2DGridCellId(i, j + 1, codeI, codeJ),
                               i < 2 ? -1 : gdGet2DGridCellId(i - 1, j, codeI, codeJ)};
        double m[4][3], mv[4];
        for (int s = 0; s < 4; ++s) {
            const double* a = p[s];
            const double* b = p[(s + 1) % 4];
            gdMidpoint3D(a[0], a[1], a[2], b[0], b[1], b[2], m[s]);
            mv[s] = gdCalc2DGridMidsideValue(values, m[s][0], m[s][1], m[s][2], centre, cell->id, across[s], minimum,
                                             maximum);
        }
        // Each side gives two triangles that meet at its midpoint, eight in all. Both use the same
        // midpoint value, so contours join along the line from there to the centre.
        for (int s = 0; s < 4; ++s) {
            const int n = (s + 1) % 4;
            gdiSendContourTriangle(p[s], m[s], centre, v[s], mv[s], vc, maximum, minimum);
            gdiSendContourTriangle(m[s], p[n], centre, mv[s], v[n], vc, maximum, minimum);
        }
        return;
    }
    // Node data has no value of its own at the centre, so the mean of the corners is used: 1, 2, 3
    // and 6 give 3.
    const double vc = cellCentred ? values[cell->id - 1] : (v[1] + v[2] + v[0] + v[3]) / 4.0;
    for (int s = 0; s < 4; ++s) {
        const int n = (s + 1) % 4;
        gdiSendContourTriangle(p[s], p[n], centre, v[s], v[n], vc, maximum, minimum);
    }
}

}  // namespace

void gdiContour2DGridCell(const GridCell* cell, const float* values, int ni, int nj, double minimum, double maximum) {
    // For one cell on its own, build() is not called on the placement; the loops over the whole
    // grid call it once before their first cell.
    contourCell(Gd2DGridPlacement{}, cell, values, ni, nj, minimum, maximum);
}

void gdDisplay2DGridContours(BYTE* interrupt) {
    int ni = 0, nj = 0;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    if (!cellValues(&ni, &nj, values, flags)) return;
    const int cells = ni * nj;
    double maximum = 1.0, minimum = 0.0;
    if (gd2DGrid.type == 1) {
        const DataSetTimeStep* step = gd2DGrid.scalarDataSets.active->activeTimeStep;
        maximum = step->max;
        minimum = step->min;
    } else {
        fnGetActiveScalarRange(&maximum, &minimum, 0);
    }
    // A range set by the user replaces the data's range for both kinds of grid.
    if (contourOptions.useSpecifiedRange) {
        maximum = contourOptions.specifiedMax;
        minimum = contourOptions.specifiedMin;
    }
    const float* data = values.empty() ? nullptr : values.data();
    Gd2DGridPlacement place;
    place.build();
    for (int id = 1; id <= cells; ++id) {
        const GridCell* cell = gd2DGrid.cells[id - 1];
        if (!drawable(cell)) continue;
        // The poll comes before the cell but is acted on after it, so the current cell is still
        // contoured. interrupt may be null; it is set on a stop and not cleared otherwise.
        const bool stop = rdCheckAbort() != 0;
        contourCell(place, cell, data, ni, nj, minimum, maximum);
        if (stop) {
            if (interrupt) *interrupt = 1;
            break;
        }
    }
}

void gdBuild2DGridContourLists(TriangleList* triangles, VertexList* vertices) {
    int ni = 0, nj = 0;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    if (!cellValues(&ni, &nj, values, flags)) return;
    const int cells = ni * nj;
    std::vector<TinVertex*> table;
    Gd2DGridPlacement place;
    try {
        // One slot per node at id - 1, so cells that meet at a node share its vertex. A 3 by 2
        // grid has 4 * 3 = 12 slots; with every cell drawable it yields 12 + 6 centres = 18
        // vertices and 6 * 4 = 24 triangles.
        table.assign(static_cast<std::size_t>(ni + 1) * static_cast<std::size_t>(nj + 1), nullptr);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("gdBuild2DGridContourLists");
        return;
    }
    place.build();
    for (int id = 1; id <= cells; ++id) {
        const GridCell* cell = gd2DGrid.cells[id - 1];
        if (!drawable(cell)) continue;
        int ids[4];
        gdGet2DGridCellNodeIds(id, ids);
        TinVertex* corners[4];
        double sum = 0.0;
        for (int q = 0; q < 4; ++q) {
            // This must be a reference: the vertex made below is then stored in the table, where
            // the next cell at this node finds it.
            TinVertex*& entry = table[static_cast<std::size_t>(ids[q]) - 1];
            if (!entry) {
                vrNewVertex(vertices, &entry);
                if (!entry) {
                    gnOutOfMemory("gdBuild2DGridContourLists");
                    // The lists are the caller's and keep whatever was added before the failure.
                    return;
                }
                const Mpoint3 p = place.node(ids[q]);
                entry->x = p.x, entry->y = p.y, entry->z = p.z;
                entry->value = static_cast<float>(nodeValue(ids[q]));
            }
            corners[q] = entry;
            sum += corners[q]->value;
        }
        TinVertex* centre = nullptr;
        vrNewVertex(vertices, &centre);
        if (!centre) {
            gnOutOfMemory("gdBuild2DGridContourLists");
            return;
        }
        const Mpoint3 c = place.cellCentre(id);
        centre->x = c.x, centre->y = c.y, centre->z = c.z;
        // The corners carry node values for either kind of grid; only the centre switches to the
        // cell's own value for type 1.
        centre->value = gd2DGrid.type == 1 ? values[id - 1] : static_cast<float>(sum / 4.0);
        for (int f = 0; f < 4; ++f) {
            TinTriangle* triangle = nullptr;
            trNewTriangle(triangles, &triangle);
            if (!triangle) {
                gnOutOfMemory("gdBuild2DGridContourLists");
                return;
            }
            // The corners are filled in before trAttachToVertices, which works from the triangle
            // alone.
            triangle->corners[0] = corners[f];
            triangle->corners[1] = corners[(f + 1) % 4];
            triangle->corners[2] = centre;
            trAttachToVertices(triangle);
        }
    }
}

void gdContour2DGridThroughTin(BYTE* interrupt) {
    Tin* tin = tnNewGenericTin();
    if (!tin) return;
    gdBuild2DGridContourLists(&tin->triangles, &tin->vertices);
    cnDisplayAllContours(tin, interrupt);
    // The labels stay with the grid for the scene's label layer.
    if (tin->contourLabels) {
        // The grid's previous list is freed before its pointer is overwritten. Clearing the TIN's
        // pointer afterwards leaves the grid as the one holder of the new list when the TIN is
        // deleted.
        ContourLabel* old = static_cast<ContourLabel*>(gd2DGrid.contourLabels);
        cnFreeContourLabelList(&old);
        gd2DGrid.contourLabels = tin->contourLabels;
        tin->contourLabels = nullptr;
    }
    tnDeleteTin(&tin);
}
