// Arcs: a polyline from the begin node through the vertices to the end
// node in the line style of the arc's kind, square vertex markers, stream
// arrows centred on the segments, stream segment numbers and arc ids.
#include <cmath>
#include <cstdio>

#include "data/map/coverage/point_arrays.h"
#include "data/map/drawing/drawing_objects.h"
#include "ui/map/drawing/drawing_render.h"
#include "data/map/feature_display_options.h"
#include "ui/map/featuredisplay/display_common.h"
#include "ui/map/featuredisplay/feature_display.h"
#include "ui/media/dxf_export.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

namespace {

// The style the erase routines overdraw with.
DisplayStyle eraseStyle;

// Continues from the pen position that an earlier vwMoveTo3D or lineTo left, so callers must place
// the pen first. It writes nothing to a DXF export, which is why the erase routines can use it
// freely.
void lineTo(const FeaturePoint* p) { vwLineTo3D(p->x, p->y, p->z); }

// Exports one segment, and only while arcs are displayed and an export is open. It takes both ends
// because it does not depend on the pen position that lineTo uses.
void dxfLine(const FeaturePoint* a, const FeaturePoint* b) {
    if (featureDisplayOptions.displayArc && dxExportOpen()) dxWriteLine(a->x, a->y, a->z, b->x, b->y, b->z);
}

// Tests for the stream attributes themselves, not the arc's kind, so a true result also tells the
// caller that arc->atts.stream is not null.
bool streamIcons(const FeatureArc* arc) {
    return arc->atts.stream && featureDisplayOptions.arcs[fsStream].display;
}

// The background colour with the width and line style of the arc's kind;
// only the kinds the editing tools meet have their own.
void applyEraseStyle(const FeatureArc* arc) {
    const FeatureDisplayOptions& f = featureDisplayOptions;
    const int kind = arc->atts.kind;
    const DisplayStyle& own = kind == akSpecHead  ? f.arcs[fsSpecHead]
                              : kind == akGenHead ? f.arcs[fsGenHead]
                              : kind == akDrain   ? f.arcs[fsDrain]
                              : kind == akRiver   ? f.arcs[fsRiver]
                                                  : f.arcs[fsPlain];
    // The style is copied before its kind and colour are overwritten, so the shared display
    // options stay as they are. Keeping the width and line pattern makes the overdrawn line cover
    // the same pixels as the one drawn before.
    eraseStyle = own;
    eraseStyle.kind = dsLine;
    eraseStyle.color = backgroundColor;
    dpApplyDisplayStyle(&eraseStyle);
}

}  // namespace

namespace {

// The style an arc of the kind is drawn in (observation arcs have theirs).
const DisplayStyle* drawingStyle(int kind) {
    // feArcKindStyle has no case for observation arcs and would give them the plain style, so they
    // are picked out here first.
    FeatureDisplayOptions& f = featureDisplayOptions;
    return kind == akObservation ? &f.arcs[fsObservation] : feArcKindStyle(kind);
}

}  // namespace

DisplayStyle* feArcKindStyle(int kind) {
    FeatureDisplayOptions& f = featureDisplayOptions;
    switch (kind) {
        case akSpecHead: return &f.arcs[fsSpecHead];
        case akSpecConc: return &f.arcs[fsSpecConc];
        case akGenHead: return &f.arcs[fsGenHead];
        case akDrain: return &f.arcs[fsDrain];
        case akRiver: return &f.arcs[fsRiver];
        case akStream: return &f.arcs[fsStream];
        case akBarrier: return &f.arcs[fsBarrier];
        // Every kind without its own case, observation arcs included, ends up with the plain
        // style. The result points into the global options, so writing through it changes the
        // style for all later drawing.
        default: return &f.arcs[fsPlain];
    }
}

DisplayStyle* feGetArcKindDisplayStyle(int kind) {
    DisplayStyle* style = feArcKindStyle(kind);
    // This writes into the global options, not a copy: the kind's own display byte is replaced by
    // the general arc toggle. For the stream style, that byte is also what streamIcons tests for
    // arrows and segment numbers.
    style->display = featureDisplayOptions.displayArc;
    return style;
}

