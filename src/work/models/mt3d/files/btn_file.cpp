/*
 * Writes and reads the basic transport package file, which covers mtBasic, mtOutput, mtTrnop, the
 * species list, the grid's cell widths and the stress periods. Export streams text and arrays into
 * an atomic file and passes the outcome to the commit. Reading goes through BasicReader in two
 * modes: a check parses the whole file without building anything and notes the user's answer, and
 * an import first brings grid, species and periods into line with the header's counts and then
 * reads the body. Records must be read strictly in file order, because fields are taken from the
 * front of the current line.
 */
#include "work/models/mt3d/files/btn_file.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "data/datasets/inactive_values.h"
#include "data/files/card_file.h"
#include "data/files/object_deleters.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/models/model_flags.h"
#include "work/models/modflow/fortran/array_writers.h"
#include "work/models/modflow/files/grid_lines.h"
#include "work/models/modflow/files/package_lines.h"
#include "work/models/modflow/fortran/fixed_fields.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "work/models/mt3d/files/package_text.h"
#include "work/models/mt3d/files/transport_arrays.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/species.h"
#include "data/models/mt3d/unit_files.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/models/modpath/modpath_data.h"


namespace {

// ---- Writing --------------------------------------------------------------------------------

void appendReal10(std::string& out, double v) {
    char field[64];
    mfFormatFortranField(v, field, 10, -1);
    out += field;
}

void appendI10(std::string& out, long long v) {
    char field[32];
    std::snprintf(field, sizeof field, "%10lld", v);
    out += field;
}

// A unit name in its 4 columns: cut to 4, or right-aligned.
std::string unitField(const std::string& name) {
    if (name.size() >= 4) return name.substr(0, 4);
    return std::string(4 - name.size(), ' ') + name;
}

// Print codes: wrap 0, strip 1, none 2 in memory; 1, -1, 0 in the file.
int printCodeToFile(int code) { return code == 0 ? 1 : code == 1 ? -1 : 0; }
// Any positive value counts as wrap and any negative one as strip, so the way back to the file's
// number is not unique. The number itself is therefore kept beside the form.
int printCodeFromFile(int value) { return value > 0 ? 0 : value < 0 ? 1 : 2; }

// The grid's axis code may be negative; only its size picks the axis, so -2 gives the second
// extent. A code outside 1 to 3 gives 0.
double cellExtent(int i, int j, int k, int code) {
    double s[3] = {0.0, 0.0, 0.0};
    gdGet3DGridCellSize(i, j, k, &s[0], &s[1], &s[2]);
    const int axis = code < 0 ? -code : code;
    return axis >= 1 && axis <= 3 ? s[axis - 1] : 0.0;
}

// Remembers the first failed write: later puts write nothing and ok() stays false, so a caller may
// test once at the end.
class Writer {
public:
    explicit Writer(std::FILE* f) : file_(f) {}
    bool put(const std::string& text) {
        ok_ = ok_ && std::fwrite(text.data(), 1, text.size(), file_) == text.size();
        return ok_;
    }
    void fail() { ok_ = false; }
    // ferror is needed as well, because the array writers send their output to the same FILE
    // without passing through put().
    bool ok() const { return ok_ && !std::ferror(file_); }

private:
    std::FILE* file_;
    bool ok_ = true;
};

// Relies on mtExportBasic having checked that both packages exist and that there is a layer record
// for every grid layer; it indexes without testing again.
bool writeBasic(std::FILE* f) {
    Writer w(f);
    const TransportBasicPackage& b = *mtBasic;
    const TransportOutputControl& o = *mtOutput;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const int nper = mfCountSP();
    const int ncomp = mtSpecies ? mtSpecies->count : 0;
    const int mcomp = mtCountMobileSpecies();
    std::string out;
    out = b.heading1 + "\n" + b.heading2 + "\n";
    char line[128];
    // The file wants layers, rows, columns, which are k, i and j of the grid: 3 layers of 20 rows
    // and 30 columns give 3, 20, 30.
    std::snprintf(line, sizeof line, "%10d%10d%10d%10d%10d%10d\n", nk, ni, nj, nper, ncomp, mcomp);
    out += line;
    out += unitField(b.tunit) + unitField(b.lunit) + unitField(b.munit) + "\n";
    for (BYTE flag : {mtTrnop.advection, mtTrnop.dispersion, mtTrnop.sourceSink, mtTrnop.reaction})
        out += flag ? " T" : " F";
    // The six further flags are written false; readBody takes only the first four.
    out += " F F F F F F\n";
    for (int k = 0; k < nk; ++k) {
        std::snprintf(line, sizeof line, "%2d", static_cast<int>(b.layers[static_cast<std::size_t>(k)].laycon));
        out += line;
        // Forty two-column codes fill a line of 80. With 45 layers the line breaks after the 40th
        // and the 45th, and with 40 just once. The reader fetches a new line at the same places.
        if ((k + 1) % 40 == 0 || k + 1 == nk) out += '\n';
    }
    // This text must reach the file before the arrays, which are written directly to f; anything
    // still held in out would land after them.
    if (!w.put(out)) return false;

    std::vector<double> widths(static_cast<std::size_t>(nj));
    // Widths are sampled at index 1 of the other two directions, as the file has a single width
    // for each column and each row.
    for (int j = 1; j <= nj; ++j) widths[static_cast<std::size_t>(j - 1)] = cellExtent(1, j, 1, gd3DGrid.codeJ);
    if (!mtiWrite1DRealArray(f, widths.data(), nj)) return false;
    widths.assign(static_cast<std::size_t>(ni), 0.0);
    for (int i = 1; i <= ni; ++i) widths[static_cast<std::size_t>(i - 1)] = cellExtent(i, 1, 1, gd3DGrid.codeI);
    if (!mtiWrite1DRealArray(f, widths.data(), ni)) return false;

    std::vector<TransportBasicLayer>& layers = mtBasic->layers;
    if (!mtiWrite2DRealArray(f, &layers[0].htop, mtvTop, 1, -1)) return false;
    for (int k = 1; k <= nk; ++k)
        if (!mtiWrite2DRealArray(f, &layers[static_cast<std::size_t>(k - 1)].dz, mtvThickness, k, -1)) return false;
    for (int k = 1; k <= nk; ++k)
        if (!mtiWrite2DRealArray(f, &layers[static_cast<std::size_t>(k - 1)].prsity, mtvPorosity, k, -1)) return false;
    for (int k = 1; k <= nk; ++k)
        if (!mtiWrite2DIntArray(f, &layers[static_cast<std::size_t>(k - 1)].icbund, mtvIcbund, k)) return false;
    // Species is the outer loop, so all layers of one species stand together, the order readBody
    // expects.
    for (int s = 0; s < ncomp; ++s)
        for (int k = 1; k <= nk; ++k) {
            std::vector<ArrayControl>& sconc = layers[static_cast<std::size_t>(k - 1)].sconc;
            if (static_cast<std::size_t>(s) >= sconc.size()) return false;
            if (!mtiWrite2DRealArray(f, &sconc[static_cast<std::size_t>(s)], mtvStartingConcentration, k, s)) return false;
        }

    out.clear();
    appendReal10(out, b.cinact);
    appendReal10(out, b.thkmin);
    out += '\n';
    const std::int32_t forms[4] = {o.ifmtcn, o.ifmtnp, o.ifmtrf, o.ifmtdp};
    for (std::size_t n = 0; n < 4; ++n) {
        const std::int32_t read = o.fileCodes[n];
        // The number read from the file is kept while it still means the chosen form. A 5 read as
        // wrap goes out as 5 again; once the form is changed to strip, the two differ and -1 is
        // written.
        appendI10(out, printCodeFromFile(read) == forms[n] ? read : printCodeToFile(forms[n]));
    }
    out += o.savucn ? "         T\n" : "         F\n";
    const int times = static_cast<int>(o.printTimes.size());
    // One number carries the option: the count of times for option 0, a negative interval for
    // option 2, otherwise 0. An interval of 10 is written as -10, negated in 64 bits so that it
    // cannot overflow.
    appendI10(out, o.printOption == 0 ? times : o.printOption == 2 ? -static_cast<long long>(o.printInterval) : 0);
    out += '\n';
    if (o.printOption == 0)
        for (int t = 0; t < times; ++t) {
            appendReal10(out, o.printTimes[static_cast<std::size_t>(t)]);
            if ((t + 1) % 8 == 0 || t + 1 == times) out += '\n';
        }
    appendI10(out, static_cast<long long>(o.observationPoints.size()));
    appendI10(out, o.nprobs);
    out += '\n';
    for (const auto& point : o.observationPoints) {
        for (std::int32_t v : point) appendI10(out, v);
        out += '\n';
    }
    out += o.chkmas ? "         T" : "         F";
    appendI10(out, o.nprmas);
    out += '\n';
    for (const StressPeriod* p = mfStressPeriods; p; p = p->next) {
        if (!(p->tsmult > 0.0)) gnMessage(mkWarning, "Unsupported stress period multiplier encountered!");
        appendReal10(out, p->perlen);
        appendI10(out, p->nstp);
        appendReal10(out, p->tsmult);
        out += '\n';
        appendReal10(out, p->dt0);
        appendI10(out, p->mxstrn);
        appendReal10(out, p->ttsmult);
        appendReal10(out, p->ttsmax);
        out += '\n';
    }
    w.put(out);
    return w.ok();
}

}  // namespace

