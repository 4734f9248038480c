// Version-3000 data set files saved by the user: every step is copied out
// of its data set's own file, so the new file stands by itself.
#include <cstdio>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "data/datasets/dataset_export.h"
#include "data/datasets/dataset_objects.h"
#include "data/interp/kriging/kriging.h"
#include "data/interp/scatter/scatter.h"
#include "platform/system/atomic_file.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

// Scope guard for the busy cursor: the destructor turns it off again on whichever return path a
// writer takes, so early exits need no call of their own.
struct BusyCursor {
    BusyCursor() { gnBusyCursor(1); }
    ~BusyCursor() { gnBusyCursor(0); }
};

// Builds the bytes by shifting, least significant first, so the file's byte order does not depend
// on the machine. Card 300 (0x12C) goes out as 2C 01 00 00. The unsigned copy keeps the shifts
// well defined for negative values.
bool putInt32(std::FILE* f, std::int32_t v) {
    const std::uint32_t u = static_cast<std::uint32_t>(v);
    const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
    return std::fwrite(b, 1, 4, f) == 4;
}

// Copies the bit pattern rather than converting the number: 1.0f is 0x3F800000 and is written as
// 00 00 80 3F.
bool putFloat32(std::FILE* f, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return putInt32(f, static_cast<std::int32_t>(bits));
}

bool putFloat64(std::FILE* f, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    unsigned char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(bits >> (8 * i));
    return std::fwrite(b, 1, 8, f) == 8;
}

// Writes a fixed field of 40 bytes. The buffer starts zeroed and at most 39 characters are copied,
// so a terminating zero is always there; a name of 50 characters loses its last 11. The name must
// not be null.
bool putName(std::FILE* f, const char* name) {
    unsigned char b[40] = {};
    const std::size_t n = std::min<std::size_t>(std::strlen(name), 39);
    std::memcpy(b, name, n);
    return std::fwrite(b, 1, 40, f) == 40;
}

// Writes at the current position and returns where the card starts, with 0 meaning failure. That
// is unambiguous because a file header precedes the cards. The time is narrowed to a float, and
// errno is cleared first so that a reported reason belongs to this write.
std::int64_t timeCard(std::FILE* file, int card, double time, const char* failure) {
    errno = 0;
    const long at = std::ftell(file);
    if (at >= 0 && putInt32(file, card) && putFloat32(file, static_cast<float>(time))) return at;
    fniCardWriteFailed(failure);
    return 0;
}

// readFailed: a step could not be fetched; writeFailed: a card could not
// be written (each after its own message).
enum class Outcome { ok, readFailed, writeFailed };

// One data set's cards: info, ACTTS/MAPTS when asked, its steps, 210. Stops
// at the first card that could not be written.
Outcome writeDataSet(std::FILE* file, const FnDataSetObject& object, DataSet* d, bool vector, bool allSteps,
                     bool actts, bool mapts) {
    const std::string name = fniSaveName(d);
    const std::int64_t info =
        vector ? fnWriteVectorInfoToBinaryFile(object.valueCount, object.cellCount, object.id, d->vecType,
                                               name.c_str(), file)
               : fnWriteScalarInfoToBinaryFile(object.valueCount, object.cellCount, object.id, name.c_str(), file);
    if (info == 0) return Outcome::writeFailed;
    // Without an active step the time cards carry 0.0.
    const double activeTime = d->activeTimeStep ? d->activeTimeStep->time : 0.0;
    if (actts && fnWriteActiveTimeStepCard(file, activeTime) == 0) return Outcome::writeFailed;
    if (mapts && !vector && fnWriteMappedTimeStepCard(file, activeTime) == 0) return Outcome::writeFailed;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    for (DataSetTimeStep* s = d->timeSteps; s; s = s->next) {
        // When just the active step is wanted and there is none, no step passes this test and the
        // data set is written as its info cards followed by card 210.
        if (!allSteps && s != d->activeTimeStep) continue;
        const bool ok = vector ? fnGetVectorDataFromBinaryFile(d->fileName.c_str(), s->fileOffset, object.valueCount,
                                                                object.cellCount, values, flags)
                               : fnGetScalarDataFromBinaryFile(d->fileName.c_str(), s->fileOffset, object.valueCount,
                                                                object.cellCount, values, flags);
        if (!ok) return Outcome::readFailed;
        // A step without flags is passed on as a null pointer with count 0, so it is written
        // without flags instead of with an empty block.
        const std::uint8_t* f = flags.empty() ? nullptr : flags.data();
        const int flagCount = flags.empty() ? 0 : static_cast<int>(flags.size());
        const std::int64_t at =
            vector ? fnWriteVectorTimeStepToBinaryFile(object.valueCount, flagCount, f, values.data(), s->time, file)
                   : fnWriteScalarTimeStepToBinaryFile(object.valueCount, flagCount, f, values.data(), s->time, file);
        if (at == 0) return Outcome::writeFailed;
        // Variograms directly follow the step they belong to, so they must be written before the
        // loop moves on.
        if (!vector && s->variograms && !fnWriteVariogramsToBinaryFile(file, s->variograms))
            return Outcome::writeFailed;
    }
    return fnWriteEndOfFunctionCard(file) ? Outcome::ok : Outcome::writeFailed;
}

