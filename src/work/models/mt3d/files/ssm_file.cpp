/*
 * Writes and reads the text of the source/sink mixing package against the global mtSourceSink, the
 * stress period list and the 3D grid. Both directions follow one order: the six flags, the maximum
 * point count, then for each period the recharge arrays, the ET arrays, the point count and the
 * point lines. Export hands a callback to mtiWritePackageFile, while import runs a
 * SourceSinkReader whose methods take their fields from one shared line buffer. The grid, the
 * stress periods and the species must therefore exist before either entry point is called. A
 * reader that fails makes the import free the package.
 */
#include "work/models/mt3d/files/ssm_file.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "data/grid/grid.h"
#include "data/models/model_flags.h"
#include "work/models/modflow/files/file_progress.h"
#include "work/models/modflow/files/package_lines.h"
#include "work/models/modflow/fortran/fixed_fields.h"
#include "work/models/mt3d/files/package_text.h"
#include "work/models/mt3d/files/transport_arrays.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/source_sink_data.h"
#include "foundation/messages.h"

namespace {

// ITYPE of a point type in the file; 0 for a type the package does not
// write (its flag is off).
int itypeOf(const SourceSinkMixingPackage& p, int type) {
    // Constant heads and constant concentrations are written whatever the flags say; wells, rivers
    // and general heads depend on theirs. No type maps to 3, the drain code, so fdrn has no effect
    // on the points.
    switch (type) {
        case kPointConstantHead: return 1;
        case kPointWell: return p.fwel ? 2 : 0;
        case kPointRiver: return p.friv ? 4 : 0;
        case kPointGeneralHead: return p.fghb ? 5 : 0;
        case kPointConstantConcentration: return -1;
        default: return 0;
    }
}

// One period's recharge or ET arrays: the use-previous code, or 1 and an
// array per mobile species (zeros where the period lacks one).
bool writeAreal(std::FILE* f, BYTE usePrevious, std::vector<ArrayControl>& arrays, int m) {
    std::string out;
    // With the code -1 nothing more follows for this period, and areal() likewise stops at a
    // negative code. The two must agree, or the next line would be taken for an array.
    mtiAppendInt10(out, usePrevious ? -1 : 1);
    out += '\n';
    if (!mtiPut(f, out)) return false;
    if (usePrevious) return true;
    for (int s = 0; s < m; ++s) {
        // The species count can exceed the arrays held here. The reader expects m arrays, so a
        // constant zero line stands in for a missing one: with m = 3 and two arrays, the third
        // species gets that line.
        if (static_cast<std::size_t>(s) >= arrays.size()) {
            if (!mtiPut(f, mtiRealConstantLine(0.0))) return false;
        } else if (!mtiWrite2DRealArray(f, &arrays[static_cast<std::size_t>(s)], -1, -1, -1)) {
            return false;
        }
    }
    return true;
}

// A real in 10 columns, a blank and the number in the rest: the line reads
// the same in fixed columns and free format (the transport model reads a
// line of several species free).
void appendFree(std::string& out, double v) {
    char field[64];
    mfFormatFortranField(v, field, 10, -1);
    out += field;
}

bool writeSourceSink(std::FILE* f, const SourceSinkMixingPackage& p, int m) {
    std::string out;
    // Two columns per flag, a blank and the letter, match the width-2 fields that flags() takes.
    // Changing the width or the order on one side breaks the other.
    for (BYTE flag : {p.fwel, p.fdrn, p.frch, p.fevt, p.friv, p.fghb}) out += flag ? " T" : " F";
    out += '\n';
    mtiAppendInt10(out, p.mxss);
    out += '\n';
    if (!mtiPut(f, out)) return false;
    // Every period holds the same point cells, so the first one's count
    // serves them all.
    int nss = 0;
    if (mfStressPeriods)
        for (const PointSourceSinkCell* e = mfStressPeriods->transportPoints; e; e = e->next)
            if (itypeOf(p, e->type)) ++nss;
    char line[80];
    for (StressPeriod* period = mfStressPeriods; period; period = period->next) {
        if (p.frch && !writeAreal(f, period->incrch, period->crchArrays, m)) return false;
        if (p.fevt && !writeAreal(f, period->incevt, period->cevtArrays, m)) return false;
        out.clear();
        // The count goes out even when it is 0, since points() reads a count line in every period.
        mtiAppendInt10(out, nss);
        out += '\n';
        for (const PointSourceSinkCell* e = nss ? period->transportPoints : nullptr; e; e = e->next) {
            const int itype = itypeOf(p, e->type);
            if (!itype || !e->cell) continue;
            const int i = e->cell->i, j = e->cell->j, k = e->cell->k;
            // The first species' concentration appears twice on a line: as CSS before ITYPE and
            // again at the head of the species list. With m = 2 and concentrations 5 and 7 the
            // line holds k, i, j, 5, ITYPE, 5, 7.
            const double first = e->concentrations ? e->concentrations[0] : 0.0;
            // The file's order is layer, row, column, so k comes before i and j; pointLine() takes
            // them back in that order.
            std::snprintf(line, sizeof line, "%10d%10d%10d", k, i, j);
            out += line;
            appendFree(out, first);
            mtiAppendInt10(out, itype);
            // With no mobile species one value is still written, the same first concentration, so
            // the list after ITYPE is not empty.
            for (int s = 0; s < (m > 0 ? m : 1); ++s) appendFree(out, e->concentrations ? e->concentrations[s] : 0.0);
            out += '\n';
            // The text is handed over whenever it passes 65536 bytes, which keeps memory bounded
            // for a period with many points. The rest goes out after the loop.
            if (out.size() > (1u << 16)) {
                if (!mtiPut(f, out)) return false;
                out.clear();
            }
        }
        if (!mtiPut(f, out)) return false;
    }
    return true;
}

}  // namespace

