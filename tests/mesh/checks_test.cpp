// Element checks, the tetrahedron quality tests, and Find Duplicate Nodes
// driven through the mesh menus and the options dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "support/scratch.h"
#include "data/mesh/element_checks.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh_options.h"
#include "data/mesh/meshgen_options.h"
#include "mesh_fixture.h"
#include "data/models/check/mesh_quality.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "platform/window/window.h"
#include "ui/mesh/edit/node_commands.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

using meshtest::TestMesh;

namespace {

using zuvtest::runWithFrame;

// The list has static storage because the message presenter is a plain function pointer, which
// can't capture a local vector. It therefore keeps its content from one test to the next, and a
// test must clear it before counting.
std::vector<std::string>& told() {
    static std::vector<std::string> messages;
    return messages;
}

// Signature of a GnMessagePresenter, the severity ignored. A null text is stored as an empty
// string, since building a std::string from null is undefined.
void record(int, const char* text) { told().push_back(text ? text : ""); }

}  // namespace

// The check may rewrite the element's slots, so each case looks at both the verdict and the
// resulting node order.
TEST(IllFormed, OrientationStarShapeAndSlivers) {
    struct Case {
        std::vector<std::pair<double, double>> corners;
        int illFormed;
        bool reversed;
    };
    // The three ill-formed rows expect the reversed order as well. The bow tie and the collinear
    // corners have a signed area of exactly 0. The sliver is wound counter-clockwise, but twice
    // its area is only 1e-7, so being positive is not enough to keep its order.
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0, false},
        {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 0, true},       // clicked clockwise
        {{{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 1, true},       // bow tie
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 1, true},       // collinear
        {{{0, 0}, {1, 0}, {2, 1e-7}}, 1, true},            // sliver
        {{{0, 0}, {2, 2}, {0, 1}}, 0, false},
        {{{0, 0}, {0, 1}, {2, 2}}, 0, true},
    };
    for (const Case& c : cases) {
        TestMesh m;
        std::vector<MeshNode*> nodes;
        for (auto [x, y] : c.corners) nodes.push_back(m.node(x, y));
        Element* e = m.element(nodes);
        // Starts at a value that is neither verdict, so a call that leaves it unwritten fails the
        // test.
        int illFormed = -1;
        elCheckAndOrientElement(e, &illFormed);
        EXPECT_EQ(illFormed, c.illFormed) << c.corners.size() << " " << c.corners[1].first;
        const std::size_t n = nodes.size();
        // The whole order is turned round, not just the corners after the first: with four nodes,
        // slot 0 then holds nodes[3] and slot 3 holds nodes[0].
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(e->nodes[i], c.reversed ? nodes[n - 1 - i] : nodes[i]);
    }
    // Quadratic: corners reversed, midside slots untouched.
    TestMesh m;
    // Corners sit in the even slots: (0, 0), (0, 1), (1, 0), which run clockwise. Reversing them
    // swaps slots 0 and 4 and leaves the middle corner in slot 2.
    MeshNode* n[6] = {m.node(0, 0), m.node(0, 0.5), m.node(0, 1), m.node(0.5, 0.5), m.node(1, 0), m.node(0.5, 0)};
    Element* six = m.element({n[0], n[1], n[2], n[3], n[4], n[5]});
    int illFormed = -1;
    elCheckAndOrientElement(six, &illFormed);
    EXPECT_EQ(illFormed, 0);
    EXPECT_EQ(six->nodes[0], n[4]);
    EXPECT_EQ(six->nodes[2], n[2]);
    EXPECT_EQ(six->nodes[4], n[0]);
    EXPECT_EQ(six->nodes[1], n[1]);
    // The box tool's test: a sub-triangle of the fan turned over.
    Element* dart = m.element({m.node(0, 0), m.node(2, 0), m.node(0.2, 0.2), m.node(0, 2)});
    // The dent is at (0.2, 0.2). Both triangles drawn from slot 0 are still positive, twice the
    // area being 0.4 each, but corners 1, 2, 3 turn clockwise with -3.2. Testing the diagonal from
    // slot 0 alone would miss it.
    EXPECT_TRUE(elHasBadSubTriangle(dart));
    Element* square = m.element({m.node(0, 0), m.node(2, 0), m.node(2, 2), m.node(0, 2)});
    EXPECT_FALSE(elHasBadSubTriangle(square));
    // The centre (1, 1) sees every edge from its inner side. From (3, 1) the edge x = 2 is seen
    // from outside, so that point fails.
    EXPECT_TRUE(elIsStarShapedAboutPoint(square, 1, 1, 4));
    EXPECT_FALSE(elIsStarShapedAboutPoint(square, 3, 1, 4));
}

