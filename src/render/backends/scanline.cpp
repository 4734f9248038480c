#include "render/backends/scanline.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "foundation/messages.h"
#include "foundation/parallel.h"
#include "foundation/progress.h"
#include "foundation/trial_vector.h"
#include "render/shading/shaded_render.h"
#include "render/style/colors.h"
#include "toolkit/drawing/ramp_row.h"

namespace {

// The pass's tables run to hundreds of megabytes for a million triangles:
// on large pages, filling them costs a few page faults instead of one per
// 4 KB.
template <class T>
using HsVector = UtLargeTrialVector<T>;

// Scaled depths run from 0 (farthest) to this (nearest).
constexpr double kDepthScale = 1048576.0;

struct HsEdge {
    double x, dx;
    // The raw upper depth and the raw lower depth in the table; the scaled
    // depth and its decrement per row once the sweep has taken it in.
    double z, dz;
    // Single precision is ample for a colour stepped over a canvas's rows
    // (and holds the palette codes exactly); a million-triangle table is
    // a quarter smaller for it.
    float colour[3], dColour[3];
    std::int32_t rows;  // rows still to cover
    std::int32_t polygon;
};
// Sixty-four bytes, a cache line: the row where an edge begins and its
// texture fields are held apart.
static_assert(sizeof(HsEdge) == 64);

// The fields only an edge of a textured polygon needs, kept apart so that
// the edges of untextured scenes stay small.
struct HsEdgeTexture {
    const void* image;
    double u, du, v, dv, intensity, dIntensity;
};

// A polygon during the sweep: its first edge while the second has not
// begun, then the live record it is swept through, and how many of its
// edges the sweep has still to take in.
struct HsPolyNode {
    std::int32_t first = -1;
    std::int32_t live = -1;
    std::int32_t pending = 0;
};

// An edge as the sweep steps it: the table's record with its depth
// scaled (z, and dz its decrement per row) and, in place of the polygon,
// the index of its texture fields (-1 untextured).
struct HsLiveEdge {
    double x, dx, z, dz;
    float colour[3], dColour[3];
    std::int32_t rows;  // rows still to cover
    std::int32_t tex;
};
static_assert(sizeof(HsLiveEdge) == 64);

// A polygon in the sweep with its two current edges, copied out of the
// edge table when they begin. The live records are few (those crossing one
// row) and reused as polygons finish, so every row's work stays within a
// small table that the cache holds, not the edges of the whole picture.
// Two cache lines each: the table is held on large pages, so that each
// record has its two lines to itself.
struct HsLive {
    HsLiveEdge left, right;
};
static_assert(sizeof(HsLive) == 128);

// An entry of the active list: a live record with the keys it entered the
// list with, kept beside it so that ordering reads no record, and its
// polygon.
struct HsActive {
    std::int32_t keyLeft, keyRight;
    double keyDz;
    std::int32_t live;
    std::int32_t seq;  // its place among the polygons activated on its row
    std::int32_t polygon;
};

struct HsSpan {
    double width;
    double xLeft, xRight;
    double zLeft, dzdx, zRight;
    double cLeft[3], dcdx[3], cRight[3];
    double uLeft, dudx, uRight;
    double vLeft, dvdx, vRight;
    const void* image;
    double iLeft, didx, iRight;
};

struct HsSpanCell {
    double xRight;
    double z, dzdx;
    double colour[3], dColour[3];
    double u, dudx, v, dvdx;
    const void* image;
    double intensity, dIntensity;
};

// Large pages whose new entries are left unset: the edge tables are
// sized at once to take the shares' edges, which then fill them on every
// core; zeroing them first would be a single-threaded pass over hundreds
// of megabytes.
template <class T>
struct HsRawAllocator : UtLargeTrialAllocator<T> {
    using value_type = T;
    HsRawAllocator() = default;
    template <class U>
    HsRawAllocator(const HsRawAllocator<U>&) {}
    template <class U>
    struct rebind {
        using other = HsRawAllocator<U>;
    };
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
    template <class U>
    bool operator==(const HsRawAllocator<U>&) const {
        return true;
    }
};
template <class T>
using HsRawVector = std::vector<T, HsRawAllocator<T>>;

// The untextured polygons a worker stores, numbered from 0 within the
// share; the shares join the pass's tables in their order. Each has cache
// lines of its own: neighbouring shares are filled at once by different
// workers, which would otherwise pass the lines to and fro at every store.
struct alignas(64) HsShare {
    HsVector<HsEdge> edges;
    HsVector<std::int32_t> edgeRow;
    int polygons = 0;
    double depthMin = 1.0, depthMax = -1.0;
    bool failed = false;
};

struct HsState {
    bool held = false;
    int width = 0, height = 0;
    HsRawVector<HsEdge> edges;
    HsRawVector<std::int32_t> edgeRow;  // per edge: the sweep row where it begins
    HsRawVector<std::int32_t> edgePolygon;  // per edge: its polygon
    // Per edge, the index of its texture fields (-1 untextured); only as
    // long as the last textured edge, empty in an untextured picture.
    HsVector<std::int32_t> edgeTex;
    HsVector<HsEdgeTexture> textures;
    HsVector<HsPolyNode> nodes;
    HsVector<int> rowStart;  // edges of row r: order[rowStart[r] .. rowStart[r + 1])
    HsVector<int> order;
    // The polygon of each entry of order; ~polygon for an entry that opens
    // its polygon with two edges, the entry's and the next.
    HsVector<int> orderPolygon;
    HsVector<double> owner;  // per column: -1 uncovered, else the first column of its span
    HsVector<HsSpanCell> cells;
    HsVector<ShadeColor> rowColours;
    double depthMin = 1.0, depthMax = -1.0;
    int polygons = 0;
    // The shares of a store on several threads; their room is kept from
    // one picture to the next, as the tables' is.
    std::vector<std::unique_ptr<HsShare>> shares;
    int shareCount = 0;
};

HsState hs;
const HsOutput* hsOutput = nullptr;

double hsRound(double v) { return std::trunc(v + 0.5); }

void hsiReleaseSweep();

// Gives every table back.
void hsiRelease() {
    hs = HsState{};
    hsiReleaseSweep();
}

// Ends a pass but keeps the tables' room for the next picture: filling
// hundreds of megabytes of fresh pages again, each zeroed by the kernel
// first, would cost more than the sweep. hsFreeHiddenSurface gives it back.
void hsiFinish() {
    hs.held = false;
    hs.width = hs.height = 0;
    hs.edges.clear();
    hs.edgeRow.clear();
    hs.edgePolygon.clear();
    hs.edgeTex.clear();
    hs.textures.clear();
    hs.nodes.clear();
    hs.rowStart.clear();
    hs.order.clear();
    hs.orderPolygon.clear();
    hs.owner.clear();
    hs.cells.clear();
    hs.rowColours.clear();
    hs.depthMin = 1.0;
    hs.depthMax = -1.0;
    hs.polygons = 0;
    for (const std::unique_ptr<HsShare>& share : hs.shares) {
        share->edges.clear();
        share->edgeRow.clear();
        share->polygons = 0;
        share->depthMin = 1.0;
        share->depthMax = -1.0;
        share->failed = false;
    }
    hs.shareCount = 0;
}

void hsiCanvasSize(int* width, int* height) {
    if (hsOutput) {
        *width = hsOutput->width;
        *height = hsOutput->height;
        return;
    }
    drGetCanvasSize(width, height);
}

// ---- Storing ----------------------------------------------------------------------------

struct HsWorkVertex {
    double x, y, z;
};

// The polygon being stored, in pixels, with its per-vertex values; entry n
// repeats entry 0.
struct HsPolygonIn {
    const HsWorkVertex* v;
    const double* row;  // each vertex's y rounded to its row line
    const ShadeColor* colour;
    const Mpoint2* texture;
    const double* intensity;
    const void* image;
};

// Edge i-j of the polygon as its table record, with the row where it
// begins and, for a textured polygon, its texture fields.
HsEdge hsiMakeEdge(const HsPolygonIn& p, int i, int j, int polygon, std::int32_t* row, HsEdgeTexture* t) {
    const int upper = p.v[j].y > p.v[i].y ? j : i;
    const int lower = upper == i ? j : i;
    const HsWorkVertex& a = p.v[upper];
    const HsWorkVertex& b = p.v[lower];
    HsEdge e{};
    const double rowA = p.row[upper], rowB = p.row[lower];
    *row = hs.height - static_cast<int>(rowA);
    e.rows = static_cast<int>(rowA - rowB);
    e.polygon = polygon;
    const ShadeColor& ca = p.colour[upper];
    const ShadeColor& cb = p.colour[lower];
    e.colour[0] = ca.red;
    e.colour[1] = ca.green;
    e.colour[2] = ca.blue;
    if (e.rows != 0) {
        // Everything steps by its true change per row, and starts where the
        // edge crosses the row line its top vertex rounds to: a vertex
        // between two lines then moves no pixel of the edge.
        const double r = e.rows;
        const double perRow = 1.0 / (a.y - b.y);
        const double f = (a.y - rowA) * perRow;
        e.x = a.x + f * (b.x - a.x);
        e.dx = (a.x - b.x) * perRow;
        e.z = a.z + f * (b.z - a.z);
        // The sweep turns the two raw depths into a step of (z - dz) / rows.
        e.dz = e.z + (b.z - a.z) * perRow * r;
        e.colour[0] = ca.red + f * (cb.red - ca.red);
        e.colour[1] = ca.green + f * (cb.green - ca.green);
        e.colour[2] = ca.blue + f * (cb.blue - ca.blue);
        e.dColour[0] = (cb.red - ca.red) * perRow;
        e.dColour[1] = (cb.green - ca.green) * perRow;
        e.dColour[2] = (cb.blue - ca.blue) * perRow;
        if (p.image) {
            const Mpoint2& ta = p.texture[upper];
            const Mpoint2& tb = p.texture[lower];
            const double ia = p.intensity[upper], ib = p.intensity[lower];
            t->u = ta.x + f * (tb.x - ta.x);
            t->v = ta.y + f * (tb.y - ta.y);
            t->intensity = ia + f * (ib - ia);
            t->du = (tb.x - ta.x) * perRow;
            t->dv = (tb.y - ta.y) * perRow;
            t->dIntensity = (ib - ia) * perRow;
        }
    } else {
        e.x = b.x;
        e.z = b.z;
        e.dz = b.z;
        if (p.image) {
            t->u = p.texture[lower].x;
            t->v = p.texture[lower].y;
            t->intensity = p.intensity[lower];
        }
    }
    if (p.image) t->image = p.image;
    return e;
}

// Room in the edge tables for `more` records after those held; false
// after the out-of-memory report (everything of the pass then released).
bool hsiRoomForEdges(std::size_t more) {
    if (hs.edges.size() + more >= hs.edges.capacity()) {
        // Half again as much room, never less than a hundred records more.
        const std::size_t grown = hs.edges.size() + std::max<std::size_t>(100, hs.edges.size() / 2);
        try {
            hs.edges.reserve(grown);
            hs.edgeRow.reserve(grown);
            hs.edgePolygon.reserve(grown);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("hsiStoreEdge");
            hsiRelease();
            return false;
        }
    }
    return true;
}

bool hsiStoreEdge(const HsPolygonIn& p, int i, int j) {
    if (!hsiRoomForEdges(1)) return false;
    std::int32_t row = 0;
    HsEdgeTexture t{};
    const HsEdge e = hsiMakeEdge(p, i, j, hs.polygons, &row, &t);
    hs.depthMin = std::min({hs.depthMin, p.v[i].z, p.v[j].z});
    hs.depthMax = std::max({hs.depthMax, p.v[i].z, p.v[j].z});
    if (p.image) {
        try {
            hs.textures.push_back(t);
            hs.edgeTex.resize(hs.edges.size(), -1);
            hs.edgeTex.push_back(static_cast<std::int32_t>(hs.textures.size()) - 1);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("hsiStoreEdge");
            hsiRelease();
            return false;
        }
    }
    // Both have room: they grow together.
    hs.edges.push_back(e);
    hs.edgeRow.push_back(row);
    hs.edgePolygon.push_back(e.polygon);
    return true;
}

// The same for an untextured polygon of a share; a worker's failure is
// noted in the share and reported when the shares join.
bool hsiStoreShareEdge(HsShare& share, const HsPolygonIn& p, int i, int j) {
    std::int32_t row = 0;
    HsEdgeTexture unused{};
    const HsEdge e = hsiMakeEdge(p, i, j, share.polygons, &row, &unused);
    share.depthMin = std::min({share.depthMin, p.v[i].z, p.v[j].z});
    share.depthMax = std::max({share.depthMax, p.v[i].z, p.v[j].z});
    try {
        share.edges.push_back(e);
        share.edgeRow.push_back(row);
    } catch (const std::bad_alloc&) {
        share.failed = true;
        return false;
    }
    return true;
}

// The next vertex along a side of the ring 0 .. n (n repeats 0).
int hsiStep(int i, int step, int n) {
    i += step;
    if (i > n) i -= n;
    if (i < 0) i += n;
    return i;
}

bool hsiSameVertex(int a, int b, int n) { return a % n == b % n; }

// ---- The sweep ----------------------------------------------------------------------------

bool hsiBefore(const HsActive& a, const HsActive& b) {
    // Nearer first: larger left depth, then larger right depth, then the
    // smaller left slope.
    if (a.keyLeft != b.keyLeft) return a.keyLeft > b.keyLeft;
    if (a.keyRight != b.keyRight) return a.keyRight > b.keyRight;
    return a.keyDz < b.keyDz;
}

// The order of the polygons activated on one row: by hsiBefore, and of
// those equal by it, the later activated first.
bool hsiBeforeOrLater(const HsActive& a, const HsActive& b) {
    if (hsiBefore(a, b)) return true;
    if (hsiBefore(b, a)) return false;
    return a.seq > b.seq;
}

// The active and incoming lists hold live records.
struct HsSweep {
    HsVector<HsActive> active;
    HsVector<HsActive> incoming;
    HsVector<HsActive> merged;
    HsVector<HsLive> live;
    // Per live record: the edges its polygon has still to take in. With
    // none, a polygon whose edge has run out ends on the row it ran out,
    // not on the next one.
    HsVector<std::int32_t> livePending;
    HsVector<int> freeLive;
    HsVector<HsSpan> pending;
    HsVector<HsActive> sortTemp;
    int leftmost = 0, rightmost = 0;
    double depthScale = 1.0;
    // Emptied for the next pass with their room kept, as the pass's
    // tables are: the live records' large pages would otherwise be
    // faulted in and zeroed again for every picture.
    void reset() {
        active.clear();
        incoming.clear();
        merged.clear();
        live.clear();
        livePending.clear();
        freeLive.clear();
        pending.clear();
        sortTemp.clear();
        leftmost = rightmost = 0;
        depthScale = 1.0;
    }
};

HsSweep hsSweep;

void hsiReleaseSweep() { hsSweep = HsSweep{}; }

// An edge as the sweep takes it in: its raw depths made the scaled depth
// and its decrement per row. The table's own record stays raw.
HsLiveEdge hsiScaledEdge(const HsSweep& s, const HsEdge& raw, std::int32_t tex) {
    HsLiveEdge e;
    e.x = raw.x;
    e.dx = raw.dx;
    for (int k = 0; k < 3; ++k) {
        e.colour[k] = raw.colour[k];
        e.dColour[k] = raw.dColour[k];
    }
    e.rows = raw.rows;
    e.tex = tex;
    const double upper = (hs.depthMin - raw.z) * s.depthScale + kDepthScale;
    if (raw.rows != 0) {
        const double lower = (hs.depthMin - raw.dz) * s.depthScale + kDepthScale;
        e.dz = (upper - lower) / raw.rows;
    } else {
        e.dz = 0.0;
    }
    e.z = upper;
    return e;
}

// Edge `edge` of the table taken into one side of a live record.
[[gnu::always_inline]] inline void hsiTakeEdge(const HsSweep& s, int edge, HsLiveEdge* side) {
    const std::int32_t tex =
        static_cast<std::size_t>(edge) < hs.edgeTex.size() ? hs.edgeTex[static_cast<std::size_t>(edge)] : -1;
    *side = hsiScaledEdge(s, hs.edges[static_cast<std::size_t>(edge)], tex);
}

// Whether a polygon's span on a row, between its left edge at leftX
// (stepping leftDx a row) and its right one, covers a column: its snapped
// ends as hsiPlaceSpan makes them, the right one (a whole column plus
// 0.95) at least 0.1 past the left one, which for whole columns is the
// right column not left of the left one: found in integers where the
// ends are within reach of them.
[[gnu::always_inline]] inline bool hsiCoversAColumn(double leftX, double leftDx, double rightX, double rightDx) {
    const double left = leftX - leftDx / 2.0 + 0.5;
    const double right = rightX - rightDx / 2.0 - 0.5;
    if (!(std::fabs(left) < 1e9 && std::fabs(right) < 1e9))
        return std::floor(right) + 0.95 - std::trunc(left) >= 0.1;
    const long long snappedLeft = static_cast<long long>(left);
    const long long towardZero = static_cast<long long>(right);
    const long long snappedRight = towardZero - (right < static_cast<double>(towardZero) ? 1 : 0);
    return snappedRight >= snappedLeft;
}

// For checks: off, every polygon is swept.
bool hsLeaveOutUnseen = true;

// Whether the polygon whose edges were just stored, edges[0 .. count) in
// their order with the rows where they begin, opening on its first pair's
// row with at most one more edge that the sweep takes in, would cover no
// column on any row it lives: its edges' x stepped as the sweep steps
// them, the edge to come taken as hsiActivateEdge takes it, each row
// tested as hsiProcessRow tests it. Such a polygon, a third of a dense
// surface's triangles, shows nothing, and is left out as it is stored: its
// edges are neither kept nor read again. One that lives more than a few
// rows is not followed.
bool hsiNeverCovers(const HsEdge* edges, const std::int32_t* rows, std::size_t count) {
    struct Side {
        double x, dx;
        std::int32_t rows;
    };
    constexpr int kFollowed = 6;
    if (!hsLeaveOutUnseen || count < 2 || rows[1] != rows[0]) return false;
    const int row = rows[0];
    if (row < 0 || row > hs.height) return false;
    std::size_t nextEdge = count;
    for (std::size_t k = 2; k < count; ++k) {
        if (rows[k] < 0 || rows[k] > hs.height) continue;
        if (nextEdge != count) return false;
        nextEdge = k;
    }
    const HsEdge& a = edges[0];
    const HsEdge& b = edges[1];
    Side left{a.x, a.dx, a.rows}, right{b.x, b.dx, b.rows}, next{};
    int nextRow = -1;
    if (nextEdge != count) {
        nextRow = rows[nextEdge];
        // An edge above the pair is taken in before the polygon opens.
        if (nextRow < row) return false;
        const HsEdge& c = edges[nextEdge];
        next = Side{c.x, c.dx, c.rows};
    }
    for (int r = row, n = 0; r <= hs.height; ++r, ++n) {
        if (r == nextRow) {
            if (left.rows > 0 && right.rows <= 0)
                right = next;
            else if (left.rows <= 0 && right.rows <= 0 && std::fabs(right.x - next.x) < std::fabs(left.x - next.x))
                right = next;
            else
                left = next;
        }
        if (left.rows < 1 || right.rows < 1) return true;
        if (n == kFollowed || hsiCoversAColumn(left.x, left.dx, right.x, right.dx)) return false;
        --left.rows;
        left.x -= left.dx;
        --right.rows;
        right.x -= right.dx;
    }
    return true;
}

// A live record for a polygon, taken from those freed when it can.
int hsiNewLive(HsSweep& s) {
    if (!s.freeLive.empty()) {
        const int id = s.freeLive.back();
        s.freeLive.pop_back();
        return id;
    }
    const int id = static_cast<int>(s.live.size());
    s.live.emplace_back();
    s.livePending.push_back(0);
    s.freeLive.reserve(s.live.size());
    return id;
}

// A polygon's first two edges, `edge` and the next, begun on one row and
// taken in one after the other: the polygon goes live as the second is
// activated, with no note of the first between them.
void hsiOpenPolygon(HsSweep& s, int edge, int polygon) {
    const int id = hsiNewLive(s);
    HsLive& q = s.live[static_cast<std::size_t>(id)];
    hsiTakeEdge(s, edge, &q.left);
    hsiTakeEdge(s, edge + 1, &q.right);
    HsPolyNode& p = hs.nodes[static_cast<std::size_t>(polygon)];
    p.live = id;
    p.pending -= 2;
    s.livePending[static_cast<std::size_t>(id)] = p.pending;
    s.incoming.push_back(HsActive{static_cast<std::int32_t>(std::trunc(q.left.z)),
                                  static_cast<std::int32_t>(std::trunc(q.right.z)), q.left.dz, id,
                                  static_cast<std::int32_t>(s.incoming.size()), polygon});
}

void hsiActivateEdge(HsSweep& s, int edge, int polygon) {
    HsPolyNode& p = hs.nodes[static_cast<std::size_t>(polygon)];
    --p.pending;
    // A polygon's first edge is only noted: its record is read when the
    // second begins.
    if (p.live < 0 && p.first < 0) {
        p.first = edge;
        return;
    }
    const HsEdge& e = hs.edges[static_cast<std::size_t>(edge)];
    if (p.live < 0) {
        const int id = hsiNewLive(s);
        HsLive& q = s.live[static_cast<std::size_t>(id)];
        hsiTakeEdge(s, p.first, &q.left);
        hsiTakeEdge(s, edge, &q.right);
        p.first = -1;
        p.live = id;
        s.livePending[static_cast<std::size_t>(id)] = p.pending;
        s.incoming.push_back(HsActive{static_cast<std::int32_t>(std::trunc(q.left.z)),
                                      static_cast<std::int32_t>(std::trunc(q.right.z)), q.left.dz, id,
                                      static_cast<std::int32_t>(s.incoming.size()), e.polygon});
        return;
    }
    s.livePending[static_cast<std::size_t>(p.live)] = p.pending;
    HsLive& q = s.live[static_cast<std::size_t>(p.live)];
    if (q.left.rows > 0 && q.right.rows <= 0) {
        hsiTakeEdge(s, edge, &q.right);
    } else if (q.left.rows <= 0 && q.right.rows <= 0) {
        if (std::fabs(q.right.x - e.x) < std::fabs(q.left.x - e.x))
            hsiTakeEdge(s, edge, &q.right);
        else
            hsiTakeEdge(s, edge, &q.left);
    } else {
        hsiTakeEdge(s, edge, &q.left);
    }
}

// A thousand polygons a row are ordered: by their left keys in two
// counting passes (the keys of a row lie within a few million of each
// other), taken last to first so that the later of equal keys comes
// first, then the few with equal left keys by the rest of the order.
// Incoming whose keys spread wider is sorted instead; the order is total
// either way, so both give the same list.
constexpr int kHsDigitBits = 11;
constexpr std::int64_t kHsRadixRange = std::int64_t{1} << (2 * kHsDigitBits);

// Fewer are sorted: their counting passes would cost more than the sort.
constexpr std::size_t kHsRadixLeast = 64;
// For checks: every row's incoming sorted by comparisons.
bool hsSortIncomingOnly = false;

bool hsiRadixSortIncoming(HsSweep& s) {
    const std::size_t n = s.incoming.size();
    if (n < kHsRadixLeast || hsSortIncomingOnly) return false;
    std::int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (const HsActive& a : s.incoming) {
        lo = std::min(lo, a.keyLeft);
        hi = std::max(hi, a.keyLeft);
    }
    const std::int64_t range = static_cast<std::int64_t>(hi) - lo;
    if (range >= kHsRadixRange) return false;
    s.sortTemp.resize(n);
    HsActive* from = s.sortTemp.data();
    HsActive* to = s.incoming.data();
    std::reverse_copy(s.incoming.begin(), s.incoming.end(), from);
    constexpr std::uint32_t kMask = (1u << kHsDigitBits) - 1;
    const int passes = (range >> kHsDigitBits) != 0 ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int shift = pass * kHsDigitBits;
        // Nearer first: the digit counts down from the largest key.
        std::uint32_t start[kMask + 1] = {};
        for (std::size_t i = 0; i < n; ++i)
            ++start[(static_cast<std::uint32_t>(hi - from[i].keyLeft) >> shift) & kMask];
        std::uint32_t sum = 0;
        for (std::uint32_t& c : start) {
            const std::uint32_t k = c;
            c = sum;
            sum += k;
        }
        for (std::size_t i = 0; i < n; ++i)
            to[start[(static_cast<std::uint32_t>(hi - from[i].keyLeft) >> shift) & kMask]++] = from[i];
        std::swap(from, to);
    }
    // Runs of equal left keys are short on a surface; many polygons level
    // with each other and out of order are sorted instead (the same order).
    std::size_t moves = 0;
    for (std::size_t i = 1; i < n && moves <= 8 * n; ++i) {
        const HsActive x = from[i];
        std::size_t j = i;
        for (; j > 0 && from[j - 1].keyLeft == x.keyLeft && hsiBeforeOrLater(x, from[j - 1]); --j) from[j] = from[j - 1];
        from[j] = x;
        moves += i - j;
    }
    if (from != s.incoming.data()) std::copy(from, from + n, s.incoming.data());
    return moves <= 8 * n;
}

