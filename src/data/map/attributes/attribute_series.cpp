// Point attributes interpolated along an arc, and the upkeep of the series
// the attributes refer to: the time checks before a conversion, the
// repair of values whose series was deleted, the temporary series of a
// conversion, and the merge of duplicate transport point sources.
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/source_sink_data.h"
#include "data/series/xy/xy_series.h"
#include "foundation/messages.h"

namespace {

// Blends point attributes along an arc and keeps the time series they refer to in order.
// feInterpolateFpointAtts sends its constant-or-series values through triple, which uses mix for
// two constants and otherwise has a series made from both sides. The time checks, the repair and
// the mark-and-delete pair walk the attribute series lists, which exist once feInitFeatureData has
// run. A conversion calls feMarkAttSeriesKept before it makes temporary series and
// feDeleteUnkeptAttSeries once it is done with them. Merging duplicate transport sources works on
// the stress periods instead and touches no series list.
double mix(double a, double b, double t) { return (1.0 - t) * a + t * b; }

// A constant side of a blend takes part as a one-point series holding its
// value; the series is never listed.
struct ConstantSeries {
    // The series points at the x and y members of this object, so it is valid only while the
    // object lives. This is also why copying is ruled out: a copy would still point into the
    // object it came from.
    explicit ConstantSeries(double value) : x(0.0), y(value) {
        series = TimeSeries{};
        series.x = &x;
        series.y = &y;
        series.count = series.capacity = 1;
        std::snprintf(series.name, sizeof series.name, "DOH");
    }
    ConstantSeries(const ConstantSeries&) = delete;
    ConstantSeries& operator=(const ConstantSeries&) = delete;
    double x, y;
    TimeSeries series;
};

// One time-varying value of r from those of a and b.
void triple(std::int32_t aConstant, double aValue, TimeSeries* aSeries, std::int32_t bConstant, double bValue,
            TimeSeries* bSeries, std::int32_t* rConstant, double* rValue, TimeSeries** rSeries, int list, double t) {
    // Only the half of the result that applies is written: with two constants the series pointer
    // keeps what it had, otherwise the constant does. For 10 and 20 at t = 0.25 the constant is
    // 0.75 * 10 + 0.25 * 20 = 12.5.
    if (aConstant && bConstant) {
        *rConstant = 1;
        *rValue = mix(aValue, bValue, t);
        return;
    }
    *rConstant = 0;
    // One transient side is enough to make the result transient. Both wrappers live until the
    // function returns, so whichever of them is used stays valid during the call below.
    ConstantSeries aFixed(aValue), bFixed(bValue);
    const TimeSeries* p = aConstant ? &aFixed.series : aSeries;
    const TimeSeries* q = bConstant ? &bFixed.series : bSeries;
    *rSeries = xyInterpolateTimeseries(p, q, feGetAttSeriesList(list), t);
}

}  // namespace

