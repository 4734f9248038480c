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

#include "toolkit/messages.h"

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
        std::string pattern = (std::filesystem::temp_directory_path() / "zuv-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        told().clear();
        previous = gnSetMessagePresenter(record);
    }
    void TearDown() override {
        gnSetMessagePresenter(previous);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // Writes the bytes to a file of the scratch directory; its path.
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = root + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr) << path;
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return path;
    }
    std::string read(const std::string& path) {
        std::string out;
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            char buf[4096];
            std::size_t n = 0;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
            std::fclose(f);
        }
        return out;
    }

    std::string root;
    GnMessagePresenter previous = nullptr;
};

}  // namespace filestest
