/*
 * Holds the state the shell shares with the subsystems and forwards their commands through the
 * function pointers in gsShellCalls. The table starts out empty; each wrapper tests its own entry,
 * then passes its arguments on unchanged and returns any result. An entry still empty ends the
 * program with the name of the call on stderr, so the shell must fill the table before a subsystem
 * uses a wrapper.
 */
#include "ui/common/module_state.h"

#include <cstdio>
#include <cstdlib>

int currentModule = 0;
int currentMenuIndex = 0;
int currentTool = 0;
int toolButtonCount = 0;
int toolCursor = 0;
std::int32_t lastOrthoSlice = 1;

GsShellCalls gsShellCalls;

namespace {

// A subsystem's interface called the shell before the shell connected:
// a fault of the program's start, not of the user's data.
[[noreturn]] void gsiShellNotConnected(const char* call) {
    // abort does not return, so a wrapper can use its pointer right after the test without an else
    // branch.
    std::fprintf(stderr, "zuv: %s was called before the shell was connected\n", call);
    std::abort();
}

}  // namespace

bool gsCommandBuilt(int menuIndex, int menu, int item) {
    if (!gsShellCalls.commandBuilt) gsiShellNotConnected("gsCommandBuilt");
    return gsShellCalls.commandBuilt(menuIndex, menu, item);
}

void gsRedrawGraphicsWindow(int window) {
    if (!gsShellCalls.redrawGraphicsWindow) gsiShellNotConnected("gsRedrawGraphicsWindow");
    gsShellCalls.redrawGraphicsWindow(window);
}

void gsSelectTool(int tool) {
    if (!gsShellCalls.selectTool) gsiShellNotConnected("gsSelectTool");
    gsShellCalls.selectTool(tool);
}

void gsMakeToolCurrent(int tool) {
    if (!gsShellCalls.makeToolCurrent) gsiShellNotConnected("gsMakeToolCurrent");
    gsShellCalls.makeToolCurrent(tool);
}

int gsHandleToolPaletteButton(int control) {
    if (!gsShellCalls.handleToolPaletteButton) gsiShellNotConnected("gsHandleToolPaletteButton");
    return gsShellCalls.handleToolPaletteButton(control);
}

void gsStorePendingElevationEdits() {
    if (!gsShellCalls.storePendingElevationEdits) gsiShellNotConnected("gsStorePendingElevationEdits");
    gsShellCalls.storePendingElevationEdits();
}
