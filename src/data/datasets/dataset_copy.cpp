// Copies of data sets into new scratch files (whole lists for the
// conversions between object kinds, single data sets before a change), and
// one-step data sets made from an array of values.
#include <new>

#include "data/datasets/dataset.h"
#include "data/datasets/open_file.h"
#include "data/grid/grid.h"
#include "data/interp/scatter/scatter.h"
#include "data/datasets/datum_active.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

// Gives the id of the active scatter set in the module's list as an int, or 0 when no set is
// active, so a caller can write the result without testing for a set first.
int fniScatterId(int module) {
    const ScatterSet* set = scListOfModule(module)->active;
    return set ? static_cast<int>(set->id) : 0;
}

// Reads one step into the caller's two vectors, found by the data set's file name and the step's
// offset in that file. The step must belong to the data set, since the offset means nothing in
// another file.
bool fniRead(const DataSet* d, const DataSetTimeStep* s, int valueCount, int cellCount, bool vector,
             std::vector<float>& values, std::vector<std::uint8_t>& flags) {
    return vector ? fnGetVectorDataFromBinaryFile(d->fileName.c_str(), s->fileOffset, valueCount, cellCount, values, flags)
                  : fnGetScalarDataFromBinaryFile(d->fileName.c_str(), s->fileOffset, valueCount, cellCount, values, flags);
}

std::int64_t fniWrite(bool vector, int valueCount, int flagCount, const std::vector<std::uint8_t>& flags,
                      const std::vector<float>& values, double time, std::FILE* file) {
    // data() of an empty vector need not be null, so the absence of flags is turned into a null
    // pointer here explicitly.
    const std::uint8_t* f = flags.empty() ? nullptr : flags.data();
    return vector ? fnWriteVectorTimeStepToBinaryFile(valueCount, flagCount, f, values.data(), time, file)
                  : fnWriteScalarTimeStepToBinaryFile(valueCount, flagCount, f, values.data(), time, file);
}

// The flags a list copy writes, from the cell flags read (emptied when the
// copy carries none); returns the number of flags.
int fniCopyFlags(std::vector<std::uint8_t>& flags, int valueCount, int cellCount, int srcKind, int dstKind) {
    // A step read without flags is copied without flags, whatever the two kinds are.
    if (flags.empty()) return 0;
    // These pairs of kinds copy values only. Clearing the vector as well as returning 0 matters,
    // because fniWrite decides from the vector whether it passes flags at all.
    const bool none = dstKind == dokTin || srcKind == dokTin || srcKind == dok2DScatter ||
                      srcKind == dok3DScatter || dstKind == dok2DMesh || dstKind == dok3DMesh;
    if (none) {
        flags.clear();
        return 0;
    }
    // A grid whose type is 1 holds its values at the cells, so there the cell flags already match
    // the values one to one and fall through to the plain return. Other grids hold values at the
    // nodes, and their flags need converting.
    const bool grid2DToPoints = srcKind == dok2DGrid && dstKind == dok2DScatter && gd2DGrid.type != 1;
    const bool grid3DToPoints = srcKind == dok3DGrid && dstKind == dok3DScatter && gd3DGrid.type != 1;
    if (grid2DToPoints || grid3DToPoints) {
        // Points get one flag each: a node is active when a cell around it is.
        std::vector<std::uint8_t> perValue(static_cast<std::size_t>(valueCount));
        const int module = grid2DToPoints ? 7 : 10;
        // The result goes into a separate vector because each call still reads the cell flags.
        // With 2 x 3 x 4 cells, 24 flags become 60, one for each of the 3 x 4 x 5 nodes.
        for (int i = 0; i < valueCount; ++i) perValue[static_cast<std::size_t>(i)] = gnIsDatumActive(i, flags.data(), module);
        flags.swap(perValue);
        return valueCount;
    }
    return cellCount;
}

// The flags of each step, through `map` when given (into map->count flags).
int fniStepFlags(std::vector<std::uint8_t>& flags, int valueCount, int cellCount, int srcKind, int dstKind,
                 const FnFlagMap* map) {
    // Without a map the rules for the two kinds decide; with one those rules are skipped, so flags
    // can also reach kinds for which fniCopyFlags would drop them.
    if (!map) return fniCopyFlags(flags, valueCount, cellCount, srcKind, dstKind);
    if (flags.empty()) return 0;
    std::vector<std::uint8_t> mapped;
    map->map(flags, &mapped);
    // Forces the vector to exactly the count that is returned and written. If the map yields 4
    // flags and count is 6, the last two become 0; extra flags are cut off.
    mapped.resize(static_cast<std::size_t>(map->count), 0);
    flags.swap(mapped);
    return map->count;
}

