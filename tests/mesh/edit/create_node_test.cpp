// The create-node tool at a world point.
#include <gtest/gtest.h>

#include "edit_fixture.h"
#include "data/mesh/mesh_options.h"
#include "ui/mesh/edit/mesh_edit_ui.h"

using edittest::Mesh2D;
using edittest::told;
using edittest::valid;

TEST(CreateNode, CoincidenceZAndInsertion) {
    struct Case {
        const char* what;
        double x, y;
        bool insert;
        bool interpolate;
        bool quadratic;
        bool created;
        double z;
        int elementsAdded;
    };
    const Case cases[] = {
        {"on a corner, whatever its z", 1, 1, false, true, false, false, 0, 0},
        {"inside, z from the plane", 0.5, 0.25, false, true, false, true, 0.75, 0},
        {"inside, the default z", 0.5, 0.25, false, false, false, true, -3, 0},
        {"outside the mesh", 5, 5, true, true, false, true, -3, 0},
        {"inserted", 0.5, 0.25, true, true, false, true, 0.75, 2},
        {"on a midside node of triangles, inserted", 0.5, 0, true, false, true, true, -3, 1},
        {"on a midside node, not inserting", 0.5, 0, false, false, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh2D m;
        m.grid(2, 2, true, c.quadratic);  // z = x + y
        mesh2DOptions.promptForZ = 0;
        mesh2DOptions.defaultZ = -3;
        mesh2DOptions.insertNodesIntoTriangulation = c.insert;
        mesh2DOptions.interpolateZOnInterior = c.interpolate;
        const int nodes = me2DMesh.nodes.count;
        const int elements = me2DMesh.elements.count;
        MeshNode* made = meCreateNodeAt(&me2DMesh.nodes, &me2DMesh.elements, c.x, c.y);
        EXPECT_EQ(made != nullptr, c.created);
        if (made) {
            EXPECT_DOUBLE_EQ(made->z, c.z);
            EXPECT_EQ(seSelected2DNodes.first->item, made);
        } else {
            EXPECT_EQ(told().back(), "Node already exists at that location.");
            EXPECT_EQ(me2DMesh.nodes.count, nodes);
        }
        EXPECT_EQ(me2DMesh.elements.count - elements, c.elementsAdded);
        EXPECT_TRUE(valid());
        mesh2DOptions = Mesh2DEditOptions{};
    }
}
