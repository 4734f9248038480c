// A stdio file closed when it goes out of scope, for the data set code's
// writers and readers.
#pragma once

#include <cstdio>

struct FnOpenFile {
    std::FILE* f = nullptr;
    FnOpenFile() = default;
    explicit FnOpenFile(std::FILE* file) : f(file) {}
    FnOpenFile(const FnOpenFile&) = delete;
    FnOpenFile& operator=(const FnOpenFile&) = delete;
    ~FnOpenFile() { close(); }
    void close() {
        if (f) std::fclose(f);
        f = nullptr;
    }
};
