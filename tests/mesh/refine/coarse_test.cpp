// The coarse conversion into tetrahedra: the diagonal rule, the pyramid
// split, every diagonal pattern of a cube and of a wedge, and failures that
// leave the element as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mesh/refine/refine_3d_fixture.h"

namespace coarse_test {
namespace {

using refine3dtest::Xyz;
using Face = std::array<int, 4>;

// Each row walks round its face, so entries 0 and 2 are one diagonal and 1 and 3 the other. A
// choice vector is read in this row order, so reordering the rows changes what the literal choices
// below mean.
const std::vector<Face> kHexFaces{{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}, {3, 2, 1, 0}, {4, 5, 6, 7}};
// The two triangles, 0 1 2 and 3 4 5, are left out because they have no diagonal to choose.
const std::vector<Face> kWedgeFaces{{0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}};

// The corners moved (least squares, to first order) so that on each face
// the chosen diagonal (1: a-c, 2: b-d) is a tenth shorter in square than
// the other: a diagonal pattern set by geometry, not by ids.
std::vector<Xyz> steered(std::vector<Xyz> p, const std::vector<Face>& faces, const std::vector<int>& choice) {
    // One equation per face and three unknowns per corner: 6 by 24 for the cube, 3 by 18 for the
    // wedge.
    const std::size_t m = faces.size(), n = 3 * p.size();
    std::vector<std::vector<double>> a(m, std::vector<double>(n, 0.0));
    for (std::size_t f = 0; f < m; ++f) {
        const Face& q = faces[f];
        // Each diagonal is listed from both ends, since its squared length changes when either end
        // moves.
        const std::pair<int, int> ends[4] = {{q[0], q[2]}, {q[2], q[0]}, {q[1], q[3]}, {q[3], q[1]}};
        for (int i = 0; i < 4; ++i) {
            // Row f becomes the gradient of |a-c|² - |b-d|²: an end p with partner q adds 2(p - q)
            // for a-c and subtracts it for b-d.
            const double sign = i < 2 ? 1.0 : -1.0;
            for (int k = 0; k < 3; ++k)
                a[f][3 * static_cast<std::size_t>(ends[i].first) + static_cast<std::size_t>(k)] +=
                    2 * sign * (p[static_cast<std::size_t>(ends[i].first)][static_cast<std::size_t>(k)] -
                                p[static_cast<std::size_t>(ends[i].second)][static_cast<std::size_t>(k)]);
        }
    }
    // (A A^T) y = t by elimination, then the move A^T y.
    std::vector<std::vector<double>> g(m, std::vector<double>(m + 1, 0.0));
    // The smallest move that meets all equations is A^T y, so a small m by m system is solved
    // instead of one in n unknowns. Column m of g holds the right-hand side t.
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = 0; j < m; ++j)
            for (std::size_t k = 0; k < n; ++k) g[i][j] += a[i][k] * a[j][k];
        // The wanted change of |a-c|² - |b-d|². On a unit square both squares are 2, so choice 1
        // leads to about 1.9 against 2.1. That is far outside the hundredth within which ids would
        // decide.
        g[i][m] = choice[i] == 1 ? -0.2 : 0.2;
    }
    // Gauss-Jordan with row pivoting. The faces' gradients must be linearly independent, or a
    // pivot g[c][c] would be zero.
    for (std::size_t c = 0; c < m; ++c) {
        std::size_t best = c;
        for (std::size_t r = c + 1; r < m; ++r)
            if (std::fabs(g[r][c]) > std::fabs(g[best][c])) best = r;
        // The right-hand side is part of the row and moves with it, so the order of the unknowns
        // does not change.
        std::swap(g[c], g[best]);
        // Rows above the pivot are cleared too, which leaves a diagonal matrix and makes back
        // substitution needless.
        for (std::size_t r = 0; r < m; ++r) {
            if (r == c) continue;
            const double f = g[r][c] / g[c][c];
            // Starting at column c is enough, because the pivot row is already zero to the left of
            // it.
            for (std::size_t k = c; k <= m; ++k) g[r][k] -= f * g[c][k];
        }
    }
    for (std::size_t i = 0; i < m; ++i) {
        const double y = g[i][m] / g[i][i];
        // Coordinate k belongs to corner k / 3 and axis k % 3: k = 7 is the y of corner 2.
        for (std::size_t k = 0; k < n; ++k) p[k / 3][k % 3] += a[i][k] * y;
    }
    return p;
}

