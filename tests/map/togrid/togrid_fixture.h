// A fresh map and a 3D grid of the test's making, with polygons built from
// closed arcs: an outer ring and holes, each hole filled by an island.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../grid/grid_fixture.h"
#include "../coverage/map_fixture.h"

namespace togridtest {

// The messages shown, recorded in place of the dialogs.
inline std::vector<std::pair<int, std::string>> said;
inline void record(int kind, const char* text) { said.emplace_back(kind, text ? text : ""); }

using Ring = std::vector<std::pair<double, double>>;

class ToGridTest : public maptest::MapTest {
protected:
    void TearDown() override {
        grid_.reset();
        MapTest::TearDown();
    }
    // A 3D grid whose columns have the grid lines given (frame offsets),
    // layers at zs.
    void makeGrid(const std::vector<double>& xs, const std::vector<double>& ys, int codeI = 1, int codeJ = 2,
                  double ox = 0, double oy = 0, const std::vector<double>& zs = {0, 1, 2}, int type = 1) {
        grid_.reset();
        grid_ = std::make_unique<BuiltGrid>(true, codeI, codeJ, 3, xs, ys, zs, ox, oy, 0, 0, type);
        ASSERT_TRUE(grid_->built());
    }
    // An arc through the points, its ends new nodes (or the node given).
    FeatureArc* arcThrough(const Ring& points, FeaturePoint* closeAt = nullptr) {
        FeaturePoint* a = closeAt ? closeAt : node(points.front().first, points.front().second);
        FeaturePoint* b = closeAt ? closeAt : node(points.back().first, points.back().second);
        FeatureArc* r = nullptr;
        feNewFeatureArc(cov(), &r);
        r->beginNode = a, r->endNode = b;
        ArcVertex* last = nullptr;
        const std::size_t end = closeAt ? points.size() : points.size() - 1;
        for (std::size_t k = 1; k < end; ++k) {
            auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
            cell->vertex = node(points[k].first, points[k].second, 'v');
            cell->prev = last;
            (last ? last->next : r->vertices) = cell;
            last = cell;
        }
        feLinkArcToNodes(r);
        return r;
    }
    // A polygon whose outer ring and holes run clockwise through the points
    // (the polygon on the right of each walk).
    FeaturePoly* shape(const Ring& outer, const std::vector<Ring>& holes = {}) {
        FeatureArc* u = arcThrough(outer, node(outer[0].first, outer[0].second));
        FeaturePoly* p = polygon();
        ring(p, {{u, 0}}, false);
        ring(cov()->polys.head, {{u, 1}}, true);
        for (const Ring& h : holes) {
            FeatureArc* a = arcThrough(h, node(h[0].first, h[0].second));
            FeaturePoly* island = polygon();
            ring(island, {{a, 0}}, false);
            ring(p, {{a, 1}}, true);
        }
        return p;
    }
    static Ring clockwise(Ring r) {
        double twiceArea = 0;
        for (std::size_t a = 0, b = r.size() - 1; a < r.size(); b = a++)
            twiceArea += (r[a].first - r[b].first) * (r[a].second + r[b].second);  // above 0: clockwise
        if (twiceArea < 0) std::reverse(r.begin(), r.end());
        return r;
    }
    std::unique_ptr<BuiltGrid> grid_;
};

}  // namespace togridtest
