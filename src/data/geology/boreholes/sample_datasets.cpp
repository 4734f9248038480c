// The sample data sets: reading a set's values, writing a new one-step set,
// the rebuild that replaces them all at once, the samples of a new hole,
// the per-hole copies of the active set's values, and duplicate rows.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <new>

#include "data/datasets/dataset.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/boreholes/sample_data.h"
#include "data/geology/boreholes/sample_rewrite.h"
#include "foundation/messages.h"

// Reads from the active time step, or from the first one when none is active. A set without steps
// is an error with a message, while a length of 0 or less succeeds with out empty and no file
// access.
bool bhiReadSampleValues(const DataSet* dataSet, int length, std::vector<float>& out) {
    out.clear();
    if (!dataSet) return false;
    const DataSetTimeStep* step = dataSet->activeTimeStep ? dataSet->activeTimeStep : dataSet->timeSteps;
    if (!step) {
        gnMessage(mkStop, gnFormatText("The sample data set %s has no values.", dataSet->name.c_str()).c_str());
        return false;
    }
    if (length <= 0) return true;
    std::vector<std::uint8_t> flags;
    return fnGetScalarDataFromBinaryFile(dataSet->fileName.c_str(), step->fileOffset, length, length, out, flags);
}

// Adds a set to list, writes its file and returns it, or returns null with the half-made set
// removed from list again. The list thus never keeps a set whose file could not be completed.
DataSet* bhiWriteSampleDataSet(DataSetList* list, const std::string& name, const std::vector<float>& values,
                               int objectKind, int objectId) {
    DataSet* d = fnNewFunction(list);
    if (!d) return nullptr;
    d->name = name;
    const int n = static_cast<int>(values.size());
    std::FILE* file = fnInitializeBinaryFile(3000, objectKind, d->fileName.c_str());
    if (!file) {
        fnDeleteFunction(list, &d);
        return nullptr;
    }
    bool ok = fnWriteScalarInfoToBinaryFile(n, n, objectId, name.c_str(), file) != 0;
    DataSetTimeStep* step = ok ? fniNewFunctionTimeStep(d) : nullptr;
    ok = ok && step;
    if (ok) {
        // Both ends start from the first value.
        double maximum = n > 0 ? values[0] : 0.0, minimum = maximum;
        // For 3, 1, 7 both ends start at 3 and finish at 7 and 1; an empty set gets 0 for both.
        for (float v : values) {
            if (v > maximum) maximum = v;
            if (v < minimum) minimum = v;
        }
        step->time = 0.0;
        step->max = d->max = maximum;
        step->min = d->min = minimum;
        // The offset doubles as the status: 0 means the step was not written. bhiReadSampleValues
        // later finds the values through this offset.
        step->fileOffset = fnWriteScalarTimeStepToBinaryFile(n, n, nullptr, values.data(), 0.0, file);
        ok = step->fileOffset != 0;
        d->activeTimeStep = step;
    }
    // What stdio still holds reaches the disk only now: a full disk shows here.
    const bool closed = std::fclose(file) == 0;
    // A failed close is reported only if the writes before it succeeded. errno is saved first
    // because the calls that follow may overwrite it.
    if (ok && !closed) {
        const int error = errno;
        tkBeep();
        gnMessage(mkStop,
                  gnWithReason(gnFormatText("Error writing to binary data set file %s.", d->fileName.c_str()), error)
                      .c_str());
    }
    // The file is already closed here, so the set can be deleted without leaving a stream open on
    // it.
    if (!ok || !closed) {
        fnDeleteFunction(list, &d);
        return nullptr;
    }
    return d;
}

