// Map -> MT3D: specified concentrations, point sources and sinks, and the
// areal concentrations of recharge and evapotranspiration.
#include <cstdlib>
#include <new>
#include <vector>

#include "data/grid/grid.h"
#include "data/map/coverage/coverage.h"
#include "work/map/togrid/grid_intersect.h"
#include "work/map/tomodel/map_to_model.h"
#include "work/map/tomodel/tomodel_convert.h"
#include "work/map/tomodel/tomodel_internal.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/source_sink_data.h"
#include "data/models/mt3d/species.h"
#include "foundation/messages.h"

using namespace tomodel;

namespace {

constexpr const char* kTransportName = "feiAddMT3DFpointAttToCell";

// The concentration field of a part.
struct Concentration {
    std::int32_t constant;
    double value;
    const TimeSeries* series;
    // Transient (with a series), or a constant that is not 0: a source.
    bool matters() const { return (!constant && series) || value != 0.0; }
    double over(double t0, double t1) const { return windowValue(constant, value, series, t0, t1); }
};

template <typename T>
Concentration concOf(const T* part) {
    return {part->concConstant, part->conc, part->concSeries};
}

bool ensureSourceSink() {
    if (!mtSourceSink) {
        mtTrnop.sourceSink = 1;
        if (!mtInitializeSourceSink()) return false;
    }
    // The areal concentrations live in the periods once the package exists.
    if (mfStressPeriods && (mfStressPeriods->crchArrays.empty() || !mfStressPeriods->crchArrays[0].values))
        mtResetArealSourceSinkArrays(0);
    return true;
}

bool addSource(GridCell* cell, int type, double value, StressPeriod* period) {
    auto* r = new (std::nothrow) PointSourceSinkCell{};
    const int n = mtSpeciesArrayCount();
    double* values = r ? static_cast<double*>(std::calloc(n > 0 ? n : 1, sizeof(double))) : nullptr;
    if (!values) {
        delete r;
        gnOutOfMemory(kTransportName);
        return false;
    }
    r->cell = cell;
    r->type = type;
    r->concentrations = values;
    values[0] = value;
    r->next = period->transportPoints;
    period->transportPoints = r;
    mtiInvalidatePointIndex();
    return true;
}

TransportCellData* transportOf(GridCell* cell) {
    return cell && cell->modelData ? cell->modelData->transportValues : nullptr;
}

// The point-like parts with their transport type codes.
struct SourcePart {
    AttPartMask bit;
    int type;
    Concentration conc;
};

std::vector<SourcePart> sourceParts(const FpointAtts* a) {
    std::vector<SourcePart> parts;
    if (a->specHead) parts.push_back({apSpecHead, 0, concOf(a->specHead)});
    if (a->genHead) parts.push_back({apGenHead, 3, concOf(a->genHead)});
    if (a->river) parts.push_back({apRiver, 2, concOf(a->river)});
    if (a->stream) parts.push_back({apStream, 2, concOf(a->stream)});
    if (a->well) parts.push_back({apWell, 1, concOf(a->well)});
    return parts;
}

}  // namespace

bool feiAddMT3DFpointAttToCell(GridCell* cell, const FpointAtts* atts, AttPartMask mask) {
    if (!cell || !atts) return true;
    if (!ensureSourceSink()) return false;
    const std::vector<SourcePart> parts = sourceParts(atts);
    for (PeriodWindow w = nextWindow(nullptr); w.period; w = nextWindow(&w))
        for (const SourcePart& p : parts)
            if ((mask & p.bit) && p.conc.matters() && !addSource(cell, p.type, p.conc.over(w.t0, w.t1), w.period))
                return false;
    return true;
}

