#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "foundation/parallel.h"
#include "foundation/recorder.h"
#include "data/mesh/tetrageom.h"
#include "data/mesh/tetra.h"
#include "work/mesh/tetra/tetrahedralize.h"
#include "support/message_log.h"
#include "tetra_checker.h"
#include "tetra_fixture.h"

namespace {


// ---- Random points -------------------------------------------------------

struct RandomCase {
    int count;
    unsigned seed;
    double size;
};

class RandomSets : public ::testing::TestWithParam<std::tuple<RandomCase, int>> {};

TEST_P(RandomSets, AreDelaunay) {
    const RandomCase c = std::get<0>(GetParam());
    const TetraDriverCase& d = kTetraDrivers[std::get<1>(GetParam())];
    MessageRecorder messages;
    TetraCloud cloud;
    cloud.addRandom(c.count, c.seed, c.size);
    ASSERT_TRUE(d.run(&cloud.vertices, &cloud.tetras)) << d.name;
    tetracheck::Options o;
    o.sphereTolerance = ttSphereTolerance;
    o.inputCount = c.count;
    o.duplicates = 0;
    EXPECT_EQ(tetracheck::check(cloud.vertices, cloud.tetras, o), "") << d.name << ", " << c.count << " points";
    EXPECT_TRUE(messages.silent()) << messages.texts().front();
}

INSTANTIATE_TEST_SUITE_P(Sizes, RandomSets,
                         ::testing::Combine(::testing::Values(RandomCase{10, 1, 1.0}, RandomCase{200, 2, 1.0},
                                                              RandomCase{2000, 3, 1.0},
                                                              // far from the origin and tiny: tolerances scale
                                                              RandomCase{2000, 4, 1e-4},
                                                              RandomCase{20000, 5, 1000.0}),
                                            ::testing::Values(0, 1)));

TEST(Tetrahedralize, TwoHundredThousandPointsAreDelaunay) {
    MessageRecorder messages;
    TetraCloud cloud;
    cloud.addRandom(200000, 6);
    ASSERT_TRUE(ttTetrahedralizePoints(&cloud.vertices, &cloud.tetras));
    tetracheck::Options o;
    o.sphereTolerance = ttSphereTolerance;
    o.inputCount = 200000;
    o.duplicates = 0;
    EXPECT_EQ(tetracheck::check(cloud.vertices, cloud.tetras, o), "");
    EXPECT_TRUE(messages.silent()) << messages.texts().front() << " and " << messages.texts().size() - 1 << " more";
}

TEST(Tetrahedralize, OffsetCoordinatesGiveTheSameTetrahedralisation) {
    // A cloud at a map offset triangulates as the same cloud at the origin.
    auto shapes = [](double ox, double oy, double oz) {
        TetraCloud cloud;
        std::mt19937_64 rng(9);
        std::uniform_real_distribution<double> u(0.0, 100.0);
        for (int i = 0; i < 500; ++i) {
            const double x = u(rng), y = u(rng), z = u(rng);
            cloud.add(ox + x, oy + y, oz + z)->labelId = i;
        }
        EXPECT_TRUE(ttTetrahedralizePoints(&cloud.vertices, &cloud.tetras));
        EXPECT_EQ(tetracheck::check(cloud.vertices, cloud.tetras), "");
        std::set<std::vector<int>> result;
        for (const Tetra* t = cloud.tetras.first; t; t = t->next) {
            std::vector<int> ids;
            for (const TinVertex* v : t->vertices) ids.push_back(v->labelId);
            std::sort(ids.begin(), ids.end());
            result.insert(ids);
        }
        return result;
    };
    EXPECT_EQ(shapes(0, 0, 0), shapes(500000.0, 4000000.0, 250.0));
}

// ---- Degenerate sets -----------------------------------------------------

TEST(Tetrahedralize, CubeCornersAndLatticesFillTheirBox) {
    // Cospherical points: every tetrahedron of a cube's corners shares one
    // sphere; a lattice is cospherical cube by cube.
    struct Case {
        int n;
        double step;
    };
    for (const TetraDriverCase& d : kTetraDrivers)
        for (const Case c : {Case{2, 1.0}, Case{3, 0.5}, Case{10, 1.0}, Case{6, 1e-3}}) {
            MessageRecorder messages;
            TetraCloud cloud;
            cloud.addLattice(c.n, c.step);
            ASSERT_TRUE(d.run(&cloud.vertices, &cloud.tetras));
            tetracheck::Options o;
            o.sphereTolerance = ttSphereTolerance;
            o.inputCount = c.n * c.n * c.n;
            o.duplicates = 0;
            EXPECT_EQ(tetracheck::check(cloud.vertices, cloud.tetras, o), "") << d.name << " lattice " << c.n;
            const double side = (c.n - 1) * c.step;
            EXPECT_NEAR(static_cast<double>(tetracheck::totalVolume(cloud.tetras)), side * side * side,
                        1e-9 * side * side * side)
                << d.name << " lattice " << c.n;
            EXPECT_TRUE(messages.silent()) << d.name << " lattice " << c.n << ": " << messages.texts().front();
        }
}

TEST(Tetrahedralize, PointsOnASphereAreDelaunay) {
    TetraCloud cloud;
    std::mt19937_64 rng(11);
    std::normal_distribution<double> g;
    for (int i = 0; i < 300; ++i) {
        double x = g(rng), y = g(rng), z = g(rng);
        const double r = std::sqrt(x * x + y * y + z * z);
        cloud.add(x / r, y / r, z / r);
    }
    cloud.add(0, 0, 0);
    MessageRecorder messages;
    ASSERT_TRUE(ttTetrahedralizePoints(&cloud.vertices, &cloud.tetras));
    tetracheck::Options o;
    o.sphereTolerance = ttSphereTolerance;
    EXPECT_EQ(tetracheck::check(cloud.vertices, cloud.tetras, o), "");
}

TEST(Tetrahedralize, DegenerateButSolidSetsAreValid) {
    // Many points in common planes and lines, but spanning a solid: every
    // point ends in a tetrahedron and the result is Delaunay within the
    // sphere tolerance.
    struct Case {
        const char* name;
        void (*fill)(TetraCloud*);
    };
    const Case cases[] = {
        {"points on the faces of a cube",
         [](TetraCloud* c) {
             std::mt19937_64 rng(31);
             std::uniform_real_distribution<double> u(0.0, 1.0);
             for (int f = 0; f < 6; ++f)
                 for (int i = 0; i < 60; ++i) {
                     double p[3] = {u(rng), u(rng), u(rng)};
                     p[f / 2] = (f % 2) ? 1.0 : 0.0;
                     c->add(p[0], p[1], p[2]);
                 }
         }},
        {"two parallel planar grids",
         [](TetraCloud* c) {
             for (int i = 0; i < 8; ++i)
                 for (int j = 0; j < 8; ++j) {
                     c->add(i, j, 0.0);
                     c->add(i + 0.5, j + 0.5, 3.0);
                 }
         }},
        {"lines through a box",
         [](TetraCloud* c) {
             for (int i = 0; i <= 20; ++i) {
                 const double t = i / 20.0;
                 c->add(t, 0, 0);
                 c->add(0, t, 1);
                 c->add(1, 1, t);
                 c->add(t, t, t);
             }
         }},
        {"lattice with its points repeated",
         [](TetraCloud* c) {
             c->addLattice(4);
             c->addLattice(4);
         }},
    };
    for (const Case& c : cases)
        for (const TetraDriverCase& d : kTetraDrivers) {
            MessageRecorder messages;
            TetraCloud cloud;
            c.fill(&cloud);
            ASSERT_TRUE(d.run(&cloud.vertices, &cloud.tetras)) << c.name;
            tetracheck::Options o;
            o.sphereTolerance = ttSphereTolerance;
            EXPECT_EQ(tetracheck::check(cloud.vertices, cloud.tetras, o), "") << c.name << ", " << d.name;
            EXPECT_TRUE(messages.silent()) << c.name << ", " << d.name << ": " << messages.texts().front();
        }
}

TEST(Tetrahedralize, CollinearLeadingPointsGiveTheCoplanarWarning) {
    // The first three of the reordered list are never replaced: when they
    // lie on one line no first tetrahedron exists even for a solid set.
    MessageRecorder messages;
    TetraCloud line;
    line.add(5, 1, 1);  // last made, so fourth in the list
    line.add(2, 2, 2);
    line.add(1, 1, 1);
    line.add(0, 0, 0);  // first in the list
    EXPECT_FALSE(ttiMakeInitialTetra(&line.vertices, &line.tetras));
    EXPECT_EQ(line.tetras.count, 0);
    EXPECT_TRUE(messages.said(mkWarning,
                              "Error: 3D scatter points ill-defined. (All 3D scatter points are co-planar)"));
}

TEST(Tetrahedralize, FlatSetsFailWithTheCoplanarWarning) {
    const std::string message = "Error: 3D scatter points ill-defined. (All 3D scatter points are co-planar)";
    struct Case {
        const char* name;
        std::vector<std::array<double, 3>> points;
    };
    const Case cases[] = {
        {"none", {}},
        {"three", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        {"plane", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5, 0.3, 0}, {0.2, 0.9, 0}}},
        {"tilted plane", {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 2}, {0.5, 0.5, 1}}},
        {"line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}},
        {"one point repeated", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}},
    };
    for (const Case& c : cases)
        for (const TetraDriverCase& d : kTetraDrivers) {
            MessageRecorder messages;
            TetraCloud cloud;
            for (const auto& p : c.points) cloud.add(p[0], p[1], p[2]);
            EXPECT_FALSE(d.run(&cloud.vertices, &cloud.tetras)) << c.name;
            EXPECT_EQ(cloud.tetras.count, 0) << c.name;
            EXPECT_EQ(cloud.tetras.first, nullptr) << c.name;
            EXPECT_TRUE(messages.said(mkWarning, message)) << c.name;
            EXPECT_EQ(cloud.vertices.count, static_cast<int>(c.points.size())) << c.name;
        }
}

