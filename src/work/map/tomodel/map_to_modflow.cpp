// Map -> MODFLOW and Map -> MODPATH: the boundary conditions and properties
// of the map's feature objects written into the flow model's cells and
// stress periods.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "data/grid/grid.h"
#include "data/grid/grid_local_frame.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/dialogs/coverage_copy.h"
#include "work/map/togrid/grid_intersect.h"
#include "work/map/tomodel/map_to_model.h"
#include "work/map/tomodel/tomodel_convert.h"
#include "work/map/tomodel/tomodel_internal.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_values.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "platform/types.h"

namespace tomodel {

// Carries the feature objects of the chosen coverages into the flow model's cells and stress
// periods. feMapToMODFLOWCoverages makes two passes: the specified heads of all coverages first,
// then points, barriers, line and polygon conditions coverage by coverage. The order matters
// because the second pass reads ibound, which the first one sets, to decide which cells can take a
// condition. Arcs and polygons are cut into column pieces that are then written layer by layer.
// One work record holds the values interpolated along arcs, and an UntouchedFeatures list gathers
// what missed the grid for a single warning.
bool refuse(int model) {
    const char* text = nullptr;
    if (!gd3DGrid.cells) {
        text = "You must have a 3D grid in memory.";
    } else if (gd3DGrid.codeK != 3 && gd3DGrid.codeK != -3) {
        text = "The 3D grid must have a 'k' orientation along the z-direction.";
    } else if (model == kToModflow && !modflowPresent) {
        text = "MODFLOW is not initialized.  Unable to proceed with Map->MODFLOW command.";
    } else if (model == kToModpath && !(modflowPresent && mpModelDefined)) {
        text = "MODPATH is not initialized.  Unable to proceed with Map->MODPATH command.";
    } else if (model == kToMt3d && !mtModelExists) {
        text = "MT3D is not initialized.  Unable to proceed with Map->MT3D command.";
    }
    if (!text) return false;
    gnMessage(mkWarning, text);
    return true;
}

std::vector<Coverage*> selectedCoverages(int choice) {
    std::vector<Coverage*> chosen;
    if (choice == 0) {
        if (currentCoverage) chosen.push_back(currentCoverage);
        return chosen;
    }
    for (Coverage* c = coverages; c; c = c->next) chosen.push_back(c);
    return chosen;
}

LayerRange layerRange(std::int32_t begin, std::int32_t end) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // Clipped to the grid's layers; first > last means no layer at all. With 5 layers, 3 to 9
    // gives 3..5 and 7 to 9 gives 7..5. A range entered backwards, such as 4 to 2, comes out empty
    // as well.
    return {std::max(1, begin), std::min(end, nk)};
}

LayerRange polygonLayers(const Coverage* coverage, const FeaturePoly* polygon) {
    if (coverage->type == ctMfLayer) return layerRange(coverage->beginLayer, coverage->endLayer);
    return layerRange(polygon->atts.beginLayer, polygon->atts.endLayer);
}

GridCell* cellInLayer(GridCell* listed, int k) {
    if (!listed) return nullptr;
    return listed->k == k ? listed : gdGet3DGridCell(listed->i, listed->j, k);
}

ModflowCellValues* flowValuesOf(GridCell* cell) {
    return cell && cell->modelData ? cell->modelData->modflowValues : nullptr;
}

AttPartMask pointMask(const FpointAtts& a) {
    AttPartMask m = 0;
    // The order gives the bits: entry n sets 1 << n, so a drain at index 3 sets 8 and a well at
    // index 7 sets 128. It has to agree with the ap constants; an entry inserted or moved shifts
    // the bits of those after it.
    const void* parts[] = {a.specHead, a.specConc, a.genHead, a.drain, a.river,
                           a.stream,   a.barrier,  a.well,    a.refine, a.observation};
    for (int n = 0; n < 10; ++n)
        if (parts[n]) m |= 1 << n;
    return m;
}

AttPartMask polygonMask(const FpolyAtts& a) {
    AttPartMask m = 0;
    if (a.specHead) m |= apSpecHead;
    if (a.specConc) m |= apSpecConc;
    if (a.genHead) m |= apGenHead;
    if (a.drain) m |= apDrain;
    if (a.matProps) m |= ppMatProps;
    if (a.recharge) m |= ppRecharge;
    if (a.et) m |= ppEt;
    return m;
}

