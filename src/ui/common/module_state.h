// The shell's state that every subsystem's interface reads, the module and
// the tool the user is in, and the shell's commands they call. The shell
// owns them: it fills gsShellCalls when it connects (gsConnectShell), and
// a call made before that fails loudly.
#pragma once

#include <cstdint>
#include <string>

#include "data/common/module_codes.h"

extern int currentModule;
extern int currentMenuIndex;
extern int currentTool;
extern int toolButtonCount;
extern int toolCursor;
// orthoMode, orthoSlice and orthoDirection belong to the grid display
// options (data/grid/grid_display_options.h).
extern std::int32_t lastOrthoSlice;

// Whether a menu command of the current module can be carried out in this
// build: commands whose subsystem has not arrived stay greyed.
bool gsCommandBuilt(int menuIndex, int menu, int item);
// Draws the graphics window (0) again at once.
void gsRedrawGraphicsWindow(int window);
// Makes the tool current, as a press of its palette button does.
void gsSelectTool(int tool);
// Makes a tool of the current module current and shows it on the palette
// (the old tool's button raised, the new one's pressed), keeping every
// selection: for commands that select objects themselves and then hand
// them to the tool.
void gsMakeToolCurrent(int tool);
// A press of a palette button: its tool, or the command it stands for.
int gsHandleToolPaletteButton(int control);
// Writes the grid elevation edits that wait for a command that needs them.
void gsStorePendingElevationEdits();

struct GsShellCalls {
    bool (*commandBuilt)(int menuIndex, int menu, int item) = nullptr;
    void (*redrawGraphicsWindow)(int window) = nullptr;
    void (*selectTool)(int tool) = nullptr;
    void (*makeToolCurrent)(int tool) = nullptr;
    int (*handleToolPaletteButton)(int control) = nullptr;
    void (*storePendingElevationEdits)() = nullptr;
    // Writes every setting to the file (gsSaveDefaults); false, with the
    // reason in message, when it could not be written.
    bool (*saveDefaults)(const char* fileName, std::string* message) = nullptr;
};
extern GsShellCalls gsShellCalls;
