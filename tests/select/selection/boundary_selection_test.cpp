// The selections kept in the 3D mesh's records: the front-most boundary
// node, face polygons, the smooth regions of the contiguous selection, reach
// nodes riding on boundary nodes, coincident material zones asked last
// first, and wells by their node.
#include "mesh_world.h"
#include "ui/select/info/status_info.h"
#include "ui/select/selection/boundary_selection.h"
#include "ui/select/selection/canal_selection.h"
#include "toolkit/input/interactive_input.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

using seltest::messages;
using seltest::MeshWorld;
using seltest::screenX;
using seltest::screenY;

namespace {

InputPoint* polygon(const std::vector<Mpoint2>& world, int* count) {
    auto* p = new InputPoint[world.size() + 2];
    p[0] = InputPoint{0, 0};
    for (std::size_t i = 0; i < world.size(); ++i) p[i + 1] = InputPoint{screenX(world[i].x), screenY(world[i].y)};
    p[world.size() + 1] = p[1];
    *count = static_cast<int>(world.size()) + 1;
    return p;
}

class BoundarySelection : public MeshWorld {
protected:
    void SetUp() override {
        MeshWorld::SetUp();
        currentModule = MODULE_3DMESH;
    }

    // Two separate hexahedra 10 wide: the back one with its top at z 10 from
    // x 0, the front one with its top at z 20 from x 2.2. The boundary node
    // at world (x, 0, z) is returned by at().
    void twoHeights() {
        auto hex = [&](double x0, double top) {
            MeshNode* c[8];
            for (int k = 0; k < 2; ++k) {
                const double z = k ? top : 0.0;
                c[4 * k + 0] = node(me3DMesh, x0, 0, z);
                c[4 * k + 1] = node(me3DMesh, x0 + 10, 0, z);
                c[4 * k + 2] = node(me3DMesh, x0 + 10, 10, z);
                c[4 * k + 3] = node(me3DMesh, x0, 10, z);
            }
            element(me3DMesh, {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]});
        };
        hex(0, 10);
        hex(2.2, 20);
        buildBoundary();
    }
    static BoundaryNode* at(double x, double y, double z) {
        for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next)
            if (b->node->x == x && b->node->y == y && b->node->z == z) return b;
        return nullptr;
    }
    // The boundary node moved to the head of the list.
    static void toFront(BoundaryNode* n) {
        for (BoundaryNode** p = &me3DMesh.boundaryNodes; *p; p = &(*p)->next)
            if (*p == n) {
                *p = n->next;
                n->next = me3DMesh.boundaryNodes;
                me3DMesh.boundaryNodes = n;
                return;
            }
    }
};

}  // namespace

// Of nodes about as near as the pick, the front one wins; a node behind the
// pick is not taken even when nearer on the screen; a front node well
// farther than the pick is not taken either.
TEST_F(BoundarySelection, TheFrontMostOfNearNodesIsPicked) {
    twoHeights();
    BoundaryNode* back = at(0, 0, 10);
    BoundaryNode* front = at(2.2, 0, 20);
    ASSERT_TRUE(back && front);
    const struct {
        double clickX;
        bool backListedFirst;
        BoundaryNode* expected;
    } cases[] = {
        // The back node nearer by less than eps (1.28 units²): the front
        // one replaces it when later, and keeps the pick when first.
        {1.0, true, front},
        {1.0, false, front},
        // The front node 4.84 units² away, beyond the pick's eps: the back
        // node keeps the pick when first; when later it is behind, however
        // near.
        {0.0, true, back},
        {0.0, false, front},
        {2.0, true, front},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.clickX) + (c.backListedFirst ? " back first" : " front first"));
        toFront(c.backListedFirst ? front : back);
        toFront(c.backListedFirst ? back : front);
        BoundaryNode* picked = nullptr;
        BYTE found = 0;
        seiFindClosestBoundaryNode(screenX(c.clickX), screenY(0), &picked, &found);
        ASSERT_TRUE(found);
        EXPECT_EQ(picked, c.expected);
    }
    // Bottom nodes have no face toward the viewer and are never picked;
    // nothing within 8 pixels beeps and selects nothing.
    BoundaryNode* picked = nullptr;
    BYTE found = 1;
    seiFindClosestBoundaryNode(screenX(40), screenY(40), &picked, &found);
    EXPECT_FALSE(found);
    seClickSelectBoundaryNode(screenX(40), screenY(40));
    EXPECT_EQ(selectedNodeCount(), 0);
}

