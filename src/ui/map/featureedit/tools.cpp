// The point, vertex and arc tools of the map module: a free-standing point
// at the press, a vertex inserted on the arc under the press, and the arc
// built from the points the user gave, after the checks that keep the arc
// network sound.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "foundation/geom2d.h"
#include "data/map/coverage/point_arrays.h"
#include "ui/map/featuredisplay/feature_display.h"
#include "data/map/featureedit/featureedit.h"
#include "ui/map/featureedit/featureedit_tools.h"
#include "ui/common/module_state.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "toolkit/services/messages.h"

// The current tool decides whether nodes and plain points may go or vertices alone; the count is
// passed on as the caller made it.
void feDeleteSelectedFeaturePoints(int count) {
    constexpr int kPointTool = 63;
    constexpr int kNodeSelectTool = 64;
    feiDeleteSelectedFeaturePoints(count, currentTool == kPointTool || currentTool == kNodeSelectTool);
}

namespace {

void screenOf(const FeaturePoint* p, double* sx, double* sy) { vwWorldToScreen(p->x, p->y, p->z, sx, sy); }

// True when the coverage has a point within the coincidence tolerance of
// (x, y, z); the user is told.
bool occupied(double x, double y, double z) {
    // Stays null when the search finds no point, which counts as a free position.
    FeaturePoint* nearest = nullptr;
    feFindClosestFeaturePoint(x, y, z, &nearest);
    if (!nearest || !feFeaturePointsCoincide(nearest->x, nearest->y, nearest->z, x, y, z)) return false;
    gnMessage(mkInformation, "Error: feature point already exists at that location.");
    return true;
}

void refuse(const char* text) { gnMessage(mkStop, text); }

// The vertex cells of the arc as points, in order.
std::vector<const FeaturePoint*> verticesOf(const FeatureArc* a) {
    std::vector<const FeaturePoint*> out;
    for (const ArcVertex* v = a->vertices; v; v = v->next) out.push_back(v->vertex);
    return out;
}

// An arc from the node runs on to the vertex first (or, ending at the node,
// comes from the vertex last): a straight arc between them would lie on it.
bool overlapsFromNode(const FeaturePoint* node, const FeaturePoint* vertex) {
    if (!node->nodeData) return false;
    for (const ArcEnd* e = node->nodeData->arcEnds; e; e = e->next) {
        const std::vector<const FeaturePoint*> v = verticesOf(e->arc);
        // An arc without vertices has no neighbour to compare, and front() or back() on an empty
        // vector is undefined.
        if (v.empty()) continue;
        if (e->arc->beginNode == node && v.front() == vertex) return true;
        if (e->arc->endNode == node && v.back() == vertex) return true;
    }
    return false;
}

// Tests the pair in both directions, as an arc may have been drawn either way. Pairs of an end
// node and a vertex are not seen here; overlapsFromNode covers those.
bool neighbouringVertices(const Coverage* c, const FeaturePoint* a, const FeaturePoint* b) {
    for (const FeatureArc* arc = c->arcs.head; arc; arc = arc->next)
        for (const ArcVertex* v = arc->vertices; v && v->next; v = v->next)
            if ((v->vertex == a && v->next->vertex == b) || (v->vertex == b && v->next->vertex == a)) return true;
    return false;
}

// The point a vertex or plain point stands for once it is an arc's end.
FeaturePoint* asNode(Coverage* c, FeaturePoint* p) {
    // The conversion takes the pointer's address and may replace the point, so callers must go on
    // with the returned pointer and drop the one they passed.
    if (!p->nodeData) feMergeArcsAtNode(p);
    else if (p->kind == 'p') feConvertPointToNode(c, &p);
    return p;
}

}  // namespace

