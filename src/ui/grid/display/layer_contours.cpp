// Layer contours of the 3D grid: the layers of nodes (mesh-centred grid) or
// cells (cell-centred grid) along one index direction, contoured straight
// onto the canvas or kept as one temporary TIN per layer for the contourer
// of linked, labelled strings.
#include <new>
#include <vector>

#include "data/datasets/values.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "data/display/contour_options.h"
#include "data/grid/display/grid_contours.h"
#include "ui/grid/display/grid_contours_ui.h"
#include "data/grid/display/grid_contours_internal.h"
#include "ui/grid/display/grid_display.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "toolkit/drawing/dxf_color.h"
#include "work/media/film/film_frames.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/mt3d/mt3d_options.h"
#include "render/render_hooks.h"
#include "render/view/view.h"
#include "data/tin/tin.h"
#include "toolkit/services/messages.h"

// Contours the 3D grid layer by layer, either sending triangles straight to the canvas or building
// one TIN per layer that is kept in this list and drawn by the string contourer. Both routes set
// the contour intervals first and then call the builder for the grid's type, with mode 0 for the
// canvas and mode 1 for TINs. The list stays in use between drawings while layerContoursValid is
// set; a failed or interrupted build leaves that flag clear. Labels made while a TIN is drawn move
// to the grid's own list, so they do not stay with the TIN.
LayerContourTinList gdLayerContourTins;

namespace {

// Ids count from 1 and the array from 0. An id below 1 gives null, but there is no upper check, so
// ids must come from the grid's own numbering.
GridNode* nodeAt(int id) { return id >= 1 && gd3DGrid.nodes ? gd3DGrid.nodes[id - 1] : nullptr; }

int nodeId(int i, int j, int k) { return gdGet3DGridNodeId(i, j, k, gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK); }

// True when the layers are visited from the last to the first: filled
// layers are painted from the far side of the view to the near one, so
// the layers run backwards when their index grows away from the viewer
// (view-space z grows toward the viewer).
bool reversedOrder(int orientation) {
    const int codes[3] = {gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK};
    const int code = codes[orientation];
    const int a = gdiWorldAxis(code);
    double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 0};
    // A unit step along the index's world axis is compared with the origin after the view
    // transform, so that the view's shift cancels out and only the depth direction counts. A code
    // without a world axis is treated as vertical.
    axis[a < 0 ? 2 : a] = code < 0 ? -1.0 : 1.0;
    vwTransformPoint(origin);
    vwTransformPoint(axis);
    return axis[2] - origin[2] < 0;
}

// The building state: the layer TINs and the node-to-vertex map.
struct Build {
    // Indexed by node id minus 1. One map serves all layers because each node index along the
    // layer direction belongs to one layer; a node used by two layers would tie a triangle to
    // another TIN's vertex.
    std::vector<TinVertex*> map;
    Tin* tin = nullptr;
    bool failed = false;

    TinVertex* vertex(int id, const double* p, float value) {
        // The reference lets vrNewVertex fill the map entry itself. The first caller sets position
        // and value, and later cells that share the node get the same vertex back, which joins
        // their triangles into one surface.
        TinVertex*& entry = map[static_cast<std::size_t>(id) - 1];
        if (!entry) {
            vrNewVertex(&tin->vertices, &entry);
            if (!entry) return nullptr;
            entry->x = p[0], entry->y = p[1], entry->z = p[2];
            entry->value = value;
        }
        return entry;
    }
    // For points that belong to a single cell, such as its centre, and so need no map entry.
    TinVertex* fresh(const double* p, float value) {
        TinVertex* v = nullptr;
        vrNewVertex(&tin->vertices, &v);
        if (v) v->x = p[0], v->y = p[1], v->z = p[2], v->value = value;
        return v;
    }
    bool triangle(TinVertex* a, TinVertex* b, TinVertex* c) {
        TinTriangle* t = nullptr;
        trNewTriangle(&tin->triangles, &t);
        if (!t) return false;
        // The corners must be set before the triangle is attached, since attaching works from
        // them.
        t->corners[0] = a, t->corners[1] = b, t->corners[2] = c;
        trAttachToVertices(t);
        return true;
    }
};

