// Relaxation of the 2D mesh: which nodes may move, what a pass does with
// them, the moves that would turn an element over, z from the mesh surface,
// and the faults of hand-made meshes. After every run the mesh must be
// sound and the nodes that may not move be where they were, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "foundation/parallel.h"
#include "foundation/progress.h"
#include "polymesh_fixture.h"
#include "support/message_log.h"
#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/polymesh/relax.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

namespace relax_test {
namespace {

using polymeshtest::element;
using polymeshtest::node;
using polymeshtest::Positions;
using polymeshtest::samePlace;

double plane(double x, double y) { return 2 * x + 3 * y + 1; }

class Relax : public ::testing::Test {
protected:
    void SetUp() override {
        myConnectMeshGeneration();
        polymeshtest::clearMesh();
        mdRelaxSettings = RelaxSettings{};
        mesh2DOptions = Mesh2DEditOptions{};
        meshing_ = myMeshingSettings;
    }
    void TearDown() override {
        polymeshtest::clearMesh();
        mdRelaxSettings = RelaxSettings{};
        mesh2DOptions = Mesh2DEditOptions{};
        myMeshingSettings = meshing_;
    }
    // The command's steps without its drawing: the flags, the passes, the
    // border loops freed. Returns the count of movable nodes.
    static int relax(bool selectedOnly = false) {
        const int movable = mdiMarkMovableNodes(selectedOnly, mdRelaxSettings.preserveMaterialBoundary != 0);
        if (mdiRelaxCoordinatesFinite()) mdiRelaxNodes(mdRelaxSettings.interpolateZ, 0);
        myiFreePolystructs();
        return movable;
    }
    // Every node the flags kept still is where it was; the count of nodes
    // that moved.
    static int checkStillAndCountMoved(const Positions& before) {
        int moved = 0;
        for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
            const bool same = samePlace(before.at(n), n);
            if (!n->relax && !n->midside) {
                EXPECT_TRUE(same) << "node " << n->id << " may not move";
            }
            if (!same && !n->midside) ++moved;
        }
        return moved;
    }
    static void expectSound() {
        EXPECT_EQ(polymeshtest::meshFaults(), "");
        bool triangles = true;
        for (const Element* e = me2DMesh.elements.first; e; e = e->next)
            triangles = triangles && (e->nodeCount == 3 || e->nodeCount == 6);
        if (triangles) {
            EXPECT_EQ(mdCheckTriangulation(&me2DMesh.nodes, &me2DMesh.elements, {}), "");
        }
    }
    MeshingSettings meshing_;
};

TEST_F(Relax, WhichNodesMove) {
    static Material sand{}, clay{};
    struct Case {
        const char* what;
        int iterations = 3;
        bool lock = false;
        bool selectLeftHalf = false;
        bool twoMaterials = false;
        bool preserve = true;
        int kind = 3;  // element kind of the square
        int cells = 8;
        bool strip = false;
        // What must hold of the moved nodes.
        bool someMove = true;
    };
    std::vector<Case> cases;
    auto add = [&](Case c) { cases.push_back(c); };
    add({.what = "three passes over triangles"});
    add({.what = "quadrilaterals", .kind = 4});
    add({.what = "quadratic triangles, their midside nodes on their edges", .kind = 6, .cells = 6});
    add({.what = "an iteration count of 0", .iterations = 0, .someMove = false});
    add({.what = "a negative iteration count", .iterations = -2, .someMove = false});
    add({.what = "Lock All Nodes", .lock = true, .someMove = false});
    add({.what = "every element on the boundary", .strip = true, .someMove = false});
    add({.what = "only nodes whose elements are all selected", .selectLeftHalf = true});
    add({.what = "a material boundary preserved", .twoMaterials = true});
    add({.what = "a material boundary not preserved", .twoMaterials = true, .preserve = false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        polymeshtest::clearMesh();
        if (c.strip) {
            std::vector<MeshNode*> low, high;
            for (int i = 0; i <= 6; ++i) low.push_back(node(i, 0)), high.push_back(node(i + 0.3, 1));
            for (int i = 0; i < 6; ++i) {
                element({low[i], low[i + 1], high[i + 1]});
                element({low[i], high[i + 1], high[i]});
            }
        } else {
            polymeshtest::squareMesh(c.cells, 80.0, 0.3, 7, c.kind == 4);
        }
        if (c.kind == 6) {
            ASSERT_TRUE(polymeshtest::makeQuadratic());
        }
        for (Element* e = me2DMesh.elements.first; e; e = e->next) {
            if (c.selectLeftHalf) e->selected = e->centroidX < 40.0;
            if (c.twoMaterials) e->material = e->centroidX < 40.0 ? &sand : &clay;
        }
        // Centroids out of date: every run recomputes them all.
        for (Element* e = me2DMesh.elements.first; e; e = e->next) e->centroidX += 1.0;
        mesh2DOptions.lockNodes = c.lock;
        mdRelaxSettings.iterations = c.iterations;
        mdRelaxSettings.preserveMaterialBoundary = c.preserve;
        // The flags follow the rule before the passes change the elements
        // (their swaps may reach across the set's edge).
        mdiMarkMovableNodes(c.selectLeftHalf, c.preserve);
        for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
            if (!n->relax) continue;
            EXPECT_FALSE(n->midside);
            EXPECT_FALSE(meIsBoundaryNode(n));
            const Material* m = n->elementLinks->element->material;
            for (const ElementLink* l = n->elementLinks; l; l = l->next) {
                if (c.selectLeftHalf) {
                    EXPECT_TRUE(l->element->selected);
                }
                if (c.twoMaterials && c.preserve) {
                    EXPECT_EQ(l->element->material, m);
                }
            }
        }
        const Positions before = polymeshtest::positions();
        zuvtest::MessageLog log;
        const int movable = relax(c.selectLeftHalf);
        const int moved = checkStillAndCountMoved(before);
        EXPECT_TRUE(log.empty()) << log.texts().front();
        EXPECT_EQ(moved > 0, c.someMove);
        EXPECT_LE(moved, movable);
        expectSound();
        if (c.twoMaterials && !c.preserve) {
            // Nodes on the line between the materials moved too.
            int mixedMoved = 0;
            for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
                bool mixed = false;
                for (const ElementLink* l = n->elementLinks; l; l = l->next)
                    mixed = mixed || l->element->material != n->elementLinks->element->material;
                if (mixed && !samePlace(before.at(n), n)) ++mixedMoved;
            }
            EXPECT_GT(mixedMoved, 0);
        }
    }
}

