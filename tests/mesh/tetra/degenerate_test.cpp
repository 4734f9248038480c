// Near-degenerate point clouds against the exact predicates: both drivers
// must end in a tetrahedralisation that passes the same check the
// tetrahedralisation runs at its end, that is Delaunay by the exact
// in-sphere test across every interior face, whose hull faces leave every
// point on their inner side, and whose tetrahedra add up to the volume the
// hull encloses. And the check itself must find what a broken one gets
// wrong.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/parallel.h"
#include "foundation/predicates.h"
#include "foundation/recorder.h"
#include "data/mesh/tetrageom.h"
#include "data/mesh/tetra.h"
#include "work/mesh/tetra/tetrahedralize.h"
#include "tetra_fixture.h"

namespace {

Mpoint3 P(const TinVertex* v) { return Mpoint3{v->x, v->y, v->z}; }

// Interior faces whose far vertex lies strictly inside the sphere of the
// tetrahedron on the other side.
int notDelaunay(const TetraList& tetras) {
    int count = 0;
    for (const Tetra* t = tetras.first; t; t = t->next)
        for (const Tetra* n : t->neighbors) {
            if (!n) continue;
            for (const TinVertex* v : n->vertices) {
                bool shared = false;
                for (const TinVertex* w : t->vertices) shared = shared || v == w;
                if (!shared && gmPointStrictlyInCircumsphere(t, v)) ++count;
            }
        }
    return count;
}

// Hull faces with a point strictly beyond them (the hull is not convex).
// A point inside the tetrahedra goes no farther past a face's plane than
// some corner of the hull does, so only those corners, and any point left
// in no tetrahedron, are tried: the count is nought exactly when it would
// be over every point, at a fraction of the exact tests.
int pointsBeyondHullFaces(const VertexList& vertices, const TetraList& tetras) {
    std::set<const TinVertex*> inTetrahedra, onHull;
    for (const Tetra* t = tetras.first; t; t = t->next)
        for (int f = 0; f < 4; ++f) {
            inTetrahedra.insert(t->vertices[f]);
            if (!t->neighbors[f])
                for (int k = 0; k < 4; ++k)
                    if (k != f) onHull.insert(t->vertices[k]);
        }
    std::vector<const TinVertex*> tried;
    for (const TinVertex* v = vertices.first; v; v = v->next)
        if (onHull.count(v) || !inTetrahedra.count(v)) tried.push_back(v);
    int count = 0;
    for (const Tetra* t = tetras.first; t; t = t->next)
        for (int f = 0; f < 4; ++f) {
            if (t->neighbors[f]) continue;
            for (const TinVertex* v : tried)
                if (gmTetraFaceSide(t, f, P(v)) < 0) ++count;
        }
    return count;
}

// The volume of the tetrahedra, and the volume the hull faces enclose
// (pyramids from one vertex over every hull face), relative to that vertex
// so that map coordinates keep their digits.
long double volume(const TinVertex* o, const TinVertex* a, const TinVertex* b, const TinVertex* c) {
    const long double ax = a->x - o->x, ay = a->y - o->y, az = a->z - o->z;
    const long double bx = b->x - o->x, by = b->y - o->y, bz = b->z - o->z;
    const long double cx = c->x - o->x, cy = c->y - o->y, cz = c->z - o->z;
    return (ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx)) / 6;
}

long double tetraVolume(const TetraList& tetras) {
    long double sum = 0;
    for (const Tetra* t = tetras.first; t; t = t->next)
        sum += volume(t->vertices[0], t->vertices[1], t->vertices[2], t->vertices[3]);
    return sum;
}

long double hullVolume(const VertexList& vertices, const TetraList& tetras) {
    const TinVertex* o = vertices.first;
    long double sum = 0;
    for (const Tetra* t = tetras.first; t; t = t->next)
        for (int f = 0; f < 4; ++f) {
            if (t->neighbors[f]) continue;
            TinVertex *a, *b, *c;
            taGetFaceVertices(t, f, &a, &b, &c);
            // Seen from outside the face runs clockwise, so the pyramid from
            // a vertex inside has the opposite sign of a positive volume.
            sum -= volume(o, a, b, c);
        }
    return sum;
}

