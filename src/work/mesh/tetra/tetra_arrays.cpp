// Bowyer-Watson insertion over flat arrays: locate by a visibility walk
// from the last tetrahedron made, grow the cavity of the tetrahedra whose
// sphere holds the point, and join the point to the cavity's boundary.
#include "work/mesh/tetra/tetra_arrays.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

#include "foundation/predicates.h"

namespace {

// The corners of face f, clockwise seen from outside.
constexpr int kFace[4][3] = {{1, 3, 2}, {2, 3, 0}, {3, 1, 0}, {0, 1, 2}};

Mpoint3 mp(const TetraArrays::Point& p) { return Mpoint3{p.x, p.y, p.z}; }

std::uint64_t edgeKey(std::int32_t a, std::int32_t b) {
    return (std::uint64_t{static_cast<std::uint32_t>(a)} << 32) | static_cast<std::uint32_t>(b);
}

std::uint64_t edgeHash(std::uint64_t key) { return (key * 0x9E3779B97F4A7C15ull) >> 32; }

// The power of two that makes every coordinate a whole number and the
// box's extent fewer than 2^kWholeBits of them, or 0 when there is none.
// Scaled coordinates below 2^53 make every difference exact.
double wholeScaleOf(const UtLargeVector<TetraArrays::Point>& points, double extent) {
    if (!(extent > 0.0) || !std::isfinite(extent)) return 0.0;
    int exponent;
    std::frexp(extent, &exponent);  // extent < 2^exponent
    const int shift = gmi::kWholeBits - exponent;
    if (shift > 1000 || shift < -1000) return 0.0;
    const double scale = std::ldexp(1.0, shift);
    constexpr double kLimit = 0x1p53;
    auto whole = [scale](double c) {
        const double s = c * scale;
        return std::fabs(s) < kLimit && s == std::trunc(s);
    };
    for (const TetraArrays::Point& p : points)
        if (!whole(p.x) || !whole(p.y) || !whole(p.z)) return 0.0;
    return scale;
}

}  // namespace

TetraArrays::TetraArrays(UtLargeVector<Point> points, const std::vector<Tet>& start) : points_(std::move(points)) {
    if (!points_.empty()) {
        Point lo = points_[0], hi = points_[0];
        for (const Point& p : points_) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        // Every difference of two coordinates is at most the box's extent
        // (rounded up a little for the subtraction), which bounds each
        // determinant's permanent, and with it the rounding error of its
        // plain evaluation, once for the whole run.
        const double margin = 1.0 + 1e-10;
        const double dx = (hi.x - lo.x) * margin, dy = (hi.y - lo.y) * margin, dz = (hi.z - lo.z) * margin;
        orientBound_ = gmi::kOrient3DBound * 6.0 * dx * dy * dz * margin;
        sphereBound_ = gmi::kInSphereBound * 24.0 * dx * dy * dz * (dx * dx + dy * dy + dz * dz) * margin;
        // Non-finite coordinates or overflow leave every decision to the
        // exact tests.
        if (!std::isfinite(orientBound_)) orientBound_ = std::numeric_limits<double>::infinity();
        if (!std::isfinite(sphereBound_)) sphereBound_ = std::numeric_limits<double>::infinity();
        wholeScale_ = wholeScaleOf(points_, std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}));
    }
    tets_.reserve(start.size() * 2 + points_.size() * 7 + 16);
    tets_.assign(start.begin(), start.end());
    // Each hull face gets an infinite tetrahedron: the face's corners in
    // the reverse turn and infinity in place of the corner behind it. The
    // infinite ones meet each other across the hull's edges.
    std::unordered_map<std::uint64_t, std::int32_t> hullEdges;
    const std::size_t finite = tets_.size();
    for (std::size_t t = 0; t < finite; ++t)
        for (int f = 0; f < 4; ++f) {
            if (tets_[t].neighbour[f] >= 0) continue;
            const std::int32_t g = static_cast<std::int32_t>(tets_.size());
            Tet ghost = tets_[t];
            ghost.corner[f] = kInfinite;
            // Swapping two corners besides f reverses face f's turn.
            const int s = kFace[f][1], u = kFace[f][2];
            std::swap(ghost.corner[s], ghost.corner[u]);
            for (int k = 0; k < 4; ++k) ghost.neighbour[k] = -1;
            ghost.neighbour[f] = static_cast<std::int32_t>(4 * t) + f;
            tets_.push_back(ghost);
            tets_[t].neighbour[f] = 4 * g + f;
            // The faces through infinity: face k holds infinity and the
            // finite edge listed in its own turn; the neighbour lists the
            // edge the other way round.
            for (int k = 0; k < 4; ++k) {
                if (k == f) continue;
                std::int32_t e[3];
                for (int j = 0; j < 3; ++j) e[j] = ghost.corner[kFace[k][j]];
                int at = 0;
                while (e[at] != kInfinite) ++at;
                const std::int32_t a = e[(at + 1) % 3], b = e[(at + 2) % 3];
                const auto match = hullEdges.find(edgeKey(b, a));
                if (match == hullEdges.end()) {
                    hullEdges.emplace(edgeKey(a, b), 4 * g + k);
                    continue;
                }
                tets_.back().neighbour[k] = match->second;
                tet(match->second >> 2).neighbour[match->second & 3] = 4 * g + k;
                hullEdges.erase(match);
            }
        }
    marks_.reserve(tets_.capacity());
    marks_.assign(tets_.size(), 0);
    last_ = 0;
    prepareRoom();
}