TEST(Tetrahedralize, DuplicatesLeaveTheListQuietly) {
    for (const TetraDriverCase& d : kTetraDrivers) {
        MessageRecorder messages;
        TetraCloud cloud;
        cloud.addRandom(300, 21, 10.0);
        std::vector<TinVertex*> originals;
        for (TinVertex* v = cloud.vertices.first; v; v = v->next) originals.push_back(v);
        // Exact copies and copies within the plane tolerance (1e-10 of the
        // diagonal) of ten points, and every corner of the box once more.
        for (int i = 0; i < 10; ++i) {
            const TinVertex* v = originals[static_cast<std::size_t>(i * 7)];
            cloud.add(v->x, v->y, v->z);
            cloud.add(v->x + 1e-11, v->y - 1e-11, v->z);
        }
        ASSERT_TRUE(d.run(&cloud.vertices, &cloud.tetras));
        tetracheck::Options o;
        o.sphereTolerance = ttSphereTolerance;
        o.inputCount = 320;
        o.duplicates = 20;
        EXPECT_EQ(tetracheck::check(cloud.vertices, cloud.tetras, o), "") << d.name;
        EXPECT_EQ(cloud.vertices.count, 300) << d.name;
        EXPECT_TRUE(messages.silent()) << d.name;
    }
}