bool covers(const FeiPolyPiece& piece) { return piece.area > 0.0; }

std::vector<FeiArcPiece> arcPiecesIn(const Coverage* coverage, const FeatureArc* arc, LayerRange layers,
                                     UntouchedFeatures* untouched) {
    std::vector<FeiArcPiece> pieces;
    if (layers.first <= layers.last) pieces = feiIntersectFarcWithGrid(arc);
    if (pieces.empty()) untouched->arc(coverage, arc);
    return pieces;
}

std::vector<FeiPolyPiece> polygonPiecesIn(const Coverage* coverage, const FeaturePoly* polygon, LayerRange layers,
                                          UntouchedFeatures* untouched) {
    std::vector<FeiPolyPiece> pieces;
    if (layers.first <= layers.last) pieces = feiIntersectFpolyWithGrid(polygon);
    // none_of is also true for an empty list, so one test serves the polygon that missed the grid
    // and the one that only grazes columns. When some piece does cover, grazed ones stay in the
    // list and the callers pass over them.
    if (std::none_of(pieces.begin(), pieces.end(), [](const FeiPolyPiece& p) { return covers(p); })) {
        untouched->polygon(coverage, polygon);
        pieces.clear();
    }
    return pieces;
}

namespace {

double pointToPlan(double x, double y, double lx, double ly) {
    double gx = 0.0, gy = 0.0, gz = 0.0;
    gdWorldToGridFrame(x, y, 0.0, &gx, &gy, &gz, 1);
    // At most one of the two differences is positive, and inside the plan neither is. With lx =
    // 100 and ly = 50 the point (130, -40) gives dx = 30 and dy = 40, hence a distance of 50.
    const double dx = std::max({0.0, -gx, gx - lx});
    const double dy = std::max({0.0, -gy, gy - ly});
    return std::hypot(dx, dy);
}

// The distance of the segment from the plan [0, lx] x [0, ly] of the grid
// frame: 0 when it crosses it, else the least of its ends' distances and
// the plan's corners' distances from it.
double segmentToPlan(double x0, double y0, double x1, double y1, double lx, double ly) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    bool crosses = true;
    // Each pair is one side of the plan, and the segment is within that side where p * t <= q;
    // t0..t1 is what is left of it after all four. From (-10, 5) to (10, 5) in a plan of 100 by
    // 50, the left side raises t0 to 0.5 and the right side's 5.5 leaves t1 at 1, so the segment
    // crosses.
    for (const auto& [p, q] : {std::pair{-dx, x0}, std::pair{dx, lx - x0}, std::pair{-dy, y0}, std::pair{dy, ly - y0}}) {
        if (p == 0.0) {
            if (q < 0.0) crosses = false;
        } else {
            const double r = q / p;
            if (p < 0.0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
        }
    }
    if (crosses && t0 <= t1) return 0.0;
    const auto outside = [&](double x, double y) {
        return std::hypot(std::max({0.0, -x, x - lx}), std::max({0.0, -y, y - ly}));
    };
    double best = std::min(outside(x0, y0), outside(x1, y1));
    const double length2 = dx * dx + dy * dy;
    for (const auto& [cx, cy] : {std::pair{0.0, 0.0}, std::pair{lx, 0.0}, std::pair{0.0, ly}, std::pair{lx, ly}}) {
        // The point of the segment nearest the corner, clamped to its ends. From (90, 70) to (120,
        // 40) with the corner (100, 50), t is 900 / 1800 = 0.5, the point is (105, 55) and the
        // distance 7.07, while both ends are 20 away. A segment of no length uses its start, which
        // avoids dividing by 0.
        const double t = length2 > 0.0 ? std::clamp(((cx - x0) * dx + (cy - y0) * dy) / length2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(x0 + t * dx - cx, y0 + t * dy - cy));
    }
    return best;
}

std::string distanceText(double d) {
    char text[32];
    // From 1000 up %.3g would switch to an exponent: 1234.6 is written as 1235, not as 1.23e+03.
    std::snprintf(text, sizeof text, d >= 1000.0 ? "%.0f" : "%.3g", d);
    return text;
}

// Why a feature with the plan distance and the layer range given missed
// every cell.
std::string missText(double distance, std::int32_t begin, std::int32_t end) {
    if (distance > 0.0) return distanceText(distance) + " off the grid";
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const LayerRange r = layerRange(begin, end);
    // A distance of -1 means that it could not be measured, which must not be blamed on the
    // layers; it ends in the empty text, as does a feature at distance 0 with a valid range. In a
    // grid of 4 layers the range 9 to 9 reads "layer 9; the grid has 4".
    if (r.first > r.last && distance == 0.0) {
        const std::string layers =
            begin == end ? "layer " + std::to_string(begin) : "layers " + std::to_string(begin) + "-" + std::to_string(end);
        return layers + "; the grid has " + std::to_string(nk);
    }
    return std::string();
}

}  // namespace

