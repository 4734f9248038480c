// The whole-element, type-retaining and vertical-column templates on their
// reference parents under every rotation of the stored numbering: counts,
// volume shares, positive order and conformity through the checker, and
// the ids their hashing and creation orders give.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mesh/refine/refine_3d_fixture.h"
#include "work/mesh/refine/refine_templates.h"

namespace templates_whole_test {
namespace {

using refine3dtest::Xyz;
using Run = int (*)(Element*, const std::int32_t*, unsigned char);

// One template with what it must produce. The counts add up to the length of shares, and the
// shares to 1: the retained pyramid has 6 pyramids of 0.125 and 4 tetrahedra of 0.0625. The
// rotation test reads the counts and shares, the ids test firstPoint and firstSub.
struct Row {
    const char* name;
    int parentNodes;
    // The signature through which the rows are called. Templates that take no permutation are
    // wrapped in a lambda that drops it; as it captures nothing, it converts to this pointer.
    Run run;
    bool takesPermutation;
    // New nodes beyond the parent's own: 19 for a hexahedron cut in all three directions, from 12
    // edges, 6 faces and the centroid, but 10 for its column, five on each end face.
    int points;
    std::array<int, 4> counts;  // tetrahedra, pyramids, wedges, hexahedra
    std::vector<double> shares;  // of the parent's volume, in creation order
    Xyz firstPoint;              // on the reference parent: the first new node
    std::vector<Xyz> firstSub;   // and the first sub-element's nodes
};

std::vector<double> equal(int n) { return std::vector<double>(static_cast<std::size_t>(n), 1.0 / n); }

const std::vector<Row>& rows() {
    static const std::vector<Row> table{
        {"tetrahedron to tetrahedra", 4, [](Element* e, const std::int32_t*, unsigned char d) { return mriRefineTetToTets(e, d); },
         false, 6, {8, 0, 0, 0}, equal(8), {0.5, 0, 0}, {{1, 0, 0}, {0.5, 0.5, 0}, {0.5, 0, 0}, {0.5, 0, 0.5}}},
        {"pyramid to tetrahedra", 5, [](Element* e, const std::int32_t*, unsigned char d) { return mriRefinePyramidToTets(e, d); },
         false, 9, {16, 0, 0, 0}, equal(16), {0.5, 0.5, 0}, {{0, 0, 0}, {0.5, 0, 0}, {0.5, 0.5, 0}, {0.25, 0.25, 0.5}}},
        {"wedge to tetrahedra", 6, [](Element* e, const std::int32_t*, unsigned char d) { return mriRefineWedgeToTets(e, d); },
         false, 12, {24, 0, 0, 0}, equal(24), {0.5, 0, 0}, {{0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}, {0.5, 0, 0.5}}},
        {"hexahedron to tetrahedra", 8, [](Element* e, const std::int32_t*, unsigned char d) { return mriRefineHexToTets(e, d); },
         false, 19, {48, 0, 0, 0}, equal(48), {0.5, 0.5, 0}, {{0, 0, 0}, {0.5, 0, 0}, {0.5, 0.5, 0}, {0.5, 0.5, 0.5}}},
        {"hexahedron retained", 8, [](Element* e, const std::int32_t*, unsigned char d) { return mriRefineHexRetainType(e, d); },
         false, 19, {0, 0, 0, 8}, equal(8), {0.5, 0, 0},
         {{0.5, 0, 0}, {0.5, 0.5, 0}, {0, 0.5, 0}, {0, 0, 0}, {0.5, 0, 0.5}, {0.5, 0.5, 0.5}, {0, 0.5, 0.5}, {0, 0, 0.5}}},
        {"wedge retained", 6, [](Element* e, const std::int32_t*, unsigned char d) { return mriRefineWedgeRetainType(e, d); },
         false, 12, {0, 0, 8, 0}, equal(8), {0.5, 0, 0},
         {{0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 0}, {0.5, 0, 0.5}, {0, 0.5, 0.5}, {0, 0, 0.5}}},
        {"pyramid retained", 5, [](Element* e, const std::int32_t*, unsigned char d) { return mriRefinePyramidRetainType(e, d); },
         false, 9, {4, 6, 0, 0}, {0.125, 0.125, 0.125, 0.125, 0.125, 0.125, 0.0625, 0.0625, 0.0625, 0.0625}, {0.5, 0, 0},
         {{0.5, 0, 0}, {0.5, 0.5, 0}, {0, 0.5, 0}, {0, 0, 0}, {0.25, 0.25, 0.5}}},
        {"hexahedron column", 8, mriRefineHexColumn, true, 10, {0, 0, 0, 4}, equal(4), {0.5, 0, 0},
         {{0.5, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {0.5, 0.5, 0}, {0.5, 0, 1}, {1, 0, 1}, {1, 0.5, 1}, {0.5, 0.5, 1}}},
        {"hexahedron column at an edge", 8, mriRefineHexColumnAtEdge, true, 6, {0, 0, 4, 1},
         {0.125, 0.25, 0.25, 0.125, 0.25}, {1, 0.5, 0},
         {{0.5, 0.5, 0}, {0.5, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}, {0.5, 1, 1}, {0, 1, 1}}},
        {"hexahedron column at a face", 8, mriRefineHexColumnAtFace, true, 8, {0, 0, 3, 2},
         {0.125, 0.25, 0.125, 0.25, 0.25}, {0.5, 0, 0},
         {{0.5, 0, 0}, {0.5, 0.5, 0}, {0, 0, 0}, {0.5, 0, 1}, {0.5, 0.5, 1}, {0, 0, 1}}},
        {"wedge column", 6, [](Element* e, const std::int32_t*, unsigned char d) { return mriRefineWedgeColumn(e, d); },
         false, 6, {0, 0, 4, 0}, equal(4), {0.5, 0, 0},
         {{0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 1}, {0.5, 0, 1}, {0, 0.5, 1}}},
        {"wedge column at an edge", 6, mriRefineWedgeColumnAtEdge, true, 4, {0, 0, 1, 1}, {0.25, 0.75}, {0.5, 0, 0},
         {{0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 0}, {0.5, 0, 1}, {0, 0.5, 1}, {0, 0, 1}}},
    };
    return table;
}

// The tables hold rows of different lengths, so they are copied into one vector type. The entries
// become int32 as well, since the templates take them through data(). A node count other than 4, 5
// or 6 falls to the hexahedron.
std::vector<std::vector<std::int32_t>> rotations(int nodeCount) {
    std::vector<std::vector<std::int32_t>> out;
    auto add = [&out](const auto& table) {
        for (const auto& r : table) out.emplace_back(r.begin(), r.end());
    };
    switch (nodeCount) {
        case 4: add(mrt::kTetrahedronRotations); break;
        case 5: add(mrt::kPyramidRotations); break;
        case 6: add(mrt::kWedgeRotations); break;
        default: add(mrt::kHexahedronRotations); break;
    }
    return out;
}

// The volume bounded by the element's bilinear faces: each quadrilateral
// counted as the mean of its two fan triangulations, so that a warped face
// counts alike on both sides (the sub-hexahedra about a stale centroid have
// warped inner faces).
long double bilinearVolume(const Element* e) {
    long double v = 0.0L;
    // Signed volume of the tetrahedron from the origin to a face triangle. Over a closed surface
    // read from outside, the parts beyond the element cancel, wherever the origin lies.
    auto cone = [e](int a, int b, int c) {
        using namespace zuvtest;
        return ldot(lpoint(e->nodes[a]), lcross(lpoint(e->nodes[b]), lpoint(e->nodes[c]))) / 6;
    };
    // For a unit cube with one corner at the origin, only the three faces away from it count. Each
    // fan of such a face gives 1/3, so its four cones give 2/3, halved to 1/3, and v ends at 1.
    for (const auto& f : zuvtest::conformity::faces3D(e->nodeCount)) {
        if (f.size() == 3)
            v += cone(f[0], f[1], f[2]);
        else
            v += (cone(f[0], f[1], f[2]) + cone(f[0], f[2], f[3]) + cone(f[1], f[2], f[3]) + cone(f[1], f[3], f[0])) / 2;
    }
    return v;
}

bool at(const MeshNode* n, const Xyz& p) {
    return std::fabs(n->x - p[0]) < 1e-12 && std::fabs(n->y - p[1]) < 1e-12 && std::fabs(n->z - p[2]) < 1e-12;
}

class TemplatesWhole : public refine3dtest::Refine3DFixture {};

TEST_F(TemplatesWhole, EveryTemplateUnderEveryRotationTilesItsParent) {
    // The twelve rows make 164 rounds: 12 for the tetrahedron, 4 for each of two pyramid rows, 6
    // for each of four wedge rows and 24 for each of five hexahedron rows.
    for (const Row& row : rows())
        for (const auto& rotation : rotations(row.parentNodes)) {
            std::string trace = std::string(row.name) + " rotation";
            for (int k : rotation) trace += " " + std::to_string(k);
            SCOPED_TRACE(trace);
            clear();
            const auto& corners = refine3dtest::referenceCorners(row.parentNodes);
            std::vector<MeshNode*> made;
            for (const Xyz& c : corners) made.push_back(node(c));
            // A template without a permutation sees the rotation in its
            // parent's stored slots; one with a permutation gets it.
            std::vector<MeshNode*> slots = made;
            // Slot k gets corner rotation[k]: under 1 2 3 0 4 the pyramid stores corner 1 first.
            // The nodes stay where they are, so only the numbering changes.
            if (!row.takesPermutation)
                for (std::size_t k = 0; k < slots.size(); ++k) slots[k] = made[static_cast<std::size_t>(rotation[k])];
            Element* parent = element(slots);
            const auto was = before();
            const long double parentVolume = zuvtest::conformity::volume3D(parent);
            seed();
            ASSERT_EQ(row.run(parent, rotation.data(), 1), 0);
            relink();
            EXPECT_EQ(me3DMesh.nodes.count, row.parentNodes + row.points);
            // The counts cover the whole mesh, so a parent left behind would show: the retained
            // hexahedron would give 9 instead of 8.
            EXPECT_EQ(countWithNodes(4), row.counts[0]);
            EXPECT_EQ(countWithNodes(5), row.counts[1]);
            EXPECT_EQ(countWithNodes(6), row.counts[2]);
            EXPECT_EQ(countWithNodes(8), row.counts[3]);
            const std::vector<Element*> subs = inCreationOrder();
            ASSERT_EQ(subs.size(), row.shares.size());
            for (std::size_t i = 0; i < subs.size(); ++i) {
                EXPECT_NEAR(static_cast<double>(zuvtest::conformity::volume3D(subs[i]) / parentVolume), row.shares[i], 1e-12)
                    << "sub-element " << i;
                // The parent has id 1, so the pieces run from 2 without a gap, although the parent
                // itself is gone.
                EXPECT_EQ(subs[i]->id, static_cast<std::int32_t>(i) + 2);
            }
            const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, was, solid());
            EXPECT_TRUE(report.ok()) << report.text();
        }
}

// On the reference parent unturned: the first new node (the next id) stands
// at the first point hashed, and the first sub-element created (the next
// element id) has the listed nodes.
TEST_F(TemplatesWhole, HashingAndCreationOrderFixTheIds) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        clear();
        std::vector<MeshNode*> made;
        for (const Xyz& c : refine3dtest::referenceCorners(row.parentNodes)) made.push_back(node(c));
        Element* parent = element(made);
        seed();
        std::vector<std::int32_t> identity(static_cast<std::size_t>(row.parentNodes));
        for (std::size_t k = 0; k < identity.size(); ++k) identity[k] = static_cast<std::int32_t>(k);
        ASSERT_EQ(row.run(parent, identity.data(), 1), 0);
        relink();
        // Found by id and not by its place in the list. For the pyramid to tetrahedra the corners
        // have ids 1 to 5, and node 6 must stand at (0.5, 0.5, 0), the centre of the base, ahead
        // of the mid-edge points.
        const MeshNode* firstNew = nullptr;
        for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next)
            if (n->id == row.parentNodes + 1) firstNew = n;
        ASSERT_NE(firstNew, nullptr);
        EXPECT_TRUE(at(firstNew, row.firstPoint)) << firstNew->x << " " << firstNew->y << " " << firstNew->z;
        const Element* first = inCreationOrder().front();
        EXPECT_EQ(first->id, 2);
        ASSERT_EQ(static_cast<std::size_t>(first->nodeCount), row.firstSub.size());
        for (std::size_t k = 0; k < row.firstSub.size(); ++k) EXPECT_TRUE(at(first->nodes[k], row.firstSub[k])) << k;
    }
}

