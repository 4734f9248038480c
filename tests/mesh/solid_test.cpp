// 3D elements: face tables, face neighbours, triangle lists, geometry, the
// edge list and the boundary lists, on single elements and on generated
// blocks checked against brute force.
#include <gtest/gtest.h>

#include "data/datasets/material.h"

#include <algorithm>
#include <cstdlib>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "data/mesh/element_topology.h"
#include "data/grid/grid.h"
#include "support/kept.h"
#include "data/mesh/mesh_boundary.h"
#include "ui/mesh/mesh_locate.h"
#include "mesh_fixture.h"
#include "foundation/trilist.h"
#include "render/view/view.h"

using meshtest::buildBlock;
using meshtest::CellSplit;
using meshtest::TestMesh;

namespace {

// One element of each kind in the reference position.
struct Kinds {
    // Every shape calls m.node for its own corners, even where coordinates coincide, so no two of
    // the four share a node and none of their faces has a neighbour.
    TestMesh m;
    Element* tetra;
    Element* pyramid;
    Element* wedge;
    Element* hexa;
    Kinds() {
        tetra = m.element({m.node(0, 0, 0), m.node(1, 0, 0), m.node(0, 1, 0), m.node(0, 0, 1)});
        pyramid = m.element({m.node(0, 0, 0), m.node(2, 0, 0), m.node(2, 2, 0), m.node(0, 2, 0), m.node(1, 1, 1)});
        wedge = m.element(
            {m.node(0, 0, 0), m.node(1, 0, 0), m.node(0, 1, 0), m.node(0, 0, 1), m.node(1, 0, 1), m.node(0, 1, 1)});
        hexa = m.element({m.node(0, 0, 0), m.node(1, 0, 0), m.node(1, 1, 0), m.node(0, 1, 0), m.node(0, 0, 1),
                          m.node(1, 0, 1), m.node(1, 1, 1), m.node(0, 1, 1)});
    }
    // The order tetrahedron, pyramid, wedge, hexahedron is also the index order of the
    // expected-value tables in the tests that walk this list, so a change here has to be made in
    // those tables too.
    std::vector<Element*> all() const { return {tetra, pyramid, wedge, hexa}; }
};

Mpoint3 P(const MeshNode* n) { return Mpoint3{n->x, n->y, n->z}; }

// Outward: the right-hand normal of the face points away from the centroid.
double outwardness(const Element* e, int face) {
    const int n = elGetFaceNodeCount(e, face);
    // The centre of the face is the mean of its corners, three for a triangle and four for a
    // quadrilateral.
    double cx = 0, cy = 0, cz = 0;
    for (int k = 0; k < n; ++k) {
        const MeshNode* v = elGetFaceNode(e, face, k);
        cx += v->x / n, cy += v->y / n, cz += v->z / n;
    }
    // Three corners are enough for the direction: the normal is (b - a) x (c - a), so the order in
    // which the face table lists its nodes decides the sign.
    const Mpoint3 a = P(elGetFaceNode(e, face, 0)), b = P(elGetFaceNode(e, face, 1)),
                  c = P(elGetFaceNode(e, face, 2));
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    // Dot product of the normal with the vector from the element's centroid to the face centre.
    // The normal is not scaled to unit length, so only the sign means anything. Corners (1,0,0),
    // (0,1,0), (0,0,1) give the normal (1,1,1); with the centroid at (1/4,1/4,1/4) and the face
    // centre at (1/3,1/3,1/3) the result is 3/12 = 0.25, which is outward.
    return nx * (cx - e->centroidX) + ny * (cy - e->centroidY) + nz * (cz - e->centroidZ);
}

using FaceKey = std::vector<int>;

// Two elements list the face between them from different starting corners and in opposite
// directions. Sorting the node ids removes that difference: 5, 2, 9 and 9, 2, 5 both become 2, 5,
// 9, so both sides give the same key.
FaceKey faceKey(const Element* e, int face) {
    FaceKey key;
    for (int k = 0; k < elGetFaceNodeCount(e, face); ++k) key.push_back(elGetFaceNode(e, face, k)->id);
    std::sort(key.begin(), key.end());
    return key;
}

// ASSERT_TRUE returns from the function it stands in, which is why this helper returns void; a
// failure here is recorded, but the calling test goes on to its next line. The matrices are
// allocated before the view is set, and the view matrix is built last so that it takes in the
// angles set above it.
void setPlanView() {
    ASSERT_TRUE(vwAllocViewMatrices());
    vwView.theta = 0.0;
    vwView.alpha = 90.0;
    vwView.zMagnification = 1.0;
    vwView.planView = 1;
    vwBuildViewMatrix();
}

}  // namespace

TEST(Faces, CountsSizesAndRowsPointOutward) {
    Kinds k;
    const int faces[4] = {4, 5, 5, 6};
    const std::vector<std::vector<int>> sizes = {{3, 3, 3, 3}, {4, 3, 3, 3, 3}, {3, 3, 4, 4, 4}, {4, 4, 4, 4, 4, 4}};
    int i = 0;
    for (Element* e : k.all()) {
        // Fatal on a mismatch, because the expected count bounds the loop below and the index into
        // sizes.
        ASSERT_EQ(elGetNumberOfFaces(e), faces[i]);
        for (int f = 0; f < faces[i]; ++f) {
            EXPECT_EQ(elGetFaceNodeCount(e, f), sizes[static_cast<std::size_t>(i)][static_cast<std::size_t>(f)]);
            EXPECT_GT(outwardness(e, f), 0.0) << "kind " << i << " face " << f;
            EXPECT_EQ(elGetFaceNeighbor(e, f), nullptr);
        }
        // One past the last face, and below it node position 4, which even a quadrilateral face
        // (positions 0 to 3) does not have: both give null.
        EXPECT_EQ(elGetFaceNode(e, faces[i], 0), nullptr);
        EXPECT_EQ(elGetFaceNode(e, 0, 4), nullptr);
        ++i;
    }
    // Face k of a tetrahedron is opposite node k.
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(elGetFacesAtNode(k.tetra, k.tetra->nodes[f]) & (1 << f), 0);
    // The value 1 is a marker that is compared or overwritten but not dereferenced. Comparing the
    // outputs as vectors checks the order of the corners as well as which nodes they are.
    MeshNode *a = nullptr, *b = nullptr, *c = nullptr, *d = reinterpret_cast<MeshNode*>(1);
    elGetFaceNodes(k.wedge, 3, &a, &b, &c, &d);
    EXPECT_EQ(std::vector<MeshNode*>({a, b, c, d}),
              std::vector<MeshNode*>({k.wedge->nodes[1], k.wedge->nodes[2], k.wedge->nodes[5], k.wedge->nodes[4]}));
    // After the quadrilateral face above, d still holds node 4 of the wedge. Null in the
    // comparison below therefore shows that the call writes the fourth output for a triangular
    // face too.
    elGetFaceNodes(k.wedge, 1, &a, &b, &c, &d);
    EXPECT_EQ(std::vector<MeshNode*>({a, b, c, d}),
              std::vector<MeshNode*>({k.wedge->nodes[3], k.wedge->nodes[4], k.wedge->nodes[5], nullptr}));

    // A 2D element has no faces; the outputs are left alone.
    TestMesh m;
    Element* tri = m.element({m.node(0, 0), m.node(1, 0), m.node(0, 1)});
    EXPECT_EQ(elGetNumberOfFaces(tri), 0);
    EXPECT_EQ(elGetFaceNodeCount(tri, 0), 0);
    EXPECT_EQ(elGetFaceNode(tri, 0, 0), nullptr);
    EXPECT_EQ(elGetFaceNeighbor(tri, 0), nullptr);
    // The marker goes back into a, so that an output left alone can be told from one set to null.
    a = reinterpret_cast<MeshNode*>(1);
    elGetFaceNodes(tri, 0, &a, &b, &c, &d);
    EXPECT_EQ(a, reinterpret_cast<MeshNode*>(1));
}

