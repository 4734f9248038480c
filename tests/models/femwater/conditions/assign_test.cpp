/*
 * Drives the assignment of conditions to nodes, faces and wells by calling its functions directly.
 * A test sets the simulation, selects items, takes an FwConditionValues from the matching Init
 * function, edits it, asks the Refuse function for an error text and passes it to Apply, then
 * reads the mesh records or the fwWells list. The simulation must be set before Init, because the
 * values it returns depend on it. Apply works on the current selection and uses it up, so items
 * are selected again before another round.
 */
#include <string>
#include <vector>

#include "models/femwater/bc_world.h"
#include "ui/models/femwater/conditions/well_selection.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "data/series/xy/xy_series.h"

namespace {

class Assign : public FemwaterBCWorld {
protected:
    // The node selection and FemwaterModel are globals that outlive the fixture, so anything left
    // in them would reach the next test in the same process.
    void TearDown() override {
        seClearNodeSelectionList(&seSelected3DNodes);
        FemwaterModel.simulationType = 0;
        FemwaterModel.transient = 0;
        FemwaterBCWorld::TearDown();
    }
    // Puts a two-point series, (0, 4) and (1, 5), into the list and returns it. The tests compare
    // this pointer by identity to see which series a condition ended up with.
    static TimeSeries* makeSeries(TimeSeriesList* list, const char* name) {
        double x[2] = {0, 1}, y[2] = {4, 5};
        return xyAddTimeSeries(list, x, y, 2, name, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0.0, 0, 4, 4);
    }
    static void run(int simulationType, int transient) {
        FemwaterModel.simulationType = simulationType;
        FemwaterModel.transient = transient;
    }
};

}  // namespace

TEST_F(Assign, NodeHeadsByKindAndTheFlowOnlyRules) {
    box(2, 2, 2, 10.0, 5.0);
    run(2, 1);
    std::vector<BoundaryNode*> nodes = boundaryNodes();
    // An elevation head on several nodes stores each node's own z.
    nodes[0]->selected = nodes[20]->selected = 1;
    FwConditionValues v = fwiInitNodeBCValues();
    EXPECT_FALSE(v.first.on);
    // The 0.0 is a placeholder: with the elevation kind, Apply stores the z of each node instead
    // of the value given here.
    v.first = {1, fwBCElevation, 0, 0.0, nullptr};
    v.concentration = {1, fwBCConstant, 0, 2.5, nullptr};
    ASSERT_EQ(fwiRefuseNodeBC(v), nullptr);
    ASSERT_TRUE(fwiApplyNodeBC(v));
    for (BoundaryNode* b : {nodes[0], nodes[20]}) {
        EXPECT_EQ(b->selected, 0);
        EXPECT_EQ(b->headCondition->valueKind, fwBCElevation);
        EXPECT_EQ(b->headCondition->value, b->node->z);
        EXPECT_EQ(b->headConcentrationCondition->value, 2.5);
    }
    // Keeps the loop above meaningful: if both nodes had the same z, one shared value would pass
    // as well as a value taken for each node.
    EXPECT_NE(nodes[0]->node->z, nodes[20]->node->z);

    // Refusals: the head first; the kind counts even with the box clear.
    v.first = {0, fwBCTransient, 0, 0.0, nullptr};
    v.concentration = {1, fwBCTransient, 0, 0.0, nullptr};
    EXPECT_STREQ(fwiRefuseNodeBC(v), "Variable head selected!  You must define a series.");
    // With the head now constant, its check passes and the missing concentration series becomes
    // the reported reason. A call returns a single message, or null when nothing is wrong.
    v.first.kind = fwBCConstant;
    EXPECT_STREQ(fwiRefuseNodeBC(v), "Variable concentration selected! You must define a series");

    // Flow only, steady: a transient head is offered as a constant and
    // the record changes only on OK; OK drops every concentration.
    TimeSeries* s = makeSeries(fwHeadSeries, "h");
    // The transient head is written straight into the record, so that Init under a steady run has
    // a kind it must convert.
    nodes[0]->headCondition->valueKind = fwBCTransient;
    nodes[0]->headCondition->series = s;
    run(0, 0);
    nodes[0]->selected = nodes[20]->selected = 1;
    v = fwiInitNodeBCValues();
    EXPECT_FALSE(v.transientAllowed);
    EXPECT_FALSE(v.concentrationAllowed);
    EXPECT_EQ(v.first.kind, fwBCConstant);
    EXPECT_FALSE(v.concentration.on);
    // Init changes the kind in its returned copy alone; the record is still transient here and
    // turns constant in the Apply below.
    EXPECT_EQ(nodes[0]->headCondition->valueKind, fwBCTransient);
    ASSERT_TRUE(fwiApplyNodeBC(v));
    EXPECT_EQ(nodes[0]->headCondition->valueKind, fwBCConstant);
    EXPECT_EQ(nodes[0]->headConcentrationCondition, nullptr);
    EXPECT_EQ(nodes[20]->headConcentrationCondition, nullptr);
    EXPECT_EQ(fwHeadSeries->head, s) << "series stay in their list";
}

