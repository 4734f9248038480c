// Shared by the file layer's tests: a scratch directory per test, files
// written byte for byte, and a recorder of the messages the user is shown.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/scratch.h"
#include "foundation/messages.h"

namespace filestest {

using Told = std::vector<std::pair<int, std::string>>;

inline Told& told() {
    static Told said;
    return said;
}

inline void record(int kind, const char* text) { told().emplace_back(kind, text ? text : ""); }

class Scratch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root.empty()) << "no scratch folder could be made";
        told().clear();
        previous = gnSetMessagePresenter(record);
    }
    void TearDown() override {
        gnSetMessagePresenter(previous);
    }
    // Writes the bytes to a file of the scratch directory; its path.
    std::string write(const std::string& name, const std::string& bytes) { return dir_.write(name, bytes); }
    std::string read(const std::string& path) { return zuvtest::readWholeFile(path); }

    zuvtest::ScratchDir dir_;
    std::string root = dir_.path().string();
    GnMessagePresenter previous = nullptr;
};

}  // namespace filestest