TEST(Tetrahedralize, ExtremePointsGoFirst) {
    // The vertices nearest the eight corners of the box lead the list, the
    // last-listed corner first; a vertex nearest two corners moves once.
    TetraCloud cloud;
    cloud.add(0.5, 0.5, 0.5);
    TinVertex* c000 = cloud.add(0, 0, 0);
    TinVertex* c001 = cloud.add(0, 0, 1);
    TinVertex* c100 = cloud.add(1, 0, 0);
    TinVertex* c111 = cloud.add(1, 1, 1);
    TinVertex* c010 = cloud.add(0, 1, 0);
    TinVertex* c110 = cloud.add(1, 1, 0.45);  // nearest (xmax, ymax, zmin) only
    TinVertex* c011 = cloud.add(0, 1, 1);
    // Nearest both (xmax, ymin, zmax) and nothing else listed before it
    // but also the best for no other corner: moved last, so first.
    TinVertex* c101 = cloud.add(1, 0, 1);
    cloud.add(0.4, 0.6, 0.5);
    ttiOrderCornerVertices(&cloud.vertices);
    std::vector<TinVertex*> order;
    for (TinVertex* v = cloud.vertices.first; v; v = v->next) order.push_back(v);
    ASSERT_EQ(order.size(), 10u);
    EXPECT_EQ(cloud.vertices.count, 10);
    const std::vector<TinVertex*> expected = {c101, c011, c110, c010, c111, c100, c001, c000};
    EXPECT_EQ(std::vector<TinVertex*>(order.begin(), order.begin() + 8), expected);

    // One vertex nearest two corners is moved once: the list keeps its size
    // and that vertex appears once.
    TetraCloud two;
    two.add(0, 0, 0);
    TinVertex* shared = two.add(1, 0, 0.5);
    two.add(0, 1, 1);
    two.add(0.3, 0.4, 0.2);
    ttiOrderCornerVertices(&two.vertices);
    int seen = 0, count = 0;
    for (TinVertex* v = two.vertices.first; v; v = v->next, ++count) seen += v == shared;
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(two.vertices.count, 4);
}

TEST(Tetrahedralize, InsertionOrderDoesNotChangeTheTetrahedra) {
    // Cospherical and coplanar sets have many Delaunay tetrahedralisations;
    // the tie rule must pick the same one whichever order the list gives
    // and whichever driver runs, or a tessellation would change with the
    // order of its nodes.
    using Points = std::vector<std::array<double, 3>>;
    struct Case {
        const char* name;
        Points points;
    };
    std::vector<Case> cases;
    {
        Points lattice;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                for (int k = 0; k < 5; ++k) lattice.push_back({i * 1.0, j * 1.0, k * 1.0});
        cases.push_back({"lattice", lattice});
    }
    {
        // Every integer point on the sphere of radius^2 50, and its centre.
        Points sphere{{0, 0, 0}};
        for (int x = -7; x <= 7; ++x)
            for (int y = -7; y <= 7; ++y)
                for (int z = -7; z <= 7; ++z)
                    if (x * x + y * y + z * z == 50) sphere.push_back({double(x), double(y), double(z)});
        cases.push_back({"integer points on a sphere", sphere});
    }
    {
        Points planes;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) {
                planes.push_back({double(i), double(j), 0.0});
                planes.push_back({double(i), double(j), 2.0});
            }
        cases.push_back({"two square grids one above the other", planes});
    }
    {
        Points mixed;
        std::mt19937_64 rng(17);
        std::uniform_real_distribution<double> u(0.0, 4.0);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                for (int k = 0; k < 4; ++k) mixed.push_back({double(i), double(j), double(k)});
        for (int i = 0; i < 150; ++i) mixed.push_back({u(rng), u(rng), u(rng)});
        cases.push_back({"random points inside a lattice", mixed});
    }
    using Result = std::set<std::array<int, 4>>;
    auto tetrahedra = [](const Points& points, const std::vector<int>& order, TetraDriver driver, Result* out) {
        TetraCloud cloud;
        for (const int i : order) cloud.add(points[std::size_t(i)][0], points[std::size_t(i)][1], points[std::size_t(i)][2])->labelId = i;
        if (!driver(&cloud.vertices, &cloud.tetras)) return false;
        if (!tetracheck::check(cloud.vertices, cloud.tetras).empty()) return false;
        for (const Tetra* t = cloud.tetras.first; t; t = t->next) {
            std::array<int, 4> ids{};
            for (int k = 0; k < 4; ++k) ids[std::size_t(k)] = t->vertices[k]->labelId;
            std::sort(ids.begin(), ids.end());
            out->insert(ids);
        }
        return true;
    };
    for (const Case& c : cases) {
        std::vector<int> made(c.points.size());
        for (std::size_t i = 0; i < made.size(); ++i) made[i] = int(i);
        std::vector<int> reversed(made.rbegin(), made.rend());
        std::vector<int> shuffled = made;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937_64(5));
        MessageRecorder messages;
        Result reference;
        ASSERT_TRUE(tetrahedra(c.points, made, ttTesselateVertices, &reference)) << c.name;
        ASSERT_FALSE(reference.empty()) << c.name;
        for (const TetraDriverCase& d : kTetraDrivers)
            for (const auto* order : {&made, &reversed, &shuffled}) {
                Result other;
                ASSERT_TRUE(tetrahedra(c.points, *order, d.run, &other)) << c.name << ", " << d.name;
                EXPECT_EQ(other, reference) << c.name << ", " << d.name;
            }
        EXPECT_TRUE(messages.silent()) << c.name;
    }
}

