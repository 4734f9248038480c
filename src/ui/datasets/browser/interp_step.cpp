// Adding a time step interpolated in time to a data set: in place in a
// file this program can append to, else on a copy.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "ui/datasets/browser/browser.h"
#include "data/datasets/dataset.h"
#include "data/datasets/open_file.h"
#include "work/media/film/film_data.h"
#include "platform/system/atomic_file.h"
#include "toolkit/controls/controls.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kTimeDialog = 48;

// A step can be appended only to a version-3000 file in our own byte order,
// without records, with 4-byte floats and 1-byte flags: as the step is
// written.
bool fniAppendable(const DataSet* d) {
    FnOpenFile file(std::fopen(d->fileName.c_str(), "rb"));
    if (!file.f) return false;
    DaBinaryHeader header{};
    if (!daReadBinaryHeader(file.f, d->fileName.c_str(), &header)) return false;
    return header.version == 3000 && !header.swapped && !header.markers && header.sizefloat == 4 &&
           header.sizeflag == 1;
}

// Appends the step to the data set's own file; false after the message.
bool fniAppendStep(DataSet* d, const std::vector<float>& values, bool vector, double time, double minimum,
                   double maximum, int valueCount, int cellCount) {
    // A file of the program's own grows where it is: nothing in it is the
    // user's. The user's own file (changed at their word) grows on a copy
    // beside it that replaces it once the step is whole; the steps before
    // keep their places, so other data sets reading it read on unchanged.
    const bool own = d->deleteFile != 0;
    FnOpenFile scratch;
    PlatformAtomicFile users;
    std::FILE* file = nullptr;
    if (own) {
        scratch.f = std::fopen(d->fileName.c_str(), "ab+");
        file = scratch.f;
    } else if (users.open(d->fileName, PlatformSaveMode::Append)) {
        file = users.file();
    }
    if (!file) {
        tkBeep();
        gnMessage(mkStop, "Error in opening binary file.");
        return false;
    }
    std::int64_t offset = 0;
    {
        // The user's file tells of a failed write once, with its name.
        std::optional<FnCardFailuresToCaller> toldBySave;
        if (!own) toldBySave.emplace();
        offset = vector ? fnWriteVectorTimeStepToBinaryFile(valueCount, cellCount, nullptr, values.data(), time, file)
                        : fnWriteScalarTimeStepToBinaryFile(valueCount, cellCount, nullptr, values.data(), time, file);
    }
    if (own) {
        if (offset == 0) return false;
        const bool flushed = std::fflush(scratch.f) == 0;
        const int error = errno;
        scratch.close();
        if (!flushed) {
            errno = error;  // the reason the message gives
            fniCardWriteFailed(vector ? "Error writing to binary data set file. Vector info not stored!"
                                      : "Error writing to binary data set file. Scalar info not stored!");
            return false;
        }
    } else {
        if (offset == 0) users.fail(0);
        if (!gnCommitSave(users)) return false;
    }
    DataSetTimeStep* t = fniNewFunctionTimeStep(d);
    if (!t) return false;
    t->time = time;
    t->max = maximum;
    t->min = minimum;
    t->variograms = nullptr;
    t->fileOffset = offset;
    if (minimum < d->min) d->min = minimum;
    if (maximum > d->max) d->max = maximum;
    fnSortFunctionTimeSteps(d);
    return true;
}

}  // namespace

int fniAddInterpolatedTimeStep(DataSetList* list, DataSet* d, int kind, double time) {
    if (!list || !d) return 1;
    int valueCount = 0, cellCount = 0;
    fnGetValueCounts(&valueCount, &cellCount);
    bool inPlace = d->deleteFile != 0;
    if (!inPlace) {
        unsigned char ok = 1;
        gnInquiry(mkInquiry, "Do you want to change your original binary file?", &ok);
        inPlace = ok != 0;
    }
    if (inPlace && !fniAppendable(d)) inPlace = false;
    const bool vector = kind == 2000;
    std::vector<float> values;
    const bool got = vector ? flGetVectorDataAtTime(time, d, valueCount, values)
                            : flGetScalarDataAtTime(time, d, valueCount, values);
    if (!got) {
        gnMessage(mkWarning, "Unable to interpolate a new timestep at that time.");
        return 1;
    }
    double minimum = 1e37, maximum = -1e37;
    for (int i = 0; i < valueCount; ++i) {
        const double v = vector ? std::sqrt(double(values[3 * i]) * values[3 * i] + double(values[3 * i + 1]) * values[3 * i + 1] +
                                            double(values[3 * i + 2]) * values[3 * i + 2])
                                : values[i];
        if (v < minimum) minimum = v;
        if (v > maximum) maximum = v;
    }
    if (inPlace) return fniAppendStep(d, values, vector, time, minimum, maximum, valueCount, cellCount) ? 0 : 1;
    DataSet* copy = fnCopyFunction(list, d, valueCount, cellCount, vector ? 2000 : 1000);
    if (!copy) {
        tkBeep();
        gnMessage(mkStop, "Error in copying function.");
        return 1;
    }
    if (!fniAppendStep(copy, values, vector, time, minimum, maximum, valueCount, cellCount)) return 1;
    // The user's file stays on disk; only its record goes.
    fnDeleteFunction(list, &d);
    fnSortFunctionTimeSteps(copy);
    return 0;
}

int fniInterpolateNewTimeStep(DataSetList* list, DataSet* d, int kind) {
    if (!list || !d || !d->timeSteps) return 1;
    double earliest = 1e37, latest = -1e37;
    for (const DataSetTimeStep* s = d->timeSteps; s; s = s->next) {
        if (s->time < earliest) earliest = s->time;
        if (s->time > latest) latest = s->time;
    }
    double time = earliest;
    tkSetLabel(kTimeDialog, 6, "Enter the new timestep time:");
    tkBindReal(kTimeDialog, 3, &time, 6);
    tkSetRealLimits(kTimeDialog, 3, earliest, latest);
    bool ok = false;
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        int n = kTimeDialog;
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code != EV_ENTER) continue;
        tkGetReal(kTimeDialog, 3, &time);
        bool taken = false;
        for (const DataSetTimeStep* s = d->timeSteps; s; s = s->next) taken |= std::fabs(s->time - time) <= 1e-6;
        if (taken) {
            gnMessage(mkWarning, "There is already a timestep at that time.");
            continue;
        }
        ok = true;
        break;
    }
    tkSetLabel(kTimeDialog, 6, "");
    tkCloseWindow(kTimeDialog);
    if (!ok) return 1;
    return fniAddInterpolatedTimeStep(list, d, kind, time);
}