// No part is created here, so r must already hold the ones it is to receive. Barrier and
// observation parts are not interpolated and stay as they are in r.
bool feInterpolateFpointAtts(const FpointAtts* a, const FpointAtts* b, FpointAtts* r, double t) {
    if (!a || !b || !r) return false;
    // Written as a negation so that a NaN fraction also becomes 0; a plain test for t <= 0.0 would
    // let it through. A fraction of -0.5 gives 0 and 1.5 gives 1.
    if (!(t > 0.0)) t = 0.0;
    if (t > 1.0) t = 1.0;
    bool all = true;

    if (a->specHead && b->specHead) {
        if (SpecHeadAtts* o = r->specHead) {
            const SpecHeadAtts &p = *a->specHead, &q = *b->specHead;
            triple(p.headConstant, p.head, p.headSeries, q.headConstant, q.head, q.headSeries, &o->headConstant,
                   &o->head, &o->headSeries, aslSpecHeadHead, t);
            triple(p.concConstant, p.conc, p.concSeries, q.concConstant, q.conc, q.concSeries, &o->concConstant,
                   &o->conc, &o->concSeries, aslSpecHeadConc, t);
        } else {
            all = false;
        }
    }
    if (a->specConc && b->specConc) {
        if (SpecConcAtts* o = r->specConc) {
            o->concConstant = 1;
            o->conc = mix(a->specConc->conc, b->specConc->conc, t);
        } else {
            all = false;
        }
    }
    if (a->genHead && b->genHead) {
        if (GenHeadAtts* o = r->genHead) {
            const GenHeadAtts &p = *a->genHead, &q = *b->genHead;
            triple(p.headConstant, p.head, p.headSeries, q.headConstant, q.head, q.headSeries, &o->headConstant,
                   &o->head, &o->headSeries, aslGenHeadHead, t);
            triple(p.concConstant, p.conc, p.concSeries, q.concConstant, q.conc, q.concSeries, &o->concConstant,
                   &o->conc, &o->concSeries, aslGenHeadConc, t);
            o->conductance = mix(p.conductance, q.conductance, t);
        } else {
            all = false;
        }
    }
    if (a->drain && b->drain) {
        if (DrainAtts* o = r->drain) {
            o->conductance = mix(a->drain->conductance, b->drain->conductance, t);
            o->elevation = mix(a->drain->elevation, b->drain->elevation, t);
        } else {
            all = false;
        }
    }
    if (a->river && b->river) {
        if (RiverAtts* o = r->river) {
            const RiverAtts &p = *a->river, &q = *b->river;
            triple(p.stageConstant, p.stage, p.stageSeries, q.stageConstant, q.stage, q.stageSeries, &o->stageConstant,
                   &o->stage, &o->stageSeries, aslRiverStage, t);
            triple(p.concConstant, p.conc, p.concSeries, q.concConstant, q.conc, q.concSeries, &o->concConstant,
                   &o->conc, &o->concSeries, aslRiverConc, t);
            o->conductance = mix(p.conductance, q.conductance, t);
            o->elevation = mix(p.elevation, q.elevation, t);
        } else {
            all = false;
        }
    }
    if (a->stream && b->stream) {
        if (StreamAtts* o = r->stream) {
            const StreamAtts &p = *a->stream, &q = *b->stream;
            triple(p.stageConstant, p.stage, p.stageSeries, q.stageConstant, q.stage, q.stageSeries, &o->stageConstant,
                   &o->stage, &o->stageSeries, aslStreamStage, t);
            triple(p.concConstant, p.conc, p.concSeries, q.concConstant, q.conc, q.concSeries, &o->concConstant,
                   &o->conc, &o->concSeries, aslStreamConc, t);
            triple(p.flowConstant, p.flow, p.flowSeries, q.flowConstant, q.flow, q.flowSeries, &o->flowConstant,
                   &o->flow, &o->flowSeries, aslStreamFlow, t);
            // Segment, slope and diversion are not blended; r keeps the values it had.
            o->conductance = mix(p.conductance, q.conductance, t);
            o->roughness = mix(p.roughness, q.roughness, t);
            o->sinuosity = mix(p.sinuosity, q.sinuosity, t);
            o->width = mix(p.width, q.width, t);
            o->bottom = mix(p.bottom, q.bottom, t);
            o->top = mix(p.top, q.top, t);
        } else {
            all = false;
        }
    }
    if (a->well && b->well) {
        if (WellAtts* o = r->well) {
            const WellAtts &p = *a->well, &q = *b->well;
            triple(p.fluxConstant, p.flux, p.fluxSeries, q.fluxConstant, q.flux, q.fluxSeries, &o->fluxConstant,
                   &o->flux, &o->fluxSeries, aslWellFlux, t);
            triple(p.concConstant, p.conc, p.concSeries, q.concConstant, q.conc, q.concSeries, &o->concConstant,
                   &o->conc, &o->concSeries, aslWellConc, t);
        } else {
            all = false;
        }
    }
    if (a->refine && b->refine) {
        if (RefinePointAtts* o = r->refine) {
            // Flags can't be mixed, so they come from the nearer point: a for t below 0.5, b from
            // 0.5 on. At exactly 0.5 the distances are equal and the strict comparison picks b.
            const RefinePointAtts& near = t < 1.0 - t ? *a->refine : *b->refine;
            const RefinePointAtts &p = *a->refine, &q = *b->refine;
            o->refineX = near.refineX;
            o->xCellCentre = near.xCellCentre;
            o->refineY = near.refineY;
            o->yCellCentre = near.yCellCentre;
            o->xBaseSize = mix(p.xBaseSize, q.xBaseSize, t);
            o->xBias = mix(p.xBias, q.xBias, t);
            o->xMaxSize = mix(p.xMaxSize, q.xMaxSize, t);
            o->yBaseSize = mix(p.yBaseSize, q.yBaseSize, t);
            o->yBias = mix(p.yBias, q.yBias, t);
            o->yMaxSize = mix(p.yMaxSize, q.yMaxSize, t);
        } else {
            all = false;
        }
    }
    return all;
}

