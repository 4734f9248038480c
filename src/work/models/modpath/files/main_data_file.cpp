/*
 * Writes and reads the MODPATH main data file, item by item in a fixed order that both directions
 * must share. Export checks that the model is there and streams grid sizes, layer data, arrays and
 * times from the global simulation, giving the zones the sign of IBOUND for the time they are
 * written. Import collects the values in a holding structure, checks them against the current grid
 * and stress periods, and moves them into the global records in one step after the last item.
 * Items that depend on the bed count, IGRID, the type of layer 1 or a steady state appear under
 * the same conditions on both sides.
 */
#include "work/models/modpath/files/main_data_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "data/grid/grid.h"
#include "work/models/modflow/files/file_progress.h"
#include "work/models/modflow/files/package_lines.h"
#include "work/models/modflow/fortran/array_readers.h"
#include "work/models/modflow/fortran/array_writers.h"
#include "work/models/modflow/fortran/fixed_fields.h"
#include "data/models/modflow/cell_data.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "work/models/modpath/files/loc_tim_files.h"
#include "work/models/modpath/files/name_file.h"
#include "data/models/modpath/modpath_data.h"
#include "data/common/view_hooks.h"
#include "foundation/messages.h"
#include "foundation/program_hooks.h"
#include "foundation/progress.h"

namespace {

// ---- Values of a free-format line -----------------------------------------------------

// The blank- or comma-separated values of a line, as a list-directed READ
// sees them.
class Fields {
public:
    explicit Fields(const std::string& line) : tokens_(mpiSplitFields(line)) {}
    // The position moves on only after a success, so a failed take leaves the same token next in
    // line.
    bool takeLong(long long* value) {
        if (next_ >= tokens_.size()) return false;
        const std::string& t = tokens_[next_];
        const char* s = t.c_str();
        if (*s == '+') ++s;
        const char* end = t.c_str() + t.size();
        long long v = 0;
        auto [p, ec] = std::from_chars(s, end, v);
        if (ec != std::errc() || p != end) return false;
        ++next_;
        *value = v;
        return true;
    }
    bool takeInt(std::int32_t* value) {
        long long v = 0;
        const std::size_t at = next_;
        if (!takeLong(&v) || v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
            // takeLong has already moved past the token when the value is merely too large, as
            // 3000000000 is, so the position is put back.
            next_ = at;
            return false;
        }
        *value = static_cast<std::int32_t>(v);
        return true;
    }
    bool takeReal(double* value) {
        if (next_ >= tokens_.size() || !mpiParseReal(tokens_[next_], value)) return false;
        ++next_;
        return true;
    }
    // A real the model keeps in single precision: it must fit one.
    bool takeFloat(float* value) {
        double v = 0.0;
        const std::size_t at = next_;
        // A value such as 1e39 is a good double but lies beyond the float range; it is refused
        // here and the cast below stays defined.
        if (!takeReal(&v) || std::fabs(v) > std::numeric_limits<float>::max()) {
            next_ = at;
            return false;
        }
        *value = static_cast<float>(v);
        return true;
    }

private:
    std::vector<std::string> tokens_;
    std::size_t next_ = 0;
};

// The shortest text that reads back as the same single-precision value.
std::string formatFloat(float value) {
    char text[64];
    // The float overload matters: 0.1f is written as 0.1, where a conversion to double first would
    // give 0.10000000149011612.
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec != std::errc()) return "0";
    return std::string(text, end);
}

// The member pointer picks which slot number to look up, and that number indexes iunit. A missing
// basic package or a slot outside 0 to 24 reads as 0, the same as a package not in use.
std::int32_t slotValue(std::int32_t MfIunitSlots::*key) {
    const std::int32_t n = mfIunitSlots.*key;
    return mfBasic && n >= 0 && n < 25 ? mfBasic->iunit[n] : 0;
}

bool usesBcf1() { return slotValue(&MfIunitSlots::bcf1) != 0; }