double feiPlanDistanceFromGrid(const Mpoint3* points, int count, bool closed) {
    const GridHeader& g = gd3DGrid;
    // -1 stands for no answer; missText and the comparison of rings in polygon() keep it apart
    // from 0, which means that the outline meets the plan.
    if (!points || count < 1 || g.countX < 1 || g.countY < 1 || !g.coordX || !g.coordY) return -1.0;
    const double lx = g.coordX[g.countX], ly = g.coordY[g.countY];
    if (count == 1) return pointToPlan(points[0].x, points[0].y, lx, ly);
    double best = 1e300;
    // A closed outline has one more segment, back to its first point: with 4 points, s = 3 joins
    // point 3 to point 0 through the modulo below.
    const int segments = closed ? count : count - 1;
    for (int s = 0; s < segments; ++s) {
        const Mpoint3& a = points[s];
        const Mpoint3& b = points[(s + 1) % count];
        double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0, z = 0.0;
        gdWorldToGridFrame(a.x, a.y, 0.0, &ax, &ay, &z, 1);
        gdWorldToGridFrame(b.x, b.y, 0.0, &bx, &by, &z, 1);
        best = std::min(best, segmentToPlan(ax, ay, bx, by, lx, ly));
    }
    return best;
}

void UntouchedFeatures::point(const Coverage* coverage, const FeaturePoint* p) {
    const Mpoint3 at{p->x, p->y, p->z};
    const FpointAtts* a = p->nodeData ? &p->nodeData->atts : nullptr;
    add(coverage, 0, p->nodeData ? p->nodeData->id : 0,
        missText(feiPlanDistanceFromGrid(&at, 1, false), a ? a->beginLayer : 1, a ? a->endLayer : 1));
}

void UntouchedFeatures::arc(const Coverage* coverage, const FeatureArc* a) {
    Mpoint3* points = nullptr;
    int count = 0;
    feGetArcMpoints(a, &points, &count);
    const double distance = feiPlanDistanceFromGrid(points, count, false);
    std::free(points);
    // A barrier has no layers of its own.
    const bool layered = a->atts.kind != akBarrier;
    add(coverage, 1, a->id, missText(distance, layered ? a->atts.beginLayer : 1, layered ? a->atts.endLayer : 1));
}

void UntouchedFeatures::polygon(const Coverage* coverage, const FeaturePoly* p) {
    // Its rings, the holes too: a grid inside a hole is as near as the hole.
    PolygonPointArrays* rings = nullptr;
    feGetPolygonMpointArrays(p, &rings);
    double distance = -1.0;
    if (rings) {
        distance = feiPlanDistanceFromGrid(rings->outer, rings->outerCount, true);
        for (int h = 0; h < rings->holeCount; ++h) {
            const double d = feiPlanDistanceFromGrid(rings->holes[h].points, rings->holes[h].count, true);
            // A ring that can't be measured is passed over, and the first one that can replaces a
            // -1 held so far; a plain minimum would let -1 win.
            if (d >= 0.0 && (distance < 0.0 || d < distance)) distance = d;
        }
        feFreePolygonPointArrays(&rings);
    }
    const bool layer = coverage->type == ctMfLayer;
    add(coverage, 2, p->id,
        missText(distance, layer ? coverage->beginLayer : p->atts.beginLayer, layer ? coverage->endLayer : p->atts.endLayer));
}

