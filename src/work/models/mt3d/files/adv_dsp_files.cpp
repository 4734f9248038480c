/*
 * Writes and reads the fixed-column text of two transport packages, advection and dispersion,
 * working on the shared mtAdvection and mtDispersion objects. The exporters make a default package
 * when none exists. Advection text is built whole before it goes to the file writer, while the
 * dispersion arrays are written one after another, as many as the 3D grid has layers. Both
 * importers fill the shared object directly, so a failure part way is answered by freeing it and
 * making a default one. A dispersion file can be handled only while a 3D grid exists.
 */
#include "work/models/mt3d/files/adv_dsp_files.h"

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "data/grid/grid.h"
#include "work/models/modflow/files/package_lines.h"
#include "work/models/modflow/fortran/fixed_fields.h"
#include "work/models/mt3d/files/package_text.h"
#include "work/models/mt3d/files/transport_arrays.h"
#include "data/models/mt3d/mt3d_data.h"
#include "foundation/messages.h"

// ---- Advection ------------------------------------------------------------------------------

bool mtExportAdvection(const char* path) {
    if (!mtAdvection && !mtInitializeAdvection()) return false;
    const AdvectionPackage& a = *mtAdvection;
    std::string out;
    mtiAppendInt10(out, a.mixelm);
    double percel = a.percel;
    // The limit is applied to the local copy alone, so the package keeps its own PERCEL: 1.5 in
    // memory goes out as 1.0 and is still 1.5 afterwards.
    if (a.mixelm == 0 && percel > 1.0) {
        gnMessage(mkWarning,
                  "The upstream finite difference method for solving advection, requires PERCEL to not exceed 1.  "
                  "PERCEL exported as 1.0.");
        percel = 1.0;
    }
    mtiAppendReal10(out, percel);
    mtiAppendInt10(out, a.mxpart);
    mtiAppendInt10(out, a.nadvfd);
    out += '\n';
    // The scheme decides which records follow, and readAdvection tests the same conditions in the
    // same order. Scheme 3 writes five lines, scheme 2 three, and schemes 0 and -1 only the first.
    if (a.mixelm > 0) {
        // The file counts tracking options from 1 and memory from 0, so 0 becomes 1 and 1 becomes
        // 2; any other value is written as 3.
        mtiAppendInt10(out, a.trackingOption == 0 ? 1 : a.trackingOption == 1 ? 2 : 3);
        mtiAppendReal10(out, a.wd);
        out += '\n';
    }
    if (a.mixelm == 1 || a.mixelm == 3) {
        mtiAppendReal10(out, a.dceps);
        mtiAppendInt10(out, a.initialPlacement ? a.nplane : 0);
        for (int v : {a.npl, a.nph, a.npmin, a.npmax}) mtiAppendInt10(out, v);
        mtiAppendReal10(out, a.srmult);
        out += '\n';
    }
    if (a.mixelm == 2 || a.mixelm == 3) {
        // INTERP has no field in the package: 1 goes out whatever was read, and the reader parses
        // the value and drops it.
        mtiAppendInt10(out, 1);
        mtiAppendInt10(out, a.sinkPlacement ? a.nlsink : 0);
        mtiAppendInt10(out, a.npsink);
        out += '\n';
    }
    if (a.mixelm == 3) {
        mtiAppendReal10(out, a.dchmoc);
        out += '\n';
    }
    return mtiWritePackageFile(path, "mtExportAdvection", [&](std::FILE* f) { return mtiPut(f, out); });
}

