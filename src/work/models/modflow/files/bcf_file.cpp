#include "work/models/modflow/files/bcf_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/datasets/inactive_values.h"
#include "data/files/card_file.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/models/modflow/cell_data.h"
#include "work/models/modflow/files/file_progress.h"
#include "work/models/modflow/files/grid_lines.h"
#include "work/models/modflow/files/package_lines.h"
#include "work/models/modflow/fortran/array_readers.h"
#include "work/models/modflow/fortran/array_writers.h"
#include "work/models/modflow/fortran/fixed_fields.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "foundation/messages.h"

namespace {

std::int32_t slotValue(std::int32_t MfIunitSlots::*key) {
    const std::int32_t n = mfIunitSlots.*key;
    return mfBasic && n >= 0 && n < 25 ? mfBasic->iunit[n] : 0;
}

// The form in use (1, 2 or 3) and the unit of values that follow in the file.
struct Variant {
    int form;
    int unit;
};

Variant variant() {
    if (const int u = slotValue(&MfIunitSlots::bcf1)) return {1, u};
    if (const int u = slotValue(&MfIunitSlots::bcf2)) return {2, u};
    return {3, slotValue(&MfIunitSlots::bcf3)};
}



// The world axis's extent of a cell along index direction d (0 i, 1 j).
double cellWidth(int d, int n) {
    double s[3] = {0.0, 0.0, 0.0};
    if (d == 0)
        gdGet3DGridCellSize(n, 1, 1, &s[0], &s[1], &s[2]);
    else
        gdGet3DGridCellSize(1, n, 1, &s[0], &s[1], &s[2]);
    const int axis = std::abs(d == 0 ? gd3DGrid.codeI : gd3DGrid.codeJ);
    return axis >= 1 && axis <= 3 ? s[axis - 1] : 0.0;
}

// The lines of the world axis a direction runs along.
int lineCount(int code) {
    switch (std::abs(code)) {
        case 1: return gd3DGrid.coordX ? gd3DGrid.countX : 0;
        case 2: return gd3DGrid.coordY ? gd3DGrid.countY : 0;
        case 3: return gd3DGrid.coordZ ? gd3DGrid.countZ : 0;
        default: return 0;
    }
}

// A layer's 2D arrays in file order, with their variable codes.
struct LayerArray {
    ArrayControl* ac;
    int code;
};

std::vector<LayerArray> layerArrays(BCFLayer& l, int k, int nlay, bool steady, bool wetting) {
    std::vector<LayerArray> out;
    if (!steady) out.push_back({&l.sf1, 12});
    if (l.laycon == 0 || l.laycon == 2) {
        out.push_back({&l.tran, 13});
    } else {
        out.push_back({&l.hy, 14});
        out.push_back({&l.bot, 15});
    }
    if (k < nlay) out.push_back({&l.vcont, 16});
    if (!steady && (l.laycon == 2 || l.laycon == 3)) out.push_back({&l.sf2, 17});
    if (l.laycon == 2 || l.laycon == 3) out.push_back({&l.top, 18});
    if (wetting && (l.laycon == 1 || l.laycon == 3)) out.push_back({&l.wetdry, 19});
    return out;
}

}  // namespace

void mfiWrite1DFloatArray(std::FILE* file, const double* values, int count, int unit) {
    if (!file || !values || count < 1) return;
    if (mfIs1DArrayConstant(values, count)) {
        std::fprintf(file, "%10d", 0);
        mfiPutBlankReal(file, values[0]);
        std::fputc('\n', file);
        return;
    }
    const int perLine = std::min(count, 10);
    char format[32];
    std::snprintf(format, sizeof format, "(%dG15.6)", perLine);
    std::fprintf(file, "%10d", unit);
    mfiPutBlankReal(file, 1.0);
    std::fprintf(file, "%20s        -1\n", format);
    char field[64];
    for (int n = 0; n < count; ++n) {
        mfFormatFortranField(values[n], field, 15, 6);
        std::fputs(field, file);
        if ((n + 1) % perLine == 0 || n + 1 == count) std::fputc('\n', file);
    }
}

