#include "work/models/modflow/files/basic_file.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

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

// The IUNIT values a basic file's body is read against before its record
// exists: the unit lookup of a check refuses them as the import's lookup
// refuses the new record's.
const std::int32_t* checkedIunit = nullptr;

int checkedUnitLookup(int unit) { return mfFindOrOpenUnitFileRefusing(unit, checkedIunit); }

// The IUNIT table a new record starts with, before the file's line.
void defaultIunit(std::int32_t iunit[25]) {
    for (int n = 0; n < 25; ++n) iunit[n] = 0;
    const std::pair<std::int32_t MfIunitSlots::*, int> units[] = {
        {&MfIunitSlots::bas1, 1}, {&MfIunitSlots::out1, 10}, {&MfIunitSlots::bcf3, 11}, {&MfIunitSlots::pcg2, 12}};
    for (const auto& [key, value] : units) {
        const int n = mfIunitSlots.*key;
        if (n >= 0 && n < 25) iunit[n] = value;
    }
}

// Everything after the size line: the IUNIT line, iapart and istrt, the
// IBOUND and starting-head layers, hnoflo and the stress periods. With
// `b` null nothing is made or stored (the check before the old grid goes):
// the same lines are read and the same failures reported, and the
// warning about an old IUNIT line is left to the import. `stoppable`
// false: Escape in the bar does not end the read, because the check has
// already passed the file and the old grid has gone.
bool readBody(MfPackageLines& in, const BasicStart& s, int unit, MfFileProgress& progress, bool stoppable,
              BasicPackage* b) {
    const char* path = in.path();
    auto going = [&](bool on) { return on || !stoppable; };
    std::int32_t checkIunit[25];
    defaultIunit(checkIunit);
    std::int32_t* const iunit = b ? b->iunit : checkIunit;
    iunit[basicSlot()] = unit;

    std::string text;
    if (!in.next(&text)) return in.failEnd("Cannot read line containing iunit information.");
    if (!going(progress.update())) return false;
    for (int slot = 1; slot <= 24; ++slot) {
        std::int32_t v = 0;
        if (mfiBlankLine(text) || !mfGetFixedFieldInt(text, 3, &v)) {
            for (int t = slot; t <= 24; ++t)
                if (t != basicSlot()) iunit[t] = 0;
            if (slot == 13 && b)
                gnMessage(mkWarning,
                          "Old format detected- IUNIT array in Basic package only has 12 fields (should not affect "
                          "file import).");
            break;
        }
        if (slot != basicSlot()) iunit[slot] = v;
    }
    if (!going(progress.update())) return false;

    if (!in.next(&text)) return in.failEnd("Cannot read line containing iapart, istrt.");
    std::int32_t iapart = 0, istrt = 0;
    if (!takeInt(text, &iapart)) return in.failLine("Failed reading iapart.");
    if (!takeInt(text, &istrt)) return in.failLine("Failed reading istrt.");
    if (b) {
        b->iapart = static_cast<BYTE>(iapart);
        b->istrt = static_cast<BYTE>(istrt);
        if (!resizeLayerArrays(&b->iboundArrays, s.nlay, kIntegerArray) ||
            !resizeLayerArrays(&b->startingHeadArrays, s.nlay, kRealArray))
            return false;
    }
    if (!b) checkedIunit = iunit;
    // One layer into the record, or read and dropped by a check.
    auto layer = [&](bool integers, int k) {
        if (!b)
            return mfCheck2DArray(path, in.file(), integers, s.nrow, s.ncol, in.counter(), unit, mfUnitFiles,
                                  checkedUnitLookup) != 0;
        if (integers)
            return mfRead2DIntArray(path, in.file(), &b->iboundArrays[static_cast<std::size_t>(k - 1)], 10, k,
                                    in.counter(), unit, mfUnitFiles, mfFindOrOpenUnitFile) != 0;
        return mfRead2DFloatArray(path, in.file(), &b->startingHeadArrays[static_cast<std::size_t>(k - 1)], 11, k, -1,
                                  in.counter(), unit, mfUnitFiles, mfFindOrOpenUnitFile) != 0;
    };
    for (int k = 1; k <= s.nlay; ++k)
        if (!layer(true, k)) return false;
    if (!going(progress.update())) return false;

    if (!in.next(&text)) return in.failEnd("Cannot read line containing hnoflo.");
    float hnoflo = 0.0f;
    if (!mfGetFixedFieldFloat(text, 10, &hnoflo)) return in.failLine("Failed reading hnoflo.");
    if (b) {
        b->hnoflo = hnoflo;
        mfiAddInactiveValue(hnoflo);
    }

    for (int k = 1; k <= s.nlay; ++k)
        if (!layer(false, k)) return false;
    if (!going(progress.update())) return false;

    // With transport data the periods exist and take the flow model's
    // values in turn; a period beyond them (or any period without transport
    // data) is made after the last one.
    StressPeriod* nextExisting = b && mtModelExists ? mfStressPeriods : nullptr;
    for (std::int32_t p = 0; p < s.nper; ++p) {
        if (!in.next(&text)) return in.failEnd("Failed to read stress period info.");
        if (mfiBlankLine(text)) continue;
        double perlen = 0.0, tsmult = 0.0;
        std::int32_t nstp = 0;
        if (!mfGetFixedFieldDouble(text, 10, &perlen)) return in.failLine("Failed reading perlen.");
        if (!mfGetFixedFieldInt(text, 10, &nstp)) return in.failLine("Failed reading nstp.");
        if (!mfGetFixedFieldDouble(text, 10, &tsmult)) return in.failLine("Failed reading tsmult.");
        // Each step holds its output flags, four a layer. A period of no
        // steps one release refuses and the other solves into undefined
        // heads: it is refused here rather than given a step it lacks.
        if (nstp < 0) return in.failLine("Failed reading nstp.");
        if (nstp == 0) return in.failLine("Failed reading nstp: a stress period needs one time step or more.");
        if (!mfiMemoryFits(path, in.count(),
                           static_cast<double>(nstp) * (sizeof(TimeStepOutput) + 4.0 * (s.nlay + 16))))
            return false;
        if (!b) continue;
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
        if (!made) return false;
    }
    return going(progress.finish());
}