struct Cloud {
    std::string name;
    std::vector<std::array<double, 3>> points;
};

std::vector<std::array<double, 3>> lattice(int n, double step, double ox, double oy, double jitter, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<std::array<double, 3>> p;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                p.push_back({ox + i * step + jitter * step * u(random), oy + j * step + jitter * step * u(random),
                             120.0 + k * step + jitter * step * u(random)});
    return p;
}

std::vector<Cloud> nearDegenerateClouds() {
    std::vector<Cloud> clouds;
    for (const char* jitter : {"0", "1e-12", "1e-9", "1e-6"}) {
        const double j = std::atof(jitter);
        clouds.push_back({std::string("16^3 lattice, jitter ") + jitter, lattice(16, 1.0, 0.0, 0.0, j, 1)});
        clouds.push_back({std::string("millimetre lattice at map coordinates, jitter ") + jitter,
                          lattice(9, 1e-3, 500000.0, 4500000.0, j, 2)});
    }
    {
        // Every integer point of one sphere (radius 9 has 30 and more on
        // each octant), all exactly cospherical, and the centre.
        Cloud c{"cospherical integer points at map coordinates", {}};
        for (int x = -9; x <= 9; ++x)
            for (int y = -9; y <= 9; ++y)
                for (int z = -9; z <= 9; ++z)
                    if (x * x + y * y + z * z == 81) c.points.push_back({500000.0 + x, 4500000.0 + y, 100.0 + z});
        c.points.push_back({500000.0, 4500000.0, 100.0});
        clouds.push_back(c);
    }
    {
        // Collinear runs and coplanar sheets spanning a solid.
        Cloud c{"collinear runs and coplanar sheets", {}};
        for (int i = 0; i <= 40; ++i) {
            const double t = i / 40.0;
            c.points.push_back({t, 0.0, 0.0});
            c.points.push_back({0.0, t, 1.0});
            c.points.push_back({1.0, 1.0, t});
            c.points.push_back({t, t, t});
        }
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) c.points.push_back({i / 7.0, j / 7.0, 0.5});
        clouds.push_back(c);
    }
    return clouds;
}

TEST(TetrahedralizeDegenerate, NearDegenerateCloudsGiveExactDelaunayTetrahedralisations) {
    for (const Cloud& c : nearDegenerateClouds())
        for (const TetraDriverCase& d : kTetraDrivers) {
            SCOPED_TRACE(c.name + ", " + d.name);
            MessageRecorder messages;
            TetraCloud cloud;
            for (const auto& p : c.points) cloud.add(p[0], p[1], p[2]);
            ASSERT_TRUE(d.run(&cloud.vertices, &cloud.tetras));
            EXPECT_TRUE(messages.silent()) << messages.texts().front();
            // Repeated points (where runs meet) leave the list.
            EXPECT_EQ(cloud.vertices.count,
                      static_cast<int>(std::set<std::array<double, 3>>(c.points.begin(), c.points.end()).size()));
            EXPECT_EQ(ttCheckTetrahedralization(&cloud.vertices, &cloud.tetras), "");
            EXPECT_EQ(notDelaunay(cloud.tetras), 0);
            EXPECT_EQ(pointsBeyondHullFaces(cloud.vertices, cloud.tetras), 0);
            const long double hull = hullVolume(cloud.vertices, cloud.tetras);
            EXPECT_GT(hull, 0.0L);
            EXPECT_NEAR(static_cast<double>(tetraVolume(cloud.tetras) / hull), 1.0, 1e-9);
        }
}

