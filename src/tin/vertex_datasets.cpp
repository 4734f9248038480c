// The data sets on vertex lists: the "elevation" data set built from the
// z values, edited elevations saved back into it, z set from a data set,
// and the active values loaded into the vertices for display.
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "render/render_hooks.h"
#include "tin/tin.h"
#include "tin/tin_hooks.h"
#include "toolkit/messages.h"

namespace {

// Named once on stderr when a data set entry is missing; the caller then
// leaves the data sets as they are.
template <typename F>
bool have(F* entry, const char* name) {
    if (!entry) rdNoteEmptyHook(name);
    return entry != nullptr;
}

int activeTinId() { return tnActiveTin ? tnActiveTin->id : 0; }

struct FileCloser {
    std::FILE* file;
    ~FileCloser() {
        if (file) std::fclose(file);
    }
};

}  // namespace

void vrBuildVertexElevationFunction(VertexList* list) {
    const TinHooks& h = tnHooks;
    if (!have(h.fnNewFunction, "fnNewFunction") || !have(h.fnResetFunction, "fnResetFunction") ||
        !have(h.fnInitializeBinaryFile, "fnInitializeBinaryFile") ||
        !have(h.fnWriteScalarInfoToBinaryFile, "fnWriteScalarInfoToBinaryFile") ||
        !have(h.fniNewFunctionTimeStep, "fniNewFunctionTimeStep") ||
        !have(h.fnWriteScalarTimeStepToBinaryFile, "fnWriteScalarTimeStepToBinaryFile"))
        return;
    vrRenumberVertices(list);
    DataSetList* sets = &list->scalarDataSets;
    DataSet* set = sets->mapped;
    if (!set) {
        set = h.fnNewFunction(sets);
        if (!set) return;
        std::snprintf(set->name, sizeof set->name, "%s", "elevation");
    } else {
        h.fnResetFunction(set);
    }
    FileCloser file{h.fnInitializeBinaryFile(3000, 1, set->fileName)};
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
    h.fnWriteScalarInfoToBinaryFile(count, count, activeTinId(), set->name, file.file);
    set->deleteFile = 1;
    DataSetTimeStep* step = h.fniNewFunctionTimeStep(set);
    if (!step) return;
    step->time = 0.0;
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
    step->fileOffset = static_cast<std::int32_t>(
        h.fnWriteScalarTimeStepToBinaryFile(count, count, nullptr, values.data(), 0.0, file.file));
    list->dataSetsCurrent = 1;
    if (!sets->active) sets->active = set;
    sets->mapped = set;
    set->activeTimeStep = set->timeSteps;
    if (h.fnDataSetsChanged) *h.fnDataSetsChanged = 0;
}

bool vrSaveEditedElevations(VertexList* list) {
    const TinHooks& h = tnHooks;
    if (!have(h.fnNewFunction, "fnNewFunction") || !have(h.fnDeleteFunction, "fnDeleteFunction") ||
        !have(h.fnInitializeBinaryFile, "fnInitializeBinaryFile") ||
        !have(h.fnWriteScalarInfoToBinaryFile, "fnWriteScalarInfoToBinaryFile") ||
        !have(h.fniNewFunctionTimeStep, "fniNewFunctionTimeStep") ||
        !have(h.fnWriteScalarTimeStepToBinaryFile, "fnWriteScalarTimeStepToBinaryFile") ||
        !have(h.fnGetScalarDataFromBinaryFile, "fnGetScalarDataFromBinaryFile") ||
        !have(h.fnSortFunctionTimeSteps, "fnSortFunctionTimeSteps"))
        return false;
    DataSetList* sets = &list->scalarDataSets;
    DataSet* m = sets->mapped;
    if (!m) return false;
    const int count = list->count;

    // N is made at the end of the list, then taken out again to stand in
    // M's place once every step is written.
    DataSet* n = h.fnNewFunction(sets);
    if (!n) return false;
    for (DataSet** at = &sets->first; *at; at = &(*at)->next)
        if (*at == n) {
            *at = n->next;
            --sets->count;
            break;
        }
    n->next = nullptr;
    n->deleteFile = 1;
    n->vecType = m->vecType;
    std::snprintf(n->name, sizeof n->name, "%s", m->name);
    n->max = m->max;
    n->min = m->min;

    // Puts N back into the list so that fnDeleteFunction can take it out.
    auto fail = [&](float* values, std::uint8_t* active) {
        std::free(values);
        std::free(active);
        n->next = sets->first;
        sets->first = n;
        ++sets->count;
        h.fnDeleteFunction(sets, &n);
        return false;
    };

    FileCloser file{h.fnInitializeBinaryFile(3000, 1, n->fileName)};
    if (!file.file) return fail(nullptr, nullptr);
    h.fnWriteScalarInfoToBinaryFile(count, count, activeTinId(), m->name, file.file);
    for (DataSetTimeStep* s = m->timeSteps; s; s = s->next) {
        std::uint8_t* active = nullptr;
        float* values = h.fnGetScalarDataFromBinaryFile(m->fileName, s->fileOffset, count, count, &active);
        if (!values) return fail(nullptr, active);
        DataSetTimeStep* step = h.fniNewFunctionTimeStep(n);
        if (!step) return fail(values, active);
        step->time = s->time;
        step->max = s->max;
        step->min = s->min;
        step->variograms = nullptr;
        if (s == m->activeTimeStep) {
            n->activeTimeStep = step;
            for (TinVertex* v = list->first; v; v = v->next) {
                if (v->id < 1 || v->id > count) continue;
                const float value = static_cast<float>(v->z);
                values[v->id - 1] = value;
                if (value > step->max) step->max = value;
                if (value < step->min) step->min = value;
                if (value > n->max) n->max = value;
                if (value < n->min) n->min = value;
            }
        }
        const long offset = h.fnWriteScalarTimeStepToBinaryFile(count, count, active, values, s->time, file.file);
        std::free(values);
        std::free(active);
        if (offset == 0) return fail(nullptr, nullptr);
        step->fileOffset = static_cast<std::int32_t>(offset);
    }
    // Every step is written: N takes M's place.
    for (DataSet** at = &sets->first; *at; at = &(*at)->next)
        if (*at == m) {
            n->next = m->next;
            *at = n;
            break;
        }
    m->next = nullptr;
    if (sets->active == m) sets->active = n;
    if (sets->mapped == m) sets->mapped = n;
    // M goes through the data set module's own deletion (its file, its
    // steps and its record), from a list of its own.
    DataSetList alone{};
    alone.first = m;
    alone.count = 1;
    h.fnDeleteFunction(&alone, &m);
    h.fnSortFunctionTimeSteps(n);
    return true;
}

