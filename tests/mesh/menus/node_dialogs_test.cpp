// The 2D mesh's node dialogs reached through Modify Mesh: Node Opts...
// keeps what OK confirms and restores on Cancel; Node Interp Opts... keeps
// the three string counts consistent and interpolates at once when two
// nodes were selected.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/shell.h"
#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/mesh_edit_ui.h"
#include "data/mesh/mesh_options.h"
#include "render/view/view.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"

namespace node_dialogs_test {
namespace {

// Opens the node options and node interpolation dialogs, fills them in by script and compares the
// shared mesh2DOptions with what was typed. Two tests come in through gsiDo2DMeshMenu; the third
// calls the interpolation dialog directly, with two nodes selected, and checks the nodes it
// creates. The options are global, so they are reset to defaults before a dialog opens, which
// gives the expected values a known starting point, and again at the end for later tests.
constexpr int kNodeOptions = 61;
constexpr int kInterpolation = 62;

// Selections and links are dropped before the elements and nodes they refer to are freed.
void emptyMesh() {
    seClearAllSelections(1);
    noClearNodeElementLinks(&me2DMesh.nodes);
    elFreeElementList(&me2DMesh.elements);
    noFreeNodeList(&me2DMesh.nodes);
}

}  // namespace

TEST(NodeDialogs, NodeOptionsKeepOnOkAndRestoreOnCancel) {
    zuvtest::runWithFrame([] {
        currentMenuIndex = 3;
        mesh2DOptions = Mesh2DEditOptions{};
        // Both passes make the same edits and differ in the final click alone, so any difference
        // in the options comes from OK or Cancel.
        for (bool ok : {true, false}) {
            SCOPED_TRACE(ok ? "OK" : "Cancel");
            mesh2DOptions = Mesh2DEditOptions{};
            zuvtest::IdleScript script({zuvtest::whenShown(kNodeOptions, [ok] {
                zuvtest::typeInto(kNodeOptions, 4, "12.5");
                zuvtest::toggleCheck(kNodeOptions, 6);  // interpolate: on -> off
                // The numbers are the first and last button of the group, then the one to choose.
                // Button 10 turns the prompt for Z off, which is why promptForZ is expected to be
                // 0 after OK.
                zuvtest::chooseRadio(kNodeOptions, 10, 11, 10);
                zuvtest::toggleCheck(kNodeOptions, 5);  // insert: off -> on
                zuvtest::toggleCheck(kNodeOptions, 7);  // retriangulate: off -> on
                zuvtest::toggleCheck(kNodeOptions, 8);  // coincidence: on -> off
                zuvtest::clickItem(kNodeOptions, ok ? 1 : 2);
            })});
            BYTE quit = 0;
            gsiDo2DMeshMenu(&quit, 6, 2);
            const Mesh2DEditOptions& o = mesh2DOptions;
            // The second value on each line is the default, which Cancel must leave in force.
            // Every edit moves away from its default, so a field that was not restored would show.
            EXPECT_DOUBLE_EQ(o.defaultZ, ok ? 12.5 : 0.0);
            EXPECT_EQ(o.interpolateZOnInterior, ok ? 0 : 1);
            EXPECT_EQ(o.promptForZ, ok ? 0 : 1);
            EXPECT_EQ(o.insertNodesIntoTriangulation, ok ? 1 : 0);
            EXPECT_EQ(o.retriangulateWhenDeleting, ok ? 1 : 0);
            EXPECT_EQ(o.checkForCoincidentNodes, ok ? 0 : 1);
        }
        mesh2DOptions = Mesh2DEditOptions{};
    });
}

TEST(NodeDialogs, InterpolationCountsFollowTheChosenOne) {
    // The button picks which count is typed and edit is the field belonging to it. The last four
    // numbers are the stored choice and the three counts expected after OK.
    struct Case {
        const char* what;
        int button;
        int edit;
        const char* typed;
        int option, intervals, interpolated, total;
    };
    // The counts are tied together: n intervals have n - 1 nodes between the ends and n + 1 nodes
    // in all. Typing 5 interpolated nodes thus gives 6 intervals and 7 in total. A value too small
    // is replaced first and the others follow from the replacement: a total of 1 becomes 10, hence
    // 9 intervals and 8 interpolated nodes.
    const Case cases[] = {
        {"interpolated nodes", 11, 7, "5", 2, 6, 5, 7},
        {"intervals", 10, 6, "4", 1, 4, 3, 5},
        {"total nodes", 12, 8, "3", 3, 2, 1, 3},
        {"intervals below one read as nine", 10, 6, "0", 1, 9, 8, 10},
        {"total below two reads as ten", 12, 8, "1", 3, 9, 8, 10},
    };
    zuvtest::runWithFrame([&] {
        currentMenuIndex = 3;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            mesh2DOptions = Mesh2DEditOptions{};
            std::vector<bool> enabled;
            // Two steps wait for the same dialog. The first records the edits' state before
            // switching the button, since the switch may change it; the second types into the
            // chosen edit and confirms.
            zuvtest::IdleScript script({zuvtest::whenShown(kInterpolation,
                                                           [&] {
                                                               // Opened on intervals: only its edit takes input.
                                                               for (int id = 6; id <= 8; ++id)
                                                                   enabled.push_back(zuvtest::enabled(
                                                                       zuvtest::dialogItem(kInterpolation, id)));
                                                               zuvtest::chooseRadio(kInterpolation, 10, 12, c.button);
                                                           }),
                                        zuvtest::whenShown(kInterpolation, [&] {
                                            zuvtest::typeInto(kInterpolation, c.edit, c.typed);
                                            zuvtest::clickItem(kInterpolation, 1);
                                        })});
            BYTE quit = 0;
            gsiDo2DMeshMenu(&quit, 6, 0);
            // The entries stand for items 6, 7 and 8: intervals, interpolated nodes and total.
            EXPECT_EQ(enabled, (std::vector<bool>{true, false, false}));
            EXPECT_EQ(mesh2DOptions.nodeStringOption, c.option);
            EXPECT_EQ(mesh2DOptions.numberOfStringIntervals, c.intervals);
            EXPECT_EQ(mesh2DOptions.numberOfInterpolatedNodes, c.interpolated);
            EXPECT_EQ(mesh2DOptions.totalNumberOfStringNodes, c.total);
        }
        mesh2DOptions = Mesh2DEditOptions{};
    });
}