// Copies each data set of src to a new scratch file and appends it to dst, together with ranges,
// step times and the active and mapped choices. The first failure deletes everything in dst,
// including data sets it held before the call, so dst should be a list the caller can afford to
// lose. src is only read.
bool fniCopyList(DataSetList* dst, DataSetList* src, int valueCount, int cellCount, int srcKind, int dstKind,
                 bool vector, const FnFlagMap* map = nullptr) {
    const char* const self = vector ? "fnCopyVectorFunctionList" : "fnCopyScalarFunctionList";
    // Only TINs and scatter sets supply an id, taken from whichever object is active now; for
    // other source kinds it stays 0. The source object must therefore still be active during the
    // copy.
    int objectId = 0;
    if (srcKind == dokTin && tnActiveTin) objectId = tnActiveTin->id;
    if (srcKind == dok2DScatter) objectId = fniScatterId(8);
    if (srcKind == dok3DScatter) objectId = fniScatterId(11);

    // Both buffers are shared by all data sets and steps; each read refills them before the next
    // write.
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    // Declared outside the try block so that the bad_alloc handler can use the same cleanup.
    auto fail = [&] {
        fnDeleteAllFunctions(dst);
        return false;
    };
    try {
        for (DataSet* d = src->first; d; d = d->next) {
            // A data set without steps is still copied: it gets a file with the info card and an
            // empty step list.
            DataSetTimeStep* s = d->timeSteps;
            int flagCount = 0;
            if (s) {
                if (!fniRead(d, s, valueCount, cellCount, vector, values, flags)) return fail();
                flagCount = fniStepFlags(flags, valueCount, cellCount, srcKind, dstKind, map);
            }
            DataSet* c = fnNewFunction(dst);
            if (!c) return fail();
            FnOpenFile file;
            file.f = fnInitializeBinaryFile(3000, dstKind, c->fileName.c_str());
            if (!file.f) return fail();
            // The info card must announce the number of flags the map produces, not the number of
            // cells in the source.
            const int infoCells = map ? map->count : cellCount;
            const std::int64_t info =
                vector ? fnWriteVectorInfoToBinaryFile(valueCount, infoCells, objectId, d->vecType, d->name.c_str(), file.f)
                       : fnWriteScalarInfoToBinaryFile(valueCount, infoCells, objectId, d->name.c_str(), file.f);
            if (info == 0) return fail();
            c->min = d->min;
            c->max = d->max;
            c->name = d->name;
            if (vector) c->vecType = d->vecType;
            c->deleteFile = 1;
            // The choices are carried over by comparing pointers, so dst ends up pointing at its
            // own copies and not at records of src. If src has no active or mapped data set, the
            // field in dst is left alone.
            if (src->active == d) dst->active = c;
            if (src->mapped == d) dst->mapped = c;
            // On entry to each pass the buffers already hold the values of s: the first step was
            // read above, later ones at the end of the previous pass. For three steps the order is
            // read 1, write 1, read 2, write 2, read 3, write 3.
            for (; s; s = s->next) {
                DataSetTimeStep* t = fniNewFunctionTimeStep(c);
                if (!t) return fail();
                if (s == d->activeTimeStep) c->activeTimeStep = t;
                t->time = s->time;
                t->max = s->max;
                t->min = s->min;
                // The offset belongs to the new file. Reusing the source's offset would be wrong,
                // since the flags written can differ in number and shift all later steps.
                t->fileOffset = fniWrite(vector, valueCount, flagCount, flags, values, s->time, file.f);
                if (t->fileOffset == 0) return fail();
                if (s->next) {
                    if (!fniRead(d, s->next, valueCount, cellCount, vector, values, flags)) return fail();
                    flagCount = fniStepFlags(flags, valueCount, cellCount, srcKind, dstKind, map);
                }
            }
            // New steps are put at the head of the list, so times 0, 1, 2 are linked as 2, 1, 0 at
            // this point. Sorting brings them back into rising time.
            fnSortFunctionTimeSteps(c);
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(self);
        return fail();
    }
    return true;
}

}  // namespace

// Both outputs are set for every module: an unknown one gives dokNone and id 0, and a TIN or
// scatter module without an active object gives its kind with id 0.
void fnGetObjectKindAndId(int module, int* objectKind, int* objectId) {
    *objectId = 0;
    switch (module) {
        case 3:
            *objectKind = dokTin;
            if (tnActiveTin) *objectId = tnActiveTin->id;
            break;
        case 4: *objectKind = dokBorehole; break;
        case 6: *objectKind = dok2DMesh; break;
        case 7: *objectKind = dok2DGrid; break;
        case 8:
            *objectKind = dok2DScatter;
            *objectId = fniScatterId(8);
            break;
        case 9: *objectKind = dok3DMesh; break;
        case 10: *objectKind = dok3DGrid; break;
        case 11:
            *objectKind = dok3DScatter;
            *objectId = fniScatterId(11);
            break;
        default: *objectKind = dokNone; break;
    }
}

bool fnCopyScalarFunctionList(DataSetList* dst, DataSetList* src, int valueCount, int cellCount, int srcKind,
                              int dstKind) {
    return fniCopyList(dst, src, valueCount, cellCount, srcKind, dstKind, false);
}

bool fnCopyVectorFunctionList(DataSetList* dst, DataSetList* src, int valueCount, int cellCount, int srcKind,
                              int dstKind) {
    return fniCopyList(dst, src, valueCount, cellCount, srcKind, dstKind, true);
}