void TetraArrays::prepareRoom() {
#ifdef MADV_POPULATE_WRITE
    // A million points fill a few hundred megabytes here one new page at a
    // time, and each first touch stops the insertions while the kernel
    // clears the page. Asking for every page at once, beside the
    // insertions, takes that off them: the advice only maps pages, it
    // never changes what they hold, so the insertions may write into the
    // same pages meanwhile.
    const long queried = ::sysconf(_SC_PAGESIZE);
    const std::uintptr_t page = queried > 0 ? static_cast<std::uintptr_t>(queried) : 4096u;
    struct Range {
        std::uintptr_t begin, end;
    };
    auto whole = [page](const void* data, std::size_t bytes) {
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(data);
        return Range{(at + page - 1) & ~(page - 1), (at + bytes) & ~(page - 1)};
    };
    const Range ranges[2] = {whole(tets_.data(), tets_.capacity() * sizeof(Tet)),
                             whole(marks_.data(), marks_.capacity() * sizeof(std::uint32_t))};
    constexpr std::uintptr_t kWorthIt = std::uintptr_t{8} << 20;
    if (ranges[0].end < ranges[0].begin + kWorthIt) return;
    try {
        supplier_ = std::thread([ranges] {
            for (const Range& r : ranges)
                if (r.end > r.begin) ::madvise(reinterpret_cast<void*>(r.begin), r.end - r.begin, MADV_POPULATE_WRITE);
        });
    } catch (const std::system_error&) {
        // No thread: the pages come as the insertions first touch them.
    }
#endif
}

int TetraArrays::orient(const Point& a, const Point& b, const Point& c, const Point& d) const {
    const double adx = a.x - d.x, bdx = b.x - d.x, cdx = c.x - d.x;
    const double ady = a.y - d.y, bdy = b.y - d.y, cdy = c.y - d.y;
    const double adz = a.z - d.z, bdz = b.z - d.z, cdz = c.z - d.z;
    const double det = adz * (bdx * cdy - cdx * bdy) + bdz * (cdx * ady - adx * cdy) + cdz * (adx * bdy - bdx * ady);
    if (det > orientBound_) return 1;
    if (det < -orientBound_) return -1;
    // A plain zero (coplanar lattice points) would be one again in the
    // adaptive filter: only the exact evaluation can tell.
    if (det == 0.0) {
        if (wholeScale_ > 0.0) {
            const std::int64_t w[9] = {whole(adx), whole(ady), whole(adz), whole(bdx), whole(bdy),
                                       whole(bdz), whole(cdx), whole(cdy), whole(cdz)};
            return gmi::orient3DWhole(w);
        }
        return gmi::orient3DExact(mp(a), mp(b), mp(c), mp(d));
    }
    return gmOrient3D(mp(a), mp(b), mp(c), mp(d));
}

