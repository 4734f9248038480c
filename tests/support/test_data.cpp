/*
 * Every path here is plain text joined onto one folder, which is looked up afresh for each path or
 * message.
 */
#include "support/test_data.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "support/test_source_dir.h"

std::string zuvtest::testDataDir() {
    std::string dir;
    if (const char* named = std::getenv("ZUV_TEST_DATA"); named && *named)
        dir = std::filesystem::path(named).lexically_normal().string();
    else
        dir = (std::filesystem::path(zuvTestSourceDir) / ".." / "shared").lexically_normal().string();
    // testData adds no separator of its own, so "/srv/data" must become "/srv/data/" here; a slash
    // already there is not doubled.
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string zuvtest::testData(const std::string& relative) {
    return testDataDir() + relative;
}

std::string zuvtest::missingTestData(const std::string& relative) {
    // With an error_code a failed lookup does not throw: a file that cannot be examined is
    // reported as absent.
    std::error_code ec;
    if (std::filesystem::exists(testData(relative), ec)) return "";
    return "no " + relative + " in the test data folder " + testDataDir() +
           " (the USGS programs' published data: set ZUV_TEST_DATA to the folder that holds it)";
}

bool zuvtest::runByCi() {
    const char* ci = std::getenv("CI");
    if (!ci) return false;
    const std::string_view v(ci);
    return !v.empty() && v != "0" && v != "false";
}