// Takes a 0-based layer and gives 0 for one the BCF package does not hold.
std::int32_t layconOf(int k) {
    return mfBCF && k >= 0 && static_cast<std::size_t>(k) < mfBCF->layers.size() ? mfBCF->layers[k].laycon : 0;
}

template <typename T>
T valueAt(const std::vector<T>& v, int k) {
    // An index outside the list gives a zero value, so lists shorter than the layer count can be
    // written without a check at each use.
    return k >= 0 && static_cast<std::size_t>(k) < v.size() ? v[k] : T{};
}

// The cell extent along the axis an index direction runs on.
double extentAlong(int axisCode, int i, int j, int k) {
    double s[3] = {0.0, 0.0, 0.0};
    gdGet3DGridCellSize(i, j, k, &s[0], &s[1], &s[2]);
    // The sign of the code gives only a direction, so it is dropped: codes 2 and -2 both pick
    // s[1]. A code outside 1 to 3 gives 0.
    const int axis = std::abs(axisCode);
    return axis >= 1 && axis <= 3 ? s[axis - 1] : 0.0;
}

// Free-format reals ten to a line after their control line.
bool writeRealList(std::FILE* f, const std::vector<std::string>& values) {
    bool ok = std::fputs("internal 1.0 (free) 0\n", f) >= 0;
    for (std::size_t n = 0; n < values.size() && ok; ++n) {
        ok = std::fprintf(f, "%s ", values[n].c_str()) > 0;
        // Ends the line after each tenth value and after the last one: 23 values make lines of 10,
        // 10 and 3, and 20 values make two lines with no blank one after them.
        if (ok && (n % 10 == 9 || n + 1 == values.size())) ok = std::fputc('\n', f) != EOF;
    }
    return ok;
}

ModpathCellValues* particleOf(const GridCell* c) {
    return c && c->modelData ? c->modelData->particleValues : nullptr;
}
const ModflowCellValues* flowOf(const GridCell* c) { return c && c->modelData ? c->modelData->modflowValues : nullptr; }

// The zone arrays carry the sign of IBOUND: inactive cells are zone 0
// (for good), constant-head cells negative while the file is written.
void signZones(bool back) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (!gd3DGrid.cells) return;
    for (int n = 0; n < static_cast<long long>(ni) * nj * nk; ++n) {
        const GridCell* c = gd3DGrid.cells[n];
        ModpathCellValues* p = particleOf(c);
        const ModflowCellValues* m = flowOf(c);
        // Cells without both particle and flow values are left alone.
        if (!p || !m) continue;
        if (!back && m->ibound == 0) p->zoneCode = 0;
        // Negation undoes itself, so a call with false must be followed by one with true while
        // IBOUND stays the same. With IBOUND -1, zone 3 becomes -3 for the file and 3 again
        // afterwards.
        if (m->ibound < 0) p->zoneCode = -p->zoneCode;
    }
}

