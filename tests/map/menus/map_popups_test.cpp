// The map module's popups driven as the user would: the questions asked,
// the Attributes table by tool and coverage type, the greyed items and the
// DXF flow from the file dialog to feature objects, its display options and
// its conversion to a TIN.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "../../files/file_dialog_step.h"
#include "../coverage/map_fixture.h"
#include "../dxf/dxf_fixture.h"
#include "app/shell.h"
#include "data/map/dxf/dxf.h"
#include "ui/map/dxf/dxf_ui.h"
#include "ui/map/menus/map_popups.h"
#include "platform/window/window.h"
#include "render/view/view.h"
#include "data/tin/tin.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"

namespace {

using maptest::MapTest;

// Dialog numbers handed to press. In the kInquiry question button 1 confirms and 2 declines; in
// the kThreeButtons one 1 is Yes, 2 is Cancel and 3 is No.
constexpr int kInquiry = 17;
constexpr int kThreeButtons = 31;
// Both texts are compared whole with the message log, so a change of wording in the program has to
// be repeated here.
const char* const kNoAtts = "No attributes for this coverage type!";
const char* const kNotBuilt = "This command is not available in this version of ZUV.";

// Builds one step of an IdleScript; nothing is clicked until the dialog with that number is up.
// The lambda copies the pointer, not the string, so the string behind text must outlive the
// script. Item 3 is read before the click, because the click may close the dialog.
std::function<bool()> press(int dialog, int button, std::string* text = nullptr) {
    return zuvtest::whenShown(dialog, [=] {
        if (text) *text = zuvtest::text(zuvtest::dialogItem(dialog, 3));
        zuvtest::clickItem(dialog, button);
    });
}

// Fixture for tests that call a menu command directly and let an IdleScript answer the dialogs it
// opens. The commands work on globals (tool, menu index, view, DXF drawing), so SetUp saves those
// it changes and TearDown puts them back, with the base fixture set up first and torn down last.
class MapPopups : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // Saved ahead of the assertion below, since gtest runs TearDown even when SetUp stops on a
        // fatal failure.
        savedTool = currentTool;
        savedIndex = currentMenuIndex;
        currentMenuIndex = 9;
        ASSERT_TRUE(vwAllocViewMatrices());
        vwSetIdentity(vwView.viewMatrix);
        savedView = vwView.planView;
        vwView.planView = 1;
        // The process id keeps test processes running side by side out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("zuv_map_popups_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // Lets a test end with a drawing still loaded without passing it on to the next one.
        dxFreeDXFData();
        currentTool = savedTool;
        currentMenuIndex = savedIndex;
        vwView.planView = savedView;
        vwFreeViewMatrices();
        std::filesystem::remove_all(dir);
        MapTest::TearDown();
    }
    // Wraps the entity pairs (group code, value) into a whole DXF text and returns its path. The
    // stream is a temporary, so the file is flushed and closed before the path is handed to a
    // reader.
    std::string writeDxf(const char* name, const DxfPairs& entities) {
        const std::string path = (dir / name).string();
        std::ofstream(path) << dxfText(dxfEntities(entities));
        return path;
    }
    int savedTool = 0, savedIndex = 0;
    BYTE savedView = 0;
    std::filesystem::path dir;
};

TEST_F(MapPopups, FeatureDeleteAsksOnlyWhenThereAreFeatureObjects) {
    zuvtest::runInToolkit([&] {
        {
            // Nothing to delete: no question at all.
            zuvtest::IdleScript script({press(kInquiry, 1)});
            gsiDoFeatureObjectsMenu(2);
            // An unfinished script is the proof here: its only step waits for the question, which
            // never came up.
            EXPECT_FALSE(script.finished());
        }
        arc(node(0, 0), node(10, 0));
        {
            // Declining must leave the arc in place, which the next block then needs for its own
            // question.
            zuvtest::IdleScript script({press(kInquiry, 2)});
            gsiDoFeatureObjectsMenu(2);
            EXPECT_TRUE(script.finished());
        }
        EXPECT_TRUE(feHasFeatureObjects());
        {
            zuvtest::IdleScript script({press(kInquiry, 1)});
            gsiDoFeatureObjectsMenu(2);
            EXPECT_TRUE(script.finished());
        }
        EXPECT_FALSE(feHasFeatureObjects());
        ASSERT_NE(currentCoverage, nullptr);  // the default coverage again
    });
}