namespace {

// The layers and arrays of a read kept aside until the file has read to
// its end: a file that stops part way leaves the record, the cells and the
// grid's lines as they were.
struct StagedLayers {
    std::vector<BCFLayer> layers;
    StagedLayers() = default;
    StagedLayers(const StagedLayers&) = delete;
    StagedLayers& operator=(const StagedLayers&) = delete;
    ~StagedLayers() {
        for (BCFLayer& l : layers)
            for (ArrayControl* a : {&l.sf1, &l.tran, &l.hy, &l.bot, &l.vcont, &l.sf2, &l.top, &l.wetdry})
                mfFreeArrayValues(a);
    }
};

}  // namespace

int mfImportBCF(const char* path, BCFPackage* bcf, int fromSuperFile) {
    if (!path || !bcf) return 0;
    const Variant v = variant();
    MfPackageLines in(path, "mfImportBCF");
    if (!in.open()) {
        gnMessage(mkStop, (std::string("Error opening file: ") + path).c_str());
        return 0;
    }
    std::string shortName = path;
    daExtractFileName(shortName);
    int nrow = 0, ncol = 0, nlay = 0;
    gdGet3DGridDimensions(&nrow, &ncol, &nlay);
    // The spacings go into the grid's lines: they must all be there.
    if (!gd3DGrid.cells || nrow < 1 || ncol < 1 || nlay < 1 || lineCount(gd3DGrid.codeI) < nrow ||
        lineCount(gd3DGrid.codeJ) < ncol || lineCount(gd3DGrid.codeK) < nlay) {
        gnMessage(mkStop, ("Error reading " + shortName +
                           ". The BCF package needs the 3D grid of the basic package file: read that first.")
                              .c_str());
        return 0;
    }
    char title[512];
    std::snprintf(title, sizeof title, "Reading MODFLOW BCF File (%s)", shortName.c_str());
    MfFileProgress progress(in.file(), title);

    // Everything read goes into `read` and the staged layers first.
    BCFPackage read;
    std::string text;
    if (!in.next(&text)) return in.failEnd("Cannot read line containing iss, ibcfcb.");
    std::int32_t iss = 0, ibcfcb = 0;
    if (!mfGetFixedFieldInt(text, 10, &iss)) return in.failLine("Failed reading iss.");
    if (!mfGetFixedFieldInt(text, 10, &ibcfcb)) return in.failLine("Failed reading ibcfcb.");
    read.iss = iss;
    read.cbcOption = ibcfcb > 0 ? 0 : ibcfcb < 0 ? 1 : 2;
    read.cbcUnit = ibcfcb > 0 ? ibcfcb : ibcfcb < 0 ? -ibcfcb : 40;
    read.hdry = bcf->hdry;
    read.iwdflg = bcf->iwdflg;
    read.wetfct = bcf->wetfct;
    read.iwetit = bcf->iwetit;
    read.ihdwet = bcf->ihdwet;
    if (v.form != 1) {
        // Missing or unreadable wetting fields read as 0.
        float hdry = 0.0f;
        std::int32_t iwdflg = 0, iwetit = 0, ihdwet = 0;
        double wetfct = 0.0;
        if (!mfGetFixedFieldFloat(text, 10, &hdry)) hdry = 0.0f, text.clear();
        if (!mfGetFixedFieldInt(text, 10, &iwdflg)) iwdflg = 0, text.clear();
        if (!mfGetFixedFieldDouble(text, 10, &wetfct)) wetfct = 0.0, text.clear();
        if (!mfGetFixedFieldInt(text, 10, &iwetit)) iwetit = 0, text.clear();
        if (!mfGetFixedFieldInt(text, 10, &ihdwet)) ihdwet = 0;
        read.hdry = hdry;
        read.iwdflg = static_cast<BYTE>(iwdflg);
        read.wetfct = wetfct;
        read.iwetit = iwetit;
        read.ihdwet = ihdwet;
    }
    if (!progress.update()) return 0;

    StagedLayers staged;
    if (!mfInitializeBCFLayer(&staged.layers, nlay)) return 0;
    for (int k = 0; k < nlay; ++k) {
        if (k % 40 == 0 && !in.next(&text)) return in.failEnd("Failed reading laycon array.");
        std::int32_t code = 0;
        if (!mfGetFixedFieldInt(text, 2, &code)) return in.failLine("Failed reading laycon value.");
        BCFLayer& l = staged.layers[static_cast<std::size_t>(k)];
        // Below 0, or a layer type of 4 or more after the averaging code.
        if (code < 0 || code % 10 >= 4) {
            gnMessage(mkStop, gnFormatText("Invalid value of laycon encountered (%d). BCF import aborted.",
                                           code < 0 ? code : code % 10)
                                  .c_str());
            return 0;
        }
        l.layavg = code / 10;
        l.laycon = code % 10;
    }
    if (!progress.update()) return 0;

    std::vector<double> trpy(static_cast<std::size_t>(nlay), 0.0);
    if (!mfRead1DFloatArray(path, in.file(), trpy.data(), nlay, in.counter(), v.unit, mfUnitFiles,
                            mfFindOrOpenUnitFile))
        return 0;
    for (int k = 0; k < nlay; ++k) staged.layers[static_cast<std::size_t>(k)].trpy = trpy[static_cast<std::size_t>(k)];

    std::vector<double> delr(static_cast<std::size_t>(ncol), 0.0), delc(static_cast<std::size_t>(nrow), 0.0);
    if (!mfRead1DFloatArray(path, in.file(), delr.data(), ncol, in.counter(), v.unit, mfUnitFiles,
                            mfFindOrOpenUnitFile))
        return 0;
    if (!progress.update()) return 0;
    if (!mfRead1DFloatArray(path, in.file(), delc.data(), nrow, in.counter(), v.unit, mfUnitFiles,
                            mfFindOrOpenUnitFile))
        return 0;
    if (!progress.update()) return 0;

    // Each layer array is read over a matrix of its cells' values, kept in
    // the staged record (a block or zone array changes only its parts).
    const bool steady = iss != 0;
    const bool wetting = v.form != 1 && read.iwdflg;
    std::vector<int> codes;
    for (int k = 1; k <= nlay; ++k) {
        for (const LayerArray& a : layerArrays(staged.layers[static_cast<std::size_t>(k - 1)], k, nlay, steady, wetting)) {
            if (!mfFillArrayFromCellData(a.ac, a.code, k, -1)) {
                gnOutOfMemory("mfImportBCF");
                return 0;
            }
            if (!mfRead2DFloatArray(path, in.file(), a.ac, a.code, k, -1, in.counter(), v.unit, mfUnitFiles,
                                    mfFindOrOpenUnitFile))
                return 0;
            if (std::find(codes.begin(), codes.end(), a.code) == codes.end()) codes.push_back(a.code);
        }
        if (!progress.check()) return 0;
    }
    if (!progress.finish()) return 0;

    // The whole file has read: it replaces the record, the cells' values
    // and the grid's lines.
    read.bcfFile = shortName;
    read.isDefault = bcf->isDefault;
    for (BCFLayer& l : bcf->layers)
        for (ArrayControl* a : {&l.sf1, &l.tran, &l.hy, &l.bot, &l.vcont, &l.sf2, &l.top, &l.wetdry})
            mfFreeArrayValues(a);
    read.layers.swap(staged.layers);
    *bcf = std::move(read);
    if (v.form != 1) mfiAddInactiveValue(bcf->hdry);
    for (int j = 1; j <= ncol; ++j) mfSetCellWidth(1, j, delr[static_cast<std::size_t>(j - 1)]);
    for (int i = 1; i <= nrow; ++i) mfSetCellWidth(0, i, delc[static_cast<std::size_t>(i - 1)]);
    mfFlipNegativeAxes(nrow, ncol);
    if (!fromSuperFile)
        for (int k = 1; k <= nlay; ++k) mfSetCellWidth(2, k, (delr[0] + delc[0]) / 2.0);
    // The cells take the values through the global record.
    for (int code : codes) mfiLayerValuesToCellData(code, -1);
    gd3DGridDisplayValid = 0;
    return 1;
}