// The call that fills in all faces of an element has to agree with the one that answers for a
// single face, on each way of splitting a block and also where more than one element lies across a
// face.
TEST(Faces, AllNeighboursAtOnceAreTheOnesFaceByFace) {
    for (CellSplit split : {CellSplit::hexahedra, CellSplit::tetrahedra, CellSplit::pyramids, CellSplit::wedges}) {
        TestMesh m;
        buildBlock(m, 3, 2, 2, split);
        // A second element on the corners of the oldest one puts two
        // elements across each of its faces: the first in the chain wins.
        Element* oldest = m.elements.first;
        while (oldest->next) oldest = oldest->next;
        // The copy takes the same node pointers, not new nodes at the same places. Neighbours are
        // found through shared nodes, so only this makes the copy a rival across the oldest
        // element's faces.
        m.element(std::vector<MeshNode*>(oldest->nodes, oldest->nodes + oldest->nodeCount));
        int inner = 0, outer = 0;
        for (Element* e = m.elements.first; e; e = e->next) {
            Element* across[6];
            // Six entries are enough for a hexahedron, the shape with the most faces. The marker
            // shows further down which entries the call wrote.
            std::fill(std::begin(across), std::end(across), reinterpret_cast<Element*>(1));
            const int faces = elGetFaceNeighbors(e, across);
            ASSERT_EQ(faces, elGetNumberOfFaces(e));
            for (int f = 0; f < faces; ++f) {
                EXPECT_EQ(across[f], elGetFaceNeighbor(e, f)) << static_cast<int>(split) << " face " << f;
                (across[f] ? inner : outer)++;
            }
            // A tetrahedron has four faces, so its entries 4 and 5 must still hold the marker: the
            // call writes no more than the number of faces it returns.
            for (int f = faces; f < 6; ++f) EXPECT_EQ(across[f], reinterpret_cast<Element*>(1));
        }
        // Both kinds of face must have turned up. Without these two checks, a pair of functions
        // that returned null for everything would agree with each other and pass.
        EXPECT_GT(inner, 0);
        EXPECT_GT(outer, 0);
    }
    TestMesh m;
    Element* tri = m.element({m.node(0, 0), m.node(1, 0), m.node(0, 1)});
    // For a 2D element the count is 0, and the entry set beforehand must survive the call.
    Element* across[6] = {tri};
    EXPECT_EQ(elGetFaceNeighbors(tri, across), 0);
    EXPECT_EQ(across[0], tri);
}

// What a mesh's maker lends: per element, the neighbours the test chose.
struct ChosenNeighbors final : ElKnownFaceNeighbors {
    std::map<const Element*, std::array<Element*, 6>> chosen;
    // Counts the questions put to this object; mutable because across is const.
    mutable int asked = 0;
    // False means that nothing is known about the element, which leaves the answer to the search.
    // True with a null entry says something else: that there is no neighbour across that face.
    // Only the first entries, up to the element's face count, are written.
    bool across(const Element* element, int faces, Element* neighbors[6]) const override {
        ++asked;
        auto it = chosen.find(element);
        if (it == chosen.end()) return false;
        std::copy(it->second.begin(), it->second.begin() + faces, neighbors);
        return true;
    }
};

// Each way of lending is run over the same mesh. In the first three the results must equal those
// of the search: true neighbours are taken, wrong ones are rejected, and elements without an entry
// are searched for. In the last, null is lent for every face and has to be accepted as it stands,
// even where a neighbour exists.
TEST(Faces, LentNeighboursAreTakenWhereTheyLieAcrossAndNoneIsBelieved) {
    enum class Lent { searched, wrongElements, unknownElements, noneAnywhere };
    for (CellSplit split : {CellSplit::hexahedra, CellSplit::tetrahedra}) {
        TestMesh m;
        buildBlock(m, 3, 2, 2, split);
        std::map<const Element*, std::array<Element*, 6>> searched;
        // Recorded before anything is lent, so these are the search's own answers. A new map entry
        // starts with six nulls, which leaves the slots beyond a tetrahedron's four faces null.
        for (Element* e = m.elements.first; e; e = e->next) elGetFaceNeighbors(e, searched[e].data());
        Element* far = m.elements.first;  // across from none of the oldest element's faces
        Element* oldest = m.elements.first;
        while (oldest->next) oldest = oldest->next;
        for (Lent lent : {Lent::searched, Lent::wrongElements, Lent::unknownElements, Lent::noneAnywhere}) {
            // The last digit of the trace number is the way of lending, the digits before it the
            // split: a number ending in 2 is unknownElements.
            SCOPED_TRACE(static_cast<int>(split) * 10 + static_cast<int>(lent));
            ChosenNeighbors known;
            for (const auto& [e, across] : searched) {
                // Only the oldest element gets an entry here; for the others across returns false.
                if (lent == Lent::unknownElements && e != oldest) continue;
                // Starts as all null, and noneAnywhere leaves it so.
                std::array<Element*, 6> named{};
                for (int f = 0; f < 6; ++f) {
                    if (lent == Lent::searched || lent == Lent::unknownElements) named[f] = across[f];
                    // A wrong element named where there is a neighbour,
                    // the element itself on one face.
                    if (lent == Lent::wrongElements && across[f]) named[f] = f == 0 ? const_cast<Element*>(e) : far;
                }
                known.chosen[e] = named;
            }
            // Declared after known and therefore destroyed before it at the end of each round, so
            // the object lent is still there when the lending ends.
            ElLentFaceNeighbors lending(&known);
            for (const auto& [e, across] : searched) {
                Element* got[6];
                const int faces = elGetFaceNeighbors(e, got);
                for (int f = 0; f < faces; ++f) {
                    Element* expected = lent == Lent::noneAnywhere ? nullptr : across[f];
                    EXPECT_EQ(got[f], expected) << "element " << e->id << " face " << f;
                    EXPECT_EQ(elGetFaceNeighbor(e, f), expected) << "element " << e->id << " face " << f;
                }
            }
            // Shows that the lent object was really consulted. In the cases that expect the
            // search's results, a lookup that ignored it would pass the comparisons above just as
            // well.
            EXPECT_GT(known.asked, 0);
        }
        // Taken back, the search answers again.
        for (const auto& [e, across] : searched)
            for (int f = 0; f < elGetNumberOfFaces(e); ++f) EXPECT_EQ(elGetFaceNeighbor(e, f), across[f]);
    }
}