// The polygons activated on this row join the list where the walk from
// its head would put each, found through the order instead of the walk.
// A polygon entering later goes before those equal to it.
void hsiInsertActivePolygons(HsSweep& s) {
    if (s.incoming.empty()) return;
    // Through lambdas the comparisons are inlined.
    if (!hsiRadixSortIncoming(s))
        std::sort(s.incoming.begin(), s.incoming.end(),
                  [](const HsActive& a, const HsActive& b) { return hsiBeforeOrLater(a, b); });
    s.merged.resize(s.active.size() + s.incoming.size());
    std::merge(s.incoming.begin(), s.incoming.end(), s.active.begin(), s.active.end(), s.merged.begin(),
               [](const HsActive& a, const HsActive& b) { return hsiBefore(a, b); });
    s.active.swap(s.merged);
    s.incoming.clear();
}

// A span's place: its ends and depths, snapped to the columns whose
// centres it covers. ml and mr are how far its left and right values move
// with the snapping, for hsiShadeSpan.
void hsiPlaceSpan(const HsLive& q, HsSpan* n, double* ml, double* mr) {
    const HsLiveEdge& l = q.left;
    const HsLiveEdge& r = q.right;
    HsSpan& s = *n;
    s.xLeft = l.x - l.dx / 2.0;
    s.zLeft = l.z - l.dz / 2.0;
    s.xRight = r.x - r.dx / 2.0;
    s.zRight = r.z - r.dz / 2.0;
    s.width = s.xRight - s.xLeft;
    s.dzdx = s.width > 0.0 ? (s.zRight - s.zLeft) / s.width : 0.0;
    // Values are taken at the centre of each pixel, half a column right of
    // where the span's column begins.
    const double snappedLeft = hsRound(s.xLeft);
    *ml = snappedLeft + 0.5 - s.xLeft;
    s.zLeft += *ml * s.dzdx;
    s.xLeft = snappedLeft;
    // floor, not trunc: a span ending left of the first centre covers no column.
    const double snappedRight = std::floor(s.xRight - 0.5) + 0.95;
    *mr = snappedRight + 0.5 - s.xRight;
    s.zRight += *mr * s.dzdx;
    s.xRight = snappedRight;
}

