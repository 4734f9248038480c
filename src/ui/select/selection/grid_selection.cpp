/*
 * Keeps the selection of the 2D and 3D grids in the selected byte of their records, cells or nodes
 * by the grid's type, and finds the record under a click. Clicks, boxes, polygons and Select All
 * end in selectById, which tests the record, changes the byte and draws or erases the marker, so
 * that byte and picture stay together. Record ids start at 1 while the arrays start at 0. Apart
 * from this, two SelectionList lists hold grid nodes picked for moving boundaries, with markers of
 * their own.
 */
#include "ui/select/selection/grid_selection.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/types.h"
#include "foundation/geom2d.h"
#include "data/grid/grid.h"
#include "data/grid/grid_local_frame.h"
#include "data/grid/grid_display_options.h"
#include "render/view/view.h"
#include "ui/select/editwin/edit_fields.h"
#include "ui/select/info/status_info.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/select/selection/screen_tests.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

using sesel::Pixel;
using sesel::SelectionPolygon;

// These lists are independent of the selected bytes: clearing the cells or nodes of a grid leaves
// them filled, and they have to be freed through their own functions.
SelectionList se2DGridNodeSelection = {nullptr, nullptr, 0, nullptr};
SelectionList se3DGridNodeSelection = {nullptr, nullptr, 0, nullptr};

