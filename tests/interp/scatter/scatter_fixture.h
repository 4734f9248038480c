// A scatter set of the test's own made the active one of its module, with
// data sets whose values live in a scratch folder of the test, a TIN to
// interpolate onto, the messages shown, and the reference values of direct
// calls into the interpolation frames.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../datasets/scratch.h"
#include "../../support/scoped_env.h"
#include "../../support/scratch.h"
#include "data/datasets/dataset.h"
#include "data/files/temp_directory.h"
#include "data/interp/frame/interp_options.h"
#include "work/interp/frame/interpolate.h"
#include "data/interp/scatter/scatter.h"
#include "work/interp/scatter/interp_object.h"
#include "data/interp/scatter_options.h"
#include "data/mesh/tetra.h"
#include "data/tin/tin.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

using StepData = StepSpec;

// A presenter without captures has nowhere to keep state, so it writes to this list. A static
// inside an inline function is one object for the whole program, shared by the test files that
// include this header. SetUp empties it, or a test would still see the messages of the one before.
inline std::vector<std::pair<int, std::string>>& shownMessages() {
    static std::vector<std::pair<int, std::string>> m;
    return m;
}

// SetUp points globals of the program at members of the fixture, so TearDown has to take those
// pointers back before the members die. The scatter list and tnActiveTin borrow set_ and tin_ and
// do not own them; the vertices hung on both are freed by hand.
class ScatterTest : public ::testing::Test {
protected:
    void SetUp() override {
        candidates_ = {dir_.path().string()};
        // The address of the vector is handed over, which is why it is a member and why TearDown
        // passes nullptr while it still exists.
        daiSetTempDirectoryCandidates(&candidates_);
        daiForgetTempDirectory();
        env_.emplace("XDG_CONFIG_HOME", dir_.path().string());
        shownMessages().clear();
        previous_ = gnSetMessagePresenter([](int kind, const char* text) { shownMessages().emplace_back(kind, text); });
        set_ = ScatterSet{};
        vrInitVertexList(&set_.vertices);
        std::snprintf(set_.name, sizeof set_.name, "%s", "new data set");
        // This value makes addDataSet choose dok2DScatter. A test that wants dok3DScatter has to
        // set 11 before it adds the data set.
        ModuleCode = 8;
        set_.id = 77;
        // Both pointers name set_ and the count is 1, as in a list with a single active set.
        // TearDown overwrites the list and does not delete its sets, because set_ is a member and
        // not a set the list made.
        sc2DScatterSets = ScatterSetList{&set_, &set_, 1};
        sc3DScatterSets = ScatterSetList{};
        inOptions2D = Interpolation2DOptions{};
        inOptions3D = Interpolation3DOptions{};
        nbOptions = NaturalNeighborOptions{};
        interpolateAllTimeSteps2D = interpolateAllTimeSteps3D = 0;
        mapInterpolation = 0;
        tin_ = Tin{};
        vrInitVertexList(&tin_.vertices);
        trInitTriangleList(&tin_.triangles);
        std::snprintf(tin_.name, sizeof tin_.name, "%s", "surface");
        tin_.id = 5;
        tnActiveTin = &tin_;
    }
    void TearDown() override {
        vrFreeVertexList(&set_.vertices);
        vrFreeVertexList(&tin_.vertices);
        tnActiveTin = nullptr;
        sc2DScatterSets = ScatterSetList{};
        sc3DScatterSets = ScatterSetList{};
        gnSetMessagePresenter(previous_);
        daiSetTempDirectoryCandidates(nullptr);
        daiForgetTempDirectory();
        // The next test finds the program's own start state.
        ModuleCode = 0;
        inOptions2D = Interpolation2DOptions{};
        inOptions3D = Interpolation3DOptions{};
        nbOptions = NaturalNeighborOptions{};
        interpolateAllTimeSteps2D = interpolateAllTimeSteps3D = 0;
        mapInterpolation = 0;
        interpolatedDataSetName.clear();
        scriptFileName = "filename.srp";
        saveSettingsToScript = 0;
        scriptCreateReplace = 0;
        env_.reset();
    }

    // The vertex gets no value here. Add the points before the data set, because addDataSet loads
    // the values onto the vertices that exist by then.
    TinVertex* addPoint(double x, double y, double z = 0.0) {
        TinVertex* v = nullptr;
        vrNewVertex(&set_.vertices, &v);
        v->x = x, v->y = y, v->z = z;
        return v;
    }
    TinVertex* addTarget(double x, double y, double z = 0.0) {
        TinVertex* v = nullptr;
        vrNewVertex(&tin_.vertices, &v);
        v->x = x, v->y = y, v->z = z;
        return v;
    }

