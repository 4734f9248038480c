// The program's entry from WinMain. It stands in an object of its own so
// that another program linking the core (the film-loop converter, with its
// own zuvMain) never pulls in this one along with the main loop.
#include "app/shell.h"
#include "toolkit/toolkit.h"

int zuvMain(int argc, char** argv) { return gsRunProgram(argc, argv); }
