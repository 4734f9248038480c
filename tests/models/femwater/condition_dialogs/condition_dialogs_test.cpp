// The node, face and point source dialogs driven headless on a 2 x 2 x 2
// box: elevation heads, the flow-only rules, the refusal of a transient
// kind without a series, face types, wells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/femwater/bc_world.h"
#include "ui/models/femwater/dialogs/condition_dialogs.h"
#include "data/models/femwater/femwater_model.h"
#include "data/series/xy/xy_series.h"
#include "platform/window/window.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::clickItem;
using zuvtest::whenShown;

// Id of the node dialog. The tests use these items in it: 1 is OK, 2 Cancel, 3 the head canvas, 5
// the head edit, 7 the head check box, 8 concentration, and 12 to 14 the head's kind, where 13 is
// transient and 14 elevation.
constexpr int kNode = 53;

// Looks in the node dialog alone, so it has to run while that dialog is open; the point source
// test asks zuvtest::enabled about its own window instead.
bool enabled(int id) { return IsWindowEnabled(zuvtest::dialogItem(kNode, id)) != 0; }

// FemwaterModel is a global that the tests write to. TearDown puts both run settings back to 0, so
// a test that sets 2 and 1 does not pass them on to the next one, and then lets the base fixture
// clean up.
class ConditionDialogs : public FemwaterBCWorld {
protected:
    void TearDown() override {
        FemwaterModel.simulationType = 0;
        FemwaterModel.transient = 0;
        FemwaterBCWorld::TearDown();
    }
};

}  // namespace

TEST_F(ConditionDialogs, ElevationHeadsStoreEachNodesOwnZ) {
    // Declared outside the lambda so that the records can be checked once the toolkit run is over.
    // ASSERT_NE leaves just the function it stands in, which is a further reason to keep it in the
    // test body.
    BoundaryNode *low = nullptr, *high = nullptr;
    zuvtest::runInToolkit([&] {
        // The program's start makes a new project: the mesh comes after.
        box(2, 2, 2, 10.0, 5.0);
        FemwaterModel.simulationType = 2;
        FemwaterModel.transient = 1;
        low = at(0, 0, 0)->boundaryNode;
        high = at(2, 2, 2)->boundaryNode;
        // Two nodes are selected at opposite corners, so a single OK has to write a separate head
        // for each of them.
        low->selected = high->selected = 1;
        // The script has to exist before fwiAssignNodeBC is called: that call comes back after the
        // dialog has closed, and it is the script that clicks the dialog shut.
        zuvtest::IdleScript script({whenShown(kNode, [] {
            EXPECT_FALSE(enabled(5)) << "no head yet: its edit is greyed";
            zuvtest::toggleCheck(kNode, 7);
            // The arguments are the dialog, the first and last button of the group, and the button
            // to choose: here 14 out of 12 to 14.
            zuvtest::chooseRadio(kNode, 12, 14, 14);
            // The edit stays grey although the head is now switched on, because an elevation head
            // takes its value from the node and not from typed text.
            EXPECT_FALSE(enabled(5));
            zuvtest::savePng(tkGetWindowHandle(kNode), "femwater-node-bc");
            clickItem(kNode, 1);
        })});
        fwiAssignNodeBC();
        EXPECT_TRUE(script.finished());
    });
    for (BoundaryNode* b : {low, high}) {
        ASSERT_NE(b->headCondition, nullptr);
        EXPECT_EQ(b->headCondition->valueKind, fwBCElevation);
        // Each head is compared with the z of its own node, so one value written to both would
        // fail wherever the two elevations differ.
        EXPECT_EQ(b->headCondition->value, b->node->z);
        EXPECT_EQ(b->selected, 0);
    }
}