TEST(Tetrahedralize, OfRepeatedPointsTheOneListedFirstStays) {
    for (const TetraDriverCase& d : kTetraDrivers) {
        TetraCloud cloud;
        cloud.addRandom(200, 8, 10.0);
        std::vector<TinVertex*> originals;
        for (TinVertex* v = cloud.vertices.first; v; v = v->next) originals.push_back(v);
        std::vector<TinVertex*> copies;
        for (int i = 0; i < 20; ++i) {
            const TinVertex* v = originals[std::size_t(i * 9)];
            copies.push_back(cloud.add(v->x, v->y, v->z));
        }
        // New vertices go to the head of the list, so the copies are listed
        // before their originals; the place each one holds decides.
        std::map<const TinVertex*, int> place;
        int at = 0;
        for (const TinVertex* v = cloud.vertices.first; v; v = v->next) place[v] = at++;
        ASSERT_TRUE(d.run(&cloud.vertices, &cloud.tetras)) << d.name;
        std::set<const TinVertex*> left;
        for (const TinVertex* v = cloud.vertices.first; v; v = v->next) left.insert(v);
        for (int i = 0; i < 20; ++i) {
            const TinVertex* original = originals[std::size_t(i * 9)];
            const TinVertex* copy = copies[std::size_t(i)];
            const TinVertex* first = place[copy] < place[original] ? copy : original;
            const TinVertex* second = first == copy ? original : copy;
            EXPECT_EQ(left.count(first), 1u) << d.name;
            EXPECT_EQ(left.count(second), 0u) << d.name;
        }
        EXPECT_EQ(cloud.vertices.count, 200) << d.name;
    }
}

// ---- Records and index algebra --------------------------------------------

class OneTetra : public ::testing::Test {
protected:
    OneTetra() {
        v0 = cloud.add(0, 0, 0);
        v1 = cloud.add(1, 0, 0);
        v2 = cloud.add(0, 1, 0);
        v3 = cloud.add(0, 0, 1);
        v4 = cloud.add(1, 1, 1);
        taNewTetra(&cloud.tetras, &t);
        set(t, v0, v1, v2, v3);
    }
    static void set(Tetra* x, TinVertex* a, TinVertex* b, TinVertex* c, TinVertex* d) {
        x->vertices[0] = a;
        x->vertices[1] = b;
        x->vertices[2] = c;
        x->vertices[3] = d;
        taLinkTetraToVertices(x);
        taLinkTetraNeighbors(x);
    }
    TetraCloud cloud;
    TinVertex *v0, *v1, *v2, *v3, *v4;
    Tetra* t = nullptr;
};

TEST_F(OneTetra, FaceFromVerticesAcceptsRotationsOnly) {
    MessageRecorder messages;
    EXPECT_EQ(taGetFaceFromVertices(t, v1, v3, v2), 0);
    EXPECT_EQ(taGetFaceFromVertices(t, v3, v2, v1), 0);
    EXPECT_EQ(taGetFaceFromVertices(t, v2, v1, v3), 0);
    EXPECT_TRUE(messages.silent());
    const struct {
        int face;
        TinVertex *a, *b, *c;
    } faces[] = {{1, v2, v3, v0}, {2, v3, v1, v0}, {3, v0, v1, v2}};
    for (const auto& f : faces) EXPECT_EQ(taGetFaceFromVertices(t, f.a, f.b, f.c), f.face);
    // Asked inside the insertion loops: a miss is the result alone.
    EXPECT_EQ(taGetFaceFromVertices(t, v1, v2, v3), 4);
    EXPECT_TRUE(messages.silent());
}

// A bad pair or a vertex not on the tetrahedron is the answer alone: the
// caller, inside its loop, decides what the miss means.
TEST_F(OneTetra, BadIndexPairsAnswerAMissWithoutAMessage) {
    MessageRecorder messages;
    EXPECT_EQ(taNextCwIndex(2, 2), -1);
    EXPECT_EQ(taNextCcwIndex(0, 5), -1);
    EXPECT_EQ(taNextCwIndexQuiet(2, 2), 0);
    EXPECT_EQ(taTetraIndex(t, v4), 4);
    TinVertex *a = nullptr, *b = nullptr, *c = nullptr;
    EXPECT_FALSE(taGetFaceVertices(t, 4, &a, &b, &c));
    EXPECT_NE(a, nullptr);
    EXPECT_TRUE(taGetFaceVertices(t, 3, &a, &b, &c));
    EXPECT_TRUE(messages.silent());
    // The walk around a hull edge asks for these in its loop: no message.
    EXPECT_EQ(faGetNextFaceAtEdge(t, v0, 0 + 0), 0x7FFFFFFF);
    EXPECT_EQ(faGetNextFaceAtEdge(t, v4, 1), 0x7FFFFFFF);
    EXPECT_EQ(faGetNextFaceAtEdge(t, v0, 5), 0x7FFFFFFF);
    EXPECT_TRUE(messages.silent());
}

