// The triangle lists of the meshes: 3D boundary faces per material zone (the
// display and ray tracer forms), the 3D shell of feature edges (as lines and
// as the ray tracer's quads), and the 2D material zone lists.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>
#include <vector>

#include "../../render/view_fixture.h"
#include "../mesh_fixture.h"
#include "data/datasets/material.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh_options.h"
#include "foundation/trilist.h"

using meshtest::CellSplit;
using meshtest::TestMesh;

namespace {

// Lends a test mesh to the 3D (or 2D) mesh record, with a zone per
// material, and takes it back afterwards.
class Lent {
public:
    // Copies the list heads, so elements must be added to the TestMesh before it is lent; later
    // additions to it would not show in the mesh record. A null material is accepted and gets a
    // zone of its own.
    Lent(Mesh* mesh, TestMesh& m, std::initializer_list<Material*> materials) : mesh_(mesh) {
        meClearMesh(mesh_);
        mesh_->nodes = m.nodes;
        mesh_->elements = m.elements;
        for (Material* mat : materials) {
            std::uint8_t created = 0;
            mlNewMaterialzone(&mesh_->materialZones, &mesh_->zoneCount, mat, &created);
        }
    }
    // Frees what the builds attached to the mesh record, then clears the record. The tests declare
    // the TestMesh before the Lent, so this runs while the nodes and elements still exist.
    ~Lent() {
        bdFreeMeshboundaryList(&mesh_->boundaryNodes, &mesh_->boundaryFaces, 0);
        soFreeTriList(&mesh_->shellList);
        mlFreeMaterialzoneList(&mesh_->materialZones, &mesh_->zoneCount);
        meClearMesh(mesh_);
    }
    // Zones are matched by material pointer; the result is null when the material has none.
    MaterialZone* zone(const Material* m) const {
        for (MaterialZone* z = mesh_->materialZones; z; z = z->next)
            if (z->material == m) return z;
        return nullptr;
    }

private:
    Mesh* mesh_;
};

// Gives -1 when the zone or its list is missing, which keeps that case apart from a list that
// exists but holds 0 triangles.
int trianglesOf(const MaterialZone* z) { return z && z->triangles ? z->triangles->ntris : -1; }
int verticesOf(const MaterialZone* z) { return z && z->triangles ? z->triangles->nverts : -1; }

class Lists : public ::testing::Test {
protected:
    Lists() : view(30.0, 40.0, 1.0, ViewWindow{-1.0, 4.0, -1.0, 3.0}) {
        red.color = 2;
        blue.color = 4;
    }
    // The shell tests change the feature angle in the global options, so the defaults are put back
    // after each test.
    ~Lists() override { mesh3DDisplay = Mesh3DDisplayOptions(); }
    RenderView view;
    Material red{}, blue{};
};

TEST_F(Lists, TwoHexahedraOfTwoMaterialsKeepTheInnerFaceOnlyInTheRayTracerLists) {
    TestMesh m;
    meshtest::buildBlock(m, 2, 1, 1, CellSplit::hexahedra);
    Element* second = m.elements.first;  // newest first
    Element* first = second->next;
    first->material = &red;
    second->material = &blue;
    // Each element has its own zone, which turns the face between them into a boundary between
    // materials.
    Lent lent(&me3DMesh, m, {&red, &blue});

    EXPECT_EQ(bdBuildAllMeshboundaryTrilists(), 0);
    EXPECT_EQ(bd3DMeshBoundaryValid, 1);
    // Five outer quads per element, two triangles each; the shared face is
    // in neither list; the four shared nodes are vertices of both zones.
    EXPECT_EQ(trianglesOf(lent.zone(&red)), 10);
    EXPECT_EQ(trianglesOf(lent.zone(&blue)), 10);
    EXPECT_EQ(verticesOf(lent.zone(&red)), 8);
    EXPECT_EQ(verticesOf(lent.zone(&blue)), 8);
    int onBoundary = 0;
    for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) onBoundary += n->onBoundary;
    // The block has 3 x 2 x 2 = 12 nodes, none of them inside, and each counts once although four
    // of them serve both zones.
    EXPECT_EQ(onBoundary, 12);
    // One bit is set per outer face: six faces of a hexahedron less the shared one leaves five.
    EXPECT_EQ(__builtin_popcount(first->exteriorFaces), 5);
    EXPECT_EQ(__builtin_popcount(second->exteriorFaces), 5);
    // Every triangle is a quad half with its own unit normal.
    const TriList* l = lent.zone(&red)->triangles;
    // Flat shading: normal t belongs to triangle t alone, so the two halves of a quad each carry
    // their own.
    EXPECT_EQ(l->nnormals, l->ntris);
    for (int t = 0; t < l->ntris; ++t) {
        EXPECT_EQ(l->tris[t].kind, 1);
        EXPECT_EQ(l->tris[t].fnormal, t);
        const Mpoint3 n = l->normals[t];
        EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0, 1e-9);
    }

    // This build fills a zone list held by the caller, apart from the mesh record's zones, and the
    // caller must free it.
    MaterialZone* zones = nullptr;
    std::int32_t count = 0;
    ASSERT_EQ(bdBuildMeshboundaryTrilistsForRaytracer(&zones, &count), 0);
    int total = 0, withInner = 0;
    for (MaterialZone* z = zones; z; z = z->next) {
        ASSERT_NE(z->triangles, nullptr);
        EXPECT_EQ(z->triangles->vertScalars, nullptr) << "the ray tracer lists hold no values";
        total += z->triangles->ntris;
        // Counts the zones that took the shared face: 10 outer triangles plus 2 for that face make
        // 12. Which of the two zones gets it is left open.
        withInner += z->triangles->ntris == 12;
    }
    EXPECT_EQ(total, 22) << "the interface is taken once";
    EXPECT_EQ(withInner, 1);
    // Also resets the caller's pointer, as the next check shows.
    bdFreeRaytracerZoneList(&zones, &count);
    EXPECT_EQ(zones, nullptr);
}

