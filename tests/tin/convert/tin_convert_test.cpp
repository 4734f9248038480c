// New TINs made from 2D grids, scatter sets and the 2D mesh: which vertices
// they get, how they are numbered, and that every copied value lands on the
// vertex made from its own cell, node or point.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "data/datasets/dataset.h"
#include "ui/files/new_project.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "data/tin/tin.h"
#include "ui/tin/tin_convert.h"
#include "platform/gdi/gdi.h"
#include "render/view/view.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "support/dataset_scratch.h"
#include "data/common/module_codes.h"

namespace {

// Names the new TIN in the attributes dialog (OK), or cancels it.
std::function<bool()> answerAttributes(bool ok) {
    // The step captures ok by value because it runs later, when dialog 56 is up and this function
    // has long returned.
    return zuvtest::whenShown(56, [ok] {
        zuvtest::typeInto(56, 3, "converted");
        zuvtest::clickItem(56, ok ? 1 : 2);
    });
}

// Swaps in a presenter that drops every message, and does not put the previous one back.
void quiet() {
    gnSetMessagePresenter([](int, const char*) {});
}

// The body run as the program, with the graphics window and the view.
void runConversion(const std::function<void()>& body) {
    // Declared first and so destroyed last: the scratch outlives the whole program run, including
    // the deletions after the body that still handle data sets.
    zuvtest::DataSetScratch scratch;
    zuvtest::useHeadless();
    ASSERT_TRUE(platform::gdiSetDisplayDepth(32));
    zuvtest::runAsProgram([&] {
        ASSERT_NE(tkFindWindow(0, 0, 1), nullptr);
        ASSERT_EQ(drSelectCanvas(0, -1), 0);
        ASSERT_TRUE(vwAllocViewMatrices());
        quiet();
        body();
        // An ASSERT that fails inside body returns only from body, so these deletions still run
        // and the next test starts with no TIN, grid, mesh or scatter set. A failed ASSERT in the
        // setup above skips them together with the body.
        tnDeleteAllTins();
        daDelete2DGrid();
        meClear2DMesh();
        scDeleteAllScatteredDataSets(&sc2DScatterSets);
        ModuleCode = 0;
    });
}

// Ids in list order, not sorted: comparing them with oneToN checks at once that no id is missing
// or repeated and that the list itself runs in id order.
std::vector<int> chainIds(const Tin* tin) {
    std::vector<int> ids;
    for (const TinVertex* v = tin->vertices.first; v; v = v->next) ids.push_back(v->id);
    return ids;
}

std::vector<int> oneToN(int n) {
    std::vector<int> ids;
    for (int i = 1; i <= n; ++i) ids.push_back(i);
    return ids;
}

// The active step of the TIN data set of that name, by vertex id - 1.
std::vector<float> tinValues(const Tin* tin, const char* name) {
    // The first data set with the name and an active time step wins; one with the right name but
    // no active step is passed over.
    for (const DataSet* d = tin->vertices.scalarDataSets.first; d; d = d->next) {
        if (d->name != name || !d->activeTimeStep) continue;
        std::vector<float> values;
        std::vector<std::uint8_t> flags;
        // Values are read back from the data set's file, with the TIN's vertex count as the
        // expected length. EXPECT does not stop here on a failed read, so the size of the result
        // is for the caller to check before indexing.
        EXPECT_TRUE(fnGetScalarDataFromBinaryFile(d->fileName.c_str(), d->activeTimeStep->fileOffset,
                                                  tin->vertices.count, tin->vertices.count, values, flags));
        return values;
    }
    ADD_FAILURE() << "no data set " << name;
    return {};
}

using Key = std::pair<long, long>;
Key keyOf(double x, double y) { return {std::lround(x * 1000), std::lround(y * 1000)}; }

// Replaces the global grid with nx by ny cells over lengths nx and ny, so 3 by 4 gives 12 cells
// and 4 x 5 = 20 nodes. The tests read type 1 by cell centres and type 0 by nodes. The ASSERT
// leaves only this helper, not the test that called it.
void build2DGrid(int type, int nx, int ny) {
    daDelete2DGrid();
    gd2DGrid.type = type, gd2DGrid.codeI = 1, gd2DGrid.codeJ = 2;
    GridCreationParams p{};
    p.lengthX = nx, p.lengthY = ny, p.biasX = p.biasY = p.biasZ = 1;
    p.numCellsX = nx, p.numCellsY = ny, p.numCellsZ = 1;
    ASSERT_TRUE(fdiBuild2DGrid(&p, 1, nullptr, nullptr, nullptr, false));
}

// A value per cell or node: 10 x id + 0.5, so a value names its source.
void addGridValues(int count, int cells) {
    std::vector<float> values;
    // Ids 1 to 12 give 10.5 to 120.5. These are exact in a float, so the tests can compare them
    // with ==, and they rise with the id, so the first and last are also the smallest and largest.
    for (int id = 1; id <= count; ++id) values.push_back(10.0f * id + 0.5f);
    fnNewFunctionToScalarList(&gd2DGrid.scalarDataSets, 7, "vals", values.data(), count, cells, values.front(),
                              values.back(), nullptr);
}

}  // namespace