bool mtExportSourceSink(const char* path) {
    // The species are counted once here, and the same number then drives the areal arrays and the
    // point lines, which must agree within one file.
    const int m = mtCountMobileSpecies();
    if (!mtSourceSink && !mtInitializeSourceSink()) return false;
    if (!gd3DGrid.cells) {
        gnMessage(mkStop, "The source/sink mixing package needs a 3D grid.");
        return false;
    }
    // With a flow model present the stored maximum is replaced by a fresh count before writing, so
    // the value in the file follows the current sources. Streams enter the count only when
    // streamFlag is exactly 1. Without a flow model the stored value is kept.
    if (modflowPresent) mtSourceSink->mxss = mtCountFlowSourceSinks(mtSourceSink->streamFlag == 1);
    return mtiWritePackageFile(path, "mtExportSourceSink",
                               [&](std::FILE* f) { return writeSourceSink(f, *mtSourceSink, m); });
}

// ---- Reading --------------------------------------------------------------------------------

namespace {

class SourceSinkReader {
public:
    // n_ is the species count raised to at least 1, so values_[0] exists for CSS even when no
    // species is mobile. m_ keeps the true count and decides how many arrays and list values are
    // read from the file.
    SourceSinkReader(MfPackageLines& in, int m) : in_(in), m_(m), n_(m > 0 ? m : 1), values_(static_cast<std::size_t>(n_)) {}
    bool run();

private:
    bool flags();
    bool areal(StressPeriod* period, bool recharge);
    bool points(StressPeriod* period);
    bool pointLine(StressPeriod* period);

