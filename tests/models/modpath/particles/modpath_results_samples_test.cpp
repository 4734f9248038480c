// MODPATH result files written by others: the published sample results on
// the sample problem's grid, and the files of an independent FORTRAN
// producer in every binary layout, which must give the set its text gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/models/model_flags.h"
#include "data/models/modpath/particles/particle_set.h"
#include "results_fixture.h"
#include "support/test_data.h"

namespace {

const std::string kSamples = zuvtest::testData("modpath-3.2/data/");

struct Point {
    double x, y, z, t;
};

// A set as the test expects it.
struct Expected {
    std::vector<std::vector<Point>> paths;
    std::vector<std::array<int, 3>> codes;  // start, end, termination
    std::vector<std::vector<int>> filled;   // time series: per point
};

// The records of a compact text file, each as its numbers.
std::vector<std::vector<double>> compactRecords(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::vector<double>> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '@') continue;
        std::istringstream s(line);
        std::vector<double> v;
        double d;
        while (s >> d) v.push_back(d);
        if (!v.empty()) out.push_back(v);
    }
    return out;
}

class SampleResults : public resultstest::ResultsTest {
protected:
    // The sample problem: 27 columns and rows of the widths below, five
    // layers on z lines 220 to 540 (layer 1 on top).
    void sampleGrid() {
        std::vector<double> widths(8, 400.0);
        for (double w : {300, 200, 150, 100, 60, 40, 60, 100, 150, 200, 300}) widths.push_back(w);
        widths.insert(widths.end(), 8, 400.0);
        makeGrid(lines(widths), lines(widths), zLines_);
        addFlowValues();
    }
    // The elevation of fraction t of a sample cell, by the cell numbering
    // of the tracker: column fastest, then row, then layer from the top.
    double elevation(int cell, double t) const {
        const int k = (cell - 1) / (27 * 27) + 1;
        const double bottom = zLines_[5 - k], top = zLines_[6 - k];
        return bottom + t * (top - bottom);
    }
    Point at(double x, double y, double cell, double localZ, double t) const {
        return {x, y, elevation(static_cast<int>(cell), localZ), t};
    }

    Expected endpoints(const std::string& path) const {
        Expected e;
        for (const auto& r : compactRecords(path)) {
            e.paths.push_back({at(r[2], r[3], r[1], r[4], r[5]), at(r[6], r[7], r[9], r[8], r[13])});
            e.codes.push_back({int(r[10]), int(r[0]), int(r[12])});
        }
        return e;
    }
    Expected pathlines(const std::string& path) const {
        Expected e;
        for (const auto& r : compactRecords(path)) {
            const std::size_t id = static_cast<std::size_t>(r[0]);
            if (e.paths.size() < id) e.paths.resize(id);
            e.paths[id - 1].push_back(at(r[1], r[2], r[6], r[3], r[5]));
        }
        for (auto& p : e.paths)
            std::stable_sort(p.begin(), p.end(), [](const Point& a, const Point& b) { return std::fabs(a.t) < std::fabs(b.t); });
        e.codes.assign(e.paths.size(), {0, 0, 0});
        return e;
    }
    Expected series(const std::string& path) const {
        Expected e;
        for (const auto& r : compactRecords(path)) {
            const std::size_t n = static_cast<std::size_t>(r[0]), id = static_cast<std::size_t>(r[1]);
            if (e.paths.size() < id) e.paths.resize(id), e.filled.resize(id);
            if (e.paths[id - 1].size() < n + 1) e.paths[id - 1].resize(n + 1, Point{0, 0, 0, 0}), e.filled[id - 1].resize(n + 1, 0);
            e.paths[id - 1][n] = at(r[3], r[4], r[2], r[6], r[7]);
            e.filled[id - 1][n] = 1;
        }
        e.codes.assign(e.paths.size(), {0, 0, 0});
        return e;
    }