// Two tests are held to the same answers: one takes only the new element and compares it with its
// neighbours, the other takes the pair explicitly.
TEST(Overlap, CrossingEdgesContainmentAndSharedNodes) {
    TestMesh m;
    MeshNode* a = m.node(0, 0);
    MeshNode* b = m.node(2, 0);
    MeshNode* c = m.node(2, 2);
    MeshNode* d = m.node(0, 2);
    Element* base = m.element({a, b, c, d});
    struct Case {
        std::vector<MeshNode*> nodes;
        bool overlaps;
    };
    // Every trial element shares at least one node with the base square. In the third row the edge
    // from (1, 3) back to b cuts the top side near x = 1.33. In the last row no edges cross, so
    // only a containment test can find the overlap.
    const Case cases[] = {
        {{b, m.node(4, 0), m.node(4, 2), c}, false},          // shares an edge
        {{c, m.node(4, 2), m.node(4, 4)}, false},            // touches at a node
        {{b, m.node(4, 1), m.node(1, 3)}, true},             // an edge crosses
        {{a, m.node(1, 0.5), m.node(0.5, 1)}, true},         // inside, no crossing
    };
    for (const Case& k : cases) {
        Element* e = m.element(k.nodes);
        EXPECT_EQ(elOverlapsNeighbors(e), k.overlaps) << k.nodes.size();
        EXPECT_EQ(elElementsOverlap(base, e), k.overlaps);
        // Unlink before freeing: the trial element uses corners of the base square, which would
        // otherwise keep links to freed memory, and the next case would be compared with it too.
        noUnlinkElementFromNodes(e);
        elFreeElement(&m.elements, &e);
    }
    // Nearly parallel edges never cross, even overlapping along their length.
    MeshNode* p = m.node(0, 0.0001);
    MeshNode* q = m.node(3, 0.0002);
    EXPECT_FALSE(meSegmentsCross(a, b, p, q));
    // The diagonals meet at (1, 1), inside both segments. The pair below meets only at its common
    // end c, which must not count, or elements that merely share a node would overlap.
    EXPECT_TRUE(meSegmentsCross(a, c, b, d));
    EXPECT_FALSE(meSegmentsCross(a, c, c, d));
    // A linear element against a quadratic neighbour.
    TestMesh t;
    MeshNode* s[8] = {t.node(0, 0), t.node(1, 0), t.node(2, 0), t.node(2, 1),
                      t.node(2, 2), t.node(1, 2), t.node(0, 2), t.node(0, 1)};
    t.element({s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]});
    // Its edge from s[2] to s[4] runs along a quadratic edge whose midside node s[3] it does not
    // have, which makes the two incompatible.
    Element* linear = t.element({s[2], t.node(4, 0), s[4]});
    int incompatible = -1;
    elTouchesQuadraticNeighbor(linear, &incompatible);
    EXPECT_EQ(incompatible, 1);
    Element* apart = t.element({t.node(9, 9), t.node(10, 9), t.node(9, 10)});
    // The variable still holds 1 from the call above, so this also shows that the function writes
    // 0 when there is no quadratic neighbour.
    elTouchesQuadraticNeighbor(apart, &incompatible);
    EXPECT_EQ(incompatible, 0);
}

TEST(Convexity, QuadrilateralsAndTheirDiagonals) {
    struct Case {
        std::vector<std::pair<double, double>> corners;
        bool notConvex;
    };
    // Winding does not matter here, only the turn at each corner. The corner at (1, 1) in the
    // fourth row lies on the line from (2, 0) to (0, 2), and a straight angle already counts as
    // not convex. A triangle has no diagonal to fail on.
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false},
        {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, false},  // clockwise, still convex
        {{{0, 0}, {2, 0}, {0.5, 0.5}, {0, 2}}, true},
        {{{0, 0}, {2, 0}, {1, 1}, {0, 2}}, true},  // corner on the diagonal
        {{{0, 0}, {1, 0}, {0, 1}}, false},
    };
    for (const Case& c : cases) {
        TestMesh m;
        std::vector<MeshNode*> nodes;
        for (auto [x, y] : c.corners) nodes.push_back(m.node(x, y));
        EXPECT_EQ(elIsQuadNotConvex(m.element(nodes)), c.notConvex);
        if (nodes.size() == 4) {
            // The same corners as an 8-node element.
            std::vector<MeshNode*> eight;
            // Corners go to the even slots and the midside slots all get (-5, -5), far outside the
            // shape, so using a midside node as a corner would upset the result.
            for (int i = 0; i < 4; ++i) {
                eight.push_back(nodes[static_cast<std::size_t>(i)]);
                eight.push_back(m.node(-5, -5));
            }
            EXPECT_EQ(elIsQuadNotConvex(m.element(eight)), c.notConvex);
        }
    }
}

