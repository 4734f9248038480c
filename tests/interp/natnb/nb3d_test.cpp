// 3D natural neighbour interpolation: Watson and insertion weights against
// stolen Voronoi volumes computed here by brute force, the clipped Voronoi
// volumes, exactness for data values, planes and quadratics, the
// tetrahedralisation left as found, extrapolation, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/geom2d.h"
#include "foundation/recorder.h"
#include "data/interp/frame/interp_options.h"
#include "work/interp/frame/interpolate.h"
#include "work/interp/natnb/natnb.h"
#include "work/interp/natnb/nb3d_internal.h"
#include "data/mesh/tetra.h"
#include "work/mesh/tetra/tetrahedralize.h"
#include "foundation/messages.h"

namespace {

// ---- Brute force, independent of the code under test --------------------

struct Q {
    double x, y, z;
};

// A half-space n.p <= d.
struct Half {
    // Points out of the kept side and must have unit length, since polytopeVolume takes n.p - d as
    // a distance and compares it with eps.
    Q n;
    double d;
};

double dotq(Q a, Q b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Q crossq(Q a, Q b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Q subq(Q a, Q b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The volume of a bounded intersection of half-spaces, by enumerating its
// corners (every three planes that meet at a feasible point) and summing
// over the faces pyramids from the corners' centroid.
double polytopeVolume(const std::vector<Half>& hs, double eps) {
    // Holds a corner once for every triple of planes that yields it, so four planes through one
    // point may give up to four copies. The copies are merged face by face further down.
    std::vector<Q> corners;
    const std::size_t m = hs.size();
    // The cost grows with the fourth power of the plane count. 65 planes already make 43680
    // triples, each tested against up to 65 half-spaces, so the tests keep their point sets small
    // here.
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = i + 1; j < m; ++j)
            for (std::size_t k = j + 1; k < m; ++k) {
                const Q a = hs[i].n, b = hs[j].n, c = hs[k].n;
                const double det = dotq(a, crossq(b, c));
                // Two parallel planes, such as opposite window walls, or three that share a
                // direction have no single common point. Skipping them also keeps the division
                // below away from zero.
                if (std::fabs(det) < 1e-14) continue;
                const Q bc = crossq(b, c), ca = crossq(c, a), ab = crossq(a, b);
                // Cramer's rule for the three plane equations. For x = 1, y = 2 and z = 3 the
                // determinant is 1 and the cross products are the axes, which gives (1, 2, 3).
                const Q p{(hs[i].d * bc.x + hs[j].d * ca.x + hs[k].d * ab.x) / det,
                          (hs[i].d * bc.y + hs[j].d * ca.y + hs[k].d * ab.y) / det,
                          (hs[i].d * bc.z + hs[j].d * ca.z + hs[k].d * ab.z) / det};
                bool inside = true;
                // The corner's own three planes are tested too. Rounding can put it slightly
                // outside them, and eps keeps it from being thrown away.
                for (const Half& h : hs)
                    if (dotq(h.n, p) - h.d > eps) {
                        inside = false;
                        break;
                    }
                if (inside) corners.push_back(p);
            }
    // An empty intersection ends here with zero. sibson relies on it for sites that give up
    // nothing to the query's cell.
    if (corners.size() < 4) return 0.0;
    Q centre{0, 0, 0};
    // Repeated corners pull this mean to one side, but it stays inside the convex body, and the
    // pyramids add up to the same volume from any inner point.
    for (const Q& p : corners) centre = {centre.x + p.x, centre.y + p.y, centre.z + p.z};
    centre = {centre.x / corners.size(), centre.y / corners.size(), centre.z / corners.size()};
    double volume = 0.0;
    std::set<std::size_t> seenPlane;
    // A plane bounds the body only if at least three distinct corners lie on it. One that merely
    // touches an edge or a corner adds no area and is passed over.
    for (std::size_t i = 0; i < m; ++i) {
        std::vector<Q> face;
        for (const Q& p : corners)
            if (std::fabs(dotq(hs[i].n, p) - hs[i].d) <= eps) {
                bool dup = false;
                // Merges the copies of a corner. The limit is 3 * eps because three coordinate
                // differences are summed. Copies left in would distort the face's centre.
                for (const Q& r : face)
                    if (std::fabs(r.x - p.x) + std::fabs(r.y - p.y) + std::fabs(r.z - p.z) <= 3 * eps) dup = true;
                if (!dup) face.push_back(p);
            }
        if (face.size() < 3) continue;
        // The same plane twice (equal half-spaces) counts once.
        bool repeated = false;
        for (std::size_t j : seenPlane)
            if (std::fabs(dotq(hs[j].n, hs[i].n) - 1.0) < 1e-12 && std::fabs(hs[j].d - hs[i].d) < eps)
                repeated = true;
        if (repeated) continue;
        seenPlane.insert(i);
        Q fc{0, 0, 0};
        for (const Q& p : face) fc = {fc.x + p.x, fc.y + p.y, fc.z + p.z};
        fc = {fc.x / face.size(), fc.y / face.size(), fc.z / face.size()};
        const Q n = hs[i].n;
        // The helper axis must not be nearly parallel to n, or the cross product would shrink
        // towards zero and the scaling below would blow up. Normals close to the x axis therefore
        // use the y axis.
        Q e1 = std::fabs(n.x) < 0.9 ? crossq(n, Q{1, 0, 0}) : crossq(n, Q{0, 1, 0});
        const double l = std::sqrt(dotq(e1, e1));
        e1 = {e1.x / l, e1.y / l, e1.z / l};
        const Q e2 = crossq(n, e1);
        // The corners come in the order of the plane triples. Sorting them by angle about fc makes
        // neighbours in the list neighbours on the outline, without which the fan of triangles
        // below would overlap itself.
        std::sort(face.begin(), face.end(), [&](const Q& a, const Q& b) {
            return std::atan2(dotq(subq(a, fc), e2), dotq(subq(a, fc), e1)) <
                   std::atan2(dotq(subq(b, fc), e2), dotq(subq(b, fc), e1));
        });
        double area = 0.0;
        for (std::size_t k = 0; k < face.size(); ++k) {
            // The modulo joins the last corner to the first and so closes the outline.
            const Q a = subq(face[k], fc), b = subq(face[(k + 1) % face.size()], fc);
            area += 0.5 * dotq(crossq(a, b), n);
        }
        // n has unit length, so this is the distance from the inner point to the face. For a unit
        // cube each of the six faces has area 1 and height 0.5, and 6 * 1 * 0.5 / 3 gives 1.
        const double height = hs[i].d - dotq(n, centre);
        volume += std::fabs(area) * height / 3.0;
    }
    return volume;
}

// The six walls as outward half-spaces. A lower bound changes sign to fit the form n.p <= d: x >=
// xmin becomes -x <= -xmin.
std::vector<Half> windowHalves(const NbWindow& w) {
    return {{{-1, 0, 0}, -w.xmin}, {{1, 0, 0}, w.xmax}, {{0, -1, 0}, -w.ymin},
            {{0, 1, 0}, w.ymax},   {{0, 0, -1}, -w.zmin}, {{0, 0, 1}, w.zmax}};
}

// Closer to a than to b.
Half closer(Q a, Q b) {
    // The boundary is the plane halfway between the two points. For a = (0, 0, 0) and b = (2, 0,
    // 0) the result is x <= 1. The points must differ, or the length divided by is zero.
    Q n = subq(b, a);
    const double l = std::sqrt(dotq(n, n));
    n = {n.x / l, n.y / l, n.z / l};
    const Q mid{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    return {n, dotq(n, mid)};
}

// The cell of site i, clipped by the window: the walls and one bisector against each other site.
// The walls keep cells of outer sites bounded, which polytopeVolume needs.
double voronoiVolume(const std::vector<Q>& sites, std::size_t i, const NbWindow& w, double eps) {
    std::vector<Half> hs = windowHalves(w);
    for (std::size_t j = 0; j < sites.size(); ++j)
        if (j != i) hs.push_back(closer(sites[i], sites[j]));
    return polytopeVolume(hs, eps);
}

// Sibson's coordinates of q inside the window: the part of each site's cell
// that q's new cell takes, over q's cell.
std::vector<double> sibson(const std::vector<Q>& sites, Q q, const NbWindow& w, double eps) {
    // The cell q would have if it were added to the sites. It depends on q alone, so it is built
    // once and extended for each site below.
    std::vector<Half> own = windowHalves(w);
    for (const Q& s : sites) own.push_back(closer(q, s));
    const double total = polytopeVolume(own, eps);
    std::vector<double> result;
    for (std::size_t i = 0; i < sites.size(); ++i) {
        std::vector<Half> hs = own;
        // Adding site i's bisectors against the other sites leaves the part of q's cell that
        // belonged to i before q came. These parts tile q's cell, so the results sum to one up to
        // rounding.
        for (std::size_t j = 0; j < sites.size(); ++j)
            if (j != i) hs.push_back(closer(sites[i], sites[j]));
        result.push_back(polytopeVolume(hs, eps) / total);
    }
    return result;
}

// ---- Fixture ------------------------------------------------------------

struct PointSet3 {
    VertexList list;
    TetraList tetras{0, nullptr};
    // Borrowed pointers in the order of adding. Tests index this and the result of sites() with
    // the same i, so the two must keep the same order.
    std::vector<TinVertex*> inOrder;
    PointSet3() { vrInitVertexList(&list); }
    ~PointSet3() {
        // The order matters: a vertex's links lie inside the tetrahedra, so they are stale once
        // these are freed and are cleared before the vertex list itself goes.
        taFreeTetraList(&tetras);
        vrClearTetraLinks(&list);
        vrFreeVertexList(&list);
    }
    // The set owns its list and tetrahedra. A copy would free both a second time.
    PointSet3(const PointSet3&) = delete;
    PointSet3& operator=(const PointSet3&) = delete;
    TinVertex* add(double x, double y, double z, double value) {
        TinVertex* v = nullptr;
        vrNewVertex(&list, &v);
        v->x = x, v->y = y, v->z = z;
        // The value is kept in single precision. Tests with tight bounds must use values that a
        // float holds exactly, or compare with the stored value and not with the one passed in.
        v->value = static_cast<float>(value);
        v->active = 1;
        inOrder.push_back(v);
        return v;
    }
    std::vector<Q> sites() const {
        std::vector<Q> s;
        for (const TinVertex* v : inOrder) s.push_back({v->x, v->y, v->z});
        return s;
    }
};

using Field3 = double (*)(double, double, double);
double linear3(double x, double y, double z) { return 1 + 2 * x + 3 * y + 4 * z; }
// On the 1/8 lattice x * y is a multiple of 1/64 and 0.5 * z * z of 1/128, with a total of at most
// 211. That needs 15 bits, well within a float's 24.
double quadratic3(double x, double y, double z) { return 1 + x + 2 * y + 3 * z + x * y + 0.5 * z * z; }
double zero3(double, double, double) { return 0.0; }

// Distinct points of the 1/8 lattice of [0, 10]^3 (field values above are
// exact in single precision), with a fixed seed.
void fillLattice(PointSet3& set, int count, unsigned seed, Field3 f, double ox = 0, double oy = 0, double oz = 0) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, 80);
    std::set<std::tuple<int, int, int>> used;
    // Repeats until enough distinct points are found. count must not exceed 81^3 = 531441, the
    // number of lattice points, or the loop would not end.
    while (static_cast<int>(used.size()) < count) {
        const int i = pick(random), j = pick(random), k = pick(random);
        if (!used.insert({i, j, k}).second) continue;
        // The field is evaluated without the offset, so a shifted set carries the same values as
        // the unshifted one. Eighths stay exact in double even beside an offset of 4100000.
        set.add(ox + i / 8.0, oy + j / 8.0, oz + k / 8.0, f(i / 8.0, j / 8.0, k / 8.0));
    }
}

void fillUniform(PointSet3& set, int count, unsigned seed, double lo = 0.0, double hi = 10.0) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> pick(lo, hi);
    for (int k = 0; k < count; ++k) {
        // Drawn in a declaration so that x, y and z take the numbers in this order. As arguments
        // of one call, their order would be up to the compiler.
        const double x = pick(random), y = pick(random), z = pick(random);
        set.add(x, y, z, x - y + z);
    }
}

// The options are globals, so they are set back to defaults before and after each test. Within a
// test they persist from one loop pass to the next, and each pass has to set again whatever
// differs.
class NaturalNeighbor3D : public ::testing::Test {
protected:
    void SetUp() override {
        inOptions3D = Interpolation3DOptions{};
        inOptions3D.method = 1;
        inOptions2D = Interpolation2DOptions{};
        nbOptions = NaturalNeighborOptions{};
    }
    void TearDown() override {
        inOptions3D = Interpolation3DOptions{};
        inOptions2D = Interpolation2DOptions{};
        nbOptions = NaturalNeighborOptions{};
    }
    // Runs the two set-up steps in the order the library needs and stops at the first that
    // refuses. Options must be set before this call, which may also change them: closestPoints can
    // come back lowered.
    bool prepare(PointSet3& set, int target = 11) {
        if (!inInitializeInterpolate3D()) return false;
        return inPrepareInterpolate3D(&set.list, &set.tetras, target);
    }
    // Undoes prepare and is also called after a set-up that failed. It must run while the set is
    // still alive, and only afterwards is the vertex list complete again.
    void finish(PointSet3& set) {
        inEndInterpolate3D(&set.tetras, &set.list);
        inFreeInterpolate3D();
    }
    // Drops the failure flag. A test that has to tell a failure from a value calls inInterpolate3D
    // itself.
    double at(PointSet3& set, double x, double y, double z) {
        std::uint8_t failed = 0;
        return inInterpolate3D(x, y, z, &set.list, &set.tetras, &failed);
    }
    // Belongs to the latest evaluation, so at must be called first. Entries that name the same
    // vertex are added up, and a vertex that is absent took no part.
    std::map<const TinVertex*, double> rawWeights() {
        const NbRawWeight* w = nullptr;
        const int n = nbiLast3DRawWeights(&w);
        std::map<const TinVertex*, double> out;
        for (int i = 0; i < n; ++i) out[w[i].vertex] += w[i].weight;
        return out;
    }
};

// Reads the global window, so it is meaningful only after prepare. The tests use it to scale
// absolute tolerances to the size of the data.
double windowVolume() {
    return (nbWindow.xmax - nbWindow.xmin) * (nbWindow.ymax - nbWindow.ymin) * (nbWindow.zmax - nbWindow.zmin);
}

double windowSize() {
    const double dx = nbWindow.xmax - nbWindow.xmin, dy = nbWindow.ymax - nbWindow.ymin,
                 dz = nbWindow.zmax - nbWindow.zmin;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// ---- Weights --------------------------------------------------------------

TEST_F(NaturalNeighbor3D, RawWeightsAreTheStolenVolumesInBothModes) {
    // All four lie well inside the cloud, which fills [0, 10]^3, because extrapolation is switched
    // off below.
    const Q queries[] = {{5.1, 4.7, 5.3}, {3.3, 6.2, 4.1}, {6.6, 5.5, 6.05}, {4.44, 4.9, 3.7}};
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        PointSet3 set;
        fillUniform(set, 30, 7);
        nbOptions.weightMode = mode;
        // With 0 the result is a plain weighted mean of the data values, which lets the test
        // rebuild it from the weights alone.
        nbOptions.nodalFunction = 0;
        nbOptions.extrapolate = 0;
        ASSERT_TRUE(prepare(set));
        const std::vector<Q> sites = set.sites();
        const double eps = 1e-10 * windowSize();
        for (const Q& target : queries) {
            SCOPED_TRACE(target.x);
            const double value = at(set, target.x, target.y, target.z);
            // Amplitudes kept from an earlier run with corner points jitter
            // Watson mode's point: the weights are those of where it went.
            Q q;
            nbiLast3DQueryPoint(&q.x, &q.y, &q.z);
            if (mode == 1) {
                // Insertion mode uses the point as given, so the comparison is exact and has no
                // tolerance.
                EXPECT_TRUE(q.x == target.x && q.y == target.y && q.z == target.z);
            }
            const std::map<const TinVertex*, double> raw = rawWeights();
            ASSERT_FALSE(raw.empty());
            // Evaluated at q and not at target: even a tiny shift of the point changes the
            // volumes, and the bound below is 1e-9.
            const std::vector<double> expected = sibson(sites, q, nbWindow, eps);
            double sum = 0.0, mx = 0.0, my = 0.0, mz = 0.0, mean = 0.0, h = 0.0;
            for (std::size_t i = 0; i < sites.size(); ++i) {
                const auto found = raw.find(set.inOrder[i]);
                // A site missing from the raw weights counts as zero, so the brute force must find
                // no stolen volume for it either.
                const double w = found == raw.end() ? 0.0 : found->second;
                EXPECT_NEAR(w, expected[i], 1e-9) << i;
                EXPECT_GE(w, -1e-12);
                sum += w;
                mx += w * sites[i].x, my += w * sites[i].y, mz += w * sites[i].z;
                // The smoothing applied to a raw weight before the weights are scaled to sum to
                // one again. A weight of 0.5 stays 0.5, while 0.25 falls to 0.0625 * 2.5 =
                // 0.15625. Dividing by h below restores the sum.
                const double s = w * w * (3 - 2 * w);
                h += s;
                mean += s * set.inOrder[i]->value;
            }
            EXPECT_NEAR(sum, 1.0, 1e-10);
            if (mode == 0) {  // Sibson's coordinates reproduce the point itself
                EXPECT_NEAR(mx, q.x, 1e-10 * 10);
                EXPECT_NEAR(my, q.y, 1e-10 * 10);
                EXPECT_NEAR(mz, q.z, 1e-10 * 10);
            }
            EXPECT_NEAR(value, mean / h, 1e-5);
        }
        finish(set);
    }
}

TEST_F(NaturalNeighbor3D, EqualRawWeightsStayEqualAfterSmoothing) {
    // The centre of a cube of eight points: every corner takes an eighth.
    PointSet3 set;
    // The mean of these is 36 / 8 = 4.5. Each raw weight of 1/8 is smoothed to the same number, so
    // scaling brings every one back to 1/8.
    const double values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    int k = 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int l = 0; l < 2; ++l) set.add(i, j, l, values[k++]);
    // Its squared distance from the cube's centre is 6.25 against a squared circumradius of 0.75.
    // Should it take any weight, the value of 100 would pull the result visibly off 4.5.
    set.add(0.5, 0.5, 3.0, 100.0);  // off the cube's circumsphere
    nbOptions.nodalFunction = 0;
    nbOptions.extrapolate = 0;
    ASSERT_TRUE(prepare(set));
    EXPECT_NEAR(at(set, 0.5, 0.5, 0.5), 4.5, 1e-9);
    finish(set);
}