// Sets up a build of count layers: every entry empty at first, so that
// layers an interruption never reached are neither drawn nor freed.
bool startBuild(Build& b, std::size_t layers, int ni, int nj, int nk, const char* name) {
    // The old TINs are deleted first, because assigning over the entries would lose the only
    // pointers to them.
    gdFreeLayerContourTins();
    try {
        gdLayerContourTins.entries.assign(layers, nullptr);
        // One entry per node, not per cell: 10 by 10 by 5 cells need 11 * 11 * 6 = 726.
        b.map.assign(static_cast<std::size_t>(ni + 1) * (nj + 1) * (nk + 1), nullptr);
    } catch (const std::bad_alloc&) {
        // If the map is what failed, the entries already exist, so they are dropped to leave an
        // empty list instead of one full of null layers.
        std::vector<Tin*>().swap(gdLayerContourTins.entries);
        gnOutOfMemory(name);
        return false;
    }
    return true;
}

bool newLayerTin(Build& b, std::size_t entry) {
    b.tin = tnNewGenericTin();
    if (!b.tin) return false;
    b.tin->visible = 0;
    // The TIN goes into the list before it gets any triangles, so that abandonBuild also frees a
    // half-built layer.
    gdLayerContourTins.entries[entry] = b.tin;
    return true;
}

// A failed build leaves no list behind: the next drawing builds again.
bool abandonBuild() {
    gdFreeLayerContourTins();
    return false;
}

void toArray(const Mpoint3& p, double* a) { a[0] = p.x, a[1] = p.y, a[2] = p.z; }

// The node elevation of the mapped data set: the grid line of the node
// along the grid's vertical direction.
float nodeElevation(const GridNode* node, int ni, int nj, int nk) {
    int index = node->i, n = ni, sign = gd3DGrid.codeI == 3 ? 1 : -1;
    if (gd3DGrid.codeK == 3 || gd3DGrid.codeK == -3) index = node->k, n = nk, sign = gd3DGrid.codeK > 0 ? 1 : -1;
    else if (gd3DGrid.codeJ == 3 || gd3DGrid.codeJ == -3) index = node->j, n = nj, sign = gd3DGrid.codeJ > 0 ? 1 : -1;
    // Elevations are stored upward, so an index that runs downward is mirrored. With n = 5, node 1
    // reads entry 5 and node 6 reads entry 0.
    const int entry = sign > 0 ? index - 1 : n + 1 - index;
    if (!gd3DGrid.coordZ || entry < 0 || entry > gd3DGrid.countZ) return 0.0f;
    return static_cast<float>(gd3DGrid.coordZ[entry]);
}

}  // namespace

void gdiAverageFourPoints(const double* a, const double* b, const double* c, const double* d, double* result) {
    for (int q = 0; q < 3; ++q) result[q] = (a[q] + b[q] + c[q] + d[q]) / 4.0;
}

float gdiAverageFourValues(float a, float b, float c, float d) {
    // The first value is widened so that the whole sum runs in double; 1, 2, 3 and 6 give 3.
    return static_cast<float>((static_cast<double>(a) + b + c + d) / 4.0);
}

void gdiFreeLayerContourTin(Tin** tin) { tnDeleteTin(tin); }

void gdFreeLayerContourTins() {
    for (Tin*& tin : gdLayerContourTins.entries)
        if (tin) gdiFreeLayerContourTin(&tin);
    // Swapping with an empty vector also gives back the storage, which clear() need not do.
    std::vector<Tin*>().swap(gdLayerContourTins.entries);
}

bool gdLayerContoursStale() { return !layerContoursValid; }

// ---- Mesh-centred grid ------------------------------------------------------------------------

