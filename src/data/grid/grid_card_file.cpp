/*
 * Saves the 2D or 3D grid as a text file of cards and builds a grid back from one. Writing puts
 * out header cards, the grid lines of each spanned axis, then the cell blocks. Reading uses a
 * GridReader that lives for one call: read() gathers the cards in members, readDim and readBlock
 * pull in the lines after their card, and build() replaces the global gd2DGrid or gd3DGrid once
 * the last line is in. DIM must precede the cell blocks, since it fixes their length, and both
 * directions list the axes in x, y, z order, whatever i, j and k run along.
 */
#include "data/grid/grid_card_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "data/files/object_deleters.h"
#include "data/files/object_card_read.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "platform/system/atomic_file.h"
#include "platform/system/process.h"
#include "foundation/messages.h"
#include "foundation/numeric.h"

namespace {

// ---- Writing --------------------------------------------------------------------------------

char axisSign(int code) { return code > 0 ? '+' : '-'; }
// The size of a code is the world axis and its sign the direction: -2 prints as "-y". A size other
// than 1 or 2 prints as z.
char axisLetter(int code) {
    const int a = std::abs(code);
    return a == 1 ? 'x' : a == 2 ? 'y' : 'z';
}

// count is a number of cells, so one line more is written: 10 cells give the 11 grid lines that
// DIM announces.
void writeCoordinates(std::FILE* f, const double* coords, int count) {
    if (!coords) return;
    for (int q = 0; q <= count; ++q) std::fprintf(f, "%1.15e\n", coords[q]);
}

// One value per cell, a blank before each, a line break after every 110th
// and one more at the end.
template <class Value>
void writeBlock(std::FILE* f, const char* card, const GridHeader& g, long cells, Value value) {
    std::fprintf(f, "%s\n", card);
    // Room for 110 values at 16 characters each, where a blank and a 32-bit number in decimal take
    // at most 12, and for a line break. The buffer is emptied after every 110th value, so p cannot
    // run past it.
    char text[110 * 16 + 2];
    char* p = text;
    for (long c = 0; c < cells; ++c) {
        *p++ = ' ';
        p = daiPutInt(p, value(g.cells[c]), 0);
        if ((c + 1) % 110 == 0) {
            *p++ = '\n';
            std::fwrite(text, 1, static_cast<std::size_t>(p - text), f);
            p = text;
        }
    }
    *p++ = '\n';
    std::fwrite(text, 1, static_cast<std::size_t>(p - text), f);
}

// A grid of one material is shortened to a DMAT card, and the ACTIVE and HIDDEN blocks appear just
// when some cell is inactive or not shown.
void writeCells(std::FILE* f, const GridHeader& g, long cells) {
    if (cells <= 0 || !g.cells) return;
    // A missing cell or one without a material counts as material 0, in the comparison as well as
    // in the block.
    const auto materialOf = [](const GridCell* c) { return c && c->material ? static_cast<int>(c->material->id) : 0; };
    bool same = true;
    for (long c = 1; c < cells && same; ++c) same = materialOf(g.cells[c]) == materialOf(g.cells[0]);
    if (same)
        std::fprintf(f, "DMAT %d\n", materialOf(g.cells[0]));
    else
        writeBlock(f, "MAT", g, cells, materialOf);
    bool inactive = false, hidden = false;
    for (long c = 0; c < cells; ++c) {
        inactive = inactive || (g.cells[c] && !g.cells[c]->active);
        hidden = hidden || (g.cells[c] && !g.cells[c]->shown);
    }
    if (inactive) writeBlock(f, "ACTIVE", g, cells, [](const GridCell* c) { return c && c->active ? 1 : 0; });
    // The values under HIDDEN are the shown flags: 1 for a visible cell, 0 for a hidden one. The
    // reader puts them into shown_ without inverting them, so both sides have to keep this sense.
    if (hidden) writeBlock(f, "HIDDEN", g, cells, [](const GridCell* c) { return c && c->shown ? 1 : 0; });
}

// ---- Reading --------------------------------------------------------------------------------

// "+x" is 1, "-y" -2, and anything but a leading "+" is negative; a letter
// other than x or y means z.
int axisCode(const std::string& token) {
    const int sign = !token.empty() && token[0] == '+' ? 1 : -1;
    const char letter = token.size() > 1 ? static_cast<char>(std::tolower(static_cast<unsigned char>(token[1]))) : '\0';
    return sign * (letter == 'x' ? 1 : letter == 'y' ? 2 : 3);
}

int axisOfCode(int code) { return std::abs(code); }

// Holds what was read until build(), so a faulty card or block leaves the global grid alone.
class GridReader {
public:
    // Type and axis codes start from the current grid of that kind, so a file without a TYPE, IJ
    // or IJK card keeps them.
    GridReader(std::FILE* file, const char* name, bool is3D)
        : file_(file), name_(name ? name : ""), is3D_(is3D),
          line_(is3D ? "daiRead3DGridData" : "daiRead2DGridData") {
        const GridHeader& g = is3D ? gd3DGrid : gd2DGrid;
        type_ = g.type;
        codes_[0] = g.codeI;
        codes_[1] = g.codeJ;
        codes_[2] = g.codeK;
    }
    int read();

private:
    // The line number also grows inside a block, because fail() reports it. False stands for the
    // end of the file as well as for a lack of memory; line_.outOfMemory tells the two apart.
    bool nextLine() {
        if (!daReadLine(line_, file_)) return false;
        ++lineNumber_;
        return true;
    }
    // Gives back 1, the failure value of the read functions, so that a caller can report and
    // return in one statement. An empty text returns without a message from here.
    int fail(const std::string& what) {
        if (!what.empty()) daiWarnAtLine(name_.c_str(), lineNumber_, what);
        return 1;
    }
    // The world axes (1 x, 2 y, 3 z) the grid spans, in x, y, z order.
    std::vector<int> spannedAxes() const {
        // Stays empty when a code names no axis or two codes name the same one, which readDim
        // takes as an error. Codes -2 and 1 give {1, 2}: the order is that of the world axes, not
        // that of i and j.
        std::vector<int> axes;
        const int n = is3D_ ? 3 : 2;
        bool used[4] = {false, false, false, false};
        for (int d = 0; d < n; ++d) {
            const int a = axisOfCode(codes_[d]);
            if (a < 1 || a > 3 || used[a]) return {};
            used[a] = true;
        }
        for (int a = 1; a <= 3; ++a)
            if (used[a]) axes.push_back(a);
        return axes;
    }
    // The world axis the 2D grid does not span.
    int planeAxis() const {
        // The axis numbers sum to 6, so x and z (1 + 3) leave 2, which is y. Codes that do not
        // span two axes fall back to z.
        const std::vector<int> axes = spannedAxes();
        if (axes.size() != 2) return 3;
        return 6 - axes[0] - axes[1];
    }
    int readDim();
    template <class Value>
    int readBlock(const char* card, std::vector<Value>& block, bool& present);
    int build();

