// Shapefile import: the main file is read and checked whole first (either
// byte order of either field family), then its points, polylines and
// polygon rings become feature objects of the current coverage, coincident
// points merged through a tolerance table so that shared ends and shared
// edges come out as shared nodes and single arcs.
#include <cmath>
#include <exception>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/files/card_file.h"
#include "foundation/hash.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/gis/gis_bytes.h"
#include "data/map/gis/gis_files.h"
#include "data/map/gis/gis_import.h"
#include "data/map/topology/arc_reversal.h"
#include "data/map/topology/build_polygons.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

// The parts of one kind, their points kept one after another in one array
// (a million short parts would otherwise be a million allocations).
struct Parts {
    struct Piece {
        int id;
        std::size_t first;
        int count;
    };
    std::vector<Mpoint3> points;
    std::vector<Piece> pieces;
    bool empty() const { return pieces.empty(); }
    std::size_t size() const { return pieces.size(); }
    const Mpoint3* at(const Piece& p) const { return points.data() + p.first; }
};

struct ShapeContents {
    std::vector<std::pair<int, Mpoint3>> points;  // record number, place
    Parts lines;
    Parts rings;
    int lastRecord = 0;
    int skipped = 0;  // parts, rings and records too short to keep
};

double signedArea(const Mpoint3* r, int n) {
    double a = 0;
    for (int k = 0; k + 1 < n; ++k) a += r[k].x * r[k + 1].y - r[k + 1].x * r[k].y;
    return a / 2;
}

class ShapeReader {
public:
    ShapeReader(const std::string& name, const std::vector<unsigned char>& bytes)
        : name_(name), r_(bytes.data(), bytes.size()) {}

    bool read(ShapeContents& out) {
        std::uint32_t code;
        if (!r_.u32(&code, false)) return fail("FileCode");
        bigFamilySwapped_ = (code & 0xFFFF0000u) == 0;  // read the "big-endian" fields little-endian
        std::int32_t fileLength;
        if (!r_.seek(24) || !r_.i32(&fileLength, !bigFamilySwapped_)) return fail("filelength");
        std::uint32_t version;
        if (!r_.u32(&version, false)) return fail("version");
        littleFamilyBig_ = (version & 0xFFFF0000u) != 0;
        std::int32_t shapeType;
        if (!r_.i32(&shapeType, littleFamilyBig_)) return fail("shapefile_type");
        double box[4];
        const char* boxNames[4] = {"xmin", "ymin", "xmax", "ymax"};
        for (int k = 0; k < 4; ++k)
            if (!r_.f64(&box[k], littleFamilyBig_)) return fail(boxNames[k]);
        const long long end = std::min<long long>(2LL * fileLength, static_cast<long long>(r_.size()));
        // Records start after the header; a header cut short holds none.
        if (end <= 100) return true;
        r_.seek(100);
        while (static_cast<long long>(r_.position()) < end) {
            std::int32_t number, contentWords;
            if (!r_.i32(&number, !bigFamilySwapped_)) return fail("recordnumber");
            record_ = number;
            if (!r_.i32(&contentWords, !bigFamilySwapped_)) return fail("contentlength");
            if (contentWords < 2 || 2LL * contentWords > static_cast<long long>(r_.left()))
                return fail("contentlength");
            const std::size_t recordEnd = r_.position() + 2 * static_cast<std::size_t>(contentWords);
            limit_ = recordEnd;
            std::int32_t type;
            if (!r_.i32(&type, littleFamilyBig_)) return fail("shape_type");
            out.lastRecord = number;
            if (type == 1) {
                Mpoint3 p{0, 0, 0};
                if (!readDouble(&p.x)) return fail("x");
                if (!readDouble(&p.y)) return fail("y");
                out.points.emplace_back(number, p);
            } else if (type == 3 || type == 5) {
                if (!readShape(type == 5, number, out)) return false;
            }
            r_.seek(recordEnd);
            limit_ = r_.size();
        }
        return true;
    }

private:
    bool fail(const char* field) {
        std::string text = gnFormatText("Error reading from binary file (%s)", field);
        text += record_ ? gnFormatText(" in %s, record %d.", name_.c_str(), record_)
                        : gnFormatText(" in %s.", name_.c_str());
        tkBeep();
        gnMessage(mkStop, text.c_str());
        return false;
    }
    std::size_t leftInRecord() const { return limit_ > r_.position() ? limit_ - r_.position() : 0; }
    bool readInt(std::int32_t* v) { return leftInRecord() >= 4 && r_.i32(v, littleFamilyBig_); }
    bool readDouble(double* v) { return leftInRecord() >= 8 && r_.f64(v, littleFamilyBig_) && std::isfinite(*v); }