namespace {

constexpr double kPi = 3.141592654;
constexpr double kNodeWindow2 = 150.0;  // squared pixels
constexpr int kArrayStep = 503;

bool byCell(const GridHeader& g) { return g.type == 1; }

// Gives the number of records of the grid's type, or 0 when their array does not exist. Loops from
// 1 to this count therefore need no separate test for a missing array.
int recordCount(bool threeD) {
    int cells = 0, nodes = 0;
    if (threeD)
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    else
        gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    const GridHeader& g = threeD ? gd3DGrid : gd2DGrid;
    if (byCell(g) ? !g.cells : !g.nodes) return 0;
    return byCell(g) ? cells : nodes;
}

// The selected byte and the selectable test of record id (1-based) of a
// grid, cell or node by the grid's type.
struct Record {
    // Points into the grid's own record, so writing through it changes the selection. Null stands
    // for an id out of range or an empty slot; the other two fields are copies.
    std::uint8_t* selected = nullptr;
    std::uint8_t shown = 0, active = 0;
    explicit operator bool() const { return selected != nullptr; }
};

// A pass over every record gives the count it has already: recounting the
// grid for each of millions of cells was most of a box selection's time.
Record recordOf(bool threeD, int id, int count = -1) {
    const GridHeader& g = threeD ? gd3DGrid : gd2DGrid;
    Record r;
    // A negative count means that the caller has none and the grid is counted here. A count passed
    // in must come from recordCount for the same grid, as it is the bound that protects the array
    // access below.
    if (id < 1 || id > (count < 0 ? recordCount(threeD) : count)) return r;
    if (byCell(g)) {
        GridCell* c = g.cells[id - 1];
        if (c) r = Record{&c->selected, c->shown, c->active};
    } else {
        GridNode* n = g.nodes[id - 1];
        if (n) r = Record{&n->selected, n->shown, n->active};
    }
    return r;
}

// An empty Record fails as well, so callers need no null test of their own before using the
// selected byte.
bool selectable(bool threeD, const Record& r) {
    return r && (threeD ? seIs3DGridRecordSelectable(r.shown, r.active) : seIs2DGridRecordSelectable(r.shown, r.active));
}

// The one place where selecting changes a byte and its marker together. With toggle 0 a selected
// record stays as it is, which lets overlapping boxes add up; with toggle 1 it is switched off. A
// record that cannot be selected is ignored in both cases.
void selectById(bool threeD, int id, int toggle, int count = -1) {
    const Record r = recordOf(threeD, id, count);
    if (!selectable(threeD, r)) return;
    if (!*r.selected) {
        *r.selected = 1;
        threeD ? seDraw3DGridCellMarker(id, 0) : seDraw2DGridCellMarker(id, 0);
    } else if (toggle) {
        *r.selected = 0;
        threeD ? seErase3DGridCellMarker(id) : seErase2DGridCellMarker(id);
    }
}

// The point of record id: a cell's centre or a node's position.
Mpoint3 recordPoint(bool threeD, int id) {
    const GridHeader& g = threeD ? gd3DGrid : gd2DGrid;
    if (!threeD) return byCell(g) ? gdGet2DGridCellCenter(id) : gdGet2DGridNodeXYZ(id);
    if (byCell(g)) return gdGet3DGridCellCenter(id);
    double p[3];
    gdGet3DGridNodeXYZ(p, id);
    return Mpoint3{p[0], p[1], p[2]};
}

// Ortho mode keeps a box or polygon of 3D cells to the slice shown.
bool inOrthoSlice(const GridCell* c) {
    if (orthoMode != 1) return true;
    switch (orthoDirection) {
        case 1: return c->k == orthoSlice;
        case 2: return c->i == orthoSlice;
        case 3: return c->j == orthoSlice;
        default: return true;
    }
}

bool boxCandidate3D(int id, int count) {
    const Record r = recordOf(true, id, count);
    if (!selectable(true, r)) return false;
    // A record that passed selectable is known to have a non-null slot, so the cell can be handed
    // on without another test. Nodes are not limited to the slice.
    return !byCell(gd3DGrid) || inOrthoSlice(gd3DGrid.cells[id - 1]);
}

// Goes by the selected byte alone, not by whether the record can be selected now, so records
// hidden or made inactive after being selected are cleared too. With keepMarkers only the bytes
// change and nothing is drawn.
void clearGrid(bool threeD, bool keepMarkers) {
    const int n = recordCount(threeD);
    for (int id = 1; id <= n; ++id) {
        const Record r = recordOf(threeD, id);
        if (!r || !*r.selected) continue;
        *r.selected = 0;
        if (keepMarkers) continue;
        threeD ? seErase3DGridCellMarker(id) : seErase2DGridCellMarker(id);
    }
}

// Finds the selected record with the lowest id. On success one of the two outputs is set, by the
// grid's type, and the other stays null; on failure both are null.
bool firstSelected(bool threeD, GridCell** cell, GridNode** node) {
    *cell = nullptr;
    *node = nullptr;
    const GridHeader& g = threeD ? gd3DGrid : gd2DGrid;
    const int n = recordCount(threeD);
    for (int id = 1; id <= n; ++id) {
        const Record r = recordOf(threeD, id);
        if (!r || !*r.selected) continue;
        if (byCell(g))
            *cell = g.cells[id - 1];
        else
            *node = g.nodes[id - 1];
        return true;
    }
    return false;
}

// Collects pointers to the selected records in id order in a malloc block that the caller owns and
// must release with free; the records still belong to the grid. When nothing is selected or memory
// runs out, the result is 0 and the output null, so there is nothing to release.
template <class T>
int selectedArray(bool threeD, T** records, T*** out, const char* caller) {
    *out = nullptr;
    const int n = recordCount(threeD);
    int count = 0, capacity = kArrayStep;
    auto* array = static_cast<T**>(std::malloc(sizeof(T*) * static_cast<std::size_t>(capacity)));
    if (!array) {
        gnOutOfMemory(caller);
        return 0;
    }
    for (int id = 1; id <= n; ++id) {
        T* r = records[id - 1];
        if (!r || !r->selected) continue;
        if (count == capacity) {
            // The block grows in fixed steps: the 504th selected record raises the capacity from
            // 503 to 1006.
            capacity += kArrayStep;
            // The result goes into a separate pointer because a failed realloc leaves the old
            // block allocated; overwriting array would lose it.
            auto* grown = static_cast<T**>(std::realloc(array, sizeof(T*) * static_cast<std::size_t>(capacity)));
            if (!grown) {
                std::free(array);
                gnOutOfMemory(caller);
                return 0;
            }
            array = grown;
        }
        array[count++] = r;
    }
    if (count == 0) {
        std::free(array);
        return 0;
    }
    // Trims the block to the records found. Should this realloc fail, the larger block is still
    // valid and is returned instead.
    if (count < capacity)
        if (auto* exact = static_cast<T**>(std::realloc(array, sizeof(T*) * static_cast<std::size_t>(count))))
            array = exact;
    *out = array;
    return count;
}

int getSelected(bool threeD, GridCell*** cells, GridNode*** nodes, const char* caller) {
    *cells = nullptr;
    *nodes = nullptr;
    const GridHeader& g = threeD ? gd3DGrid : gd2DGrid;
    // This also covers a missing record array, so selectedArray is not entered with a null one.
    if (recordCount(threeD) == 0) return 0;
    return byCell(g) ? selectedArray(threeD, g.cells, cells, caller) : selectedArray(threeD, g.nodes, nodes, caller);
}

// ---- 2D pick ----------------------------------------------------------------------------

// The screen pixels of the 2D grid's nodes, each projected once however
// many cell outlines share it.
class NodePixels {
public:
    // Reserves one slot per node. When memory is short both vectors are emptied, and at then finds
    // each index out of range and projects the node anew on each call: slower, with the same
    // pixels.
    NodePixels() {
        int cells = 0, nodes = 0;
        gdGet2DGridCellAndNodeCounts(&cells, &nodes);
        try {
            pixels_.resize(static_cast<std::size_t>(nodes));
            known_.assign(static_cast<std::size_t>(nodes), 0);
        } catch (const std::bad_alloc&) {
            pixels_.clear();
            known_.clear();
        }
    }
    POINT at(int nodeId) {
        // An id of 0 wraps round to a huge unsigned index and fails the range tests, so it is
        // neither looked up nor stored.
        const std::size_t i = static_cast<std::size_t>(nodeId - 1);
        if (i < known_.size() && known_[i]) return pixels_[i];
        const Mpoint3 p = gdGet2DGridNodeXYZ(nodeId);
        const Pixel q = sesel::projectedPixel(p.x, p.y, p.z);
        const POINT pixel{q.x, q.y};
        if (i < known_.size()) {
            pixels_[i] = pixel;
            known_[i] = 1;
        }
        return pixel;
    }

private:
    std::vector<POINT> pixels_;
    std::vector<std::uint8_t> known_;
};

// The cells first..last searched middle first, then the lower half, then
// the upper; the first outline holding the pixel wins.
// A click beyond the pixels of the corners of the 2D grid's box is beyond
// every cell: the grid lines are straight, so every node lies in the box of
// its corner nodes widened by the range of the node elevations off the
// grid's plane; that box projects inside its corners' pixels, and rounding
// to pixels keeps the order. A missed click is then told without
// projecting every node of a large grid.
bool beyond2DGridCorners(int px, int py) {
    // True only when the click is certain to miss; false means that the cells still have to be
    // searched. Cases that cannot be judged, such as a grid without dimensions, therefore return
    // false.
    const GridHeader& g = gd2DGrid;
    int ni = 0, nj = 0, cells = 0, nodes = 0;
    if (gdGet2DGridDimensions(&ni, &nj) <= 0) return false;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    // The axis codes are 1, 2 or 3 with a sign, and the three add up to 6, so the remainder is the
    // axis normal to the grid: codes 1 and -2 leave 3, codes 1 and 3 leave 2.
    const int out = 6 - std::abs(g.codeI) - std::abs(g.codeJ);
    if (out < 1 || out > 3) return false;
    double low = 0.0, high = 0.0;
    const bool raised = g.nodeElevations && nodes > 0;
    if (raised) {
        // Both bounds start from a real elevation. Starting from 0 would stretch the box of a grid
        // that lies entirely above or below zero.
        low = high = g.nodeElevations[0];
        for (int n = 1; n < nodes; ++n) {
            low = g.nodeElevations[n] < low ? g.nodeElevations[n] : low;
            high = g.nodeElevations[n] > high ? g.nodeElevations[n] : high;
        }
    }
    bool first = true;
    int left = 0, right = 0, top = 0, bottom = 0;
    // Four corner nodes, each at the lowest and the highest elevation, give the eight corners of
    // the box. On a flat grid low and high are equal and the points merely repeat.
    for (int i : {1, ni + 1})
        for (int j : {1, nj + 1})
            for (double e : {low, high}) {
                double x = 0.0, y = 0.0, z = 0.0;
                gdGet2DGridNodeXYZFromIJ(&x, &y, &z, i, j);
                if (raised) {
                    double f[3];
                    gdWorldToGridFrame(x, y, z, &f[0], &f[1], &f[2], 0);
                    // Only the component normal to the grid is replaced, in the grid's own frame,
                    // so the corner moves straight off the plane even when the grid is turned.
                    f[out - 1] = e;
                    gdGridFrameToWorld(f[0], f[1], f[2], &x, &y, &z, 0);
                }
                const Pixel q = sesel::projectedPixel(x, y, z);
                left = first || q.x < left ? q.x : left;
                right = first || q.x > right ? q.x : right;
                top = first || q.y < top ? q.y : top;
                bottom = first || q.y > bottom ? q.y : bottom;
                first = false;
            }
    return px < left || px > right || py < top || py > bottom;
}

// Each cell is tested at most once. Halving the range keeps the recursion shallow, about 20 levels
// for a million cells, whereas a miss still visits the whole range. The shared NodePixels spares
// projecting a node again for each cell around it.
GridCell* search2DCell(NodePixels& pixels, int px, int py, int first, int last) {
    if (last < first) return nullptr;
    const int mid = (first + last) / 2;
    int ids[4];
    gdGet2DGridCellNodeIds(mid, ids);
    POINT quad[4];
    for (int k = 0; k < 4; ++k) quad[k] = pixels.at(ids[k]);
    // A result of 0 or more counts as a hit. The cell is returned without asking whether it can be
    // selected; the caller tests that.
    if (gmPointInScreenPolygon(quad, 4, px, py) >= 0) return gd2DGrid.cells[mid - 1];
    if (first == last) return nullptr;
    if (GridCell* c = search2DCell(pixels, px, py, first, mid - 1)) return c;
    return search2DCell(pixels, px, py, mid + 1, last);
}

// ---- 3D pick ----------------------------------------------------------------------------

struct FamilyHit {
    GridCell* cell = nullptr;
    // Far below any real depth, so a family without a hit loses the comparison against one that
    // has found a cell.
    double depth = -1e37;
    double faceCoordinate = 0.0;
};

const double* linesOf(int axis) { return axis == 0 ? gd3DGrid.coordX : axis == 1 ? gd3DGrid.coordY : gd3DGrid.coordZ; }
int countOf(int axis) { return axis == 0 ? gd3DGrid.countX : axis == 1 ? gd3DGrid.countY : gd3DGrid.countZ; }

// The plane of line `line` of the family normal to grid axis `axis`: its
// world plane equation and its face coordinate.
void familyPlane(int axis, int line, double plane[4], double* faceCoordinate) {
    // Builds the plane of one grid line from the origin and the rotation angle in degrees. With
    // angle 0, originX 100 and line coordinate 20, axis 0 gives f = 120 and the plane x - 120 = 0.
    const GridHeader& g = gd3DGrid;
    const double a = g.angle / 180.0 * kPi, c = std::cos(a), s = std::sin(a);
    const double* L = linesOf(axis);
    double f = 0.0;
    if (axis == 0) {
        f = c * g.originX + s * g.originY + L[line];
        plane[0] = c, plane[1] = s, plane[2] = 0.0;
    } else if (axis == 1) {
        // The normal of this family points against the grid's Y, so the face coordinate is negated
        // too: with angle 0, originY 50 and line coordinate 10, f is -60 and the plane is -y + 60
        // = 0, that is y = 60.
        f = s * g.originX - c * g.originY - L[line];
        plane[0] = s, plane[1] = -c, plane[2] = 0.0;
    } else {
        f = L[line] + g.originZ;
        plane[0] = 0.0, plane[1] = 0.0, plane[2] = 1.0;
    }
    plane[3] = -f;
    *faceCoordinate = f;
}

// Looks for the nearest selectable cell hit through the planes normal to one grid axis. The planes
// are tried from the viewer's side inwards, so the first hit is the nearest of this family and the
// search can stop there.
FamilyHit searchFamily(int px, int py, int axis) {
    FamilyHit hit;
    const int n = countOf(axis);
    if (n < 1 || !linesOf(axis)) return hit;
    double dir[3] = {axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0};
    vwTransformPoint(dir);
    // When the axis has no component along the line of sight, its planes are seen edge on and a
    // click cannot meet them in one point.
    if (dir[2] == 0.0) return hit;
    const bool fromTop = dir[2] > 0.0;
    const int other1 = axis == 0 ? 1 : 0, other2 = axis == 2 ? 1 : 2;
    for (int step = 0; step < n; ++step) {
        const int line = fromTop ? n - step : step;
        const int lower = fromTop ? line - 1 : line;
        double plane[4], face = 0.0;
        familyPlane(axis, line, plane, &face);
        double p[3];
        if (!vwPickPointOnPlane(px, py, plane[0], plane[1], plane[2], plane[3], p)) continue;
        double frame[3];
        gdWorldToGridFrame(p[0], p[1], p[2], &frame[0], &frame[1], &frame[2], 1);
        int up1 = 0, low1 = 0, up2 = 0, low2 = 0;
        // A true result means that the point lies outside the grid along this axis, so the plane
        // is met beside the grid and the next one is tried.
        if (seiBracketGridCoordinate(frame[other1], linesOf(other1), countOf(other1), &up1, &low1)) continue;
        if (seiBracketGridCoordinate(frame[other2], linesOf(other2), countOf(other2), &up2, &low2)) continue;
        int pos[3];
        pos[axis] = lower;
        pos[other1] = low1;
        pos[other2] = low2;
        GridCell* cell = gdFind3DGridCellAtPositions(pos[0], pos[0] + 1, pos[1], pos[1] + 1, pos[2], pos[2] + 1);
        // A hidden or non-selectable cell does not block the click; the search goes on to the
        // planes behind it.
        if (!cell || !seIs3DGridRecordSelectable(cell->shown, cell->active)) continue;
        double back[3];
        // The depth is taken in view coordinates at the point hit, which makes the results of the
        // three families comparable in seFind3DGridCellAtPoint.
        gdGridFrameToWorld(frame[0], frame[1], frame[2], &back[0], &back[1], &back[2], 1);
        vwTransformPoint(back);
        hit.cell = cell;
        hit.depth = back[2];
        hit.faceCoordinate = face;
        return hit;
    }
    return hit;
}

// Picks in ortho mode, where the picture shows one slice face on. The click gives two world
// coordinates and the displayed slice the third, so a direct lookup replaces the search through
// planes.
bool orthoPick(int px, int py, GridCell** cell, int* faceAxis, double* faceCoordinate) {
    const GridHeader& g = gd3DGrid;
    const int code = orthoDirection == 1 ? g.codeK : orthoDirection == 2 ? g.codeI : orthoDirection == 3 ? g.codeJ : 0;
    const int world = std::abs(code);
    if (world < 1 || world > 3) return false;
    const int normal = world - 1;
    const double* L = linesOf(normal);
    const int n = countOf(normal);
    if (!L || n < 1) return false;
    // A negative code means that the index runs against the coordinate, so the slice is counted
    // from the other end: with n = 10, slice 3 becomes position 10 - 3 + 1 = 8.
    int s = code < 0 ? n - orthoSlice + 1 : orthoSlice;
    if (s < 1 || s > n) return false;
    const double origin[3] = {g.originX, g.originY, g.originZ};
    double point[3];
    // The two world axes other than the normal, in rising order; screen x gives the first and
    // screen y the second. For a normal along Y these are X and Z.
    const int shownA = normal == 0 ? 1 : 0, shownB = normal == 2 ? 1 : 2;
    point[shownA] = vwScreenToWorldX(px);
    point[shownB] = vwScreenToWorldY(py);
    // Taken midway between the two bounding lines, so that the point falls inside the cell and not
    // on a face shared with its neighbour.
    point[normal] = (L[s - 1] + L[s]) / 2.0 + origin[normal];
    *faceAxis = normal;
    *faceCoordinate = L[s - 1] + origin[normal];
    *cell = gdFind3DGridCellContaining(point[0], point[1], point[2]);
    return *cell != nullptr;
}

// ---- Move Boundary node lists -------------------------------------------------------------

void flip2DNode(const void* node) { seToggle2DGridNodeMarker(static_cast<const GridNode*>(node)); }
void flip3DNode(const void* node) { seToggle3DGridNodeMarker(static_cast<const GridNode*>(node)); }

}  // namespace

