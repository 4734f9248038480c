// Deleting a 3D mesh element when memory runs out in the boundary rebuild:
// the user is told, and the mesh is left whole: its elements as the
// deletion made them, and boundary lists that name only live elements and
// whose faces' nodes all have their boundary records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/files/new_project.h"
#include "foundation/heap.h"
#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/mesh_edit_ui.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/models/femwater/conditions/conditions.h"
#include "render/view/view.h"
#include "toolkit/services/messages.h"

namespace delete_3d_memory_test {
namespace {

std::vector<std::string> said;

// Two hexahedra side by side, the first selected, a flux on the top face
// of each.
void twoHexahedra() {
    MeshNode* at[3][2][2];
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 3; ++i) {
                noNewNode(&me3DMesh.nodes, &at[i][j][k]);
                at[i][j][k]->x = i, at[i][j][k]->y = j, at[i][j][k]->z = k;
            }
    for (int i = 0; i < 2; ++i) {
        Element* e = nullptr;
        elNewElement(&me3DMesh.elements, &e, nullptr, 8);
        MeshNode* c[8] = {at[i][0][0], at[i + 1][0][0], at[i + 1][1][0], at[i][1][0],
                          at[i][0][1], at[i + 1][0][1], at[i + 1][1][1], at[i][1][1]};
        for (int q = 0; q < 8; ++q) e->nodes[q] = c[q];
        noLinkElementToNodes(e);
        e->selected = i == 0;
    }
    bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
        if (f->face == 1) f->flowCondition = fwNewBC("test");
}

bool listed(const Element* e) {
    for (const Element* x = me3DMesh.elements.first; x; x = x->next)
        if (x == e) return true;
    return false;
}

TEST(Delete3DMemory, RunningOutInTheRebuildIsToldAndLeavesTheMeshWhole) {
    // The allocation that fails: the carried conditions' list (the lists
    // are built, the conditions they would carry are counted as removed),
    // the first face record, a boundary node record (no lists); and none.
    struct Case {
        long succeed;
        bool outOfMemory;
        int faces;  // boundary faces left
    };
    const Case cases[] = {{0, true, 6}, {1, true, 0}, {12, true, 0}, {-1, false, 6}};
    vwAllocViewMatrices();
    vwBuildViewMatrix();
    const GnMessagePresenter saved = gnSetMessagePresenter([](int, const char* t) { said.push_back(t ? t : ""); });
    for (const Case& c : cases) {
        said.clear();
        twoHexahedra();
        utFailAllocationAfter(c.succeed);
        meDeleteSelected3DElements();
        utFailAllocationAfter(-1);
        bool toldOutOfMemory = false;
        for (const std::string& t : said) toldOutOfMemory = toldOutOfMemory || t.find("enough memory") != std::string::npos;
        EXPECT_EQ(toldOutOfMemory, c.outOfMemory) << c.succeed;
        EXPECT_EQ(me3DMesh.elements.count, 1) << c.succeed;
        int faces = 0;
        for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next, ++faces) {
            EXPECT_TRUE(listed(f->element)) << c.succeed;
            for (int k = 0; k < elGetFaceNodeCount(f->element, f->face); ++k)
                EXPECT_NE(elGetFaceNode(f->element, f->face, k)->boundaryNode, nullptr) << c.succeed;
        }
        EXPECT_EQ(faces, c.faces) << c.succeed;
        // Out of memory the surviving flux is lost too, and counted.
        const std::string removed = c.outOfMemory ? "2" : "1";
        EXPECT_EQ(said.back(), removed + " boundary condition(s) removed: their nodes or faces no longer lie on the mesh "
                                         "boundary.")
            << c.succeed;
        daDelete3DMesh();
    }
    gnSetMessagePresenter(saved);
    vwFreeViewMatrices();
}

}  // namespace
}  // namespace delete_3d_memory_test