int TetraArrays::inSphere(const Point& a, const Point& b, const Point& c, const Point& d, const Point& e,
                          int cofactors[4]) const {
    const double aex = a.x - e.x, bex = b.x - e.x, cex = c.x - e.x, dex = d.x - e.x;
    const double aey = a.y - e.y, bey = b.y - e.y, cey = c.y - e.y, dey = d.y - e.y;
    const double aez = a.z - e.z, bez = b.z - e.z, cez = c.z - e.z, dez = d.z - e.z;
    const double ab = aex * bey - bex * aey, bc = bex * cey - cex * bey, cd = cex * dey - dex * cey;
    const double da = dex * aey - aex * dey, ac = aex * cey - cex * aey, bd = bex * dey - dex * bey;
    const double abc = aez * bc - bez * ac + cez * ab;
    const double bcd = bez * cd - cez * bd + dez * bc;
    const double cda = cez * da + dez * ac + aez * cd;
    const double dab = dez * ab + aez * bd + bez * da;
    const double alift = aex * aex + aey * aey + aez * aez;
    const double blift = bex * bex + bey * bey + bez * bez;
    const double clift = cex * cex + cey * cey + cez * cez;
    const double dlift = dex * dex + dey * dey + dez * dez;
    const double det = (dlift * abc - clift * dab) + (blift * cda - alift * bcd);
    if (det > sphereBound_) return 1;
    if (det < -sphereBound_) return -1;
    // The adaptive filter evaluates the same sum: a plain zero
    // (cospherical lattice points) goes to the exact evaluation at once.
    if (det == 0.0) {
        if (wholeScale_ > 0.0) {
            const std::int64_t w[12] = {whole(aex), whole(aey), whole(aez), whole(bex), whole(bey), whole(bez),
                                        whole(cex), whole(cey), whole(cez), whole(dex), whole(dey), whole(dez)};
            return gmi::inSphereWhole(w, cofactors);
        }
        return gmi::inSphereExact(mp(a), mp(b), mp(c), mp(d), mp(e), cofactors);
    }
    return gmInSphereOrCofactors(mp(a), mp(b), mp(c), mp(d), mp(e), cofactors);
}

int TetraArrays::orientWith(std::int32_t t, int k, std::int32_t p) const {
    const Tet& s = tet(t);
    const Point* q[4];
    for (int i = 0; i < 4; ++i) q[i] = i == k ? &point(p) : &point(s.corner[i]);
    return orient(*q[0], *q[1], *q[2], *q[3]);
}

bool TetraArrays::lexLess(std::int32_t a, std::int32_t b) const {
    const Point& p = point(a);
    const Point& q = point(b);
    if (p.x != q.x) return p.x < q.x;
    if (p.y != q.y) return p.y < q.y;
    return p.z < q.z;
}

// Ties on the sphere are broken as if every point's lifted height were
// raised by an infinitesimal growing by orders with its lexicographic
// rank: the sign is that of the first non-zero cofactor in that rank, the
// point's own (the volume, never zero) putting it outside. The rule
// depends on the coordinates alone, so a cospherical set gets one
// tetrahedralisation whatever the insertion order. The cofactors are the
// orientations of the tetrahedron with the point in place of each corner,
// which the exact in-sphere evaluation leaves behind.
bool TetraArrays::finiteInConflict(std::int32_t t, std::int32_t p) const {
    const std::int32_t* v = tet(t).corner;
    int cofactors[4];
    const int side = inSphere(point(v[0]), point(v[1]), point(v[2]), point(v[3]), point(p), cofactors);
    if (side != 0) return side < 0;
    // The ranks are taken greatest first, one at a time: the first corner
    // mostly decides.
    bool left[4] = {true, true, true, true};
    for (;;) {
        int top = -1;
        for (int k = 0; k < 4; ++k)
            if (left[k] && (top < 0 || lexLess(v[top], v[k]))) top = k;
        if (top < 0 || lexLess(v[top], p)) return false;
        if (cofactors[top] != 0) return cofactors[top] < 0;
        left[top] = false;
    }
}

// An infinite tetrahedron's sphere is the half-space beyond its finite
// face: it holds a point strictly beyond, and a point in the face's plane
// when the finite tetrahedron behind holds it.
bool TetraArrays::inConflict(std::int32_t t, std::int32_t p) const {
    const Tet& s = tet(t);
    for (int k = 0; k < 4; ++k) {
        if (s.corner[k] != kInfinite) continue;
        const int o = orientWith(t, k, p);
        if (o != 0) return o < 0;
        // The tetrahedron behind, when this insertion has decided it
        // already, answers as it did.
        const std::int32_t behind = s.neighbour[k] >> 2;
        const std::uint32_t mark = marks_[static_cast<std::size_t>(behind)];
        if (mark == inStamp_) return true;
        if (mark == outStamp_) return false;
        return finiteInConflict(behind, p);
    }
    return finiteInConflict(t, p);
}