// Expects simulationReady() to have passed, as the global records are used without further checks.
// Once a write fails, ok stays false and the remaining items are skipped.
bool writeItems(std::FILE* f) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const ModpathLayerData& layers = *mpLayerData;
    const ModpathGeneralOptions& general = *mpGeneralOptions;
    const ModpathOutputOptions& output = *mpOutputOptions;
    const int mainUnit = mpFileData->mainUnit;
    // A steady flow model is written with 0 stress periods, and item 11 is then left out; the
    // reader takes the same 0 as its sign not to look for times.
    const bool steady = mfBCF && mfBCF->iss != 0;

    // Only codes equal to 1 are counted. The reader decides from this number whether item 4 and
    // the bed thicknesses follow.
    int numcbl = 0;
    for (int k = 0; k < nk; ++k)
        if (valueAt(layers.bedCodes, k) == 1) ++numcbl;
    const std::string hnoflo = formatFloat(mfBasic ? mfBasic->hnoflo : -999.0f);
    const std::string hdry = usesBcf1() ? std::string("1.0E+30") : formatFloat(mfBCF ? mfBCF->hdry : -888.0f);
    bool ok = std::fprintf(f, "%d %d %d %d %d %d %d %s %s %d\n", nj, ni, nk, numcbl, static_cast<int>(layers.igrid),
                           steady ? 0 : mfGetNumSP(), static_cast<int>(general.maxsiz), hnoflo.c_str(), hdry.c_str(),
                           0) > 0;
    // Item 2.
    const bool compact = output.useGlobalNodeNumbers != 0, binary = output.binaryFormat == 1;
    // The line is written even when neither option is set, because the reader takes one line for
    // item 2 in every case.
    ok = ok && std::fprintf(f, "%s\n", compact && binary ? "COMPACT BINARY" : compact ? "COMPACT" : binary ? "BINARY" : "") > 0;
    // Items 3 and 4.
    for (int k = 0; k < nk && ok; ++k) ok = std::fprintf(f, "%2d", static_cast<int>(layconOf(k))) > 0;
    ok = ok && std::fputc('\n', f) != EOF;
    if (numcbl > 0) {
        // A width of two puts a blank before a one-digit code, as in " 0 1", and the reader splits
        // the line at those blanks.
        for (int k = 0; k < nk && ok; ++k) ok = std::fprintf(f, "%2d", static_cast<int>(valueAt(layers.bedCodes, k))) > 0;
        ok = ok && std::fputc('\n', f) != EOF;
    }
    // Items 5 and 6.
    std::vector<std::string> list;
    // Column widths are sampled along row 1 of layer 1, and row widths below along column 1. The
    // grid's axis codes tell which of the three cell sizes belongs to each direction.
    for (int j = 1; j <= nj; ++j) list.push_back(mpiFormatReal(extentAlong(gd3DGrid.codeJ, 1, j, 1)));
    ok = ok && writeRealList(f, list);
    list.clear();
    for (int i = 1; i <= ni; ++i) list.push_back(mpiFormatReal(extentAlong(gd3DGrid.codeI, i, 1, 1)));
    ok = ok && writeRealList(f, list);
    // Items 7 and 8.
    if (layers.igrid == 1) {
        list.clear();
        for (int k = 0; k < nk; ++k) list.push_back(mpiFormatReal(valueAt(layers.aquiferThickness, k)));
        ok = ok && writeRealList(f, list);
        if (numcbl > 0) {
            list.clear();
            // Layers without a bed still get an entry, 0.0, so that the list has one value for
            // each layer and positions match on reading.
            for (int k = 0; k < nk; ++k)
                list.push_back(valueAt(layers.bedCodes, k) != 0 ? mpiFormatReal(valueAt(layers.confiningThickness, k))
                                                                : std::string("0.0"));
            ok = ok && writeRealList(f, list);
        }
        ok = ok && std::fprintf(f, "%s\n", mpiFormatReal(layers.bottomElevation).c_str()) > 0;
    } else {
        for (int k = 1; k <= nk && ok; ++k) {
            // Also keeps the index below inside the layer list; the message is shown before the
            // export gives up.
            if (!mfBCF || static_cast<std::size_t>(k) > mfBCF->layers.size()) {
                gnMessage(mkStop, "The main data file needs the BCF package's layer elevations.");
                return false;
            }
            BCFLayer& l = mfBCF->layers[k - 1];
            // An unconfined layer 1 has no top array in the file. The reader leaves it out by the
            // same test, so changing one side alone would shift every array after it.
            if (!(k == 1 && l.laycon == 1)) ok = mfWrite2DFloatArray(f, &l.top, 54, k, mainUnit);
            ok = ok && mfWrite2DFloatArray(f, &l.bot, 53, k, mainUnit);
        }
    }
    if (!ok) return false;
    // Item 9.
    signZones(false);
    for (int k = 1; k <= nk && ok; ++k) {
        // The layer data holds three records a layer, for codes 50, 51 and 52 in that order; layer
        // 3 has records 6, 7 and 8.
        const std::size_t at = static_cast<std::size_t>(k - 1) * 3;
        ok = at < mpLayerData->arrays.size() && mfWrite2DIntArray(f, &mpLayerData->arrays[at], 50, k, mainUnit);
    }
    // Runs after a failed write too, so that the zones of constant-head cells are not left
    // negative in the model.
    signZones(true);
    // Item 10.
    for (int k = 1; k <= nk && ok; ++k) {
        // The zones of all layers come first; here codes 51 and 52 alternate layer by layer, the
        // latter only for layers with bed code 1.
        const std::size_t at = static_cast<std::size_t>(k - 1) * 3;
        ok = at + 2 < mpLayerData->arrays.size() && mfWrite2DFloatArray(f, &mpLayerData->arrays[at + 1], 51, k, mainUnit);
        if (ok && valueAt(layers.bedCodes, k - 1) == 1)
            ok = mfWrite2DFloatArray(f, &mpLayerData->arrays[at + 2], 52, k, mainUnit);
    }
    // Item 11.
    if (ok && !steady) {
        // Item 11 holds the start time, a line for each stress period and then the first and last
        // period and step.
        ok = std::fprintf(f, "%s\n", mpiFormatReal(general.simStartTime).c_str()) > 0;
        const std::vector<StressPeriod*> periods = mfiPeriodList();
        const std::size_t run = mfiPeriodsRun(periods);
        for (std::size_t p = 0; p < run && ok; ++p) {
            char length[64], multiplier[64];
            // Each real with its blank: the line reads the same in fixed
            // columns and free format.
            mfFormatFortranField(periods[p]->perlen, length, 10, -1);
            mfFormatFortranField(periods[p]->tsmult, multiplier, 10, -1);
            ok = std::fprintf(f, "%s%10d%s\n", length, static_cast<int>(periods[p]->nstp), multiplier) > 0;
        }
        ok = ok && std::fprintf(f, "%d %d %d %d\n", static_cast<int>(general.beginPeriod),
                                static_cast<int>(general.beginStep), static_cast<int>(general.endPeriod),
                                static_cast<int>(general.endStep)) > 0;
    }
    return ok;
}