bool feiAddMT3DFpolyAttToCell(GridCell* cell, const FpolyAtts* atts, double fraction, AttPartMask mask,
                              double* weight, BYTE* started) {
    if (!cell || !atts) return true;
    if (!ensureSourceSink()) return false;
    BYTE& kept = feiPolyFractionByte(cell);
    const BYTE d = !(fraction > 0.0) ? 0 : fraction >= 1.0 ? 255 : static_cast<BYTE>(fraction * 255.0);
    const bool dominant = d >= kept;
    const TransportCellData* t = transportOf(cell);
    const bool variable = t && t->icbund > 0;
    const bool recharge = (mask & ppRecharge) && atts->recharge;
    if (recharge && weight && started && !*started) {
        // The first polygon over the cell in this command: its recharge
        // concentrations start again from nothing in every period.
        std::size_t n = 0;
        for (StressPeriod* p = mfStressPeriods; p; p = p->next, ++n) {
            weight[n] = 0.0;
            if (!p->crchArrays.empty())
                if (double* e = arealElement(p->crchArrays[0], cell)) *e = 0.0;
        }
        *started = 1;
    }
    std::size_t n = 0;
    for (PeriodWindow w = nextWindow(nullptr); w.period; w = nextWindow(&w), ++n) {
        StressPeriod* p = w.period;
        if ((mask & apSpecHead) && atts->specHead && concOf(atts->specHead).matters() &&
            !addSource(cell, 0, concOf(atts->specHead).over(w.t0, w.t1), p))
            return false;
        if ((mask & apGenHead) && atts->genHead && variable && concOf(atts->genHead).matters() &&
            !addSource(cell, 3, concOf(atts->genHead).over(w.t0, w.t1), p))
            return false;
        if (recharge && weight && !p->crchArrays.empty()) {
            const RechargeAtts& r = *atts->recharge;
            const double flux = windowValue(r.rateConstant, r.rate, r.rateSeries, w.t0, w.t1) * fraction;
            const double c = concOf(&r).over(w.t0, w.t1);
            double* e = arealElement(p->crchArrays[0], cell);
            if (e && flux != 0.0 && weight[n] + flux != 0.0) {
                *e = (*e * weight[n] + c * flux) / (weight[n] + flux);
                weight[n] += flux;
            }
            if (!r.concConstant && r.concSeries) p->incrch = 0;
        }
        if ((mask & ppEt) && atts->et && dominant && !p->cevtArrays.empty()) {
            const Concentration c = concOf(atts->et);
            if (double* e = arealElement(p->cevtArrays[0], cell)) *e = c.over(w.t0, w.t1);
            if (!c.constant && c.series) p->incevt = 0;
        }
    }
    if ((mask & ppMatProps) && dominant) feiApplyFpolyCellProperties(cell, atts);
    if (dominant) kept = d;
    return true;
}

