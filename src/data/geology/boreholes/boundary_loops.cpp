/*
 * Clears workMark along the whole triangle chain, takes the first open edge from
 * gmFindBoundaryTriangle, then scans the chain for unmarked triangles with an open edge and traces
 * a loop from each. traceLoop marks the triangles it passes, which is what keeps the scan from
 * starting there again. The marks therefore have to be cleared before the first trace.
 */
#include "data/geology/boreholes/boundary_loops.h"

#include "data/tin/tinlocate.h"
#include "data/tin/tin.h"

namespace {

// One loop from the open edge (triangle, edge), walked backwards edge by
// edge; a broken fan or a walk longer than the edges there are ends it.
void traceLoop(TinTriangle* start, int edge, long maxSteps, std::vector<TinVertex*>* loop) {
    TinTriangle* t = start;
    int e = edge;
    t->workMark = 1;
    loop->push_back(t->corners[e]);
    for (long step = 0; step < maxSteps; ++step) {
        if (!gmGetPreviousBoundaryEdge(&t, &e)) break;
        if (t == start && e == edge) break;
        t->workMark = 1;
        loop->push_back(t->corners[e]);
    }
    loop->push_back(start->corners[edge]);
}

}  // namespace

bool gmBuildTinBoundaryLoops(int count, TinTriangle* first, int* lastLoop, std::vector<int>* sizes,
                             std::vector<std::vector<TinVertex*>>* loops) {
    sizes->clear();
    loops->clear();
    *lastLoop = -1;
    if (!first || count <= 0) return false;
    long triangles = 0;
    for (TinTriangle* t = first; t; t = t->next) {
        t->workMark = 0;
        ++triangles;
    }
    // A triangle has three edges, so with 2 triangles a walk is cut off after 7 steps even if it
    // never meets its start again.
    const long maxSteps = 3 * triangles + 1;
    TriangleList list{count, first};
    int edge = 0;
    TinTriangle* start = gmFindBoundaryTriangle(&list, &edge);
    if (!start) return false;
    loops->emplace_back();
    traceLoop(start, edge, maxSteps, &loops->back());
    for (TinTriangle* t = first; t; t = t->next) {
        if (t->workMark) continue;
        for (int k = 0; k < 3; ++k) {
            if (trGetAdjacentTriangle(t, k)) continue;
            loops->emplace_back();
            traceLoop(t, k, maxSteps, &loops->back());
            break;
        }
    }
    // The closing repeat of the first vertex is left out: a lone triangle gives 4 entries and size
    // 3.
    for (const auto& loop : *loops) sizes->push_back(static_cast<int>(loop.size()) - 1);
    *lastLoop = static_cast<int>(loops->size()) - 1;
    return loops->size() > 1;
}