TEST_F(Lists, HiddenElementsAndZonesLeaveTheirFacesOut) {
    struct Case {
        const char* name;
        bool hideSecond, hideAll, hideBlueZone;
        int red, blue;
    };
    // Ten is five quads of two triangles. Hiding one side, by its element or by its zone, uncovers
    // the shared face, so the other side has six quads and 12 triangles.
    const Case cases[] = {
        {"all shown, one material each", false, false, false, 10, 10},
        {"second element hidden: the shared face is outer", true, false, false, 12, 0},
        {"blue zone hidden", false, false, true, 12, 0},
        {"all hidden: empty lists", false, true, false, 0, 0},
    };
    // Each case builds its own mesh, and the Lent made in the loop body returns the mesh record
    // before the next case begins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMesh m;
        meshtest::buildBlock(m, 2, 1, 1, CellSplit::hexahedra);
        Element* second = m.elements.first;
        second->next->material = &red;
        second->material = &blue;
        if (c.hideSecond) second->visible = 0;
        if (c.hideAll)
            for (Element* e = m.elements.first; e; e = e->next) e->visible = 0;
        Lent lent(&me3DMesh, m, {&red, &blue});
        // Zone visibility is separate from element visibility: the blue element itself stays
        // visible here, yet its faces must drop out.
        if (c.hideBlueZone) lent.zone(&blue)->visible = 0;
        bdBuildAllMeshboundaryTrilists();
        EXPECT_EQ(trianglesOf(lent.zone(&red)), c.red);
        EXPECT_EQ(trianglesOf(lent.zone(&blue)), c.blue);
        // With nothing visible the zone still receives a list record, holding null arrays, and the
        // elements' face masks are zero.
        if (c.hideAll) {
            EXPECT_EQ(lent.zone(&red)->triangles->tris, nullptr) << "no arrays for an empty list";
            for (const Element* e = me3DMesh.elements.first; e; e = e->next) EXPECT_EQ(e->exteriorFaces, 0);
        }
    }
}

TEST_F(Lists, OneMaterialGivesTheOuterSurfaceOnly) {
    TestMesh m;
    meshtest::buildBlock(m, 2, 1, 1, CellSplit::hexahedra);
    for (Element* e = m.elements.first; e; e = e->next) e->material = &red;
    Lent lent(&me3DMesh, m, {&red});
    bdBuildAllMeshboundaryTrilists();
    // The box has two end quads and two quads on each of four sides, ten in total, so 20
    // triangles. The face between cells of one material is inside and is dropped.
    EXPECT_EQ(trianglesOf(lent.zone(&red)), 20);
    // Vertices are shared within a zone: 12 here, against 8 in each list when the two cells lie in
    // different zones.
    EXPECT_EQ(verticesOf(lent.zone(&red)), 12);
    const TriList* l = lent.zone(&red)->triangles;
    // Index 0 is x and index 2 is z, for a box of 2 x 1 x 1.
    EXPECT_DOUBLE_EQ(l->bmin[0], 0.0);
    EXPECT_DOUBLE_EQ(l->bmax[0], 2.0);
    EXPECT_DOUBLE_EQ(l->bmax[2], 1.0);
}

