// Writing one feature's attributes into one grid cell of the flow model.
#include <cmath>
#include <new>
#include <vector>

#include "data/grid/grid.h"
#include "work/map/tomodel/map_to_model.h"
#include "work/map/tomodel/tomodel_internal.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "foundation/messages.h"

using namespace tomodel;

namespace {

// Writes the attributes of a point, arc piece or polygon into one cell: boundary conditions as new
// records in the stress periods' lists, recharge and evapotranspiration as elements of the
// periods' arrays, layer properties straight into the cell's values. The point and polygon
// routines first make sure that the packages they need exist, then step through the periods with
// nextWindow. Polygons also share a table of fraction bytes by cell, which settles whose
// evapotranspiration and properties a cell takes, so it has to be reset before a new set of
// polygons.
constexpr const char* kPointName = "feiAddMODFLOWFpointAttToCell";
constexpr const char* kPolyName = "feiAddMODFLOWFpolyAttToCell";

// A new record at the head of a period's list; null after the report.
template <typename T>
T* prepend(T*& head, GridCell* cell, const char* owner) {
    // Nothing is linked before the allocation has succeeded, so a failure leaves the list as it
    // was. No search is made for an earlier record: two features in one cell give two records.
    T* r = new (std::nothrow) T{};
    if (!r) {
        gnOutOfMemory(owner);
        return nullptr;
    }
    r->cell = cell;
    r->next = head;
    head = r;
    return r;
}

bool addSpecHead(GridCell* cell, const SpecHeadAtts* h, const PeriodWindow& w, const char* owner) {
    SpecHeadCell* r = prepend(w.period->specHeads, cell, owner);
    if (!r) return false;
    // The head at the start of the window and at its end, whereas the other conditions take one
    // value for the whole window.
    r->shead = valueAt(h->headConstant, h->head, h->headSeries, w.t0);
    r->ehead = valueAt(h->headConstant, h->head, h->headSeries, w.t1);
    return true;
}

bool addGeneralHead(GridCell* cell, const GenHeadAtts* g, double factor, const PeriodWindow& w, const char* owner) {
    GeneralHeadCell* r = prepend(w.period->generalHeads, cell, owner);
    if (!r) return false;
    r->bhead = windowValue(g->headConstant, g->head, g->headSeries, w.t0, w.t1);
    r->cond = g->conductance * factor;
    r->iface = 7;
    return true;
}

bool addDrain(GridCell* cell, const DrainAtts* d, double factor, const PeriodWindow& w, const char* owner) {
    DrainCell* r = prepend(w.period->drains, cell, owner);
    if (!r) return false;
    r->elevation = d->elevation;
    r->cond = d->conductance * factor;
    r->iface = 7;
    return true;
}

ModflowCellValues* flowValues(const GridCell* cell) {
    return cell && cell->modelData ? cell->modelData->modflowValues : nullptr;
}

// The fraction as a byte, 0..255 whatever the input.
BYTE fractionByte(double fraction) {
    // Written as a negation so that NaN ends here too and does not reach the cast below. A
    // fraction of 0.5 gives 127, as 127.5 is cut off.
    if (!(fraction > 0.0)) return 0;
    if (fraction >= 1.0) return 255;
    return static_cast<BYTE>(fraction * 255.0);
}

std::vector<BYTE> polyFractions;  // by cell id - 1

}  // namespace

BYTE& feiPolyFractionByte(const GridCell* cell) {
    const std::size_t n = cell->id > 0 ? static_cast<std::size_t>(cell->id) : 0;
    // The id is itself the index, and ids below 1 share entry 0; new entries start at 0. Growing
    // can move the storage, so a reference from an earlier call must not be used after a call for
    // a higher id.
    if (polyFractions.size() < n + 1) polyFractions.resize(n + 1, 0);
    return polyFractions[n];
}

void feiResetPolyFractions() {
    polyFractions.clear();
    polyFractions.shrink_to_fit();
}

bool feiAddMODFLOWFpointAttToCell(GridCell* cell, const FpointAtts* atts, double factor, AttPartMask mask) {
    if (!cell || !atts) return true;
    const bool specHead = (mask & apSpecHead) && atts->specHead;
    const bool genHead = (mask & apGenHead) && atts->genHead;
    const bool drain = (mask & apDrain) && atts->drain;
    const bool river = (mask & apRiver) && atts->river;
    const bool well = (mask & apWell) && atts->well;
    // The packages are made before the first record, so a failure here adds none of this feature's
    // records.
    if ((specHead && !ensureSpecHead()) || (genHead && !ensureGeneralHead()) || (drain && !ensureDrain()) ||
        (river && !ensureRiver()) || (well && !ensureWell()))
        return false;
    for (PeriodWindow w = nextWindow(nullptr); w.period; w = nextWindow(&w)) {
        if (specHead && !addSpecHead(cell, atts->specHead, w, kPointName)) return false;
        if (genHead && !addGeneralHead(cell, atts->genHead, factor, w, kPointName)) return false;
        if (drain && !addDrain(cell, atts->drain, factor, w, kPointName)) return false;
        if (river) {
            const RiverAtts* v = atts->river;
            RiverCell* r = prepend(w.period->rivers, cell, kPointName);
            if (!r) return false;
            r->stage = windowValue(v->stageConstant, v->stage, v->stageSeries, w.t0, w.t1);
            r->cond = v->conductance * factor;
            r->rbot = v->elevation;
            r->iface = 7;
        }
        if (well) {
            const WellAtts* v = atts->well;
            WellCell* r = prepend(w.period->wells, cell, kPointName);
            if (!r) return false;
            // The factor is not applied to the flux: the well's rate goes in whole.
            r->q = windowValue(v->fluxConstant, v->flux, v->fluxSeries, w.t0, w.t1);
            r->iface = 1;
        }
    }
    return true;
}