// Guards both directions: the writer and the reader use these records without testing them again,
// so each entry point must call this first.
bool simulationReady() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (mpFileData && mpLayerData && mpGeneralOptions && mpOutputOptions && mfBasic && mfBCF && gd3DGrid.cells &&
        ni > 0 && nj > 0 && nk > 0)
        return true;
    gnMessage(mkStop, "The main data file needs a 3D grid, a MODFLOW model with its BCF package and a MODPATH "
                      "simulation.");
    return false;
}

// ---- Reading ---------------------------------------------------------------------------

// What a main data file holds, kept aside until its last item was read.
struct MainData {
    std::int32_t igrid = 0, nper = 0;
    // Wider than the 32-bit field it ends up in; items() checks the range before apply() narrows
    // it.
    long long maxsiz = 0;
    std::int32_t npart = 0;
    float hnoflo = 0.0f, hdry = 0.0f;
    // Remembers a change to the flow model that must wait until the whole file has been read.
    bool setSteady = false;
    bool compact = false;
    std::int32_t binary = 0;
    std::vector<std::int32_t> bedCodes;
    std::vector<double> aquiferThickness, confiningThickness;
    double bottomElevation = 0.0;
    std::vector<ArrayControl> tops, bottoms;  // IGRID 0, by layer
    // False when the BCF package has layer 1 unconfined; tops[0] is then never filled and apply()
    // leaves the package's own top alone.
    bool haveTop1 = true;
    std::vector<ArrayControl> arrays;  // three a layer, as the layer data holds them
    double simStartTime = 0.0;
    bool haveTimes = false;
    // Begin period, begin step, end period and end step, in the order of the line they come from.
    std::int32_t range[4] = {0, 0, 0, 0};

    MainData() = default;
    // The destructor releases the matrices, so a copy would release them twice.
    MainData(const MainData&) = delete;
    MainData& operator=(const MainData&) = delete;
    // Releases the arrays of a failed read. After a success it sees the records that apply()
    // swapped out of the model instead, so ownership never has two holders.
    ~MainData() {
        for (auto* v : {&tops, &bottoms, &arrays})
            for (ArrayControl& a : *v) mfFreeArrayValues(&a);
    }
};