TEST_F(Lists, ElementsOfUnknownNodeCountsAreSkipped) {
    TestMesh m;
    meshtest::buildBlock(m, 1, 1, 1, CellSplit::hexahedra);
    // A stray 3-node element in the 3D mesh (not a 3D kind).
    Element* odd = m.element({m.nodes.first, m.nodes.first->next, m.nodes.first->next->next});
    // The stray element gets the same material as the hexahedron, so it is its node count, not a
    // missing zone, that keeps it out.
    for (Element* e = m.elements.first; e; e = e->next) e->material = &red;
    Lent lent(&me3DMesh, m, {&red});
    bdBuildAllMeshboundaryTrilists();
    // The lone hexahedron gives six quads, 12 triangles; the stray element adds none and keeps an
    // empty face mask.
    EXPECT_EQ(trianglesOf(lent.zone(&red)), 12);
    EXPECT_EQ(odd->exteriorFaces, 0);
}

// What the two boundary builds leave on the 3D mesh, to compare one way of
// building them with the other.
struct BoundaryState {
    // Faces and nodes are held in sets because the two ways of building may list them in a
    // different order. The vectors follow the mesh's own lists, so their positions can be compared
    // directly.
    std::set<std::pair<const Element*, int>> faces;
    std::set<const MeshNode*> nodes;
    std::vector<int> exterior, onBoundary, triangles;
    // Compares member by member. The sets hold pointers, so two states are comparable only if
    // taken from the same lent mesh.
    bool operator==(const BoundaryState&) const = default;
};

// Copies the results out of the mesh record, because the next build works on the same record.
BoundaryState boundaryState() {
    BoundaryState s;
    for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) s.faces.insert({f->element, f->face});
    for (const BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) s.nodes.insert(b->node);
    for (const Element* e = me3DMesh.elements.first; e; e = e->next) s.exterior.push_back(e->exteriorFaces);
    for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) s.onBoundary.push_back(n->onBoundary);
    for (const MaterialZone* z = me3DMesh.materialZones; z; z = z->next) s.triangles.push_back(trianglesOf(z));
    return s;
}