// Draws in two passes. Other shown coverages come first in the inactive colour, while the current
// one is only remembered and drawn last, on top of them. Escape is tested after each arc of the
// first pass, and stopping there skips the current coverage altogether.
void dpDisplayFeatureArcs(BYTE* cancel) {
    BYTE stop = 0;
    const FeatureDisplayOptions& f = featureDisplayOptions;
    const Coverage* current = nullptr;
    for (const Coverage* c = coverages; c && !stop; c = c->next) {
        if (!c->shown) continue;
        if (c == currentCoverage) {
            current = c;
            continue;
        }
        for (const FeatureArc* a = c->arcs.head; a && !stop; a = a->next) {
            if (!a->shown) continue;
            const DisplayStyle* style = drawingStyle(a->atts.kind);
            dpApplyDisplayStyle(style);
            // Must follow dpApplyDisplayStyle, which sets the style's own colour; only the line's
            // width and pattern remain from the arc's kind.
            rdSetColor(f.inactiveCoverage.color);
            // Vertex markers are one unit larger than the line so that they stand out on it: a
            // line of width 2 gets markers of size 3.
            rdSetPointSize(style->u.line.width + 1);
            dpDisplayFeatureArc(a);
            stop = static_cast<BYTE>(tkCheckEscape() != 0);
        }
    }
    if (current && !stop) {
        for (const FeatureArc* a = current->arcs.head; a; a = a->next) {
            if (!a->shown) continue;
            const DisplayStyle* style = drawingStyle(a->atts.kind);
            dpApplyDisplayStyle(style);
            rdSetPointSize(style->u.line.width + 1);
            // An observation arc with attributes replaces the style's colour with its own, so this
            // too has to come after the style is applied.
            if (a->atts.kind == akObservation && a->atts.observation) rdSetColor(*a->atts.observation);
            dpDisplayFeatureArc(a);
        }
        // Escape is polled once after the whole current coverage, so that coverage is always drawn
        // completely, and the flag only tells the caller to stop what follows.
        stop = static_cast<BYTE>(tkCheckEscape() != 0);
    }
    if (cancel) *cancel = stop;
}

void dpDisplayCurrentFeatureArc(const FeatureArc* arc) {
    if (!arc || !arc->shown) return;
    const DisplayStyle* style = drawingStyle(arc->atts.kind);
    dpApplyDisplayStyle(style);
    rdSetPointSize(style->u.line.width + 1);
    if (arc->atts.kind == akObservation && arc->atts.observation) rdSetColor(*arc->atts.observation);
    dpDisplayFeatureArc(arc);
    drFlush();
}

// Walks from the begin node through the vertices to the end node, drawing nothing if either node
// is missing or not finite. With arrows on, each segment goes through
// dpiDisplayFeatureArcStreamIcon, which also exports it; without them dxfLine exports it here.
// Exactly one of the two runs per segment, so the export does not get a line twice.
void dpDisplayFeatureArc(const FeatureArc* arc) {
    if (!arc || !dpiFinite(arc->beginNode) || !dpiFinite(arc->endNode)) return;
    const FeatureDisplayOptions& f = featureDisplayOptions;
    const FeaturePoint* begin = arc->beginNode;
    vwMoveTo3D(begin->x, begin->y, begin->z);
    const bool icons = streamIcons(arc) && f.streamDisplayArrows;
    if (streamIcons(arc) && f.streamIds.display) {
        dpDisplayStreamSegmentId(arc);
        // Drawing the number may disturb the pen position, so the pen returns to the begin node
        // before the line goes on.
        vwMoveTo3D(begin->x, begin->y, begin->z);
    }
    // An arc without vertices is a single straight segment, so its first target is the end node.
    const FeaturePoint* first = arc->vertices ? arc->vertices->vertex : arc->endNode;
    if (icons) {
        dpiDisplayFeatureArcStreamIcon(begin, first);
        vwMoveTo3D(begin->x, begin->y, begin->z);
    }
    if (!icons) dxfLine(begin, first);
    for (const ArcVertex* v = arc->vertices; v; v = v->next) {
        const FeaturePoint* p = v->vertex;
        if (!dpiFinite(p)) continue;
        if (f.displayArc) lineTo(p);
        if (f.displayVertex) {
            vwPointMarker3D(p->x, p->y, p->z);
            if (dxExportOpen()) dxWritePoint(p->x, p->y, p->z);
        }
        const FeaturePoint* next = v->next ? v->next->vertex : arc->endNode;
        if (icons) {
            dpiDisplayFeatureArcStreamIcon(p, next);
            // The arrow and its segment leave the pen elsewhere; without this move the next lineTo
            // would not start at this vertex.
            vwMoveTo3D(p->x, p->y, p->z);
        } else {
            dxfLine(p, next);
        }
    }
    if (f.displayArc) lineTo(arc->endNode);
}