// Clicks toggle; by-id selection only adds and answers whether the id was
// found; the status line describes the single selected node.
TEST_F(BoundarySelection, ClicksToggleAndIdsOnlyAdd) {
    hexSlab(1, 1, 10);
    BoundaryNode* top = nullptr;
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next)
        if (b->node->x == 10 && b->node->y == 10 && b->node->z == 10) top = b;
    ASSERT_TRUE(top);
    seClickSelectBoundaryNode(screenX(10), screenY(10));
    EXPECT_TRUE(top->selected);
    EXPECT_EQ(seGetFirstSelected3DMeshNode(), top->node);
    seClickSelectBoundaryNode(screenX(9), screenY(11));
    EXPECT_FALSE(top->selected);
    EXPECT_TRUE(seSelectBoundaryNodeById(top->node->id));
    EXPECT_TRUE(seSelectBoundaryNodeById(top->node->id));
    EXPECT_TRUE(top->selected);
    EXPECT_FALSE(seSelectBoundaryNodeById(999));
    top->shown = 0;
    seClearSelectedBoundaryNodes();
    EXPECT_TRUE(seSelectBoundaryNodeById(top->node->id));
    EXPECT_FALSE(top->selected) << "a hidden node is never selected";
}

// A face enters a polygon when none of its corners is outside (a corner on
// the boundary counts), a node only when strictly inside.
TEST_F(BoundarySelection, PolygonRulesOfFacesAndNodes) {
    hexSlab(1, 1, 10);
    const struct {
        std::vector<Mpoint2> polygon;
        bool face;
        int nodes;
    } cases[] = {
        {{{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}, true, 4},
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 0},     // every corner on the boundary
        {{{-5, -5}, {9, -5}, {9, 15}, {-5, 15}}, false, 2},  // two corners outside
    };
    for (const auto& c : cases) {
        seClearSelectedBoundaryFaces();
        seClearSelectedBoundaryNodes();
        int count = 0;
        InputPoint* points = polygon(c.polygon, &count);
        sePolySelectBoundaryFaces(points, count);
        int top = 0, others = 0;
        for (const BoundaryFace* f : selectedFaces()) (faceAtZ(f, 10) ? top : others)++;
        EXPECT_EQ(top, c.face ? 1 : 0);
        EXPECT_EQ(others, 0) << "only faces turned to the viewer";
        points = polygon(c.polygon, &count);
        sePolySelectBoundaryNodes(points, count);
        EXPECT_EQ(selectedNodeCount(), c.nodes);
    }
}

// The contiguous selection spreads across edges whose faces turn by less
// than 30 degrees: one side of a box, the whole mantle of an arch of
// gently turned facets, and only part of an arch with a sharper turn.
TEST_F(BoundarySelection, ContiguousFacesStopAtSharpEdges) {
    hexSlab(3, 3, 10);
    seSelectContiguousBoundaryFaces(screenX(15), screenY(15));
    auto faces = selectedFaces();
    EXPECT_EQ(faces.size(), 9u) << "the top side and nothing else";
    for (const BoundaryFace* f : faces) EXPECT_TRUE(faceAtZ(f, 10));
    // The nodes of that side come with the contiguous node selection.
    seSelectContiguousBoundaryNodes(screenX(10), screenY(10));
    EXPECT_EQ(selectedNodeCount(), 16);
    // Clicking again toggles the side off.
    seSelectContiguousBoundaryFaces(screenX(15), screenY(15));
    EXPECT_TRUE(selectedFaces().empty());
}