TEST_F(OneTetra, NeighboursLinkBothWaysAndDeleteClearsThem) {
    // The second tetrahedron shares face 0 (v1, v3, v2) from the other side.
    Tetra* u;
    taNewTetra(&cloud.tetras, &u);
    EXPECT_EQ(u->id, t->id + 1);
    set(u, v4, v2, v1, v3);
    EXPECT_EQ(t->neighbors[0], u);
    EXPECT_EQ(u->neighbors[0], t);
    EXPECT_EQ(taAdjacentTetraFace(u, t), 0);
    {
        MessageRecorder messages;
        EXPECT_EQ(taAdjacentTetraFace(t, t), 4);  // no neighbour of itself; said by the caller
        EXPECT_EQ(taGetNeighborAroundEdge(t, v4, v1), nullptr);  // v4 is no corner of t
        EXPECT_TRUE(messages.silent());
    }
    // Around the edge v1 v2 one way lies u, the other way the hull.
    EXPECT_EQ(taGetNeighborAroundEdge(t, v2, v1), u);
    EXPECT_EQ(taGetNeighborAroundEdge(t, v1, v2), nullptr);
    EXPECT_EQ(taGetNeighborAroundEdge(u, v1, v2), t);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(t->neighbors[i], nullptr);

    Tetra* dead = u;
    taDeleteTetra(&cloud.tetras, &dead);
    EXPECT_EQ(dead, nullptr);
    EXPECT_EQ(t->neighbors[0], nullptr);
    EXPECT_EQ(cloud.tetras.count, 1);
    EXPECT_EQ(cloud.tetras.first, t);
    for (const TinVertex* v : {v1, v2, v3, v4})
        for (const TetraVertexLink* l = v->tetrahedra; l; l = l->next) EXPECT_NE(l->tetra, u);
    EXPECT_EQ(v4->tetrahedra, nullptr);

    // The record comes back from the free list, cleared, with a new id.
    Tetra* again;
    taNewTetra(&cloud.tetras, &again);
    EXPECT_EQ(again, u);
    EXPECT_EQ(again->mark, INT32_MIN);
    EXPECT_EQ(again->vertices[0], nullptr);
    EXPECT_GT(again->id, t->id + 1);
}

TEST(TetraFlag, CountsUpFromWhereItStood) {
    const std::int32_t a = ttIncrementFlag();
    EXPECT_EQ(ttIncrementFlag(), a + 1);
}

TEST(TetraFlag, PastTheLastNumberEveryMarkIsClearedAndCountingStartsAgain) {
    TetraCloud cloud;
    cloud.addLattice(3);
    ASSERT_TRUE(ttTesselateVertices(&cloud.vertices, &cloud.tetras));
    // Marks the restarted counter is about to hand out, as passes long ago
    // left them: a stale 1 or 2 would pass for a mark of the new passes.
    for (Tetra* t = cloud.tetras.first; t; t = t->next) {
        t->mark = 1;
        for (std::int32_t& m : t->faceMarks) m = 2;
    }
    ttiSetPassCounter(0x7FFFFFFF - 1);
    zuvtest::MessageLog log;
    EXPECT_EQ(ttIncrementFlag(), 0x7FFFFFFF);
    EXPECT_EQ(ttIncrementFlag(), 1);
    EXPECT_TRUE(log.empty());
    for (const Tetra* t = cloud.tetras.first; t; t = t->next) {
        EXPECT_EQ(t->mark, INT32_MIN);
        for (std::int32_t m : t->faceMarks) EXPECT_EQ(m, INT32_MIN);
    }
    // The insertions after the wrap grow their cavities as before it.
    ttiSetPassCounter(0x7FFFFFFF - 1);
    for (const auto& at : {std::array<double, 3>{0.5, 0.5, 0.5}, std::array<double, 3>{1.4, 0.6, 1.3}}) {
        TinVertex* p = cloud.add(at[0], at[1], at[2]);
        Tetra* cursor = cloud.tetras.first;
        int face = -1;
        ASSERT_TRUE(gmWalkToTetraExactly(&cloud.tetras, &cursor, Mpoint3{p->x, p->y, p->z}, &face));
        ASSERT_LT(face, 0);
        ASSERT_TRUE(ttiInsertInteriorPoint(&cursor, p, &cloud.tetras));
    }
    EXPECT_EQ(tetracheck::check(cloud.vertices, cloud.tetras), "");
    EXPECT_TRUE(log.empty());
}

TEST(ExteriorPoint, NoHullFaceSeesThePointFailsWithoutAMessage) {
    TetraCloud cloud;
    cloud.add(0, 0, 0);
    cloud.add(1, 0, 0);
    cloud.add(0, 1, 0);
    cloud.add(0, 0, 1);
    ASSERT_TRUE(ttTesselateVertices(&cloud.vertices, &cloud.tetras));
    // Inside the one tetrahedron: no hull face sees it from outside.
    TinVertex* p = cloud.add(0.1, 0.1, 0.1);
    Tetra* cursor = cloud.tetras.first;
    zuvtest::MessageLog log;
    EXPECT_FALSE(ttInsertExteriorPoint(&cursor, p, false, &cloud.tetras));
    EXPECT_TRUE(log.empty()) << "the caller tells the user";
    EXPECT_EQ(cursor, cloud.tetras.first);
    EXPECT_EQ(cloud.tetras.count, 1);
}

// ---- Insertion pieces ------------------------------------------------------

TEST(ExteriorPoint, SeeingOneFaceGivesOneRecordAndKeepsCopies) {
    TetraCloud cloud;
    TinVertex* origin = cloud.add(0, 0, 0);
    cloud.add(1, 0, 0);
    cloud.add(0, 1, 0);
    cloud.add(0, 0, 1);
    ASSERT_TRUE(ttTesselateVertices(&cloud.vertices, &cloud.tetras));
    ASSERT_EQ(cloud.tetras.count, 1);
    Tetra* t = cloud.tetras.first;
    // Just beyond the slanted face, within the circumsphere: one visible
    // face, and the tetrahedron itself is removed.
    TinVertex* p = cloud.add(0.4, 0.4, 0.4);
    const std::int32_t m = ttIncrementFlag();
    const int f = taTetraIndex(t, origin);  // the slanted face
    ASSERT_LT(f, 4);
    t->faceMarks[f] = m;
    Face* faces = nullptr;
    ASSERT_TRUE(faAddVisibleHullFaces(&faces, p, t, f, m));
    ASSERT_NE(faces, nullptr);
    EXPECT_EQ(faces->next, nullptr);
    EXPECT_EQ(faces->tetra, t);
    faFreeFacelist(&faces);

    Tetra* cursor = cloud.tetras.first;
    taInitTetraList(&faRemovedTetraList);
    ASSERT_TRUE(ttInsertExteriorPoint(&cursor, p, true, &cloud.tetras));
    EXPECT_EQ(faRemovedTetraList.count, 1);
    EXPECT_EQ(cloud.tetras.count, 3);  // the point joined to the three faces through the origin
    taFreeTetraList(&faRemovedTetraList);
    EXPECT_EQ(tetracheck::check(cloud.vertices, cloud.tetras), "");
}

}  // namespace