namespace {

void fixConcentration(GridCell* cell, double value) {
    TransportCellData* t = transportOf(cell);
    if (!t) return;
    t->icbund = -1;
    if (t->startingConcentrations) t->startingConcentrations[0] = value;
}

void specifiedConcentrations(Coverage* coverage, UntouchedFeatures* untouched) {
    forEachPointCell(
        coverage, [](const FpointAtts& a) { return a.specConc != nullptr; },
        [](GridCell* cell, const FpointAtts& a) {
            fixConcentration(cell, a.specConc->conc);
            return true;
        },
        untouched);
    for (FeatureArc* arc = coverage->arcs.head; arc; arc = arc->next) {
        if (arc->atts.kind != akSpecConc || !arc->atts.specConc) continue;
        const LayerRange r = layerRange(arc->atts.beginLayer, arc->atts.endLayer);
        for (const FeiArcPiece& piece : arcPiecesIn(coverage, arc, r, untouched))
            for (int k = r.first; k <= r.last; ++k) fixConcentration(cellInLayer(piece.cell, k), arc->atts.specConc->conc);
    }
    for (FeaturePoly* polygon = coverage->polys.head; polygon; polygon = polygon->next) {
        if (!polygon->outer || !polygon->atts.specConc) continue;
        const LayerRange r = polygonLayers(coverage, polygon);
        for (const FeiPolyPiece& piece : polygonPiecesIn(coverage, polygon, r, untouched)) {
            if (!(piece.fraction > 0.5)) continue;  // exactly half a cell is not enough
            for (int k = r.first; k <= r.last; ++k)
                fixConcentration(cellInLayer(piece.cell, k), polygon->atts.specConc->conc);
        }
    }
}

bool anySourceMatters(const FpointAtts& a) {
    for (const SourcePart& p : sourceParts(&a))
        if (p.conc.matters()) return true;
    return false;
}

// The arc's own concentration in the work record's part of the arc's kind;
// false when the arc has none that makes a source.
bool arcConcentration(const ArcAtts& a, FpointAtts* work) {
    auto take = [](auto* from, auto* to) {
        if (!from || !to || !concOf(from).matters()) return false;
        to->concConstant = from->concConstant;
        to->conc = from->conc;
        to->concSeries = from->concSeries;
        return true;
    };
    switch (a.kind) {
        case akSpecHead: return take(a.specHead, work->specHead);
        case akGenHead: return take(a.genHead, work->genHead);
        case akRiver: return take(a.river, work->river);
        case akStream: return take(a.stream, work->stream);
        default: return false;
    }
}

bool polygonFeedsTransport(const FpolyAtts& a) {
    return (a.specHead && concOf(a.specHead).matters()) || (a.genHead && concOf(a.genHead).matters()) ||
           a.recharge || a.et || a.matProps;
}

void transportSources(Coverage* coverage, FpointAtts* work, std::vector<double>* weights, std::vector<BYTE>* started,
                      UntouchedFeatures* untouched) {
    forEachPointCell(
        coverage, anySourceMatters,
        [](GridCell* cell, const FpointAtts& a) {
            const TransportCellData* t = transportOf(cell);
            return !t || t->icbund <= 0 || feiAddMT3DFpointAttToCell(cell, &a, pointMask(a));
        },
        untouched);
    for (FeatureArc* arc = coverage->arcs.head; arc; arc = arc->next) {
        const BYTE kind = arc->atts.kind;
        if (kind != akSpecHead && kind != akGenHead && kind != akRiver && kind != akStream) continue;
        if (!arcConcentration(arc->atts, work)) continue;
        const LayerRange r = layerRange(arc->atts.beginLayer, arc->atts.endLayer);
        const AttPartMask bit = 1 << (kind - 1);
        for (const FeiArcPiece& piece : arcPiecesIn(coverage, arc, r, untouched))
            for (int k = r.first; k <= r.last; ++k) {
                GridCell* cell = cellInLayer(piece.cell, k);
                const TransportCellData* t = transportOf(cell);
                if (t && t->icbund > 0) feiAddMT3DFpointAttToCell(cell, work, bit);
            }
    }
    feiResetPolyFractions();
    const std::size_t periods = static_cast<std::size_t>(mfCountSP());
    for (FeaturePoly* polygon = coverage->polys.head; polygon; polygon = polygon->next) {
        if (!polygon->outer || !polygonFeedsTransport(polygon->atts)) continue;
        const LayerRange r = polygonLayers(coverage, polygon);
        const AttPartMask mask = polygonMask(polygon->atts);
        for (const FeiPolyPiece& piece : polygonPiecesIn(coverage, polygon, r, untouched)) {
            if (!covers(piece)) continue;
            for (int k = r.first; k <= r.last; ++k) {
                GridCell* cell = cellInLayer(piece.cell, k);
                const TransportCellData* t = transportOf(cell);
                if (!t || t->icbund == 0 || cell->id < 1) continue;
                const std::size_t at = static_cast<std::size_t>(cell->id - 1);
                if (!feiAddMT3DFpolyAttToCell(cell, &polygon->atts, piece.fraction, mask,
                                              weights->data() + at * periods, started->data() + at))
                    break;
            }
        }
    }
    feiResetPolyFractions();
}

}  // namespace

bool feMapToMT3DCoverages(int choice) {
    if (!mtSpecies) mtSpecies = mtInitializeSpeciesList();
    if (mtSpecies && mtSpecies->count == 0) {
        mtNewSpecies(mtSpecies);
        mtAllocateSpeciesArrays();
    }
    feCheckMt3dSeriesTimes();
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    FpointAtts work;
    if (!feCreateFpointAtts(&work, kAllAttParts)) return false;
    const std::vector<Coverage*> chosen = selectedCoverages(choice);
    UntouchedFeatures untouched;
    for (Coverage* c : chosen) specifiedConcentrations(c, &untouched);
    std::vector<double> weights;
    std::vector<BYTE> started;
    try {
        weights.assign(static_cast<std::size_t>(cells) * static_cast<std::size_t>(mfCountSP()), 0.0);
        started.assign(static_cast<std::size_t>(cells), 0);
    } catch (const std::bad_alloc&) {
        feFreeFpointAtts(&work, kAllAttParts);
        gnOutOfMemory(kTransportName);
        return false;
    }
    for (Coverage* c : chosen) transportSources(c, &work, &weights, &started, &untouched);
    feFreeFpointAtts(&work, kAllAttParts);
    feAverageDuplicateSourceEntries();
    untouched.report();
    return true;
}

