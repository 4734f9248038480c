// Explicit-width, explicit-order integers and doubles in byte buffers, for
// the binary GIS files.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace gis {

// Converts integers and doubles to and from bytes by shifting, so the order in the file does not
// depend on the machine's own. The put functions append to a growing string, while setIntBE
// overwrites four bytes already in it, for a number known only once later bytes are written.
// ByteReader walks a buffer it does not own and moves its position forward only when a read
// succeeds.
inline void putU32(std::string& out, std::uint32_t v, bool bigEndian) {
    char b[4];
    // For v = 0x01020304 the big-endian bytes are 01 02 03 04 and the little-endian ones 04 03 02
    // 01.
    for (int k = 0; k < 4; ++k) b[bigEndian ? 3 - k : k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    out.append(b, 4);
}
inline void putIntBE(std::string& out, std::int32_t v) { putU32(out, static_cast<std::uint32_t>(v), true); }
inline void putIntLE(std::string& out, std::int32_t v) { putU32(out, static_cast<std::uint32_t>(v), false); }
inline void putU16LE(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
inline void putDoubleLE(std::string& out, double d) {
    std::uint64_t v;
    // Takes the bit pattern by copying, as reading a double through an integer pointer breaks the
    // aliasing rules.
    std::memcpy(&v, &d, 8);
    char b[8];
    for (int k = 0; k < 8; ++k) b[k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    out.append(b, 8);
}
inline void setIntBE(std::string& out, std::size_t at, std::int32_t v) {
    std::string b;
    putIntBE(b, v);
    out.replace(at, 4, b);
}

// Reads from a byte buffer; every read checks the bytes left.
class ByteReader {
public:
    ByteReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t position() const { return pos_; }
    std::size_t size() const { return size_; }
    std::size_t left() const { return pos_ < size_ ? size_ - pos_ : 0; }
    // The end itself is a valid position, with nothing left to read.
    bool seek(std::size_t at) {
        if (at > size_) return false;
        pos_ = at;
        return true;
    }
    bool u32(std::uint32_t* out, bool bigEndian) {
        // A short read leaves both the position and *out unchanged.
        if (left() < 4) return false;
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(data_[pos_ + (bigEndian ? 3 - k : k)]) << (8 * k);
        pos_ += 4;
        *out = v;
        return true;
    }
    bool i32(std::int32_t* out, bool bigEndian) {
        std::uint32_t v;
        if (!u32(&v, bigEndian)) return false;
        *out = static_cast<std::int32_t>(v);
        return true;
    }
    bool f64(double* out, bool bigEndian) {
        if (left() < 8) return false;
        std::uint64_t v = 0;
        for (int k = 0; k < 8; ++k) v |= static_cast<std::uint64_t>(data_[pos_ + (bigEndian ? 7 - k : k)]) << (8 * k);
        pos_ += 8;
        std::memcpy(out, &v, 8);
        return true;
    }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace gis
