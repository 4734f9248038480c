/*
 * Puts vectors on small TINs, meshes, grids and cross sections held in memory, runs the arrow
 * builders and counts the arrows that come out. The count is the vertex total of the finished
 * triangle list divided by the vertices of one arrow. Vectors reach the builders on vertices and
 * nodes, or, for cell-centred grids, through a step written to a scratch file. The builders read
 * global options and ortho settings, so the fixture saves these, sets known values and puts the
 * old ones back. Data sets live inside the tests, which is why the tests clear the active pointer
 * before the set goes away.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "data/display/vector_options.h"
#include "foundation/geom2d.h"
#include "data/geology/sections/xsection.h"
#include "data/grid/grid_display_options.h"
#include "grid/grid_fixture.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"
#include "render/tin_builder.h"
#include "render/view_fixture.h"
#include "support/scoped_env.h"
#include "support/scratch.h"

namespace {

constexpr int kFlat = 7;  // vertices of a 2D arrow
// Vertices of one arrow when arrowForm is 1.
constexpr int kSolid = 11;

// A missing list counts as no arrows. The division drops a remainder: 20 vertices would count as 2
// flat arrows.
int arrowsOf(const TriList* list, int perArrow) { return list ? list->nverts / perArrow : 0; }

// A data set with one active step and nothing in its file: enough for the
// kinds whose vectors live on their records.
struct StepOnly {
    DataSetTimeStep step{};
    DataSet set{};
    StepOnly() {
        step.max = 10;
        // Both pointers refer to the step in this same object, so a copy of a StepOnly would still
        // point at the step of the first one.
        set.timeSteps = &step;
        set.activeTimeStep = &step;
    }
};

// Every test: a plan view, options read, 2D arrows of fixed length.
class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = vectorOptions;
        savedOrtho_[0] = orthoMode, savedOrtho_[1] = orthoDirection, savedOrtho_[2] = orthoSlice;
        vectorOptions = VectorOptions{};
        // Marks the options as already read, so a build keeps the values set here. The
        // cross-section test sets it back to 0 to make the build read the settings.
        vectorOptions.optionsRead = 1;
        vectorOptions.arrowLength = 1.0;
    }
    void TearDown() override {
        vectorOptions = saved_;
        orthoMode = savedOrtho_[0], orthoDirection = savedOrtho_[1], orthoSlice = savedOrtho_[2];
    }
    RenderView view{0, 90, 1, {-10, 10, -10, 10}};
    MessageLog messages;

private:
    VectorOptions saved_;
    std::int32_t savedOrtho_[3] = {};
    // Building arrows frames the scene, which sets its tolerance.
    GmToleranceScope tolerance_{1e-9};
};

TEST_F(BuilderTest, TinArrowsSkipInactiveVerticesAndThinOverWhatIsGathered) {
    TestTin t("t", 5, 1, 5.0);  // 12 vertices
    Tin* tin = t.tin();
    int i = 0;
    // Even positions 0, 2, 4, 6, 8 and 10 become active. Their x component is 1, so none drops out
    // for having a zero vector.
    for (TinVertex* v = tin->vertices.first; v; v = v->next, ++i) {
        v->active = i % 2 == 0;  // six active
        v->vector[0] = 1.0f;
        v->vector[1] = float(i);
    }
    ariCreateTinArrows();
    EXPECT_EQ(tin->displayList, nullptr) << "no data set: no list";

    StepOnly data;
    tin->vertices.vectorDataSets.active = &data.set;
    struct Case {
        bool thin;
        // Six vertices are gathered, then every nth is kept, counting from the first: n = 3 leaves
        // 2, n = 2 leaves 3, and n = 7 still leaves 1. The n = 2 case tells the order of the
        // steps: thinning all 12 vertices before the active test would leave 6.
        int n, arrows;
    } cases[] = {{false, 3, 6}, {true, 3, 2}, {true, 2, 3}, {true, 7, 1}};
    for (const Case& c : cases) {
        vectorOptions.displayEveryNth = c.thin;
        vectorOptions.nthValue = c.n;
        arCreateArrows(akTin);
        ASSERT_NE(tin->displayList, nullptr);
        EXPECT_EQ(arrowsOf(tin->displayList, kFlat), c.arrows) << "thin " << c.thin << " n " << c.n;
    }
    // No active step: the list goes at the next rebuild.
    data.set.activeTimeStep = nullptr;
    arCreateArrows(akTin);
    EXPECT_EQ(tin->displayList, nullptr);
    // The data set is destroyed before the TIN, as it was declared later, so the TIN must let go
    // of it here.
    tin->vertices.vectorDataSets.active = nullptr;
}

TEST_F(BuilderTest, MeshArrowsTakeEveryNodeAndFreeTheirListWithoutData) {
    // The vector has its full size from the start, because the nodes are chained by address and
    // growing it would break the links.
    std::vector<MeshNode> nodes(4);
    for (int i = 0; i < 4; ++i) {
        nodes[i] = MeshNode{};
        nodes[i].id = i + 1;
        nodes[i].x = i;
        nodes[i].vector[0] = 2.0f;
        nodes[i].next = i + 1 < 4 ? &nodes[i + 1] : nullptr;
    }
    nodes[2].vector[0] = 0.0f;  // a zero vector makes no arrow
    StepOnly data;
    for (Mesh* mesh : {&me2DMesh, &me3DMesh}) {
        // The global mesh borrows the local nodes for one round. The saved list goes back at the
        // end, before the vector frees them.
        const NodeList saved = mesh->nodes;
        mesh->nodes.first = &nodes[0];
        mesh->nodes.count = 4;
        mesh->nodes.vectorDataSets.active = &data.set;
        const int kind = mesh == &me2DMesh ? ak2DMesh : ak3DMesh;
        for (int form : {0, 1}) {
            vectorOptions.arrowForm = form;
            arCreateArrows(kind);
            ASSERT_NE(mesh->arrowList, nullptr);
            // Three of the four nodes have a non-zero vector, which makes 21 vertices for flat
            // arrows and 33 for solid ones.
            EXPECT_EQ(arrowsOf(mesh->arrowList, form ? kSolid : kFlat), 3);
            EXPECT_EQ(arArrowFormOf(mesh->arrowList), form);
        }
        mesh->nodes.vectorDataSets.active = nullptr;
        arCreateArrows(kind);
        EXPECT_EQ(mesh->arrowList, nullptr);
        mesh->nodes = saved;
    }
}

// A cell-centred or mesh-centred grid of 3 x 2 (x 2) cells with a vector
// data set whose step is written to a file of the scratch folder.
class GridArrows : public BuilderTest {
protected:
    // Attaches the shared data set to a grid. With writeFile it first writes a header and one
    // step, and keeps the returned offset so that the builder can find the step. Without it the
    // offset stays 0 and the vectors are those on the nodes. Each call overwrites the name and
    // offset of the call before.
    void giveVectors(GridHeader& g, int cells, const std::string& path, bool writeFile,
                     const std::vector<std::uint8_t>& flags = {}) {
        std::vector<float> values;
        // The x component runs from 1 upwards, so no cell loses its arrow to a zero vector.
        for (int c = 0; c < cells; ++c) values.insert(values.end(), {1.0f + c, 0.0f, 1.0f});
        std::int64_t offset = 0;
        if (writeFile) {
            std::FILE* f = fnInitializeBinaryFile(3000, &g == &gd3DGrid ? dok3DGrid : dok2DGrid, path.c_str());
            ASSERT_NE(f, nullptr);
            fnWriteVectorInfoToBinaryFile(cells, cells, 0, 2, "v", f);
            // Without flags the step is written with a flag count of 0 and a null pointer.
            offset = fnWriteVectorTimeStepToBinaryFile(cells, flags.empty() ? 0 : cells,
                                                       flags.empty() ? nullptr : flags.data(), values.data(), 0.0, f);
            // Closed before any build, which finds the file again by its name.
            std::fclose(f);
            ASSERT_GT(offset, 0);
        }
        data.set.fileName = path;
        data.step.fileOffset = offset;
        g.vectorDataSets.active = &data.set;
    }
    StepOnly data;
    zuvtest::ScratchDir scratch;
};

TEST_F(GridArrows, TwoDGridCellsAndNodesByTheirFlags) {
    // Type 1 takes its vectors per cell from the file, type 0 from the nodes.
    for (int type : {1, 0}) {
        BuiltGrid grid(false, 1, 2, 0, {0, 1, 2, 3}, {0, 1, 2}, {}, 0, 0, 0, 0, type);
        ASSERT_TRUE(grid.built());
        GridHeader& g = grid.header();
        ariCreate2DGridArrows();
        EXPECT_EQ(gridVectorTriList(0), nullptr) << "no data set";
        if (type == 1) {
            giveVectors(g, 6, scratch.file("cells.dat"), true);
            // One cell is hidden and another inactive, and either state costs the arrow: 6 - 2 =
            // 4.
            grid.cell(2, 1)->shown = 0;
            grid.cell(3, 2)->active = 0;
            arCreateArrows(ak2DGrid);
            EXPECT_EQ(arrowsOf(gridVectorTriList(0), kFlat), 4);
            // A cell the step flags off loses its arrow; the cell stays active.
            std::vector<std::uint8_t> flags(6, 1);
            // Cell ids start at 1 and the flags at index 0.
            flags[static_cast<std::size_t>(grid.cell(1, 1)->id - 1)] = 0;
            giveVectors(g, 6, scratch.file("flagged.dat"), true, flags);
            arCreateArrows(ak2DGrid);
            EXPECT_EQ(arrowsOf(gridVectorTriList(0), kFlat), 3);
            EXPECT_EQ(grid.cell(1, 1)->active, 1);
            // The file gone: no arrows for this grid, no crash.
            g.vectorDataSets.active = nullptr;
            // The step keeps the offset from the flagged file, so the name alone makes this read
            // fail.
            data.set.fileName = scratch.file("missing.dat");
            g.vectorDataSets.active = &data.set;
            arCreateArrows(ak2DGrid);
            EXPECT_EQ(gridVectorTriList(0), nullptr);
        } else {
            giveVectors(g, 0, "", false);
            int i = 0;
            // The 3 x 2 cells have 4 x 3 = 12 nodes. Hiding one and making another inactive leaves
            // 10.
            for (int id = 1; id <= 12; ++id, ++i) {
                GridNode* n = g.nodes[id - 1];
                n->vector[0] = 1.0f;
                n->active = 1;
                n->shown = 1;
            }
            g.nodes[0]->shown = 0;
            g.nodes[5]->active = 0;
            arCreateArrows(ak2DGrid);
            EXPECT_EQ(arrowsOf(gridVectorTriList(0), kFlat), 10);
        }
        g.vectorDataSets.active = nullptr;
        arCreateArrows(ak2DGrid);
        EXPECT_EQ(gridVectorTriList(0), nullptr);
    }
}

TEST_F(GridArrows, ThreeDGridOrthoSliceAndNodesAroundShownCells) {
    vectorOptions.arrowForm = 1;
    {
        BuiltGrid grid(true, 1, 2, 3, {0, 1, 2, 3}, {0, 1, 2}, {0, 1, 2}, 0, 0, 0, 0, 1);
        ASSERT_TRUE(grid.built());
        giveVectors(grid.header(), 12, scratch.file("cells3.dat"), true);
        struct Case {
            // With mode 0 the direction and slice have no effect and all 3 x 2 x 2 = 12 cells
            // count. Direction 1 fixes the row (3 x 2 = 6), direction 2 the column (2 x 2 = 4) and
            // direction 3 the layer (3 x 2 = 6). Slice 3 exists only along direction 2.
            int mode, direction, slice, arrows;
        } cases[] = {{0, 1, 1, 12}, {1, 1, 2, 6}, {1, 2, 3, 4}, {1, 3, 1, 6}};
        for (const Case& c : cases) {
            orthoMode = c.mode, orthoDirection = c.direction, orthoSlice = c.slice;
            arCreateArrows(ak3DGrid);
            EXPECT_EQ(arrowsOf(gridVectorTriList(1), kSolid), c.arrows)
                << "mode " << c.mode << " axis " << c.direction << " slice " << c.slice;
        }
        // Detached while the grid still exists; the end of this block destroys the grid, and the
        // check after it expects the list to be gone.
        grid.header().vectorDataSets.active = nullptr;
    }
    EXPECT_EQ(gridVectorTriList(1), nullptr) << "released with the grid";
    {
        // Mesh-centred: 4 x 3 x 3 nodes; hiding the corner cell (1, 1, 1)
        // loses the one node that only it touches, in ortho mode too.
        orthoMode = 1;
        BuiltGrid grid(true, 1, 2, 3, {0, 1, 2, 3}, {0, 1, 2}, {0, 1, 2}, 0, 0, 0, 0, 0);
        ASSERT_TRUE(grid.built());
        GridHeader& g = grid.header();
        giveVectors(g, 0, "", false);
        for (int id = 1; id <= 36; ++id) g.nodes[id - 1]->vector[2] = 1.0f;
        arCreateArrows(ak3DGrid);
        // Direction 3 and slice 1 are still set from the loop above, yet all 36 nodes get arrows:
        // the slice does not cut a mesh-centred grid.
        EXPECT_EQ(arrowsOf(gridVectorTriList(1), kSolid), 36);
        grid.cell(1, 1, 1)->shown = 0;
        arCreateArrows(ak3DGrid);
        // The other seven nodes of the hidden cell also belong to shown cells, so 36 - 1 = 35.
        EXPECT_EQ(arrowsOf(gridVectorTriList(1), kSolid), 35);
        g.vectorDataSets.active = nullptr;
    }
}

TEST_F(BuilderTest, CrossSectionPiecesGetTheirOwnListsAndAllRebuildsEveryKind) {
    XSection* section = xsNewXSection();
    section->kind = 1;
    XSectionLayer* layer = xsNewXLayer(nullptr);
    section->layers = layer;
    TriList* piece = soInitTriList();
    piece->nverts = 3;
    piece->verts = static_cast<Mpoint3*>(std::calloc(3, sizeof(Mpoint3)));
    piece->vertVectors = static_cast<Mpoint3*>(std::calloc(3, sizeof(Mpoint3)));
    for (int v = 0; v < 3; ++v) {
        piece->verts[v] = {double(v), 0, 0};
        // The vectors run parallel to the vertices, one for each, so this piece yields three
        // arrows.
        piece->vertVectors[v] = {0, 1, 0};
    }
    layer->trilist = piece;
    // Cross sections keep the X-section default of the first read.
    vectorOptions.optionsRead = 0;
    zuvtest::ScratchDir settings;
    // Points the settings at an empty folder, so that the settings of whoever runs the test cannot
    // change the form expected below.
    zuvtest::ScopedEnv env("XDG_CONFIG_HOME", settings.path().string());
    arCreateArrows(akCrossSections);
    ASSERT_NE(layer->arrowList, nullptr);
    EXPECT_EQ(arArrowFormOf(layer->arrowList), 1);
    EXPECT_EQ(arrowsOf(layer->arrowList, kSolid), 3);
    // The arrows are looked up by the piece they belong to; a null piece gives null.
    EXPECT_EQ(arCrossSectionArrowList(piece), layer->arrowList);
    EXPECT_EQ(arCrossSectionArrowList(nullptr), nullptr);

    // 7 names no kind; 6 rebuilds sections too.
    soFreeTriList(&layer->arrowList);
    arCreateArrows(7);
    EXPECT_EQ(layer->arrowList, nullptr);
    arCreateArrows(akAll);
    EXPECT_NE(layer->arrowList, nullptr);

    // A section through solids shows none.
    section->kind = 0;
    soFreeTriList(&layer->arrowList);
    arCreateArrows(akCrossSections);
    EXPECT_EQ(layer->arrowList, nullptr);
    xsDeleteAllXSections();
}

}  // namespace
