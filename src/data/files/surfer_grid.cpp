// The Surfer ASCII grid: a header of node counts and ranges after a "DSAA"
// line, then the node values row by row from the lowest y.
#include "data/files/surfer_grid.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "data/datasets/values.h"
#include "data/datasets/dataset.h"
#include "data/files/card_file.h"
#include "data/files/object_deleters.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

constexpr const char* kOwner = "daiImportSurferAsciiGridFile";

struct SurferGrid {
    int nCol = 0, nRow = 0;
    double xlo = 0, xhi = 0, ylo = 0, yhi = 0, zlo = 0, zhi = 0;
    std::vector<float> values;
};

void warn(const char* text) { gnMessage(mkWarning, text); }

// Reads the whole file; false after the message (or silently when the user
// pressed Escape).
bool readSurferFile(std::FILE* file, const std::string& name, SurferGrid* g) {
    const long size = daGetFileSize(file);
    const bool progress = size > 30000;
    const std::string title = gnFormatText("Reading Surfer file \"%s\".", name.c_str());
    if (progress) gnProgress(0.0, title.c_str(), 0);
    struct EndBar {
        bool shown;
        const std::string& title;
        ~EndBar() {
            if (shown) gnProgress(1.0, title.c_str(), 2);
        }
    } endBar{progress, title};

    DaLine line(kOwner);
    int lineNo = 0;
    const auto next = [&] {
        if (!daReadLine(line, file)) return false;
        ++lineNo;
        return true;
    };
    // What the header's own messages do not cover: a number that is there
    // but unusable, named by file and line.
    const auto refuse = [&](const std::string& what) {
        warn(gnFormatText("%s, line %d: %s  Import aborted.", name.c_str(), lineNo, what.c_str()).c_str());
        return false;
    };
    bool found = false;
    while (!found && next()) found = std::strstr(line.text(), "DSAA") != nullptr;
    if (!found) {
        warn("Premature end of file encountered.  Import aborted.");
        return false;
    }
    DaNumberFault fault;
    // Reads the next line and takes two numbers from it; false after the
    // message. A field that is missing or no number at all is the
    // header's own message; a number that is there but unusable (cut
    // short, beyond its type, not finite) is refused naming the field.
    const auto pair = [&](auto* a, auto* b, const char* aName, const char* bName, const char* message) {
        const auto take = [&](auto* out) {
            if constexpr (std::is_same_v<decltype(out), int*>)
                return daTakeCheckedInt(line, out, &fault);
            else
                return daTakeCheckedDouble(line, out, &fault);
        };
        fault = DaNumberFault{};
        const char* failed = nullptr;
        if (!next()) {
            if (!line.outOfMemory) warn(message);
            return false;
        }
        if (!take(a)) failed = aName;
        else if (!take(b)) failed = bName;
        if (!failed) return true;
        if (fault.status == daNumberMissing || fault.status == daNumberNotNumber)
            warn(message);
        else
            refuse(daNumberFaultText(fault, failed));
        return false;
    };
    if (!pair(&g->nCol, &g->nRow, "nCol", "nRow", "Error reading nCol and nRow info.  Import aborted.")) return false;
    // A grid needs two nodes along each axis; the spacing divides by one less.
    // The counts are bounded by what the file can hold before anything is
    // allocated.
    const long long count = static_cast<long long>(g->nCol) * g->nRow;
    if (g->nCol < 2 || g->nRow < 2 || count > size) {
        warn("Error reading nCol and nRow info.  Import aborted.");
        return false;
    }
    // The grid spans xmin to xmax and ymin to ymax, each of some width; the
    // values' range may be one value, but not upside down.
    if (!pair(&g->xlo, &g->xhi, "xmin", "xmax", "Error reading xmin and xmax info.  Import aborted.")) return false;
    if (!(g->xhi > g->xlo)) return refuse(gnFormatText("xmax %.17g is not above xmin %.17g.", g->xhi, g->xlo));
    if (!pair(&g->ylo, &g->yhi, "ymin", "ymax", "Error reading ymin and ymax info.  Import aborted.")) return false;
    if (!(g->yhi > g->ylo)) return refuse(gnFormatText("ymax %.17g is not above ymin %.17g.", g->yhi, g->ylo));
    if (!pair(&g->zlo, &g->zhi, "zmin", "zmax", "Error reading zmin and zmax info.  Import aborted.")) return false;
    if (g->zhi < g->zlo) return refuse(gnFormatText("zmax %.17g is below zmin %.17g.", g->zhi, g->zlo));
    g->values.assign(static_cast<std::size_t>(count), 0.0f);
    long long read = 0;
    bool more = next();
    while (more && read < count) {
        float v = 0.0f;
        if (daTakeCheckedFloat(line, &v, &fault)) {
            g->values[static_cast<std::size_t>(read++)] = v;
            continue;
        }
        // A word that is no value would put every later value on the wrong
        // node.
        if (fault.status != daNumberMissing)
            return refuse(daNumberFaultText(fault, gnFormatText("the value of node %lld", read + 1)));
        more = next();
        if (more && progress) {
            double fraction = 0.0;
            daGetFileFraction(file, size, &fraction);
            if (!gnProgress(fraction, title.c_str(), 1)) {
                endBar.shown = false;
                return false;
            }
        }
    }
    if (line.outOfMemory) return false;
    if (read < count) {
        warn("Premature end of file.  Import aborted.");
        return false;
    }
    return true;
}

}  // namespace

