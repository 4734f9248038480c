/*
 * Reads and writes the particle starting locations and the time points as free-format text. On
 * import a line is split into fields, its ten values are parsed, a particle is added to the global
 * list and then placed on the 3D grid; one that cannot be placed is deleted and reading goes on,
 * while an unreadable line ends the import. Placement settles column, row and layer in that order,
 * since the search for an active layer needs the first two. The field splitter and the real parser
 * and formatter also serve the main data file.
 */
#include "work/models/modpath/files/loc_tim_files.h"

#include <charconv>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/grid/grid.h"
#include "work/models/modflow/files/package_lines.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modpath/modpath_data.h"
#include "foundation/messages.h"

namespace {

// The whole token must be an integer that fits an int: "12" passes, "12.0" and "12a" fail. A
// failure leaves *value alone.
bool parseInt(const std::string& token, int* value) {
    if (token.empty()) return false;
    const char* s = token.c_str();
    // std::from_chars takes no leading plus sign, so it is stepped over here.
    if (*s == '+') ++s;
    const char* end = token.c_str() + token.size();
    int v = 0;
    auto [p, ec] = std::from_chars(s, end, v);
    if (ec != std::errc() || p != end) return false;
    *value = v;
    return true;
}

void information(const std::string& text) { gnMessage(mkInformation, text.c_str()); }

// The rectangular layer set of IGRID 1, from the top of layer 1 down: each
// layer's top and bottom, and the bottom of the confining bed beneath it
// (equal to the layer's bottom when it has none).
struct LayerStack {
    std::vector<double> top, bottom, bedBottom;
};

// Only the bottom of layer 1 is stored as an elevation, so the top is found by adding that layer's
// thickness, and the rest follows downwards. With a bottom elevation of 10, thicknesses 5 and 4
// and a bed of 2 under layer 1, layer 1 runs from 15 to 10, its bed down to 8 and layer 2 from 8
// to 4.
LayerStack layerStack(int nk) {
    LayerStack s;
    const ModpathLayerData& d = *mpLayerData;
    // A list shorter than nk gives zero thickness instead of a read past its end.
    auto at = [](const std::vector<double>& v, int k) { return k < static_cast<int>(v.size()) ? v[k] : 0.0; };
    double top = d.bottomElevation + at(d.aquiferThickness, 0);
    for (int k = 0; k < nk; ++k) {
        const double bottom = top - at(d.aquiferThickness, k);
        const bool bed = k < static_cast<int>(d.bedCodes.size()) && d.bedCodes[k] != 0;
        const double bedBottom = bed ? bottom - at(d.confiningThickness, k) : bottom;
        s.top.push_back(top);
        s.bottom.push_back(bottom);
        s.bedBottom.push_back(bedBottom);
        top = bedBottom;
    }
    return s;
}

// False when there is no BCF layer to ask; a z above the top of layer 1 is then rejected.
bool layer1Unconfined() { return mfBCF && !mfBCF->layers.empty() && mfBCF->layers[0].laycon == 1; }

// Share of the way between two bounds: 7 between 5 and 10 gives 0.4. An interval of no height
// gives 0 instead of a division by zero.
double fraction(double value, double from, double to) { return to > from ? (value - from) / (to - from) : 0.0; }

// Places elevation z in layer k (0-based) of the stack: in the layer, a
// local z from its bottom; in the bed beneath, a negative one from the
// bed's top. False when z lies in neither.
bool placeInLayer(const LayerStack& s, int k, double z, double* localZ) {
    if (z <= s.top[k] && z >= s.bottom[k]) {
        *localZ = fraction(z, s.bottom[k], s.top[k]);
        return true;
    }
    // A z can pass this test only when the bed has some height, so the division cannot be by zero.
    // With the layer bottom at 10 and the bed bottom at 8, z = 9 gives -1 / 2 = -0.5.
    if (z < s.bottom[k] && z >= s.bedBottom[k]) {
        const double bed = s.bottom[k] - s.bedBottom[k];
        *localZ = (z - s.bottom[k]) / bed;
        return true;
    }
    return false;
}

// An elevation at or above the bottom of layer 1: kept as it is when the
// layer is unconfined (its water table may stand above the top).
bool placeInLayer1(const LayerStack& s, double z, StartingParticle* p) {
    if (layer1Unconfined()) {
        p->localZ = z;
        // The exporter turns this flag into z code 1, so that the elevation is read back as one
        // and not as a local value.
        p->zIsElevation = 1;
        return true;
    }
    return placeInLayer(s, 0, z, &p->localZ);
}

// A discarded particle may be half filled in, so the caller has to delete it.
enum class Placement { kept, discarded };

// One line's values placed on the grid; a discarded particle's message has
// been shown (when it has one).
struct LineValues {
    int J, I, K;
    double X, Y, Z;
    // Code 0: the value is already local to the named cell. Code 1: a grid coordinate that must
    // lie in the named cell. Code 2: a grid coordinate whose cell is searched for.
    int xcode, ycode, zcode;
    double time;
};

Placement place(const LineValues& v, int line, StartingParticle* p) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const GridHeader& g = gd3DGrid;
    // Indices the codes use as they stand must name a cell: they address
    // grid nodes and cell records.
    const bool badJ = v.xcode != 2 && (v.J < 1 || v.J > nj);
    // Under code 2 the index is not checked, because the search replaces it. K may also be 0,
    // which asks for the uppermost active cell.
    const bool badI = v.ycode != 2 && (v.I < 1 || v.I > ni);
    const bool badK = v.K != 0 && v.zcode != 2 && (v.K < 1 || v.K > nk);
    if (badJ || badI || badK || !g.cells) {
        information(gnFormatText("The particle on line %d lies outside the grid (J=%d, I=%d, K=%d), particle will be "
                                 "discarded.",
                                 line, v.J, v.I, v.K));
        return Placement::discarded;
    }
    // X.
    if (v.xcode == 0) {
        p->j = static_cast<std::uint16_t>(v.J);
        p->localX = v.X;
    } else if (v.xcode == 1) {
        double a, b, unused1, unused2;
        // The sides of column J are nodes J and J + 1; J is at most nj here, so the last node
        // asked for is nj + 1.
        gdGet3DGridNodeLocalXYZ(&a, &unused1, &unused2, 1, v.J, 1);
        gdGet3DGridNodeLocalXYZ(&b, &unused1, &unused2, 1, v.J + 1, 1);
        if (!(a <= v.X && v.X <= b)) {
            information(gnFormatText(
                "The X location of particle on line %d lies outside column J=%d, particle will be discarded.", line,
                v.J));
            return Placement::discarded;
        }
        p->j = static_cast<std::uint16_t>(v.J);
        p->localX = fraction(v.X, a, b);
    } else {
        int found = 0;
        // The first interval holding X wins: a value on the line between columns 3 and 4 goes to
        // column 3 with a local X of 1. coordX needs countX + 1 entries.
        for (int c = 1; c <= g.countX && g.coordX && !found; ++c)
            if (g.coordX[c - 1] <= v.X && v.X <= g.coordX[c]) found = c;
        if (!found || found > nj) {
            information(gnFormatText(
                "The X location of particle on line %d lies outside grid domain, particle will be discarded.", line));
            return Placement::discarded;
        }
        p->j = static_cast<std::uint16_t>(found);
        p->localX = fraction(v.X, g.coordX[found - 1], g.coordX[found]);
    }
    // Y.
    if (v.ycode == 0) {
        p->i = static_cast<std::uint16_t>(v.I);
        p->localY = v.Y;
    } else if (v.ycode == 1) {
        double a, b, unused1, unused2;
        gdGet3DGridNodeLocalXYZ(&unused1, &a, &unused2, v.I, 1, 1);
        gdGet3DGridNodeLocalXYZ(&unused1, &b, &unused2, v.I + 1, 1, 1);
        if (!(b <= v.Y && v.Y <= a)) {
            information(gnFormatText(
                "The Y location of particle on line %d lies outside row I=%d, particle will be discarded.", line,
                v.I));
            return Placement::discarded;
        }
        p->i = static_cast<std::uint16_t>(v.I);
        p->localY = fraction(v.Y, b, a);
    } else {
        int found = 0;
        for (int r = 1; r <= g.countY && g.coordY && !found; ++r)
            if (g.coordY[r - 1] <= v.Y && v.Y <= g.coordY[r]) found = r;
        // coordY rises while rows are counted from the high end, so the number is turned round:
        // with countY 5, interval 1 is row 5 and interval 5 is row 1.
        const int row = found ? g.countY - found + 1 : 0;
        if (!found || row < 1 || row > ni) {
            information(gnFormatText(
                "The Y location of particle on line %d lies outside grid domain, particle will be discarded.", line));
            return Placement::discarded;
        }
        p->i = static_cast<std::uint16_t>(row);
        p->localY = fraction(v.Y, g.coordY[found - 1], g.coordY[found]);
    }
    // K 0: the uppermost active cell of the column.
    int K = v.K;
    if (K == 0) {
        // Needs p->i and p->j set by the steps above. IBOUND decides where the cell has flow
        // values, and a negative one counts as active; elsewhere the cell's own flag decides. A
        // column with no active cell drops the particle without a message.
        for (int k = 1; k <= nk && !K; ++k) {
            const GridCell* c = gdGet3DGridCell(p->i, p->j, k);
            if (!c) continue;
            const ModflowCellValues* m = c->modelData ? c->modelData->modflowValues : nullptr;
            if (m ? m->ibound != 0 : c->active != 0) K = k;
        }
        if (!K) return Placement::discarded;
    }
    // Z.
    if (v.zcode == 0) {
        p->k = static_cast<std::uint16_t>(K);
        p->localZ = v.Z;
        return Placement::kept;
    }
    if (!mpLayerData || mpLayerData->igrid != 1) {
        information(gnFormatText("The particle on line %d is defined using KCODE of 2 which is only supported for true "
                                 "rectangular grids (IGRID = 1), particle will be discarded.",
                                 line));
        return Placement::discarded;
    }
    const LayerStack s = layerStack(nk);
    if (v.zcode == 1) {
        // A z below the bottom of layer 1 still goes to placeInLayer, as it may lie in the bed
        // beneath.
        const bool placed =
            K == 1 && v.Z >= s.bottom[0] ? placeInLayer1(s, v.Z, p) : placeInLayer(s, K - 1, v.Z, &p->localZ);
        if (!placed) {
            information(gnFormatText(
                "The Z location of particle on line %d lies outside layer K=%d, particle will be discarded.", line,
                K));
            return Placement::discarded;
        }
        p->k = static_cast<std::uint16_t>(K);
        return Placement::kept;
    }
    if (v.Z >= s.bottom[0]) {
        if (!placeInLayer1(s, v.Z, p)) return Placement::discarded;
        p->k = 1;
        return Placement::kept;
    }
    // Layer 1 is tried again for its bed, which the branch above does not cover. On a face shared
    // by two layers with no bed between, the upper layer wins.
    for (int k = 1; k <= nk; ++k) {
        if (placeInLayer(s, k - 1, v.Z, &p->localZ)) {
            p->k = static_cast<std::uint16_t>(k);
            return Placement::kept;
        }
    }
    return Placement::discarded;
}

