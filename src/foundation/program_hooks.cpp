/*
 * Each call goes to its hook if one is set, otherwise to a fallback.
 */
#include "foundation/program_hooks.h"

#include <cstdlib>

GnProgramHooks gnProgramHooks;

bool gnHasFrame() { return gnProgramHooks.hasFrame && gnProgramHooks.hasFrame(); }

bool gnHasGraphicsWindow() { return gnProgramHooks.hasGraphicsWindow && gnProgramHooks.hasGraphicsWindow(); }

void gnExitProgram(int code) {
    if (gnProgramHooks.exitProgram) gnProgramHooks.exitProgram(code);
    // Also reached when the hook returns, which keeps the [[noreturn]] promise.
    std::exit(code);
}