// The rest of the span placed by hsiPlaceSpan: its colours and texture
// values and their steps along the row.
void hsiShadeSpan(const HsLive& q, HsSpan* n, double ml, double mr) {
    const HsLiveEdge& l = q.left;
    const HsLiveEdge& r = q.right;
    const HsEdgeTexture* lt = l.tex >= 0 ? &hs.textures[static_cast<std::size_t>(l.tex)] : nullptr;
    const HsEdgeTexture* rt = r.tex >= 0 ? &hs.textures[static_cast<std::size_t>(r.tex)] : nullptr;
    HsSpan& s = *n;
    for (int k = 0; k < 3; ++k) {
        s.cLeft[k] = l.colour[k] + l.dColour[k] / 2.0;
        s.cRight[k] = r.colour[k] + r.dColour[k] / 2.0;
    }
    s.image = lt ? lt->image : nullptr;
    const bool textured = s.image != nullptr;
    if (textured) {
        s.uLeft = lt->u + lt->du / 2.0;
        s.vLeft = lt->v + lt->dv / 2.0;
        s.iLeft = lt->intensity + lt->dIntensity / 2.0;
        s.uRight = rt ? rt->u + rt->du / 2.0 : s.uLeft;
        s.vRight = rt ? rt->v + rt->dv / 2.0 : s.vLeft;
        s.iRight = rt ? rt->intensity + rt->dIntensity / 2.0 : s.iLeft;
    } else {
        s.uLeft = s.uRight = s.vLeft = s.vRight = -1.0;
        s.iLeft = s.iRight = 1.0;
    }
    if (s.width > 0.0) {
        for (int k = 0; k < 3; ++k) s.dcdx[k] = (s.cRight[k] - s.cLeft[k]) / s.width;
        // Untextured, the texture fields are level: their steps are 0.
        if (textured) {
            s.dudx = (s.uRight - s.uLeft) / s.width;
            s.dvdx = (s.vRight - s.vLeft) / s.width;
            s.didx = (s.iRight - s.iLeft) / s.width;
        } else {
            s.dudx = s.dvdx = s.didx = 0.0;
        }
    } else {
        s.dudx = s.dvdx = s.didx = 0.0;
        s.dcdx[0] = s.dcdx[1] = s.dcdx[2] = 0.0;
    }
    const bool code = s.cLeft[0] <= -100.0;
    for (int k = 0; k < 3; ++k) {
        s.cLeft[k] += ml * s.dcdx[k];
        if (!code) s.cLeft[k] = std::clamp(s.cLeft[k], 0.0, 1.0);
    }
    if (textured) {
        s.uLeft += ml * s.dudx;
        s.vLeft += ml * s.dvdx;
        s.iLeft += ml * s.didx;
    }
    for (int k = 0; k < 3; ++k) s.cRight[k] += mr * s.dcdx[k];
    if (textured) {
        s.uRight += mr * s.dudx;
        s.vRight += mr * s.dvdx;
        s.iRight += mr * s.didx;
    }
}

