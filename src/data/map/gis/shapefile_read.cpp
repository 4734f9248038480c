// Shapefile import: the main file is read and checked whole first (either
// byte order of either field family), then its points, polylines and
// polygon rings become feature objects of the current coverage, coincident
// points merged through a tolerance table so that shared ends and shared
// edges come out as shared nodes and single arcs.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <exception>
#include <new>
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
#include "foundation/predicates.h"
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
    std::vector<std::pair<int, Mpoint3>> points;  // record number (0: a fresh id), place
    Parts lines;
    Parts rings;
    int lastRecord = 0;
    int skipped = 0;         // parts, rings and records too short to keep
    bool measures = false;   // some record carried M values, which are not read
};

double signedArea(const Mpoint3* r, int n) {
    double a = 0;
    for (int k = 0; k + 1 < n; ++k) a += r[k].x * r[k + 1].y - r[k + 1].x * r[k].y;
    return a / 2;
}

// 1 inside the closed ring (first point repeated last), 0 on it, -1
// outside, by the winding number with exact turns.
int ringSide(const Mpoint3* r, int n, const Mpoint3& p) {
    int winding = 0;
    for (int k = 0; k + 1 < n; ++k) {
        const Mpoint3 &a = r[k], &b = r[k + 1];
        const int turn = gmOrient2D(a.x, a.y, b.x, b.y, p.x, p.y);
        if (turn == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
            p.y <= std::max(a.y, b.y))
            return 0;
        if (a.y <= p.y && p.y < b.y && turn > 0) ++winding;
        if (b.y <= p.y && p.y < a.y && turn < 0) --winding;
    }
    return winding != 0 ? 1 : -1;
}

struct RingBox {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    bool holds(const RingBox& o) const { return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1; }
};

// The shape types a record may carry: 0 no shape, then the plain, Z and M
// families of points, polylines, polygons and multipoints.
enum ShapeFamily { sfNone, sfPoint, sfLine, sfPolygon, sfMultiPoint, sfUnread };

