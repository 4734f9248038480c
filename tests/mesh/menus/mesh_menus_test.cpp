// The 2D mesh's Build Mesh and Modify Mesh commands driven through the
// menu handler and the dialogs, on the headless display.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "app/shell.h"
#include "app/wiring.h"
#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/mesh_menus.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh_options.h"
#include "../mesh_fixture.h"
#include "foundation/progress.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// Builds small meshes straight into the shared me2DMesh and me3DMesh, runs commands through
// gsiDo2DMeshMenu or gsiDo3DMeshMenu, and reads the result back from the same globals. Where a
// command asks something, an IdleScript created before the menu call holds the steps that wait for
// a dialog number and then click or type. Two of the tests run no command and instead ask the menu
// wish functions which items are enabled. Meshes, selections and node strings outlive a test, so
// whatever one builds has to be emptied before the next starts.
constexpr int kInquiry = 17;
constexpr int kReal = 23;

// Joins items 3 to 5 with nothing between them, so the expected strings must carry the exact
// spacing of the dialog's text, such as the two spaces after "selected.".
std::string inquiryText() {
    std::string text;
    for (int id = 3; id <= 5; ++id) text += zuvtest::text(zuvtest::dialogItem(kInquiry, id));
    return text;
}

// A 2 x 1 grid of triangle pairs in the 2D mesh with the given number of
// scalar data sets.
void buildMesh(int dataSets) {
    // Gives 6 nodes and 4 triangles on unit squares. The lists are initialised here rather than
    // emptied, so a mesh from an earlier call must already have gone through emptyMesh.
    noInitNodeList(&me2DMesh.nodes);
    elInitElementList(&me2DMesh.elements);
    MeshNode* at[3][2];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            noNewNode(&me2DMesh.nodes, &at[i][j]);
            at[i][j]->x = i, at[i][j]->y = j;
        }
    for (int i = 0; i < 2; ++i) {
        MeshNode* q[4] = {at[i][0], at[i + 1][0], at[i + 1][1], at[i][1]};
        for (int t = 0; t < 2; ++t) {
            Element* e = nullptr;
            elNewElement(&me2DMesh.elements, &e, nullptr, 3);
            // Fans each cell from its lower left corner: t = 0 takes corners 0, 1, 2 and t = 1
            // takes 0, 2, 3, so both share the diagonal 0-2. The nodes must be filled in before
            // the link and centroid calls below, which work from them.
            e->nodes[0] = q[0], e->nodes[1] = q[t + 1], e->nodes[2] = q[t + 2];
            noLinkElementToNodes(e);
            elComputeCentroid(e);
        }
    }
    for (int i = 0; i < dataSets; ++i) fnNewElevationFunction(&me2DMesh.nodes.scalarDataSets);
}

// The order matters: selections and node-to-element links refer to nodes and elements, so they are
// dropped while those still exist, and the nodes go after the elements that use them.
void emptyMesh() {
    seClearAllSelections(1);
    noClearNodeElementLinks(&me2DMesh.nodes);
    elFreeElementList(&me2DMesh.elements);
    noFreeNodeList(&me2DMesh.nodes);
    // Triangulating makes the mesh's material zone; a later test must not
    // inherit it, nor the leak checker find it.
    mlFreeMaterialzoneList(&me2DMesh.materialZones, &me2DMesh.zoneCount);
}

// The node count tells the kinds apart: 3 for a plain triangle, 4 for a merged quadrilateral, 6
// for a triangle with mid-side nodes.
int elementsWith(int nodeCount) {
    int n = 0;
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) n += e->nodeCount == nodeCount;
    return n;
}

}  // namespace

