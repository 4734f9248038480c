// Holding the hidden-line removal's choices against Mesa's depth test: the
// pieces the removal decided on, caught through its piece output, and the
// polygons it was given drawn into llvmpipe's depth buffer with a polygon
// offset, so that a polygon never hides its own edges. At each piece's
// midpoint "drawn" should agree with "nearer than the buffer"; where it
// does not, the buffer should change its answer within one pixel (a depth
// step: an outline or the cut of two polygons), or the piece lie within the
// buffer's change over one pixel of its surface, where the offset decides.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "render/backends/hidden_line.h"
#include "support/mesa_reference.h"

namespace zuvtest {

struct DepthPiece {
    double from[3], to[3];  // canvas pixels (y down) and depth 0..4095
    bool drawn;
};

// Catches the pieces while it lives.
class PieceLog {
public:
    PieceLog() {
        current() = this;
        hlSetPieceOutput([](const double* from, const double* to, bool drawn) {
            DepthPiece p{{from[0], from[1], from[2]}, {to[0], to[1], to[2]}, drawn};
            current()->pieces_.push_back(p);
        });
    }
    ~PieceLog() {
        hlSetPieceOutput(nullptr);
        current() = nullptr;
    }
    PieceLog(const PieceLog&) = delete;
    PieceLog& operator=(const PieceLog&) = delete;
    const std::vector<DepthPiece>& pieces() const { return pieces_; }

private:
    static PieceLog*& current() {
        static PieceLog* log = nullptr;
        return log;
    }
    std::vector<DepthPiece> pieces_;
};

// A polygon as it was stored: fractions of the canvas (y down), depth 0..1.
struct DepthPolygon {
    std::vector<ClipVertex> points;
};

struct DepthAgreement {
    double total = 0.0, agreed = 0.0, drawn = 0.0;
    long farFromAStep = 0;
    std::string firstFar;
    double agreedShare() const { return total > 0.0 ? agreed / total : 1.0; }
};

inline DepthAgreement holdAgainstDepthBuffer(MesaReference& gl, int width, int height,
                                             const std::vector<DepthPolygon>& polygons,
                                             const std::vector<DepthPiece>& pieces) {
    std::vector<MesaVertex> vertices;
    std::vector<int> counts;
    for (const DepthPolygon& p : polygons) {
        for (const ClipVertex& v : p.points)
            vertices.push_back(MesaVertex{v.x * width, height - v.y * height, v.z, 0.0, 0.0, 0.0});
        counts.push_back(static_cast<int>(p.points.size()));
    }
    gl.clear(1.0, 1.0, 1.0);
    gl.drawDepthOnly(vertices, counts);
    gl.finish();
    const std::vector<float> depth = gl.readDepths();
    // The buffer at pixel (i, j) of the picture (j from the top), and
    // whether a depth is nearer than it.
    auto at = [&](int i, int j) -> double {
        i = std::min(std::max(i, 0), width - 1);
        j = std::min(std::max(j, 0), height - 1);
        const int row = height - 1 - j;
        return depth[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(i)];
    };
    auto nearer = [&](int i, int j, double z) { return z < at(i, j); };
    DepthAgreement a;
    for (const DepthPiece& p : pieces) {
        const double length = std::hypot(p.to[0] - p.from[0], p.to[1] - p.from[1]);
        // A piece of no length draws nothing either way.
        if (!(length > 1e-9)) continue;
        const double mx = (p.from[0] + p.to[0]) / 2.0, my = (p.from[1] + p.to[1]) / 2.0;
        const double mz = (p.from[2] + p.to[2]) / 2.0 / 4095.0;
        const int i = static_cast<int>(std::floor(mx)), j = static_cast<int>(std::floor(my));
        a.total += length;
        if (p.drawn) a.drawn += length;
        const bool reference = nearer(i, j, mz);
        if (reference == p.drawn) {
            a.agreed += length;
            continue;
        }
        // A step: a neighbour answers the other way, or the piece lies
        // within the buffer's change over one pixel of its surface, where
        // the polygon offset (which grows with that change) decides.
        bool step = false;
        const double here = at(i, j);
        double change = 0.0;
        for (int dj = -1; dj <= 1 && !step; ++dj)
            for (int di = -1; di <= 1 && !step; ++di) {
                step = nearer(i + di, j + dj, mz) != reference;
                change = std::max(change, std::fabs(at(i + di, j + dj) - here));
            }
        if (!step && std::fabs(mz - here) <= change + 1e-6) step = true;
        // Or the buffer is not one plane within a pixel of the midpoint: an
        // outline or a cut, where the surface in front changes.
        for (int cj = j - 1; cj <= j + 1 && !step; ++cj)
            for (int ci = i - 1; ci <= i + 1 && !step; ++ci) {
                const double c = at(ci, cj);
                const int dirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
                for (const auto& d : dirs)
                    if (std::fabs(at(ci + d[0], cj + d[1]) - 2.0 * c + at(ci - d[0], cj - d[1])) > 1e-5) step = true;
            }
        if (!step) {
            if (a.farFromAStep == 0) {
                std::ostringstream s;
                s << "piece (" << p.from[0] << ", " << p.from[1] << ", " << p.from[2] << ") to (" << p.to[0] << ", "
                  << p.to[1] << ", " << p.to[2] << ") " << (p.drawn ? "drawn" : "hidden") << ", buffer "
                  << here * 4095.0;
                a.firstFar = s.str();
            }
            ++a.farFromAStep;
        }
    }
    return a;
}

}  // namespace zuvtest
