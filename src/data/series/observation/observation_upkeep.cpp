/*
 * Keeps the observation data of coverages in step with what it refers to: measurement types, data
 * sets and time series. Measurement arrays on the points are resized or reordered to match the
 * coverage's types. The data set selection and its per-data-set flags are checked against the list
 * of the object the coverage observes, and a changed list count triggers a rebuild of the flags.
 * Pointers to data sets and series are held without ownership, so they have to be cleared when
 * their target is deleted.
 */
#include "data/series/observation/observation_upkeep.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/heap.h"
#include "foundation/messages.h"
#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/mesh/mesh.h"
#include "data/series/xy/xy_series.h"

namespace {

// Null for a null coverage or one of another type, so callers use the result as their filter when
// walking all coverages.
ObservationSettings* settingsOf(Coverage* c) {
    return c && c->type == ctObserve ? c->observationSettings : nullptr;
}

// Compares addresses without reading d, so a stale pointer can be tested; a null d is never a
// member.
bool isMember(const DataSetList* list, const DataSet* d) {
    for (const DataSet* m = list ? list->first : nullptr; m; m = m->next)
        if (m == d) return true;
    return false;
}

// Both per-data-set arrays at n entries; entries from `from` on become
// shown with step 0. False after the out-of-memory report (the arrays as
// they were).
bool resizeDataSetArrays(ObservationSettings* s, int n, int from) {
    auto* shown = static_cast<BYTE*>(utRealloc(s->dataSetShown, static_cast<std::size_t>(n)));
    if (!shown) {
        gnOutOfMemory("obiRefreshDataSetSelection");
        return false;
    }
    s->dataSetShown = shown;
    auto* steps = static_cast<std::int32_t*>(utRealloc(s->dataSetTimeStep, static_cast<std::size_t>(n) * sizeof(std::int32_t)));
    if (!steps) {
        gnOutOfMemory("obiRefreshDataSetSelection");
        return false;
    }
    s->dataSetTimeStep = steps;
    const int have = std::min(s->dataSetCount, n);
    // Going from 3 to 5 entries with from = 3 sets only entries 3 and 4; from = 0 resets all five.
    // When shrinking with from at the old count, the start is capped at n and nothing is reset.
    for (int i = from < 0 ? 0 : std::min(from, have); i < n; ++i) shown[i] = 1, steps[i] = 0;
    s->dataSetCount = n;
    return true;
}

void freeDataSetArrays(ObservationSettings* s) {
    std::free(s->dataSetShown);
    std::free(s->dataSetTimeStep);
    s->dataSetShown = nullptr;
    s->dataSetTimeStep = nullptr;
    // The zero count makes the next refresh see a difference as soon as the list has data sets,
    // and so rebuild the arrays.
    s->dataSetCount = 0;
}

int indexOf(const DataSetList* list, const DataSet* d) {
    int i = 0;
    for (const DataSet* m = list ? list->first : nullptr; m; m = m->next, ++i)
        if (m == d) return i;
    return -1;
}

}  // namespace

// The kind is the objectKind stored in the coverage's settings. An unknown kind gives null, on
// which the callers here leave the settings untouched.
DataSetList* obObjectDataSets(int kind) {
    switch (kind) {
        case 0: return &me2DMesh.nodes.scalarDataSets;
        case 1: return &gd2DGrid.scalarDataSets;
        case 2: return &me3DMesh.nodes.scalarDataSets;
        case 3: return &gd3DGrid.scalarDataSets;
        default: return nullptr;
    }
}

bool obResizeMeasurements(ObservationAtts* a, int n) {
    if (!a) return false;
    if (n < 0) n = 0;
    if (n == a->measurementCount) return true;
    if (n == 0) {
        std::free(a->measurements);
        a->measurements = nullptr;
        a->measurementCount = 0;
        return true;
    }
    auto* m = static_cast<ObservationMeasurement*>(
        utRealloc(a->measurements, static_cast<std::size_t>(n) * sizeof(ObservationMeasurement)));
    if (!m) {
        gnOutOfMemory("obResizeMeasurements");
        return false;
    }
    const int keep = a->measurements ? std::max(0, std::min(a->measurementCount, n)) : 0;
    // The resized memory is raw beyond the kept entries, so new ones are constructed in place to
    // get their defaults, such as 95 percent confidence.
    for (int i = keep; i < n; ++i) ::new (&m[i]) ObservationMeasurement();
    a->measurements = m;
    a->measurementCount = n;
    return true;
}

// oldIndex[t] names the old position of new type t. With three old entries, {2, -1, 0} puts old 2
// first, a default second and old 0 last, and drops old 1. A null oldIndex keeps entries by
// position.
bool obRemapMeasurements(ObservationAtts* a, const int* oldIndex, int n) {
    if (!a) return false;
    if (!oldIndex) return obResizeMeasurements(a, n);
    if (n <= 0) return obResizeMeasurements(a, 0);
    // A separate block is needed because reordering in place could overwrite an entry before it is
    // copied. It also leaves the old array intact when memory runs out.
    auto* m = static_cast<ObservationMeasurement*>(utMalloc(static_cast<std::size_t>(n) * sizeof(ObservationMeasurement)));
    if (!m) {
        gnOutOfMemory("obResizeMeasurements");
        return false;
    }
    for (int t = 0; t < n; ++t) {
        const int o = oldIndex[t];
        if (a->measurements && o >= 0 && o < a->measurementCount)
            m[t] = a->measurements[o];
        else
            ::new (&m[t]) ObservationMeasurement();
    }
    std::free(a->measurements);
    a->measurements = m;
    a->measurementCount = n;
    return true;
}