// The column of x, held to the canvas: 0 left of it (or not a number),
// the width from width + 1 on, else x truncated.
int hsiColumn(double x) {
    if (!(x >= 0.0)) return 0;
    if (x >= hs.width + 1.0) return hs.width;
    return static_cast<int>(x);
}

void hsiStoreSpan(const HsSpan& n) {
    const int first = hsiColumn(n.xLeft);
    HsSpanCell& c = hs.cells[static_cast<std::size_t>(first)];
    c.xRight = n.xRight;
    c.z = n.zLeft;
    c.dzdx = n.dzdx;
    for (int k = 0; k < 3; ++k) {
        c.colour[k] = n.cLeft[k];
        c.dColour[k] = n.dcdx[k];
    }
    c.image = n.image;
    if (n.image) {
        c.u = n.uLeft;
        c.dudx = n.dudx;
        c.v = n.vLeft;
        c.dvdx = n.dvdx;
        c.intensity = n.iLeft;
        c.dIntensity = n.didx;
    } else {
        c.u = c.v = -1.0;
        c.dudx = c.dvdx = 0.0;
        c.intensity = 1.0;
        c.dIntensity = 0.0;
    }
    for (int col = first; col <= hs.width && col <= n.xRight; ++col) hs.owner[static_cast<std::size_t>(col)] = n.xLeft;
}

// The span as two halves at column k: the left one ends at k - 0.05, the
// right one begins at k.
void hsiSplitSpan(const HsSpan& n, double k, HsSpan* left, HsSpan* right) {
    const double t = (k - n.xLeft) / (n.xRight - n.xLeft);
    *left = n;
    *right = n;
    left->xRight = k - 0.05;
    right->xLeft = k;
    const double z = n.zLeft + (n.zRight - n.zLeft) * t;
    left->zRight = right->zLeft = z;
    for (int c = 0; c < 3; ++c) left->cRight[c] = right->cLeft[c] = n.cLeft[c] + (n.cRight[c] - n.cLeft[c]) * t;
    if (n.image) {
        left->uRight = right->uLeft = n.uLeft + (n.uRight - n.uLeft) * t;
        left->vRight = right->vLeft = n.vLeft + (n.vRight - n.vLeft) * t;
        left->iRight = right->iLeft = n.iLeft + (n.iRight - n.iLeft) * t;
    }
}

// The stored span that covers column `column`, as a span again (its tail
// from offset `at` when asked).
void hsiCellAsSpan(int first, double at, HsSpan* out) {
    const HsSpanCell& c = hs.cells[static_cast<std::size_t>(first)];
    HsSpan& s = *out;
    s.xRight = c.xRight;
    s.zLeft = c.z + c.dzdx * at;
    s.dzdx = c.dzdx;
    for (int k = 0; k < 3; ++k) {
        s.cLeft[k] = c.colour[k] + c.dColour[k] * at;
        s.dcdx[k] = c.dColour[k];
    }
    s.image = c.image;
    if (c.image) {
        s.uLeft = c.u + c.dudx * at;
        s.dudx = c.dudx;
        s.vLeft = c.v + c.dvdx * at;
        s.dvdx = c.dvdx;
        s.iLeft = c.intensity + c.dIntensity * at;
        s.didx = c.dIntensity;
    } else {
        s.uLeft = s.vLeft = -1.0;
        s.dudx = s.dvdx = s.didx = 0.0;
        s.iLeft = 1.0;
    }
}

