// The DXF Display Options dialog driven as the user would: visibility and
// its flag bit, the greying of kinds and samples, colour modes with Cancel,
// and deleting layers with their entities.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dxf_fixture.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"
#include "ui/map/dxf/dxf_ui.h"

namespace {

// Dialog numbers. The tests below name the items of dialog 196 by number: 1 is OK, 2 Cancel or
// Close, 6 deletes, 7 is the layer list, 9 and 10 are the point and line checks with their samples
// at 21 and 22, 34 toggles the visibility and 36 chooses layer colours.
constexpr int kDialog = 196, kInquiry = 17;

// Layers A, B and C: a point on A; a line on B; a point and a line on C.
DxfPairs threeLayers() {
    return {{0, "SECTION"}, {2, "TABLES"},  {0, "TABLE"},   {2, "LAYER"},   {70, "3"},     {0, "LAYER"},
            {2, "A"},       {70, "0"},      {62, "1"},      {0, "LAYER"},   {2, "B"},      {70, "0"},
            {62, "3"},      {0, "LAYER"},   {2, "C"},       {70, "0"},      {62, "5"},     {0, "ENDTAB"},
            {0, "ENDSEC"},  {0, "SECTION"}, {2, "ENTITIES"}, {0, "POINT"},  {8, "A"},      {10, "1"},
            {20, "1"},      {30, "0"},      {0, "LINE"},    {8, "B"},       {10, "0"},     {20, "0"},
            {30, "0"},      {11, "1"},      {21, "0"},      {31, "0"},      {0, "POINT"},  {8, "C"},
            {10, "2"},      {20, "2"},      {30, "0"},      {0, "LINE"},    {8, "C"},      {10, "5"},
            {20, "5"},      {30, "0"},      {11, "6"},      {21, "6"},      {31, "0"},     {0, "ENDSEC"},
            {0, "EOF"}};
}

// Looks a layer up by name, so the tests need not know the order in which the reader stores
// layers. Gives -1 for a name that is not there, which is how a deleted layer is recognised.
int layerIndex(const char* name) {
    for (int k = 0; k < dxfLayerCount; ++k)
        if (std::strcmp(dxfLayers[k].name, name) == 0) return k;
    return -1;
}

bool enabled(int id) { return IsWindowEnabled(zuvtest::dialogItem(kDialog, id)); }

// Asks the list box for the row's rectangle and clicks its middle, so the row's height and place
// need not be known.
void clickRow(int k) {
    HWND box = zuvtest::dialogItem(kDialog, 7);
    RECT r{};
    SendMessageA(box, LB_GETITEMRECT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&r));
    zuvtest::clickAt(kDialog, 7, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

class DxfLayers : public DxfTest {
protected:
    void SetUp() override {
        // Must come first: it makes the directory that read() writes into and clears the records
        // of an earlier test.
        DxfTest::SetUp();
        // The selection is a global that outlives a test, so it is set to 0 here and again in
        // TearDown.
        dxfSelectedLayer = 0;
        ASSERT_TRUE(read(threeLayers()));
        // The inquiries need their dialogs.
        gnSetMessagePresenter(nullptr);
    }
    void TearDown() override {
        dxfSelectedLayer = 0;
        DxfTest::TearDown();
    }
    // Runs the dialog under the script; its answer.
    static bool run(std::vector<std::function<bool()>> steps) {
        // Steps that never ran because the dialog closed early would otherwise go unnoticed, hence
        // the check that the script finished. The result is what dxDisplayOptionsDialog returned,
        // true when it reports a change.
        bool changed = false;
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(std::move(steps));
            changed = dxDisplayOptionsDialog();
            EXPECT_TRUE(script.finished());
        });
        return changed;
    }
};

