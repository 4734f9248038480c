// One active 2D scatter point as the only 2D scatter set, its symbol shown,
// for the pictures that draw point symbols; the sets and the options as
// they were come back when the fixture goes.
#pragma once

#include "data/interp/scatter/scatter.h"
#include "data/interp/scatter_options.h"
#include "data/tin/tin.h"

class OneScatterPoint {
public:
    OneScatterPoint(double x, double y, double z, int colour, int symbolSize) {
        point_.x = x, point_.y = y, point_.z = z, point_.active = 1;
        set.vertices.first = &point_;
        set.vertices.count = 1;
        set.visible = 1;
        set.style.color = colour;
        set.style.u.symbol.size = symbolSize;
        sc2DScatterSets = ScatterSetList{};
        sc2DScatterSets.first = sc2DScatterSets.active = &set;
        sc2DScatterSets.count = 1;
        scatter2DDisplay.displayPointSymbols = 1;
    }
    ~OneScatterPoint() {
        sc2DScatterSets = keptSets_;
        scatter2DDisplay = keptOptions_;
    }
    OneScatterPoint(const OneScatterPoint&) = delete;
    OneScatterPoint& operator=(const OneScatterPoint&) = delete;

    ScatterSet set{};

private:
    ScatterSetList keptSets_ = sc2DScatterSets;
    ScatterDisplayOptions keptOptions_ = scatter2DDisplay;
    TinVertex point_{};
};
