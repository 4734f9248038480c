// A fresh map per test, shapefile bytes built by hand in either byte order,
// and a dump of a coverage to compare before and after.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "../coverage/map_fixture.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/gis/gis_files.h"
#include "support/message_log.h"
#include "support/scratch.h"

namespace gistest {

using Ring = std::vector<std::pair<double, double>>;

struct Shape {
    int type;                 // a shape type code; one the writer does not know gets its code alone
    std::vector<Ring> parts;  // a point: one part of one point; a multipoint: one part of its points
    std::vector<double> z = {};  // Z types: one per point, in order
    std::vector<double> m = {};  // M and Z types: one per point when given
};

// Writes values in the order asked: big for the file's big-endian family
// unless swappedBig, little for the rest unless swappedLittle.
class ShapeBytes {
public:
    ShapeBytes(bool swappedBig = false, bool swappedLittle = false) : sb_(swappedBig), sl_(swappedLittle) {}
    void big(std::int32_t v) { put(static_cast<std::uint32_t>(v), !sb_); }
    void little(std::int32_t v) { put(static_cast<std::uint32_t>(v), sl_); }
    void dbl(double d) {
        std::uint64_t v;
        std::memcpy(&v, &d, 8);
        for (int k = 0; k < 8; ++k) s.push_back(static_cast<char>((v >> (8 * (sl_ ? 7 - k : k))) & 0xFF));
    }
    void put(std::uint32_t v, bool bigEndian) {
        for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>((v >> (8 * (bigEndian ? 3 - k : k))) & 0xFF));
    }
    std::string s;

private:
    bool sb_, sl_;
};

inline std::string shapefile(const std::vector<Shape>& shapes, bool swappedBig = false, bool swappedLittle = false) {
    ShapeBytes b(swappedBig, swappedLittle);
    b.big(9994);
    for (int k = 0; k < 5; ++k) b.big(0);
    b.big(0);
    b.little(1000);
    b.little(shapes.empty() ? 0 : shapes[0].type);
    for (int k = 0; k < 4; ++k) b.dbl(0);
    for (int k = 0; k < 8; ++k) b.little(0);
    int number = 0;
    for (const Shape& sh : shapes) {
        ShapeBytes c(swappedBig, swappedLittle);
        c.little(sh.type);
        const int family = sh.type % 10;
        const bool known = sh.type >= 1 && sh.type <= 28 && (family == 1 || family == 3 || family == 5 || family == 8);
        // The Z values, then the measures, each after a range when the
        // shape has many points.
        auto extras = [&](bool ranges) {
            if (!sh.z.empty()) {
                if (ranges) c.dbl(0), c.dbl(0);
                for (double z : sh.z) c.dbl(z);
            }
            if (!sh.m.empty()) {
                if (ranges) c.dbl(0), c.dbl(0);
                for (double m : sh.m) c.dbl(m);
            }
        };
        if (known && family == 1) {
            c.dbl(sh.parts[0][0].first);
            c.dbl(sh.parts[0][0].second);
            extras(false);
        } else if (known && family == 8) {
            for (int k = 0; k < 4; ++k) c.dbl(0);
            c.little(static_cast<int>(sh.parts[0].size()));
            for (auto [x, y] : sh.parts[0]) c.dbl(x), c.dbl(y);
            extras(true);
        } else if (known) {
            for (int k = 0; k < 4; ++k) c.dbl(0);
            int points = 0;
            for (const Ring& r : sh.parts) points += static_cast<int>(r.size());
            c.little(static_cast<int>(sh.parts.size()));
            c.little(points);
            int start = 0;
            for (const Ring& r : sh.parts) c.little(start), start += static_cast<int>(r.size());
            for (const Ring& r : sh.parts)
                for (auto [x, y] : r) c.dbl(x), c.dbl(y);
            extras(true);
        }
        b.big(++number);
        b.big(static_cast<int>(c.s.size() / 2));
        b.s += c.s;
    }
    ShapeBytes len(swappedBig, swappedLittle);
    len.big(static_cast<int>(b.s.size() / 2));
    b.s.replace(24, 4, len.s);
    return b.s;
}