void daiImportSurferAsciiGridFile(const char* path) {
    if (gd2DGrid.cells) {
        unsigned char ok = 0;
        gnInquiry(mkInquiry, "Only one 2D grid can be displayed.  Delete existing grid?", &ok);
        if (!ok) return;
    }
    DaFile file(path ? std::fopen(path, "r") : nullptr);
    if (!file) {
        tkBeep();
        gnMessage(mkStop, "The file could not be opened for reading.");
        return;
    }
    std::string name = path;
    daExtractFileName(name);
    SurferGrid s;
    // The old grid stays until the new file was read whole and found sound.
    if (!readSurferFile(file.get(), name, &s)) return;
    file.reset();
    const std::size_t cells = static_cast<std::size_t>(s.nCol - 1) * static_cast<std::size_t>(s.nRow - 1);
    if (!fdiReserveGridRecords(false, cells, static_cast<std::size_t>(s.nCol) * static_cast<std::size_t>(s.nRow)))
        return;

    daDelete2DGrid();
    GridHeader& g = gd2DGrid;
    g.type = 0;
    g.codeI = 2;
    g.codeJ = 1;
    GridCreationParams p{};
    p.originX = s.xlo;
    p.originY = s.ylo;
    p.originZ = s.zlo;
    p.lengthX = s.xhi - s.xlo;
    p.lengthY = s.yhi - s.ylo;
    p.biasX = p.biasY = p.biasZ = 1.0;
    p.numCellsX = s.nCol - 1;
    p.numCellsY = s.nRow - 1;
    std::free(g.coordX);
    std::free(g.coordY);
    g.coordX = static_cast<double*>(std::malloc(sizeof(double) * static_cast<std::size_t>(s.nCol)));
    g.coordY = static_cast<double*>(std::malloc(sizeof(double) * static_cast<std::size_t>(s.nRow)));
    if (!g.coordX || !g.coordY) {
        gnOutOfMemory(kOwner);
        std::free(g.coordX);
        std::free(g.coordY);
        g.coordX = g.coordY = nullptr;
        return;
    }
    for (int c = 0; c < s.nCol; ++c) g.coordX[c] = c * (s.xhi - s.xlo) / (s.nCol - 1);
    for (int r = 0; r < s.nRow; ++r) g.coordY[r] = r * (s.yhi - s.ylo) / (s.nRow - 1);
    g.defaultThirdCoordinate = s.zlo;
    if (!fdBuildGrid(&p, 1, nullptr, nullptr, nullptr, true)) return;

    DataSet* z = fnNewFunction(&g.scalarDataSets);
    if (!z) return;
    z->name.assign(1, 'Z');
    const int n = s.nCol * s.nRow;
    std::FILE* f = fnInitializeBinaryFile(3000, dok2DGrid, z->fileName.c_str());
    DataSetTimeStep* step = f ? fniNewFunctionTimeStep(z) : nullptr;
    if (!f || !step || !fnWriteScalarInfoToBinaryFile(n, n, 0, "Z", f)) {
        if (f) std::fclose(f);
        fnDeleteFunction(&g.scalarDataSets, &z);
        return;
    }
    step->time = 0.0;
    step->fileOffset = fnWriteScalarTimeStepToBinaryFile(n, n, nullptr, s.values.data(), 0.0, f);
    const bool written = std::fclose(f) == 0 && step->fileOffset != 0;
    if (!written) {
        fnDeleteFunction(&g.scalarDataSets, &z);
        return;
    }
    // The range is the header's, as the file states it.
    step->min = z->min = s.zlo;
    step->max = z->max = s.zhi;
    z->activeTimeStep = step;
    g.scalarDataSets.active = z;
    g.scalarDataSets.mapped = z;
    fnRefreshActiveFunction(false, 7);
    noMapFunctionToGridElevations(z);
}
