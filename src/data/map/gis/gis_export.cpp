// Point generate files and ASCII grids written for GIS programs.
#include "data/map/gis/gis_export.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/files/card_file.h"
#include "data/grid/grid.h"
#include "data/interp/scatter/scatter.h"
#include "platform/system/atomic_file.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "foundation/questions.h"

namespace {

// The index along the grid's i or j direction of the cell at x index xi and
// y index yi (both from 1 at the low side).
int indexAlong(const GridHeader& g, int code, int xi, int yi) {
    // Codes 1 and -1 run along x, the others along y; the sign gives the direction.
    const bool alongX = code == 1 || code == -1;
    const int index = alongX ? xi : yi;
    const int count = alongX ? g.countX : g.countY;
    // A negative code counts from the high side: with countY 5 and code -2, yi 5 gives index 1 and
    // yi 1 gives index 5.
    return code > 0 ? index : count + 1 - index;
}

// An absolute difference in the grid's coordinate units, not a share of the cell size.
constexpr double kSizeTolerance = 0.001;

}  // namespace

bool giiCreateFile(PlatformAtomicFile& out, const char* path) {
    return gnBeginSave(out, path ? path : "");
}

bool giExportPoints(const char* path, int delimiter) {
    // Tested before the file is begun, so an export with no sets leaves a file at path alone.
    if (!sc2DScatterSets.first) {
        gnMessage(mkWarning, "There are no 2d scatter points to export!");
        return false;
    }
    PlatformAtomicFile out;
    if (!giiCreateFile(out, path)) return false;
    // Fifteen decimals in exponent form give 16 significant digits: 0.5 is written as
    // 5.000000000000000e-01. A code other than 0 or 2 gets the blank.
    const char* format = delimiter == 0 ? "%d, %1.15e, %1.15e\n" : delimiter == 2 ? "%d\t%1.15e\t%1.15e\n"
                                                                                   : "%d %1.15e %1.15e\n";
    for (ScatterSet* set = sc2DScatterSets.first; set; set = set->next) {
        // The list holds its newest point first: reversed for the writing.
        vrReverseVertexList(&set->vertices);
        for (const TinVertex* v = set->vertices.first; v; v = v->next)
            std::fprintf(out.file(), format, static_cast<int>(v->labelId), v->x, v->y);
        // The sets belong to the program, not to this export: without the second reversal each
        // export would leave their points in the opposite order.
        vrReverseVertexList(&set->vertices);
    }
    return gnCommitSave(out);
}