void UntouchedFeatures::add(const Coverage* coverage, int kind, std::int32_t id, const std::string& why) {
    // Both passes can meet the same feature, such as a polygon with a specified head and recharge,
    // which is intersected in each. The first reason entered is kept.
    for (const Entry& e : entries_)
        if (e.coverage == coverage && e.kind == kind && e.id == id) return;
    // The entry keeps the coverage's pointer and text() reads the name through it later, so the
    // coverage has to live until the report.
    entries_.push_back({coverage, kind, id, why});
}

std::string UntouchedFeatures::text() const {
    if (entries_.empty()) return std::string();
    // The message box shows a few lines: past a dozen ids the rest are
    // counted, and what to do comes first.
    constexpr std::size_t kNamed = 12;
    static const char* const kinds[3][2] = {{"point", "points"}, {"arc", "arcs"}, {"polygon", "polygons"}};
    std::string text = "Nothing was written for these feature objects: they touch no cell of the grid. Move them "
                       "onto it or into its layers, or enlarge the grid:";
    // Runs on across coverages and kinds, so the limit holds for the whole message: of 15 entries,
    // 12 are named and the text ends with "; and 3 more.".
    std::size_t named = 0;
    std::vector<const Coverage*> order;
    for (const Entry& e : entries_)
        if (std::find(order.begin(), order.end(), e.coverage) == order.end()) order.push_back(e.coverage);
    for (const Coverage* c : order) {
        if (named >= kNamed) break;
        text += std::string(c == order.front() ? " " : "; ") + "coverage \"" + c->name + "\"";
        for (int kind = 0; kind < 3 && named < kNamed; ++kind) {
            std::vector<const Entry*> ids;
            for (const Entry& e : entries_)
                if (e.coverage == c && e.kind == kind) ids.push_back(&e);
            if (ids.empty()) continue;
            // A closing quote as the last character means that the coverage's name has just been
            // written, so the first kind follows after a space and later kinds after a comma.
            text += std::string(text.back() == '"' ? " " : ", ") + kinds[kind][ids.size() > 1 ? 1 : 0];
            for (std::size_t k = 0; k < ids.size() && named < kNamed; ++k, ++named) {
                text += (k ? ", " : " ") + std::to_string(ids[k]->id);
                if (!ids[k]->why.empty()) text += " (" + ids[k]->why + ")";
            }
        }
    }
    if (entries_.size() > named) text += "; and " + std::to_string(entries_.size() - named) + " more";
    return text + ".";
}

void UntouchedFeatures::report() const {
    if (!entries_.empty()) gnMessage(mkWarning, text().c_str());
}

bool isPlainPoint(const FeaturePoint* p) { return p->nodeData && !p->nodeData->arcEnds; }

bool pointColumn(const FeaturePoint* p, int* i, int* j) {
    int k = 0;
    gdGet3DGridCellIndicesAtPoint(i, j, &k, p->x, p->y, p->z);
    return *i > 0 && *j > 0;
}

}  // namespace tomodel

using namespace tomodel;

