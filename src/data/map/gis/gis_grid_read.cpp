// ARC/INFO and GRASS ASCII grids into the 2D grid.
#include "data/map/gis/gis_grid.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <limits>
#include <new>
#include <string>
#include <system_error>

#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/files/card_file.h"
#include "data/files/object_deleters.h"
#include "foundation/large_pages.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/common/view_hooks.h"
#include "foundation/messages.h"
#include "foundation/questions.h"
#include "foundation/util.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

int giLastGridKind = 0;

namespace {

constexpr const char* kArcError = "Error Reading Arc ASCII Grid file";
constexpr const char* kMismatch =
    "Grid data being read is not consistent with the existing grid, and therefore, may not be imported. Check grid "
    "format in file";
// A kind-2 file matches the grid when its edges and cell size lie within
// this part of a cell of the grid's: GIS programs derive the far edges from
// the counts and may round the last digits.
constexpr double kMatchTolerance = 0.001;

// Values below this magnitude round to a finite single (at most the
// largest); from it on they would become infinite.
constexpr double kFloatMax = std::numeric_limits<float>::max();
constexpr double kLargestSingle = 0x1.ffffffp127;

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A word shown in a message: a hostile file's word may be megabytes long.
std::string shown(std::string_view word) {
    constexpr std::size_t kMost = 40;
    return word.size() <= kMost ? std::string(word) : std::string(word.substr(0, kMost)) + "...";
}

bool stop(const GisGridText& file, const std::string& text) {
    gnMessage(mkStop, gnFormatText("%s, line %d: %s", file.name.c_str(), file.line, text.c_str()).c_str());
    return false;
}

// The next line from the read position, without its line end.
bool nextLine(GisGridText& file, std::string_view& line) {
    if (file.at >= file.text.size()) return false;
    const std::size_t end = file.text.find('\n', file.at);
    const std::size_t stop = end == std::string::npos ? file.text.size() : end;
    line = std::string_view(file.text).substr(file.at, stop - file.at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    file.at = end == std::string::npos ? file.text.size() : end + 1;
    return true;
}

std::string_view takeWord(std::string_view& line) {
    std::size_t begin = 0;
    while (begin < line.size() && isSeparator(line[begin])) ++begin;
    std::size_t end = begin;
    while (end < line.size() && !isSeparator(line[end])) ++end;
    const std::string_view word = line.substr(begin, end - begin);
    line.remove_prefix(end);
    return word;
}

// The next word of the whole text, counting the lines passed.
std::string_view takeStreamWord(GisGridText& file) {
    const std::string& t = file.text;
    std::size_t p = file.at;
    while (p < t.size() && isSeparator(t[p])) {
        if (t[p] == '\n') ++file.line;
        ++p;
    }
    std::size_t end = p;
    while (end < t.size() && !isSeparator(t[end])) ++end;
    file.at = end;
    return std::string_view(t).substr(p, end - p);
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

bool startsNumber(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'; }

bool realField(const GisGridText& file, std::string_view word, const char* field, double* out) {
    DaNumberFault fault;
    fault.word = shown(word);
    fault.status = daParseRealNumber(word, out);
    if (fault.status == daNumberOk) return true;
    return stop(file, daNumberFaultText(fault, field));
}

bool countField(const GisGridText& file, std::string_view word, const char* field, int* out) {
    DaNumberFault fault;
    fault.word = shown(word);
    fault.whole = true;
    fault.low = 1;
    fault.high = kGridMaxCellsPerDirection;
    long long v = 0;
    fault.status = daParseWholeNumber(word, fault.low, fault.high, &v);
    if (fault.status != daNumberOk) return stop(file, daNumberFaultText(fault, field));
    *out = static_cast<int>(v);
    return true;
}

// Counts and edges that make a grid: refused with the file's name and the
// field at fault.
bool checkHeader(const GisGridText& file, const GisGridHeader& h) {
    const auto refuse = [&](const std::string& text) {
        gnMessage(mkStop, gnFormatText("%s: %s", file.name.c_str(), text.c_str()).c_str());
        return false;
    };
    if (h.rows < 1 || h.cols < 1)
        return refuse(gnFormatText("the grid has %d rows and %d columns; both must be at least 1.", h.rows, h.cols));
    if (!(h.cellSize > 0) || !std::isfinite(h.east) || !std::isfinite(h.north) || !(h.east > h.west) ||
        !(h.north > h.south))
        return refuse("the cell size must be above 0 and the east and north edges beyond the west and south.");
    return true;
}

// The index along the grid's i or j direction of the cell at x index xi and
// y index yi (both from 1 at the low side).
int indexAlong(const GridHeader& g, int code, int xi, int yi) {
    const bool alongX = code == 1 || code == -1;
    const int index = alongX ? xi : yi;
    const int count = alongX ? g.countX : g.countY;
    return code > 0 ? index : count + 1 - index;
}

bool readWholeFile(const char* path, GisGridText* file) {
    DaFile f(path ? std::fopen(path, "rb") : nullptr);
    if (!f) {
        gnMessage(mkStop, "Error opening input file.");
        return false;
    }
    std::string& t = file->text;
    // Room for the whole file at once: a grid of millions of values would
    // otherwise be copied again at every doubling of the text.
    std::error_code sizeUnknown;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeUnknown);
    if (!sizeUnknown && size < t.max_size()) {
        try {
            t.reserve(static_cast<std::size_t>(size));
            utAdviseLargePages(t.data(), t.capacity());
        } catch (const std::bad_alloc&) {
            // Read as it comes; the append below reports a real shortage.
        }
    }
    char block[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, f.get())) > 0) t.append(block, n);
    if (std::ferror(f.get())) {
        gnMessage(mkStop, gnFormatText("%s: the file could not be read.", file->name.c_str()).c_str());
        return false;
    }
    return true;
}

}  // namespace