// Draws the segment from a to b with an arrow head pointing towards b and centred on the middle.
// For a = (0,0,0) and b = (100,0,0) the tip is first computed at x = 50; if the head is 10 long,
// it is then shifted by 5, so it reaches from 45 to 55.
void dpiDisplayFeatureArcStreamIcon(const FeaturePoint* a, const FeaturePoint* b) {
    if (!dpiFinite(a) || !dpiFinite(b)) return;
    const double mx = (a->x + b->x) / 2, my = (a->y + b->y) / 2, mz = (a->z + b->z) / 2;
    MapLineVertex line[2];
    // The chain runs from its last point entered: the head sits at the
    // first vertex of the chain, the midpoint.
    line[0] = {mx, my, mz, 0, &line[1], nullptr};
    // The second point is a, behind the midpoint, so the head's direction runs from a to b.
    // Putting b here would turn the arrow round.
    line[1] = {a->x, a->y, a->z, 0, nullptr, &line[0]};
    MwArrowHead room[2];
    MwArrowHead* end = &room[0];
    MwArrowHead* start = &room[1];
    const int size = featureDisplayOptions.streamArrowSize;
    mwComputeArrowHeads(&line[0], 2, &end, &start, 2, size / 2, size);
    // Either pointer may be null after the call, so whichever head was produced is used, and none
    // is drawn if both are null.
    const MwArrowHead* head = end ? end : start;
    if (head) {
        const double dx = b->x - a->x, dy = b->y - a->y, dz = b->z - a->z;
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Coinciding ends give no direction and would divide by zero below, so the arrow is left
        // out; the segment is still passed on.
        if (length > 0.0) {
            // Half the head's length along the segment puts its middle on
            // the segment's middle.
            const double bx = (head->p[3][0] + head->p[6][0]) / 2, by = (head->p[3][1] + head->p[6][1]) / 2,
                         bz = (head->p[3][2] + head->p[6][2]) / 2;
            const double half = std::sqrt((head->p[0][0] - bx) * (head->p[0][0] - bx) +
                                          (head->p[0][1] - by) * (head->p[0][1] - by) +
                                          (head->p[0][2] - bz) * (head->p[0][2] - bz)) /
                                2;
            // The shift is applied to a copy, and all points move by the same vector, so the head
            // keeps its shape.
            MwArrowHead moved = *head;
            for (auto& p : moved.p) {
                p[0] += dx / length * half;
                p[1] += dy / length * half;
                p[2] += dz / length * half;
            }
            mwDrawArrowHead(&moved);
        }
    }
    dpDisplayArcSegment(a, b);
}

void dpDisplayArcSegment(const FeaturePoint* a, const FeaturePoint* b) {
    if (!dpiFinite(a) || !dpiFinite(b)) return;
    vwMoveTo3D(a->x, a->y, a->z);
    if (featureDisplayOptions.displayArc) vwLineTo3D(b->x, b->y, b->z);
    dxfLine(a, b);
}

// Labels only the current coverage's shown arcs, and polls Escape after each one. The flush runs
// even after a stop, so the ids drawn so far appear.
void dpDisplayFeatureArcIds(BYTE* cancel) {
    BYTE stop = 0;
    const Coverage* c = currentCoverage;
    if (c && c->shown)
        for (const FeatureArc* a = c->arcs.head; a && !stop; a = a->next) {
            if (!a->shown) continue;
            dpDisplayFeatureArcId(a);
            stop = static_cast<BYTE>(tkCheckEscape() != 0);
        }
    drFlush();
    if (cancel) *cancel = stop;
}