// The measure is the area over the square of the longest edge. For the equilateral triangle that
// is 0.4330 / 1; for the sliver 0.05 / 100 = 0.0005, where dividing by the plain length would give
// 0.005 and exceed the bound.
TEST(Shape, EquilateralSliverAndTheQuadraticMidsides) {
    TestMesh m;
    Element* equilateral = m.element({m.node(0, 0), m.node(1, 0), m.node(0.5, std::sqrt(3.0) / 2)});
    EXPECT_NEAR(elComputeTriangleShape(equilateral), 0.4330, 1e-4);
    Element* sliver = m.element({m.node(0, 0), m.node(10, 0), m.node(5, 0.01)});
    EXPECT_LT(elComputeTriangleShape(sliver), 0.001);
    EXPECT_LE(elComputeTriangleShape(sliver), mesh2DOptions.minimumElementAspectRatio);
    // A 6-node triangle is measured on its midside nodes 1, 3, 5.
    Element* six = m.element({m.node(0, 0), m.node(0.5, 0), m.node(1, 0), m.node(0.5, 1), m.node(0, 1),
                              m.node(0.25, 0.5)});
    // Midsides (0.5, 0), (0.5, 1), (0.25, 0.5): area 0.125, longest edge 1.
    EXPECT_NEAR(elComputeTriangleShape(six), 0.125, 1e-12);
}

TEST(Quality, TetrahedronAlphaAndElementShapes) {
    // The tolerance is a global, set here so that the verdicts do not depend on what ran earlier.
    ttTolerances[0] = 1e-9;
    TestMesh m;
    // With unit edges, h is the tetrahedron's height and r / 2 the distance from a base edge to
    // the base's centre. The apex at (0.5, r / 2, h) is therefore at distance 1 from all three
    // base nodes.
    const double h = std::sqrt(2.0 / 3.0), r = 1 / std::sqrt(3.0);
    Element* regular = m.element({m.node(0, 0, 0), m.node(1, 0, 0), m.node(0.5, std::sqrt(3.0) / 2, 0),
                                  m.node(0.5, r / 2, h)});
    struct Limit {
        double limit;
        bool accepted;
    };
    // Even the ideal shape is refused at a limit of 1.0 and accepted at 1.001, so a useful limit
    // has to lie above 1.
    for (const Limit l : {Limit{4.0, true}, Limit{1.001, true}, Limit{1.0, false}}) {
        meshQualityOptions.tetrahedronAlphaLimit = l.limit;
        EXPECT_EQ(cmCheckTetraAlpha(regular), l.accepted) << l.limit;
    }
    // Back to a limit that the regular shape passes, because the loop ended on one that refuses
    // it.
    meshQualityOptions.tetrahedronAlphaLimit = 4.0;
    EXPECT_FALSE(elIsTetraInverted(regular));
    Element* flat = m.element({m.node(0, 0, 0), m.node(1, 0, 0), m.node(0, 1, 0), m.node(0.3, 0.3, 0)});
    EXPECT_FALSE(cmCheckElementShape(flat));
    EXPECT_FALSE(cmCheckTetraAlpha(flat));
    EXPECT_TRUE(cmCheckElementShape(regular));

    // topZ is the height of the upper face, and cornerX moves only slot 6 along x. At -3 that
    // corner passes slot 7 at x = 0 and turns the upper face over.
    auto hexa = [&](double topZ, double cornerX) {
        return m.element({m.node(0, 0, 0), m.node(1, 0, 0), m.node(1, 1, 0), m.node(0, 1, 0), m.node(0, 0, topZ),
                          m.node(1, 0, topZ), m.node(cornerX, 1, topZ), m.node(0, 1, topZ)});
    };
    EXPECT_TRUE(cmCheckElementShape(hexa(1, 1)));
    EXPECT_FALSE(cmCheckElementShape(hexa(0, 1)));    // flat
    EXPECT_FALSE(cmCheckElementShape(hexa(1, -3)));  // a corner pushed through
    Element* pyramidFlat = m.element({m.node(0, 0, 0), m.node(1, 0, 0), m.node(1, 1, 0), m.node(0, 1, 0), m.node(0.5, 0.5, 0)});
    EXPECT_FALSE(cmCheckElementShape(pyramidFlat));
    Element* wedge = m.element({m.node(0, 0, 0), m.node(1, 0, 0), m.node(0, 1, 0), m.node(0, 0, 1), m.node(1, 0, 1),
                                m.node(0, 1, 1)});
    EXPECT_TRUE(cmCheckElementShape(wedge));
    int illFormed = -1;
    elCheck3DElement(hexa(1, 1), &illFormed);
    EXPECT_EQ(illFormed, 0);
    // An element with no volume is ill-formed outright: no script is set up here to answer a
    // question, unlike for the thin but solid needle further down.
    elCheck3DElement(flat, &illFormed);
    EXPECT_EQ(illFormed, 1);
}