std::int32_t TetraArrays::locate(std::int32_t p, bool* outside) {
    *outside = false;
    std::int32_t t = last_;
    for (int k = 0; k < 4; ++k)
        if (tet(t).corner[k] == kInfinite) t = tet(t).neighbour[k] >> 2;
    int from = -1;
    const std::size_t limit = tets_.size() + 1;
    for (std::size_t steps = 0; steps <= limit; ++steps) {
        const Tet& s = tet(t);
        int beyond = -1;
        // Each side is decided exactly, and the walk over a Delaunay
        // tetrahedralisation cannot cycle; the face it came in by has the
        // point behind it.
        for (int f = 0; f < 4 && beyond < 0; ++f)
            if (f != from && orientWith(t, f, p) > 0) beyond = f;
        if (beyond < 0) return t;
        const std::int32_t code = s.neighbour[beyond];
        const std::int32_t next = code >> 2;
        if (!isFinite(next)) {
            *outside = true;
            return next;
        }
        t = next;
        from = code & 3;
    }
    return -1;
}

bool TetraArrays::repeatsNear(std::int32_t t, bool outside, std::int32_t p, double tolerance) {
    const Point& q = point(p);
    auto repeats = [&](std::int32_t v) {
        const Point& w = point(v);
        return std::fabs(q.x - w.x) <= tolerance && std::fabs(q.y - w.y) <= tolerance &&
               std::fabs(q.z - w.z) <= tolerance;
    };
    // Outside, t is the infinite tetrahedron: the finite one behind it is
    // the hull tetrahedron the point is seen from.
    if (outside)
        for (int k = 0; k < 4; ++k)
            if (tet(t).corner[k] == kInfinite) t = tet(t).neighbour[k] >> 2;
    for (const std::int32_t v : tet(t).corner)
        if (repeats(v)) return true;
    if (!outside) return false;
    // Every finite tetrahedron around each corner: they meet face to face
    // through the corner, so a search over those faces reaches them all.
    for (const std::int32_t corner : tet(t).corner) {
        const std::uint32_t seen = ++stamp_;
        stack_.clear();
        stack_.push_back(t);
        marks_[static_cast<std::size_t>(t)] = seen;
        while (!stack_.empty()) {
            const std::int32_t u = stack_.back();
            stack_.pop_back();
            const Tet& s = tet(u);
            for (int k = 0; k < 4; ++k) {
                if (repeats(s.corner[k])) return true;
                if (s.corner[k] == corner) continue;
                const std::int32_t n = s.neighbour[k] >> 2;
                if (marks_[static_cast<std::size_t>(n)] == seen || !isFinite(n)) continue;
                marks_[static_cast<std::size_t>(n)] = seen;
                stack_.push_back(n);
            }
        }
    }
    return false;
}

bool TetraArrays::growCavity(std::int32_t seed, std::int32_t p) {
    cavity_.clear();
    boundary_.clear();
    const std::uint32_t in = ++stamp_;
    const std::uint32_t out = ++stamp_;
    inStamp_ = in;
    outStamp_ = out;
    // A tetrahedron joins the cavity well before its neighbours are
    // tested: they, and their marks, are asked for as soon as it does.
    auto askForNeighbours = [this](std::int32_t t) {
        for (const std::int32_t code : tet(t).neighbour) {
            __builtin_prefetch(&tet(code >> 2));
            __builtin_prefetch(&marks_[static_cast<std::size_t>(code >> 2)]);
        }
    };
    marks_[static_cast<std::size_t>(seed)] = in;
    cavity_.push_back(seed);
    askForNeighbours(seed);
    for (std::size_t q = 0; q < cavity_.size(); ++q) {
        const std::int32_t t = cavity_[q];
        for (int j = 0; j < 4; ++j) {
            const std::int32_t code = tet(t).neighbour[j];
            const std::int32_t n = code >> 2;
            std::uint32_t& mark = marks_[static_cast<std::size_t>(n)];
            if (mark == in) continue;
            if (mark != out) {
                if (inConflict(n, p)) {
                    mark = in;
                    cavity_.push_back(n);
                    askForNeighbours(n);
                    continue;
                }
                mark = out;
            }
            const std::int32_t* v = tet(t).corner;
            boundary_.push_back({{v[kFace[j][0]], v[kFace[j][2]], v[kFace[j][1]]}, code});
        }
    }
    // The cavity is star-shaped from the point when every test is exact:
    // each finite tetrahedron it makes must have a positive volume.
    for (const BoundaryFace& f : boundary_) {
        if (f.corner[0] < 0 || f.corner[1] < 0 || f.corner[2] < 0) continue;
        if (orient(point(p), point(f.corner[0]), point(f.corner[1]), point(f.corner[2])) >= 0) return false;
    }
    return !boundary_.empty();
}

