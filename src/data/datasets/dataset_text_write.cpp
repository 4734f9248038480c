// DATASET text files: one data set, the current object's data sets, or the
// data sets of every TIN or scatter point set.
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "data/datasets/dataset_export.h"
#include "data/datasets/dataset_objects.h"
#include "data/files/dataset_files.h"
#include "data/interp/scatter/scatter.h"
#include "platform/system/atomic_file.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

struct BusyCursor {
    BusyCursor() { gnBusyCursor(1); }
    ~BusyCursor() { gnBusyCursor(0); }
};

// A text file written beside the one it replaces, whose every write is
// checked; the old file is replaced only when all of it was written.
class TextOut {
public:
    explicit TextOut(const char* path) : out_(path ? path : "") {}
    bool opened() const { return out_.isOpen(); }
    // Why the file could not be made, and what became of the old one.
    std::string openFailure() const { return out_.failureText(); }
    std::FILE* file() { return out_.file(); }
    void line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (!opened() || failed_) return;
        va_list args;
        va_start(args, format);
        if (std::vfprintf(out_.file(), format, args) < 0) failed_ = true;
        va_end(args);
    }
    // Values in "%1.8e" form, one line each (groups of `width` on a line),
    // formatted in blocks: a million-value step is the common case.
    void values(const std::vector<float>& v, int width) {
        if (!opened() || failed_) return;
        char block[1 << 16];
        std::size_t used = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (used > sizeof block - 64) {
                if (std::fwrite(block, 1, used, out_.file()) != used) failed_ = true;
                used = 0;
            }
            const auto r = std::to_chars(block + used, block + sizeof block - 2, static_cast<double>(v[i]),
                                         std::chars_format::scientific, 8);
            used = static_cast<std::size_t>(r.ptr - block);
            block[used++] = (i + 1) % static_cast<std::size_t>(width) == 0 ? '\n' : ' ';
        }
        if (used && std::fwrite(block, 1, used, out_.file()) != used) failed_ = true;
    }
    void fail() { failed_ = true; }
    bool failed() const { return failed_; }
    // Puts the file in place; false (after the Stop naming the file and the
    // reason) when anything was not written, the old file then kept.
    bool finish() {
        if (!opened()) return false;
        if (failed_) out_.fail(0);
        if (out_.commit()) return true;
        tkBeep();
        gnMessage(mkStop, out_.failureText().c_str());
        return false;
    }
    // A write that stopped for another reason: the old file stays.
    void abandon() { out_.discard(); }

private:
    PlatformAtomicFile out_;
    bool failed_ = false;
};

bool openFailed(const TextOut& out) {
    if (out.opened()) return false;
    tkBeep();
    gnMessage(mkStop, out.openFailure().c_str());
    return true;
}

enum class Marks { none, activeAndMapped };

// One BEGSCL/BEGVEC ... ENDDS block. False when a step's values could not
// be fetched (after the fetch's own message).
bool writeBlock(TextOut& out, const FnDataSetObject& object, DataSet* d, bool vector, bool allSteps, bool actts,
                bool mapts, bool vecTypeCard, bool objId) {
    out.line(vector ? "BEGVEC\n" : "BEGSCL\n");
    const double activeTime = d->activeTimeStep ? d->activeTimeStep->time : 0.0;
    if (actts) out.line("ACTTS %1.8e\n", activeTime);
    if (mapts && !vector) out.line("MAPTS %1.8e\n", activeTime);
    if (vector && vecTypeCard && d->vecType == 1) out.line("VECTYPE %d\n", 1);
    if (objId) out.line("OBJID %d\n", object.id);
    out.line("ND %6d\n", object.valueCount);
    out.line("NC %6d\n", object.cellCount);
    const std::string name = fniSaveName(d);
    bool first = true;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    for (DataSetTimeStep* s = d->timeSteps; s && !out.failed(); s = s->next) {
        if (!allSteps && s != d->activeTimeStep) continue;
        const bool ok = vector ? fnGetVectorDataFromBinaryFile(d->fileName.c_str(), s->fileOffset, object.valueCount,
                                                                object.cellCount, values, flags)
                               : fnGetScalarDataFromBinaryFile(d->fileName.c_str(), s->fileOffset, object.valueCount,
                                                                object.cellCount, values, flags);
        if (!ok) return false;
        if (first) out.line("NAME \"%s\"\n", name.c_str());
        first = false;
        out.line("TS %d %1.8e\n", flags.empty() ? 0 : 1, s->time);
        for (std::uint8_t f : flags) out.line("%d\n", f ? 1 : 0);
        if (vector) {
            out.values(values, 3);
        } else {
            out.values(values, 1);
            if (s->variograms && !out.failed() && !daWriteSamplevariogramData(out.file(), s->variograms)) out.fail();
        }
    }
    out.line("ENDDS\n");
    return true;
}

