// The node values, and in Quality mode the cell-side values, from which the
// layer contours of a cell-centred 3D grid are drawn: computed slice by
// slice from one value per cell, once per change of data or options.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "data/display/contour_options.h"
#include "data/grid/display/grid_contours.h"
#include "data/grid/display/grid_contours_internal.h"
#include "data/grid/grid.h"
#include "data/grid/grid_local_frame.h"
#include "data/grid/grid_display_options.h"
#include "foundation/progress.h"

namespace {

// The slices of one orientation: s the fixed index, r the row and c the
// column index, all from 1; R rows, C columns and S slices of cells.
struct Frame {
    int ni = 0, nj = 0, nk = 0;
    int o = 2;  // 0 I, 1 J, 2 K
    int S = 0, R = 0, C = 0;
    bool ortho = false;
    int slice = 1;
    int rowAxis = 0, columnAxis = 1, uAxis = 0, vAxis = 1;
    bool horizontal = true;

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
    // The grid's own numbering of cells and nodes, k slowest and j fastest.
    int cellIdOf(int i, int j, int k) const { return ((k - 1) * ni + (i - 1)) * nj + j; }
    int nodeIdOf(int i, int j, int k) const { return ((k - 1) * (ni + 1) + (i - 1)) * (nj + 1) + j; }
    int cellId(int s, int r, int c) const {
        if (s < 1 || s > S || r < 1 || r > R || c < 1 || c > C) return -1;
        int i, j, k;
        ijk(s, r, c, &i, &j, &k);
        return cellIdOf(i, j, k);
    }
    int nodeId(int s, int r, int c) const {
        if (s < 1 || s > S + 1 || r < 1 || r > R + 1 || c < 1 || c > C + 1) return -1;
        int i, j, k;
        ijk(s, r, c, &i, &j, &k);
        return nodeIdOf(i, j, k);
    }
    bool sliceProcessed(int s) const { return !ortho || s == slice; }
    // Entry of a node's value; -1 outside the slice or the array.
    int nodeEntry(const GridNode* node, int id) const {
        int e = id - 1;
        if (ortho) {
            int s, r, c;
            src(node->i, node->j, node->k, &s, &r, &c);
            if (s != slice) return -1;
            e = (r - 1) * (C + 1) + (c - 1);
        }
        return e < static_cast<int>(gdLayerContourInfo.nodeValues.size()) ? e : -1;
    }
    // Entry of side 0..3 of the cell at (s, r, c); -1 outside the array.
    int midsideEntry(int s, int r, int c, int side) const {
        if (ortho) s = slice;
        const long P = static_cast<long>(R) * (2 * C + 1) + C;
        const long B = (s - 1) * P + static_cast<long>(r - 1) * (2 * C + 1) + (c - 1);
        const long offsets[4] = {0, C, C + 1, 2L * C + 1};
        const long e = B + offsets[side];
        return e >= 0 && e < static_cast<long>(gdLayerContourInfo.midsideValues.size()) ? static_cast<int>(e) : -1;
    }
    // Entry of a cell's gradients.
    int cellEntry(const GridCell* cell) const {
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
    if (f.rowAxis < 0 || f.columnAxis < 0 || f.rowAxis == f.columnAxis) f.rowAxis = 0, f.columnAxis = 1;
    gdiPlaneAxes(f.rowAxis, f.columnAxis, &f.uAxis, &f.vAxis);
    f.horizontal = f.uAxis == 0 && f.vAxis == 1;
    return f;
}

GridCell* cellAt(int id) { return id >= 1 && gd3DGrid.cells ? gd3DGrid.cells[id - 1] : nullptr; }
GridNode* nodeAt(int id) { return id >= 1 && gd3DGrid.nodes ? gd3DGrid.nodes[id - 1] : nullptr; }

double squared3D(const double* a, const double* b) {
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

// The world coordinates of the grid's nodes and cell centres by (i, j, k),
// worked out once per computation: x and y depend only on the two indices
// that run along the world x and y axes, z only on the third. Each entry
// comes from the grid's own frame-to-world transform and centre rule, so a
// point is placed exactly where the grid places it.
class NodePlacement {
public:
    void build(int ni, int nj, int nk) {
        const int codes[3] = {gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK};
        const int counts[3] = {ni, nj, nk};
        int slotOfAxis[3] = {-1, -1, -1};
        for (int s = 0; s < 3; ++s) {
            const int axis = gdiWorldAxis(codes[s]);
            if (axis < 0 || slotOfAxis[axis] >= 0) return;  // not one index per axis: place point by point
            slotOfAxis[axis] = s;
        }
        const double* lines[3] = {gd3DGrid.coordX, gd3DGrid.coordY, gd3DGrid.coordZ};
        std::vector<double> frame[3];  // the frame coordinate of each index along each axis
        for (int axis = 0; axis < 3; ++axis) {
            const int s = slotOfAxis[axis], n = counts[s];
            frame[axis].resize(static_cast<std::size_t>(n) + 1);
            for (int index = 1; index <= n + 1; ++index) {
                const int position = codes[s] > 0 ? index - 1 : n + 1 - index;
                frame[axis][static_cast<std::size_t>(index) - 1] = lines[axis] ? lines[axis][position] : 0.0;
            }
            slot_[axis] = s;
        }
        rows_ = frame[0].size(), columns_ = frame[1].size();
        xy_.resize(rows_ * columns_ * 2);
        for (std::size_t a = 0; a < rows_; ++a)
            for (std::size_t b = 0; b < columns_; ++b) {
                double z = 0.0;
                double* p = &xy_[(a * columns_ + b) * 2];
                gdGridFrameToWorld(frame[0][a], frame[1][b], 0.0, &p[0], &p[1], &z, 1);
            }
        z_.resize(frame[2].size());
        for (std::size_t c = 0; c < z_.size(); ++c) {
            double x = 0.0, y = 0.0;
            gdGridFrameToWorld(0.0, 0.0, frame[2][c], &x, &y, &z_[c], 1);
        }
        // A centre is halfway across the box of the cell's first and last
        // corner, whose indices are one more along every axis.
        centreXY_.resize((rows_ - 1) * (columns_ - 1) * 2);
        for (std::size_t a = 0; a + 1 < rows_; ++a)
            for (std::size_t b = 0; b + 1 < columns_; ++b) {
                const double* p = &xy_[(a * columns_ + b) * 2];
                const double* q = &xy_[((a + 1) * columns_ + b + 1) * 2];
                double* m = &centreXY_[(a * (columns_ - 1) + b) * 2];
                for (int e = 0; e < 2; ++e) m[e] = halfway(p[e], q[e]);
            }
        centreZ_.resize(z_.size() - 1);
        for (std::size_t c = 0; c < centreZ_.size(); ++c) centreZ_[c] = halfway(z_[c], z_[c + 1]);
        ready_ = true;
    }

    void at(int i, int j, int k, double* p) const {
        if (!ready_) {
            gdGet3DGridNodeXYZFromIJK(&p[0], &p[1], &p[2], i, j, k);
            return;
        }
        const int index[3] = {i, j, k};
        const std::size_t a = static_cast<std::size_t>(index[slot_[0]]) - 1;
        const std::size_t b = static_cast<std::size_t>(index[slot_[1]]) - 1;
        const double* q = &xy_[(a * columns_ + b) * 2];
        p[0] = q[0], p[1] = q[1], p[2] = z_[static_cast<std::size_t>(index[slot_[2]]) - 1];
    }

    void centre(int i, int j, int k, int id, double* p) const {
        if (!ready_) {
            const Mpoint3 c = gdGet3DGridCellCenter(id);
            p[0] = c.x, p[1] = c.y, p[2] = c.z;
            return;
        }
        const int index[3] = {i, j, k};
        const std::size_t a = static_cast<std::size_t>(index[slot_[0]]) - 1;
        const std::size_t b = static_cast<std::size_t>(index[slot_[1]]) - 1;
        const double* q = &centreXY_[(a * (columns_ - 1) + b) * 2];
        p[0] = q[0], p[1] = q[1], p[2] = centreZ_[static_cast<std::size_t>(index[slot_[2]]) - 1];
    }

private:
    static double halfway(double a, double b) { return (std::fmin(a, b) + std::fmax(a, b)) / 2.0; }

    bool ready_ = false;
    int slot_[3] = {0, 1, 2};
    std::size_t rows_ = 0, columns_ = 0;
    std::vector<double> xy_, z_, centreXY_, centreZ_;
};

// A cell by its id and its place (s, r, c) in the slices.
struct SliceCell {
    int id, s, r, c;
};

// One computation: the frame, the values and which cells count, and the
// placement of nodes and centres.
struct Work {
    Frame f;
    const float* values = nullptr;
    bool all = true;
    std::vector<float> gu, gv;
    NodePlacement place;
    std::vector<std::uint8_t> counted;  // per cell id - 1; empty: read from the records

    // The tables of a computation; false when there is no room for them.
    bool prepare() {
        try {
            place.build(f.ni, f.nj, f.nk);
            counted.resize(static_cast<std::size_t>(f.ni) * f.nj * f.nk);
        } catch (const std::bad_alloc&) {
            place = NodePlacement{};
            counted = {};
            return false;
        }
        // Only the slices computed are ever looked at.
        for (int s = 1; s <= f.S; ++s) {
            if (!f.sliceProcessed(s)) continue;
            for (int r = 1; r <= f.R; ++r)
                for (int c = 1; c <= f.C; ++c) {
                    const std::size_t e = static_cast<std::size_t>(f.cellId(s, r, c)) - 1;
                    const GridCell* cell = gd3DGrid.cells[e];
                    counted[e] = gdCellShowsScalars(gd3DGrid, cell) && (all || cell->faceFlags) ? 1 : 0;
                }
        }
        return true;
    }

    bool counts(int id) const {
        if (!counted.empty())
            return id >= 1 && static_cast<std::size_t>(id) <= counted.size() && counted[static_cast<std::size_t>(id) - 1];
        const GridCell* cell = cellAt(id);
        return gdCellShowsScalars(gd3DGrid, cell) && (all || cell->faceFlags);
    }
    // The cell at (s, r, c) if it is there and counts.
    bool countedAt(int s, int r, int c, SliceCell* cell) const {
        const int id = f.cellId(s, r, c);
        if (id < 0 || !counts(id)) return false;
        *cell = SliceCell{id, s, r, c};
        return true;
    }
    void centre(const SliceCell& cell, double* p) const {
        int i, j, k;
        f.ijk(cell.s, cell.r, cell.c, &i, &j, &k);
        place.centre(i, j, k, cell.id, p);
    }
    void nodeXYZ(const GridNode* node, double* p) const { place.at(node->i, node->j, node->k, p); }
    float value(int id) const { return values[id - 1]; }
    // Entry of a cell's gradients.
    std::size_t gradientEntry(const SliceCell& cell) const {
        return static_cast<std::size_t>(f.ortho ? (cell.r - 1) * f.C + (cell.c - 1) : cell.id - 1);
    }
    int nodeEntry(const GridNode* node, int id) const { return f.nodeEntry(node, id); }
    // A node value already computed: false for an inactive or pending node.
    bool known(int id, float* v) const {
        const GridNode* node = nodeAt(id);
        if (!node || !node->active || node->contourFlag) return false;
        const int e = nodeEntry(node, id);
        if (e < 0) return false;
        *v = gdLayerContourInfo.nodeValues[static_cast<std::size_t>(e)];
        return true;
    }
};

// The counted cells around node (s, r, c) in slice s, in the order
// (r-1, c-1), (r-1, c), (r, c-1), (r, c); positions 0..3 of each in pos.
int cellsAround(const Work& w, int s, int r, int c, SliceCell cells[4], int pos[4]) {
    int n = 0;
    if (s < 1 || s > w.f.S) return 0;
    const int dr[4] = {-1, -1, 0, 0}, dc[4] = {-1, 0, -1, 0};
    for (int q = 0; q < 4; ++q) {
        if (!w.countedAt(s, r + dr[q], c + dc[q], &cells[n])) continue;
        pos[n++] = q;
    }
    return n;
}

void nodeSRC(const Frame& f, int nodeId, int* s, int* r, int* c) {
    const GridNode* node = nodeAt(nodeId);
    f.src(node->i, node->j, node->k, s, r, c);
}
SliceCell sliceCell(const Frame& f, int cellId) {
    const GridCell* cell = cellAt(cellId);
    SliceCell q{cellId, 0, 0, 0};
    f.src(cell->i, cell->j, cell->k, &q.s, &q.r, &q.c);
    return q;
}

int countNeighbours(const Work& w, const SliceCell& cell) {
    const int d[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    int n = 0;
    for (const auto& q : d) {
        const int id = w.f.cellId(cell.s, cell.r + q[0], cell.c + q[1]);
        if (id >= 0 && w.counts(id)) ++n;
    }
    return n;
}

int classifyPair(const Work& w, const SliceCell& a, const SliceCell& b) {
    if (a.r != b.r && a.c != b.c) return 1;
    if (a.r != b.r || w.f.o == 0) return 0;
    for (int column : {a.c, b.c})
        for (int dr : {-1, 1}) {
            const int id = w.f.cellId(a.s, a.r + dr, column);
            if (id >= 0 && w.counts(id)) return 0;
        }
    return 2;
}

// In-plane points (out-of-plane coordinate dropped).
struct UV {
    double u, v;
};
UV uvOfCell(const Work& w, const SliceCell& cell) {
    double p[3];
    w.centre(cell, p);
    UV q;
    w.f.uv(p, &q.u, &q.v);
    return q;
}
UV uvOfNode(const Work& w, int id) {
    double p[3];
    w.nodeXYZ(nodeAt(id), p);
    UV q;
    w.f.uv(p, &q.u, &q.v);
    return q;
}
double squaredUV(UV a, UV b) { return (a.u - b.u) * (a.u - b.u) + (a.v - b.v) * (a.v - b.v); }
double distUV(UV a, UV b) { return std::sqrt(squaredUV(a, b)); }

// The pair's values blended by the squared distances of their centres.
float distanceBlend(const Work& w, UV n, const SliceCell& a, const SliceCell& b) {
    const double da = squaredUV(n, uvOfCell(w, a)), db = squaredUV(n, uvOfCell(w, b));
    if (da + db == 0.0) return w.value(a.id);
    return static_cast<float>((da * w.value(a.id) + db * w.value(b.id)) / (da + db));
}

// Linear between the two centres along the axis on which they differ.
float alongPair(const Work& w, UV n, const SliceCell& a, const SliceCell& b) {
    const UV ca = uvOfCell(w, a), cb = uvOfCell(w, b);
    const double va = w.value(a.id), vb = w.value(b.id);
    if (std::fabs(ca.v - cb.v) < 1e-20) {
        if (ca.u == cb.u) return static_cast<float>(va);
        return static_cast<float>((n.u - ca.u) / (cb.u - ca.u) * (vb - va) + va);
    }
    return static_cast<float>((n.v - ca.v) / (cb.v - ca.v) * (vb - va) + va);
}

float fourCells(const Work& w, UV n, const SliceCell cells[4]) {
    UV c[4];
    float v[4];
    for (int q = 0; q < 4; ++q) c[q] = uvOfCell(w, cells[q]), v[q] = w.value(cells[q].id);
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
    const double alongU = columnIsU ? v[1] : v[2];
    const double alongV = columnIsU ? v[2] : v[1];
    return static_cast<float>((1 - s) * (1 - t) * v[0] + s * t * v[3] + s * (1 - t) * alongU + (1 - s) * t * alongV);
}

float speedFirst(Work& w, GridNode* node) {
    int s, r, c;
    w.f.src(node->i, node->j, node->k, &s, &r, &c);
    SliceCell cells[4];
    int pos[4];
    const int n = cellsAround(w, s, r, c, cells, pos);
    auto nodeUV = [&] {
        double p[3];
        w.nodeXYZ(node, p);
        UV q;
        w.f.uv(p, &q.u, &q.v);
        return q;
    };
    switch (n) {
        case 4: return fourCells(w, nodeUV(), cells);
        case 2:
            switch (classifyPair(w, cells[0], cells[1])) {
                case 1: return distanceBlend(w, nodeUV(), cells[0], cells[1]);
                case 2: return alongPair(w, nodeUV(), cells[0], cells[1]);
                default: break;
            }
            break;
        case 1:
            if (countNeighbours(w, cells[0]) <= 1) return w.value(cells[0].id);
            break;
        case 0: return 1e-20f;
        default: break;
    }
    node->contourFlag = 1;
    return kLayerNodeUnset;
}

// The corner of cell (s, rc, cc) diagonally opposite node (s, r, c).
int oppositeCorner(const Frame& f, int s, int r, int c, int rc, int cc) {
    return f.nodeId(s, 2 * rc + 1 - r, 2 * cc + 1 - c);
}

float speedSecond(const Work& w, int nodeId) {
    int s, r, c;
    nodeSRC(w.f, nodeId, &s, &r, &c);
    SliceCell cells[4];
    int pos[4];
    const int n = cellsAround(w, s, r, c, cells, pos);
    const UV nu = uvOfNode(w, nodeId);
    const int dr[4] = {-1, -1, 0, 0}, dc[4] = {-1, 0, -1, 0};
    float far = 0.0f;
    if (n == 3) {
        // The elbow shares a face with both others; its position is the one
        // whose diagonal partner is missing.
        int elbow = 0;
        for (int q = 0; q < 3; ++q) {
            int partner = 3 - pos[q], has = 0;
            for (int p = 0; p < 3; ++p) has |= pos[p] == partner;
            if (!has) elbow = q;
        }
        const SliceCell& a = cells[(elbow + 1) % 3];
        const SliceCell& b = cells[(elbow + 2) % 3];
        const float blend = distanceBlend(w, nu, a, b);
        const int farId = oppositeCorner(w.f, s, r, c, r + dr[pos[elbow]], c + dc[pos[elbow]]);
        if (!w.known(farId, &far)) return blend;
        return static_cast<float>(((2.0 * w.value(cells[elbow].id) - far) + blend) / 2.0);
    }
    if (n == 2) {
        const int pa = pos[0], pb = pos[1];
        int farId = -1;
        if (dr[pa] == -1 && dr[pb] == -1) farId = w.f.nodeId(s, r - 1, c);
        else if (dc[pa] == -1 && dc[pb] == -1) farId = w.f.nodeId(s, r, c - 1);
        else if (dr[pa] == 0 && dr[pb] == 0) farId = w.f.nodeId(s, r + 1, c);
        else farId = w.f.nodeId(s, r, c + 1);
        if (!w.known(farId, &far)) return alongPair(w, nu, cells[0], cells[1]);
        // The plane through the two centres and the far node.
        const UV p0 = uvOfCell(w, cells[0]), p1 = uvOfCell(w, cells[1]), p2 = uvOfNode(w, farId);
        const double f0 = w.value(cells[0].id), f1 = w.value(cells[1].id), f2 = far;
        const double a1 = p1.u - p0.u, b1 = p1.v - p0.v, a2 = p2.u - p0.u, b2 = p2.v - p0.v;
        const double det = a1 * b2 - a2 * b1;
        if (std::fabs(det) < 1e-30) return alongPair(w, nu, cells[0], cells[1]);
        const double gu = ((f1 - f0) * b2 - (f2 - f0) * b1) / det;
        const double gv = (a1 * (f2 - f0) - a2 * (f1 - f0)) / det;
        return static_cast<float>(f0 + gu * (nu.u - p0.u) + gv * (nu.v - p0.v));
    }
    if (n == 1) {
        const int farId = oppositeCorner(w.f, s, r, c, r + dr[pos[0]], c + dc[pos[0]]);
        if (!w.known(farId, &far)) return w.value(cells[0].id);
        return static_cast<float>(2.0 * w.value(cells[0].id) - far);
    }
    return w.value(cells[0].id);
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
    void step(long done, long total) {
        // The next tenth is reached once 10 done >= (tenth + 1) total.
        if (!shown || total <= 0 || 10 * done < (tenth + 1L) * total) return;
        tenth = static_cast<int>(10 * done / total);
        gnProgress(static_cast<double>(done) / total, text, 1);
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

// The cells of one slice with their centres, values and whether they count,
// bordered by two rows and columns of cells that do not count, so that a
// 5 x 5 window never leaves the table.
class SliceTable {
public:
    struct Slot {
        double p[3];  // centre
        double u, v;  // centre in the slice's plane
        std::size_t entry;  // of the cell's gradients
        int id;
        float value;
        bool counted;
    };
    static constexpr int kBorder = 2;

    // False when there is no room for the table.
    bool reserve(const Frame& f) {
        R_ = f.R, C_ = f.C;
        try {
            slots_.resize(static_cast<std::size_t>(R_ + 2 * kBorder) * static_cast<std::size_t>(C_ + 2 * kBorder));
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    void fill(const Work& w, int s) {
        for (Slot& slot : slots_) slot.counted = false;
        for (int r = 1; r <= R_; ++r)
            for (int c = 1; c <= C_; ++c) {
                SliceCell cell;
                if (!w.countedAt(s, r, c, &cell)) continue;
                Slot& slot = at(r, c);
                w.centre(cell, slot.p);
                w.f.uv(slot.p, &slot.u, &slot.v);
                slot.entry = w.gradientEntry(cell);
                slot.id = cell.id;
                slot.value = w.value(cell.id);
                slot.counted = true;
            }
    }

    Slot& at(int r, int c) {
        return slots_[static_cast<std::size_t>(r - 1 + kBorder) * static_cast<std::size_t>(C_ + 2 * kBorder) +
                      static_cast<std::size_t>(c - 1 + kBorder)];
    }
    const Slot& at(int r, int c) const { return const_cast<SliceTable*>(this)->at(r, c); }

private:
    int R_ = 0, C_ = 0;
    std::vector<Slot> slots_;
};

// The plane of each counted cell of slice s through its value from its
// neighbours in a 5 x 5 window of the slice.
void sliceGradients(Work& w, const SliceTable& t, DoubleMatrix2D a, DoubleVector rhs, DoubleVector x) {
    GdGradientNeighbour n[25];
    for (int r = 1; r <= w.f.R; ++r)
        for (int c = 1; c <= w.f.C; ++c) {
            const SliceTable::Slot& cell = t.at(r, c);
            if (!cell.counted) continue;
            int count = 0;
            for (int dr = -2; dr <= 2; ++dr)
                for (int dc = -2; dc <= 2; ++dc) {
                    const SliceTable::Slot& other = t.at(r + dr, c + dc);
                    if ((dr == 0 && dc == 0) || !other.counted) continue;
                    const double du = other.u - cell.u, dv = other.v - cell.v;
                    n[count++] = GdGradientNeighbour{other.value, other.u, other.v, du * du + dv * dv, other.id};
                }
            gdiSolveCellGradient(cell.u, cell.v, cell.value, n, count, a, rhs, x, &w.gu[cell.entry],
                                 &w.gv[cell.entry]);
        }
}

// Inverse-square blend of the planes of the cells at a point.
float blendSlots(const Work& w, const double* point, const SliceTable::Slot* const* cells, int count) {
    if (count == 0) return 0.0f;
    double weights[4], total = 0.0;
    for (int q = 0; q < count; ++q) {
        const double d2 = squared3D(point, cells[q]->p);
        if (d2 == 0.0) return cells[q]->value;
        weights[q] = 1.0 / d2;
        total += weights[q];
    }
    double pu, pv, result = 0.0;
    w.f.uv(point, &pu, &pv);
    for (int q = 0; q < count; ++q) {
        const SliceTable::Slot& c = *cells[q];
        result += weights[q] / total * (c.value + w.gu[c.entry] * (pu - c.u) + w.gv[c.entry] * (pv - c.v));
    }
    return static_cast<float>(result);
}

// The midpoint of side 0..3 of the cell at (s, r, c), level with the
// cell's centre across the slice.
void faceMidpoint(const Frame& f, const NodePlacement& place, int s, int r, int c, int side, const double* centre,
                  double* point) {
    // The two corners bounding the side in the cell's first node plane.
    const int corners[4][4] = {{r, c, r, c + 1}, {r, c, r + 1, c}, {r, c + 1, r + 1, c + 1}, {r + 1, c, r + 1, c + 1}};
    const int* q = corners[side & 3];
    double a[3], b[3];
    int i, j, k;
    f.ijk(s, q[0], q[1], &i, &j, &k);
    place.at(i, j, k, a);
    f.ijk(s, q[2], q[3], &i, &j, &k);
    place.at(i, j, k, b);
    gdMidpoint3D(a[0], a[1], a[2], b[0], b[1], b[2], point);
    const int out = 3 - f.uAxis - f.vAxis;
    point[out] = centre[out];
}

void clampToContourRange(double contourMin, double contourMax) {
    const int option = contourOptions.intervalOption;
    if (option != 0 && option != 1) return;
    const float lo = static_cast<float>(contourMin), hi = static_cast<float>(contourMax);
    auto clamp = [&](std::vector<float>& values) {
        for (float& v : values) {
            if (!(v >= lo)) v = lo;
            else if (v > hi) v = hi;
        }
    };
    clamp(gdLayerContourInfo.nodeValues);
    if (grid3DDisplay.layerOptimizeOption == 1) clamp(gdLayerContourInfo.midsideValues);
}

}  // namespace

int gdiLayerNodeIndex(int nodeId, int ni, int nj, int nk) {
    const GridNode* node = nodeId >= 1 && nodeId <= (ni + 1) * (nj + 1) * (nk + 1) ? nodeAt(nodeId) : nullptr;
    if (!node) return -1;
    return makeFrame(ni, nj, nk).nodeEntry(node, nodeId);
}

int gdiLayerMidsideIndex(int cellId, int side, int ni, int nj, int nk) {
    const GridCell* cell = cellId >= 1 && cellId <= ni * nj * nk ? cellAt(cellId) : nullptr;
    if (!cell || side < 0 || side > 3) return -1;
    const Frame f = makeFrame(ni, nj, nk);
    int s, r, c;
    f.src(cell->i, cell->j, cell->k, &s, &r, &c);
    return f.midsideEntry(s, r, c, side);
}

float gdiGetLayerNodeValue(int nodeId, int ni, int nj, int nk) {
    const int e = gdiLayerNodeIndex(nodeId, ni, nj, nk);
    return e < 0 ? kLayerNodeUnset : gdLayerContourInfo.nodeValues[static_cast<std::size_t>(e)];
}

float gdiGetLayerCellMidsideValue(int cellId, int side, int ni, int nj, int nk) {
    const int e = gdiLayerMidsideIndex(cellId, side, ni, nj, nk);
    return e < 0 ? kLayerMidsideUnset : gdLayerContourInfo.midsideValues[static_cast<std::size_t>(e)];
}

int gdiGetLayerCellsAtNode(int nodeId, int cells[4], int ni, int nj, int nk) {
    Work w;
    w.f = makeFrame(ni, nj, nk);
    if (!nodeAt(nodeId)) return 0;
    int s, r, c, pos[4];
    nodeSRC(w.f, nodeId, &s, &r, &c);
    SliceCell around[4];
    const int n = cellsAround(w, s, r, c, around, pos);
    for (int q = 0; q < n; ++q) cells[q] = around[q].id;
    return n;
}

int gdiCountActiveSliceNeighbours(int cellId, int ni, int nj, int nk) {
    Work w;
    w.f = makeFrame(ni, nj, nk);
    return cellAt(cellId) ? countNeighbours(w, sliceCell(w.f, cellId)) : 0;
}

int gdiClassifyCellPair(int cellA, int cellB, int ni, int nj, int nk) {
    Work w;
    w.f = makeFrame(ni, nj, nk);
    return cellAt(cellA) && cellAt(cellB) ? classifyPair(w, sliceCell(w.f, cellA), sliceCell(w.f, cellB)) : 0;
}

int gdiGetSliceFaceNeighbour(int cellId, int side, int ni, int nj, int nk) {
    const Frame f = makeFrame(ni, nj, nk);
    if (!cellAt(cellId)) return -1;
    const SliceCell cell = sliceCell(f, cellId);
    const int d[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    if (side < 0 || side > 3) return -1;
    return f.cellId(cell.s, cell.r + d[side][0], cell.c + d[side][1]);
}

void gdiGetSliceFaceMidpoint(int cellId, int side, const double* centre, double* point) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const Frame f = makeFrame(ni, nj, nk);
    const SliceCell cell = sliceCell(f, cellId);
    faceMidpoint(f, NodePlacement{}, cell.s, cell.r, cell.c, side, centre, point);
}

void gdiComputeLayerContourInfo(const float* values, BYTE allCellsHaveValues, double contourMin, double contourMax) {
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
    // Without room for the tables every value is found from the records.
    w.prepare();
    auto store = [&](const GridNode* node, int id, float v) {
        const int e = w.nodeEntry(node, id);
        if (e >= 0) info.nodeValues[static_cast<std::size_t>(e)] = v;
    };
    if (!quality) {
        progress.start("Generating Layer Contour Information (first pass)");
        forEachNode(f, [&](int id, GridNode* node) {
            node->contourFlag = 0;
            store(node, id, speedFirst(w, node));
            progress.step(id, nodeTotal);
        });
        progress.finish();
        progress.start("Generating Layer Contour Information (second pass)");
        forEachNode(f, [&](int id, GridNode* node) {
            if (node->contourFlag) store(node, id, speedSecond(w, id));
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
            } catch (const std::bad_alloc&) {
                made = false;
            }
        }
        SliceTable table;
        made = made && table.reserve(f);
        if (made) {
            // Every value of a slice comes from cells of that slice alone, so
            // each pass goes slice by slice.
            progress.start("Generating Layer Contour Information (computing gradients)");
            for (int s = 1; s <= f.S; ++s) {
                if (!f.sliceProcessed(s)) continue;
                table.fill(w, s);
                sliceGradients(w, table, a, rhs, x);
            }
            progress.finish();
            progress.start("Generating Layer Contour Information (computing corner values)");
            long visited = 0;
            for (int s = 1; s <= f.S + 1; ++s) {
                if (!f.sliceProcessed(s)) continue;
                if (s <= f.S) table.fill(w, s);
                for (int r = 1; r <= f.R + 1; ++r)
                    for (int c = 1; c <= f.C + 1; ++c) {
                        const int id = f.nodeId(s, r, c);
                        GridNode* node = nodeAt(id);
                        if (!node || !node->active) continue;
                        // The cells (r-1, c-1), (r-1, c), (r, c-1), (r, c); none
                        // beyond the last slice.
                        const SliceTable::Slot* around[4];
                        int n = 0;
                        if (s <= f.S)
                            for (int q = 0; q < 4; ++q) {
                                const int cr = r - 1 + q / 2, cc = c - 1 + q % 2;
                                if (cr < 1 || cr > f.R || cc < 1 || cc > f.C) continue;
                                const SliceTable::Slot& slot = table.at(cr, cc);
                                if (slot.counted) around[n++] = &slot;
                            }
                        double p[3];
                        w.nodeXYZ(node, p);
                        store(node, id, blendSlots(w, p, around, n));
                        progress.step(++visited, nodeTotal);
                    }
            }
            progress.finish();
            if (sides) {
                progress.start("Generating Layer Contour Information (computing midside values)");
                visited = 0;
                // A side shared by two cells is worked out by the cell before
                // it in row or column: the same cell as in the order of the ids.
                const int across[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
                for (int s = 1; s <= f.S; ++s) {
                    if (!f.sliceProcessed(s)) continue;
                    table.fill(w, s);
                    for (int r = 1; r <= f.R; ++r)
                        for (int c = 1; c <= f.C; ++c) {
                            const SliceTable::Slot& cell = table.at(r, c);
                            if (!cell.counted) continue;
                            for (int side = 0; side < 4; ++side) {
                                const int e = f.midsideEntry(s, r, c, side);
                                if (e < 0 || info.midsideValues[static_cast<std::size_t>(e)] != kLayerMidsideUnset)
                                    continue;
                                const SliceTable::Slot* pair[2] = {&cell, &table.at(r + across[side][0], c + across[side][1])};
                                const int n = pair[1]->counted ? 2 : 1;
                                double point[3];
                                faceMidpoint(f, w.place, s, r, c, side, cell.p, point);
                                info.midsideValues[static_cast<std::size_t>(e)] = blendSlots(w, point, pair, n);
                            }
                            progress.step(++visited, cells);
                        }
                }
                progress.finish();
            }
        }
        if (a) mxFreeDoubleMatrix2D(a, 1, 2, 1, 2);
        if (rhs) mxFreeDoubleVector(rhs, 1, 2);
        if (x) mxFreeDoubleVector(x, 1, 2);
        if (!made) {
            if (progress.shown) gnProgress(1.0, "", 2);
            return;
        }
    }
    if (progress.shown) gnProgress(1.0, progress.text, 2);
    clampToContourRange(contourMin, contourMax);
    info.isCurrent = 1;
}
