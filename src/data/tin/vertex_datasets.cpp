// The data sets on vertex lists: the "elevation" data set built from the
// z values, edited elevations saved back into it, z set from a data set,
// and the active values loaded into the vertices for display.
#include <cstdio>
#include <new>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"

namespace {

// Gives 0 when no TIN is active, so a file header can still be written.
int activeTinId() { return tnActiveTin ? tnActiveTin->id : 0; }

// Closes the file on whichever return path leaves the scope. A null file is accepted, so the
// opening can be tested after the object is made.
struct FileCloser {
    std::FILE* file;
    ~FileCloser() {
        if (file) std::fclose(file);
    }
};

// Ids count from 1 and values from 0, so a vertex reads item id - 1; with 5 values, ids 1 to 5
// pass. The test against 1 comes first because a negative id would turn into a huge number in the
// cast.
bool inRange(const TinVertex* v, std::size_t count) {
    return v->id >= 1 && static_cast<std::size_t>(v->id) <= count;
}

}  // namespace

// Writes the z values as a one-step data set, reusing the mapped set when there is one.
// Renumbering comes first because the ids index the value array below without a range check.
void vrBuildVertexElevationFunction(VertexList* list) {
    vrRenumberVertices(list);
    DataSetList* sets = &list->scalarDataSets;
    DataSet* set = sets->mapped;
    if (!set) {
        set = fnNewFunction(sets);
        if (!set) return;
        set->name = "elevation";
    } else if (!fnResetFunctionStorage(set)) {
        return;
    }
    FileCloser file{fnInitializeBinaryFile(3000, dokTin, set->fileName.c_str())};
    if (!file.file) {
        gnMessage(mkStop, "Error in fnInitializeBinaryFile called from vrBuildVertexElevationFunction.");
        return;
    }
    const int count = list->count;
    std::vector<float> values;
    try {
        values.assign(static_cast<std::size_t>(count), 0.0f);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("vrBuildVertexElevationFunction");
        return;
    }
    fnWriteScalarInfoToBinaryFile(count, count, activeTinId(), set->name.c_str(), file.file);
    set->deleteFile = 1;
    DataSetTimeStep* step = fniNewFunctionTimeStep(set);
    if (!step) return;
    step->time = 0.0;
    // The limits start inside out, so the first vertex sets both: z values 12.5 and 9 end as max
    // 12.5 and min 9. An empty list leaves them inside out.
    step->max = -1e37;
    step->min = 1e37;
    for (TinVertex* v = list->first; v; v = v->next) {
        const float value = static_cast<float>(v->z);
        values[static_cast<std::size_t>(v->id - 1)] = value;
        if (value > step->max) step->max = value;
        if (value < step->min) step->min = value;
    }
    if (step->max > set->max) set->max = step->max;
    if (step->min < set->min) set->min = step->min;
    step->fileOffset = fnWriteScalarTimeStepToBinaryFile(count, count, nullptr, values.data(), 0.0, file.file);
    list->dataSetsCurrent = 1;
    // An active set chosen earlier stays active; the elevations take that role only when there is
    // none.
    if (!sets->active) sets->active = set;
    sets->mapped = set;
    set->activeTimeStep = set->timeSteps;
    fnDataSetsChanged = 0;
}