// The scalar and vector blocks of one object; marks only when asked.
bool writeObjectLists(TextOut& out, const FnDataSetObject& object, int selector, bool marks, bool objId) {
    if (selector != dskVector) {
        for (DataSet* d = object.scalars->first; d; d = d->next) {
            if (d->vecType == 1) continue;  // magnitudes are made again on reading
            if (!writeBlock(out, object, d, false, true, marks && d == object.scalars->active,
                            marks && d == object.scalars->mapped, false, objId))
                return false;
        }
    }
    if (selector != dskScalar && object.vectors) {
        for (DataSet* d = object.vectors->first; d; d = d->next)
            if (!writeBlock(out, object, d, true, true, marks && d == object.vectors->active, false, true, objId))
                return false;
    }
    return true;
}

bool hasIdKind(int kind) { return kind == dokTin || kind == dok2DScatter || kind == dok3DScatter; }

}  // namespace

bool fnWriteFunctionToAsciiFile(const char* path, DataSet* dataSet, int kind, int selector, bool allSteps) {
    BusyCursor busy;
    if (!dataSet) {
        tkBeep();
        gnMessage(mkWarning, "No data currently defined");
        return false;
    }
    if (!fnReleaseFunctionFiles(path)) return false;
    const FnDataSetObject object = fnDataSetObjectOfKind(kind);
    TextOut out(path);
    if (openFailed(out)) return false;
    out.line("DATASET\n");
    out.line("OBJTYPE \"%s\"\n", fnObjectTypeName(kind));
    if (!writeBlock(out, object, dataSet, selector == dskVector, allSteps, false, false, true,
                    hasIdKind(kind) && object.id != 0)) {
        out.abandon();
        return false;
    }
    return out.finish();
}

bool fnWriteObjectFunctionsToAsciiFile(const char* path, int kind, int selector) {
    BusyCursor busy;
    const FnDataSetObject object = fnDataSetObjectOfKind(kind);
    fniOfferEditedElevations(kind);
    if (!object.exists() || (!object.scalars->first && (!object.vectors || !object.vectors->first))) {
        tkBeep();
        gnMessage(mkWarning, "No data currently defined");
        return false;
    }
    if (!fnReleaseFunctionFiles(path)) return false;
    TextOut out(path);
    if (openFailed(out)) return false;
    out.line("DATASET\n");
    out.line("OBJTYPE \"%s\"\n", fnObjectTypeName(kind));
    if (!writeObjectLists(out, object, selector, true, hasIdKind(kind) && object.id != 0)) {
        out.abandon();
        return false;
    }
    return out.finish();
}

bool fnWriteAllObjectsFunctionsToAsciiFile(const char* path, int kind, int selector) {
    BusyCursor busy;
    if (!fnReleaseFunctionFiles(path)) return false;
    TextOut out(path);
    if (openFailed(out)) return false;
    const std::vector<FnDataSetObject> objects = fnDataSetObjectsOfKind(kind);
    const FnDataSetObject active = fnDataSetObjectOfKind(kind);
    bool asked = false;
    for (const FnDataSetObject& object : objects) {
        if (kind == dokTin && !asked) {
            fniOfferEditedElevations(kind);
            asked = true;
        }
        if (!object.scalars->first && !object.vectors->first) continue;
        out.line("DATASET\n");
        out.line("OBJTYPE \"%s\"\n", fnObjectTypeName(kind));
        const bool marks = active.exists() && active.scalars == object.scalars;
        if (!writeObjectLists(out, object, selector, marks, true)) {
            out.abandon();
            return false;
        }
    }
    return out.finish();
}
