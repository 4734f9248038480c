// The Borehole Editor driven as the user drives it: contacts added above
// and below, a typed elevation kept between its neighbours, the last
// contact kept, holes made and deleted, Cancel putting back holes and
// samples, the hole the editor opens on, and the column of bands.
#include <string>
#include <vector>

#include "boreholes_fixture.h"
#include "ui/geology/boreholes/borehole_editor.h"
#include "platform/controls/controls.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

namespace editor_test {
namespace {

using bhtest::told;

// The tests open the editor on holes built by the fixture and act on it in scripted steps: one
// step selects a row or presses a button, and a later one reads the outcome from the live
// boreholeList through zs and mats. The editor changes that list while it is open, so the state in
// between can be checked as well as what OK or Cancel leaves behind. Everything a step records
// goes into locals that are compared once bhBoreholeEditorDialog has returned.
constexpr int kDialog = 182, kSheet = 60;

// OK frames the view on the scene.
using BoreholeEditor = bhtest::ViewedBoreholeTest;

// Follows the contact list from the top down without sorting, so a comparison checks the order of
// the contacts as well as their elevations.
std::vector<double> zs(const Borehole* b) {
    std::vector<double> out;
    for (const BoreholeContact* c = b->contacts; c; c = c->next) out.push_back(c->z);
    return out;
}

// A contact without a material gives 0, which cannot be mistaken for the ids that hole() hands out
// from 1 upwards.
std::vector<int> mats(const Borehole* b) {
    std::vector<int> out;
    for (const BoreholeContact* c = b->contacts; c; c = c->next) out.push_back(c->material ? c->material->id : 0);
    return out;
}

bool isEnabled(int id) { return zuvtest::enabled(zuvtest::dialogItem(kDialog, id)); }

// Rows count from 0 at the top contact, and column 2 holds the elevation. The add and delete
// buttons work from the current row, so this has to come before clicking them.
void onRow(int row) { tkSetSheetCurrentCell(kDialog, kSheet, 2, row); }

HWND sheetOf() { return ssGetSpreadsheetWindow(kDialog, kSheet); }

// Aims at the middle of the cell's rectangle, worked out from the range the sheet shows at that
// moment, and sends both press and release to the sheet. The test uses it to open a cell for
// typing.
void clickCell(int column, int row) {
    HWND sheet = sheetOf();
    RECT r = ssGetCellRect(sheet, ssGetVisibleRange(sheet), column, row);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    zuvtest::injectButton(sheet, x, y, zuvtest::kLeft, true);
    zuvtest::injectButton(sheet, x, y, zuvtest::kLeft, false);
}

// Replaces the whole text of the sheet's cell editor, so a cell must have been clicked first. The
// text is not yet the contact's elevation; the test moves on to another item before reading it.
void typeOver(const std::string& text) {
    SetWindowTextA(ssState(sheetOf())->editor, text.c_str());
}

// Packs the colour as 0xRRGGBB to match a masked canvas pixel. Adding 0.5 rounds to the nearest
// step: 0.5 * 255 = 127.5 becomes 128, where plain truncation would give 127.
std::uint32_t paletteRgb(int entry) {
    double r = 0, g = 0, b = 0;
    drGetPaletteColor(entry, &r, &g, &b);
    return (static_cast<std::uint32_t>(r * 255 + 0.5) << 16) | (static_cast<std::uint32_t>(g * 255 + 0.5) << 8) |
           static_cast<std::uint32_t>(b * 255 + 0.5);
}

TEST_F(BoreholeEditor, ContactsAreAddedKeptInOrderAndTheLastOneStays) {
    // The pointer is read during and after the dialog, so the test relies on the editor changing
    // this hole in place.
    Borehole* a = hole("A", {100, 90});
    std::vector<double> afterAbove, afterBelow, afterTyping;
    std::vector<int> matsAbove, matsBelow;
    double topAfterAbove = 0;
    std::string picture;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            zuvtest::whenShown(kDialog,
                               [&] {
                                   picture = zuvtest::savePng(tkGetWindowHandle(kDialog), "borehole-editor");
                                   onRow(0);
                                   zuvtest::clickItem(kDialog, 6);
                               }),
            zuvtest::whenShown(kDialog,
                               [&] {
                                   afterAbove = zs(a);
                                   matsAbove = mats(a);
                                   topAfterAbove = a->topPoint.z;
                                   // With 110 added on top the hole has three rows, so row 2 is
                                   // the lowest contact, at 90, and the new one goes in below it
                                   // at 80.
                                   onRow(2);
                                   zuvtest::clickItem(kDialog, 7);
                               }),
            zuvtest::whenShown(kDialog,
                               [&] {
                                   afterBelow = zs(a);
                                   matsBelow = mats(a);
                                   // Row 2 is the contact at 90. Click, typing and leaving the
                                   // cell are separate steps, since each needs the one before it
                                   // to have taken effect.
                                   clickCell(2, 2);
                               }),
            zuvtest::whenShown(kDialog, [] { typeOver("500"); }),
            zuvtest::whenShown(kDialog, [] { zuvtest::toggleCheck(kDialog, 71); }),
            zuvtest::whenShown(kDialog,
                               [&] {
                                   afterTyping = zs(a);
                                   // Four contacts and four deletions from the top: three succeed
                                   // and the fourth must be refused.
                                   for (int i = 0; i < 4; ++i) {
                                       onRow(0);
                                       zuvtest::clickItem(kDialog, 8);
                                   }
                                   zuvtest::clickItem(kDialog, 1);
                               }),
        });
        bhBoreholeEditorDialog();
        EXPECT_TRUE(script.finished());
    });
    EXPECT_FALSE(picture.empty());
    EXPECT_EQ(afterAbove, (std::vector<double>{110, 100, 90}));
    EXPECT_EQ(matsAbove, (std::vector<int>{1, 1, 2}));
    EXPECT_DOUBLE_EQ(topAfterAbove, 110);
    EXPECT_EQ(afterBelow, (std::vector<double>{110, 100, 90, 80}));
    EXPECT_EQ(matsBelow.back(), 2);
    EXPECT_EQ(afterTyping, (std::vector<double>{110, 100, 100, 80})) << "the typed 500 is held at the contact above";
    ASSERT_EQ(bhCountContacts(a), 1);
    // With one contact left, the top and the bottom of the hole are the same point.
    EXPECT_DOUBLE_EQ(a->topPoint.z, a->bottomPoint.z);
    bool refused = false;
    // Searches all the messages, so the refusal is found whatever else was shown before it.
    for (const auto& [kind, text] : told()) refused |= text == "There must be at least one contact per borehole.";
    EXPECT_TRUE(refused);
}