// Two neighbours across a face, both refined: they meet node for node.
TEST_F(TemplatesWhole, NeighboursMeetAcrossTheirCommonFace) {
    struct Pair {
        const char* name;
        int (*run)(Element*, unsigned char);
        int expectedNodes;
    };
    // Three layers of four corners make 12 nodes, and each hexahedron adds 19. The common face has
    // four mid-edge points and a centre that both ask for, so 5 come off. That leaves 45, a grid
    // of 3 by 3 by 5.
    for (const Pair& pair : {Pair{"hexahedra retained", mriRefineHexRetainType, 12 + 2 * 19 - 5},
                             Pair{"hexahedra to tetrahedra", mriRefineHexToTets, 12 + 2 * 19 - 5}}) {
        SCOPED_TRACE(pair.name);
        clear();
        // Corner i of a layer lands at n[4 * layer + i], so low and high share n[4] to n[7], the
        // top of one and the bottom of the other.
        std::vector<MeshNode*> n;
        for (int layer = 0; layer < 3; ++layer)
            for (const Xyz& c : std::vector<Xyz>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})
                n.push_back(node(c[0], c[1], layer));
        Element* low = element({n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]});
        Element* high = element({n[4], n[5], n[6], n[7], n[8], n[9], n[10], n[11]});
        const auto was = before();
        seed();
        // Both runs use the one hash from seed, with no relink between them, so that high can find
        // the points low has made.
        ASSERT_EQ(pair.run(low, 1), 0);
        ASSERT_EQ(pair.run(high, 1), 0);
        relink();
        EXPECT_EQ(me3DMesh.nodes.count, pair.expectedNodes);
        const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, was, solid());
        EXPECT_TRUE(report.ok()) << report.text();
    }
}