TEST_F(Assign, FaceTypeIsKeptApartFromTheKind) {
    box(2, 2, 2);
    run(2, 1);
    std::vector<BoundaryFace*> faces = boundaryFaces();
    TimeSeries* gradient = makeSeries(fwFluxSeriesUse(fwFaceGradientFlux).list, "g");
    EXPECT_STREQ(fwFluxSeriesUse(fwFaceVariable).title, "Flux");
    EXPECT_EQ(fwFluxSeriesUse(fwFaceFlux).list, fwFluxSeries);
    faces[3]->selected = 1;
    FwConditionValues v = fwiInitFaceBCValues();
    // A transient flux chosen under "Flux Gradient", its type then changed
    // to "Variable": the series stays the one chosen.
    v.first = {1, fwBCTransient, fwFaceVariable, 0.0, gradient};
    EXPECT_EQ(fwiRefuseFaceBC(v), nullptr);
    ASSERT_TRUE(fwiApplyFaceBC(v));
    EXPECT_EQ(faces[3]->flowCondition->type, fwFaceVariable);
    EXPECT_EQ(faces[3]->flowCondition->series, gradient);
    faces[3]->selected = 1;
    v = fwiInitFaceBCValues();
    EXPECT_TRUE(v.first.on);
    EXPECT_EQ(v.first.type, fwFaceVariable);
    EXPECT_EQ(v.first.kind, fwBCTransient);
    // The type and kind read back from the face stay in place, so the missing series is the one
    // thing left to refuse.
    v.first.series = nullptr;
    EXPECT_STREQ(fwiRefuseFaceBC(v), "Variable flux selected!  You must define a series.");
}

TEST_F(Assign, PointSourcesOnNodesAndSelectedWells) {
    box(2, 2, 2);
    run(2, 1);
    // The result is -1 with nothing selected, 0 when the selected nodes have no wells, and
    // otherwise the number of wells. That count is what fwiInitWellValues takes.
    EXPECT_EQ(fwiPrepareWellSelection(), -1);
    // Only mesh nodes selected: both boxes clear creates nothing.
    seInsertNodeIntoSelected(&seSelected3DNodes, at(0, 0, 0), 0);
    seInsertNodeIntoSelected(&seSelected3DNodes, at(1, 1, 1), 0);
    ASSERT_EQ(fwiPrepareWellSelection(), 0);
    FwConditionValues v = fwiInitWellValues(0);
    ASSERT_TRUE(fwiApplyWellBC(v));
    EXPECT_EQ(fwWells, nullptr);
    EXPECT_EQ(seSelected3DNodes.first, nullptr);

    // Ticked: one well a node, in selection order (newest first).
    seInsertNodeIntoSelected(&seSelected3DNodes, at(0, 0, 0), 0);
    seInsertNodeIntoSelected(&seSelected3DNodes, at(1, 1, 1), 0);
    ASSERT_EQ(fwiPrepareWellSelection(), 0);
    v = fwiInitWellValues(0);
    v.first = {1, fwBCConstant, 0, -3.0, nullptr};
    v.concentration = {1, fwBCConstant, 0, 9.0, nullptr};
    ASSERT_TRUE(fwiApplyWellBC(v));
    ASSERT_NE(fwWells, nullptr);
    EXPECT_EQ(fwWells->node, at(1, 1, 1));
    EXPECT_EQ(fwWells->next->node, at(0, 0, 0));

    // Two wells: both boxes start clear; flow rate alone given to both,
    // their concentrations removed.
    seInsertNodeIntoSelected(&seSelected3DNodes, at(0, 0, 0), 0);
    seInsertNodeIntoSelected(&seSelected3DNodes, at(1, 1, 1), 0);
    // Nodes are selected here, yet the count is 2, because both of them got a well in the step
    // above.
    ASSERT_EQ(fwiPrepareWellSelection(), 2);
    v = fwiInitWellValues(2);
    EXPECT_FALSE(v.first.on);
    EXPECT_FALSE(v.concentration.on);
    v.first = {1, fwBCConstant, 0, 1.5, nullptr};
    // The concentration box is still clear, so Apply removes the 9.0 that each well was given
    // earlier, while the ticked flow rate replaces -3.0 with 1.5.
    ASSERT_TRUE(fwiApplyWellBC(v));
    for (FemwaterWell* w = fwWells; w; w = w->next) {
        EXPECT_EQ(w->selected, 0);
        EXPECT_EQ(w->flowRate->value, 1.5);
        EXPECT_EQ(w->concentration, nullptr);
    }
    EXPECT_STREQ(fwiRefuseWellBC({{1, fwBCTransient, 0, 0, nullptr}, {}, true, true}),
                 "Variable flow rate selected!  You must define a series.");

    // Selected wells with both boxes clear are deleted.
    fwWells->selected = 1;
    // The second well is remembered before Apply, since the head it is reached through is about to
    // be deleted.
    FemwaterWell* other = fwWells->next;
    ASSERT_EQ(fwiPrepareWellSelection(), 1);
    ASSERT_TRUE(fwiApplyWellBC(fwiConditionRules()));
    EXPECT_EQ(fwWells, other);
    EXPECT_EQ(other->next, nullptr);
}
