// An independent check of Build Polygons: on random planar networks the
// faces equal those a geometry library's polygonize finds in the same arcs
// (same areas and the same points on their rings, holes included, so each
// hole sits in the right polygon).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../coverage/map_fixture.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/topology/build_polygons.h"
#include "support/tool_run.h"

namespace {

using maptest::MapTest;

// The order is by x, then y, and equality is exact. Both are needed: build uses the point as a map
// key to find nodes, and sorted uses it to order the points and drop repeated ones.
struct P {
    double x, y;
    bool operator<(const P& o) const { return x != o.x ? x < o.x : y < o.y; }
    bool operator==(const P& o) const { return x == o.x && y == o.y; }
};

// One arc: its points from begin node to end node.
using Line = std::vector<P>;

// Keeping the points as a sorted set drops the start point, the direction and the split into
// rings. Those may differ between two right answers, so only the area and the points are compared.
struct Face {
    double area;
    std::vector<P> points;  // every ring point, sorted, once each
};

// A jittered lattice with arcs removed, some arcs bent through vertices,
// some nodes of two arcs turned into vertices joining them, and islands.
std::vector<Line> randomNetwork(unsigned seed) {
    // Everything random comes from this one generator, so a seed gives the same network again
    // under the same library. Adding, removing or reordering a draw changes all that follows it.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // The lattice has 4 to 8 nodes a side. Each is moved by at most 0.15 in x and y from its
    // whole-number place, which keeps the edges from crossing.
    const int n = 4 + static_cast<int>(rng() % 5);
    std::vector<P> nodes;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) nodes.push_back({i + (unit(rng) - 0.5) * 0.3, j + (unit(rng) - 0.5) * 0.3});
    struct Edge {
        int a, b;
        Line points;
    };
    std::vector<Edge> edges;
    // Between 65 and 95 percent of the edges are kept, so the networks range from broken up to
    // nearly complete.
    const double keep = 0.65 + 0.3 * unit(rng);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            for (int d = 0; d < 2; ++d) {
                // d = 0 leads to the neighbour on the right and d = 1 to the one above, so each
                // pair of neighbours is looked at once.
                const int i2 = i + (d == 0), j2 = j + (d == 1);
                if (i2 >= n || j2 >= n || unit(rng) > keep) continue;
                const int a = j * n + i, b = j2 * n + i2;
                Line line{nodes[a]};
                if (unit(rng) < 0.3) {
                    // Bent a little to either side through one or two vertices.
                    const int k = 1 + static_cast<int>(rng() % 2);
                    const double dx = nodes[b].x - nodes[a].x, dy = nodes[b].y - nodes[a].y;
                    for (int v = 1; v <= k; ++v) {
                        // The vertex lies at the fraction t of the edge, moved at right angles to
                        // it by up to 0.08 of its length. One vertex sits at t = 1/2, two at 1/3
                        // and 2/3.
                        const double t = static_cast<double>(v) / (k + 1), off = (unit(rng) - 0.5) * 0.16;
                        line.push_back({nodes[a].x + dx * t - dy * off, nodes[a].y + dy * t + dx * off});
                    }
                }
                line.push_back(nodes[b]);
                edges.push_back({a, b, line});
            }
    // Nodes with two edges may become vertices: chains of edges become arcs.
    std::vector<std::vector<int>> at(nodes.size());
    for (std::size_t e = 0; e < edges.size(); ++e) {
        at[edges[e].a].push_back(static_cast<int>(e));
        at[edges[e].b].push_back(static_cast<int>(e));
    }
    std::vector<bool> isNode(nodes.size());
    // A point where other than two edges meet has to stay a node. One with exactly two stays a
    // node in about 60 percent of cases and is otherwise merged, so its two edges become one arc.
    for (std::size_t v = 0; v < nodes.size(); ++v) isNode[v] = at[v].size() != 2 || unit(rng) < 0.6;
    std::vector<bool> used(edges.size());
    std::vector<Line> arcs;
    // Follows edges from start, joining their points into one arc, until it reaches a node or
    // comes back to start. Each edge is marked as used on the way, so it ends up in one arc only.
    const auto trace = [&](int start, int e) {
        Line line{nodes[start]};
        int v = start;
        for (;;) {
            used[e] = true;
            const Edge& edge = edges[e];
            Line pts = edge.points;
            // The points are stored from a to b; when the edge is entered at b they are turned
            // round. The first one is then left out below because the line already ends with it.
            if (edge.a != v) std::reverse(pts.begin(), pts.end());
            line.insert(line.end(), pts.begin() + 1, pts.end());
            v = edge.a == v ? edge.b : edge.a;
            if (isNode[v] || v == start) break;
            // This point is no node, so exactly two edges meet here and the walk goes on along the
            // one it did not come by.
            e = at[v][0] == e ? at[v][1] : at[v][0];
            if (used[e]) break;
        }
        arcs.push_back(line);
    };
    // Arcs that touch a node are traced first. An arc with a node at each end would be met from
    // both, and the used mark keeps it from being added twice.
    for (std::size_t v = 0; v < nodes.size(); ++v)
        if (isNode[v])
            for (int e : at[v])
                if (!used[e]) trace(static_cast<int>(v), e);
    // Rings made only of merged nodes: one of them stays a node.
    for (std::size_t e = 0; e < edges.size(); ++e)
        if (!used[e]) {
            // The edges left over form closed rings without a node, and the trace returns to this
            // point and makes one closed arc of the whole ring.
            isNode[edges[e].a] = true;
            trace(edges[e].a, static_cast<int>(e));
        }
    // Islands in some cells: a square as one closed arc or as four arcs,
    // sometimes with a smaller one inside it.
    const int islands = static_cast<int>(rng() % 4);
    std::vector<std::pair<int, int>> cells;
    for (int k = 0; k < islands; ++k) {
        const std::pair<int, int> cell{static_cast<int>(rng() % (n - 1)), static_cast<int>(rng() % (n - 1))};
        // A cell drawn twice is skipped, since a second island would lie exactly on the first.
        // There can thus be fewer islands than the number drawn.
        if (std::find(cells.begin(), cells.end(), cell) != cells.end()) continue;
        cells.push_back(cell);
        const double cx = cell.first + 0.5, cy = cell.second + 0.5;
        // The outer island is 0.2 wide and the inner one 0.08, both around the middle of the cell.
        // The ring between them is a polygon with a hole, inside a hole of the polygon around it
        // if the lattice closes there.
        for (double half : {0.1, 0.04}) {
            const P c[4] = {{cx - half, cy - half}, {cx + half, cy - half}, {cx + half, cy + half}, {cx - half, cy + half}};
            if (unit(rng) < 0.5) {
                // The first corner is repeated at the end; build gives equal end points the same
                // node, and so the arc is closed.
                arcs.push_back({c[0], c[1], c[2], c[3], c[0]});
            } else {
                for (int i = 0; i < 4; ++i) arcs.push_back({c[i], c[(i + 1) % 4]});
            }
            if (unit(rng) < 0.5) break;
        }
    }
    return arcs;
}