TEST(ModifyMesh, MergeAsksAboutDataSetsOnlyAboveOneThenTheAngle) {
    zuvtest::runWithFrame([] {
        currentMenuIndex = 3;
        for (int dataSets : {1, 2}) {
            buildMesh(dataSets);
            std::vector<std::string> asked;
            // The steps are listed in the order the questions should come. Both yes/no questions
            // use the same dialog number, so only the recorded text tells them apart.
            std::vector<std::function<bool()>> steps;
            if (dataSets > 1)
                steps.push_back(zuvtest::whenShown(kInquiry, [&] {
                    asked.push_back(inquiryText());
                    zuvtest::clickItem(kInquiry, 1);
                }));
            steps.push_back(zuvtest::whenShown(kInquiry, [&] {
                asked.push_back(inquiryText());
                zuvtest::clickItem(kInquiry, 1);
            }));
            steps.push_back(zuvtest::whenShown(kReal, [&] {
                asked.push_back(zuvtest::text(zuvtest::dialogItem(kReal, 6)));
                // A cell's corners are exactly 90 degrees, so this limit admits the two squares
                // only if equality passes. Joining triangles across the side between the cells
                // would give the slanted shape (0,0), (1,0), (2,1), (1,1), whose 45 degree corners
                // the limit rules out.
                zuvtest::typeInto(kReal, 3, "90");
                zuvtest::clickItem(kReal, 1);
            }));
            zuvtest::IdleScript script(steps);
            BYTE quit = 0;
            gsiDo2DMeshMenu(&quit, 6, 9);
            std::vector<std::string> expected;
            if (dataSets > 1) expected.push_back("Merging triangles will delete all data sets.");
            expected.push_back("No elements are selected.  Do you want to merge the entire mesh?");
            expected.push_back("Enter minimum interior angle of quadrilateral (deg):");
            // Comparing the whole list checks number, wording and order at once: two entries with
            // one data set, three with two.
            EXPECT_EQ(asked, expected);
            EXPECT_EQ(elementsWith(4), 2);
            EXPECT_EQ(elementsWith(3), 0);
            // The elevation data set is rebuilt: one data set again.
            EXPECT_EQ(me2DMesh.nodes.scalarDataSets.count, 1);
            emptyMesh();
        }
    });
}

TEST(ModifyMesh, ConvertAndRenumberRunWithoutQuestionsOnOneDataSet) {
    zuvtest::runWithFrame([] {
        currentMenuIndex = 3;
        buildMesh(1);
        BYTE quit = 0;
        // No IdleScript is set up, since with one data set neither this command nor the
        // renumbering below should open a dialog.
        gsiDo2DMeshMenu(&quit, 6, 11);
        EXPECT_EQ(elementsWith(6), 4);
        // Renumber from the left column.
        MeshNode* first = nullptr;
        MeshNode* second = nullptr;
        // The corners are looked up by position after the conversion. The new mid-side node of the
        // left column lies at y = 0.5, so these exact comparisons still match one node each.
        for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
            if (n->x == 0 && n->y == 0) first = n;
            if (n->x == 0 && n->y == 1) second = n;
        }
        seStartNodeString(&seSelectedNodeStrings, first);
        seAddNodeToNodeString(&seSelectedNodeStrings, second);
        gsiDo2DMeshMenu(&quit, 6, 15);
        int id = 0;
        for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) EXPECT_EQ(n->id, ++id);
        // The 6 corners gain one node per distinct edge: 4 horizontal, 3 vertical and 2 diagonal,
        // which makes 9. A mid-side node created twice for a shared edge would raise this sum.
        EXPECT_EQ(id, 6 + 9);
        EXPECT_EQ(first->id, 1);
        emptyMesh();
    });
}

TEST(BuildMesh, TriangulateByTheMenu) {
    zuvtest::runWithFrame([] {
        currentMenuIndex = 3;
        noInitNodeList(&me2DMesh.nodes);
        elInitElementList(&me2DMesh.elements);
        const double xy[5][2] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {2, 1}};
        for (const auto& p : xy) {
            MeshNode* n = nullptr;
            noNewNode(&me2DMesh.nodes, &n);
            n->x = p[0], n->y = p[1];
        }
        currentTool = 20;
        BYTE quit = 0;
        gsiDo2DMeshMenu(&quit, 5, 0);
        // Four hull corners and one interior point give 2 * 5 - 2 - 4 = 4 triangles, whichever way
        // the triangulation runs.
        EXPECT_EQ(me2DMesh.elements.count, 4);
        emptyMesh();
    });
}