// Scalars come first, then vectors, stopping at the first data set that fails. The vector list may
// be null, the scalar list may not when scalars are selected. Marks are decided by comparing
// pointers with the list's active and mapped entries.
Outcome writeLists(std::FILE* file, const FnDataSetObject& object, int selector, bool marks) {
    if (selector != dskVector)
        for (DataSet* d = object.scalars->first; d; d = d->next) {
            if (d->vecType == 1) continue;  // magnitudes are made again on reading
            const Outcome o = writeDataSet(file, object, d, false, true, marks && d == object.scalars->active,
                                           marks && d == object.scalars->mapped);
            if (o != Outcome::ok) return o;
        }
    if (selector != dskScalar && object.vectors)
        for (DataSet* d = object.vectors->first; d; d = d->next) {
            const Outcome o = writeDataSet(file, object, d, true, true, marks && d == object.vectors->active, false);
            if (o != Outcome::ok) return o;
        }
    return Outcome::ok;
}

// The new file of a save, beside path, with its header; false after the
// message (nothing on disk changed).
bool beginSave(PlatformAtomicFile& out, const char* path, int kind) {
    // A failed open passes a null file to the header writer, so both kinds of failure leave
    // through the discard below.
    const bool opened = out.open(path ? path : "");
    if (fnWriteBinaryFileHeader(opened ? out.file() : nullptr, 3000, kind, path)) return true;
    out.discard();
    return false;
}

// Puts a save's file in place when everything was written; a save that
// stopped leaves the old file. True when the new file is in place.
bool finishSave(PlatformAtomicFile& out, Outcome outcome) {
    if (outcome == Outcome::readFailed) {
        out.discard();
        return false;
    }
    // Card failures were kept quiet while writing, so the failed save still goes through the
    // commit call, marked as failed, instead of ending here as a read failure does.
    if (outcome == Outcome::writeFailed) out.fail(0);
    return gnCommitSave(out);
}

}  // namespace

std::int64_t fnWriteActiveTimeStepCard(std::FILE* file, double time) {
    return timeCard(file, 220, time, "Error writing ACTTS card. Data set info not stored!");
}

std::int64_t fnWriteMappedTimeStepCard(std::FILE* file, double time) {
    return timeCard(file, 230, time, "Error writing MAPTS card. Data set info not stored!");
}

// Moves to the end of the file first, unlike the time cards, which are written wherever the file
// stands.
bool fnWriteEndOfFunctionCard(std::FILE* file) {
    errno = 0;
    if (std::fseek(file, 0, SEEK_END) == 0 && putInt32(file, 210)) return true;
    fniCardWriteFailed("Error writing to binary data set file. Data set info not stored!");
    return false;
}