bool gdiDisplay3DGridLayerMeshCenteredContours(BYTE mode, BYTE* interrupt, double maximum, double minimum) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (ni < 1 || nj < 1 || nk < 1 || !gd3DGrid.nodes) return true;
    const int o = gdiLayerOrientation();
    // Nodes lie on both sides of every cell, so there is one more layer than cells: 5 cells along
    // the index give 6 node layers.
    const int layers = o == 0 ? ni + 1 : o == 1 ? nj + 1 : nk + 1;
    Build b;
    if (mode == 1 && !startBuild(b, static_cast<std::size_t>(layers), ni, nj, nk,
                                 "gdiDisplay3DGridLayerMeshCenteredContours"))
        return false;
    // In ortho mode the drawing shows the slice on screen only.
    int first = 1, last = layers;
    // Mode 1 still builds every layer in ortho mode, so that the drawing step can pick the entry
    // of the slice by its number.
    if (orthoMode && mode == 0) {
        if (orthoSlice < 1 || orthoSlice > layers) return true;
        first = last = orthoSlice;
    }
    const bool reversed = reversedOrder(o);
    for (int step = 0; step <= last - first; ++step) {
        const int layer = reversed ? last - step : first + step;
        // Tested before a TIN is made, so the layers not reached keep their null entries. An abort
        // noticed below still lets the current layer finish.
        if (*interrupt) break;
        if (mode == 1 && !newLayerTin(b, static_cast<std::size_t>(layer) - 1)) return abandonBuild();
        *interrupt = static_cast<BYTE>(rdCheckAbort() != 0);
        const int rows = o == 0 ? nj : ni;
        const int columns = o == 2 ? nj : nk;
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) {
                // The ids run round the face, so neighbours in the array share an edge. The fan of
                // triangles and the split along corners 0 and 2 both depend on this order.
                int ids[4];
                if (o == 2) ids[0] = nodeId(r, c, layer), ids[1] = nodeId(r, c + 1, layer),
                            ids[2] = nodeId(r + 1, c + 1, layer), ids[3] = nodeId(r + 1, c, layer);
                else if (o == 1) ids[0] = nodeId(r, layer, c), ids[1] = nodeId(r, layer, c + 1),
                                 ids[2] = nodeId(r + 1, layer, c + 1), ids[3] = nodeId(r + 1, layer, c);
                else ids[0] = nodeId(layer, r, c), ids[1] = nodeId(layer, r + 1, c),
                     ids[2] = nodeId(layer, r + 1, c + 1), ids[3] = nodeId(layer, r, c + 1);
                GridNode* n[4];
                bool inView = dxExporting != 0, active = true;
                for (int q = 0; q < 4; ++q) {
                    n[q] = nodeAt(ids[q]);
                    if (!n[q]) active = false;
                    else inView = inView || n[q]->onScreen, active = active && n[q]->active;
                }
                // One corner on screen is enough, but all four must exist and be active. The view
                // test also holds for TIN builds, so their content depends on the view at the time
                // of building.
                if (!inView || !active) continue;
                double p[4][3];
                for (int q = 0; q < 4; ++q) gdGet3DGridNodeXYZ(p[q], ids[q]);
                if (mode == 0) {
                    double centre[3];
                    // Four triangles meet at the averaged centre, so the contours do not depend on
                    // the choice of a diagonal.
                    gdiAverageFourPoints(p[0], p[1], p[2], p[3], centre);
                    const double vc = gdiAverageFourValues(n[0]->value, n[1]->value, n[2]->value, n[3]->value);
                    for (int q = 0; q < 4; ++q) {
                        const int next = (q + 1) % 4;
                        gdiSendContourTriangle(p[q], p[next], centre, n[q]->value, n[next]->value, vc, maximum,
                                               minimum);
                    }
                    continue;
                }
                TinVertex* v[4];
                for (int q = 0; q < 4; ++q)
                    if (!(v[q] = b.vertex(ids[q], p[q], n[q]->value))) return abandonBuild();
                // The TIN gets no centre vertex: the quad is cut along the diagonal from corner 0
                // to corner 2, and both triangles run round it in the same direction.
                if (!b.triangle(v[0], v[1], v[2]) || !b.triangle(v[2], v[3], v[0])) return abandonBuild();
            }
    }
    return true;
}

// ---- Cell-centred grid ------------------------------------------------------------------------