bool seIs2DGridRecordSelectable(std::uint8_t shown, std::uint8_t active) {
    // An inactive record can be selected only while inactive cells are displayed, which keeps the
    // selection to what the user can see.
    return shown && (active || grid2DDisplay.inactiveCells.display);
}

bool seIs3DGridRecordSelectable(std::uint8_t shown, std::uint8_t active) {
    return shown && (active || grid3DDisplay.inactiveCells.display);
}

void seSelect2DGridCellById(int id, int toggle) { selectById(false, id, toggle); }
// Despite its name the argument is the record's id starting at 1, not an array index.
void seSelect3DGridCellByIndex(int id, int toggle) { selectById(true, id, toggle); }
void seClearSelected2DGridCells() { clearGrid(false, false); }
void seClearSelected3DGridCells(int keepMarkers) { clearGrid(true, keepMarkers != 0); }
bool seGetFirstSelected2DGridCell(GridCell** cell, GridNode** node) { return firstSelected(false, cell, node); }
bool seGetFirstSelected3DGridCell(GridCell** cell, GridNode** node) { return firstSelected(true, cell, node); }

int seGetSelected2DGridCells(GridCell*** cells, GridNode*** nodes) {
    return getSelected(false, cells, nodes, "seGetSelected2DGridCells");
}

