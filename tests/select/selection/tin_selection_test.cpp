// The selections inside the active TIN: toggling, Select All and its flag,
// and every list emptied by the program-wide clear.
#include <gtest/gtest.h>

#include <vector>

#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/tin_selection.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"

namespace {

// Swallows message text, so a message raised during a test is dropped rather than presented.
void quiet(int, const char*) {}

// The TIN is a plain member, not one made by tnNewTin, so SetUp builds its lists by hand and
// TearDown takes them apart by hand.
class TinSelection : public ::testing::Test {
protected:
    void SetUp() override {
        gnSetMessagePresenter(quiet);
        ASSERT_TRUE(vwAllocViewMatrices());
        vwSetIdentity(vwView.viewMatrix);
        vrInitVertexList(&tin.vertices);
        trInitTriangleList(&tin.triangles);
        for (int i = 0; i < 3; ++i) {
            TinVertex* v = nullptr;
            vrNewVertex(&tin.vertices, &v);
            // Gives (0, 0), (1, 1) and (2, 4), which are not on one line, so the triangle has an
            // area.
            v->x = i;
            v->y = i * i;
        }
        TinTriangle* t = nullptr;
        trNewTriangle(&tin.triangles, &t);
        TinVertex* v = tin.vertices.first;
        // The corners follow list order, which is newest first: (2, 4), (1, 1), (0, 0).
        t->corners[0] = v;
        t->corners[1] = v->next;
        t->corners[2] = v->next->next;
        trAttachToVertices(t);
        tnActiveTin = &tin;
    }
    void TearDown() override {
        // Has to come first: the selection cells point at the vertices and triangles freed below,
        // and unselecting a triangle flips its marker, which still needs the view matrices.
        seClearAllSelections(1);
        tnActiveTin = nullptr;
        // Drops the vertices' links to the triangle before the triangle itself is freed.
        vrClearTriangleLinks(&tin.vertices);
        trFreeTriangleList(&tin.triangles);
        vrFreeVertexList(&tin.vertices);
        vwFreeViewMatrices();
    }
    static std::vector<void*> objects(const SelectionList& list) {
        std::vector<void*> out;
        for (const SelectionCell* c = list.first; c; c = c->next) out.push_back(c->item);
        return out;
    }

    Tin tin{};
};

}  // namespace

// Flag 0 adds and keeps; flag 1 toggles out; order is the order picked.
TEST_F(TinSelection, InsertTogglesByTheFlag) {
    TinVertex* a = tin.vertices.first;
    TinVertex* b = a->next;
    EXPECT_TRUE(seInsertVertexIntoSelectedVertices(b, 0));
    EXPECT_TRUE(seInsertVertexIntoSelectedVertices(a, 0));
    // b is already a member: flag 0 succeeds, adds no second cell and leaves b at the head.
    EXPECT_TRUE(seInsertVertexIntoSelectedVertices(b, 0));
    EXPECT_EQ(objects(seSelectedVertexList), (std::vector<void*>{b, a}));
    EXPECT_TRUE(seInsertVertexIntoSelectedVertices(b, 1));
    EXPECT_EQ(objects(seSelectedVertexList), (std::vector<void*>{a}));
    // Removing the head b leaves one cell, which has to be both first and last.
    EXPECT_EQ(seSelectedVertexList.last, seSelectedVertexList.first);
    EXPECT_TRUE(seVerticesSelected());
    EXPECT_FALSE(seTrianglesSelected());
}

// Select All sets its flag; any later change clears it.
TEST_F(TinSelection, SelectAllAndItsFlag) {
    seSelectAllVertices(&tin.vertices);
    EXPECT_EQ(objects(seSelectedVertexList).size(), 3u);
    EXPECT_TRUE(allVerticesSelected);
    // The vertex is already selected, so flag 1 takes it out; two of three remain and the flag
    // must fall.
    seInsertVertexIntoSelectedVertices(tin.vertices.first, 1);
    EXPECT_FALSE(allVerticesSelected);
    seSelectAllTriangles();
    EXPECT_TRUE(allTrianglesSelected);
    EXPECT_EQ(objects(seSelectedTriangleList), (std::vector<void*>{tin.triangles.first}));
    // Without a vertex list there is nothing to select.
    seClearSelectedVertices(1);
    seSelectAllVertices(nullptr);
    EXPECT_FALSE(seVerticesSelected());
    EXPECT_FALSE(allVerticesSelected);
}

// The program-wide clear empties the TIN lists too.
TEST_F(TinSelection, ClearAllEmptiesEveryTinList) {
    seSelectAllVertices(&tin.vertices);
    seSelectAllTriangles();
    // Argument 0 also flips the vertex markers, where TearDown's 1 keeps them; the lists and flags
    // end up empty either way.
    seClearAllSelections(0);
    EXPECT_FALSE(seVerticesSelected());
    EXPECT_FALSE(seTrianglesSelected());
    EXPECT_FALSE(allVerticesSelected);
    EXPECT_FALSE(allTrianglesSelected);
}