TEST_F(BoreholeEditor, NewHoleThenDeletingTheOnlyHoleGreysAllButNewOkCancel) {
    std::vector<double> made;
    std::vector<int> madeMats;
    std::string madeName;
    bool greyed = false, newLive = false, namesListed = false;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 3); }),
            zuvtest::whenShown(kDialog,
                               [&] {
                                   // Keeps the reads below from following a null list if the
                                   // button made no hole.
                                   ASSERT_NE(boreholeList, nullptr);
                                   made = zs(boreholeList);
                                   madeMats = mats(boreholeList);
                                   madeName = boreholeList->name;
                                   namesListed = zuvtest::listRows(kDialog, 40) ==
                                                 std::vector<std::string>{"new hole"};
                                   zuvtest::clickItem(kDialog, 5);
                               }),
            zuvtest::whenShown(kDialog,
                               [&] {
                                   // Set to true only here and then combined with each item, so
                                   // one live item makes it false, and so does a step that never
                                   // runs.
                                   greyed = true;
                                   for (int id : {4, 5, 6, 7, 8, 9, 20, 21, 71, 40, 41, 60}) greyed &= !isEnabled(id);
                                   newLive = isEnabled(3) && isEnabled(1) && isEnabled(2);
                                   // OK must be accepted with no holes left, and the deletion must
                                   // stay.
                                   zuvtest::clickItem(kDialog, 1);
                               }),
        });
        bhBoreholeEditorDialog();
    });
    EXPECT_EQ(made, (std::vector<double>{0, -10}));
    EXPECT_EQ(madeMats, (std::vector<int>{1, 2}));
    EXPECT_EQ(madeName, "new hole");
    EXPECT_TRUE(namesListed);
    EXPECT_TRUE(greyed);
    EXPECT_TRUE(newLive);
    EXPECT_EQ(boreholeList, nullptr);
}