// Whether a placed span lies wholly behind the one stored span that
// covers its first column to its last, which hsiInsertOne would then leave
// as it is: the same tests on the same values, made before the span's
// colours are worked out.
bool hsiSpanHidden(const HsSpan& n) {
    const double a = n.xLeft, b = n.xRight;
    const int ta = hsiColumn(a), tb = hsiColumn(b);
    if (ta > hs.width || ta > b || hs.owner[static_cast<std::size_t>(ta)] == -1.0) return false;
    const double o = hs.owner[static_cast<std::size_t>(ta)];
    const HsSpanCell& cell = hs.cells[static_cast<std::size_t>(hsiColumn(o))];
    if (hsiColumn(cell.xRight) < tb) return false;
    const double nl = n.zLeft + n.dzdx * (ta - a);
    const double nr = n.zLeft + n.dzdx * (tb - a);
    const double s1 = cell.z + cell.dzdx * (ta - o);
    const double s2 = cell.z + cell.dzdx * (tb - o);
    if (nl >= s1 && nr >= s2) return false;
    const bool nearLeft = nl >= s1 && nr < s2;
    const bool nearRight = nl < s1 && nr >= s2;
    return !nearLeft && !nearRight;
}

void hsiInsertOne(HsSweep& sw, const HsSpan& n) {
    const double a = n.xLeft, b = n.xRight;
    const int ta = hsiColumn(a), tb = hsiColumn(b);
    int c = ta;
    while (c <= hs.width && c <= b && hs.owner[static_cast<std::size_t>(c)] == -1.0) ++c;
    if (c > hs.width || c > b) {
        hsiStoreSpan(n);
        sw.leftmost = hsiColumn(std::min<double>(sw.leftmost, a));
        sw.rightmost = hsiColumn(std::max<double>(sw.rightmost, b));
        return;
    }
    if (c > ta) {
        HsSpan left, right;
        hsiSplitSpan(n, c, &left, &right);
        hsiStoreSpan(left);
        sw.leftmost = hsiColumn(std::min<double>(sw.leftmost, left.xLeft));
        sw.pending.push_back(right);
        return;
    }
    const double o = hs.owner[static_cast<std::size_t>(c)];
    const int first = hsiColumn(o);
    const HsSpanCell& cell = hs.cells[static_cast<std::size_t>(first)];
    const int e = hsiColumn(cell.xRight);
    if (e < tb) {
        HsSpan left, right;
        hsiSplitSpan(n, e + 1, &left, &right);
        sw.pending.push_back(right);
        sw.pending.push_back(left);
        return;
    }
    // Depths are compared where the pixels sample them: at the span's first
    // and last columns.
    const double nl = n.zLeft + n.dzdx * (ta - a);
    const double nr = n.zLeft + n.dzdx * (tb - a);
    const double s1 = cell.z + cell.dzdx * (ta - o);
    const double s2 = cell.z + cell.dzdx * (tb - o);
    if (nl >= s1 && nr >= s2) {
        // Nearer or level at both ends: the span inserted later wins ties.
        if (tb < e) {
            HsSpan tail;
            hsiCellAsSpan(first, b - o, &tail);
            tail.xLeft = tb + 1;
            tail.xRight = e;
            hsiStoreSpan(tail);
        }
        if (first < ta) {
            HsSpan head;
            hsiCellAsSpan(first, 0.0, &head);
            head.xLeft = o;
            head.xRight = ta - 0.05;
            hsiStoreSpan(head);
        }
        hsiStoreSpan(n);
        return;
    }
    const bool nearLeft = nl >= s1 && nr < s2;
    const bool nearRight = nl < s1 && nr >= s2;
    if (!nearLeft && !nearRight) return;
    // The spans cross between the two columns: each column goes to the span
    // nearer at it, the split falling on the first column past the crossing
    // (a column on the crossing itself is a tie, which the new span wins).
    // Each half is inserted again and is then nearer or farther throughout.
    const double dl = nl - s1, dr = nr - s2;
    const double x = ta + dl / (dl - dr) * (tb - ta);
    const double k = std::clamp(nearLeft ? std::floor(x) + 1.0 : std::ceil(x), ta + 1.0, double(tb));
    HsSpan left, right;
    hsiSplitSpan(n, k, &left, &right);
    // Pushed right first: the left part is inserted first.
    sw.pending.push_back(right);
    sw.pending.push_back(left);
}

void hsiInsertSpan(HsSweep& sw, const HsSpan& n) {
    // The halves a split leaves wait their turn; most spans are not split.
    hsiInsertOne(sw, n);
    while (!sw.pending.empty()) {
        const HsSpan next = sw.pending.back();
        sw.pending.pop_back();
        hsiInsertOne(sw, next);
    }
}

void hsiDrawRun(int r, int x0, int x1, int paletteType) {
    if (x0 > x1) return;
    if (paletteType != 2) drGetRampColorsInRow(hs.rowColours.data(), x0, x1);
    const int y = hs.height - r;
    if (hsOutput) {
        hsOutput->row(y, x0, x1, hs.rowColours.data());
        return;
    }
    drDrawPixelRow(y, x0, x1, hs.rowColours.data());
}

ShadeColor hsiTexel(const void* image, double u, double v, double du, double dv, double intensity, int paletteType) {
    double rgb[3] = {0.0, 0.0, 0.0};
    sdHooks.textureColor(image, u, v, du, dv, rgb);
    // A face turned from the light can carry a negative intensity; the
    // product stays a colour, never a palette code.
    for (double& c : rgb) c = std::clamp(c * intensity, 0.0, 1.0);
    if (!sdHooks.currentMapImage || !sdHooks.currentMapImage()) {
        const double level = rgb[0] * 255.0;
        const int entry = level <= 10.0 ? 1 : level <= 71.25 ? 4 : level <= 132.5 ? 3 : level <= 193.75 ? 2 : 0;
        return ShadeColor{-(entry + 100.0), 0.0, 0.0};
    }
    if (paletteType == 2) return ShadeColor{rgb[0], rgb[1], rgb[2]};
    const int i = dpGetNearestPaletteColor(rgb[0], rgb[1], rgb[2]);
    return ShadeColor{-(i + 100.0), 1.0, 1.0};
}

bool hsiTextured(const void* image, double u, double v) {
    return image && sdHooks.textureColor && u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0;
}

void hsiOutputRow(int r, int leftmost, int rightmost) {
    const int paletteType = drGetRenderPaletteType();
    int c = leftmost;
    while (c <= rightmost && hs.owner[static_cast<std::size_t>(c)] == -1.0) ++c;
    if (c > rightmost) return;
    int last = hsiColumn(hs.owner[static_cast<std::size_t>(c)]) - 1;
    int runStart = INT_MAX, runEnd = -1;
    ShadeColor interp{0.0, 0.0, 0.0};
    while (c <= rightmost) {
        const double owner = hs.owner[static_cast<std::size_t>(c)];
        if (owner == -1.0) {
            ++c;
            continue;
        }
        const int s = hsiColumn(owner);
        if (s == last + 2) {
            // A gap of one pixel takes the colour on its left.
            ++last;
            hs.rowColours[static_cast<std::size_t>(last)] = interp;
            continue;
        }
        if (s > last + 2) {
            hsiDrawRun(r, runStart, runEnd, paletteType);
            runStart = INT_MAX;
            runEnd = -1;
            last = s - 1;
            continue;
        }
        const HsSpanCell& cell = hs.cells[static_cast<std::size_t>(s)];
        const int e = std::max(s, hsiColumn(cell.xRight));
        runStart = std::min(runStart, s);
        runEnd = std::max(runEnd, e);
        interp = ShadeColor{cell.colour[0], cell.colour[1], cell.colour[2]};
        double u = cell.u, v = cell.v, intensity = cell.intensity;
        ShadeColor* out = hs.rowColours.data();
        out[s] = hsiTextured(cell.image, u, v)
                     ? hsiTexel(cell.image, u, v, cell.dudx, cell.dvdx, intensity, paletteType)
                     : interp;
        if (!cell.image || !sdHooks.textureColor) {
            // A plain span: the colour steps along it, nothing to sample.
            for (int k = s + 1; k <= e; ++k) {
                interp.red += cell.dColour[0];
                interp.green += cell.dColour[1];
                interp.blue += cell.dColour[2];
                out[k] = interp;
            }
        } else {
            for (int k = s + 1; k <= e; ++k) {
                u += cell.dudx;
                v += cell.dvdx;
                if (hsiTextured(cell.image, u, v)) {
                    intensity += cell.dIntensity;
                    out[k] = hsiTexel(cell.image, u, v, cell.dudx, cell.dvdx, intensity, paletteType);
                } else {
                    interp.red += cell.dColour[0];
                    interp.green += cell.dColour[1];
                    interp.blue += cell.dColour[2];
                    out[k] = interp;
                }
            }
        }
        last = e;
        c = std::max(c + 1, e + 1);
    }
    hsiDrawRun(r, runStart, runEnd, paletteType);
}

[[gnu::always_inline]] inline void hsiAdvanceEdge(HsLiveEdge& e) {
    --e.rows;
    e.x -= e.dx;
    e.z -= e.dz;
    for (int k = 0; k < 3; ++k) e.colour[k] += e.dColour[k];
    if (e.tex >= 0) {
        HsEdgeTexture& t = hs.textures[static_cast<std::size_t>(e.tex)];
        t.intensity += t.dIntensity;
        t.u += t.du;
        t.v += t.dv;
    }
}

