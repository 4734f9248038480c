// Shared by the tests that bring a 2D grid in: a scratch directory for the
// files, the messages the user is shown recorded, the view matrices and
// materials the grid needs, and the project emptied again at the end.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../datasets/scratch.h"
#include "data/datasets/material.h"
#include "ui/files/new_project.h"
#include "render/view/view.h"
#include "support/scratch.h"
#include "foundation/messages.h"

namespace gridimport {

using Told = std::vector<std::pair<int, std::string>>;

inline Told told;
inline void record(int kind, const char* text) { told.emplace_back(kind, text ? text : ""); }

class GridImportTest : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        told.clear();
        previous_ = gnSetMessagePresenter(record);
        ASSERT_TRUE(vwAllocViewMatrices());
        if (!mlMaterialList) mlMaterialList = mlInitializeMaterialList();
    }
    void TearDown() override {
        daNewProject();
        mlDeleteMaterialList();
        mlMaterialList = mlInitializeMaterialList();
        vwFreeViewMatrices();
        gnSetMessagePresenter(previous_);
        ScratchTest::TearDown();
    }
    // Writes the bytes to a file of the scratch directory; its path.
    std::string put(const std::string& name, const std::string& bytes) {
        const std::string p = (files_.path() / name).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    zuvtest::ScratchDir files_;
    GnMessagePresenter previous_ = nullptr;
};

}  // namespace gridimport