// ---- Voronoi volumes -------------------------------------------------------

// A ring of tetrahedra that does not close (a damaged structure) is told
// through the result and the flag the caller reads, never with a box from
// the loop over every point and edge.
TEST_F(NaturalNeighbor3D, AnOpenRingIsToldToTheCallerWithoutAMessage) {
    PointSet3 set;
    fillUniform(set, 30, 7);
    nbOptions.weightMode = 1;
    nbOptions.nodalFunction = 0;
    ASSERT_TRUE(prepare(set));
    TinVertex* v = nullptr;
    // Takes the first vertex that is not on the hull. The tetrahedra around each of its edges form
    // a closed ring, so the gap met later can only be the one cut here.
    for (TinVertex* p : set.inOrder)
        if (!v && p->tetrahedra && !nbiIsVertexOnTetraHull(p)) v = p;
    ASSERT_NE(v, nullptr);
    Tetra* t = v->tetrahedra->tetra;
    // The links are an array inside the tetrahedron, parallel to its vertices, so the distance
    // from the array's start is v's index among the corners.
    const int k = static_cast<int>(v->tetrahedra - t->vertexLinks);
    const int f = (k + 1) % 4;  // a face through v
    // Neither v nor the corner opposite face f, so the edge from v to w lies on the face that is
    // cut. With k = 3, f is 0 and w is corner 1.
    TinVertex* w = t->vertices[(k + 2) % 4];
    const double u[3] = {1, 0, 0};
    MessageRecorder recorder;
    // A negative start value shows whether the call really writes a result.
    double area = -1.0;
    EXPECT_TRUE(nbiComputeInteriorSurfaceArea(t, v, w, u, &area));
    EXPECT_GE(area, 0.0);
    // Cut both ways, so that a walk in either direction meets the gap.
    Tetra* const cut = t->neighbors[f];
    ASSERT_NE(cut, nullptr);
    // Finds the slot in which the neighbour refers back to t. It is needed both for the cut and
    // for the repair.
    int back = 0;
    while (back < 4 && cut->neighbors[back] != t) ++back;
    ASSERT_LT(back, 4);
    t->neighbors[f] = nullptr;
    cut->neighbors[back] = nullptr;
    // Lowered first, so that finding it raised below can be due to this call alone.
    nbiVolumeRingOpen = false;
    const double volume = nbiClosedVoronoiVolume(v);
    EXPECT_TRUE(nbiVolumeRingOpen);
    EXPECT_TRUE(std::isfinite(volume));
    bool open = false;
    // Two of v's three edges in t lie on the cut face and the third does not, so the test asks for
    // at least one open ring and not for three. An open ring must report an area of zero.
    for (TinVertex* other : t->vertices)
        if (other != v && !nbiComputeInteriorSurfaceArea(t, v, other, u, &area)) {
            open = true;
            EXPECT_EQ(area, 0.0);
        }
    EXPECT_TRUE(open);
    EXPECT_TRUE(recorder.silent());
    // The links are repaired before finish, which gets the structure whole again. The flag is
    // global and is lowered for the tests that follow.
    t->neighbors[f] = cut;
    cut->neighbors[back] = t;
    nbiVolumeRingOpen = false;
    finish(set);
}