// Builds count new sets in a private list and swaps them in only when all are written. For each
// position build gets the old values (empty if there is no old set or oldLength is 0) and fills
// the new ones. Every failure before the swap deletes the private list and leaves boreholeDataSets
// alone.
bool bhiRebuildSampleDataSets(int count, int oldLength, const std::vector<std::string>& names,
                              const BhSampleBuilder& build, BhActiveAfter active, const char* caller) {
    DataSetList built;
    fnInitFunctionList(&built);
    std::vector<DataSet*> old;
    for (DataSet* d = boreholeDataSets.first; d; d = d->next) old.push_back(d);
    try {
        std::vector<float> before, after;
        for (int i = 0; i < count; ++i) {
            const bool hasOld = i < static_cast<int>(old.size());
            if (hasOld && oldLength > 0) {
                if (!bhiReadSampleValues(old[i], oldLength, before)) {
                    fnDeleteAllFunctions(&built);
                    return false;
                }
            } else {
                before.clear();
            }
            after.clear();
            if (!build(i, before, after)) {
                fnDeleteAllFunctions(&built);
                return false;
            }
            // A given name wins, then the name of the old set at this position, then a fixed
            // default for an added set.
            const std::string name = i < static_cast<int>(names.size()) ? names[i]
                                     : hasOld                           ? old[i]->name
                                                                        : std::string("new_dataset");
            if (!bhiWriteSampleDataSet(&built, name, after)) {
                fnDeleteAllFunctions(&built);
                return false;
            }
        }
    } catch (const std::bad_alloc&) {
        fnDeleteAllFunctions(&built);
        gnOutOfMemory(caller);
        return false;
    }
    // The active set is remembered by position, since its pointer dies with the old list below.
    // Position -1 means none was active.
    int activePosition = -1, position = 0;
    for (DataSet* d = boreholeDataSets.first; d; d = d->next, ++position)
        if (d == boreholeDataSets.active) activePosition = position;
    const bool hadActive = boreholeDataSets.active != nullptr;
    const bool hadMapped = boreholeDataSets.mapped != nullptr;
    fnDeleteAllFunctions(&boreholeDataSets);
    // The new sets pass to boreholeDataSets by taking over the chain's head and count; built must
    // not be deleted after this.
    boreholeDataSets.first = built.first;
    boreholeDataSets.count = built.count;
    DataSet* first = built.first;
    switch (active) {
        // With the third set active, activePosition is 2 and two steps lead to the new third set.
        // If the new list is shorter the walk ends at null and no set is active. The mapped set
        // does not keep its position but becomes the first.
        case BhActiveAfter::samePosition: {
            DataSet* d = first;
            for (int k = 0; d && k < activePosition; ++k) d = d->next;
            boreholeDataSets.active = activePosition >= 0 ? d : nullptr;
            boreholeDataSets.mapped = hadMapped ? first : nullptr;
            break;
        }
        case BhActiveAfter::first:
            boreholeDataSets.active = hadActive ? first : nullptr;
            boreholeDataSets.mapped = hadMapped ? first : nullptr;
            break;
        case BhActiveAfter::firstMapped:
            boreholeDataSets.active = first;
            boreholeDataSets.mapped = first;
            break;
    }
    return true;
}

// Relies on b already being in boreholeList with its sampleCount set, because the old length is
// found by subtracting that from the total. Holes of 10 and 5 samples plus a new one of 4 give
// total 19 and old 15, so the new values take places 15 to 18.
bool bhCreateBoreholeDatasets(Borehole* b, int columns, int rows, const BhColumns& arrays,
                              const std::vector<std::string>& titles) {
    constexpr const char* kCaller = "bhCreateBoreholeDatasets";
    if (!b || columns <= 0 || rows != b->sampleCount || static_cast<int>(arrays.size()) < columns) return false;
    for (int c = 0; c < columns; ++c)
        if (static_cast<int>(arrays[static_cast<std::size_t>(c)].size()) < rows) return false;
    if (boreholeDataSets.count > 0 && boreholeDataSets.count != columns) {
        gnMessage(mkStop, "This borehole has a different number of data sets than are currently in memory.  Import "
                          "aborted.");
        return false;
    }
    const int total = bhCountAllSamplePoints(boreholeList);
    const int old = total - b->sampleCount;
    // Samples of holes without data sets (a file with samples and no data
    // set names) keep their places with the value 0.
    const bool haveOld = boreholeDataSets.count > 0;
    // Runs inside the try block of bhiRebuildSampleDataSets, so a failed allocation here is caught
    // there. The doubles of the file are narrowed to float, the type the data sets store.
    const BhSampleBuilder build = [&](int i, const std::vector<float>& before, std::vector<float>& out) {
        out.reserve(static_cast<std::size_t>(total));
        if (haveOld)
            out.assign(before.begin(), before.end());
        else
            out.assign(static_cast<std::size_t>(old), 0.0f);
        const std::vector<double>& column = arrays[static_cast<std::size_t>(i)];
        for (int r = 0; r < rows; ++r) out.push_back(static_cast<float>(column[static_cast<std::size_t>(r)]));
        return true;
    };
    if (!bhiRebuildSampleDataSets(columns, haveOld ? old : 0, titles, build, BhActiveAfter::firstMapped, kCaller))
        return false;
    // Set only after the swap has succeeded, so a failed import leaves the index as it was.
    b->firstSampleIndex = old;
    return true;
}

