// The read-out's look-ups over a TIN and a 2D mesh (the walk from the last
// element found, then the planes of z and of the value) against a search of
// every triangle with exact side tests: random points strictly inside, on
// edges, on vertices, outside the hull and in a hole, in random order so
// that each walk starts wherever the previous one ended. Where the walk
// cannot reach the point, following the cursor finds it exactly when a
// triangle (element) around the nearest vertex (node) holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "foundation/geom2d.h"
#include "foundation/predicates.h"
#include "data/tin/tinlocate.h"
#include "work/interp/frame/interpolate.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_cursor.h"
#include "ui/mesh/mesh_locate.h"
#include "ui/select/editwin/cursor_readout.h"
#include "data/tin/tin.h"
#include "data/tin/tin_cursor.h"
#include "../../foundation/tinbuilder.h"

namespace {

constexpr int kCells = 12;

// A lattice of kCells x kCells cells with its inner nodes moved by
// multiples of 1/64 (so that edge midpoints and cell centres are exact),
// both kinds of diagonal, and the cells of [5, 8) x [4, 6) left out when
// `hole`.
struct Lattice {
    std::vector<double> x, y;
    bool hole;

    Lattice(std::mt19937& random, bool hole) : hole(hole) {
        std::uniform_int_distribution<int> jitter(-16, 16);
        for (int j = 0; j <= kCells; ++j)
            for (int i = 0; i <= kCells; ++i) {
                const bool inner = i > 0 && j > 0 && i < kCells && j < kCells;
                x.push_back(i + (inner ? jitter(random) / 64.0 : 0.0));
                y.push_back(j + (inner ? jitter(random) / 64.0 : 0.0));
            }
    }
    static int at(int i, int j) { return j * (kCells + 1) + i; }
    bool cellMissing(int i, int j) const { return hole && i >= 5 && i < 8 && j >= 4 && j < 6; }
};

enum class Kind { inside, edge, vertex, outside, inHole };

struct Probe {
    Kind kind;
    double x, y;
};

std::string describe(const Probe& p) {
    static const char* const names[] = {"inside", "edge", "vertex", "outside", "in hole"};
    return std::string(names[static_cast<int>(p.kind)]) + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
           ")";
}

// Points of every kind: corners and midpoints of the given segments (edges
// of the triangulation, exact in binary), points inside, points well
// beyond the hull, and the middles of the hole's cells.
std::vector<Probe> probes(std::mt19937& random, const Lattice& lattice,
                          const std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>>& edges) {
    std::vector<Probe> out;
    std::uniform_real_distribution<double> inside(0.0, kCells);
    std::uniform_real_distribution<double> beyond(0.5, 3.0);
    std::uniform_int_distribution<std::size_t> edge(0, edges.size() - 1);
    for (int n = 0; n < 120; ++n) {
        double ix = inside(random), iy = inside(random);
        // The hole's rim moves at most a quarter cell.
        while (lattice.hole && ix > 4.7 && ix < 8.3 && iy > 3.7 && iy < 6.3) ix = inside(random), iy = inside(random);
        out.push_back({Kind::inside, ix, iy});
        const auto& e = edges[edge(random)];
        out.push_back({Kind::edge, (e.first.first + e.second.first) / 2, (e.first.second + e.second.second) / 2});
        out.push_back({Kind::vertex, e.first.first, e.first.second});
        const double along = inside(random), off = beyond(random);
        switch (n % 4) {
            case 0: out.push_back({Kind::outside, along, -off}); break;
            case 1: out.push_back({Kind::outside, kCells + off, along}); break;
            case 2: out.push_back({Kind::outside, along, kCells + off}); break;
            default: out.push_back({Kind::outside, -off, -off}); break;
        }
    }
    if (lattice.hole)
        for (int i = 5; i < 8; ++i)
            for (int j = 4; j < 6; ++j) out.push_back({Kind::inHole, i + 0.5, j + 0.5});
    std::shuffle(out.begin(), out.end(), random);
    return out;
}

// ---- TIN ------------------------------------------------------------------------------------

// The lattice's cells as pairs of clockwise triangles, either diagonal, in
// the active TIN.
struct LatticeTin {
    TinBuilder builder;
    Tin tin{};
    Tin* saved = tnActiveTin;