TEST_F(NaturalNeighbor3D, VoronoiVolumesTileTheWindowAndMatchBruteForce) {
    // The offset copy: map coordinates give the same volumes.
    const double offsets[][3] = {{0, 0, 0}, {512000.0, 4100000.0, 250.0}};
    std::vector<double> first;
    for (const auto& o : offsets) {
        SCOPED_TRACE(o[0]);
        PointSet3 set;
        fillLattice(set, 60, 11, zero3, o[0], o[1], o[2]);
        nbOptions.weightMode = 1;
        nbOptions.nodalFunction = 0;
        ASSERT_TRUE(prepare(set));
        double sum = 0.0;
        // The brute force works about the offset: its corners, solved from
        // plane offsets of 10^6, would otherwise carry errors above its own
        // tolerance.
        std::vector<Q> sites = set.sites();
        // Both the points and the window are shifted back. The subtraction is exact for lattice
        // points, so the brute force sees the same sites in both passes.
        for (Q& q : sites) q = {q.x - o[0], q.y - o[1], q.z - o[2]};
        const NbWindow local{nbWindow.xmin - o[0], nbWindow.xmax - o[0], nbWindow.ymin - o[1],
                             nbWindow.ymax - o[1], nbWindow.zmin - o[2], nbWindow.zmax - o[2]};
        const double eps = 1e-10 * windowSize();
        std::vector<double> volumes;
        int closedCells = 0;
        for (std::size_t i = 0; i < set.inOrder.size(); ++i) {
            TinVertex* v = set.inOrder[i];
            const double volume = inThiessenArea(v);
            volumes.push_back(volume);
            sum += volume;
            // Only the first cells are checked by brute force, because each one has 6 walls and 59
            // bisectors to intersect. The remaining cells are covered by the sum over the window.
            if (i < 15) {
                EXPECT_NEAR(volume, voronoiVolume(sites, i, local, eps), 1e-9 * windowVolume()) << i;
            }
            if (!nbiIsVertexOnTetraHull(v)) {
                // Both paths agree where the closed one applies.
                bool inside = true;
                // The circumcentres are the corners of the Voronoi cell. If all lie inside the
                // window, nothing is clipped, and the formula for closed cells must agree with the
                // clipping one.
                for (const TetraVertexLink* l = v->tetrahedra; l; l = l->next) {
                    const Tetra* t = l->tetra;
                    inside = inside && t->centerX >= nbWindow.xmin && t->centerX <= nbWindow.xmax &&
                             t->centerY >= nbWindow.ymin && t->centerY <= nbWindow.ymax &&
                             t->centerZ >= nbWindow.zmin && t->centerZ <= nbWindow.zmax;
                }
                if (inside) {
                    ++closedCells;
                    EXPECT_NEAR(nbiClosedVoronoiVolume(v), nbBoundaryVoronoiVolume(v), 1e-9 * volume) << i;
                }
            }
        }
        // Makes sure the comparison of the two paths really ran and did not pass for lack of
        // suitable cells.
        EXPECT_GT(closedCells, 3);
        // The clipped cells fill the window without gaps or overlaps, so a wrong volume in any
        // cell shows here unless another cell makes up for it.
        EXPECT_NEAR(sum, windowVolume(), 1e-9 * windowVolume());
        if (first.empty()) {
            first = volumes;
        } else {
            // Looser than the other bounds: beside an offset in the millions, computed values such
            // as circumcentres keep fewer digits after the point.
            for (std::size_t i = 0; i < volumes.size(); ++i) EXPECT_NEAR(volumes[i], first[i], 1e-7 * first[i]) << i;
        }
        finish(set);
    }
}