ShapeFamily familyOf(std::int32_t type) {
    switch (type) {
    case 0: return sfNone;
    case 1: case 11: case 21: return sfPoint;
    case 3: case 13: case 23: return sfLine;
    case 5: case 15: case 25: return sfPolygon;
    case 8: case 18: case 28: return sfMultiPoint;
    default: return sfUnread;
    }
}
bool hasZ(std::int32_t type) { return type >= 11 && type <= 18; }
bool hasM(std::int32_t type) { return type >= 11 && type <= 28; }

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
        // A point takes 16 bytes of the file at least: room for all there
        // can be in the file's kind, so that they are never copied as they
        // grow (memory not written to is not taken).
        try {
            if (familyOf(shapeType) == sfPolygon) out.rings.points.reserve(r_.size() / 16);
            if (familyOf(shapeType) == sfLine) out.lines.points.reserve(r_.size() / 16);
        } catch (const std::bad_alloc&) {
            // Grown as they come instead.
        }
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
            bool ok = true;
            switch (familyOf(type)) {
            case sfNone: break;
            case sfPoint: ok = readPoint(type, number, out); break;
            case sfLine:
            case sfPolygon: ok = readShape(type, number, out); break;
            case sfMultiPoint: ok = readMultiPoint(type, number, out); break;
            case sfUnread: return refuseType(type);
            }
            if (!ok) return false;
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
    // Patches and unknown codes are no map features: the whole file is
    // refused by what it holds, so nothing of it is half imported.
    bool refuseType(std::int32_t type) {
        const std::string what = type == 31 ? std::string("shape type 31 (MultiPatch), a 3D surface,")
                                            : gnFormatText("shape type %d, which is no shapefile shape type,", type);
        tkBeep();
        gnMessage(mkStop, gnFormatText("%s, record %d: %s cannot be imported into a map coverage. Nothing was imported.",
                                       name_.c_str(), record_, what.c_str())
                              .c_str());
        return false;
    }
    std::size_t leftInRecord() const { return limit_ > r_.position() ? limit_ - r_.position() : 0; }
    bool readInt(std::int32_t* v) { return leftInRecord() >= 4 && r_.i32(v, littleFamilyBig_); }
    bool readDouble(double* v) { return leftInRecord() >= 8 && r_.f64(v, littleFamilyBig_) && std::isfinite(*v); }
    bool skip(std::size_t bytes) { return leftInRecord() >= bytes && r_.seek(r_.position() + bytes); }

    // The optional measures after the coordinates: a range and one per
    // point when the record has room for them. Values below -1e38 mean
    // "no measure" and are not worth a word.
    void noteMeasures(std::int32_t type, std::size_t count, bool withRange, ShapeContents& out) {
        if (!hasM(type)) return;
        const std::size_t bytes = (withRange ? 16 : 0) + 8 * count;
        if (leftInRecord() < bytes) return;
        if (withRange) r_.seek(r_.position() + 16);
        for (std::size_t k = 0; k < count; ++k) {
            double m = 0;
            r_.f64(&m, littleFamilyBig_);
            if (std::isfinite(m) && m > -1e38) out.measures = true;
        }
    }

    bool readPoint(std::int32_t type, int number, ShapeContents& out) {
        Mpoint3 p{0, 0, 0};
        if (!readDouble(&p.x)) return fail("x");
        if (!readDouble(&p.y)) return fail("y");
        if (hasZ(type) && !readDouble(&p.z)) return fail("z");
        noteMeasures(type, 1, false, out);
        out.points.emplace_back(number, p);
        return true;
    }

    // The Z range and values after the points of a Z record.
    bool readZ(std::int32_t type, std::vector<Mpoint3>& points) {
        if (!hasZ(type)) return true;
        if (!skip(16)) return fail("zrange");
        for (Mpoint3& p : points)
            if (!readDouble(&p.z)) return fail("z");
        return true;
    }

    bool readMultiPoint(std::int32_t type, int number, ShapeContents& out) {
        std::int32_t count;
        if (!skip(32)) return fail("box");
        if (!readInt(&count) || count < 0 || 16LL * count > static_cast<long long>(leftInRecord()))
            return fail("numpoints");
        std::vector<Mpoint3> points(static_cast<std::size_t>(count), Mpoint3{0, 0, 0});
        for (Mpoint3& p : points) {
            if (!readDouble(&p.x)) return fail("x");
            if (!readDouble(&p.y)) return fail("y");
        }
        if (!readZ(type, points)) return false;
        noteMeasures(type, points.size(), true, out);
        if (points.empty()) ++out.skipped;
        // The record's number goes to its first point; the others take fresh ids.
        for (std::size_t k = 0; k < points.size(); ++k) out.points.emplace_back(k == 0 ? number : 0, points[k]);
        return true;
    }

    bool readShape(std::int32_t type, int number, ShapeContents& out) {
        const bool polygon = familyOf(type) == sfPolygon;
        if (!skip(32)) return fail("numparts");
        std::int32_t parts, count;
        if (!readInt(&parts) || parts < 0 || static_cast<long long>(parts) * 4 > static_cast<long long>(leftInRecord()))
            return fail("numparts");
        if (!readInt(&count) || count < 0 || 4LL * parts + 16LL * count > static_cast<long long>(leftInRecord()))
            return fail("numpoints");
        std::vector<std::int32_t> starts(static_cast<std::size_t>(parts));
        for (std::int32_t k = 0; k < parts; ++k) {
            if (!readInt(&starts[k])) return fail("numpartsarray");
            const std::int32_t low = k == 0 ? 0 : starts[k - 1];
            if ((k == 0 && starts[k] != 0) || starts[k] < low || starts[k] > count) return fail("numpartsarray");
        }
        if (parts == 0 && count > 0) return fail("numpartsarray");
        std::vector<Mpoint3>& points = points_;
        points.assign(static_cast<std::size_t>(count), Mpoint3{0, 0, 0});
        for (Mpoint3& p : points) {
            if (!readDouble(&p.x)) return fail("x");
            if (!readDouble(&p.y)) return fail("y");
        }
        if (!readZ(type, points)) return false;
        noteMeasures(type, points.size(), true, out);
        if (!polygon) {
            bool first = true;
            for (std::int32_t k = 0; k < parts; ++k) {
                const std::int32_t n = (k + 1 < parts ? starts[k + 1] : count) - starts[k];
                // A line needs two points.
                if (n < 2) {
                    ++out.skipped;
                    continue;
                }
                const std::size_t at = out.lines.points.size();
                out.lines.points.insert(out.lines.points.end(), points.begin() + starts[k], points.begin() + starts[k] + n);
                out.lines.pieces.push_back({first ? number : 0, at, n});
                first = false;
            }
            if (first) ++out.skipped;
            return true;
        }
        return organizeRings(starts, count, number, out);
    }

    // The record's rings as polygons: every ring closed, each ring given as
    // a hole to the smallest ring around it when that one is an outer ring;
    // every other ring is an outer ring of its own. Containment alone
    // decides, as other GIS readers do: files wound the wrong way round
    // (an outer ring counter-clockwise, its holes clockwise) are common.
    bool organizeRings(const std::vector<std::int32_t>& starts, std::int32_t count, int number, ShapeContents& out) {
        struct Ring {
            std::vector<Mpoint3> points;
            double area;
            RingBox box;
            int owner = -1;  // the outer ring of a hole
            bool outer = true;
        };
        const std::size_t parts = starts.size();
        if (parts == 1) {
            // One ring, the common record: an outer ring, put straight where
            // the rings are kept.
            const Mpoint3* first = points_.data();
            std::vector<Mpoint3>& kept = out.rings.points;
            const std::size_t at = kept.size();
            kept.insert(kept.end(), first, first + count);
            if (count > 0 && (first->x != first[count - 1].x || first->y != first[count - 1].y)) kept.push_back(*first);
            const int n = static_cast<int>(kept.size() - at);
            if (n < 4) {
                kept.resize(at);
                ++out.skipped;
                return true;
            }
            out.rings.pieces.push_back({number, at, n});
            return true;
        }
        std::vector<Ring> rings;
        for (std::size_t k = 0; k < parts; ++k) {
            const std::int32_t n = (k + 1 < parts ? starts[k + 1] : count) - starts[k];
            Ring r;
            r.points.assign(points_.begin() + starts[k], points_.begin() + starts[k] + n);
            // A ring that does not come back to its first point is closed here.
            if (!r.points.empty() && (r.points.front().x != r.points.back().x || r.points.front().y != r.points.back().y))
                r.points.push_back(r.points.front());
            // Three corners and the closing point.
            if (r.points.size() < 4) {
                ++out.skipped;
                continue;
            }
            r.area = signedArea(r.points.data(), static_cast<int>(r.points.size()));
            for (const Mpoint3& p : r.points) {
                r.box.x0 = std::min(r.box.x0, p.x), r.box.y0 = std::min(r.box.y0, p.y);
                r.box.x1 = std::max(r.box.x1, p.x), r.box.y1 = std::max(r.box.y1, p.y);
            }
            rings.push_back(std::move(r));
        }
        if (rings.empty()) {
            if (parts == 0) ++out.skipped;
            return true;
        }
        std::vector<std::size_t> bySize(rings.size());
        for (std::size_t k = 0; k < rings.size(); ++k) bySize[k] = k;
        std::stable_sort(bySize.begin(), bySize.end(),
                         [&](std::size_t a, std::size_t b) { return std::fabs(rings[a].area) > std::fabs(rings[b].area); });
        auto inside = [&](const Ring& inner, const Ring& outer) {
            if (!outer.box.holds(inner.box)) return false;
            for (const Mpoint3& p : inner.points) {
                const int side = ringSide(outer.points.data(), static_cast<int>(outer.points.size()), p);
                if (side != 0) return side > 0;
            }
            return false;  // every point on the other ring: the same ring again
        };
        for (std::size_t i = 0; i < bySize.size(); ++i) {
            Ring& r = rings[bySize[i]];
            int around = -1;
            for (std::size_t j = i; j-- > 0;) {
                const Ring& candidate = rings[bySize[j]];
                if (inside(r, candidate)) {
                    around = static_cast<int>(bySize[j]);
                    break;
                }
            }
            if (around >= 0 && rings[static_cast<std::size_t>(around)].outer) {
                r.outer = false;
                r.owner = around;
            }
        }
        // Outer rings in file order, each followed by its holes; the record's
        // number goes to the first outer ring.
        bool first = true;
        for (std::size_t k = 0; k < rings.size(); ++k) {
            if (!rings[k].outer) continue;
            auto add = [&](const Ring& r, int id) {
                const std::size_t at = out.rings.points.size();
                out.rings.points.insert(out.rings.points.end(), r.points.begin(), r.points.end());
                out.rings.pieces.push_back({id, at, static_cast<int>(r.points.size())});
            };
            add(rings[k], first ? number : 0);
            first = false;
            for (const Ring& h : rings)
                if (!h.outer && h.owner == static_cast<int>(k)) add(h, -1);
        }
        return true;
    }

    std::string name_;
    gis::ByteReader r_;
    bool bigFamilySwapped_ = false;
    bool littleFamilyBig_ = false;
    int record_ = 0;
    std::size_t limit_ = static_cast<std::size_t>(-1);
    std::vector<Mpoint3> points_;  // the points of the record being read, kept from record to record
};

bool readWholeFile(const char* path, const std::string& name, std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        gnMessage(mkStop, gnCannotOpenText(name).c_str());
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
    const int error = errno;
    const bool bad = std::ferror(f);
    std::fclose(f);
    if (bad) {
        gnMessage(mkStop, gnWithReason(gnFormatText("Error reading %s.", name.c_str()), error).c_str());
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
        GisRingOptions options;
        options.pointsRead = [&shapes] {
            std::vector<Mpoint3>().swap(shapes.rings.points);
            std::vector<Parts::Piece>().swap(shapes.rings.pieces);
        };
        if (!in.addRings(rings, options)) {
            gnBusyCursor(0);
            return false;
        }
    }
    in.finish(shapes.skipped);
    if (shapes.measures)
        gnMessage(mkInformation,
                  gnFormatText("%s carries measures (M values); they are not read.", name.c_str()).c_str());
    gnBusyCursor(0);
    return true;
}
