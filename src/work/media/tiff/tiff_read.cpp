// Reading the first image of a TIFF file: the header and the directory are
// read field by field here, so that every file this program refuses is
// refused with its own code; libtiff decodes the compressed strips.
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/heap.h"
#include "foundation/messages.h"
#include "foundation/util.h"
#include "work/media/texture/texture.h"
#include "work/media/tiff/tiff.h"
#include "work/media/tiff/tiff_codec.h"

namespace {

// The most pixel bytes a file may describe per byte it holds: well above
// what LZW (about 1,300 at best) and PackBits (64) reach, so that only
// counts no real file has are refused before anything is allocated for them.
constexpr std::uint64_t kTfMaxExpansion = 4096;
// Added to the file size before the limit is applied, so that a small file may still describe a
// large plain image: even a file of a few bytes is allowed 65,536 x 4,096 = 268,435,456 bytes of
// pixels.
constexpr std::uint64_t kTfExpansionSlack = 65536;

// bigEndian is the byteOrder of the image: 1 for MM, 0 for II. The bytes 01 00 give 256 in the
// first order and 1 in the second.
std::uint16_t tfiGet16(const std::uint8_t* p, int bigEndian) {
    return bigEndian ? static_cast<std::uint16_t>(p[0] << 8 | p[1]) : static_cast<std::uint16_t>(p[1] << 8 | p[0]);
}

// Each byte is widened to 32 unsigned bits before the shift; a byte promoted to int and shifted by
// 24 could run into the sign bit.
std::uint32_t tfiGet32(const std::uint8_t* p, int bigEndian) {
    return bigEndian ? (std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3])
                     : (std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0]);
}

// The header (8 bytes): byte order, version 42, first directory offset.
int tfiReadFileHeader(std::FILE* file, TiffImage* image, std::string* reason) {
    // Read in steps of 2, 2 and 4 bytes, each judged before the next is fetched. A file of two
    // bytes that are neither mark is thus refused with code 7, not with the 3 of a short header.
    std::uint8_t header[8];
    std::uint64_t got = 0;
    if (tfiReadAt(file, 0, 2, header, &got) || got < 2) {
        *reason = "the header cannot be read";
        return 3;
    }
    // Both bytes of a mark are equal, so it can be tested before the byte order is known. Every
    // later number needs byteOrder, so it is settled here first.
    if (header[0] == 0x4D && header[1] == 0x4D) {
        image->byteOrder = 1;
    } else if (header[0] == 0x49 && header[1] == 0x49) {
        image->byteOrder = 0;
    } else {
        *reason = gnFormatText("the byte order mark 0x%02X%02X is neither II nor MM", header[0], header[1]);
        return 7;
    }
    if (tfiReadAt(file, 2, 2, header + 2, &got) || got < 2) {
        *reason = "the header cannot be read";
        return 3;
    }
    image->version = tfiGet16(header + 2, image->byteOrder);
    if (image->version != 42) {
        *reason = gnFormatText("version %u is not 42", image->version);
        return 8;
    }
    if (tfiReadAt(file, 4, 4, header + 4, &got) || got < 4) {
        *reason = "the header cannot be read";
        return 3;
    }
    image->directoryOffset = tfiGet32(header + 4, image->byteOrder);
    // Bytes 0 to 7 are the header, so 8 is the lowest offset accepted. An offset past the end of
    // the file passes here and fails in tfiReadDirectory with code 5.
    if (image->directoryOffset < 8) {
        *reason = gnFormatText("the first directory at byte %u lies inside the header", image->directoryOffset);
        return 4;
    }
    // -1 means no objection; a code from 0 up is a refusal. The directory reader and tfiCheck keep
    // the same convention, which lets tfReadTiffHeader chain the three.
    return -1;
}

// Bytes one value of a field type takes, 0 for a type not listed. tfiReadValues asks after
// refusing every type but 1, 3 and 4, so there the size is 1, 2 or 4.
int tfiTypeSize(std::uint16_t type) {
    switch (type) {
    case 1:  // BYTE
    case 2:  // ASCII
    case 6:  // SBYTE
    case 7:  // UNDEFINED
        return 1;
    case 3:  // SHORT
    case 8:  // SSHORT
        return 2;
    case 4:   // LONG
    case 9:   // SLONG
    case 11:  // FLOAT
        return 4;
    case 5:   // RATIONAL
    case 10:  // SRATIONAL
    case 12:  // DOUBLE
        return 8;
    default: return 0;
    }
}

