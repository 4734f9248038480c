/*
 * Sets the reaches, tributaries and diversion of one period's stream segments, found by number.
 * mfSetStreamReach has to come first: it creates what is absent, while the other setters return
 * false when the segment, or the reach for the geometry, does not exist.
 */
#include <new>

#include "data/grid/grid.h"
#include "data/models/modflow/bc/bc_lists.h"
#include "data/models/modflow/stress_periods.h"

namespace {

StreamSegment* findSegment(StressPeriod* period, int seg) {
    for (StreamSegment* s = period ? period->streamSegments : nullptr; s; s = s->next)
        if (s->seg == seg) return s;
    return nullptr;
}

}  // namespace

bool mfSetStreamReach(StressPeriod* period, int i, int j, int k, double flow, double stage, double cond,
                      double sbot, double stop, int seg, int reach, int ifaceCode) {
    GridCell* cell = gdGet3DGridCell(i, j, k);
    if (!period || !cell || reach < 1) return false;
    StreamSegment* s = findSegment(period, seg);
    if (!s) {
        // The segment is added to every period, but the values below go into this period alone.
        if (!mfiAddStreamCell(cell, seg)) return false;
        s = findSegment(period, seg);
        if (!s) return false;
    }
    s->flow = flow;
    const std::size_t r = static_cast<std::size_t>(reach);
    try {
        // Grows but never shrinks. Setting reach 3 on a one-reach segment makes three entries and
        // fills index 2, leaving index 1 for a later call.
        if (s->reaches.size() < r) s->reaches.resize(r);
    } catch (const std::bad_alloc&) {
        return false;
    }
    StreamReach& to = s->reaches[r - 1];
    to.cell = cell;
    to.stage = stage;
    to.cond = cond;
    to.sbot = sbot;
    to.stop = stop;
    // Clears any earlier geometry, so mfSetStreamReachGeometry must run after this call.
    to.width = to.slope = to.rough = 0.0;
    to.iface = ifaceCode;
    return true;
}

bool mfSetStreamReachGeometry(StressPeriod* period, double width, double slope, double rough, int seg, int reach) {
    StreamSegment* s = findSegment(period, seg);
    if (!s || reach < 1 || static_cast<std::size_t>(reach) > s->reaches.size()) return false;
    StreamReach& to = s->reaches[static_cast<std::size_t>(reach) - 1];
    to.width = width;
    to.slope = slope;
    to.rough = rough;
    return true;
}

bool mfSetStreamTributaries(StressPeriod* period, const std::int32_t* itrib, int ntrib, int index) {
    // The index counts from 0 and segment numbers from 1, so index 0 addresses segment 1.
    StreamSegment* s = findSegment(period, index + 1);
    if (!s || ntrib < 0 || (ntrib > 0 && !itrib)) return false;
    try {
        // Replaces the former list; ntrib = 0 empties it.
        s->itrib.assign(itrib, itrib + ntrib);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool mfSetStreamDiversion(StressPeriod* period, int iupseg, int index) {
    StreamSegment* s = findSegment(period, index + 1);
    if (!s) return false;
    s->iupseg = iupseg;
    return true;
}