// The helpers identify a node by its position in made, which must follow the order of the
// reference corners. Expected results can then be written as corner numbers, whatever ids or
// addresses the nodes have.
class Coarse : public refine3dtest::Refine3DFixture {
protected:
    // The parent on the given corners, its stored centroid that of the
    // reference corners; the corners' nodes in made.
    Element* parentOn(const std::vector<Xyz>& reference, const std::vector<Xyz>& at, std::vector<MeshNode*>* made) {
        made->clear();
        for (const Xyz& c : reference) made->push_back(node(c));
        // The element has to be created before the corners move, or its stored centroid would
        // follow the moved ones.
        Element* e = element(*made);
        // at may not be longer than reference, since each entry indexes a node made from it.
        for (std::size_t k = 0; k < at.size(); ++k) {
            MeshNode* n = (*made)[k];
            n->x = at[k][0], n->y = at[k][1], n->z = at[k][2];
        }
        return e;
    }
    // Every edge of the elements, as pairs of corner indices into made
    // (new nodes are -1).
    static std::set<std::pair<int, int>> edges(const std::vector<MeshNode*>& made) {
        std::set<std::pair<int, int>> out;
        auto index = [&made](const MeshNode* n) {
            const auto it = std::find(made.begin(), made.end(), n);
            return it == made.end() ? -1 : static_cast<int>(it - made.begin());
        };
        // Each pair of an element's nodes is taken as an edge, which holds for tetrahedra alone.
        // Call this after the conversion, not on a hexahedron or wedge.
        for (const Element* e = me3DMesh.elements.first; e; e = e->next)
            for (int i = 0; i < e->nodeCount; ++i)
                for (int j = i + 1; j < e->nodeCount; ++j) {
                    const int a = index(e->nodes[i]), b = index(e->nodes[j]);
                    // The smaller index comes first, so a lookup must sort its pair as well. An
                    // edge from corner 3 to a new node is stored as (-1, 3).
                    out.insert({std::min(a, b), std::max(a, b)});
                }
        return out;
    }
    // Puts the corners back after the diagonals are chosen, so that volumes and conformity are
    // measured on the reference shape. A node added by the conversion is not in made and stays
    // where it was put.
    static void restore(const std::vector<MeshNode*>& made, const std::vector<Xyz>& reference) {
        for (std::size_t k = 0; k < made.size(); ++k)
            made[k]->x = reference[k][0], made[k]->y = reference[k][1], made[k]->z = reference[k][2];
    }
    // A node that is not in made gives made.size() here, for instance 6 for a wedge, and not the
    // -1 used by edges().
    static std::vector<int> slotsOf(const Element* e, const std::vector<MeshNode*>& made) {
        std::vector<int> out;
        for (int i = 0; i < e->nodeCount; ++i)
            out.push_back(static_cast<int>(std::find(made.begin(), made.end(), e->nodes[i]) - made.begin()));
        return out;
    }
};

TEST_F(Coarse, TheDiagonalRuleComparesSquaresWithinAHundredthThenIds) {
    // b and d get the smaller ids, so a tie goes to b-d.
    struct Case {
        double bdSquared;
        int choice;
    };
    // The diagonal a-c is 10 long, its square 100. 100.9 is within a hundredth, so the ids decide
    // for b-d; 101.1 is beyond it and a-c wins as the shorter. At 99.1 the ids and at 98.9 the
    // length both give b-d.
    for (const Case& c : {Case{100.9, 2}, Case{101.1, 1}, Case{99.1, 2}, Case{98.9, 2}}) {
        SCOPED_TRACE(c.bdSquared);
        clear();
        // b and d lie h to either side of the x axis, so the square of b-d is (2h)², which is
        // bdSquared.
        const double h = std::sqrt(c.bdSquared) / 2;
        MeshNode* b = node(5, -h, 0);
        MeshNode* a = node(0, 0, 0);
        MeshNode* d = node(5, h, 0);
        MeshNode* cc = node(10, 0, 0);
        noUpdateMaxNodeId(&me3DMesh.nodes);
        // The tie at 100.9 tests the id rule only if b or d really holds the smallest id, so the
        // premise is checked first.
        ASSERT_LT(std::min(b->id, d->id), std::min(a->id, cc->id));
        int choice = 0;
        ASSERT_EQ(mriChooseBetweenQuadDiagonals(a, b, cc, d, &choice), 0);
        EXPECT_EQ(choice, c.choice);
    }
}