namespace {

TEST(ExteriorPoint, GrownListHoldsTheCavityBoundaryWithTheTetrahedraBehind) {
    // A point just outside one face of a cube whose circumspheres it
    // enters: the grown list keeps, for every boundary face, the
    // tetrahedron that stays behind it in that tetrahedron's own
    // orientation, or null where the face was a hull face of a removed one.
    TetraCloud cloud;
    cloud.addLattice(3);
    ASSERT_TRUE(ttTesselateVertices(&cloud.vertices, &cloud.tetras));
    TinVertex* p = cloud.add(0.5, 0.5, 2.2);  // inside the top corner cell's sphere
    Tetra* cursor = nullptr;
    std::uint8_t outside = 0;
    gmWalkToTetraContainingPointTol(&cloud.tetras, &cursor, Mpoint3{p->x, p->y, p->z}, ttPlaneTolerance, &outside);
    ASSERT_TRUE(outside);
    int seen = -1;
    const std::int32_t m = ttIncrementFlag();
    for (int i = 0; i < 4 && seen < 0; ++i) {
        if (cursor->neighbors[i]) continue;
        cursor->faceMarks[i] = m;
        TinVertex *a, *b, *c;
        taGetFaceVertices(cursor, i, &a, &b, &c);
        if (!gmPointOnPlaneOrSameSide3DTol(a, b, c, cursor->vertices[i], Mpoint3{p->x, p->y, p->z},
                                           ttPlaneTolerance))
            seen = i;
    }
    ASSERT_GE(seen, 0);
    Face* faces = nullptr;
    ASSERT_TRUE(faAddVisibleHullFaces(&faces, p, cursor, seen, m));
    const int before = cloud.tetras.count;
    ASSERT_TRUE(faAddToFacelist(&faces, p, m, false, &cloud.tetras));
    EXPECT_LT(cloud.tetras.count, before);  // the sphere test removed some

    int records = 0, onHull = 0;
    std::set<const Tetra*> live;
    for (const Tetra* t = cloud.tetras.first; t; t = t->next) live.insert(t);
    for (const Face* f = faces; f; f = f->next, ++records) {
        if (!f->tetra) {
            ++onHull;
            EXPECT_EQ(f->faceIndex, -1);
            continue;
        }
        ASSERT_TRUE(live.count(f->tetra)) << "a record names a removed tetrahedron";
        ASSERT_GE(f->faceIndex, 0);
        ASSERT_LT(f->faceIndex, 4);
        EXPECT_EQ(f->tetra->neighbors[f->faceIndex], nullptr);  // the removed side is open now
        TinVertex *a, *b, *c;
        taGetFaceVertices(f->tetra, f->faceIndex, &a, &b, &c);
        const std::set<TinVertex*> face{a, b, c};
        EXPECT_EQ(face, (std::set<TinVertex*>{f->vertices[0], f->vertices[1], f->vertices[2]}));
    }
    EXPECT_GT(records, 0);
    EXPECT_GT(onHull, 0);
    faFreeFacelist(&faces);
}

}  // namespace

namespace {

// ---- The drivers against one-at-a-time insertion into the records ----------

using LabelledTetrahedra = std::set<std::array<int, 4>>;

LabelledTetrahedra labelledTetrahedra(const TetraList& tetras) {
    LabelledTetrahedra out;
    for (const Tetra* t = tetras.first; t; t = t->next) {
        std::array<int, 4> ids{};
        for (int k = 0; k < 4; ++k) ids[std::size_t(k)] = t->vertices[k]->labelId;
        std::sort(ids.begin(), ids.end());
        out.insert(ids);
    }
    return out;
}

// The tetrahedralisation made point by point through the record-based
// insertion (walk, then the interior or exterior insertion), in list
// order, exact repeats of a corner left out.
bool insertOneByOne(TetraCloud* cloud) {
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (const TinVertex* v = cloud->vertices.first; v; v = v->next) {
        const double c[3] = {v->x, v->y, v->z};
        for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], c[i]), hi[i] = std::max(hi[i], c[i]);
    }
    double g = 0.0;
    for (int i = 0; i < 3; ++i) g += (hi[i] - lo[i]) * (hi[i] - lo[i]);
    ttPlaneTolerance = std::sqrt(g) / 1e10;
    ttSphereTolerance = g / 1e10;
    ttiOrderCornerVertices(&cloud->vertices);
    if (!ttiMakeInitialTetra(&cloud->vertices, &cloud->tetras)) return false;
    std::vector<TinVertex*> pending;
    for (TinVertex* v = cloud->vertices.first; v; v = v->next)
        if (!v->secondMark) pending.push_back(v);
    for (TinVertex* v : pending) {
        Tetra* cursor = cloud->tetras.first;
        // The walk starts afresh each time: it must not matter where.
        int face = -1;
        if (!gmWalkToTetraExactly(&cloud->tetras, &cursor, Mpoint3{v->x, v->y, v->z}, &face)) return false;
        bool repeats = false;
        for (const TinVertex* c : cursor->vertices) repeats |= c->x == v->x && c->y == v->y && c->z == v->z;
        if (repeats) {
            vrDeleteVertex(&cloud->vertices, &v);
            continue;
        }
        const bool done = face < 0 ? ttiInsertInteriorPoint(&cursor, v, &cloud->tetras)
                                   : ttInsertExteriorPoint(&cursor, v, false, &cloud->tetras);
        if (!done) return false;
    }
    return true;
}

