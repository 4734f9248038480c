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
    // Files left in it.
    std::size_t fileCount() const {
        std::size_t n = 0;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(dir_, ignored)) n += entry.is_regular_file();
        return n;
    }
    TinScratch(const TinScratch&) = delete;
    TinScratch& operator=(const TinScratch&) = delete;

private:
    std::string dir_;
    std::vector<std::string> candidates_;
};