TEST_F(Lists, BothBoundaryBuildsAtOnceMatchThemOneAfterTheOther) {
    struct Case {
        const char* name;
        CellSplit split;
        bool hideOne, hideBlueZone, strayTriangle;
        int countShort;  // the list holds this many more elements than its count says
    };
    const Case cases[] = {
        {"hexahedra of two materials", CellSplit::hexahedra, false, false, false, 0},
        {"one element hidden", CellSplit::hexahedra, true, false, false, 0},
        {"blue zone hidden", CellSplit::tetrahedra, false, true, false, 0},
        {"wedges and a stray 2D element", CellSplit::wedges, false, false, true, 0},
        {"pyramids, one hidden", CellSplit::pyramids, true, false, false, 0},
        {"a count below the list's length", CellSplit::hexahedra, false, false, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMesh m;
        meshtest::buildBlock(m, 3, 2, 2, c.split);
        int i = 0;
        // The first, fourth, seventh element and so on become blue and the rest red, which mixes
        // the materials so that faces between the zones occur inside the block as well.
        for (Element* e = m.elements.first; e; e = e->next, ++i) e->material = i % 3 ? &red : &blue;
        if (c.hideOne) m.elements.first->next->visible = 0;
        // Added after the materials are set, so this loop gives it neither red nor blue.
        if (c.strayTriangle) m.element({m.nodes.first, m.nodes.first->next, m.nodes.first->next->next});
        Lent lent(&me3DMesh, m, {&red, &blue});
        if (c.hideBlueZone) lent.zone(&blue)->visible = 0;
        // Only the count in the mesh record is lowered; the chain keeps its length. Five less than
        // the 12 hexahedra leaves 7, and both ways must still give the same result.
        me3DMesh.elements.count -= c.countShort;

        bdBuildAllMeshboundaryTrilists();
        bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        // The reference state, from the triangle lists and the boundary list built by separate
        // calls.
        const BoundaryState apart = boundaryState();
        ASSERT_FALSE(apart.faces.empty());

        bdBuildMeshboundaryTrilistsAndList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        EXPECT_TRUE(boundaryState() == apart);
        EXPECT_EQ(bd3DMeshBoundaryValid, 1);
        // Each corner of a boundary face must point to a boundary node record, a link that the
        // compared state does not hold.
        for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
            for (int k = 0; k < elGetFaceNodeCount(f->element, f->face); ++k)
                EXPECT_EQ(elGetFaceNode(f->element, f->face, k)->boundaryNode != nullptr, true);
        // Restored before the Lent goes out of scope at the end of this case.
        me3DMesh.elements.count += c.countShort;
    }
}

TEST_F(Lists, TheShellKeepsEachFeatureEdgeOnceByTheFeatureAngle) {
    struct Case {
        // An edge is kept when its faces meet at more than this angle. Right angles pass at 89 and
        // fail at 90, and flat edges, at 0, are left out even when the limit is 0. The 16 edges
        // are eight short ones plus four long ones in two segments each.
        double angle;
        int edges;
        int vertices;
    };
    // A 2 x 1 x 1 box of two cells: its box edges (the four long ones in
    // two segments each) meet at right angles; the four edges between the
    // two halves of a side are flat.
    for (const Case c : {Case{0.0, 16, 12}, Case{20.0, 16, 12}, Case{89.0, 16, 12}, Case{90.0, 0, 0}}) {
        SCOPED_TRACE(c.angle);
        TestMesh m;
        meshtest::buildBlock(m, 2, 1, 1, CellSplit::hexahedra);
        for (Element* e = m.elements.first; e; e = e->next) e->material = &red;
        Lent lent(&me3DMesh, m, {&red});
        // The shell is derived from the boundary faces, so their list has to exist first.
        bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        mesh3DDisplay.meshShellFeatureAngle = c.angle;
        // Changing the angle directly in the options does not mark the shell, so the flag is
        // cleared by hand to have it built for this case.
        bd3DMeshShellValid = 0;
        TriList* shell = mdCurrent3DShell();
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(bd3DMeshShellValid, 1);
        EXPECT_EQ(shell->ntris, c.edges);
        EXPECT_EQ(shell->nverts, c.vertices);
        std::set<std::pair<int, int>> seen;
        for (int t = 0; t < shell->ntris; ++t) {
            const TriListTriangle& s = shell->tris[t];
            // A shell entry is a line stored in a triangle record: kind 4, with the third vertex
            // repeating the first.
            EXPECT_EQ(s.kind, 4);
            EXPECT_EQ(s.vertex[2], s.vertex[0]);
            // Sorting the two ends makes the key independent of direction, so an edge stored as
            // 3-7 and again as 7-3 counts as a repeat.
            const auto key = std::minmax(s.vertex[0], s.vertex[1]);
            EXPECT_TRUE(seen.insert(key).second) << "an edge emitted twice";
        }
        // The visited marks on the boundary faces must be back at 0 when the shell is done, ready
        // for the next walk.
        for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) EXPECT_EQ(f->visited, 0);
    }
}

// The ray tracer's shell: the quad the tracer gives for each feature edge
// of the drawn shell (here the edge lifted by a fixed step), as two
// triangles with a normal of their own each.
void liftedQuad(const double* p1, const double* p2, double* quad) {
    // The step has both a y and a z part, so it is parallel to none of the box's edges, which run
    // along x, y or z. A parallel step would flatten the quad and leave its triangles without a
    // normal.
    const double lift[3] = {0.0, 0.01, 0.02};
    // Four corners of three coordinates, 12 numbers in order around the quad: both ends of the
    // edge, then the lifted second end and the lifted first.
    for (int c = 0; c < 3; ++c) {
        quad[c] = p1[c];
        quad[3 + c] = p2[c];
        quad[6 + c] = p2[c] + lift[c];
        quad[9 + c] = p1[c] + lift[c];
    }
}

