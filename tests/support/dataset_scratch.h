// A scratch folder of the test's own that the data sets' scratch files go to
// while it lives, so nothing a test makes lands in the user's temporary
// folder and tests run in parallel never share a file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "data/files/temp_directory.h"
#include "support/scratch.h"

namespace zuvtest {

// Scratches nest: a program's environment keeps one for all its tests and
// a test its own inside it. The end of the inner one hands the data sets
// back to the folder that was theirs before, not to the user's temporary
// folder, which every later test of the program would then write to.
class DataSetScratch {
public:
    DataSetScratch() : candidates_{dir_.path().string()} {
        living().push_back(this);
        daiSetTempDirectoryCandidates(&candidates_);
        daiForgetTempDirectory();
    }
    ~DataSetScratch() {
        std::vector<DataSetScratch*>& all = living();
        all.erase(std::find(all.begin(), all.end(), this));
        daiSetTempDirectoryCandidates(all.empty() ? nullptr : &all.back()->candidates_);
        daiForgetTempDirectory();
    }
    DataSetScratch(const DataSetScratch&) = delete;
    DataSetScratch& operator=(const DataSetScratch&) = delete;

    const std::filesystem::path& path() const { return dir_.path(); }
    std::string file(const std::string& name) const { return dir_.file(name); }
    std::string write(const std::string& name, const std::string& bytes) const { return dir_.write(name, bytes); }
    // Regular files left in it.
    std::size_t fileCount() const {
        std::size_t n = 0;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path(), ignored)) n += entry.is_regular_file();
        return n;
    }

private:
    // Every scratch alive, the one made last at the end; never destroyed,
    // so that a scratch ended during the process's exit still finds it.
    static std::vector<DataSetScratch*>& living() {
        static auto* all = new std::vector<DataSetScratch*>;
        return *all;
    }

    ScratchDir dir_;
    std::vector<std::string> candidates_;
};

}  // namespace zuvtest