int seGetSelectedGridCells(GridCell*** cells, GridNode*** nodes) {
    return getSelected(true, cells, nodes, "seGetSelectedGridCells");
}

// ---- Pickers ----------------------------------------------------------------------------

bool seFind2DGridCellAtPoint(int px, int py, GridCell** cell) {
    *cell = nullptr;
    GridHeader& g = gd2DGrid;
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    if (!g.cells || cells < 1) return false;
    fdComputeWorldToGridMatrix(&g);
    fdComputeGridToWorldMatrix(&g);
    GridCell* found = nullptr;
    if (!vwView.planView) {
        // Front and side views look at the grid plane edge on or face on;
        // every cell outline is searched with the click itself.
        if (!vwView.frontView && !vwView.sideView) return false;
        // Asked before NodePixels is built, since that allocates a slot for each node of the grid.
        if (beyond2DGridCorners(px, py)) return false;
        NodePixels pixels;
        found = search2DCell(pixels, px, py, 1, cells);
    } else if (std::abs(g.codeI) + std::abs(g.codeJ) == 3) {
        double corner[3];
        gdGet2DGridNodeXYZFromIJ(&corner[0], &corner[1], &corner[2], 1, 1);
        double p[3];
        // The horizontal plane through the first node, z - corner z = 0, turns the pixel into a
        // world point for the lookup.
        if (vwPickPointOnPlane(px, py, 0.0, 0.0, 1.0, -corner[2], p)) found = gdFind2DGridCellContaining(p[0], p[1], p[2]);
    } else if (!beyond2DGridCorners(px, py)) {
        NodePixels pixels;
        found = search2DCell(pixels, px, py, 1, cells);
    }
    if (!found || !seIs2DGridRecordSelectable(found->shown, found->active)) return false;
    *cell = found;
    return true;
}

