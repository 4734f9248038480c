// Writing the map file, and trimming coverages to the attributes their
// type uses.
#include <cstdarg>
#include <cstdio>
#include <new>
#include <string>

#include "data/files/card_file.h"
#include "data/grid/grid_frame.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/map/drawing/drawing_objects.h"
#include "data/map/mapfile/map_file.h"
#include "data/datasets/material.h"
#include "data/series/xy/xy_series.h"
#include "foundation/chain_order.h"
#include "foundation/font_record.h"
#include "foundation/messages.h"
#include "platform/system/atomic_file.h"
#include "foundation/palette.h"

// Works on the coverages in memory, so what it frees is gone from the open map as well as from the
// file. Every path returns true, and a null coverage or a type without a case is left untouched.
bool feStripCoverageAtts(Coverage* c) {
    if (!c) return true;
    // A mask selects the parts to free, not the ones to keep. Zero skips the nodes or points
    // altogether, as for the nodes and points of ctMfLocal.
    AttPartMask nodeMask = 0, pointMask = 0, polyMask = 0;
    bool arcKinds = false;
    switch (c->type) {
        case ctGeneral: nodeMask = kAllAttParts, pointMask = kAllAttParts, polyMask = kAllAttParts, arcKinds = true; break;
        case ct2DGrid: case ct2DMesh: nodeMask = kAllAttParts, pointMask = 767, polyMask = kAllAttParts, arcKinds = true; break;
        case ctMfLocal: polyMask = 112; break;
        case ctMfAreal: nodeMask = kAllAttParts, pointMask = kAllAttParts, polyMask = 927, arcKinds = true; break;
        case ctMfLayer: nodeMask = kAllAttParts, pointMask = kAllAttParts, polyMask = 1007, arcKinds = true; break;
        default: return true;
    }
    if (nodeMask)
        for (FeaturePoint* p = c->nodes.head; p; p = p->next)
            if (p->nodeData) feFreeFpointAtts(&p->nodeData->atts, nodeMask);
    if (pointMask)
        for (FeaturePoint* p = c->points.head; p; p = p->next)
            if (p->nodeData) feFreeFpointAtts(&p->nodeData->atts, pointMask);
    // Only the kind is reset here; the attribute parts of the arc stay. With akNone, arcBlock
    // writes no kind keyword and none of the values that go with one.
    if (arcKinds)
        for (FeatureArc* a = c->arcs.head; a; a = a->next) a->atts.kind = akNone;
    for (FeaturePoly* p = c->polys.head; p; p = p->next) {
        feFreeFpolyAtts(&p->atts, polyMask);
        // Clearing the flag is what keeps polygonBlock from writing an MHTP card for a layer
        // coverage.
        if (c->type == ctMfLayer) p->atts.hasTopElevation = 0, p->atts.topElevation = 0.0;
    }
    return true;
}

// Calls visit once per polygon that has a material, so a material shared by three polygons is
// reported three times. The next link is read after the call, so visit must leave the coverage and
// polygon chains intact.
void feVisitPolygonMaterials(void (*visit)(const Material* material, void* context), void* context) {
    if (!visit) return;
    for (const Coverage* c = coverages; c; c = c->next)
        for (const FeaturePoly* p = c->polys.head; p; p = p->next)
            if (p->atts.material) visit(p->atts.material, context);
}