    LatticeTin(const Lattice& lattice, std::mt19937& random, bool shuffled = false) {
        std::vector<TinVertex*> at;
        for (std::size_t n = 0; n < lattice.x.size(); ++n) {
            const double x = lattice.x[n], y = lattice.y[n];
            at.push_back(builder.vertex(x, y, 0.5 * x - 0.25 * y + std::sin(x * y),
                                        static_cast<float>(std::cos(x) * 10.0 + y)));
        }
        auto v = [&](int i, int j) { return at[static_cast<std::size_t>(Lattice::at(i, j))]; };
        std::bernoulli_distribution flip(0.5);
        std::vector<std::array<TinVertex*, 3>> made;
        for (int j = 0; j < kCells; ++j)
            for (int i = 0; i < kCells; ++i) {
                if (lattice.cellMissing(i, j)) continue;
                if (flip(random)) {
                    made.push_back({v(i, j), v(i + 1, j + 1), v(i + 1, j)});
                    made.push_back({v(i, j), v(i, j + 1), v(i + 1, j + 1)});
                } else {
                    made.push_back({v(i, j), v(i, j + 1), v(i + 1, j)});
                    made.push_back({v(i + 1, j), v(i, j + 1), v(i + 1, j + 1)});
                }
            }
        // Made in another order, the triangles around a vertex lie in its
        // chain in another order.
        if (shuffled) std::shuffle(made.begin(), made.end(), random);
        for (const auto& c : made) builder.triangle(c[0], c[1], c[2]);
        tin.triangles = *builder.triangles();
        tin.vertices = *builder.vertices();
        tnActiveTin = &tin;
        gmLastTriangle = nullptr;
    }
    ~LatticeTin() {
        tnActiveTin = saved;
        gmLastTriangle = nullptr;
    }
    LatticeTin(const LatticeTin&) = delete;
    LatticeTin& operator=(const LatticeTin&) = delete;