// ---- Series times ---------------------------------------------------------------------------

namespace {

// True when a series of the lists starts after 0 or ends before the total
// time of the stress periods.
bool seriesShortOfPeriods(std::initializer_list<int> lists) {
    // Time starts at 0, so the sum of the lengths is the end time: periods of 10 and 20 give 30,
    // and a series running from 0 to 25 is then short. Without periods the total is 0.
    double total = 0.0;
    for (const StressPeriod* p = mfStressPeriods; p; p = p->next) total += p->perlen;
    for (int n : lists) {
        const TimeSeriesList* list = feGetAttSeriesList(n);
        if (!list) continue;
        for (const TimeSeries* s = list->head; s; s = s->next) {
            if (s->count < 1 || !s->x) continue;
            // Looking only at the first and last times relies on them being in ascending order.
            // One short series settles the answer, so the search ends here.
            if (s->x[0] > 0.0 || s->x[s->count - 1] < total) return true;
        }
    }
    return false;
}

}  // namespace

bool feCheckModflowSeriesTimes() {
    if (!seriesShortOfPeriods({aslSpecHeadHead, aslGenHeadHead, aslRiverStage, aslStreamStage, aslStreamFlow,
                               aslWellFlux}))
        return false;
    gnMessage(mkWarning,
              "Some xy series do not cover the range of times specified by the MODFLOW stress periods.  Values will be "
              "extrapolated from the information that is available.");
    return true;
}

bool feCheckMt3dSeriesTimes() {
    if (!seriesShortOfPeriods({aslSpecHeadConc, aslGenHeadConc, aslRiverConc, aslStreamConc, aslWellConc}))
        return false;
    gnMessage(mkWarning,
              "Some xy series do not cover the range of times specified by the MT3D stress periods.  Values will be "
              "extrapolated from the information that is available.");
    return true;
}

// ---- Missing series -------------------------------------------------------------------------

