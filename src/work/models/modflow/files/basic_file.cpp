#include "work/models/modflow/files/basic_file.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/datasets/inactive_values.h"
#include "data/files/card_file.h"
#include "data/files/object_deleters.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/grid/grid_display_options.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/cell_data.h"
#include "work/models/modflow/files/file_progress.h"
#include "work/models/modflow/files/package_lines.h"
#include "work/models/modflow/fortran/array_readers.h"
#include "work/models/modflow/fortran/array_writers.h"
#include "work/models/modflow/fortran/fixed_fields.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/mt3d/mt3d_data.h"
#include "foundation/messages.h"

namespace {

// The basic file's own slot of the IUNIT table (0 unless the set-up moved it).
int basicSlot() {
    const int n = mfIunitSlots.bas1;
    return n >= 0 && n < 25 ? n : 0;
}

bool takeInt(std::string& text, std::int32_t* value) { return mfGetFixedFieldInt(text, 10, value); }

// A grid size field: positive and within what a grid index holds.
bool takeSize(std::string& text, std::int32_t* value) {
    return takeInt(text, value) && *value >= 1 && *value <= kGridMaxCellsPerDirection;
}



// The record's layer controls sized for nlay layers, matrices released.
bool resizeLayerArrays(std::vector<ArrayControl>* arrays, int nlay, int kind) {
    for (ArrayControl& a : *arrays) mfFreeArrayValues(&a);
    return mfInitializeArrayControl(arrays, nlay, kind) != 0;
}

// The headings and the size line, checked as far as they can be without
// the grid: shared by the import and the check made before the old grid goes.
struct BasicStart {
    std::string heading1, heading2;
    std::int32_t nlay = 0, nrow = 0, ncol = 0, nper = 0, itmuni = 0;
};

bool readStart(MfPackageLines& in, BasicStart* s) {
    std::string text;
    if (!in.next(&text)) return in.failEnd("Failed reading heading(1).");
    s->heading1 = text.substr(0, 80);
    if (!in.next(&text)) return in.failEnd("Failed reading heading(2).");
    s->heading2 = text.substr(0, 48);

    if (!in.next(&text)) return in.failEnd("Cannot read line containing nlay, nrow, ncol, nper, itmuni.");
    if (!takeSize(text, &s->nlay)) return in.failLine("Failed reading nlay.");
    if (!takeSize(text, &s->nrow)) return in.failLine("Failed reading nrow.");
    if (!takeSize(text, &s->ncol)) return in.failLine("Failed reading ncol.");
    if (!takeInt(text, &s->nper) || s->nper < 0) return in.failLine("Failed reading nper.");
    if (!takeInt(text, &s->itmuni)) return in.failLine("Failed reading itmuni.");
    // The grid, the cells' values and their two layer arrays, before any
    // of it is made.
    const long long cellCount = static_cast<long long>(s->nlay) * s->nrow * s->ncol;
    if (cellCount > INT_MAX) return in.failLine("The grid has more cells than a model can number.");
    return mfiMemoryFits(in.path(), in.count(),
                         static_cast<double>(cellCount) * (kMfBytesPerCell + 2 * sizeof(double)));
}

}  // namespace

int mfCheckBasicStart(const char* path) {
    if (!path) return 0;
    MfPackageLines in(path, "mfCheckBasicStart");
    if (!in.open()) {
        gnMessage(mkStop, (std::string("Error opening file: ") + path).c_str());
        return 0;
    }
    BasicStart start;
    return readStart(in, &start) ? 1 : 0;
}

