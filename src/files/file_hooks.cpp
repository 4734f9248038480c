#include "files/file_hooks.h"

DaFileHooks daFileHooks;

bool daMapHooksReady() {
    return daFileHooks.feBuildPolygonFromArcs != nullptr;
}
