// Modify Mesh > Refine Elements of the 2D mesh through the menu handler and
// its questions, on the headless display.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/shell.h"
#include "data/common/module_codes.h"
#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/mesh/mesh.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "support/mesh_conformity.h"
#include "ui/common/module_state.h"
#include "ui/select/selection/selection_lists.h"
#include "../refine/mesh_2d.h"

namespace {

// Dialog number of the questions: the helpers below read its text from items 3 to 5 and click item
// 1 for OK, item 2 for Cancel.
constexpr int kRefineInquiry = 17;

// Joins the three text items with nothing between them, so a question spread over several items
// compares as one string. It has to run while the dialog is up, which is why it is called from
// inside a whenShown step.
std::string refineInquiryText() {
    std::string text;
    for (int id = 3; id <= 5; ++id) text += zuvtest::text(zuvtest::dialogItem(kRefineInquiry, id));
    return text;
}

// Two unit squares side by side, each two triangles; the last element
// hidden when asked.
void buildRefineMesh(int dataSets, bool hideOne) {
    noInitNodeList(&me2DMesh.nodes);
    elInitElementList(&me2DMesh.elements);
    MeshNode* at[3][2];
    // Nodes at x 0, 1, 2 and y 0, 1; z is 0, 0.5 and 1 from left to right, so the elevations are
    // not constant.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            noNewNode(&me2DMesh.nodes, &at[i][j]);
            at[i][j]->x = i, at[i][j]->y = j, at[i][j]->z = 0.5 * i;
        }
    for (int i = 0; i < 2; ++i) {
        // Corners counter-clockwise from the lower left. t = 0 takes q0, q1, q2 and t = 1 takes
        // q0, q2, q3, so both triangles turn the same way and share the diagonal from q0 to q2.
        MeshNode* q[4] = {at[i][0], at[i + 1][0], at[i + 1][1], at[i][1]};
        for (int t = 0; t < 2; ++t) {
            Element* e = nullptr;
            elNewElement(&me2DMesh.elements, &e, nullptr, 3);
            e->nodes[0] = q[0], e->nodes[1] = q[t + 1], e->nodes[2] = q[t + 2];
            noLinkElementToNodes(e);
            elComputeCentroid(e);
        }
    }
    if (hideOne) me2DMesh.elements.first->visible = 0;
    for (int i = 0; i < dataSets; ++i) fnNewElevationFunction(&me2DMesh.nodes.scalarDataSets);
}

// Takes the mesh down in order: selections first, then the node-to-element links while nodes and
// elements still exist, then elements, nodes and material zones. The tests call it at the end of
// each pass because buildRefineMesh starts by initialising the lists, not by freeing them.
void emptyRefineMesh() {
    seClearAllSelections(1);
    noClearNodeElementLinks(&me2DMesh.nodes);
    elFreeElementList(&me2DMesh.elements);
    noFreeNodeList(&me2DMesh.nodes);
    mlFreeMaterialzoneList(&me2DMesh.materialZones, &me2DMesh.zoneCount);
}

// Answers each question in turn (true: OK), recording its text.
std::vector<std::function<bool()>> answers(const std::vector<bool>& ok, std::vector<std::string>* asked) {
    std::vector<std::function<bool()>> steps;
    // yes is captured by value since the steps run after this function has returned; asked is a
    // pointer, so the vector must outlive the script.
    for (bool yes : ok)
        steps.push_back(zuvtest::whenShown(kRefineInquiry, [asked, yes] {
            // Read before the click, which answers the question and ends the dialog.
            asked->push_back(refineInquiryText());
            zuvtest::clickItem(kRefineInquiry, yes ? 1 : 2);
        }));
    return steps;
}

constexpr const char* kEntire = "No elements are selected.  Do you want to refine the entire mesh?";
constexpr const char* kDataSets = "Refining elements will delete all data sets.";

TEST(RefineMenu, CancelKeepsTheMeshAndItsDataSets) {
    zuvtest::runWithFrame([] {
        currentMenuIndex = 3;
        currentModule = MODULE_2DMESH;
        ModuleCode = MODULE_2DMESH;
        EXPECT_TRUE(gsCommandBuilt(3, 6, 12));
        for (int dataSets : {1, 2}) {
            buildRefineMesh(dataSets, false);
            // Kept to compare the pointer afterwards: the count alone would not show a data set
            // deleted and made anew.
            DataSet* first = me2DMesh.nodes.scalarDataSets.first;
            std::vector<std::string> asked;
            // Two data sets: OK to losing them, then Cancel to the whole mesh.
            zuvtest::IdleScript script(answers(dataSets > 1 ? std::vector<bool>{true, false} : std::vector<bool>{false},
                                               &asked));
            BYTE quit = 0;
            gsiDo2DMeshMenu(&quit, 6, 12);
            // One data set brings up the whole-mesh question alone; two bring up the warning about
            // data sets before it.
            std::vector<std::string> expected;
            if (dataSets > 1) expected.push_back(kDataSets);
            expected.push_back(kEntire);
            EXPECT_EQ(asked, expected);
            EXPECT_EQ(me2DMesh.elements.count, 4);
            EXPECT_EQ(me2DMesh.nodes.count, 6);
            EXPECT_EQ(me2DMesh.nodes.scalarDataSets.count, dataSets);
            EXPECT_EQ(me2DMesh.nodes.scalarDataSets.first, first);
            emptyRefineMesh();
        }
    });
}