    std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> edges() const {
        std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> out;
        for (const TinTriangle* t = tin.triangles.first; t; t = t->next)
            for (int k = 0; k < 3; ++k)
                out.push_back({{t->corners[k]->x, t->corners[k]->y},
                               {t->corners[(k + 1) % 3]->x, t->corners[(k + 1) % 3]->y}});
        return out;
    }
};

// Exactly inside or on the boundary of a clockwise triangle.
bool tinHolds(const TinTriangle* t, double x, double y) {
    for (int k = 0; k < 3; ++k) {
        const TinVertex* a = t->corners[k];
        const TinVertex* b = t->corners[(k + 1) % 3];
        if (gmOrient2D(a->x, a->y, b->x, b->y, x, y) > 0) return false;
    }
    return true;
}

const TinTriangle* tinSearch(const Tin& tin, double x, double y) {
    for (const TinTriangle* t = tin.triangles.first; t; t = t->next)
        if (tinHolds(t, x, y)) return t;
    return nullptr;
}

// A triangle around the vertex nearest in plan (the first of equal
// distances) that holds the point: what following the cursor beyond the
// walk's reach finds.
const TinTriangle* tinAroundNearest(const Tin& tin, double x, double y) {
    const TinVertex* best = nullptr;
    double bestDistance = 0;
    for (const TinVertex* v = tin.vertices.first; v; v = v->next) {
        const double d = (v->x - x) * (v->x - x) + (v->y - y) * (v->y - y);
        if (!best || d < bestDistance) best = v, bestDistance = d;
    }
    for (const TriangleCornerLink* l = best ? best->triangles : nullptr; l; l = l->next)
        if (tinHolds(l->triangle, x, y)) return l->triangle;
    return nullptr;
}

// The walk stopped at a hull or hole edge with the point beyond it.
bool tinBlocked(const TinTriangle* t, double x, double y) {
    for (int k = 0; k < 3; ++k) {
        const TinVertex* a = t->corners[k];
        const TinVertex* b = t->corners[(k + 1) % 3];
        if (!trGetAdjacentTriangle(t, k) && gmOrient2D(a->x, a->y, b->x, b->y, x, y) > 0) return true;
    }
    return false;
}

// The lattices of the look-up tests: with and without a hole, their
// triangles or elements made row by row or in random order (so that the
// chains round a vertex or node hold them in another order).
struct LatticeCase {
    const char* name;
    bool hole, shuffled;
    unsigned tinSeed, meshSeed;
};
constexpr LatticeCase kLatticeCases[] = {
    {"convex", false, false, 16, 26},
    {"with a hole", true, false, 61, 62},
    {"convex, made in random order", false, true, 160, 260},
    {"with a hole, made in random order", true, true, 610, 620},
};

TEST(CursorLookup, TinLookupsAgreeWithASearchOfEveryTriangle) {
    const double savedTolerance = gmTolerance;
    gmTolerance = 1e-9;
    for (const LatticeCase& c : kLatticeCases) {
        SCOPED_TRACE(c.name);
        const bool hole = c.hole;
        std::mt19937 random(c.tinSeed);
        const Lattice lattice(random, hole);
        LatticeTin fixture(lattice, random, c.shuffled);
        for (const Probe& p : probes(random, lattice, fixture.edges())) {
            SCOPED_TRACE(describe(p));
            const TinTriangle* expected = tinSearch(fixture.tin, p.x, p.y);
            ASSERT_EQ(expected != nullptr, p.kind != Kind::outside && p.kind != Kind::inHole);
            double z = 0, value = 0;
            const bool found = ewiTinValueAt(p.x, p.y, &z, &value);
            if (found) {
                ASSERT_TRUE(expected);
                ASSERT_TRUE(tinHolds(gmLastTriangle, p.x, p.y));
                EXPECT_NEAR(z, inComputeTriangleElevation(expected, p.x, p.y), 1e-9);
                EXPECT_NEAR(value, inComputeTriangleLinearValue(expected, p.x, p.y), 1e-6);
            } else if (expected) {
                // Only a hole between the last triangle and the point stops
                // the walk.
                ASSERT_TRUE(hole);
                ASSERT_TRUE(gmLastTriangle);
                EXPECT_TRUE(tinBlocked(gmLastTriangle, p.x, p.y));
                // Followed beyond the walk's reach, the point is found when
                // a triangle around its nearest vertex holds it; else the
                // cursor is followed until an event waits.
                const TinTriangle* around = tinAroundNearest(fixture.tin, p.x, p.y);
                double x = p.x, y = p.y;
                TinTriangle* t = nullptr;
                int outside = 0, follows = 0;
                tnTrackCursorOutsideHull(&fixture.tin, &x, &y, [&](double*, double*) { return ++follows, false; }, &t,
                                         &outside);
                EXPECT_EQ(outside, around ? 0 : 1);
                EXPECT_EQ(follows, around ? 0 : 1);
                if (around) {
                    EXPECT_TRUE(tinHolds(t, p.x, p.y));
                }
                // From a triangle next to the point it is found.
                gmLastTriangle = const_cast<TinTriangle*>(expected);
                ASSERT_TRUE(ewiTinValueAt(p.x, p.y, &z, &value));
                EXPECT_TRUE(tinHolds(gmLastTriangle, p.x, p.y));
            } else {
                // Nothing holds the point: the cursor is followed, here to
                // a vertex of the lattice, where it is found.
                const double vx = lattice.x[Lattice::at(1, 1)], vy = lattice.y[Lattice::at(1, 1)];
                double x = p.x, y = p.y;
                TinTriangle* t = nullptr;
                int outside = 1, follows = 0;
                tnTrackCursorOutsideHull(
                    &fixture.tin, &x, &y,
                    [&](double* nx, double* ny) {
                        *nx = vx, *ny = vy;
                        return ++follows == 1;
                    },
                    &t, &outside);
                EXPECT_EQ(outside, 0);
                EXPECT_EQ(follows, 1);
                EXPECT_EQ(x, vx);
                ASSERT_TRUE(t);
                EXPECT_TRUE(tinHolds(t, vx, vy));
            }
        }
    }
    gmTolerance = savedTolerance;
}

// ---- 2D mesh ----------------------------------------------------------------------------------

// The lattice's cells as quadrilaterals or pairs of triangles, counter-
// clockwise, in the 2D mesh.
struct LatticeMesh {
    std::vector<MeshNode*> nodes;

