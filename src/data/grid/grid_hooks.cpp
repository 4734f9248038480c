/*
 * Holds the one hook table and names each missing entry once on stderr.
 */
#include "data/grid/grid_hooks.h"

#include <cstdio>
#include <set>
#include <string>

GdGridHooks gdGridHooks;

void gdiHookMissing(const char* name) {
    static std::set<std::string> named;
    if (named.insert(name).second) std::fprintf(stderr, "zuv: grids: %s is not available in this build\n", name);
}