TEST(GridToTin, CellsAndNodesGiveOneVertexEachNumberedInGridOrder) {
    runConversion([] {
        quiet();
        struct Case {
            int type;
            int vertices;
        };
        for (const Case c : {Case{1, 12}, Case{0, 20}}) {
            SCOPED_TRACE(c.type);
            build2DGrid(c.type, 3, 4);
            // The script must exist before the conversion is called, since the dialog it answers
            // opens inside that call.
            zuvtest::IdleScript script({answerAttributes(true)});
            ASSERT_TRUE(c.type == 1 ? tnConvertGridCellsToTin() : tnConvertGridNodesToTin());
            ASSERT_NE(tnActiveTin, nullptr);
            EXPECT_STREQ(tnActiveTin->name, "converted");
            EXPECT_EQ(tnActiveTin->vertices.count, c.vertices);
            EXPECT_EQ(chainIds(tnActiveTin), oneToN(c.vertices));
            EXPECT_GT(tnActiveTin->triangles.count, 0);
            // Each vertex sits where its cell centre or node is.
            for (const TinVertex* v = tnActiveTin->vertices.first; v; v = v->next) {
                // With nothing inactive, a vertex id is also the number of its cell or node, so it
                // can be used directly to look up the source position.
                const Mpoint3 p = c.type == 1 ? gdGet2DGridCellCenter(v->id) : gdGet2DGridNodeXYZ(v->id);
                EXPECT_EQ(keyOf(v->x, v->y), keyOf(p.x, p.y)) << v->id;
            }
            tnDeleteAllTins();
        }
    });
}

// Leaving cells out closes up the vertex ids, so an id no longer names its source: with cells 2, 5
// and 12 off, nine vertices remain, numbered 1 to 9. Expected and found values are therefore both
// keyed by position, the one thing a vertex still shares with its cell or node.
TEST(GridToTin, ValuesFollowTheirCellsWhenInactiveCellsAreLeftOut) {
    runConversion([] {
        quiet();
        struct Case {
            int type;
            std::set<int> inactive;
        };
        for (const Case& c : {Case{1, {}}, Case{1, {2, 5, 12}}, Case{0, {}}, Case{0, {1, 7}}}) {
            SCOPED_TRACE(c.type);
            SCOPED_TRACE(c.inactive.size());
            // A fresh grid for each case, so that the active flags cleared by the case before do
            // not carry over.
            build2DGrid(c.type, 3, 4);
            const int count = c.type == 1 ? 12 : 20;
            addGridValues(count, 12);
            std::map<Key, float> expected;
            for (int id = 1; id <= count; ++id) {
                const Mpoint3 p = c.type == 1 ? gdGet2DGridCellCenter(id) : gdGet2DGridNodeXYZ(id);
                if (c.type == 1) gd2DGrid.cells[id - 1]->active = c.inactive.count(id) ? 0 : 1;
                else gd2DGrid.nodes[id - 1]->active = c.inactive.count(id) ? 0 : 1;
                if (!c.inactive.count(id)) expected[keyOf(p.x, p.y)] = 10.0f * id + 0.5f;
            }
            zuvtest::IdleScript script({answerAttributes(true)});
            ASSERT_TRUE(c.type == 1 ? tnConvertGridCellsToTin() : tnConvertGridNodesToTin());
            Tin* tin = tnActiveTin;
            const int kept = count - static_cast<int>(c.inactive.size());
            ASSERT_EQ(tin->vertices.count, kept);
            EXPECT_EQ(chainIds(tin), oneToN(kept));
            const std::vector<float> values = tinValues(tin, "vals");
            // An ASSERT, because the loop below indexes values by id - 1 and would read past the
            // end of a shorter vector.
            ASSERT_EQ(values.size(), static_cast<std::size_t>(kept));
            std::map<Key, float> got;
            for (const TinVertex* v = tin->vertices.first; v; v = v->next)
                got[keyOf(v->x, v->y)] = values[static_cast<std::size_t>(v->id - 1)];
            // Equal maps also show that no inactive source got a vertex and that no two vertices
            // share a position, as either would change the set of keys.
            EXPECT_EQ(got, expected);
            tnDeleteAllTins();
        }
    });
}

