// Data set records and lists: creation, steps, sorting, deletion, and the
// value counts of the current object.
#include <cstdio>
#include <new>

#include "data/datasets/dataset.h"
#include "data/datasets/dataset_export.h"
#include "data/files/temp_directory.h"
#include "data/geology/boreholes/borehole.h"
#include "data/grid/grid.h"
#include "data/interp/kriging/kriging.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

// Keeps data set records in singly linked lists that own them, each record with its own list of
// time steps and usually a scratch file for the values. A new record gets its file at once and
// goes to the end of its list; new steps go to the front of theirs, so whoever adds several sorts
// them afterwards. Deletion removes the file only when the data set owns it and no other one reads
// it, then repairs the list's pointers. The hooks defined here let other modules follow deletions
// and supply mesh lists, and are tested for null before each call.
FnDataSetHooks fnHooks;
std::uint8_t fnDataSetsChanged = 0;
FnObjectHooks fnObjectHooks;

namespace {

// The variograms belong to the step and must go before it, as nothing else here holds their
// address.
void fniFreeStep(DataSetTimeStep* step) {
    if (step->variograms) ikFreeKrigingData(step->variograms);
    delete step;
}

}  // namespace

// Drops the pointers without freeing anything, so it is for a new list or one already emptied; on
// a filled list the records would be lost.
void fnInitFunctionList(DataSetList* list) {
    list->first = nullptr;
    list->count = 0;
    list->active = nullptr;
    list->mapped = nullptr;
    list->stepValues = nullptr;
}

// The list owns the returned record. Its active and mapped pointers are not changed, so a caller
// that wants the new data set selected must do that itself.
DataSet* fnNewFunction(DataSetList* list) {
    DataSet* dataSet = new (std::nothrow) DataSet{};
    if (!dataSet) {
        gnOutOfMemory("fnNewFunction");
        return nullptr;
    }
    // The scratch file exists from now on, so no other data set (or
    // process) can be given the same name; the data set owns it.
    if (!daMakeTempFilePath("tmp", dataSet->fileName)) {
        delete dataSet;
        return nullptr;
    }
    dataSet->name = "new_dataset";
    dataSet->deleteFile = 1;
    dataSet->vecType = 0;
    // The range starts inverted so that the first real value compared against it replaces both
    // limits.
    dataSet->max = -1e37;
    dataSet->min = 1e37;
    // Walking the address of each link lets an empty list and a filled one be handled alike: with
    // no records, link is still &list->first.
    DataSet** link = &list->first;
    while (*link) link = &(*link)->next;
    *link = dataSet;
    ++list->count;
    return dataSet;
}

void fnNewElevationFunction(DataSetList* list) {
    DataSet* dataSet = fnNewFunction(list);
    if (!dataSet) return;
    dataSet->name = "elevation";
    // Selects the head of the list, which is the new data set when the list was empty before the
    // call.
    list->active = list->first;
    list->mapped = list->first;
}

DataSetTimeStep* fniNewFunctionTimeStep(DataSet* dataSet) {
    DataSetTimeStep* step = new (std::nothrow) DataSetTimeStep{};
    if (!step) {
        gnOutOfMemory("fniNewFunctionTimeStep");
        return nullptr;
    }
    step->max = -1e37;
    step->min = 1e37;
    // Linking at the front needs no walk but leaves the steps in reverse order of creation until
    // fnSortFunctionTimeSteps runs.
    step->next = dataSet->timeSteps;
    dataSet->timeSteps = step;
    ++dataSet->numTimeSteps;
    return step;
}

void fnFreeFunctionTimeSteps(DataSet* dataSet) {
    DataSetTimeStep* step = dataSet->timeSteps;
    while (step) {
        DataSetTimeStep* next = step->next;
        fniFreeStep(step);
        step = next;
    }
    dataSet->timeSteps = nullptr;
    // The active step was one of those just freed, so the pointer must not survive them.
    dataSet->activeTimeStep = nullptr;
    dataSet->numTimeSteps = 0;
}

// Deletes the file if this data set owns it and is its last reader, and forgets the name in every
// case. The check for other readers has to come before the clear, since it needs the name.
void fnRemoveOwnFile(DataSet* dataSet) {
    if (dataSet->deleteFile == 1 && !dataSet->fileName.empty() && !fnFileUsedByOtherDataSet(dataSet))
        std::remove(dataSet->fileName.c_str());
    dataSet->fileName.clear();
}

// Prepares a data set to be written anew. Without steps there is nothing to discard and the
// present file is kept. Otherwise file and steps go together, because the offsets in the steps
// point into the old file.
bool fnResetFunctionStorage(DataSet* dataSet) {
    if (!dataSet->timeSteps) return true;
    const std::uint8_t owns = dataSet->deleteFile;
    fnRemoveOwnFile(dataSet);
    fnFreeFunctionTimeSteps(dataSet);
    std::string path;
    const bool made = daMakeTempFilePath("tmp", path);
    dataSet->fileName = path;
    // A user's file read in place stays the user's; the fresh scratch file
    // is still this data set's to remove.
    dataSet->deleteFile = made ? 1 : owns;
    return made;
}