std::int32_t TetraArrays::newTet() {
    if (!free_.empty()) {
        const std::int32_t t = free_.back();
        free_.pop_back();
        return t;
    }
    tets_.push_back(Tet{});
    marks_.push_back(0);
    return static_cast<std::int32_t>(tets_.size() - 1);
}

void TetraArrays::fillCavity(std::int32_t p) {
    for (const std::int32_t t : cavity_) {
        tet(t).corner[0] = kDead;
        free_.push_back(t);
    }
    // Each new tetrahedron is (p, a, b, c) on the boundary face (a, b, c),
    // which is its face 0; its faces through p meet the other new ones
    // across the boundary's edges. Every face through p is listed first by
    // the edge it holds after p, and then joined to the face listing that
    // edge the other way round: each face finds its partner in the same
    // insertion, so no branch depends on which of the two came first.
    const std::uint32_t stamp = ++stamp_;
    const std::size_t mask = edges_.size() - 1;
    // Face i of (p, a, b, c) lists p and then these two of a, b, c.
    constexpr int kAfterP[4][2] = {{0, 0}, {2, 3}, {3, 1}, {1, 2}};
    made_.clear();
    for (const BoundaryFace& f : boundary_) {
        const std::int32_t t = newTet();
        made_.push_back(t);
        Tet& s = tet(t);
        s.corner[0] = p;
        s.corner[1] = f.corner[0];
        s.corner[2] = f.corner[1];
        s.corner[3] = f.corner[2];
        s.neighbour[0] = f.outside;
        tet(f.outside >> 2).neighbour[f.outside & 3] = 4 * t;
        marks_[static_cast<std::size_t>(t)] = 0;
        for (int i = 1; i < 4; ++i) {
            const std::uint64_t key = edgeKey(s.corner[kAfterP[i][0]], s.corner[kAfterP[i][1]]);
            std::size_t h = edgeHash(key) & mask;
            while (edges_[h].stamp == stamp) h = (h + 1) & mask;
            edges_[h] = EdgeSlot{key, 4 * t + i, stamp};
        }
    }
    for (const std::int32_t t : made_) {
        Tet& s = tet(t);
        for (int i = 1; i < 4; ++i) {
            const std::uint64_t key = edgeKey(s.corner[kAfterP[i][1]], s.corner[kAfterP[i][0]]);
            for (std::size_t h = edgeHash(key) & mask; edges_[h].stamp == stamp; h = (h + 1) & mask)
                if (edges_[h].key == key) {
                    s.neighbour[i] = edges_[h].code;
                    break;
                }
        }
    }
    last_ = made_.back();
}

namespace {

// Capacity for n items, growing geometrically so that reserving before
// every insertion stays linear.
template <class Vector>
void ensureCapacity(Vector* v, std::size_t n) {
    if (n > v->capacity()) v->reserve(std::max(n, v->capacity() * 2));
}

}  // namespace

TetraArrays::Insertion TetraArrays::insert(std::int32_t i, double tolerance) {
    if (stamp_ > 0xFFFFFF00u) {
        std::fill(marks_.begin(), marks_.end(), 0u);
        for (EdgeSlot& e : edges_) e.stamp = 0;
        stamp_ = 0;
    }
    bool outside = false;
    const std::int32_t t = locate(i, &outside);
    if (t < 0) return Insertion::kFailed;
    if (repeatsNear(t, outside, i, tolerance)) return Insertion::kRepeats;
    if (!growCavity(t, i)) return Insertion::kFailed;
    // Room for the whole change first, so that nothing throws halfway.
    const std::size_t need = boundary_.size(), reusable = free_.size() + cavity_.size();
    // A neighbour code holds four times the index in 32 bits.
    if (need > reusable && tets_.size() + (need - reusable) > kMaxTets) throw std::bad_alloc();
    if (need > reusable) {
        const std::size_t size = tets_.size() + need - reusable;
        if (size > tets_.capacity() || size > marks_.capacity()) settle();
        ensureCapacity(&tets_, size);
        ensureCapacity(&marks_, marks_.size() + need - reusable);
    }
    ensureCapacity(&made_, need);
    ensureCapacity(&free_, reusable);
    // Three faces a new tetrahedron, at most a fifth of the slots full.
    if (edges_.size() < need * 16) {
        std::size_t size = 64;
        while (size < need * 16) size *= 2;
        edges_.assign(size, EdgeSlot{0, 0, 0});
    }
    fillCavity(i);
    return Insertion::kInserted;
}