    LatticeMesh(const Lattice& lattice, std::mt19937& random, bool shuffled = false) {
        for (std::size_t n = 0; n < lattice.x.size(); ++n) {
            MeshNode* node = nullptr;
            noNewNode(&me2DMesh.nodes, &node);
            node->x = lattice.x[n];
            node->y = lattice.y[n];
            node->z = 0.5 * node->x - 0.25 * node->y + std::sin(node->x * node->y);
            node->value = static_cast<float>(std::cos(node->x) * 10.0 + node->y);
            nodes.push_back(node);
        }
        std::uniform_int_distribution<int> kind(0, 2);
        auto at = [&](int i, int j) { return nodes[static_cast<std::size_t>(Lattice::at(i, j))]; };
        std::vector<std::vector<MeshNode*>> made;
        for (int j = 0; j < kCells; ++j)
            for (int i = 0; i < kCells; ++i) {
                if (lattice.cellMissing(i, j)) continue;
                switch (kind(random)) {
                    case 0: made.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}); break;
                    case 1:
                        made.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
                        made.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
                        break;
                    default:
                        made.push_back({at(i, j), at(i + 1, j), at(i, j + 1)});
                        made.push_back({at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
                        break;
                }
            }
        if (shuffled) std::shuffle(made.begin(), made.end(), random);
        for (const auto& slots : made) element(slots);
        meLastHitSubTriangle = SubTriangle{nullptr, 0};
    }
    ~LatticeMesh() {
        meLastHitSubTriangle = SubTriangle{nullptr, 0};
        noClearNodeElementLinks(&me2DMesh.nodes);
        elFreeElementList(&me2DMesh.elements);
        noFreeNodeList(&me2DMesh.nodes);
    }
    static void element(const std::vector<MeshNode*>& slots) {
        Element* e = nullptr;
        elNewElement(&me2DMesh.elements, &e, nullptr, static_cast<int>(slots.size()));
        for (std::size_t s = 0; s < slots.size(); ++s) e->nodes[s] = slots[s];
        noLinkElementToNodes(e);
        elComputeCentroid(e);
    }
    // Every side of every sub-triangle: element edges and the spokes to
    // the centres.
    static std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> edges() {
        std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> out;
        for (SubTriangle s = elFirstSubTriangle(&me2DMesh.elements); s.element;
             s = elNextSubTriangle(s.element, s.index)) {
            Mpoint3 c[3];
            elGetSubTriangleCoords(s.element, s.index, c);
            for (int k = 0; k < 3; ++k) out.push_back({{c[k].x, c[k].y}, {c[(k + 1) % 3].x, c[(k + 1) % 3].y}});
        }
        return out;
    }
};

// Exactly inside or on the boundary of a counter-clockwise sub-triangle.
bool meshHolds(SubTriangle s, double x, double y) {
    Mpoint3 c[3];
    elGetSubTriangleCoords(s.element, s.index, c);
    for (int k = 0; k < 3; ++k)
        if (gmOrient2D(c[k].x, c[k].y, c[(k + 1) % 3].x, c[(k + 1) % 3].y, x, y) < 0) return false;
    return true;
}

SubTriangle meshSearch(double x, double y) {
    for (SubTriangle s = elFirstSubTriangle(&me2DMesh.elements); s.element; s = elNextSubTriangle(s.element, s.index))
        if (meshHolds(s, x, y)) return s;
    return SubTriangle{nullptr, 0};
}

double onPlane(SubTriangle s, bool value, double x, double y) {
    double a = 0, b = 0, c = 0, d = 0;
    value ? elInterpolateScalarInSubTriangle(s, &a, &b, &c, &d) : elInterpolateZInSubTriangle(s, &a, &b, &c, &d);
    return -(a * x + b * y + d) / c;
}

// An element of the node nearest in plan holds the point, within the
// mesh's tolerance.
bool meshAroundNearest(double x, double y) {
    const MeshNode* best = nullptr;
    double bestDistance = 0;
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
        const double d = (n->x - x) * (n->x - x) + (n->y - y) * (n->y - y);
        if (!best || d < bestDistance) best = n, bestDistance = d;
    }
    for (const ElementLink* l = best ? best->elementLinks : nullptr; l; l = l->next) {
        const int count = l->element->nodeCount == 3 ? 1 : l->element->nodeCount;
        for (int k = 0; k < count; ++k)
            if (elIsPointInSubTriangle(SubTriangle{l->element, k}, x, y)) return true;
    }
    return false;
}