std::vector<Face> sorted(std::vector<Face> faces) {
    // A point met more than once, such as a node where a hole touches the outer ring, must count
    // once on both sides.
    for (Face& f : faces) {
        std::sort(f.points.begin(), f.points.end());
        f.points.erase(std::unique(f.points.begin(), f.points.end()), f.points.end());
    }
    // The two sources list their faces in different orders. The order used here rests on the
    // points alone, because the areas can differ in the last digits and would then pair up the
    // wrong faces.
    std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) {
        if (a.points.size() != b.points.size()) return a.points.size() < b.points.size();
        return a.points < b.points;
    });
    return faces;
}

// The faces polygonize finds, for every network at once.
std::vector<std::vector<Face>> referenceFaces(const std::vector<std::vector<Line>>& networks) {
    // The script reads the networks from its input and prints one block per network. The
    // coordinate list of a ring repeats its first point at the end, so the last one is cut off,
    // and repr writes numbers that read back as the same double.
    static const char* script = R"(
import sys
from shapely.geometry import LineString
from shapely.ops import polygonize
lines = []
for raw in sys.stdin:
    w = raw.split()
    if not w:
        continue
    if w[0] == 'case':
        lines = []
    elif w[0] == 'arc':
        v = [float(t) for t in w[1:]]
        lines.append(LineString(list(zip(v[0::2], v[1::2]))))
    elif w[0] == 'end':
        print('case')
        for p in polygonize(lines):
            pts = list(p.exterior.coords)[:-1]
            for r in p.interiors:
                pts += list(r.coords)[:-1]
            print('poly', repr(p.area), ' '.join(repr(c) for xy in pts for c in xy))
        print('end')
        sys.stdout.flush()
)";
    std::ostringstream in;
    // A number in this format takes at most 24 characters, so two with their spaces and the
    // closing null need 51.
    char number[64];
    for (const auto& net : networks) {
        in << "case\n";
        for (const Line& line : net) {
            in << "arc";
            for (const P& p : line) {
                // Seventeen significant digits bring a double back unchanged, which the exact
                // comparison of the points depends on.
                std::snprintf(number, sizeof number, " %.17g %.17g", p.x, p.y);
                in << number;
            }
            in << "\n";
        }
        in << "end\n";
    }
    const zuvtest::ToolRun run = zuvtest::runToolArgv({zuvtest::kPython, "-c", script}, ".", in.str());
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.status, 0) << run.errors;
    std::vector<std::vector<Face>> out;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "case") {
            // The list is opened at the start of a block and not at its first face, so a network
            // without faces keeps its place and the indexes still match.
            out.emplace_back();
        } else if (word == "poly" && !out.empty()) {
            Face f;
            words >> f.area;
            double x, y;
            while (words >> x >> y) f.points.push_back({x, y});
            out.back().push_back(f);
        }
    }
    return out;
}