// Nodes of a jittered square relax towards a regular spacing: the spread of
// the element areas shrinks.
TEST_F(Relax, PassesEvenTheElements) {
    polymeshtest::squareMesh(10, 100.0, 0.35, 3);
    auto spread = [] {
        double lo = 1e300, hi = 0;
        for (Element* e = me2DMesh.elements.first; e; e = e->next) {
            lo = std::min(lo, elComputeElementArea(e));
            hi = std::max(hi, elComputeElementArea(e));
        }
        return hi / lo;
    };
    const double before = spread();
    relax();
    expectSound();
    EXPECT_LT(spread(), before / 2);
}

// The sizes are taken on other cores ahead of the nodes; the nodes move
// the same on one thread as on many. Refine hexagons make the size vary
// across the mesh.
TEST_F(Relax, TheSameMeshOnOneThreadAsOnMany) {
    std::vector<std::vector<std::uint64_t>> runs;
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        polymeshtest::clearMesh();
        polymeshtest::squareMesh(20, 200.0, 0.35, 7);
        polymeshtest::addLoop({{0, 0, 0}, {200, 0, 0}, {200, 200, 0}, {0, 200, 0}});
        polymeshtest::addRefineHexagon(60, 70, 3.0);
        polymeshtest::addRefineHexagon(150, 120, 12.0);
        myiComputePointSizes();
        mdRelaxSettings.iterations = 4;
        gnSetThreadCount(threads);
        relax();
        gnSetThreadCount(0);
        expectSound();
        runs.push_back(polymeshtest::meshBits());
    }
    EXPECT_TRUE(runs[0] == runs[1]) << "the relaxed mesh differs between one and four threads";
}