namespace {

// Writes one map file to an open stream that it neither opens nor closes. run() drives everything:
// it marks and writes the time series first, then the coverages and drawings, whose records refer
// to those series by number. Write errors are gathered in ok_ instead of stopping the work, so the
// result counts only once run() returns.
class MapWriter {
public:
    explicit MapWriter(std::FILE* f) : f_(f) {}
    // Ends the series cards on every way out, including an early return from run() and an
    // exception.
    ~MapWriter() { xyEndSeriesCards(&cards_); }
    bool run();

private:
    // The format is argument 2 and the values start at 3 because the hidden this pointer counts as
    // argument 1. The attribute lets the compiler check each card's values against its format.
    void put(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        if (std::vfprintf(f_, format, args) < 0) ok_ = false;
        va_end(args);
    }
    // A transient value after its keyword's "%d ": the constant, or the
    // number of its series card.
    void transient(const char* keyword, std::int32_t flag, double value, const TimeSeries* series) {
        // With flag 1 and value 0.5, RCHRATE gives "RCHRATE 1 5.000000000000000e-01"; with flag 0
        // and a series on card 3 it gives "RCHRATE 0 3".
        put("%s %d ", keyword, flag);
        if (flag) put("%1.15e\n", value);
        else put("%d\n", xySeriesCardNumber(series));
    }
    // Writes the colour as red, green and blue instead of the palette index, so the file does not
    // depend on the palette's order. Each component is scaled by 255 and cut to a whole number:
    // 0.5 becomes 127.
    void colour(const char* keyword, int index) {
        double r = 0, g = 0, b = 0;
        gnGetPaletteColor(index, &r, &g, &b);
        put("%s %d %d %d\n", keyword, static_cast<int>(r * 255), static_cast<int>(g * 255), static_cast<int>(b * 255));
    }
    void mark(std::int32_t flag, const TimeSeries* s) {
        // Uses the same test as transient(): a nonzero flag writes the constant, so the series is
        // not referred to and needs no card.
        if (flag == 0) xyMarkSeriesCard(&cards_, s);
    }
    // The four parts points and polygons both hold, in their order; the two
    // write their specified concentration with different spacing.
    template <class R>
    void leadingParts(const R& a, const char* specConcFormat) {
        // A null part means the feature does not have that attribute, and nothing is written for
        // it.
        if (const SpecHeadAtts* s = a.specHead) {
            transient("SPECHHEAD", s->headConstant, s->head, s->headSeries);
            transient("SPECHCONC", s->concConstant, s->conc, s->concSeries);
        }
        // The flag 1 is part of the format itself, since this concentration is written as a
        // constant and never as a series.
        if (a.specConc) put(specConcFormat, a.specConc->conc);
        if (const GenHeadAtts* g = a.genHead) {
            transient("GENHHEAD", g->headConstant, g->head, g->headSeries);
            transient("GENHCONC", g->concConstant, g->conc, g->concSeries);
            put("GENHCOND %1.15e \n", g->conductance);
        }
        if (a.drain) put("DRAINCOND %1.15e \nDRAINELEV %1.15e \n", a.drain->conductance, a.drain->elevation);
    }
    void markSeries();
    void coverage(Coverage* c);
    void pointBlock(const Coverage* c, const FeaturePoint* p, bool node);
    void arcBlock(const FeatureArc* a);
    void polygonBlock(const Coverage* c, const FeaturePoly* p);
    void drawings();