// Reads the active set (the first if none is active) once for the whole list, then copies each
// hole's block out of it. The expected length is the sum over head's list, so head should be the
// start of the list the data sets were built for.
bool bhFillCurrentSampleDataScalarArrays(Borehole* head) {
    if (!boreholeDataSets.first) return true;
    const DataSet* active = boreholeDataSets.active ? boreholeDataSets.active : boreholeDataSets.first;
    const int total = bhCountAllSamplePoints(head);
    std::vector<float> values;
    try {
        if (!bhiReadSampleValues(active, total, values)) return false;
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bhFillCurrentSampleDataScalarArrays");
        return false;
    }
    for (Borehole* b = head; b; b = b->next) {
        if (b->sampleCount <= 0) continue;
        try {
            b->sampleValues.assign(static_cast<std::size_t>(b->sampleCount), 0.0f);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("bhFillCurrentSampleDataScalarArrays");
            continue;
        }
        // A block outside the data set would mean the tiling was broken;
        // its values stay 0 rather than coming from another hole.
        const long long first = b->firstSampleIndex;
        // The sum is taken in long long so it cannot overflow int. With 19 values a block of 4 at
        // 15 ends exactly at 19 and is copied, while one at 16 would need 20 and is not.
        if (first < 0 || first + b->sampleCount > static_cast<long long>(values.size())) continue;
        std::copy_n(values.begin() + first, b->sampleCount, b->sampleValues.begin());
    }
    return true;
}

// First collects the indices of the rows to keep, then shrinks the columns. The user is asked at
// the first duplicate only, and a refusal returns before rows or arrays have changed.
bool bhiRemoveDuplicateSampleDataPoints(int* rows, int columns, BhColumns& arrays) {
    if (!rows || *rows <= 0 || columns <= 0 || arrays.empty()) return true;
    const std::vector<double>& first = arrays[0];
    const int n = std::min<int>(*rows, static_cast<int>(first.size()));
    std::vector<int> kept;
    bool asked = false;
    try {
        kept.reserve(static_cast<std::size_t>(n));
        kept.push_back(0);
        for (int r = 1; r < n; ++r) {
            // The comparison is with the last kept row, not the row before, so a slow drift is not
            // swallowed. After a kept 10.0 the limit is 0.001: 10.0005 is dropped, but 10.0011 is
            // kept although it is close to the dropped row.
            const double k = first[static_cast<std::size_t>(kept.back())];
            const double v = first[static_cast<std::size_t>(r)];
            // Negating the less-than test keeps a row whose value is not a number, since every
            // comparison with NaN is false.
            if (!(std::fabs(k - v) < k * 0.0001)) {
                kept.push_back(r);
                continue;
            }
            if (!asked) {
                unsigned char answer = 0;
                gnInquiry(mkInquiry, "Duplicate points in file. Remove duplicates?", &answer);
                if (!answer) return false;
                asked = true;
            }
        }
        if (static_cast<int>(kept.size()) == n && n == *rows) return true;
        for (std::vector<double>& column : arrays) {
            std::vector<double> shrunk;
            shrunk.reserve(kept.size());
            // A column too short to hold a kept row gets 0, so all columns come out equally long.
            for (int r : kept)
                shrunk.push_back(static_cast<std::size_t>(r) < column.size() ? column[static_cast<std::size_t>(r)] : 0.0);
            column.swap(shrunk);
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bhiRemoveDuplicateSampleDataPoints");
        return false;
    }
    *rows = static_cast<int>(kept.size());
    return true;
}
