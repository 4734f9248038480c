// Shared by the tests that bring a 2D grid in: a scratch directory for the
// files, the messages the user is shown recorded, the view matrices and
// materials the grid needs, and the project emptied again at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../datasets/scratch.h"
#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "data/files/file_type.h"
#include "data/map/coverage/coverage.h"
#include "work/files/file_open.h"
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
    bool hadCoverages_ = false;
    void SetUp() override {
        ScratchTest::SetUp();
        told.clear();
        previous_ = gnSetMessagePresenter(record);
        ASSERT_TRUE(vwAllocViewMatrices());
        if (!mlMaterialList) mlMaterialList = mlInitializeMaterialList();
        hadCoverages_ = coverages != nullptr;
    }
    void TearDown() override {
        daNewProject();
        // A new project's map starts with a coverage of its own; a test that
        // found none takes it away again, for a later test that starts its
        // own map (feInitCoverages) would drop it unfreed.
        if (!hadCoverages_) feFreeAllCoverages();
        mlDeleteMaterialList();
        mlMaterialList = mlInitializeMaterialList();
        vwFreeViewMatrices();
        gnSetMessagePresenter(previous_);
        ScratchTest::TearDown();
    }
    // Writes the bytes to a file of the scratch directory (its folders made
    // as needed); its path.
    std::string put(const std::string& name, const std::string& bytes) {
        const std::filesystem::path p = files_.path() / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    // A folder of the scratch directory, made; its path with the '/'.
    std::string dir(const std::string& name) {
        const std::filesystem::path p = files_.path() / name;
        std::filesystem::create_directories(p);
        return p.string() + "/";
    }
    // File Open of the path, as the command-line opens do it.
    static int open(const std::string& path) {
        DaFile file(std::fopen(path.c_str(), "rb"));
        if (!file) return -1;
        const int code = daIdentifyFileOrBinary(path.c_str(), file);
        return daOpenFileByPath(code, file, path.c_str());
    }
    zuvtest::ScratchDir files_;
    GnMessagePresenter previous_ = nullptr;
};

}  // namespace gridimport