// The unsigned integer values of one entry (BYTE, SHORT or LONG), from its
// value field when they fit there, else from the offset it holds.
int tfiReadValues(std::FILE* file, TiffImage* image, const std::uint8_t* entry, UtVector<std::uint32_t>& values,
                  std::uint32_t wanted, std::string* reason) {
    const int be = image->byteOrder;
    // An entry is 12 bytes: tag at 0, type at 2, count at 4, and at 8 either the values or their
    // offset in the file.
    const std::uint16_t tag = tfiGet16(entry, be), type = tfiGet16(entry + 2, be);
    const std::uint32_t count = tfiGet32(entry + 4, be);
    if (type != 1 && type != 3 && type != 4) {
        *reason = gnFormatText("tag %u has field type %u, not a whole number", tag, type);
        return 5;
    }
    const std::uint32_t n = std::min(count, wanted);
    const int size = tfiTypeSize(type);
    // Where the values lie depends on the full count, not on how many are wanted. Three SHORTs
    // take 6 bytes, more than the value field's 4, so even a single wanted value is fetched from
    // the offset.
    const std::uint64_t bytes = std::uint64_t(count) * size;
    // Counts never size an allocation beyond what the file holds.
    if (bytes > 4 && bytes > image->fileSize) {
        *reason = gnFormatText("tag %u holds %u values, more than the file's %llu bytes", tag, count,
                          static_cast<unsigned long long>(image->fileSize));
        return 5;
    }
    std::vector<std::uint8_t> raw;
    // Values that fit lie at the front of the field in either byte order: a lone SHORT is in bytes
    // 8 and 9. Reading all four bytes as one number would misplace it in an MM file.
    const std::uint8_t* from = entry + 8;
    if (bytes > 4) {
        try {
            raw.resize(static_cast<std::size_t>(std::uint64_t(n) * size));
        } catch (const std::bad_alloc&) {
            *reason = "not enough memory for its directory";
            return 0;
        }
        std::uint64_t got = 0;
        // Both tests are needed: tfiReadAt returns 0 as soon as one byte was read, so a list cut
        // off by the end of the file shows in got alone.
        if (n && (tfiReadAt(file, tfiGet32(entry + 8, be), raw.size(), raw.data(), &got) || got < raw.size())) {
            *reason = gnFormatText("the values of tag %u cannot be read", tag);
            return 5;
        }
        from = raw.data();
    }
    try {
        // The caller reuses values from entry to entry; resizing to exactly n leaves nothing of
        // the previous tag behind the new values.
        values.resize(n);
    } catch (const std::bad_alloc&) {
        *reason = "not enough memory for its directory";
        return 0;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint8_t* p = from + std::size_t(i) * size;
        values[i] = size == 1 ? *p : size == 2 ? tfiGet16(p, be) : tfiGet32(p, be);
    }
    return -1;
}