// Each cell of the table: the message, or nothing at all (the refine points
// of a 2D grid coverage and the dialogs of the mesh, local sources/sinks,
// areal, layer and observation coverages open nothing while nothing is
// selected).
TEST_F(MapPopups, AttributesFollowTheToolAndTheCoverageType) {
    const char* const M = kNoAtts;
    const char* const _ = "";
    // One row per tool, its cells indexed by coverage type 0 to 6. For example, tool 66 expects
    // the message for type 1 and silence for type 3.
    struct Row {
        int tool;
        const char* cells[7];
    } const rows[] = {
        {63, {M, _, _, _, M, M, _}}, {64, {M, _, _, _, M, M, _}}, {66, {M, M, M, _, M, M, _}},
        {67, {M, M, _, _, _, _, _}}, {65, {_, _, _, _, _, _, _}}, {69, {_, _, _, _, _, _, _}},
    };
    zuvtest::MessageLog log;
    for (const Row& r : rows)
        for (int type = 0; type < 7; ++type) {
            // Cleared for each cell, because the comparison below wants exactly one message and
            // would also fail on one left from the cell before.
            log.clear();
            currentTool = r.tool;
            currentCoverage->type = type;
            gsiDoFeatureObjectsMenu(1);
            const std::string expected = r.cells[type];
            if (expected.empty())
                EXPECT_TRUE(log.empty()) << "tool " << r.tool << " type " << type;
            else
                EXPECT_EQ(log.texts(), std::vector<std::string>{expected}) << "tool " << r.tool << " type " << type;
        }
    currentCoverage->type = 0;
}

TEST_F(MapPopups, ItemsGreyedAsTheBuildCarriesThemOut) {
    // Items from 0 to last that are absent from built are expected to be greyed: 3, 7, 14 and 18
    // in menu 4, for instance. A command newly carried out must be added to its row.
    const struct {
        int menu;
        std::vector<int> built;
        int last;
    } menus[] = {
        {4, {0, 1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 15, 16, 17, 19, 20, 21}, 21},
        {5, {0, 1, 2, 4, 6, 7, 8, 9}, 9},
        {6, {0, 1, 2, 4, 5, 6, 7, 8}, 8},
        {7, {0, 1, 2, 4, 5}, 5},
    };
    for (const auto& m : menus)
        for (int item = 0; item <= m.last; ++item) {
            const bool built = std::find(m.built.begin(), m.built.end(), item) != m.built.end();
            EXPECT_EQ(gsCommandBuilt(9, m.menu, item), built) << "menu " << m.menu << " item " << item;
        }
    // A greyed command reached anyway says so instead of doing nothing.
    zuvtest::MessageLog log;
    gsiDoDrawingObjectsMenu(5);
    EXPECT_EQ(log.texts(), std::vector<std::string>{kNotBuilt});
}

TEST_F(MapPopups, DrawingAttributesWithNothingSelectedOpensTheToolsDialog) {
    currentTool = 72;
    zuvtest::runInToolkit([&] {
        // With nothing selected the current tool decides which dialog opens; button 2 closes it
        // again so that the command can return.
        zuvtest::IdleScript script({press(213, 2)});
        gsiDoDrawingObjectsMenu(1);
        EXPECT_TRUE(script.finished());
    });
}