int mfExportBCF(const char* path, BCFPackage* bcf) {
    if (!path || !bcf) return 0;
    const Variant v = variant();
    if (v.unit == 0) {
        gnMessage(mkStop, (std::string("Error writing file: ") + path +
                           ". The basic package names no unit for the BCF package.")
                              .c_str());
        return 0;
    }
    PlatformAtomicFile file;
    if (!mfiOpenPackageFile(file, path)) return 0;
    std::FILE* f = file.file();
    int nrow = 0, ncol = 0, nlay = 0;
    gdGet3DGridDimensions(&nrow, &ncol, &nlay);
    const int ibcfcb = bcf->cbcOption == 0 ? bcf->cbcUnit : bcf->cbcOption == 1 ? -bcf->cbcUnit : 0;
    std::fprintf(f, "%10d%10d", static_cast<int>(bcf->iss), ibcfcb);
    if (v.form != 1) {
        mfiPutBlankReal(f, bcf->hdry);
        std::fprintf(f, "%10d", static_cast<int>(bcf->iwdflg));
        mfiPutBlankReal(f, bcf->wetfct);
        std::fprintf(f, "%10d%10d", static_cast<int>(bcf->iwetit), static_cast<int>(bcf->ihdwet));
    }
    std::fputc('\n', f);

    // Layers the record lacks are written as new ones are made.
    std::vector<BCFLayer> spare;
    std::vector<BCFLayer>* layers = &bcf->layers;
    if (static_cast<int>(layers->size()) < nlay) {
        if (!mfInitializeBCFLayer(&spare, nlay)) return 0;
        for (std::size_t n = 0; n < layers->size(); ++n) spare[n] = (*layers)[n];
        layers = &spare;
    }
    for (int k = 0; k < nlay; ++k) {
        const BCFLayer& l = (*layers)[static_cast<std::size_t>(k)];
        std::fprintf(f, "%2d", static_cast<int>(v.form == 3 ? l.layavg * 10 + l.laycon : l.laycon));
        if ((k + 1) % 40 == 0 || k + 1 == nlay) std::fputc('\n', f);
    }
    std::vector<double> values;
    try {
        values.resize(static_cast<std::size_t>(std::max({nlay, nrow, ncol, 1})));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfExportBCF");
        return 0;
    }
    for (int k = 0; k < nlay; ++k) values[static_cast<std::size_t>(k)] = (*layers)[static_cast<std::size_t>(k)].trpy;
    mfiWrite1DFloatArray(f, values.data(), nlay, v.unit);
    for (int j = 1; j <= ncol; ++j) values[static_cast<std::size_t>(j - 1)] = cellWidth(1, j);
    mfiWrite1DFloatArray(f, values.data(), ncol, v.unit);
    for (int i = 1; i <= nrow; ++i) values[static_cast<std::size_t>(i - 1)] = cellWidth(0, i);
    mfiWrite1DFloatArray(f, values.data(), nrow, v.unit);

    const bool steady = bcf->iss != 0;
    const bool wetting = v.form != 1 && bcf->iwdflg;
    bool ok = true;
    for (int k = 1; k <= nlay && ok; ++k)
        for (const LayerArray& a : layerArrays((*layers)[static_cast<std::size_t>(k - 1)], k, nlay, steady, wetting))
            if (!(ok = mfWrite2DFloatArray(f, a.ac, a.code, k, v.unit))) break;
    return mfiFinishPackageFile(file, path, ok) ? 1 : 0;
}