// Copies each step of the mapped set into a new file, putting the current z values into the active
// step, and swaps the sets only once everything is written. False means nothing was mapped or the
// copy failed.
bool vrSaveEditedElevations(VertexList* list) {
    DataSetList* sets = &list->scalarDataSets;
    DataSet* m = sets->mapped;
    if (!m) return false;
    const int count = list->count;

    // N is made at the end of the list, then taken out again to stand in
    // M's place once every step is written.
    DataSet* n = fnNewFunction(sets);
    if (!n) return false;
    // Walking the links rather than the sets lets the head be removed in the same way as a later
    // entry.
    for (DataSet** at = &sets->first; *at; at = &(*at)->next)
        if (*at == n) {
            *at = n->next;
            --sets->count;
            break;
        }
    n->next = nullptr;
    n->deleteFile = 1;
    n->vecType = m->vecType;
    n->name = m->name;
    n->max = m->max;
    n->min = m->min;

    // Puts N back into the list so that fnDeleteFunction takes it out with
    // its file; M stays as it was.
    auto fail = [&]() {
        n->next = sets->first;
        sets->first = n;
        ++sets->count;
        fnDeleteFunction(sets, &n);
        // If the deletion left either pointer null, it goes back to M, which is still in the list.
        if (!sets->mapped) sets->mapped = m;
        if (!sets->active) sets->active = m;
        return false;
    };

    bool ok = true;
    {
        // The block ends before the result is acted on, so the new file is closed by the time a
        // failure deletes it. That is why errors in the loop clear ok and break instead of
        // returning.
        FileCloser file{fnInitializeBinaryFile(3000, dokTin, n->fileName.c_str())};
        if (!file.file) return fail();
        fnWriteScalarInfoToBinaryFile(count, count, activeTinId(), m->name.c_str(), file.file);
        std::vector<float> values;
        std::vector<std::uint8_t> flags;
        for (DataSetTimeStep* s = m->timeSteps; s && ok; s = s->next) {
            if (!fnGetScalarDataFromBinaryFile(m->fileName.c_str(), s->fileOffset, count, count, values, flags)) {
                ok = false;
                break;
            }
            DataSetTimeStep* step = fniNewFunctionTimeStep(n);
            if (!step) {
                ok = false;
                break;
            }
            step->time = s->time;
            step->max = s->max;
            step->min = s->min;
            step->variograms = nullptr;
            // Just the active step takes the edited elevations. With steps at times 0, 1 and 2 and
            // time 1 active, the steps at 0 and 2 are copied with their values unchanged.
            if (s == m->activeTimeStep) {
                n->activeTimeStep = step;
                for (TinVertex* v = list->first; v; v = v->next) {
                    // The vertices are not renumbered here, so an id may fall outside the values;
                    // such a vertex is skipped and the stored values stay.
                    if (!inRange(v, values.size())) continue;
                    const float value = static_cast<float>(v->z);
                    values[static_cast<std::size_t>(v->id - 1)] = value;
                    // The range starts from the old step's and can only widen: with 10 to 50
                    // stored, an edit to 60 raises the max, while lowering the 50 to 40 leaves it
                    // at 50.
                    if (value > step->max) step->max = value;
                    if (value < step->min) step->min = value;
                    if (value > n->max) n->max = value;
                    if (value < n->min) n->min = value;
                }
            }
            step->fileOffset = fnWriteScalarTimeStepToBinaryFile(count, count, flags.empty() ? nullptr : flags.data(),
                                                                 values.data(), s->time, file.file);
            // The header already fills the start of the file, so no step can begin at offset 0 and
            // that value serves as the failure sign.
            if (step->fileOffset == 0) ok = false;
        }
        // Buffered data may meet a full disk only when flushed, so this is checked while M and its
        // file still exist.
        if (ok && std::fflush(file.file) != 0) ok = false;
    }
    if (!ok) return fail();

    // Every step is written: N takes M's place.
    for (DataSet** at = &sets->first; *at; at = &(*at)->next)
        if (*at == m) {
            // N takes over M's position, so the order of the sets is kept.
            n->next = m->next;
            *at = n;
            break;
        }
    m->next = nullptr;
    // Both pointers must leave M before it is deleted, or they would dangle. An active set other
    // than M stays active.
    if (sets->active == m) sets->active = n;
    if (sets->mapped == m) sets->mapped = n;
    // M goes through the data set module's own deletion (its file, its
    // steps and its record), from a list of its own.
    DataSetList alone{};
    alone.first = m;
    alone.count = 1;
    fnDeleteFunction(&alone, &m);
    fnSortFunctionTimeSteps(n);
    return true;
}