namespace {

// Fixed or transient head into the cell from a specified-head part.
void setHeadCell(ModflowCellValues* v, const SpecHeadAtts* h) {
    // A head marked as varying but without a series counts as constant. A constant head gives
    // ibound -1 and needs no records; a series gives 1, and the caller then adds a specified-head
    // record for each period.
    const bool constant = h->headConstant || !h->headSeries;
    v->ibound = constant ? -1 : 1;
    v->startingHead = firstValue(h->headConstant, h->head, h->headSeries);
}

// The first pass: specified heads of points, arcs and polygons, so that the
// later conditions see the fixed-head cells.
void specifiedHeads(Coverage* coverage, FpointAtts* work, std::string* skipped, UntouchedFeatures* untouched) {
    forEachPointCell(
        coverage, [](const FpointAtts& a) { return a.specHead != nullptr; },
        [](GridCell* cell, const FpointAtts& a) {
            ModflowCellValues* v = flowValuesOf(cell);
            if (!v) return true;
            setHeadCell(v, a.specHead);
            // The whole mask goes in, not just the head: the second pass leaves out points with a
            // specified head, so their other parts are written here or not at all. In a fixed-head
            // cell nothing more is written.
            return v->ibound < 0 || feiAddMODFLOWFpointAttToCell(cell, &a, 1.0, pointMask(a));
        },
        untouched);

    feMarkAttSeriesKept();
    for (FeatureArc* arc = coverage->arcs.head; arc; arc = arc->next) {
        if (arc->atts.kind != akSpecHead) continue;
        const FeaturePoint* b = arc->beginNode;
        const FeaturePoint* e = arc->endNode;
        // The heads come from the two end nodes alone, so if one has none there is nothing to
        // interpolate between; the arc's id goes into one warning for all coverages.
        if (!b || !e || !b->nodeData || !e->nodeData || !b->nodeData->atts.specHead ||
            !e->nodeData->atts.specHead) {
            *skipped += (skipped->empty() ? "" : ", ") + std::to_string(arc->id);
            continue;
        }
        const SpecHeadAtts& hb = *b->nodeData->atts.specHead;
        const SpecHeadAtts& he = *e->nodeData->atts.specHead;
        const bool constant = (hb.headConstant || !hb.headSeries) && (he.headConstant || !he.headSeries);
        const LayerRange r = layerRange(arc->atts.beginLayer, arc->atts.endLayer);
        for (const FeiArcPiece& piece : arcPiecesIn(coverage, arc, r, untouched)) {
            const double t = piece.position;
            // position runs from 0 at the begin node to 1 at the end node: heads of 10 and 20 with
            // t = 0.25 give 12.5.
            const double head = (1.0 - t) * hb.head + t * he.head;
            if (!constant) feInterpolateFpointAtts(&b->nodeData->atts, &e->nodeData->atts, work, t);
            for (int k = r.first; k <= r.last; ++k) {
                GridCell* cell = cellInLayer(piece.cell, k);
                ModflowCellValues* v = flowValuesOf(cell);
                if (!v) continue;
                if (constant) {
                    v->ibound = -1;
                    v->startingHead = head;
                    continue;
                }
                v->ibound = 1;
                const SpecHeadAtts* h = work->specHead;
                v->startingHead = firstValue(h->headConstant, h->head, h->headSeries);
                feiAddMODFLOWFpointAttToCell(cell, work, 1.0, apSpecHead);
            }
        }
    }
    feDeleteUnkeptAttSeries();

    for (FeaturePoly* polygon = coverage->polys.head; polygon; polygon = polygon->next) {
        if (!polygon->outer || !polygon->atts.specHead) continue;
        const LayerRange r = polygonLayers(coverage, polygon);
        for (const FeiPolyPiece& piece : polygonPiecesIn(coverage, polygon, r, untouched)) {
            if (!covers(piece)) continue;
            for (int k = r.first; k <= r.last; ++k) {
                GridCell* cell = cellInLayer(piece.cell, k);
                ModflowCellValues* v = flowValuesOf(cell);
                if (!v) continue;
                // Polygons come last in this pass, so they overwrite the ibound and starting head
                // that a point or arc of the coverage set in the same cell.
                setHeadCell(v, polygon->atts.specHead);
                // Only the head here: the polygon's other parts follow in
                // the second pass, once.
                if (v->ibound > 0)
                    feiAddMODFLOWFpolyAttToCell(cell, &polygon->atts, piece.area, piece.fraction, apSpecHead, true);
            }
        }
    }
}

// Barrier arcs, on a copy because the walk rewrites an arc's vertices.
void barriers(const Coverage* coverage, UntouchedFeatures* untouched) {
    bool any = false;
    for (const FeatureArc* a = coverage->arcs.head; a && !any; a = a->next) any = a->atts.kind == akBarrier;
    if (!any) return;
    Coverage* copy = feiCopyCoverage(coverage);
    if (!copy) return;
    for (FeatureArc* arc = copy->arcs.head; arc; arc = arc->next) {
        if (arc->atts.kind != akBarrier) continue;
        // Every layer's barrier starts at the first piece; the copy's arcs
        // keep their originals' ids.
        const std::vector<FeiArcPiece> pieces = arcPiecesIn(coverage, arc, LayerRange{1, 1}, untouched);
        // The intersection above was given the original coverage for its list of misses, because
        // the copy is freed before that list is reported. The range 1 to 1 only lets the
        // intersection run; the barrier routine reads the layers from the arc itself.
        if (!pieces.empty()) feiAddMODFLOWBarrierArc(arc, pieces.front().cell);
    }
    feiFreeUnlinkedCoverage(copy);
}

// The arc's own values over those interpolated from its nodes.
void takeArcValues(const ArcAtts& arc, FpointAtts* work) {
    switch (arc.kind) {
        case akGenHead:
            // Only the conductance is the arc's; the head stays as interpolated between the nodes.
            // Drains and rivers below are treated the same way.
            if (arc.genHead && work->genHead) work->genHead->conductance = arc.genHead->conductance;
            break;
        case akDrain:
            if (arc.drain && work->drain) work->drain->conductance = arc.drain->conductance;
            break;
        case akRiver:
            if (arc.river && work->river) work->river->conductance = arc.river->conductance;
            break;
        case akStream:
            if (arc.stream && work->stream) {
                StreamAtts& s = *work->stream;
                const StreamAtts& a = *arc.stream;
                s.segment = a.segment;
                s.diversion = a.diversion;
                s.conductance = a.conductance;
                s.width = a.width;
                s.sinuosity = a.sinuosity;
                s.slope = a.slope;
                s.roughness = a.roughness;
                s.flowConstant = a.flowConstant;
                s.flow = a.flow;
                s.flowSeries = a.flowSeries;
            }
            break;
        default: break;
    }
}

// The part of the arc's kind in the work record, back at its creation
// values so that nothing of an earlier piece is left where the nodes hold
// no values.
void resetWorkPart(BYTE kind, FpointAtts* work) {
    switch (kind) {
        // The parts are used without a null test, which holds because the work record is created
        // with kAllAttParts; a record made with fewer parts must not be passed in.
        case akGenHead: *work->genHead = GenHeadAtts{}; break;
        case akDrain: *work->drain = DrainAtts{}; break;
        case akRiver: *work->river = RiverAtts{}; break;
        case akStream: *work->stream = StreamAtts{}; break;
        default: break;
    }
}

void lineConditions(Coverage* coverage, FpointAtts* work, UntouchedFeatures* untouched) {
    feMarkAttSeriesKept();
    for (FeatureArc* arc = coverage->arcs.head; arc; arc = arc->next) {
        const BYTE kind = arc->atts.kind;
        if (kind != akGenHead && kind != akDrain && kind != akRiver && kind != akStream) continue;
        const bool stream = kind == akStream;
        if (stream && !arc->atts.stream) continue;
        const LayerRange r = layerRange(arc->atts.beginLayer, arc->atts.endLayer);
        if (r.first > r.last) {
            untouched->arc(coverage, arc);
            continue;
        }
        const FpointAtts* nb = arc->beginNode && arc->beginNode->nodeData ? &arc->beginNode->nodeData->atts : nullptr;
        const FpointAtts* ne = arc->endNode && arc->endNode->nodeData ? &arc->endNode->nodeData->atts : nullptr;
        if (stream) {
            // The rise is end minus begin because the stream's first reach lies at the end node.
            // With tops of 52 at the end and 50 at the begin, a length of 800 and a sinuosity of
            // 1.25, the slope is 2 / 1000 = 0.002. Without stream values at both nodes it is 0.
            // The result is stored in the coverage's own arc, where takeArcValues picks it up.
            const double run = feComputeArcLength(arc) * arc->atts.stream->sinuosity;
            const double rise = nb && ne && nb->stream && ne->stream ? ne->stream->top - nb->stream->top : 0.0;
            arc->atts.stream->slope = run != 0.0 ? rise / run : 0.0;
        }
        const std::vector<FeiArcPiece> pieces = arcPiecesIn(coverage, arc, r, untouched);
        StreamArcWork segments;
        // Relies on the arc kinds being numbered in the order of the mask bits: kind 3 gives 4.
        // The stream branch does not use it.
        const AttPartMask bit = 1 << (kind - 1);
        bool failed = false;
        // From the end node's side, where a stream's first reach lies.
        for (auto piece = pieces.rbegin(); piece != pieces.rend() && !failed; ++piece) {
            // The order matters: clear, interpolate, then lay the arc's own values on top. When an
            // end has no node data the interpolation is skipped and the creation values stay
            // beneath the arc's.
            resetWorkPart(kind, work);
            if (nb && ne) feInterpolateFpointAtts(nb, ne, work, piece->position);
            takeArcValues(arc->atts, work);
            for (int k = r.first; k <= r.last && !failed; ++k) {
                GridCell* cell = cellInLayer(piece->cell, k);
                const ModflowCellValues* v = flowValuesOf(cell);
                // Inactive cells are passed over. In a fixed-head cell a general head, drain or
                // river is left out, but a stream still gets its reach.
                if (!v || v->ibound == 0 || (!stream && v->ibound < 0)) continue;
                // The piece's length is the factor on the conductance, which an arc therefore
                // holds per unit length: 0.5 over a piece of 20 gives 10.
                failed = stream ? !feiAddMODFLOWFpointStreamAttToCell(cell, work, piece->length, arc, &segments)
                                : !feiAddMODFLOWFpointAttToCell(cell, work, piece->length, bit);
            }
        }
    }
    feDeleteUnkeptAttSeries();
}

void polygonConditions(Coverage* coverage, bool modflow, UntouchedFeatures* untouched) {
    // The first pass leaves fractions behind where it writes transient polygon heads; without the
    // reset a smaller polygon here would lose to them. Polygons thus compete within one coverage,
    // and a later coverage's properties replace an earlier one's in the same cell whatever the
    // fractions.
    feiResetPolyFractions();
    // With modflow false a polygon without layer properties is passed over before the
    // intersection, so it is not reported as missing the grid.
    const AttPartMask wanted = modflow ? (apGenHead | apDrain | ppRecharge | ppEt | ppMatProps) : ppMatProps;
    for (FeaturePoly* polygon = coverage->polys.head; polygon; polygon = polygon->next) {
        if (!polygon->outer || !(polygonMask(polygon->atts) & wanted)) continue;
        const LayerRange r = polygonLayers(coverage, polygon);
        // The specified head is taken out because the first pass has dealt with it; left in, it
        // would add another record in each period.
        const AttPartMask mask = polygonMask(polygon->atts) & ~apSpecHead;
        for (const FeiPolyPiece& piece : polygonPiecesIn(coverage, polygon, r, untouched)) {
            if (!covers(piece)) continue;
            for (int k = r.first; k <= r.last; ++k) {
                GridCell* cell = cellInLayer(piece.cell, k);
                const ModflowCellValues* v = flowValuesOf(cell);
                // Fixed-head cells go on: feiAddMODFLOWFpolyAttToCell itself holds back general
                // heads and drains there, while recharge and properties are still written.
                if (!v || v->ibound == 0) continue;
                if (!feiAddMODFLOWFpolyAttToCell(cell, &polygon->atts, piece.area, piece.fraction, mask, modflow))
                    break;
            }
        }
    }
    feiResetPolyFractions();
}

}  // namespace