bool seFind2DGridNodeAtPoint(int px, int py, GridNode** node) {
    *node = nullptr;
    int ni = 0, nj = 0, cells = 0, nodes = 0;
    if (!gd2DGrid.nodes || gdGet2DGridDimensions(&ni, &nj) <= 0) return false;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    double best = 1e37;
    // All nodes are projected and the nearest one inside the window wins; at equal distance the
    // first in the order of J, then I, is kept. Whether the node is shown or active is not tested
    // here but later, when it is selected.
    for (int j = 1; j <= nj + 1; ++j)
        for (int i = 1; i <= ni + 1; ++i) {
            double x = 0.0, y = 0.0, z = 0.0, sx = 0.0, sy = 0.0;
            gdGet2DGridNodeXYZFromIJ(&x, &y, &z, i, j);
            vwWorldToScreen(x, y, z, &sx, &sy);
            const double d = (sx - px) * (sx - px) + (sy - py) * (sy - py);
            if (d < kNodeWindow2 && d < best) {
                const int id = gdGet2DGridNodeId(i, j, gd2DGrid.codeI, gd2DGrid.codeJ);
                if (id < 1 || id > nodes) continue;
                best = d;
                *node = gd2DGrid.nodes[id - 1];
            }
        }
    return *node != nullptr;
}

