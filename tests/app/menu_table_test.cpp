/*
 * Checks the menu bar resources against the dispatch code, along with three neighbours of the
 * shell: palette commands, starting the external editor and resizing the view window. The menu
 * tests load the bars named MainMenu0 to MainMenu9 and compare titles, item positions and handler
 * names with tables written out here, so a change to a menu has to be made in both places. The
 * editor test starts a real child process and collects messages through a presenter it installs
 * and later removes. The resize test works on the global view, and its calls build on one another.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>

#include "app/shell.h"
#include "platform/system/process.h"
#include "foundation/messages.h"
#include "platform/window/window.h"
#include "render/view/view.h"
#include "support/scratch.h"

namespace {

// The handler each popup title names, per module; File is dispatched with
// the quit flag and has its own entry.
const char* expectedHandler(int module, const std::string& title) {
    // These four titles give the same handler in all modules, so they are settled before the
    // module is looked at.
    if (title == "&File") return "gsiDoFileMenu";
    if (title == "&Edit") return "gsiDoEditMenu";
    if (title == "&Display") return "gsiDoDisplayMenu";
    if (title == "&View") return "gsiDoViewMenu";
    // Indexed by module, which must be 0 to 9. The null entries, 2 and 9, have no handler under
    // this title, so a popup of that name there would fail the caller's null check.
    static const char* const data[10] = {"gsiDoTinDataMenu",    "gsiDoBoreholeDataMenu", nullptr,
                                         "gsiDo2DMeshDataMenu", "gsiDo2DGridDataMenu",  "gsiDo2DDataDataMenu",
                                         "gsiDo3DMeshDataMenu", "gsiDo3DGridDataMenu",  "gsiDo3DDataDataMenu", nullptr};
    if (title == "D&ata") return data[module];
    struct Row {
        int module;
        const char* title;
        const char* handler;
    };
    // Title and module must both match, since titles repeat: "&Grids" is gsiDo2DGridGridsMenu in
    // module 4 but gsiDo3DGridGridsMenu in module 7.
    static const Row rows[] = {
        {0, "&Build TIN", "gsiDoBuildTinMenu"},        {0, "&Modify TIN", "gsiDoModifyTinMenu"},
        {1, "&Boreholes", "gsiDoBoreholesMenu"},       {2, "&Solids", "gsiDoSolidsMenu"},
        {3, "&Build Mesh", "gsiDoBuildMeshMenu"},      {3, "&Modify Mesh", "gsiDoModifyMeshMenu"},
        {3, "&SEEP2D", "gsiDoSeep2DMenu"},             {4, "&Grids", "gsiDo2DGridGridsMenu"},
        {5, "&Scatter Points", "gsiDo2DDataScatterMenu"}, {5, "&Interpolation", "gsiDo2DDataInterpolationMenu"},
        {6, "&Meshes", "gsiDo3DMeshMeshesMenu"},       {6, "FEM&WATER", "gsiDoFemwaterMenu"},
        {7, "&Grids", "gsiDo3DGridGridsMenu"},         {7, "&MODFLOW", "gsiDoModflowMenu"},
        {7, "MOD&PATH", "gsiDoModpathMenu"},           {7, "M&T3D/RT3D", "gsiDoMt3dMenu"},
        {8, "&Scatter Points", "gsiDo3DDataScatterMenu"}, {8, "&Interpolation", "gsiDo3DDataInterpolationMenu"},
        {9, "Feature &Objects", "gsiDoFeatureObjectsMenu"}, {9, "D&rawing Objects", "gsiDoDrawingObjectsMenu"},
        {9, "&Images", "gsiDoImagesMenu"},             {9, "D&XF", "gsiDoDxfMenu"},
    };
    for (const Row& r : rows)
        if (r.module == module && title == r.title) return r.handler;
    return nullptr;
}

// Reads an item's text by position, not by command id. The buffer starts zeroed, so a position
// without text gives an empty string, which then fails the comparison.
std::string text(HMENU menu, int pos) {
    char buffer[300] = {};
    GetMenuStringA(menu, static_cast<UINT>(pos), buffer, sizeof buffer, MF_BYPOSITION);
    return buffer;
}

}  // namespace

// Every (module, popup, item) of the ten menu bars reaches the handler its
// popup names, File > Exit is item 17 everywhere, and an index past the
// module's popups reaches nothing.
TEST(MenuTable, EveryPopupOfEveryModuleReachesItsHandler) {
    static const int popupCounts[10] = {7, 6, 5, 8, 6, 7, 7, 9, 7, 8};
    int items = 0;
    for (int module = 0; module < 10; ++module) {
        const std::string name = "MainMenu" + std::to_string(module);
        HMENU bar = LoadMenuA(nullptr, name.c_str());
        ASSERT_NE(bar, nullptr) << name;
        // Has to stop the test on a mismatch: the same count serves below as the first index past
        // the last popup.
        ASSERT_EQ(GetMenuItemCount(bar), popupCounts[module]) << name;
        for (int popup = 0; popup < GetMenuItemCount(bar); ++popup) {
            const std::string title = text(bar, popup);
            const char* expected = expectedHandler(module, title);
            ASSERT_NE(expected, nullptr) << name << " popup " << title;
            // Reset for each popup, so a name left from the one before can't pass for an answer.
            const char* handlerName = nullptr;
            GsPopupHandler handler = gsPopupHandler(module, popup, &handlerName);
            ASSERT_NE(handlerName, nullptr) << name << " " << title;
            EXPECT_STREQ(handlerName, expected) << name << " " << title;
            // Fails in both directions: popup 0 must give a name but no handler pointer, and the
            // other popups must give both.
            EXPECT_EQ(handler == nullptr, popup == 0) << name << " " << title;
            HMENU sub = GetSubMenu(bar, popup);
            ASSERT_NE(sub, nullptr);
            items += GetMenuItemCount(sub);
            if (popup == 0) {
                // With 18 items, position 17 read next is the last one.
                ASSERT_EQ(GetMenuItemCount(sub), 18);
                EXPECT_EQ(text(sub, 17), "E&xit");
                EXPECT_EQ(text(sub, 8), "Save &Defaults");
            }
            if (popup == 2) {
                EXPECT_EQ(GetMenuItemCount(sub), module == 9 ? 17 : 14) << name;
            }
        }
        EXPECT_EQ(gsPopupHandler(module, popupCounts[module], nullptr), nullptr) << name;
        DestroyMenu(bar);
    }
    // The counts above add up to 70 popups, so this asks for about 13 items in each on average and
    // catches menus that loaded nearly empty.
    EXPECT_GT(items, 900);
}

TEST(MenuTable, ItemsAtTheirPositions) {
    struct Case {
        int module, popup, item;
        const char* text;
    };
    // Positions count from 0 and include separators, so inserting either an item or a separator
    // shifts the entries after it.
    const Case cases[] = {
        {0, 1, 10, "Do Not Con&firm Deletions"}, {0, 2, 13, "Manual &Redraw"}, {0, 3, 15, "&View Last"},
        {0, 4, 10, "Par&ticle/Paths..."},        {7, 4, 12, "3D d&ata -> 2D data"}, {7, 6, 27, "Time &Var. Head Package..."},
        {7, 7, 19, "Release Ti&mes..."},         {6, 5, 11, "&Mesh -> 3D Scatter Points"}, {6, 5, 13, "Check &Quality..."},
        {6, 6, 26, "C&anal Simulation Opts..."}, {9, 4, 21, "Map -> M&T3D"}, {9, 2, 16, "&Obs. Plot Options..."},
        {3, 6, 15, "&Renumber"},                 {1, 5, 17, "&Regions -> 3D Mesh..."}, {8, 5, 9, "Scatter Points -> 3D &Mesh Nodes"},
        {5, 5, 10, "Scatter Poi&nts -> Mesh Nodes"}, {2, 4, 5, "&Prism..."},
    };
    for (const Case& c : cases) {
        HMENU bar = LoadMenuA(nullptr, ("MainMenu" + std::to_string(c.module)).c_str());
        HMENU sub = GetSubMenu(bar, c.popup);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(text(sub, c.item), c.text) << c.module << "/" << c.popup << "/" << c.item;
        DestroyMenu(bar);
    }
}

TEST(MenuTable, PaletteCommandButtonsMapToViewDisplayAndEdit) {
    const GsMenuPair expected[12] = {{3, 10}, {3, 11}, {2, 3}, {3, 12}, {3, 13}, {2, 4},
                                     {2, 0},  {1, 8},  {2, 5}, {3, 0},  {3, 1},  {2, 9}};
    // Button b is checked against entry b - 38: button 38 gives {3, 10}, button 44 gives {2, 0}
    // and button 49 the last, {2, 9}. The bounds and the array length must change together.
    for (int b = 38; b <= 49; ++b) {
        EXPECT_EQ(gsPaletteCommand(b).menu, expected[b - 38].menu);
        EXPECT_EQ(gsPaletteCommand(b).item, expected[b - 38].item);
    }
    // The button just below the range has no command, shown by menu -1.
    EXPECT_EQ(gsPaletteCommand(37).menu, -1);
}

TEST(EditFile, EditorArgumentsKeepThePathWhole) {
    const std::string path = "/data/my project; rm -rf ~/x.sup";
    // The editor command is split at spaces, but the path is added as one last argument, so its
    // own spaces and semicolon stay inside argv[2].
    auto argv = gsEditorArguments("code --wait", path);
    ASSERT_EQ(argv.size(), 3u);
    EXPECT_EQ(argv[0], "code");
    EXPECT_EQ(argv[1], "--wait");
    EXPECT_EQ(argv[2], path);
    // A blank command yields no arguments at all, not a list holding just the path.
    EXPECT_TRUE(gsEditorArguments("   ", path).empty());
    // EDITOR is left as found here, so VISUAL has to win whatever it holds. With VISUAL gone
    // EDITOR is used, and with neither set the fallback is xdg-open.
    setenv("VISUAL", "vi", 1);
    EXPECT_EQ(gsDefaultEditor(), "vi");
    unsetenv("VISUAL");
    setenv("EDITOR", "nano", 1);
    EXPECT_EQ(gsDefaultEditor(), "nano");
    unsetenv("EDITOR");
    EXPECT_EQ(gsDefaultEditor(), "xdg-open");
}

namespace {
// Emptied before each case of the test below, so its size is the number of messages from one
// launch.
std::vector<std::string> gMessages;
void recordMessage(int, const char* text) { gMessages.emplace_back(text); }
}  // namespace

TEST(EditFile, TheEditorGetsTheFileAndAFailedStartNamesTheEditor) {
    const zuvtest::ScratchDir scratch;
    const std::filesystem::path& dir = scratch.path();
    // A fake editor that writes down the argument it was given.
    const std::filesystem::path editor = dir / "fake-editor";
    const std::filesystem::path record = dir / "argument";
    {
        std::ofstream out(editor);
        // printf '%s' adds no newline, so the recorded text can be compared with the file name
        // exactly.
        out << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record.string() << "'\n";
    }
    // Sets the execute bit, without which the script could not be started.
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    const std::string file = (dir / "my model; rm.sup").string();
    std::ofstream(file) << "x";
    gnSetMessagePresenter(recordMessage);

    const struct {
        std::string editor;
        bool starts;
        std::string message;  // a part of the one message, when it fails
    } cases[] = {
        {editor.string(), true, ""},
        {"/no/such/editor-program --wait", false, "\"/no/such/editor-program\" cannot be started: no such program"},
        {"no-such-editor-anywhere", false, "\"no-such-editor-anywhere\" cannot be started: no such program"},
        {(dir / "argument-folder").string(), false, "\"" + (dir / "argument-folder").string() + "\" cannot be started"},
    };
    // Gives the last case a path that exists but is a folder, a different failure from a missing
    // program.
    std::filesystem::create_directory(dir / "argument-folder");
    for (const auto& c : cases) {
        gMessages.clear();
        // Removes an earlier record, so what is read back comes from this launch.
        std::filesystem::remove(record);
        EXPECT_EQ(gsLaunchEditor(c.editor, file), c.starts) << c.editor;
        if (c.starts) {
            EXPECT_TRUE(gMessages.empty()) << c.editor << ": " << gMessages.front();
            // The editor ends at once; it is collected, and it got the name whole.
            for (int i = 0; i < 100 && platformChildCount() > 0; ++i) {
                // The launch doesn't wait for the editor, so this polls for up to 100 x 20 ms,
                // about two seconds. The record is read only after the child has been collected,
                // when it is fully written.
                usleep(20000);
                platformReapChildren();
            }
            EXPECT_EQ(platformChildCount(), 0u);
            std::ifstream in(record);
            std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(got, file);
        } else {
            ASSERT_EQ(gMessages.size(), 1u) << c.editor;
            EXPECT_NE(gMessages[0].find(c.message), std::string::npos) << gMessages[0];
            // The message must name the editor's problem, not fall back on either of these texts.
            EXPECT_EQ(gMessages[0].find("File Not Found"), std::string::npos) << gMessages[0];
            EXPECT_EQ(gMessages[0].find("Memory Error"), std::string::npos) << gMessages[0];
        }
    }
    // Later tests must not go on reporting into gMessages.
    gnSetMessagePresenter(nullptr);
}

TEST(Resize, KeepsScaleAndTopLeftAndIgnoresZeroSizes) {
    vwView.viewWindow = {0, 100, 0, 50};
    // Drops any size remembered from earlier, so the first real size below is only taken as the
    // starting point.
    gsForgetViewWindowSize();
    gsResizeViewWindow(0, 0);  // nothing remembered, nothing known
    gsResizeViewWindow(200, 100);
    // From 200 x 100 pixels showing 100 x 50 units, the scale is 0.5 units a pixel. At 400 x 50
    // that makes 200 x 25 units, and with the top held at 50 the bottom rises to 25.
    gsResizeViewWindow(400, 50);
    EXPECT_DOUBLE_EQ(vwView.viewWindow.xMin, 0);
    EXPECT_DOUBLE_EQ(vwView.viewWindow.xMax, 200);
    EXPECT_DOUBLE_EQ(vwView.viewWindow.yMax, 50);
    EXPECT_DOUBLE_EQ(vwView.viewWindow.yMin, 25);
    gsResizeViewWindow(0, 0);  // a minimised window: no division by zero, no change
    EXPECT_DOUBLE_EQ(vwView.viewWindow.xMax, 200);
    // Measured from 400 x 50, as the zero size was not remembered: twice the width takes xMax from
    // 200 to 400.
    gsResizeViewWindow(800, 100);
    EXPECT_DOUBLE_EQ(vwView.viewWindow.xMax, 400);
}
