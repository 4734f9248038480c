// Shared by the borehole tests: a scratch folder for the data sets' files,
// a material list, the messages the user was shown, and small builders of
// holes with contacts and samples. Everything is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/geology/borehole_options.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/boreholes/sample_data.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "data/geology/boreholes/sample_rewrite.h"
#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "support/dataset_scratch.h"
#include "foundation/messages.h"
#include "support/saved_view.h"
#include "support/own_materials.h"

namespace bhtest {

using Told = std::vector<std::pair<int, std::string>>;

inline Told& told() {
    static Told said;
    return said;
}

inline void record(int kind, const char* text) { told().emplace_back(kind, text ? text : ""); }

// Every value of a data set's step.
inline std::vector<float> valuesOf(const DataSet* d) {
    std::vector<float> v;
    bhiReadSampleValues(d, bhCountAllSamplePoints(boreholeList), v);
    return v;
}

inline std::vector<DataSet*> dataSets() {
    std::vector<DataSet*> out;
    for (DataSet* d = boreholeDataSets.first; d; d = d->next) out.push_back(d);
    return out;
}

inline std::vector<std::int32_t> ids() {
    std::vector<std::int32_t> out;
    for (const Borehole* b = boreholeList; b; b = b->next) out.push_back(b->id);
    return out;
}

class BoreholeTest : public ::testing::Test {
protected:
    std::optional<zuvtest::OwnMaterials> materials_;  // the test's own, the one found put back
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty());
        told().clear();
        previous = gnSetMessagePresenter(record);
        materials_.emplace();
        savedDisplay = boreholeDisplay;
    }
    void TearDown() override {
        bhDeleteAllBoreholes();
        seClearAllSelections(0);
        materials_.reset();
        boreholeDisplay = savedDisplay;
        gnSetMessagePresenter(previous);
    }

    // A hole at the tail of the list with contacts at the elevations (top
    // first), material ids 1, 2, ... in turn.
    Borehole* hole(const char* name, std::vector<double> z, double x = 0.0, double y = 0.0) {
        Borehole* b = nullptr;
        EXPECT_TRUE(bhNewBorehole(&boreholeList, &b));
        std::snprintf(b->name, sizeof b->name, "%s", name);
        BoreholeContact* last = nullptr;
        for (std::size_t i = 0; i < z.size(); ++i) {
            BoreholeContact* c = nullptr;
            EXPECT_TRUE(bhNewInterface(&c, b));
            c->x = x;
            c->y = y;
            c->z = z[i];
            std::uint8_t created = 0;
            c->material = mlGetMaterialById(static_cast<int>(i) + 1, &created);
            c->prev = last;
            (last ? last->next : b->contacts) = c;
            last = c;
        }
        if (!z.empty()) {
            b->topPoint = {x, y, z.front()};
            b->bottomPoint = {x, y, z.back()};
        }
        return b;
    }
    // Samples for the last hole of the list: one column of values per data
    // set; the sample elevations run down from the hole's top by 1.
    void samples(Borehole* b, const BhColumns& columns, const std::vector<std::string>& titles) {
        const int rows = static_cast<int>(columns[0].size());
        b->samplePoints.clear();
        for (int r = 0; r < rows; ++r) b->samplePoints.push_back({b->topPoint.x, b->topPoint.y, b->topPoint.z - r});
        b->sampleCount = rows;
        ASSERT_TRUE(bhCreateBoreholeDatasets(b, static_cast<int>(columns.size()), rows, columns, titles));
        ASSERT_TRUE(bhFillCurrentSampleDataScalarArrays(boreholeList));
    }

    zuvtest::DataSetScratch scratch;
    GnMessagePresenter previous = nullptr;
    BoreholeDisplayOptions savedDisplay;
};

// For the commands that draw or frame the view: the view's matrices exist
// and the view is put back afterwards.
class ViewedBoreholeTest : public BoreholeTest {
protected:
    void SetUp() override {
        BoreholeTest::SetUp();
        savedView.emplace();
        ASSERT_TRUE(vwAllocViewMatrices());
        vwBuildViewMatrix();
    }
    void TearDown() override {
        savedView->restore();
        BoreholeTest::TearDown();
    }
    std::optional<zuvtest::SavedView> savedView;
};

}  // namespace bhtest