namespace {

// The series each list holds, gathered once for all the look-ups.
class ListedSeries {
public:
    // Takes a snapshot of addresses: a series added or deleted later is not noticed, so a new
    // object is needed for each repair run. A list that does not exist leaves its set empty, and
    // transient values of that quantity then count as missing their series.
    ListedSeries() {
        for (int n = 1; n <= kAttSeriesListCount; ++n)
            if (const TimeSeriesList* list = feGetAttSeriesList(n))
                for (const TimeSeries* s = list->head; s; s = s->next) listed[n - 1].insert(s);
    }
    // A transient value whose series is not in its list becomes constant;
    // true when it did.
    bool repair(std::int32_t& constant, TimeSeries*& series, int list) {
        // The series is looked up by address and never dereferenced, since it may already have
        // been deleted. A null series is in no set, so a transient value without one is repaired
        // too. A constant value is left alone even if it still names a series.
        if (constant || listed[list - 1].count(series)) return false;
        // The stored constant is not touched, so whatever it held becomes the value that applies.
        constant = 1;
        series = nullptr;
        return true;
    }

private:
    // Indexed by list number less one. Each quantity has its own set, so a series found only in
    // another quantity's list still counts as missing.
    std::unordered_set<const TimeSeries*> listed[kAttSeriesListCount];
};

// The values of a node, a plain point or an arc.
template <class Atts>
int repairPointLike(ListedSeries& listed, Atts& a) {
    // Counts values and not objects: a river with both its stage and its concentration repaired
    // adds 2.
    int n = 0;
    if (SpecHeadAtts* p = a.specHead) {
        n += listed.repair(p->headConstant, p->headSeries, aslSpecHeadHead);
        n += listed.repair(p->concConstant, p->concSeries, aslSpecHeadConc);
    }
    if (GenHeadAtts* p = a.genHead) {
        n += listed.repair(p->headConstant, p->headSeries, aslGenHeadHead);
        n += listed.repair(p->concConstant, p->concSeries, aslGenHeadConc);
    }
    if (RiverAtts* p = a.river) {
        n += listed.repair(p->stageConstant, p->stageSeries, aslRiverStage);
        n += listed.repair(p->concConstant, p->concSeries, aslRiverConc);
    }
    if (StreamAtts* p = a.stream) {
        n += listed.repair(p->stageConstant, p->stageSeries, aslStreamStage);
        n += listed.repair(p->flowConstant, p->flowSeries, aslStreamFlow);
        n += listed.repair(p->concConstant, p->concSeries, aslStreamConc);
    }
    return n;
}

int repairPoints(ListedSeries& listed, const FeaturePointList& points) {
    int n = 0;
    for (FeaturePoint* p = points.head; p; p = p->next) {
        if (!p->nodeData) continue;
        FpointAtts& a = p->nodeData->atts;
        n += repairPointLike(listed, a);
        // Wells are handled here and not in repairPointLike because arc records have no well part.
        if (WellAtts* w = a.well) {
            n += listed.repair(w->fluxConstant, w->fluxSeries, aslWellFlux);
            n += listed.repair(w->concConstant, w->concSeries, aslWellConc);
        }
    }
    return n;
}

}  // namespace

BYTE feRepairMissingAttSeries() {
    ListedSeries listed;
    int points = 0, polys = 0;
    for (Coverage* c = coverages; c; c = c->next) {
        // Free points and arcs refer to series as nodes do: a deleted
        // series must not stay named by any of them.
        points += repairPoints(listed, c->nodes);
        points += repairPoints(listed, c->points);
        // Values repaired in arcs are added to the point total that the message shows.
        for (FeatureArc* a = c->arcs.head; a; a = a->next) points += repairPointLike(listed, a->atts);
        for (FeaturePoly* p = c->polys.head; p; p = p->next) {
            FpolyAtts& a = p->atts;
            if (SpecHeadAtts* s = a.specHead) {
                polys += listed.repair(s->headConstant, s->headSeries, aslSpecHeadHead);
                polys += listed.repair(s->concConstant, s->concSeries, aslSpecHeadConc);
            }
            if (GenHeadAtts* s = a.genHead) {
                polys += listed.repair(s->headConstant, s->headSeries, aslGenHeadHead);
                polys += listed.repair(s->concConstant, s->concSeries, aslGenHeadConc);
            }
            if (RechargeAtts* s = a.recharge) {
                polys += listed.repair(s->rateConstant, s->rateSeries, aslRechargeRate);
                polys += listed.repair(s->concConstant, s->concSeries, aslRechargeConc);
            }
            if (EtAtts* s = a.et) {
                polys += listed.repair(s->rateConstant, s->rateSeries, aslEtRate);
                polys += listed.repair(s->elevConstant, s->elevSeries, aslEtElevation);
                polys += listed.repair(s->extinctConstant, s->extinctSeries, aslEtExtinction);
                polys += listed.repair(s->concConstant, s->concSeries, aslEtConc);
            }
        }
    }
    if (points > 0 || polys > 0)
        gnMessage(mkStop, gnFormatText("XY series that were specified by %d point attributes and %d poly attributes do "
                                       "not exist.  As a result, all affected attributes have been changed from "
                                       "transient to constant values",
                                       points, polys)
                              .c_str());
    return static_cast<BYTE>(points + polys);
}