// The neighbours of a corner along the element's edges are checked as slot numbers and in the
// order returned. Most corners have three; the apex of the pyramid, slot 4, has four, one for each
// corner of the base.
TEST(Faces, CornerEdgeNeighboursByKind) {
    Kinds k;
    struct Case {
        Element* e;
        int slot;
        std::vector<int> expected;
    };
    const Case cases[] = {{k.tetra, 2, {0, 1, 3}}, {k.pyramid, 4, {0, 1, 2, 3}}, {k.pyramid, 1, {0, 2, 4}},
                          {k.wedge, 5, {2, 3, 4}}, {k.hexa, 4, {5, 7, 0}},      {k.hexa, 6, {5, 7, 2}}};
    for (const Case& c : cases) {
        MeshNode* n[4] = {};
        int count = -1;
        ASSERT_TRUE(elGetCornerEdgeNeighbors(c.e, c.e->nodes[c.slot], &n[0], &n[1], &n[2], &n[3], &count));
        ASSERT_EQ(count, static_cast<int>(c.expected.size()));
        for (int i = 0; i < count; ++i) EXPECT_EQ(n[i], c.e->nodes[c.expected[static_cast<std::size_t>(i)]]);
        if (count == 3) {
            EXPECT_EQ(n[3], nullptr);
        }
    }
    // The array is left unset and count starts at 7, so the zero and the null expected below must
    // come from the call itself: it resets its outputs even when the node does not belong to the
    // element.
    MeshNode* n[4];
    int count = 7;
    EXPECT_FALSE(elGetCornerEdgeNeighbors(k.tetra, k.hexa->nodes[6], &n[0], &n[1], &n[2], &n[3], &count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(n[0], nullptr);
    // Nodes 0 and 4 are the ends of a vertical edge, while 0 and 6 are opposite corners through
    // the body of the cube. Adjacent here means joined by an edge, not merely part of the same
    // element; a null node is adjacent to nothing.
    EXPECT_TRUE(noAre3DNodesAdjacent(k.hexa->nodes[0], k.hexa->nodes[4]));
    EXPECT_FALSE(noAre3DNodesAdjacent(k.hexa->nodes[0], k.hexa->nodes[6]));
    EXPECT_FALSE(noAre3DNodesAdjacent(nullptr, k.hexa->nodes[6]));
}

TEST(Faces, NeighboursAcrossSharedFaces) {
    TestMesh m;
    MeshNode* b[8] = {m.node(0, 0, 0), m.node(1, 0, 0), m.node(1, 1, 0), m.node(0, 1, 0),
                      m.node(0, 0, 1), m.node(1, 0, 1), m.node(1, 1, 1), m.node(0, 1, 1)};
    MeshNode* t[4] = {m.node(0, 0, 2), m.node(1, 0, 2), m.node(1, 1, 2), m.node(0, 1, 2)};
    Element* lower = m.element({b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]});
    // Its first four nodes are the top nodes of the lower hexahedron, the same pointers and not
    // copies. That makes face 1 of the lower element and face 0 of the upper one the same face.
    Element* upper = m.element({b[4], b[5], b[6], b[7], t[0], t[1], t[2], t[3]});
    EXPECT_EQ(elGetFaceNeighbor(lower, 1), upper);
    EXPECT_EQ(elGetFaceNeighbor(upper, 0), lower);
    EXPECT_EQ(elGetFaceNeighbor(lower, 0), nullptr);
    EXPECT_EQ(elGetFaceTowardElement(lower, upper), 1);
    // A pyramid on the upper hexahedron, found through its base.
    Element* pyramid = m.element({t[0], t[1], t[2], t[3], m.node(0.5, 0.5, 3)});
    EXPECT_EQ(elGetFaceNeighbor(upper, 1), pyramid);
    EXPECT_EQ(elGetFaceNeighbor(pyramid, 0), upper);
    // The two elements have only the upper hexahedron between them and no face in common, for
    // which the answer is -1.
    EXPECT_EQ(elGetFaceTowardElement(lower, pyramid), -1);
    // A tetrahedron on a wedge's top, and two tetrahedra sharing a face.
    TestMesh w;
    MeshNode* n[6] = {w.node(0, 0, 0), w.node(1, 0, 0), w.node(0, 1, 0),
                      w.node(0, 0, 1), w.node(1, 0, 1), w.node(0, 1, 1)};
    Element* wedge = w.element({n[0], n[1], n[2], n[3], n[4], n[5]});
    Element* tet = w.element({n[3], n[4], n[5], w.node(0, 0, 2)});
    // The numbers on the two sides need not match: this face is number 1 in the wedge and number 3
    // in the tetrahedron, where it lies opposite node 3.
    EXPECT_EQ(elGetFaceNeighbor(wedge, 1), tet);
    EXPECT_EQ(elGetFaceNeighbor(tet, 3), wedge);
    // Its fourth node lies below the shared face, at z 0.5 against z 1, so n[5] and n[4] change
    // places to keep the same handedness as the reference tetrahedron.
    Element* other = w.element({n[3], n[5], n[4], w.node(0.3, 0.3, 0.5)});
    (void)other;
    // The shared face has whatever number it has in each element.
    EXPECT_EQ(elGetFaceTowardElement(tet, other), 3);
    EXPECT_EQ(elGetFaceTowardElement(other, tet), 3);
}

TEST(Faces, ContinuingFaceAndCommonEdge) {
    TestMesh m;
    buildBlock(m, 2, 1, 1, CellSplit::hexahedra);
    Element* right = m.elements.first;  // newest: the cell at x 1..2
    Element* left = right->next;
    ASSERT_EQ(elGetFaceTowardElement(left, right), 3);
    MeshNode* edge[2];
    // The return value reads the other way round from what one might expect: false when a common
    // edge was found and stored in edge, true when the faces have none. The two nodes are compared
    // as a set, so their order is left open.
    EXPECT_FALSE(elGetFacesCommonEdge(right, 5, 1, edge));  // the x = 1 face and the top
    EXPECT_EQ(std::set<MeshNode*>({edge[0], edge[1]}), std::set<MeshNode*>({right->nodes[4], right->nodes[7]}));
    EXPECT_TRUE(elGetFacesCommonEdge(right, 0, 1, edge));  // bottom and top share no edge
    // The top of the right cell continues into the top of the left cell.
    EXPECT_EQ(elGetContinuingFace(left, right, 1), 1);
    // Face 2 is a side that runs along both cells, so it goes on in the neighbour under the same
    // number, as the top does.
    EXPECT_EQ(elGetContinuingFace(left, right, 2), 2);
    EXPECT_EQ(elGetContinuingFace(left, right, 3), -1);  // opposite face: no shared edge
    // The top face runs through nodes 4, 5, 6, 7, which puts node 6 at position 2. Node 0 belongs
    // to the bottom, and a node outside the face gives -1.
    EXPECT_EQ(elGetNodePositionInFace(ElementFace{right, 1}, right->nodes[6]), 2);
    EXPECT_EQ(elGetNodePositionInFace(ElementFace{right, 1}, right->nodes[0]), -1);
    EXPECT_EQ(elGetFacesAtNode(right, nullptr), 0);
    // One bit for each face that holds the node: faces 0, 2 and 5 give 1 + 4 + 32 = 37. A null
    // node gives no bits at all.
    EXPECT_EQ(elGetFacesAtNode(right, right->nodes[0]), (1 << 0) | (1 << 2) | (1 << 5));
}

TEST(Geometry, TopBottomOppositeAndVolume) {
    Kinds k;
    EXPECT_EQ(elGetTopFace(k.hexa), 1);
    EXPECT_EQ(elGetBottomFace(k.hexa), 0);
    EXPECT_EQ(elGetTopFace(k.wedge), 1);
    EXPECT_EQ(elGetBottomFace(k.pyramid), 0);
    // In the order of all(). Tetrahedron: base 1/2 times height 1, over 3. Pyramid: base 2 x 2
    // times height 1, over 3. Wedge: triangle 1/2 times height 1. Hexahedron: the unit cube.
    const double volumes[4] = {1.0 / 6.0, 4.0 / 3.0, 0.5, 1.0};
    int i = 0;
    for (Element* e : k.all()) EXPECT_NEAR(elComputeElementVolume(e), volumes[i++], 1e-12);
    struct Opposite {
        Element* e;
        int face, opposite;
    };
    // Faces pair up on the hexahedron, and on the wedge only at its two triangular ends. For the
    // wedge's sides and for any face of a pyramid or tetrahedron listed here the answer is -1.
    for (const Opposite& o : {Opposite{k.hexa, 0, 1}, Opposite{k.hexa, 2, 4}, Opposite{k.hexa, 5, 3},
                              Opposite{k.wedge, 1, 0}, Opposite{k.wedge, 3, -1}, Opposite{k.pyramid, 0, -1},
                              Opposite{k.tetra, 2, -1}})
        EXPECT_EQ(elGetOppositeFace(o.e, o.face), o.opposite);
    // A hexahedron turned on its side: its highest node's faces point
    // sideways or down, so face 0.
    TestMesh m;
    Element* flat = m.element({m.node(0, 0, 0), m.node(0, 0, 1), m.node(0, 1, 1), m.node(0, 1, 0), m.node(-1, 0, 0),
                               m.node(-1, 0, 1), m.node(-1, 1, 1), m.node(-1, 1, 0)});
    const int top = elGetTopFace(flat);
    MeshNode *a, *b, *c, *d;
    elGetFaceNodes(flat, top, &a, &b, &c, &d);
    // Two answers pass: face 0, or a face whose four corners all lie at z 1, which nodes 1, 2, 5
    // and 6 do. Reading d is fine for either, because each face of a hexahedron has a fourth
    // corner.
    EXPECT_TRUE(top == 0 || (a->z == 1 && b->z == 1 && c->z == 1 && d->z == 1));
}

TEST(TriangleLists, CountsOrderKindsAndOneNormal) {
    Kinds k;
    struct Case {
        Element* e;
        int ntris, nverts;
        std::vector<std::array<int, 4>> some;  // position, then the three vertices
    };
    // A triangular face gives one triangle; a quadrilateral gives four around an added centre
    // vertex. Hexahedron: 6 x 4 = 24 triangles and 8 + 6 = 14 vertices. Wedge: 2 + 3 x 4 = 14 and
    // 6 + 3 = 9. Pyramid: 4 + 4 = 8 and 5 + 1 = 6. The pyramid's base triangles come between its
    // side triangles: position 2 already uses the centre vertex 5, while 1 and 6 are sides.
    const Case cases[] = {
        {k.tetra, 4, 4, {{0, 1, 2, 3}, {1, 2, 0, 3}, {3, 0, 2, 1}}},
        {k.pyramid, 8, 6, {{0, 0, 1, 4}, {1, 1, 2, 4}, {2, 0, 3, 5}, {6, 2, 3, 4}, {7, 3, 0, 4}}},
        {k.wedge, 14, 9, {{0, 0, 2, 1}, {1, 3, 4, 5}, {2, 0, 1, 6}, {6, 1, 2, 7}, {13, 5, 2, 8}}},
        {k.hexa, 24, 14, {{0, 0, 3, 8}, {4, 4, 5, 9}, {23, 7, 3, 13}}},
    };
    for (const Case& c : cases) {
        TriList* list = elCreateElementMtriList(c.e);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->ntris, c.ntris);
        EXPECT_EQ(list->nverts, c.nverts);
        ASSERT_EQ(list->nnormals, 1);
        EXPECT_EQ(list->normals[0].z, 1.0);
        // Entry 0 of a row is the position in the list, hence the shift by one: {23, 7, 3, 13}
        // says that triangle 23 has the vertices 7, 3 and 13.
        for (const auto& s : c.some)
            for (int v = 0; v < 3; ++v) EXPECT_EQ(list->tris[s[0]].vertex[v], s[static_cast<std::size_t>(v + 1)]);
        std::set<std::array<int, 3>> distinct;
        double area = 0.0;
        for (int t = 0; t < list->ntris; ++t) {
            const TriListTriangle& tri = list->tris[t];
            // Centre vertices are numbered after the element's own nodes, and a triangle cut from
            // a quadrilateral has its centre last. On the hexahedron a third vertex of 13 is at
            // least 8, so the kind is 2; the wedge's end triangle 3, 4, 5 stays below 6, so its
            // kind is 0.
            const bool split = tri.vertex[2] >= c.e->nodeCount;
            EXPECT_EQ(tri.kind, split ? 2 : 0);
            EXPECT_EQ(tri.fnormal, 0);
            EXPECT_EQ(tri.neighbor[0] + tri.neighbor[1] + tri.neighbor[2], 0);
            // Sorted so that a triangle listed twice with another winding or starting corner is
            // counted once. The size of the set then shows that no triangle is repeated.
            std::array<int, 3> key = {tri.vertex[0], tri.vertex[1], tri.vertex[2]};
            std::sort(key.begin(), key.end());
            distinct.insert(key);
            (void)area;
        }
        EXPECT_EQ(static_cast<int>(distinct.size()), c.ntris);
        // The centre of a quadrilateral face is the mean of its corners.
        if (c.e == k.hexa) {
            // Vertex 9 is the second centre after the eight corners, so it belongs to face 1, the
            // top.
            EXPECT_DOUBLE_EQ(list->verts[9].z, 1.0);
            EXPECT_DOUBLE_EQ(list->verts[9].x, 0.5);
        }
        // The comparisons count as 0 or 1, so this is 2 for the pyramid, whose base is 2 wide, and
        // 1 for the others.
        EXPECT_EQ(list->bmax[0], 2.0 * (c.e == k.pyramid) + 1.0 * (c.e != k.pyramid));
        soFreeTriList(&list);
    }
    TestMesh m;
    // Neither 3 nor 7 nodes make a solid. A list still comes back, with nothing in it, and has to
    // be freed like any other.
    for (int n : {3, 7}) {
        std::vector<MeshNode*> slots;
        // Points on the curve y = x * x, no three of them in line, so the empty result comes from
        // the number of nodes and not from corners that collapse.
        for (int i = 0; i < n; ++i) slots.push_back(m.node(i, i * i, 0));
        TriList* list = elCreateElementMtriList(m.element(slots));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->ntris, 0);
        EXPECT_EQ(list->nverts, 0);
        soFreeTriList(&list);
    }
}