// Copies the used entries into the image without judging them, since what is allowed for one tag
// depends on others that may come later; tfiCheck does that afterwards. A tag that is absent
// leaves its field as TiffImage starts it, and a repeated tag overwrites the earlier one.
int tfiReadDirectory(std::FILE* file, TiffImage* image, std::string* reason) {
    const int be = image->byteOrder;
    std::uint8_t two[2];
    std::uint64_t got = 0;
    if (tfiReadAt(file, image->directoryOffset, 2, two, &got) || got < 2) {
        *reason = gnFormatText("the directory at byte %u cannot be read", image->directoryOffset);
        return 5;
    }
    image->entryCount = tfiGet16(two, be);
    UtVector<std::uint32_t> values;
    for (std::uint32_t i = 0; i < image->entryCount; ++i) {
        std::uint8_t entry[12];
        // Entries follow the two count bytes: a directory at byte 8 has them at 10, 22, 34 and so
        // on. The sum is 64 bits wide, so an offset near 4 GiB does not wrap.
        const std::uint64_t at = std::uint64_t(image->directoryOffset) + 2 + 12 * std::uint64_t(i);
        if (tfiReadAt(file, at, 12, entry, &got) || got < 12) {
            *reason = gnFormatText("entry %u of the directory cannot be read", i + 1);
            return 5;
        }
        const std::uint16_t tag = tfiGet16(entry, be);
        const std::uint32_t count = tfiGet32(entry + 4, be);
        std::uint32_t wanted = 1;
        switch (tag) {
        case 256:
        case 257:
        case 258:
        case 259:
        case 262:
        case 277:
        case 278:
        case 284:
        case 317: break;
        case 273:
        case 279:
        // Strip offsets, strip byte counts and the colour map are lists and are read whole. For
        // the other tags the first value stands for all: 8, 8, 8 bits per sample are taken as 8.
        case 320: wanted = count; break;
        default: continue;  // NewSubfileType and every tag not used
        }
        const int code = tfiReadValues(file, image, entry, values, wanted, reason);
        if (code >= 0) return code;
        // An entry with a count of 0 leaves the list empty and counts as the value 0; a width
        // given that way is refused by tfiCheck with code 9.
        const std::uint32_t first = values.empty() ? 0 : values[0];
        try {
            switch (tag) {
            case 256: image->width = first; break;
            case 257: image->height = first; break;
            // Clamped rather than cut to 16 bits: 65,544 would turn into a valid 8 if its upper
            // half were dropped, but becomes 65,535 and is refused.
            case 258: image->bitsPerSample = static_cast<std::uint16_t>(std::min<std::uint32_t>(first, 0xFFFF)); break;
            case 259: image->compression = static_cast<std::uint16_t>(std::min<std::uint32_t>(first, 0xFFFF)); break;
            case 262:
                image->photometric = static_cast<std::uint16_t>(std::min<std::uint32_t>(first, 0xFFFF));
                // The position in the file of the value field itself, 8 bytes into the entry,
                // behind tag, type and count.
                image->photometricValueAt = at + 8;
                image->photometricType = tfiGet16(entry + 2, be);
                break;
            case 277:
                image->samplesPerPixel = static_cast<std::uint16_t>(std::min<std::uint32_t>(first, 0xFFFF));
                break;
            case 278: image->rowsPerStrip = first; break;
            case 284:
                image->planarConfiguration = static_cast<std::uint16_t>(std::min<std::uint32_t>(first, 0xFFFF));
                break;
            case 317: image->predictor = static_cast<std::uint16_t>(std::min<std::uint32_t>(first, 0xFFFF)); break;
            case 273:
                // The flag is kept apart from the count so that tfiCheck can tell a missing tag
                // (code 21) from a wrong number of strips (code 24).
                image->hasStripOffsets = true;
                image->stripCount = count;
                image->stripOffsets.assign(values.begin(), values.end());
                break;
            case 279:
                image->hasByteCounts = true;
                image->byteCountCount = count;
                image->stripByteCounts.assign(values.begin(), values.end());
                break;
            case 320:
                // The map lists all reds, then all greens, then all blues, so a third of the count
                // is the number of colours. A remainder is dropped: 770 values give 256 colours
                // and 768 stored values.
                image->colorMapEntries = count / 3;
                image->colorMap.resize(std::size_t(image->colorMapEntries) * 3);
                for (std::size_t k = 0; k < image->colorMap.size(); ++k)
                    image->colorMap[k] = static_cast<std::uint16_t>(values[k]);
                break;
            }
        } catch (const std::bad_alloc&) {
            *reason = "not enough memory for its directory";
            return 0;
        }
    }
    return -1;
}