TEST_F(DxfLayers, HidingALayerSetsItsFlagOnOkOnlyAndCancelKeepsItHidden) {
    const int c = layerIndex("C");
    ASSERT_GE(c, 0);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // Puts every layer back to shown with no flags, because the Cancel pass leaves C hidden
        // and the OK pass must start from the same state.
        for (int k = 0; k < dxfLayerCount; ++k) dxfLayers[k].shown = 1, dxfLayers[k].flags = 0;
        dxfSelectedLayer = c;
        std::vector<std::string> rows;
        const bool changed = run({zuvtest::whenShown(kDialog, [&] {
            if (ok) zuvtest::savePng(tkGetWindowHandle(kDialog), "dxf_display_options_dialog");
            zuvtest::toggleCheck(kDialog, 34);
        }),
                                  zuvtest::whenShown(kDialog, [&] {
            // The rows are read in a second step, after the toggle, while the dialog and its list
            // still exist.
            rows = zuvtest::listRows(kDialog, 7);
            zuvtest::clickItem(kDialog, ok ? 1 : 2);
        })});
        EXPECT_EQ(changed, ok);
        // Visibility changes in both passes; what tells OK from Cancel is bit 1 of the flags.
        EXPECT_EQ(dxfLayers[c].shown, 0);
        EXPECT_EQ(dxfLayers[c].flags & 1, ok ? 1 : 0);
        ASSERT_EQ(static_cast<int>(rows.size()), dxfLayerCount);
        // A hidden layer's row begins with blanks where a shown one has "v".
        EXPECT_EQ(rows[static_cast<std::size_t>(c)], "   C");
        EXPECT_EQ(rows[static_cast<std::size_t>(layerIndex("A"))], "v  A");
    }
}

TEST_F(DxfLayers, KindsWithoutEntitiesAreGreyedAndSamplesLiveOnlyUnderLayerColors) {
    const int a = layerIndex("A");
    EXPECT_EQ(dxfLayers[a].colorMode, dxcOriginalColors);
    // A copy, not a reference, because the dialog changes the style in place and the old value is
    // needed afterwards.
    const DisplayStyle before = dxfLayers[a].styles[dxsPoints];
    dxfSelectedLayer = a;
    struct Seen {
        bool pointCheck, pointSample, lineCheck, lineSample;
    } opened{}, layerColors{};
    // Takes the enabled state of all four items at once. It has to run inside a step, while the
    // windows are there.
    const auto look = [](Seen* s) { *s = {enabled(9), enabled(21), enabled(10), enabled(22)}; };
    const bool changed = run({zuvtest::whenShown(kDialog, [&] {
        look(&opened);
        zuvtest::chooseRadio(kDialog, 36, 37, 36);
    }),
                              zuvtest::whenShown(kDialog, [&] {
        look(&layerColors);
        zuvtest::toggleCheck(kDialog, 9);  // points of A not drawn
        zuvtest::clickItem(kDialog, 2);
    })});
    EXPECT_FALSE(changed);
    EXPECT_TRUE(opened.pointCheck);
    EXPECT_FALSE(opened.pointSample);  // original colours: samples greyed
    EXPECT_FALSE(opened.lineCheck);    // no line on A
    EXPECT_FALSE(opened.lineSample);
    EXPECT_TRUE(layerColors.pointSample);
    // Layer colours alone do not free a sample: A has no line, so its line sample stays grey.
    EXPECT_FALSE(layerColors.lineSample);
    // Cancel put the mode and the style back.
    EXPECT_EQ(dxfLayers[a].colorMode, dxcOriginalColors);
    EXPECT_EQ(dxfLayers[a].styles[dxsPoints].display, before.display);

    // The same with OK keeps them.
    run({zuvtest::whenShown(kDialog, [] {
        zuvtest::chooseRadio(kDialog, 36, 37, 36);
        zuvtest::toggleCheck(kDialog, 9);
        zuvtest::clickItem(kDialog, 1);
    })});
    EXPECT_EQ(dxfLayers[a].colorMode, dxcLayerColors);
    // The second run starts from the state Cancel restored, so one toggle is enough to make the
    // display value differ.
    EXPECT_NE(dxfLayers[a].styles[dxsPoints].display, before.display);
}