TEST_F(MapPopups, DxfImportDeleteAndConversionToFeatureObjects) {
    // One file holds only a point and the other only a line, so the counts after the conversion
    // show which drawing was in memory.
    const std::string first = writeDxf("first.dxf", {{0, "POINT"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "0"}});
    const std::string second =
        writeDxf("second.dxf", {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "5"}, {21, "0"}, {31, "0"}});
    zuvtest::runInToolkit([&] {
        std::string title, proposed;
        {
            zuvtest::IdleScript script({filestest::answerFileDialog(first, &title, &proposed)});
            gsiDoDxfMenu(1);
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(title, "Enter the name of the DXF file:");
        EXPECT_EQ(proposed, "*.dxf");
        // Inside the lambda a failed ASSERT leaves only the lambda; the rest of the test body
        // still runs.
        ASSERT_TRUE(dxDXFDrawingExists());
        {
            // No keeps the drawing and still asks for the file; Cancel there
            // leaves it as it was.
            zuvtest::IdleScript script({press(kThreeButtons, 3), filestest::answerFileDialog("")});
            gsiDoDxfMenu(1);
            EXPECT_TRUE(script.finished());
        }
        EXPECT_TRUE(dxDXFDrawingExists());
        {
            // Cancel on the question ends the command: no file dialog.
            zuvtest::IdleScript script({press(kThreeButtons, 2), filestest::answerFileDialog(second)});
            gsiDoDxfMenu(1);
            // The first step answers the question, but the file dialog step is left over, so the
            // script stays unfinished.
            EXPECT_FALSE(script.finished());
        }
        {
            // Yes, then Cancel in the file dialog: the drawing stays.
            zuvtest::IdleScript script({press(kThreeButtons, 1), filestest::answerFileDialog("")});
            gsiDoDxfMenu(1);
            EXPECT_TRUE(script.finished());
        }
        EXPECT_TRUE(dxDXFDrawingExists());
        {
            // Yes frees the old drawing before the new one is read.
            zuvtest::IdleScript script({press(kThreeButtons, 1), filestest::answerFileDialog(second)});
            gsiDoDxfMenu(1);
            EXPECT_TRUE(script.finished());
        }
        ASSERT_TRUE(dxDXFDrawingExists());
        {
            zuvtest::IdleScript script({press(222, 1)});
            gsiDoDxfMenu(4);
            EXPECT_TRUE(script.finished());
        }
        check();
        // The line from (0,0) to (5,0) in the second file becomes a single arc.
        EXPECT_EQ(cov()->arcs.count, 1);
        EXPECT_EQ(cov()->points.count, 0);  // the first file's point went with its drawing
        {
            zuvtest::IdleScript script({press(kInquiry, 2)});
            gsiDoDxfMenu(2);
            EXPECT_TRUE(script.finished());
        }
        // Holds two things at once: declining keeps the drawing, and the conversion before it did
        // not use the drawing up.
        EXPECT_TRUE(dxDXFDrawingExists());
        {
            std::string text;
            zuvtest::IdleScript script({press(kInquiry, 1, &text)});
            gsiDoDxfMenu(2);
            EXPECT_TRUE(script.finished());
        }
        EXPECT_FALSE(dxDXFDrawingExists());
    });
}

TEST_F(MapPopups, DxfDisplayOptionsAndConversionToATin) {
    // Codes 10, 20 and 30 are x, y and z. The three points (1,2), (4,5) and (7,1) are not on one
    // line, so they can form a triangle.
    const std::string path = writeDxf("points.dxf", {{0, "POINT"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "3"},
                                                     {0, "POINT"}, {8, "0"}, {10, "4"}, {20, "5"}, {30, "6"},
                                                     {0, "POINT"}, {8, "0"}, {10, "7"}, {20, "1"}, {30, "2"}});
    ASSERT_TRUE(dxReadDXFFile(path.c_str()));
    // Guards the direct use of dxfLayers[0] below.
    ASSERT_GE(dxfLayerCount, 1);
    const int tins = tnTinCount;
    zuvtest::runInToolkit([&] {
        // Hiding the layer: OK keeps its flag, Cancel does not.
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(ok ? "OK" : "Cancel");
            // Both passes start from a visible layer. Bit 0 of flags marks it hidden, so one
            // toggle gives 1 after OK and stays 0 after Cancel.
            dxfLayers[0].shown = 1, dxfLayers[0].flags = 0;
            dxfSelectedLayer = 0;
            zuvtest::IdleScript script({zuvtest::whenShown(196, [] { zuvtest::toggleCheck(196, 34); }),
                                        zuvtest::whenShown(196, [ok] { zuvtest::clickItem(196, ok ? 1 : 2); })});
            gsiDoDxfMenu(0);
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(dxfLayers[0].flags & 1, ok ? 1 : 0);
        }
        // Two dialogs in a row: 223 is accepted first, then 49 takes the name, which must be typed
        // before its OK.
        zuvtest::IdleScript script({zuvtest::whenShown(223, [] { zuvtest::clickItem(223, 1); }),
                                    zuvtest::whenShown(49, [] {
                                        SetWindowTextA(zuvtest::dialogItem(49, 3), "from drawing");
                                        zuvtest::clickItem(49, 1);
                                    })});
        gsiDoDxfMenu(5);
        EXPECT_TRUE(script.finished());
    });
    // Compared with the count taken at the start, so TINs that already existed do not matter.
    ASSERT_EQ(tnTinCount, tins + 1);
    ASSERT_NE(tnActiveTin, nullptr);
    EXPECT_STREQ(tnActiveTin->name, "from drawing");
    EXPECT_EQ(tnActiveTin->vertices.count, 3) << "hidden or not, every point";
    // The fixture's own TearDown frees the drawing but not the TINs, so the test removes them
    // itself.
    tnDeleteAllTins();
}

}  // namespace