TEST(ModifyMesh, AddBreaklinesPutsTheStringsIntoTheMesh) {
    zuvtest::runWithFrame([] {
        zuvConnectSubsystems();
        currentMenuIndex = 3;
        ModuleCode = 6;
        noInitNodeList(&me2DMesh.nodes);
        elInitElementList(&me2DMesh.elements);
        const int nx = 12, ny = 8;
        std::vector<std::vector<MeshNode*>> at(nx + 1, std::vector<MeshNode*>(ny + 1));
        for (int i = 0; i <= nx; ++i)
            for (int j = 0; j <= ny; ++j) {
                noNewNode(&me2DMesh.nodes, &at[i][j]);
                // Odd rows are shifted by 3 so that the grid's own diagonals don't already follow
                // the breakline. The first segment runs at 45 degrees from (3, 10): at y = 20 it
                // is at x = 13, between the nodes at 10 and 20, while at y = 30 it meets the node
                // at 23 exactly. Both situations are therefore exercised.
                at[i][j]->x = 10.0 * i + (j % 2) * 3.0;
                at[i][j]->y = 10.0 * j;
            }
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) {
                MeshNode* q[4] = {at[i][j], at[i + 1][j], at[i + 1][j + 1], at[i][j + 1]};
                for (int t = 0; t < 2; ++t) {
                    Element* e = nullptr;
                    elNewElement(&me2DMesh.elements, &e, nullptr, 3);
                    e->nodes[0] = q[0], e->nodes[1] = q[t + 1], e->nodes[2] = q[t + 2];
                    noLinkElementToNodes(e);
                    elComputeCentroid(e);
                }
            }
        fnNewElevationFunction(&me2DMesh.nodes.scalarDataSets);
        seStartNodeString(&seSelectedNodeStrings, at[0][1]);
        seAddNodeToNodeString(&seSelectedNodeStrings, at[6][7]);
        seAddNodeToNodeString(&seSelectedNodeStrings, at[12][2]);
        // The end points are kept separately because the command empties the node strings. The
        // check afterwards still reads these nodes, so it depends on the command leaving them in
        // place.
        std::vector<std::pair<MeshNode*, MeshNode*>> segments = {{at[0][1], at[6][7]}, {at[6][7], at[12][2]}};
        BYTE quit = 0;
        gsiDo2DMeshMenu(&quit, 6, 8);
        // No corner edge crosses a segment anywhere but at its ends.
        auto side = [](const MeshNode* o, const MeshNode* p, const MeshNode* q) {
            // Twice the signed area of the triangle o, p, q: positive when q lies left of the line
            // from o to p, negative on the right, zero on it. For (0,0), (1,0), (0,1) it is 1.
            return (p->x - o->x) * (q->y - o->y) - (p->y - o->y) * (q->x - o->x);
        };
        int crossings = 0;
        for (auto [a, b] : segments)
            for (const Element* e = me2DMesh.elements.first; e; e = e->next)
                for (int k = 0; k < 3; ++k) {
                    const MeshNode* p = e->nodes[k];
                    const MeshNode* q = e->nodes[(k + 1) % 3];
                    // A true crossing needs each pair of ends on strictly opposite sides of the
                    // other line, so both products must be negative. An edge that lies along the
                    // segment or only touches it at a node gives a product of about zero, which
                    // the tolerance keeps out of the count. An edge shared by two triangles is
                    // tested twice, which doesn't matter when the expected count is zero.
                    if (side(a, b, p) * side(a, b, q) < -1e-9 && side(p, q, a) * side(p, q, b) < -1e-9) ++crossings;
                }
        EXPECT_EQ(crossings, 0);
        EXPECT_EQ(seSelectedNodeStrings, nullptr);  // the selection is emptied after success
        EXPECT_EQ(me2DMesh.nodes.scalarDataSets.count, 1);

        emptyMesh();
    });
}