TEST(PointIn3D, InsideOnFacesOutsideAndTheNeighbourSearch) {
    TestMesh m;
    buildBlock(m, 3, 3, 3, CellSplit::tetrahedra);
    elComputeAllCentroids(&m.elements);
    struct Case {
        double p[3];
        bool found;
    };
    // The block fills 0 to 3 along each axis. The third point is an inner node where many
    // tetrahedra meet, the fourth lies on the outer face x = 3, and the fifth is 0.01 beyond that
    // face.
    const Case cases[] = {{{0.2, 0.7, 0.4}, true},  {{2.5, 2.5, 2.5}, true}, {{1.0, 1.0, 1.0}, true},
                          {{3.0, 1.2, 0.3}, true},  {{3.01, 1.2, 0.3}, false}, {{-1, -1, -1}, false}};
    for (const Case& c : cases) {
        Element* e = nullptr;
        meFind3DElementContainingPoint(c.p, &e, &m.elements);
        EXPECT_EQ(e != nullptr, c.found) << c.p[0] << " " << c.p[1] << " " << c.p[2];
        // On a shared corner or face several elements contain the point and any of them is a right
        // answer, so the test asks that the one found contains it, not which one it is.
        if (e) {
            EXPECT_TRUE(elIsPointIn3DElement(c.p, e));
        }
    }
    // Starts as a non-null marker, so null afterwards shows that the search writes its output even
    // for an empty element list.
    Element* none = reinterpret_cast<Element*>(1);
    TestMesh empty;
    const double p[3] = {0, 0, 0};
    meFind3DElementContainingPoint(p, &none, &empty.elements);
    EXPECT_EQ(none, nullptr);
}