// Having nothing to write counts as success, and no card 300 appears. Otherwise cards 300 and 435
// enclose the block, even when one of the two lists is empty.
bool fnWriteVariogramsToBinaryFile(std::FILE* file, const KrigingData* data) {
    if (!data || (!data->samplevariograms && !data->nestedStructures)) return true;
    errno = 0;
    bool ok = putInt32(file, 300);
    for (const SampleVariogram* v = data->samplevariograms; v && ok; v = v->next) {
        ok = putInt32(file, 305) && putInt32(file, 310) && putName(file, v->name) && putInt32(file, 315) &&
             putInt32(file, v->type) && putInt32(file, 320) && putInt32(file, v->count);
        // The count precedes the pairs, so a reader knows how much follows: 12 pairs take 12 * 16
        // = 192 bytes, value before distance.
        for (int k = 0; ok && k < v->count; ++k) ok = putFloat64(file, v->values[k]) && putFloat64(file, v->distances[k]);
        // The table fixes the card order. Its six entries take 6 * (4 + 8) = 72 bytes.
        const std::pair<int, double> doubles[] = {{325, v->azimuth}, {330, v->azimuthTolerance},
                                                  {335, v->azimuthBandwidth}, {340, v->dip},
                                                  {345, v->dipTolerance}, {350, v->dipBandwidth}};
        // Once a write has failed, ok short-circuits the remaining ones, so errno still describes
        // the first failure when it is reported.
        for (const auto& [card, value] : doubles) ok = ok && putInt32(file, card) && putFloat64(file, value);
        ok = ok && putInt32(file, 355) && putInt32(file, v->lagCount) && putInt32(file, 360) &&
             putFloat64(file, v->lagSeparation) && putInt32(file, 365) && putFloat64(file, v->lagTolerance) &&
             putInt32(file, 370);
    }
    for (const NestedStructure* s = data->nestedStructures; s && ok; s = s->next) {
        ok = putInt32(file, 375) && putInt32(file, 380) && putName(file, s->name) && putInt32(file, 385) &&
             putInt32(file, s->modelType);
        const std::pair<int, double> doubles[] = {{390, s->azimuth}, {395, s->dip},          {400, s->plunge},
                                                  {405, s->nugget},  {410, s->contribution}, {415, s->range},
                                                  {420, s->anisotropy1}, {425, s->anisotropy2}};
        for (const auto& [card, value] : doubles) ok = ok && putInt32(file, card) && putFloat64(file, value);
        // Card 430 closes one nested structure, as 370 closes one sample variogram.
        ok = ok && putInt32(file, 430);
    }
    ok = ok && putInt32(file, 435);
    if (!ok) {
        fniCardWriteFailed("Error writing to binary data set file. Scalar info not stored!");
    }
    return ok;
}

// Saves a single data set without ACTTS or MAPTS cards. Any selector other than dskVector treats
// it as scalar, dskBoth included.
bool fnWriteFunctionToBinaryFile(const char* path, DataSet* dataSet, int kind, int selector, bool allSteps) {
    BusyCursor busy;
    const FnDataSetObject object = fnDataSetObjectOfKind(kind);
    if (!dataSet) {
        tkBeep();
        gnMessage(mkWarning, "No data currently defined");
        return false;
    }
    if (!fnReleaseFunctionFiles(path)) return false;
    PlatformAtomicFile out;
    if (!beginSave(out, path, kind)) return false;
    // Created after the header is written and alive until finishSave has returned, so the quiet
    // covers the cards and the commit but not the opening.
    const FnCardFailuresToCaller toldBySave;
    return finishSave(out, writeDataSet(out.file(), object, dataSet, selector == dskVector, allSteps, false, false));
}

bool fnWriteObjectFunctionsToBinaryFile(const char* path, int kind, int selector) {
    BusyCursor busy;
    // Runs before the object is fetched, so the lists are examined after anything this call
    // changes.
    fniOfferEditedElevations(kind);
    const FnDataSetObject object = fnDataSetObjectOfKind(kind);
    if (!object.exists() || (!object.scalars->first && (!object.vectors || !object.vectors->first))) {
        tkBeep();
        gnMessage(mkWarning, "No scalar data currently defined");
        return false;
    }
    if (!fnReleaseFunctionFiles(path)) return false;
    PlatformAtomicFile out;
    if (!beginSave(out, path, kind)) return false;
    const FnCardFailuresToCaller toldBySave;
    return finishSave(out, writeLists(out.file(), object, selector, true));
}

bool fnWriteAllObjectsFunctionsToBinaryFile(const char* path, int kind, int selector) {
    BusyCursor busy;
    if (kind == dokTin) fniOfferEditedElevations(kind);
    if (!fnReleaseFunctionFiles(path)) return false;
    PlatformAtomicFile out;
    if (!beginSave(out, path, kind)) return false;
    const FnCardFailuresToCaller toldBySave;
    const FnDataSetObject active = fnDataSetObjectOfKind(kind);
    const std::vector<FnDataSetObject> objects = fnDataSetObjectsOfKind(kind);
    Outcome outcome = Outcome::ok;
    for (const FnDataSetObject& object : objects) {
        // Compares list addresses, since the objects are held by value. ACTTS and MAPTS cards are
        // thus written just for the current object's data sets.
        const bool marks = active.exists() && active.scalars == object.scalars;
        outcome = writeLists(out.file(), object, selector, marks);
        if (outcome != Outcome::ok) break;
    }
    return finishSave(out, outcome);
}