bool gdiDisplay3DGridLayerCellCenteredContours(BYTE mode, BYTE* interrupt) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (ni < 1 || nj < 1 || nk < 1 || !gd3DGrid.cells || !gd3DGrid.nodes) return false;
    const int cellCount = ni * nj * nk;
    // A model that is not loaded gives way to the data set.
    int& source = grid3DDisplay.layerContouringOption;
    if ((source == 1 && !modflowPresent) || (source == 2 && !mpModelDefined) || (source == 3 && !mtModelExists))
        source = 0;
    const bool usesDataSet = source != 1 && source != 2 && source != 3;
    // These choices are areal: cells with k = 1 are contoured for them even when the cell is not
    // shown.
    const bool areal = (source == 1 && mfDisplay.layerContourArray == 8) ||
                       (source == 3 && (mtDisplay.layerContourValue == 5 || mtDisplay.layerContourValue == 6));
    // Holds the memory that values may point into, so it must live until the last cell is done.
    std::vector<float> owned;
    std::vector<std::uint8_t> flags;
    const float* values = nullptr;
    double largest = -1e37, smallest = 1e37;
    if (usesDataSet) {
        values = flGetFrameScalars();
        if (!values) {
            if (!gdiReadActiveGridValues(gd3DGrid, cellCount, owned, flags)) return false;
            values = owned.data();
        }
        fnGetActiveScalarRange(&largest, &smallest, 0);
    } else {
        // The flags mark the cells that receive a model value. They are cleared first so that
        // marks from an earlier use cannot let a cell through with the filler 0.
        gdClearCellFaceFlags(cellCount);
        try {
            owned.assign(static_cast<std::size_t>(cellCount), 0.0f);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("gdiDisplay3DGridLayerCellCenteredContours");
            return false;
        }
        bool found = false;
        gdForEachLayerContourCell(source, [&](GridCell* cell, double value) {
            found = true;
            cell->faceFlags = 1;
            owned[static_cast<std::size_t>(cell->id) - 1] = static_cast<float>(value);
        });
        // No cell with a value, or no range for the source, ends the drawing before the intervals
        // are touched.
        if (!found || gdGetLayerContourRange(source, &largest, &smallest) != 0) return false;
        values = owned.data();
    }
    // The intervals come first because the node values below are computed with the data range held
    // in cnLevels.
    cnInitContourIntervals(largest, smallest);
    gdiGenerateLayerContourInfo(values, usesDataSet ? 1 : 0);
    // Node values that could not be made for this grid draw nothing.
    if (!gdLayerContourInfo.isCurrent) return false;
    double maximum = cnLevels.dataMax, minimum = cnLevels.dataMin;
    if (contourOptions.useSpecifiedRange) maximum = contourOptions.specifiedMax, minimum = contourOptions.specifiedMin;

    const int o = gdiLayerOrientation();
    const int layers = o == 0 ? ni : o == 1 ? nj : nk;
    const int rows = o == 0 ? nj : ni;
    const int columns = o == 2 ? nj : nk;
    int first = 1, last = layers;
    // Unlike the mesh-centred builder, this one limits both modes to the slice, so a TIN build in
    // ortho mode has a single entry at position 0.
    if (orthoMode) {
        if (orthoSlice < 1 || orthoSlice > layers) return true;
        first = last = orthoSlice;
    }
    Build b;
    if (mode == 1 && !startBuild(b, orthoMode ? 1 : static_cast<std::size_t>(layers), ni, nj, nk,
                                 "gdiDisplay3DGridLayerCellCenteredContours"))
        return false;
    // The midside points refine the canvas drawing only; TINs always get four triangles per cell.
    const bool quality = grid3DDisplay.layerOptimizeOption != 0 && mode == 0;
    // When the active data set is also the mapped one, corner values are read from the grid lines
    // instead of being interpolated from cells.
    const bool elevation = usesDataSet && gd3DGrid.scalarDataSets.active &&
                           gd3DGrid.scalarDataSets.active == gd3DGrid.scalarDataSets.mapped;
    const int codes[3] = {gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK};
    const int flat = gdiWorldAxis(codes[o]) < 0 ? 2 : gdiWorldAxis(codes[o]);
    // The sides of m01, m12, m23, m30.
    const int sides[4] = {o == 0 ? 1 : 0, o == 0 ? 3 : 2, o == 0 ? 2 : 3, o == 0 ? 0 : 1};
    const bool reversed = reversedOrder(o);
    // The abort check runs once per row and ends all three loops, so the layer in progress may
    // stay incomplete.
    for (int step = 0; step <= last - first && !*interrupt; ++step) {
        const int layer = reversed ? last - step : first + step;
        if (mode == 1 && !newLayerTin(b, orthoMode ? 0 : static_cast<std::size_t>(layer) - 1)) return abandonBuild();
        for (int r = 1; r <= rows && !*interrupt; ++r) {
            *interrupt = static_cast<BYTE>(rdCheckAbort() != 0);
            for (int c = 1; c <= columns && !*interrupt; ++c) {
                int i, j, k, ids[4];
                if (o == 2) i = r, j = c, k = layer;
                else if (o == 1) i = r, j = layer, k = c;
                else i = layer, j = r, k = c;
                const int id = gdGet3DGridCellId(i, j, k, codes[0], codes[1], codes[2]);
                const GridCell* cell = gd3DGrid.cells[id - 1];
                if (!cell) continue;
                int all[8];
                gdGet3DGridCellNodeIds(id, all);
                bool inView = dxExporting != 0;
                // Any of the cell's eight nodes will do, not just the four on the contoured face.
                for (int q = 0; q < 8 && !inView; ++q) inView = nodeAt(all[q]) && nodeAt(all[q])->onScreen;
                if (!inView) continue;
                const bool topAreal = cell->k == 1 && areal;
                if (!cell->shown && !topAreal) continue;
                if (o == 2) ids[0] = nodeId(i, j, k), ids[1] = nodeId(i, j + 1, k), ids[2] = nodeId(i + 1, j + 1, k),
                            ids[3] = nodeId(i + 1, j, k);
                else if (o == 1) ids[0] = nodeId(i, j, k), ids[1] = nodeId(i, j, k + 1),
                                 ids[2] = nodeId(i + 1, j, k + 1), ids[3] = nodeId(i + 1, j, k);
                else ids[0] = nodeId(i, j, k), ids[1] = nodeId(i, j + 1, k), ids[2] = nodeId(i, j + 1, k + 1),
                     ids[3] = nodeId(i, j, k + 1);
                double p[4][3], centre[3];
                toArray(gdGet3DGridCellCenter(id), centre);
                for (int q = 0; q < 4; ++q) {
                    gdGet3DGridNodeXYZ(p[q], ids[q]);
                    // The corners come from the cell's lower-index face. Giving them the centre's
                    // coordinate along the layer axis puts all five points at the same position on
                    // that axis.
                    p[q][flat] = centre[flat];
                }
                double m[4][3];
                if (quality)
                    for (int q = 0; q < 4; ++q) {
                        const double* a = p[q];
                        const double* e = p[(q + 1) % 4];
                        gdMidpoint3D(a[0], a[1], a[2], e[0], e[1], e[2], m[q]);
                    }
                if (!gdCellShowsScalars(gd3DGrid, cell) && !topAreal) continue;
                // Cells without a model value hold the filler 0 in the array, and contouring them
                // would draw a value that the model never gave.
                if (!usesDataSet && !cell->faceFlags) continue;
                float v[4], mv[4] = {0, 0, 0, 0}, vc;
                if (elevation) {
                    for (int q = 0; q < 4; ++q) v[q] = nodeElevation(nodeAt(ids[q]), ni, nj, nk);
                    vc = gdiAverageFourValues(v[0], v[1], v[2], v[3]);
                    // Midsides are plain averages here: corners of 10 and 14 give 12.
                    for (int q = 0; q < 4; ++q) mv[q] = static_cast<float>((v[q] + v[(q + 1) % 4]) / 2.0);
                } else {
                    for (int q = 0; q < 4; ++q) v[q] = gdiGetLayerNodeValue(ids[q], ni, nj, nk);
                    vc = values[id - 1];
                    if (quality)
                        for (int q = 0; q < 4; ++q) mv[q] = gdiGetLayerCellMidsideValue(id, sides[q], ni, nj, nk);
                }
                if (mode == 0) {
                    for (int q = 0; q < 4; ++q) {
                        const int next = (q + 1) % 4;
                        if (quality) {
                            // Each side is split at its midpoint, giving eight triangles instead
                            // of four. Both halves use the same midside value, so the colours meet
                            // there.
                            gdiSendContourTriangle(p[q], m[q], centre, v[q], mv[q], vc, maximum, minimum);
                            gdiSendContourTriangle(m[q], p[next], centre, mv[q], v[next], vc, maximum, minimum);
                        } else {
                            gdiSendContourTriangle(p[q], p[next], centre, v[q], v[next], vc, maximum, minimum);
                        }
                    }
                    continue;
                }
                TinVertex* corner[4];
                for (int q = 0; q < 4; ++q)
                    if (!(corner[q] = b.vertex(ids[q], p[q], v[q]))) return abandonBuild();
                TinVertex* middle = b.fresh(centre, vc);
                if (!middle) return abandonBuild();
                for (int q = 0; q < 4; ++q)
                    if (!b.triangle(corner[q], corner[(q + 1) % 4], middle)) return abandonBuild();
            }
        }
    }
    // An interrupted run also returns true, so callers that keep the result must look at
    // *interrupt as well.
    return true;
}

