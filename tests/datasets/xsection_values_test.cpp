// Values carried onto the vertices of cross sections through the 3D mesh
// and the 3D grid.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "../grid/grid_fixture.h"
#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/files/temp_directory.h"
#include "data/geology/sections/xsection.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"
#include "support/scratch.h"

namespace {

// Places cross section vertices by hand, has the mapping functions carry node values onto them,
// and compares the results with face means worked out from the corners. A Vertex pairs a position
// with the id of the element or cell it was cut from, and section() packs such pairs into a
// one-layer section. The mapping calls take no arguments: sections, mesh and grid reach them
// through globals, so these must be filled before the call. The fixture takes the sections and the
// mesh out of the globals again after a test.
struct Vertex {
    Mpoint3 at;
    int source;
};

// A cross section of the kind with one layer holding the vertices.
TriList* section(int kind, const std::vector<Vertex>& vertices) {
    XSection* s = xsNewXSection();
    s->kind = kind;
    s->layers = xsNewXLayer(nullptr);
    TriList* list = soInitTriList();
    list->nverts = static_cast<int>(vertices.size());
    // The arrays run in parallel: entry i of verts, vertIds and vertHints describes the same
    // vertex.
    list->verts = static_cast<Mpoint3*>(std::calloc(vertices.size(), sizeof(Mpoint3)));
    list->vertIds = static_cast<std::int32_t*>(std::calloc(vertices.size(), sizeof(std::int32_t)));
    list->vertHints = static_cast<std::int32_t*>(std::calloc(vertices.size(), sizeof(std::int32_t)));
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        list->verts[i] = vertices[i].at;
        list->vertIds[i] = vertices[i].source;
        // -1 stands for no remembered face; the mapping replaces it with the index of the face it
        // finds.
        list->vertHints[i] = -1;
    }
    s->layers->trilist = list;
    return list;
}

class SectionValues : public ::testing::Test {
protected:
    void SetUp() override {
        // The candidates are a member because their address is handed over: the vector has to live
        // until TearDown passes nullptr.
        candidates_ = {scratch_.path().string()};
        daiSetTempDirectoryCandidates(&candidates_);
        daiForgetTempDirectory();
    }
    void TearDown() override {
        xsDeleteAllXSections();
        // The data sets go before the mesh is reset, since assigning Mesh{} would drop the list
        // heads that lead to them.
        fnDeleteAllFunctions(&me3DMesh.nodes.scalarDataSets);
        fnDeleteAllFunctions(&me3DMesh.nodes.vectorDataSets);
        // The global mesh points at hex_ and nodes_, which die with the fixture, so it is emptied
        // before they do.
        me3DMesh = Mesh{};
        daiSetTempDirectoryCandidates(nullptr);
        daiForgetTempDirectory();
    }
    // One unit hexahedron, node k (from 1) holding 10 k and the vector (k, 0, 0).
    void unitHex() {
        // Corners 1 to 4 go round the bottom and 5 to 8 round the top in the same order. The top
        // face thus averages (50 + 60 + 70 + 80) / 4 = 65, and the side x = 1, with nodes 2, 3, 6
        // and 7, gives 45.
        const double corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        for (int k = 0; k < 8; ++k) {
            auto n = std::make_unique<MeshNode>();
            *n = MeshNode{};
            n->id = k + 1;
            n->x = corners[k][0], n->y = corners[k][1], n->z = corners[k][2];
            n->value = static_cast<float>(10 * (k + 1));
            n->vector[0] = static_cast<float>(k + 1);
            // Prepending leaves the mesh's list running from node 8 down to 1; hexNodes_ keeps the
            // corner order the element needs.
            n->next = me3DMesh.nodes.first;
            me3DMesh.nodes.first = n.get();
            hexNodes_.push_back(n.get());
            // Moving the unique_ptr changes the owner and not the node's address, so the pointers
            // stored above stay good.
            nodes_.push_back(std::move(n));
        }
        me3DMesh.nodes.maxId = 8;
        hex_ = Element{};
        hex_.id = 4;
        hex_.nodeCount = 8;
        // Taken after the loop, because a growing vector may move its storage.
        hex_.nodes = hexNodes_.data();
        me3DMesh.elements.first = &hex_;
        me3DMesh.elements.maxId = 4;
        // Neither set gets a time step; the expected values come from the value and vector fields
        // of the nodes.
        fnNewFunction(&me3DMesh.nodes.scalarDataSets);
        fnNewFunction(&me3DMesh.nodes.vectorDataSets);
    }
    zuvtest::ScratchDir scratch_;
    std::vector<std::string> candidates_;
    std::vector<std::unique_ptr<MeshNode>> nodes_;
    std::vector<MeshNode*> hexNodes_;
    Element hex_{};
    MessageLog messages_;
};

