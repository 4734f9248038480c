// The toolkit's windows behind the foundation's messages, questions, file
// names and progress: once connected, a failure reported anywhere shows in a
// box.
#include "foundation/palette.h"
#include "foundation/program_hooks.h"
#include "foundation/progress.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"

void toolkitConnect() {
    tkiConnectMessageDialogs();
    tkiConnectFileDialogs();
    tkiConnectQuestionDialogs();
    gnWorkHooks.progress = tkiProgress;
    gnWorkHooks.endProgress = tkiEndProgress;
    gnWorkHooks.busyCursor = tkiBusyCursor;
    gnWorkHooks.checkAbort = tkiCheckAbort;
    gnWorkHooks.requestRedraw = tkiRequestRedraw;
    gnPaletteRamp = drGetPaletteColor;
    gnProgramHooks.hasFrame = [] { return tkFrame != nullptr; };
    gnProgramHooks.hasGraphicsWindow = [] { return tkFindWindow(0, 0, 0) != nullptr; };
    gnProgramHooks.exitProgram = tkExitProgram;
}