void dpDisplayFeatureArcId(const FeatureArc* arc) {
    if (!arc) return;
    const Mpoint3& l = arc->labelPoint;
    if (!std::isfinite(l.x) || !std::isfinite(l.y) || !std::isfinite(l.z)) return;
    // Sixteen characters hold any 32-bit integer: the longest, -2147483648, needs eleven and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", arc->id);
    int px = 0, py = 0;
    dpiTextPixel(l.x, l.y, l.z, &px, &py);
    drDrawStyledText(text, px, py, &featureDisplayOptions.arcIds, 0);
    if (dxExportOpen()) dxWriteText(text, l.x, l.y, l.z, &featureDisplayOptions.arcIds);
}

void dpDisplayStreamSegmentId(const FeatureArc* arc) {
    if (!arc || !arc->atts.stream) return;
    const Mpoint3& l = arc->labelPoint;
    if (!std::isfinite(l.x) || !std::isfinite(l.y) || !std::isfinite(l.z)) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", arc->atts.stream->segment);
    int px = 0, py = 0;
    dpiTextPixel(l.x, l.y, l.z, &px, &py);
    // The segment number shares its label point with the arc id, so it is set 15 pixels further
    // along y: with the id at y = 200, the number goes to 215. The exported text stays at the
    // label point itself.
    drDrawStyledText(text, px, py + 15, &featureDisplayOptions.streamIds, 0);
    if (dxExportOpen()) dxWriteText(text, l.x, l.y, l.z, &featureDisplayOptions.streamIds);
}

void dpEraseFeatureArc(const FeatureArc* arc) {
    if (!arc || !dpiFinite(arc->beginNode) || !dpiFinite(arc->endNode)) return;
    applyEraseStyle(arc);
    vwMoveTo3D(arc->beginNode->x, arc->beginNode->y, arc->beginNode->z);
    for (const ArcVertex* v = arc->vertices; v; v = v->next)
        if (dpiFinite(v->vertex)) lineTo(v->vertex);
    lineTo(arc->endNode);
}

// Overdraws only the segments touching the point, not whole arcs. A point without node data is
// treated as a vertex of one arc, and its two neighbouring segments are covered; a node has the
// first segment of every arc ending there covered.
void dpEraseArcsAtPoint(const FeaturePoint* point) {
    if (!dpiFinite(point)) return;
    if (!point->nodeData) {
        if (!point->coverage) return;
        const FeatureArc* arc = feFindArcWithVertex(&point->coverage->arcs, point);
        if (!arc) return;
        applyEraseStyle(arc);
        const ArcVertex* v = arc->vertices;
        while (v && v->vertex != point) v = v->next;
        if (!v) return;
        // The neighbour of the first or last vertex is the arc's node, since the vertex list does
        // not contain the nodes.
        const FeaturePoint* before = v->prev ? v->prev->vertex : arc->beginNode;
        const FeaturePoint* after = v->next ? v->next->vertex : arc->endNode;
        vwMoveTo3D(before->x, before->y, before->z);
        lineTo(point);
        lineTo(after);
        return;
    }
    if (!featureDisplayOptions.displayArc) return;
    for (const ArcEnd* e = point->nodeData->arcEnds; e; e = e->next) {
        const FeatureArc* arc = e->arc;
        applyEraseStyle(arc);
        vwMoveTo3D(point->x, point->y, point->z);
        const ArcVertex* last = arc->vertices;
        while (last && last->next) last = last->next;
        // With no vertices, the only segment runs to the opposite node.
        if (!arc->vertices) {
            lineTo(arc->beginNode == point ? arc->endNode : arc->beginNode);
        } else if (arc->beginNode == arc->endNode) {
            // A closed arc begins and ends at this node, so both its first and last segments touch
            // the point, and the pen must return to the node between them.
            lineTo(arc->vertices->vertex);
            vwMoveTo3D(point->x, point->y, point->z);
            lineTo(last->vertex);
        } else {
            // The adjacent vertex is the first one if the arc begins here, otherwise the last.
            lineTo(arc->beginNode == point ? arc->vertices->vertex : last->vertex);
        }
    }
}
