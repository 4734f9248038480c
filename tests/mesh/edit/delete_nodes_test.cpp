// Deleting mesh nodes: the plain way, Select All, and the refill of the
// hole by ear clipping with swaps.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "edit_fixture.h"
#include "app/delete_selection.h"
#include "app/shared_menus.h"
#include "data/mesh/mesh_options.h"
#include "app/shell.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/element_selection.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "ui/mesh/edit/node_commands.h"
#include "ui/mesh/edit/mesh_edit_ui.h"

using edittest::Mesh2D;
using edittest::count;
using edittest::midsides;
using edittest::valid;

namespace {

double totalArea() {
    double sum = 0;
    for (Element* e = me2DMesh.elements.first; e; e = e->next) sum += elComputeElementArea(e);
    return sum;
}

struct Refill {
    Refill() { mesh2DOptions.retriangulateWhenDeleting = 1; }
    ~Refill() { mesh2DOptions.retriangulateWhenDeleting = 0; }
};

void deleteNodes(std::initializer_list<MeshNode*> nodes) {
    for (MeshNode* n : nodes) seInsertNodeIntoSelected(&seSelected2DNodes, n, 1);
    meDeleteSelected2DNodes(&seSelected2DNodes, &me2DMesh.nodes, &me2DMesh.elements);
}

}  // namespace