TEST_F(Coarse, EveryOrderOfTheCornersCutsTheSameDiagonal) {
    // The unit square is a tie left to the ids. In the second the squares are 5.41 for 0-2 and 5
    // for 1-3, in the third, which is not plane, 2 and 2.09, so there the length decides.
    for (const std::vector<Xyz>& quad : {std::vector<Xyz>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                         std::vector<Xyz>{{0, 0, 0}, {2, 0, 0}, {2.1, 1, 0}, {0, 1, 0}},
                                         std::vector<Xyz>{{0, 0, 0}, {1, 0, 0.2}, {1, 1, 0}, {0, 1, 0.5}}}) {
        clear();
        std::vector<MeshNode*> n;
        for (const Xyz& p : quad) n.push_back(node(p));
        std::set<std::set<MeshNode*>> cuts;
        // The start, a rotation by one and two reversals. All keep neighbours adjacent, but the
        // number of a diagonal changes: 0-2 is choice 1 in the first order and choice 2 in the
        // second.
        for (const std::array<int, 4>& order : {std::array<int, 4>{0, 1, 2, 3}, std::array<int, 4>{1, 2, 3, 0},
                                                std::array<int, 4>{3, 2, 1, 0}, std::array<int, 4>{2, 1, 0, 3}}) {
            MeshNode* q[4];
            for (int k = 0; k < 4; ++k) q[k] = n[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
            int choice = 0;
            ASSERT_EQ(mriChooseBetweenQuadDiagonals(q[0], q[1], q[2], q[3], &choice), 0);
            // The cut is recorded as an unordered pair of nodes, because the choice number and the
            // order of the ends depend on the starting corner.
            cuts.insert(choice == 1 ? std::set<MeshNode*>{q[0], q[2]} : std::set<MeshNode*>{q[1], q[3]});
        }
        EXPECT_EQ(cuts.size(), 1u);
    }
}

TEST_F(Coarse, ADegenerateQuadrilateralStopsTheRule) {
    // a coincides with c and b with d, so both diagonals have length zero although the four nodes
    // are distinct.
    MeshNode* a = node(0, 0, 0);
    MeshNode* b = node(1, 0, 0);
    MeshNode* c = node(0, 0, 0);
    MeshNode* d = node(1, 0, 0);
    // A value the rule never returns, so that the check below shows that a failure leaves the
    // output untouched.
    int choice = 7;
    EXPECT_EQ(mriChooseBetweenQuadDiagonals(a, b, c, d, &choice), 1);
    EXPECT_EQ(choice, 7);
    ASSERT_EQ(log_.all().size(), 1u);
    EXPECT_EQ(log_.all()[0].first, mkStop);
    EXPECT_EQ(log_.all()[0].second, "ERROR in mriChooseBetweenQuadDiagonals.");
}

TEST_F(Coarse, TheUnitPyramidBecomesTwoTetrahedraOnce) {
    std::vector<MeshNode*> n;
    for (const Xyz& p : refine3dtest::referenceCorners(5)) n.push_back(node(p));
    Element* pyramid = element(n);
    // Taken before the conversion, which turns the pyramid's own record into one of the two
    // tetrahedra.
    const auto was = before();
    seed();
    ASSERT_EQ(mriConvertPyramidsToTets(pyramid), 0);
    Element* made = me3DMesh.elements.first;
    ASSERT_NE(made, pyramid);
    // Both pieces hold 0, 2 and the apex 4, so the base was cut along 0-2. The new record is at
    // the head of the list, and the parent's record keeps the other half.
    EXPECT_EQ(slotsOf(made, n), (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(slotsOf(pyramid, n), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_NEAR(static_cast<double>(zuvtest::conformity::volume3D(made)), 1.0 / 6, 1e-15);
    EXPECT_NEAR(static_cast<double>(zuvtest::conformity::volume3D(pyramid)), 1.0 / 6, 1e-15);
    // The record now has four nodes, so a second call must refuse it instead of splitting it
    // again.
    EXPECT_EQ(mriConvertPyramidsToTets(pyramid), 1);
    ASSERT_EQ(log_.texts(), std::vector<std::string>{"ERROR refining transition elements.  Aborting!!!"});
    relink();
    const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, was, solid());
    EXPECT_TRUE(report.ok()) << report.text();
}

// The 64 diagonal patterns of a cube: two give five tetrahedra, four six,
// the rest twelve about the centre; each face cut along its diagonal.
TEST_F(Coarse, EveryDiagonalPatternOfACube) {
    const std::vector<Xyz>& cube = refine3dtest::referenceCorners(8);
    std::map<int, int> splits;
    for (int pattern = 0; pattern < 64; ++pattern) {
        SCOPED_TRACE("pattern " + std::to_string(pattern));
        clear();
        std::vector<int> choice(6);
        // Bit f of the pattern selects the diagonal of face f. Pattern 5, binary 000101, gives
        // choice 2 on faces 0 and 2 and choice 1 on the others.
        for (int f = 0; f < 6; ++f) choice[static_cast<std::size_t>(f)] = (pattern >> f & 1) + 1;
        std::vector<MeshNode*> made;
        Element* hex = parentOn(cube, cube, &made);
        const auto was = before();
        const std::vector<Xyz> moved = steered(cube, kHexFaces, choice);
        // The corners move after before() has recorded the mesh, and go back before the comparison
        // with it, so the steering does not count as a change of shape.
        for (std::size_t k = 0; k < 8; ++k) made[k]->x = moved[k][0], made[k]->y = moved[k][1], made[k]->z = moved[k][2];
        seed();
        ASSERT_EQ(mriConvertHexahedraToTets(hex), 0);
        EXPECT_TRUE(log_.empty());
        const int count = me3DMesh.elements.count;
        ++splits[count];
        EXPECT_EQ(countWithNodes(4), count);
        // Of the three splits, the one into twelve adds a node, the centre.
        EXPECT_EQ(me3DMesh.nodes.count, count == 12 ? 9 : 8);
        const auto e = edges(made);
        for (std::size_t f = 0; f < 6; ++f) {
            const Face& q = kHexFaces[f];
            // The offset of the cut diagonal: choice 1 gives q[0]-q[2], choice 2 gives q[1]-q[3].
            // With 1 - cut and 3 - cut the same formula names the other diagonal, which must be
            // absent.
            const int cut = choice[f] == 1 ? 0 : 1;
            EXPECT_TRUE(e.count({std::min(q[cut], q[cut + 2]), std::max(q[cut], q[cut + 2])})) << "face " << f;
            EXPECT_FALSE(e.count({std::min(q[1 - cut], q[3 - cut]), std::max(q[1 - cut], q[3 - cut])})) << "face " << f;
        }
        restore(made, cube);
        relink();
        const std::vector<Element*> order = inCreationOrder();
        for (std::size_t i = 0; i < order.size(); ++i) {
            // In the five split the last record created is the central tetrahedron: 4 × 1/6 + 1/3
            // = 1. Six pieces take 1/6 each. Twelve take 1/12 each, which holds only if the added
            // node is at the cube's centre.
            const double share = count == 5 && i == 4 ? 1.0 / 3 : 1.0 / (count == 12 ? 12 : 6);
            EXPECT_NEAR(static_cast<double>(zuvtest::conformity::volume3D(order[i])), share, 1e-12) << i;
        }
        const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, was, solid());
        EXPECT_TRUE(report.ok()) << report.text();
    }
    // The three counts add up to the 64 patterns, so no pattern ends in another number of
    // elements.
    EXPECT_EQ(splits[5], 2);
    EXPECT_EQ(splits[6], 4);
    EXPECT_EQ(splits[12], 58);
}

TEST_F(Coarse, TheFiveSplitOfTheIdOrderedCube) {
    // Small ids at 0, 2, 5 and 7: every face cut through one of them.
    const std::vector<Xyz>& cube = refine3dtest::referenceCorners(8);
    std::vector<MeshNode*> made;
    MeshNode* byOrder[8];
    // Creation order sets the ids, while byOrder keeps each node at its own corner. All face
    // diagonals of the cube are equal, so the ids alone decide the cuts.
    for (int slot : {0, 2, 5, 7, 1, 3, 4, 6}) byOrder[slot] = node(cube[static_cast<std::size_t>(slot)]);
    made.assign(byOrder, byOrder + 8);
    noUpdateMaxNodeId(&me3DMesh.nodes);
    Element* hex = element(made);
    seed();
    ASSERT_EQ(mriConvertHexahedraToTets(hex), 0);
    ASSERT_EQ(me3DMesh.elements.count, 5);
    // New elements go to the head of the list, so the central tetrahedron, created last, is first.
    const Element* central = me3DMesh.elements.first;
    std::vector<int> slots = slotsOf(central, made);
    EXPECT_EQ(slots, (std::vector<int>{0, 2, 7, 5}));
    EXPECT_NEAR(static_cast<double>(zuvtest::conformity::volume3D(central)), 1.0 / 3, 1e-15);
}

// The wedge table row by row, and the two winding patterns through the
// centre point.
TEST_F(Coarse, EveryDiagonalPatternOfAWedge) {
    // choice follows the rows of kWedgeFaces, and record holds the corners left in the parent's
    // own record. An empty made marks a pattern split about the centre.
    struct Row {
        std::vector<int> choice;
        std::vector<std::vector<int>> made;  // new tetrahedra in creation order
        std::vector<int> record;
    };
    // In the first row the cuts are 0-4, 1-5 and 0-5, and each is an edge of a listed tetrahedron.
    // The last two rows cut 0-4, 1-5, 2-3 and 1-3, 2-4, 0-5, where no two diagonals share a
    // corner.
    const std::vector<Row> rows{
        {{1, 1, 2}, {{0, 1, 2, 5}, {0, 1, 5, 4}}, {0, 4, 5, 3}}, {{1, 2, 2}, {{0, 1, 2, 4}, {0, 4, 2, 5}}, {0, 4, 5, 3}},
        {{2, 1, 1}, {{1, 2, 0, 3}, {1, 2, 3, 5}}, {1, 5, 3, 4}}, {{2, 1, 2}, {{1, 2, 0, 5}, {1, 5, 0, 3}}, {1, 5, 3, 4}},
        {{1, 2, 1}, {{2, 0, 1, 4}, {2, 0, 4, 3}}, {2, 3, 4, 5}}, {{2, 2, 1}, {{2, 0, 1, 3}, {2, 3, 1, 4}}, {2, 3, 4, 5}},
        {{1, 1, 1}, {}, {}}, {{2, 2, 2}, {}, {}},
    };
    const std::vector<Xyz>& wedge = refine3dtest::referenceCorners(6);
    for (const Row& row : rows) {
        SCOPED_TRACE("choices " + std::to_string(row.choice[0]) + std::to_string(row.choice[1]) +
                     std::to_string(row.choice[2]));
        clear();
        std::vector<MeshNode*> made;
        Element* parent = parentOn(wedge, wedge, &made);
        const std::int32_t id = parent->id;
        const auto was = before();
        const std::vector<Xyz> moved = steered(wedge, kWedgeFaces, row.choice);
        for (std::size_t k = 0; k < 6; ++k) made[k]->x = moved[k][0], made[k]->y = moved[k][1], made[k]->z = moved[k][2];
        seed();
        ASSERT_EQ(mriConvertWedgesToTets(parent), 0);
        EXPECT_EQ(parent->nodeCount, 4);
        // The parent's record is reused for one of the tetrahedra and keeps its id, unlike the
        // cube's, which is replaced by new records.
        EXPECT_EQ(parent->id, id);
        restore(made, wedge);
        relink();
        const std::vector<Element*> order = inCreationOrder();
        EXPECT_EQ(order.front(), parent);
        if (!row.made.empty()) {
            ASSERT_EQ(order.size(), 3u);
            EXPECT_EQ(me3DMesh.nodes.count, 6);
            EXPECT_EQ(slotsOf(order[1], made), row.made[0]);
            EXPECT_EQ(slotsOf(order[2], made), row.made[1]);
            EXPECT_EQ(slotsOf(parent, made), row.record);
            for (const Element* e : order) EXPECT_NEAR(static_cast<double>(zuvtest::conformity::volume3D(e)), 1.0 / 6, 1e-12);
        } else {
            // Two tetrahedra on the triangles and two from each of the three pyramids make eight,
            // the parent's record among them.
            ASSERT_EQ(order.size(), 8u);
            EXPECT_EQ(me3DMesh.nodes.count, 7);
            // The two tetrahedra on the triangles, then the six of the pyramids.
            EXPECT_NEAR(static_cast<double>(zuvtest::conformity::volume3D(order[1])), 1.0 / 12, 1e-12);
            EXPECT_NEAR(static_cast<double>(zuvtest::conformity::volume3D(order[2])), 1.0 / 12, 1e-12);
            // Index 0 is the parent's record, which ends as half of a pyramid. The volumes add up
            // to the wedge: 2 × 1/12 + 6 × 1/18 = 1/2.
            for (std::size_t i : {0u, 3u, 4u, 5u, 6u, 7u})
                EXPECT_NEAR(static_cast<double>(zuvtest::conformity::volume3D(order[i])), 1.0 / 18, 1e-12) << i;
        }
        const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, was, solid());
        EXPECT_TRUE(report.ok()) << report.text();
    }
}

// Bad input and shortage: the element stays as it was and nothing is left
// beside it.
TEST_F(Coarse, FailuresLeaveTheElementAsItWas) {
    // A wedge that is not one.
    std::vector<MeshNode*> n;
    for (const Xyz& p : refine3dtest::referenceCorners(5)) n.push_back(node(p));
    Element* pyramid = element(n);
    // A pyramid has five nodes, so the wedge conversion must turn it down before changing it.
    EXPECT_EQ(mriConvertWedgesToTets(pyramid), 1);
    EXPECT_EQ(log_.texts(), std::vector<std::string>{"ERROR refining transition elements.  Aborting!!!"});
    EXPECT_EQ(pyramid->nodeCount, 5);

    // A hexahedron with a degenerate face.
    clear();
    log_.clear();
    std::vector<MeshNode*> h;
    for (const Xyz& p : refine3dtest::referenceCorners(8)) h.push_back(node(p));
    // Corner 5 now coincides with 0 and corner 4 with 1, so both diagonals of that face have
    // length zero and the rule fails.
    h[5]->x = 0, h[5]->z = 0;  // face 0 1 5 4: 0 on 5, 1 on 4
    h[4]->x = 1, h[4]->z = 0;
    Element* hex = element(h);
    EXPECT_EQ(mriConvertHexahedraToTets(hex), 1);
    EXPECT_EQ(log_.texts(), std::vector<std::string>{"ERROR in mriChooseBetweenQuadDiagonals."});
    EXPECT_EQ(me3DMesh.elements.count, 1);
    EXPECT_EQ(me3DMesh.elements.first, hex);

    // No node for the centroid: the records made for the twelve split and
    // for the wedge's centre split are freed again.
    for (int nodeCount : {8, 6}) {
        SCOPED_TRACE(std::to_string(nodeCount) + " nodes, no node for the centroid");
        clear();
        log_.clear();
        const std::vector<Xyz>& ref = refine3dtest::referenceCorners(nodeCount);
        std::vector<MeshNode*> made;
        Element* parent = parentOn(ref, ref, &made);
        // Both choices lead to a split about the centre, which needs a new node. A cube pattern
        // with five or six pieces would succeed without one.
        const auto moved = nodeCount == 8 ? steered(ref, kHexFaces, {1, 1, 1, 1, 2, 1}) : steered(ref, kWedgeFaces, {1, 1, 1});
        for (std::size_t k = 0; k < made.size(); ++k) made[k]->x = moved[k][0], made[k]->y = moved[k][1], made[k]->z = moved[k][2];
        seed();
        int blocks = 0, free = 0, capacity = 0;
        gmiGetPoolCounts(prMeshNode, &blocks, &free, &capacity);
        NodeList scratch{};
        noInitNodeList(&scratch);
        // Takes the free nodes out of the pool, so that the next request needs a new allocation,
        // which the gate then refuses.
        for (int i = 0; i < free; ++i) {
            MeshNode* m = nullptr;
            noNewNode(&scratch, &m);
        }
        // Nodes alone are refused. Element records can still be created, so the conversion has
        // some to give back when it fails.
        gmiSetAllocationGate([](int k, std::size_t) { return k != prMeshNode; });
        const int result = nodeCount == 8 ? mriConvertHexahedraToTets(parent) : mriConvertWedgesToTets(parent);
        // The gate must be lifted before the next round, which creates nodes of its own.
        gmiSetAllocationGate(nullptr);
        noFreeNodeList(&scratch);
        EXPECT_EQ(result, 1);
        EXPECT_FALSE(log_.empty());
        EXPECT_EQ(me3DMesh.elements.count, 1);
        EXPECT_EQ(parent->nodeCount, nodeCount);
        EXPECT_EQ(me3DMesh.nodes.count, nodeCount);
    }

    // Out of element records at each creation of the twelve split, of the
    // wedge's centre split, and of the pyramid.
    struct Case {
        int nodeCount;
        std::vector<int> choice;
        // The number of new records the conversion asks for: twelve for the cube, whose own record
        // is not reused, seven for the wedge and one for the pyramid, whose records become the
        // last piece.
        int records;
    };
    for (const Case& c : {Case{8, {1, 1, 1, 1, 2, 1}, 12}, Case{6, {1, 1, 1}, 7}, Case{5, {}, 1}})
        for (int left = 0; left < c.records; ++left) {
            SCOPED_TRACE(std::to_string(c.nodeCount) + " nodes, " + std::to_string(left) + " records left");
            clear();
            log_.clear();
            const std::vector<Xyz>& ref = refine3dtest::referenceCorners(c.nodeCount);
            std::vector<MeshNode*> made;
            Element* parent = parentOn(ref, ref, &made);
            // The pyramid is not steered: it has one quadrilateral, and either cut needs one new
            // record.
            if (c.nodeCount == 8) {
                const auto moved = steered(ref, kHexFaces, c.choice);
                for (std::size_t k = 0; k < 8; ++k) made[k]->x = moved[k][0], made[k]->y = moved[k][1], made[k]->z = moved[k][2];
            } else if (c.nodeCount == 6) {
                const auto moved = steered(ref, kWedgeFaces, c.choice);
                for (std::size_t k = 0; k < 6; ++k) made[k]->x = moved[k][0], made[k]->y = moved[k][1], made[k]->z = moved[k][2];
            }
            // A copy, because the conversion may write to the parent's node array, and the check
            // needs the order from before.
            const std::vector<MeshNode*> slots(parent->nodes, parent->nodes + parent->nodeCount);
            seed();
            ElementList scratch{};
            failElementCreationAfter(left, &scratch);
            const int result = c.nodeCount == 8   ? mriConvertHexahedraToTets(parent)
                               : c.nodeCount == 6 ? mriConvertWedgesToTets(parent)
                                                  : mriConvertPyramidsToTets(parent);
            gmiSetAllocationGate(nullptr);
            elFreeElementList(&scratch);
            EXPECT_EQ(result, 1);
            EXPECT_EQ(me3DMesh.elements.count, 1);
            EXPECT_EQ(me3DMesh.elements.first, parent);
            EXPECT_EQ(std::vector<MeshNode*>(parent->nodes, parent->nodes + parent->nodeCount), slots);
            EXPECT_EQ(me3DMesh.nodes.count, c.nodeCount);
            // Still linked as before: the links reach the parent from every node.
            for (MeshNode* m : slots) {
                bool linked = false;
                for (const ElementLink* l = m->elementLinks; l; l = l->next) linked = linked || l->element == parent;
                EXPECT_TRUE(linked);
            }
        }
}

}  // namespace
}  // namespace coarse_test