void vrSetElevationsFromDataSet(DataSet* dataSet) { vrSetTinElevationsFromDataSet(tnActiveTin, dataSet); }

void vrSetTinElevationsFromDataSet(Tin* tin, DataSet* dataSet) {
    if (!tin || !dataSet || !dataSet->activeTimeStep) return;
    VertexList& list = tin->vertices;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    // A failed read returns before any z is touched.
    if (!fnGetScalarDataFromBinaryFile(dataSet->fileName.c_str(), dataSet->activeTimeStep->fileOffset, list.count,
                                       list.count, values, flags))
        return;
    for (TinVertex* v = list.first; v; v = v->next)
        if (inRange(v, values.size())) v->z = values[static_cast<std::size_t>(v->id - 1)];
}

namespace {

// The active step of the list's active data set: the value cache when it is
// set, else the step read from its file. False when there is nothing to
// load; *available is the number of items the values hold.
bool activeStep(const DataSetList& sets, int count, bool vector, std::vector<float>& read,
                std::vector<std::uint8_t>& flags, const float** values, std::size_t* available) {
    *values = sets.stepValues;
    *available = static_cast<std::size_t>(count);
    // With the cache in use no file is read and the flags stay empty. The cache must then hold a
    // value per vertex, or three for vectors.
    if (*values) return true;
    DataSet* set = sets.active;
    if (!set || !set->activeTimeStep) return false;
    const bool ok = vector ? fnGetVectorDataFromBinaryFile(set->fileName.c_str(), set->activeTimeStep->fileOffset,
                                                           count, count, read, flags)
                           : fnGetScalarDataFromBinaryFile(set->fileName.c_str(), set->activeTimeStep->fileOffset,
                                                           count, count, read, flags);
    if (!ok) return false;
    *values = read.data();
    *available = vector ? read.size() / 3 : read.size();
    return true;
}

}  // namespace

void vrLoadActiveDataSetValues(VertexList* list) {
    if (!list->scalarDataSets.first) return;
    // Owned here because the values pointer may point into this buffer and must stay valid through
    // the loop.
    std::vector<float> read;
    std::vector<std::uint8_t> flags;
    const float* values = nullptr;
    std::size_t available = 0;
    if (!activeStep(list->scalarDataSets, list->count, false, read, flags, &values, &available)) return;
    for (TinVertex* v = list->first; v; v = v->next) {
        if (!inRange(v, available)) continue;
        const std::size_t i = static_cast<std::size_t>(v->id - 1);
        v->value = values[i];
        // Without a flag for its item a vertex counts as active, which also covers values from the
        // cache.
        v->active = i < flags.size() ? flags[i] : 1;
    }
}

void vrLoadActiveVectorValues(VertexList* list) {
    std::vector<float> read;
    std::vector<std::uint8_t> flags;
    const float* values = nullptr;
    std::size_t available = 0;
    if (!activeStep(list->vectorDataSets, list->count, true, read, flags, &values, &available)) return;
    for (TinVertex* v = list->first; v; v = v->next) {
        if (!inRange(v, available)) continue;
        // Vectors lie as three floats in a row, so id 4 reads items 9, 10 and 11. The range check
        // counts whole vectors: 12 floats allow ids 1 to 4.
        const std::size_t i = 3 * static_cast<std::size_t>(v->id - 1);
        v->vector[0] = values[i];
        v->vector[1] = values[i + 1];
        v->vector[2] = values[i + 2];
    }
}

// Visits the whole chain of TINs, not just the active one, and rebuilds the elevation set where
// the vertices are marked stale.
void tnRefreshStaleElevations() {
    for (Tin* tin = tnFirstTin; tin; tin = tin->next) {
        if (!tin->vertices.elevationStale) continue;
        vrBuildVertexElevationFunction(&tin->vertices);
        tin->vertices.elevationStale = 0;
    }
}
