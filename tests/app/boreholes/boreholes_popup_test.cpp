// The Boreholes popup in the real program: the items' states by what is
// selected as the menu bar shows them, Lock Boreholes twice, Auto Select
// with the whole-hole tool, and a hole made in the Borehole Editor drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "ui/common/shell_services.h"
#include "data/datasets/material.h"
#include "data/geology/borehole_options.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "ui/select/selection/selection_lists.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "data/tin/tin.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace boreholes_popup_test {
namespace {

using zuvtest::clickItem;
using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::whenShown;
using zuvtest::operator+;

// Position of the popup in the menu bar, counted from 0 as GetSubMenu does. A popup added to the
// left of it would shift it.
constexpr int kBoreholesMenu = 5;

// The mouse move gives the main loop an event to work on, and pumping to idle lets it finish. The
// tests here go through this before they read item states or pixels, which would otherwise be
// those from before the change.
Steps settle() {
    return Steps{[] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); }, step([] { zuvtest::pumpUntilIdle(); })};
}

// Builds a hole on the line y = 0 from elevations given top down. The vector must not be empty, as
// its first and last entries become the hole's end points.
Borehole* addHole(const char* name, double x, std::vector<double> z) {
    Borehole* b = nullptr;
    bhNewBorehole(&boreholeList, &b);
    std::snprintf(b->name, sizeof b->name, "%s", name);
    BoreholeContact* last = nullptr;
    for (std::size_t i = 0; i < z.size(); ++i) {
        BoreholeContact* c = nullptr;
        bhNewInterface(&c, b);
        c->x = x;
        c->z = z[i];
        std::uint8_t created = 0;
        // Materials follow the position in the hole: {10, 0, -10} gives its contacts materials 1,
        // 2 and 3.
        c->material = mlGetMaterialById(static_cast<int>(i) + 1, &created);
        // Linked both ways by hand; the first contact has no predecessor and becomes the head of
        // the hole's chain.
        c->prev = last;
        (last ? last->next : b->contacts) = c;
        last = c;
    }
    b->topPoint = {x, 0, z.front()};
    b->bottomPoint = {x, 0, z.back()};
    return b;
}

// The items of the popup that are enabled, by index.
std::vector<int> enabledItems() {
    std::vector<int> on;
    // Goes over positions 0 to 17 in rising order, so the result is sorted and the expected lists
    // must be too.
    for (int item = 0; item < 18; ++item)
        if (gsMenuItemEnabled(kBoreholesMenu, item)) on.push_back(item);
    return on;
}

// Reads the text straight from the window's menu, by position, so it includes the ampersand that
// marks the access key. It needs the frame window and is therefore called from inside a step.
std::string itemText(int item) {
    HMENU bar = GetMenu(tkFrame);
    HMENU popup = GetSubMenu(bar, kBoreholesMenu);
    char text[64] = {};
    GetMenuStringA(popup, static_cast<UINT>(item), text, sizeof text, MF_BYPOSITION);
    return text;
}

int pixelsOfColor(int entry) {
    double r = 0, g = 0, b = 0;
    drGetPaletteColor(entry, &r, &g, &b);
    // Each channel is rounded to the nearest byte and packed with red highest, to be compared with
    // the lower 24 bits of each pixel.
    const std::uint32_t want = (static_cast<std::uint32_t>(r * 255 + 0.5) << 16) |
                               (static_cast<std::uint32_t>(g * 255 + 0.5) << 8) | static_cast<std::uint32_t>(b * 255 + 0.5);
    const platform::Surface s = zuvtest::image(tkGetWindowHandle(0));
    int n = 0;
    for (std::uint32_t p : s.pixels) n += (p & 0xFFFFFF) == want;
    return n;
}

class BoreholesPopup : public zuvtest::ProgramRunTest {
protected:
    // Selections go first, while the contacts they refer to still exist; then the TINs and the
    // holes. The lock is a global that one of the tests flips, so it is set back as well.
    void TearDown() override {
        seClearAllSelections(1);
        tnDeleteAllTins();
        bhDeleteAllBoreholes();
        boreholesLocked = 0;
        zuvtest::ProgramRunTest::TearDown();
    }
};

