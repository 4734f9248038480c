// Where the tests find the published data of the USGS programs (their
// example problems and benchmark inputs), which is not ours to keep in the
// tree: the folder ZUV_TEST_DATA names, or else "shared" beside the checkout
// the build was configured from. A test that needs the data and finds it
// absent is skipped with the folder named, so that a developer knows why; a
// run by CI (CI set) fails instead, for a CI that passes without having read
// the data has tested nothing.
#pragma once

#include <string>

namespace zuvtest {

// The data folder, ending in '/'. Read from the environment at each call.
std::string testDataDir();

// The path of `relative` ("modflow-data/mf88/twri.bas") inside the data folder.
std::string testData(const std::string& relative);

// Empty when `relative` exists in the data folder; else the reason a test
// reading it cannot run, naming where it was looked for.
std::string missingTestData(const std::string& relative);

// Whether this is a run by CI: CI set to anything but "", "0" or "false".
bool runByCi();

}  // namespace zuvtest

// Ends the test (or the fixture's SetUp) unless `relative` exists in the data
// folder: skipped, or failed when CI runs it.
#define ZUV_REQUIRE_TEST_DATA(relative)                                                \
    do {                                                                               \
        const std::string zuv_missing_data_ = zuvtest::missingTestData(relative);      \
        if (!zuv_missing_data_.empty()) {                                              \
            if (zuvtest::runByCi()) GTEST_FAIL() << zuv_missing_data_ << "; CI is set"; \
            GTEST_SKIP() << zuv_missing_data_;                                          \
        }                                                                              \
    } while (0)