TEST_F(SectionValues, MeshSectionVerticesTakeTheirFaceValues) {
    unitHex();
    const struct {
        Vertex v;
        double value;
    } cases[] = {
        {{{1, 1, 1}, 4}, 70.0},        // at a node
        {{{0.5, 0.5, 1}, 4}, 65.0},    // centre of the top face
        {{{1, 0.5, 0.5}, 4}, 45.0},    // centre of the side x = 1
        {{{0.5, 0.5, 1.1}, 4}, 0.0},   // off every face
        {{{0.5, 0.5, 1.2}, 4}, 0.0},   // a second one: still one message
        {{{0.5, 0.5, 1}, 99}, 0.0},    // no such element: 0, nothing said
    };
    std::vector<Vertex> vertices;
    for (const auto& c : cases) vertices.push_back(c.v);
    TriList* list = section(1, vertices);
    fnMapFunctionToMeshXSections();
    ASSERT_NE(list->vertScalars, nullptr);
    ASSERT_NE(list->vertVectors, nullptr);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_NEAR(list->vertScalars[i], cases[i].value, 1e-9) << i;
        // Node k holds 10 k and a vector of x = k, so the interpolated x is a tenth of the scalar.
        EXPECT_NEAR(list->vertVectors[i].x, cases[i].value / 10.0, 1e-5) << i;
    }
    EXPECT_EQ(list->vertHints[1], 1);  // the top face was remembered
    // Vertices 3 and 4 both lie off the element's faces, yet the message may appear once; id 99
    // must add none.
    int stops = 0;
    for (const auto& [kind, text] : MessageLog::entries())
        stops += text == "Error: Cross section vertex does not correspond to element" ? 1 : 0;
    EXPECT_EQ(stops, 1);

    // A remap with new node values uses the remembered faces.
    for (MeshNode* n : hexNodes_) n->value += 1.0f;
    fnMapFunctionToMeshXSections();
    // All four top corners rose by 1, so their mean goes from 65 to 66.
    EXPECT_NEAR(list->vertScalars[1], 66.0, 1e-9);
}

TEST_F(SectionValues, GridSectionVerticesAreFaceCornerMeans) {
    BuiltGrid grid(true, 1, 2, 3, {0, 2, 6}, {0, 1}, {0, 1}, 0, 0, 0, 0, 0);
    ASSERT_TRUE(grid.built());
    // Three x, two y and two z coordinates give 3 * 2 * 2 = 12 nodes.
    for (int n = 0; n < 12; ++n) {
        gd3DGrid.nodes[n]->value = static_cast<float>(n + 1);
        gd3DGrid.nodes[n]->active = 1;
    }
    auto value = [&](int i, int j, int k) { return static_cast<double>(grid.node(i, j, k)->value); };
    const int cell = grid.cell(1, 1, 1)->id;
    // The corners with first index 1 bound the cell's face at x = 0, where the second vertex sits
    // in the middle.
    const double faceMean = (value(1, 1, 1) + value(1, 2, 1) + value(1, 1, 2) + value(1, 2, 2)) / 4.0;
    TriList* list = section(2, {{{0, 0, 0}, cell}, {{0, 0.5, 0.5}, cell}, {{2, 0.5, 0.5}, cell}});
    fnMapFunctionToGridXSections();
    ASSERT_NE(list->vertScalars, nullptr);
    EXPECT_NEAR(list->vertScalars[0], value(1, 1, 1), 1e-9);
    EXPECT_NEAR(list->vertScalars[1], faceMean, 1e-9);
    // One inactive corner of the face: 0.
    grid.node(2, 2, 2)->active = 0;
    fnMapFunctionToGridXSections();
    EXPECT_EQ(list->vertScalars[2], 0.0);
    EXPECT_NEAR(list->vertScalars[1], faceMean, 1e-9);
    // TearDown empties the mesh's data set lists but not the grid's, so the test does this itself.
    fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
}

}  // namespace