bool feCreatePointAtPoint(double x, double y) {
    Coverage* c = currentCoverage;
    if (!c || !std::isfinite(x) || !std::isfinite(y)) return false;
    const double z = c->elevation;
    if (c->points.head && occupied(x, y, z)) return false;
    FeaturePoint* p = nullptr;
    feNewFeaturePoint(c, &p, 'p');
    p->x = x, p->y = y, p->z = z;
    dpDisplayFeaturePoint(p, 0);
    // Clearing comes before selecting; the other way round the new point would lose its flag. It
    // ends up as the selection, ready for the next command.
    seClearAllSelections(0);
    p->selected = 1;
    return true;
}

void feCreatePointTool(int sx, int sy) {
    int pixel[2] = {sx, sy};
    double world[3] = {0.0, 0.0, 0.0};
    // The snapped position comes back in world. Its z is not used, since the new point takes the
    // coverage's elevation.
    vwSnapScreenPoint(pixel, world);
    feCreatePointAtPoint(world[0], world[1]);
}

// Returns the first arc in list order that is close enough, not the nearest: with a reach of 10
// pixels, an arc 9 pixels away wins over a later one at 2. The segment is written only on success.
FeatureArc* feiPickFeatureArc(double sx, double sy, int pixels, int* segment) {
    const Coverage* c = currentCoverage;
    if (!c) return nullptr;
    for (FeatureArc* a = c->arcs.head; a; a = a->next) {
        if (!a->shown || !a->beginNode || !a->endNode) continue;
        FeaturePoint** p = nullptr;
        int n = 0;
        // The array is allocated by the call and belongs to this function, which frees it before
        // either way out of the loop body. Segment i runs from p[i] to p[i + 1], so four points
        // give segments 0 to 2.
        feGetArcFpoints(a, &p, &n);
        int found = -1;
        for (int i = 0; i + 1 < n && found < 0; ++i) {
            Mpoint3 s0{}, s1{};
            screenOf(p[i], &s0.x, &s0.y);
            screenOf(p[i + 1], &s1.x, &s1.y);
            const double d = gmDistancePointToSegment2D(s0, s1, Mpoint3{sx, sy, 0.0});
            if (std::isfinite(d) && d <= pixels) found = i;
        }
        std::free(p);
        if (found >= 0) {
            if (segment) *segment = found;
            return a;
        }
    }
    return nullptr;
}

FeaturePoint* feCreateVertexAtPoint(double x, double y) {
    Coverage* c = currentCoverage;
    if (!c || !std::isfinite(x) || !std::isfinite(y)) return nullptr;
    const double z = c->elevation;
    if (c->nodes.head && occupied(x, y, z)) return nullptr;
    double sx = 0.0, sy = 0.0;
    // The reach of 10 is in pixels, so the world position goes back to the screen; the same press
    // reaches further in world units when zoomed out.
    vwWorldToScreen(x, y, z, &sx, &sy);
    int segment = 0;
    FeatureArc* arc = feiPickFeatureArc(sx, sy, 10, &segment);
    if (!arc) return nullptr;
    // Erased while the arc still has its old shape; once the vertex is in, the old line could no
    // longer be redrawn to remove it.
    if (feGetArcKindDisplayStyle(arc->atts.kind)->display) dpEraseFeatureArc(arc);
    FeaturePoint* vertex = feInsertVertex(c, arc, segment, x, y, z, 1);
    const DisplayStyle* style = feGetArcKindDisplayStyle(arc->atts.kind);
    dpApplyDisplayStyle(style);
    dpDisplayFeatureArc(arc);
    return vertex;
}

void feCreateVertexTool(int sx, int sy) {
    int pixel[2] = {sx, sy};
    double world[3] = {0.0, 0.0, 0.0};
    vwSnapScreenPoint(pixel, world);
    feCreateVertexAtPoint(world[0], world[1]);
}