TEST_F(ConditionDialogs, FlowOnlySteadyGreysTransientAndDropsConcentrations) {
    BoundaryNode* b = nullptr;
    zuvtest::runInToolkit([&] {
        box(2, 2, 2);
        b = at(0, 0, 0)->boundaryNode;
        // Both records are there before the dialog opens. The head therefore starts switched on,
        // which is why edit 5 is expected to be live without any toggle.
        b->headCondition = constant(3.0);
        b->headConcentrationCondition = constant(1.0);
        FemwaterModel.simulationType = 0;
        FemwaterModel.transient = 0;
        b->selected = 1;
        zuvtest::IdleScript script({whenShown(kNode, [] {
            EXPECT_FALSE(enabled(8)) << "concentration is not for a flow-only run";
            EXPECT_FALSE(enabled(13)) << "no transient head in a steady flow-only run";
            EXPECT_TRUE(enabled(5));
            // OK with nothing edited: the head of 3.0 must come through unchanged, while the
            // concentration of 1.0 must go because the run is flow-only.
            clickItem(kNode, 1);
        })});
        fwiAssignNodeBC();
        EXPECT_TRUE(script.finished());
    });
    ASSERT_NE(b->headCondition, nullptr);
    EXPECT_EQ(b->headCondition->value, 3.0);
    EXPECT_EQ(b->headConcentrationCondition, nullptr);
}

TEST_F(ConditionDialogs, TransientWithoutSeriesIsRefusedAndCancelKeepsTheRecords) {
    BoundaryNode* b = nullptr;
    // Filled from the log inside the lambda, since the log itself ends with it.
    std::vector<std::string> said;
    zuvtest::runInToolkit([&] {
        box(2, 2, 2);
        FemwaterModel.simulationType = 2;
        FemwaterModel.transient = 1;
        b = at(0, 0, 0)->boundaryNode;
        b->selected = 1;
        zuvtest::MessageLog log;
        // Two steps wait for the same dialog. The first OK is refused and leaves it open, so the
        // second step finds it again and cancels; without that cancel the call would not return.
        zuvtest::IdleScript script({whenShown(kNode,
                                              [] {
                                                  zuvtest::toggleCheck(kNode, 7);
                                                  zuvtest::chooseRadio(kNode, 12, 14, 13);
                                                  clickItem(kNode, 1);
                                              }),
                                    whenShown(kNode, [] { clickItem(kNode, 2); })});
        fwiAssignNodeBC();
        said = log.texts();
    });
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said[0], "Variable head selected!  You must define a series.");
    // The check box and the transient button were both set before the refusal, yet neither may
    // leave a record behind.
    EXPECT_EQ(b->headCondition, nullptr);
}

TEST_F(ConditionDialogs, NothingSelectedIsTold) {
    box(1, 1, 1);
    zuvtest::MessageLog log;
    // No script is needed here: with nothing selected the command reports one message and opens no
    // dialog.
    fwAssignBoundaryCondition();
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_EQ(log.texts()[0], "You must select some type of boundary.");
}

// The face dialog stores each condition's type beside its kind; with both
// nodes and faces selected the command edits only the nodes.
TEST_F(ConditionDialogs, FaceTypesAndNodesBeforeFaces) {
    BoundaryFace* face = nullptr;
    zuvtest::runInToolkit([&] {
        box(2, 2, 2);
        FemwaterModel.simulationType = 2;
        FemwaterModel.transient = 1;
        // The first face in the mesh's list will do, as the test does not depend on where it lies.
        face = me3DMesh.boundaryFaces;
        face->selected = 1;
        zuvtest::IdleScript script({whenShown(58, [] {
            zuvtest::toggleCheck(58, 7);
            // Button 18 of the group 16 to 18 is the one expected to be stored as
            // fwFaceGradientFlux; the kind of value stays constant, with 2.5 from the edit.
            zuvtest::chooseRadio(58, 16, 18, 18);
            zuvtest::typeInto(58, 5, "2.5");
            zuvtest::savePng(tkGetWindowHandle(58), "femwater-face-bc");
            clickItem(58, 1);
        })});
        fwAssignBoundaryCondition();
        EXPECT_TRUE(script.finished());

        // Face and node are now selected together. The script waits for the node dialog, so it
        // would not finish if the face dialog came up instead.
        face->selected = 1;
        at(0, 0, 0)->boundaryNode->selected = 1;
        zuvtest::IdleScript nodes({whenShown(kNode, [] { clickItem(kNode, 2); })});
        fwAssignBoundaryCondition();
        EXPECT_TRUE(nodes.finished());
    });
    ASSERT_NE(face->flowCondition, nullptr);
    EXPECT_EQ(face->flowCondition->type, fwFaceGradientFlux);
    EXPECT_EQ(face->flowCondition->valueKind, fwBCConstant);
    EXPECT_EQ(face->flowCondition->value, 2.5);
    // The transport box was not ticked, so OK creates no record for it.
    EXPECT_EQ(face->transportCondition, nullptr);
    EXPECT_EQ(face->selected, 1) << "the node dialog ran, the faces were left alone";
}