TEST_F(DxfLayers, DeletingALayerFreesItsEntitiesAndRenumbersTheRest) {
    const int b = layerIndex("B");
    const int before = dxfLayerCount;
    // Taken before the delete. C stands after B, so removing B must lower C's index by one.
    const int cBefore = layerIndex("C");
    dxfSelectedLayer = 0;
    const bool changed = run({zuvtest::whenShown(kDialog,
                                                 [&] {
                                                     // The selection starts at row 0, so B must be
                                                     // clicked before the delete button acts on it.
                                                     clickRow(b);
                                                     zuvtest::clickItem(kDialog, 6);
                                                 }),
                              zuvtest::whenShown(kInquiry, [] { zuvtest::clickItem(kInquiry, 1); }),
                              zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 2); })});
    EXPECT_TRUE(changed);  // a confirmed delete counts even after Close
    EXPECT_EQ(dxfLayerCount, before - 1);
    EXPECT_EQ(layerIndex("B"), -1);
    EXPECT_EQ(layerIndex("C"), cBefore - 1);
    // B's line is gone; C's line and point now name C's new index.
    ASSERT_EQ(dxfCount(dxfDrawing->lines), 1);
    // Entities refer to their layer by index, so those of the later layers have to be renumbered
    // or C's line would name the wrong layer.
    EXPECT_EQ(dxfDrawing->lines->layer, layerIndex("C"));
    // The two points left are told apart by x: A's lies at 1 and C's at 2.
    for (const DxfPoint* p = dxfDrawing->points; p; p = p->next)
        EXPECT_STREQ(dxfLayers[p->layer].name, p->x == 1 ? "A" : "C");
}

TEST_F(DxfLayers, DeletingTheLastRowMovesTheSelectionUp) {
    dxfSelectedLayer = dxfLayerCount - 1;
    const int count = dxfLayerCount;
    std::vector<std::string> rows;
    run({zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 6); }),
         zuvtest::whenShown(kInquiry, [] { zuvtest::clickItem(kInquiry, 1); }),
         zuvtest::whenShown(kDialog, [&] {
             rows = zuvtest::listRows(kDialog, 7);
             zuvtest::clickItem(kDialog, 1);
         })});
    EXPECT_EQ(dxfLayerCount, count - 1);
    // With count layers the deleted row was count - 1, which no longer exists; the last valid
    // index is now count - 2.
    EXPECT_EQ(dxfSelectedLayer, count - 2);
    EXPECT_EQ(static_cast<int>(rows.size()), count - 1);
}

TEST_F(DxfLayers, DeletingTheOnlyLayerAsksBeforeErasingTheDrawing) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        dxFreeDXFData();
        // There is no LAYER table in this file, so the one layer comes from the name on the line
        // itself.
        ASSERT_TRUE(read(dxfEntities({{0, "LINE"}, {8, "ONLY"}, {10, "0"}, {11, "1"}})));
        ASSERT_EQ(dxfLayerCount, 1);
        // Two inquiries follow each other: the first confirms deleting the layer, and the second
        // asks about erasing the drawing. Only the answer to the second differs between the
        // passes.
        std::vector<std::function<bool()>> steps = {
            zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 6); }),
            zuvtest::whenShown(kInquiry, [] { zuvtest::clickItem(kInquiry, 1); }),
            zuvtest::whenShown(kInquiry, [yes] { zuvtest::clickItem(kInquiry, yes ? 1 : 2); })};
        // After No the dialog is still open, so the script needs one more step to close it; after
        // Yes it has nothing left to show and closes by itself.
        if (!yes) steps.push_back(zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 2); }));
        // True in both passes, even where No kept the drawing and its layer.
        EXPECT_TRUE(run(steps));
        EXPECT_EQ(dxDXFDrawingExists(), !yes);
        EXPECT_EQ(dxfLayerCount, yes ? 0 : 1);
    }
    // With no layers the dialog does not open.
    EXPECT_FALSE(dxDisplayOptionsDialog());
}

}  // namespace
