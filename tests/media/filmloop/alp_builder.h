// Film-loop files built for the tests, record by record as the format lays
// them out: type 1 (raw, run-coded and palette records of 8, 16, 24 and 32
// bits) and type 2 (native, reversed and 64-bit units, with every pixel
// code of the bit stream).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace alptest {

struct Bytes {
    std::vector<std::uint8_t> data;
    bool reversed = false;
    void u32(std::uint32_t v) {
        if (reversed) v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void f64(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, 8);
        for (int i = 0; i < 8; ++i) data.push_back(static_cast<std::uint8_t>(bits >> (8 * (reversed ? 7 - i : i))));
    }
    void raw(const std::vector<std::uint8_t>& b) { data.insert(data.end(), b.begin(), b.end()); }
};

struct Palette {
    std::int32_t type = 0;
    double first = 0, second = 0;
    double colour[3] = {1, 1, 1};
};

inline void palette(Bytes& b, const Palette& p) {
    b.u32(static_cast<std::uint32_t>(p.type));
    b.f64(p.first);
    b.f64(p.second);
    for (double c : p.colour) b.f64(c);
}

inline int rowBytes(int width, int bpp) { return ((width * bpp + 15) / 16) * 2; }

// The rows of a 0x00RRGGBB picture in the layout of a display of `bpp` bits
// (8 bits: the pixel values are palette indexes already).
inline std::vector<std::uint8_t> rows(const std::vector<std::uint32_t>& pixels, int width, int height, int bpp) {
    const int row = rowBytes(width, bpp);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(row) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixels[static_cast<std::size_t>(y) * width + x];
            std::uint8_t* p = out.data() + static_cast<std::size_t>(y) * row;
            const unsigned r = (c >> 16) & 255, g = (c >> 8) & 255, bl = c & 255;
            switch (bpp) {
            case 8: p[x] = static_cast<std::uint8_t>(c); break;
            case 16: {
                const unsigned v = (r >> 3) << 11 | (g >> 2) << 5 | (bl >> 3);
                p[2 * x] = static_cast<std::uint8_t>(v);
                p[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
                break;
            }
            case 24: p[3 * x] = bl, p[3 * x + 1] = g, p[3 * x + 2] = r; break;
            default: p[4 * x] = bl, p[4 * x + 1] = g, p[4 * x + 2] = r; break;
            }
        }
    return out;
}

// One type-1 record: tag 0x08000000 (with a palette), 0xA0000000 or
// 0x30000000 (run-coded).
inline void record1(Bytes& b, std::uint32_t tag, const Palette& p, int width, int height, int bpp,
                    const std::vector<std::uint8_t>& bits) {
    b.u32(tag);
    if (tag == 0x08000000u) palette(b, p);
    b.u32(static_cast<std::uint32_t>(width));
    b.u32(static_cast<std::uint32_t>(height));
    b.u32(static_cast<std::uint32_t>(rowBytes(width, bpp)));
    if (tag == 0x30000000u) {
        std::vector<std::uint8_t> runs;
        for (std::size_t i = 0; i < bits.size();) {
            std::size_t n = 1;
            while (i + n < bits.size() && n < 255 && bits[i + n] == bits[i]) ++n;
            runs.push_back(bits[i]);
            runs.push_back(static_cast<std::uint8_t>(n));
            i += n;
        }
        b.u32(static_cast<std::uint32_t>(runs.size()));
        b.raw(runs);
    } else {
        b.u32(static_cast<std::uint32_t>(bits.size()));
        b.raw(bits);
    }
}

// Bits most significant first into 32-bit words.
struct BitWriter {
    std::vector<std::uint32_t> words;
    int used = 32;
    void put(int n, std::uint32_t v) {
        for (int i = n - 1; i >= 0; --i) {
            if (used == 32) {
                words.push_back(0);
                used = 0;
            }
            if ((v >> i) & 1) words.back() |= 1u << (31 - used);
            ++used;
        }
    }
    int offset() const { return used == 32 ? 0 : used; }
};

// Codes for pixels of colour indexes, cycling through every kind of code:
// single pixels of 4, 8 and 32-bit indexes, and runs of 8 and 16-bit
// lengths with a 4, 8 or 32-bit index or none (the previous index again).
inline std::vector<std::uint32_t> encode(const std::vector<std::uint32_t>& indexes, bool zeroOffsetField) {
    BitWriter w;
    std::size_t i = 0;
    int turn = 0;
    bool have = false;
    std::uint32_t last = 0;
    if (zeroOffsetField && indexes.size() > 6) {
        // Five 6-bit codes, then a 32-bit index field that starts a word.
        for (; i < 5; ++i) {
            if (indexes[i] >= 16) break;
            w.put(2, 1);
            w.put(4, indexes[i]);
            have = true;
            last = indexes[i];
        }
        if (i == 5 && w.offset() == 30) {
            w.put(2, 3);
            w.put(32, indexes[i]);
            last = indexes[i];
            ++i;
        }
    }
    while (i < indexes.size()) {
        const std::uint32_t v = indexes[i];
        std::size_t run = 1;
        while (i + run < indexes.size() && indexes[i + run] == v && run < 65535) ++run;
        ++turn;
        if (run >= 2) {
            const bool wide = run > 255 || turn % 3 == 0;
            w.put(2, 0);
            w.put(1, wide ? 1 : 0);
            w.put(wide ? 16 : 8, static_cast<std::uint32_t>(run));
            if (have && last == v && turn % 2 == 0) {
                w.put(2, 0);
            } else {
                const int size = v >= 256 ? 3 : v >= 16 ? (turn % 2 ? 2 : 3) : 1 + turn % 3;
                w.put(2, static_cast<std::uint32_t>(size));
                w.put(size == 1 ? 4 : size == 2 ? 8 : 32, v);
            }
            i += run;
        } else {
            const int kind = v >= 256 ? 3 : v >= 16 ? (turn % 2 ? 2 : 3) : 1 + turn % 3;
            w.put(2, static_cast<std::uint32_t>(kind));
            w.put(kind == 1 ? 4 : kind == 2 ? 8 : 32, v);
            ++i;
        }
        have = true;
        last = v;
    }
    return w.words;
}

struct Frame2 {
    bool withPalette = true;
    Palette palette;
    int width = 0, height = 0;
    std::vector<std::uint32_t> colours;  // 0x00RRGGBB
    std::vector<std::uint32_t> indexes;  // one per pixel
};

// One type-2 frame; `reversed` byte-reverses every field, `wide` writes the
// colour table and code words as 8-byte units.
inline void frame2(Bytes& b, const Frame2& f, bool wide, bool zeroOffsetField = false) {
    b.u32(f.withPalette ? 44 : 43);
    if (f.withPalette) palette(b, f.palette);
    b.u32(static_cast<std::uint32_t>(f.width));
    b.u32(static_cast<std::uint32_t>(f.height));
    b.u32(static_cast<std::uint32_t>(f.colours.size()));
    for (std::uint32_t c : f.colours) {
        b.u32(c);
        if (wide) b.u32(0xDEADBEEFu);
    }
    const std::vector<std::uint32_t> codes = encode(f.indexes, zeroOffsetField);
    b.u32(static_cast<std::uint32_t>(codes.size()));
    for (std::uint32_t c : codes) {
        b.u32(c);
        if (wide) b.u32(0xDEADBEEFu);
    }
}

}  // namespace alptest
