// The executor of the 3D templates on a whole-tetrahedron template: shared
// points between neighbours, every rotation, both closing orders, and
// failures that leave the mesh as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/common/module_codes.h"
#include "data/common/pool.h"
#include "data/mesh/mesh.h"
#include "support/mesh_conformity.h"
#include "support/message_log.h"
#include "work/mesh/refine/mesh_refine.h"
#include "work/mesh/refine/refine_state.h"
#include "work/mesh/refine/refine_templates.h"

namespace {

using mrt::pt;

// A tetrahedron into eight, its inner octahedron cut from M02 to M13.
constexpr mrt::PointSpec kPoints[] = {mrt::M(0, 1), mrt::M(1, 2), mrt::M(0, 2),
                                      mrt::M(0, 3), mrt::M(1, 3), mrt::M(2, 3)};
// Four tetrahedra sit at parent corners 1, 2, 0 and 3. The four between them share the edge from
// pt(2) to pt(4). pt() gives an index into kPoints, so reordering that table means renumbering the
// refs here.
constexpr mrt::SubSpec kSubs[] = {mrt::tet(1, pt(1), pt(0), pt(4)),     mrt::tet(2, pt(2), pt(1), pt(5)),
                                  mrt::tet(0, pt(0), pt(2), pt(3)),     mrt::tet(pt(0), pt(1), pt(2), pt(4)),
                                  mrt::tet(pt(1), pt(2), pt(4), pt(5)), mrt::tet(pt(0), pt(4), pt(2), pt(3)),
                                  mrt::tet(pt(2), pt(4), pt(5), pt(3)), mrt::tet(pt(3), pt(4), pt(5), 3)};
constexpr mrt::TemplateSpec kTetWhole{"tetrahedron to eight", mrt::Kind::Tetrahedron, kPoints, kSubs};

// The tests work on the global me3DMesh, so it is emptied before and after each. The order within
// a test is: build the elements, take the picture for the checker, seed, apply the template,
// relink, check.
class Templates3D : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override {
        // The gate goes first, so that neither the clean-up nor a later test runs with allocations
        // still refused.
        gmiSetAllocationGate(nullptr);
        mriFreeWorldNodesHashing();
        clear();
    }
    static void clear() {
        noClearNodeElementLinks(&me3DMesh.nodes);
        elFreeElementList(&me3DMesh.elements);
        noFreeNodeList(&me3DMesh.nodes);
        noInitNodeList(&me3DMesh.nodes);
        elInitElementList(&me3DMesh.elements);
    }
    static MeshNode* node(double x, double y, double z) {
        MeshNode* n = nullptr;
        noNewNode(&me3DMesh.nodes, &n);
        n->x = x, n->y = y, n->z = z;
        return n;
    }
    static Element* tet(MeshNode* a, MeshNode* b, MeshNode* c, MeshNode* d) {
        Element* e = nullptr;
        elNewElement(&me3DMesh.elements, &e, nullptr, 4);
        e->nodes[0] = a, e->nodes[1] = b, e->nodes[2] = c, e->nodes[3] = d;
        noLinkElementToNodes(e);
        elComputeCentroid(e);
        return e;
    }
    // Call this when the starting nodes exist and before a template runs: the table is set up,
    // then each node is entered.
    static void seed() {
        ASSERT_EQ(mriSetUpWorldNodesHashing(MODULE_3DMESH), 0);
        for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) ASSERT_EQ(mriEnterNodeIntoHashing(n), 0);
    }
    // Links are cleared and rebuilt from the element list, so none is doubled and none leads to a
    // deleted parent. The hash ends here too, which lets the next loop round seed again; TearDown
    // frees it once more, for a round cut short by an ASSERT.
    static void relink() {
        noClearNodeElementLinks(&me3DMesh.nodes);
        for (Element* e = me3DMesh.elements.first; e; e = e->next) noLinkElementToNodes(e);
        mriFreeWorldNodesHashing();
        noUpdateMaxNodeId(&me3DMesh.nodes);
        elUpdateMaxElementId(&me3DMesh.elements);
    }
    static zuvtest::ConformityOptions solid() {
        zuvtest::ConformityOptions o;
        o.solid = true;
        return o;
    }
    zuvtest::MessageLog log_;
};

