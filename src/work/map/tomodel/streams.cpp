// The stream network of the map: segment numbers in flow order and the
// segments and reaches of the stream package.
#include <new>
#include <string>
#include <vector>

#include "data/map/coverage/coverage.h"
#include "work/map/tomodel/map_to_model.h"
#include "work/map/tomodel/tomodel_internal.h"
#include "data/models/modflow/modflow_values.h"
#include "foundation/messages.h"

using namespace tomodel;

namespace {

constexpr const char* kStreamName = "feiAddMODFLOWFpointStreamAttToCell";

// Only the attribute pointer is tested, not atts.kind, and a null arc simply is no stream.
bool isStream(const FeatureArc* a) { return a && a->atts.stream; }

// Whether the arc waits for another arc at its begin node: it may be
// numbered when no other unnumbered stream arc touches that node, or the
// only one that does leaves it as well (two branches of one node).
bool ready(const FeatureArc* arc) {
    const FeaturePoint* node = arc->beginNode;
    // Without node data there is no list of attached arcs, so there is nothing to wait for.
    if (!node || !node->nodeData) return true;
    int others = 0;
    const FeatureArc* other = nullptr;
    for (const ArcEnd* e = node->nodeData->arcEnds; e; e = e->next) {
        const FeatureArc* a = e->arc;
        // During a numbering run buildFlags is nonzero only for stream arcs without a number yet,
        // so numbered streams and other arcs drop out here.
        if (!a || a == arc || !a->buildFlags) continue;
        if (a == other) continue;  // a closed arc is attached twice
        ++others;
        other = a;
    }
    // Two unnumbered arcs leaving one node each see the other beginning there, so either may go
    // first. With three leaving, each sees two others and none is ready. An unnumbered arc that
    // flows into the node makes this arc wait.
    return others == 0 || (others == 1 && other->beginNode == node);
}

}  // namespace

// One sweep in list order, numbering from `next` and returning how many arcs got a number. The
// flag is cleared at once, so a later arc of the list can become ready in the same sweep: a chain
// listed in flow order takes one sweep, a chain of three listed backwards takes three.
int feiNumberStreamArcsPass(int next) {
    if (!currentCoverage) return 0;
    int numbered = 0;
    for (FeatureArc* a = currentCoverage->arcs.head; a; a = a->next) {
        if (!a->buildFlags || !ready(a)) continue;
        a->atts.stream->segment = next++;
        a->buildFlags = 0;
        ++numbered;
    }
    return numbered;
}

void feNumberStreamArcs() {
    if (!currentCoverage) return;
    // The flag is the work mark of this run. It overwrites any earlier value on every arc, and
    // only arcs with stream attributes get it, which is why the passes may use atts.stream
    // unchecked.
    for (FeatureArc* a = currentCoverage->arcs.head; a; a = a->next) a->buildFlags = isStream(a) ? 1 : 0;
    int next = 1;
    while (const int n = feiNumberStreamArcsPass(next)) next += n;
    // Arcs in a loop, or three leaving one node, never qualify; numbering
    // them after the rest keeps every segment number unique.
    std::string names;
    for (FeatureArc* a = currentCoverage->arcs.head; a; a = a->next) {
        if (!a->buildFlags) continue;
        a->atts.stream->segment = next++;
        a->buildFlags = 0;
        names += (names.empty() ? "" : ", ") + std::to_string(a->id);
    }
    if (!names.empty())
        gnMessage(mkWarning, ("These stream arcs are not in flow order and were numbered last (arc ids): " + names)
                                 .c_str());
}

