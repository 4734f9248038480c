// The node values, and in Quality mode the cell-side values, from which the
// layer contours of a cell-centred 3D grid are drawn: computed slice by
// slice from one value per cell, once per change of data or options.
#include <cmath>
#include <vector>

#include "display/contour/contour.h"
#include "display/contour_options.h"
#include "grid/display/grid_contours.h"
#include "grid/display/grid_contours_internal.h"
#include "grid/grid.h"
#include "grid/grid_display_options.h"
#include "toolkit/services/status.h"

namespace {

// The slices of one orientation: s the fixed index, r the row and c the
// column index, all from 1; R rows, C columns and S slices of cells.
struct Frame {
    // Nodes outnumber cells by one in each direction, so node loops and range checks run to ni +
    // 1, nj + 1 and nk + 1.
    int ni = 0, nj = 0, nk = 0;
    int o = 2;  // 0 I, 1 J, 2 K
    int S = 0, R = 0, C = 0;
    bool ortho = false;
    // Used when ortho is set. It may be S + 1, the last node plane, in which no cell starts.
    int slice = 1;
    // Axes are 0 x, 1 y, 2 z. Distances and gradients work in uAxis and vAxis; columnAxis tells
    // fourCells which neighbour is displaced along u.
    int rowAxis = 0, columnAxis = 1, uAxis = 0, vAxis = 1;
    bool horizontal = true;