// A hexahedron whose stored centroid is stale is cut about it: the point is
// there, the sub-elements are unequal, their volumes still add up.
TEST_F(TemplatesWhole, AStaleCentroidMovesTheCut) {
    for (auto run : {mriRefineHexToTets, mriRefineHexRetainType}) {
        clear();
        std::vector<MeshNode*> made;
        for (const Xyz& c : refine3dtest::referenceCorners(8)) made.push_back(node(c));
        Element* parent = element(made);
        // The mean of the corners is 0.5 in each direction. A template that worked the centroid
        // out afresh would put its inner point there, and the search below would fail.
        parent->centroidX = 0.3, parent->centroidY = 0.6, parent->centroidZ = 0.45;
        const auto was = before();
        seed();
        ASSERT_EQ(run(parent, 1), 0);
        relink();
        bool found = false;
        for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) found = found || at(n, {0.3, 0.6, 0.45});
        EXPECT_TRUE(found);
        long double sum = 0;
        // The parent is gone, so this adds up the pieces alone. An inner face is read from
        // opposite sides by its two pieces, so its two shares cancel and the volume of the unit
        // cube remains.
        for (const Element* e = me3DMesh.elements.first; e; e = e->next) sum += bilinearVolume(e);
        EXPECT_NEAR(static_cast<double>(sum), 1.0, 1e-12);
        auto options = solid();
        // Tetrahedra have flat faces, so the checker can hold them to the parent's measure. The
        // retained hexahedra have warped inner faces here, and for them the bilinear sum above is
        // the test of volume.
        options.keepMeasure = run == mriRefineHexToTets;
        const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, was, options);
        EXPECT_TRUE(report.ok()) << report.text();
    }
}

// deleteParent 0 keeps the parent, its slots and centroid, beside the
// sub-elements (the column command deletes it later).
TEST_F(TemplatesWhole, KeepingTheParentLeavesItUnchanged) {
    std::vector<MeshNode*> made;
    for (const Xyz& c : refine3dtest::referenceCorners(6)) made.push_back(node(c));
    Element* parent = element(made);
    // A value far outside the wedge, so that a centroid computed again from the corners would
    // show.
    parent->centroidX = 7;
    seed();
    ASSERT_EQ(mriRefineWedgeColumn(parent, 0), 0);
    // Four wedges and the parent, which stays because of the 0 passed above.
    EXPECT_EQ(me3DMesh.elements.count, 5);
    EXPECT_EQ(parent->nodeCount, 6);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(parent->nodes[k], made[static_cast<std::size_t>(k)]);
    EXPECT_EQ(parent->centroidX, 7);
}

}  // namespace
}  // namespace templates_whole_test