class PolygonizeCheck : public MapTest {
protected:
    // Builds the network in a fresh coverage and gives its polygons' faces.
    std::vector<Face> build(const std::vector<Line>& net) {
        // Emptying the coverage at the start rather than at the end leaves the built network in
        // place after the return, and the test then looks through it for holes.
        feResetCoverages();
        std::map<P, FeaturePoint*> nodeAt;
        const auto nodeOf = [&](const P& p) {
            // A coordinate pair seen for the first time gets a null entry, which is filled through
            // the reference; later ones get the same node. Arcs are joined only in this way, so
            // their end points have to be equal to the last bit.
            FeaturePoint*& n = nodeAt[p];
            if (!n) n = node(p.x, p.y);
            return n;
        };
        for (const Line& line : net) {
            FeatureArc* a = nullptr;
            feNewFeatureArc(cov(), &a);
            a->beginNode = nodeOf(line.front());
            a->endNode = nodeOf(line.back());
            ArcVertex* last = nullptr;
            // Only the inner points become vertices. Writing the limit as i + 1 < size gives none
            // for a line of two points and cannot wrap below zero.
            for (std::size_t i = 1; i + 1 < line.size(); ++i) {
                // calloc clears the cell, so the last one already ends the chain with a null next;
                // prev and next are then set to keep the chain linked both ways.
                auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
                cell->vertex = node(line[i].x, line[i].y, 'v');
                cell->prev = last;
                (last ? last->next : a->vertices) = cell;
                last = cell;
            }
            // Linking has to wait until both end nodes are set, because it enters the arc at each
            // of them.
            feLinkArcToNodes(a);
            a->selected = 1;
        }
        EXPECT_TRUE(feBuildPolygons());
        check();
        std::vector<Face> faces;
        for (const FeaturePoly* p = cov()->polys.head; p; p = p->next) {
            if (p->id == 0) continue;
            Face f{feComputePolygonArea(p), {}};
            PolygonPointArrays* rings = nullptr;
            feGetPolygonMpointArrays(p, &rings);
            if (!rings) continue;
            for (int i = 0; i < rings->outerCount; ++i) f.points.push_back({rings->outer[i].x, rings->outer[i].y});
            for (int h = 0; h < rings->holeCount; ++h)
                for (int i = 0; i < rings->holes[h].count; ++i)
                    f.points.push_back({rings->holes[h].points[i].x, rings->holes[h].points[i].y});
            feFreePolygonPointArrays(&rings);
            faces.push_back(f);
        }
        return faces;
    }
};

TEST_F(PolygonizeCheck, RandomNetworksGiveTheSameFaces) {
    // Where the Python module is not available the test returns here and compares nothing.
    if (!zuvtest::requirePythonModule("shapely", "python3-shapely")) return;
    std::vector<std::vector<Line>> networks;
    for (unsigned seed = 1; seed <= 200; ++seed) networks.push_back(randomNetwork(seed));
    const std::vector<std::vector<Face>> reference = referenceFaces(networks);
    // This has to stop the test, since the loop below reads reference[k] for every network.
    ASSERT_EQ(reference.size(), networks.size());
    int withHoles = 0;
    std::size_t faces = 0;
    for (std::size_t k = 0; k < networks.size(); ++k) {
        // The number shown is the network's seed, so a failing network can be made again on its
        // own.
        SCOPED_TRACE("network " + std::to_string(k + 1));
        const std::vector<Face> ours = sorted(build(networks[k]));
        const std::vector<Face> theirs = sorted(reference[k]);
        ASSERT_EQ(ours.size(), theirs.size());
        faces += ours.size();
        for (std::size_t f = 0; f < ours.size(); ++f) {
            // The allowance is 1e-9 for areas up to 1 and grows with the area beyond that, as the
            // two sides add up their terms differently.
            EXPECT_NEAR(ours[f].area, theirs[f].area, 1e-9 * std::max(1.0, theirs[f].area));
            EXPECT_TRUE(ours[f].points == theirs[f].points) << "face " << f;
        }
        // The coverage still holds network k here; the next call of build empties it.
        for (const FeaturePoly* p = cov()->polys.head; p; p = p->next)
            if (p->id != 0 && p->holes) ++withHoles;
    }
    // The networks include islands, so holes were placed.
    EXPECT_GT(withHoles, 0);
    // More than ten faces per network on average. It keeps the comparison from passing on networks
    // that are nearly empty.
    EXPECT_GT(faces, 2000u);
    std::printf("%zu faces, %d polygons with holes\n", faces, withHoles);
}

}  // namespace