TEST_F(NaturalNeighbor3D, HullCellsGrowWithTheWindow) {
    // Starting from zero makes the first pass check that the cell has a volume even with no margin
    // around the data.
    double previous = 0.0;
    for (double percent : {0.0, 10.0, 50.0}) {
        SCOPED_TRACE(percent);
        PointSet3 set;
        fillUniform(set, 25, 3);
        TinVertex* corner = set.add(-1, -1, -1, 0);  // certainly on the hull
        nbOptions.weightMode = 1;
        nbOptions.nodalFunction = 0;
        // The cell of a hull vertex is unbounded and ends only at the window, so a wider window
        // must enlarge it. The fixed seed keeps the points the same in every pass.
        nbOptions.windowPercent = percent;
        ASSERT_TRUE(prepare(set));
        ASSERT_TRUE(nbiIsVertexOnTetraHull(corner));
        const double volume = inThiessenArea(corner);
        EXPECT_GT(volume, previous);
        previous = volume;
        finish(set);
    }
}

// ---- Exactness ---------------------------------------------------------------

TEST_F(NaturalNeighbor3D, DataValuesPlanesAndQuadraticsAreReproduced) {
    struct Case {
        const char* name;
        int mode;
        // 1 fits gradients and 2 fits quadratics. The next field says from which points: 0 natural
        // neighbours, 1 closest points, 2 all points.
        int nodal;
        int from;
        Field3 field;
        // Relative to values of the order of 100, which is why the check below multiplies it by
        // 100.
        double tolerance;
    };
    // Each field is one its nodal function can represent. The function at every data point then
    // equals the field itself, and blending them with weights that sum to one returns it whatever
    // the weights are.
    const Case cases[] = {
        {"Watson, plane, gradients from closest", 0, 1, 1, linear3, 1e-10},
        {"insertion, plane, gradients from closest", 1, 1, 1, linear3, 1e-10},
        {"Watson, plane, gradients from natural neighbours", 0, 1, 0, linear3, 1e-10},
        {"Watson, quadratic from all points", 0, 2, 2, quadratic3, 1e-9},
        {"insertion, quadratic from all points", 1, 2, 2, quadratic3, 1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointSet3 set;
        fillLattice(set, 40, 5, c.field);
        nbOptions.weightMode = c.mode;
        nbOptions.nodalFunction = c.nodal;
        nbOptions.nodalFunctionsFrom = c.from;
        nbOptions.closestPoints = 20;
        nbOptions.extrapolate = 0;
        ASSERT_TRUE(prepare(set));
        std::mt19937 random(9);
        // Keeps the queries in the middle of the cloud, inside the hull, since extrapolation is
        // off.
        std::uniform_real_distribution<double> pick(3.0, 7.0);
        for (int k = 0; k < 12; ++k) {
            const double x = pick(random), y = pick(random), z = pick(random);
            const double value = at(set, x, y, z);
            double qx, qy, qz;  // where the jitter took the point
            nbiLast3DQueryPoint(&qx, &qy, &qz);
            EXPECT_NEAR(value, c.field(qx, qy, qz), c.tolerance * 100) << k;
        }
        finish(set);
    }
}

TEST_F(NaturalNeighbor3D, DataPointsGiveTheirValuesWithTheWatsonJitter) {
    PointSet3 set;
    fillLattice(set, 40, 21, quadratic3);
    nbOptions.nodalFunction = 1;
    nbOptions.nodalFunctionsFrom = 1;
    nbOptions.closestPoints = 12;
    ASSERT_TRUE(prepare(set));
    // Without an active jitter the test would not show what its name promises.
    EXPECT_GT(nbJitterX, 0.0);
    for (std::size_t i = 0; i < set.inOrder.size(); i += 3) {
        const TinVertex* v = set.inOrder[i];
        // quadratic3 is at least 1 on this lattice, so the relative bound never shrinks to zero.
        EXPECT_NEAR(at(set, v->x, v->y, v->z), v->value, 1e-9 * std::fabs(v->value)) << i;
    }
    finish(set);
}

// ---- The tetrahedralisation --------------------------------------------------

using Corners = std::array<const TinVertex*, 4>;

// Sorting by address makes the key independent of the order in which a tetrahedron stores its
// corners.
Corners sortedCorners(const Tetra* t) {
    Corners c{t->vertices[0], t->vertices[1], t->vertices[2], t->vertices[3]};
    std::sort(c.begin(), c.end());
    return c;
}

// Each tetrahedron by its corners, with its neighbours' corners, and each
// vertex's incident tetrahedra by their corners: all as sets.
struct Snapshot {
    // Keyed by corners and not by tetrahedron addresses, so one that was deleted and built again
    // during an evaluation still compares equal.
    std::set<std::pair<Corners, std::set<Corners>>> tetras;
    std::set<std::pair<const TinVertex*, std::set<Corners>>> incidence;
    bool operator==(const Snapshot& o) const { return tetras == o.tetras && incidence == o.incidence; }
};

Snapshot snapshot(const PointSet3& set) {
    Snapshot s;
    for (const Tetra* t = set.tetras.first; t; t = t->next) {
        std::set<Corners> around;
        for (const Tetra* n : t->neighbors)
            if (n) around.insert(sortedCorners(n));
        s.tetras.insert({sortedCorners(t), around});
    }
    // A vertex without tetrahedra is recorded with an empty set, so losing a vertex from the list
    // or its last link also shows as a difference.
    for (const TinVertex* v = set.list.first; v; v = v->next) {
        std::set<Corners> incident;
        for (const TetraVertexLink* l = v->tetrahedra; l; l = l->next) incident.insert(sortedCorners(l->tetra));
        s.incidence.insert({v, incident});
    }
    return s;
}

TEST_F(NaturalNeighbor3D, EvaluationsLeaveTheTetrahedraAsTheyFoundThem) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        PointSet3 set;
        fillUniform(set, 50, 17);
        nbOptions.weightMode = mode;
        nbOptions.nodalFunction = 1;
        nbOptions.nodalFunctionsFrom = 1;
        nbOptions.closestPoints = 10;
        ASSERT_TRUE(prepare(set, 0));
        const Snapshot before = snapshot(set);
        // Compared separately, because the sets in the snapshot would merge two tetrahedra with
        // the same corners.
        const int count = set.tetras.count;
        // Inside and, in insertion mode, beyond the hull (still in the window).
        const Q targets[] = {{5, 5, 5}, {2, 8, 3}, {-0.5, 5, 5}, {10.4, 10.4, 10.4}, {5, -0.7, 4}};
        for (const Q& q : targets) {
            const double value = at(set, q.x, q.y, q.z);
            EXPECT_TRUE(std::isfinite(value));
            EXPECT_EQ(set.tetras.count, count);
            EXPECT_TRUE(snapshot(set) == before) << q.x << " " << q.y << " " << q.z;
        }
        finish(set);
    }
}

