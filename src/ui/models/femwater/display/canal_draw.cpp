// The canal network in the scene: the creation tool's rubber string, the
// reaches with their flow arrows, the pumping links and the ids.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "data/mesh/mesh.h"
#include "data/models/femwater/canals/canal_network.h"
#include "ui/models/femwater/canals/reach_tool.h"
#include "ui/models/femwater/display/bc_display.h"
#include "data/models/femwater/femwater_display_options.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "render/view/view.h"
#include "foundation/messages.h"
#include "toolkit/drawing/draw.h"

namespace {

// The node must not be null; callers test it first.
Mpoint2 screenOf(const MeshNode* n) {
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(n->x, n->y, n->z, &sx, &sy);
    return {sx, sy};
}

// A line between two mesh nodes: on the canvas, and to DXF while an export
// runs.
void nodeLine(const MeshNode* a, const MeshNode* b) {
    vwMoveTo3D(a->x, a->y, a->z);
    vwLineTo3D(b->x, b->y, b->z);
    if (dxExporting) dxWriteLine(a->x, a->y, a->z, b->x, b->y, b->z);
}

// The tool's string survives redraws: segments and node markers in colour
// 9, two pixels wide.
void drawToolString() {
    if (!fwReachToolString.first) return;
    rdSetColor(9);
    rdSetLineStyle(0, 2);
    const MeshNode* previous = nullptr;
    // A vertex without a node is skipped and previous keeps the last one drawn, so the string runs
    // straight across the gap.
    for (const ReachVertex* v = fwReachToolString.first; v; v = v->next) {
        if (!v->node) continue;
        const Mpoint2 p = screenOf(v->node);
        if (previous) {
            const Mpoint2 q = screenOf(previous);
            rdMoveTo(q.x, q.y);
            rdLineTo(p.x, p.y);
        }
        // A closed square of 6 by 6 pixels centred on the node, in screen units, so it keeps its
        // size at any zoom.
        rdMoveTo(p.x - 3, p.y - 3);
        rdLineTo(p.x + 3, p.y - 3);
        rdLineTo(p.x + 3, p.y + 3);
        rdLineTo(p.x - 3, p.y + 3);
        rdLineTo(p.x - 3, p.y - 3);
        previous = v->node;
    }
}

// What the last redraw found missing, and what was reported last.
std::vector<std::string> missingLinks;
// fwDrawCanals refills missingLinks on each redraw, while this list changes only in
// fwReportPumpingLinkFaults. The difference between the two is what triggers a message, so
// repeated redraws with the same faults stay quiet.
std::vector<std::string> reportedLinks;

// Draws a link from each reach node that has a pumping station to its target. The style is applied
// once before the loop, and a target that cannot be found is noted in missingLinks instead of
// interrupting the redraw with a message.
void drawPumpingLinks() {
    dpApplyDisplayStyle(&fwPumpingLinkStyle);
    char text[256];
    for (const CanalReachNode* rn = fwReachNodes; rn; rn = rn->next) {
        if (!rn->pumpingStation || !rn->node) continue;
        const MeshNode* target = nullptr;
        // The target id is read in two ways: for kind 0 it names a reach and the link ends at that
        // reach's start node, for other kinds it names a node of the 3D mesh.
        if (rn->pumpTargetKind == 0) {
            const CanalReach* r = fwFindReachById(rn->pumpTargetId);
            // A reach that exists but has no start node gives no point to draw to and is treated
            // like a missing one.
            target = r ? r->startNode : nullptr;
            if (!target)
                std::snprintf(text, sizeof text,
                              "Attempting to draw pumping link to a canal reach that does not exist.  ID #%d.  Pumping "
                              "link originates from reach node ID #%d.  Ignoring.",
                              rn->pumpTargetId, rn->id);
        } else {
            target = noFindNodeById(&me3DMesh.nodes, rn->pumpTargetId);
            if (!target)
                std::snprintf(text, sizeof text,
                              "Attempting to draw pumping link to a ground water mesh node that does not exist.  ID "
                              "#%d.  Pumping link originates from reach node ID #%d.  Ignoring.",
                              rn->pumpTargetId, rn->id);
        }
        // Each branch above fills text exactly when it leaves target null, so the buffer holds
        // this link's message here and not an earlier one's.
        if (!target) {
            missingLinks.emplace_back(text);
            continue;
        }
        nodeLine(rn->node, target);
        if (fwShowFlowDirections) {
            const Mpoint2 p = screenOf(rn->node), q = screenOf(target);
            fwiDrawFlowArrow(p.x, p.y, q.x, q.y, fwPumpingLinkStyle.u.line.width);
        }
    }
}

void drawReachNodeIds() {
    char text[32];
    for (const CanalReachNode* rn = fwReachNodes; rn; rn = rn->next) {
        if (!rn->node) continue;
        std::snprintf(text, sizeof text, "%1d", rn->id);
        const Mpoint2 p = screenOf(rn->node);
        // The offset of 7 pixels applies to the canvas only; the DXF text is placed at the node's
        // world position.
        rdDrawStyledText(text, drPixel(p.x - 7), drPixel(p.y - 7), &fwReachNodeIdStyle, 0);
        if (dxExporting) dxWriteText(text, rn->node->x, rn->node->y, rn->node->z, &fwReachNodeIdStyle);
    }
}

void drawReachIds() {
    char text[32];
    for (const CanalReach* r = fwReaches; r; r = r->next) {
        if (!r->startNode || !r->endNode) continue;
        const MeshNode* a = r->startNode;
        // The id belongs to the first segment of the reach, which ends at the first vertex or,
        // when there is none or it has no node, at the end node.
        const MeshNode* b = r->vertices && r->vertices->node ? r->vertices->node : r->endNode;
        // Three quarters along that segment: from x 0 to x 40 the id stands at 30. The point is
        // interpolated in world coordinates so that the screen and the DXF export use the same
        // one.
        const double x = a->x + 0.75 * (b->x - a->x);
        const double y = a->y + 0.75 * (b->y - a->y);
        const double z = a->z + 0.75 * (b->z - a->z);
        double sx = 0.0, sy = 0.0;
        vwWorldToScreen(x, y, z, &sx, &sy);
        std::snprintf(text, sizeof text, "%1d", r->id);
        rdDrawStyledText(text, drPixel(sx + 4), drPixel(sy - 4), &fwReachIdStyle, 0);
        if (dxExporting) dxWriteText(text, x, y, z, &fwReachIdStyle);
    }
}

}  // namespace

