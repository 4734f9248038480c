// Bounds-checked little-endian reads over a block of resource bytes. Every
// read fails once, and stays failed, as soon as it would pass the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class ByteReader {
public:
    ByteReader(const void* data, std::size_t size)
        : p_(static_cast<const unsigned char*>(data)), size_(data ? size : 0) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && pos_ == size_; }
    std::size_t pos() const { return pos_; }

    std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(take(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(take(4)); }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }

    // A text written as a 16-bit length and that many bytes.
    std::string str() {
        std::size_t n = u16();
        if (!ok_ || size_ - pos_ < n) {
            ok_ = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p_ + pos_), n);
        pos_ += n;
        return s;
    }

private:
    std::uint32_t take(std::size_t n) {
        if (!ok_ || size_ - pos_ < n) {
            ok_ = false;
            return 0;
        }
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(p_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }

    const unsigned char* p_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace platform