TEST_F(BoundarySelection, ContiguousFacesFollowAGentleMantle) {
    const struct {
        int facets;
        double step;
        std::size_t selected;
    } cases[] = {{4, 20.0, 4}, {3, 29.0, 3}, {3, 31.0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        seClearAllSelections(1);
        bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        noClearNodeElementLinks(&me3DMesh.nodes);
        elFreeElementList(&me3DMesh.elements);
        noFreeNodeList(&me3DMesh.nodes);
        arch(c.facets, c.step);
        // The first outer facet spans x 0 .. about 110 sin(step), y 0 .. 50.
        seSelectContiguousBoundaryFaces(screenX(2), screenY(25));
        EXPECT_EQ(selectedFaces().size(), c.selected);
    }
}

// A boundary node carrying a canal reach node takes the reach node with
// it, in and out.
TEST_F(BoundarySelection, ReachNodesFollowTheirBoundaryNodes) {
    hexSlab(1, 1, 10);
    BoundaryNode* b = nullptr;
    for (BoundaryNode* n = me3DMesh.boundaryNodes; n; n = n->next)
        if (n->node->x == 0 && n->node->y == 0 && n->node->z == 10) b = n;
    ASSERT_TRUE(b);
    CanalReachNode reach{};
    FemwaterBC canal{};
    canal.type = fwCanalReachNodeKind;
    canal.reachNode = &reach;
    b->canal = &canal;
    seClickSelectBoundaryNode(screenX(0), screenY(0));
    EXPECT_TRUE(b->selected);
    EXPECT_TRUE(reach.selected);
    EXPECT_EQ(seSelectedCanalReachNodes.first->item, &reach);
    EXPECT_FALSE(seIsReachVertexSelected());
    seClickSelectBoundaryNode(screenX(0), screenY(0));
    EXPECT_FALSE(b->selected);
    EXPECT_FALSE(reach.selected);
    EXPECT_EQ(seSelectedCanalReachNodes.first, nullptr);

    FemwaterBC vertex{};
    vertex.type = fwCanalReachVertexKind;
    b->canal = &vertex;
    seInsertBoundaryNodeIntoSelecteds(b, 0);
    EXPECT_TRUE(seIsReachVertexSelected());
    seClearSelectedBoundaryNodes();
    b->canal = nullptr;
}

// Zones whose labels land on one pixel are offered last first; No to all
// picks nothing. A single zone is never asked about; zones without a
// material are passed over.
TEST_F(BoundarySelection, CoincidentZonesAreAskedLastFirst) {
    MaterialZone* first = addZone("sand", 100, 100, 0);
    MaterialZone* second = addZone("clay", 100.2, 100.1, 0);
    MaterialZone* far = addZone("rock", 300, 300, 0);
    MaterialZone* bare = addZone("", 100, 100, 0);
    bare->material = nullptr;
    MaterialZone* picked = nullptr;
    BYTE found = 1;
    seiFindClosestMaterialzone(screenX(100), screenY(100), &picked, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Coincident layers picked, do you want clay?",
                                                    "Coincident layers picked, do you want sand?"}));
    messages().clear();
    seiFindClosestMaterialzone(screenX(300), screenY(300), &picked, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(picked, far);
    EXPECT_TRUE(messages().empty());
    seClickSelectMaterialZone(screenX(300), screenY(300));
    EXPECT_TRUE(seIsAnyMaterialZoneSelected());
    seSelectAllMaterialZones();
    EXPECT_TRUE(first->selected && second->selected && far->selected);
    EXPECT_FALSE(bare->selected);
}

// Wells: a click toggles the nearest, by node id every well on the node,
// the last selected is reported with the count, and a node with a well is
// known as one.
TEST_F(BoundarySelection, WellsByClickAndNode) {
    hexSlab(1, 1, 10);
    MeshNode* n = me3DMesh.boundaryNodes->node;
    FemwaterWell* a = addWell(n);
    FemwaterWell* b = addWell(n);
    EXPECT_TRUE(seIsWellNode(&n));
    MeshNode* none = nullptr;
    EXPECT_FALSE(seIsWellNode(&none));
    EXPECT_TRUE(seSelectWellsByNodeId(n->id));
    int count = 0;
    EXPECT_EQ(seGetSelectedWell(&count), a) << "the last in list order";
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(seSelectWellsByNodeId(-4));
    seClickSelectWell(screenX(n->x), screenY(n->y));
    EXPECT_FALSE(b->selected) << "the first of coincident wells is toggled";
    EXPECT_TRUE(a->selected);
    seClearSelectedWells();
    EXPECT_EQ(seGetSelectedWell(&count), nullptr);
    EXPECT_EQ(count, 0);
}