bool giExportGrid(const char* path, int headerKind, int delimiter) {
    GridHeader& g = gd2DGrid;
    // Counts of at least 1 are what allow coordY[1] and coordX[countX] to be read below: the
    // arrays hold edges, one more than there are cells.
    if (!g.cells || g.countX <= 0 || g.countY <= 0 || !g.coordX || !g.coordY) {
        gnMessage(mkWarning, "There is no 2d grid to export!");
        return false;
    }
    // Cell values only: a mesh-centred grid's values lie on its nodes.
    if (g.type != 1) {
        gnMessage(mkStop, headerKind == 1
                              ? "Current grid is not compatible with the ARC/INFO format. Check that the grid is "
                                "cell-centered and that the x and y dimensions are equal in all cells.  All cells must "
                                "be the same size."
                              : "Only a cell-centered grid can be exported: its values must belong to the cells.");
        return false;
    }
    const double cellSize = std::fabs(g.coordY[1] - g.coordY[0]);
    // The ARC/INFO header has a single cellsize for both directions, so each width and height is
    // compared with the first row's height. With a size of 10, a width of 10.0005 passes and one
    // of 10.002 is refused.
    if (headerKind == 1) {
        bool uniform = std::fabs(std::fabs(g.coordX[1] - g.coordX[0]) - cellSize) < kSizeTolerance;
        for (int k = 0; k < g.countX && uniform; ++k)
            uniform = std::fabs(std::fabs(g.coordX[k + 1] - g.coordX[k]) - cellSize) < kSizeTolerance;
        for (int k = 0; k < g.countY && uniform; ++k)
            uniform = std::fabs(std::fabs(g.coordY[k + 1] - g.coordY[k]) - cellSize) < kSizeTolerance;
        if (!uniform) {
            gnMessage(mkStop, "Current grid is not compatible with the ARC/INFO format. Check that the grid is "
                              "cell-centered and that the x and y dimensions are equal in all cells.  All cells must "
                              "be the same size.");
            return false;
        }
    }
    const DataSet* d = g.scalarDataSets.active;
    if (!d || !d->activeTimeStep) {
        gnMessage(mkWarning, "The 2D grid has no data set to export.");
        return false;
    }
    // Asked before the file is made: Cancel leaves any file there untouched.
    double inactive = -9999.0;
    if (headerKind == 1 || headerKind == 0) {
        const bool arc = headerKind == 1;
        // These limits keep the answer within single precision, whose largest value is about
        // 3.4e38.
        if (!gnInputReal(&inactive, 0, -1e37, 1e37,
                         arc ? "Enter inactive value for ARC/INFO grid." : "Enter inactive value for GRASS grid.",
                         arc ? "ARC/INFO generate grid inactivity" : "GRASS grid inactivity"))
            return false;
    }
    PlatformAtomicFile out;
    if (!giiCreateFile(out, path)) return false;

    const int cellCount = g.countX * g.countY;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    gnBusyCursor(1);
    // The size test matters as much as the result, since values[k] is read below for k up to
    // cellCount - 1. A failure returns before gnCommitSave, and the busy cursor has to be put back
    // on this path too.
    if (!fnGetScalarDataFromBinaryFile(d->fileName.c_str(), d->activeTimeStep->fileOffset, cellCount, cellCount,
                                       values, flags) ||
        values.size() < static_cast<std::size_t>(cellCount)) {
        gnBusyCursor(0);
        return false;
    }
    // The coordinates are offsets from the origin: originX 500 with edges from 0 to 30 gives west
    // 500 and east 530.
    const double west = g.originX + g.coordX[0], east = g.originX + g.coordX[g.countX];
    const double south = g.originY + g.coordY[0], north = g.originY + g.coordY[g.countY];
    // Every number in the shortest text that reads back to the same value:
    // a lat-lon grid's cell size of 3 arc-seconds keeps all its digits, and
    // a value of 1e-9 stays 1e-9.
    char number[64];
    // Returns a copy because the number buffer is shared: the next call, and each cell value
    // below, overwrites it.
    const auto shortest = [&number](auto value) {
        const std::to_chars_result r = std::to_chars(number, number + sizeof number, value);
        return std::string(number, r.ptr);
    };
    // Formatted once here, as it may be repeated for a great many cells.
    const std::string inactiveText = shortest(inactive);
    if (headerKind == 1) {
        std::fprintf(out.file(), "ncols         %d\n", g.countX);
        std::fprintf(out.file(), "nrows         %d\n", g.countY);
        std::fprintf(out.file(), "xllcorner     %s\n", shortest(g.originX).c_str());
        std::fprintf(out.file(), "yllcorner     %s\n", shortest(g.originY).c_str());
        std::fprintf(out.file(), "cellsize      %s\n", shortest(cellSize).c_str());
        std::fprintf(out.file(), "NODATA_value  %s\n", inactiveText.c_str());
    } else if (headerKind == 0) {
        // This header has no line for the inactive value, so whoever reads the file must know it;
        // giBuildGIS2DGrid asks for it on import.
        std::fprintf(out.file(), "north:         %s\n", shortest(north).c_str());
        std::fprintf(out.file(), "south:         %s\n", shortest(south).c_str());
        std::fprintf(out.file(), "east:          %s\n", shortest(east).c_str());
        std::fprintf(out.file(), "west:          %s\n", shortest(west).c_str());
        std::fprintf(out.file(), "rows:          %d\n", g.countY);
        std::fprintf(out.file(), "cols:          %d\n", g.countX);
    }
    // Any other code skips the values, and the file is committed with whatever header was written.
    if (delimiter >= 0 && delimiter <= 2) {
        const char* separator = delimiter == 0 ? ", " : delimiter == 1 ? " " : "\t";
        // A row is formatted into one buffer; the values are single
        // precision, written as the shortest text of that precision.
        std::string line;
        const std::size_t separatorLength = std::strlen(separator);
        for (int row = 0; row < g.countY; ++row) {
            const int yi = g.countY - row;  // the northernmost row first
            line.clear();
            for (int xi = 1; xi <= g.countX; ++xi) {
                // The x and y positions are turned into i and j first, then into a cell id counted
                // from 1. In a grid of 3 rows and 4 columns with codeI -2 and codeJ 1, the first
                // value written has xi 1 and yi 3, which gives i 1 and j 1.
                const int id = gdGet2DGridCellId(indexAlong(g, g.codeI, xi, yi), indexAlong(g, g.codeJ, xi, yi),
                                                 g.codeI, g.codeJ);
                // An id of 0 would wrap to a huge index here, so k may be used only after the
                // range test on id that opens the next condition.
                const std::size_t k = static_cast<std::size_t>(id - 1);
                // The order of the tests guards the indexing. Empty flags mean that the data set
                // marks no value inactive, leaving the cell's own state to decide; a flag list too
                // short to reach k counts the cell as inactive.
                const bool active = id >= 1 && id <= cellCount && g.cells[k] && g.cells[k]->active &&
                                    (flags.empty() || (k < flags.size() && flags[k]));
                if (active) {
                    // The value stays a float: 0.1f is written as 0.1, where widening it to double
                    // first would give 0.10000000149011612.
                    const std::to_chars_result r = std::to_chars(number, number + sizeof number, values[k]);
                    line.append(number, r.ptr);
                } else {
                    line.append(inactiveText);
                }
                // Separators go between values only, so no row ends with one.
                if (xi < g.countX) line.append(separator, separatorLength);
            }
            line.push_back('\n');
            std::fwrite(line.data(), 1, line.size(), out.file());
        }
    }
    gnBusyCursor(0);
    return gnCommitSave(out);
}