TEST(Quality, SettingsKeepTheTetrahedronKeysAndMendBadLimits) {
    const zuvtest::ScratchDir folder;
    const std::string file = folder.write("ZUV.INI",
                                          "[MESH QUALITY CHECK set up]\nCheck Tet Alpha=0\nTet Alpha Value=0.5\n"
                                          "Pyramid Alpha Value=2.5\nHex Alpha Value=1e40\n");
    // A limit out of range falls back to 4.0 instead of being clamped to the nearest bound, while
    // the valid 2.5 is kept.
    cmReadCheckerOptions(file.c_str());
    EXPECT_EQ(meshQualityOptions.checkTetrahedra, 0);
    EXPECT_EQ(meshQualityOptions.tetrahedronAlphaLimit, 4.0);  // below 1
    EXPECT_EQ(meshQualityOptions.pyramidAlphaLimit, 2.5);
    EXPECT_EQ(meshQualityOptions.hexahedronAlphaLimit, 4.0);  // above 1e37
    EXPECT_EQ(meshQualityOptions.checkWedges, 1);              // missing
    meshQualityOptions.tetrahedronAlphaLimit = 3.25;
    meshQualityOptions.pyramidAlphaLimit = 9.0;
    const std::string written = folder.file("written.ini");
    cmWriteCheckerOptions(written.c_str());
    // Resetting to defaults between writing and reading means that 3.25 can only come from the
    // file, and that the pyramid's 9.0 is lost.
    meshQualityOptions = MeshQualityCheckerOptions();
    cmReadCheckerOptions(written.c_str());
    EXPECT_EQ(meshQualityOptions.tetrahedronAlphaLimit, 3.25);
    EXPECT_EQ(meshQualityOptions.checkTetrahedra, 0);
    EXPECT_EQ(meshQualityOptions.pyramidAlphaLimit, 4.0);  // only the tetrahedron keys are written
}

TEST(Quality, ABadTetrahedronJoinsWhenTheUserAnswersNo) {
    runWithFrame([] {
        ttTolerances[0] = 1e-9;
        meshQualityOptions.tetrahedronAlphaLimit = 4.0;
        TestMesh m;
        // The apex is only 0.01 above the base: enough volume to be an element, but too thin for
        // the alpha limit, so the decision goes to the user.
        Element* needle = m.element({m.node(0, 0, 0), m.node(1, 0, 0), m.node(0, 1, 0), m.node(0.2, 0.2, 0.01)});
        struct Answer {
            int button;  // 1 Yes, 2 No
            int illFormed;
        };
        for (const Answer a : {Answer{2, 0}, Answer{1, 1}}) {
            std::string asked;
            // The script must be in place before the check is called, because the check does not
            // return until its question is answered. The message is spread over items 3 to 5, so
            // their texts are joined before comparing.
            zuvtest::IdleScript script({zuvtest::whenShown(17, [&] {
                for (int id = 3; id <= 5; ++id) asked += zuvtest::text(zuvtest::dialogItem(17, id));
                zuvtest::clickItem(17, a.button);
            })});
            int illFormed = -1;
            elCheck3DElement(needle, &illFormed);
            EXPECT_EQ(asked, "Bad Quality tetrahedron detected.  Delete from Mesh?");
            EXPECT_EQ(illFormed, a.illFormed);
        }
    });
}