int mfImportBasic(const char* path, BasicPackage** basic, int unit) {
    if (!path || !basic) return 0;
    MfPackageLines in(path, "mfImportBasic");
    if (!in.open()) {
        gnMessage(mkStop, (std::string("Error opening file: ") + path).c_str());
        return 0;
    }
    std::string shortName = path;
    daExtractFileName(shortName);

    BasicStart start;
    if (!readStart(in, &start)) return 0;
    std::string text;
    const std::string& heading1 = start.heading1;
    const std::string& heading2 = start.heading2;
    const std::int32_t nlay = start.nlay, nrow = start.nrow, ncol = start.ncol, nper = start.nper,
                       itmuni = start.itmuni;
    const long long cellCount = static_cast<long long>(nlay) * nrow * ncol;

    unsigned char answer = 0;
    if (mtModelExists && nper > 1 && mfCountSP() != nper) {
        gnInquiry(mkInquiry,
                  "The number of stress periods does not match those of the current MT3D data.  Delete existing "
                  "MT3D data?",
                  &answer);
        if (!answer) return 2;
        mtDeleteModel();
    }
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const bool gridExists = gd3DGrid.cells && ni > 0 && nj > 0 && nk > 0;
    if (gridExists && (nrow != ni || ncol != nj || nlay != nk)) {
        gnInquiry(mkInquiry,
                  "The number of rows, columns, and layers in the basic package file does not match those of the "
                  "current grid.  Delete existing grid?",
                  &answer);
        if (!answer) return 2;
        // The grid goes with the flow model on it, this record included.
        daDelete3DGrid();
        fdBuildUnitGrid(nrow, ncol, nlay);
    } else if (!gridExists && !mtModelExists) {
        fdBuildUnitGrid(nrow, ncol, nlay);
    }
    orthoMode = 1;
    gd3DGridDisplayValid = 0;
    ni = nj = nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (!gd3DGrid.cells || ni < 1 || nj < 1 || nk < 1) return 0;
    if (ni != nrow || nj != ncol || nk != nlay) {
        // Only transport data without a grid of the size can leave this.
        return in.failLine("The grid does not have the rows, columns and layers of the file.");
    }

    char title[512];
    std::snprintf(title, sizeof title, "Reading MODFLOW Basic File (%s)", shortName.c_str());
    MfFileProgress progress(in.file(), title);

    const int cells = static_cast<int>(cellCount);
    if (!mfInitializeCellData(cells)) return 0;
    if (!mfInitializeBasic(basic)) {
        mfFreeCellData();
        return 0;
    }
    BasicPackage* b = *basic;
    auto fail = [&](bool reported) {
        (void)reported;
        mfFreeBasic(basic);
        mfFreeCellData();
        return 0;
    };

    b->iunit[basicSlot()] = unit;
    b->basFile = shortName;
    b->listFile = shortName.substr(0, shortName.find('.')) + ".out";
    b->heading1 = heading1;
    b->heading2 = heading2;
    b->itmuni = itmuni;
    b->nlay = nlay;
    b->nrow = nrow;
    b->ncol = ncol;
    b->nper = nper;

    if (!in.next(&text)) return fail(in.failEnd("Cannot read line containing iunit information."));
    if (!progress.update()) return fail(false);
    for (int s = 1; s <= 24; ++s) {
        std::int32_t v = 0;
        if (mfiBlankLine(text) || !mfGetFixedFieldInt(text, 3, &v)) {
            for (int t = s; t <= 24; ++t)
                if (t != basicSlot()) b->iunit[t] = 0;
            if (s == 13)
                gnMessage(mkWarning,
                          "Old format detected- IUNIT array in Basic package only has 12 fields (should not affect "
                          "file import).");
            break;
        }
        if (s != basicSlot()) b->iunit[s] = v;
    }
    if (!progress.update()) return fail(false);

    if (!in.next(&text)) return fail(in.failEnd("Cannot read line containing iapart, istrt."));
    std::int32_t iapart = 0, istrt = 0;
    if (!takeInt(text, &iapart)) return fail(in.failLine("Failed reading iapart."));
    if (!takeInt(text, &istrt)) return fail(in.failLine("Failed reading istrt."));
    b->iapart = static_cast<BYTE>(iapart);
    b->istrt = static_cast<BYTE>(istrt);

    if (!resizeLayerArrays(&b->iboundArrays, nlay, kIntegerArray) ||
        !resizeLayerArrays(&b->startingHeadArrays, nlay, kRealArray))
        return fail(false);
    for (int k = 1; k <= nlay; ++k)
        if (!mfRead2DIntArray(path, in.file(), &b->iboundArrays[static_cast<std::size_t>(k - 1)], 10, k,
                              in.counter(), unit, mfUnitFiles, mfFindOrOpenUnitFile))
            return fail(false);
    if (!progress.update()) return fail(false);

    if (!in.next(&text)) return fail(in.failEnd("Cannot read line containing hnoflo."));
    float hnoflo = 0.0f;
    if (!mfGetFixedFieldFloat(text, 10, &hnoflo)) return fail(in.failLine("Failed reading hnoflo."));
    b->hnoflo = hnoflo;
    mfiAddInactiveValue(hnoflo);

    for (int k = 1; k <= nlay; ++k)
        if (!mfRead2DFloatArray(path, in.file(), &b->startingHeadArrays[static_cast<std::size_t>(k - 1)], 11, k, -1,
                                in.counter(), unit, mfUnitFiles, mfFindOrOpenUnitFile))
            return fail(false);
    if (!progress.update()) return fail(false);

    // With transport data the periods exist and take the flow model's
    // values in turn; a period beyond them (or any period without transport
    // data) is made after the last one.
    StressPeriod* nextExisting = mtModelExists ? mfStressPeriods : nullptr;
    for (std::int32_t p = 0; p < nper; ++p) {
        if (!in.next(&text)) return fail(in.failEnd("Failed to read stress period info."));
        if (mfiBlankLine(text)) continue;
        double perlen = 0.0, tsmult = 0.0;
        std::int32_t nstp = 0;
        if (!mfGetFixedFieldDouble(text, 10, &perlen)) return fail(in.failLine("Failed reading perlen."));
        if (!mfGetFixedFieldInt(text, 10, &nstp)) return fail(in.failLine("Failed reading nstp."));
        if (!mfGetFixedFieldDouble(text, 10, &tsmult)) return fail(in.failLine("Failed reading tsmult."));
        // Each step holds its output flags, four a layer.
        if (nstp < 0) return fail(in.failLine("Failed reading nstp."));
        if (!mfiMemoryFits(path, in.count(),
                           static_cast<double>(nstp) * (sizeof(TimeStepOutput) + 4.0 * (nlay + 16))))
            return fail(false);
        StressPeriod* made = nullptr;
        if (nextExisting) {
            made = mfInsertSP(nextExisting, perlen, nstp, tsmult, nextExisting->dt0, nextExisting->mxstrn, 2);
            nextExisting = nextExisting->next;
        } else {
            StressPeriod* last = mfStressPeriods;
            while (last && last->next) last = last->next;
            made = mfInsertSP(last, perlen, nstp, tsmult, 0.0, 1000, 3);
        }
        // The period operation has reported why it made nothing.
        if (!made) return fail(false);
    }
    if (!progress.finish()) return fail(false);
    return 1;
}