// The refusals come first and leave the network as it was, apart from dropStart; only after the
// last one are points converted and the arc built. After a null return with startMade set, the
// caller's start may already be deleted and must not be used.
FeatureArc* feiCreateArcThrough(FeaturePoint* start, FeaturePoint* end, const std::vector<Mpoint3>& between,
                                bool startMade) {
    Coverage* c = currentCoverage;
    if (!c || !start || !end) return nullptr;
    auto dropStart = [&] {
        // A start that already carries an arc end is kept even when the tool made it. The kind
        // tells which of the two lists holds the point.
        if (startMade && (!start->nodeData || !start->nodeData->arcEnds))
            feDeleteFeaturePoint(start->kind == 'p' ? &c->points : &c->nodes, &start);
    };
    const bool stream = feIsStreamType(defaultAttKinds.arc);
    if (end == start && stream) {
        refuse("Stream Feature Arc cannot close on itself.");
        dropStart();
        return nullptr;
    }
    if (end->nodeData && stream && !feNoStreamArcEndsAtNode(nullptr, end)) {
        refuse("Error:  Multiple downstream segments encountered at upstream node.");
        return nullptr;
    }
    // Only a straight arc can lie on an existing one, so this is skipped once there are points
    // between. With an arc N1-v1-v2-N2, a straight arc from N1 to v1 or from v1 to v2 is refused,
    // while one from N1 to v2 passes.
    if (between.empty() && end != start) {
        const bool startNode = start->nodeData != nullptr, endNode = end->nodeData != nullptr;
        if (startNode && endNode) {
            const FeatureArc* joined = feFindArcBetweenNodes(start, end);
            // Two nodes may be joined more than once: an arc with vertices takes another path and
            // does not stand in the way of a straight one.
            if (joined && !joined->vertices) {
                refuse("Error:  Cannot create arc from adjacent feature points.");
                return nullptr;
            }
        } else if ((startNode && overlapsFromNode(start, end)) || (endNode && overlapsFromNode(end, start)) ||
                   (!startNode && !endNode && neighbouringVertices(c, start, end))) {
            refuse("Error:  Cannot create overlapping arcs.");
            return nullptr;
        }
    }
    if (end == start && between.empty()) {
        refuse("Cannot create a zero length arc.");
        dropStart();
        return nullptr;
    }
    // One vertex would send the arc out and back along the same line; two are the least that
    // enclose an area.
    if (end == start && between.size() == 1) {
        refuse("Cannot create a closed arc with one vertex.");
        dropStart();
        return nullptr;
    }

    // Decided before asNode, which may replace start and so make a later comparison with end
    // wrong. A closed arc then uses the converted node for both ends, and it is converted once.
    const bool closed = end == start;
    start = asNode(c, start);
    end = closed ? start : asNode(c, end);
    FeatureArc* arc = nullptr;
    feNewFeatureArc(c, &arc);
    arc->beginNode = start;
    arc->endNode = end;
    // The link is made from beginNode and endNode, so both must be set by now.
    feLinkArcToNodes(arc);
    ArcVertex* last = nullptr;
    for (const Mpoint3& p : between) {
        FeaturePoint* v = nullptr;
        feNewFeaturePoint(c, &v, 'v');
        v->x = p.x, v->y = p.y, v->z = c->elevation;
        auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
        if (!cell) {
            gnOutOfMemory("feCreateArcsTool");
            // No cell refers to this vertex yet, so it is removed by hand. The arc stays, with the
            // vertices linked so far.
            feDeleteFeaturePoint(&c->nodes, &v);
            break;
        }
        // The cell came zeroed from calloc, so its next is null and the list is properly ended
        // after every step.
        cell->vertex = v;
        cell->prev = last;
        (last ? last->next : arc->vertices) = cell;
        last = cell;
    }
    feUpdateArcMidpoint(c, arc);
    // Drawn at once: the rubber band that showed it has been erased.
    dpDisplayCurrentFeatureArc(arc);
    dpDisplayFeaturePoint(start, 0);
    if (!closed) dpDisplayFeaturePoint(end, 0);
    return arc;
}
