// Shapefiles written from the current coverage: the main file, its index
// and a dBASE table with each record's id, built in memory so every length
// and offset is known before a byte reaches the disk, then saved beside the
// targets and renamed over them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/gis/gis_bytes.h"
#include "data/map/gis/gis_export.h"
#include "data/map/gis/gis_files.h"
#include "platform/system/atomic_file.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

GisExtents giExtents{};

namespace {

using gis::putDoubleLE;
using gis::putIntBE;
using gis::putIntLE;

void writeHeader(std::string& out, int shapeType) {
    putIntBE(out, 9994);
    for (int k = 0; k < 5; ++k) putIntBE(out, 0);
    putIntBE(out, 0);  // file length, set when complete
    putIntLE(out, 1000);
    putIntLE(out, shapeType);
    putDoubleLE(out, giExtents.min.x);
    putDoubleLE(out, giExtents.min.y);
    putDoubleLE(out, giExtents.max.x);
    putDoubleLE(out, giExtents.max.y);
    for (int k = 0; k < 8; ++k) putIntLE(out, 0);
}

struct Box {
    double xmin = 1e37, ymin = 1e37, xmax = -1e37, ymax = -1e37;
    void add(const Mpoint3& p) {
        xmin = std::fmin(xmin, p.x), ymin = std::fmin(ymin, p.y);
        xmax = std::fmax(xmax, p.x), ymax = std::fmax(ymax, p.y);
    }
    void write(std::string& out) const {
        putDoubleLE(out, xmin);
        putDoubleLE(out, ymin);
        putDoubleLE(out, xmax);
        putDoubleLE(out, ymax);
    }
};

// The main record header and its index record; contentWords as stored.
void startRecord(std::string& shp, std::size_t offset, std::string& shx, int number, int contentWords) {
    putIntBE(shx, static_cast<std::int32_t>(offset / 2));
    putIntBE(shx, contentWords);
    putIntBE(shp, number);
    putIntBE(shp, contentWords);
}

// dBASE III with one numeric field "ID" of 11 digits: enough for any int.
std::string dbaseTable(const std::vector<std::int32_t>& ids) {
    constexpr int kWidth = 11;
    std::string out;
    std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    out.push_back(0x03);
    out.push_back(static_cast<char>(t.tm_year & 0xFF));  // years since 1900
    out.push_back(static_cast<char>(t.tm_mon + 1));
    out.push_back(static_cast<char>(t.tm_mday));
    putIntLE(out, static_cast<std::int32_t>(ids.size()));
    gis::putU16LE(out, 32 + 32 + 1);
    gis::putU16LE(out, 1 + kWidth);
    out.append(20, '\0');
    std::string field("ID");
    field.resize(11, '\0');
    out += field;
    out.push_back('N');
    out.append(4, '\0');
    out.push_back(static_cast<char>(kWidth));
    out.push_back(0);
    out.append(14, '\0');
    out.push_back(0x0D);
    char cell[32];
    for (std::int32_t id : ids) {
        std::snprintf(cell, sizeof cell, " %*d", kWidth, static_cast<int>(id));
        out += cell;
    }
    out.push_back(0x1A);
    return out;
}

std::string withExtension(const std::string& path, const char* extension) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + extension;
    return path.substr(0, dot) + extension;
}

// The main file goes to disk in pieces while it is made, so a large
// coverage needs no buffer of the whole file.
class MainStream {
public:
    explicit MainStream(PlatformAtomicFile& file) : file_(file) { buffer.reserve(kPiece + 4096); }
    std::string buffer;
    // The bytes written so far and those waiting.
    std::size_t size() const { return written_ + buffer.size(); }
    void flushIfFull() {
        if (buffer.size() >= kPiece) flush();
    }
    void flush() {
        if (!buffer.empty() && std::fwrite(buffer.data(), 1, buffer.size(), file_.file()) != buffer.size())
            file_.fail(0);
        written_ += buffer.size();
        buffer.clear();
    }
    // The file length word at 24, once the records are all out.
    void finish() {
        flush();
        std::string word;
        putIntBE(word, static_cast<std::int32_t>(written_ / 2));
        if (std::fseek(file_.file(), 24, SEEK_SET) != 0 || std::fwrite(word.data(), 1, 4, file_.file()) != 4)
            file_.fail(0);
        if (std::fflush(file_.file()) != 0) file_.fail(0);
    }

private:
    static constexpr std::size_t kPiece = 1 << 20;
    PlatformAtomicFile& file_;
    std::size_t written_ = 0;
};