// The checks in their order; -1 when the image can be read.
int tfiCheck(TiffImage* image, std::string* reason) {
    if (image->width == 0) {
        *reason = "the width is 0";
        return 9;
    }
    // Has to come before the strip arithmetic: a rowsPerStrip of 0 is replaced by the height there
    // and then used as a divisor.
    if (image->height == 0) {
        *reason = "the height is 0";
        return 10;
    }
    const int bps = image->bitsPerSample, spp = image->samplesPerPixel;
    if (bps != 1 && bps != 4 && bps != 8) {
        *reason = gnFormatText("%d bits per sample are not read", bps);
        return 11;
    }
    if (spp != 1 && spp != 3) {
        *reason = gnFormatText("%d samples per pixel are not read", spp);
        return 12;
    }
    image->bitsPerPixel = spp * bps;
    const int bpp = image->bitsPerPixel;
    // Three samples of 1 or 4 bits pass both tests above, yet make 3 or 12 bits a pixel, for which
    // tfiPixelColor has no case.
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) {
        *reason = gnFormatText("%d samples of %d bits a pixel are not read", spp, bps);
        return 13;
    }
    // Separate planes hold a strip per sample: the strip counts would
    // refuse such a file for a reason it does not have.
    if (spp > 1 && image->planarConfiguration == 2) {
        *reason = "its samples lie in separate planes (planar configuration 2), which are not read";
        return 16;
    }
    const int compression = image->compression;
    if (compression != 1 && compression != 5 && compression != 32773) {
        *reason = gnFormatText("compression %d is not read", compression);
        return 14;
    }
    if (image->photometric > 3) {
        *reason = gnFormatText("photometric interpretation %d is not read", image->photometric);
        return 15;
    }
    if (image->photometric == 3) {
        if (image->colorMapEntries == 0) {
            *reason = "the palette image has no colour map";
            return 17;
        }
        if (bpp > 8) {
            *reason = gnFormatText("a palette image of %d bits a pixel is not read", bpp);
            return 18;
        }
        // A 4-bit image may bring up to 16 colours. A shorter map is accepted, and tfiColorOfIndex
        // turns indexes beyond it black. The test on bpp above keeps the shift at 8 or less.
        if ((1u << bpp) < image->colorMapEntries) {
            *reason = gnFormatText("its colour map of %u entries is longer than %d bits a pixel allow",
                              image->colorMapEntries, bpp);
            return 19;
        }
    }
    if (image->predictor != 1) {
        *reason = gnFormatText("predictor %d is not read", image->predictor);
        return 20;
    }
    if (!image->hasStripOffsets) {
        *reason = "it has no strip offsets (a tiled image is not read)";
        return 21;
    }
    // A notice, not a refusal: uncompressed strips are read by their offsets and row sizes alone.
    // LZW strips need one count each, which the next test demands.
    if (!image->hasByteCounts) {
        uiPrintText("The strip byte counts is missing.\n");
        uiPrintText("It should be included in the TIFF file.\n");
    }
    if (compression == 5 && image->byteCountCount != image->stripCount) {
        *reason = gnFormatText("its %u strip byte counts are not one a strip of its %u", image->byteCountCount,
                          image->stripCount);
        return 22;
    }
    // Rows are padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes, 5 pixels of
    // 24 bits take 15.
    image->bytesPerRow = (std::uint64_t(spp) * bps * image->width + 7) / 8;
    // A value of 0, or one beyond the height, is taken as a single strip holding the whole image.
    if (image->rowsPerStrip == 0 || image->rowsPerStrip > image->height) image->rowsPerStrip = image->height;
    image->stripSize = image->bytesPerRow * image->rowsPerStrip;
    const std::uint64_t strips = (std::uint64_t(image->height) + image->rowsPerStrip - 1) / image->rowsPerStrip;
    // tfReadStrips relies on this equality: it indexes stripOffsets by strip number and counts
    // rows through to the last one without a further test.
    if (strips != image->stripCount) {
        *reason = gnFormatText("its %u strip offsets are not the %llu strips its rows need", image->stripCount,
                          static_cast<unsigned long long>(strips));
        return 24;
    }
    // 100 rows at 30 a strip make (100 + 29) / 30 = 4 strips, and the last holds 100 - 30 x 3 = 10
    // rows.
    image->rowsInLastStrip =
        strips == 1 ? image->rowsPerStrip : image->height - image->rowsPerStrip * static_cast<std::uint32_t>(strips - 1);
    // An uncompressed strip counted shorter than its rows describes rows
    // narrower than the image claims (libtiff: "Not enough data for
    // scanline"). libtiff sets aside the count of a lone strip, and a count
    // of 0, as bogus: that strip is read as far as the file goes.
    if (compression == 1 && image->stripCount > 1)
        for (std::uint32_t j = 0; j < std::min(image->byteCountCount, image->stripCount); ++j) {
            // The last strip is measured by its own rows, or a correct short one would be refused.
            const std::uint64_t rows = j + 1 == strips ? image->rowsInLastStrip : image->rowsPerStrip;
            const std::uint64_t need = rows * image->bytesPerRow;
            const std::uint32_t held = image->stripByteCounts[j];
            if (held == 0 || held >= need) continue;
            *reason = gnFormatText("strip %u holds %u bytes, fewer than the %llu its %llu rows of %u pixels need", j + 1,
                                   held, static_cast<unsigned long long>(need), static_cast<unsigned long long>(rows),
                                   image->width);
            return 25;
        }
    // Pixels no file of this size could hold are not made room for.
    const std::uint64_t pixelBytes = image->bytesPerRow * image->height;
    // A file of 1,000 bytes may describe about (1,000 + 65,536) x 4,096 = 272,531,456 bytes of
    // pixels. The refusal shares code 0 with the failures to get memory.
    if (pixelBytes / kTfMaxExpansion > image->fileSize + kTfExpansionSlack) {
        *reason = gnFormatText("%llu bytes of pixels cannot come from a file of %llu bytes",
                          static_cast<unsigned long long>(pixelBytes), static_cast<unsigned long long>(image->fileSize));
        return 0;
    }
    return -1;
}