// Two selected wells open the point source dialog with both boxes clear;
// OK with the flow rate gives both the same rate and takes their
// concentrations. Nothing selected is told and answers 1.
TEST_F(ConditionDialogs, PointSourcesOnTwoWells) {
    std::vector<FemwaterWell*> wells;
    // The starting values differ from the expected answers, 1 and 0, so a call that did not take
    // place cannot pass for a correct one.
    int nothing = 0, result = -1;
    std::vector<std::string> said;
    zuvtest::runInToolkit([&] {
        zuvtest::MessageLog log;
        box(2, 2, 2);
        FemwaterModel.simulationType = 2;
        FemwaterModel.transient = 1;
        // Called before any node is in the selection, to get the message and the answer for an
        // empty one.
        nothing = fwAssignPointSourceBC();
        said = log.texts();
        for (MeshNode* n : {at(0, 0, 0), at(1, 1, 1)}) {
            FemwaterWell* w = fwNewWell();
            w->node = n;
            w->concentration = constant(4.0);
            wells.push_back(w);
            // The wells are chosen through their nodes in the 3D node selection, not through a
            // flag set on the well.
            seInsertNodeIntoSelected(&seSelected3DNodes, n, 0);
        }
        zuvtest::IdleScript script({whenShown(69, [] {
            EXPECT_TRUE(zuvtest::enabled(zuvtest::dialogItem(69, 7)));
            // Just the flow rate is ticked. The concentration box stays clear, and OK takes that
            // as an order to remove the 4.0 set above.
            zuvtest::toggleCheck(69, 7);
            zuvtest::typeInto(69, 5, "1.5");
            zuvtest::savePng(tkGetWindowHandle(69), "femwater-point-source-bc");
            clickItem(69, 1);
        })});
        result = fwAssignPointSourceBC();
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(nothing, 1);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said[0], "You must first select a node or well to assign boundary conditions.");
    EXPECT_EQ(result, 0);
    for (FemwaterWell* w : wells) {
        ASSERT_NE(w->flowRate, nullptr);
        EXPECT_EQ(w->flowRate->value, 1.5);
        EXPECT_EQ(w->concentration, nullptr);
        EXPECT_EQ(w->selected, 0);
    }
    // OK also empties the node selection the wells were reached through.
    EXPECT_EQ(seSelected3DNodes.first, nullptr);
}

namespace {

constexpr int kEditor = 57;
constexpr int kQuestion = 17;
constexpr int kMessage = 16;

// Wraps an action as a script step that reports itself done on its first call, whereas whenShown
// waits for a window. It suits a dialog that is already open. Anything the action captures by
// reference must outlive the script.
std::function<bool()> act(std::function<void()> f) {
    return [f = std::move(f)] {
        f();
        return true;
    };
}

// Walks the links and gives 0 for an empty list; the list pointer itself must not be null.
int seriesCount(const TimeSeriesList* list) {
    int n = 0;
    for (const TimeSeries* s = list->head; s; s = s->next) ++n;
    return n;
}

}  // namespace

// A click on the head canvas opens the XY Series Editor titled "Head" on
// the head series; a series made there becomes the node's transient head,
// and Cancel has become "Close", since the editor's work stays.
TEST_F(ConditionDialogs, TheHeadCanvasPicksASeriesInTheEditor) {
    BoundaryNode* node = nullptr;
    std::string title, cancel;
    zuvtest::runInToolkit([&] {
        box(2, 2, 2, 10.0, 5.0);
        FemwaterModel.simulationType = 2;
        FemwaterModel.transient = 1;
        node = at(0, 0, 0)->boundaryNode;
        node->selected = 1;
        zuvtest::IdleScript script({whenShown(kNode,
                                              [] {
                                                  zuvtest::toggleCheck(kNode, 7);
                                                  // Transient is chosen while no series exists yet,
                                                  // the state in which OK is refused; the canvas click
                                                  // then opens the editor on top of the node dialog.
                                                  zuvtest::chooseRadio(kNode, 12, 14, 13);
                                                  clickItem(kNode, 3);
                                              }),
                                    whenShown(kEditor,
                                              [&] {
                                                  title = zuvtest::text(tkGetWindowHandle(kEditor));
                                                  // Item 66 makes the new series, and item 1 closes
                                                  // the editor with it.
                                                  clickItem(kEditor, 66);
                                                  clickItem(kEditor, 1);
                                              }),
                                    act([&] {
                                        // Read after the editor has closed, because the button's
                                        // text changes as a result of that visit.
                                        cancel = zuvtest::text(zuvtest::dialogItem(kNode, 2));
                                        clickItem(kNode, 1);
                                    })});
        fwiAssignNodeBC();
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(title, "Head");
    EXPECT_EQ(cancel, "Close");
    ASSERT_EQ(seriesCount(fwHeadSeries), 1);
    ASSERT_NE(node->headCondition, nullptr);
    EXPECT_EQ(node->headCondition->valueKind, fwBCTransient);
    // Compares pointers: the condition refers to the series in the list itself and not to a copy,
    // which is why deleting a series has to deal with its conditions.
    EXPECT_EQ(node->headCondition->series, fwHeadSeries->head);
}

// Deleting a series in the editor takes with it every condition that used
// it, on the selected node and on others, before the series is freed; a
// message box says how many went.
TEST_F(ConditionDialogs, ASeriesDeletedInTheEditorTakesItsConditions) {
    BoundaryNode *node = nullptr, *other = nullptr;
    bool told = false;
    zuvtest::runInToolkit([&] {
        box(2, 2, 2, 10.0, 5.0);
        FemwaterModel.simulationType = 2;
        FemwaterModel.transient = 1;
        const double x[2] = {0, 1}, y[2] = {3, 4};
        // A series of two points, (0, 3) and (1, 4), used by both nodes below though just one of
        // them is selected.
        TimeSeries* shared = xyAddTimeSeries(fwHeadSeries, x, y, 2, "h", 0, 0, 1, 0, 0, 0, 1, 0, 0, 0.0, 0, 4, 4);
        node = at(0, 0, 0)->boundaryNode;
        other = at(2, 2, 2)->boundaryNode;
        node->headCondition = transient(shared);
        other->headCondition = transient(shared);
        node->selected = 1;
        // The editor's question needs its box: no recorder answers it.
        const GnMessagePresenter fixtures = gnSetMessagePresenter(nullptr);
        // The order follows the windows: the canvas opens the editor, item 67 asks for the
        // deletion, the question is confirmed, the editor is closed, and then the message box
        // appears and is dismissed. The node dialog is cancelled last.
        zuvtest::IdleScript script({whenShown(kNode, [] { clickItem(kNode, 3); }),
                                    whenShown(kEditor, [] { clickItem(kEditor, 67); }),
                                    whenShown(kQuestion, [] { clickItem(kQuestion, 1); }),
                                    act([] { clickItem(kEditor, 1); }), whenShown(kMessage, [&] {
                                        told = true;
                                        clickItem(kMessage, 1);
                                    }),
                                    act([] { clickItem(kNode, 2); })});
        fwiAssignNodeBC();
        // Put back once the dialogs are done, so that later messages go to the fixture's presenter
        // again.
        gnSetMessagePresenter(fixtures);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_TRUE(told);
    EXPECT_EQ(seriesCount(fwHeadSeries), 0);
    // The node dialog was cancelled, yet the head is gone: Cancel does not bring back conditions
    // whose series was deleted.
    EXPECT_EQ(node->headCondition, nullptr);
    EXPECT_EQ(other->headCondition, nullptr);
}