// The map is needed only during the call; it is handed on by address and not kept.
bool fnCopyFunctionListMappingFlags(DataSetList* dst, DataSetList* src, int valueCount, int cellCount, int srcKind,
                                    int dstKind, bool vector, const FnFlagMap& map) {
    return fniCopyList(dst, src, valueCount, cellCount, srcKind, dstKind, vector, &map);
}

// Appends a copy of one data set to the list and returns it, or null on failure. The list keeps
// ownership, and its active and mapped choices are not moved to the copy. Any kind other than
// dskScalar is treated as vector.
DataSet* fnCopyFunction(DataSetList* list, DataSet* dataSet, int valueCount, int cellCount, int kind) {
    const bool vector = kind != dskScalar;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    DataSetTimeStep* s = dataSet->timeSteps;
    try {
        // The first step is read before the record is created, so an unreadable source leaves the
        // list untouched.
        if (s && !fniRead(dataSet, s, valueCount, cellCount, vector, values, flags)) return nullptr;
        DataSet* copy = fnNewFunction(list);
        if (!copy) return nullptr;
        FnOpenFile file;
        // The stream is closed before fnDeleteFunction removes the file by name. That call also
        // unlinks the record and sets copy to null.
        auto fail = [&]() -> DataSet* {
            file.close();
            fnDeleteFunction(list, &copy);
            return nullptr;
        };
        int objectKind = 0, objectId = 0;
        // Kind and id come from the current module, not from the data set, so the module that owns
        // the data must be current when this is called.
        fnGetObjectKindAndId(ModuleCode, &objectKind, &objectId);
        file.f = fnInitializeBinaryFile(3000, objectKind, copy->fileName.c_str());
        if (!file.f) return fail();
        const std::int64_t info =
            vector ? fnWriteVectorInfoToBinaryFile(valueCount, cellCount, objectId, dataSet->vecType,
                                                   dataSet->name.c_str(), file.f)
                   : fnWriteScalarInfoToBinaryFile(valueCount, cellCount, objectId, dataSet->name.c_str(), file.f);
        if (info == 0) return fail();
        copy->deleteFile = 1;
        copy->vecType = dataSet->vecType;
        copy->max = dataSet->max;
        copy->min = dataSet->min;
        copy->name = dataSet->name;
        for (; s; s = s->next) {
            DataSetTimeStep* t = fniNewFunctionTimeStep(copy);
            if (!t) return fail();
            if (s == dataSet->activeTimeStep) copy->activeTimeStep = t;
            t->time = s->time;
            t->max = s->max;
            t->min = s->min;
            t->fileOffset = fniWrite(vector, valueCount, cellCount, flags, values, s->time, file.f);
            if (t->fileOffset == 0) return fail();
            // Reads ahead for the next pass, as the list copy does; after the last step nothing is
            // read.
            if (s->next && !fniRead(dataSet, s->next, valueCount, cellCount, vector, values, flags)) return fail();
        }
        fnSortFunctionTimeSteps(copy);
        return copy;
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("fnCopyFunction");
        return nullptr;
    }
}

// Stores the array as a single step at time 0 and makes the new data set active. Nothing is
// returned, so a caller can tell success only from the list. values must hold valueCount entries;
// flags may be null, and a null name becomes an empty one.
void fnNewFunctionToScalarList(DataSetList* list, int module, const char* name, const float* values,
                               int valueCount, int cellCount, float minimum, float maximum,
                               const std::uint8_t* flags) {
    DataSet* d = fnNewFunction(list);
    if (!d) return;
    d->name = name ? name : "";
    int objectKind = 0, objectId = 0;
    fnGetObjectKindAndId(module, &objectKind, &objectId);
    FnOpenFile file;
    file.f = fnInitializeBinaryFile(3000, objectKind, d->fileName.c_str());
    if (!file.f) {
        tkBeep();
        gnMessage(mkWarning, "Error in fnInitializeBinaryFile called from fnNewFunctionToScalarList.");
        fnDeleteFunction(list, &d);
        return;
    }
    auto fail = [&] {
        file.close();
        fnDeleteFunction(list, &d);
    };
    if (fnWriteScalarInfoToBinaryFile(valueCount, cellCount, objectId, d->name.c_str(), file.f) == 0) return fail();
    d->deleteFile = 1;
    DataSetTimeStep* t = fniNewFunctionTimeStep(d);
    if (!t) return fail();
    t->time = 0.0;
    t->min = minimum;
    t->max = maximum;
    // A new data set starts with min 1e37 and max -1e37, so an ordinary range such as 2.5 to 9
    // replaces both limits.
    if (minimum < d->min) d->min = minimum;
    if (maximum > d->max) d->max = maximum;
    t->fileOffset = fnWriteScalarTimeStepToBinaryFile(valueCount, cellCount, flags, values, 0.0, file.f);
    if (t->fileOffset == 0) return fail();
    // The selection moves only after the step is on disk, so a failed call leaves the previously
    // active data set active.
    list->active = d;
    d->activeTimeStep = t;
}