int giiGetARCHeaderKeyword(std::string_view& line) {
    std::string_view rest = line;
    const std::string_view word = takeWord(rest);
    struct Word {
        const char* text;
        int code;
    };
    static const Word words[] = {{"ncols", 0},    {"nrows", 1},    {"xllcorner", 2},    {"xllcenter", 3}, {"yllcorner", 4},
                                 {"yllcenter", 5}, {"cellsize", 6}, {"nodata_value", 7}, {"nodata", 7}};
    for (const Word& w : words)
        if (equalsNoCase(word, w.text)) {
            line = rest;
            return w.code;
        }
    return 8;
}

bool giiReadARCHeader(GisGridText& file, GisGridHeader* h) {
    *h = GisGridHeader{};
    bool seen[8] = {};
    double xll = 0, yll = 0;
    bool xCentre = false, yCentre = false;
    std::string_view line;
    for (;;) {
        const std::size_t lineStart = file.at;
        if (!nextLine(file, line)) break;
        std::size_t p = 0;
        while (p < line.size() && isBlank(line[p])) ++p;
        // A header without a nodata line ends where the values start.
        if (p < line.size() && startsNumber(line[p])) {
            file.at = lineStart;
            break;
        }
        const int code = giiGetARCHeaderKeyword(line);
        if (code == 8) {
            std::string_view rest = line;
            const std::string_view word = takeWord(rest);
            return stop(file, word.empty() ? std::string(kArcError) + ": a header line holds no word."
                                           : std::string(kArcError) + ": \"" + shown(word) +
                                                 "\" is not a header word.");
        }
        const std::string_view value = takeWord(line);
        bool ok = true;
        switch (code) {
        case 0: ok = countField(file, value, "ncols", &h->cols); break;
        case 1: ok = countField(file, value, "nrows", &h->rows); break;
        case 2:
        case 3: ok = realField(file, value, code == 2 ? "xllcorner" : "xllcenter", &xll), xCentre = code == 3; break;
        case 4:
        case 5: ok = realField(file, value, code == 4 ? "yllcorner" : "yllcenter", &yll), yCentre = code == 5; break;
        case 6: ok = realField(file, value, "cellsize", &h->cellSize); break;
        case 7: ok = realField(file, value, "NODATA_value", &h->noData), h->hasNoData = true; break;
        }
        if (!ok) return false;
        seen[code == 3 ? 2 : code == 5 ? 4 : code] = true;
        ++file.line;
        if (code == 7) break;
    }
    const auto missing = [&](const char* word) {
        gnMessage(mkStop, gnFormatText("%s: %s: the header has no %s.", file.name.c_str(), kArcError, word).c_str());
        return false;
    };
    if (!seen[0]) return missing("ncols");
    if (!seen[1]) return missing("nrows");
    if (!seen[2]) return missing("xllcorner");
    if (!seen[4]) return missing("yllcorner");
    if (!seen[6]) return missing("cellsize");
    // A centre names the middle of the lower left cell, half a cell in from
    // the grid's edges.
    h->west = xCentre ? xll - h->cellSize / 2 : xll;
    h->south = yCentre ? yll - h->cellSize / 2 : yll;
    h->east = h->west + h->cols * h->cellSize;
    h->north = h->south + h->rows * h->cellSize;
    return checkHeader(file, *h);
}