    MfPackageLines& in_;
    int m_, n_;
    std::vector<double> values_;
    // The line being taken apart. The fixed-field calls remove what they read from its front, so a
    // sequence of calls walks along the columns and their order is the order in the file.
    std::string text_;
    // Remembers a yes to the old-file question, so it is asked once per import and not for each
    // point line.
    bool oldFile_ = false;
    int ni_ = 0, nj_ = 0, nk_ = 0;
};

bool SourceSinkReader::flags() {
    SourceSinkMixingPackage& p = *mtSourceSink;
    if (!in_.next(&text_)) return in_.failEnd("Cannot read line containing fwel, fdrn, frch, fevt, friv, fghb.");
    struct Flag {
        BYTE* value;
        const char* error;
    } flags[6] = {{&p.fwel, "Failed reading fwel."}, {&p.fdrn, "Failed reading fdrn."},
                  {&p.frch, "Failed reading frch."}, {&p.fevt, "Failed reading fevt."},
                  {&p.friv, "Failed reading friv."}, {&p.fghb, "Failed reading fghb."}};
    for (Flag& f : flags) {
        std::string token;
        // A field counts as set when it holds a capital T anywhere in its two columns; other text,
        // such as " F", clears the flag.
        if (!mfGetFixedFieldString(text_, 2, &token)) return in_.failLine(f.error);
        *f.value = token.find('T') != std::string::npos ? 1 : 0;
    }
    if (!in_.next(&text_)) return in_.failEnd("Cannot read line containing mxss.");
    if (!mfGetFixedFieldInt(text_, 10, &p.mxss)) return in_.failLine("Failed reading mxss.");
    return true;
}

// The period's recharge (or ET) arrays start as zeros; with the flag set
// the file gives the use-previous code and, unless it is negative, an array
// per mobile species.
bool SourceSinkReader::areal(StressPeriod* period, bool recharge) {
    std::vector<ArrayControl>& arrays = recharge ? period->crchArrays : period->cevtArrays;
    // The arrays are set up before the flag is looked at, so a period has n_ zero-filled arrays
    // even when the package carries no recharge or ET, or reuses the previous period's.
    if (!mtInitializeArrayControl(&arrays, n_, kRealArray)) return false;
    for (ArrayControl& a : arrays) {
        a.values = mfNewLayerMatrix(0.0);
        if (!a.values) {
            gnOutOfMemory("mtImportSourceSink");
            return false;
        }
    }
    const bool used = recharge ? mtSourceSink->frch : mtSourceSink->fevt;
    if (!used) return true;
    std::int32_t code = 0;
    if (!in_.next(&text_)) return in_.failEnd(recharge ? "Cannot read line containing incrch." : "Cannot read line containing incevt.");
    if (!mfGetFixedFieldInt(text_, 10, &code)) return in_.failLine(recharge ? "Failed reading incrch." : "Failed reading incevt.");
    BYTE& usePrevious = recharge ? period->incrch : period->incevt;
    // Only the sign matters: -1 means reuse and leaves the arrays at zero, while 0 or 1 makes the
    // loop below read m_ arrays.
    usePrevious = code < 0 ? 1 : 0;
    if (code < 0) return true;
    for (int s = 0; s < m_; ++s)
        if (!mtiRead2DRealArray(in_.path(), in_.file(), &arrays[static_cast<std::size_t>(s)], -1, -1, -1, in_.counter(),
                                mtuSourceSink))
            return false;
    return true;
}

bool SourceSinkReader::pointLine(StressPeriod* period) {
    if (!in_.next(&text_)) return in_.failEnd("Cannot read line containing kss, iss, jss, css, itype.");
    std::int32_t kss = 0, iss = 0, jss = 0, itype = 0;
    // The three indices are checked against the grid's dimensions from 1 upward before they reach
    // mtSetPointSourceSinkCell. In a grid of 4 layers, kss = 0 or 5 ends the import.
    if (!mfGetFixedFieldInt(text_, 10, &kss) || kss < 1 || kss > nk_) return in_.failLine("Failed reading kss.");
    if (!mfGetFixedFieldInt(text_, 10, &iss) || iss < 1 || iss > ni_) return in_.failLine("Failed reading iss.");
    if (!mfGetFixedFieldInt(text_, 10, &jss) || jss < 1 || jss > nj_) return in_.failLine("Failed reading jss.");
    if (!mfGetFixedFieldDouble(text_, 10, &values_[0])) return in_.failLine("Failed reading css.");
    if (!mfGetFixedFieldInt(text_, 10, &itype)) return in_.failLine("Failed reading itype.");
    // What is left of the line after the five fixed fields is the species list in free format. The
    // cursor points into text_, so text_ must not change while the loop runs.
    const char* cursor = text_.c_str();
    for (int s = 0; s < m_; ++s) {
        double value = 0.0;
        if (daGetDoubleToken(cursor, &value)) {
            // A listed value replaces the CSS stored in the first slot. With two species, CSS 5
            // and the list 6 7, the point gets 6 and 7.
            values_[static_cast<std::size_t>(s)] = value;
            continue;
        }
        // With one species the transport model reads no more after ITYPE:
        // CSS is its concentration.
        if (s == 0 && m_ <= 1) break;
        // A file of the single-species program ends the line after ITYPE:
        // its CSS is the concentration.
        if (s == 0 && !oldFile_) {
            unsigned char answer = 0;
            gnInquiry(mkInquiry, "Reading an old MT3D Source Sink file?", &answer);
            oldFile_ = answer != 0;
        }
        // A list that starts but breaks off is an error even in an old file: with three species
        // and two values, s = 2 arrives here. Only a list that is missing altogether may fall back
        // on CSS.
        if (s != 0 || !oldFile_) return in_.failLine("Failed reading css.");
        break;
    }
    int type = kPointConstantHead;
    switch (itype) {
        case 1: type = kPointConstantHead; break;
        case 2: type = kPointWell; break;
        // A drain line has been read and checked in full by now, so it still counts towards nss;
        // it just stores nothing.
        case 3: return true;  // drains carry no concentration of their own here
        case 4: type = kPointRiver; break;
        case 5: type = kPointGeneralHead; break;
        case -1: type = kPointConstantConcentration; break;
        default: {
            char message[128];
            std::snprintf(message, sizeof message, "Unknown ITYPE of value %d found on line %d", itype, in_.count());
            gnMessage(mkWarning, message);
            // An unknown code does not stop the import: after the warning the point is kept as a
            // constant head.
            type = kPointConstantHead;
        }
    }
    const double* row = values_.data();
    // The arguments go in as i, j, k, although the file gives k first.
    if (!mtSetPointSourceSinkCell(period, iss, jss, kss, n_, &row, type)) {
        gnOutOfMemory("mtImportSourceSink");
        return false;
    }
    return true;
}

bool SourceSinkReader::points(StressPeriod* period) {
    std::int32_t nss = 0;
    if (!in_.next(&text_)) return in_.failEnd("Cannot read line containing nss.");
    if (!mfGetFixedFieldInt(text_, 10, &nss)) return in_.failLine("Failed reading nss.");
    if (nss < 0) {
        // The previous period's points again: their concentrations are
        // copied (every period holds the same point cells).
        StressPeriod* before = period->prev;
        // A negative count in the first period has nothing to refer to, so it is an error and not
        // an empty list.
        if (!before) return in_.failLine("Failed reading nss: the first stress period has no previous one to reuse.");
        // The two lists are walked in step and matched by position, not by cell. This relies on
        // both periods holding their points in the same order.
        for (PointSourceSinkCell *e = period->transportPoints, *f = before->transportPoints; e && f;
             e = e->next, f = f->next)
            if (e->concentrations && f->concentrations)
                for (int s = 0; s < (n_ > 0 ? n_ : 1); ++s) e->concentrations[s] = f->concentrations[s];
        period->transportPointsUsePrevious = 1;
        return true;
    }
    for (std::int32_t n = 0; n < nss; ++n)
        if (!pointLine(period)) return false;
    return true;
}

bool SourceSinkReader::run() {
    // The dimensions must be fetched before the first point line, as pointLine() checks its
    // indices against them.
    gdGet3DGridDimensions(&ni_, &nj_, &nk_);
    std::string shortName = in_.path();
    daExtractFileName(shortName);
    char title[600];
    std::snprintf(title, sizeof title, "Reading MT3D Source/Sink File (%s)", shortName.c_str());
    MfFileProgress progress(in_.file(), title);
    if (!flags() || !progress.update()) return false;
    for (StressPeriod* period = mfStressPeriods; period; period = period->next) {
        // The order of the three calls is the order of the file; recharge comes before ET even
        // when a flag makes areal() read nothing.
        if (!areal(period, true) || !areal(period, false) || !points(period)) return false;
        if (!progress.update()) return false;
    }
    return progress.finish();
}

}  // namespace

bool mtImportSourceSink(const char* path) {
    if (!path) return false;
    const int m = mtCountMobileSpecies();
    bool ok = false;
    try {
        MfPackageLines in(path, "mtImportSourceSink");
        if (!in.open()) {
            gnMessage(mkStop, (std::string("Error opening file: ") + path).c_str());
            return false;
        }
        if (!gd3DGrid.cells) {
            gnMessage(mkStop, "The source/sink mixing package needs a 3D grid.");
            return false;
        }
        // A package that already exists, as when the super file reader has just initialized it, is
        // filled in place; otherwise a new one is made.
        if (!mtSourceSink && !mtInitializeSourceSink()) return false;
        SourceSinkReader reader(in, m);
        ok = reader.run();
        if (ok) mtSourceSink->isDefault = 0;
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtImportSourceSink");
        ok = false;
    }
    // A partly read package is not kept. The returns above, before the reader starts, skip this
    // and leave an existing package as it was.
    if (!ok) mtFreeSourceSink();
    return ok;
}
