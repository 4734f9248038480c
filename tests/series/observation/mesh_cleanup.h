// The 2D mesh a test built, given back with its data sets.
#pragma once

#include "data/mesh/mesh.h"

namespace obtest {

inline void free2DMesh() {
    noClearNodeElementLinks(&me2DMesh.nodes);
    elFreeElementList(&me2DMesh.elements);
    noFreeNodeList(&me2DMesh.nodes);
    meClear2DMesh();
}

}  // namespace obtest
