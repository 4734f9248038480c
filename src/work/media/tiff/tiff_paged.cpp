// Very large images: opened without decoding and sampled strip by strip,
// the ten most recently used strips kept decoded.
#include <sys/types.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "work/media/tiff/tiff.h"
#include "work/media/tiff/tiff_codec.h"

namespace {

constexpr std::size_t kTfReadPiece = 65000;

// False when there is no memory or the seek fails, and the caller then reads from the file
// instead. A short read still counts as loaded.
bool tfiLoadWholeFile(PagedTiff* paged, std::FILE* file, std::uint64_t size) {
    try {
        paged->contents.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    if (fseeko(file, 0, SEEK_SET) != 0) return false;
    std::size_t done = 0;
    while (done < paged->contents.size()) {
        const std::size_t piece = std::min(kTfReadPiece, paged->contents.size() - done);
        const std::size_t got = std::fread(paged->contents.data() + done, 1, piece, file);
        done += got;
        if (got < piece) break;
    }
    // A file that shrank under us keeps zeros where its bytes were.
    std::memset(paged->contents.data() + done, 0, paged->contents.size() - done);
    return true;
}

// Bytes of the file from offset, as many as are there; how many.
std::uint64_t tfiReadPagedTiffBytes(PagedTiff* paged, std::uint64_t offset, std::uint64_t count, std::uint8_t* out) {
    if (paged->inMemory) {
        if (offset >= paged->contents.size()) return 0;
        // Cut to what lies between offset and the end, so a strip running past the file gives a
        // short count.
        const std::uint64_t n = std::min<std::uint64_t>(count, paged->contents.size() - offset);
        std::memcpy(out, paged->contents.data() + offset, static_cast<std::size_t>(n));
        return n;
    }
    std::uint64_t got = 0;
    if (tfiReadAt(paged->file, offset, count, out, &got)) return 0;
    return got;
}

bool tfiLoadPagedTiffStrip(PagedTiff* paged, std::uint32_t strip, std::vector<std::uint8_t>& out) {
    const TiffImage& l = paged->layout;
    // The last strip may hold fewer rows: 250 rows in strips of 100 leave 50 for strip 2.
    const std::uint32_t rows = strip + 1 == l.stripCount ? l.rowsInLastStrip : l.rowsPerStrip;
    const std::uint64_t n = std::uint64_t(rows) * l.bytesPerRow;
    try {
        out.assign(static_cast<std::size_t>(n), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Counted before the bytes are fetched, so a strip that then fails counts too.
    ++paged->stripsDecoded;
    if (l.compression == 1) {
        // Missing bytes of a short strip stay 0, as when the image is read whole.
        tfiReadPagedTiffBytes(paged, l.stripOffsets[strip], n, out.data());
        return true;
    }
    return l.codec && tfiDecodeStrip(l.codec, strip, out.data(), n);
}

// Pixels are packed from the high bits down. At 1 bit, pixel 10 is bit 5 of byte 1; at 4 bits,
// pixel 5 is the low half of byte 2.
unsigned tfiRawIndex(const TiffImage& l, const std::uint8_t* row, std::uint32_t x) {
    switch (l.bitsPerPixel) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
    case 8: return row[x];
    default: return 0;
    }
}

void tfiGetPagedTiffPixel(const PagedTiff* paged, const std::uint8_t* row, std::uint32_t x, double* color) {
    const TiffImage& l = paged->layout;
    if (l.photometric == 3 && l.colorMapEntries > 0 && l.bitsPerPixel <= 8) {
        const unsigned v = tfiRawIndex(l, row, x);
        // Mode 10 hands out the index itself, not scaled to 0..1, in the first component.
        if (paged->colorMode == 10) {
            color[0] = v;
            color[1] = color[2] = 0;
            return;
        }
        const std::uint32_t e = l.colorMapEntries;
        // The map may be shorter than the depth allows; indexes past it are black.
        if (v >= e) {
            color[0] = color[1] = color[2] = 0;
            return;
        }
        // The map holds e reds, then e greens, then e blues: with e = 16, index 3 takes entries 3,
        // 19 and 35.
        color[0] = l.colorMap[v] / 65535.0;
        color[1] = l.colorMap[e + v] / 65535.0;
        color[2] = l.colorMap[2 * e + v] / 65535.0;
        return;
    }
    std::uint8_t rgb[3];
    tfiPixelColor(&l, row, x, rgb);
    for (int i = 0; i < 3; ++i) color[i] = rgb[i] / 255.0;
}

}  // namespace

// On success the caller must no longer use the file: it is either closed here or kept by the
// record. On null it is still open and the caller's to close.
PagedTiff* tfOpenPagedTiff(std::FILE* file, const std::string& fileName, const TiffImage* image) {
    if (!file || !image) return nullptr;
    auto* paged = new (std::nothrow) PagedTiff;
    if (!paged) {
        tfiReport(0, fileName, "not enough memory for its paged image");
        return nullptr;
    }
    paged->fileName = fileName;
    std::fill(std::begin(paged->cachedStrip), std::end(paged->cachedStrip), -1);
    // The whole file when there is room for it, else it is read where it is.
    paged->inMemory = tfiLoadWholeFile(paged, file, image->fileSize);
    // Swapping with an empty vector gives back memory that a failed load may have taken.
    if (!paged->inMemory) UtVector<std::uint8_t>().swap(paged->contents);
    try {
        paged->layout = *image;
    } catch (const std::bad_alloc&) {
        tfiReport(0, fileName, "not enough memory for its paged image");
        delete paged;
        return nullptr;
    }
    // The copied codec and texels pointers belong to the caller's image; kept here, the codec
    // would be closed twice.
    paged->layout.codec = nullptr;
    paged->layout.texels = nullptr;
    UtVector<std::uint8_t>().swap(paged->layout.decodedStrip);
    // Uncompressed strips are copied straight from their offsets and need no codec.
    if (paged->layout.compression != 1) {
        std::string reason;
        // The codec reads from contents or from the shared FILE, so neither may be replaced or
        // closed while it is open.
        paged->layout.codec =
            paged->inMemory ? tfiOpenReadCodec(nullptr, paged->contents.data(), paged->contents.size(), *image, &reason)
                            : tfiOpenReadCodec(file, nullptr, image->fileSize, *image, &reason);
        if (!paged->layout.codec) {
            tfiReport(5, fileName, reason);
            delete paged;
            return nullptr;
        }
    }
    if (paged->inMemory) std::fclose(file);
    else paged->file = file;
    return paged;
}

void tfFreePagedTiff(void* data) {
    auto* paged = static_cast<PagedTiff*>(data);
    if (!paged) return;
    // Closed before the file and the contents it reads from.
    tfiCloseCodec(paged->layout.codec);
    paged->layout.codec = nullptr;
    if (paged->file) std::fclose(paged->file);
    delete paged;
}

// Takes the nearest pixel towards the first row and column, without blending. Every hit past slot
// 0 and every load reorders the cache, so calls on one image must not overlap.
int tfSamplePagedTiff(double u, double v, double, double, double* color, void* data) {
    auto* paged = static_cast<PagedTiff*>(data);
    if (!paged || !color || !std::isfinite(u) || !std::isfinite(v)) return 1;
    const TiffImage& l = paged->layout;
    if (l.width == 0 || l.height == 0 || l.rowsPerStrip == 0) return 1;
    // v runs upwards and rows downwards: with height 101, v = 0.75 gives row 25. The absolute
    // values mirror small overshoots, so u = -0.25 samples as 0.25 and v = 1.25 as 0.75.
    const double fr = std::fabs(1.0 - v) * (l.height - 1.0), fc = std::fabs(u) * (l.width - 1.0);
    // Checked before the casts, since converting a double too large for the integer type is
    // undefined.
    if (fr > l.height - 1.0 || fc > l.width - 1.0) return 1;
    const auto row = static_cast<std::uint32_t>(fr), column = static_cast<std::uint32_t>(fc);
    const std::uint32_t strip = row / l.rowsPerStrip;
    if (strip >= l.stripCount) return 1;
    int slot = 0;
    while (slot < kTfCacheSlots && paged->cachedStrip[slot] != static_cast<int>(strip)) ++slot;
    if (slot == kTfCacheSlots) {
        // Loaded into a vector of its own first, so a failed load leaves the cache untouched.
        std::vector<std::uint8_t> data;
        if (!tfiLoadPagedTiffStrip(paged, strip, data)) return 1;
        // The least recently used strip moves from the last slot to slot 0, where it is
        // overwritten. Both arrays must turn alike, or strip numbers and data would no longer
        // match.
        std::rotate(std::begin(paged->cachedStrip), std::end(paged->cachedStrip) - 1, std::end(paged->cachedStrip));
        std::rotate(std::begin(paged->cachedData), std::end(paged->cachedData) - 1, std::end(paged->cachedData));
        paged->cachedStrip[0] = static_cast<int>(strip);
        paged->cachedData[0] = std::move(data);
    } else if (slot > 0) {
        // A hit in slot 3 moves to slot 0 while slots 0 to 2 shift down by one; the slots behind
        // it keep their places.
        std::rotate(paged->cachedStrip, paged->cachedStrip + slot, paged->cachedStrip + slot + 1);
        std::rotate(paged->cachedData, paged->cachedData + slot, paged->cachedData + slot + 1);
    }
    // Found or just loaded, the strip is now in slot 0. The row counts from the strip's start:
    // with 100 rows a strip, row 230 is its row 30.
    const std::uint8_t* rowBytes =
        paged->cachedData[0].data() + std::size_t(row % l.rowsPerStrip) * static_cast<std::size_t>(l.bytesPerRow);
    tfiGetPagedTiffPixel(paged, rowBytes, column, color);
    return 0;
}
