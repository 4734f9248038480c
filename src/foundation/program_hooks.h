// What code below the toolkit asks of the program around it: whether the
// program's windows are there, and ending the program. The toolkit fills
// gnProgramHooks when it connects (toolkitConnect). Without it (programs
// and tests without a window system) there are no windows, and an end is
// the process's exit with the code.
#pragma once

struct GnProgramHooks {
    bool (*hasFrame)() = nullptr;
    bool (*hasGraphicsWindow)() = nullptr;
    void (*exitProgram)(int code) = nullptr;
};
extern GnProgramHooks gnProgramHooks;

// The frame window exists.
bool gnHasFrame();
// The graphics window (the toolkit's window 0) exists.
bool gnHasGraphicsWindow();
// Ends the program as the toolkit does (a code other than 0 says that the
// end is abnormal); does not return.
[[noreturn]] void gnExitProgram(int code);