std::string readTitle(const char* path) {
    std::string shortName = path;
    daExtractFileName(shortName);
    return "Reading MODFLOW Basic File (" + shortName + ")";
}

}  // namespace

int mfCheckBasicFile(const char* path, int unit, UnitFileTable* bindings, MfBasicSizes* sizes) {
    if (!path) return 0;
    // The check reads against no bindings, as the import will once the old
    // model's have gone with the grid; the old ones come back after it.
    UnitFileTable old;
    old.swap(mfUnitFiles);
    int ok = 0;
    {
        MfPackageLines in(path, "mfCheckBasicFile");
        if (!in.open()) {
            gnMessage(mkStop, (std::string("Error opening file: ") + path).c_str());
        } else {
            BasicStart start;
            if (readStart(in, &start)) {
                MfFileProgress progress(in.file(), readTitle(path));
                ok = readBody(in, start, unit, progress, true, nullptr) ? 1 : 0;
                if (ok && sizes) *sizes = MfBasicSizes{start.nlay, start.nrow, start.ncol, start.nper};
            }
        }
    }
    checkedIunit = nullptr;
    // The files chosen on the way start again from their beginning.
    mfiCloseUnitFiles(mfUnitFiles);
    if (ok && bindings) bindings->swap(mfUnitFiles);
    mfUnitFiles.swap(old);
    return ok;
}

bool mfReserveBasicGrid(const MfBasicSizes& s) {
    const auto count = [](int n) { return static_cast<std::size_t>(n); };
    return fdiReserveGridRecords(true, count(s.nlay) * count(s.nrow) * count(s.ncol),
                                 count(s.nlay + 1) * count(s.nrow + 1) * count(s.ncol + 1));
}

int mfImportBasic(const char* path, BasicPackage** basic, int unit, bool checked) {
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

    MfFileProgress progress(in.file(), readTitle(path));

    const int cells = static_cast<int>(cellCount);
    if (!mfInitializeCellData(cells)) return 0;
    if (!mfInitializeBasic(basic)) {
        mfFreeCellData();
        return 0;
    }
    BasicPackage* b = *basic;
    b->basFile = shortName;
    b->listFile = shortName.substr(0, shortName.find('.')) + ".out";
    b->heading1 = heading1;
    b->heading2 = heading2;
    b->itmuni = itmuni;
    b->nlay = nlay;
    b->nrow = nrow;
    b->ncol = ncol;
    b->nper = nper;

    if (!readBody(in, start, unit, progress, !checked, b)) {
        mfFreeBasic(basic);
        mfFreeCellData();
        return 0;
    }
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
