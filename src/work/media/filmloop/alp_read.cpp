// Reading film-loop frames from their files: the bit reader, the type-2
// frame record and its pixel codes, and the colours of type-1 rows. Nothing
// here needs the display, so the readers can be fuzzed on their own.
#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "work/media/filmloop/alp_read.h"

namespace {

// Builds the value from its bytes with the first as lowest, so the result does not depend on the
// machine's byte order. Callers reverse it afterwards when the file is in the other order. A short
// read leaves v untouched.
bool readU32(std::FILE* f, std::uint32_t& v) {
    std::uint8_t b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    v = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    return true;
}

// The bytes are gathered as an integer and copied into the double, which avoids reading one type
// through another. With swap the finished value is reversed, as for the 32-bit fields.
bool readF64(std::FILE* f, bool swap, double& v) {
    std::uint8_t b[8];
    if (std::fread(b, 1, 8, f) != 8) return false;
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | b[i];
    std::memcpy(&v, &bits, 8);
    if (swap) v = avSwapDouble(v);
    return true;
}

// Bytes from the position to the end of the file; -1 when unknown.
long long bytesLeft(std::FILE* f) {
    // Measures by seeking to the end and back, so the file must be seekable; on success the
    // position is where it was before.
    const off_t here = ftello(f);
    if (here < 0 || fseeko(f, 0, SEEK_END) != 0) return -1;
    const off_t end = ftello(f);
    if (fseeko(f, here, SEEK_SET) != 0 || end < here) return -1;
    return static_cast<long long>(end - here);
}

// n units of 4 bytes (or 8, of which the first 4 count) into out.
bool readUnits(std::FILE* f, std::int32_t n, bool wide, bool swap, std::vector<std::uint32_t>& out) {
    // The product is taken in 64 bits, so the largest count times 8 cannot overflow. Checking it
    // against the file before the resize keeps a damaged count from asking for gigabytes.
    const long long unit = wide ? 8 : 4;
    const long long left = bytesLeft(f);
    if (n < 0 || left < 0 || static_cast<long long>(n) * unit > left) return false;
    try {
        out.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        std::uint32_t v;
        if (!readU32(f, v)) return false;
        // In a wide unit the low half comes first and holds the value; the high half is read just
        // to move past it.
        if (wide) {
            std::uint32_t skipped;
            if (!readU32(f, skipped)) return false;
        }
        out[static_cast<std::size_t>(i)] = swap ? avSwap32(v) : v;
    }
    return true;
}

}  // namespace