TEST_F(BoreholesPopup, ItemsFollowTheSelections) {
    // The select function runs with all selections cleared and, except where it deletes them
    // itself, with two holes present. The numbers are item positions in the popup.
    struct Case {
        const char* what;
        std::function<void()> select;
        std::vector<int> enabled;
    };
    // The mesh and sample items are not in this
    // build: they stay grey whatever is selected.
    const std::vector<Case> cases = {
        {"no holes", [] { bhDeleteAllBoreholes(); }, {0}},
        {"holes, nothing selected", [] {}, {0, 2, 7, 13}},
        {"one hole selected", [] { seAppendToSelection(&seSelectedBoreholes, boreholeList->contacts); }, {0, 1, 2, 7, 13}},
        {"a region selected", [] { seAppendToSelection(&seSelectedBhRegions, boreholeList->contacts); },
         {0, 2, 4, 7, 13}},
        {"a contact selected", [] { seAppendToSelection(&seSelectedInterfaces, boreholeList->contacts); },
         {0, 2, 4, 7, 11, 13}},
        {"three contacts selected",
         [] {
             // Selects each contact of the hole at the head of the list. Compared with a single
             // contact, this adds item 6.
             for (BoreholeContact* c = boreholeList->contacts; c; c = c->next)
                 seAppendToSelection(&seSelectedInterfaces, c);
         },
         {0, 2, 4, 6, 7, 11, 13}},
        {"a contact selected and a TIN",
         [] {
             // This case has to stay last: clearing the selections between cases doesn't remove
             // the TIN, so a later case would find items 8 and 9 affected by it.
             tnSetActiveTin(tnNewTin());
             seAppendToSelection(&seSelectedInterfaces, boreholeList->contacts);
         },
         {0, 2, 4, 7, 8, 9, 11, 13}},
    };
    // Sized before the steps are built, so that each case writes to a slot of its own. The lists
    // are compared after the run.
    std::vector<std::vector<int>> seen(cases.size());
    Steps steps = Steps{step([] { gsSwitchModule(MODULE_BOREHOLE); })};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The steps are put together here but run later, after the loop has ended, so the index is
        // copied into them; cases and seen outlive the run and are taken by reference.
        steps = steps + Steps{step([&, i] {
                    seClearAllSelections(1);
                    // The first case starts with an empty list, gets two holes and deletes them
                    // again; the second case finds the list empty and makes them anew. From there
                    // on the holes stay for the remaining cases.
                    if (!boreholeList) {
                        addHole("one", 0, {10, 0, -10});
                        addHole("two", 50, {8, -2});
                    }
                    cases[i].select();
                })} +
                settle() + Steps{step([&, i] { seen[i] = enabledItems(); })};
    }
    ASSERT_TRUE(run(steps));
    // Compared in one go after the run, so one wrong case doesn't hide the others, and the failure
    // names its case.
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(seen[i], cases[i].enabled) << cases[i].what;
}

// The second click looks for the item under its new text, so it can succeed only if the first one
// changed it.
TEST_F(BoreholesPopup, LockTwiceFlipsTheByteAndTheItemText) {
    std::string first, second;
    int lockedAfterFirst = -1;
    const Steps steps = Steps{step([] {
                            gsSwitchModule(MODULE_BOREHOLE);
                            addHole("one", 0, {10, 0});
                        })} +
                        settle() + menu({"Boreholes", "Lock Boreholes"}) + Steps{step([&] {
                            first = itemText(2);
                            // Caught between the two clicks, since the second one turns the lock
                            // off again.
                            lockedAfterFirst = boreholesLocked;
                        })} +
                        menu({"Boreholes", "Unlock Boreholes"}) + Steps{step([&] { second = itemText(2); })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(lockedAfterFirst, 1);
    EXPECT_EQ(first, "&Unlock Boreholes");
    EXPECT_EQ(boreholesLocked, 0);
    EXPECT_EQ(second, "&Lock Boreholes");
}

// One region is selected beforehand, and exactly one must be left. That catches a command that
// adds regions as well as one that clears the selection.
TEST_F(BoreholesPopup, AutoSelectWithTheWholeHoleToolDoesNothing) {
    int regions = -1;
    const Steps steps = Steps{step([] {
                            gsSwitchModule(MODULE_BOREHOLE);
                            addHole("one", 0, {10, 0, -10});
                            addHole("two", 50, {8, -2, -9});
                            // Set directly instead of through the tool palette; 12 is the
                            // whole-hole tool the test is about.
                            currentTool = 12;
                            seAppendToSelection(&seSelectedBhRegions, boreholeList->contacts);
                        })} +
                        settle() + menu({"Boreholes", "Auto Select"}) +
                        Steps{step([&] { regions = seCountSelection(&seSelectedBhRegions); })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(regions, 1);
}

// A hole made and edited in the editor is drawn when it closes with OK.
TEST_F(BoreholesPopup, EditorHoleIsDrawnAfterOk) {
    int before = -1, after = -1;
    const Steps steps =
        Steps{step([] {
            gsSwitchModule(MODULE_BOREHOLE);
            std::uint8_t created = 0;
            mlGetMaterialById(1, &created)->color = 12;
            // The count takes only pixels of exactly colour 12, so the pattern is fixed along with
            // the colour and not left as the material happens to have it.
            mlGetMaterialById(1, &created)->pattern = 0;
        })} +
        settle() + Steps{step([&] { before = pixelsOfColor(12); })} + menu({"Boreholes", "Borehole Editor..."}) +
        Steps{whenShown(182, [] { clickItem(182, 3); }), whenShown(182, [] { clickItem(182, 1); }),
              [] { return !tkIsWindowShown(182); }} +
        settle() + Steps{step([&] { after = pixelsOfColor(12); })};
    ASSERT_TRUE(run(steps));
    // The module holds no hole yet, so the marker colour must be absent; the pixels found
    // afterwards then belong to the new hole.
    EXPECT_EQ(before, 0);
    EXPECT_GT(after, 50) << "the new hole's upper interval in material 1's colour";
}

}  // namespace
}  // namespace boreholes_popup_test
