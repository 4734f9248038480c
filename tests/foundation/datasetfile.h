// Writes small binary data set files field by field, in either byte order
// and optionally as Fortran unformatted records, for the readers to read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

class DataSetFileWriter {
public:
    explicit DataSetFileWriter(bool bigEndian = false) : bigEndian_(bigEndian) {}

    void int32(std::int32_t v) { put(static_cast<std::uint32_t>(v), 4); }
    void float32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        put(bits, 4);
    }
    void float64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        put(bits, 8);
    }
    void byte(std::uint8_t v) { bytes_.push_back(v); }
    long position() const { return static_cast<long>(bytes_.size()); }

    // The 28-byte header of a card file.
    void header3000(int objectKind, int sizefloat = 4, int sizeflag = 1) {
        int32(3000);
        int32(100);
        int32(objectKind);
        int32(110);
        int32(sizefloat);
        int32(120);
        int32(sizeflag);
    }
    // Card 200 and one scalar step; returns the step's offset (after the card).
    long step3000(float time, const std::vector<float>& values, const std::vector<std::uint8_t>& flags) {
        int32(200);
        const long offset = position();
        byte(flags.empty() ? 0 : 1);
        float32(time);
        for (std::uint8_t f : flags) byte(f);
        for (float v : values) float32(v);
        return offset;
    }
    bool save(const std::string& path) const {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return false;
        const bool ok = std::fwrite(bytes_.data(), 1, bytes_.size(), f) == bytes_.size();
        return std::fclose(f) == 0 && ok;
    }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    void put(std::uint64_t v, int width) {
        for (int b = 0; b < width; ++b) {
            const int shift = bigEndian_ ? 8 * (width - 1 - b) : 8 * b;
            bytes_.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
        }
    }
    bool bigEndian_;
    std::vector<std::uint8_t> bytes_;
};

// A path for a scratch file of this test process.
inline std::string scratchPath(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/zuv-test-" + std::to_string(::getpid()) + "-" + name;
}