    // Borrowed from the caller, who must keep it open for as long as the writer lives.
    std::FILE* f_;
    // Goes from true to false on the first failed write and is never set back.
    bool ok_ = true;
    // Links the marking pass to the writing of the cards; begun in run() and ended by the
    // destructor.
    XySeriesCards cards_;
};

// Collects the series the later records will refer to. It has to stay in step with the block
// writers: a new transient() call there needs a matching mark() here, or the record would ask for
// the number of a series that was never marked.
void MapWriter::markSeries() {
    for (const Coverage* c = coverages; c; c = c->next) {
        for (const FeaturePointList* list : {&c->points, &c->nodes})
            for (const FeaturePoint* p = list->head; p; p = p->next) {
                if (!p->nodeData) continue;
                const FpointAtts& a = p->nodeData->atts;
                if (a.specHead) mark(a.specHead->headConstant, a.specHead->headSeries), mark(a.specHead->concConstant, a.specHead->concSeries);
                if (a.genHead) mark(a.genHead->headConstant, a.genHead->headSeries), mark(a.genHead->concConstant, a.genHead->concSeries);
                if (a.river) mark(a.river->stageConstant, a.river->stageSeries), mark(a.river->concConstant, a.river->concSeries);
                if (a.stream) mark(a.stream->stageConstant, a.stream->stageSeries), mark(a.stream->concConstant, a.stream->concSeries);
                if (a.well) mark(a.well->fluxConstant, a.well->fluxSeries), mark(a.well->concConstant, a.well->concSeries);
                const ObservationSettings* s = c->observationSettings;
                if (c->type == ctObserve && s && a.observation)
                    for (int i = 0; i < a.observation->measurementCount && i < s->typeCount; ++i) {
                        const ObservationMeasurement& m = a.observation->measurements[i];
                        if (s->typeFlags[i] && m.series) xyMarkSeriesCard(&cards_, m.series);
                    }
            }
        for (const FeatureArc* arc = c->arcs.head; arc; arc = arc->next) {
            const ArcAtts& a = arc->atts;
            // Arcs mark fewer series than points do because arcBlock writes fewer: no head for a
            // specified or general head and no stage for a river, only the concentrations, plus
            // the flow of a stream.
            if (a.specHead) mark(a.specHead->concConstant, a.specHead->concSeries);
            if (a.genHead) mark(a.genHead->concConstant, a.genHead->concSeries);
            if (a.river) mark(a.river->concConstant, a.river->concSeries);
            if (a.stream) mark(a.stream->flowConstant, a.stream->flowSeries), mark(a.stream->concConstant, a.stream->concSeries);
        }
        for (const FeaturePoly* poly = c->polys.head; poly; poly = poly->next) {
            const FpolyAtts& a = poly->atts;
            if (a.specHead) mark(a.specHead->headConstant, a.specHead->headSeries), mark(a.specHead->concConstant, a.specHead->concSeries);
            if (a.genHead) mark(a.genHead->headConstant, a.genHead->headSeries), mark(a.genHead->concConstant, a.genHead->concSeries);
            if (a.recharge) mark(a.recharge->rateConstant, a.recharge->rateSeries), mark(a.recharge->concConstant, a.recharge->concSeries);
            if (const EtAtts* e = a.et) {
                mark(e->rateConstant, e->rateSeries), mark(e->elevConstant, e->elevSeries);
                mark(e->extinctConstant, e->extinctSeries), mark(e->concConstant, e->concSeries);
            }
        }
    }
}

// The order is fixed: all marks must be made before the cards are written, and the cards come
// before the records that quote their numbers. If the series cards cannot be begun it returns
// false with only the MAP line written, which the caller treats as a failed save.
bool MapWriter::run() {
    put("MAP\n");
    if (!xyBeginSeriesCards(&cards_, feAttSeriesLists.lists, kAttSeriesListCount)) return false;
    markSeries();
    if (!xyWriteSeriesCards(&cards_, f_)) ok_ = false;
    // Coverages, points and nodes go through gnChainInMadeOrder, while arcs, polygons and drawings
    // are written as their chains stand.
    for (Coverage* c : gnChainInMadeOrder(coverages)) coverage(c);
    drawings();
    // The grid frame is optional; without one the card is left out.
    if (const GridFrame* g = gridFrame)
        put("GRIDFRAME %1.15e %1.15e %1.15e %1.15e %1.15e %1.15e %1.15e\n", g->originX, g->originY, g->originZ,
            g->lengthX, g->lengthY, g->height, g->angle);
    return ok_;
}

// Writes one block from BEGCOV to ENDCOV: the general cards, the observation settings where they
// apply, then the features. The coverage is not const because its arcs and polygons are sorted in
// place on the way.
void MapWriter::coverage(Coverage* c) {
    put("BEGCOV\n");
    if (c == currentCoverage) put("ACTCOV\n");
    if (!c->shown) put("HIDDEN\n");
    put("COVNAME \"%s\"\n", c->name);
    put("COVELEV %1.15e\n", c->elevation);
    switch (c->type) {
        case ct2DGrid: put("COVATTS 2DGRID\n"); break;
        case ct2DMesh: put("COVATTS 2DMESH\n"); break;
        case ctMfLocal: put("COVATTS MFLOCAL\n"); break;
        case ctMfAreal: put("COVATTS MFAREAL\n"); break;
        // The one type whose coverage header also carries a layer range.
        case ctMfLayer: put("COVATTS MFLAYER\nBELAYERS %d %d\n", c->beginLayer, c->endLayer); break;
        case ctObserve: put("COVATTS OBSERVE\n"); break;
        // Takes ctGeneral and any type not named above.
        default: put("COVATTS GENERAL\n"); break;
    }
    // Null for every other type, so leftover settings on a coverage that is not for observations
    // are not written.
    if (const ObservationSettings* s = c->type == ctObserve ? c->observationSettings : nullptr) {
        static const char* const objects[] = {"2DMESH", "2DGRID", "3DMESH", "3DGRID"};
        // The test keeps the index inside the four words; a kind outside 0 to 3 gets no OBJECT
        // card.
        if (s->objectKind >= 0 && s->objectKind <= 3) put("OBJECT %s\n", objects[s->objectKind]);
        // Interpolation in time wins over the other flag: 2 when it is set, otherwise 0 with
        // interpolateFlag and 1 without it.
        put("INTERP %d\n", s->interpolateInTime ? 2 : s->interpolateFlag ? 0 : 1);
        if (s->typeCount != 0) {
            put("MTYPE %d\n", s->typeCount);
            // These rows count from 0, whereas the measurement rows of a point count from 1.
            for (int i = 0; i < s->typeCount; ++i) put("%d \"%s\" %d\n", i, s->typeNames[i], s->typeFlags[i]);
        }
        put("AMTYPE %d\n", s->activeType);
    }
    // A coverage with neither nodes nor points writes no arcs or polygons either. Otherwise points
    // and nodes go first, then arcs, then polygons, so that the node ids an arc quotes and the arc
    // ids a polygon quotes have already appeared in the file.
    if (c->nodes.head || c->points.head) {
        // Sorting has to come before the loops below, which follow the chains as they then stand.
        feSortFeatureArcs(&c->arcs);
        feSortFeaturePolys(&c->polys);
        for (const FeaturePoint* p : gnChainInMadeOrder(c->points.head)) pointBlock(c, p, false);
        for (const FeaturePoint* p : gnChainInMadeOrder(c->nodes.head))
            if (p->nodeData) pointBlock(c, p, true);
        for (const FeatureArc* a = c->arcs.head; a; a = a->next) arcBlock(a);
        // Polygons are written only when there are at least two; a chain holding a single one
        // produces no POLYGON block.
        if (c->polys.head && c->polys.head->next)
            for (const FeaturePoly* p = c->polys.head; p; p = p->next) polygonBlock(c, p);
    }
    put("ENDCOV\n");
}

// Serves both points and nodes. Which attributes appear depends on the coverage type, not only on
// what the feature holds: the boundary and well values need ctMfLocal, and the observation block
// needs ctObserve and a point that is not a node.
void MapWriter::pointBlock(const Coverage* c, const FeaturePoint* p, bool node) {
    const FpointAtts& a = p->nodeData->atts;
    put("%s\n", node ? "NODE" : "POINT");
    put("XY %1.15e %1.15e %1.15e\n", p->x, p->y, p->z);
    put("ID %d\n", p->nodeData->id);
    if (c->type == ctMfLocal) {
        leadingParts(a, "SPECCCONC 1 %1.15e\n");
        if (const RiverAtts* r = a.river) {
            transient("RIVERSTAGE", r->stageConstant, r->stage, r->stageSeries);
            transient("RIVERCONC", r->concConstant, r->conc, r->concSeries);
            put("RIVERCOND %1.15e \nRIVERELEV %1.15e \n", r->conductance, r->elevation);
        }
        if (const StreamAtts* s = a.stream) {
            transient("STRSTAGE", s->stageConstant, s->stage, s->stageSeries);
            transient("STRCONC", s->concConstant, s->conc, s->concSeries);
            put("STRTOP %1.15e \nSTRBOT %1.15e \n", s->top, s->bottom);
        }
        if (a.barrier) put("HFB %1.15e\n", a.barrier->characteristic);
        if (const WellAtts* w = a.well) {
            transient("WELLFLUX", w->fluxConstant, w->flux, w->fluxSeries);
            transient("WELLCONC", w->concConstant, w->conc, w->concSeries);
        }
    }
    // A 2D grid coverage keeps its refinement points too: they are written
    // so that the grid they shape comes back.
    if ((c->type == ctMfLocal || c->type == ct2DGrid) && a.refine) {
        const RefinePointAtts* r = a.refine;
        // Each axis stands on its own, so a point may write both cards, one or none. The keyword
        // carries the xCellCentre choice: CCX when it is set, CBX when it is not; the y axis does
        // the same with CCY and CBY.
        if (r->refineX) put("%s %1.15e %1.15e %1.15e\n", r->xCellCentre ? "CCX" : "CBX", r->xBaseSize, r->xBias, r->xMaxSize);
        if (r->refineY) put("%s %1.15e %1.15e %1.15e\n", r->yCellCentre ? "CCY" : "CBY", r->yBaseSize, r->yBias, r->yMaxSize);
    }
    // The layer range goes out only alongside at least one of the parts tested here.
    if (c->type == ctMfLocal && (a.specHead || a.specConc || a.genHead || a.drain || a.river || a.well))
        put("BELAYERS %d %d\n", a.beginLayer, a.endLayer);
    const ObservationSettings* s = c->observationSettings;
    if (c->type == ctObserve && !node && a.observation) {
        const ObservationAtts* o = a.observation;
        // Without settings there are no types, so the loop that reads s->typeFlags does not run.
        const int types = s ? s->typeCount : 0;
        put("OBS");
        for (int i = 0; i < types; ++i) {
            // A point made before types were added lacks their measurements:
            // those are written at their defaults.
            const ObservationMeasurement m = i < o->measurementCount ? o->measurements[i] : ObservationMeasurement();
            // The first measurement continues the OBS line and the others start indented lines of
            // their own. With two types the rows begin "OBS 1 " and "    2 ".
            put(i == 0 ? " %d " : "    %d ", i + 1);
            put("%d ", m.observed);
            // A series number is written only if the type's flag is set and the point was
            // observed; otherwise the plain value stands in the same place, so a reader needs both
            // flags to tell which it has.
            if (s->typeFlags[i] && m.observed) put("%d ", xySeriesCardNumber(m.series));
            else put("%1.15e ", m.value);
            put("%d ", m.intervalKind);
            // One column serves two quantities, and the intervalKind just before it tells which:
            // nonzero means the standard deviation, zero the interval.
            put("%1.15e ", m.intervalKind != 0 ? m.standardDeviation : m.interval);
            // Stored as a percentage and written as a fraction: 95 becomes 9.50e-01.
            put("%1.2e\n", m.confidence / 100.0);
        }
        // With no types no row has ended the OBS line, so it is closed here before OBSNAME.
        if (types == 0) put("\n");
        put("OBSNAME \"%s\"\n", o->name);
        colour("OBSCOLOR", o->colorIndex);
        // Layer 0 in the file stands for a point that does not use a layer.
        put("OBSLAYER %d\n", o->useLayer ? o->layer : 0);
    }
    put("END\n");
}

// Writes the arc's ends, its shape, and then the values of one kind. a.kind decides which: a part
// the arc holds for a different kind is not written, and a kind whose part is missing still writes
// its keyword.
void MapWriter::arcBlock(const FeatureArc* arc) {
    const ArcAtts& a = arc->atts;
    put("ARC\nID %d\n", arc->id);
    // An end without a node, or whose node has no data, is written as 0.
    put("NODES %8d %8d\n", arc->beginNode && arc->beginNode->nodeData ? arc->beginNode->nodeData->id : 0,
        arc->endNode && arc->endNode->nodeData ? arc->endNode->nodeData->id : 0);
    if (arc->vertices) {
        // The count stands ahead of the coordinates, so the chain is walked once to count and once
        // to write. Only x and y go out for a vertex, and an arc without vertices gets no card at
        // all.
        int n = 0;
        for (const ArcVertex* v = arc->vertices; v; v = v->next) ++n;
        put("ARCVERTICES %d\n", n);
        for (const ArcVertex* v = arc->vertices; v; v = v->next) put("%1.15e %1.15e\n", v->vertex->x, v->vertex->y);
    }
    switch (a.kind) {
        case akSpecHead:
            put("SPECHEAD\n");
            if (a.specHead) transient("SPECHCONC", a.specHead->concConstant, a.specHead->conc, a.specHead->concSeries);
            break;
        case akSpecConc:
            put("SPECCONC\n");
            if (a.specConc) put("SPECCCONC 1 %1.15e\n", a.specConc->conc);
            break;
        case akGenHead:
            put("GENHEAD\n");
            if (a.genHead) {
                transient("GENHCONC", a.genHead->concConstant, a.genHead->conc, a.genHead->concSeries);
                put("GENHCOND %1.15e \n", a.genHead->conductance);
            }
            break;
        case akDrain:
            put("DRAIN\n");
            if (a.drain) put("DRAINCOND %1.15e \n", a.drain->conductance);
            break;
        case akRiver:
            put("RIVER\n");
            if (a.river) {
                transient("RIVERCONC", a.river->concConstant, a.river->conc, a.river->concSeries);
                put("RIVERCOND %1.15e \n", a.river->conductance);
            }
            break;
        case akStream:
            put("STREAM\n");
            if (const StreamAtts* s = a.stream) {
                put("STRWIDTH %1.15e\nSTRSIN %1.15e\nSTRCOND %1.15e\nSTRROUGH %1.15e\nSTRDIV %d\n", s->width,
                    s->sinuosity, s->conductance, s->roughness, s->diversion);
                transient("STRFLOW", s->flowConstant, s->flow, s->flowSeries);
                transient("STRCONC", s->concConstant, s->conc, s->concSeries);
            }
            break;
        case akBarrier:
            put("BARRIER\n");
            if (a.barrier) put("HFB %1.15e\n", a.barrier->characteristic);
            break;
        case akObservation:
            put("OBSERVATION\n");
            // The attribute is just a palette index, with 1 used when none is held.
            colour("OBSCOLOR", a.observation ? *a.observation : 1);
            break;
        default: break;
    }
    // Looks at the parts held, not at the kind, so any one of them is enough for the layer range
    // to be written.
    if (a.specHead || a.specConc || a.genHead || a.drain || a.river || a.stream || a.barrier)
        put("BELAYERS %d %d\n", a.beginLayer, a.endLayer);
    put("END\n");
}

// Writes the outer ring, the holes, the id, and then each attribute the polygon holds. Unlike
// points and arcs, a polygon always ends with its layer range.
void MapWriter::polygonBlock(const Coverage* c, const FeaturePoly* poly) {
    const FpolyAtts& a = poly->atts;
    // Writes a ring as its number of sides followed by one arc id per line, with 0 for a side that
    // has no arc so that the count still matches the lines.
    auto ring = [&](const char* keyword, const PolygonSide* first) {
        int n = 0;
        for (const PolygonSide* s = first; s; s = s->next) ++n;
        put("%s %d\n", keyword, n);
        for (const PolygonSide* s = first; s; s = s->next) put("%d\n", s->arc ? s->arc->id : 0);
    };
    put("POLYGON\n");
    ring("ARCS", poly->outer);
    // One HARCS list for each hole, so a polygon with two holes has two of them after its ARCS
    // list.
    for (const PolygonHole* h = poly->holes; h; h = h->next) ring("HARCS", h->first);
    put("ID %d\n", poly->id);
    leadingParts(a, "SPECCCONC  1 %1.15e\n");
    if (const RechargeAtts* r = a.recharge) {
        transient("RCHRATE", r->rateConstant, r->rate, r->rateSeries);
        transient("RCHCONC", r->concConstant, r->conc, r->concSeries);
    }
    if (const EtAtts* e = a.et) {
        transient("ETRATE", e->rateConstant, e->rate, e->rateSeries);
        transient("ETELEV", e->elevConstant, e->elevation, e->elevSeries);
        transient("ETEXTINCT", e->extinctConstant, e->extinctionDepth, e->extinctSeries);
        transient("ETCONC", e->concConstant, e->conc, e->concSeries);
    }
    // Kept behind a flag because an elevation of 0.0 is a valid value and cannot mean that none
    // was set.
    if (a.hasTopElevation) put("MHTP %1.15e\n", a.topElevation);
    if (const MaterialPropAtts* m = a.matProps) {
        // The order of reals, words and m->used must agree, as one index serves all three. Entry 7
        // is only a filler that keeps later values in place, since MWDF is written as an integer;
        // MZC, at 12, is an integer too and needs no entry, being handled before reals is read.
        const double reals[] = {m->hydraulicConductivity, m->transmissivity, m->primaryStorage, m->secondaryStorage,
                                m->topElevation, m->bottomElevation, m->leakance, 0.0, m->aquiferPorosity,
                                m->confiningPorosity, m->longDispersivity, m->thickness};
        static const char* const words[] = {"MHC", "MTRN", "MPSC", "MSSC", "MTE", "MBE", "MLK", "MWDF", "MAPOR",
                                            "MCPOR", "MLD", "MTHK", "MZC"};
        for (int i = 0; i < 13; ++i) {
            if (!m->used[i]) continue;
            if (i == 7) put("MWDF %d\n", m->wetDryFlag);
            else if (i == 12) put("MZC %d\n", m->zoneCode);
            else put("%s %1.15e\n", words[i], reals[i]);
        }
    }
    // Materials are written by id, and only for the two types that use them here.
    if ((c->type == ct2DGrid || c->type == ct2DMesh) && a.material) put("MATID %d\n", a.material->id);
    put("BELAYERS %d %d\n", a.beginLayer, a.endLayer);
    put("END\n");
}

// Writes shapes, then lines, then texts, each closed by its own END. Colours pass through
// colour(), so the file holds components here as well.
void MapWriter::drawings() {
    for (const MapShape* s = mwShapeList; s; s = s->next) {
        // Everything that is not laRectangle is written as an oval.
        put("%s\n", s->line.kind == laRectangle ? "RECT" : "OVAL");
        for (int i = 0; i < 4; ++i)
            put("C%d  %1.15e %1.15e %1.15e\n", i + 1, s->corners[i].x, s->corners[i].y, s->corners[i].z);
        put("THICK  %d\nSTYLE  %d\n", s->line.width, s->line.style);
        colour("LINECOL ", s->line.colour);
        colour("FILLCOL ", s->fillColour);
        put("FILLPAT  %d\nTHETA %1.15e\nALPHA %1.15e\nEND\n", s->fillPattern, s->theta, s->alpha);
    }
    for (const MapLine* l = mwLineList; l; l = l->next) {
        put("LINE\n");
        for (const MapLineVertex* v = l->vertices; v; v = v->next) put("PT  %1.15e %1.15e %1.15e\n", v->x, v->y, v->z);
        put("THICK  %d\nSTYLE  %d\n", l->line.width, l->line.style);
        colour("LINECOL ", l->line.colour);
        // The reader puts the vertices back in the other order: the arrow
        // changes ends with them.
        const int arrow = l->arrowType == 1 ? 2 : l->arrowType == 2 ? 1 : l->arrowType;
        put("VERTS  %d\nARRHED  %d\nHEDWID  %d\nHEDLEN  %d\nEND\n", l->vertexCount, arrow, l->arrowWidth, l->arrowLength);
    }
    for (const MapText* t = mwTextList; t; t = t->next) {
        put("TEXT\nSTRING  \"%s\"\nLOCAL  %1.15e %1.15e %1.15e\n", t->string, t->x, t->y, t->z);
        std::string font;
        ouFontToString(t->font.value, font);
        // The font is written as text without quotes, unlike the string above it.
        put("PCFONT %s\n", font.c_str());
        colour("COLOR ", t->line.colour);
        // The presence of the card is itself the flag: a text without FILL is one that is not
        // filled. Shapes differ, as they always write FILLCOL and leave the rest to FILLPAT.
        if (t->filled) colour("FILL ", t->fillColour);
        put("END\n");
    }
}

}  // namespace

