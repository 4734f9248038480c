// What the fuzz targets that read a named file share: one temporary file
// for the whole run, each input written into it before it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/messages.h"
#include "platform/system/files.h"

namespace fuzztest {

// The start of a run: the headless display, messages dropped (damaged
// input raises them by the thousand).
inline void startQuietly() {
    setenv("ZUV_DISPLAY", "headless", 1);
    gnSetMessagePresenter([](int, const char*) {});
}

// The temporary file of this run, made on first use (named from `stem`);
// without one the run aborts, as it could fuzz nothing.
inline const std::string& inputPath(const char* stem) {
    static const std::string path = [stem] {
        std::string made;
        if (!platformCreateTempFile(platformTempDirectory(), stem, made)) {
            std::fprintf(stderr, "%s: no temporary file in %s\n", stem, platformTempDirectory().c_str());
            std::abort();
        }
        return made;
    }();
    return path;
}

// Writes the input into the file; false when it could not be.
inline bool writeInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool whole = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && whole;
}

}  // namespace fuzztest