// The ten values of a line, or false when one is missing or unreadable.
bool readValues(const std::vector<std::string>& t, LineValues* v) {
    // Fields after the tenth are ignored. The checks stop at the first bad field, so *v may be
    // partly filled when the result is false.
    if (t.size() < 10) return false;
    return parseInt(t[0], &v->J) && parseInt(t[1], &v->I) && parseInt(t[2], &v->K) && mpiParseReal(t[3], &v->X) &&
           mpiParseReal(t[4], &v->Y) && mpiParseReal(t[5], &v->Z) && parseInt(t[6], &v->xcode) &&
           parseInt(t[7], &v->ycode) && parseInt(t[8], &v->zcode) && mpiParseReal(t[9], &v->time) &&
           v->xcode >= 0 && v->xcode <= 2 && v->ycode >= 0 && v->ycode <= 2 && v->zcode >= 0 && v->zcode <= 2;
}

}  // namespace

std::vector<std::string> mpiSplitFields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < line.size()) {
        // A run of separators counts as one, so "1,,2" gives two fields with no empty one between.
        // The carriage return is a separator so that it never sticks to the last field.
        at = line.find_first_not_of(" \t,\r", at);
        if (at == std::string::npos) break;
        std::size_t end = line.find_first_of(" \t,\r", at);
        if (end == std::string::npos) end = line.size();
        out.push_back(line.substr(at, end - at));
        at = end;
    }
    return out;
}

