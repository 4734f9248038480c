// The application shell: the program's main function and its event loop,
// the command line, module switching and the tool palette, menu dispatch
// and the enabling of menu items and palette buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/grid/grid_display_options.h"
#include "data/common/module_codes.h"
#include "data/files/temp_directory.h"
#include "ui/common/module_state.h"
#include "platform/types.h"

// ---- Command line ------------------------------------------------------------------------

// The marker of an option text that the command line did not set.
inline constexpr const char* kNotDefined = daOptionNotDefined;

// tmpDirOption (-tmp) lives with the temporary directory that reads it
// (data/files/temp_directory.h).
extern std::string rootDirOption;    // -r
extern std::string iniPrefixOption;  // -ini
extern int defaultModuleOption;      // -dm: a module code 3..12, 0 when absent
extern std::vector<std::string> startupFiles;  // -f
// The directory of the model programs, with a trailing separator.
extern std::string workingDir;

// Sets the option texts back to the marker and empties the rest.
void gsResetCommandLineOptions();
// Reads the options. True when the program may go on; false after help,
// about or a usage error was printed, with the exit status in *exitCode
// (0 after -help and -about, 2 after a usage error).
bool gsParseCommandLine(int argc, char** argv, int* exitCode);
// 1 -help, 2 -about, 3 -dm, 4 -r, 5 -tmp, 6 -ini, 7 -f, 99 anything else.
int gsGetOptionCode(const char* argument);
// Lower-cases name in place; the module code 3..12, or -1.
int gsModuleCodeFromName(char* name);
void gsPrintUsage();
void gsPrintAbout();
void gsPrintContact();
// Opens the -f files on the first pass of the loop and frees the list.
void gsOpenStartupFiles();
void gsAboutBox();

// ---- Modules and tools -------------------------------------------------------------------



// One tool of a module's palette: its code, its picture and its help text.
struct GsTool {
    int code;
    int bitmap;
    const char* help;
};
// The tools of a module in button order (module code 3..12); count in *count.
const GsTool* gsModuleTools(int module, int* count);
// The three view tools: Pan 52, Zoom 53, Rotate 54.
const GsTool* gsViewTool(int code);

void gsSwitchModule(int module);
int gsGetToolButton(int tool);
int gsGetButtonTool(int control);
int gsGetDefaultTool();
void gsSetToolHelpTexts();
bool gsSelectionFitsTool(int tool);
void gsApplyDefaultModule();
void gsSelectStartModule();
void gsInitToolPalette();
void gsRepaintToolPaletteState();
void gsResetOrthoControls();

// The palette's command buttons 38..49 as (menu index, item index).
struct GsMenuPair {
    int menu;
    int item;
};
GsMenuPair gsPaletteCommand(int button);

// ---- Menus -------------------------------------------------------------------------------

extern BYTE autoRedraw;

void gsDoMenu(BYTE* quitFlag, int menu, int item);
// gsDoMenu's procedure of each module's menus.
void gsiDo2DMeshMenu(BYTE* quitFlag, int menu, int item);
void gsiDo3DMeshMenu(BYTE* quitFlag, int menu, int item);
void gsiDo3DGridMenu(BYTE* quitFlag, int menu, int item);
// The handlers of the Build TIN, Build Mesh and Modify Mesh popups.
void gsiDoBuildTinMenu(int item);
void gsiDoBuildMeshMenu(int item);
void gsiDoModifyMeshMenu(int item);

// A popup handler takes the item index.
using GsPopupHandler = void (*)(int item);
// The handler of popup `menu` in the module whose menu index is menuIndex
// (0..9), and its name; null when the module has no such popup. File (0)
// has its own handler with the quit flag and answers null here.
GsPopupHandler gsPopupHandler(int menuIndex, int menu, const char** name);

void gsiDoFileMenu(int item, BYTE* quitFlag);
// File > Print: the main graphics window, shaded or as a wireframe by the
// print picture choice.
void gsPrintGraphicsWindow();
void gsiDoEditMenu(int item);
void gsiDoDisplayMenu(int item);
void gsiDoViewMenu(int item);

// The Scatter Points and Interpolation popups of the scatter modules.
void gsiDo2DDataScatterMenu(int item);
void gsiDo2DDataInterpolationMenu(int item);
void gsiDo3DDataScatterMenu(int item);
void gsiDo3DDataInterpolationMenu(int item);

void gsUpdateEditMenus(BYTE confirm);
void gsUpdateViewMenus(BYTE automatic);

// ---- Main loop ---------------------------------------------------------------------------

void gsFreeAllData();
// The refresh of stale elevation data sets that the main loop runs on each
// pass, the File, Display, mesh and grid menus before their commands and
// the Delete command after its work: every TIN's stale elevation data set,
// and, while the program-wide elevation-rebuild flag is raised, those of
// the meshes and grids; the flag is cleared.
void maRefreshStaleElevationFunctions();
// The resize rule of the graphics window: keeps the left and top edges of
// the view window and its scale. A zero remembered size leaves it alone.
void gsResizeViewWindow(int newWidth, int newHeight);
// The next resize only records the window's size: a run starts knowing none.
void gsForgetViewWindowSize();
// Starts the program, runs its event loop until it ends and shuts it down.
int gsRunProgram(int argc, char** argv);

// The editor started by File > Edit File: $VISUAL, else $EDITOR, else
// xdg-open, until the user names another in the dialog.
std::string gsDefaultEditor();
// The argument vector of the editor for a file: the words of the editor
// name, then the path as one argument.
std::vector<std::string> gsEditorArguments(const std::string& editor, const std::string& path);
// Starts the editor on the file; a start that fails is told to the user,
// naming the editor program. True when the editor runs.
bool gsLaunchEditor(const std::string& editor, const std::string& path);

// The shell's own commands behind the calls of ui/common/module_state.h;
// gsConnectShell puts them there, and connects the records' upkeep
// (zuvConnectUpkeep, app/wiring.h).
bool gsiCommandBuilt(int menuIndex, int menu, int item);
void gsiRedrawGraphicsWindow(int window);
void gsiSelectTool(int tool);
// gsSelectTool without its clearing of the selections.
void gsiMakeToolCurrent(int tool);
int gsiHandleToolPaletteButton(int control);
void gsConnectShell();