// Points well inside each element of a mesh of every element kind, with
// nodes hanging on a large element's face: each is found in its own element,
// whether the nearest centroid is that element's, a neighbour's earlier or
// later in a node's chain, or one that shares no node with it.
TEST(PointIn3D, EveryPointOfAMixedMeshIsFoundInItsElement) {
    struct Case {
        const char* what;
        void (*build)(TestMesh&);
    };
    const Case cases[] = {
        {"tetrahedra", [](TestMesh& m) { buildBlock(m, 3, 2, 2, CellSplit::tetrahedra); }},
        {"pyramids", [](TestMesh& m) { buildBlock(m, 2, 2, 2, CellSplit::pyramids); }},
        {"wedges", [](TestMesh& m) { buildBlock(m, 3, 2, 2, CellSplit::wedges); }},
        {"mixed, hanging nodes",
         [](TestMesh& m) {
             // A large hexahedron at x -3..1 beside a column of four unit
             // cells at x 1..2, each split another way; the column's nodes
             // at z 1, 2, 3 hang on the large one's face.
             MeshNode* right[5][4];
             // The expressions turn q = 0, 1, 2, 3 into the (x, y) corners (1,0), (2,0), (2,1),
             // (1,1), the order in which the base of a hexahedron is listed. Level k sets the
             // height.
             for (int k = 0; k <= 4; ++k)
                 for (int q = 0; q < 4; ++q) right[k][q] = m.node(1 + (q == 1 || q == 2), q >= 2, k);
             MeshNode* a0 = m.node(-3, 0, 0), *a3 = m.node(-3, 1, 0), *a4 = m.node(-3, 0, 4), *a7 = m.node(-3, 1, 4);
             // Only levels 0 and 4 of the column are corners of the large element. The nodes at
             // the levels between lie on its face x = 1 without belonging to it, so the second and
             // third cells of the column share no node with it.
             MeshNode* const large[8] = {a0, right[0][0], right[0][3], a3, a4, right[4][0], right[4][3], a7};
             meshtest::addCell(m, large, CellSplit::hexahedra);
             const CellSplit splits[4] = {CellSplit::hexahedra, CellSplit::wedges, CellSplit::pyramids,
                                          CellSplit::tetrahedra};
             for (int k = 0; k < 4; ++k) {
                 // Four nodes of level k and four of level k + 1. Consecutive cells use the same
                 // level nodes, so the column is joined within itself although each cell is split
                 // differently.
                 MeshNode* const c[8] = {right[k][0],     right[k][1],     right[k][2],     right[k][3],
                                         right[k + 1][0], right[k + 1][1], right[k + 1][2], right[k + 1][3]};
                 meshtest::addCell(m, c, splits[k]);
             }
         }},
    };
    for (const Case& c : cases) {
        TestMesh m;
        c.build(m);
        elComputeAllCentroids(&m.elements);
        for (Element* want = m.elements.first; want; want = want->next) {
            // The centre, and most of the way from it to each node and to
            // the middle of each pair of nodes (edges, faces).
            const double centre[3] = {want->centroidX, want->centroidY, want->centroidZ};
            std::vector<std::array<double, 3>> points = {{centre[0], centre[1], centre[2]}};
            // Starting o at n also pairs each node with itself, which gives the node as the
            // target. A tetrahedron yields 4 x 5 / 2 = 10 targets and a hexahedron 36, besides the
            // centre.
            for (int n = 0; n < want->nodeCount; ++n)
                for (int o = n; o < want->nodeCount; ++o) {
                    const MeshNode *q = want->nodes[n], *r = want->nodes[o];
                    const double to[3] = {(q->x + r->x) / 2, (q->y + r->y) / 2, (q->z + r->z) / 2};
                    std::array<double, 3> p;
                    // Stopping at 80 percent of the way keeps the point off the faces, so just one
                    // element can be right. In the large hexahedron, with its centre at (-1, 0.5,
                    // 2), the target (1, 0.5, 2) gives x = -1 + 0.8 x 2 = 0.6. That is 1.6 from
                    // its own centroid and nearer to one in the middle cells of the column, with
                    // which it shares no node.
                    for (int a = 0; a < 3; ++a) p[a] = centre[a] + 0.8 * (to[a] - centre[a]);
                    points.push_back(p);
                }
            for (const auto& p : points) {
                // Checked before the search, so a failure tells whether the containment test or
                // the search went wrong.
                ASSERT_TRUE(elIsPointIn3DElement(p.data(), want)) << c.what;
                Element* found = nullptr;
                meFind3DElementContainingPoint(p.data(), &found, &m.elements);
                EXPECT_EQ(found, want) << c.what << ": element " << want->id << " (" << want->nodeCount
                                       << " nodes), point " << p[0] << " " << p[1] << " " << p[2];
            }
        }
    }
}