bool mpiParseReal(std::string token, double* value) {
    if (token.empty()) return false;
    // Works on the by-value copy, so the caller's token keeps its text.
    mfiNormalizeFortranExponent(token);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(token.c_str(), &end);
    // Text left after the number fails, and so do an overflow to infinity and the words inf and
    // nan, which strtod itself accepts.
    if (end != token.c_str() + token.size() || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

std::string mpiFormatReal(double value) {
    char text[64];
    // std::to_chars ignores the locale, so the decimal mark is a point everywhere. The shortest
    // form of a double fits easily in 64 characters.
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec != std::errc()) return "0";
    return std::string(text, end);
}

bool mpiExportStartingLocationsFile(const char* path) {
    PlatformAtomicFile file;
    if (!mfiOpenPackageFile(file, path)) return false;
    std::FILE* f = file.file();
    bool ok = true;
    for (const StartingParticle* p = mpStartingParticles; p && ok; p = p->next) {
        const std::string x = mpiFormatReal(p->localX), y = mpiFormatReal(p->localY), z = mpiFormatReal(p->localZ);
        // One line for each release time, so a particle with three times is read back as three
        // particles. X and Y get code 0 because the stored values are local.
        for (double t : p->releaseTimes)
            ok = ok && std::fprintf(f, "%d %d %d %s %s %s %d %d %d %s\n", p->j, p->i, p->k, x.c_str(), y.c_str(),
                                    z.c_str(), 0, 0, p->zIsElevation ? 1 : 0, mpiFormatReal(t).c_str()) > 0;
    }
    return mfiFinishPackageFile(file, path, ok);
}

bool mpiExportTimeDataFile(const char* path) {
    PlatformAtomicFile file;
    if (!mfiOpenPackageFile(file, path)) return false;
    std::FILE* f = file.file();
    const std::vector<double> none;
    const std::vector<double>& points = mpOutputOptions ? mpOutputOptions->timePoints : none;
    // The factor is 1 because the points held in memory were already multiplied when they were
    // read.
    bool ok = std::fprintf(f, "%d %d\n", static_cast<int>(points.size()), 1) > 0;
    for (double t : points) ok = ok && std::fprintf(f, "%s\n", mpiFormatReal(t).c_str()) > 0;
    return mfiFinishPackageFile(file, path, ok);
}

int mpiImportStartingLocationsFile(const char* path) {
    MfPackageLines lines(path, "mpiImportStartingLocationsFile");
    if (!lines.open()) {
        gnMessage(mkStop, (std::string("Error opening file: ") + path).c_str());
        return -1;
    }
    const bool backward = mpGeneralOptions && mpGeneralOptions->trackBackward;
    std::string text;
    while (lines.next(&text)) {
        const std::vector<std::string> t = mpiSplitFields(text);
        int first = 0;
        // Lines that do not begin with an integer, such as headings, are passed over and are no
        // failure.
        if (t.empty() || !parseInt(t[0], &first)) continue;
        LineValues v{};
        if (!readValues(t, &v)) {
            lines.failLine("Failed reading component of particle starting location.");
            // Empties the whole list, including particles that were there before this import.
            mpDeleteAllStartingParticles();
            return -1;
        }
        StartingParticle* p = nullptr;
        mpNewStartingParticle(&p);
        if (!p) {
            mpDeleteAllStartingParticles();
            return -1;
        }
        // Relies on a new particle having room for one release time. Under backward tracking the
        // file's time is read but 0 is stored.
        p->releaseTimes[0] = backward ? 0.0 : v.time;
        if (place(v, lines.count(), p) == Placement::discarded) mpDeleteStartingParticle(&p);
    }
    return mpStartingParticleCount;
}

bool mpiImportTimeDataFile(const char* path) {
    if (!mpOutputOptions) return false;
    MfPackageLines lines(path, "mpiImportTimeDataFile");
    if (!lines.open()) {
        gnMessage(mkStop, (std::string("Error opening file: ") + path).c_str());
        return false;
    }
    std::string text;
    if (!lines.next(&text)) return lines.failEnd("Cannot read line containing Nvalues, TCfactor.");
    const std::vector<std::string> head = mpiSplitFields(text);
    int count = 0;
    if (head.empty() || !parseInt(head[0], &count) || count < 0) return lines.failLine("Failed reading Nvalues.");
    ModpathOutputOptions& o = *mpOutputOptions;
    // Failures before this point keep the old time points; from the factor on, a failure empties
    // them.
    auto fail = [&o, &lines](const char* message) {
        std::vector<double>().swap(o.timePoints);
        o.timePointCount = 0;
        return lines.failLine(message);
    };
    double factor = 0.0;
    if (head.size() < 2 || !mpiParseReal(head[1], &factor)) return fail("Failed reading TCfactor.");
    // Grown as values arrive: the count a file claims sizes nothing.
    std::vector<double> points;
    while (static_cast<int>(points.size()) < count && lines.next(&text)) {
        const std::vector<std::string> t = mpiSplitFields(text);
        double value = 0.0;
        // The product is tested as well, since two finite values such as 1e200 and 1e200 overflow.
        if (t.empty() || !mpiParseReal(t[0], &value) || !std::isfinite(value * factor))
            return fail("Failed reading time data value.");
        points.push_back(value * factor);
    }
    o.timePoints.swap(points);
    // Taken from the vector and not from the file's count, so the two agree even when the file
    // ends early.
    o.timePointCount = static_cast<std::int32_t>(o.timePoints.size());
    if (o.timePointCount < count)
        gnMessage(mkWarning, gnFormatText("The time data file %s ends after %d of its %d time points; the time points "
                                          "read are kept.",
                                          path, o.timePointCount, count)
                                 .c_str());
    return true;
}
