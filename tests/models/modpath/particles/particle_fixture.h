// Building particle sets by hand for the tests, and leaving none behind.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/files/temp_directory.h"
#include "data/models/modpath/particles/particle_set.h"
#include "data/models/modpath/particles/value_file.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "toolkit/drawing/draw.h"

namespace particletest {

struct PathSpec {
    int id;
    std::vector<double> times;
    double x0 = 0.0;  // first point; later points step 1 along x
    double y0 = 0.0;
    double z0 = 0.0;
};

// A data record of the given paths: point j of a path at (x0 + j, y0, z0),
// values equal to the times.
inline ParticleData* makeData(const char* name, const std::vector<PathSpec>& specs) {
    ParticleData* data = ptiNewParticleData();
    std::snprintf(data->name, sizeof data->name, "%s", name);
    data->pathCount = static_cast<int>(specs.size());
    data->paths = static_cast<ParticlePath*>(std::calloc(specs.size() > 0 ? specs.size() : 1, sizeof(ParticlePath)));
    for (std::size_t i = 0; i < specs.size(); ++i) {
        ParticlePath& path = data->paths[i];
        const int n = static_cast<int>(specs[i].times.size());
        path.id = specs[i].id;
        path.pointCount = n;
        if (n == 0) continue;
        path.points = static_cast<ParticlePoint*>(std::calloc(n, sizeof(ParticlePoint)));
        path.values = static_cast<double*>(std::malloc(n * sizeof(double)));
        path.times = static_cast<double*>(std::malloc(n * sizeof(double)));
        for (int j = 0; j < n; ++j) {
            path.points[j] = ParticlePoint{specs[i].x0 + j, specs[i].y0, specs[i].z0, nullptr};
            path.values[j] = path.times[j] = specs[i].times[j];
        }
        data->pointCount += n;
    }
    return data;
}

inline ParticleSet* addSet(const char* name, const std::vector<PathSpec>& specs, int type = ptPathFileSet) {
    ParticleData* data = makeData(name, specs);
    if (!ptInitializeParticle(data, type)) {
        ptiFreeParticleData(data);
        return nullptr;
    }
    return ptSets[ptSetCount - 1];
}

inline std::vector<std::string> setNames() {
    std::vector<std::string> out;
    for (int i = 0; i < ptSetCount; ++i) {
        EXPECT_STREQ(ptSetNames[i], ptSets[i]->name);
        out.emplace_back(ptSets[i]->name);
    }
    return out;
}

class ParticleSetsTest : public testing::Test {
protected:
    void SetUp() override {
        ptNextColor = 0;
        backgroundColor = 99;  // clashes with no colour of the cycle
    }
    void TearDown() override {
        ptDeleteAllParticleSets();
        EXPECT_EQ(ptSetCount, 0);
        EXPECT_EQ(ptSets, nullptr);
        EXPECT_EQ(ptSetNames, nullptr);
        EXPECT_EQ(ptCurrentSet, nullptr);
    }
};

// Sets read from files: value files go to a scratch folder, messages are
// recorded, and the fixture files of this folder are at hand.
class ParticleFilesTest : public ParticleSetsTest {
protected:
    void SetUp() override {
        ParticleSetsTest::SetUp();
        candidates_ = {scratch.path().string()};
        daiSetTempDirectoryCandidates(&candidates_);
        daiForgetTempDirectory();
    }
    void TearDown() override {
        ParticleSetsTest::TearDown();
        daiSetTempDirectoryCandidates(nullptr);
        daiForgetTempDirectory();
    }
    static std::string fixture(const std::string& name) {
        return std::string(ZUV_TEST_SOURCE_DIR) + "/fixtures/" + name;
    }
    // Files in the scratch folder other than the test's own inputs.
    int scratchFiles() const {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
            if (entry.path().extension() != ".pth") ++n;
        return n;
    }
    // Block c of the set's value file handed out to the paths in path order,
    // as the display reloads a data set: per path, its values.
    static std::vector<std::vector<double>> reload(const ParticleSet* set, int c) {
        const ParticleData* data = set->data;
        std::vector<double> block;
        EXPECT_TRUE(ptiReadValueBlock(data->valueFileName.c_str(), data->dataSets[c].fileOffset, data->pointCount, block));
        std::vector<std::vector<double>> out;
        std::size_t at = 0;
        for (int i = 0; i < data->pathCount; ++i) {
            const int n = data->paths[i].pointCount;
            if (at + n > block.size()) return out;
            out.emplace_back(block.begin() + at, block.begin() + at + n);
            at += n;
        }
        EXPECT_EQ(at, block.size());
        return out;
    }

    zuvtest::ScratchDir scratch;
    zuvtest::MessageLog messages;

private:
    std::vector<std::string> candidates_;
};

}  // namespace particletest
