// Writing and reading the blocks of a particle set's value file.
#include "data/models/modpath/particles/value_file.h"

#include <bit>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Called only from the branch of writeBlock for big-endian hosts; elsewhere that branch is
// discarded, hence maybe_unused.
[[maybe_unused]] void putLE64(unsigned char* out, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int k = 0; k < 8; ++k) out[k] = static_cast<unsigned char>(bits >> (8 * k));
}

double getLE64(const unsigned char* in) {
    std::uint64_t bits = 0;
    for (int k = 0; k < 8; ++k) bits |= static_cast<std::uint64_t>(in[k]) << (8 * k);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

PtValueFileWriter::PtValueFileWriter(const char* path) : file_(std::fopen(path, "wb")) {}

PtValueFileWriter::~PtValueFileWriter() {
    if (file_) std::fclose(file_);
}

bool PtValueFileWriter::writeBlock(const std::vector<double>& values, std::int32_t& offset) {
    return writeBlock(values.data(), values.size(), offset);
}

bool PtValueFileWriter::writeBlock(const double* values, std::size_t count, std::int32_t& offset) {
    if (!file_ || failed_) return false;
    // Only the start of a block has to fit an int32. A block may run past that limit, but the next
    // one is then refused.
    if (position_ > std::numeric_limits<std::int32_t>::max()) {
        failed_ = true;
        return false;
    }
    offset = static_cast<std::int32_t>(position_);
    const std::uint32_t word = static_cast<std::uint32_t>(offset);
    unsigned char head[4];
    for (int k = 0; k < 4; ++k) head[k] = static_cast<unsigned char>(word >> (8 * k));
    if (std::fwrite(head, 1, 4, file_) != 4) {
        // The failure is sticky: after a partial write position_ no longer matches the file, so
        // later blocks are refused and close() reports false.
        failed_ = true;
        return false;
    }
    // Converted in chunks, so a large set needs no second copy of its values.
    constexpr std::size_t kChunk = 4096;
    unsigned char buffer[kChunk * 8];
    for (std::size_t at = 0; at < count; at += kChunk) {
        const std::size_t n = count - at < kChunk ? count - at : kChunk;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(buffer, values + at, n * 8);
        } else {
            for (std::size_t i = 0; i < n; ++i) putLE64(buffer + 8 * i, values[at + i]);
        }
        if (std::fwrite(buffer, 8, n, file_) != n) {
            failed_ = true;
            return false;
        }
    }
    // Three values take 4 + 24 = 28 bytes, so a block after a first one of that size gets offset
    // 28.
    position_ += 4 + static_cast<std::int64_t>(count) * 8;
    return true;
}

bool PtValueFileWriter::close() {
    if (!file_) return false;
    // Buffered bytes may reach the disk only here, so a full disk can show up first in this
    // result. rewriteValueFile gives up the old file only after it is true.
    const bool flushed = std::fclose(file_) == 0;
    file_ = nullptr;
    return flushed && !failed_;
}

bool ptiReadValueBlock(const char* path, std::int32_t offset, std::int32_t count, std::vector<double>& out) {
    out.clear();
    if (offset < 0 || count < 0) return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file) return false;
    // Skips the block's leading int32, which is not compared with offset.
    if (std::fseek(file.get(), static_cast<long>(offset) + 4, SEEK_SET) != 0) return false;
    out.resize(static_cast<std::size_t>(count));
    constexpr std::size_t kChunk = 4096;
    unsigned char buffer[kChunk * 8];
    for (std::size_t at = 0; at < out.size(); at += kChunk) {
        const std::size_t n = out.size() - at < kChunk ? out.size() - at : kChunk;
        if (std::fread(buffer, 8, n, file.get()) != n) {
            // A short read leaves out empty, so no caller sees half a block.
            out.clear();
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) out[at + i] = getLE64(buffer + 8 * i);
    }
    return true;
}