bool hsiCoversAColumn(const HsLive& q) { return hsiCoversAColumn(q.left.x, q.left.dx, q.right.x, q.right.dx); }

// One row: each active polygon that has not ended dropped or its span
// resolved into the row, its edges then stepped to the next row in the
// same visit (one walk over the live records a row), the row drawn and its
// columns cleared. A polygon ends when an edge has no row left after the
// row's edges were taken in: those that join the list on this row are
// dropped here too, and the list's order of the others is the same.
void hsiProcessRow(HsSweep& sw, int r) {
    sw.leftmost = hs.width;
    sw.rightmost = 0;
    const std::size_t count = sw.active.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const HsActive a = sw.active[i];
        // The list runs in depth order, the records in the order they were
        // freed: the next few are fetched while this one is swept.
        if (i + 8 < count) {
            const HsLive* ahead = &sw.live[static_cast<std::size_t>(sw.active[i + 8].live)];
            __builtin_prefetch(ahead);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
        }
        HsLive& q = sw.live[static_cast<std::size_t>(a.live)];
        if (q.left.rows < 1 || q.right.rows < 1) {
            hs.nodes[static_cast<std::size_t>(a.polygon)].live = -1;
            // Room for every record was reserved as the records grew.
            sw.freeLive.push_back(a.live);
            continue;
        }
        // Most polygons of a dense mesh cover no column on a row: the span's
        // snapped ends, as hsiPlaceSpan makes them, tell so before the rest;
        // of those that do, many lie behind what the row shows already.
        if (hsiCoversAColumn(q)) {
            HsSpan span;
            double ml = 0.0, mr = 0.0;
            hsiPlaceSpan(q, &span, &ml, &mr);
            if (!hsiSpanHidden(span)) {
                hsiShadeSpan(q, &span, ml, mr);
                hsiInsertSpan(sw, span);
            }
        }
        hsiAdvanceEdge(q.left);
        hsiAdvanceEdge(q.right);
        // No edge of the polygon is to come, so none can take over from
        // one that has run out: the next row's visit would only drop it.
        // Its node is read no more.
        if ((q.left.rows < 1 || q.right.rows < 1) && sw.livePending[static_cast<std::size_t>(a.live)] == 0) {
            sw.freeLive.push_back(a.live);
            continue;
        }
        sw.active[kept++] = a;
    }
    sw.active.resize(kept);
    hsiOutputRow(r, sw.leftmost, sw.rightmost);
    for (int c = sw.leftmost; c <= sw.rightmost; ++c) hs.owner[static_cast<std::size_t>(c)] = -1.0;
}

// The edges of a polygon's ring v[0 .. n] (v[n] repeats v[0]) in pixels,
// with each y rounded to its row line in ry, each given to store(i, j);
// the ring's x values are used as marks.
template <class StoreEdge>
bool hsiStoreRing(int n, HsWorkVertex* v, const double* ry, StoreEdge store) {
    // The top vertex: the first of the highest row.
    int t = 0;
    for (int i = 1; i < n; ++i)
        if (ry[i] > ry[t]) t = i;
    int f = t == 0 ? 1 : t - 1;
    int g = t == 0 ? n - 1 : t + 1;
    double dyf = ry[t] - ry[f];
    double dyg = ry[t] - ry[g];
    if (dyf > 0 && dyg > 0) {
        // Left and right by the true slopes: of two edges that leave the top
        // vertex the same way, the rounded rows can order them wrongly when
        // the lower ends lie less than a row apart, and a polygon whose
        // first edge is its right one covers nothing.
        if ((v[t].x - v[f].x) / (v[t].y - v[f].y) < (v[t].x - v[g].x) / (v[t].y - v[g].y)) std::swap(f, g);
        if (!store(t, f) || !store(t, g)) return false;
    } else {
        if (dyg == 0 && v[t].x > v[g].x) {
            std::swap(f, g);
            std::swap(dyf, dyg);
        } else if (dyf == 0 && v[t].x < v[f].x) {
            std::swap(f, g);
            std::swap(dyf, dyg);
        }
        int stepF = f - t, stepG = g - t;
        if (t == 0) {
            stepF = f == n - 1 ? -1 : 1;
            stepG = g == n - 1 ? -1 : 1;
        }
        stepF = stepF < 0 ? -1 : 1;
        stepG = stepG < 0 ? -1 : 1;
        struct Side {
            int at, step;
            bool walked;
        };
        Side sides[2] = {{f, stepF, dyf == 0}, {g, stepG, dyg == 0}};
        for (int k = 0; k < 2; ++k) {
            Side& sd = sides[k];
            if (!sd.walked) continue;
            const Side& other = sides[1 - k];
            int guard = 0;
            while (!hsiSameVertex(sd.at, other.at, n) && guard++ <= n) {
                const int next = hsiStep(sd.at, sd.step, n);
                if (ry[next] != ry[sd.at]) break;
                sd.at = next;
            }
            if (sd.step < 0 && sd.at == 0) sd.at = n;
            if (sd.step > 0 && sd.at == n) sd.at = 0;
        }
        // The two edges the polygon opens with, upper end first, ordered by
        // where they cross the first row's centre: their upper ends share a
        // row line, not a height, so which lies left there is not which
        // upper end does.
        int upper[2], lower[2];
        for (int k = 0; k < 2; ++k) {
            const Side& sd = sides[k];
            upper[k] = sd.walked ? sd.at : t;
            lower[k] = sd.walked ? hsiStep(sd.at, sd.step, n) : sd.at;
        }
        const double centre = ry[t] - 0.5;
        const auto crossing = [&](int k) {
            const HsWorkVertex& a = v[upper[k]];
            const HsWorkVertex& b = v[lower[k]];
            return a.x + (b.x - a.x) * (a.y - centre) / (a.y - b.y);
        };
        const auto drift = [&](int k) {
            const HsWorkVertex& a = v[upper[k]];
            const HsWorkVertex& b = v[lower[k]];
            return (b.x - a.x) / (a.y - b.y);
        };
        const double x0 = crossing(0), x1 = crossing(1);
        const int leftSide = x0 > x1 || (x0 == x1 && drift(0) > drift(1)) ? 1 : 0;
        for (int k : {leftSide, 1 - leftSide})
            if (!store(upper[k], lower[k])) return false;
        for (const Side& sd : sides)
            if (sd.walked) {
                v[sd.at].x = -1.0;
                if (sd.at == 0 || sd.at == n) v[0].x = v[n].x = -1.0;
            }
    }
    v[t].x = -1.0;
    if (t == 0 || t == n) v[0].x = v[n].x = -1.0;
    for (int i = 0; i < n; ++i)
        if (v[i].x > -0.1 && v[i + 1].x > -0.1 && ry[i] != ry[i + 1])
            if (!store(i, i + 1)) return false;
    return true;
}

bool hsiFiniteRing(int n, const ShadeVertex* vertices) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y) || !std::isfinite(vertices[i].z))
            return false;
    return true;
}

// A polygon's working lists in pixels, sized by the polygon, one more
// entry for the repeat of vertex 0; most polygons fit the arrays on the
// stack.
struct HsRing {
    static constexpr int kSmall = 16;
    HsWorkVertex smallV[kSmall + 1];
    double smallR[kSmall + 1];
    ShadeColor smallC[kSmall + 1];
    Mpoint2 smallT[kSmall + 1];
    double smallI[kSmall + 1];
    std::vector<HsWorkVertex> bigV;
    std::vector<double> bigR;
    std::vector<ShadeColor> bigC;
    std::vector<Mpoint2> bigT;
    std::vector<double> bigI;
    HsWorkVertex* v = smallV;
    double* ry = smallR;
    ShadeColor* col = smallC;
    Mpoint2* tex = smallT;
    double* in = smallI;
    // False when a long polygon's room could not be had.
    bool fill(int n, const ShadeVertex* vertices, const ShadeColor* colors, const Mpoint2* texture,
              const double* intensities, const void* image) {
        if (n > kSmall) {
            try {
                bigV.resize(static_cast<std::size_t>(n) + 1);
                bigR.resize(static_cast<std::size_t>(n) + 1);
                bigC.resize(static_cast<std::size_t>(n) + 1);
                bigT.resize(static_cast<std::size_t>(n) + 1);
                bigI.resize(static_cast<std::size_t>(n) + 1);
            } catch (const std::bad_alloc&) {
                return false;
            }
            v = bigV.data();
            ry = bigR.data();
            col = bigC.data();
            tex = bigT.data();
            in = bigI.data();
        }
        for (int i = 0; i <= n; ++i) {
            const int k = i == n ? 0 : i;
            const HsPlacedVertex q = hsPlaceVertex(vertices[k]);
            v[i] = HsWorkVertex{q.x, q.y, q.z};
            ry[i] = q.row;
            col[i] = colors[k];
            if (image) {
                tex[i] = texture[k];
                in[i] = intensities[k];
            }
        }
        return true;
    }
};