// Returns true only when the whole file was written and committed. Every failure is reported here,
// so callers need not show a message of their own. Coverages are stripped between opening and
// writing, and that stays done even if the writing then fails.
bool feWriteMapFile(const char* path) {
    // Written beside the target and renamed over it when whole, so a failed
    // save keeps the old map file.
    PlatformAtomicFile file;
    // A null path is opened as an empty name, which keeps a null pointer away from open().
    if (!file.open(path ? path : "")) {
        gnMessage(mkWarning, file.failureText().c_str());
        return false;
    }
    // Only once the file is open: a save that cannot happen takes nothing.
    for (Coverage* c = coverages; c; c = c->next) feStripCoverageAtts(c);
    // Stays false unless run() reports success, so nothing is committed by default.
    bool ok = false;
    try {
        // The writer is a temporary: its destructor has ended the series cards by the end of this
        // statement, before the file is committed or discarded.
        ok = MapWriter(file.file()).run();
    } catch (const std::bad_alloc&) {
        // Memory can run out part-way through the records, for instance while a font string is
        // built. The incomplete file is dropped before the message is shown.
        file.discard();
        gnOutOfMemory("feWriteMapFile");
        return false;
    }
    // Output is buffered, so a print can succeed and its data still fail to reach the disk later;
    // the stream's error state catches what the return values in put() missed.
    if (std::ferror(file.file()) || !file.good()) ok = false;
    // commit() is reached only with no error so far, and its own result decides the outcome, since
    // replacing the old file can fail too.
    if (ok) ok = file.commit();
    if (ok) return true;
    // The system's reason where there is one (a full disk, a failed sync).
    const std::string text =
        file.error() ? file.failureText() : gnFormatText("Error writing the map file %s.", path);
    // The text was composed before this call, so the message does not depend on what error state
    // discard() leaves behind.
    file.discard();
    gnMessage(mkStop, text.c_str());
    return false;
}