// The segment numbers must be set before this is called, because they decide what counts as
// upstream. For an arc numbered 5 whose begin node is the end of arcs 2, 3 and 7, the result is 2
// and 3.
std::vector<FeatureArc*> feiGetUpstreamStreamArcs(const FeatureArc* arc) {
    std::vector<FeatureArc*> found;
    if (!isStream(arc) || !arc->beginNode || !arc->beginNode->nodeData) return found;
    const FeaturePoint* node = arc->beginNode;
    for (const ArcEnd* e = node->nodeData->arcEnds; e; e = e->next) {
        FeatureArc* a = e->arc;
        if (!a || a == arc || a->atts.kind != akStream || !a->atts.stream) continue;
        // The strict comparison leaves out arcs of a loop that were numbered later, so a segment
        // refers only to lower numbers.
        if (a->endNode != node || a->atts.stream->segment >= arc->atts.stream->segment) continue;
        // An arc can be attached to the node more than once but must be returned once.
        bool seen = false;
        for (const FeatureArc* f : found) seen = seen || f == a;
        if (!seen) found.push_back(a);
    }
    return found;
}

namespace {

// The arc's segment in every period, each sorted into its period's list.
bool makeSegments(const FpointAtts* atts, const FeatureArc* arc, StreamArcWork* work) {
    const StreamAtts* s = atts->stream;
    std::vector<std::int32_t> upstream;
    for (const FeatureArc* a : feiGetUpstreamStreamArcs(arc)) upstream.push_back(a->atts.stream->segment);
    std::int32_t iupseg = 0;
    // A diversion names its source in iupseg and then has no tributaries; any other segment lists
    // its upstream segments in itrib and keeps iupseg 0. With upstream segment 2, a diversion gets
    // iupseg 2 and an empty itrib.
    if (s->diversion) {
        if (upstream.empty()) {
            gnMessage(mkWarning, gnFormatText("Error: stream arc (stream id=%d) has no upstream segments.  "
                                              "Diversion flag (IUPSEG) will not be set.",
                                              s->segment)
                                     .c_str());
        } else {
            iupseg = upstream.front();
        }
        upstream.clear();
    }
    for (PeriodWindow w = nextWindow(nullptr); w.period; w = nextWindow(&w)) {
        StreamSegment* g = new (std::nothrow) StreamSegment;
        if (!g) {
            gnOutOfMemory(kStreamName);
            return false;
        }
        g->seg = s->segment;
        g->flow = windowValue(s->flowConstant, s->flow, s->flowSeries, w.t0, w.t1);
        g->iupseg = iupseg;
        g->itrib = upstream;
        // `at` points to the link to be changed, so inserting at the head needs no special case.
        // The list stays in ascending segment order.
        StreamSegment** at = &w.period->streamSegments;
        while (*at && (*at)->seg < g->seg) at = &(*at)->next;
        g->next = *at;
        *at = g;
        // The period's list links the segment; this second pointer is stored in period order, so
        // that index n belongs to the nth period.
        work->segments.push_back(g);
    }
    return true;
}

}  // namespace

// Adds one reach for the cell to the arc's segment in each period. The first call makes the
// segments and later calls find them in `work`, so one `work` must serve a single arc, and reaches
// follow the order of the calls.
bool feiAddMODFLOWFpointStreamAttToCell(GridCell* cell, const FpointAtts* atts, double length,
                                        const FeatureArc* arc, StreamArcWork* work) {
    // Nothing to convert counts as success; false is kept for running out of memory.
    if (!cell || !atts || !atts->stream || !arc || !work) return true;
    if (!ensureStream()) return false;
    if (work->segments.empty() && !makeSegments(atts, arc, work)) return false;
    const StreamAtts* s = atts->stream;
    std::size_t n = 0;
    for (PeriodWindow w = nextWindow(nullptr); w.period && n < work->segments.size(); w = nextWindow(&w), ++n) {
        StreamReach r;
        r.cell = cell;
        r.width = s->width;
        r.slope = s->slope;
        r.rough = s->roughness;
        r.stage = windowValue(s->stageConstant, s->stage, s->stageSeries, w.t0, w.t1);
        // The attribute is multiplied by the length passed for this cell: 2.0 over a length of 50
        // gives 100.
        r.cond = s->conductance * length;
        r.sbot = s->bottom;
        r.stop = s->top;
        r.iface = 7;
        try {
            work->segments[n]->reaches.push_back(r);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory(kStreamName);
            return false;
        }
    }
    return true;
}
