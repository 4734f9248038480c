// Records of unformatted FORTRAN files, read whole and swapped in place.
#include "work/models/modflow/results/result_records.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "work/models/modflow/results/modflow_results.h"

namespace {

// Walks a binary file forward and turns its 32-bit words into this machine's numbers. settle has
// to run before the other reads, because it sets swap_ and markers_, which decide how later words
// and records are taken. raw and skip move pos_ forward only after checking the bytes left, so it
// stays within size_. The mfiSwap functions reverse unconditionally; whether to call them is the
// caller's decision.
std::uint32_t bswap(std::uint32_t v) { return __builtin_bswap32(v); }

// A word as written little-endian.
std::uint32_t littleWord(const unsigned char* p) {
    // Shifts give the same result on a machine of either byte order: bytes 2C 00 00 00 are 44 on
    // both.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::int32_t mfiSwapInt(std::int32_t value) {
    return static_cast<std::int32_t>(bswap(static_cast<std::uint32_t>(value)));
}

float mfiSwapFloat(float value) {
    // The bits pass through an integer unchanged; a numeric cast would convert the value instead.
    return std::bit_cast<float>(bswap(std::bit_cast<std::uint32_t>(value)));
}

void mfiSwapWords(void* data, std::size_t count) {
    auto* p = static_cast<unsigned char*>(data);
    for (std::size_t n = 0; n < count; ++n, p += 4) {
        std::uint32_t v;
        // memcpy lets the buffer hold ints or floats at any alignment.
        std::memcpy(&v, p, 4);
        v = bswap(v);
        std::memcpy(p, &v, 4);
    }
}

bool MfiRecordFile::raw(void* dst, std::size_t n) {
    if (n > static_cast<std::size_t>(size_ - pos_)) return false;
    if (n == 0) return true;
    if (std::fread(dst, 1, n, file_) != n) return false;
    pos_ += static_cast<long>(n);
    return true;
}

bool MfiRecordFile::skip(long n) {
    // fseek can succeed beyond the end of a file, so this test is what notices a truncated one.
    if (n < 0 || n > size_ - pos_) return false;
    if (n == 0) return true;
    if (std::fseek(file_, n, SEEK_CUR) != 0) return false;
    pos_ += n;
    return true;
}

bool MfiRecordFile::word(std::int32_t* value) {
    unsigned char b[4];
    if (!raw(b, 4)) return false;
    *value = intAt(b);
    return true;
}

std::int32_t MfiRecordFile::intAt(const unsigned char* p) const {
    const std::uint32_t v = littleWord(p);
    // littleWord has already removed this machine's order from the question, so swap_ alone
    // decides here, unlike in words.
    return static_cast<std::int32_t>(swap_ ? bswap(v) : v);
}

float MfiRecordFile::floatAt(const unsigned char* p) const {
    const std::uint32_t v = littleWord(p);
    return std::bit_cast<float>(swap_ ? bswap(v) : v);
}

bool MfiRecordFile::settle(std::int32_t headerBytes) {
    if (std::fseek(file_, 0, SEEK_SET) != 0) return false;
    pos_ = 0;
    unsigned char b[4];
    if (!raw(b, 4)) return false;
    std::uint32_t first = littleWord(b);
    // With a first word of 44, bytes 00 00 00 2C read as 0x2C000000, so swap_ is set and the word
    // is turned back to 44 before the marker test.
    swap_ = (first & 0xFFFF0000u) != 0;
    if (swap_) first = bswap(first);
    markers_ = static_cast<std::int32_t>(first) == headerBytes;
    if (std::fseek(file_, 0, SEEK_SET) != 0) return false;
    pos_ = 0;
    return first != 0;
}

MfiRecordFile::Status MfiRecordFile::record(void* dst, std::size_t n) {
    auto* out = static_cast<unsigned char*>(dst);
    if (!markers_) {
        if (out) return raw(out, n) ? Status::ok : Status::cut;
        return n <= static_cast<std::size_t>(size_ - pos_) && skip(static_cast<long>(n)) ? Status::ok : Status::cut;
    }
    // A continued piece is marked by a negative length: the magnitude is
    // the piece's byte count either way.
    std::int32_t marker = 0;
    if (!word(&marker)) return Status::cut;
    // Widened first, since the magnitude of the lowest 32-bit value does not fit in 32 bits.
    std::int64_t piece = std::llabs(static_cast<long long>(marker));
    // piece counts down as bytes are taken; opened keeps the full length to compare with the
    // closing marker.
    std::int64_t opened = piece;
    std::size_t done = 0;
    for (;;) {
        const std::size_t take = static_cast<std::size_t>(
            std::min<std::int64_t>(piece, static_cast<std::int64_t>(n - done)));
        if (take > 0) {
            if (take > static_cast<std::size_t>(size_ - pos_)) return Status::cut;
            if (!(out ? raw(out + done, take) : skip(static_cast<long>(take)))) return Status::cut;
            done += take;
            piece -= static_cast<std::int64_t>(take);
        }
        if (done == n) break;
        // The piece ended before the record: its closing marker, then the
        // next piece's opening one.
        std::int32_t closing = 0;
        if (!word(&closing)) return Status::cut;
        if (std::llabs(static_cast<long long>(closing)) != opened) return Status::damaged;
        if (!word(&marker)) return Status::cut;
        piece = opened = std::llabs(static_cast<long long>(marker));
    }
    // With n = 8 and a piece of 12, 4 bytes remain to be passed before the closing marker.
    if (piece > size_ - pos_) return Status::cut;
    if (!skip(static_cast<long>(piece))) return Status::cut;
    std::int32_t closing = 0;
    if (!word(&closing)) return Status::cut;
    if (std::llabs(static_cast<long long>(closing)) != opened) return Status::damaged;
    return Status::ok;
}

MfiRecordFile::Status MfiRecordFile::words(void* dst, std::size_t count) {
    const Status s = record(dst, count * 4);
    if (s == Status::ok && dst && reverse()) mfiSwapWords(dst, count);
    return s;
}