// An array record holding a matrix of its own, so that the array readers
// keep the values there instead of storing them into the cells.
bool newHeldArray(ArrayControl* ac, int kind) {
    mfSetArrayControlDefaults(ac, kind);
    ac->values = mfNewLayerMatrix(0.0);
    if (ac->values) return true;
    gnOutOfMemory("mpiImportMainDataFile");
    return false;
}

// Serves one read of one file. Apart from the cell data, which items() has to create, values stay
// in d_ until items() and the progress display both succeed; then apply() moves them into the
// model.
class MainDataReader {
public:
    explicit MainDataReader(const char* path) : in_(path, "mpiImportMainDataFile") {}

    bool read() {
        if (!in_.open()) {
            gnMessage(mkStop, (std::string("Error opening file: ") + in_.path()).c_str());
            return false;
        }
        std::string shortName = in_.path();
        daExtractFileName(shortName);
        char title[600];
        std::snprintf(title, sizeof title, "Reading MODPATH Main Data File (%s)", shortName.c_str());
        MfFileProgress progress(in_.file(), title);
        // Points at a local object and is therefore valid only during items(); step() must not be
        // called outside it.
        progress_ = &progress;
        const bool ok = items() && progress.finish();
        progress_ = nullptr;
        // A failed read frees the cell data only if this reader made it; a failure earlier in the
        // file leaves the existing data as it was.
        if (ok) apply();
        else if (cellsMade_) mpiFreeCellData();
        return ok;
    }

private:
    // Reads the next line or reports the given message for a file that ends too soon.
    bool line(std::string* text, const char* missing) { return in_.next(text) || in_.failEnd(missing); }
    bool fail(const char* message) { return in_.failLine(message); }
    // A false result from the progress display ends the reading just like a bad item.
    bool step() { return progress_->update(); }

    bool realList(std::vector<double>* values, int count) {
        // Sized before the read because the array reader writes straight into data(). The counter
        // shared with in_ keeps line numbers right across both kinds of reading.
        values->assign(static_cast<std::size_t>(count), 0.0);
        return mfRead1DFloatArray(in_.path(), in_.file(), values->data(), count, in_.counter(),
                                  mpFileData->mainUnit, mpUnitFiles, mpiOpenExternalUnitFile) == 1;
    }
    bool array2D(ArrayControl* ac, int code, int k, bool integer) {
        // Each array gets its own matrix first; without one the reader would store the values into
        // the cells while the file may still fail.
        if (!newHeldArray(ac, integer ? kIntegerArray : kRealArray)) return false;
        if (integer)
            return mfRead2DIntArray(in_.path(), in_.file(), ac, code, k, in_.counter(), mpFileData->mainUnit,
                                    mpUnitFiles, mpiOpenExternalUnitFile) == 1;
        return mfRead2DFloatArray(in_.path(), in_.file(), ac, code, k, -1, in_.counter(), mpFileData->mainUnit,
                                  mpUnitFiles, mpiOpenExternalUnitFile) == 1;
    }

