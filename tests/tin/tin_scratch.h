// A scratch directory of the test's own for the scratch files of the data
// sets that TINs make (every new TIN has its "elevation" data set).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/temp_directory.h"

class TinScratch {
public:
    TinScratch() {
        char pattern[] = "/tmp/zuv-tin-XXXXXX";
        if (mkdtemp(pattern)) dir_ = pattern;
        candidates_ = {dir_};
        daiSetTempDirectoryCandidates(&candidates_);
        daiForgetTempDirectory();
    }
    ~TinScratch() {
        daiSetTempDirectoryCandidates(nullptr);
        daiForgetTempDirectory();
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    TinScratch(const TinScratch&) = delete;
    TinScratch& operator=(const TinScratch&) = delete;

private:
    std::string dir_;
    std::vector<std::string> candidates_;
};