void vrSetElevationsFromDataSet(DataSet* dataSet) {
    if (!tnActiveTin || !dataSet || !dataSet->activeTimeStep) return;
    if (!have(tnHooks.fnGetScalarDataFromBinaryFile, "fnGetScalarDataFromBinaryFile")) return;
    VertexList& list = tnActiveTin->vertices;
    std::uint8_t* active = nullptr;
    float* values = tnHooks.fnGetScalarDataFromBinaryFile(dataSet->fileName, dataSet->activeTimeStep->fileOffset,
                                                          list.count, list.count, &active);
    if (values) {
        for (TinVertex* v = list.first; v; v = v->next)
            if (v->id >= 1 && v->id <= list.count) v->z = values[v->id - 1];
    }
    std::free(values);
    std::free(active);
}

void vrLoadActiveDataSetValues(VertexList* list) {
    DataSetList& sets = list->scalarDataSets;
    if (!sets.first) return;
    const float* values = sets.stepValues;
    float* read = nullptr;
    std::uint8_t* active = nullptr;
    if (!values) {
        DataSet* set = sets.active;
        if (!set || !set->activeTimeStep) return;
        if (!have(tnHooks.fnGetScalarDataFromBinaryFile, "fnGetScalarDataFromBinaryFile")) return;
        read = tnHooks.fnGetScalarDataFromBinaryFile(set->fileName, set->activeTimeStep->fileOffset, list->count,
                                                     list->count, &active);
        if (!read) {
            std::free(active);
            return;
        }
        values = read;
    }
    for (TinVertex* v = list->first; v; v = v->next) {
        if (v->id < 1 || v->id > list->count) continue;
        v->value = values[v->id - 1];
        v->active = active ? active[v->id - 1] : 1;
    }
    std::free(read);
    std::free(active);
}

void vrLoadActiveVectorValues(VertexList* list) {
    DataSetList& sets = list->vectorDataSets;
    const float* values = sets.stepValues;
    float* read = nullptr;
    if (!values) {
        DataSet* set = sets.active;
        if (!set || !set->activeTimeStep) return;
        if (!have(tnHooks.fnGetVectorDataFromBinaryFile, "fnGetVectorDataFromBinaryFile")) return;
        std::uint8_t* active = nullptr;
        read = tnHooks.fnGetVectorDataFromBinaryFile(set->fileName, set->activeTimeStep->fileOffset, list->count,
                                                     list->count, &active);
        std::free(active);
        if (!read) return;
        values = read;
    }
    for (TinVertex* v = list->first; v; v = v->next) {
        if (v->id < 1 || v->id > list->count) continue;
        const std::size_t i = 3 * static_cast<std::size_t>(v->id - 1);
        v->vector[0] = values[i];
        v->vector[1] = values[i + 1];
        v->vector[2] = values[i + 2];
    }
    std::free(read);
}