// The status texts of a boundary node, a boundary face and a well; none or
// two selected give the main-window text.
TEST_F(BoundarySelection, StatusTextsOfFemwaterConditions) {
    hexSlab(1, 1, 10);
    bool found = true;
    EXPECT_EQ(gnBuildSelectionInfo(siBoundaryNode, &found), "Main graphics window.");
    EXPECT_FALSE(found);

    BoundaryNode* b = me3DMesh.boundaryNodes;
    FemwaterBC concentration{0, fwBCConstant, 0, 3.0, nullptr};
    b->headConcentrationCondition = &concentration;
    seInsertBoundaryNodeIntoSelecteds(b, 0);
    EXPECT_EQ(gnBuildSelectionInfo(siBoundaryNode, &found),
              "Main graphics window.DIRICHLET BC concentration = constant = 3");
    FemwaterBC head{0, fwBCElevation, 0, 0.0, nullptr};
    b->headCondition = &head;
    EXPECT_EQ(gnBuildSelectionInfo(siBoundaryNode, &found),
              "DIRICHLET BC head elev. = " + std::to_string(static_cast<int>(b->node->z)) +
                  "  DIRICHLET BC concentration = constant = 3");
    b->headCondition = nullptr;
    b->headConcentrationCondition = nullptr;

    BoundaryFace* f = me3DMesh.boundaryFaces;
    const struct {
        FemwaterBC flux, transport;
        const char* text;
    } faces[] = {
        {{0, fwBCConstant, 0, 2.5, nullptr}, {2, fwBCTransient, 0, 0.0, nullptr}, "VARIABLE BC flux = constant = 2.5  NEUMANN BC concentration = transient"},
        {{1, fwBCTransient, 0, 0.0, nullptr}, {0, fwBCConstant, 0, 7.0, nullptr}, "CAUCHY BC flux = transient  VARIABLE BC concentration = constant = 7"},
        {{2, fwBCConstant, 0, -1.0, nullptr}, {1, fwBCConstant, 0, 0.5, nullptr}, "NEUMANN BC flux = constant = -1  CAUCHY BC concentration = constant = 0.5"},
    };
    seInsertBoundaryFaceIntoSelecteds(f, 0);
    for (auto c : faces) {
        f->flowCondition = &c.flux;
        f->transportCondition = &c.transport;
        EXPECT_EQ(gnBuildSelectionInfo(siBoundaryFace, &found), c.text);
    }
    f->flowCondition = f->transportCondition = nullptr;
    seInsertBoundaryFaceIntoSelecteds(f->next, 0);
    EXPECT_EQ(gnBuildSelectionInfo(siBoundaryFace, &found), "Main graphics window.");

    FemwaterWell* w = addWell(b->node);
    FemwaterBC rate{0, fwBCConstant, 0, -2.5, nullptr}, transient{0, fwBCTransient, 0, 0.0, nullptr};
    w->flowRate = &rate;
    w->concentration = &transient;
    seInsertWellIntoSelecteds(w, 0);
    EXPECT_EQ(gnBuildSelectionInfo(siWell, &found),
              "SOURCE/SINK BC flow rate = constant = -2.5  SOURCE/SINK BC concentration = transient");
    EXPECT_EQ(gnBuildSelectionInfo(siNone, &found), "Main graphics window.");
    EXPECT_TRUE(found);
}

// Reaches: a click within 10 pixels of two reaches takes the earlier one
// in the list and toggles it; with extend the others stay; Select All
// inverts the selection.
TEST_F(BoundarySelection, CanalReachesByClickAndSelectAll) {
    MeshNode* a = node(me3DMesh, 0, 0, 0);
    MeshNode* b = node(me3DMesh, 100, 0, 0);
    MeshNode* c = node(me3DMesh, 0, 6, 0);
    MeshNode* d = node(me3DMesh, 100, 6, 0);
    MeshNode* e = node(me3DMesh, 0, 50, 0);
    MeshNode* f = node(me3DMesh, 100, 50, 0);
    auto reach = [](MeshNode* start, MeshNode* end, CanalReach* next) {
        CanalReach r;
        r.startNode = start, r.endNode = end, r.next = next;
        return r;
    };
    CanalReach third = reach(e, f, nullptr);
    CanalReach second = reach(c, d, &third);
    CanalReach first = reach(a, b, &second);
    fwReaches = &first;
    EXPECT_EQ(seiFindClosestCanalReach(screenX(50), screenY(3)), &first);
    EXPECT_EQ(seiFindClosestCanalReach(screenX(50), screenY(14)), &second);
    EXPECT_EQ(seiFindClosestCanalReach(screenX(50), screenY(30)), nullptr);
    seClickSelectCanalReach(screenX(50), screenY(3), 0);
    EXPECT_TRUE(first.selected);
    seClickSelectCanalReach(screenX(50), screenY(50), 1);
    EXPECT_TRUE(first.selected && third.selected);
    seClickSelectCanalReach(screenX(50), screenY(50), 1);
    EXPECT_FALSE(third.selected);
    seSelectAllCanalReaches();
    EXPECT_FALSE(first.selected);
    EXPECT_TRUE(second.selected && third.selected);
    EXPECT_EQ(seSelectedCanalReaches.count, 2);
    seClearSelectedCanalReaches();
    EXPECT_FALSE(second.selected || third.selected);
    EXPECT_EQ(seSelectedCanalReaches.first, nullptr);
}
