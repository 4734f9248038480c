// DATASET text files: one data set, the current object's data sets, or the
// data sets of every TIN or scatter point set.
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "datasets/dataset_export.h"
#include "datasets/dataset_objects.h"
#include "files/dataset_files.h"
#include "interp/scatter/scatter.h"
#include "tin/tin.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"

namespace {

struct BusyCursor {
    BusyCursor() { gnBusyCursor(1); }
    ~BusyCursor() { gnBusyCursor(0); }
};

// An open text file whose every write is checked; a file that failed is
// deleted on close.
class TextOut {
public:
    explicit TextOut(const char* path) : path_(path), file_(std::fopen(path, "w")) {}
    ~TextOut() { abandon(); }
    bool opened() const { return file_ != nullptr; }
    std::FILE* file() { return file_; }
    void line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (!file_ || failed_) return;
        va_list args;
        va_start(args, format);
        if (std::vfprintf(file_, format, args) < 0) failed_ = true;
        va_end(args);
    }
    // Values in "%1.8e" form, one line each (groups of `width` on a line),
    // formatted in blocks: a million-value step is the common case.
    void values(const std::vector<float>& v, int width) {
        if (!file_ || failed_) return;
        char block[1 << 16];
        std::size_t used = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (used > sizeof block - 64) {
                if (std::fwrite(block, 1, used, file_) != used) failed_ = true;
                used = 0;
            }
            const auto r = std::to_chars(block + used, block + sizeof block - 2, static_cast<double>(v[i]),
                                         std::chars_format::scientific, 8);
            used = static_cast<std::size_t>(r.ptr - block);
            block[used++] = (i + 1) % static_cast<std::size_t>(width) == 0 ? '\n' : ' ';
        }
        if (used && std::fwrite(block, 1, used, file_) != used) failed_ = true;
    }
    void fail() { failed_ = true; }
    bool failed() const { return failed_; }
    // Closes the file; false (after the Stop) when anything was not written.
    bool finish() {
        if (!file_) return false;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (closed && !failed_) return true;
        tkBeep();
        gnMessage(mkStop, gnFormatText("Error writing to %s.  The data sets were not saved. (Check permissions or "
                                       "disk space on current device)",
                                       path_.c_str())
                              .c_str());
        fniRemovePartialFile(path_.c_str());
        return false;
    }
    // A write that stopped for another reason: the partial file goes.
    void abandon() {
        if (!file_) return;
        std::fclose(file_);
        file_ = nullptr;
        fniRemovePartialFile(path_.c_str());
    }

private:
    std::string path_;
    std::FILE* file_;
    bool failed_ = false;
};

bool openFailed(const TextOut& out) {
    if (out.opened()) return false;
    tkBeep();
    gnMessage(mkStop, "Could not open file for writing. (Check permissions)");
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
    if (selector != dskScalar) {
        for (DataSet* d = object.vectors->first; d; d = d->next)
            if (!writeBlock(out, object, d, true, true, marks && d == object.vectors->active, false, true, objId))
                return false;
    }
    return true;
}

bool hasIdKind(int kind) { return kind == dokTin || kind == dok2DScatter || kind == dok3DScatter; }

}  // namespace

void fnWriteFunctionToAsciiFile(const char* path, DataSet* dataSet, int kind, int selector, bool allSteps) {
    BusyCursor busy;
    if (!dataSet) {
        tkBeep();
        gnMessage(mkWarning, "No data currently defined");
        return;
    }
    if (!fnReleaseFunctionFiles(path)) return;
    const FnDataSetObject object = fnDataSetObjectOfKind(kind);
    TextOut out(path);
    if (openFailed(out)) return;
    out.line("DATASET\n");
    out.line("OBJTYPE \"%s\"\n", fnObjectTypeName(kind));
    if (!writeBlock(out, object, dataSet, selector == dskVector, allSteps, false, false, true,
                    hasIdKind(kind) && object.id != 0)) {
        out.abandon();
        return;
    }
    out.finish();
}

void fnWriteObjectFunctionsToAsciiFile(const char* path, int kind, int selector) {
    BusyCursor busy;
    const FnDataSetObject object = fnDataSetObjectOfKind(kind);
    fniOfferEditedElevations(kind);
    if (!object.exists() || (!object.scalars->first && !object.vectors->first)) {
        tkBeep();
        gnMessage(mkWarning, "No data currently defined");
        return;
    }
    if (!fnReleaseFunctionFiles(path)) return;
    TextOut out(path);
    if (openFailed(out)) return;
    out.line("DATASET\n");
    out.line("OBJTYPE \"%s\"\n", fnObjectTypeName(kind));
    if (!writeObjectLists(out, object, selector, true, hasIdKind(kind) && object.id != 0)) {
        out.abandon();
        return;
    }
    out.finish();
}

void fnWriteAllObjectsFunctionsToAsciiFile(const char* path, int kind, int selector) {
    BusyCursor busy;
    if (!fnReleaseFunctionFiles(path)) return;
    TextOut out(path);
    if (openFailed(out)) return;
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
            return;
        }
    }
    out.finish();
}