TEST(Tetrahedralize, DriversMatchInsertionIntoTheRecords) {
    // The drivers insert in flat arrays with their own exact tests; the
    // records' insertion is a second, independent implementation of the
    // same rule. On sets full of ties they must pick the same tetrahedra.
    using Points = std::vector<std::array<double, 3>>;
    struct Case {
        const char* name;
        Points points;
    };
    std::vector<Case> cases;
    std::mt19937_64 rng(23);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    {
        Points random;
        for (int i = 0; i < 600; ++i) random.push_back({u(rng), u(rng), u(rng)});
        cases.push_back({"random", random});
    }
    {
        Points lattice;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 5; ++j)
                for (int k = 0; k < 3; ++k) lattice.push_back({i * 0.5, j * 0.5, k * 0.5});
        cases.push_back({"lattice", lattice});
    }
    {
        // A square grid in one plane and a single point off it: every
        // tetrahedron reaches the apex, and the grid's squares are
        // cocircular ties within the plane of the hull.
        Points apex;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) apex.push_back({double(i), double(j), 0.0});
        apex.push_back({2.5, 2.5, 3.0});
        cases.push_back({"coplanar grid with one point off", apex});
    }
    {
        // Points inside the grid's plane added after the apex, and points
        // beyond every face of the growing hull.
        Points beyond;
        beyond.push_back({0, 0, 0});
        beyond.push_back({1, 0, 0});
        beyond.push_back({0, 1, 0});
        beyond.push_back({0, 0, 1});
        for (int i = 0; i < 40; ++i) beyond.push_back({u(rng) * 4.0 - 1.5, u(rng) * 4.0 - 1.5, std::floor(u(rng) * 3.0)});
        cases.push_back({"points in three planes and beyond the hull", beyond});
    }
    {
        Points repeated;
        for (int i = 0; i < 200; ++i) repeated.push_back({u(rng), u(rng), u(rng)});
        for (int i = 0; i < 30; ++i) repeated.push_back(repeated[std::size_t(i * 5)]);
        cases.push_back({"repeated points", repeated});
    }
    for (const Case& c : cases) {
        MessageRecorder messages;
        TetraCloud reference;
        TetraCloud driven;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            reference.add(c.points[i][0], c.points[i][1], c.points[i][2])->labelId = int(i);
            driven.add(c.points[i][0], c.points[i][1], c.points[i][2])->labelId = int(i);
        }
        ASSERT_TRUE(insertOneByOne(&reference)) << c.name;
        ASSERT_EQ(ttCheckTetrahedralization(&reference.vertices, &reference.tetras), "") << c.name;
        ASSERT_TRUE(ttTetrahedralizePoints(&driven.vertices, &driven.tetras)) << c.name;
        EXPECT_EQ(labelledTetrahedra(driven.tetras), labelledTetrahedra(reference.tetras)) << c.name;
        EXPECT_TRUE(messages.silent()) << c.name << ": " << messages.texts().front();
    }
}

}  // namespace

namespace {

// Everything a run leaves in the records, by list position and label
// rather than address and id, so that two runs compare: each record's
// corners, neighbours and sphere, and each vertex's chain. Along with it,
// the faults found in the records' own bookkeeping: the list's back links
// and ids (taken in the order made, the newest first), each link's place
// in its chain, and a sphere through the four corners. The picture is a
// run of numbers (spheres by their bits) rather than text: a run of tens of
// thousands of points makes hundreds of thousands of records, and their
// text took most of the test's time under the sanitizers.
struct RecordPicture {
    std::vector<std::uint64_t> words;
    std::string fault;
};

RecordPicture pictureRecords(const TetraCloud& cloud) {
    RecordPicture p;
    auto word = [&](long long n) { p.words.push_back(static_cast<std::uint64_t>(n)); };
    std::unordered_map<const Tetra*, int> position;
    int at = 0;
    const Tetra* previous = nullptr;
    for (const Tetra* t = cloud.tetras.first; t; previous = t, t = t->next) {
        position.emplace(t, at++);
        if (t->prev != previous && p.fault.empty()) p.fault = "a record's prev is not the record before it";
        if (previous && t->id >= previous->id && p.fault.empty()) p.fault = "ids do not fall along the list";
    }
    // Twelve words a record, and a few a vertex.
    p.words.reserve(static_cast<std::size_t>(at) * 14);
    for (const Tetra* t = cloud.tetras.first; t; t = t->next) {
        double r2[4];
        for (int i = 0; i < 4; ++i) {
            const TinVertex* v = t->vertices[i];
            word(v->labelId);
            const Tetra* n = t->neighbors[i];
            word(n ? position.at(n) : -1);
            const double dx = v->x - t->centerX, dy = v->y - t->centerY, dz = v->z - t->centerZ;
            r2[i] = dx * dx + dy * dy + dz * dz;
        }
        for (const double c : {t->centerX, t->centerY, t->centerZ, t->radiusSquared})
            p.words.push_back(std::bit_cast<std::uint64_t>(c));
        for (const double d : r2)
            if (!(std::fabs(d - t->radiusSquared) <= 1e-9 * t->radiusSquared) && p.fault.empty())
                p.fault = "tetrahedron at " + std::to_string(position.at(t)) + " does not hold its circumsphere";
    }
    for (const TinVertex* v = cloud.vertices.first; v; v = v->next) {
        word(v->labelId);
        TetraVertexLink* const* from = &v->tetrahedra;
        const Tetra* newer = nullptr;
        for (const TetraVertexLink* l = v->tetrahedra; l; from = &l->next, l = l->next) {
            const Tetra* t = l->tetra;
            const int k = static_cast<int>(l - t->vertexLinks);
            if ((k < 0 || k > 3 || t->vertices[k] != v || l->at != from) && p.fault.empty())
                p.fault = "vertex " + std::to_string(v->labelId) + "'s chain is broken";
            if (newer && t->id >= newer->id && p.fault.empty())
                p.fault = "vertex " + std::to_string(v->labelId) + "'s chain is not newest first";
            newer = t;
            word(position.at(t));
        }
        // Positions are never negative: the chain's end is plain.
        word(-1);
    }
    return p;
}

}  // namespace