inline std::int32_t beAt(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(s.at(at + k));
    return static_cast<std::int32_t>(v);
}
inline std::int32_t leAt(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(s.at(at + k));
    return static_cast<std::int32_t>(v);
}
inline double dblAt(const std::string& s, std::size_t at) {
    std::uint64_t v = 0;
    for (int k = 7; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(s.at(at + k));
    double d;
    std::memcpy(&d, &v, 8);
    return d;
}

// Ids, places and links of everything in the coverage, in list order.
inline std::string dump(const Coverage* c) {
    std::string out;
    char line[256];
    for (const FeaturePoint* p = c->points.head; p; p = p->next) {
        std::snprintf(line, sizeof line, "p%d(%g,%g) ", p->nodeData ? p->nodeData->id : -1, p->x, p->y);
        out += line;
    }
    for (const FeaturePoint* p = c->nodes.head; p; p = p->next) {
        std::snprintf(line, sizeof line, "%c%d(%g,%g) ", p->nodeData ? 'n' : 'v', p->nodeData ? p->nodeData->id : -1,
                      p->x, p->y);
        out += line;
    }
    for (const FeatureArc* a = c->arcs.head; a; a = a->next) {
        std::snprintf(line, sizeof line, "a%d[%d", a->id, a->beginNode ? a->beginNode->nodeData->id : -1);
        out += line;
        for (const ArcVertex* v = a->vertices; v; v = v->next) {
            std::snprintf(line, sizeof line, " (%g,%g)", v->vertex->x, v->vertex->y);
            out += line;
        }
        std::snprintf(line, sizeof line, " %d] ", a->endNode ? a->endNode->nodeData->id : -1);
        out += line;
    }
    for (const FeaturePoly* p = c->polys.head; p; p = p->next) {
        std::snprintf(line, sizeof line, "P%d ", p->id);
        out += line;
    }
    return out;
}

// The arcs' points as "x,y x,y ..." strings, in list order.
inline std::vector<std::string> arcPaths(const Coverage* c) {
    std::vector<std::string> out;
    for (const FeatureArc* a = c->arcs.head; a; a = a->next) {
        Mpoint3* pts = nullptr;
        int n = 0;
        feGetArcMpoints(a, &pts, &n);
        std::string s;
        char buf[64];
        for (int k = 0; k < n; ++k) {
            std::snprintf(buf, sizeof buf, "%s%g,%g", k ? " " : "", pts[k].x, pts[k].y);
            s += buf;
        }
        std::free(pts);
        out.push_back(s);
    }
    return out;
}

inline int countArcs(const Coverage* c) {
    int n = 0;
    for (const FeatureArc* a = c->arcs.head; a; a = a->next) ++n;
    return n;
}
inline int countPolygons(const Coverage* c) {
    int n = 0;
    for (const FeaturePoly* p = c->polys.head; p; p = p->next) n += p->id != 0;
    return n;
}

// An n x n lattice of unit squares (clockwise rings) or of its unit lines.
inline std::vector<Shape> lattice(int n, bool squares) {
    std::vector<Shape> shapes;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = j, y = i;
            if (squares) {
                shapes.push_back({5, {{{x, y}, {x, y + 1}, {x + 1, y + 1}, {x + 1, y}, {x, y}}}});
            } else {
                shapes.push_back({3, {{{x, y}, {x + 1, y}}}});
                shapes.push_back({3, {{{x, y}, {x, y + 1}}}});
            }
        }
    return shapes;
}

inline std::string generateSquares(int n) {
    std::string s;
    int id = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            s += std::to_string(++id) + "\n";
            const double x = j, y = i;
            for (auto [px, py] : Ring{{x, y}, {x, y + 1}, {x + 1, y + 1}, {x + 1, y}, {x, y}})
                s += std::to_string(px) + " " + std::to_string(py) + "\n";
            s += "END\n";
        }
    return s + "END\n";
}

class GisTest : public maptest::MapTest {
protected:
    zuvtest::ScratchDir dir;
    zuvtest::MessageLog log;
    std::string path(const std::string& name) const { return dir.file(name); }
    std::string write(const std::string& name, const std::string& bytes) const { return dir.write(name, bytes); }
    std::string read(const std::string& name) const { return zuvtest::readWholeFile(dir.file(name)); }
    // A closed square arc from a node at (x, y) of side d, clockwise when cw.
    FeatureArc* square(double x, double y, double d, bool cw) {
        FeaturePoint* n = node(x, y);
        if (cw) return arc(n, n, {{x, y + d}, {x + d, y + d}, {x + d, y}});
        return arc(n, n, {{x + d, y}, {x + d, y + d}, {x, y + d}});
    }
};

}  // namespace gistest
