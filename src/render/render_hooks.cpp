/*
 * Holds the two hook tables and wraps some of their entries, so that a caller gets a neutral
 * answer or a message on stderr when an entry is empty.
 */
#include "render/render_hooks.h"

#include <cstdio>
#include <set>
#include <string>

RenderHooks rdHooks;
RdObjectHooks rdObjectHooks;

void rdNoteEmptyHook(const char* name) {
    // insert(...).second is true just the first time a name comes in.
    static std::set<std::string> said;
    if (said.insert(name).second) std::fprintf(stderr, "render: %s is not connected\n", name);
}

int rdCheckAbort() { return rdHooks.gnCheckAbort ? rdHooks.gnCheckAbort() : 0; }

void rdRequestRedraw(int window) {
    if (rdHooks.tkRequestRedraw)
        rdHooks.tkRequestRedraw(window);
    else
        rdNoteEmptyHook("tkRequestRedraw");
}

const char* rdViewKindName(int kind) {
    static const char* const names[RD_KIND_COUNT] = {"TINs", "2D grid", "3D grid", "2D mesh", "3D mesh"};
    return kind >= 0 && kind < RD_KIND_COUNT ? names[kind] : "";
}