// A fan whose area-weighted centroid lies beyond the reach of its reflex
// corners: the node stops at half the move or less, on the way to it.
TEST_F(Relax, AMoveThatWouldTurnAnElementOverIsHalvedBack) {
    struct Case {
        const char* what;
        std::vector<std::array<double, 2>> ring;
        std::array<double, 2> centre;
        bool interpolate;
        bool moves;  // false: the new place is outside the mesh, which z cannot be read from
    };
    const Case cases[] = {
        {"a notched slab",
         {{-20, -1}, {3, -1}, {3, 6}, {1.2, 6}, {1, 1.2}, {0.8, 6}, {-20, 6}},
         {1, 0},
         false,
         true},
        {"a notched slab, z from the surface",
         {{-20, -1}, {3, -1}, {3, 6}, {1.2, 6}, {1, 1.2}, {0.8, 6}, {-20, 6}},
         {1, 0},
         true,
         true},
        {"an L", {{-1, -1}, {20, -1}, {20, 1}, {1, 1}, {1, 20}, {-1, 20}}, {0, 0}, false, true},
        {"an L, z from the surface outside it", {{-1, -1}, {20, -1}, {20, 1}, {1, 1}, {1, 20}, {-1, 20}}, {0, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        polymeshtest::clearMesh();
        MeshNode* p = node(c.centre[0], c.centre[1], plane(c.centre[0], c.centre[1]));
        std::vector<MeshNode*> ring;
        for (const auto& r : c.ring) ring.push_back(node(r[0], r[1], plane(r[0], r[1])));
        for (std::size_t i = 0; i < ring.size(); ++i) element({p, ring[i], ring[(i + 1) % ring.size()]});
        // Where one unchecked step would take it.
        mdBorderComputed = 0;
        Mpoint3 target{};
        ASSERT_TRUE(mdiRelocatePoint(p, &target));
        bool turnsOver = false;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const MeshNode* a = ring[i];
            const MeshNode* b = ring[(i + 1) % ring.size()];
            if ((a->x - target.x) * (b->y - target.y) - (a->y - target.y) * (b->x - target.x) <= 0) turnsOver = true;
        }
        ASSERT_TRUE(turnsOver);
        mdRelaxSettings.iterations = 1;
        mdRelaxSettings.interpolateZ = c.interpolate;
        const Positions before = polymeshtest::positions();
        relax();
        expectSound();
        checkStillAndCountMoved(before);
        const double dx = p->x - c.centre[0], dy = p->y - c.centre[1];
        const double tx = target.x - c.centre[0], ty = target.y - c.centre[1];
        if (!c.moves) {
            EXPECT_TRUE(samePlace(before.at(p), p));
            continue;
        }
        const double t = (dx * tx + dy * ty) / (tx * tx + ty * ty);
        EXPECT_GT(t, 0.0);
        EXPECT_LE(t, 0.5);
        EXPECT_NEAR(dx * ty - dy * tx, 0.0, 1e-9 * (tx * tx + ty * ty)) << "off the way to the new place";
        EXPECT_NEAR(p->z, c.interpolate ? plane(p->x, p->y) : before.at(p)[2], 1e-9);
    }
}

// With Interpolate Z each moved node takes the surface's z where it ends.
TEST_F(Relax, ZFromTheSurface) {
    polymeshtest::squareMesh(8, 80.0, 0.3, 11);
    // A bumped surface: the planes of its triangles differ.
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) n->z = std::sin(n->x / 9) * std::cos(n->y / 7) * 10;
    me2DMesh.nodes.elevationStale = 0;
    mdRelaxSettings.iterations = 1;
    mdRelaxSettings.interpolateZ = 1;
    // The surface as it was, kept apart to read z from.
    const Positions before = polymeshtest::positions();
    std::vector<std::array<Mpoint3, 3>> surface;
    for (const Element* e = me2DMesh.elements.first; e; e = e->next)
        surface.push_back({Mpoint3{e->nodes[0]->x, e->nodes[0]->y, e->nodes[0]->z},
                           Mpoint3{e->nodes[1]->x, e->nodes[1]->y, e->nodes[1]->z},
                           Mpoint3{e->nodes[2]->x, e->nodes[2]->y, e->nodes[2]->z}});
    // Relaxing one node at a time against the surface of the moment is
    // what the passes do; with a single movable node the surface is the old one.
    MeshNode* only = nullptr;
    for (MeshNode* n = me2DMesh.nodes.first; n && !only; n = n->next)
        if (std::fabs(n->x - 40) < 8 && std::fabs(n->y - 40) < 8) only = n;
    ASSERT_NE(only, nullptr);
    mdiMarkMovableNodes(false, true);
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) n->relax = n == only;
    mdiRelaxNodes(1, 0);
    myiFreePolystructs();
    ASSERT_FALSE(samePlace(before.at(only), only));
    double z = std::numeric_limits<double>::quiet_NaN();
    for (const auto& t : surface) {
        const double d = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
        const double a = ((t[1].x - only->x) * (t[2].y - only->y) - (t[2].x - only->x) * (t[1].y - only->y)) / d;
        const double b = ((t[2].x - only->x) * (t[0].y - only->y) - (t[0].x - only->x) * (t[2].y - only->y)) / d;
        if (a >= 0 && b >= 0 && a + b <= 1) z = a * t[0].z + b * t[1].z + (1 - a - b) * t[2].z;
    }
    EXPECT_NEAR(only->z, z, 1e-9);
    EXPECT_EQ(me2DMesh.nodes.elevationStale, 1) << "the elevation data set follows the new z";
    expectSound();
}