    bool items() {
        gdGet3DGridDimensions(&ni_, &nj_, &nk_);
        std::string text;
        // Item 1.
        if (!line(&text, "Failed reading item 1 of main data file.")) return false;
        Fields item1(text);
        std::int32_t ncol = 0, nrow = 0, nlay = 0, numcbl = 0;
        if (!item1.takeInt(&ncol)) return fail("Failed reading ncol.");
        if (!item1.takeInt(&nrow)) return fail("Failed reading nrow.");
        if (!item1.takeInt(&nlay)) return fail("Failed reading nlay.");
        // The bed count cannot exceed the layer count, since each layer has at most one bed
        // beneath it.
        if (!item1.takeInt(&numcbl) || numcbl < 0 || numcbl > nlay) return fail("Failed reading numcbl.");
        if (!item1.takeInt(&d_.igrid) || (d_.igrid != 0 && d_.igrid != 1)) return fail("Failed reading igrid.");
        if (!item1.takeInt(&d_.nper) || d_.nper < 0) return fail("Failed reading nper.");
        // Only the warning is shown here. The flow model itself is changed in apply(), so a file
        // that fails later leaves it transient.
        if (d_.nper == 0 && mfBCF->iss == 0) {
            gnMessage(mkWarning,
                      "Number of stress periods in MODPATH model is zero which indicates a steady state simulation. "
                      "Setting steady state parameter in MODFLOW BCF package.");
            d_.setSteady = true;
        }
        // Must come before anything sized by ni_, nj_ or nk_ is read, as the following items are
        // taken to have the grid's dimensions.
        if (nlay != nk_ || ncol != nj_ || nrow != ni_) {
            gnMessage(mkStop, "The number of rows, columns, and layers in the main data file does not match those "
                              "of the current MODFLOW model.");
            return false;
        }
        // A count of 0 stands for steady state and passes whatever number of periods the flow
        // model has.
        if (d_.nper != 0 && d_.nper != mfGetNumSP()) {
            gnMessage(mkStop, "The number of stress periods in the main data file does not match those of the "
                              "current MODFLOW model.");
            return false;
        }
        if (!mpInitializeCellData(static_cast<int>(static_cast<long long>(ni_) * nj_ * nk_))) return false;
        // Set only after the cell data exists, so that read() knows there is something to free if
        // a later item fails.
        cellsMade_ = true;
        if (!item1.takeLong(&d_.maxsiz) || d_.maxsiz < std::numeric_limits<std::int32_t>::min() ||
            d_.maxsiz > std::numeric_limits<std::int32_t>::max())
            return fail("Failed reading maxsiz.");
        if (!item1.takeFloat(&d_.hnoflo)) return fail("Failed reading hnoflo.");
        if (!item1.takeFloat(&d_.hdry)) return fail("Failed reading hdry.");
        if (!item1.takeInt(&d_.npart)) return fail("Failed reading npart.");
        // Item 2.
        if (!line(&text, "Failed reading item 2 of main data file.")) return false;
        // Lower-cases ASCII letters only, without the locale, so the options are found in any case
        // and any order: "Compact BINARY" sets both.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
        if (text.find("xsection") != std::string::npos)
            return fail("XSECTION option is not supported by current version of ZUV.");
        d_.compact = text.find("compact") != std::string::npos;
        d_.binary = text.find("binary") != std::string::npos ? 1 : 0;
        // Item 3.
        if (!line(&text, "Failed reading item 3 of main data file.")) return false;
        Fields codes(text);
        std::vector<std::int32_t> laycon(static_cast<std::size_t>(nk_));
        for (std::int32_t& c : laycon)
            if (!codes.takeInt(&c)) return fail("Failed reading layer type codes.");
        // The codes in the file are compared and then dropped; a mismatch gives a warning and the
        // BCF package's value stays in force.
        for (int k = 0; k < nk_; ++k)
            if (laycon[k] != layconOf(k))
                gnMessage(mkWarning,
                          gnFormatText("Layer type code (LAYCON) mismatch for layer %d, ignoring MODPATH value.", k + 1)
                              .c_str());
        // Item 4.
        d_.bedCodes.assign(static_cast<std::size_t>(nk_), 0);
        if (numcbl > 0) {
            if (!line(&text, "Failed reading item 4 of main data file.")) return false;
            Fields beds(text);
            for (std::int32_t& c : d_.bedCodes)
                if (!beds.takeInt(&c)) return fail("Failed reading confining bed codes.");
        }
        // Items 5 and 6: the cell sizes are the grid's own.
        std::vector<double> discarded;
        // The lists must still be read to bring the file to the next item, and a malformed one
        // fails the import.
        if (!realList(&discarded, nj_) || !step()) return false;
        if (!realList(&discarded, ni_) || !step()) return false;
        // Items 7 and 8.
        if (d_.igrid == 1) {
            if (!realList(&d_.aquiferThickness, nk_) || !step()) return false;
            // Stays empty when the file has no beds; apply() then stores zeros for all layers.
            if (numcbl > 0 && (!realList(&d_.confiningThickness, nk_) || !step())) return false;
            if (!line(&text, "Failed reading item 6C of main data file.")) return false;
            Fields zbl1(text);
            if (!zbl1.takeReal(&d_.bottomElevation)) return fail("Failed reading zbl1 (bottom elevation of layer 1).");
        } else {
            d_.tops.resize(static_cast<std::size_t>(nk_));
            d_.bottoms.resize(static_cast<std::size_t>(nk_));
            // Decided by the flow model's layer type, not by the code in the file, in keeping with
            // the warning for item 3.
            d_.haveTop1 = layconOf(0) != 1;
            for (int k = 1; k <= nk_; ++k) {
                if (!(k == 1 && !d_.haveTop1) && !array2D(&d_.tops[k - 1], 54, k, false)) return false;
                if (!array2D(&d_.bottoms[k - 1], 53, k, false) || !step()) return false;
            }
        }
        // Items 9 and 10.
        d_.arrays.resize(static_cast<std::size_t>(nk_) * 3);
        for (int k = 1; k <= nk_; ++k)
            if (!array2D(&d_.arrays[(k - 1) * 3], 50, k, true)) return false;
        if (!step()) return false;
        for (int k = 1; k <= nk_; ++k) {
            ArrayControl* a = &d_.arrays[(k - 1) * 3];
            if (!array2D(a + 1, 51, k, false)) return false;
            if (d_.bedCodes[k - 1] == 1 && !array2D(a + 2, 52, k, false)) return false;
            // Without a bed nothing is read, but the record still goes into the layer data, so it
            // is given the defaults of a real array.
            if (d_.bedCodes[k - 1] != 1) mfSetArrayControlDefaults(a + 2, kRealArray);
            if (!step()) return false;
        }
        // Item 11.
        return d_.nper > 0 ? times() : true;
    }