bool feMapToMODFLOWCoverages(bool modflow, int choice) {
    // Has to come before lineConditions, where takeArcValues copies each stream arc's segment
    // number into the work record.
    feNumberStreamArcs();
    tkRequestRedraw(0);
    const std::vector<Coverage*> chosen = selectedCoverages(choice);
    UntouchedFeatures untouched;
    if (!modflow) {
        for (Coverage* c : chosen) polygonConditions(c, false, &untouched);
        untouched.report();
        return true;
    }
    feCheckModflowSeriesTimes();
    FpointAtts work;
    if (!feCreateFpointAtts(&work, kAllAttParts)) return false;
    std::string skipped;
    // All coverages finish this pass before the next one starts: a fixed-head cell set by the last
    // coverage must already turn away a well of the first.
    for (Coverage* c : chosen) specifiedHeads(c, &work, &skipped, &untouched);
    if (!skipped.empty())
        gnMessage(mkWarning, ("These specified-head arcs were skipped: a node at their ends has no specified head "
                              "(arc ids): " +
                              skipped)
                                 .c_str());
    for (Coverage* c : chosen) {
        forEachPointCell(
            c, [](const FpointAtts& a) { return !a.specHead && (a.genHead || a.drain || a.river || a.well); },
            [](GridCell* cell, const FpointAtts& a) {
                const ModflowCellValues* v = flowValuesOf(cell);
                return !v || v->ibound <= 0 || feiAddMODFLOWFpointAttToCell(cell, &a, 1.0, pointMask(a));
            },
            &untouched);
        barriers(c, &untouched);
        lineConditions(c, &work, &untouched);
        polygonConditions(c, true, &untouched);
    }
    feFreeFpointAtts(&work, kAllAttParts);
    untouched.report();
    return true;
}