bool giiReadGRASSHeader(GisGridText& file, GisGridHeader* h) {
    *h = GisGridHeader{};
    // The six keys a region needs, then the optional ones, each at most once
    // and in any order; the values start at the first word that is a number.
    const char* names[8] = {"north", "south", "east", "west", "rows", "cols", "null", "type"};
    double* reals[4] = {&h->north, &h->south, &h->east, &h->west};
    bool seen[8] = {};
    for (;;) {
        const std::size_t at = file.at;
        const int line = file.line;
        std::string_view word = takeStreamWord(file);
        // The values start at the first number, or at a "*" for no data.
        if (word.empty() || startsNumber(word[0]) || word == "*") {
            file.at = at, file.line = line;
            break;
        }
        // "north:" and its value, or "north:4300" as one word.
        std::string_view value;
        const std::size_t colon = word.find(':');
        if (colon != std::string_view::npos && colon + 1 < word.size()) value = word.substr(colon + 1);
        const std::string_view key = colon == std::string_view::npos ? word : word.substr(0, colon);
        int item = -1;
        for (int k = 0; k < 8; ++k)
            if (equalsNoCase(key, names[k])) item = k;
        if (item < 0)
            return stop(file, equalsNoCase(key, "multiplier")
                                  ? std::string("the GRASS header's multiplier item is not read; multiply the values "
                                                "out and leave it out.")
                                  : "\"" + shown(word) + "\" is not a GRASS header item.");
        if (seen[item]) return stop(file, gnFormatText("the GRASS header gives its %s item twice.", names[item]));
        seen[item] = true;
        if (value.empty()) value = takeStreamWord(file);
        if (value.empty()) return stop(file, gnFormatText("the GRASS header ends before the value of its %s item.", names[item]));
        bool ok = true;
        if (item < 4) ok = realField(file, value, names[item], reals[item]);
        else if (item < 6) ok = countField(file, value, names[item], item == 4 ? &h->rows : &h->cols);
        // "null: *" names the mark GRASS writes by default, which every
        // GRASS grid's values may hold; a number is a no-data value too.
        else if (item == 6 && value != "*") ok = realField(file, value, names[item], &h->noData), h->hasNoData = true;
        if (!ok) return false;
    }
    for (int k = 0; k < 6; ++k)
        if (!seen[k])
            return stop(file, gnFormatText("the GRASS header has no %s item before the values.", names[k]));
    h->cellSize = std::fabs(h->east - h->west) / h->cols;
    return checkHeader(file, *h);
}

bool giiReadArray(GisGridText& file, int rows, int cols, std::vector<std::uint8_t>& activity,
                  std::vector<float>& values, double noData, bool hasNoData, bool starIsNoData) {
    const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    activity.clear();
    values.clear();
    // A value takes two bytes at least: a short file cannot claim more.
    values.reserve(std::min(count, (file.text.size() - std::min(file.at, file.text.size())) / 2 + 1));
    utAdviseLargePages(values.data(), values.capacity() * sizeof(float));
    const std::string& t = file.text;
    const char* const end = t.data() + t.size();
    const char* p = t.data() + std::min(file.at, t.size());
    bool anyNoData = false;
    std::size_t noDataCount = 0;
    while (values.size() < count) {
        while (p < end && isSeparator(*p)) {
            if (*p == '\n') ++file.line;
            ++p;
        }
        if (p == end) break;
        const char* wordEnd = p;
        while (wordEnd < end && !isSeparator(*wordEnd)) ++wordEnd;
        // from_chars takes no plus sign; a sign after it is no number.
        const char* first = *p == '+' && p + 1 < wordEnd && p[1] != '-' && p[1] != '+' ? p + 1 : p;
        double v = 0;
        const auto [stopAt, error] = std::from_chars(first, wordEnd, v);
        // The no-data value is compared as written: single precision may
        // not hold it exactly, and the lowest single (what many programs
        // write for "no data") is often written a hair beyond it.
        const bool isNoData = (hasNoData && error == std::errc() && stopAt == wordEnd && v == noData) ||
                              (starIsNoData && wordEnd - p == 1 && *p == '*');
        if (!isNoData && (error != std::errc() || stopAt != wordEnd || !std::isfinite(v) || std::fabs(v) >= kLargestSingle)) {
            DaNumberFault fault;
            fault.word = shown(std::string_view(p, static_cast<std::size_t>(wordEnd - p)));
            fault.single = true;
            fault.status = daParseRealNumber(std::string_view(p, static_cast<std::size_t>(wordEnd - p)), &v);
            if (fault.status == daNumberOk) fault.status = daNumberOutOfRange;
            file.at = static_cast<std::size_t>(p - t.data());
            return stop(file, daNumberFaultText(fault, gnFormatText("value %zu", values.size() + 1)));
        }
        if (isNoData) anyNoData = true, ++noDataCount, v = hasNoData ? noData : 0.0;
        values.push_back(static_cast<float>(std::clamp(v, -kFloatMax, kFloatMax)));
        if (isNoData) activity.resize(values.size(), 1), activity.back() = 0;
        p = wordEnd;
    }
    file.at = static_cast<std::size_t>(p - t.data());
    if (values.size() < count) {
        gnMessage(mkStop, gnFormatText("%s: the file holds %zu values where its header asks for %d x %d = %zu.",
                                       file.name.c_str(), values.size(), rows, cols, count)
                              .c_str());
        return false;
    }
    if (anyNoData) activity.resize(count, 1);
    if (noDataCount == count) {
        gnMessage(mkStop, gnFormatText("%s: every value of the grid is the no-data value.", file.name.c_str()).c_str());
        return false;
    }
    return true;
}

