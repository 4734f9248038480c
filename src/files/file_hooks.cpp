/*
 * Defines the shared hook table, its rows empty until subsystems connect.
 */
#include "files/file_hooks.h"

DaFileHooks daFileHooks;
