// Renumbering the 3D mesh from a selection of boundary faces.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "../mesh_fixture.h"
#include "edit_fixture.h"
#include "data/mesh/mesh_boundary.h"
#include "ui/mesh/edit/node_commands.h"

using edittest::told;
using meshtest::CellSplit;
using meshtest::TestMesh;

namespace {

struct Point {
    double x, y, z;
    bool operator==(const Point&) const = default;
};

Point at(const MeshNode* n) { return Point{n->x, n->y, n->z}; }

// A test mesh lent to the 3D mesh record with its boundary faces, and taken
// back (whatever order renumbering left the lists in) afterwards.
struct Lent3D {
    GnMessagePresenter saved = gnSetMessagePresenter(edittest::record);
    TestMesh m;

    Lent3D() {
        told().clear();
        vwAllocViewMatrices();
        vwBuildViewMatrix();
    }
    // Lend the mesh once its elements are built.
    void lend() {
        meClearMesh(&me3DMesh);
        me3DMesh.nodes = m.nodes;
        me3DMesh.elements = m.elements;
        bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    }
    ~Lent3D() {
        bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        m.nodes = me3DMesh.nodes;
        m.elements = me3DMesh.elements;
        meClearMesh(&me3DMesh);
        vwFreeViewMatrices();
        gnSetMessagePresenter(saved);
    }
    Lent3D(const Lent3D&) = delete;
    Lent3D& operator=(const Lent3D&) = delete;

    // Selects the boundary faces whose nodes all pass the test.
    int select(const std::function<bool(const MeshNode*)>& test) {
        int n = 0;
        for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
            bool all = true;
            for (int k = 0; k < elGetFaceNodeCount(f->element, f->face); ++k)
                all = all && test(elGetFaceNode(f->element, f->face, k));
            f->selected = all;
            n += all;
        }
        return n;
    }
    std::vector<int> nodeIds() const {
        std::vector<int> ids;
        for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) ids.push_back(n->id);
        return ids;
    }
};

bool onBottom(const MeshNode* n) { return n->z == 0.0; }

}  // namespace

TEST(Renumber3D, FromTheBottomFacesInWavesUpward) {
    struct Case {
        const char* what;
        CellSplit split;
        int nx, ny, nz;
    };
    const Case cases[] = {
        {"hexahedra", CellSplit::hexahedra, 3, 2, 2},
        {"tetrahedra", CellSplit::tetrahedra, 3, 2, 2},
        {"wedges", CellSplit::wedges, 2, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lent3D t;
        meshtest::buildBlock(t.m, c.nx, c.ny, c.nz, c.split);
        t.lend();
        // Scramble the ids first; remember where every element's nodes are.
        for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) n->id = 500 - n->id;
        std::map<const Element*, std::vector<Point>> corners;
        for (const Element* e = me3DMesh.elements.first; e; e = e->next)
            for (int k = 0; k < e->nodeCount; ++k) corners[e].push_back(at(e->nodes[k]));
        ASSERT_GT(t.select(onBottom), 0);

        meRenumber3DMesh();
        EXPECT_TRUE(told().empty()) << told().front();
        edittest::expectConsecutive(me3DMesh);

        // The bottom first, then each layer above it: no node comes after
        // one higher up, no element after one higher up.
        const int layer = (c.nx + 1) * (c.ny + 1);
        std::map<int, const MeshNode*> byId;
        double z = 0.0;
        for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) {
            byId[n->id] = n;
            EXPECT_EQ(onBottom(n), n->id <= layer) << n->id;
            EXPECT_GE(n->z, z) << n->id;
            z = n->z;
        }
        z = 0.0;
        for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
            // Elements by their layer of cells.
            EXPECT_GE(std::floor(e->centroidZ), z) << e->id;
            z = std::floor(e->centroidZ);
            // The elements still hold the same nodes.
            std::vector<Point> now;
            for (int k = 0; k < e->nodeCount; ++k) now.push_back(at(e->nodes[k]));
            EXPECT_EQ(now, corners[e]);
        }
        EXPECT_EQ(corners.size(), static_cast<std::size_t>(me3DMesh.elements.count));

        // The string starts with a straight side of the bottom, the longer one.
        const int side = std::max(c.nx, c.ny) + 1;
        for (int id = 2; id <= side; ++id) {
            const MeshNode* a = byId[id - 1];
            const MeshNode* b = byId[id];
            EXPECT_DOUBLE_EQ(std::hypot(b->x - a->x, b->y - a->y), 1.0) << id;
            if (c.nx > c.ny)
                EXPECT_EQ(b->y, byId[1]->y) << id;
            else
                EXPECT_EQ(b->x, byId[1]->x) << id;
        }
        // Each node above the bottom is numbered by the wave from the node
        // under it, one layer of ids later.
        if (c.split == CellSplit::hexahedra)
            for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) {
                if (onBottom(n)) continue;
                const MeshNode* under = byId[n->id - layer];
                EXPECT_EQ(under->x, n->x) << n->id;
                EXPECT_EQ(under->y, n->y) << n->id;
                EXPECT_EQ(under->z, n->z - 1.0) << n->id;
            }
    }
}

