// Little-endian field writer for compiled resources.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace rescomp {

class ByteWriter {
public:
    std::vector<std::uint8_t>& bytes() { return b_; }

    void u8(std::uint64_t v) { put(v, 1); }
    void u16(std::uint64_t v) { put(v, 2); }
    void u32(std::uint64_t v) { put(v, 4); }
    void u64(std::uint64_t v) { put(v, 8); }
    void f32(double v) {
        float f = static_cast<float>(v);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        u32(bits);
    }
    void f64(double v) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        u64(bits);
    }
    void raw(const std::string& s) { b_.insert(b_.end(), s.begin(), s.end()); }
    void raw(const std::vector<std::uint8_t>& v) { b_.insert(b_.end(), v.begin(), v.end()); }
    // NUL-terminated text of the custom resources.
    void text(const std::string& s) {
        raw(s);
        u8(0);
    }
    // Length-prefixed text of the menu, dialog and string encodings; the
    // caller has checked the length fits in 16 bits.
    void str16(const std::string& s) {
        u16(s.size());
        raw(s);
    }

private:
    // Two's complement: a negative value keeps its low bytes.
    void put(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) b_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }

    std::vector<std::uint8_t> b_;
};

}  // namespace rescomp
