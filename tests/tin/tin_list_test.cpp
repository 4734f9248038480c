/*
 * Checks the in-memory TIN list: how TINs are added and deleted, which one is active, how the
 * selection acts on them, and which Build TIN and Modify TIN menu items are enabled. The tests
 * share the global list, the active TIN and the selection, so each must leave them empty.
 * Selections are cleared before the TINs they refer to are deleted, both in TearDown and inside
 * the menu loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ui/select/selection/selection_lists.h"
#include "data/tin/tin.h"
#include "ui/tin/tin_menus.h"
#include "support/dataset_scratch.h"
#include "ui/tin/tin_edit.h"

namespace {

class TinList : public ::testing::Test {
protected:
    void TearDown() override {
        seClearAllSelections(1);
        tnDeleteAllTins();
    }
    zuvtest::DataSetScratch scratch_;
};

TEST_F(TinList, NewTinsGoFirstWithUniqueIdsAndAreNotActive) {
    Tin* a = tnNewTin();
    Tin* b = tnNewTin();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(tnFirstTin, b);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(tnTinCount, 2);
    EXPECT_EQ(tnActiveTin, nullptr);
    EXPECT_STREQ(a->name, "new tin");
    EXPECT_EQ(a->visible, 1);
    EXPECT_NE(a->id, 0);
    EXPECT_NE(a->id, b->id);

    // The generator replayed from the same seed draws the same first id,
    // which clashes and is drawn again.
    std::srand(77);
    Tin* first = tnNewTin();
    std::srand(77);
    Tin* second = tnNewTin();
    EXPECT_NE(first->id, second->id);
    EXPECT_NE(second->id, 0);
    std::set<int> ids;
    for (const Tin* t = tnFirstTin; t; t = t->next) ids.insert(t->id);
    // The set drops duplicates, so a size of 4 proves that the four TINs made so far have
    // different ids.
    EXPECT_EQ(ids.size(), 4u);

    // A detached TIN belongs to no list.
    Tin* generic = tnNewGenericTin();
    ASSERT_NE(generic, nullptr);
    EXPECT_EQ(generic->id, 0);
    EXPECT_EQ(generic->material, nullptr);
    EXPECT_EQ(tnTinCount, 4);
    for (const Tin* t = tnFirstTin; t; t = t->next) EXPECT_NE(t, generic);
    // tnDeleteAllTins walks the list and would not reach this TIN, so the test frees it by hand:
    // first the two lists it holds, then the struct.
    vrFreeVertexList(&generic->vertices);
    trFreeTriangleList(&generic->triangles);
    delete generic;
}

TEST_F(TinList, DeletingMovesTheActiveTinToTheHead) {
    struct Case {
        std::vector<int> deletions;  // indexes into the TINs made (0 oldest)
        int active;                  // before the deletions
        int expected;                // index of the active TIN after, -1 none
    };
    // In the fourth case deleting 0 leaves 1 active, deleting 1 moves the active TIN to the head,
    // which is 2, and deleting that leaves none.
    const Case cases[] = {
        {{2}, 2, 1},        // the active newest one: the next newest
        {{0}, 2, 2},        // another one: unchanged
        {{1, 2}, 2, 0},     //
        {{0, 1, 2}, 1, -1}, // the last one: no active TIN
        {{2, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<Tin*> tins;
        for (int i = 0; i < 3; ++i) tins.push_back(tnNewTin());
        tnSetActiveTin(tins[static_cast<std::size_t>(c.active)]);
        for (int d : c.deletions) {
            // A copy, because tnDeleteTin sets the pointer it is given to null. The entry in tins
            // keeps the old address, and the later check looks up only TINs that survived.
            Tin* t = tins[static_cast<std::size_t>(d)];
            tnDeleteTin(&t);
            EXPECT_EQ(t, nullptr);
        }
        EXPECT_EQ(tnActiveTin, c.expected < 0 ? nullptr : tins[static_cast<std::size_t>(c.expected)]);
        EXPECT_EQ(tnTinCount, 3 - static_cast<int>(c.deletions.size()));
        tnDeleteAllTins();
        EXPECT_EQ(tnTinCount, 0);
        EXPECT_EQ(tnActiveTin, nullptr);
    }
}

TEST_F(TinList, MakeActiveNeedsExactlyOneSelectedTin) {
    Tin* a = tnNewTin();
    Tin* b = tnNewTin();
    tnSetActiveTin(a);
    tnActivateSelectedTin();  // none selected: a warning, nothing changes
    EXPECT_EQ(tnActiveTin, a);
    seInsertTinIntoSelectedTins(a, 0);
    seInsertTinIntoSelectedTins(b, 0);
    // With two TINs selected the choice is ambiguous, so the active one stays.
    tnActivateSelectedTin();
    EXPECT_EQ(tnActiveTin, a);
    // With 1 as second argument a TIN already selected is taken out again, which leaves b as the
    // only one.
    seInsertTinIntoSelectedTins(a, 1);
    tnActivateSelectedTin();
    EXPECT_EQ(tnActiveTin, b);
    EXPECT_EQ(seSelectedTins.first, nullptr) << "the selections are emptied";

    // Deleting the selected TINs.
    seInsertTinIntoSelectedTins(b, 0);
    // b is the active TIN here, so its deletion also has to hand that role to a, the only one
    // left.
    tnDeleteSelectedTins();
    EXPECT_EQ(tnTinCount, 1);
    EXPECT_EQ(tnActiveTin, a);
    EXPECT_EQ(seSelectedTins.first, nullptr);
}

// Collects what one menu builder reports as item number to enabled state. The builder gets no
// array size, so rows must have room for as many entries as either menu can fill; n says how many
// are valid.
std::map<int, bool> wishes(bool build) {
    TinMenuWish rows[8];
    const int n = build ? tniBuildTinMenuWishes(rows) : tniModifyTinMenuWishes(rows);
    std::map<int, bool> out;
    for (int i = 0; i < n; ++i) out[rows[i].item] = rows[i].enabled;
    return out;
}

TEST_F(TinList, MenuStateFollowsTheTinsAndTheSelection) {
    struct Case {
        const char* name;
        int tins, vertices, triangles, selected;
        bool active;
        std::vector<int> build, modify;  // the enabled items
    };
    const Case cases[] = {
        {"no TIN", 0, 0, 0, 0, false, {}, {}},
        {"TINs, none active", 2, 5, 3, 0, false, {}, {}},
        {"two vertices", 1, 2, 0, 0, true, {6, 7}, {1, 7}},
        {"three vertices", 1, 3, 0, 0, true, {4, 6, 7}, {1, 7}},
        {"triangulated", 1, 4, 2, 0, true, {4, 6, 7, 11}, {1, 7, 8, 11}},
        {"one selected", 2, 0, 0, 1, true, {1, 8}, {}},
        {"two selected", 2, 0, 0, 2, true, {8, 9}, {13}},
        {"three selected", 3, 0, 0, 3, true, {8, 9}, {13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Tin*> tins;
        for (int i = 0; i < c.tins; ++i) tins.push_back(tnNewTin());
        // tins[0] is the oldest TIN, and the counts set below go to the same one.
        if (c.active) tnSetActiveTin(tins[0]);
        if (c.tins > 0) {
            // Counts are what the rules read.
            tins[0]->vertices.count = c.vertices;
            tins[0]->triangles.count = c.triangles;
        }
        for (int i = 0; i < c.selected; ++i) seInsertTinIntoSelectedTins(tins[static_cast<std::size_t>(i)], 0);
        for (bool build : {true, false}) {
            const std::vector<int>& on = build ? c.build : c.modify;
            for (const auto& [item, enabled] : wishes(build))
                EXPECT_EQ(enabled, std::count(on.begin(), on.end(), item) > 0)
                    << (build ? "Build TIN " : "Modify TIN ") << item;
        }
        seClearAllSelections(1);
        for (Tin* t : tins) {
            // The counts were set without any real vertices or triangles, so they return to 0 to
            // agree with the empty lists before the TINs are deleted.
            t->vertices.count = 0;
            t->triangles.count = 0;
        }
        tnDeleteAllTins();
    }
}

}  // namespace