TEST(GridToTin, ElevationFollowsTheFinalNumberingWithoutGridDataSets) {
    runConversion([] {
        quiet();
        build2DGrid(1, 3, 4);
        // Without node elevations every vertex z is the grid's plane; give
        // the cells distinct heights through their centres instead.
        fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
        // Index 3 is cell 4, in the middle of the numbering, so the ids after it have to shift and
        // 11 vertices remain.
        gd2DGrid.cells[3]->active = 0;
        zuvtest::IdleScript script({answerAttributes(true)});
        ASSERT_TRUE(tnConvertGridCellsToTin());
        Tin* tin = tnActiveTin;
        // Gives every vertex its own height, since y stays far below 100: a centre at (1.5, 2.5)
        // gets 152.5. A value stored under the wrong id then cannot match by chance.
        for (TinVertex* v = tin->vertices.first; v; v = v->next) v->z = 100.0 * v->x + v->y;
        // Has to follow the loop that changes z, as the data set is compared with the new heights.
        vrBuildVertexElevationFunction(&tin->vertices);
        const DataSet* mapped = tin->vertices.scalarDataSets.mapped;
        ASSERT_NE(mapped, nullptr);
        const std::vector<float> z = tinValues(tin, mapped->name.c_str());
        ASSERT_EQ(z.size(), 11u);
        for (const TinVertex* v = tin->vertices.first; v; v = v->next)
            EXPECT_FLOAT_EQ(z[static_cast<std::size_t>(v->id - 1)], static_cast<float>(v->z));
        EXPECT_EQ(chainIds(tin), oneToN(11));
    });
}

// Cancelling must both return false and leave the TIN list empty, not a half-made TIN behind.
TEST(GridToTin, CancelMakesNoTin) {
    runConversion([] {
        quiet();
        build2DGrid(1, 2, 2);
        zuvtest::IdleScript script({answerAttributes(false)});
        EXPECT_FALSE(tnConvertGridCellsToTin());
        EXPECT_EQ(tnFirstTin, nullptr);
    });
}

TEST(ScatterToTin, AllActiveAndSomeInactivePointsKeepTheirValues) {
    runConversion([] {
        quiet();
        for (const std::set<int>& inactive : {std::set<int>{}, std::set<int>{2, 4}}) {
            SCOPED_TRACE(inactive.size());
            ModuleCode = 8;
            ScatterSet* set = scNewScatteredDataSet(&sc2DScatterSets);
            ASSERT_NE(set, nullptr);
            const double xy[6][2] = {{0, 0}, {5, 1}, {9, 0}, {2, 6}, {8, 7}, {4, 9}};
            std::vector<float> values;
            std::map<Key, float> expected;
            for (int n = 0; n < 6; ++n) {
                TinVertex* v = nullptr;
                vrNewVertex(&set->vertices, &v);
                v->x = xy[n][0], v->y = xy[n][1], v->z = n;
                // The inactive set holds vertex ids, which vrNewVertex has already assigned at
                // this point. With 2 and 4 switched off, four of the six points are kept.
                v->active = inactive.count(v->id) ? 0 : 1;
                // Inactive points get a value too, so the list stays aligned with the ids: 101 to
                // 106, the limits passed to the data set below.
                values.push_back(100.0f + static_cast<float>(v->id));
                if (v->active) expected[keyOf(v->x, v->y)] = 100.0f + static_cast<float>(v->id);
            }
            fnNewFunctionToScalarList(&set->vertices.scalarDataSets, 8, "conc", values.data(), 6, 6, 101, 106, nullptr);
            ModuleCode = 3;
            zuvtest::IdleScript script({answerAttributes(true)});
            ASSERT_TRUE(tnConvertScatterToTin());
            Tin* tin = tnActiveTin;
            const int kept = 6 - static_cast<int>(inactive.size());
            ASSERT_EQ(tin->vertices.count, kept);
            const std::vector<float> got = tinValues(tin, "conc");
            ASSERT_EQ(got.size(), static_cast<std::size_t>(kept));
            std::map<Key, float> landed;
            for (const TinVertex* v = tin->vertices.first; v; v = v->next)
                landed[keyOf(v->x, v->y)] = got[static_cast<std::size_t>(v->id - 1)];
            EXPECT_EQ(landed, expected);
            // The elevation data set follows the vertices as numbered.
            const DataSet* mapped = tin->vertices.scalarDataSets.mapped;
            ASSERT_NE(mapped, nullptr);
            const std::vector<float> z = tinValues(tin, mapped->name.c_str());
            for (const TinVertex* v = tin->vertices.first; v; v = v->next)
                EXPECT_FLOAT_EQ(z[static_cast<std::size_t>(v->id - 1)], static_cast<float>(v->z));
            tnDeleteAllTins();
            scDeleteAllScatteredDataSets(&sc2DScatterSets);
        }
    });
}