    // The first way the set differs from the expected one, or "".
    static std::string difference(const ParticleData& d, const Expected& e, bool asFloats = false) {
        std::ostringstream out;
        if (d.pathCount != static_cast<int>(e.paths.size())) {
            out << "paths " << d.pathCount << " != " << e.paths.size();
            return out.str();
        }
        const auto same = [asFloats](double a, double b) {
            if (asFloats) return std::fabs(float(a) - float(b)) <= 4 * std::fabs(std::nextafter(float(b), 1e30f) - float(b));
            return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
        };
        for (int i = 0; i < d.pathCount; ++i) {
            const ParticlePath& p = d.paths[i];
            const auto& want = e.paths[i];
            if (p.pointCount != static_cast<int>(want.size())) {
                out << "path " << i << ": " << p.pointCount << " points, not " << want.size();
                return out.str();
            }
            const std::array<int, 3> codes{p.startCode, p.endCode, p.terminateCode};
            if (codes != e.codes[i]) {
                out << "path " << i << ": other codes";
                return out.str();
            }
            for (int j = 0; j < p.pointCount; ++j) {
                const bool filled = ptPointFilled(p, j);
                if (!e.filled.empty() && filled != (e.filled[i][j] != 0)) {
                    out << "path " << i << " point " << j << ": filled " << filled;
                    return out.str();
                }
                if (!filled) continue;
                const ParticlePoint& q = p.points[j];
                const Point& w = want[j];
                if (!same(q.x, w.x) || !same(q.y, w.y) || !same(q.z, w.z) || !same(p.times[j], w.t)) {
                    out.precision(10);
                    out << "path " << i << " point " << j << ": (" << q.x << ", " << q.y << ", " << q.z << ", "
                        << p.times[j] << ") != (" << w.x << ", " << w.y << ", " << w.z << ", " << w.t << ")";
                    return out.str();
                }
            }
        }
        return "";
    }

    const std::vector<double> zLines_{220.0, 270.0, 320.0, 370.0, 420.0, 540.0};
};