bool meshBlocked(SubTriangle s, double x, double y) {
    Mpoint3 c[3];
    elGetSubTriangleCoords(s.element, s.index, c);
    for (int k = 0; k < 3; ++k)
        if (!elGetSubTriangleNeighbor(s.element, s.index, k).element &&
            gmOrient2D(c[k].x, c[k].y, c[(k + 1) % 3].x, c[(k + 1) % 3].y, x, y) < 0)
            return true;
    return false;
}

TEST(CursorLookup, MeshLookupsAgreeWithASearchOfEverySubTriangle) {
    for (const LatticeCase& c : kLatticeCases) {
        SCOPED_TRACE(c.name);
        const bool hole = c.hole;
        std::mt19937 random(c.meshSeed);
        const Lattice lattice(random, hole);
        LatticeMesh fixture(lattice, random, c.shuffled);
        for (const Probe& p : probes(random, lattice, LatticeMesh::edges())) {
            SCOPED_TRACE(describe(p));
            const SubTriangle expected = meshSearch(p.x, p.y);
            ASSERT_EQ(expected.element != nullptr, p.kind != Kind::outside && p.kind != Kind::inHole);
            double z = 0, value = 0;
            int id = 0;
            const bool found = ewiMeshValueAt(p.x, p.y, &z, &value, &id);
            if (found) {
                ASSERT_TRUE(expected.element);
                ASSERT_TRUE(meshHolds(meLastHitSubTriangle, p.x, p.y));
                EXPECT_EQ(id, meLastHitSubTriangle.element->id);
                EXPECT_NEAR(z, onPlane(expected, false, p.x, p.y), 1e-9);
                EXPECT_NEAR(value, onPlane(expected, true, p.x, p.y), 1e-6);
            } else if (expected.element) {
                ASSERT_TRUE(hole);
                ASSERT_TRUE(meLastHitSubTriangle.element);
                EXPECT_TRUE(meshBlocked(meLastHitSubTriangle, p.x, p.y));
                double x = p.x, y = p.y;
                SubTriangle s{nullptr, 0};
                int outside = 0, follows = 0;
                meTrackCursorOutsideMesh(&me2DMesh.nodes, &x, &y, [&](double*, double*) { return ++follows, false; },
                                         &s, &outside);
                const bool around = meshAroundNearest(p.x, p.y);
                EXPECT_EQ(outside, around ? 0 : 1);
                EXPECT_EQ(follows, around ? 0 : 1);
                // The elements around a node are tested with the mesh's
                // tolerance: an element next to the one that holds the
                // point may hold it within that.
                if (around) {
                    EXPECT_TRUE(elIsPointInSubTriangle(s, p.x, p.y));
                }
                meLastHitSubTriangle = expected;
                ASSERT_TRUE(ewiMeshValueAt(p.x, p.y, &z, &value, &id));
                EXPECT_TRUE(meshHolds(meLastHitSubTriangle, p.x, p.y));
            }
        }
    }
}

// ---- A hub ------------------------------------------------------------------------------------

// A fan of kSpokes triangles round a centre, made in random order: the
// centre's chain is long, and the triangle or element a walk leaves lies
// anywhere in it.
constexpr int kSpokes = 64;

struct HubPoint {
    double x, y;
    bool inside;
};

std::vector<HubPoint> hubPoints(std::mt19937& random) {
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586), radius(0.0, 9.9), beyond(10.5, 14.0);
    std::vector<HubPoint> out;
    for (int n = 0; n < 400; ++n) {
        const bool inside = n % 8 != 0;
        const double a = angle(random), r = inside ? radius(random) : beyond(random);
        out.push_back({r * std::cos(a), r * std::sin(a), inside});
    }
    return out;
}