namespace {

// Reads the records into `a`; false after the read error.
bool readAdvection(MfPackageLines& in, AdvectionPackage& a) {
    std::string text;
    std::int32_t v = 0;
    if (!in.next(&text)) return in.failEnd("Cannot read line containing mixelm, percel, mxpart.");
    if (!mfGetFixedFieldInt(text, 10, &v) || v < -1 || v > 3) return in.failLine("Failed reading mixelm.");
    a.mixelm = v;
    if (!mfGetFixedFieldDouble(text, 10, &a.percel)) return in.failLine("Failed reading percel.");
    // The record holds four fields whatever the scheme; a short line gives
    // blanks, read as zeros. Files of the earlier form end after MXPART,
    // often with a remark where NADVFD would be: the transport model then
    // reads the three fields alone, NADVFD 0.
    if (!mfGetFixedFieldInt(text, 10, &a.mxpart)) return in.failLine("Failed reading mxpart.");
    if (!mfGetFixedFieldInt(text, 10, &a.nadvfd)) a.nadvfd = 0;
    if (a.mixelm > 0) {
        if (!in.next(&text)) return in.failEnd("Cannot read line containing itrack, wd.");
        if (!mfGetFixedFieldInt(text, 10, &v)) return in.failLine("Failed reading itrack.");
        a.trackingOption = v - 1;
        if (!mfGetFixedFieldDouble(text, 10, &a.wd)) return in.failLine("Failed reading wd.");
    }
    // A plane count of 0 means random placement; the count set before stays
    // for a later switch back to the fixed pattern.
    auto placement = [](std::int32_t planes, std::int32_t* flag, std::int32_t* count) {
        *flag = planes != 0 ? 1 : 0;
        if (planes != 0) *count = planes;
    };
    if (a.mixelm == 1 || a.mixelm == 3) {
        if (!in.next(&text)) return in.failEnd("Cannot read line containing dceps, nplane, npl, nph, npmin, npmax, srmult.");
        if (!mfGetFixedFieldDouble(text, 10, &a.dceps)) return in.failLine("Failed reading dceps.");
        if (!mfGetFixedFieldInt(text, 10, &v)) return in.failLine("Failed reading nplane.");
        placement(v, &a.initialPlacement, &a.nplane);
        if (!mfGetFixedFieldInt(text, 10, &a.npl)) return in.failLine("Failed reading npl.");
        if (!mfGetFixedFieldInt(text, 10, &a.nph)) return in.failLine("Failed reading nph.");
        if (!mfGetFixedFieldInt(text, 10, &a.npmin)) return in.failLine("Failed reading npmin.");
        if (!mfGetFixedFieldInt(text, 10, &a.npmax)) return in.failLine("Failed reading npmax.");
        // Files of the earlier form leave SRMULT out or put a remark in
        // its place; the transport model then takes 1, as for a value
        // that is not positive.
        if (!mfGetFixedFieldDouble(text, 10, &a.srmult) || !(a.srmult > 0.0)) a.srmult = 1.0;
    }
    if (a.mixelm == 2 || a.mixelm == 3) {
        if (!in.next(&text)) return in.failEnd("Cannot read line containing interp, nlsink, npsink.");
        if (!mfGetFixedFieldInt(text, 10, &v)) return in.failLine("Failed reading interp.");
        if (!mfGetFixedFieldInt(text, 10, &v)) return in.failLine("Failed reading nlsink.");
        placement(v, &a.sinkPlacement, &a.nlsink);
        if (!mfGetFixedFieldInt(text, 10, &a.npsink)) return in.failLine("Failed reading npsink.");
    }
    if (a.mixelm == 3) {
        if (!in.next(&text)) return in.failEnd("Cannot read line containing dchmoc.");
        if (!mfGetFixedFieldDouble(text, 10, &a.dchmoc)) return in.failLine("Failed reading dchmoc.");
    }
    return true;
}

}  // namespace

bool mtImportAdvection(const char* path) {
    if (!path) return false;
    bool ok = false;
    try {
        MfPackageLines in(path, "mtImportAdvection");
        // A file that cannot be opened leaves the present package as it was; a failure after this
        // point resets it to a default one.
        if (!in.open()) {
            gnMessage(mkStop, (std::string("Error opening file: ") + path).c_str());
            return false;
        }
        if (!mtAdvection && !mtInitializeAdvection()) return false;
        ok = readAdvection(in, *mtAdvection);
        if (ok) mtAdvection->isDefault = 0;
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtImportAdvection");
        ok = false;
    }
    // Read failures and exhausted memory both end here, because members may already have been
    // overwritten up to the point of failure.
    if (!ok) {
        mtFreeAdvection();
        mtInitializeAdvection();
    }
    return ok;
}

