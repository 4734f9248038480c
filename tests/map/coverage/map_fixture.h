// A fresh map for each test, small builders of nodes and arcs, and the
// invariant check after each step.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "data/map/coverage/coverage.h"
#include "ui/map/coverage/map_menus.h"
#include "support/coverage_check.h"

namespace maptest {

class MapTest : public ::testing::Test {
protected:
    void SetUp() override {
        feInitCoverages();
        feInitFeatureData();
        defaultAttKinds = DefaultAttKinds{};
    }
    void TearDown() override {
        EXPECT_EQ(zuvtest::checkCoverages(), "");
        feFreeAllCoverages();
        feFreeFeatureData();
        defaultAttKinds = DefaultAttKinds{};
    }
    Coverage* cov() { return currentCoverage; }
    FeaturePoint* node(double x, double y, char kind = 'n') {
        FeaturePoint* p = nullptr;
        feNewFeaturePoint(cov(), &p, kind);
        p->x = x, p->y = y;
        return p;
    }
    // An arc from a to b through vertices at the given places, linked.
    FeatureArc* arc(FeaturePoint* a, FeaturePoint* b, std::initializer_list<std::pair<double, double>> vertices = {}) {
        FeatureArc* r = nullptr;
        feNewFeatureArc(cov(), &r);
        r->beginNode = a, r->endNode = b;
        ArcVertex* last = nullptr;
        for (auto [x, y] : vertices) {
            auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
            cell->vertex = node(x, y, 'v');
            cell->prev = last;
            (last ? last->next : r->vertices) = cell;
            last = cell;
        }
        feLinkArcToNodes(r);
        return r;
    }
    // Makes the walk the boundary of the polygon: its outer ring, or a new
    // hole. Each step is an arc and whether it is walked from its end.
    static void ring(FeaturePoly* polygon, std::initializer_list<std::pair<FeatureArc*, int>> walk, bool hole) {
        PolygonSide* first = nullptr;
        PolygonSide* last = nullptr;
        for (auto [a, reversed] : walk) {
            // The polygon lies on the right of its walk.
            PolygonSide& side = a->sides[reversed ? 0 : 1];
            side = {polygon, a, static_cast<BYTE>(reversed), nullptr};
            (last ? last->next : first) = &side;
            last = &side;
        }
        if (!hole) {
            polygon->outer = first;
            return;
        }
        auto* h = static_cast<PolygonHole*>(std::malloc(sizeof(PolygonHole)));
        *h = {first, polygon->holes};
        polygon->holes = h;
    }
    FeaturePoly* polygon() {
        FeaturePoly* p = nullptr;
        feNewFeaturePoly(cov(), &p);
        return p;
    }
    static void check() { EXPECT_EQ(zuvtest::checkCoverages(), ""); }
};

}  // namespace maptest