// ---- Temporary series of a conversion -------------------------------------------------------

bool feMarkAttSeriesKept() {
    // The bound leaves out list 18, the observation series, both here and in the deletion, so
    // those are neither marked nor deleted.
    for (int n = 1; n < aslObservation; ++n)
        if (TimeSeriesList* list = feGetAttSeriesList(n))
            for (TimeSeries* s = list->head; s; s = s->next) s->keepMark = 1;
    return true;
}

// Deletes whatever has a zero mark, so it has to follow feMarkAttSeriesKept; without that call,
// series from before the conversion could go as well. The marks are not cleared here.
bool feDeleteUnkeptAttSeries() {
    for (int n = 1; n < aslObservation; ++n) {
        TimeSeriesList* list = feGetAttSeriesList(n);
        if (!list) continue;
        TimeSeries* s = list->head;
        while (s) {
            // Read before the deletion, because s can't be followed afterwards.
            TimeSeries* next = s->next;
            if (!s->keepMark) xyDeleteTimeSeries(s, list);
            s = next;
        }
    }
    return true;
}

// ---- Duplicate transport point sources ------------------------------------------------------

bool feAverageDuplicateSourceEntries() {
    struct Kept {
        PointSourceSinkCell* entry;
        int count;
    };
    mtiInvalidatePointIndex();
    for (StressPeriod* period = mfStressPeriods; period; period = period->next) {
        // Started anew for each period, so equal sources in different periods are not merged.
        std::unordered_map<const GridCell*, std::unordered_map<std::int32_t, Kept>> first;
        // Holds the address of the pointer that leads to the current entry, either the list head
        // or the previous entry's next. The head therefore needs no special case, and after a
        // removal link stays put because it already leads to the following entry.
        PointSourceSinkCell** link = &period->transportPoints;
        while (PointSourceSinkCell* e = *link) {
            // try_emplace adds a record only if this cell and type have none yet and otherwise
            // returns the existing one, so the first entry in list order is the one kept.
            Kept& k = first[e->cell].try_emplace(e->type, Kept{e, 0}).first->second;
            k.count++;
            if (k.entry == e) {
                link = &e->next;
                continue;
            }
            // Only the first concentration is summed; the kept entry's others stay as they are.
            // The sum has to be taken before the duplicate's array is freed below.
            if (k.entry->concentrations && e->concentrations) k.entry->concentrations[0] += e->concentrations[0];
            *link = e->next;
            std::free(e->concentrations);
            delete e;
        }
        // Dividing waits until the whole period has been read, when the counts are final: values
        // 10, 20 and 60 sum to 90 in the kept entry and become 30. The count includes the kept
        // entry itself.
        for (auto& cell : first)
            for (auto& type : cell.second)
                if (type.second.count > 1 && type.second.entry->concentrations)
                    type.second.entry->concentrations[0] /= type.second.count;
    }
    return true;
}

bool feInitFeatureSeriesLists() {
    // Freeing first keeps a repeated call from leaking the earlier lists, as the loop then
    // replaces all the pointers.
    feFreeFeatureSeriesLists();
    for (TimeSeriesList*& list : feAttSeriesLists.lists) list = xyNewTimeSeriesList(1, 500);
    return true;
}

// Null entries are skipped, so this can run before any list exists, as it does in the first call
// of feInitFeatureSeriesLists.
bool feFreeFeatureSeriesLists() {
    for (TimeSeriesList*& list : feAttSeriesLists.lists)
        if (list) xyFreeTimeSeriesList(list);
    return true;
}

bool feInitFeatureData() { return feInitFeatureSeriesLists(); }

bool feFreeFeatureData() { return feFreeFeatureSeriesLists(); }