// Escape in the progress bar ends the passes after the node being moved;
// the centroids are still brought up to date.
TEST_F(Relax, EscapeEndsThePassesAfterTheCurrentNode) {
    polymeshtest::squareMesh(20, 200.0, 0.3, 13);  // 361 movable nodes, 1,083 moves in three passes
    static int modes[3];
    modes[0] = modes[1] = modes[2] = 0;
    const GnWorkHooks saved = gnWorkHooks;
    gnWorkHooks.progress = [](double, const char*, int mode) -> unsigned char {
        ++modes[mode];
        return mode == 1 ? 0 : 1;
    };
    for (Element* e = me2DMesh.elements.first; e; e = e->next) e->centroidY -= 1.0;
    const Positions before = polymeshtest::positions();
    mdiMarkMovableNodes(false, true);
    mdiRelaxNodes(0, 0, true);
    myiFreePolystructs();
    gnWorkHooks = saved;
    // The bar first moves at 1 %: after the eleventh node.
    EXPECT_EQ(checkStillAndCountMoved(before), 11);
    EXPECT_EQ(modes[0], 1);
    EXPECT_EQ(modes[1], 1);
    expectSound();
}

// A node in 120 elements is relaxed like any other, without a message.
TEST_F(Relax, ANodeOfManyElements) {
    MeshNode* centre = node(3.0, -2.0);
    std::vector<MeshNode*> ring;
    for (int k = 0; k < 120; ++k) ring.push_back(node(50 * std::cos(2 * M_PI * k / 120), 50 * std::sin(2 * M_PI * k / 120)));
    for (int k = 0; k < 120; ++k) element({centre, ring[k], ring[(k + 1) % 120]});
    zuvtest::MessageLog log;
    relax();
    EXPECT_TRUE(log.empty());
    EXPECT_LT(std::hypot(centre->x, centre->y), 1.0);
    expectSound();
}

TEST_F(Relax, FaultsOfTheMeshLeaveEveryNodeWhereItWas) {
    struct Case {
        const char* what;
        int bad;  // 0 a coordinate not a number, 1 no point weighs anything, 2 a flat element
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"a coordinate that is not a number", 0, {"Node 25 has a coordinate that is not a number.  The mesh was not relaxed."}},
        {"loops of no size", 1, {}},
        {"an element flat wherever its node goes", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        polymeshtest::clearMesh();
        if (c.bad == 2) {
            // A fan round (0.3, 0.2) whose last two corners lie on one place.
            MeshNode* p = node(0.3, 0.2);
            MeshNode* r[5] = {node(-1, -1), node(1, -1), node(1, 1), node(-1, 1), node(-1, 1)};
            for (int k = 0; k < 5; ++k) element({p, r[k], r[(k + 1) % 5]});
        } else {
            polymeshtest::squareMesh(6, 60.0, 0.3, 5);
        }
        if (c.bad == 0) {
            for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next)
                if (n->id == 25) n->y = std::numeric_limits<double>::quiet_NaN();
        } else if (c.bad == 1) {
            // Loops there already are used as they are: every size 0.
            polymeshtest::addLoop({{30, 30, 0}, {30, 30, 0}, {30, 30, 0}});
            myiComputePointSizes();
        }
        const Positions before = polymeshtest::positions();
        zuvtest::MessageLog log;
        const int movable = relax();
        EXPECT_EQ(movable, c.bad == 2 ? 1 : 25);
        EXPECT_EQ(log.texts(), c.messages);
        for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
            if (c.bad == 0 && n->id == 25) continue;
            EXPECT_TRUE(samePlace(before.at(n), n)) << n->id;
        }
    }
}

}  // namespace
}  // namespace relax_test