void fnSortFunctionTimeSteps(DataSet* dataSet) {
    // Selection by moving to the front: only a strictly earlier step moves,
    // so steps of equal time keep their order.
    DataSetTimeStep** position = &dataSet->timeSteps;
    while (*position) {
        // For times 3, 1, 2 the first pass moves 1 to the front, giving 1, 3, 2; the next pass
        // starts at 3 and moves 2 ahead of it, giving 1, 2, 3.
        DataSetTimeStep* before = *position;  // the scan runs after this one
        while (before->next) {
            DataSetTimeStep* candidate = before->next;
            if (candidate->time < (*position)->time) {
                // Unlinks the candidate before relinking it at the front. before stays where it
                // is, because its next link already leads to the following step.
                before->next = candidate->next;
                candidate->next = *position;
                *position = candidate;
                // The scan goes on from the moved step's old place.
                continue;
            }
            before = candidate;
        }
        position = &(*position)->next;
    }
}

// Unlinks and frees one data set, and writes null through the caller's pointer. Pass the address
// of a separate variable: with &list->first, that last write would cut off the rest of the list.
void fnDeleteFunction(DataSetList* list, DataSet** dataSet) {
    DataSet* target = dataSet ? *dataSet : nullptr;
    DataSet** link = &list->first;
    while (*link && *link != target) link = &(*link)->next;
    // A null pointer and a record from another list both end here, before anything is changed.
    if (!target || !*link) {
        tkBeep();
        gnMessage(mkWarning, "Error: attempt to delete a function that doesn't exist");
        return;
    }
    // Called while the record is still complete, so that the receiver can look at it.
    if (fnHooks.obForgetDataSet) fnHooks.obForgetDataSet(target);
    if (target->deleteFile == 1 && !target->fileName.empty() && !fnFileUsedByOtherDataSet(target))
        std::remove(target->fileName.c_str());
    *link = target->next;
    --list->count;
    fnFreeFunctionTimeSteps(target);
    // Runs after unlinking, so first is already a surviving data set, or null when the list is now
    // empty.
    if (list->active == target) list->active = list->first;
    if (list->mapped == target) list->mapped = list->first;
    // Clears pairings to the freed record, but only within this list.
    for (DataSet* d = list->first; d; d = d->next)
        if (d->pairedDataSet == target) d->pairedDataSet = nullptr;
    delete target;
    *dataSet = nullptr;
    if (fnHooks.obUpdateObservationDataSetLinks) fnHooks.obUpdateObservationDataSetLinks();
}

void fnDeleteAllFunctions(DataSetList* list) {
    while (list->first) {
        // The local copy matters: fnDeleteFunction nulls the pointer it is given, which must not
        // be list->first itself.
        DataSet* d = list->first;
        fnDeleteFunction(list, &d);
    }
    fnInitFunctionList(list);
}

void fnGetValueCounts(int* valueCount, int* cellCount) { fnGetModuleValueCounts(ModuleCode, valueCount, cellCount); }

// For modules outside the cases the outputs are not written, so callers should set them
// beforehand.
void fnGetModuleValueCounts(int module, int* valueCount, int* cellCount) {
    switch (module) {
        case 3:  // TIN
            if (tnActiveTin) *valueCount = *cellCount = tnActiveTin->vertices.count;
            else *valueCount = *cellCount = 0;
            break;
        case 4:  // boreholes
            *valueCount = *cellCount = bhCountAllSamplePoints(boreholeList);
            break;
        case 6:
        case 9: {  // meshes: values by node id, flags by element id, in memory as in files
            // The counts are the highest ids, not the number of items: nodes 1, 2 and 5 give 5
            // values, with unused places for 3 and 4. A missing hook or list counts as 0.
            const NodeList* nodes = fnObjectHooks.meshNodeList ? fnObjectHooks.meshNodeList(module) : nullptr;
            const ElementList* elements =
                fnObjectHooks.meshElementList ? fnObjectHooks.meshElementList(module) : nullptr;
            *valueCount = nodes ? nodes->maxId : 0;
            *cellCount = elements ? elements->maxId : 0;
            break;
        }
        case 7: {
            int cells = 0, nodes = 0;
            gdGet2DGridCellAndNodeCounts(&cells, &nodes);
            *cellCount = cells;
            *valueCount = gd2DGrid.type == 1 ? cells : nodes;
            break;
        }
        // Type 1 keeps values at cells, other types at nodes, one more in each direction. A grid
        // of 2 x 3 x 4 cells has 24 flags and either 24 or 60 values.
        case 10: {
            int ni = 0, nj = 0, nk = 0;
            gdGet3DGridDimensions(&ni, &nj, &nk);
            *cellCount = ni * nj * nk;
            *valueCount = gd3DGrid.type == 1 ? ni * nj * nk : (ni + 1) * (nj + 1) * (nk + 1);
            break;
        }
        case 8:
        case 11: {
            const ScatterSet* set = scListOfModule(module)->active;
            *valueCount = *cellCount = set ? set->vertices.count : 0;
            break;
        }
        default:
            break;  // solids and maps carry no data sets
    }
}
