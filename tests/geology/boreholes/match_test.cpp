// Auto Select of matching contacts through its dialog, and the refusals of
// Intersect With TINs.
#include <algorithm>
#include <string>
#include <vector>

#include "boreholes_fixture.h"
#include "ui/geology/boreholes/borehole_match.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "data/tin/tin.h"
#include "data/tin/triangulate.h"
#include "toolkit/toolkit.h"
#include "ui/geology/boreholes/borehole_commands.h"

namespace match_test {
namespace {

using bhtest::BoreholeTest;
using bhtest::told;

constexpr int kDialog = 33;

using AutoSelect = BoreholeTest;

// Pairs ids with contacts from the head of the list down and stops at the shorter of the two, so
// surplus contacts keep the material they had. A contact's material is the one below it; the one
// above comes from the contact before.
void setMaterials(Borehole* b, const std::vector<int>& ids) {
    std::size_t i = 0;
    for (BoreholeContact* c = b->contacts; c && i < ids.size(); c = c->next, ++i) {
        std::uint8_t created = 0;
        c->material = mlGetMaterialById(ids[i], &created);
    }
}

// Lists the selection in its own order, naming a contact by its hole and zero-based index, so
// "D#2" is the third contact of hole D. Comparing the result therefore also checks the order in
// which matches were added.
std::vector<std::string> selectedNames() {
    std::vector<std::string> out;
    for (const SelectionCell* cell = seSelectedInterfaces.first; cell; cell = cell->next) {
        const auto* c = static_cast<const BoreholeContact*>(cell->item);
        int index = 0;
        // The count runs until the pointers match, with no test for the list's end, so a selected
        // contact must still be linked into its own borehole.
        for (const BoreholeContact* k = c->borehole->contacts; k != c; k = k->next) ++index;
        out.push_back(std::string(c->borehole->name) + "#" + std::to_string(index));
    }
    return out;
}

// For A#1 the materials are 1 above and 2 below. B has that pair at index 1, and D, with 5, 1, 2,
// 3, has it at index 2. C has it too but is hidden, so it must not appear.
TEST_F(AutoSelect, MatchesByTheMaterialsAroundTheReferenceOnVisibleHoles) {
    struct Case {
        const char* what;
        int referenceIndex;  // on hole A
        std::vector<int> toggles;
        std::vector<std::string> selected;
    };
    const std::vector<Case> cases = {
        {"a middle contact: above 1, below 2", 1, {}, {"A#1", "B#1", "D#2"}},
        {"a top contact: only below compared", 0, {}, {"A#0", "B#0", "D#1"}},
        {"below only, from the bottom", 1, {4, 10}, {"A#1", "B#1", "D#2"}},
        {"not appended: the reference alone before the search", 1, {15}, {"A#1", "B#1", "D#2"}},
    };
    for (const Case& k : cases) {
        Borehole* a = hole("A", {10, 0, -10, -20});
        setMaterials(a, {1, 2, 3, 4});
        Borehole* b = hole("B", {10, 0, -10});
        setMaterials(b, {1, 2, 3});
        Borehole* hidden = hole("C", {10, 0, -10});
        setMaterials(hidden, {1, 2, 3});
        hidden->visible = 0;
        Borehole* d = hole("D", {10, 0, -10, -20});
        setMaterials(d, {5, 1, 2, 3});
        // An earlier selection on D that append keeps and a fresh search drops.
        ASSERT_TRUE(seAppendToSelection(&seSelectedInterfaces, d->contacts));
        BoreholeContact* r = a->contacts;
        for (int i = 0; i < k.referenceIndex; ++i) r = r->next;
        // The reference goes in last, behind D#0. The expected names follow from this contact and
        // not from D#0, whose material 5 occurs nowhere else.
        ASSERT_TRUE(seAppendToSelection(&seSelectedInterfaces, r));
        // Toggling item 15 turns appending off, so D#0 is expected in the result just when 15 is
        // not among the toggles.
        const bool keepsEarlier =
            std::find(k.toggles.begin(), k.toggles.end(), 15) == k.toggles.end();
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [&] {
                for (int id : k.toggles) {
                    // Item 10 is a radio button and is chosen outright. The other ids are check
                    // boxes that get flipped, so listing one means the opposite of its starting
                    // state.
                    if (id == 10)
                        zuvtest::chooseRadio(kDialog, 9, 10, 10);
                    else
                        zuvtest::toggleCheck(kDialog, id);
                }
                zuvtest::clickItem(kDialog, 1);
            })});
            // The script has to exist before this call, because it answers the dialog that the
            // command opens.
            bhAutoSelectMatchingContacts();
        });
        std::vector<std::string> want = k.selected;
        // D#0 was selected before the reference, so when kept it stands at the front.
        if (keepsEarlier) want.insert(want.begin(), "D#0");
        EXPECT_EQ(selectedNames(), want) << k.what;
        // The selection cells point at contacts of the holes, so they are cleared before the holes
        // are deleted. The next case builds holes of the same names from nothing.
        seClearAllSelections(1);
        bhDeleteAllBoreholes();
    }
}