void obResizeCoverageMeasurements(Coverage* c, const int* oldIndex) {
    const ObservationSettings* s = settingsOf(c);
    if (!s) return;
    const int n = std::max(0, s->typeCount);
    for (FeaturePoint* p = c->points.head; p; p = p->next) {
        if (!p->nodeData) continue;
        FpointAtts& atts = p->nodeData->atts;
        if (!atts.observation) {
            // A point without an observation part gets one here, so that each point with node data
            // has an entry per type. If that fails, the remaining points are still handled.
            atts.observation = utNew<ObservationAtts>();
            if (!atts.observation) {
                gnOutOfMemory("obResizeMeasurements");
                continue;
            }
        }
        obRemapMeasurements(atts.observation, oldIndex, n);
    }
}

void obiInitSimulationFlags(Coverage* c) {
    ObservationSettings* s = settingsOf(c);
    DataSetList* list = s ? obObjectDataSets(s->objectKind) : nullptr;
    if (!list) return;
    if (list->count != s->dataSetCount) {
        // Passing the old count as the start keeps the user's flags for existing data sets and
        // gives defaults only to added ones.
        if (list->count <= 0)
            freeDataSetArrays(s);
        else if (!resizeDataSetArrays(s, list->count, s->dataSetCount))
            return;
    }
    const int mapped = indexOf(list, list->mapped);
    // The mapped data set is hidden on every call, even when the count has not changed. Without a
    // mapped data set the index is -1 and nothing is cleared.
    if (mapped >= 0 && mapped < s->dataSetCount && s->dataSetShown) s->dataSetShown[mapped] = 0;
}

// Returns whether the selection was still in the list, after a null selection has taken the active
// data set. On false the active data set has replaced it, and that may be null.
bool obiRefreshDataSetSelection(Coverage* c) {
    ObservationSettings* s = settingsOf(c);
    DataSetList* list = s ? obObjectDataSets(s->objectKind) : nullptr;
    if (!list) return false;
    if (!s->dataSet) s->dataSet = list->active;
    if (list->count != s->dataSetCount) {
        if (list->count <= 0) {
            // Flags are matched to data sets by position only, so after a count change the old
            // ones may belong to others. All are reset to shown with step 0, then
            // obiInitSimulationFlags finds the count already equal and just hides the mapped one.
            freeDataSetArrays(s);
        } else if (resizeDataSetArrays(s, list->count, 0)) {
            obiInitSimulationFlags(c);
        }
    }
    const bool member = isMember(list, s->dataSet);
    if (!member) s->dataSet = list->active;
    return member;
}

void obRefreshDataSetSelections() {
    for (Coverage* c = coverages; c; c = c->next)
        if (settingsOf(c)) obiRefreshDataSetSelection(c);
}

void obForgetDataSet(DataSet* d) {
    if (!d) return;
    for (Coverage* c = coverages; c; c = c->next)
        if (ObservationSettings* s = settingsOf(c); s && s->dataSet == d) {
            // obObservedValueAtTimeStep reads through this pointer without a membership check, so
            // it must not outlive the data set. A new data set at the same address would also pass
            // isMember.
            s->dataSet = nullptr;
            s->useSelectedDataSet = 0;
        }
}

void obResetObjectSelections(int kind) {
    for (Coverage* c = coverages; c; c = c->next) {
        ObservationSettings* s = settingsOf(c);
        if (!s || s->objectKind != kind) continue;
        s->dataSet = nullptr;
        s->obts = 0;
        s->useSelectedDataSet = 0;
        // The flags describe the old list by position, so they go together with the selection and
        // the step.
        freeDataSetArrays(s);
    }
}

void obForgetDeletedSeries(TimeSeriesList* list, ObservationAtts* working) {
    if (!list) return;
    auto forget = [](ObservationAtts* o, const TimeSeries* gone) {
        if (!o || !o->measurements) return;
        for (int i = 0; i < o->measurementCount; ++i)
            if (o->measurements[i].series == gone) o->measurements[i].series = nullptr;
    };
    TimeSeries* series = list->head;
    while (series) {
        // Taken before the deletion, after which the series can no longer be read.
        TimeSeries* next = series->next;
        if (series->deleteMark) {
            // Every reference is cleared before the series is deleted, because several points may
            // name the same one.
            for (Coverage* c = coverages; c; c = c->next) {
                if (!settingsOf(c)) continue;
                for (FeaturePoint* p = c->points.head; p; p = p->next)
                    if (p->nodeData) forget(p->nodeData->atts.observation, series);
            }
            // The dialog's record is copied back onto the points on OK: a
            // series it still named would come back deleted.
            forget(working, series);
            TimeSeries* doomed = series;
            xyDeleteTimeSeries(doomed, list);
        }
        series = next;
    }
}

// Gives 0.0 when the series, settings or data set is missing, which a caller can't tell from an
// observed zero.
double obObservedValueAtTimeStep(Coverage* c, const TimeSeries* series) {
    ObservationSettings* s = c ? c->observationSettings : nullptr;
    if (!series || !s || !s->dataSet) return 0.0;
    const DataSet* d = s->dataSet;
    int steps = 0;
    for (const DataSetTimeStep* t = d->timeSteps; t; t = t->next) ++steps;
    // Without steps there is no time to read the series at; the stored step
    // stays as it is rather than becoming -1.
    if (steps == 0) return 0.0;
    // The clamped step is written back to the settings: with 4 steps a stored 7 becomes 3, the
    // last. This also keeps the walk below from running off the list.
    if (s->obts >= steps) s->obts = steps - 1;
    if (s->obts < 0) s->obts = 0;
    const DataSetTimeStep* t = d->timeSteps;
    for (int i = 0; i < s->obts; ++i) t = t->next;
    return xyGetValueAtTime(series, t->time);
}
