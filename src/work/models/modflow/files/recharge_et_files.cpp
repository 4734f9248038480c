/*
 * Writes and reads the MODFLOW recharge and evapotranspiration files through one shared writer and
 * one shared reader. What differs between the packages sits in a constant table, and the public
 * functions pair that table with pointers into the package's record. The writer puts out a header
 * line, then for each period it runs a line of flags followed by the arrays that are not reused.
 * The reader takes the same sequence back and fills reused arrays once those periods have been
 * read. Both walk the table's array list in order, so that order is the file's layout.
 */
#include "work/models/modflow/files/recharge_et_files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "data/grid/grid.h"
#include "data/models/modflow/cell_data.h"
#include "work/models/modflow/files/file_progress.h"
#include "work/models/modflow/files/package_lines.h"
#include "work/models/modflow/fortran/array_readers.h"
#include "work/models/modflow/fortran/array_writers.h"
#include "data/models/modflow/fortran/unit_files.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "foundation/messages.h"

namespace {

// One areal array of a period: its reuse byte and its values.
struct Areal {
    // Nonzero when the period reuses the array of the period before; the file shows this as a
    // negative number.
    BYTE StressPeriod::*flag;
    ArrayControl StressPeriod::*array;
    const char* field;  // "Failed reading inrech." ...
    bool layer;         // the layer array: only under option 2, written as integers
};

// What tells the two packages apart.
struct Package {
    const char* progress;
    const char* name;
    const char* line1Face;
    const char* line1Flow;
    const char* optionField;
    const char* unitField;
    const char* periodLine;
    // Written when saving is on but the record holds no unit above 0: recharge with saveCbc 1 and
    // cbcUnit 0 goes out as 41.
    int defaultUnit;
    std::int32_t MfIunitSlots::*slot;
    std::vector<Areal> arrays;
};

// exportAreal compares against this object's address to word its message, so the table must be
// passed by reference, not copied.
const Package kRecharge{"Reading MODFLOW Recharge File (%s)",
                        "mfImportRecharge",
                        "Cannot read line containing nrchop, irchcb, itop.",
                        "Cannot read line containing nrchop, irchcb.",
                        "Failed reading nrchop.",
                        "Failed reading irchcb.",
                        "Cannot read line containing inrech, inirch.",
                        41,
                        &MfIunitSlots::rch1,
                        {{&StressPeriod::inrech, &StressPeriod::rech, "Failed reading inrech.", false},
                         {&StressPeriod::inirch, &StressPeriod::irch, "Failed reading inirch.", true}}};
// The layer's flag stands last on the period line, so the reader can leave it untaken when the
// option is not 2 without shifting the other flags.
const Package kET{"Reading MODFLOW ET File (%s)",
                  "mfImportET",
                  "Cannot read line containing nevtop, ievtcb, itop.",
                  "Cannot read line containing nevtop, ievtcb.",
                  "Failed reading nevtop.",
                  "Failed reading ievtcb.",
                  "Cannot read line containing insurf, inevtr, inexdp, inievt.",
                  42,
                  &MfIunitSlots::evt1,
                  {{&StressPeriod::insurf, &StressPeriod::surf, "Failed reading insurf.", false},
                   {&StressPeriod::inevtr, &StressPeriod::evtr, "Failed reading inevtr.", false},
                   {&StressPeriod::inexdp, &StressPeriod::exdp, "Failed reading inexdp.", false},
                   {&StressPeriod::inievt, &StressPeriod::ievt, "Failed reading inievt.", true}}};

// The record fields both packages have.
struct Header {
    // Pointers into the caller's package record, so that one routine can work on either package
    // type.
    std::int32_t* option;
    BYTE* saveCbc;
    std::int32_t* cbcUnit;
    std::int32_t* itop;
    std::string* fileName;
};

// The unit the basic package gives this package, or 0 when there is no basic package or the slot's
// index lies outside 0 to 24. The writer refuses to go on with 0; the reader passes it along to
// the array reader.
int packageUnit(const Package& m) {
    const std::int32_t n = mfIunitSlots.*m.slot;
    return mfBasic && n >= 0 && n < 25 ? mfBasic->iunit[n] : 0;
}

// Makes its checks before opening the file, then writes the header and the periods. `exists` has
// to be tested first, since `h` holds null pointers when the package is missing.
bool exportAreal(const char* path, bool face, const Package& m, bool exists, const Header& h) {
    if (!path) return false;
    const std::vector<StressPeriod*> periods = mfiPeriodList();
    if (!exists || periods.empty()) {
        gnMessage(mkStop, (std::string("Error writing file: ") + path + ". The package or its stress periods do not exist.")
                              .c_str());
        return false;
    }
    const int unit = packageUnit(m);
    if (unit == 0) {
        gnMessage(mkStop, (std::string("Error writing file: ") + path + ". The basic package names no unit for the " +
                           (&m == &kRecharge ? "recharge" : "ET") + " package.")
                              .c_str());
        return false;
    }
    PlatformAtomicFile file;
    if (!mfiOpenPackageFile(file, path)) return false;
    std::FILE* f = file.file();
    // A unit kept while saving is off goes out negative, which the flow
    // model takes as no saving; a file that gave 0 gets its 0 back.
    const int cb = *h.saveCbc ? (*h.cbcUnit > 0 ? *h.cbcUnit : m.defaultUnit) : -*h.cbcUnit;
    if (face)
        std::fprintf(f, "%10d%10d%10d\n", static_cast<int>(*h.option), cb, static_cast<int>(*h.itop));
    else
        std::fprintf(f, "%10d%10d\n", static_cast<int>(*h.option), cb);
    bool ok = true;
    for (std::size_t p = 0, count = mfiPeriodsRun(periods); p < count && ok; ++p) {
        StressPeriod* period = periods[p];
        // Every flag is written, the layer's too whatever the option.
        for (const Areal& a : m.arrays) std::fprintf(f, "%10d", period->*a.flag ? -1 : 1);
        std::fputc('\n', f);
        for (const Areal& a : m.arrays) {
            // importAreal applies the same two tests. If they ever differ, the reader takes one
            // array's lines for another's.
            if (period->*a.flag || (a.layer && *h.option != 2)) continue;
            ArrayControl* ac = &(period->*a.array);
            ok = a.layer ? mfWrite2DIntArray(f, ac, -1, -1, unit) : mfWrite2DFloatArray(f, ac, -1, -1, unit);
            if (!ok) break;
        }
    }
    return mfiFinishPackageFile(file, path, ok);
}

// Copies the values of `from` into `to` where both have matrices of one
// shape; the control settings stay.
void copyValues(const ArrayControl& from, ArrayControl* to) {
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!mfArrayShape(from, &r1, &c1) || !mfArrayShape(*to, &r2, &c2) || r1 != r2 || c1 != c2) return;
    for (int r = 0; r < r1; ++r) {
        // Each vector is indexed from its own lower bound, as the two matrices need not start at
        // the same index.
        const DoubleVector& src = from.values[from.values.lo() + r];
        DoubleVector& dst = to->values[to->values.lo() + r];
        for (int c = 0; c < c1; ++c) dst[dst.lo() + c] = src[src.lo() + c];
    }
}