    bool times() {
        std::string text;
        if (!line(&text, "Cannot read line containing tbegin.")) return false;
        Fields tbegin(text);
        if (!tbegin.takeReal(&d_.simStartTime)) return fail("Failed reading tbegin.");
        d_.haveTimes = true;
        // The periods in the file are only compared with those of the flow model; their values are
        // not stored anywhere.
        const std::vector<StressPeriod*> periods = mfiPeriodList();
        std::size_t compared = 0;
        for (int n = 0; n < d_.nper; ++n) {
            if (!line(&text, "Failed to read stress period info.")) return false;
            if (mfiBlankLine(text)) continue;
            Fields period(text);
            double perlen = 0.0, tsmult = 0.0;
            std::int32_t nstp = 0;
            if (!period.takeReal(&perlen)) return fail("Failed reading perlen.");
            if (!period.takeInt(&nstp)) return fail("Failed reading nstp.");
            if (!period.takeReal(&tsmult)) return fail("Failed reading tsmult.");
            // Guards the index in case the file lists more periods than the flow model has.
            if (compared < periods.size()) {
                const StressPeriod* p = periods[compared];
                if (p->perlen != perlen && p->nstp != nstp && p->tsmult != tsmult)
                    mfReportReadError(in_.path(), in_.count(),
                                      gnFormatText("Stress period definition mismatch for stress period %d, ignoring "
                                                   "MODPATH values.",
                                                   static_cast<int>(compared) + 1)
                                          .c_str());
            }
            ++compared;
        }
        if (!line(&text, "Cannot read line containing beginperiod, beginstep, endperiod, endstep.")) return false;
        Fields range(text);
        static const char* const kFields[4] = {"Failed reading beginperiod.", "Failed reading beginstep.",
                                               "Failed reading endperiod.", "Failed reading endstep."};
        // The messages stand in the same order as the four values, so index f names the one that
        // failed.
        for (int f = 0; f < 4; ++f)
            if (!range.takeInt(&d_.range[f])) return fail(kFields[f]);
        return true;
    }

