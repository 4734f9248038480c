// A 3D grid for the result readers, files built record by record the way a
// FORTRAN program writes them, and the data sets read back for comparison.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/datasets/dataset.h"
#include "data/models/modflow/modflow_packages.h"
#include "work/models/modflow/results/modflow_results.h"
#include "render/view/view.h"
#include "../../../grid/grid_fixture.h"

inline std::vector<double> resultLines(int cells) {
    std::vector<double> lines;
    for (int n = 0; n <= cells; ++n) lines.push_back(n);
    return lines;
}

// Records of an unformatted file: with or without markers, either byte order.
class FortranBytes {
public:
    FortranBytes(bool markers, bool bigEndian) : markers_(markers), big_(bigEndian) {}
    FortranBytes& i(std::int32_t v) {
        std::uint32_t u = static_cast<std::uint32_t>(v);
        for (int b = 0; b < 4; ++b) payload_.push_back(static_cast<char>(big_ ? u >> (24 - 8 * b) : u >> (8 * b)));
        return *this;
    }
    FortranBytes& f(float v) {
        std::int32_t u;
        std::memcpy(&u, &v, 4);
        return i(u);
    }
    FortranBytes& text(const char* sixteen) {
        payload_.append(sixteen, 16);
        return *this;
    }
    // Closes the record begun by the values since the last one.
    FortranBytes& end() {
        std::string record;
        if (markers_) record += marker(static_cast<std::int32_t>(payload_.size()));
        record += payload_;
        if (markers_) record += marker(static_cast<std::int32_t>(payload_.size()));
        bytes_ += record;
        payload_.clear();
        return *this;
    }
    FortranBytes& head(int kstp, int kper, float totim, const char* text, int ncol, int nrow, int ilay,
                       const std::vector<float>& values) {
        i(kstp).i(kper).f(totim).f(totim).text(text).i(ncol).i(nrow).i(ilay).end();
        for (float v : values) f(v);
        return end();
    }
    FortranBytes& flow(int kstp, int kper, const char* text, int ncol, int nrow, int nlay,
                       const std::vector<float>& values) {
        i(kstp).i(kper).text(text).i(ncol).i(nrow).i(nlay).end();
        for (float v : values) f(v);
        return end();
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string marker(std::int32_t v) {
        FortranBytes m(false, big_);
        m.i(v);
        return m.payload_;
    }
    bool markers_, big_;
    std::string payload_, bytes_;
};

// What a data set holds: everything a user can see of it.
struct StepSnapshot {
    double time, min, max;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    bool operator==(const StepSnapshot&) const = default;
};
struct DataSetSnapshot {
    std::string name;
    double min = 0, max = 0;
    std::vector<StepSnapshot> steps;
    bool operator==(const DataSetSnapshot&) const = default;
};

inline DataSetSnapshot snapshotOf(const DataSet* d, bool vector) {
    DataSetSnapshot s;
    if (!d) return s;
    s.name = d->name;
    s.min = d->min;
    s.max = d->max;
    int values = 0, cells = 0;
    fnGetModuleValueCounts(10, &values, &cells);
    for (const DataSetTimeStep* t = d->timeSteps; t; t = t->next) {
        StepSnapshot step{t->time, t->min, t->max, {}, {}};
        if (vector)
            fnGetVectorDataFromBinaryFile(d->fileName.c_str(), t->fileOffset, values, cells, step.values, step.flags);
        else
            fnGetScalarDataFromBinaryFile(d->fileName.c_str(), t->fileOffset, values, cells, step.values, step.flags);
        s.steps.push_back(std::move(step));
    }
    return s;
}

// A 3D grid of nrow x ncol x nlay cells in the usual orientation (rows
// along -y, columns along +x, layers down), its data sets' scratch folder,
// and the messages shown.
class ResultGrid : public GridsWithMaterials {
protected:
    void build(int nrow, int ncol, int nlay, int codeI = -2, int codeJ = 1, int codeK = -3, double angle = 0) {
        std::vector<double> lines[3];
        lines[std::abs(codeI) - 1] = resultLines(nrow);
        lines[std::abs(codeJ) - 1] = resultLines(ncol);
        lines[std::abs(codeK) - 1] = resultLines(nlay);
        grid_.emplace(true, codeI, codeJ, codeK, lines[0], lines[1], lines[2], 0, 0, 0, angle);
        ASSERT_TRUE(grid_->built());
    }
    void SetUp() override {
        GridsWithMaterials::SetUp();
        ASSERT_TRUE(vwAllocViewMatrices());
        scratch_.emplace();
        log_.emplace();
    }
    void TearDown() override {
        fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
        fnDeleteAllFunctions(&gd3DGrid.vectorDataSets);
        mfFreeBCF(&mfBCF);
        mfFreeBasic(&mfBasic);
        grid_.reset();
        log_.reset();
        scratch_.reset();
        vwFreeViewMatrices();
        GridsWithMaterials::TearDown();
    }
    // A simulation whose no-flow and dry heads are known.
    void withModel() {
        ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
        ASSERT_EQ(mfInitializeBCF(), 1);
    }
    std::string write(const std::string& name, const std::string& bytes) { return scratch_->write(name, bytes); }

    // Reads the file with the head or flow reader; the messages it showed.
    std::vector<std::string> read(const std::string& path, bool flow) {
        MessageLog::entries().clear();
        std::FILE* f = std::fopen(path.c_str(), "rb");
        EXPECT_NE(f, nullptr) << path;
        if (!f) return {};
        if (flow) mfReadModflowCelltoCellFlowFile(f, path.c_str());
        else mfReadModflowScalarFile(f, path.c_str());
        std::fclose(f);
        std::vector<std::string> texts;
        for (const auto& e : MessageLog::entries()) texts.push_back(e.second);
        return texts;
    }
    static int scalarCount() { return gd3DGrid.scalarDataSets.count; }
    static int vectorCount() { return gd3DGrid.vectorDataSets.count; }
    static DataSetSnapshot activeScalar() { return snapshotOf(gd3DGrid.scalarDataSets.active, false); }
    static DataSetSnapshot activeVector() { return snapshotOf(gd3DGrid.vectorDataSets.active, true); }

    std::optional<zuvtest::DataSetScratch> scratch_;
    std::optional<MessageLog> log_;
    std::optional<BuiltGrid> grid_;
};