// Takes the file in one forward pass, so the calls must follow the file's order. The option is
// also kept locally because it decides, for the whole file, whether the layer array is looked for.
bool importAreal(const char* path, bool face, const Package& m, const Header& h) {
    if (!path) return false;
    MfPackageLines in(path, m.name);
    std::string shortName;
    std::vector<StressPeriod*> periods;
    if (!mfiStartPeriodRead(in, &shortName, &periods)) return false;
    char title[512];
    std::snprintf(title, sizeof title, m.progress, shortName.c_str());
    MfFileProgress progress(in.file(), title);
    *h.fileName = shortName;

    std::string text;
    if (!in.next(&text)) return in.failEnd(face ? m.line1Face : m.line1Flow);
    std::int32_t option = 0, cb = 0, itop = 0;
    if (!mfiTakeInt(text, 10, &option)) return in.failLine(m.optionField);
    *h.option = option;
    // A unit of 50 gives saveCbc 1 and cbcUnit 50; -50 gives 0 and 50, which exportAreal turns
    // back into -50.
    if (!mfiTakeInt(text, 10, &cb)) return in.failLine(m.unitField);
    *h.saveCbc = cb >= 1 ? 1 : 0;
    *h.cbcUnit = cb >= 1 ? cb : -cb;
    if (face) {
        if (!mfiTakeInt(text, 10, &itop)) return in.failLine("Failed reading itop.");
        *h.itop = itop;
    }

    const int unit = packageUnit(m);
    const std::size_t count = mfiPeriodsRun(periods);
    for (std::size_t p = 0; p < count; ++p) {
        StressPeriod* period = periods[p];
        if (!in.next(&text)) return in.failEnd(m.periodLine);
        // The flags first, then the arrays in the same order.
        std::vector<const Areal*> read;
        for (const Areal& a : m.arrays) {
            // With option 1, an ET line of 1, -1, 1 and 1 queues surf and exdp, marks evtr as
            // reused and leaves the fourth number untaken.
            if (a.layer && option != 2) continue;
            std::int32_t flag = 0;
            if (!mfiTakeInt(text, 10, &flag)) return in.failLine(a.field);
            period->*a.flag = flag < 0 ? 1 : 0;
            if (flag >= 0) read.push_back(&a);
        }
        for (const Areal* a : read)
            if (!mfRead2DFloatArray(path, in.file(), &(period->*a->array), -1, -1, -1, in.counter(), unit, mfUnitFiles,
                                    mfFindOrOpenUnitFile))
                return false;
        if (!progress.check()) return false;
    }
    // A reused array takes the values of the one before, which by now is
    // complete; the periods a steady model does not run keep theirs.
    for (std::size_t p = 1; p < count; ++p)
        for (const Areal& a : m.arrays) {
            // Going upward lets reuse pass along a chain: if the second and third periods both
            // reuse, the second already holds the first's values when the third copies from it.
            // The first period has nothing before it, so its flag copies nothing.
            if (a.layer && option != 2) continue;
            if (periods[p]->*a.flag) copyValues(periods[p - 1]->*a.array, &(periods[p]->*a.array));
        }
    return progress.finish();
}

}  // namespace

bool mfExportRecharge(const char* path, bool itop) {
    RechargePackage* r = mfRecharge;
    return exportAreal(path, itop, kRecharge, r,
                       r ? Header{&r->nrchop, &r->saveCbc, &r->cbcUnit, &r->itop, &r->rchFile} : Header{});
}

bool mfExportET(const char* path, bool itop) {
    ETPackage* e = mfET;
    return exportAreal(path, itop, kET, e,
                       e ? Header{&e->nevtop, &e->saveCbc, &e->cbcUnit, &e->itop, &e->evtFile} : Header{});
}

bool mfImportRecharge(const char* path, RechargePackage* package, bool itop) {
    // A null package gives false with no message, before any address inside it is taken.
    return package && importAreal(path, itop, kRecharge,
                                  {&package->nrchop, &package->saveCbc, &package->cbcUnit, &package->itop,
                                   &package->rchFile});
}

bool mfImportET(const char* path, ETPackage* package, bool itop) {
    return package &&
           importAreal(path, itop, kET,
                       {&package->nevtop, &package->saveCbc, &package->cbcUnit, &package->itop, &package->evtFile});
}