// The first step switches off both match options and presses OK. The second finds the dialog still
// open and cancels it, which leaves just the reference selected.
TEST_F(AutoSelect, OkWithoutAMatchOptionWarnsAndCancelSelectsNothing) {
    Borehole* a = hole("A", {10, 0, -10});
    hole("B", {10, 0, -10});
    ASSERT_TRUE(seAppendToSelection(&seSelectedInterfaces, a->contacts->next));
    bool stayed = false;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(kDialog,
                                                       [] {
                                                           zuvtest::toggleCheck(kDialog, 4);
                                                           zuvtest::toggleCheck(kDialog, 5);
                                                           zuvtest::clickItem(kDialog, 1);
                                                       }),
                                    zuvtest::whenShown(kDialog, [&] {
                                        // Set only in the second step, which needs the dialog to
                                        // be up after the refused OK.
                                        stayed = true;
                                        zuvtest::clickItem(kDialog, 2);
                                    })});
        bhAutoSelectMatchingContacts();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(told().size(), 1u);
    EXPECT_EQ(told().front().second, "You must select at least one of the match options.");
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"A#1"}));
}

// The three cases lack a TIN, then its triangles, then the holes. The same message is expected for
// each, even when a triangulated TIN exists and the holes are what is missing.
TEST_F(AutoSelect, IntersectWithoutATriangulatedTinOrHolesWarns) {
    struct Case {
        bool holes, tin, triangles;
    };
    for (const Case k : {Case{true, false, false}, Case{true, true, false}, Case{false, true, true}}) {
        // Messages pile up over the passes, so they are cleared to let the size check below count
        // this pass alone.
        told().clear();
        if (k.holes) hole("A", {10, 0});
        if (k.tin) {
            Tin* tin = tnNewTin();
            tnSetActiveTin(tin);
            if (k.triangles) {
                const double corners[3][2] = {{0, 0}, {100, 0}, {0, 100}};
                for (const auto& p : corners) {
                    TinVertex* v = nullptr;
                    vrNewVertex(&tin->vertices, &v);
                    v->x = p[0];
                    v->y = p[1];
                }
                // A false result means success here. Three corners are the least that give a
                // triangle.
                ASSERT_FALSE(tnTriangulate(&tin->vertices, &tin->triangles));
            }
        }
        bhIntersectBoreholesWithTins();
        ASSERT_EQ(told().size(), 1u);
        EXPECT_EQ(told().front().second, "No TIN to intersect.");
        // The next case must not find this one's TIN or hole, or it would no longer test what its
        // flags say.
        tnDeleteAllTins();
        bhDeleteAllBoreholes();
    }
}

}  // namespace
}  // namespace match_test
