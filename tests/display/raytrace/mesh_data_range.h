// The 2D mesh's active data made to span lo..hi: the range the opacity
// curve and the ray-tracing options are judged by.
#pragma once

#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/mesh/mesh.h"

namespace rttest {

inline void setMeshDataRange(double lo, double hi) {
    fnDeleteAllFunctions(&me2DMesh.nodes.scalarDataSets);
    DataSet* d = fnNewFunction(&me2DMesh.nodes.scalarDataSets);
    DataSetTimeStep* s = fniNewFunctionTimeStep(d);
    s->min = lo;
    s->max = hi;
    d->activeTimeStep = s;
    d->min = lo;
    d->max = hi;
    me2DMesh.nodes.scalarDataSets.active = d;
}

}  // namespace rttest