// The index and the table are made beside their targets after the main
// file, and none replaces the user's file before all three are complete,
// so a file that cannot be made (or a full disk) leaves the user's set as
// it was.
bool saveSet(PlatformAtomicFile& main, const std::string (&paths)[3], const std::string* (&&bytes)[2]) {
    if (!main.good()) return gnCommitSave(main);
    PlatformAtomicFile out[2];
    for (int k = 0; k < 2; ++k) {
        if (!giiCreateFile(out[k], paths[k + 1].c_str())) return false;
        const std::string& b = *bytes[k];
        if (!b.empty() && std::fwrite(b.data(), 1, b.size(), out[k].file()) != b.size()) out[k].fail(0);
        if (std::fflush(out[k].file()) != 0) out[k].fail(0);
        if (!out[k].good()) return gnCommitSave(out[k]);
    }
    if (!gnCommitSave(main)) return false;
    for (PlatformAtomicFile& f : out)
        if (!gnCommitSave(f)) return false;
    return true;
}

// The arc's points from its begin node through its vertices to its end
// node, or backwards; false when an end is missing.
bool arcPoints(const FeatureArc* arc, bool backwards, std::vector<Mpoint3>& out) {
    if (!arc->beginNode || !arc->endNode) return false;
    const std::size_t first = out.size();
    out.push_back(Mpoint3{arc->beginNode->x, arc->beginNode->y, arc->beginNode->z});
    for (const ArcVertex* v = arc->vertices; v; v = v->next) out.push_back(Mpoint3{v->vertex->x, v->vertex->y, v->vertex->z});
    out.push_back(Mpoint3{arc->endNode->x, arc->endNode->y, arc->endNode->z});
    if (backwards) std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    return true;
}

// A boundary chain as one open ring: each arc gives its points but the last
// in walking order. A chain longer than the bound is corrupt and ends there;
// false when an arc of it has no ends.
bool ringPoints(const PolygonSide* first, long bound, std::vector<Mpoint3>& out) {
    out.clear();
    for (const PolygonSide* side = first; side && bound-- > 0; side = side->next) {
        if (!side->arc) continue;
        if (!arcPoints(side->arc, side->reversed != 0, out)) return false;
        out.pop_back();
    }
    return true;
}

}  // namespace

void giiComputeShapefileExtents(int shapeType) {
    const Coverage* c = currentCoverage;
    if (!c) return;
    const FeaturePoint* first = shapeType == 1 ? c->points.head : c->nodes.head;
    if (!first) return;
    giExtents.min.x = giExtents.max.x = first->x;
    giExtents.min.y = giExtents.max.y = first->y;
    for (const FeaturePoint* p = first; p; p = p->next) {
        giExtents.min.x = std::fmin(giExtents.min.x, p->x);
        giExtents.min.y = std::fmin(giExtents.min.y, p->y);
        giExtents.max.x = std::fmax(giExtents.max.x, p->x);
        giExtents.max.y = std::fmax(giExtents.max.y, p->y);
    }
}