void fwiDrawFlowArrow(double px, double py, double qx, double qy, int width) {
    const double dx = qx - px, dy = qy - py;
    const double length = std::hypot(dx, dy);
    // Points that coincide have no direction and would divide by zero below. Written as a negated
    // comparison, the test also turns away a NaN length.
    if (!(length > 0.0) || !std::isfinite(length)) return;
    const double ux = dx / length, uy = dy / length;
    const double nx = -uy, ny = ux;
    const double half = width / 2.0;
    for (const double side : {1.0, -1.0}) {
        // The two triangles lie on either side of the line, starting at its edge. For P (0,0), Q
        // (30,0) and width 2, half is 1: one has corners (20,1), (10,1) and (10,8), the other
        // mirrors it with negative y. The base is at one third and the tip at two thirds, towards
        // Q.
        const double inner = side * half, outer = side * (half + 7.0);
        const Mpoint2 triangle[3] = {{px + 2.0 * dx / 3.0 + inner * nx, py + 2.0 * dy / 3.0 + inner * ny},
                                     {px + dx / 3.0 + inner * nx, py + dy / 3.0 + inner * ny},
                                     {px + dx / 3.0 + outer * nx, py + dy / 3.0 + outer * ny}};
        rdDrawPolygon(3, triangle);
    }
}

// Leaves the line style to the caller, as fwDrawCanals sets it once for all reaches. Only the
// arrow width is taken from fwCanalEdgeStyle here.
void fwDrawReach(const CanalReach* reach) {
    if (!reach || !reach->startNode || !reach->endNode) return;
    // The path holds at least the start and end node, so a reach without vertices is drawn as one
    // straight segment. Arrows follow the order of the path, from start to end.
    std::vector<const MeshNode*> path{reach->startNode};
    for (const ReachVertex* v = reach->vertices; v; v = v->next)
        if (v->node) path.push_back(v->node);
    path.push_back(reach->endNode);
    for (std::size_t k = 1; k < path.size(); ++k) {
        nodeLine(path[k - 1], path[k]);
        if (fwShowFlowDirections) {
            const Mpoint2 p = screenOf(path[k - 1]), q = screenOf(path[k]);
            fwiDrawFlowArrow(p.x, p.y, q.x, q.y, fwCanalEdgeStyle.u.line.width);
        }
    }
}

void fwDrawCanals() {
    // Cleared before the early return, so hiding the canals also empties the list. The next report
    // then forgets the old faults, and showing the canals again can bring the same message back.
    missingLinks.clear();
    // Comes before the canals test because the string under construction must be visible even when
    // canals are hidden or no reach exists yet.
    drawToolString();
    if (!fwShowCanals || !fwReaches) return;
    if (fwCanalEdgeStyle.display) {
        dpApplyDisplayStyle(&fwCanalEdgeStyle);
        for (const CanalReach* r = fwReaches; r; r = r->next) fwDrawReach(r);
    }
    if (fwPumpingLinkStyle.display) drawPumpingLinks();
    if (fwReachNodeIdStyle.display) drawReachNodeIds();
    if (fwReachIdStyle.display) drawReachIds();
}

void fwReportPumpingLinkFaults() {
    if (missingLinks == reportedLinks) return;
    // Stored before the message is shown, so a further call made while it is open finds equal
    // lists and returns. An emptied list is stored as well, which lets a fault that returns later
    // be reported anew.
    reportedLinks = missingLinks;
    if (missingLinks.empty()) return;
    std::string text;
    for (const std::string& line : missingLinks) {
        if (!text.empty()) text += "\n";
        text += line;
    }
    gnMessage(mkStop, text.c_str());
}
