/*
 * Checks the life of the conditions hung on boundary nodes, boundary faces and wells: carried
 * through a rebuild of the boundary lists, deleted by selection, and absent from a new well. The
 * tests write conditions straight into the records, make one call on the model, and walk the
 * global lists again to see what is left. Wells form a linked list with the newest at the head, so
 * the order of creation decides the order expected later.
 */
#include <string>
#include <vector>

#include "data/mesh/element_topology.h"
#include "models/femwater/bc_world.h"
#include "data/series/xy/xy_series.h"

namespace {

class Conditions : public FemwaterBCWorld {
public:
    // True when a recorded message equals the text exactly; a part of a message does not count.
    bool said(const std::string& text) const {
        for (const std::string& t : messages_.texts())
            if (t == text) return true;
        return false;
    }
};

}  // namespace

// Rebuilding the boundary lists (an element added beside the box) keeps
// every condition whose node or face is still on the boundary; the face
// now inside loses its conditions, told once, and nothing leaks.
TEST_F(Conditions, BoundaryRebuildCarriesConditionsOver) {
    box(1, 1, 1);
    BoundaryFace* inner = nullptr;  // the face at x = 10, shared with the new element
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
        bool allAtTen = true;
        // All four corners must have x = 10. The side faces of the cube also touch that plane, but
        // with two corners each, so they are ruled out.
        for (int k = 0; k < 4; ++k) allAtTen = allAtTen && elGetFaceNode(f->element, f->face, k)->x == 10.0;
        if (allAtTen) inner = f;
    }
    ASSERT_NE(inner, nullptr);
    const int innerFace = inner->face;
    inner->flowCondition = constant(1.0, fwFaceFlux);
    inner->transportCondition = constant(2.0, fwFaceFlux);
    // Takes a face other than the inner one: the head of the list, or the second entry if the
    // inner face is the head.
    BoundaryFace* kept = inner == me3DMesh.boundaryFaces ? inner->next : me3DMesh.boundaryFaces;
    // The face numbers are copied because the rebuild makes the boundary lists anew. The checks
    // afterwards go by element and face number and do not rely on the old records.
    const int keptFace = kept->face;
    kept->flowCondition = constant(3.0, fwFaceGradientFlux);
    // This corner belongs to the shared face, but it also lies on outer faces of both cubes, so it
    // stays a boundary node and keeps its head.
    BoundaryNode* corner = at(1, 1, 1)->boundaryNode;
    corner->headCondition = constant(9.0);
    at(0, 0, 0)->boundaryNode->headConcentrationCondition = constant(4.0);

    // A second cube on +x sharing the face at x = 10.
    MeshNode* far[4];
    const double yz[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 4; ++i) {
        noNewNode(&me3DMesh.nodes, &far[i]);
        far[i]->x = 20, far[i]->y = yz[i][0], far[i]->z = yz[i][1];
    }
    Element* e = nullptr;
    elNewElement(&me3DMesh.elements, &e, mlMaterialList->first, 8);
    // The slots run round the z = 0 side first, then round z = 10 in the same sense. Since far[]
    // goes round its own face, far[3] at (20, 0, 10) comes before far[2] at (20, 10, 10).
    MeshNode* slots[8] = {at(1, 0, 0), far[0], far[1], at(1, 1, 0), at(1, 0, 1), far[3], far[2], at(1, 1, 1)};
    for (int s = 0; s < 8; ++s) e->nodes[s] = slots[s];
    noLinkElementToNodes(e);
    elComputeCentroid(e);
    // Drops earlier messages, so that the single one expected below must come from the rebuild.
    messages_.clear();
    bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);

    // Two elements exist now, so the original cube is whichever one is not e, wherever the new
    // element was linked in.
    Element* first = me3DMesh.elements.first == e ? e->next : me3DMesh.elements.first;
    int withConditions = 0;
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
        if (!f->flowCondition && !f->transportCondition) continue;
        ++withConditions;
        EXPECT_EQ(f->element, first);
        EXPECT_EQ(f->face, keptFace);
        EXPECT_NE(f->face, innerFace);
        EXPECT_EQ(f->flowCondition->value, 3.0);
    }
    EXPECT_EQ(withConditions, 1);
    ASSERT_NE(at(1, 1, 1)->boundaryNode, nullptr);
    EXPECT_EQ(at(1, 1, 1)->boundaryNode->headCondition->value, 9.0);
    EXPECT_EQ(at(0, 0, 0)->boundaryNode->headConcentrationCondition->value, 4.0);
    EXPECT_EQ(messages_.texts().size(), 1u);
    // The 2 counts conditions, not faces: the flow and the transport condition of the one inner
    // face, told in one message.
    EXPECT_TRUE(said("2 boundary condition(s) removed: their nodes or faces no longer lie on the mesh boundary."));
}

// Deleting the conditions of the selection: selected nodes and faces lose
// theirs, selected wells go, the others keep order; series stay listed.
TEST_F(Conditions, DeleteSelectedKeepsTheRestAndTheSeries) {
    box(2, 2, 2);
    double x[2] = {0, 1}, y[2] = {1, 2};
    TimeSeries* s = xyAddTimeSeries(fwHeadSeries, x, y, 2, "h", 0, 0, 1, 0, 0, 0, 1, 0, 0, 0.0, 0, 4, 4);
    std::vector<BoundaryNode*> nodes = boundaryNodes();
    nodes[0]->headCondition = transient(s);
    nodes[0]->headConcentrationCondition = constant(1.0);
    nodes[0]->selected = 1;
    // Shares the series with nodes[0], so deleting that node's condition must leave the series
    // intact for this one.
    nodes[1]->headCondition = transient(s);
    std::vector<BoundaryFace*> faces = boundaryFaces();
    faces[0]->flowCondition = constant(1.0);
    faces[0]->selected = 1;
    faces[1]->transportCondition = constant(1.0);
    FemwaterWell* a = fwNewWell();
    FemwaterWell* b = fwNewWell();
    FemwaterWell* c = fwNewWell();
    // All three wells sit on one node, so the deletion has to go by the selected flag. The list
    // runs c, b, a, and removing b tests the unlinking of a middle entry.
    a->node = b->node = c->node = at(1, 1, 1);
    b->flowRate = constant(2.0);
    b->selected = 1;

    fwDeleteSelectedBCs();
    EXPECT_EQ(nodes[0]->headCondition, nullptr);
    EXPECT_EQ(nodes[0]->headConcentrationCondition, nullptr);
    EXPECT_EQ(nodes[0]->selected, 0);
    EXPECT_NE(nodes[1]->headCondition, nullptr);
    EXPECT_EQ(faces[0]->flowCondition, nullptr);
    EXPECT_EQ(faces[0]->selected, 0);
    EXPECT_NE(faces[1]->transportCondition, nullptr);
    ASSERT_EQ(fwWells, c);
    EXPECT_EQ(c->next, a);
    EXPECT_EQ(a->next, nullptr);
    EXPECT_EQ(fwHeadSeries->head, s);
}

TEST_F(Conditions, NewWellStartsEmptyAtTheHead) {
    FemwaterWell* a = fwNewWell();
    FemwaterWell* b = fwNewWell();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(fwWells, b);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(a->made, 1);
    EXPECT_EQ(a->reserved, 0);
    EXPECT_EQ(a->selected, 0);
    EXPECT_EQ(a->node, nullptr);
    EXPECT_EQ(a->flowRate, nullptr);
    fwDeleteModel();
    EXPECT_EQ(fwWells, nullptr);
    // Sets the model up again after the deletion, because the fixture's teardown still runs after
    // this test.
    fwInitializeModel();
}