// The check the tetrahedralisation ends with finds each kind of defect.
TEST(TetrahedralizeDegenerate, TheCheckNamesWhatIsBroken) {
    struct Broken {
        const char* name;
        void (*spoil)(TetraCloud&);
        const char* says;
    };
    const Broken cases[] = {
        {"a tetrahedron turned over",
         [](TetraCloud& c) {
             Tetra* t = c.tetras.first;
             taUnlinkTetraFromVertices(t);
             std::swap(t->vertices[0], t->vertices[1]);
             taLinkTetraToVertices(t);
         },
         "flat or turned over"},
        {"a neighbour that does not point back",
         [](TetraCloud& c) {
             Tetra* t = c.tetras.first;
             for (Tetra*& n : t->neighbors)
                 if (n) {
                     for (Tetra*& back : n->neighbors)
                         if (back == t) back = nullptr;
                     break;
                 }
         },
         "name"},
        {"a vertex in no tetrahedron",
         [](TetraCloud& c) { c.add(0.5, 0.5, 7.0); },
         "in no tetrahedron"},
        {"a hole in the hull",
         [](TetraCloud& c) {
             for (Tetra* t = c.tetras.first; t; t = t->next)
                 for (Tetra*& n : t->neighbors)
                     if (n) {
                         for (Tetra*& back : n->neighbors)
                             if (back == t) back = nullptr;
                         n = nullptr;
                         return;
                     }
         },
         "hull"},
    };
    {
        TetraCloud cloud;
        cloud.addLattice(3);
        ASSERT_TRUE(ttTetrahedralizePoints(&cloud.vertices, &cloud.tetras));
        EXPECT_EQ(ttCheckTetrahedralization(&cloud.vertices, &cloud.tetras), "");
    }
    for (const Broken& b : cases) {
        TetraCloud cloud;
        cloud.addLattice(3);
        ASSERT_TRUE(ttTetrahedralizePoints(&cloud.vertices, &cloud.tetras));
        b.spoil(cloud);
        const std::string problem = ttCheckTetrahedralization(&cloud.vertices, &cloud.tetras);
        EXPECT_NE(problem.find(b.says), std::string::npos) << b.name << ": " << problem;
    }
}

}  // namespace

namespace {

// The check runs over the list in chunks on every core; whatever the number
// of threads, it names the first broken tetrahedron in list order.
TEST(TetrahedralizeDegenerate, TheCheckNamesTheFirstFaultOnAnyNumberOfThreads) {
    TetraCloud cloud;
    cloud.addRandom(15000, 31);
    ASSERT_TRUE(ttTetrahedralizePoints(&cloud.vertices, &cloud.tetras));
    ASSERT_GT(cloud.tetras.count, 90000);  // several chunks of the check
    std::vector<Tetra*> list;
    for (Tetra* t = cloud.tetras.first; t; t = t->next) list.push_back(t);
    auto turnOver = [](Tetra* t) {
        taUnlinkTetraFromVertices(t);
        std::swap(t->vertices[0], t->vertices[1]);
        taLinkTetraToVertices(t);
    };
    turnOver(list[85000]);
    turnOver(list[40000]);
    // On one thread the list is read in order: the answer every other
    // number of threads must give.
    gnSetThreadCount(1);
    const std::string first = ttCheckTetrahedralization(&cloud.vertices, &cloud.tetras);
    // The earlier of the two, or a neighbour found not to meet it.
    EXPECT_NE(first.find(" " + std::to_string(list[40000]->id) + " "), std::string::npos) << first;
    for (const int threads : {2, 3, 8}) {
        gnSetThreadCount(threads);
        EXPECT_EQ(ttCheckTetrahedralization(&cloud.vertices, &cloud.tetras), first) << threads << " threads";
    }
    // Sound again but for a vertex with no tetrahedron: the chains' check
    // names it on any number of threads too.
    turnOver(list[85000]);
    turnOver(list[40000]);
    const TinVertex* lone = cloud.add(0.5, 0.5, 7.0);
    for (const int threads : {1, 3, 8}) {
        gnSetThreadCount(threads);
        EXPECT_EQ(ttCheckTetrahedralization(&cloud.vertices, &cloud.tetras),
                  "vertex " + std::to_string(lone->id) + " is in no tetrahedron")
            << threads << " threads";
    }
    gnSetThreadCount(0);
}

}  // namespace
