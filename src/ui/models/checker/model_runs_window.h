// The Run commands of the model menus: the super file chooser (dialog 212),
// the start of the model program, and the Model Runs window (283) that
// lists the runs, shows the end of each run's output, cancels a run and
// reads a finished run's results. The window is modeless: the shell waits
// on it while it is shown, and a run goes on when it is closed.
#pragma once

#include <string>

enum : int {
    gnSuperFileChooser = 212,
    gnChooserFrame = 5,
    gnChooserBrowse = 6,
    gnChooserFileLabel = 7,
    gnChooserFile = 8,
    gnChooserProgramButton = 9,
    gnChooserProgramLabel = 10,
    gnChooserProgram = 11,
    gnChooserDefaultProgram = 12,

    gnModelRunsWindow = 283,
    gnRunsClose = 2,
    gnRunsList = 3,
    gnRunsLog = 4,
    gnRunsCancel = 5,
    gnRunsReadResults = 6,
    gnRunsLogPath = 8,
};

// Run MODFLOW (0), MODPATH (1), MT3D or RT3D by the transport model's kind
// (2), FEMWATER (3), SEEP2D (4): the chooser, then the run started and
// shown. Returns when the chooser is closed.
void gnRunModelProgram(int model);

// Shows the window with the run selected (-1: the last).
void gnShowModelRunsWindow(int select = -1);
// One event of the window (the shell's hand-over).
void gnDispatchModelRunsEvent(int code, int shift);
// Reads what the runs did since the last look and shows it; a run that
// ended beeps and opens the window. Called each second while one runs.
void gnRefreshModelRuns();

// The texts of a model (the program numbers of model_runs.h).
std::string gnNoSuperFileText(int program);
// The start failure's text: the reason and the path tried (empty: the
// program's name was looked up in the program folder and on PATH).
std::string gnStartFailureText(int program, unsigned code, const std::string& tried);

// File > Exit while runs are going: asks whether to cancel them; true (the
// program may end) when none runs or they were cancelled, false to keep
// the program open.
bool gnAskExitWithRuns();

// Registers the window with the shell's wait list.
void gnConnectModelRuns();