// The expected faces, nodes and edges are counted from the elements alone, without the boundary
// and edge lists, and then compared with what those lists hold. For the hexahedra the outer
// surface has 2 x (400 + 200 + 200) = 1600 faces.
TEST(Blocks, BoundaryEdgesAndVolumesAgreeWithBruteForce) {
    struct Case {
        CellSplit split;
        int perCell;
    };
    const int nx = 20, ny = 20, nz = 10;
    for (const Case c : {Case{CellSplit::hexahedra, 1}, Case{CellSplit::tetrahedra, 6}, Case{CellSplit::pyramids, 6},
                         Case{CellSplit::wedges, 2}}) {
        // The boundary functions work on the program's global 3D mesh, so each round empties it
        // before lending it the block.
        meClearMesh(&me3DMesh);
        TestMesh m;
        buildBlock(m, nx, ny, nz, c.split);
        // Assigning the lists copies their heads, not the nodes and elements, so changes made
        // through me3DMesh are seen through m as well, which the check after freeing relies on.
        me3DMesh.nodes = m.nodes;
        me3DMesh.elements = m.elements;
        ASSERT_EQ(m.elements.count, nx * ny * nz * c.perCell);

        // Faces met once by brute force, and every element's edges.
        std::map<FaceKey, int> faceUses;
        std::set<std::pair<int, int>> edges;
        double volume = 0.0;
        for (Element* e = m.elements.first; e; e = e->next) {
            volume += elComputeElementVolume(e);
            for (int f = 0; f < elGetNumberOfFaces(e); ++f) {
                ++faceUses[faceKey(e, f)];
                const int n = elGetFaceNodeCount(e, f);
                for (int k = 0; k < n; ++k) {
                    // The remainder closes the loop from the last corner back to the first: with n
                    // = 4, k = 3 pairs with 0. Putting the smaller id first makes an edge the same
                    // pair whichever face it is met from.
                    int a = elGetFaceNode(e, f, k)->id, b = elGetFaceNode(e, f, (k + 1) % n)->id;
                    edges.insert({std::min(a, b), std::max(a, b)});
                }
            }
        }
        EXPECT_NEAR(volume, nx * ny * nz, 1e-6);
        std::set<FaceKey> once;
        std::set<int> onceNodes;
        int onceLinks = 0;
        for (const auto& [key, uses] : faceUses) {
            // A face lies between two elements or on the outside; three uses would mean that the
            // generated block itself is wrong.
            EXPECT_LE(uses, 2);
            if (uses != 1) continue;
            once.insert(key);
            onceNodes.insert(key.begin(), key.end());
            // Each boundary face should hang one link on each of its corners, so the hexahedra
            // give 1600 x 4 = 6400 links.
            onceLinks += static_cast<int>(key.size());
        }

        bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        std::set<FaceKey> built;
        int faceCount = 0;
        for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next, ++faceCount) built.insert(faceKey(f->element, f->face));
        // Compared apart from the set, because the set would swallow a face that was listed twice.
        EXPECT_EQ(faceCount, static_cast<int>(once.size()));
        EXPECT_EQ(built, once);
        std::set<int> builtNodes;
        int links = 0;
        for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) {
            builtNodes.insert(b->node->id);
            // The reference runs both ways: a node on the boundary points back to its own entry in
            // the list.
            EXPECT_EQ(b->node->boundaryNode, b);
            for (BoundaryFaceLink* l = b->faces; l; l = l->next) {
                ++links;
                // A position of 0 or more means that the node really is a corner of the face its
                // link names.
                EXPECT_GE(elGetNodePositionInFace(ElementFace{l->face->element, l->face->face}, b->node), 0);
            }
        }
        EXPECT_EQ(builtNodes, onceNodes);
        EXPECT_EQ(links, onceLinks);
        // Every edge of a closed surface has a neighbour face.
        for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
            for (int j = 0; j < elGetFaceNodeCount(f->element, f->face); ++j) {
                BoundaryFace* g = bdGetNeighborFace(f, j);
                ASSERT_NE(g, nullptr);
                EXPECT_NE(g, f);
            }

        ASSERT_TRUE(mdiHashElementEdges(&m.elements));
        std::set<std::pair<int, int>> listed;
        int walked = 0;
        // The store is walked only when the count is above zero; after a build that found no edges
        // its first entry is not part of a list.
        for (MeshEdge* e = mdEdgeCount ? mdEdgeStore : nullptr; e; e = e->next, ++walked)
            listed.insert({std::min(e->a->id, e->b->id), std::max(e->a->id, e->b->id)});
        EXPECT_EQ(walked, mdEdgeCount);
        // As many distinct pairs as counted edges: no edge was entered twice, although
        // neighbouring elements each bring the edges they share.
        EXPECT_EQ(static_cast<int>(listed.size()), mdEdgeCount);
        EXPECT_EQ(listed, edges);

        bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        EXPECT_EQ(me3DMesh.boundaryFaces, nullptr);
        // Freeing the lists must also clear the back pointers in the nodes, or they would go on
        // pointing at freed entries.
        for (MeshNode* n = m.nodes.first; n; n = n->next) ASSERT_EQ(n->boundaryNode, nullptr);
        mdiFreeEdgeList();
        meClearMesh(&me3DMesh);
    }
}

TEST(EdgeList, SharedHiddenAndSizing) {
    TestMesh m;
    buildBlock(m, 2, 1, 1, CellSplit::hexahedra);
    ASSERT_TRUE(mdiHashElementEdges(&m.elements));
    // Two cubes of 12 edges each, less the 4 around the face between them: 12 + 12 - 4 = 20.
    EXPECT_EQ(mdEdgeCount, 20);
    // Hidden elements bring no edges; edges shared with a visible one stay.
    m.elements.first->visible = 0;
    // Called again without freeing in between: a new build replaces the old list and does not add
    // to it, as the counts 20, 12 and 0 show.
    ASSERT_TRUE(mdiHashElementEdges(&m.elements));
    EXPECT_EQ(mdEdgeCount, 12);
    m.elements.first->next->visible = 0;
    ASSERT_TRUE(mdiHashElementEdges(&m.elements));
    EXPECT_EQ(mdEdgeCount, 0);
    // The largest id sizes the table and the store, not the count.
    EXPECT_EQ(mdiNextPrime(1000), 1009);
    EXPECT_EQ(mdiNextPrime(1009), 1009);
    // An argument that is already prime is returned unchanged, and 1 also comes back as it is.
    EXPECT_EQ(mdiNextPrime(1), 1);
    TestMesh sparse;
    buildBlock(sparse, 2, 5, 1, CellSplit::hexahedra);
    sparse.elements.first->id = 1000;
    // The id above was changed directly, so the largest id has to be raised by hand to match.
    sparse.elements.maxId = 1000;
    ASSERT_TRUE(mdiInitEdgeAvailStack(&sparse.elements));
    // 12 edges for each possible id: 12 x 1000, although the block has only 10 elements.
    EXPECT_EQ(mdEdgeCapacity, 12000);
    ASSERT_TRUE(mdiHashElementEdges(&sparse.elements));
    // 24 along x, 30 along y and 18 along z: 72 in all.
    EXPECT_EQ(mdEdgeCount, 2 * 6 * 2 + 3 * 5 * 2 + 3 * 6);  // edges along x, y and z
    mdiFreeEdgeList();
}