TEST_F(Lists, TheRayTracedShellIsTwoTrianglesAroundEachFeatureEdge) {
    TestMesh m;
    meshtest::buildBlock(m, 2, 1, 1, CellSplit::hexahedra);
    for (Element* e = m.elements.first; e; e = e->next) e->material = &red;
    Lent lent(&me3DMesh, m, {&red});
    bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    mesh3DDisplay.meshShellFeatureAngle = 20.0;
    bd3DMeshShellValid = 0;
    const TriList* shell = mdCurrent3DShell();
    ASSERT_NE(shell, nullptr);
    using Ends = std::pair<std::array<double, 3>, std::array<double, 3>>;
    // Puts the two end points in a fixed order, so that an edge compares equal whichever way it
    // was stored.
    auto ends = [](const Mpoint3& a, const Mpoint3& b) {
        std::array<double, 3> p{a.x, a.y, a.z}, q{b.x, b.y, b.z};
        return p < q ? Ends{p, q} : Ends{q, p};
    };
    std::set<Ends> edges;
    for (int t = 0; t < shell->ntris; ++t)
        edges.insert(ends(shell->verts[shell->tris[t].vertex[0]], shell->verts[shell->tris[t].vertex[1]]));
    ASSERT_EQ(edges.size(), 16u);

    // This list belongs to the test, unlike the shell, and is freed at its end.
    TriList* traced = soInitTriList();
    bdBuildMeshshellTrilistForRaytracer(traced, liftedQuad);
    // The quads share no vertices, even where their edges meet at a corner, so 16 edges give 64
    // vertices and 32 triangles.
    ASSERT_EQ(traced->ntris, 2 * 16);
    ASSERT_EQ(traced->nverts, 4 * 16);
    EXPECT_EQ(traced->nnormals, traced->ntris);
    std::set<Ends> quads;
    for (int q = 0; q < 16; ++q) {
        // Quad q starts at vertex 4q and owns triangles 2q and 2q + 1. For q = 3 these are
        // triangles 6 and 7, on vertices 12, 13, 14 and 12, 15, 14, which meet along the diagonal
        // 12-14.
        const int g = 4 * q;
        // The first two vertices of a quad are the unlifted ends, copied unchanged from the edge,
        // so exact comparison with the shell's points works.
        quads.insert(ends(traced->verts[g], traced->verts[g + 1]));
        const TriListTriangle& a = traced->tris[2 * q];
        const TriListTriangle& b = traced->tris[2 * q + 1];
        EXPECT_EQ((std::array<int, 3>{a.vertex[0], a.vertex[1], a.vertex[2]}), (std::array<int, 3>{g, g + 1, g + 2}));
        EXPECT_EQ((std::array<int, 3>{b.vertex[0], b.vertex[1], b.vertex[2]}), (std::array<int, 3>{g, g + 3, g + 2}));
        for (int t : {2 * q, 2 * q + 1}) {
            EXPECT_EQ(traced->tris[t].kind, 1);
            EXPECT_EQ(traced->tris[t].fnormal, t);
            const Mpoint3& n = traced->normals[t];
            EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0, 1e-9);
        }
    }
    EXPECT_EQ(quads, edges) << "one quad on every feature edge";
    for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) EXPECT_EQ(f->visited, 0);
    soFreeTriList(&traced);
}