    bool readShape(bool polygon, int number, ShapeContents& out) {
        if (leftInRecord() < 32) return fail("numparts");
        r_.seek(r_.position() + 32);
        std::int32_t parts, points;
        if (!readInt(&parts) || parts < 0 || static_cast<long long>(parts) * 4 > static_cast<long long>(leftInRecord()))
            return fail("numparts");
        if (!readInt(&points) || points < 0 ||
            4LL * parts + 16LL * points > static_cast<long long>(leftInRecord()))
            return fail("numpoints");
        std::vector<std::int32_t> starts(static_cast<std::size_t>(parts));
        for (std::int32_t k = 0; k < parts; ++k) {
            if (!readInt(&starts[k])) return fail("numpartsarray");
            const std::int32_t low = k == 0 ? 0 : starts[k - 1];
            if ((k == 0 && starts[k] != 0) || starts[k] < low || starts[k] > points) return fail("numpartsarray");
        }
        if (parts == 0 && points > 0) return fail("numpartsarray");
        bool first = true;
        for (std::int32_t k = 0; k < parts; ++k) {
            const std::int32_t count = (k + 1 < parts ? starts[k + 1] : points) - starts[k];
            Parts& into = polygon ? out.rings : out.lines;
            const std::size_t at = into.points.size();
            into.points.resize(at + static_cast<std::size_t>(count));
            for (std::size_t k = at; k < into.points.size(); ++k) {
                Mpoint3& p = into.points[k];
                p.z = 0;
                if (!readDouble(&p.x)) return fail("x");
                if (!readDouble(&p.y)) return fail("y");
            }
            // A line needs two points, a ring three corners and its closing point.
            if (count < (polygon ? 4 : 2)) {
                into.points.resize(at);
                ++out.skipped;
                continue;
            }
            int id = 0;
            if (first) id = number;
            else if (polygon && signedArea(into.points.data() + at, count) > 0) id = -1;
            first = false;
            into.pieces.push_back({id, at, count});
        }
        if (first) ++out.skipped;
        return true;
    }

    std::string name_;
    gis::ByteReader r_;
    bool bigFamilySwapped_ = false;
    bool littleFamilyBig_ = false;
    int record_ = 0;
    std::size_t limit_ = static_cast<std::size_t>(-1);
};

bool readWholeFile(const char* path, const std::string& name, std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        gnMessage(mkStop, gnFormatText("Cannot open file %s, check permissions", name.c_str()).c_str());
        return false;
    }
    // One allocation for the file's size as it is now; a file that grows
    // meanwhile is read on in pieces.
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        try {
            if (size > 0) bytes.reserve(static_cast<std::size_t>(size));
        } catch (const std::exception&) {
            // Grown as it is read instead, up to what memory allows.
        }
        std::rewind(f);
    }
    unsigned char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    const bool bad = std::ferror(f);
    std::fclose(f);
    if (bad) {
        gnMessage(mkStop, gnFormatText("Cannot open file %s, check permissions", name.c_str()).c_str());
        return false;
    }
    return true;
}

}  // namespace

bool giImportShapefile(const char* path) {
    std::string name = path ? path : "";
    daExtractFileName(name);
    std::vector<unsigned char> bytes;
    if (!path || !readWholeFile(path, name, bytes)) return false;
    gnBusyCursor(1);
    ShapeContents shapes;
    if (!ShapeReader(name, bytes).read(shapes)) {
        gnBusyCursor(0);
        return false;
    }
    const std::size_t fileSize = bytes.size();
    bytes.clear();
    bytes.shrink_to_fit();

    Coverage* c = currentCoverage;
    GisImport in(c, name);
    for (auto& [number, p] : shapes.points) in.addExtent(p);
    for (const Mpoint3& p : shapes.lines.points) in.addExtent(p);
    for (const Mpoint3& p : shapes.rings.points) in.addExtent(p);
    if (!in.start("giImportShapefile", !shapes.lines.empty() || !shapes.rings.empty())) {
        gnBusyCursor(0);
        return false;
    }
    if (!in.addPoints(shapes.points)) {
        gnBusyCursor(0);
        return false;
    }

    in.allowProgress(fileSize > 30000);
    int nextId = shapes.lastRecord;
    in.reserveArcs(shapes.lines.size() + shapes.rings.points.size());
    in.beginPass("Generating Arcs", static_cast<long long>(shapes.lines.size()));
    long long done = 0;
    for (const Parts::Piece& part : shapes.lines.pieces) {
        if (!in.step(++done)) {
            gnBusyCursor(0);
            return false;
        }
        if (!in.addLine(part.id > 0 ? part.id : ++nextId, shapes.lines.at(part), part.count)) {
            gnBusyCursor(0);
            return false;
        }
    }
    in.endPass();
    if (!shapes.lines.empty() && !in.repairArcs()) {
        gnBusyCursor(0);
        return false;
    }
    if (!shapes.rings.empty()) {
        std::vector<GisRing> rings;
        rings.reserve(shapes.rings.size());
        for (const Parts::Piece& part : shapes.rings.pieces)
            rings.push_back({part.id > 0 ? part.id : part.id == 0 ? ++nextId : -1, shapes.rings.at(part), part.count});
        if (!in.addRings(rings)) {
            gnBusyCursor(0);
            return false;
        }
    }
    in.finish(shapes.skipped);
    gnBusyCursor(0);
    return true;
}