// ---- The two routes ---------------------------------------------------------------------------

bool gdDisplay3DGridLayerContours(BYTE* interrupt) {
    double maximum = -1e37, minimum = 1e37;
    fnGetActiveScalarRange(&maximum, &minimum, 0);
    cnInitContourIntervals(maximum, minimum);
    if (gd3DGrid.type == 1) return gdiDisplay3DGridLayerCellCenteredContours(0, interrupt);
    // The range is read back from cnLevels after the intervals are set. The cell-centred builder
    // does this itself, as it may first switch to a model's range.
    maximum = cnLevels.dataMax, minimum = cnLevels.dataMin;
    if (contourOptions.useSpecifiedRange) maximum = contourOptions.specifiedMax, minimum = contourOptions.specifiedMin;
    return gdiDisplay3DGridLayerMeshCenteredContours(0, interrupt, maximum, minimum);
}

namespace {

// The TIN's labels pass to the 3D grid's label list.
void handOverLabels(Tin* tin) {
    ContourLabel* labels = tin->contourLabels;
    if (!labels) return;
    ContourLabel* list = static_cast<ContourLabel*>(gd3DGrid.contourLabels);
    if (list) {
        if (gd3DGrid.contourLabelsFlag == 0) gd3DGrid.contourLabelsFlag = 1;
        while (list->next) list = list->next;
        // The labels are appended at the end, so those of layers drawn earlier keep their place.
        list->next = labels;
    } else {
        gd3DGrid.contourLabels = labels;
    }
    // The grid's list now holds these labels; clearing the pointer keeps the TIN from holding them
    // too.
    tin->contourLabels = nullptr;
}

void drawLayerTin(Tin* tin, BYTE* interrupt) {
    // Layers that were never reached are null, and layers with no cell in view have no triangles;
    // neither is passed to the contourer.
    if (!tin || !tin->triangles.first) return;
    cnDisplayAllContours(tin, interrupt);
    handOverLabels(tin);
}

}  // namespace