bool giiWriteShapefile(const char* path, int shapeType) {
    const std::string shpPath = path ? path : "";
    const Coverage* c = currentCoverage;
    const char* nothing = shapeType == 1   ? "No map points exist to be exported."
                          : shapeType == 3 ? "No map arcs exist to be exported."
                          : shapeType == 5 ? "No map polygons exist to be exported."
                                           : nullptr;
    if (!nothing) {
        gnMessage(mkStop, "An incorrect shapefile format has been selected.");
        return false;
    }
    const bool empty = !c || (shapeType == 1 ? !c->points.head : shapeType == 3 ? !c->arcs.head : !giiCoverageHasPolygons(c));
    if (empty) {
        gnMessage(mkStop, nothing);
        return false;
    }
    const std::string paths[3] = {shpPath, withExtension(shpPath, ".shx"), withExtension(shpPath, ".dbf")};
    PlatformAtomicFile main;
    if (!giiCreateFile(main, paths[0].c_str())) return false;
    gnBusyCursor(1);
    giExtents.min = giExtents.max = Mpoint3{0, 0, 0};
    giiComputeShapefileExtents(shapeType);
    MainStream stream(main);
    std::string& shp = stream.buffer;
    std::string shx;
    const std::size_t records =
        static_cast<std::size_t>(shapeType == 1 ? c->points.count : shapeType == 3 ? c->arcs.count : c->polys.count);
    try {
        shx.reserve(100 + 8 * records);
    } catch (const std::exception&) {
        // Grown as it goes instead.
    }
    writeHeader(shp, shapeType);
    writeHeader(shx, shapeType);
    std::vector<std::int32_t> ids;
    int record = 0;
    if (shapeType == 1) {
        for (const FeaturePoint* p = c->points.head; p; p = p->next) {
            stream.flushIfFull();
            startRecord(shp, stream.size(), shx, ++record, 10);
            putIntLE(shp, 1);
            putDoubleLE(shp, p->x);
            putDoubleLE(shp, p->y);
            ids.push_back(p->nodeData ? p->nodeData->id : 0);
        }
    } else if (shapeType == 3) {
        std::vector<Mpoint3> pts;
        for (const FeatureArc* a = c->arcs.head; a; a = a->next) {
            pts.clear();
            if (!arcPoints(a, false, pts)) pts.clear();
            const int n = static_cast<int>(pts.size());
            Box box;
            for (const Mpoint3& q : pts) box.add(q);
            stream.flushIfFull();
            startRecord(shp, stream.size(), shx, ++record, (48 + 16 * n) / 2);
            putIntLE(shp, 3);
            box.write(shp);
            putIntLE(shp, 1);
            putIntLE(shp, n);
            putIntLE(shp, 0);
            for (const Mpoint3& q : pts) {
                putDoubleLE(shp, q.x);
                putDoubleLE(shp, q.y);
            }
            ids.push_back(a->id);
        }
    } else {
        // The rings are gathered into buffers kept from polygon to polygon:
        // a million small polygons would otherwise cost millions of
        // allocations.
        std::vector<Mpoint3> outer;
        std::vector<std::vector<Mpoint3>> holes;
        const long bound = 2L * c->arcs.count + 2;
        for (const FeaturePoly* p = c->polys.head; p; p = p->next) {
            if (p->id == 0) continue;
            // A polygon without an outer ring has no shape a reader could take.
            if (!ringPoints(p->outer, bound, outer) || outer.empty()) continue;
            std::size_t holeCount = 0;
            bool whole = true;
            for (const PolygonHole* h = p->holes; h && whole; h = h->next) {
                if (holeCount == holes.size()) holes.emplace_back();
                whole = ringPoints(h->first, bound, holes[holeCount]);
                if (!holes[holeCount].empty()) ++holeCount;
            }
            if (!whole) continue;
            const int parts = 1 + static_cast<int>(holeCount);
            long long total = static_cast<long long>(outer.size()) + 1;
            for (std::size_t h = 0; h < holeCount; ++h) total += static_cast<long long>(holes[h].size()) + 1;
            const int points = static_cast<int>(total);
            Box box;
            for (const Mpoint3& q : outer) box.add(q);
            stream.flushIfFull();
            startRecord(shp, stream.size(), shx, ++record, (44 + 4 * parts + 16 * points) / 2);
            putIntLE(shp, 5);
            box.write(shp);
            putIntLE(shp, parts);
            putIntLE(shp, points);
            int start = 0;
            putIntLE(shp, start);
            start += static_cast<int>(outer.size()) + 1;
            for (std::size_t h = 0; h < holeCount; ++h) {
                putIntLE(shp, start);
                start += static_cast<int>(holes[h].size()) + 1;
            }
            auto ring = [&](const std::vector<Mpoint3>& r) {
                for (const Mpoint3& q : r) {
                    putDoubleLE(shp, q.x);
                    putDoubleLE(shp, q.y);
                }
                putDoubleLE(shp, r.front().x);
                putDoubleLE(shp, r.front().y);
            };
            ring(outer);
            for (std::size_t h = 0; h < holeCount; ++h) ring(holes[h]);
            ids.push_back(p->id);
        }
    }
    stream.finish();
    const long expected = 50 + 4L * record;
    if (static_cast<long>(shx.size() / 2) != expected)
        gnMessage(mkWarning, gnFormatText("Filelength of the index file %d not equal to specs. %d",
                                          static_cast<int>(shx.size() / 2), static_cast<int>(expected))
                                 .c_str());
    gis::setIntBE(shx, 24, static_cast<std::int32_t>(shx.size() / 2));
    const std::string table = dbaseTable(ids);
    const bool ok = saveSet(main, paths, {&shx, &table});
    gnBusyCursor(0);
    return ok;
}