TEST_F(Templates3D, NeighboursRefinedUnderEveryRotationMeetNodeForNode) {
    // Two closings times twelve rotations give 24 rounds. Only first is turned; second gets
    // nullptr, so the common face b c d is cut under a changing numbering on one side and a fixed
    // one on the other.
    for (RefineClosing closing : {RefineClosing::deleteThenCentroids, RefineClosing::centroidsThenDelete})
        for (const auto& rotation : mrt::kTetrahedronRotations) {
            clear();
            MeshNode* a = node(0, 0, 0);
            MeshNode* b = node(1, 0, 0);
            MeshNode* c = node(0, 1, 0);
            MeshNode* d = node(0, 0, 1);
            // This node lies beyond the face b c d, as its coordinates add up to 2.4 and those on
            // the face to 1. So b c d x is positively ordered too, with a triple product of 1.4.
            MeshNode* x = node(0.8, 0.9, 0.7);
            Element* first = tet(a, b, c, d);
            Element* second = tet(b, c, d, x);
            const zuvtest::MeshBefore before = zuvtest::meshBefore(me3DMesh.nodes, me3DMesh.elements, true);
            seed();
            std::int32_t p[4];
            for (int k = 0; k < 4; ++k) p[k] = rotation[static_cast<std::size_t>(k)];
            ASSERT_EQ(mriiApply3DTemplate(kTetWhole, first, p, 1, closing), 0);
            ASSERT_EQ(mriiApply3DTemplate(kTetWhole, second, nullptr, 1, closing), 0);
            relink();
            EXPECT_EQ(me3DMesh.elements.count, 16);
            // If the second call did not find the points on the common face again, there would be
            // 5 + 12 = 17 nodes.
            EXPECT_EQ(me3DMesh.nodes.count, 5 + 9);  // six mid-edge points each, three shared
            for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
                double x0 = 0, y0 = 0, z0 = 0;
                for (int k = 0; k < 4; ++k) x0 += e->nodes[k]->x / 4, y0 += e->nodes[k]->y / 4, z0 += e->nodes[k]->z / 4;
                EXPECT_DOUBLE_EQ(e->centroidX, x0);
                EXPECT_DOUBLE_EQ(e->centroidY, y0);
                EXPECT_DOUBLE_EQ(e->centroidZ, z0);
            }
            const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, before, solid());
            EXPECT_TRUE(report.ok()) << report.text();
        }
}

// A failing creation (each of the eight) or node (each of the six) gives
// back what the template made; the parent stays, the mesh is as before.
TEST_F(Templates3D, AFailingTemplateLeavesTheMeshAsItWas) {
    for (int kind : {static_cast<int>(prElement), static_cast<int>(prMeshNode)})
        for (int left = 0; left < (kind == prElement ? 8 : 6); ++left) {
            SCOPED_TRACE(std::string(kind == prElement ? "element " : "node ") + std::to_string(left));
            clear();
            log_.clear();
            Element* parent = tet(node(0, 0, 0), node(1, 0, 0), node(0, 1, 0), node(0, 0, 1));
            const zuvtest::MeshBefore before = zuvtest::meshBefore(me3DMesh.nodes, me3DMesh.elements, true);
            seed();
            int blocks = 0, free = 0, capacity = 0;
            // Counted after the parent, its nodes and the hash are in place, because these may
            // take records from the pools.
            gmiGetPoolCounts(kind, &blocks, &free, &capacity);
            ElementList scratchElements{};
            NodeList scratchNodes{};
            elInitElementList(&scratchElements);
            noInitNodeList(&scratchNodes);
            for (int i = 0; i < free - left; ++i) {
                if (kind == prElement) {
                    Element* e = nullptr;
                    elNewElement(&scratchElements, &e, nullptr, 4);
                } else {
                    MeshNode* n = nullptr;
                    noNewNode(&scratchNodes, &n);
                }
            }
            // Static, so that the lambda can read it without a capture. The initialiser runs only
            // once, hence the separate assignment in each round.
            static int gated = 0;
            gated = kind;
            gmiSetAllocationGate([](int k, std::size_t) { return k != gated; });
            const int result = mriiApply3DTemplate(kTetWhole, parent, nullptr, 1, RefineClosing::deleteThenCentroids);
            gmiSetAllocationGate(nullptr);
            elFreeElementList(&scratchElements);
            noFreeNodeList(&scratchNodes);
            EXPECT_EQ(result, 1);
            EXPECT_FALSE(log_.empty());
            relink();
            EXPECT_EQ(me3DMesh.elements.count, 1);
            // The pointer is compared, so a parent deleted and made anew elsewhere would not pass.
            EXPECT_EQ(me3DMesh.elements.first, parent);
            const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, before, solid());
            EXPECT_TRUE(report.ok()) << report.text();
        }
}

// The checker itself: one neighbour refined and the other not leaves
// hanging nodes on their common face, which it finds.
TEST_F(Templates3D, TheCheckerFindsTheHangingNodesOfAOneSidedRefinement) {
    MeshNode* a = node(0, 0, 0);
    MeshNode* b = node(1, 0, 0);
    MeshNode* c = node(0, 1, 0);
    MeshNode* d = node(0, 0, 1);
    Element* first = tet(a, b, c, d);
    tet(b, c, d, node(0.8, 0.9, 0.7));
    const zuvtest::MeshBefore before = zuvtest::meshBefore(me3DMesh.nodes, me3DMesh.elements, true);
    seed();
    ASSERT_EQ(mriiApply3DTemplate(kTetWhole, first, nullptr, 1, RefineClosing::deleteThenCentroids), 0);
    relink();
    const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, before, solid());
    EXPECT_FALSE(report.ok());
    // The face b c d is whole on one side and cut into four on the other, so no face there has a
    // partner. Testing the text ties the failure to that and not to some other finding.
    EXPECT_NE(report.text().find("boundary area"), std::string::npos) << report.text();
}

}  // namespace
