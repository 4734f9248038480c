// Head, drawdown and cell-by-cell flow files read into data sets of the 3D
// grid. One time step is held in memory at a time: each is written to the
// data set's scratch file as soon as it is complete.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/files/card_file.h"
#include "data/grid/grid.h"
#include "work/models/modflow/files/file_progress.h"
#include "data/models/modflow/modflow_packages.h"
#include "work/models/modflow/results/modflow_results.h"
#include "work/models/modflow/results/result_records.h"
#include "foundation/messages.h"

namespace {

constexpr int kModule3DGrid = 10;
constexpr int kObject3DGrid = 7;
constexpr int kHeadHeaderBytes = 44;
constexpr int kFlowHeaderBytes = 36;

// The file's name without its directory, cut at its first point.
std::string mfiResultBaseName(const char* name) {
    std::string s = name ? name : "";
    const std::size_t slash = s.find_last_of("/\\");
    if (slash != std::string::npos) s.erase(0, slash + 1);
    const std::size_t dot = s.find('.');
    if (dot != std::string::npos) s.erase(dot);
    return s;
}

std::string mfiFileOnly(const char* name) {
    std::string s = name ? name : "";
    const std::size_t slash = s.find_last_of("/\\");
    if (slash != std::string::npos) s.erase(0, slash + 1);
    return s;
}

void warn(const std::string& text) { gnMessage(mkWarning, text.c_str()); }

void warnBeep(const char* text) {
    tkBeep();
    gnMessage(mkWarning, text);
}

// One data set being made, with its scratch file open for writing.
struct MfiMade {
    DataSetList* list = nullptr;
    DataSet* set = nullptr;
    std::FILE* file = nullptr;

    bool begin(DataSetList* into, const std::string& name, bool vector, int n) {
        list = into;
        set = fnNewFunction(list);
        if (!set) return false;
        set->name = name;
        file = fnInitializeBinaryFile(3000, kObject3DGrid, set->fileName.c_str());
        if (!file) return false;
        return (vector ? fnWriteVectorInfoToBinaryFile(n, n, 0, 0, name.c_str(), file)
                       : fnWriteScalarInfoToBinaryFile(n, n, 0, name.c_str(), file)) != 0;
    }
    // Appends a step; false when it could not be written.
    bool addStep(bool vector, int n, const std::uint8_t* flags, const float* values, double time, double lo,
                 double hi) {
        DataSetTimeStep* step = fniNewFunctionTimeStep(set);
        if (!step) return false;
        step->time = time;
        step->min = lo;
        step->max = hi;
        const int flagCount = flags ? n : 0;
        step->fileOffset = vector ? fnWriteVectorTimeStepToBinaryFile(n, flagCount, flags, values, time, file)
                                  : fnWriteScalarTimeStepToBinaryFile(n, flagCount, flags, values, time, file);
        if (step->fileOffset == 0) return false;
        if (lo < set->min) set->min = lo;
        if (hi > set->max) set->max = hi;
        return true;
    }
    void close() {
        if (file) std::fclose(file);
        file = nullptr;
    }
    void discard() {
        close();
        if (set) fnDeleteFunction(list, &set);
        set = nullptr;
    }
    // Sorted by time, first step active, the list's active data set. The
    // data set's range is that of the steps written, so a step dropped
    // from a broken file leaves no trace in it.
    void complete() {
        close();
        fnSortFunctionTimeSteps(set);
        set->activeTimeStep = set->timeSteps;
        list->active = set;
        // As for every data set read into the grid: its node edits now
        // have data sets to drop.
        gd3DGrid.hasDataSets = 1;
    }
};

// The grid the results go to: ni, nj, nk and the cell count; false after
// the message when there are no cells or the values would not be by cell.
bool mfiResultGrid(const char* noGridText, int* ni, int* nj, int* nk, int* n) {
    *ni = *nj = *nk = 0;
    gdGet3DGridDimensions(ni, nj, nk);
    const long long cells = static_cast<long long>(*ni) * *nj * *nk;
    if (cells <= 0 || !gd3DGrid.cells) {
        warnBeep(noGridText);
        return false;
    }
    if (gd3DGrid.type != 1) {
        // Values by cell on a grid whose data sets hold values by node
        // would not fit its data sets.
        warnBeep("MODFLOW results need a cell-centred 3D grid.");
        return false;
    }
    *n = static_cast<int>(cells);
    return true;
}

void mfiTellBroken(MfiRecordFile::Status status, const std::string& file) {
    if (status == MfiRecordFile::Status::cut)
        warn(gnFormatText("%s ends inside a record; the incomplete time step was dropped.", file.c_str()));
    else
        warn(gnFormatText("%s has a damaged record marker; the incomplete time step was dropped.", file.c_str()));
}

// The next header record; false (after the message) when the file breaks
// off in it.
bool mfiNextHeader(MfiRecordFile& in, unsigned char* header, std::size_t n, const std::string& file) {
    const MfiRecordFile::Status status = in.record(header, n);
    if (status == MfiRecordFile::Status::ok) return true;
    mfiTellBroken(status, file);
    return false;
}

// Whether the counts are positive and their product fits 32 bits.
bool mfiCountsFit(std::int64_t a, std::int64_t b, std::int64_t c) {
    if (a <= 0 || b <= 0 || c <= 0) return false;
    // Divided, not multiplied: three counts of 2^30 would overflow even 64
    // bits.
    const std::int64_t most = std::numeric_limits<std::int32_t>::max();
    return a <= most / b && a * b <= most / c;
}

}  // namespace