// Reverses the four bytes: 0x0000002C, which is 44, becomes 0x2C000000, and a second call restores
// it.
std::uint32_t avSwap32(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

std::uint16_t avSwap16(std::uint16_t v) { return static_cast<std::uint16_t>((v >> 8) | (v << 8)); }

double avSwapDouble(double v) {
    std::uint8_t b[8];
    std::memcpy(b, &v, 8);
    std::reverse(b, b + 8);
    double out;
    std::memcpy(&out, b, 8);
    return out;
}

bool avReadBits(int n, const std::uint32_t* words, std::size_t count, std::size_t& index, int& offset, int swap,
                std::uint32_t& value) {
    // An index equal to count is a normal state after the last word is used up, and is refused
    // here before any word is fetched.
    if (n < 1 || n > 32 || offset < 0 || offset > 31 || !words || index >= count) return false;
    const auto fetch = [&](std::size_t i) { return swap ? avSwap32(words[i]) : words[i]; };
    const int left = 32 - offset;  // bits of the current word still unread
    // The mask drops the bits earlier calls have taken. At offset 4 there are 28 left, and a field
    // of 3 is then the value shifted down by 25.
    const std::uint64_t current = fetch(index) & (left == 32 ? 0xFFFFFFFFull : ((1ull << left) - 1));
    if (n < left) {
        value = static_cast<std::uint32_t>(current >> (left - n));
        offset += n;
        return true;
    }
    // A field that ends exactly with the word is handled apart because it needs no next word: the
    // last field of the last word would otherwise be refused.
    if (n == left) {
        value = static_cast<std::uint32_t>(current);
        ++index;
        offset = 0;
        return true;
    }
    // The field runs into the next word: the rest of this one is its high part.
    if (index + 1 >= count) return false;
    // Here n is above left, so low lies between 1 and 31, and both the shift by 32 - low and the
    // new offset stay in range. With offset 30 and n 8, two bits come from this word and six from
    // the next, and reading goes on at offset 6.
    const int low = n - left;
    const std::uint64_t next = fetch(index + 1);
    value = static_cast<std::uint32_t>((current << low) | (next >> (32 - low)));
    ++index;
    offset = low;
    return true;
}

// Each code starts with a 2-bit kind. Kinds 1 to 3 are a single pixel whose index follows in 4, 8
// or 32 bits. Kind 0 is a run: a flag for an 8 or 16-bit length, the length, then a 2-bit index
// size, where 0 reuses the last index. The bits 00 0 00000101 01 0011 are thus five pixels of
// colour 3. On failure the pixels filled so far stay and the rest are 0.
bool aviDecodeAlpCodes(const std::vector<std::uint32_t>& codes, bool swap, const std::vector<std::uint32_t>& colors,
                       std::int32_t width, std::int32_t height, std::vector<std::uint32_t>& pixels,
                       std::string* damage) {
    const auto wrong = [damage](const std::string& what) {
        if (damage) *damage = what;
        return false;
    };
    if (width <= 0 || height <= 0) return wrong("it has no pixels");
    const std::size_t total = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    pixels.assign(total, 0);
    std::size_t word = 0, filled = 0;
    int offset = 0;
    // The index outlives its code: single pixels and runs both set it, and a run of size 0 takes
    // whichever came last.
    bool haveIndex = false;
    std::uint32_t index = 0;
    const auto bits = [&](int n, std::uint32_t& v) { return avReadBits(n, codes.data(), codes.size(), word, offset, swap, v); };
    const std::string picture = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    const auto endedEarly = [&] { return wrong("its pixel codes end before its " + picture + " are filled"); };
    const auto readIndex = [&](std::uint32_t size) {
        const int n = size == 1 ? 4 : size == 2 ? 8 : 32;
        if (!bits(n, index)) return endedEarly();
        // Set before the range check, which does no harm: an index outside the table ends the
        // decoding at once, so a later repeat can rely on the index being valid.
        haveIndex = true;
        if (index < colors.size()) return true;
        return wrong("a pixel code names colour " + std::to_string(index) + " of a table of " +
                     std::to_string(colors.size()));
    };
    // Every pass uses up at least the two bits of the kind, so even runs of length 0 cannot keep
    // the loop going once the words run out. Codes left over after the last pixel are ignored.
    while (filled < total) {
        std::uint32_t kind;
        if (!bits(2, kind)) return endedEarly();
        if (kind == 0) {
            std::uint32_t wideLength, length, size;
            if (!bits(1, wideLength) || !bits(wideLength ? 16 : 8, length) || !bits(2, size)) return endedEarly();
            if (size == 0) {
                // A repeat before any index has nothing to repeat.
                if (!haveIndex) return wrong("a run repeats a colour before any colour was named");
            } else if (!readIndex(size)) {
                return false;
            }
            // filled never exceeds total, so the subtraction cannot wrap, and a run that is too
            // long is refused before it writes.
            if (length > total - filled) return wrong("a run of its pixel codes passes the end of its " + picture);
            std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(filled), length, colors[index]);
            filled += length;
        } else {
            if (!readIndex(kind)) return false;
            pixels[filled++] = colors[index];
        }
    }
    return true;
}