    // Everything read goes into the simulation and the flow model at once.
    void apply() {
        ModpathLayerData& layers = *mpLayerData;
        layers.igrid = d_.igrid;
        layers.bedCodes = d_.bedCodes;
        if (d_.igrid == 1) {
            layers.aquiferThickness = d_.aquiferThickness;
            // Zeros replace an older list, so that no thickness of the previous data survives a
            // file without beds.
            if (!d_.confiningThickness.empty()) layers.confiningThickness = d_.confiningThickness;
            else layers.confiningThickness.assign(static_cast<std::size_t>(nk_), 0.0);
            layers.bottomElevation = d_.bottomElevation;
        }
        // The old values are released before the swap hands their records to d_, and the new
        // matrices then belong to the layer data.
        for (ArrayControl& a : layers.arrays) mfFreeArrayValues(&a);
        layers.arrays.swap(d_.arrays);
        // Has to follow the swap, since the cells are to receive the new arrays, and come before
        // the sign change below, which works on the zones in the cells.
        for (int code = 50; code <= 52; ++code) mfiLayerValuesToCellData(code, -1);
        // The writer gives the zones of constant-head cells the sign of their
        // IBOUND; taking it off again keeps a written file and its reading
        // the same when written once more. Other negative zones stay.
        signZones(true);

        mpGeneralOptions->maxsiz = static_cast<std::int32_t>(d_.maxsiz);
        mpGeneralOptions->npart = d_.npart;
        // A file for a steady state carries no times, so the start time and the period range keep
        // their present values.
        if (d_.haveTimes) {
            mpGeneralOptions->simStartTime = d_.simStartTime;
            mpGeneralOptions->beginPeriod = d_.range[0];
            mpGeneralOptions->beginStep = d_.range[1];
            mpGeneralOptions->endPeriod = d_.range[2];
            mpGeneralOptions->endStep = d_.range[3];
        }
        mpOutputOptions->useGlobalNodeNumbers = d_.compact ? 1 : 0;
        mpOutputOptions->binaryFormat = d_.binary;

        mfBasic->hnoflo = d_.hnoflo;
        mfBCF->hdry = d_.hdry;
        if (d_.setSteady) mfBCF->iss = 1;
        if (d_.igrid == 0 && mfBCF->layers.size() >= static_cast<std::size_t>(nk_)) {
            for (int k = 0; k < nk_; ++k) {
                BCFLayer& l = mfBCF->layers[k];
                if (k > 0 || d_.haveTop1) {
                    mfFreeArrayValues(&l.top);
                    // The swap hands the matrix that was read to the package without copying it;
                    // the released old record goes to d_.
                    std::swap(l.top, d_.tops[k]);
                }
                mfFreeArrayValues(&l.bot);
                std::swap(l.bot, d_.bottoms[k]);
            }
            // Both calls come after the loop, when every layer has its new arrays.
            mfiLayerValuesToCellData(53, -1);
            mfiLayerValuesToCellData(54, -1);
        }
        // Without the main graphics window (a run without the program's
        // windows) there is no view to frame.
        if (gnHasGraphicsWindow()) {
            // New layer elevations can change the extent of the model, so the view is framed
            // before it is redrawn.
            daFrameImage();
            tkRequestRedraw(0);
        }
    }

    MfPackageLines in_;
    MfFileProgress* progress_ = nullptr;
    MainData d_;
    int ni_ = 0, nj_ = 0, nk_ = 0;
    bool cellsMade_ = false;
};

}  // namespace

bool mpiExportMainDataFile(const char* path) {
    if (!simulationReady()) return false;
    PlatformAtomicFile file;
    if (!mfiOpenPackageFile(file, path)) return false;
    // A failed write still goes through mfiFinishPackageFile, which gets ok and so knows not to
    // replace the old file.
    const bool ok = writeItems(file.file());
    return mfiFinishPackageFile(file, path, ok);
}

bool mpiImportMainDataFile(const char* path) {
    // Reading fills an existing simulation and does not create one, so the same records are needed
    // as for writing.
    if (!simulationReady()) return false;
    MainDataReader reader(path);
    return reader.read();
}
