// The modes that refine every 3D element, on jittered plane-faced meshes
// of hexahedra, wedges, pyramids and tetrahedra that share faces.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "foundation/messages.h"
#include "mesh/refine/refine_3d_fixture.h"

namespace modes_all_test {
namespace {

using refine3dtest::Xyz;

// Adds two whole-mesh measurements to the fixture. Both walk the global 3D mesh and change
// nothing, so the tests can call them before or after a mode, also on a mesh left partly refined.
class ModesAll : public refine3dtest::Refine3DFixture {
protected:
    // Checks the match in both directions. Each node slot must have its own link record, compared
    // by address, in that node's list; then the totals must agree, so no list holds a surplus
    // link. For a lone tetrahedron that means 4 slots and 4 links; a link left behind by a removed
    // element would make it 5 and fail.
    static bool linksEqualSlots() {
        long long slots = 0, items = 0;
        for (Element* e = me3DMesh.elements.first; e; e = e->next)
            for (int i = 0; i < e->nodeCount; ++i) {
                ++slots;
                bool found = false;
                for (const ElementLink* l = e->nodes[i]->elementLinks; l && !found; l = l->next) found = l == &e->links[i];
                if (!found) return false;
            }
        for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next)
            for (const ElementLink* l = n->elementLinks; l; l = l->next) ++items;
        return slots == items;
    }
    // Sums signed volumes from the boundary faces of each element, so it needs no split of the
    // element's inside. It still holds where the quadrilateral faces are warped.
    static long double bilinearVolumeSum() {
        using namespace zuvtest;
        long double v = 0;
        for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
            // Signed volume of the tetrahedron from the origin to the corners p, q and r. Over a
            // closed surface the origin's position cancels out. For a unit cube with a corner at
            // the origin, the three faces touching the origin give 0 and the other three 1/3 each,
            // in sum 1.
            auto cone = [e](int p, int q, int r) {
                return ldot(lpoint(e->nodes[p]), lcross(lpoint(e->nodes[q]), lpoint(e->nodes[r]))) / 6;
            };
            // A quadrilateral counts as the mean of its two diagonal splits, which equals the
            // volume under the bilinear face. The result does not depend on which corner comes
            // first, so two elements sharing a warped face agree on it and their shares cancel.
            for (const auto& f : conformity::faces3D(e->nodeCount))
                v += f.size() == 3 ? cone(f[0], f[1], f[2])
                                   : (cone(f[0], f[1], f[2]) + cone(f[0], f[2], f[3]) + cone(f[1], f[2], f[3]) +
                                      cone(f[1], f[3], f[0])) / 2;
        }
        return v;
    }
};

// One row per mode, so that each test runs the same steps on all of them. The tests expect run to
// return 0 on completion and 1 when it stops early; tetrahedraOnly marks the modes that leave
// nothing but tetrahedra.
struct Mode {
    const char* name;
    int (*run)();
    bool tetrahedraOnly;
};
const Mode kModes[] = {{"fine", mriRefineAll3DElementsFine, true},
                       {"retain", mriRefineAll3DElementsFineAndRetainTypes, false},
                       {"coarse", mriRefineAll3DElementsCoarse, true}};

TEST_F(ModesAll, EveryModeKeepsAMixedMeshConforming) {
    for (const Mode& mode : kModes)
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(mode.name) + " seed " + std::to_string(seed));
            // All rounds share one fixture object, so the mesh and the log must be emptied by hand
            // before each.
            clear();
            log_.clear();
            buildMixedMesh(seed);
            // One hexahedron's stored centroid stale: the cut moves with it.
            Element* stale = nullptr;
            for (Element* e = me3DMesh.elements.first; e && !stale; e = e->next)
                if (e->nodeCount == 8) stale = e;
            stale->centroidX += 0.1, stale->centroidY -= 0.07, stale->centroidZ += 0.05;
            const auto was = before();
            const long double volume = totalVolume();
            // Counted before the run, because the mode replaces these elements and the expected
            // totals derive from them.
            const int kinds[4] = {countWithNodes(4), countWithNodes(5), countWithNodes(6), countWithNodes(8)};
            // With a kind absent, its term in the totals below would be 0 and its refinement would
            // go untested.
            for (int count : kinds) ASSERT_GT(count, 0);
            ASSERT_GT(me3DMesh.elements.count, 20);  // with the bar
            ASSERT_EQ(mode.run(), 0);
            EXPECT_TRUE(log_.empty());
            EXPECT_FALSE(mriWorldNodesHashingExists());
            EXPECT_EQ(showRefineProgress, 0);
            EXPECT_TRUE(linksEqualSlots());
            if (mode.tetrahedraOnly) {
                EXPECT_EQ(countWithNodes(4), me3DMesh.elements.count);
            }
            if (mode.run == mriRefineAll3DElementsFine) {
                EXPECT_EQ(me3DMesh.elements.count, 8 * kinds[0] + 16 * kinds[1] + 24 * kinds[2] + 48 * kinds[3]);
            }
            if (mode.run == mriRefineAll3DElementsFineAndRetainTypes) {
                // Hexahedra and wedges each give 8 of their own kind, while a pyramid gives 6
                // pyramids and 4 tetrahedra. One tetrahedron and one pyramid would thus leave 8 +
                // 4 = 12 tetrahedra.
                EXPECT_EQ(countWithNodes(8), 8 * kinds[3]);
                EXPECT_EQ(countWithNodes(6), 8 * kinds[2]);
                EXPECT_EQ(countWithNodes(5), 6 * kinds[1]);
                EXPECT_EQ(countWithNodes(4), 8 * kinds[0] + 4 * kinds[1]);
            }
            noUpdateMaxNodeId(&me3DMesh.nodes);
            elUpdateMaxElementId(&me3DMesh.elements);
            auto options = solid();
            // Sub-hexahedra about an inner point have warped inner faces:
            // their volumes add up over bilinear faces.
            options.keepMeasure = mode.tetrahedraOnly;
            const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, was, options);
            EXPECT_TRUE(report.ok()) << report.text();
            EXPECT_NEAR(static_cast<double>(bilinearVolumeSum()), static_cast<double>(volume), 1e-9);
        }
}