namespace {

// The wish function fills the rows and returns how many it wrote. It must not write more than the
// 16 provided here, so a longer menu needs a larger array. Items come back in row order, which the
// expected lists have to follow.
std::vector<int> enabledItems(int (*wishes)(MeshMenuWish*)) {
    MeshMenuWish rows[16];
    const int n = wishes(rows);
    std::vector<int> on;
    for (int i = 0; i < n; ++i)
        if (rows[i].enabled) on.push_back(rows[i].item);
    return on;
}

}  // namespace

// What the data and the selections allow in Build Mesh and Modify Mesh.
TEST(MeshMenus, ItemsFollowTheMeshAndTheSelection) {
    // The selected nodes are taken from the head of the list, and the node string joins its first
    // two nodes. The two vectors hold the item numbers expected to be enabled.
    struct Case {
        const char* what;
        bool mesh;
        int selectedNodes;
        bool nodeString;
        std::vector<int> build, modify;
    };
    // Read against the row with nothing selected, one node adds items 1 and 2 to Build Mesh, a
    // second node adds item 1 to Modify Mesh, and a node string adds item 8, the breaklines, to
    // Modify Mesh.
    const Case cases[] = {
        {"no mesh", false, 0, false, {}, {}},
        {"a mesh, nothing selected", true, 0, false, {0, 4, 5, 6, 8, 9}, {3, 6, 9, 10, 11, 12, 13, 15}},
        {"one node selected", true, 1, false, {0, 1, 2, 4, 5, 6, 8, 9}, {3, 6, 9, 10, 11, 12, 13, 15}},
        {"two nodes selected", true, 2, false, {0, 1, 2, 4, 5, 6, 8, 9}, {1, 3, 6, 9, 10, 11, 12, 13, 15}},
        {"a node string", true, 0, true, {0, 4, 5, 6, 8, 9}, {3, 6, 8, 9, 10, 11, 12, 13, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mesh) buildMesh(1);
        MeshNode* n = me2DMesh.nodes.first;
        for (int i = 0; i < c.selectedNodes && n; ++i, n = n->next) seInsertNodeIntoSelected(&seSelected2DNodes, n, 0);
        if (c.nodeString) {
            seStartNodeString(&seSelectedNodeStrings, me2DMesh.nodes.first);
            seAddNodeToNodeString(&seSelectedNodeStrings, me2DMesh.nodes.first->next);
        }
        EXPECT_EQ(enabledItems(meiBuildMeshMenuWishes), c.build);
        EXPECT_EQ(enabledItems(meiModifyMeshMenuWishes), c.modify);
        // This also clears the selection and the node string, so the next case starts with
        // neither.
        if (c.mesh) emptyMesh();
    }
}

// Refine Elements... (9) and Check Quality... (13) are offered while the
// 3D mesh has elements: nodes alone have nothing to refine or judge.
TEST(Meshes3D, CheckQualityNeedsElements) {
    const auto offered = [] {
        const std::vector<int> on = enabledItems(mei3DMeshMenuWishes);
        const bool refine = std::find(on.begin(), on.end(), 9) != on.end();
        const bool quality = std::find(on.begin(), on.end(), 13) != on.end();
        // The two items must agree. Without this check, the combined result below would report one
        // enabled and one disabled item as plain false.
        EXPECT_EQ(refine, quality);
        return refine && quality;
    };
    EXPECT_FALSE(offered());
    MeshNode* n[4] = {};
    for (int i = 0; i < 4; ++i) {
        noNewNode(&me3DMesh.nodes, &n[i]);
        // The comparisons yield 0 or 1, which places the nodes at the origin and one unit along x,
        // y and z: the corners of a tetrahedron.
        n[i]->x = i == 1, n[i]->y = i == 2, n[i]->z = i == 3;
    }
    EXPECT_FALSE(offered());
    Element* e = nullptr;
    elNewElement(&me3DMesh.elements, &e, nullptr, 4);
    for (int i = 0; i < 4; ++i) e->nodes[i] = n[i];
    noLinkElementToNodes(e);
    EXPECT_TRUE(offered());
    noClearNodeElementLinks(&me3DMesh.nodes);
    elFreeElementList(&me3DMesh.elements);
    noFreeNodeList(&me3DMesh.nodes);
    // The global mesh is put back to empty lists, as later tests use the same one.
    noInitNodeList(&me3DMesh.nodes);
    elInitElementList(&me3DMesh.elements);
}

TEST(Meshes3D, RenumberAsksAboutDataSetsOnlyAboveOneAndRebuildsTheElevations) {
    struct Case {
        int dataSets;
        bool yes;
    };
    // With one data set nothing is asked, so yes there only says that the renumbering is expected
    // to happen. Refusal can be tried only with two.
    const Case cases[] = {{1, true}, {2, true}, {2, false}};
    zuvtest::runWithFrame([&] {
        currentMenuIndex = 6;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.dataSets);
            meshtest::TestMesh m;
            meshtest::buildBlock(m, 2, 1, 1, meshtest::CellSplit::hexahedra);
            meClearMesh(&me3DMesh);
            // The assignments copy the list heads, so m and me3DMesh now refer to the same nodes
            // and elements. While the command runs, the heads in me3DMesh are the current ones.
            me3DMesh.nodes = m.nodes;
            me3DMesh.elements = m.elements;
            bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
            // The top faces.
            for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
                // A face starts out selected and loses it at the first node off z = 1. Side faces
                // have nodes at both heights, so just the two top faces of the block remain.
                f->selected = 1;
                for (int k = 0; k < elGetFaceNodeCount(f->element, f->face); ++k)
                    if (elGetFaceNode(f->element, f->face, k)->z != 1.0) f->selected = 0;
            }
            for (int i = 0; i < c.dataSets; ++i) fnNewElevationFunction(&me3DMesh.nodes.scalarDataSets);
            // Elevations here are 0 or 1, so -1 marks a value that nobody rewrote: it must be gone
            // after yes and still be there after no.
            for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) n->value = -1.0f;
            // The data sets are current: only the renumbering may change them.
            me3DMesh.nodes.elevationStale = 0;
            fnDataSetsChanged = 0;
            std::vector<std::string> asked;
            std::vector<std::function<bool()>> steps;
            if (c.dataSets > 1)
                steps.push_back(zuvtest::whenShown(kInquiry, [&] {
                    asked.push_back(inquiryText());
                    zuvtest::clickItem(kInquiry, c.yes ? 1 : 2);
                }));
            zuvtest::IdleScript script(steps);
            BYTE quit = 0;
            gsiDo3DMeshMenu(&quit, 5, 8);
            EXPECT_EQ(asked.size(), c.dataSets > 1 ? 1u : 0u);
            if (!asked.empty()) {
                EXPECT_EQ(asked[0], "Renumbering mesh will delete all data sets.");
            }
            if (c.yes) {
                // The top (z = 1) first; ids 1..n in list order; the one data
                // set left is the elevation, value by value at its node.
                int id = 0;
                for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) {
                    EXPECT_EQ(n->id, ++id);
                    // A block of 2 x 1 x 1 cells has 3 x 2 = 6 nodes per layer, so ids 1 to 6 are
                    // the top and 7 to 12 the bottom.
                    EXPECT_EQ(n->z, id <= 6 ? 1.0 : 0.0) << id;
                    EXPECT_EQ(n->value, static_cast<float>(n->z)) << id;
                }
                EXPECT_EQ(me3DMesh.nodes.maxId, 12);
                EXPECT_EQ(me3DMesh.elements.maxId, 2);
                EXPECT_EQ(me3DMesh.nodes.scalarDataSets.count, 1);
            } else {
                EXPECT_EQ(me3DMesh.nodes.scalarDataSets.count, 2);
                for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) EXPECT_EQ(n->value, -1.0f);
            }
            fnDeleteAllFunctions(&me3DMesh.nodes.scalarDataSets);
            bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
            // The heads are handed back because the renumbering may have changed which node comes
            // first. Clearing me3DMesh afterwards ends the sharing before m goes out of scope.
            m.nodes = me3DMesh.nodes;
            m.elements = me3DMesh.elements;
            meClearMesh(&me3DMesh);
        }
    });
}