bool feiAddMODFLOWFpolyAttToCell(GridCell* cell, const FpolyAtts* atts, double area, double fraction,
                                 AttPartMask mask, bool modflow) {
    if (!cell || !atts) return true;
    const BYTE d = fractionByte(fraction);
    BYTE& kept = feiPolyFractionByte(cell);
    // With >= the later of two equal polygons wins. The comparison is between bytes: fractions 0.5
    // and 0.501 both become 127, so the one written last supplies the values.
    const bool dominant = d >= kept;
    if (modflow) {
        const ModflowCellValues* v = flowValues(cell);
        // General heads and drains need a variable-head cell; specified heads and recharge are not
        // held back by this test.
        const bool variable = v && v->ibound > 0;
        const bool specHead = (mask & apSpecHead) && atts->specHead;
        const bool genHead = (mask & apGenHead) && atts->genHead && variable;
        const bool drain = (mask & apDrain) && atts->drain && variable;
        const bool recharge = (mask & ppRecharge) && atts->recharge;
        const bool et = (mask & ppEt) && atts->et && dominant;
        if ((specHead && !ensureSpecHead()) || (genHead && !ensureGeneralHead()) || (drain && !ensureDrain()) ||
            (recharge && !ensureRecharge()) || (et && !ensureET()))
            return false;
        for (PeriodWindow w = nextWindow(nullptr); w.period; w = nextWindow(&w)) {
            StressPeriod* p = w.period;
            if (specHead && !addSpecHead(cell, atts->specHead, w, kPolyName)) return false;
            if (genHead && !addGeneralHead(cell, atts->genHead, area, w, kPolyName)) return false;
            if (drain && !addDrain(cell, atts->drain, area, w, kPolyName)) return false;
            if (recharge) {
                const RechargeAtts* r = atts->recharge;
                // Added, not set, so polygons that share a cell sum by their fractions: 0.25 of a
                // rate 0.004 and 0.75 of 0.002 add 0.0025 to what the element held.
                if (double* e = arealElement(p->rech, cell))
                    *e += fraction * windowValue(r->rateConstant, r->rate, r->rateSeries, w.t0, w.t1);
                if (!r->rateConstant && r->rateSeries) p->inrech = 0;
            }
            if (et) {
                const EtAtts* e = atts->et;
                struct Field {
                    ArrayControl& array;
                    BYTE& reuse;
                    std::int32_t constant;
                    double value;
                    const TimeSeries* series;
                };
                const Field fields[] = {
                    {p->evtr, p->inevtr, e->rateConstant, e->rate, e->rateSeries},
                    {p->surf, p->insurf, e->elevConstant, e->elevation, e->elevSeries},
                    {p->exdp, p->inexdp, e->extinctConstant, e->extinctionDepth, e->extinctSeries},
                };
                // Set, not summed as recharge is: the dominant polygon's rate, surface and
                // extinction depth replace what a smaller one wrote.
                for (const Field& f : fields) {
                    if (double* x = arealElement(f.array, cell))
                        *x = windowValue(f.constant, f.value, f.series, w.t0, w.t1);
                    if (!f.constant && f.series) f.reuse = 0;
                }
            }
        }
    }
    if ((mask & ppMatProps) && dominant) feiApplyFpolyCellProperties(cell, atts);
    // Reached only when nothing above failed; after a failure the byte keeps the value it had
    // before this polygon.
    if (dominant) kept = d;
    return true;
}

void feiApplyFpolyCellProperties(GridCell* cell, const FpolyAtts* atts) {
    if (!cell || !atts || !atts->matProps || !cell->modelData) return;
    const MaterialPropAtts& m = *atts->matProps;
    if (ModflowCellValues* f = cell->modelData->modflowValues) {
        // targets, values and the first seven entries of used run in the same order, so a property
        // added or moved in one must take the same position in the others.
        double* targets[] = {&f->hy, &f->tran, &f->sf1, &f->sf2, &f->top, &f->bot, &f->vcont};
        const double values[] = {m.hydraulicConductivity, m.transmissivity, m.primaryStorage, m.secondaryStorage,
                                 m.topElevation, m.bottomElevation, m.leakance};
        for (int n = 0; n < 7; ++n)
            if (m.used[n]) *targets[n] = values[n];
        if (m.used[7]) f->wetdry = static_cast<double>(m.wetDryFlag);
    }
    if (TransportCellData* t = cell->modelData->transportValues) {
        if (m.used[8]) t->porosity = m.aquiferPorosity;
        if (m.used[10]) t->longitudinalDispersivity = m.longDispersivity;
        if (m.used[11]) t->thickness = m.thickness;
    }
    if (ModpathCellValues* p = cell->modelData->particleValues) {
        // used[8] serves two models: the same porosity goes to the transport and the particle
        // values, wherever the cell holds them.
        if (m.used[8]) p->aquiferPorosity = m.aquiferPorosity;
        if (m.used[9]) p->confiningPorosity = m.confiningPorosity;
        if (m.used[12]) p->zoneCode = m.zoneCode;
    }
}
