// Scatter set records: colours and symbols, ids, extents, activation and
// deletion.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/shell.h"
#include "data/interp/scatter/scatter.h"
#include "foundation/messages.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "ui/interp/scatter/scatter_active.h"

namespace scatter_set_test {
namespace {

std::vector<std::string>& told() {
    static std::vector<std::string> messages;
    return messages;
}

// The tests work on the program's own 2D and 3D lists. TearDown empties both, so a test may count
// sets from zero, but setCounter is left as it is and keeps running from test to test.
class ScatterSets : public ::testing::Test {
protected:
    void SetUp() override {
        told().clear();
        previous_ = gnSetMessagePresenter([](int, const char* text) { told().push_back(text); });
        // Set anew for each test, because one of them switches to the 3D module.
        currentModule = MODULE_2DSCAT;
    }
    void TearDown() override {
        scDeleteAllScatteredDataSets(&sc2DScatterSets);
        scDeleteAllScatteredDataSets(&sc3DScatterSets);
        gnSetMessagePresenter(previous_);
    }
    static void addPoint(ScatterSet* set, double x, double y, double z) {
        TinVertex* v = nullptr;
        vrNewVertex(&set->vertices, &v);
        v->x = x;
        v->y = y;
        v->z = z;
    }
    GnMessagePresenter previous_ = nullptr;
};

TEST_F(ScatterSets, ColoursAndSymbolsCycleThroughTenRowsSharedByBothListsAndNeverReset) {
    // Each row holds a colour and a symbol shape, in the order in which new sets take them.
    const int rows[10][2] = {{6, 4}, {9, 5}, {16, 3}, {14, 9}, {12, 7}, {17, 0}, {0, 1}, {7, 8}, {18, 2}, {10, 6}};
    // Tests that ran earlier in the same process have already moved the counter, so the rows are
    // worked out from its present value. With a start of 7, the set made at i = 5 gets row 12 % 10
    // = 2, which is colour 16 and shape 3.
    const int start = setCounter;
    for (int i = 0; i < 12; ++i) {
        // Alternate lists, and empty them half way as File New does.
        ScatterSetList* list = i % 2 ? &sc3DScatterSets : &sc2DScatterSets;
        if (i == 6) {
            scDeleteAllScatteredDataSets(&sc2DScatterSets);
            scDeleteAllScatteredDataSets(&sc3DScatterSets);
        }
        ScatterSet* s = scNewScatteredDataSet(list);
        ASSERT_NE(s, nullptr);
        const int row = (start + i) % 10;
        EXPECT_EQ(s->style.color, rows[row][0]) << i;
        EXPECT_EQ(s->style.u.symbol.shape, rows[row][1]) << i;
        EXPECT_EQ(s->style.u.symbol.size, 6);
        EXPECT_EQ(s->style.kind, dsSymbol);
        EXPECT_EQ(s->style.display, 1);
        EXPECT_STREQ(s->name, "new data set");
        EXPECT_EQ(list->first, s);
        EXPECT_EQ(list->active, s);
        EXPECT_EQ(s->visible, 1);
    }
    // Twelve sets were made, so the counter rose by twelve although both lists were emptied on the
    // way.
    EXPECT_EQ(setCounter, start + 12);
}

TEST_F(ScatterSets, IdsAreNonZeroAndUniqueWithinTheList) {
    std::set<std::uint32_t> ids;
    for (int i = 0; i < 200; ++i) {
        const ScatterSet* s = scNewScatteredDataSet(&sc2DScatterSets);
        EXPECT_NE(s->id, 0u);
        ids.insert(s->id);
    }
    // The std::set drops repeats, so a size of 200 proves that no id came twice.
    EXPECT_EQ(ids.size(), 200u);
    EXPECT_EQ(sc2DScatterSets.count, 200);
}

TEST_F(ScatterSets, ExtentsAreWidenedByATenthAndTheCentreIsTheBoxMiddle) {
    double lo[3] = {5, 5, 5}, hi[3] = {5, 5, 5};
    // An empty list gives false and leaves the outputs as they were, which the starting value 5
    // makes visible.
    EXPECT_FALSE(scGetScatterSetExtents(&sc2DScatterSets, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]));
    EXPECT_EQ(lo[0], 5);

    ScatterSet* empty = scNewScatteredDataSet(&sc2DScatterSets);
    // A set without points still counts as success, but its box is inside out: the lower bound is
    // 1.2e37 and the upper one -1.2e37. Callers cannot rely on the return value alone to have a
    // usable box.
    ASSERT_TRUE(scGetScatterSetExtents(&sc2DScatterSets, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]));
    EXPECT_DOUBLE_EQ(lo[0], 1.2e37);
    EXPECT_DOUBLE_EQ(hi[2], -1.2e37);
    // The 9 is there to be overwritten: the centre of a set without points becomes 0.
    empty->center[0] = 9;
    scUpdateScatterSetExtents(empty);
    EXPECT_EQ(empty->center[0], 0.0);