TEST(Boundary, SingleAndStackedHexahedraAndOrientation) {
    struct Case {
        int nz, faces, nodes;
    };
    // A stack of two cubes shows its two ends and 4 x 2 sides, 10 faces, on three layers of 4
    // nodes.
    for (const Case c : {Case{1, 6, 8}, Case{2, 10, 12}}) {
        meClearMesh(&me3DMesh);
        TestMesh m;
        buildBlock(m, 1, 1, c.nz, CellSplit::hexahedra);
        me3DMesh.nodes = m.nodes;
        me3DMesh.elements = m.elements;
        bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        int faces = 0, nodes = 0;
        for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) ++faces;
        for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) ++nodes;
        EXPECT_EQ(faces, c.faces);
        EXPECT_EQ(nodes, c.nodes);
        if (c.nz == 1) {
            // The lists run newest first: the last face made leads.
            EXPECT_EQ(me3DMesh.boundaryFaces->face, 5);
            int corner = 0;
            // A corner of the single cube belongs to three of its faces, so its entry carries
            // three links.
            for (BoundaryFaceLink* l = m.elements.first->nodes[0]->boundaryNode->faces; l; l = l->next) ++corner;
            EXPECT_EQ(corner, 3);
            // The view comes first, because which faces count as upward or front facing depends on
            // it.
            setPlanView();
            int upward = 0;
            for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) upward += bdFaceIsUpward(f);
            EXPECT_EQ(upward, 1);  // the top; the sides are seen edge-on
            EXPECT_TRUE(bdElementFaceIsUpward(m.elements.first, 1));
            // Front facing allows an edge-on face; upward does not.
            EXPECT_TRUE(elIsFaceFrontFacing(m.elements.first, 1));
            EXPECT_TRUE(elIsFaceFrontFacing(m.elements.first, 2));
            EXPECT_FALSE(elIsFaceFrontFacing(m.elements.first, 0));
            EXPECT_FALSE(bdElementFaceIsUpward(m.elements.first, 2));
            // Node 6 is a corner of the top. Node 0 touches only the bottom and two sides, none of
            // which faces upward.
            EXPECT_TRUE(bdNodeIsOnUpwardFace(m.elements.first->nodes[6]));
            EXPECT_FALSE(bdNodeIsOnUpwardFace(m.elements.first->nodes[0]));
            EXPECT_TRUE(bdNodeHasUpwardFace(m.elements.first->nodes[5]->boundaryNode));
            EXPECT_NEAR(bdGetFaceAngle(me3DMesh.boundaryFaces, me3DMesh.boundaryFaces), 0.0, 1e-2);
            // Top against bottom: opposite normals.
            BoundaryFace *top = nullptr, *bottom = nullptr;
            for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
                if (f->face == 1) top = f;
                if (f->face == 0) bottom = f;
            }
            EXPECT_NEAR(bdGetFaceAngle(top, bottom), std::acos(-1.0), 1e-12);
            // Visibility follows the elements (no zones made yet).
            m.elements.first->visible = 0;
            // The update changes the shown marks on the existing entries; the lists themselves
            // stay as they were built.
            bdUpdateMeshboundaryVisibility(me3DMesh.boundaryNodes, me3DMesh.boundaryFaces);
            for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) EXPECT_EQ(b->shown, 0);
            // Once zones exist, a shown element of a hidden zone shows no face.
            m.elements.first->visible = 1;
            BYTE created = 0;
            MaterialZone* zone =
                mlNewMaterialzone(&me3DMesh.materialZones, &me3DMesh.zoneCount, m.elements.first->material, &created);
            ASSERT_NE(zone, nullptr);
            // The element stays visible in both rounds, so the zone alone decides whether the
            // faces are shown, first hidden and then shown again.
            for (std::uint8_t visible : {0, 1}) {
                zone->visible = visible;
                bdUpdateMeshboundaryVisibility(me3DMesh.boundaryNodes, me3DMesh.boundaryFaces);
                for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) EXPECT_EQ(f->shown, visible);
            }
            // Removed before the next case, because visibility is worked out differently once
            // there are zones.
            mlFreeMaterialzoneList(&me3DMesh.materialZones, &me3DMesh.zoneCount);
        } else {
            // The shared face is interior even when its neighbour is hidden.
            m.elements.first->visible = 0;
            // Built over the lists that are already there: the count must be 10 again and not 20,
            // so a second build replaces the first.
            bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
            faces = 0;
            for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) ++faces;
            EXPECT_EQ(faces, 10);
        }
        bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        meClearMesh(&me3DMesh);
    }
}

TEST(Boundary, AnEdgeNoOtherFaceSharesHasNoNeighbourFace) {
    meClearMesh(&me3DMesh);
    TestMesh m;
    buildBlock(m, 1, 1, 1, CellSplit::hexahedra);
    me3DMesh.nodes = m.nodes;
    me3DMesh.elements = m.elements;
    bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    // Only the first face left in the nodes' face lists, as at a hanging
    // node: its edges meet no other face and the answer is none.
    BoundaryFace* f = me3DMesh.boundaryFaces;
    // The neighbour exists while the links are complete, so the nulls found later come from the
    // links taken out below.
    ASSERT_NE(bdGetNeighborFace(f, 0), nullptr);
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) {
        BoundaryFaceLink** at = &b->faces;
        // The walk holds the address of the pointer that leads to the current link, so removing
        // the first link changes b->faces itself with no special case. After a removal at does not
        // move, because the link that has taken the place must be looked at too. Of the 24 links,
        // 3 at each of 8 nodes, the 4 at the corners of f remain.
        while (*at) {
            if ((*at)->face != f)
                *at = (*at)->next;
            else
                at = &(*at)->next;
        }
    }
    for (int j = 0; j < 4; ++j) EXPECT_EQ(bdGetNeighborFace(f, j), nullptr);
    // The edge before the first corner wraps round to the last one, and the line below takes the
    // edge after the third corner: both go through the same links and find nothing.
    EXPECT_EQ(bdGetNeighborFaceBefore(f, elGetFaceNode(f->element, f->face, 0)), nullptr);
    EXPECT_EQ(bdGetNeighborFaceAfter(f, elGetFaceNode(f->element, f->face, 2)), nullptr);
    bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    meClearMesh(&me3DMesh);
}