TEST_F(SampleResults, PublishedEndpointFiles) {
    ZUV_REQUIRE_TEST_DATA("modpath-3.2/data/endpoint.s1");
    sampleGrid();
    // The tracker's cell numbers are the grid's cell ids.
    for (int c : {1, 27, 28, 297, 730, 3645}) {
        const GridCell* cell = gd3DGrid.cells[c - 1];
        EXPECT_EQ(cell->k, (c - 1) / 729 + 1);
        EXPECT_EQ(cell->i, (c - 1) % 729 / 27 + 1);
        EXPECT_EQ(cell->j, (c - 1) % 27 + 1);
    }
    for (const char* name : {"endpoint.s1", "endpoint.s2", "endpoint.s3", "endpoint.s4", "endpoint.t1", "endpoint.t2",
                             "endpoint.t3", "endpoint.t4"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(ptiImportMODPATHEndpointFile((kSamples + name).c_str()));
        EXPECT_TRUE(messages.empty()) << messages.texts().front();
        EXPECT_STREQ(last().name, "endpoint (endpoint)");
        EXPECT_EQ(difference(last(), endpoints(kSamples + name)), "");
    }
    // The first particle of the first file ends in cell 297 (row 11, column
    // 27, layer 1) at its top.
    const ParticleData& s1 = *ptSets[0]->data;
    ASSERT_EQ(s1.pathCount, 2916);
    const ParticlePath& p = s1.paths[0];
    EXPECT_EQ(p.endCode, 1);
    EXPECT_EQ(p.terminateCode, 11);
    EXPECT_EQ(times(p), (std::vector<double>{282926.0, 0.0}));
    EXPECT_EQ(p.points[0].x, 8058.92);
    EXPECT_DOUBLE_EQ(p.points[0].z, 540.0);
    EXPECT_DOUBLE_EQ(p.points[1].z, 420.0 + 0.9999 * 120.0);
}

TEST_F(SampleResults, PublishedPathlineAndTimeSeriesFiles) {
    ZUV_REQUIRE_TEST_DATA("modpath-3.2/data/pathline.s3");
    sampleGrid();
    ASSERT_TRUE(ptiImportMODPATHPathlineFile((kSamples + "pathline.s3").c_str()));
    EXPECT_EQ(last().pathCount, 20);
    EXPECT_EQ(difference(last(), pathlines(kSamples + "pathline.s3")), "");
    ASSERT_TRUE(ptiImportMODPATHPathlineFile((kSamples + "pathline.t1").c_str()));
    EXPECT_EQ(last().pathCount, 2);
    EXPECT_EQ(difference(last(), pathlines(kSamples + "pathline.t1")), "");

    ASSERT_TRUE(ptiImportMODPATHTimeSeriesFile((kSamples + "timesers.s4").c_str()));
    EXPECT_TRUE(messages.empty()) << messages.texts().front();
    const ParticleData& d = last();
    EXPECT_STREQ(d.name, "timesers (time series)");
    EXPECT_EQ(difference(d, series(kSamples + "timesers.s4")), "");
    ASSERT_EQ(d.pathCount, 672);
    int longest = 0, unfilled = 0;
    for (int i = 0; i < d.pathCount; ++i) {
        const ParticlePath& p = d.paths[i];
        longest = std::max(longest, p.pointCount);
        if (p.filled && !p.filled[0]) ++unfilled;
    }
    EXPECT_EQ(longest, 11);  // time points 0 to 10
    // Only 32 particles have a record at time point 0.
    EXPECT_EQ(unfilled, 672 - 32);
    // A negative fraction lies below its cell (layer 1 of cell 370 here).
    EXPECT_NEAR(d.paths[0].points[4].z, 420.0 - 0.515796 * 120.0, 1e-9);
}

#if defined(ZUV_MP_RESULTS_WRITER)

// The producer's files on the small grid: the compact text and the three
// binary layouts give the same sets, compared as 32-bit floats.
TEST_F(SampleResults, IndependentProducerInEveryLayout) {
    smallGrid();
    addFlowValues();
    const std::string dir = scratch.file("producer");
    std::filesystem::create_directories(dir);
    const std::string command = std::string("'") + ZUV_MP_RESULTS_WRITER + "' '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const struct Kind {
        const char* base;
        bool (*open)(const char*);
        int paths;
    } kinds[] = {
        {"ep", ptiImportMODPATHEndpointFile, 25},
        {"pl", ptiImportMODPATHPathlineFile, 9},
        {"ts", ptiImportMODPATHTimeSeriesFile, 7},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.base);
        ASSERT_TRUE(k.open((dir + "/" + k.base + ".txt").c_str()));
        const ParticleData& text = last();
        ASSERT_EQ(text.pathCount, k.paths);
        // What the text gives, as the expected set of the binary files.
        Expected e;
        for (int i = 0; i < text.pathCount; ++i) {
            const ParticlePath& p = text.paths[i];
            e.paths.emplace_back();
            e.filled.emplace_back();
            for (int j = 0; j < p.pointCount; ++j) {
                e.paths.back().push_back({p.points[j].x, p.points[j].y, p.points[j].z, p.times[j]});
                e.filled.back().push_back(ptPointFilled(p, j) ? 1 : 0);
            }
            e.codes.push_back({p.startCode, p.endCode, p.terminateCode});
        }
        for (const char* form : {"le", "be", "st"}) {
            SCOPED_TRACE(form);
            ASSERT_TRUE(k.open((dir + "/" + k.base + "." + form).c_str()));
            EXPECT_EQ(difference(last(), e, true), "");
        }
        EXPECT_TRUE(messages.empty()) << messages.texts().front();
    }
    // The pathline of particle 5 runs back in time; its points still go by
    // the size of their times. Particle 4 has no record.
    const ParticleData& pl = *ptSets[4]->data;
    EXPECT_EQ(pl.paths[3].pointCount, 0);
    ASSERT_EQ(pl.paths[4].pointCount, 6);
    EXPECT_LT(pl.paths[4].times[0], 0.0);
    EXPECT_LT(std::fabs(pl.paths[4].times[0]), std::fabs(pl.paths[4].times[5]));
    // Time series: particle 2 is released at time point 2.
    const ParticleData& ts = last();
    ASSERT_EQ(ts.paths[1].pointCount, 6);
    EXPECT_EQ(std::vector<int>(ts.paths[1].filled, ts.paths[1].filled + 6), (std::vector<int>{0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(ts.paths[2].filled, nullptr);
}

#endif

}  // namespace