// With 16 entries, index 5 takes its red from place 5, green from 21 and blue from 37. An index
// the map does not reach gives black instead of a read past its end.
void tfiColorOfIndex(const TiffImage* image, unsigned v, std::uint8_t rgb[3]) {
    const std::uint32_t e = image->colorMapEntries;
    if (v >= e) {
        rgb[0] = rgb[1] = rgb[2] = 0;
        return;
    }
    // Map values have 16 bits and texels 8, so the high byte is kept: 0x6600 becomes 0x66.
    rgb[0] = static_cast<std::uint8_t>(image->colorMap[v] >> 8);
    rgb[1] = static_cast<std::uint8_t>(image->colorMap[e + v] >> 8);
    rgb[2] = static_cast<std::uint8_t>(image->colorMap[2 * e + v] >> 8);
}

// Texel rows are stored bottom first, file rows come top first: with a height of 10, file row 0
// goes to texel row 9. The row must be below the height, or the unsigned subtraction wraps; both
// callers test that first.
std::uint8_t* tfiTexelRow(TiffImage* image, std::uint32_t row) {
    return image->texels + std::size_t(image->height - 1 - row) * image->width * 4;
}

// Returns 1 when there is no place for the row, which makes tfReadStrips stop. A texel is four
// bytes: the colour, then a 0.
int tfiRowToTexels(TiffImage* image, std::uint32_t row, const std::uint8_t* bytes) {
    if (!image->texels || row >= image->height) return 1;
    std::uint8_t* out = tfiTexelRow(image, row);
    for (std::uint32_t x = 0; x < image->width; ++x, out += 4) {
        tfiPixelColor(image, bytes, x, out);
        out[3] = 0;
    }
    return 0;
}

}  // namespace