    // A data set of the set whose step k has the values by point id; made
    // the active one with step `activeIndex` active, and loaded.
    DataSet* addDataSet(const char* name, const std::vector<StepData>& steps, int activeIndex = 0) {
        DataSetList* list = &set_.vertices.scalarDataSets;
        DataSet* d = makeDataSet(list, name, steps, activeIndex, ModuleCode == 11 ? dok3DScatter : dok2DScatter);
        EXPECT_NE(d, nullptr);
        list->active = d;
        // Has to follow the change of list->active, since the active data set is the one loaded.
        vrLoadActiveDataSetValues(&set_.vertices);
        return d;
    }

    // The values of a data set's step, by id.
    static std::vector<float> valuesOf(const DataSet* d, const DataSetTimeStep* s, int count,
                                       std::vector<std::uint8_t>* flags = nullptr) {
        std::vector<float> values;
        std::vector<std::uint8_t> f;
        // Reads the step back from the data set's file at the step's own offset, so a test
        // compares what was stored and not what is currently loaded on the vertices.
        EXPECT_TRUE(fnGetScalarDataFromBinaryFile(d->fileName.c_str(), s->fileOffset, count, count, values, f));
        if (flags) *flags = f;
        return values;
    }

    bool shown(const std::string& text) const {
        for (const auto& m : shownMessages())
            if (m.second.find(text) != std::string::npos) return true;
        return false;
    }

    zuvtest::ScratchDir dir_;
    std::optional<zuvtest::ScopedEnv> env_;
    std::vector<std::string> candidates_;
    ScatterSet set_{};
    Tin tin_{};
    GnMessagePresenter previous_ = nullptr;
};

// Direct 2D interpolation of the points (x, y, value) at the targets.
inline std::vector<float> direct2D(const std::vector<std::array<double, 3>>& points,
                                   const std::vector<std::pair<double, double>>& targets) {
    // Works on lists of its own, so the reference values come about without touching set_ or tin_.
    VertexList list;
    vrInitVertexList(&list);
    TriangleList triangles;
    trInitTriangleList(&triangles);
    for (const auto& p : points) {
        TinVertex* v = nullptr;
        vrNewVertex(&list, &v);
        v->x = p[0], v->y = p[1], v->value = static_cast<float>(p[2]);
    }
    std::vector<float> out;
    // The chain stops at the first step that fails and then leaves the result empty. Otherwise
    // there is one value for each target, in target order, even where the failed flag was raised,
    // because the flag is not looked at.
    if (inInitializeInterpolate2D() && inCheckMinimumPoints2D(list) && inPrepareInterpolate2D(&list, &triangles, 3)) {
        for (const auto& t : targets) {
            std::uint8_t failed = 0;
            out.push_back(static_cast<float>(inInterpolate2D(t.first, t.second, &list, &triangles, &failed)));
        }
    }
    // Runs after a failed preparation too. The vertex list is freed last because
    // inEndInterpolate2D still takes it.
    inEndInterpolate2D(&triangles, &list);
    inFreeInterpolate2D();
    vrFreeVertexList(&list);
    return out;
}

// Follows the same path as direct2D, with tetrahedra in place of triangles and z as a third
// coordinate; the value is the fourth number of a point.
inline std::vector<float> direct3D(const std::vector<std::array<double, 4>>& points,
                                   const std::vector<std::array<double, 3>>& targets) {
    VertexList list;
    vrInitVertexList(&list);
    TetraList tetrahedra{0, nullptr};
    for (const auto& p : points) {
        TinVertex* v = nullptr;
        vrNewVertex(&list, &v);
        v->x = p[0], v->y = p[1], v->z = p[2], v->value = static_cast<float>(p[3]);
    }
    std::vector<float> out;
    if (inInitializeInterpolate3D() && inCheckMinimumPoints3D(list) && inPrepareInterpolate3D(&list, &tetrahedra, 10)) {
        for (const auto& t : targets) {
            std::uint8_t failed = 0;
            out.push_back(static_cast<float>(inInterpolate3D(t[0], t[1], t[2], &list, &tetrahedra, &failed)));
        }
    }
    inEndInterpolate3D(&tetrahedra, &list);
    inFreeInterpolate3D();
    vrFreeVertexList(&list);
    return out;
}