// Finds the interval holding v among n intervals bounded by n + 1 rising lines. The result is
// inverted: true means no interval, with the bounds left at 0 and n.
bool seiBracketGridCoordinate(double v, const double* lines, int n, int* upper, int* lower) {
    *lower = 0;
    *upper = n;
    if (!lines || n < 1 || v < lines[0] || v > lines[n]) return true;
    for (;;) {
        const int mid = (*lower + *upper) / 2;
        if (mid == *lower) break;
        if (v <= lines[mid])
            *upper = mid;
        else
            *lower = mid;
    }
    return false;
}

bool seFind3DGridCellAtPoint(int px, int py, GridCell** cell, int* faceAxis, double* faceCoordinate) {
    *cell = nullptr;
    *faceAxis = 0;
    *faceCoordinate = 0.0;
    if (!gd3DGrid.cells || recordCount(true) == 0) {
        int cells = 0, nodes = 0;
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        if (!gd3DGrid.cells || cells < 1) return false;
    }
    // The picks below turn pixels back into world points, so a view that cannot be inverted gives
    // no result.
    if (!vwInvertViewMatrix()) return false;
    if (orthoMode == 1) return orthoPick(px, py, cell, faceAxis, faceCoordinate);
    if (orthoMode != 0) return false;
    // A click can meet cells through all three families of planes. Each returns its own nearest
    // hit, and the one with the greatest depth, closest to the viewer, is the face the user sees.
    const FamilyHit x = searchFamily(px, py, 0), y = searchFamily(px, py, 1), z = searchFamily(px, py, 2);
    const FamilyHit* best = nullptr;
    int axis = 0;
    // Equal depths, as on an edge shared by two faces, go to the X family first and then to Y.
    if (x.cell && x.depth >= y.depth && x.depth >= z.depth) {
        best = &x, axis = 0;
    } else if (y.cell && y.depth >= x.depth && y.depth >= z.depth) {
        best = &y, axis = 1;
    } else if (z.cell) {
        best = &z, axis = 2;
    } else if (x.cell || y.cell) {
        // A family with a hit always beats one without (depth -1e37).
        best = x.cell ? &x : &y, axis = x.cell ? 0 : 1;
    }
    if (!best) return false;
    *cell = best->cell;
    *faceAxis = axis;
    *faceCoordinate = best->faceCoordinate;
    return true;
}