bool mtExportBasic(const char* path) {
    if (!mtBasic || !mtOutput) {
        gnMessage(mkStop, "There is no basic transport package to write.");
        return false;
    }
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // More layer records than grid layers are accepted; fewer would let writeBasic index past the
    // end.
    if (!gd3DGrid.cells || ni < 1 || nj < 1 || nk < 1 || mtBasic->layers.size() < static_cast<std::size_t>(nk)) {
        gnMessage(mkStop, "The basic transport package does not match the 3D grid.");
        return false;
    }
    PlatformAtomicFile file;
    if (!mfiOpenPackageFile(file, path)) return false;
    bool ok = false;
    try {
        ok = writeBasic(file.file());
    } catch (const std::bad_alloc&) {
        file.discard();
        gnOutOfMemory("mtExportBasic");
        return false;
    }
    // A full disk often shows only when the last buffer goes out: the
    // commit flushes and checks it.
    return mfiFinishPackageFile(file, path, ok);
}

// ---- Reading --------------------------------------------------------------------------------

namespace {

// The progress bar of a big file; Escape in it ends the read.
class Progress {
public:
    // Files up to 30000 bytes get no bar and so cannot be stopped: update() then returns true
    // every time.
    Progress(std::FILE* file, const std::string& title) : file_(file), title_(title) {
        size_ = daGetFileSize(file);
        if (size_ > 30000) shown_ = gnProgress(0.0, title_.c_str(), 0) != 0;
    }
    // Closes the bar on early returns and on exceptions, so callers need end() only to close it
    // sooner.
    ~Progress() { end(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    // False when the user pressed Escape.
    bool update() {
        if (!shown_) return true;
        double fraction = 0.0;
        daGetFileFraction(file_, size_, &fraction);
        if (gnProgress(fraction, title_.c_str(), 1)) return true;
        // Clearing the mark makes later updates return true and keeps end() quiet, so a reader
        // that may not stop simply goes on without the bar.
        shown_ = false;
        return false;
    }
    void end() {
        if (shown_) gnProgress(1.0, title_.c_str(), 2);
        shown_ = false;
    }
    long size() const { return size_; }

private:
    std::FILE* file_;
    std::string title_;
    long size_ = 0;
    bool shown_ = false;
};

// The transport records the reader made, dropped again when it fails; the
// stress periods, grid spacing and species it changed stay.
void dropReadRecords() {
    mtiFreeBasicRecord();
    mtFreeOutput();
    mtFreeCellData();
}

class BasicReader {
public:
    // `answers`: what the user said while the file was checked (the
    // check has passed it), else null.
    BasicReader(const char* path, const MtBasicAnswers* answers) : path_(path) {
        if (answers) {
            answers_ = *answers;
            stoppable_ = false;
        }
    }
    int run();
    // The whole file read with nothing built or changed; the questions it
    // asks are answered in answers().
    int check();
    const MtBasicAnswers& answers() const { return answers_; }

private:
    // Loads the next line into text_, from which the field readers then take columns. The array
    // readers advance lineNo_ through its address, so later error reports still name the right
    // line.
    bool next() {
        if (!daReadLine(line_, file_.get())) return false;
        ++lineNo_;
        text_.assign(line_.text());
        return true;
    }
    // A missing line: a premature end of the file.
    int missing(const char* message) {
        // A line lost for want of memory is not reported as a premature end; the -1 stands in
        // place of a line number.
        if (!line_.outOfMemory) mfReportReadError(path_, -1, message);
        return 0;
    }
    int bad(const char* message) {
        mfReportReadError(path_, lineNo_, message);
        return 0;
    }
    bool readInt(int n, int* v) {
        std::int32_t x = 0;
        if (!mfGetFixedFieldInt(text_, n, &x)) return false;
        *v = x;
        return true;
    }
    bool readReal(int n, double* v) { return mfGetFixedFieldDouble(text_, n, v); }
    // A logical in n columns: set when its token holds an upper-case T.
    bool readFlag(int n, BYTE* v) {
        std::string token;
        if (!mfGetFixedFieldString(text_, n, &token)) return false;
        *v = token.find('T') != std::string::npos ? 1 : 0;
        return true;
    }
    // Moves the bar; false when Escape ends the read.
    bool going() { return progress_->update() || !stoppable_; }
    int open();
    int readHeader();
    int reconcile();
    int readBody();
    int readPeriods();

    const char* path_;
    DaFile file_;
    DaLine line_{"mtImportBasic"};
    std::string text_;
    int lineNo_ = 0;
    // Bytes of the file, used to bound counts before memory is taken for them; with 0 or less
    // those bounds are not applied.
    long size_ = 0;
    std::string heading1_, heading2_;
    int nlay_ = 0, nrow_ = 0, ncol_ = 0, nper_ = 0, ncomp_ = 0, mcomp_ = 0;
    bool update_ = false;
    bool checkOnly_ = false;
    // After a check the old grid has gone: Escape no longer ends the read.
    bool stoppable_ = true;
    MtBasicAnswers answers_;
    // Points to a local of check() or run(), so it is valid only while one of them runs.
    Progress* progress_ = nullptr;
};

// Reads both headings and the counts line, then renews the species list unless this is a check.
// Returns 1 to go on and 0 on failure. Grid and stress periods are left untouched, so a file with
// a bad header fails before reconcile() deletes either.
int BasicReader::readHeader() {
    // A CR the line kept is no part of a heading.
    auto heading = [this]() { return text_.substr(0, std::min(text_.find('\r'), std::size_t{80})); };
    if (!next()) return missing("Failed reading heading(1).");
    heading1_ = heading();
    if (!next()) return missing("Failed reading heading(2).");
    heading2_ = heading();

    if (!next()) return missing("Cannot read line containing nlay, nrow, ncol, nper.");
    // Counts the 3D grid can hold; a file names at least one of each.
    auto inRange = [](int v) { return v >= 1 && v <= kGridMaxCellsPerDirection; };
    if (!readInt(10, &nlay_) || !inRange(nlay_)) return bad("Failed reading nlay.");
    if (!readInt(10, &nrow_) || !inRange(nrow_)) return bad("Failed reading nrow.");
    if (!readInt(10, &ncol_) || !inRange(ncol_)) return bad("Failed reading ncol.");
    // Node numbers of the grid are ints.
    if (static_cast<long long>(nlay_ + 1) * (nrow_ + 1) * (ncol_ + 1) > INT_MAX / 2) return bad("Failed reading ncol.");
    // The grid and the transport values of its cells, before any is made.
    if (!mfiMemoryFits(path_, lineNo_, static_cast<double>(nlay_) * nrow_ * ncol_ * (2.0 * kMfBytesPerCell)))
        return 0;
    // Every period takes two lines of the file.
    if (!readInt(10, &nper_) || nper_ < 1 || (size_ > 0 && nper_ > size_ / 2)) return bad("Failed reading nper.");
    // The blank test looks at the field without taking it, so that NCOMP can still be read from it
    // below.
    const bool oldFile = mtiBlankField(text_, 10);
    if (oldFile) {
        // Asked once: the import after a check takes the check's answer.
        if (answers_.oldFile < 0) {
            unsigned char answer = 0;
            gnInquiry(mkInquiry, "Reading an old MT3D file.", &answer);
            answers_.oldFile = answer ? 1 : 0;
        }
        if (!answers_.oldFile) return bad("Failed reading ncomp.");
        // An old file has no species counts, so one mobile species named default is made for it.
        ncomp_ = mcomp_ = 1;
        if (checkOnly_) return 1;
        mtRenewSpeciesList();
        if (!mtSpecies) return 0;
        Species* s = mtNewSpecies(mtSpecies);
        if (!s) return 0;
        s->name = "default";
        s->mobile = 1;
        mtSpecies->count = 1;
        mtSpecies->mobileCount = 1;
        return 1;
    }
    // Each species has one starting-concentration array per layer, each at
    // least one line: a count beyond the file's size cannot be right.
    if (!readInt(10, &ncomp_) || ncomp_ < 0 || (size_ > 0 && static_cast<long long>(ncomp_) * nlay_ > size_))
        return bad("Failed reading ncomp.");
    // A species count of 0 is taken as one mobile species, and MCOMP is then not read.
    if (ncomp_ == 0) {
        ncomp_ = mcomp_ = 1;
    } else if (!readInt(10, &mcomp_) || mcomp_ < 0 || mcomp_ > ncomp_) {
        return bad("Failed reading mcomp.");
    }
    if (checkOnly_) return 1;
    mtRenewSpeciesList();
    if (!mtSpecies) return 0;
    for (int n = 0; n < ncomp_; ++n) {
        Species* s = mtNewSpecies(mtSpecies);
        if (!s) return 0;
        // The mobile species come first: with NCOMP 5 and MCOMP 2 the first two are mobile and the
        // other three immobile.
        s->mobile = n < mcomp_ ? 1 : 0;
    }
    mtSpecies->count = ncomp_;
    mtSpecies->mobileCount = mcomp_;
    return 1;
}

// Fits model and grid to the header's counts, so it must follow readHeader(), and asks before it
// deletes. Returns 1 to go on, 2 when the user declines and 0 when there is no grid in the end;
// run() passes the last two on.
int BasicReader::reconcile() {
    const int n = mfGetNumSP();
    update_ = modflowPresent && (n > 1 || mfCountSP() > 1);
    // Only a model with more than one period is asked about. A single one is overwritten by
    // readPeriods with the file's first, and the rest are appended.
    if (modflowPresent && n > 1 && n != nper_) {
        unsigned char answer = 0;
        gnInquiry(mkInquiry,
                  mpModelDefined ? "The number of stress periods does not match those of the current MODFLOW and MODPATH "
                                  "data.  Delete existing MODFLOW and MODPATH data?"
                                : "The number of stress periods does not match those of the current MODFLOW data.  "
                                  "Delete existing MODFLOW data?",
                  &answer);
        if (!answer) return 2;
        mfDeleteModel();
        mpDeleteModel();
    }
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (gd3DGrid.cells && (ni != nrow_ || nj != ncol_ || nk != nlay_)) {
        unsigned char answer = 0;
        gnInquiry(mkInquiry,
                  "The number of rows, columns, and layers in the basic package file does not match those of the "
                  "current grid.  Delete existing grid?",
                  &answer);
        if (!answer) return 2;
        daDelete3DGrid();
        fdBuildUnitGrid(nrow_, ncol_, nlay_);
    } else if (!modflowPresent) {
        // Without a MODFLOW model the grid is rebuilt even when its size matches; with one, a
        // matching grid stays and only its widths are overwritten later.
        if (gd3DGrid.cells) daDelete3DGrid();
        fdBuildUnitGrid(nrow_, ncol_, nlay_);
    }
    if (!gd3DGrid.cells) return 0;
    return 1;
}

// The check and the import go through the same sequence of records here, so a change to one field
// applies to both. checkOnly_ decides where values go and whether the shared model is touched.
int BasicReader::readBody() {
    // A check reads into records of its own and drops them.
    TransportBasicPackage checkedBasic;
    TransportOutputControl checkedOutput;
    TransportPackageFlags checkedFlags;
    // These references let most of the parsing below ignore the mode. In a check they name local
    // records whose layers are not sized here, hence the separate tests wherever b.layers is used.
    TransportBasicPackage& b = checkOnly_ ? checkedBasic : *mtBasic;
    TransportOutputControl& o = checkOnly_ ? checkedOutput : *mtOutput;
    TransportPackageFlags& trnop = checkOnly_ ? checkedFlags : mtTrnop;

    if (!next()) return missing("Cannot read line containing tunit, lunit, munit.");
    struct Unit {
        std::string* name;
        const char* none;
    } units[3] = {{&b.tunit, "No time unit (TUNIT) defined in Basic Transport Package."},
                  {&b.lunit, "No length unit (LUNIT) defined in Basic Transport Package."},
                  {&b.munit, "No mass unit (MUNIT) defined in Basic Transport Package."}};
    for (Unit& u : units) {
        // A missing unit is no error. The failed read leaves its columns in the text, so they are
        // removed here; otherwise the next unit would be read from the columns of this one.
        if (!mfGetFixedFieldString(text_, 4, u.name)) {
            u.name->clear();
            text_.erase(0, std::min<std::size_t>(4, text_.size()));
            if (!checkOnly_) gnMessage(mkInformation, u.none);
        }
    }
    if (!going()) return 0;

    if (!next()) return missing("Cannot read line containing trnop.");
    BYTE* flags[4] = {&trnop.advection, &trnop.dispersion, &trnop.sourceSink, &trnop.reaction};
    const char* flagErrors[4] = {"Failed reading trnop[adv].", "Failed reading trnop[dsp].", "Failed reading trnop[ssm].",
                                 "Failed reading trnop[rct]."};
    for (int n = 0; n < 4; ++n)
        if (!readFlag(2, flags[n])) return bad(flagErrors[n]);
    if (!going()) return 0;

    for (int k = 0; k < nlay_; ++k) {
        if (k % 40 == 0 && !next()) return missing("Failed reading laycon array.");
        int laycon = 0;
        if (!readInt(2, &laycon)) return bad("Failed reading laycon value.");
        if (!checkOnly_) b.layers[static_cast<std::size_t>(k)].laycon = laycon;
    }
    if (!going()) return 0;

    std::vector<double> widths(static_cast<std::size_t>(ncol_), 1.0);
    if (!mtiRead1DRealArray(path_, file_.get(), widths.data(), ncol_, &lineNo_, mtuBasic)) return 0;
    if (!checkOnly_)
        for (int j = 1; j <= ncol_; ++j) mfSetCellWidth(1, j, widths[static_cast<std::size_t>(j - 1)]);
    if (!going()) return 0;
    widths.assign(static_cast<std::size_t>(nrow_), 1.0);
    if (!mtiRead1DRealArray(path_, file_.get(), widths.data(), nrow_, &lineNo_, mtuBasic)) return 0;
    if (!checkOnly_)
        for (int i = 1; i <= nrow_; ++i) mfSetCellWidth(0, i, widths[static_cast<std::size_t>(i - 1)]);
    if (!going()) return 0;

    // One layer into its control, or read and dropped by a check.
    auto layerArray = [this](bool integers, ArrayControl* ac, int code, int k, int index) {
        if (checkOnly_) return mtiCheck2DArray(path_, file_.get(), integers, nrow_, ncol_, &lineNo_, mtuBasic) != 0;
        if (integers) return mtiRead2DIntArray(path_, file_.get(), ac, code, k, &lineNo_, mtuBasic) != 0;
        return mtiRead2DRealArray(path_, file_.get(), ac, code, k, index, &lineNo_, mtuBasic) != 0;
    };
    auto layer = [&](int k) { return checkOnly_ ? nullptr : &b.layers[static_cast<std::size_t>(k - 1)]; };
    if (!layerArray(false, checkOnly_ ? nullptr : &layer(1)->htop, mtvTop, 1, -1)) return 0;
    for (int k = 1; k <= nlay_; ++k)
        if (!layerArray(false, checkOnly_ ? nullptr : &layer(k)->dz, mtvThickness, k, -1)) return 0;
    for (int k = 1; k <= nlay_; ++k)
        if (!layerArray(false, checkOnly_ ? nullptr : &layer(k)->prsity, mtvPorosity, k, -1)) return 0;
    for (int k = 1; k <= nlay_; ++k)
        if (!layerArray(true, checkOnly_ ? nullptr : &layer(k)->icbund, mtvIcbund, k, -1)) return 0;
    for (int s = 0; s < ncomp_; ++s)
        for (int k = 1; k <= nlay_; ++k) {
            ArrayControl* sconc = nullptr;
            if (!checkOnly_) {
                std::vector<ArrayControl>& controls = layer(k)->sconc;
                if (static_cast<std::size_t>(s) >= controls.size()) return 0;
                sconc = &controls[static_cast<std::size_t>(s)];
            }
            if (!layerArray(false, sconc, mtvStartingConcentration, k, s)) return 0;
        }

    if (!next()) return missing("Cannot read line containing cinact.");
    if (!readReal(10, &b.cinact)) return bad("Failed reading cinact.");
    if (!readReal(10, &b.thkmin)) return bad("Failed reading thkmin.");
    // Starting from checkOnly_ keeps a check from adding to the shared list. An import adds its
    // value only when none lies within 0.0001: with -999 listed, -999.00005 counts as known.
    bool known = checkOnly_;
    for (double v : fnInactiveValues) known = known || std::fabs(v - b.cinact) <= 0.0001;
    if (!known) fnInactiveValues.push_back(b.cinact);

    if (!next()) return missing("Cannot read line containing ifmtcn, ifmtnp, ifmtrf, ifmtdp, savucn.");
    std::int32_t* codes[4] = {&o.ifmtcn, &o.ifmtnp, &o.ifmtrf, &o.ifmtdp};
    const char* codeErrors[4] = {"Failed reading ifmtcn.", "Failed reading ifmtnp.", "Failed reading ifmtrf.",
                                 "Failed reading ifmtdp."};
    for (int n = 0; n < 4; ++n) {
        int v = 0;
        if (!readInt(10, &v)) return bad(codeErrors[n]);
        *codes[n] = printCodeFromFile(v);
        o.fileCodes[static_cast<std::size_t>(n)] = v;
    }
    if (!readFlag(10, &o.savucn)) return bad("Failed reading savucn.");
    if (!going()) return 0;

    if (!next()) return missing("Cannot read line containing nprs.");
    int nprs = 0;
    if (!readInt(10, &nprs)) return bad("Failed reading nprs.");
    o.printTimes.clear();
    if (nprs > 0) {
        o.printOption = 0;
        for (int t = 0; t < nprs; ++t) {
            // Eight times stand on a line, so ten times need lines at t = 0 and t = 8. The list
            // grows as lines arrive, so an overlarge count ends at a missing line and not in one
            // big allocation.
            if (t % 8 == 0 && !next()) return missing("Cannot read line containing timprs.");
            double time = 0.0;
            if (!readReal(10, &time)) return bad("Failed reading timprs.");
            o.printTimes.push_back(time);
        }
    } else if (nprs < 0) {
        o.printOption = 2;
        // The sign marks an interval: -5 means 5. INT_MIN has no positive counterpart in an int,
        // so it becomes INT_MAX.
        o.printInterval = nprs == INT_MIN ? INT_MAX : -nprs;
    } else {
        o.printOption = 1;
    }
    if (!going()) return 0;

    if (!next()) return missing("Cannot read line containing nobs.");
    int nobs = 0;
    if (!readInt(10, &nobs) || nobs < 0 || (size_ > 0 && nobs > size_)) return bad("Failed reading nobs.");
    // Files of the earlier form end the record after NOBS (or put a remark
    // or a real there): the transport model then reads NOBS alone and
    // takes NPROBS as 1.
    if (!readInt(10, &o.nprobs)) o.nprobs = 1;
    const char* obsErrors[3] = {"Failed reading kobs.", "Failed reading iobs.", "Failed reading jobs."};
    o.observationPoints.clear();
    for (int n = 0; n < nobs; ++n) {
        if (!next()) return missing("Cannot read line containing kobs, iobs, jobs.");
        std::array<std::int32_t, 3> point{};
        for (int f = 0; f < 3; ++f) {
            int v = 0;
            // Blanks would read as 0, but a point needs all three indices, so a blank field is
            // refused before it is parsed.
            if (mtiBlankField(text_, 10) || !readInt(10, &v)) return bad(obsErrors[f]);
            point[static_cast<std::size_t>(f)] = v;
        }
        o.observationPoints.push_back(point);
    }
    if (!going()) return 0;

    if (!next()) return missing("Cannot read line containing chkmas.");
    if (!readFlag(10, &o.chkmas)) return bad("Failed reading chkmas.");
    if (!readInt(10, &o.nprmas)) o.nprmas = 1;  // as NPROBS
    if (!going()) return 0;
    return readPeriods();
}

// Reads two lines for each period and stores it in the shared list. Here current is the period to
// overwrite next, or the one to insert after. With update_ set, two stored periods and three in
// the file, the first two are overwritten in turn, current runs out, and the third is appended at
// the end.
int BasicReader::readPeriods() {
    StressPeriod* current = mfStressPeriods;
    bool first = true;
    for (int p = 0; p < nper_; ++p) {
        if (!next()) return missing("Cannot read line containing perlen, nstp, tsmult.");
        double perlen = 0.0, tsmult = 0.0, dt0 = 0.0;
        int nstp = 0, mxstrn = 0;
        if (!readReal(10, &perlen)) return bad("Failed reading perlen.");
        // A period needs a step; a count no list could hold is refused.
        if (!readInt(10, &nstp) || nstp < 1) return bad("Failed reading nstp.");
        // Each step holds its output flags, four a layer.
        if (!mfiMemoryFits(path_, lineNo_, static_cast<double>(nstp) * (sizeof(TimeStepOutput) + 4.0 * (nlay_ + 16))))
            return 0;
        if (!readReal(10, &tsmult)) return bad("Failed reading tsmult.");
        if (!(tsmult > 0.0)) {
            gnMessage(mkWarning, "Non geometric progression of time steps not supported");
            return 0;
        }
        if (!next()) return missing("Cannot read line containing dt0, mxstrn.");
        if (!readReal(10, &dt0)) return bad("Failed reading dt0.");
        if (!readInt(10, &mxstrn)) return bad("Failed reading mxstrn.");
        double ttsmult = 0.0, ttsmax = 0.0;
        if (!readReal(10, &ttsmult)) return bad("Failed reading ttsmult.");
        if (!readReal(10, &ttsmax)) return bad("Failed reading ttsmax.");
        if (checkOnly_) continue;
        StressPeriod* stored = nullptr;
        if (modflowPresent && update_ && current) {
            stored = mfInsertSP(current, perlen, nstp, tsmult, dt0, mxstrn, 1);
            if (stored) current = current->next;
        } else if (modflowPresent && !update_ && first && current) {
            // The model's single period takes the values of the file's first one. Clearing first
            // sends the following periods to the appending branch, which puts them after this one.
            stored = mfInsertSP(current, perlen, nstp, tsmult, dt0, mxstrn, 1);
            first = false;
        } else {
            // After the last period there is nothing to update in place:
            // the rest of the file's periods are appended.
            StressPeriod* after = current;
            if (modflowPresent && update_ && !after)
                for (after = mfStressPeriods; after && after->next;) after = after->next;
            stored = mfInsertSP(after, perlen, nstp, tsmult, dt0, mxstrn, 3);
            if (stored) {
                current = mfStressPeriods;
                while (current && current->next) current = current->next;
                if (update_) current = nullptr;
            }
        }
        if (!stored) return 0;
        // Set on the stored period afterwards, because the call to mfInsertSP does not carry these
        // two values.
        stored->ttsmult = ttsmult;
        stored->ttsmax = ttsmax;
    }
    return 1;
}

int BasicReader::open() {
    file_.reset(std::fopen(path_, "rb"));
    if (!file_) {
        gnMessage(mkStop, (std::string("Error opening file: ") + path_).c_str());
        return 0;
    }
    return 1;
}

std::string readTitle(const char* path) {
    std::string shortName = path;
    daExtractFileName(shortName);
    return "Reading MT3D Basic File (" + shortName + ")";
}

// Returns 1 for a file that reads through to its last period and 0 for anything else, Escape
// included. It does not call reconcile(), so the file's counts are not compared with the present
// grid and periods.
int BasicReader::check() {
    if (!open()) return 0;
    Progress progress(file_.get(), readTitle(path_));
    progress_ = &progress;
    size_ = progress.size();
    checkOnly_ = true;
    if (readHeader() != 1 || readBody() != 1 || !progress.update()) return 0;
    progress.end();
    return 1;
}

// The order matters: questions and deletions come first, then the old transport records go and new
// ones are made for the final grid, and only then is the body read into them. Returns 1 when the
// file was read, 2 when the user declined in reconcile() and 0 on failure.
int BasicReader::run() {
    if (!open()) return 0;
    Progress progress(file_.get(), readTitle(path_));
    progress_ = &progress;
    size_ = progress.size();

    int result = readHeader();
    if (result != 1) return result;
    result = reconcile();
    if (result != 1) return result;

    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    dropReadRecords();
    if (!mtInitializeCellData(static_cast<int>(static_cast<long long>(ni) * nj * nk)) || !mtInitializeBasic() || !mtInitializeOutput() ||
        mtBasic->layers.size() != static_cast<std::size_t>(nlay_)) {
        dropReadRecords();
        return 0;
    }
    mtBasic->fileName = path_;
    mtBasic->heading1 = heading1_;
    mtBasic->heading2 = heading2_;
    mtBasic->nlay = nlay_;
    mtBasic->nper = nper_;
    mtBasic->isDefault = 0;
    mtOutput->isDefault = 0;

    if (readBody() != 1) {
        dropReadRecords();
        return 0;
    }
    mfFlipNegativeAxes(nrow_, ncol_);
    if (!going()) {
        dropReadRecords();
        return 0;
    }
    progress.end();
    return 1;
}

}  // namespace

int mtCheckBasicFile(const char* path, MtBasicAnswers* answers, UnitFileTable* bindings) {
    if (!path) return 0;
    // The check reads against no bindings, as the import will once the old
    // model's have gone with the grid; the old ones come back after it.
    UnitFileTable old;
    old.swap(TransportUnitTable);
    int ok = 0;
    try {
        BasicReader reader(path, nullptr);
        ok = reader.check();
        if (answers) *answers = reader.answers();
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtCheckBasicFile");
        ok = 0;
    }
    // The files chosen on the way start again from their beginning.
    mfiCloseUnitFiles(TransportUnitTable);
    // Only a passed check hands its unit files to the caller. The swap after it runs in either
    // case, also when memory ran out, so the old bindings come back.
    if (ok && bindings) bindings->swap(TransportUnitTable);
    TransportUnitTable.swap(old);
    return ok;
}

// Returns what run() gives: 1, 2 when the user declined, or 0. With the answers of a check passed
// in, the question about an old file is not asked again if it was answered then, and Escape no
// longer stops the read.
int mtImportBasic(const char* path, const MtBasicAnswers* checked) {
    if (!path) return 0;
    try {
        BasicReader reader(path, checked);
        return reader.run();
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtImportBasic");
        dropReadRecords();
        return 0;
    }
}