std::vector<int> shuffledSpokes(std::mt19937& random) {
    std::vector<int> order(kSpokes);
    for (int k = 0; k < kSpokes; ++k) order[static_cast<std::size_t>(k)] = k;
    std::shuffle(order.begin(), order.end(), random);
    return order;
}

TEST(CursorLookup, TinLookupsRoundAHubOfManyTriangles) {
    std::mt19937 random(64);
    TinBuilder builder;
    TinVertex* centre = builder.vertex(0.0, 0.0, 1.0, 2.0f);
    std::vector<TinVertex*> ring;
    for (int k = 0; k < kSpokes; ++k) {
        const double a = 6.283185307179586 * k / kSpokes;
        ring.push_back(builder.vertex(10.0 * std::cos(a), 10.0 * std::sin(a), std::cos(3 * a), static_cast<float>(k)));
    }
    for (const int k : shuffledSpokes(random))
        builder.triangle(centre, ring[static_cast<std::size_t>((k + 1) % kSpokes)], ring[static_cast<std::size_t>(k)]);
    Tin tin{};
    tin.triangles = *builder.triangles();
    tin.vertices = *builder.vertices();
    Tin* saved = tnActiveTin;
    tnActiveTin = &tin;
    gmLastTriangle = nullptr;
    for (const HubPoint& p : hubPoints(random)) {
        SCOPED_TRACE("(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
        const TinTriangle* expected = tinSearch(tin, p.x, p.y);
        ASSERT_EQ(expected != nullptr, p.inside);
        double z = 0, value = 0;
        ASSERT_EQ(ewiTinValueAt(p.x, p.y, &z, &value), p.inside);
        ASSERT_TRUE(gmLastTriangle);
        if (p.inside) {
            EXPECT_TRUE(tinHolds(gmLastTriangle, p.x, p.y));
            EXPECT_NEAR(z, inComputeTriangleElevation(expected, p.x, p.y), 1e-9);
        } else {
            EXPECT_TRUE(tinBlocked(gmLastTriangle, p.x, p.y));
        }
    }
    tnActiveTin = saved;
    gmLastTriangle = nullptr;
}

TEST(CursorLookup, MeshLookupsRoundAHubOfManyElements) {
    std::mt19937 random(46);
    std::vector<MeshNode*> ring;
    MeshNode* centre = nullptr;
    noNewNode(&me2DMesh.nodes, &centre);
    centre->z = 1.0;
    for (int k = 0; k < kSpokes; ++k) {
        const double a = 6.283185307179586 * k / kSpokes;
        MeshNode* n = nullptr;
        noNewNode(&me2DMesh.nodes, &n);
        n->x = 10.0 * std::cos(a);
        n->y = 10.0 * std::sin(a);
        n->z = std::cos(3 * a);
        n->value = static_cast<float>(k);
        ring.push_back(n);
    }
    for (const int k : shuffledSpokes(random))
        LatticeMesh::element({centre, ring[static_cast<std::size_t>(k)], ring[static_cast<std::size_t>((k + 1) % kSpokes)]});
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    for (const HubPoint& p : hubPoints(random)) {
        SCOPED_TRACE("(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
        const SubTriangle expected = meshSearch(p.x, p.y);
        ASSERT_EQ(expected.element != nullptr, p.inside);
        double z = 0, value = 0;
        int id = 0;
        ASSERT_EQ(ewiMeshValueAt(p.x, p.y, &z, &value, &id), p.inside);
        ASSERT_TRUE(meLastHitSubTriangle.element);
        if (p.inside) {
            EXPECT_TRUE(meshHolds(meLastHitSubTriangle, p.x, p.y));
            EXPECT_NEAR(z, onPlane(expected, false, p.x, p.y), 1e-9);
        } else {
            EXPECT_TRUE(meshBlocked(meLastHitSubTriangle, p.x, p.y));
        }
    }
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    noClearNodeElementLinks(&me2DMesh.nodes);
    elFreeElementList(&me2DMesh.elements);
    noFreeNodeList(&me2DMesh.nodes);
}

}  // namespace