// Finds the cell under the click first, then the nearest of its eight nodes that lie on the face
// hit. Limiting the choice to that face keeps a node on the far side of the cell from winning just
// because it projects close to the click.
bool seFind3DGridNodeAtPoint(int px, int py, GridNode** node, int* faceAxis, double* faceCoordinate) {
    *node = nullptr;
    GridCell* cell = nullptr;
    if (!seFind3DGridCellAtPoint(px, py, &cell, faceAxis, faceCoordinate) || !gd3DGrid.nodes) return false;
    const GridHeader& g = gd3DGrid;
    const double a = g.angle / 180.0 * kPi, c = std::cos(a), s = std::sin(a);
    const bool negateY = orthoMode == 1 && (g.codeI == -2 || g.codeJ == -2 || g.codeK == -2);
    int ids[8];
    gdGet3DGridCellNodeIds(cell->id, ids);
    double best = 1e37;
    for (int id : ids) {
        double p[3];
        gdGet3DGridNodeXYZ(p, id);
        double u = 0.0, v = 0.0, w = 0.0;
        gdWorldToGridFrame(p[0], p[1], p[2], &u, &v, &w, 1);
        double along = 0.0;
        if (*faceAxis == 0)
            along = c * g.originX + s * g.originY + u;
        else if (*faceAxis == 1)
            along = (s * g.originX - c * g.originY - v) * (negateY ? -1.0 : 1.0);
        else
            along = w;
        // Less than 1 unit off the plane counts as lying on the face; the allowance absorbs the
        // rounding of the conversions between frames.
        if (std::fabs(along - *faceCoordinate) >= 1.0) continue;
        double sx = 0.0, sy = 0.0;
        vwWorldToScreen(p[0], p[1], p[2], &sx, &sy);
        const double d = (sx - px) * (sx - px) + (sy - py) * (sy - py);
        if (d < kNodeWindow2 && d < best) {
            best = d;
            *node = g.nodes[id - 1];
        }
    }
    return *node != nullptr;
}

// ---- Click, box, polygon, all -------------------------------------------------------------

void seClickSelect2DGridCell(int px, int py) {
    // Ids start at 1, so 0 can stand for a click that met nothing.
    int id = 0;
    if (byCell(gd2DGrid)) {
        GridCell* c = nullptr;
        if (seFind2DGridCellAtPoint(px, py, &c)) id = c->id;
    } else {
        GridNode* n = nullptr;
        if (seFind2DGridNodeAtPoint(px, py, &n)) id = n->id;
    }
    if (id > 0) {
        // A click toggles, so a second click on the same record takes it out again. Boxes,
        // polygons and Select All pass 0 and only add.
        seSelect2DGridCellById(id, 1);
    } else {
        tkBeep();
        ewClearIndexFields();
    }
    gnShowSelectionInfo(si2DGridCell);
}

void seClickSelect3DGridCell(int px, int py) {
    int id = 0, axis = 0;
    double face = 0.0;
    if (byCell(gd3DGrid)) {
        GridCell* c = nullptr;
        if (seFind3DGridCellAtPoint(px, py, &c, &axis, &face)) id = c->id;
    } else {
        GridNode* n = nullptr;
        if (seFind3DGridNodeAtPoint(px, py, &n, &axis, &face)) id = n->id;
    }
    if (id > 0) {
        seSelect3DGridCellByIndex(id, 1);
    } else {
        tkBeep();
        // A miss leaves the selection unchanged but empties the index fields, which would
        // otherwise still show an earlier record.
        ewClearIndexFields();
    }
    gnShowSelectionInfo(si3DGridCell);
}

void seBoxSelect2DGridCells(int px, int py) {
    ScreenRect r{};
    if (!sesel::dragBox(px, py, &r)) return;
    const int n = recordCount(false);
    for (int id = 1; id <= n; ++id) {
        const Record rec = recordOf(false, id);
        // Hidden records are dropped before the projection to save work; the test for inactive
        // ones is left to the selection call.
        if (!rec || !rec.shown) continue;
        const Mpoint3 p = recordPoint(false, id);
        if (sesel::inBox(r, sesel::transformedPixel(p.x, p.y, p.z))) seSelect2DGridCellById(id, 0);
    }
    gnShowSelectionInfo(si2DGridCell);
}

void seBoxSelect3DGridCells(int px, int py) {
    ScreenRect r{};
    if (!sesel::dragBox(px, py, &r)) return;
    // The loop is a function of its own that takes a finished rectangle, so it can run without a
    // mouse drag.
    seiBoxSelect3DGridCells(r);
    gnShowSelectionInfo(si3DGridCell);
}

