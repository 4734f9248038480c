// The value file of a particle set with data sets: per data set one block
// of an int32 (the block's own byte offset) and the value of every point as
// a double, paths in order, the points of each path in time order. Written
// and read little-endian, field by field.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

class PtValueFileWriter {
public:
    explicit PtValueFileWriter(const char* path);
    ~PtValueFileWriter();
    PtValueFileWriter(const PtValueFileWriter&) = delete;
    PtValueFileWriter& operator=(const PtValueFileWriter&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    // Appends a block; offset receives where it starts. false when it could
    // not be written (or would start beyond what an int32 offset holds).
    bool writeBlock(const std::vector<double>& values, std::int32_t& offset);
    bool writeBlock(const double* values, std::size_t count, std::int32_t& offset);
    // false when anything written so far did not reach the disk.
    bool close();

private:
    std::FILE* file_ = nullptr;
    std::int64_t position_ = 0;
    bool failed_ = false;
};

// Reads count values of the block at offset (after its int32); false when
// the file is missing or too short.
bool ptiReadValueBlock(const char* path, std::int32_t offset, std::int32_t count, std::vector<double>& out);