TEST(NodeDialogs, InterpolationShowsTheDistanceAndRunsOnOk) {
    zuvtest::runWithFrame([] {
        currentMenuIndex = 3;
        mesh2DOptions = Mesh2DEditOptions{};
        noInitNodeList(&me2DMesh.nodes);
        elInitElementList(&me2DMesh.elements);
        MeshNode* a = nullptr;
        MeshNode* b = nullptr;
        noNewNode(&me2DMesh.nodes, &a);
        noNewNode(&me2DMesh.nodes, &b);
        // A 3-4-5 triangle, so the distance shown is a round 5.
        a->x = 0, a->y = 0, b->x = 3, b->y = 4;
        seInsertNodeIntoSelected(&seSelected2DNodes, a, 0);
        seInsertNodeIntoSelected(&seSelected2DNodes, b, 0);
        // The new nodes are drawn: the view must exist.
        vwAllocViewMatrices();
        vwBuildViewMatrix();
        std::string distance;
        zuvtest::IdleScript script({zuvtest::whenShown(kInterpolation, [&] {
            distance = zuvtest::text(zuvtest::dialogItem(kInterpolation, 4));
            zuvtest::chooseRadio(kInterpolation, 10, 12, 11);
            zuvtest::typeInto(kInterpolation, 7, "4");
            zuvtest::clickItem(kInterpolation, 1);
        })});
        // Called directly instead of through the menu, because the return value is checked too: it
        // is false even though OK was clicked and the nodes were made.
        EXPECT_FALSE(meNodeInterpolationOptionsDialog());
        // The three trailing spaces belong to the dialog's text and are part of the comparison.
        EXPECT_EQ(distance, "5.00   ");
        // Four nodes between the two, a fifth of the way apart.
        EXPECT_EQ(me2DMesh.nodes.count, 6);
        // Points on the line through (0, 0) and (3, 4) satisfy 4x = 3y; the first new node, (0.6,
        // 0.8), gives 2.4 on both sides. The tolerance absorbs rounding, and the two selected
        // nodes are left out because they meet the condition anyway.
        int onLine = 0;
        for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next)
            if (n != a && n != b && std::abs(n->x * 4 - n->y * 3) < 1e-9) ++onLine;
        EXPECT_EQ(onLine, 4);
        // Nodes and selections go before the view matrices, in reverse order of their creation.
        emptyMesh();
        vwFreeViewMatrices();
        mesh2DOptions = Mesh2DEditOptions{};
    });
}
}  // namespace node_dialogs_test
