// The boundary loops of a triangulation: the outer hull and the rim of
// every hole or separate piece, each as the vertices met walking it.
#pragma once

#include <vector>

struct TinTriangle;
struct TinVertex;

// Walks every loop of open edges of the count triangles chained from
// first. Each loop lists its vertices in walk order and ends with its first
// vertex again; sizes[i] counts the distinct ones. lastLoop is the index of
// the last loop (-1 without triangles). True when there is more than one
// loop. The triangles' workMark is used as scratch.
bool gmBuildTinBoundaryLoops(int count, TinTriangle* first, int* lastLoop, std::vector<int>* sizes,
                             std::vector<std::vector<TinVertex*>>* loops);