// No script answers a dialog here, so each refusal has to come as a single message before any
// dialog opens, and the nodes must stay as they were.
TEST(DuplicateNodes, RefusalsComeBeforeTheDialog) {
    runWithFrame([] {
        told().clear();
        GnMessagePresenter previous = gnSetMessagePresenter(record);
        struct Case {
            int module, nodes;
            bool element;
            const char* message;
        };
        // The last row has three coincident nodes, which would be found as duplicates, so only the
        // presence of an element can be the reason for its refusal.
        const Case cases[] = {
            {6, 0, false, "A 2D Mesh must exist."},
            {9, 0, false, "A 3D Mesh must exist."},
            {6, 1, false, "There is only one node in the 2D Mesh."},
            {9, 1, false, "There is only one node in the 3D Mesh."},
            {6, 3, true, "Remove all elements before finding duplicate nodes."},
        };
        for (const Case& c : cases) {
            ModuleCode = c.module;
            Mesh& mesh = c.module == 6 ? me2DMesh : me3DMesh;
            meClearMesh(&mesh);
            elInitElementList(&mesh.elements);
            for (int i = 0; i < c.nodes; ++i) {
                MeshNode* n = nullptr;
                noNewNode(&mesh.nodes, &n);  // all at the origin: duplicates
            }
            Element* e = nullptr;
            // Without an element e stays null, and the clean-up below uses that to decide whether
            // there is a list to free.
            if (c.element) elNewElement(&mesh.elements, &e, nullptr, 3);
            told().clear();
            meFindDuplicateNodes();
            ASSERT_EQ(told().size(), 1u);
            EXPECT_EQ(told()[0], c.message);
            EXPECT_EQ(mesh.nodes.count, c.nodes);
            if (e) elFreeElementList(&mesh.elements);
            noFreeNodeList(&mesh.nodes);
        }
        // The presenter is shared by the whole program, so the former one is put back for later
        // tests.
        gnSetMessagePresenter(previous);
    });
}

TEST(DuplicateNodes, BuildMeshFindsAndRemovesThemThroughTheDialog) {
    runWithFrame([] {
        struct Case {
            bool threeD;
            bool remove;
            int found, left;
        };
        // Nodes: three at (1, 1) with z 0, 0, 5; one at (1.0004, 1, 0); one
        // at (3, 3). Within 0.001 in plan in 2D; in 3D z must agree too.
        const Case cases[] = {{false, true, 3, 2}, {false, false, 3, 5}, {true, true, 2, 3}};
        for (const Case& c : cases) {
            ModuleCode = c.threeD ? 9 : 6;
            Mesh& mesh = c.threeD ? me3DMesh : me2DMesh;
            meClearMesh(&mesh);
            elInitElementList(&mesh.elements);
            const double xyz[5][3] = {{1, 1, 0}, {1, 1, 0}, {1, 1, 5}, {1.0004, 1, 0}, {3, 3, 0}};
            MeshNode* made[5];
            for (int i = 0; i < 5; ++i) {
                noNewNode(&mesh.nodes, &made[i]);
                made[i]->x = xyz[i][0], made[i]->y = xyz[i][1], made[i]->z = xyz[i][2];
            }
            mesh2DOptions.duplicateTolerance = 0.001;
            // Cleared for each case, since the option outlives the dialog and a choice made in the
            // previous case would carry over.
            mesh2DOptions.removeDuplicateOption = 0;
            std::string info;
            // Dialog 60 takes two steps, first the choice of removal and then OK; the first runs
            // even when it clicks nothing. The result then arrives in message 16, whose text is
            // read before it is closed.
            zuvtest::IdleScript script({
                zuvtest::whenShown(60, [&] {
                    if (c.remove) zuvtest::clickItem(60, 7);
                }),
                zuvtest::whenShown(60, [] { zuvtest::clickItem(60, 1); }),
                zuvtest::whenShown(16, [&] {
                    for (int id = 3; id <= 5; ++id) info += zuvtest::text(zuvtest::dialogItem(16, id));
                    zuvtest::clickItem(16, 1);
                }),
            });
            BYTE quit = 0;
            if (c.threeD)
                gsiDo3DMeshMenu(&quit, 5, 3);
            else
                gsiDo2DMeshMenu(&quit, 5, 4);
            EXPECT_EQ(info, "There were " + std::to_string(c.found) + " duplicate nodes found");
            EXPECT_EQ(mesh.nodes.count, c.left);
            if (c.remove && c.threeD) {
                // Three coincident in space: the newest of them stays.
                EXPECT_EQ(mesh.nodes.first, made[4]);
                EXPECT_EQ(mesh.nodes.first->next, made[3]);
                EXPECT_EQ(mesh.nodes.first->next->next, made[2]);
            }
            if (c.remove && !c.threeD) {
                // The newest node of the coincident group stays.
                EXPECT_EQ(mesh.nodes.first, made[4]);
                EXPECT_EQ(mesh.nodes.first->next, made[3]);
                EXPECT_EQ(mesh.nodes.first->next->next, nullptr);
            }
            noFreeNodeList(&mesh.nodes);
        }
        // The module code is global; resetting it keeps later tests from starting in a mesh
        // module.
        ModuleCode = 0;
    });
}
