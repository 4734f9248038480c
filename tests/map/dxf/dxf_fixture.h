// Writing small DXF files for the tests and catching the messages a read
// shows; every DXF record is freed when a test ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "data/map/dxf/dxf.h"
#include "foundation/messages.h"

using DxfPairs = std::vector<std::pair<int, std::string>>;

// Pairs as a DXF text: code line, value line.
inline std::string dxfText(const DxfPairs& pairs, const char* newline = "\n") {
    // The line end is a parameter so that a test can write the same pairs with another one; it
    // follows the code and the value alike.
    std::string s;
    for (const auto& [code, value] : pairs) s += std::to_string(code) + newline + value + newline;
    return s;
}

// An ENTITIES section around the given pairs, then EOF.
inline DxfPairs dxfEntities(const DxfPairs& body) {
    DxfPairs p = {{0, "SECTION"}, {2, "ENTITIES"}};
    p.insert(p.end(), body.begin(), body.end());
    p.push_back({0, "ENDSEC"});
    p.push_back({0, "EOF"});
    return p;
}

class DxfTest : public ::testing::Test {
protected:
    void SetUp() override {
        messages().clear();
        // The lambda captures nothing, as a plain function pointer requires, so it reaches the
        // caught messages through the static messages() and not through the object. The former
        // presenter is kept for TearDown to put back.
        previous_ = gnSetMessagePresenter([](int kind, const char* text) {
            messages().push_back({kind, text});
        });
        dir_ = std::filesystem::temp_directory_path() /
               ("zuv_dxf_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A parameterised test has a slash in its name, as in "Name/0", so more than one directory
        // level may have to be made.
        std::filesystem::create_directories(dir_);
        dxFreeDXFData();
    }
    void TearDown() override {
        dxFreeDXFData();
        gnSetMessagePresenter(previous_);
        std::error_code ec;
        // The form with an error code does not throw when the directory cannot be removed.
        std::filesystem::remove_all(dir_, ec);
    }

    std::string write(const std::string& content, const std::string& name = "drawing.dxf") {
        const std::string path = (dir_ / name).string();
        // Binary mode keeps the line ends exactly as the test gave them.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
        return path;
    }
    bool read(const std::string& content) { return dxReadDXFFile(write(content).c_str()); }
    bool read(const DxfPairs& pairs) { return read(dxfText(pairs)); }

    struct Message {
        int kind;
        std::string text;
    };
    static std::vector<Message>& messages() {
        static std::vector<Message> m;
        return m;
    }

private:
    GnMessagePresenter previous_ = nullptr;
    std::filesystem::path dir_;
};

// Counts any record list linked by next; a null list gives 0.
template <class R>
int dxfCount(const R* r) {
    int n = 0;
    for (; r; r = r->next) ++n;
    return n;
}
