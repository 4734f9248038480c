// A small transport model for the package-file tests, and the write, read
// and write again that shows a file survives its own reader.
#pragma once

#include <string>
#include <vector>

#include "btn_fixture.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "support/test_source_dir.h"
#include "support/test_data.h"

namespace pkgtest {

class PackageFileTest : public btntest::BtnTest {
protected:
    void TearDown() override {
        mtAllParametersVariable = 0;
        btntest::BtnTest::TearDown();
    }
    // 3 columns, 2 rows, nk layers; the species and periods given.
    void model(int nk, int mobile = 1, int immobile = 0, int nper = 1) {
        makeGrid(lines(3), lines(2), lines(nk));
        makeModel(mobile, immobile, nper);
    }
    // Runs f with every message recorded (questions answered Cancel).
    template <class F>
    std::vector<std::string> logged(F f) {
        std::vector<std::string> texts;
        zuvtest::runInToolkit([&] {
            zuvtest::MessageLog log;
            f();
            texts = log.texts();
        });
        return texts;
    }
    // Writes, reads back and writes again; the second file's text.
    template <class Write, class Read>
    std::string again(const std::string& first, Write write, Read read) {
        const std::string second = dir_.file("second");
        std::vector<std::string> texts = logged([&] {
            EXPECT_TRUE(read(first.c_str()));
            EXPECT_TRUE(write(second.c_str()));
        });
        EXPECT_TRUE(texts.empty()) << texts.front();
        return zuvtest::readWholeFile(second);
    }
    std::string path(const std::string& name) const { return dir_.file(name); }
    std::string put(const std::string& name, const std::string& text) const { return dir_.write(name, text); }

    zuvtest::ScratchDir dir_;
};

// A function, not a variable: a program that holds this header but no test
// that reads the published data (the data tier's own) links no test data.
inline std::string dataFolder() { return zuvtest::testData("mt3d-data/"); }

}  // namespace pkgtest