TEST_F(NaturalNeighbor3D, NoVertexLiesInsideAnyCircumsphere) {
    struct Case {
        const char* name;
        bool lattice;
    };
    for (const Case& c : {Case{"random", false}, Case{"lattice", true}}) {
        SCOPED_TRACE(c.name);
        PointSet3 set;
        if (c.lattice) {
            // The hard case for the criterion: the eight corners of each lattice cube lie on one
            // sphere, so many different tetrahedralisations are equally valid.
            for (int i = 0; i < 10; ++i)
                for (int j = 0; j < 10; ++j)
                    for (int k = 0; k < 10; ++k) set.add(i, j, k, i + j + k);
        } else {
            fillUniform(set, 2000, 23);
        }
        nbOptions.nodalFunction = 0;
        nbOptions.extrapolate = 0;
        ASSERT_TRUE(prepare(set));
        int tetras = 0, inside = 0;
        for (const Tetra* t = set.tetras.first; t; t = t->next) {
            ++tetras;
            for (const TinVertex* v = set.list.first; v; v = v->next) {
                const double dx = v->x - t->centerX, dy = v->y - t->centerY, dz = v->z - t->centerZ;
                // Positive only for a vertex inside the sphere. A tetrahedron's own corners and
                // other vertices on the sphere give about zero, and the tolerance keeps rounding
                // from counting them.
                if (t->radiusSquared - (dx * dx + dy * dy + dz * dz) > ttSphereTolerance) ++inside;
            }
        }
        // An empty tetrahedra list would otherwise satisfy the next check without testing
        // anything.
        EXPECT_GT(tetras, 0);
        EXPECT_EQ(inside, 0);
        finish(set);
    }
}