TEST(Refill, InteriorNodesLeaveNoHole) {
    struct Case {
        const char* what;
        bool triangles;
        bool quadratic;
        int elementsAfter;  // of the 3 x 3 grid once the centre-ish node (1,1) is gone
    };
    // Node (1,1) of a 3 x 3 grid: six triangles round it become four; four
    // quadrilaterals (an eight-node ring) become six triangles beside five quads.
    const Case cases[] = {
        {"linear triangles", true, false, 18 - 6 + 4},
        {"quadratic triangles", true, true, 18 - 6 + 4},
        {"linear quadrilaterals", false, false, 9 - 4 + 6},
        {"quadratic quadrilaterals", false, true, 9 - 4 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Refill refill;
        Mesh2D m;
        auto at = m.grid(3, 3, c.triangles, c.quadratic);
        const double area = totalArea();
        const int nodes = me2DMesh.nodes.count;
        // The midside nodes on the hole's edges must survive.
        std::set<MeshNode*> kept;
        for (const Element* e = me2DMesh.elements.first; e && c.quadratic; e = e->next)
            for (int k = 0; k < e->nodeCount; k += 2)
                if (e->nodes[k] != at[1][1] && e->nodes[(k + 2) % e->nodeCount] != at[1][1]) kept.insert(e->nodes[k + 1]);
        deleteNodes({at[1][1]});
        EXPECT_EQ(me2DMesh.elements.count, c.elementsAfter);
        EXPECT_NEAR(totalArea(), area, 1e-9);
        EXPECT_TRUE(valid());
        if (!c.quadratic) {
            EXPECT_EQ(me2DMesh.nodes.count, nodes - 1);
        }
        if (c.quadratic) {
            int stillThere = 0;
            for (MeshNode* p = me2DMesh.nodes.first; p; p = p->next) stillThere += kept.count(p);
            EXPECT_EQ(stillThere, static_cast<int>(kept.size()));
            // Every edge has one midside node: E = V + F - 1 on a disk.
            const int corners = me2DMesh.nodes.count - midsides();
            EXPECT_EQ(midsides(), corners + me2DMesh.elements.count - 1);
        }
        EXPECT_TRUE(seSelected2DNodes.first == nullptr);
    }
}

TEST(Refill, OpenChainsMakeNoFlatTriangles) {
    Refill refill;
    {
        // A node on a straight stretch of the boundary: its convex chain
        // is filled whole.
        Mesh2D m;
        auto at = m.grid(2, 2, true);
        const double area = totalArea();
        deleteNodes({at[1][0]});
        EXPECT_TRUE(valid());
        EXPECT_EQ(me2DMesh.elements.count, 8 - 3 + 2);
        EXPECT_NEAR(totalArea(), area, 1e-9);
    }
    {
        // Three chain nodes on one line never make an ear.
        Mesh2D m;
        MeshNode* a = m.node(0, 0);
        MeshNode* b = m.node(0.5, 1);
        MeshNode* c = m.node(1, 2);
        MeshNode* d = m.node(2, 0);
        MeshNode* n = m.node(1, 0);
        m.element({a, n, b});
        m.element({b, n, c});
        m.element({c, n, d});
        deleteNodes({n});
        EXPECT_EQ(me2DMesh.elements.count, 2);
        EXPECT_TRUE(valid());
        for (const Element* e = me2DMesh.elements.first; e; e = e->next)
            EXPECT_FALSE(elGetNodeIndex(e, a) < 3 && elGetNodeIndex(e, b) < 3 && elGetNodeIndex(e, c) < 3);
    }
    {
        // A node without elements is simply deleted.
        Mesh2D m;
        MeshNode* lone = m.node(5, 5);
        m.node(6, 6);
        deleteNodes({lone});
        EXPECT_EQ(me2DMesh.nodes.count, 1);
    }
}

TEST(PlainDelete, QuadraticCornerTakesItsElementsAndTheirOwnMidsides) {
    Mesh2D m;
    auto at = m.grid(2, 2, false, true);
    // 9 corners, 12 edges.
    ASSERT_EQ(me2DMesh.nodes.count, 21);
    deleteNodes({at[1][1]});
    EXPECT_EQ(me2DMesh.elements.count, 0);
    // The centre and the four inner edges' midside nodes are gone; the
    // outer midside nodes went with their elements too, corners stay.
    EXPECT_EQ(me2DMesh.nodes.count, 8);
    EXPECT_EQ(midsides(), 0);
}

TEST(PlainDelete, OnlyTheElementsOfTheNodeGo) {
    Mesh2D m;
    auto at = m.grid(3, 1, false);
    deleteNodes({at[0][0]});
    EXPECT_EQ(me2DMesh.elements.count, 2);
    EXPECT_EQ(me2DMesh.nodes.count, 7);
    EXPECT_TRUE(valid());
}

TEST(PlainDelete, SelectAllDeletesTheWholeMesh) {
    Mesh2D m;
    m.grid(3, 2, true);
    seSelectAllNodesOf(&seSelected2DNodes, &me2DMesh.nodes);
    EXPECT_EQ(allNodesSelected, 1);
    meDeleteSelected2DNodes(&seSelected2DNodes, &me2DMesh.nodes, &me2DMesh.elements);
    EXPECT_EQ(me2DMesh.nodes.count, 0);
    EXPECT_EQ(me2DMesh.elements.count, 0);
    EXPECT_EQ(allNodesSelected, 0);
}

TEST(DeleteElements, CornersStayAndOrphanedMidsidesGo) {
    Mesh2D m;
    m.grid(2, 1, false, true);  // 6 corners, 7 midside nodes
    ASSERT_EQ(me2DMesh.nodes.count, 13);
    me2DMesh.elements.first->selected = 1;
    meDeleteSelectedElements(&me2DMesh.nodes, &me2DMesh.elements);
    EXPECT_EQ(me2DMesh.elements.count, 1);
    EXPECT_EQ(me2DMesh.nodes.count, 13 - 3);  // the shared edge keeps its midside node
    EXPECT_TRUE(valid());
}

TEST(DeleteRows, SelectAllThenDeleteThroughTheShellsRows) {
    Mesh2D m;
    m.grid(2, 2, false, true);
    meEditConnect();
    GsDeleteRow& row = gsDeleteHooks.rows[GS_DELETE_2DMESH_NODES];
    EXPECT_FALSE(row.selected());
    // The selection's markers are counted, not drawn: no canvas here.
    seMarkerRecorder = [](const Mpoint2*, int) {};
    const int savedModule = currentModule;
    currentModule = MODULE_2DMESH;
    seSelectAllMeshNodes();
    EXPECT_TRUE(row.selected());
    EXPECT_EQ(row.dataSetCount(), 0);
    row.remove();
    row.always();
    EXPECT_EQ(me2DMesh.nodes.count, 0);
    EXPECT_EQ(me2DMesh.elements.count, 0);
    // Elements alone: Select All of the element tool, then their row.
    m.grid(1, 1, true);
    seSelectAllMeshElements();
    GsDeleteRow& elements = gsDeleteHooks.rows[GS_DELETE_2DMESH_ELEMENTS];
    EXPECT_TRUE(elements.selected());
    elements.remove();
    EXPECT_EQ(me2DMesh.elements.count, 0);
    EXPECT_EQ(me2DMesh.nodes.count, 4);  // corner nodes stay
    currentModule = savedModule;
    seMarkerRecorder = nullptr;
}