// Returns 1 when the seek fails or no byte could be read, 0 otherwise. A short read is a success
// here, so callers that need the full count compare got, while tfReadStrips uses got to keep a
// partial strip.
int tfiReadAt(std::FILE* file, std::uint64_t offset, std::uint64_t byteCount, std::uint8_t* destination,
              std::uint64_t* got) {
    if (got) *got = 0;
    if (!file || fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return 1;
    if (byteCount == 0) return 0;
    const std::size_t n = std::fread(destination, 1, static_cast<std::size_t>(byteCount), file);
    if (got) *got = n;
    return n == 0 ? 1 : 0;
}

namespace {

// A negative code marks a message that has no code of its own; the suffix is then left out.
void tfiTell(const char* done, int code, const std::string& fileName, const std::string& reason) {
    std::string text = "The TIFF file " + fileName + " was " + done + ": " + reason;
    if (code >= 0) text += " (code " + std::to_string(code) + ")";
    gnMessage(mkWarning, (text + ".").c_str());
}

}  // namespace

void tfiReport(int code, const std::string& fileName, const std::string& reason) {
    tfiTell("not read", code, fileName, reason);
}

void tfiReportWrite(int code, const std::string& fileName, const std::string& reason) {
    tfiTell("not written", code, fileName, reason);
}

// Gives the colour of pixel x of one decoded row. A colour map is used for 1 and 8 bits when
// photometric is 3, but for 4 bits whenever the file has one. Cases that leave the switch by break
// look v up in the map; the others have written rgb already.
void tfiPixelColor(const TiffImage* image, const std::uint8_t* row, std::uint64_t x, std::uint8_t rgb[3]) {
    // Grey without a colour map: WhiteIsZero (photometric 0) is turned over.
    const bool mapped = image->colorMapEntries > 0 && (image->photometric == 3 || image->bitsPerPixel == 4);
    const bool whiteIsZero = image->photometric == 0;
    unsigned v = 0;
    switch (image->bitsPerPixel) {
    case 1:
        // The leftmost pixel is the highest bit: pixel 10 is in byte 1, shifted down by 7 - 2 = 5.
        v = (row[x >> 3] >> (7 - (x & 7))) & 1;
        if (mapped && image->photometric == 3) break;
        // With photometric 0 a set bit compares equal to the flag and gives 0; otherwise a set bit
        // gives 255.
        rgb[0] = rgb[1] = rgb[2] = (v != 0) != whiteIsZero ? 255 : 0;
        return;
    case 4:
        // Two pixels share a byte, the even one in the upper half: pixel 3 is the lower half of
        // byte 1.
        v = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
        if (mapped) break;
        // 17 x v spreads the sixteen levels over 0..255, white at 255.
        rgb[0] = rgb[1] = rgb[2] = static_cast<std::uint8_t>(17 * (whiteIsZero ? 15 - v : v));
        return;
    case 8:
        v = row[x];
        if (mapped && image->photometric == 3) break;
        rgb[0] = rgb[1] = rgb[2] = static_cast<std::uint8_t>(whiteIsZero ? 255 - v : v);
        return;
    case 24:
        rgb[0] = row[3 * x];
        rgb[1] = row[3 * x + 1];
        rgb[2] = row[3 * x + 2];
        return;
    default: rgb[0] = rgb[1] = rgb[2] = 0; return;
    }
    tfiColorOfIndex(image, v, rgb);
}

// The numbered variants give tfReadTiffTexture one TfRowFunction per depth. This one and those for
// 4 and 8 bits share a body, because tfiPixelColor takes the depth from the image.
int tfiRowToTexels1(TiffImage* image, std::uint32_t row, const std::uint8_t* bytes) {
    return tfiRowToTexels(image, row, bytes);
}
int tfiRowToTexels4(TiffImage* image, std::uint32_t row, const std::uint8_t* bytes) {
    return tfiRowToTexels(image, row, bytes);
}
int tfiRowToTexels8(TiffImage* image, std::uint32_t row, const std::uint8_t* bytes) {
    return tfiRowToTexels(image, row, bytes);
}
// Copies the three bytes directly, with the same result as the general path but without a call and
// a switch for each pixel.
int tfiRowToTexels24(TiffImage* image, std::uint32_t row, const std::uint8_t* bytes) {
    if (!image->texels || row >= image->height) return 1;
    std::uint8_t* out = tfiTexelRow(image, row);
    for (std::uint32_t x = 0; x < image->width; ++x, out += 4, bytes += 3) {
        out[0] = bytes[0];
        out[1] = bytes[1];
        out[2] = bytes[2];
        out[3] = 0;
    }
    return 0;
}

// Besides judging the image, tfiCheck fills in bitsPerPixel, bytesPerRow, stripSize and
// rowsInLastStrip, so it has to run before strips are read. Returns 0 when the image can be read,
// 1 after reporting why not.
int tfiCheckTiffImage(TiffImage* image) {
    std::string reason;
    const int code = tfiCheck(image, &reason);
    if (code < 0) return 0;
    tfiReport(code, image->fileName, reason);
    return 1;
}

// On success the caller owns the image and releases it with tfFreeTiffImage. On failure the reason
// has been reported and nullptr comes back; the file stays open in both cases and is the caller's
// to close.
TiffImage* tfReadTiffHeader(std::FILE* file, const std::string& fileName) {
    auto* image = new (std::nothrow) TiffImage;
    if (!image) {
        tfiReport(0, fileName, "not enough memory");
        return nullptr;
    }
    image->fileName = fileName;
    // The size is needed before the directory is read: the limits on value lists, strips and pixel
    // bytes all compare with it. It stays as it was if the seek fails.
    if (file && fseeko(file, 0, SEEK_END) == 0) {
        const off_t end = ftello(file);
        image->fileSize = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    }
    std::string reason;
    // Each step runs if the one before returned -1, so the first refusal is the one reported. The
    // codec is opened last, for an image already known to be readable.
    int code = tfiReadFileHeader(file, image, &reason);
    if (code < 0) code = tfiReadDirectory(file, image, &reason);
    if (code < 0) code = tfiCheck(image, &reason);
    if (code < 0) {
        image->codec = tfiOpenReadCodec(file, nullptr, image->fileSize, *image, &reason);
        if (!image->codec) code = 5;
    }
    if (code >= 0) {
        tfiReport(code, fileName, reason);
        tfFreeTiffImage(image);
        return nullptr;
    }
    return image;
}

void tfFreeTiffImage(TiffImage* image) {
    if (!image) return;
    tfiCloseCodec(image->codec);
    delete image;
}

// Hands every row to rowFunction, numbered from 0 at the top. The row pointer leads into a buffer
// that the next strip overwrites, so the function must use the bytes at once. Returns 1 on the
// first failure or when rowFunction returns nonzero.
int tfReadStrips(std::FILE* file, TiffImage* image, TfRowFunction rowFunction) {
    if (!image || !rowFunction) return 1;
    try {
        image->decodedStrip.assign(static_cast<std::size_t>(image->stripSize), 0);
    } catch (const std::bad_alloc&) {
        tfiReport(0, image->fileName, "not enough memory for a strip");
        return 1;
    }
    std::uint32_t rowNumber = 0;
    // The first strip the end of the file cut short: where a later strip
    // that is not in the file says the file ends.
    std::uint32_t cut = image->stripCount;
    const auto endsInside = [&](std::uint32_t j) {
        tfiReport(-1, image->fileName,
                  gnFormatText("the file ends inside strip %u of %u, at byte %llu", j + 1, image->stripCount,
                               static_cast<unsigned long long>(image->fileSize)));
        return 1;
    };
    for (std::uint32_t j = 0; j < image->stripCount; ++j) {
        const std::uint32_t rows = j + 1 == image->stripCount ? image->rowsInLastStrip : image->rowsPerStrip;
        const std::uint64_t n = std::uint64_t(rows) * image->bytesPerRow;
        std::uint8_t* strip = image->decodedStrip.data();
        const std::uint64_t offset = image->stripOffsets[j];
        if (image->compression == 1) {
            if (offset >= image->fileSize) {
                // With strips of 400 bytes at 8, 408, 808 and 1208 in a file of 1,000 bytes, strip
                // 3 is cut after 192 bytes and strip 4 lies outside. The message then names strip
                // 3, where the file really ends.
                if (cut < j) return endsInside(cut);
                tfiReport(-1, image->fileName,
                          gnFormatText("strip %u begins at byte %llu, past the end of the file's %llu bytes", j + 1,
                                       static_cast<unsigned long long>(offset),
                                       static_cast<unsigned long long>(image->fileSize)));
                return 1;
            }
            // A strip cut short by the end of the file keeps what is there;
            // the bytes missing are 0.
            std::uint64_t got = 0;
            if (tfiReadAt(file, offset, n, strip, &got)) {
                tfiReport(-1, image->fileName, gnFormatText("strip %u cannot be read", j + 1));
                return 1;
            }
            if (got < n && cut == image->stripCount) cut = j;
            std::memset(strip + got, 0, static_cast<std::size_t>(n - got));
        } else if (j < image->byteCountCount && offset + image->stripByteCounts[j] > image->fileSize) {
            // A compressed strip is not filled up with zeros as a plain one is; if its coded bytes
            // run past the end, reading stops before the decoder is asked.
            return endsInside(j);
        } else if (!tfiDecodeStrip(image->codec, j, strip, n)) {
            std::vector<std::uint8_t> coded;
            // The coded bytes are read again just to explain the failure: a strip that outgrows
            // the 12-bit code table gets its own message, anything else the decoder's. The file
            // size bounds the buffer, whatever the byte count claims.
            if (image->compression == 5 && j < image->byteCountCount) {
                std::uint64_t got = 0;
                coded.resize(std::min<std::uint64_t>(image->stripByteCounts[j], image->fileSize));
                if (!tfiReadAt(file, image->stripOffsets[j], coded.size(), coded.data(), &got)) coded.resize(got);
            }
            if (!coded.empty() && tfiLzwOutgrowsTable(coded.data(), coded.size())) {
                gnMessage(mkStop, ("Cannot read tiff image.  Image is too big.\nThe TIFF file " + image->fileName +
                                   " was not read: " +
                                   gnFormatText("strip %u needs LZW codes of more than 12 bits.", j + 1))
                                      .c_str());
            } else {
                tfiReport(-1, image->fileName,
                          gnFormatText("strip %u cannot be decoded: %s", j + 1, image->codec->error.c_str()));
            }
            return 1;
        }
        for (std::uint32_t r = 0; r < rows; ++r, ++rowNumber)
            if (rowFunction(image, rowNumber, strip + std::size_t(r) * image->bytesPerRow)) return 1;
    }
    return 0;
}

// Texels of the image, plus all reduced levels unless mode is 0. Each level halves both sides,
// rounding up, and the chain ends once a side of 1 is to be halved: 4 x 4 gives 16 + 4 + 1 = 21,
// and 8 x 2 gives 16 + 4 = 20.
long long tfiTexelCount(long long width, long long height, int mode) {
    long long count = width * height;
    if (mode == 0) return count;
    long long w = width, h = height;
    for (;;) {
        w = w > 1 ? (w + 1) / 2 : 0;
        h = h > 1 ? (h + 1) / 2 : 0;
        if (w <= 0 || h <= 0) break;
        count += w * h;
    }
    return count;
}

// Fills a 2D texture (type 2) or one slice of a 3D texture (type 3). The texture is changed only
// after everything has been read, so a failure, reported on the way, leaves it as it was.
int tfReadTiffTexture(const char* fileName, Texture* texture) {
    const std::string name = fileName ? fileName : "";
    if (!texture) return 1;
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (!file) {
        // Saved at once, since later calls may overwrite errno.
        const int error = errno;
        tfiReport(2, name, gnWithReason("it cannot be opened", error));
        return 1;
    }
    TiffImage* image = tfReadTiffHeader(file, name);
    if (!image) {
        std::fclose(file);
        return 1;
    }
    // Common way out once the image exists. A code of -1 with an empty reason stays silent, for
    // failures already reported by tfReadStrips. The image goes before the file, because its codec
    // was opened on that file.
    auto fail = [&](int code, const std::string& reason) {
        if (code >= 0 || !reason.empty()) tfiReport(code, name, reason);
        tfFreeTiffImage(image);
        std::fclose(file);
        return 1;
    };
    TexImage* target = nullptr;
    long long count = 0;
    if (texture->type == 2) {
        count = tfiTexelCount(image->width, image->height, texture->mode);
        if (count <= 0) return fail(-1, "the image has no pixels");
        // The count includes the reduced levels, so a mipmapped texture reaches this limit at a
        // smaller image size than a plain one.
        if (count >= kTfPagedTexels) {
            PagedTiff* paged = tfOpenPagedTiff(file, name, image);
            tfFreeTiffImage(image);
            if (!paged) {
                std::fclose(file);
                return 1;
            }
            // The paged image keeps the file open when its contents are not
            // held in memory; either way the file is its own now.
            if (texture->freeSamplerData && texture->samplerData) texture->freeSamplerData(texture->samplerData);
            // The layout sizes are unsigned, the texture's are int; larger ones are held at the
            // greatest int.
            texture->image.width = static_cast<int>(std::min<std::uint32_t>(paged->layout.width, 0x7FFFFFFF));
            texture->image.height = static_cast<int>(std::min<std::uint32_t>(paged->layout.height, 0x7FFFFFFF));
            // The paged image now belongs to the texture, which is given the matching function to
            // free it.
            texture->samplerData = paged;
            texture->freeSamplerData = tfFreePagedTiff;
            texture->sampler = tfSamplePagedTiff;
            texture->mode = 2;
            return 0;
        }
        target = &texture->image;
    } else if (texture->type == 3) {
        if (texture->mode != 0) return fail(-1, "a 3D texture is not mipmapped");
        if (!texture->slices || texture->sliceCount < 0) return fail(-1, "the texture has no slice to fill");
        count = static_cast<long long>(image->width) * image->height;
        if (count <= 0) return fail(-1, "the image has no pixels");
        if (count >= kTfPagedTexels) return fail(0, "a slice this large is not held in memory");
        // Fills the slice at index sliceCount; the count itself is not changed here.
        target = &texture->slices[texture->sliceCount];
    } else {
        return fail(-1, gnFormatText("texture type %d is not read", texture->type));
    }
    auto* texels = static_cast<std::uint8_t*>(utMalloc(static_cast<std::size_t>(count) * 4));
    if (!texels) return fail(0, "not enough memory for its texels");
    // The image merely borrows the block for the row functions. It is freed below on failure and
    // passes to the texture on success.
    image->texels = texels;
    TfRowFunction row = nullptr;
    switch (image->bitsPerPixel) {
    case 1: row = tfiRowToTexels1; break;
    case 4: row = tfiRowToTexels4; break;
    case 8: row = tfiRowToTexels8; break;
    case 24: row = tfiRowToTexels24; break;
    }
    if (!row || tfReadStrips(file, image, row)) {
        std::free(texels);
        return fail(-1, "");
    }
    // The reduced levels are built by the texture; they start zeroed.
    const std::size_t level0 = std::size_t(image->width) * image->height * 4;
    // For 4 x 4 texels with reduced levels the block has 84 bytes: 64 filled from the file and 20
    // cleared here.
    std::memset(texels + level0, 0, static_cast<std::size_t>(count) * 4 - level0);
    target->texels = texels;
    target->width = static_cast<int>(image->width);
    target->height = static_cast<int>(image->height);
    target->levels = 0;
    tfFreeTiffImage(image);
    std::fclose(file);
    return 0;
}