    // Inverse of src, and the two must change together. With o = 1, slice 4, row 2, column 7 is i
    // = 2, j = 4, k = 7, and src turns that back into 4, 2, 7.
    void ijk(int s, int r, int c, int* i, int* j, int* k) const {
        if (o == 2) *i = r, *j = c, *k = s;
        else if (o == 1) *i = r, *j = s, *k = c;
        else *i = s, *j = r, *k = c;
    }
    void src(int i, int j, int k, int* s, int* r, int* c) const {
        if (o == 2) *s = k, *r = i, *c = j;
        else if (o == 1) *s = j, *r = i, *c = k;
        else *s = i, *r = j, *c = k;
    }
    // Gives -1 outside the grid, so callers can probe the neighbours of an edge cell without
    // checking the range first.
    int cellId(int s, int r, int c) const {
        if (s < 1 || s > S || r < 1 || r > R || c < 1 || c > C) return -1;
        int i, j, k;
        ijk(s, r, c, &i, &j, &k);
        return gdGet3DGridCellId(i, j, k, gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK);
    }
    int nodeId(int s, int r, int c) const {
        if (s < 1 || s > S + 1 || r < 1 || r > R + 1 || c < 1 || c > C + 1) return -1;
        int i, j, k;
        ijk(s, r, c, &i, &j, &k);
        return gdGet3DGridNodeId(i, j, k, gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK);
    }
    bool sliceProcessed(int s) const { return !ortho || s == slice; }
    // Entry of a cell's gradients.
    int cellEntry(const GridCell* cell) const {
        // In ortho mode the gradient arrays hold one slice, stored row by row: with C = 10, row 3
        // and column 4 give 2 * 10 + 3 = 23. The slice index is dropped, so the entry is
        // meaningful for cells of the processed slice alone.
        if (!ortho) return cell->id - 1;
        int s, r, c;
        src(cell->i, cell->j, cell->k, &s, &r, &c);
        return (r - 1) * C + (c - 1);
    }
    void uv(const double* p, double* u, double* v) const {
        *u = p[uAxis];
        *v = p[vAxis];
    }
};

// Takes orientation, ortho mode, slice and axis codes from the globals at the moment of the call.
// A frame is therefore a snapshot, and must be made again after any of them changes.
Frame makeFrame(int ni, int nj, int nk) {
    Frame f;
    f.ni = ni, f.nj = nj, f.nk = nk;
    f.o = gdiLayerOrientation();
    f.ortho = orthoMode != 0;
    f.slice = orthoSlice;
    int rowCode = gd3DGrid.codeI, columnCode = gd3DGrid.codeJ;
    if (f.o == 2) f.S = nk, f.R = ni, f.C = nj;
    else if (f.o == 1) f.S = nj, f.R = ni, f.C = nk, columnCode = gd3DGrid.codeK;
    else f.S = ni, f.R = nj, f.C = nk, rowCode = gd3DGrid.codeJ, columnCode = gd3DGrid.codeK;
    f.rowAxis = gdiWorldAxis(rowCode);
    f.columnAxis = gdiWorldAxis(columnCode);
    // Codes that do not name two different world axes fall back to x and y, so that the axes
    // handed on are distinct indices from 0 to 2.
    if (f.rowAxis < 0 || f.columnAxis < 0 || f.rowAxis == f.columnAxis) f.rowAxis = 0, f.columnAxis = 1;
    gdiPlaneAxes(f.rowAxis, f.columnAxis, &f.uAxis, &f.vAxis);
    f.horizontal = f.uAxis == 0 && f.vAxis == 1;
    return f;
}

// Checks the lower bound alone: an id above the record count would read past the array, so callers
// have to keep within it.
GridCell* cellAt(int id) { return id >= 1 && gd3DGrid.cells ? gd3DGrid.cells[id - 1] : nullptr; }
GridNode* nodeAt(int id) { return id >= 1 && gd3DGrid.nodes ? gd3DGrid.nodes[id - 1] : nullptr; }

void centreOf(int id, double* p) {
    const Mpoint3 c = gdGet3DGridCellCenter(id);
    p[0] = c.x, p[1] = c.y, p[2] = c.z;
}

double squared3D(const double* a, const double* b) {
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

// One computation: the frame, the values and which cells count, and the
// centres of the cells, each found once.
struct Work {
    Frame f;
    // Indexed by cell id - 1. The query functions below build a Work without values, so the
    // helpers they call must not reach value().
    const float* values = nullptr;
    // When false, an active cell counts only if its faceFlags are not zero.
    bool all = true;
    std::vector<float> gu, gv;
    std::vector<double> centres;  // x, y, z per cell id - 1; NaN until found

    // Looks a centre up on first use and keeps it, with NaN in x as the mark for "not yet found".
    // Returns null while the cache has no storage, as in Speed mode, and the callers then ask the
    // grid directly. The pointer goes into the vector and lasts until that is resized.
    const double* centre(int id) {
        if (centres.empty()) return nullptr;
        double* c = &centres[static_cast<std::size_t>(id - 1) * 3];
        if (std::isnan(c[0])) {
            const Mpoint3 p = gdGet3DGridCellCenter(id);
            c[0] = p.x, c[1] = p.y, c[2] = p.z;
        }
        return c;
    }

    bool counts(int id) const {
        const GridCell* cell = cellAt(id);
        return cell && cell->active && (all || cell->faceFlags);
    }
    float value(int id) const { return values[id - 1]; }
    int nodeEntry(int id) const { return gdiLayerNodeIndex(id, f.ni, f.nj, f.nk); }
    // A node value already computed: false for an inactive or pending node.
    bool known(int id, float* v) const {
        // A node deferred by the first pass keeps its contourFlag even after the second pass has
        // stored its value. Second-pass results are thus never built on one another, and do not
        // depend on the order in which nodes are visited.
        const GridNode* node = nodeAt(id);
        const int e = nodeEntry(id);
        if (!node || !node->active || node->contourFlag || e < 0) return false;
        *v = gdLayerContourInfo.nodeValues[static_cast<std::size_t>(e)];
        return true;
    }
};

// The counted cells around node (s, r, c) in slice s, in the order
// (r-1, c-1), (r-1, c), (r, c-1), (r, c); positions 0..3 of each in pos.
int cellsAround(const Work& w, int s, int r, int c, int ids[4], int pos[4]) {
    // The positions are numbered so that diagonal partners add up to 3 (0 with 3, 1 with 2), which
    // speedSecond relies on. Entries of ids and pos from the returned count onward are left unset.
    // The node plane S + 1 gets 0 cells.
    int n = 0;
    if (s < 1 || s > w.f.S) return 0;
    const int dr[4] = {-1, -1, 0, 0}, dc[4] = {-1, 0, -1, 0};
    for (int q = 0; q < 4; ++q) {
        const int id = w.f.cellId(s, r + dr[q], c + dc[q]);
        if (id < 0 || !w.counts(id)) continue;
        ids[n] = id;
        pos[n++] = q;
    }
    return n;
}

void nodeSRC(const Frame& f, int nodeId, int* s, int* r, int* c) {
    const GridNode* node = nodeAt(nodeId);
    f.src(node->i, node->j, node->k, s, r, c);
}
void cellSRC(const Frame& f, int cellId, int* s, int* r, int* c) {
    const GridCell* cell = cellAt(cellId);
    f.src(cell->i, cell->j, cell->k, s, r, c);
}

// Counts the cells sharing a side with this one in its slice, 0 to 4; diagonal cells are not
// looked at.
int countNeighbours(const Work& w, int cellId) {
    int s, r, c;
    cellSRC(w.f, cellId, &s, &r, &c);
    const int d[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    int n = 0;
    for (const auto& q : d) {
        const int id = w.f.cellId(s, r + q[0], c + q[1]);
        if (id >= 0 && w.counts(id)) ++n;
    }
    return n;
}

// Both cells must lie in one slice. 1 is a diagonal pair; 2 is a pair side by side in one row with
// no counted cell above or below either; 0 is any other pair, which speedFirst leaves to the
// second pass.
int classifyPair(const Work& w, int a, int b) {
    int sa, ra, ca, sb, rb, cb;
    cellSRC(w.f, a, &sa, &ra, &ca);
    cellSRC(w.f, b, &sb, &rb, &cb);
    if (ra != rb && ca != cb) return 1;
    if (ra != rb || w.f.o == 0) return 0;
    // For cells (3, 4) and (3, 5) this looks at rows 2 and 4 of columns 4 and 5. One counted cell
    // among those four is enough to give 0.
    for (int column : {ca, cb})
        for (int dr : {-1, 1}) {
            const int id = w.f.cellId(sa, ra + dr, column);
            if (id >= 0 && w.counts(id)) return 0;
        }
    return 2;
}

// In-plane points (out-of-plane coordinate dropped).
struct UV {
    double u, v;
};
UV uvOfCell(const Work& w, int id) {
    double p[3];
    // The cast lets the centre cache fill through a const Work. That is allowed because the Work
    // itself is a non-const local of the generating function.
    if (const double* c = const_cast<Work&>(w).centre(id)) p[0] = c[0], p[1] = c[1], p[2] = c[2];
    else centreOf(id, p);
    UV q;
    w.f.uv(p, &q.u, &q.v);
    return q;
}
UV uvOfNode(const Work& w, int id) {
    double p[3];
    gdGet3DGridNodeXYZ(p, id);
    UV q;
    w.f.uv(p, &q.u, &q.v);
    return q;
}
double squaredUV(UV a, UV b) { return (a.u - b.u) * (a.u - b.u) + (a.v - b.v) * (a.v - b.v); }
double distUV(UV a, UV b) { return std::sqrt(squaredUV(a, b)); }

// The pair's values blended by the squared distances of their centres.
float distanceBlend(const Work& w, UV n, int a, int b) {
    const double da = squaredUV(n, uvOfCell(w, a)), db = squaredUV(n, uvOfCell(w, b));
    // Both centres fall on the node, so there is no distance left to divide by.
    if (da + db == 0.0) return w.value(a);
    return static_cast<float>((da * w.value(a) + db * w.value(b)) / (da + db));
}

// Linear between the two centres along the axis on which they differ.
float alongPair(const Work& w, UV n, int a, int b) {
    // The node need not lie between the centres, and beyond them the line is extended. With
    // centres at u = 10 and 20, values 4 and 8 and the node at u = 25, the result is 15 / 10 * 4 +
    // 4 = 10.
    const UV ca = uvOfCell(w, a), cb = uvOfCell(w, b);
    const double va = w.value(a), vb = w.value(b);
    // Centres level in v are told apart by u. If u agrees as well, the first value is returned, as
    // the division would be by zero.
    if (std::fabs(ca.v - cb.v) < 1e-20) {
        if (ca.u == cb.u) return static_cast<float>(va);
        return static_cast<float>((n.u - ca.u) / (cb.u - ca.u) * (vb - va) + va);
    }
    return static_cast<float>((n.v - ca.v) / (cb.v - ca.v) * (vb - va) + va);
}

// Needs all four cells in the order of cellsAround, since c[0] with c[3] and c[1] with c[2] are
// taken as the diagonals. In the x-y plane the two diagonal interpolations are averaged; in other
// planes the four values are blended bilinearly.
float fourCells(const Work& w, int nodeId, const int ids[4]) {
    const UV n = uvOfNode(w, nodeId);
    UV c[4];
    float v[4];
    for (int q = 0; q < 4; ++q) c[q] = uvOfCell(w, ids[q]), v[q] = w.value(ids[q]);
    if (w.f.horizontal) {
        // Along each diagonal, by the node's distance from the diagonal's start.
        const double e = v[0] + (v[3] - v[0]) * distUV(n, c[0]) / distUV(c[3], c[0]);
        const double g = v[1] + (v[2] - v[1]) * distUV(n, c[1]) / distUV(c[2], c[1]);
        return static_cast<float>((e + g) / 2.0);
    }
    double s = (n.u - c[0].u) / (c[3].u - c[0].u);
    double t = (n.v - c[0].v) / (c[3].v - c[0].v);
    if (s < 0 || s > 1) s = 1.0 / s;
    if (t < 0 || t > 1) t = 1.0 / t;
    // c1 lies along the column index from c0, c2 along the row index.
    const bool columnIsU = w.f.columnAxis == w.f.uAxis;
    // The row and column axes may map to u and v either way round, so the neighbour displaced
    // along u is cell 1 in one case and cell 2 in the other.
    const double alongU = columnIsU ? v[1] : v[2];
    const double alongV = columnIsU ? v[2] : v[1];
    // The four weights add up to 1: s = 0.25 and t = 0.5 give 0.375 for cell 0, 0.125 for cell 3,
    // 0.125 for the neighbour along u and 0.375 for the one along v.
    return static_cast<float>((1 - s) * (1 - t) * v[0] + s * t * v[3] + s * (1 - t) * alongU + (1 - s) * t * alongV);
}

// Settles the nodes that need nothing but cell values. Nodes with three cells, with a class 0
// pair, or with one cell that has two or more neighbours are flagged for speedSecond, which also
// uses node values from this pass.
float speedFirst(Work& w, int nodeId, GridNode* node) {
    int s, r, c;
    nodeSRC(w.f, nodeId, &s, &r, &c);
    int ids[4], pos[4];
    const int n = cellsAround(w, s, r, c, ids, pos);
    switch (n) {
        case 4: return fourCells(w, nodeId, ids);
        case 2:
            switch (classifyPair(w, ids[0], ids[1])) {
                case 1: return distanceBlend(w, uvOfNode(w, nodeId), ids[0], ids[1]);
                case 2: return alongPair(w, uvOfNode(w, nodeId), ids[0], ids[1]);
                default: break;
            }
            break;
        case 1:
            if (countNeighbours(w, ids[0]) <= 1) return w.value(ids[0]);
            break;
        // Must not be deferred: speedSecond reads ids[0], which cellsAround leaves unset when it
        // finds no cell.
        case 0: return 1e-20f;
        default: break;
    }
    // The flag, not the returned fill value, is what marks the node as pending for known() and for
    // the second pass.
    node->contourFlag = 1;
    return kLayerNodeUnset;
}

// The corner of cell (s, rc, cc) diagonally opposite node (s, r, c).
int oppositeCorner(const Frame& f, int s, int r, int c, int rc, int cc) {
    // Cell row rc lies between node rows rc and rc + 1, so the other row is 2 * rc + 1 - r: for
    // node row 5, cell row 4 gives 4 and cell row 5 gives 6. Columns work alike.
    return f.nodeId(s, 2 * rc + 1 - r, 2 * cc + 1 - c);
}

// Expects a node flagged by speedFirst, hence one to three counted cells. It extrapolates from a
// far node through the cell values, and falls back to the cells alone when that far node is
// inactive or was itself deferred.
float speedSecond(const Work& w, int nodeId) {
    int s, r, c;
    nodeSRC(w.f, nodeId, &s, &r, &c);
    int ids[4], pos[4];
    const int n = cellsAround(w, s, r, c, ids, pos);
    const UV nu = uvOfNode(w, nodeId);
    const int dr[4] = {-1, -1, 0, 0}, dc[4] = {-1, 0, -1, 0};
    float far = 0.0f;
    if (n == 3) {
        // The elbow shares a face with both others; its position is the one
        // whose diagonal partner is missing.
        int elbow = 0;
        // With positions 0, 1 and 2 present, the partner of 0 is 3, which is missing, so 0 is the
        // elbow; 1 and 2 are each other's partner and become the pair to blend.
        for (int q = 0; q < 3; ++q) {
            int partner = 3 - pos[q], has = 0;
            for (int p = 0; p < 3; ++p) has |= pos[p] == partner;
            if (!has) elbow = q;
        }
        const int a = ids[(elbow + 1) % 3], b = ids[(elbow + 2) % 3];
        const float blend = distanceBlend(w, nu, a, b);
        const int farId = oppositeCorner(w.f, s, r, c, r + dr[pos[elbow]], c + dc[pos[elbow]]);
        if (!w.known(farId, &far)) return blend;
        // The mean of two estimates: the line from the far corner through the elbow cell, and the
        // blend of the other two cells. With elbow 6, far corner 4 and blend 10 it is (8 + 10) / 2
        // = 9.
        return static_cast<float>(((2.0 * w.value(ids[elbow]) - far) + blend) / 2.0);
    }
    if (n == 2) {
        const int pa = pos[0], pb = pos[1];
        // Diagonal pairs were settled in the first pass, so these two cells share a side that ends
        // at the node. The far node is the other end of that side.
        int farId = -1;
        if (dr[pa] == -1 && dr[pb] == -1) farId = w.f.nodeId(s, r - 1, c);
        else if (dc[pa] == -1 && dc[pb] == -1) farId = w.f.nodeId(s, r, c - 1);
        else if (dr[pa] == 0 && dr[pb] == 0) farId = w.f.nodeId(s, r + 1, c);
        else farId = w.f.nodeId(s, r, c + 1);
        if (!w.known(farId, &far)) return alongPair(w, nu, ids[0], ids[1]);
        // The plane through the two centres and the far node.
        const UV p0 = uvOfCell(w, ids[0]), p1 = uvOfCell(w, ids[1]), p2 = uvOfNode(w, farId);
        const double f0 = w.value(ids[0]), f1 = w.value(ids[1]), f2 = far;
        const double a1 = p1.u - p0.u, b1 = p1.v - p0.v, a2 = p2.u - p0.u, b2 = p2.v - p0.v;
        const double det = a1 * b2 - a2 * b1;
        // The two centres and the far node lie almost on one line and fix no plane, so the
        // gradient below would divide by nearly zero.
        if (std::fabs(det) < 1e-30) return alongPair(w, nu, ids[0], ids[1]);
        const double gu = ((f1 - f0) * b2 - (f2 - f0) * b1) / det;
        const double gv = (a1 * (f2 - f0) - a2 * (f1 - f0)) / det;
        return static_cast<float>(f0 + gu * (nu.u - p0.u) + gv * (nu.v - p0.v));
    }
    if (n == 1) {
        const int farId = oppositeCorner(w.f, s, r, c, r + dr[pos[0]], c + dc[pos[0]]);
        if (!w.known(farId, &far)) return w.value(ids[0]);
        // Treats the cell value as the mean of the two opposite corners: a cell of 5 with a far
        // corner of 3 gives 7.
        return static_cast<float>(2.0 * w.value(ids[0]) - far);
    }
    return w.value(ids[0]);
}

// Progress of one pass, shown in tenths.
struct Progress {
    bool shown = false;
    const char* text = "";
    int tenth = 0;
    void start(const char* t) {
        text = t;
        tenth = 0;
        if (shown) gnProgress(0.0, text, 0);
    }
    // Reports when a further tenth is reached, which limits the calls however many items there
    // are. For nodes, done is the id, so skipped nodes still move the display on.
    void step(long done, long total) {
        if (!shown || total <= 0) return;
        const int now = static_cast<int>(10 * done / total);
        if (now > tenth) {
            tenth = now;
            gnProgress(static_cast<double>(done) / total, text, 1);
        }
    }
    void finish() {
        if (shown) gnProgress(1.0, text, 1);
    }
};

// Calls fn(id, node) for every active node of the processed node planes.
template <typename Fn>
void forEachNode(const Frame& f, Fn fn) {
    const int count = (f.ni + 1) * (f.nj + 1) * (f.nk + 1);
    for (int id = 1; id <= count; ++id) {
        GridNode* node = nodeAt(id);
        if (!node || !node->active) continue;
        int s, r, c;
        f.src(node->i, node->j, node->k, &s, &r, &c);
        if (f.sliceProcessed(s)) fn(id, node);
    }
}

// Visits the counted cells of the processed slices in order of id. In ortho mode with slice S + 1
// there are none.
template <typename Fn>
void forEachCell(const Work& w, Fn fn) {
    const int count = w.f.ni * w.f.nj * w.f.nk;
    for (int id = 1; id <= count; ++id) {
        GridCell* cell = cellAt(id);
        if (!cell || !w.counts(id)) continue;
        int s, r, c;
        w.f.src(cell->i, cell->j, cell->k, &s, &r, &c);
        if (w.f.sliceProcessed(s)) fn(id, cell);
    }
}

// The plane of each counted cell through its value from its neighbours in
// a 5 x 5 window of its slice.
void gradients(Work& w, DoubleMatrix2D a, DoubleVector rhs, DoubleVector x) {
    // The window holds at most 24 cells, as the centre cell is left out. The matrix and vectors
    // are scratch space reused from cell to cell; the slopes go to gu and gv, which blendPlanes
    // reads, so this pass has to run first.
    GdGradientNeighbour n[25];
    forEachCell(w, [&](int id, GridCell* cell) {
        int s, r, c;
        w.f.src(cell->i, cell->j, cell->k, &s, &r, &c);
        const UV centre = uvOfCell(w, id);
        int count = 0;
        for (int dr = -2; dr <= 2 && count < 25; ++dr)
            for (int dc = -2; dc <= 2 && count < 25; ++dc) {
                if (dr == 0 && dc == 0) continue;
                const int other = w.f.cellId(s, r + dr, c + dc);
                if (other < 0 || !w.counts(other)) continue;
                const UV q = uvOfCell(w, other);
                n[count++] = GdGradientNeighbour{w.value(other), q.u, q.v, squaredUV(q, centre), other};
            }
        const std::size_t e = static_cast<std::size_t>(w.f.cellEntry(cell));
        gdiSolveCellGradient(centre.u, centre.v, w.value(id), n, count, a, rhs, x, &w.gu[e], &w.gv[e]);
    });
}

// Inverse-square blend of the planes of the cells at a point.
float blendPlanes(const Work& w, const double* point, const int* ids, int count) {
    // Takes at most four cells, the size of weights, whose gradients have been computed. Each
    // cell's plane is evaluated at the point, then weighted by its distance: squared distances 1
    // and 4 give weights 1 and 0.25, or shares of 0.8 and 0.2. No cells give 0.
    if (count == 0) return 0.0f;
    double weights[4], total = 0.0;
    for (int q = 0; q < count; ++q) {
        double c[3];
        if (const double* k = const_cast<Work&>(w).centre(ids[q])) c[0] = k[0], c[1] = k[1], c[2] = k[2];
        else centreOf(ids[q], c);
        const double d2 = squared3D(point, c);
        // At a cell centre the cell's own value is exact, and the weight would be a division by
        // zero.
        if (d2 == 0.0) return w.value(ids[q]);
        weights[q] = 1.0 / d2;
        total += weights[q];
    }
    double pu, pv, result = 0.0;
    w.f.uv(point, &pu, &pv);
    for (int q = 0; q < count; ++q) {
        const UV c = uvOfCell(w, ids[q]);
        const std::size_t e = static_cast<std::size_t>(w.f.cellEntry(cellAt(ids[q])));
        result += weights[q] / total * (w.value(ids[q]) + w.gu[e] * (pu - c.u) + w.gv[e] * (pv - c.v));
    }
    return static_cast<float>(result);
}

// Limits the values to the data range for interval options 0 and 1; other options leave them as
// computed. Entries still holding the fill value are limited too, so this has to follow the
// midside pass, which recognises unfilled entries by that value.
void clampToContourRange() {
    const int option = contourOptions.intervalOption;
    if (option != 0 && option != 1) return;
    const float lo = static_cast<float>(cnLevels.dataMin), hi = static_cast<float>(cnLevels.dataMax);
    auto clamp = [&](std::vector<float>& values) {
        for (float& v : values) {
            // Written as a negated comparison so that NaN also ends up at lo.
            if (!(v >= lo)) v = lo;
            else if (v > hi) v = hi;
        }
    };
    clamp(gdLayerContourInfo.nodeValues);
    if (grid3DDisplay.layerOptimizeOption == 1) clamp(gdLayerContourInfo.midsideValues);
}

}  // namespace

// Gives -1 for an unknown node, for a node outside the ortho slice, or when the array is too
// short. The id is checked against the full node count first, because nodeAt does not do so.
int gdiLayerNodeIndex(int nodeId, int ni, int nj, int nk) {
    const GridNode* node = nodeId >= 1 && nodeId <= (ni + 1) * (nj + 1) * (nk + 1) ? nodeAt(nodeId) : nullptr;
    if (!node) return -1;
    int e = nodeId - 1;
    if (orthoMode) {
        const Frame f = makeFrame(ni, nj, nk);
        int s, r, c;
        f.src(node->i, node->j, node->k, &s, &r, &c);
        if (s != f.slice) return -1;
        // The ortho array holds one node plane of R + 1 rows by C + 1 columns: with C = 4, row 2
        // and column 3 give 5 + 2 = 7.
        e = (r - 1) * (f.C + 1) + (c - 1);
    }
    return e < static_cast<int>(gdLayerContourInfo.nodeValues.size()) ? e : -1;
}

// Sides shared by two cells map to one entry. Each row stores its C low-row sides and then its C +
// 1 column sides, and the slice ends with C closing sides. Side 0 faces row r - 1, 1 column c - 1,
// 2 column c + 1 and 3 row r + 1.
int gdiLayerMidsideIndex(int cellId, int side, int ni, int nj, int nk) {
    const GridCell* cell = cellId >= 1 && cellId <= ni * nj * nk ? cellAt(cellId) : nullptr;
    if (!cell || side < 0 || side > 3) return -1;
    const Frame f = makeFrame(ni, nj, nk);
    int s, r, c;
    f.src(cell->i, cell->j, cell->k, &s, &r, &c);
    // In ortho mode a cell of another slice is answered with the entry at its row and column in
    // the shown slice.
    if (f.ortho) s = f.slice;
    // With R = 2 and C = 3 a slice has 2 * 7 + 3 = 17 sides. Side 2 of cell (1, 1) and side 1 of
    // cell (1, 2) both give 4; side 3 of cell (1, 1) and side 0 of cell (2, 1) both give 7.
    const long P = static_cast<long>(f.R) * (2 * f.C + 1) + f.C;
    const long B = (s - 1) * P + static_cast<long>(r - 1) * (2 * f.C + 1) + (c - 1);
    const long offsets[4] = {0, f.C, f.C + 1, 2L * f.C + 1};
    const long e = B + offsets[side];
    return e >= 0 && e < static_cast<long>(gdLayerContourInfo.midsideValues.size()) ? static_cast<int>(e) : -1;
}

float gdiGetLayerNodeValue(int nodeId, int ni, int nj, int nk) {
    const int e = gdiLayerNodeIndex(nodeId, ni, nj, nk);
    return e < 0 ? kLayerNodeUnset : gdLayerContourInfo.nodeValues[static_cast<std::size_t>(e)];
}

float gdiGetLayerCellMidsideValue(int cellId, int side, int ni, int nj, int nk) {
    const int e = gdiLayerMidsideIndex(cellId, side, ni, nj, nk);
    return e < 0 ? kLayerMidsideUnset : gdLayerContourInfo.midsideValues[static_cast<std::size_t>(e)];
}

// Here a cell counts when it is active, whatever its faceFlags, as the local Work keeps all at
// true. Only the returned number of entries in cells is written.
int gdiGetLayerCellsAtNode(int nodeId, int cells[4], int ni, int nj, int nk) {
    Work w;
    w.f = makeFrame(ni, nj, nk);
    if (!nodeAt(nodeId)) return 0;
    int s, r, c, pos[4];
    nodeSRC(w.f, nodeId, &s, &r, &c);
    return cellsAround(w, s, r, c, cells, pos);
}

int gdiCountActiveSliceNeighbours(int cellId, int ni, int nj, int nk) {
    Work w;
    w.f = makeFrame(ni, nj, nk);
    return cellAt(cellId) ? countNeighbours(w, cellId) : 0;
}

// The result 0 also covers an id without a cell record.
int gdiClassifyCellPair(int cellA, int cellB, int ni, int nj, int nk) {
    Work w;
    w.f = makeFrame(ni, nj, nk);
    return cellAt(cellA) && cellAt(cellB) ? classifyPair(w, cellA, cellB) : 0;
}

// Numbers the sides as gdiLayerMidsideIndex does. The neighbour may be inactive, so the caller has
// to test whether it counts; -1 means the edge of the grid or a bad argument.
int gdiGetSliceFaceNeighbour(int cellId, int side, int ni, int nj, int nk) {
    const Frame f = makeFrame(ni, nj, nk);
    if (!cellAt(cellId)) return -1;
    int s, r, c;
    cellSRC(f, cellId, &s, &r, &c);
    const int d[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    if (side < 0 || side > 3) return -1;
    return f.cellId(s, r + d[side][0], c + d[side][1]);
}

void gdiGetSliceFaceMidpoint(int cellId, int side, const double* centre, double* point) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const Frame f = makeFrame(ni, nj, nk);
    int s, r, c;
    cellSRC(f, cellId, &s, &r, &c);
    // The two corners bounding the side in the cell's first node plane.
    const int corners[4][4] = {{r, c, r, c + 1}, {r, c, r + 1, c}, {r, c + 1, r + 1, c + 1}, {r + 1, c, r + 1, c + 1}};
    const int* q = corners[side & 3];
    double a[3], b[3];
    gdGet3DGridNodeXYZ(a, f.nodeId(s, q[0], q[1]));
    gdGet3DGridNodeXYZ(b, f.nodeId(s, q[2], q[3]));
    gdMidpoint3D(a[0], a[1], a[2], b[0], b[1], b[2], point);
    // The axes 0, 1 and 2 add up to 3, so this is the one left over: u = 0 and v = 2 leave 1. Its
    // coordinate comes from the centre, which lifts the midpoint from the node plane to the level
    // of the cell centre.
    const int out = 3 - f.uAxis - f.vAxis;
    point[out] = centre[out];
}

// Fills the arrays that the getters above read. Early returns leave isCurrent unset, so the next
// call tries again. The arrays must already have their size; a mismatch ends the call before
// anything is overwritten.
void gdiGenerateLayerContourInfo(const float* values, BYTE allCellsHaveValues) {
    LayerContourInfo& info = gdLayerContourInfo;
    if (info.isCurrent) return;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (ni < 1 || nj < 1 || nk < 1 || !gd3DGrid.cells || !gd3DGrid.nodes) return;
    Work w;
    w.f = makeFrame(ni, nj, nk);
    w.all = allCellsHaveValues != 0;
    const Frame& f = w.f;
    if (f.ortho && (f.slice < 1 || f.slice > f.S + 1)) return;
    // Arrays made for another grid size or mode are not filled.
    const std::size_t nodes = f.ortho ? static_cast<std::size_t>(f.R + 1) * (f.C + 1)
                                      : static_cast<std::size_t>(ni + 1) * (nj + 1) * (nk + 1);
    const bool quality = grid3DDisplay.layerOptimizeOption != 0;
    const bool sides = grid3DDisplay.layerOptimizeOption == 1;
    const std::size_t sideCount =
        static_cast<std::size_t>(f.S) * (static_cast<std::size_t>(f.R) * (2 * f.C + 1) + f.C);
    if (info.nodeValues.size() != nodes || (sides && info.midsideValues.size() != sideCount)) return;
    std::vector<float> read;
    std::vector<std::uint8_t> flags;
    // read is declared outside this block because w.values keeps pointing into it for the whole
    // computation.
    if (!values) {
        if (!gdiReadActiveGridValues(gd3DGrid, ni * nj * nk, read, flags)) return;
        values = read.data();
    }
    w.values = values;
    // Every computation starts from the fill values, so that nothing of an
    // earlier one (another data set, other cells) survives.
    std::fill(info.nodeValues.begin(), info.nodeValues.end(), kLayerNodeUnset);
    std::fill(info.midsideValues.begin(), info.midsideValues.end(), kLayerMidsideUnset);
    const long cells = f.ortho ? static_cast<long>(f.R) * f.C : static_cast<long>(ni) * nj * nk;
    const long nodeTotal = (ni + 1L) * (nj + 1L) * (nk + 1L);
    Progress progress;
    progress.shown = cells > (quality ? 3000 : 4500);
    auto store = [&](int id, float v) {
        const int e = w.nodeEntry(id);
        if (e >= 0) info.nodeValues[static_cast<std::size_t>(e)] = v;
    };
    if (!quality) {
        progress.start("Generating Layer Contour Information (first pass)");
        forEachNode(f, [&](int id, GridNode* node) {
            // Cleared here because speedFirst only ever sets the flag; one left from an earlier
            // run would send a settled node to the second pass.
            node->contourFlag = 0;
            store(id, speedFirst(w, id, node));
            progress.step(id, nodeTotal);
        });
        progress.finish();
        progress.start("Generating Layer Contour Information (second pass)");
        // A separate loop, since the far node a flagged node needs may have a higher id and must
        // have been through the first pass already.
        forEachNode(f, [&](int id, GridNode* node) {
            if (node->contourFlag) store(id, speedSecond(w, id));
            progress.step(id, nodeTotal);
        });
        progress.finish();
    } else {
        DoubleMatrix2D a = mxDoubleMatrix2D(1, 2, 1, 2);
        DoubleVector rhs = mxDoubleVector(1, 2), x = mxDoubleVector(1, 2);
        const std::size_t entries = f.ortho ? static_cast<std::size_t>(f.R) * f.C : static_cast<std::size_t>(ni) * nj * nk;
        bool made = a && rhs && x;
        if (made) {
            try {
                w.gu.assign(entries, 0.0f);
                w.gv.assign(entries, 0.0f);
                // Sized for the whole grid even in ortho mode, because centres are found by cell
                // id and not by cellEntry.
                w.centres.assign(static_cast<std::size_t>(ni) * nj * nk * 3, std::nan(""));
            } catch (const std::bad_alloc&) {
                made = false;
            }
        }
        if (made) {
            progress.start("Generating Layer Contour Information (computing gradients)");
            gradients(w, a, rhs, x);
            progress.finish();
            progress.start("Generating Layer Contour Information (computing corner values)");
            forEachNode(f, [&](int id, GridNode*) {
                int s, r, c, ids[4], pos[4];
                nodeSRC(f, id, &s, &r, &c);
                const int n = cellsAround(w, s, r, c, ids, pos);
                double p[3];
                gdGet3DGridNodeXYZ(p, id);
                store(id, blendPlanes(w, p, ids, n));
                progress.step(id, nodeTotal);
            });
            progress.finish();
            if (sides) {
                progress.start("Generating Layer Contour Information (computing midside values)");
                long visited = 0;
                forEachCell(w, [&](int id, GridCell*) {
                    double centre[3];
                    const double* known = w.centre(id);
                    centre[0] = known[0], centre[1] = known[1], centre[2] = known[2];
                    for (int side = 0; side < 4; ++side) {
                        const int e = gdiLayerMidsideIndex(id, side, ni, nj, nk);
                        // A side shared with a cell visited earlier is already filled and is not
                        // computed again.
                        if (e < 0 || info.midsideValues[static_cast<std::size_t>(e)] != kLayerMidsideUnset) continue;
                        const int other = gdiGetSliceFaceNeighbour(id, side, ni, nj, nk);
                        double point[3];
                        gdiGetSliceFaceMidpoint(id, side, centre, point);
                        const int ids[2] = {id, other};
                        // At the edge of the grid, or beside a cell that does not count, the side
                        // takes the plane of this cell alone.
                        const int n = other >= 0 && w.counts(other) ? 2 : 1;
                        info.midsideValues[static_cast<std::size_t>(e)] = blendPlanes(w, point, ids, n);
                    }
                    progress.step(++visited, cells);
                });
                progress.finish();
            }
        }
        if (a) mxFreeDoubleMatrix2D(a, 1, 2, 1, 2);
        if (rhs) mxFreeDoubleVector(rhs, 1, 2);
        if (x) mxFreeDoubleVector(x, 1, 2);
        // Without working storage the arrays stay at their fill values and isCurrent stays unset;
        // the temporaries have been released above.
        if (!made) {
            if (progress.shown) gnProgress(1.0, "", 2);
            return;
        }
    }
    if (progress.shown) gnProgress(1.0, progress.text, 2);
    clampToContourRange();
    info.isCurrent = 1;
}