TEST(Tetrahedralize, RecordsComeOutWholeAndAlikeOnAnyNumberOfThreads) {
    // The records are made on every core; they must be what making them
    // one at a time leaves, whatever the thread count, and whatever the
    // pool hands out (recycled records first when a list was freed while
    // another stays).
    using Points = std::vector<std::array<double, 3>>;
    struct Case {
        const char* name;
        Points points;
        bool recycled;  // records freed into the pool before the run
    };
    std::vector<Case> cases;
    std::mt19937_64 rng(31);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    Points random;
    for (int i = 0; i < 40000; ++i) random.push_back({u(rng), u(rng), u(rng)});
    cases.push_back({"random", random, false});
    cases.push_back({"random, records recycled", random, true});
    Points lattice;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
            for (int k = 0; k < 7; ++k) lattice.push_back({double(i), double(j), double(k)});
    cases.push_back({"lattice", lattice, true});
    // The first tetrahedron is Delaunay and outlives the run.
    cases.push_back({"a tetrahedron and a point beyond one face", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 2, 2}}, true});
    for (const Case& c : cases) {
        std::vector<std::uint64_t> reference;
        for (const int threads : {1, 3, 8}) {
            gnSetThreadCount(threads);
            MessageRecorder messages;
            TetraCloud other;
            if (c.recycled) {
                other.addRandom(300, 3);
                ASSERT_TRUE(ttTetrahedralizePoints(&other.vertices, &other.tetras));
            }
            TetraCloud cloud;
            for (std::size_t i = 0; i < c.points.size(); ++i)
                cloud.add(c.points[i][0], c.points[i][1], c.points[i][2])->labelId = int(i);
            if (c.recycled) {
                // Freed while the other list lives: its blocks stay, its
                // records wait on the free list.
                TetraCloud freed;
                freed.addRandom(200, 4);
                ASSERT_TRUE(ttTetrahedralizePoints(&freed.vertices, &freed.tetras));
            }
            ASSERT_TRUE(ttTetrahedralizePoints(&cloud.vertices, &cloud.tetras)) << c.name;
            EXPECT_EQ(ttCheckTetrahedralization(&cloud.vertices, &cloud.tetras), "") << c.name;
            const RecordPicture picture = pictureRecords(cloud);
            EXPECT_EQ(picture.fault, "") << c.name << ", " << threads << " threads";
            if (reference.empty())
                reference = picture.words;
            else
                EXPECT_TRUE(picture.words == reference) << c.name << ", " << threads << " threads";
            EXPECT_TRUE(messages.silent()) << c.name;
        }
    }
    gnSetThreadCount(0);
}

TEST(TetraPool, BatchesTakeWhatOneAtATimeWould) {
    // Recycled records first, the last freed first, then fresh ones across
    // block ends; ids and list places as taNewTetra gives them.
    for (const std::size_t count : {std::size_t{0}, std::size_t{2}, std::size_t{3}, std::size_t{50000}}) {
        TetraList keep, list;
        taInitTetraList(&keep);
        taInitTetraList(&list);
        std::vector<Tetra*> held(10);
        for (Tetra*& t : held) taNewTetra(&keep, &t);
        Tetra* below;
        taNewTetra(&list, &below);
        const std::vector<Tetra*> freed = {held[7], held[5], held[2]};
        for (const int i : {2, 5, 7}) taiRecycleTetra(&keep, &held[std::size_t(i)]);
        TaNewTetras batch;
        ASSERT_TRUE(taNewTetras(&list, count, &batch));
        ASSERT_EQ(batch.count, count);
        std::vector<Tetra*> records;
        for (std::size_t k = 0; k < count; ++k) records.push_back(taBatchTetra(batch, k));
        for (std::size_t k = 0; k < count; ++k) taStartNewTetra(batch, k);
        EXPECT_EQ(list.count, static_cast<std::int32_t>(count) + 1);
        for (std::size_t k = 0; k < count; ++k) {
            if (k < freed.size())
                EXPECT_EQ(records[k], freed[k]) << count << " records, record " << k;
            else
                EXPECT_EQ(std::count(held.begin(), held.end(), records[k]), 0) << count << " records, record " << k;
        }
        std::set<const Tetra*> distinct(records.begin(), records.end());
        EXPECT_EQ(distinct.size(), count);
        // The list runs newest first, ids falling by one, down to the record
        // that was there before.
        std::int32_t id = below->id + static_cast<std::int32_t>(count) + 1;
        const Tetra* previous = nullptr;
        std::size_t k = count;
        for (const Tetra* t = list.first; t; previous = t, t = t->next) {
            --id;
            EXPECT_EQ(t->prev, previous);
            if (k == 0) {
                EXPECT_EQ(t, below);
                break;
            }
            EXPECT_EQ(t, records[--k]);
            EXPECT_EQ(t->id, id);
            EXPECT_EQ(t->mark, INT32_MIN);
            EXPECT_EQ(t->vertices[0], nullptr);
        }
        // A later record continues the ids.
        Tetra* after;
        taNewTetra(&list, &after);
        EXPECT_EQ(after->id, below->id + static_cast<std::int32_t>(count) + 1);
        taFreeTetraList(&list);
        taFreeTetraList(&keep);
    }
}