TEST(Renumber3D, RowsSweepTheSelectionAwayFromTheFirstRun) {
    // The bottom of a 5 x 3 block: the first run is a long side of six
    // nodes; each row of faces then adds the five nodes across it that
    // precede the row's nodes, parallel to the run, and the far end of every
    // row joins the string last.
    Lent3D t;
    meshtest::buildBlock(t.m, 5, 3, 1, CellSplit::hexahedra);
    t.lend();
    t.select(onBottom);
    meRenumber3DMesh();
    ASSERT_TRUE(told().empty());
    edittest::expectConsecutive(me3DMesh);
    std::map<int, const MeshNode*> byId;
    for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) byId[n->id] = n;
    const double y0 = byId[1]->y;
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(byId[i]->y, y0) << i;
    for (int row = 1; row <= 3; ++row)
        for (int i = 0; i < 5; ++i) {
            const MeshNode* n = byId[6 + 5 * (row - 1) + i + 1];
            EXPECT_EQ(n->x, byId[i + 1]->x) << row << " " << i;
            EXPECT_EQ(std::fabs(n->y - y0), row) << row << " " << i;
            EXPECT_EQ(n->z, 0.0);
        }
    std::set<double> farEnd;
    for (int id = 22; id <= 24; ++id) {
        EXPECT_EQ(byId[id]->x, byId[6]->x) << id;
        EXPECT_EQ(byId[id]->z, 0.0) << id;
        farEnd.insert(std::fabs(byId[id]->y - y0));
    }
    EXPECT_EQ(farEnd, (std::set<double>{1, 2, 3}));
}

TEST(Renumber3D, RefusalsLeaveTheIdsAlone) {
    struct Case {
        const char* what;
        int cells;    // hexahedra in a row; 0 for no element at all
        int patches;  // separate single top faces selected; -1 every face
        const char* message;
    };
    const Case cases[] = {
        {"no elements", 0, 0, "Error: this renumbering option only works when 3D elements exist."},
        {"nothing selected", 2, 0,
         "Renumbering cannot be done.  At least one boundary face must be selected.  Select some boundary faces "
         "and retry."},
        {"everything selected", 2, -1,
         "Renumbering cannot be done if all boundary faces are selected.  Unselect some of the boundary faces and "
         "retry."},
        {"33 border loops", 65, 33,
         "Renumbering cannot be done.  Boundary Face Selection is to complicated.  Reselect faces without as many "
         "loops and retry."},
        {"32 border loops", 63, 32, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lent3D t;
        if (c.cells > 0)
            meshtest::buildBlock(t.m, c.cells, 1, 1, CellSplit::hexahedra);
        else
            t.m.node(0, 0, 0);
        t.lend();
        if (c.patches < 0) t.select([](const MeshNode*) { return true; });
        if (c.patches > 0) {
            // The top faces of every other cell: none shares a node with another.
            t.select([](const MeshNode* n) { return n->z == 1.0; });
            for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
                if (f->selected) f->selected = static_cast<int>(std::floor(f->element->centroidX)) % 2 == 0;
        }
        for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) n->id = 1000 + n->id;
        const std::vector<int> before = t.nodeIds();
        meRenumber3DMesh();
        if (!c.message) {
            EXPECT_TRUE(told().empty());
            edittest::expectConsecutive(me3DMesh);
            continue;
        }
        ASSERT_EQ(told().size(), 1u);
        EXPECT_EQ(told().back(), c.message);
        EXPECT_EQ(t.nodeIds(), before);
    }
}

TEST(Renumber3D, UnreachedPartComesLastWithTheWarning) {
    Lent3D t;
    meshtest::buildBlock(t.m, 2, 1, 1, CellSplit::hexahedra);
    // A hexahedron apart from the block, sharing no node with it.
    std::vector<MeshNode*> apart;
    for (int k = 0; k < 2; ++k)
        for (auto [x, y] : {std::pair{10, 0}, {11, 0}, {11, 1}, {10, 1}}) apart.push_back(t.m.node(x, y, k));
    t.m.element(apart);
    t.lend();
    t.select([](const MeshNode* n) { return n->z == 0.0 && n->x < 5; });
    meRenumber3DMesh();
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told().back(), "Warning: the grid is disjoint, unvisited items (shown in red) were numbered arbitrarily.");
    edittest::expectConsecutive(me3DMesh);
    for (const MeshNode* n : apart) EXPECT_GT(n->id, 12) << n->x << " " << n->y << " " << n->z;
    EXPECT_EQ(me3DMesh.elements.first->next->next->nodes[0]->x, 10.0);
}