// An element of seven nodes stops the mode with the warning: the elements
// before it are refined, the ones after it are as they were, and the links
// equal the slots.
TEST_F(ModesAll, AnIllFormedElementStopsTheModeWithTheLinksWhole) {
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        clear();
        log_.clear();
        std::vector<MeshNode*> n;
        // Two stacked unit cubes' corners: x alternates fastest, then y, then z. Node 6 is at (0,
        // 1, 1) and node 7 at (1, 1, 1), so a loop around a square runs 4, 5, 7, 6.
        for (int k = 0; k < 12; ++k) n.push_back(node(k % 2, (k / 2) % 2, k / 4));
        // New elements go to the head of the list, so the creation order is the reverse of the
        // walk: the mode meets the lower cube first, then the seven-node element, and never gets
        // to this one.
        Element* after = element({n[4], n[5], n[7], n[6], n[8], n[9], n[11], n[10]});
        Element* odd = element({n[0], n[1], n[2], n[3], n[4], n[5], n[6]});
        element({n[0], n[1], n[3], n[2], n[4], n[5], n[7], n[6]});
        EXPECT_EQ(mode.run(), 1);
        EXPECT_EQ(log_.texts(), std::vector<std::string>{"Ill-formed element with 7 nodes detected!!!  Aborting Process!!!"});
        ASSERT_FALSE(log_.all().empty());
        EXPECT_EQ(log_.all()[0].first, mkWarning);
        int refined = 0, kept = 0;
        for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
            if (e == after || e == odd) {
                ++kept;
                continue;
            }
            ++refined;
            EXPECT_EQ(e->nodeCount, mode.run == mriRefineAll3DElementsFineAndRetainTypes ? 8 : 4);
        }
        EXPECT_EQ(kept, 2);
        EXPECT_EQ(after->nodeCount, 8);
        EXPECT_EQ(odd->nodeCount, 7);
        // The coarse mode has no fixed count here, so its own count stands in and the list of
        // accepted values below is what bounds it.
        const int expected = mode.run == mriRefineAll3DElementsFine                 ? 48
                             : mode.run == mriRefineAll3DElementsFineAndRetainTypes ? 8
                                                                                    : refined;
        EXPECT_EQ(refined, expected);
        EXPECT_TRUE(refined == 5 || refined == 6 || refined == 8 || refined == 12 || refined == 48);
        EXPECT_TRUE(linksEqualSlots());
        EXPECT_FALSE(mriWorldNodesHashingExists());
    }
}

// Out of element records part way: the mode stops and reports, the
// elements it reached first stay refined, the failing one whole, and the
// links equal the slots.
TEST_F(ModesAll, RunningOutOfRecordsStopsTheModeWithTheLinksWhole) {
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        clear();
        log_.clear();
        buildMixedMesh(5);
        // Measured over bilinear faces before and after, so that both sums treat warped inner
        // faces alike.
        const long double volume = bilinearVolumeSum();
        const int before = me3DMesh.elements.count;
        ElementList scratch{};
        failElementCreationAfter(60, &scratch);
        const int result = mode.run();
        // The gate is lifted straight after the run, before the next round has to build its mesh.
        gmiSetAllocationGate(nullptr);
        elFreeElementList(&scratch);
        EXPECT_EQ(result, 1);
        EXPECT_FALSE(log_.empty());
        EXPECT_GT(me3DMesh.elements.count, before);  // some were refined
        EXPECT_FALSE(mriWorldNodesHashingExists());
        EXPECT_EQ(showRefineProgress, 0);
        EXPECT_TRUE(linksEqualSlots());
        EXPECT_NEAR(static_cast<double>(bilinearVolumeSum()), static_cast<double>(volume), 1e-9);
    }
}

TEST_F(ModesAll, CoarseOnTetrahedraOnlyWarnsAndChangesNothing) {
    MeshNode* a = node(0, 0, 0);
    MeshNode* b = node(1, 0, 0);
    MeshNode* c = node(0, 1, 0);
    MeshNode* d = node(0, 0, 1);
    // The two tetrahedra share the face b, c, d, which makes 5 nodes in all.
    Element* first = element({a, b, c, d});
    Element* second = element({b, c, d, node(1, 1, 1)});
    EXPECT_EQ(mriRefineAll3DElementsCoarse(), 0);
    EXPECT_EQ(log_.texts(), std::vector<std::string>{"The current mesh contains no elements that are not tetrahedra.  "
                                                     "The all elements to tetrahedra - Coarse - refinement algorithm "
                                                     "has no effect."});
    EXPECT_EQ(me3DMesh.elements.count, 2);
    EXPECT_EQ(me3DMesh.nodes.count, 5);
    // Comparing addresses and order shows that the elements were left in place, not replaced by
    // equal ones; the newest comes first.
    EXPECT_EQ(me3DMesh.elements.first, second);
    EXPECT_EQ(second->next, first);
    EXPECT_FALSE(mriWorldNodesHashingExists());
    EXPECT_TRUE(linksEqualSlots());
}

}  // namespace
}  // namespace modes_all_test