void seiBoxSelect3DGridCells(const ScreenRect& r) {
    const int n = recordCount(true);
    for (int id = 1; id <= n; ++id) {
        // The cheap tests on the record and the slice come before the centre is computed and
        // projected. The count n goes along to both calls, so the grid is not counted again for
        // each record.
        if (!boxCandidate3D(id, n)) continue;
        const Mpoint3 p = recordPoint(true, id);
        if (sesel::inBox(r, sesel::transformedPixel(p.x, p.y, p.z))) selectById(true, id, 0, n);
    }
}

void sePolySelect2DGridCells(InputPoint* points, int count) {
    {
        // The enclosing block ends the polygon's life before the selection info is shown. An empty
        // polygon leaves the function without updating that info.
        SelectionPolygon poly(points, count, __func__);
        if (poly.empty()) return;
        const int n = recordCount(false);
        for (int id = 1; id <= n; ++id) {
            const Mpoint3 p = recordPoint(false, id);
            if (poly.inside(sesel::projectedPixel(p.x, p.y, p.z))) seSelect2DGridCellById(id, 0);
        }
    }
    gnShowSelectionInfo(si2DGridCell);
}

void sePolySelect3DGridCells(InputPoint* points, int count) {
    {
        SelectionPolygon poly(points, count, __func__);
        if (poly.empty()) return;
        const int n = recordCount(true);
        for (int id = 1; id <= n; ++id) {
            if (!boxCandidate3D(id, n)) continue;
            const Mpoint3 p = recordPoint(true, id);
            if (poly.inside(sesel::projectedPixel(p.x, p.y, p.z))) selectById(true, id, 0, n);
        }
    }
    gnShowSelectionInfo(si3DGridCell);
}

void seSelectAll2DGridCells() {
    // Records that cannot be selected are skipped inside the call, so this selects what is shown,
    // and inactive records only while they are displayed.
    const int n = recordCount(false);
    for (int id = 1; id <= n; ++id) seSelect2DGridCellById(id, 0);
}

void seSelectAll3DGridCells() {
    const int n = recordCount(true);
    for (int id = 1; id <= n; ++id) seSelect3DGridCellByIndex(id, 0);
}

// ---- Move Boundary node lists -------------------------------------------------------------

void seFreeGridNodeSelection(SelectionList* list, int keepMarkers, int module) {
    // The markers are flipped off while the list still exists, as its items are needed to find
    // them. Module 7 means the 2D grid; any other value is treated as 3D.
    if (!keepMarkers)
        for (const SelectionCell* c = list->first; c; c = c->next) (module == 7 ? flip2DNode : flip3DNode)(c->item);
    seFreeSelectionCells(list);
}

void seiInsertGridNodeIntoSelecteds(SelectionList* list, GridNode* node, int toggle, int module) {
    // Taking a node out means that the list can no longer hold all nodes, so the flag for that is
    // dropped; adding a node leaves the flag alone.
    if (seInsertIntoSelection(list, node, toggle ? 1 : 0, module == 7 ? flip2DNode : flip3DNode,
                              "seiInsertGridNodeIntoSelecteds") == seInsertRemoved)
        allNodesSelected = 0;
}

// Works on the node lists and not on the selected bytes, and picks nodes whatever the grid's type.
// In a module other than the two grid modules the click just beeps and clears the index fields.
void seClickSelectGridNode(int px, int py) {
    GridNode* node = nullptr;
    if (currentModule == MODULE_2DGRID) {
        if (seFind2DGridNodeAtPoint(px, py, &node)) {
            seiInsertGridNodeIntoSelecteds(&se2DGridNodeSelection, node, 1, 7);
            return;
        }
    } else if (currentModule == MODULE_3DGRID) {
        int axis = 0;
        double face = 0.0;
        if (seFind3DGridNodeAtPoint(px, py, &node, &axis, &face)) {
            seiInsertGridNodeIntoSelecteds(&se3DGridNodeSelection, node, 1, 10);
            return;
        }
    }
    tkBeep();
    ewClearIndexFields();
}

// ---- Whole grids ----------------------------------------------------------------------

void seClearAllGridSelections(int keepMarkers) {
    if (keepMarkers)
        clearGrid(false, true);
    else
        seClearSelected2DGridCells();
    seClearSelected3DGridCells(keepMarkers);
    seFreeGridNodeSelection(&se2DGridNodeSelection, keepMarkers, 7);
    seFreeGridNodeSelection(&se3DGridNodeSelection, keepMarkers, 10);
}

// Clears the selection of one grid, its records as well as its node list, without touching any
// marker. Any module other than the 3D grid means the 2D grid.
void seClearGridSelections(int module) {
    const bool threeD = module == MODULE_3DGRID;
    clearGrid(threeD, true);
    seFreeSelectionCells(threeD ? &se3DGridNodeSelection : &se2DGridNodeSelection);
}