void mfReadModflowScalarFile(std::FILE* file, const char* name) {
    const std::string fileName = mfiFileOnly(name);
    const std::string base = mfiResultBaseName(name);
    MfFileProgress progress(file, gnFormatText("Reading MODFLOW Scalar Data File (%s)", fileName.c_str()));
    int ni = 0, nj = 0, nk = 0, n = 0;
    if (!mfiResultGrid("Cannot read scalar function without first reading grid", &ni, &nj, &nk, &n)) return;

    MfiRecordFile in(file, daGetFileSize(file));
    const std::int64_t oneHeader = kHeadHeaderBytes;
    if (!in.settle(kHeadHeaderBytes) || in.size() < oneHeader + (in.markers() ? 8 : 0)) {
        warnBeep(gnFormatText("%s is not a MODFLOW head or drawdown file.", fileName.c_str()).c_str());
        return;
    }

    const int layerCells = ni * nj;
    std::vector<float> values, layer;
    std::vector<std::uint8_t> flags;
    try {
        values.assign(static_cast<std::size_t>(n), 0.0f);
        layer.assign(static_cast<std::size_t>(layerCells), 0.0f);
        flags.assign(static_cast<std::size_t>(n), 0);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfReadModflowScalarFile");
        return;
    }
    // Dry and no-flow cells are known only from a simulation in memory.
    const bool byModel = mfBasic && mfBCF;
    const double hnoflo = byModel ? mfBasic->hnoflo : 0.0;
    const double hdry = byModel ? mfBCF->hdry : 0.0;

    MfiMade made;
    bool inStep = false, warnedLayers = false;
    double stepTime = 0.0, lo = 1e37, hi = -1e37;
    std::int32_t lastKstp = 0, lastKper = 0;
    auto fail = [&]() { made.discard(); };
    auto writeStep = [&]() -> bool {
        inStep = false;
        // Flags are kept only for a step with inactive cells, layers the
        // step does not hold included.
        bool hasInactive = false;
        for (std::uint8_t x : flags)
            if (!x) {
                hasInactive = true;
                break;
            }
        if (made.addStep(false, n, hasInactive ? flags.data() : nullptr, values.data(), stepTime, lo, hi))
            return true;
        fail();
        return false;
    };

    while (!in.atEnd()) {
        unsigned char h[kHeadHeaderBytes];
        if (!mfiNextHeader(in, h, sizeof h, fileName)) {
            inStep = false;
            break;
        }
        const std::int32_t kstp = in.intAt(h), kper = in.intAt(h + 4);
        const float totim = in.floatAt(h + 12);
        const char* text = reinterpret_cast<const char*>(h + 16);
        const std::int32_t ncol = in.intAt(h + 32), nrow = in.intAt(h + 36), ilay = in.intAt(h + 40);
        if (!mfiCountsFit(ncol, nrow, 1)) {
            fail();
            warnBeep(gnFormatText("%s gives a layer size (NCOL x NROW) that no grid can have.", fileName.c_str())
                         .c_str());
            return;
        }
        if (ncol != nj || nrow != ni) {
            fail();
            warnBeep("Rows and columns of head file do not match the current grid.");
            return;
        }
        std::string setName = base;
        if (text[15] == 'D') setName += "_Heads";
        else if (text[15] == 'N') setName += "_DrawDown";
        if (!made.set) {
            if (!made.begin(&gd3DGrid.scalarDataSets, setName, false, n)) {
                fail();
                return;
            }
        }
        made.set->name = setName;

        if (ilay < 1 || ilay > nk) {
            // A layer the grid does not have: read past it, telling once.
            if (!warnedLayers)
                warn(gnFormatText("%s holds layers that the grid does not have; they were skipped.",
                                  fileName.c_str()));
            warnedLayers = true;
            const MfiRecordFile::Status status = in.record(nullptr, static_cast<std::size_t>(layerCells) * 4);
            if (status != MfiRecordFile::Status::ok) {
                mfiTellBroken(status, fileName);
                inStep = false;
                break;
            }
            continue;
        }
        const bool begins = !inStep || kstp != lastKstp || kper != lastKper || ilay == 1;
        if (begins) {
            if (inStep && !writeStep()) return;
            // Layers this step does not hold stay at 0.0 and inactive.
            std::fill(values.begin(), values.end(), 0.0f);
            std::fill(flags.begin(), flags.end(), 0);
            stepTime = totim;
            lo = 1e37;
            hi = -1e37;
            inStep = true;
        }
        lastKstp = kstp;
        lastKper = kper;
        const MfiRecordFile::Status status = in.words(layer.data(), layer.size());
        if (status != MfiRecordFile::Status::ok) {
            mfiTellBroken(status, fileName);
            inStep = false;
            break;
        }
        const std::size_t first = static_cast<std::size_t>(ilay - 1) * layerCells;
        float* v = values.data() + first;
        std::uint8_t* f = flags.data() + first;
        for (int q = 0; q < layerCells; ++q) {
            const float x = layer[q];
            v[q] = x;
            const bool active = !byModel || (std::fabs(x - hnoflo) > 0.001 && std::fabs(x - hdry) > 0.001);
            f[q] = active ? 1 : 0;
            if (!active) continue;
            if (x < lo) lo = x;
            if (x > hi) hi = x;
        }
        if (!progress.check()) {
            fail();
            return;
        }
    }
    if (inStep && !writeStep()) return;
    if (!made.set || made.set->numTimeSteps == 0) {
        made.discard();
        return;
    }
    if (!progress.finish()) {
        fail();
        return;
    }
    made.complete();
    fnRefreshActiveFunction(false, kModule3DGrid);
}