// ---- Options, extrapolation and bad input ---------------------------------------

TEST_F(NaturalNeighbor3D, ClosestPointsIsLoweredToTheOtherPoints) {
    PointSet3 set;
    fillLattice(set, 20, 2, linear3);
    nbOptions.nodalFunction = 1;
    nbOptions.nodalFunctionsFrom = 1;
    nbOptions.closestPoints = 64;
    ASSERT_TRUE(prepare(set));
    // Each of the 20 points has 19 others. The set-up writes the lowered number back into the
    // global options.
    EXPECT_EQ(nbOptions.closestPoints, 19);
    finish(set);
}

TEST_F(NaturalNeighbor3D, BeyondTheHullWithoutExtrapolationGivesTheDefault) {
    for (int mode : {0, 1}) {
        PointSet3 set;
        fillUniform(set, 30, 4);
        nbOptions.weightMode = mode;
        nbOptions.extrapolate = 0;
        // The default value is read from the 2D options for 3D interpolation as well.
        inOptions2D.defaultExtrapolationValue = -999.0;
        ASSERT_TRUE(prepare(set, 0));
        // Exact equality is right here: the default is handed back as it is and not computed.
        EXPECT_EQ(at(set, -0.5, 5, 5), -999.0) << mode;
        EXPECT_NE(at(set, 5, 5, 5), -999.0) << mode;
        finish(set);
    }
}