    std::FILE* file_;
    std::string name_;
    bool is3D_;
    DaLine line_;
    int lineNumber_ = 0;
    int type_ = 0;
    int codes_[3] = {0, 0, 0};
    double origin_[3] = {0.0, 0.0, 0.0};
    bool originGiven_ = false;
    double angle_ = 0.0;
    double plane_ = 0.0;
    int materialId_ = 1;
    bool dimRead_ = false;
    std::vector<double> coords_[3];  // along x, y, z; empty for an axis the grid does not span
    long cellCount_ = 0;
    std::vector<std::int32_t> materials_;
    std::vector<BYTE> active_, shown_;
    bool hasMaterials_ = false, hasActive_ = false, hasShown_ = false;
};

int GridReader::readDim() {
    // Kept because lineNumber_ moves on with the grid lines, while the memory message below points
    // at the DIM card.
    const int dimLine = lineNumber_;
    const std::vector<int> axes = spannedAxes();
    if (axes.empty()) return fail("The axis directions of the grid must name different axes.");
    long long counts[3] = {0, 0, 0};
    DaNumberFault fault;
    // All counts are taken before the first nextLine(), which replaces the text of the DIM card in
    // line_.
    for (std::size_t d = 0; d < axes.size(); ++d)
        if (!daTakeWholeNumber(line_, 2, kGridMaxCellsPerDirection + 1LL, &counts[d], &fault))
            return fail(gnFormatText("DIM needs %zu numbers of grid lines, each from 2 to %d; ", axes.size(),
                                     kGridMaxCellsPerDirection + 1) +
                        daNumberFaultText(fault, gnFormatText("the number along %c", "xyz"[axes[d] - 1])));
    for (std::vector<double>& c : coords_) c.clear();
    // Blocks read under an earlier DIM card no longer fit the grid.
    materials_.clear();
    active_.clear();
    shown_.clear();
    hasMaterials_ = hasActive_ = hasShown_ = false;
    cellCount_ = 1;
    for (std::size_t d = 0; d < axes.size(); ++d) {
        std::vector<double>& list = coords_[axes[d] - 1];
        list.reserve(static_cast<std::size_t>(counts[d]));
        while (static_cast<long long>(list.size()) < counts[d]) {
            if (!nextLine()) {
                if (line_.outOfMemory) return fail("");
                return fail(gnFormatText("The file ends after %zu of the %lld grid lines along %c.", list.size(),
                                         counts[d], "xyz"[axes[d] - 1]));
            }
            // A line that does not begin with a number holds no grid line;
            // one that does must be one whole, finite number ("1.5e" is cut
            // short, not 1.5).
            double value = 0.0;
            if (daTakeCheckedDouble(line_, &value, &fault))
                list.push_back(value);
            else if (fault.status != daNumberMissing && fault.status != daNumberNotNumber)
                return fail(daNumberFaultText(fault, gnFormatText("grid line %zu along %c", list.size() + 1,
                                                                  "xyz"[axes[d] - 1])));
        }
        // The lines may stand in any order in the file; once sorted, the first is the lowest.
        if (!std::is_sorted(list.begin(), list.end())) std::sort(list.begin(), list.end());
        if (is3D_ && !originGiven_) origin_[axes[d] - 1] = list.front();
        // A copy is needed, because the loop sets list.front() to 0 in its first step.
        const double first = list.front();
        for (double& v : list) v -= first;
        // n grid lines bound n - 1 cells: 11 by 11 by 5 lines give 10 * 10 * 4 = 400.
        cellCount_ *= counts[d] - 1;
    }
    // Cell ids are 32-bit.
    if (cellCount_ > INT32_MAX) return fail("DIM gives the grid more cells than it can number.");
    // A few lines can announce a grid beyond the machine: it is refused at
    // its DIM line before any block is read or any record taken.
    double nodes = 1.0;
    for (std::size_t d = 0; d < axes.size(); ++d) nodes *= static_cast<double>(counts[d]);
    // Each cell's record and pointer and its material, active and shown
    // values; each node's record and pointer.
    const double bytes =
        static_cast<double>(cellCount_) * (sizeof(GridCell) + sizeof(GridCell*) + sizeof(std::int32_t) + 2.0) +
        nodes * (sizeof(GridNode) + sizeof(GridNode*));
    const long long available = platformAvailableMemory();
    // A negative answer is taken as unknown and the check is passed over.
    if (available >= 0 && bytes > static_cast<double>(available)) {
        constexpr double kMiB = 1024.0 * 1024.0;
        daiWarnAtLine(name_.c_str(), dimLine,
                      gnFormatText("The grid asks for about %.0f MB of memory and %.0f MB are free.",
                                   std::ceil(bytes / kMiB), std::floor(static_cast<double>(available) / kMiB)));
        return 1;
    }
    dimRead_ = true;
    return 0;
}

// Values are kept in file order, which the builders take as the order of cell ids: the first
// belongs to cell 1. A block may spread over several lines, and a later card of the same name
// replaces it.
template <class Value>
int GridReader::readBlock(const char* card, std::vector<Value>& block, bool& present) {
    if (!dimRead_) return fail(gnFormatText("%s comes before the DIM card.", card));
    block.clear();
    // At most 4194304 entries (1 << 22) are reserved ahead; a longer block grows as its values
    // arrive, so a short file cannot claim the full amount.
    block.reserve(static_cast<std::size_t>(std::min<long>(cellCount_, 1 << 22)));
    while (static_cast<long>(block.size()) < cellCount_) {
        if (!nextLine()) {
            if (line_.outOfMemory) return fail("");
            return fail(gnFormatText("The file ends after %zu of the %ld values of %s.", block.size(), cellCount_, card));
        }
        int value = 0;
        DaNumberFault fault;
        const std::size_t before = block.size();
        // The size test comes first, so no number is taken after the last cell; what is left on
        // that line is dropped. A BYTE block keeps the low eight bits: 256 becomes 0.
        while (static_cast<long>(block.size()) < cellCount_ && daTakeCheckedInt(line_, &value, &fault))
            block.push_back(static_cast<Value>(std::is_same_v<Value, BYTE> ? (value & 0xff) : value));
        // A line without numbers is passed over, but a bad word among them
        // would shift every later value onto the wrong cell.
        const bool textLine = fault.status == daNumberNotNumber && block.size() == before;
        // If a block starts with the line "1 1 x 1", two values are taken and x stops the reading
        // with cell 3 named. A line that begins with x adds nothing and is skipped.
        if (static_cast<long>(block.size()) < cellCount_ && fault.status != daNumberMissing && !textLine)
            return fail(daNumberFaultText(fault, gnFormatText("the %s value of cell %zu", card, block.size() + 1)));
    }
    present = true;
    return 0;
}

int GridReader::build() {
    if (!dimRead_) return fail("The file has no DIM card.");
    // The builders index these arrays by cell id and get no length to check against, so a block of
    // another size is turned away here.
    const auto fits = [this](std::size_t size) { return static_cast<long>(size) == cellCount_; };
    if ((hasMaterials_ && !fits(materials_.size())) || (hasActive_ && !fits(active_.size())) ||
        (hasShown_ && !fits(shown_.size())))
        return fail("A block of cell values does not fit the grid.");
    // The old grid goes only now that the new one was read whole, and
    // memory was found for it.
    std::size_t nodeCount = 1;
    // An axis the 2D grid does not span has an empty list and is left out of the product: 11 by 6
    // lines make 66 nodes.
    for (const std::vector<double>& list : coords_)
        if (!list.empty()) nodeCount *= list.size();
    if (!fdiReserveGridRecords(is3D_, static_cast<std::size_t>(cellCount_), nodeCount)) return 1;
    if (is3D_)
        daDelete3DGrid();
    else
        daDelete2DGrid();
    GridHeader& g = is3D_ ? gd3DGrid : gd2DGrid;
    // Deleting can leave other axis codes in the header, so type and codes go in after it. The
    // build works out node and cell ids from them.
    g.type = type_;
    g.codeI = codes_[0];
    g.codeJ = codes_[1];
    g.codeK = is3D_ ? codes_[2] : 0;
    GridCreationParams p{};
    p.originX = origin_[0];
    p.originY = origin_[1];
    p.originZ = origin_[2];
    p.angle = angle_;
    p.biasX = p.biasY = p.biasZ = 1.0;
    // The header takes over a malloc'ed copy of each axis's lines, which fdiResetGrid later frees.
    // The first line is 0, so the last one is the length: 0, 10, 30 give length 30 and 2 cells.
    double** arrays[3] = {&g.coordX, &g.coordY, &g.coordZ};
    double* lengths[3] = {&p.lengthX, &p.lengthY, &p.lengthZ};
    std::int32_t* counts[3] = {&p.numCellsX, &p.numCellsY, &p.numCellsZ};
    for (int a = 0; a < 3; ++a) {
        std::free(*arrays[a]);
        *arrays[a] = nullptr;
        const std::vector<double>& list = coords_[a];
        if (list.empty()) continue;
        *arrays[a] = static_cast<double*>(std::malloc(list.size() * sizeof(double)));
        if (!*arrays[a]) {
            gnOutOfMemory(is3D_ ? "daiRead3DGridData" : "daiRead2DGridData");
            // Copies already handed over for earlier axes go too, so the header keeps no grid
            // lines without cells.
            for (double** array : arrays) {
                std::free(*array);
                *array = nullptr;
            }
            return 1;
        }
        std::copy(list.begin(), list.end(), *arrays[a]);
        *lengths[a] = list.back();
        *counts[a] = static_cast<std::int32_t>(list.size()) - 1;
    }
    // fdiBuild2DGrid takes the origin across the plane from here and not from p. fdiResetGrid
    // zeroes the value, so it has to be set after the old grid is gone.
    if (!is3D_) g.defaultThirdCoordinate = plane_;
    if (is3D_ && type_ == 1) fdiEnterOrthoMode();
    // A null pointer stands for a block the file did not hold. Without materials each cell gets
    // materialId_, so DMAT has no effect on the cells when there is a MAT block, whichever came
    // first.
    const bool built = fdBuildGrid(&p, materialId_, hasMaterials_ ? materials_.data() : nullptr,
                                   hasActive_ ? active_.data() : nullptr, hasShown_ ? shown_.data() : nullptr, !is3D_);
    if (is3D_) fdiUpdateOrthoControls();
    return built ? 0 : 1;
}

// Cards are taken in file order and a repeated one overrides the earlier. Words without a branch
// below are passed over.
int GridReader::read() {
    std::string word, token;
    while (nextLine()) {
        if (!daiTakeCardWord(line_, word)) continue;
        DaNumberFault fault;
        // A card's number may be left out (it is then 0), but one that is
        // there must be whole, in range and finite.
        const auto number = [&](double* out, const char* field) {
            *out = 0.0;
            if (daTakeCheckedDouble(line_, out, &fault) || fault.status == daNumberMissing) return true;
            fail(daNumberFaultText(fault, field));
            return false;
        };
        const auto whole = [&](int* out, const char* field) {
            *out = 0;
            if (daTakeCheckedInt(line_, out, &fault) || fault.status == daNumberMissing) return true;
            fail(daNumberFaultText(fault, field));
            return false;
        };
        if (word == "type") {
            if (!whole(&type_, "the grid type")) return 1;
        } else if (word == "ij" || word == "ijk") {
            // The codes are not checked here; an axis named twice comes to light at DIM, in
            // spannedAxes.
            for (int d = 0; d < (is3D_ ? 3 : 2); ++d) {
                token.clear();
                daGetToken(line_, token);
                codes_[d] = axisCode(token);
            }
        } else if (word == "rotz") {
            if (!number(&angle_, "the rotation of ROTZ")) return 1;
        } else if (word == "origin") {
            for (int a = 0; a < 3; ++a)
                if (!number(&origin_[a], a == 0 ? "x of ORIGIN" : a == 1 ? "y of ORIGIN" : "z of ORIGIN")) return 1;
            originGiven_ = true;
            // planeAxis() goes by the codes known at this point, so an IJ card that changes the
            // plane has to stand before ORIGIN. For a grid in x and y the plane is the third
            // number. A later DELEV card replaces it.
            if (!is3D_) plane_ = origin_[planeAxis() - 1];
        } else if (word == "delev") {
            if (!is3D_ && !number(&plane_, "the elevation of DELEV")) return 1;
        } else if (word == "dim") {
            if (readDim()) return 1;
        } else if (word == "dmat") {
            if (!whole(&materialId_, "the material of DMAT")) return 1;
        } else if (word == "mat") {
            if (readBlock("MAT", materials_, hasMaterials_)) return 1;
        } else if (word == "active") {
            if (readBlock("ACTIVE", active_, hasActive_)) return 1;
        } else if (word == "hidden") {
            if (readBlock("HIDDEN", shown_, hasShown_)) return 1;
        }
    }
    // Running out of memory ends the loop just as the end of the file does; without this test a
    // half-read file could be built.
    if (line_.outOfMemory) return 1;
    return build();
}

bool writeGrid(const GridHeader& g, const char* path, bool is3D) {
    PlatformAtomicFile out;
    if (!gnBeginSave(out, path ? path : "")) return false;
    std::FILE* f = out.file();
    const double* coords[3] = {g.coordX, g.coordY, g.coordZ};
    const int counts[3] = {g.countX, g.countY, g.countZ};
    long cells = 0;
    if (is3D) {
        std::fputs("GRID3D\n", f);
        std::fprintf(f, "TYPE %d\n", static_cast<int>(g.type));
        std::fprintf(f, "IJK %c%c %c%c %c%c\n", axisSign(g.codeI), axisLetter(g.codeI), axisSign(g.codeJ),
                     axisLetter(g.codeJ), axisSign(g.codeK), axisLetter(g.codeK));
        std::fprintf(f, "ORIGIN %1.15e %1.15e %1.15e\n", g.originX, g.originY, g.originZ);
        std::fprintf(f, "ROTZ  %s\n", gnShortestText(g.angle).c_str());
        // DIM counts grid lines, one more than the cells, in the x, y, z order that readDim
        // expects.
        std::fprintf(f, "DIM %d %d %d\n", counts[0] + 1, counts[1] + 1, counts[2] + 1);
        for (int a = 0; a < 3; ++a) writeCoordinates(f, coords[a], counts[a]);
        cells = static_cast<long>(counts[0]) * counts[1] * counts[2];
    } else {
        std::fputs("GRID2D\n", f);
        std::fprintf(f, "TYPE %d\n", static_cast<int>(g.type));
        std::fprintf(f, "IJ %c%c %c%c\n", axisSign(g.codeI), axisLetter(g.codeI), axisSign(g.codeJ),
                     axisLetter(g.codeJ));
        std::fprintf(f, "ORIGIN %1.15e %1.15e %1.15e\n", g.originX, g.originY, g.originZ);
        std::fprintf(f, "ROTZ %s\n", gnShortestText(g.angle).c_str());
        int first = -1, second = -1;
        // For two different axes the sum tells which they are: 1 + 2 = 3, 1 + 3 = 4, 2 + 3 = 5.
        // Codes -2 and 1 give 3, so x is written before y although i runs along y. Any other sum
        // leaves out DIM, the lines and, as cells stays 0, the cell values.
        switch (std::abs(g.codeI) + std::abs(g.codeJ)) {
        case 3: first = 0, second = 1; break;
        case 4: first = 0, second = 2; break;
        case 5: first = 1, second = 2; break;
        default: break;
        }
        if (first >= 0) {
            std::fprintf(f, "DIM %d %d\n", counts[first] + 1, counts[second] + 1);
            writeCoordinates(f, coords[first], counts[first]);
            writeCoordinates(f, coords[second], counts[second]);
            cells = static_cast<long>(counts[first]) * counts[second];
        }
    }
    writeCells(f, g, cells);
    return gnCommitSave(out);
}

}  // namespace

int daiRead2DGridData(std::FILE* file, const char* name) {
    if (!file) return 1;
    GridReader reader(file, name, false);
    return reader.read();
}

int daiRead3DGridData(std::FILE* file, const char* name) {
    if (!file) return 1;
    GridReader reader(file, name, true);
    return reader.read();
}

bool daiWrite2DGridData(const char* path) { return writeGrid(gd2DGrid, path, false); }
bool daiWrite3DGridData(const char* path) { return writeGrid(gd3DGrid, path, true); }