    ScatterSet* set = scNewScatteredDataSet(&sc2DScatterSets);
    addPoint(set, 3, 0, 10);
    addPoint(set, 3, 10, 30);
    addPoint(set, 3, 5, 20);
    // The set without points is still in the list and must not disturb the box. Along y the points
    // run from 0 to 10, so a tenth, 1, is added at both ends, giving -1 to 11. Along z the range
    // of 20 gives 2, so 10 to 30 becomes 8 to 32.
    ASSERT_TRUE(scGetScatterSetExtents(&sc2DScatterSets, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]));
    EXPECT_DOUBLE_EQ(lo[0], 3);  // one x: no widening
    EXPECT_DOUBLE_EQ(hi[0], 3);
    EXPECT_DOUBLE_EQ(lo[1], -1);
    EXPECT_DOUBLE_EQ(hi[1], 11);
    EXPECT_DOUBLE_EQ(lo[2], 8);
    EXPECT_DOUBLE_EQ(hi[2], 32);
    EXPECT_EQ(scUpdateScatterSetExtents(set), set);
    // The centre is the middle of the box, (0 + 10) / 2 = 5 for y and (10 + 30) / 2 = 20 for z.
    EXPECT_DOUBLE_EQ(set->center[1], 5);
    EXPECT_DOUBLE_EQ(set->center[2], 20);
}

TEST_F(ScatterSets, DeletingTheActiveSetMakesTheFirstOneActive) {
    ScatterSet* a = scNewScatteredDataSet(&sc2DScatterSets);
    ScatterSet* b = scNewScatteredDataSet(&sc2DScatterSets);
    ScatterSet* c = scNewScatteredDataSet(&sc2DScatterSets);
    addPoint(b, 1, 1, 1);
    // List order c, b, a; b active and selected with a.
    sc2DScatterSets.active = b;
    a->selected = b->selected = 1;
    // Takes out two neighbours at the end of the chain, one of them active, so the remaining set c
    // must end the chain and take over as active.
    scDeleteSelectedScatteredDataSets(&sc2DScatterSets);
    EXPECT_EQ(sc2DScatterSets.first, c);
    EXPECT_EQ(c->next, nullptr);
    EXPECT_EQ(sc2DScatterSets.active, c);
    EXPECT_EQ(sc2DScatterSets.count, 1);

    // The call takes the address of the pointer and sets it to null, so a copy is passed. After
    // that c still holds the old address and must not be followed.
    ScatterSet* ref = c;
    scDeleteScatteredDataSet(&sc2DScatterSets, &ref);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(sc2DScatterSets.first, nullptr);
    EXPECT_EQ(sc2DScatterSets.active, nullptr);
    EXPECT_EQ(sc2DScatterSets.count, 0);
    EXPECT_TRUE(told().empty());
}

TEST_F(ScatterSets, DeletingASetOfAnotherListWarnsAndChangesNothing) {
    ScatterSet* mine = scNewScatteredDataSet(&sc2DScatterSets);
    ScatterSet* other = scNewScatteredDataSet(&sc3DScatterSets);
    ScatterSet* ref = other;
    scDeleteScatteredDataSet(&sc2DScatterSets, &ref);
    // A refused deletion leaves the caller's pointer alone, unlike a successful one, which clears
    // it.
    EXPECT_EQ(ref, other);
    EXPECT_EQ(sc2DScatterSets.first, mine);
    EXPECT_EQ(sc2DScatterSets.count, 1);
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told()[0], "Error: attempt to delete a scattered data set that does not exist");
}

TEST_F(ScatterSets, MakeSetActiveTakesTheSelectedSetOfTheCurrentModule) {
    ScatterSet* a = scNewScatteredDataSet(&sc3DScatterSets);
    // The newest set becomes active, so this one takes that place from a, and the call below has
    // something to change.
    scNewScatteredDataSet(&sc3DScatterSets);
    ScatterSet* in2D = scNewScatteredDataSet(&sc2DScatterSets);
    a->selected = 1;
    currentModule = MODULE_3DSCAT;
    scMakeSelectedScatterSetActive();
    EXPECT_EQ(sc3DScatterSets.active, a);
    EXPECT_EQ(sc2DScatterSets.active, in2D);
    // Making a set active ends the selection.
    EXPECT_EQ(a->selected, 0);
}

}  // namespace
}  // namespace scatter_set_test