TEST_F(Lists, QuadraticAndLinear2DElementsFanThroughEveryNode) {
    // Two 8-node quadrilaterals side by side and a 6-node triangle and a
    // 3-node triangle, all of one material.
    TestMesh m;
    // Five nodes from x = 0 to x = 2, half a unit apart; taken as corner, midside, corner,
    // midside, corner for the two quadrilaterals.
    auto row = [&](double y) {
        std::vector<MeshNode*> r;
        for (int i = 0; i <= 4; ++i) r.push_back(m.node(i * 0.5, y, 0.0));
        return r;
    };
    const std::vector<MeshNode*> b = row(0.0);
    MeshNode* m0 = m.node(0.0, 0.5);
    MeshNode* m1 = m.node(1.0, 0.5);
    MeshNode* m2 = m.node(2.0, 0.5);
    const std::vector<MeshNode*> t = row(1.0);
    // Nodes go counterclockwise with corners and midsides alternating. m1 is the midside of the
    // common edge and belongs to both elements.
    Element* q1 = m.element({b[0], b[1], b[2], m1, t[2], t[1], t[0], m0});
    Element* q2 = m.element({b[2], b[3], b[4], m2, t[4], t[3], t[2], m1});
    MeshNode* a = m.node(3.0, 0.0);
    MeshNode* c = m.node(3.0, 1.0);
    Element* tri = m.element({b[4], a, c});
    for (Element* e : {q1, q2, tri}) e->material = &red;
    Lent lent(&me2DMesh, m, {&red, nullptr});

    // Marked out of date, so that the 1 expected afterwards must come from the build.
    bd2DMeshListsValid = 0;
    bdBuildAll2DMeshMaterialTrilists();
    EXPECT_EQ(bd2DMeshListsValid, 1);
    const TriList* l = lent.zone(&red)->triangles;
    ASSERT_NE(l, nullptr);
    // An 8-node quadrilateral becomes eight triangles around an added centre, while the 3-node
    // triangle is taken as it is.
    EXPECT_EQ(l->ntris, 8 + 8 + 1);
    EXPECT_EQ(l->nverts, 13 + 2 + 2) << "13 quad nodes, the triangle's 2 more, one centre per quad";
    int fans = 0;
    // Fan triangles carry kind 2, so the count is 16 and leaves out the plain triangle.
    for (int k = 0; k < l->ntris; ++k) fans += l->tris[k].kind == 2;
    EXPECT_EQ(fans, 16);
    EXPECT_GT(l->nnormals, 0);
    EXPECT_EQ(lent.zone(nullptr)->triangles, nullptr) << "a zone without material gets no list";
    // The build must leave the node marks at zero; a mark left behind could mislead the next pass
    // that uses them.
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) EXPECT_EQ(n->mark, 0);

    // An inactive element (material flag clear) is left out with its
    // nodes that no other element takes.
    tri->materialFlag = 0;
    // The lists are still flagged as valid here, yet calling the build directly makes them again.
    bdBuildAll2DMeshMaterialTrilists();
    EXPECT_EQ(lent.zone(&red)->triangles->ntris, 16);
    // Two vertices fewer than before: the triangle's nodes at x = 3 go, while its third node stays
    // as a corner of the second quadrilateral. That leaves 13 nodes and 2 centres.
    EXPECT_EQ(lent.zone(&red)->triangles->nverts, 15);
}

}  // namespace

namespace {

// Creates and then removes one node or element in each mesh and watches the flags of both. An
// expected 1 means the flag is untouched, an expected 0 that the edit cleared it.
TEST(ListFlags, EditsOfAMeshClearOnlyItsOwnListFlags) {
    struct Case {
        const char* name;
        Mesh* mesh;
        bool nodeEdit;
        std::uint8_t valid2D, valid3D;
    };
    const Case cases[] = {
        {"a 2D element", &me2DMesh, false, 0, 1},
        {"a 2D node", &me2DMesh, true, 0, 1},
        {"a 3D element", &me3DMesh, false, 1, 0},
        {"a 3D node", &me3DMesh, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        meClearMesh(c.mesh);
        // Set after the mesh is cleared, so a 0 found later comes from the edit and not from the
        // clearing.
        bd2DMeshListsValid = bd3DMeshBoundaryValid = bd3DMeshShellValid = 1;
        // This flag works the other way round: 0 is up to date and 1 is stale.
        mdEdgeListStale = 0;
        if (c.nodeEdit) {
            MeshNode* n = nullptr;
            noNewNode(&c.mesh->nodes, &n);
            EXPECT_EQ(bd2DMeshListsValid, c.valid2D);
            EXPECT_EQ(bd3DMeshBoundaryValid, c.valid3D);
            // Raised again so that the removal has to clear the flags by itself.
            bd2DMeshListsValid = bd3DMeshBoundaryValid = bd3DMeshShellValid = 1;
            noDeleteNode(&c.mesh->nodes, &n);
        } else {
            Element* e = nullptr;
            elNewElement(&c.mesh->elements, &e, nullptr, 3);
            EXPECT_EQ(bd2DMeshListsValid, c.valid2D);
            EXPECT_EQ(bd3DMeshBoundaryValid, c.valid3D);
            bd2DMeshListsValid = bd3DMeshBoundaryValid = bd3DMeshShellValid = 1;
            elFreeElement(&c.mesh->elements, &e);
        }
        EXPECT_EQ(bd2DMeshListsValid, c.valid2D) << "removal too";
        EXPECT_EQ(bd3DMeshBoundaryValid, c.valid3D);
        EXPECT_EQ(bd3DMeshShellValid, c.valid3D);
        // A 3D edit must leave the edge list stale, and a 2D edit must not touch it. The flag is
        // not reset between creation and removal, so it covers the pair together.
        EXPECT_EQ(mdEdgeListStale, c.valid3D ? 0 : 1);
        meClearMesh(c.mesh);
    }
}

}  // namespace