int mfExportBasic(const char* path, BasicPackage* basic) {
    if (!path || !basic) return 0;
    PlatformAtomicFile file;
    if (!mfiOpenPackageFile(file, path)) return 0;
    std::FILE* f = file.file();
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const int nper = mfGetNumSP();
    std::fprintf(f, "%s\n%s\n", basic->heading1.c_str(), basic->heading2.c_str());
    std::fprintf(f, "%10d%10d%10d%10d%10d\n", nk, ni, nj, nper, static_cast<int>(basic->itmuni));
    for (int s = 1; s <= 24; ++s) std::fprintf(f, "%3d", static_cast<int>(basic->iunit[s]));
    std::fputc('\n', f);
    std::fprintf(f, "%10d%10d\n", static_cast<int>(basic->iapart), static_cast<int>(basic->istrt));
    const int unit = basic->iunit[basicSlot()];
    bool ok = true;
    // A layer without its control is written from a default one.
    auto control = [](std::vector<ArrayControl>& arrays, int k, int kind, ArrayControl* spare) {
        if (static_cast<std::size_t>(k) <= arrays.size()) return &arrays[static_cast<std::size_t>(k - 1)];
        mfSetArrayControlDefaults(spare, kind);
        return spare;
    };
    for (int k = 1; k <= nk && ok; ++k) {
        ArrayControl spare;
        ok = mfWrite2DIntArray(f, control(basic->iboundArrays, k, kIntegerArray, &spare), 10, k, unit);
    }
    if (ok) {
        mfiPutBlankReal(f, basic->hnoflo);
        std::fputc('\n', f);
    }
    for (int k = 1; k <= nk && ok; ++k) {
        ArrayControl spare;
        ok = mfWrite2DFloatArray(f, control(basic->startingHeadArrays, k, kRealArray, &spare), 11, k, unit);
    }
    int written = 0;
    for (StressPeriod* p = mfStressPeriods; p && written < nper && ok; p = p->next, ++written) {
        mfiPutBlankReal(f, p->perlen);
        std::fprintf(f, "%10d", static_cast<int>(p->nstp));
        mfiPutBlankReal(f, p->tsmult);
        std::fputc('\n', f);
    }
    return mfiFinishPackageFile(file, path, ok) ? 1 : 0;
}