// The tests below give the 3D grid's header dimensions, a rotation and
// arrays of their own, which a later test would take for a grid of the
// program's: the header goes back as they found it.

TEST(GridCells, VolumeIsTheCellsOwnAtAnyRotation) {
    // One coordinate more than there are cells: three x values bound two cells, 2 and 3 wide.
    static double xs[] = {0, 2, 5}, ys[] = {0, 3}, zs[] = {0, 4};
    const zuvtest::Kept<GridHeader> kept(gd3DGrid);
    GridHeader& g = gd3DGrid;
    g.codeI = -2, g.codeJ = 1, g.codeK = -3;
    g.countX = 2, g.countY = 1, g.countZ = 1;
    g.coordX = xs, g.coordY = ys, g.coordZ = zs;
    g.originX = 10, g.originY = 20, g.originZ = 0;
    GridCell cells[2] = {};
    // Cells are looked up by an id that starts at 1, so cell 1 stands at index 0.
    GridCell* array[2] = {&cells[0], &cells[1]};
    cells[0].id = 1, cells[0].i = 1, cells[0].j = 1, cells[0].k = 1;
    cells[1].id = 2, cells[1].i = 1, cells[1].j = 2, cells[1].k = 1;
    g.cells = array;
    for (double angle : {0.0, 45.0, 30.0}) {
        g.angle = angle;
        // The second cell has j = 2 and the volume 3 x 3 x 4 = 36, with the x width 5 - 2 = 3:
        // under these codes j runs along x. Turning the grid must change neither volume beyond
        // rounding.
        EXPECT_NEAR(elGet3DGridCellVolume(1), 2 * 3 * 4, 1e-9) << angle;
        EXPECT_NEAR(elGet3DGridCellVolume(2), 3 * 3 * 4, 1e-9) << angle;
    }
    // Ids run from 1 to 2 here; 3 and 0 lie just outside and give exactly 0.
    EXPECT_EQ(elGet3DGridCellVolume(3), 0.0);
    EXPECT_EQ(elGet3DGridCellVolume(0), 0.0);
    // The arrays are local or static, not allocated, so the header lets go of them before the
    // freeing function is called on it.
    g.cells = nullptr;
    g.coordX = g.coordY = g.coordZ = nullptr;

    // Freeing the nodes without a node array clears the flags only.
    g.elevationStale = 1;
    g.hasDataSets = 1;
    g.elevationsEdited = 1;
    noFreeGridNodes(&g, 0);
    EXPECT_EQ(g.elevationStale, 0);
    EXPECT_EQ(g.hasDataSets, 0);
    // Not every flag is cleared: this one keeps its value.
    EXPECT_EQ(g.elevationsEdited, 1);
    // Handed over to the 2D grid's header. The call below has to release it and leave the pointer
    // null, so the test does not free it itself.
    gd2DGrid.nodeElevations = static_cast<double*>(std::malloc(4 * sizeof(double)));
    noFreeGridNodes(&gd2DGrid, 0);
    EXPECT_EQ(gd2DGrid.nodeElevations, nullptr);
}

TEST(GridCells, ACellsTriangleListIsTheHexahedronsOfTheSameCorners) {
    // A single cell measuring 2 x 3 x 4, with z starting at 1, so a lost z offset would show in
    // the vertices.
    static double xs[] = {0, 2}, ys[] = {0, 3}, zs[] = {1, 5};
    const zuvtest::Kept<GridHeader> kept(gd3DGrid);
    GridHeader& g = gd3DGrid;
    g.codeI = 1, g.codeJ = 2, g.codeK = 3;
    g.countX = g.countY = g.countZ = 1;
    g.coordX = xs, g.coordY = ys, g.coordZ = zs;
    g.originX = g.originY = g.originZ = 0;
    g.angle = 0;
    GridCell cell{};
    cell.id = 1, cell.i = 1, cell.j = 1, cell.k = 1;
    GridCell* cells[1] = {&cell};
    GridNode nodes[8] = {};
    GridNode* nodePointers[8];
    for (int k = 1; k <= 2; ++k)
        for (int j = 1; j <= 2; ++j)
            for (int i = 1; i <= 2; ++i) {
                // The header is filled in before this loop, and the last three arguments repeat
                // the codes given to it above. Ids start at 1, so each node goes to index id - 1,
                // whatever order the loop meets them in.
                const int id = gdGet3DGridNodeId(i, j, k, 1, 2, 3);
                GridNode& n = nodes[id - 1];
                n.id = id, n.i = static_cast<std::int16_t>(i), n.j = static_cast<std::int16_t>(j),
                n.k = static_cast<std::int16_t>(k);
                nodePointers[id - 1] = &n;
            }
    g.cells = cells;
    g.nodes = nodePointers;
    TriList* fromCell = elCreateCellMtriList(&cell);
    ASSERT_NE(fromCell, nullptr);
    TestMesh m;
    std::vector<MeshNode*> corners;
    // The cell's first eight vertices are its corners and the face centres follow, so an element
    // made from these eight in the same order must produce the same centres and triangles.
    for (int c = 0; c < 8; ++c) corners.push_back(m.node(fromCell->verts[c].x, fromCell->verts[c].y, fromCell->verts[c].z));
    TriList* fromElement = elCreateElementMtriList(m.element(corners));
    // Fatal, because the loops below read both lists up to the counts of the cell's list.
    ASSERT_EQ(fromCell->ntris, 24);
    ASSERT_EQ(fromCell->nverts, fromElement->nverts);
    // The corners in the hexahedron's world order: the first at the
    // largest x and the smallest y and z, the seventh opposite it.
    EXPECT_EQ(fromCell->verts[0].x, 2.0);
    EXPECT_EQ(fromCell->verts[0].y, 0.0);
    EXPECT_EQ(fromCell->verts[0].z, 1.0);
    EXPECT_EQ(fromCell->verts[6].x, 0.0);
    EXPECT_EQ(fromCell->verts[6].y, 3.0);
    EXPECT_EQ(fromCell->verts[6].z, 5.0);
    for (int v = 0; v < fromCell->nverts; ++v) {
        // Exact comparison works here: the corners are small whole numbers, and the means of four
        // of them are exact in a double.
        EXPECT_EQ(fromCell->verts[v].x, fromElement->verts[v].x);
        EXPECT_EQ(fromCell->verts[v].y, fromElement->verts[v].y);
        EXPECT_EQ(fromCell->verts[v].z, fromElement->verts[v].z);
    }
    for (int t = 0; t < fromCell->ntris; ++t)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(fromCell->tris[t].vertex[k], fromElement->tris[t].vertex[k]);
    soFreeTriList(&fromCell);
    soFreeTriList(&fromElement);
    // The cells and nodes are locals of this test, so the global header must not keep pointing at
    // them.
    g.cells = nullptr;
    g.nodes = nullptr;
    g.coordX = g.coordY = g.coordZ = nullptr;
}