TEST(RefineMenu, OkRefinesTheVisibleElementsAndLeavesOneElevationDataSet) {
    zuvtest::runWithFrame([] {
        currentMenuIndex = 3;
        currentModule = MODULE_2DMESH;
        ModuleCode = MODULE_2DMESH;
        for (int dataSets : {1, 2}) {
            buildRefineMesh(dataSets, true);
            const zuvtest::MeshBefore before = zuvtest::meshBefore(me2DMesh.nodes, me2DMesh.elements);
            std::vector<std::string> asked;
            zuvtest::IdleScript script(answers(dataSets > 1 ? std::vector<bool>{true, true} : std::vector<bool>{true},
                                               &asked));
            BYTE quit = 0;
            gsiDo2DMeshMenu(&quit, 6, 12);
            EXPECT_EQ(asked.back(), kEntire);
            // Three visible triangles whole (12), the hidden one a transition
            // triangle with all three corners flagged: whole as well.
            EXPECT_EQ(me2DMesh.elements.count, 16);
            int hidden = 0;
            // The four pieces of the hidden triangle stay hidden, leaving 16 - 4 = 12 visible.
            for (const Element* e = me2DMesh.elements.first; e; e = e->next) hidden += !e->visible;
            EXPECT_EQ(hidden, 4);
            EXPECT_EQ(me2DMesh.nodes.scalarDataSets.count, 1);
            ASSERT_NE(me2DMesh.nodes.scalarDataSets.first, nullptr);
            const auto report = zuvtest::checkConformity(me2DMesh.nodes, me2DMesh.elements, before);
            EXPECT_TRUE(report.ok()) << report.text();
            emptyRefineMesh();
        }
    });
}

TEST(RefineMenu, NothingVisibleToRefineChangesNothing) {
    zuvtest::runWithFrame([] {
        currentMenuIndex = 3;
        currentModule = MODULE_2DMESH;
        ModuleCode = MODULE_2DMESH;
        buildRefineMesh(1, false);
        for (Element* e = me2DMesh.elements.first; e; e = e->next) e->visible = 0;
        DataSet* first = me2DMesh.nodes.scalarDataSets.first;
        std::vector<std::string> asked;
        // The whole-mesh question still comes up and is answered OK; that no element is visible
        // shows only in the outcome, with the same 4 elements and the same data set object.
        zuvtest::IdleScript script(answers({true}, &asked));
        BYTE quit = 0;
        gsiDo2DMeshMenu(&quit, 6, 12);
        EXPECT_EQ(asked, std::vector<std::string>{kEntire});
        EXPECT_EQ(me2DMesh.elements.count, 4);
        EXPECT_EQ(me2DMesh.nodes.scalarDataSets.first, first);
        emptyRefineMesh();
    });
}

// The entire mesh of jittered triangles and quadrilaterals, some hidden,
// linear and quadratic: the visible elements refined whole, the hidden
// ones beside them as transitions, and the mesh conforming.
TEST(RefineMenu, TheEntireMeshWithHiddenElementsStaysConforming) {
    zuvtest::runWithFrame([] {
        currentMenuIndex = 3;
        currentModule = MODULE_2DMESH;
        ModuleCode = MODULE_2DMESH;
        for (bool quadratic : {false, true}) {
            SCOPED_TRACE(quadratic ? "quadratic" : "linear");
            noInitNodeList(&me2DMesh.nodes);
            elInitElementList(&me2DMesh.elements);
            refinetest::buildMixedGrid(8, 6, quadratic, 21);
            // Fixed seed, and the output of mt19937 is laid down by the standard, so the same
            // elements are hidden in every run.
            std::mt19937 rng(4);
            int hidden = 0, visible = 0;
            for (Element* e = me2DMesh.elements.first; e; e = e->next) {
                // Hides an element when the draw is divisible by 6, about one in six; the next
                // line raises the counter that matches.
                e->visible = rng() % 6 != 0;
                ++(e->visible ? visible : hidden);
            }
            const zuvtest::MeshBefore before = zuvtest::meshBefore(me2DMesh.nodes, me2DMesh.elements);
            std::vector<std::string> asked;
            zuvtest::IdleScript script(answers({true}, &asked));
            BYTE quit = 0;
            gsiDo2DMeshMenu(&quit, 6, 12);
            EXPECT_EQ(asked, std::vector<std::string>{kEntire});
            int hiddenAfter = 0;
            for (const Element* e = me2DMesh.elements.first; e; e = e->next) hiddenAfter += !e->visible;
            // Whole refinement gives at least four visible pieces per visible element. The hidden
            // count has to grow because hidden elements beside refined ones are split as
            // transitions, and their pieces stay hidden.
            EXPECT_GE(me2DMesh.elements.count - hiddenAfter, 4 * visible);
            EXPECT_GT(hiddenAfter, hidden);
            const auto report = zuvtest::checkConformity(me2DMesh.nodes, me2DMesh.elements, before);
            EXPECT_TRUE(report.ok()) << report.text();
            emptyRefineMesh();
        }
    });
}

}  // namespace