// A polygon's edges, stored from `first` on (its textures from
// `firstTexture`), given back when it shows nothing: its depths stay in the
// pass's range, as they would were it swept.
void hsiLeaveOutIfUnseen(std::size_t first, std::size_t firstTexture) {
    if (!hsiNeverCovers(hs.edges.data() + first, hs.edgeRow.data() + first, hs.edges.size() - first)) return;
    hs.edges.resize(first);
    hs.edgeRow.resize(first);
    hs.edgePolygon.resize(first);
    if (hs.edgeTex.size() > first) hs.edgeTex.resize(first);
    hs.textures.resize(firstTexture);
}

void hsiLeaveOutIfUnseen(HsShare& share, std::size_t first) {
    if (!hsiNeverCovers(share.edges.data() + first, share.edgeRow.data() + first, share.edges.size() - first)) return;
    share.edges.resize(first);
    share.edgeRow.resize(first);
}

}  // namespace

HsPlacedVertex hsPlaceVertex(const ShadeVertex& vertex) {
    // Points a rounding step outside the canvas are held to its edge: no
    // row or column beyond the tables is ever addressed.
    const double x = std::clamp(vertex.x, 0.0, 1.0) * hs.width, y = std::clamp(vertex.y, 0.0, 1.0) * hs.height;
    return HsPlacedVertex{x, y, vertex.z, hsRound(y)};
}

void hsSetOutput(const HsOutput* output) { hsOutput = output; }

int hsStoredPolygonCount() { return hs.polygons; }

void hsOrderRowsByComparisons(bool on) { hsSortIncomingOnly = on; }

void hsLeaveOutUnseenPolygons(bool on) { hsLeaveOutUnseen = on; }

void hsFreeHiddenSurface() { hsiRelease(); }

int hsInitHiddenSurface(long long estimate) {
    hsiFinish();
    if (estimate <= 0) return 1;
    int width = 0, height = 0;
    hsiCanvasSize(&width, &height);
    hs.width = std::max(0, width);
    hs.height = std::max(0, height);
    try {
        // Three edges a census polygon: a triangle seen at a slant stores
        // all three, and a table that must grow copies itself.
        hs.edges.reserve(static_cast<std::size_t>(3.0 * static_cast<double>(estimate)));
        hs.edgeRow.reserve(hs.edges.capacity());
        hs.edgePolygon.reserve(hs.edges.capacity());
        hs.owner.assign(static_cast<std::size_t>(hs.width) + 1, -1.0);
        hs.cells.resize(static_cast<std::size_t>(hs.width) + 1);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("hsInitHiddenSurface");
        hsiRelease();
        return 1;
    } catch (const std::length_error&) {
        gnOutOfMemory("hsInitHiddenSurface");
        hsiRelease();
        return 1;
    }
    hs.held = true;
    return 0;
}

bool hsStorePolygon(int n, const ShadeVertex* vertices, const Mpoint2* texture, const ShadeColor* colors,
                    const void* image, const double* intensities) {
    // Fewer than three vertices enclose nothing that a row could show.
    if (n < 3 || !hs.held) return true;
    if (image && (!texture || !intensities)) image = nullptr;
    if (!hsiFiniteRing(n, vertices)) return true;
    HsRing ring;
    if (!ring.fill(n, vertices, colors, texture, intensities, image)) {
        gnOutOfMemory("hsiStoreEdge");
        hsiRelease();
        return false;
    }
    if (hsOutput && hsOutput->stored) hsOutput->stored(n, vertices, colors);
    const HsPolygonIn p{ring.v, ring.ry, ring.col, ring.tex, ring.in, image};
    const std::size_t first = hs.edges.size(), firstTexture = hs.textures.size();
    if (!hsiStoreRing(n, ring.v, ring.ry, [&p](int i, int j) { return hsiStoreEdge(p, i, j); })) return false;
    hsiLeaveOutIfUnseen(first, firstTexture);
    ++hs.polygons;
    return true;
}

int hsBeginShares(int count) {
    // A sink told of every polygon in its order is served one by one.
    if (!hs.held || count <= 0 || (hsOutput && hsOutput->stored)) return 1;
    try {
        hs.shares.reserve(static_cast<std::size_t>(count));
        while (hs.shares.size() < static_cast<std::size_t>(count)) hs.shares.push_back(std::make_unique<HsShare>());
    } catch (const std::bad_alloc&) {
        return 1;
    }
    hs.shareCount = count;
    return 0;
}

bool hsStorePolygonInShare(int share, int n, const ShadeVertex* vertices, const ShadeColor* colors) {
    if (n < 3 || !hs.held || share < 0 || share >= hs.shareCount) return true;
    HsShare& sh = *hs.shares[static_cast<std::size_t>(share)];
    if (sh.failed) return false;
    if (!hsiFiniteRing(n, vertices)) return true;
    HsRing ring;
    if (!ring.fill(n, vertices, colors, nullptr, nullptr, nullptr)) {
        sh.failed = true;
        return false;
    }
    const HsPolygonIn p{ring.v, ring.ry, ring.col, nullptr, nullptr, nullptr};
    const std::size_t first = sh.edges.size();
    if (!hsiStoreRing(n, ring.v, ring.ry, [&](int i, int j) { return hsiStoreShareEdge(sh, p, i, j); })) return false;
    hsiLeaveOutIfUnseen(sh, first);
    ++sh.polygons;
    return true;
}

bool hsEndShares() {
    const std::size_t count = static_cast<std::size_t>(hs.shareCount);
    hs.shareCount = 0;
    if (!hs.held) return false;
    bool failed = false;
    std::size_t total = 0;
    for (std::size_t k = 0; k < count; ++k) {
        failed = failed || hs.shares[k]->failed;
        total += hs.shares[k]->edges.size();
    }
    const std::size_t base = hs.edges.size();
    std::vector<std::size_t> at(count);
    std::vector<std::int32_t> firstPolygon(count);
    try {
        if (failed) throw std::bad_alloc();
        hs.edges.resize(base + total);
        hs.edgeRow.resize(base + total);
        hs.edgePolygon.resize(base + total);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("hsiStoreEdge");
        hsiRelease();
        return false;
    }
    std::size_t next = base;
    for (std::size_t k = 0; k < count; ++k) {
        HsShare& sh = *hs.shares[k];
        at[k] = next;
        next += sh.edges.size();
        firstPolygon[k] = hs.polygons;
        hs.polygons += sh.polygons;
        hs.depthMin = std::min(hs.depthMin, sh.depthMin);
        hs.depthMax = std::max(hs.depthMax, sh.depthMax);
    }
    // Each share's edges go to their own place, numbered on from the
    // polygons before them: the tables are those of one thread's stores.
    gnRunParallel(
        static_cast<int>(count), 1, std::max(1, gnThreadCount()),
        [&](int, int begin, int end) {
            for (int k = begin; k < end; ++k) {
                HsShare& sh = *hs.shares[static_cast<std::size_t>(k)];
                const std::size_t to = at[static_cast<std::size_t>(k)];
                const std::int32_t first = firstPolygon[static_cast<std::size_t>(k)];
                for (std::size_t i = 0; i < sh.edges.size(); ++i) {
                    HsEdge e = sh.edges[i];
                    e.polygon += first;
                    hs.edges[to + i] = e;
                    hs.edgeRow[to + i] = sh.edgeRow[i];
                    hs.edgePolygon[to + i] = e.polygon;
                }
                sh.edges.clear();
                sh.edgeRow.clear();
                sh.polygons = 0;
                sh.depthMin = 1.0;
                sh.depthMax = -1.0;
            }
            return true;
        },
        [](double) { return true; });
    return true;
}

bool hsTellsOfEveryPolygon() { return hsOutput && hsOutput->stored; }

