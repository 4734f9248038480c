// Traced strings cross every triangle a level cuts exactly once: their
// spans are the pieces the triangle-by-triangle lines draw, on random TINs
// and meshes with holes, a spike whose triangles span most levels, and
// elements of every fan kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "contour_fixture.h"
#include "random_surfaces.h"
#include "ui/display/contour/contour_ui.h"

namespace {

struct Piece {
    double ax, ay, bx, by;
};

// The segments drawn, each with its ends in a fixed order, sorted; points
// (a string's lone vertex) left out.
std::vector<Piece> pieces(const ContourScene& scene) {
    std::vector<Piece> out;
    for (const RecordedSegment& s : scene.segments) {
        Piece p{s.a.x, s.a.y, s.b.x, s.b.y};
        if (std::hypot(p.bx - p.ax, p.by - p.ay) < 1e-9) continue;
        if (std::make_pair(p.bx, p.by) < std::make_pair(p.ax, p.ay)) p = {p.bx, p.by, p.ax, p.ay};
        out.push_back(p);
    }
    std::sort(out.begin(), out.end(), [](const Piece& a, const Piece& b) {
        return std::tie(a.ax, a.ay, a.bx, a.by) < std::tie(b.ax, b.ay, b.bx, b.by);
    });
    return out;
}

// Each line piece has its own string piece with the same ends, within tol.
void expectSamePieces(const std::vector<Piece>& lines, const std::vector<Piece>& strings, const std::string& name,
                      double tol) {
    ASSERT_EQ(lines.size(), strings.size()) << name;
    std::vector<bool> used(strings.size(), false);
    auto near = [&](double a, double b) { return std::fabs(a - b) < tol; };
    auto close = [&](const Piece& a, const Piece& b) {
        return (near(a.ax, b.ax) && near(a.ay, b.ay) && near(a.bx, b.bx) && near(a.by, b.by)) ||
               (near(a.ax, b.bx) && near(a.ay, b.by) && near(a.bx, b.ax) && near(a.by, b.ay));
    };
    int missing = 0;
    for (const Piece& line : lines) {
        // Sorted by the first end: look only near it.
        auto from = std::lower_bound(strings.begin(), strings.end(), line.ax - 2 * tol,
                                     [](const Piece& p, double x) { return p.ax < x; });
        bool found = false;
        for (auto it = from; it != strings.end() && it->ax < line.ax + 2 * tol; ++it) {
            const std::size_t k = std::size_t(it - strings.begin());
            if (!used[k] && close(line, *it)) {
                used[k] = found = true;
                break;
            }
        }
        if (!found && ++missing < 4)
            ADD_FAILURE() << name << ": no string piece " << line.ax << "," << line.ay << " " << line.bx << "," << line.by;
    }
    EXPECT_EQ(missing, 0) << name;
}

void levelsEveryHalf(bool labelled) {
    contourOptions.intervalOption = 1;
    contourOptions.contourInterval = 0.5;
    contourOptions.contouringMethod = 0;
    contourOptions.labelContours = labelled;  // labelled lines are drawn as strings
    contourOptions.labelNth = 1;
    contourOptions.labelSpacing = 200;
}

TEST(StringCoverage, TinStringsDrawTheTriangleLines) {
    struct Case {
        const char* name;
        int n;
        unsigned seed;
        double holes;
        bool spike;
    } cases[] = {{"whole", 30, 51, 0, false}, {"holes", 30, 52, 0.2, false}, {"spike", 60, 53, 0.05, true}};
    for (const Case& c : cases) {
        std::vector<Piece> drawn[2];
        for (bool labelled : {false, true}) {
            ContourScene scene;
            RandomTin tin(c.n, c.seed, {c.holes, 0, false});
            // One tall vertex: its triangles meet nearly every level, far
            // more than any other triangle.
            if (c.spike) tin.vertices()[std::size_t(c.n / 2) * std::size_t(c.n + 2)].value = 200.3f;
            scene.dataMin = -3.5;
            scene.dataMax = c.spike ? 200.3 : 5.5;
            levelsEveryHalf(labelled);
            BYTE interrupted = 0;
            cnDisplayAllContours(tin.tin(), &interrupted);
            drawn[labelled] = pieces(scene);
        }
        ASSERT_FALSE(drawn[0].empty()) << c.name;
        expectSamePieces(drawn[0], drawn[1], c.name, 1e-6);
    }
}

TEST(StringCoverage, MeshStringsDrawTheElementLines) {
    for (unsigned seed : {61u, 62u, 63u}) {
        std::vector<Piece> drawn[2];
        for (bool labelled : {false, true}) {
            ContourScene scene;
            RandomMesh mesh(10, seed);
            // The per-element lines leave hidden elements out; strings do not.
            for (Element* e = mesh.list.first; e; e = e->next) e->visible = e->onScreen = 1;
            levelsEveryHalf(labelled);
            mcInitContourIntervals(-3.5, 5.5);
            BYTE interrupted = 0;
            mcDisplayAllMeshContours(&mesh.list, &interrupted, 0);
            drawn[labelled] = pieces(scene);
        }
        ASSERT_FALSE(drawn[0].empty()) << seed;
        // The element lines take the centre's value unrounded, the strings
        // as the single-precision value a node holds.
        expectSamePieces(drawn[0], drawn[1], "mesh seed " + std::to_string(seed), 1e-3);
    }
}

}  // namespace