// ---- Dispersion -----------------------------------------------------------------------------

namespace {

// Gives 0 when the grid has no cells, which the callers' test for less than 1 turns into the
// noGrid report.
int layerCount() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    return gd3DGrid.cells ? nk : 0;
}

// The package with one layer record per grid layer; false after a report.
bool dispersionForGrid(int nk) {
    if (!mtDispersion && !mtInitializeDispersion()) return false;
    // Records left from a grid with another layer count are remade, since the callers index layers
    // from 0 to nk - 1 without a further check.
    if (mtDispersion->layers.size() != static_cast<std::size_t>(nk))
        return mtInitializeDispersionLayer(&mtDispersion->layers, nk);
    return true;
}

bool noGrid() {
    gnMessage(mkStop, "The dispersion package needs a 3D grid.");
    return false;
}

}  // namespace

bool mtExportDispersion(const char* path) {
    const int nk = layerCount();
    if (nk < 1) return noGrid();
    if (!dispersionForGrid(nk)) return false;
    std::vector<DispersionLayer>& layers = mtDispersion->layers;
    // The arrays follow in a fixed order: with three layers, three dispersivity arrays come first,
    // then one list of three values each for trpt, trpv and dmcoef. mtImportDispersion reads them
    // back in this order.
    return mtiWritePackageFile(path, "mtExportDispersion", [&](std::FILE* f) {
        for (int k = 1; k <= nk; ++k)
            if (!mtiWrite2DRealArray(f, &layers[static_cast<std::size_t>(k - 1)].al, mtvDispersivity, k, -1)) return false;
        // The constants sit in separate layer records, while the array writer takes one contiguous
        // run, so each is gathered here before it is written.
        std::vector<double> values(static_cast<std::size_t>(nk));
        for (double DispersionLayer::*field : {&DispersionLayer::trpt, &DispersionLayer::trpv, &DispersionLayer::dmcoef}) {
            for (int k = 0; k < nk; ++k) values[static_cast<std::size_t>(k)] = layers[static_cast<std::size_t>(k)].*field;
            if (!mtiWrite1DRealArray(f, values.data(), nk)) return false;
        }
        return true;
    });
}

bool mtImportDispersion(const char* path) {
    if (!path) return false;
    const int nk = layerCount();
    // The grid must exist before the import, because the number of arrays and the length of the
    // lists come from it and not from the file.
    if (nk < 1) return noGrid();
    bool ok = false;
    try {
        MfPackageLines in(path, "mtImportDispersion");
        if (!in.open()) {
            gnMessage(mkStop, (std::string("Error opening file: ") + path).c_str());
            return false;
        }
        if (!dispersionForGrid(nk)) return false;
        std::vector<DispersionLayer>& layers = mtDispersion->layers;
        ok = true;
        // The first failed array ends this loop, and the same flag keeps the constants from being
        // read from the wrong place in the file.
        for (int k = 1; k <= nk && ok; ++k)
            ok = mtiRead2DRealArray(path, in.file(), &layers[static_cast<std::size_t>(k - 1)].al, mtvDispersivity, k, -1,
                                    in.counter(), mtuDispersion) != 0;
        std::vector<double> values(static_cast<std::size_t>(nk), 0.0);
        for (double DispersionLayer::*field : {&DispersionLayer::trpt, &DispersionLayer::trpv, &DispersionLayer::dmcoef}) {
            if (!ok) break;
            ok = mtiRead1DRealArray(path, in.file(), values.data(), nk, in.counter(), mtuDispersion) != 0;
            if (ok)
                for (int k = 0; k < nk; ++k) layers[static_cast<std::size_t>(k)].*field = values[static_cast<std::size_t>(k)];
        }
        if (ok) mtDispersion->isDefault = 0;
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtImportDispersion");
        ok = false;
    }
    // Dispersivities read before the failure are already in the live layers, so the whole package
    // is replaced.
    if (!ok) {
        mtFreeDispersion();
        mtInitializeDispersion();
    }
    return ok;
}