TEST_F(BoreholeEditor, CancelAfterDeletingASampledHolePutsHolesAndSamplesBack) {
    Borehole* a = hole("A", {10, 0});
    samples(a, {{1, 2, 3}, {7, 8, 9}}, {"one", "two"});
    Borehole* b = hole("B", {5, -5}, 3, 4);
    // Hole A has three samples and hole B two, so each data set holds five values, and the unequal
    // lengths make values restored in the wrong place show up.
    samples(b, {{4, 5}, {10, 11}}, {"one", "two"});
    const std::vector<std::int32_t> idsBefore = bhtest::ids();
    std::vector<std::vector<float>> valuesBefore;
    for (DataSet* d : bhtest::dataSets()) valuesBefore.push_back(bhtest::valuesOf(d));
    // No real count is -1, so the check for 1 also proves that the step ran.
    int holesWhileOpen = -1;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 5); }),
            zuvtest::whenShown(kDialog,
                               [&] {
                                   // Confirms that the live list really lost a hole before Cancel;
                                   // otherwise the comparisons below would pass without anything
                                   // having been restored.
                                   holesWhileOpen = bhCountBoreholes(boreholeList);
                                   zuvtest::clickItem(kDialog, 2);
                               }),
        });
        bhBoreholeEditorDialog();
    });
    EXPECT_EQ(holesWhileOpen, 1);
    EXPECT_EQ(bhtest::ids(), idsBefore);
    // Both names are read through the list, because one of the holes was deleted and its old
    // pointer may no longer be valid. The count is asserted first so that next is not null.
    ASSERT_EQ(bhCountBoreholes(boreholeList), 2);
    EXPECT_STREQ(boreholeList->name, "A");
    EXPECT_STREQ(boreholeList->next->name, "B");
    EXPECT_EQ(bhCountAllSamplePoints(boreholeList), 5);
    std::vector<std::vector<float>> valuesAfter;
    for (DataSet* d : bhtest::dataSets()) valuesAfter.push_back(bhtest::valuesOf(d));
    EXPECT_EQ(valuesAfter, valuesBefore);
}

TEST_F(BoreholeEditor, OpensOnTheSelectedRegionsHoleAndEmptiesThatSelection) {
    hole("A", {10, 0});
    Borehole* b = hole("B", {5, -5, -9});
    // The region is given by a contact of the second hole, and not its first contact, so the
    // editor has to find the hole that owns it instead of opening on the head of the list.
    ASSERT_TRUE(seAppendToSelection(&seSelectedBhRegions, b->contacts->next));
    std::string shownName;
    std::int32_t listed = -1;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [&] {
            char text[255] = {};
            tkGetString(kDialog, 20, text, sizeof text);
            shownName = text;
            tkGetSelection(kDialog, 40, &listed);
            zuvtest::clickItem(kDialog, 1);
        })});
        bhBoreholeEditorDialog();
    });
    EXPECT_EQ(shownName, "B");
    // List rows count from 0, so B, the second hole, is row 1.
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(seSelectedBhRegions.first, nullptr);
}

TEST_F(BoreholeEditor, TheColumnShowsOneBandPerIntervalAndNoneForAFlatHole) {
    // Two intervals of 50 each split the column in half, so a quarter and three quarters of the
    // height fall in the middle of the two bands. Each band takes the material of its upper
    // contact.
    Borehole* b = hole("A", {100, 50, 0});
    b->contacts->material->color = 12;
    b->contacts->next->material->color = 13;
    // Two contacts at one elevation leave an interval of no height, which must not produce a band.
    Borehole* flat = hole("flat", {7, 7});
    struct Seen {
        std::uint32_t top, bottom, flatMiddle;
    } seen{};
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [&] {
            int w = 0, h = 0;
            tkGetClientSize(kDialog, 70, &w, &h);
            bhiDrawBoreholeColumn(kDialog, 70, b);
            seen.top = zuvtest::canvasPixel(kDialog, 70, w / 2, h / 4);
            seen.bottom = zuvtest::canvasPixel(kDialog, 70, w / 2, 3 * h / 4);
            // Drawn on the same canvas after the first hole, so this also checks that the earlier
            // bands are cleared away.
            bhiDrawBoreholeColumn(kDialog, 70, flat);
            seen.flatMiddle = zuvtest::canvasPixel(kDialog, 70, w / 2, h / 2);
            zuvtest::clickItem(kDialog, 2);
        })});
        bhBoreholeEditorDialog();
    });
    // The mask drops the top byte, so just the red, green and blue parts are compared.
    EXPECT_EQ(seen.top & 0xFFFFFF, paletteRgb(12));
    EXPECT_EQ(seen.bottom & 0xFFFFFF, paletteRgb(13));
    EXPECT_EQ(seen.flatMiddle & 0xFFFFFF, paletteRgb(3));
}

}  // namespace
}  // namespace editor_test