bool giReadGIS2DGrid(int kind, const char* path) {
    if ((kind == 0 || kind == 1) && gd2DGrid.cells) {
        unsigned char ok = 0;
        gnInquiry(mkInquiry, "Only one 2D grid can be displayed.  Delete existing grid?", &ok);
        if (!ok) return false;
    }
    const auto askNoData = [](double* value) {
        return gnInputReal(value, 0, -1e37, 1e37, "Enter inactive value for GRASS grid.", "GRASS grid inactivity");
    };
    if (!giBuildGIS2DGrid(kind, path, askNoData)) return false;
    daFrameImage();
    tkRequestRedraw(0);
    return true;
}

bool giBuildGIS2DGrid(int kind, const char* path, const std::function<bool(double*)>& askNoData) {
    if (kind == 0 || kind == 1) giLastGridKind = kind;
    std::string fileName = path ? path : "";
    daExtractFileName(fileName);
    std::string dataSetName = fileName;
    gnCutAtPeriod(dataSetName.data());
    dataSetName.resize(std::strlen(dataSetName.c_str()));

    GridHeader& g = gd2DGrid;
    const bool newGrid = kind == 0 || kind == 1;
    if (!newGrid && !g.cells) {
        gnMessage(mkStop, "There is no 2D grid to add the data set to.");
        return false;
    }
    GisGridText file;
    file.name = fileName;
    if (!readWholeFile(path, &file)) return false;

    GisGridHeader h;
    if (giLastGridKind == 0) {
        if (!giiReadGRASSHeader(file, &h)) return false;
        // The header's own null value is offered first.
        if (!h.hasNoData) h.noData = -9999.0;
        if (!askNoData || !askNoData(&h.noData)) return false;
        h.hasNoData = true;
    } else if (!giiReadARCHeader(file, &h)) {
        return false;
    }

    if (!newGrid) {
        // Values belong to cells: the grid must be cell-centred and lie
        // where the file says.
        const double size = std::fabs(g.coordX[1] - g.coordX[0]);
        const double slack = kMatchTolerance * size;
        const bool matches = g.type == 1 && g.countX == h.cols && g.countY == h.rows &&
                             std::fabs(g.originX + g.coordX[0] - h.west) <= slack &&
                             std::fabs(g.originY + g.coordY[0] - h.south) <= slack &&
                             std::fabs(g.originX + g.coordX[g.countX] - h.east) <= slack &&
                             std::fabs(g.originY + g.coordY[g.countY] - h.north) <= slack &&
                             std::fabs(size - h.cellSize) <= slack;
        if (!matches) {
            gnMessage(mkStop, gnFormatText("%s %s.", kMismatch, fileName.c_str()).c_str());
            return false;
        }
    }

    gnBusyCursor(1);
    struct BusyOff {
        ~BusyOff() { gnBusyCursor(0); }
    } busyOff;
    std::vector<float> values;
    std::vector<std::uint8_t> activity;
    if (!giiReadArray(file, h.rows, h.cols, activity, values, h.noData, h.hasNoData, giLastGridKind == 0)) return false;

    // Counted in 64 bits: a new grid's count is checked against what the
    // records can number when they are reserved, an added data set's is the
    // grid's own.
    const std::size_t cells = static_cast<std::size_t>(h.rows) * static_cast<std::size_t>(h.cols);
    if (newGrid) {
        const std::size_t nodes = static_cast<std::size_t>(h.rows + 1) * static_cast<std::size_t>(h.cols + 1);
        if (!fdiReserveGridRecords(false, cells, nodes)) return false;
        std::vector<double> xs(static_cast<std::size_t>(h.cols) + 1), ys(static_cast<std::size_t>(h.rows) + 1);
        // An ARC/INFO header states its cell size: taken as written, not
        // worked back from the edges it gave, so that every digit stays.
        const bool stated = giLastGridKind == 1;
        const double w = stated ? h.cellSize : std::fabs(h.east - h.west) / h.cols;
        const double ht = stated ? h.cellSize : std::fabs(h.north - h.south) / h.rows;
        for (std::size_t k = 0; k < xs.size(); ++k) xs[k] = static_cast<double>(k) * w;
        for (std::size_t k = 0; k < ys.size(); ++k) ys[k] = static_cast<double>(k) * ht;

        daDelete2DGrid();
        g.type = 1;
        g.codeI = -2;  // i runs from north to south, as the rows are written
        g.codeJ = 1;
        g.defaultThirdCoordinate = 0.0;
        std::free(g.coordX);
        std::free(g.coordY);
        g.coordX = static_cast<double*>(std::malloc(sizeof(double) * xs.size()));
        g.coordY = static_cast<double*>(std::malloc(sizeof(double) * ys.size()));
        if (!g.coordX || !g.coordY) {
            std::free(g.coordX);
            std::free(g.coordY);
            g.coordX = g.coordY = nullptr;
            gnOutOfMemory("giReadGIS2DGrid");
            return false;
        }
        std::copy(xs.begin(), xs.end(), g.coordX);
        std::copy(ys.begin(), ys.end(), g.coordY);
        GridCreationParams p{};
        p.originX = h.west;
        p.originY = h.south;
        p.originZ = 0.0;
        p.lengthX = std::fabs(h.east - h.west);
        p.lengthY = std::fabs(h.north - h.south);
        p.biasX = p.biasY = p.biasZ = 1.0;
        p.numCellsX = h.cols;
        p.numCellsY = h.rows;
        if (!fdBuildGrid(&p, fdiCurrentMaterialId(), nullptr, activity.empty() ? nullptr : activity.data(), nullptr,
                         true))
            return false;
    } else if (g.codeI != -2 || g.codeJ != 1) {
        // The file's order is north to south, west to east: placed in the
        // grid's own cell order.
        std::vector<float> ordered(values.size());
        std::vector<std::uint8_t> flags(activity.empty() ? 0 : activity.size());
        for (int row = 0; row < h.rows; ++row)
            for (int col = 0; col < h.cols; ++col) {
                const int yi = h.rows - row, xi = col + 1;
                const int id = gdGet2DGridCellId(indexAlong(g, g.codeI, xi, yi), indexAlong(g, g.codeJ, xi, yi),
                                                 g.codeI, g.codeJ);
                const std::size_t from = static_cast<std::size_t>(row) * h.cols + col;
                ordered[static_cast<std::size_t>(id - 1)] = values[from];
                if (!flags.empty()) flags[static_cast<std::size_t>(id - 1)] = activity[from];
            }
        values.swap(ordered);
        activity.swap(flags);
    }

    float minimum = std::numeric_limits<float>::max(), maximum = -std::numeric_limits<float>::max();
    for (std::size_t k = 0; k < values.size(); ++k)
        if (activity.empty() || activity[k]) minimum = std::min(minimum, values[k]), maximum = std::max(maximum, values[k]);
    DataSet* before = g.scalarDataSets.active;
    const int cellCount = static_cast<int>(cells);
    fnNewFunctionToScalarList(&g.scalarDataSets, MODULE_2DGRID, dataSetName.c_str(), values.data(), cellCount,
                              cellCount, minimum, maximum, activity.empty() ? nullptr : activity.data());
    if (g.scalarDataSets.active == before) return false;
    fnRefreshActiveFunction(false, MODULE_2DGRID);
    return true;
}