TEST_F(NaturalNeighbor3D, WatsonModeBeyondItsCornersSaysSoOncePerRun) {
    PointSet3 set;
    fillUniform(set, 30, 6);
    inOptions2D.defaultExtrapolationValue = -5.0;
    MessageRecorder recorder;
    ASSERT_TRUE(prepare(set, 0));
    // Beyond the data's hull but inside the window, which the corner
    // points span: no message.
    EXPECT_NE(at(set, nbWindow.xmin + 0.01 * (nbWindow.xmax - nbWindow.xmin), 5, 5), -5.0);
    EXPECT_TRUE(recorder.silent());
    // All three lie far outside the window and get the default, but together they may produce only
    // a single message.
    for (double x : {50.0, 60.0, -40.0}) EXPECT_EQ(at(set, x, 5, 5), -5.0);
    int said = 0;
    for (const auto& m : recorder.messages())
        if (m.kind == mkStop && m.text.find("outside convex hull") != std::string::npos) ++said;
    EXPECT_EQ(said, 1);
    finish(set);
}

TEST_F(NaturalNeighbor3D, BadInputIsRefusedWithItsMessage) {
    struct Case {
        const char* name;
        int nodal;
        int points;
        bool flat;
        const char* message;
    };
    const Case cases[] = {
        {"four points", 1, 4, false,
         "Sorry: At least 5 active scattered data points are required to use natural neighbor interpolation.  You "
         "only have 4"},
        {"eight points, quadratic", 2, 8, false,
         "Sorry: At least 9 active scattered data points are required to use natural neighbor interpolation with "
         "quadratic nodal functions.  You only have 8"},
        {"coplanar", 1, 20, true, "Error: 3D scatter points ill-defined. (All 3D scatter points are co-planar)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointSet3 set;
        std::mt19937 random(1);
        std::uniform_real_distribution<double> pick(0.0, 10.0);
        for (int k = 0; k < c.points; ++k) {
            const double x = pick(random), y = pick(random);
            set.add(x, y, c.flat ? 2.0 : pick(random), x);
        }
        nbOptions.nodalFunction = c.nodal;
        MessageRecorder recorder;
        ASSERT_TRUE(inInitializeInterpolate3D());
        // The count is checked before preparation, as a caller would do it, and a refusal there
        // means preparation is not tried.
        bool ok = inCheckMinimumPoints3D(set.list);
        if (ok) ok = inPrepareInterpolate3D(&set.list, &set.tetras, 11);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(recorder.said(mkWarning, c.message)) << (recorder.silent() ? "" : recorder.texts()[0]);
        // A refused set must still hold all its points.
        EXPECT_EQ(set.list.count, c.points);
        finish(set);
    }
}

TEST_F(NaturalNeighbor3D, SingularNodalSystemsFailTheSetUpWithTheirMessage) {
    // Too few neighbours for the unknowns: one other point for a gradient,
    // four for a quadratic.
    struct Case {
        // A gradient has three unknowns and a quadratic nine, three first-order and six
        // second-order terms. The closest count includes the point itself, so 2 and 5 leave one
        // and four equations.
        int nodal;
        int closest;
        const char* message;
    };
    const Case cases[] = {
        {1, 2,
         "Failed computing gradients!  Try increasing number of closest neighbors in Natural Neighbor options."},
        {2, 5,
         "Failed computing quadratics!  Try increasing number of closest neighbors in Natural Neighbor options."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        PointSet3 set;
        fillUniform(set, 30, 12);
        nbOptions.nodalFunction = c.nodal;
        nbOptions.nodalFunctionsFrom = 1;
        nbOptions.closestPoints = c.closest;
        MessageRecorder recorder;
        EXPECT_FALSE(prepare(set));
        EXPECT_TRUE(recorder.said(mkStop, c.message)) << (recorder.silent() ? "" : recorder.texts()[0]);
        // The points are counted after finish, which also has to clean up a set-up that stopped
        // half-way.
        finish(set);
        EXPECT_EQ(set.list.count, 30);
    }
}

TEST_F(NaturalNeighbor3D, RepeatedPointsStayInTheList) {
    PointSet3 set;
    fillLattice(set, 30, 8, linear3);
    const TinVertex* first = set.inOrder[3];
    // The copy has the same value as the original, so the expected results do not depend on which
    // of the two is used.
    const TinVertex* again = set.add(first->x, first->y, first->z, first->value);
    nbOptions.nodalFunction = 1;
    nbOptions.nodalFunctionsFrom = 1;
    nbOptions.closestPoints = 10;
    nbOptions.extrapolate = 0;
    ASSERT_TRUE(prepare(set));
    EXPECT_NEAR(at(set, 5.01, 4.9, 5.2), linear3(5.01, 4.9, 5.2), 1e-8);
    EXPECT_NEAR(at(set, first->x, first->y, first->z), first->value, 1e-6);
    finish(set);
    // Every point, the repeated one too, is back in the list afterwards.
    EXPECT_EQ(set.list.count, 31);
    // The count alone could hide a vertex listed twice in place of another. Collecting the
    // addresses shows that 31 different ones are linked.
    std::set<const TinVertex*> listed;
    for (const TinVertex* v = set.list.first; v; v = v->next) listed.insert(v);
    EXPECT_EQ(listed.size(), 31u);
    EXPECT_TRUE(listed.count(again) == 1 && listed.count(first) == 1);
}

}  // namespace

namespace {

// A jittered lattice once gave overlapping tetrahedra, and points inside
// fell through them to the default value without a failure.
TEST_F(NaturalNeighbor3D, JitteredLatticesGiveValuesEverywhereInside) {
    for (double jitter : {0.0, 1e-12, 1e-9, 1e-6}) {
        for (int mode : {0, 1}) {
            SCOPED_TRACE("jitter " + std::to_string(jitter) + ", mode " + std::to_string(mode));
            const int n = mode == 0 ? 16 : 8;  // insertion mode clips a cell per point: a smaller lattice
            PointSet3 set;
            std::mt19937_64 random(3);
            std::uniform_real_distribution<double> u(-1.0, 1.0);
            for (int k = 0; k < n; ++k)
                for (int j = 0; j < n; ++j)
                    for (int i = 0; i < n; ++i) {
                        const double x = i + jitter * u(random), y = j + jitter * u(random),
                                     z = k + jitter * u(random);
                        set.add(x, y, z, x + 2 * y - z);
                    }
            nbOptions.weightMode = mode;
            nbOptions.nodalFunction = 0;
            nbOptions.extrapolate = 0;
            // Far outside the range the data can produce, so meeting this number means the default
            // was returned.
            inOptions2D.defaultExtrapolationValue = -99999.0;
            ASSERT_TRUE(prepare(set));
            // Keeps queries at least about half a cell away from the hull, from 0.5 to 14.5 for n
            // = 16, so a default cannot be explained by a point outside.
            std::uniform_real_distribution<double> inside(0.5, n - 1.5);
            int defaults = 0, failures = 0;
            for (int q = 0; q < 200; ++q) {
                std::uint8_t failed = 0;
                const double x = inside(random), y = inside(random), z = inside(random);
                // Called directly and not through at, because the failure flag is counted
                // separately from the default value.
                const double value = inInterpolate3D(x, y, z, &set.list, &set.tetras, &failed);
                if (failed) ++failures;
                if (value == -99999.0) ++defaults;
                // A weighted mean cannot leave the range of the data. For x + 2y - z with n = 16
                // that is -15, at z = 15, to 45, at x = y = 15. Overlapping tetrahedra or bad
                // weights could break these bounds.
                EXPECT_GE(value, -(n - 1.0) - 1e-6);
                EXPECT_LE(value, 3.0 * (n - 1.0) + 1e-6);
            }
            EXPECT_EQ(defaults, 0);
            EXPECT_EQ(failures, 0);
            finish(set);
        }
    }
}

// The set-up and the evaluations work with a tolerance of their own and
// give the scene's back on every way out, failures included.
TEST_F(NaturalNeighbor3D, TheGlobalToleranceIsLeftAsItWas) {
    struct Case {
        const char* name;
        bool flat;
    };
    for (const Case c : {Case{"a cloud", false}, Case{"flat points (the set-up fails)", true}}) {
        SCOPED_TRACE(c.name);
        // A value the code is unlikely to set by itself, and exact in binary, so the checks can
        // compare with equality.
        gmTolerance = 0.125;
        PointSet3 set;
        fillUniform(set, 40, 5);
        if (c.flat)
            for (TinVertex* v : set.inOrder) v->z = 1.0;
        MessageRecorder messages;
        const bool prepared = prepare(set);
        EXPECT_EQ(prepared, !c.flat);
        EXPECT_EQ(gmTolerance, 0.125);
        // Evaluating needs a finished set-up, so the flat case checks the tolerance only after the
        // failure and after finish.
        if (prepared) {
            at(set, 5.0, 5.0, 5.0);
            EXPECT_EQ(gmTolerance, 0.125);
        }
        finish(set);
        EXPECT_EQ(gmTolerance, 0.125);
    }
    // The fixture does not reset this global, so the test puts an ordinary value back for those
    // that run after it.
    gmTolerance = 1e-9;
}

}  // namespace