// The record is read in file order: marker, palette if the marker announces one, width, height,
// colour count and colours, code count and codes. Each count is checked before its data is read,
// and the pixels are decoded last.
int aviReadAlpFrame2(std::FILE* f, bool wide, AlpFrame2& out) {
    out = AlpFrame2{};
    const auto damaged = [&out](const std::string& what) {
        out.damage = what;
        return -1;
    };
    const auto cut = [&] { return damaged("the file ends inside its header"); };
    if (!f) return damaged("the file is not open");
    std::uint32_t marker;
    // Fewer than four bytes here mean the end of the film, not damage; from the next field on, a
    // short read is damage.
    if (!readU32(f, marker)) return 0;
    // The marker doubles as the byte order test: 44 stored the other way round reads as
    // 0x2C000000, matches neither marker, and turns swapping on for the rest of the frame.
    const bool swap = !wide && marker != ALP2_MARKER_PALETTE && marker != ALP2_MARKER_PLAIN;
    if (swap) marker = avSwap32(marker);
    out.hasPalette = marker == ALP2_MARKER_PALETTE;
    if (out.hasPalette) {
        std::uint32_t type;
        if (!readU32(f, type)) return cut();
        out.palette.colorClass = static_cast<std::int32_t>(swap ? avSwap32(type) : type);
        // The order of this list is the order of the doubles in the file.
        double* fields[] = {&out.palette.low, &out.palette.range, &out.palette.tint[0], &out.palette.tint[1],
                            &out.palette.tint[2]};
        for (double* d : fields)
            if (!readF64(f, swap, *d)) return cut();
    }
    std::uint32_t w, h, n, m;
    // These fields take four bytes in the wide variant too; just the colour and code arrays use
    // 8-byte units there.
    if (!readU32(f, w) || !readU32(f, h) || !readU32(f, n)) return cut();
    out.width = static_cast<std::int32_t>(swap ? avSwap32(w) : w);
    out.height = static_cast<std::int32_t>(swap ? avSwap32(h) : h);
    const std::string picture = std::to_string(out.width) + " x " + std::to_string(out.height) + " pixels";
    const auto colorCount = static_cast<std::int32_t>(swap ? avSwap32(n) : n);
    if (out.width <= 0 || out.height <= 0) return damaged("its size of " + picture + " holds no picture");
    // The product needs 64 bits, since 65535 x 65535 does not fit in 32.
    if (out.width > 65535 || out.height > 65535 || static_cast<long long>(out.width) * out.height > DR_FRAME_MAX_PIXELS)
        return damaged("its size of " + picture + " is larger than any frame");
    if (!readUnits(f, colorCount, wide, swap, out.colors))
        return damaged("its colour table of " + std::to_string(colorCount) + " entries is not in the file");
    // Clears the top byte, so the pixels copied from this table are plain 0x00RRGGBB.
    for (std::uint32_t& c : out.colors) c &= 0x00FFFFFFu;
    if (!readU32(f, m)) return cut();
    const auto codeCount = static_cast<std::int32_t>(swap ? avSwap32(m) : m);
    // Code words stay as stored: the bit reader reverses them as it goes.
    if (!readUnits(f, codeCount, wide, false, out.codes))
        return damaged("its " + std::to_string(codeCount) + " words of pixel codes are not in the file");
    // The fewest bits that fill a pixel are a run's 13 for up to 255 pixels
    // or 21 for up to 65535: a frame larger than its codes can fill is
    // refused before its pixels are allocated.
    const long long most = (static_cast<long long>(codeCount) * 32 / 13 + 1) * 65535;
    if (static_cast<long long>(out.width) * out.height > most)
        return damaged("its " + std::to_string(codeCount) + " words of pixel codes cannot fill its " + picture);
    try {
        // The decoder has already put its reason into out.damage, so this failure returns without
        // setting it again.
        if (!aviDecodeAlpCodes(out.codes, swap, out.colors, out.width, out.height, out.pixels, &out.damage))
            return -1;
    } catch (const std::bad_alloc&) {
        return damaged("there is not enough memory for its " + picture);
    }
    return 1;
}

std::vector<std::uint32_t> aviFrame1Colors(const DrFrame& f, const std::uint32_t* palette256) {
    const int w = f.header.width, h = f.header.height, bpp = f.bitsPerPixel;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    const std::size_t row = static_cast<std::size_t>(f.header.bytesPerRow);
    // With fewer bits than the header's rows need, the result is still width x height, all black,
    // so callers can rely on its size.
    if (f.bits.size() < row * static_cast<std::size_t>(h)) return out;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* p = f.bits.data() + row * static_cast<std::size_t>(y);
        std::uint32_t* o = out.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
            case 8:
                o[x] = palette256 ? palette256[p[x]] & 0xFFFFFFu : 0;
                break;
            case 16: {
                const unsigned v = p[2 * x] | p[2 * x + 1] << 8;
                const unsigned r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
                // The top bits of each channel are repeated in its low bits so that full scale is
                // reached: a red of 31 gives 248 | 7 = 255, and a green of 63 gives 252 | 3 = 255.
                // A plain shift would stop at 248 and 252.
                o[x] = ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
                break;
            }
            case 24:
                o[x] = std::uint32_t(p[3 * x + 2]) << 16 | std::uint32_t(p[3 * x + 1]) << 8 | p[3 * x];
                break;
            case 32:
                o[x] = std::uint32_t(p[4 * x + 2]) << 16 | std::uint32_t(p[4 * x + 1]) << 8 | p[4 * x];
                break;
            // Other depths leave the row at 0.
            default:
                break;
            }
        }
    }
    return out;
}
