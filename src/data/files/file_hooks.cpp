/*
 * Defines the one shared hook table, whose rows all start null.
 */
#include "data/files/file_hooks.h"

DaFileHooks daFileHooks;