namespace {

enum class MfiFace { none, front, right, lower };

// Labels are whole 16-character texts.
MfiFace mfiClassifyLabel(const unsigned char* text) {
    if (std::memcmp(text, "FLOW RIGHT FACE ", 16) == 0) return MfiFace::right;
    if (std::memcmp(text, "FLOW FRONT FACE ", 16) == 0) return MfiFace::front;
    if (std::memcmp(text, "FLOW LOWER FACE ", 16) == 0) return MfiFace::lower;
    return MfiFace::none;
}

}  // namespace

void mfReadModflowCelltoCellFlowFile(std::FILE* file, const char* name) {
    const std::string fileName = mfiFileOnly(name);
    const std::string base = mfiResultBaseName(name);
    MfFileProgress progress(file, gnFormatText("Reading MODFLOW CCF File (%s)", fileName.c_str()));
    int ni = 0, nj = 0, nk = 0, n = 0;
    if (!mfiResultGrid("Cannot read CCF file without first reading grid", &ni, &nj, &nk, &n)) return;

    MfiRecordFile in(file, daGetFileSize(file));
    if (!in.settle(kFlowHeaderBytes) || in.size() < kFlowHeaderBytes + (in.markers() ? 8 : 0)) {
        warnBeep(gnFormatText("%s is not a MODFLOW cell-by-cell flow file.", fileName.c_str()).c_str());
        return;
    }

    std::vector<float> magnitudes, front, right, lower, vectors;
    try {
        const std::size_t cells = static_cast<std::size_t>(n);
        magnitudes.assign(cells, 0.0f);
        front.assign(cells, 0.0f);
        right.assign(cells, 0.0f);
        lower.assign(cells, 0.0f);
        vectors.assign(cells * 3, 0.0f);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfReadModflowCelltoCellFlowFile");
        return;
    }

    MfiMade velocity, magnitude;
    auto discardAll = [&]() {
        magnitude.discard();
        velocity.discard();
    };
    if (!velocity.begin(&gd3DGrid.vectorDataSets, base + "_Vel", true, n) ||
        !magnitude.begin(&gd3DGrid.scalarDataSets, base + "_Mag", false, n)) {
        discardAll();
        return;
    }

    bool inStep = false, sawFace = false;
    std::int32_t lastKstp = 0, lastKper = 0;
    double stepTime = 0.0;
    auto finishStep = [&]() -> bool {
        inStep = false;
        if (!sawFace) {
            discardAll();
            warnBeep("Flow information not found in CCF file.");
            return false;
        }
        mfiComputeCellFlowVectors(vectors.data(), front.data(), right.data(), lower.data(), n);
        double lo = 1e37, hi = -1e37;
        for (int c = 0; c < n; ++c) {
            const double x = vectors[3 * c], y = vectors[3 * c + 1], z = vectors[3 * c + 2];
            const float m = static_cast<float>(std::sqrt(x * x + y * y + z * z));
            magnitudes[c] = m;
            if (m < lo) lo = m;
            if (m > hi) hi = m;
        }
        if (velocity.addStep(true, n, nullptr, vectors.data(), stepTime, lo, hi) &&
            magnitude.addStep(false, n, nullptr, magnitudes.data(), stepTime, lo, hi))
            return true;
        discardAll();
        return false;
    };

    while (!in.atEnd()) {
        unsigned char h[kFlowHeaderBytes];
        if (!mfiNextHeader(in, h, sizeof h, fileName)) {
            inStep = false;
            break;
        }
        const std::int32_t kstp = in.intAt(h), kper = in.intAt(h + 4);
        const MfiFace face = mfiClassifyLabel(h + 8);
        const std::int32_t ncol = in.intAt(h + 24), nrow = in.intAt(h + 28), nlay = in.intAt(h + 32);
        if (nlay < 0) {
            // The compact form of later budget files marks its records by a
            // negative NLAY; its records differ from these.
            discardAll();
            warnBeep(gnFormatText("%s is a compact budget file (its NLAY is negative), which is not read here.",
                                  fileName.c_str())
                         .c_str());
            return;
        }
        if (!mfiCountsFit(ncol, nrow, nlay)) {
            discardAll();
            warnBeep(gnFormatText("%s gives an array size (NCOL x NROW x NLAY) that no grid can have.",
                                  fileName.c_str())
                         .c_str());
            return;
        }
        if (ncol != nj || nrow != ni || nlay != nk) {
            discardAll();
            warnBeep("Rows, columns, and layers of CCF file do not match the current grid.");
            return;
        }
        const bool begins = !inStep || kstp != lastKstp || kper != lastKper;
        if (begins) {
            if (inStep && !finishStep()) return;
            // A face that a step does not hold carries no flow in it.
            std::fill(front.begin(), front.end(), 0.0f);
            std::fill(right.begin(), right.end(), 0.0f);
            std::fill(lower.begin(), lower.end(), 0.0f);
            sawFace = false;
            stepTime = static_cast<double>(kper) * 100000.0 + kstp;
            inStep = true;
        }
        lastKstp = kstp;
        lastKper = kper;
        // Values run layer by layer, row by row, column by column: the
        // order of the cell ids.
        float* target = face == MfiFace::front   ? front.data()
                        : face == MfiFace::right ? right.data()
                        : face == MfiFace::lower ? lower.data()
                                                 : nullptr;
        const MfiRecordFile::Status status = in.words(target, static_cast<std::size_t>(n));
        if (status != MfiRecordFile::Status::ok) {
            mfiTellBroken(status, fileName);
            inStep = false;
            break;
        }
        if (target) sawFace = true;
        if (!progress.check()) {
            discardAll();
            return;
        }
    }
    // The last step gets the same face-flow check as the others.
    if (inStep && !finishStep()) return;
    if (velocity.set->numTimeSteps == 0) {
        discardAll();
        return;
    }
    if (!progress.finish()) {
        discardAll();
        return;
    }
    velocity.complete();
    fnRefreshActiveFunction(true, kModule3DGrid);
    magnitude.complete();
    fnRefreshActiveFunction(false, kModule3DGrid);
}
