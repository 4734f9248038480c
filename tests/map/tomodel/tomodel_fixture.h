// A flow model on a 10 x 10 x 3 cell-centred grid of unit columns (i along
// x, j along y, k along z), its stress periods, and the map's coverage; every
// package, series and record the test made goes back at the end.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "../togrid/togrid_fixture.h"
#include "data/grid/grid.h"
#include "data/map/attributes/feature_attributes.h"
#include "work/map/tomodel/map_to_model.h"
#include "work/map/tomodel/tomodel_convert.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/cell_data.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "data/series/xy/xy_series.h"

namespace tomodeltest {

using Ring = togridtest::Ring;

inline std::vector<double> unitLines(int n) {
    std::vector<double> v;
    for (int k = 0; k <= n; ++k) v.push_back(k);
    return v;
}

class ToModelTest : public togridtest::ToGridTest {
protected:
    void TearDown() override {
        mfFreeRiver();
        mfFreeWell();
        mfFreeDrain();
        mfFreeGeneralHead();
        mfFreeSpecHead();
        mfFreeStream();
        mfFreeBarrier();
        mfFreeRecharge();
        mfFreeET();
        mfFreeCellData();
        mfFreeBasic(&mfBasic);
        mfDeleteAllSP(3);
        modflowPresent = 0;
        feiResetPolyFractions();
        ToGridTest::TearDown();
    }
    // The grid, the basic package, the cells' flow values (every cell
    // variable-head) and periods of the lengths given.
    void makeModel(const std::vector<double>& lengths = {10.0, 20.0}, int columns = 10) {
        makeGrid(unitLines(columns), unitLines(columns), 1, 2, 0, 0, {0, 1, 2, 3});
        ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
        StressPeriod* prev = nullptr;
        for (double length : lengths) {
            StressPeriod* p = mfNewSP();
            ASSERT_NE(p, nullptr);
            p->perlen = length;
            p->prev = prev;
            (prev ? prev->next : mfStressPeriods) = p;
            prev = p;
        }
        int cells = 0, nodes = 0;
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        ASSERT_EQ(mfInitializeCellData(cells), 1);
    }
    static std::vector<StressPeriod*> periods() {
        std::vector<StressPeriod*> out;
        for (StressPeriod* p = mfStressPeriods; p; p = p->next) out.push_back(p);
        return out;
    }
    // The period windows [t0, t1].
    static std::vector<std::pair<double, double>> windows() {
        std::vector<std::pair<double, double>> out;
        double t = 0;
        for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
            out.emplace_back(t, t + p->perlen);
            t += p->perlen;
        }
        return out;
    }
    static GridCell* at(int i, int j, int k) { return gdGet3DGridCell(i, j, k); }
    static ModflowCellValues& flow(int i, int j, int k) { return *at(i, j, k)->modelData->modflowValues; }
    // A plain point with the attribute parts of the mask, in layers b..e.
    FeaturePoint* point(double x, double y, AttPartMask mask, int b = 1, int e = 1) {
        FeaturePoint* p = node(x, y, 'p');
        EXPECT_TRUE(feCreateFpointAtts(&p->nodeData->atts, mask));
        p->nodeData->atts.beginLayer = b;
        p->nodeData->atts.endLayer = e;
        return p;
    }
    // A series of list n through the points (time, value).
    static TimeSeries* series(int list, const std::vector<std::pair<double, double>>& points) {
        std::vector<double> x, y;
        for (auto [t, v] : points) x.push_back(t), y.push_back(v);
        return xyAddTimeSeries(feGetAttSeriesList(list), x.data(), y.data(), static_cast<int>(x.size()), "s", 0, 0,
                               0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3);
    }
    // The time average over [a, b] of the piecewise-linear series held
    // constant beyond its ends, by the trapezoid rule on every breakpoint.
    static double trapezoidMean(const std::vector<std::pair<double, double>>& s, double a, double b) {
        auto value = [&](double t) {
            if (t <= s.front().first) return s.front().second;
            if (t >= s.back().first) return s.back().second;
            for (std::size_t n = 1; n < s.size(); ++n)
                if (t <= s[n].first) {
                    const double w = (t - s[n - 1].first) / (s[n].first - s[n - 1].first);
                    return s[n - 1].second + w * (s[n].second - s[n - 1].second);
                }
            return s.back().second;
        };
        std::vector<double> ts{a, b};
        for (auto [t, v] : s)
            if (t > a && t < b) ts.push_back(t);
        std::sort(ts.begin(), ts.end());
        double area = 0;
        for (std::size_t n = 1; n < ts.size(); ++n) area += (ts[n] - ts[n - 1]) * (value(ts[n]) + value(ts[n - 1])) / 2;
        return area / (b - a);
    }
    template <typename T>
    static std::vector<T*> list(T* head) {
        std::vector<T*> out;
        for (T* r = head; r; r = r->next) out.push_back(r);
        return out;
    }
    static bool convert(int choice = 1) { return feMapToMODFLOWCoverages(true, choice); }
};

}  // namespace tomodeltest