bool gdDisplay3DGridLayerContourTins(BYTE* interrupt) {
    if (!layerContoursValid) {
        double maximum = -1e37, minimum = 1e37;
        fnGetActiveScalarRange(&maximum, &minimum, 0);
        cnInitContourIntervals(maximum, minimum);
        // The builders can return before startBuild frees the old list, for example on an empty
        // grid, so it is freed here to keep old layers from being drawn.
        gdFreeLayerContourTins();
        const bool built = gd3DGrid.type == 1 ? gdiDisplay3DGridLayerCellCenteredContours(1, interrupt)
                                              : gdiDisplay3DGridLayerMeshCenteredContours(1, interrupt, maximum, minimum);
        // A build stopped by Escape lacks layers: the next drawing builds again.
        layerContoursValid = built && !*interrupt ? 1 : 0;
        if (!built) return false;
    }
    std::vector<Tin*>& entries = gdLayerContourTins.entries;
    if (orthoMode) {
        // The slice on screen: the only entry of a cell-centred build, the
        // node layer of the slice in a mesh-centred one.
        const std::size_t e = gd3DGrid.type == 1 ? 0 : static_cast<std::size_t>(orthoSlice - 1);
        // The bounds test also covers slice 0: minus 1 turns into a huge unsigned number, which is
        // never below the size.
        if (!*interrupt && e < entries.size()) drawLayerTin(entries[e], interrupt);
    } else {
        // The entries are drawn in layer order, not in the view-dependent order in which they were
        // built.
        for (std::size_t e = 0; e < entries.size() && !*interrupt; ++e) drawLayerTin(entries[e], interrupt);
    }
    return true;
}

bool gdDraw3DGridLayerContours(int asTins, BYTE* interrupt) {
    return asTins ? gdDisplay3DGridLayerContourTins(interrupt) : gdDisplay3DGridLayerContours(interrupt);
}

void gdiGenerateLayerContourInfo(const float* values, BYTE allCellsHaveValues) {
    // Takes the data range from cnLevels, so cnInitContourIntervals must have run for the same
    // values before.
    gdiComputeLayerContourInfo(values, allCellsHaveValues, cnLevels.dataMin, cnLevels.dataMax);
}