namespace {

// Adds a node to the global 2D mesh, which owns it; the pointer returned is only for building
// elements, and the mesh is cleared after each run.
MeshNode* meshNode(double x, double y, bool midside = false) {
    MeshNode* n = nullptr;
    noNewNode(&me2DMesh.nodes, &n);
    n->x = x, n->y = y, n->z = 0;
    n->midside = midside ? 1 : 0;
    return n;
}

void meshElement(std::vector<MeshNode*> nodes) {
    Element* e = nullptr;
    elNewElement(&me2DMesh.elements, &e, nullptr, static_cast<int>(nodes.size()));
    // The corners must be in place before the link call, which is given nothing but the element to
    // find its nodes by.
    for (std::size_t k = 0; k < nodes.size(); ++k) e->nodes[k] = nodes[k];
    noLinkElementToNodes(e);
}

// Each triangle becomes a set of corner positions, so neither the order of the list nor the corner
// a triangle starts at affects the comparison. Winding is lost that way and is checked here
// instead.
std::set<std::set<Key>> triangles(const Tin* tin) {
    std::set<std::set<Key>> out;
    for (const TinTriangle* t = tin->triangles.first; t; t = t->next) {
        std::set<Key> corners;
        for (const TinVertex* v : t->corners) corners.insert(keyOf(v->x, v->y));
        out.insert(corners);
        // Clockwise seen from above.
        const TinVertex *a = t->corners[0], *b = t->corners[1], *c = t->corners[2];
        // The cross product of two sides: for (0,0), (0,1), (1,1) it is 0 x 1 - 1 x 1 = -1,
        // clockwise. A flat triangle gives 0 and fails as well.
        EXPECT_LT((b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x), 0.0);
    }
    return out;
}

}  // namespace

TEST(MeshToTin, SquaresSplitOnFirstDiagonalAndQuadraticKeepsCorners) {
    runConversion([] {
        quiet();
        ModuleCode = 6;
        // A linear square and, apart, an 8-node square with midside nodes.
        MeshNode* a = meshNode(0, 0);
        MeshNode* b = meshNode(1, 0);
        MeshNode* c = meshNode(1, 1);
        MeshNode* d = meshNode(0, 1);
        meshElement({a, b, c, d});
        // Corners and midside nodes alternate round the square, so the corners are entries 0, 2, 4
        // and 6. The braces evaluate left to right, which makes the nodes in this same order.
        std::vector<MeshNode*> q = {meshNode(10, 0), meshNode(11, 0, true), meshNode(12, 0), meshNode(12, 1, true),
                                    meshNode(12, 2), meshNode(11, 2, true), meshNode(10, 2), meshNode(10, 1, true)};
        meshElement(q);
        ModuleCode = 3;
        zuvtest::IdleScript script({answerAttributes(true)});
        ASSERT_TRUE(tnConvert2DMeshtoTin());
        const Tin* tin = tnActiveTin;
        // Of the twelve nodes, the four midside ones get no vertex; the ids must still run 1 to 8
        // without gaps.
        EXPECT_EQ(tin->vertices.count, 8);
        EXPECT_EQ(chainIds(tin), oneToN(8));
        // Both squares are cut from their first corner to the opposite one: (0,0) to (1,1), and
        // (10,0) to (12,2). The other diagonal would give different corner sets.
        const std::set<std::set<Key>> expected = {
            {keyOf(0, 0), keyOf(1, 0), keyOf(1, 1)},     {keyOf(0, 0), keyOf(1, 1), keyOf(0, 1)},
            {keyOf(10, 0), keyOf(12, 0), keyOf(12, 2)}, {keyOf(10, 0), keyOf(12, 2), keyOf(10, 2)}};
        EXPECT_EQ(triangles(tin), expected);
        meClear2DMesh();
    });
}