bool hsStorePlacedTriangle(int share, const HsPlacedVertex& a, const HsPlacedVertex& b, const HsPlacedVertex& c,
                           const ShadeColor* colors) {
    if (!hs.held) return true;
    HsWorkVertex v[4] = {{a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z}, {a.x, a.y, a.z}};
    const double ry[4] = {a.row, b.row, c.row, a.row};
    const ShadeColor col[4] = {colors[0], colors[1], colors[2], colors[0]};
    const HsPolygonIn p{v, ry, col, nullptr, nullptr, nullptr};
    if (share >= 0) {
        if (share >= hs.shareCount) return true;
        HsShare& sh = *hs.shares[static_cast<std::size_t>(share)];
        if (sh.failed) return false;
        const std::size_t first = sh.edges.size();
        if (!hsiStoreRing(3, v, ry, [&](int i, int j) { return hsiStoreShareEdge(sh, p, i, j); })) return false;
        hsiLeaveOutIfUnseen(sh, first);
        ++sh.polygons;
        return true;
    }
    // A triangle stores three edges: their room is made at once and the
    // records written straight to it.
    if (!hsiRoomForEdges(3)) return false;
    const std::size_t at = hs.edges.size();
    hs.edges.resize(at + 3);
    hs.edgeRow.resize(at + 3);
    hs.edgePolygon.resize(at + 3);
    std::size_t stored = at;
    double depthMin = hs.depthMin, depthMax = hs.depthMax;
    const bool ok = hsiStoreRing(3, v, ry, [&](int i, int j) {
        if (stored == hs.edges.size()) {
            if (!hsiRoomForEdges(1)) return false;
            hs.edges.resize(stored + 1);
            hs.edgeRow.resize(stored + 1);
            hs.edgePolygon.resize(stored + 1);
        }
        std::int32_t row = 0;
        HsEdgeTexture unused;
        const HsEdge e = hsiMakeEdge(p, i, j, hs.polygons, &row, &unused);
        depthMin = std::min({depthMin, v[i].z, v[j].z});
        depthMax = std::max({depthMax, v[i].z, v[j].z});
        hs.edges[stored] = e;
        hs.edgeRow[stored] = row;
        hs.edgePolygon[stored] = e.polygon;
        ++stored;
        return true;
    });
    // Out of room the tables are released already.
    if (!ok) return false;
    if (hsiNeverCovers(hs.edges.data() + at, hs.edgeRow.data() + at, stored - at)) stored = at;
    hs.edges.resize(stored);
    hs.edgeRow.resize(stored);
    hs.edgePolygon.resize(stored);
    hs.depthMin = depthMin;
    hs.depthMax = depthMax;
    ++hs.polygons;
    return true;
}

bool hsStoreLine(const ShadeVertex* ends, const ShadeColor* colors, double width) {
    if (!hs.held) return true;
    const double dx = ends[1].x - ends[0].x, dy = ends[1].y - ends[0].y;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return true;
    if (std::fabs(dx) < 0.0001 && std::fabs(dy) < 0.0001) return true;
    const double s = std::fabs(dx) + std::fabs(dy);
    const double ux = dx / s, uy = dy / s, h = width / 2.0;
    const double W = hs.width > 0 ? hs.width : 1, H = hs.height > 0 ? hs.height : 1;
    const double x0 = ends[0].x, y0 = ends[0].y, x1 = ends[1].x, y1 = ends[1].y;
    // w carries the position along the line (0 at the first end, 1 at the
    // second), so that a corner the clipping makes takes its colour from
    // where it lies.
    ShadeVertex q[cpMaxPolygonClip] = {
        {(x0 + h * uy) / W, 1.0 - (y0 - h * ux) / H, ends[0].z, 0.0},
        {(x1 + h * uy) / W, 1.0 - (y1 - h * ux) / H, ends[1].z, 1.0},
        {(x1 - h * uy) / W, 1.0 - (y1 + h * ux) / H, ends[1].z, 1.0},
        {(x0 - h * uy) / W, 1.0 - (y0 + h * ux) / H, ends[0].z, 0.0},
    };
    int n = 4;
    bool outside = false;
    for (int k = 0; k < 4; ++k) outside = outside || q[k].x < 0.0 || q[k].x > 1.0 || q[k].y < 0.0 || q[k].y > 1.0;
    if (outside && !cpClipPolygonToUnitSquare(&n, q)) return true;
    if (n < 3) return true;
    ShadeColor c[cpMaxPolygonClip];
    for (int k = 0; k < n; ++k) {
        const double t = std::clamp(q[k].w, 0.0, 1.0);
        c[k] = ShadeColor{colors[0].red + (colors[1].red - colors[0].red) * t,
                          colors[0].green + (colors[1].green - colors[0].green) * t,
                          colors[0].blue + (colors[1].blue - colors[0].blue) * t};
    }
    return hsStorePolygon(n, q, nullptr, c, nullptr, nullptr);
}

int hsProcessHiddenSurfaces() {
    if (!hs.held || hs.polygons == 0 || hs.edges.empty()) {
        hsiFinish();
        return 0;
    }
    HsSweep& sw = hsSweep;
    sw.reset();
    try {
        // Four megabytes of live records at least: they are then on large
        // pages, each on its own two cache lines.
        sw.live.reserve((std::size_t{4} << 20) / sizeof(HsLive));
        hs.nodes.resize(static_cast<std::size_t>(hs.polygons));
        hs.rowColours.resize(static_cast<std::size_t>(hs.width) + 1);
        // The edges of each row in the order they were stored. A polygon's
        // edges are stored together, its first two from its top row: as
        // neighbours in their row's list they make one entry, which opens
        // the polygon without looking up its node.
        const std::size_t edgeCount = hs.edges.size();
        const auto opensPair = [](std::size_t i, std::size_t count) {
            return (i == 0 || hs.edgePolygon[i - 1] != hs.edgePolygon[i]) && i + 1 < count &&
                   hs.edgePolygon[i + 1] == hs.edgePolygon[i] && hs.edgeRow[i + 1] == hs.edgeRow[i];
        };
        hs.rowStart.assign(static_cast<std::size_t>(hs.height) + 2, 0);
        for (std::size_t i = 0; i < edgeCount; ++i) {
            const int r = hs.edgeRow[i];
            const bool pair = opensPair(i, edgeCount);
            if (r >= 0 && r <= hs.height) {
                ++hs.rowStart[static_cast<std::size_t>(r) + 1];
                hs.nodes[static_cast<std::size_t>(hs.edgePolygon[i])].pending += pair ? 2 : 1;
            }
            if (pair) ++i;
        }
        for (std::size_t r = 1; r < hs.rowStart.size(); ++r) hs.rowStart[r] += hs.rowStart[r - 1];
        hs.order.resize(static_cast<std::size_t>(hs.rowStart.back()));
        hs.orderPolygon.resize(hs.order.size());
        HsVector<int> fill(hs.rowStart.begin(), hs.rowStart.end() - 1);
        for (std::size_t i = 0; i < edgeCount; ++i) {
            const int r = hs.edgeRow[i];
            const bool pair = opensPair(i, edgeCount);
            if (r >= 0 && r <= hs.height) {
                const std::size_t at = static_cast<std::size_t>(fill[static_cast<std::size_t>(r)]++);
                hs.order[at] = static_cast<int>(i);
                hs.orderPolygon[at] = pair ? ~hs.edgePolygon[i] : hs.edgePolygon[i];
            }
            if (pair) ++i;
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("hsProcessHiddenSurfaces");
        hsiRelease();
        return 1;
    }
    double range = hs.depthMax - hs.depthMin;
    if (range < 0.00001) range = 1.0;
    sw.depthScale = kDepthScale / range;
    try {
        for (int r = 0; r <= hs.height; ++r) {
            if (gnCheckAbort()) {
                hsiFinish();
                return 1;
            }
            const int begin = hs.rowStart[static_cast<std::size_t>(r)], end = hs.rowStart[static_cast<std::size_t>(r) + 1];
            for (int i = begin; i < end; ++i) {
                // The edges of a row and their polygons lie all over the
                // tables: the next few are fetched while this one is taken in.
                if (i + 16 < end) {
                    const std::size_t ahead = static_cast<std::size_t>(i) + 16;
                    const int polygon = hs.orderPolygon[ahead];
                    const HsEdge* e = &hs.edges[static_cast<std::size_t>(hs.order[ahead])];
                    __builtin_prefetch(e);
                    if (polygon < 0) __builtin_prefetch(e + 1);
                    __builtin_prefetch(&hs.nodes[static_cast<std::size_t>(polygon < 0 ? ~polygon : polygon)]);
                }
                const int polygon = hs.orderPolygon[static_cast<std::size_t>(i)];
                if (polygon < 0)
                    hsiOpenPolygon(sw, hs.order[static_cast<std::size_t>(i)], ~polygon);
                else
                    hsiActivateEdge(sw, hs.order[static_cast<std::size_t>(i)], polygon);
            }
            hsiInsertActivePolygons(sw);
            if (!sw.active.empty()) hsiProcessRow(sw, r);
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("hsProcessHiddenSurfaces");
        hsiRelease();
        return 1;
    }
    hsiFinish();
    return 0;
}
