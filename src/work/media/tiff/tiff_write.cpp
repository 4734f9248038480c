// Writing TIFF files: rows gathered into strips of 12,288 bytes and handed
// to libtiff, which lays out the file. Every file is written beside its
// name and put in its place only once whole, so a failed write leaves the
// file that was there.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/hash.h"
#include "platform/system/atomic_file.h"
#include "work/media/tiff/tiff.h"
#include "work/media/tiff/tiff_codec.h"

namespace {

// The size aimed at, not a fixed one: strips hold whole rows, so most widths give a little less,
// and a single row wider than this gives more.
constexpr std::uint64_t kTfStripBytes = 12288;

// last: the strip ends the image. RowsPerStrip is fixed with the first
// strip: an image of one strip has as many rows a strip as it has rows.
int tfiWriteStrip(TiffImage* image, bool last) {
    // Nothing is pending when the rows filled their last strip exactly, so finishing such an image
    // adds no empty strip.
    if (image->stripFill == 0) return 0;
    TfCodec* c = image->codec;
    // Cleared so that an error text found after the write belongs to this strip.
    c->error.clear();
    if (image->byteCountCount == 0)
        TIFFSetField(c->tiff, TIFFTAG_ROWSPERSTRIP, last ? std::max<std::uint32_t>(1, image->height) : image->rowsPerStrip);
    // byteCountCount is the number of strips written so far, and so also the index of the next
    // one.
    const tmsize_t put = TIFFWriteEncodedStrip(c->tiff, image->byteCountCount, image->stripBuffer.data(),
                                               static_cast<tmsize_t>(image->stripFill));
    // A strip counts as failed if libtiff returns an error, if writing to the file failed, or if
    // an error text was recorded. Code 28 is kept for LZW failures where the file itself took the
    // bytes.
    if (put < 0 || c->writeFailed || !c->error.empty()) {
        const bool encoding = image->compression == 5 && !c->writeFailed;
        // The strip buffer stays full: the image takes no more rows and is
        // not finished.
        c->writeFailed = true;
        tfiReportWrite(encoding ? 28 : 1, image->fileName,
                  encoding ? "a strip cannot be LZW-encoded: " + c->error : "a strip was not written whole");
        return 1;
    }
    ++image->byteCountCount;
    image->stripFill = 0;
    return 0;
}

// The row put last is full: count it, and write the strip once it is full.
int tfiRowDone(TiffImage* image) {
    // The height grows with the rows and becomes the final image length. stripSize is a whole
    // number of rows, so the fill meets it exactly.
    ++image->height;
    image->stripFill += image->bytesPerRow;
    if (image->stripFill >= image->stripSize) return tfiWriteStrip(image, false);
    return 0;
}

bool tfiOpenTarget(PlatformAtomicFile& out, const char* fileName) {
    if (out.open(fileName ? fileName : "")) return true;
    tfiReportWrite(3, fileName ? fileName : "", "it cannot be created: " + out.reason());
    return false;
}

// Finishes the image and puts the file in its place; 0 or 1.
int tfiCommit(PlatformAtomicFile& out, TiffImage* image, const std::vector<std::uint16_t>* colorMap) {
    // Copied first, because tfiFinishTiffFile deletes the image whether it succeeds or not.
    const std::string name = image->fileName;
    if (tfiFinishTiffFile(image, colorMap)) {
        out.discard();
        return 1;
    }
    if (!out.commit()) {
        tfiReportWrite(1, name, "it was not written whole: " + out.reason());
        return 1;
    }
    return 0;
}

// The codec is closed before the file under it is discarded. The image may be null, for failures
// before it was created.
int tfiFail(PlatformAtomicFile& out, TiffImage* image) {
    tfiAbandonTiffFile(image);
    out.discard();
    return 1;
}

// The quantised colours and the palette entry each one takes: the first
// 256 colours met are the palette, a later one takes the nearest of them.
struct TfPalette {
    // Owned here and freed by the destructor, so every early return of the writer releases both.
    HashTable* table = nullptr;
    HashColor* colors = nullptr;
    std::vector<int> entry;  // by colour number
    ~TfPalette() {
        utFreeHashTable(table);
        std::free(colors);
    }
    // Returns the palette entry for a colour, or -1 if it could not be added. The result is
    // remembered by colour number, so the search over 256 entries runs once for each distinct
    // colour.
    int lookup(HashColor c) {
        int found = 0;
        // colors is passed by address and may be replaced by the call; read it afresh afterwards
        // instead of keeping a copy of the pointer.
        const int k = utFindOrAddColor(table, &colors, c, &found);
        if (k < 0) return -1;
        if (static_cast<std::size_t>(k) >= entry.size()) entry.resize(static_cast<std::size_t>(k) + 1, -1);
        if (entry[static_cast<std::size_t>(k)] >= 0) return entry[static_cast<std::size_t>(k)];
        int best = k;
        if (k >= 256) {
            long bestDistance = -1;
            for (int i = 0; i < 256; ++i) {
                const long dr = long(colors[i].red) - c.red, dg = long(colors[i].green) - c.green,
                           db = long(colors[i].blue) - c.blue;
                const long d = dr * dr + dg * dg + db * db;
                // Squared distance in RGB; on a tie the entry with the lower number stays.
                if (bestDistance < 0 || d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
        }
        entry[static_cast<std::size_t>(k)] = best;
        return best;
    }
};

// Rounds to the nearest of eleven levels, 25.5 apart and cut to whole numbers: 100 becomes 4 x
// 25.5 = 102, 12 becomes 0, 13 becomes 25, and 255 stays. That leaves at most 11 x 11 x 11 = 1,331
// colours to number.
std::uint8_t tfiQuantise(std::uint8_t v) {
    return static_cast<std::uint8_t>(static_cast<int>(static_cast<int>(v / 25.5 + 0.5) * 25.5));
}

// The stream of the ray tracer: one at a time.
struct TfStream {
    PlatformAtomicFile file;
    // Not freed by a destructor: whoever ends the stream has to commit or abandon it first.
    TiffImage* image = nullptr;
    std::vector<double> rowStore;  // RGB triples by column
    // The row being put, as bytes or as palette indexes.
    std::vector<std::uint8_t> rgb;
    std::vector<std::int32_t> indexes;
};
TfStream* tfStream = nullptr;

}  // namespace

// Prepares the image and its tags; rows follow through tfiPutIndexRow or tfiPutRgbRow. From 16
// bits up it is 24-bit RGB, from 4 to 15 an 8-bit palette image, below that 1 bit. The caller
// keeps the file and must finish or abandon the image. Returns nullptr after reporting a failure.
TiffImage* tfCreateTiffFile(std::FILE* file, const std::string& fileName, std::uint32_t width, long rows, int bits,
                            int compression) {
    auto* image = new (std::nothrow) TiffImage;
    if (!image) {
        tfiReportWrite(0, fileName, "not enough memory");
        return nullptr;
    }
    image->fileName = fileName;
    image->width = width;
    image->height = 0;
    // Anything but 5 (LZW) is written uncompressed.
    image->compression = static_cast<std::uint16_t>(compression == 5 ? 5 : 1);
    if (bits >= 16) {
        image->bitsPerPixel = 24;
        image->samplesPerPixel = 3;
        image->bitsPerSample = 8;
        image->photometric = 2;
    } else if (bits >= 4) {
        image->bitsPerPixel = 8;
        image->samplesPerPixel = 1;
        image->bitsPerSample = 8;
        image->photometric = 3;
    } else {
        image->bitsPerPixel = 1;
        image->samplesPerPixel = 1;
        image->bitsPerSample = 1;
        image->photometric = 1;
    }
    image->bytesPerRow = (std::uint64_t(image->bitsPerPixel) * width + 7) / 8;
    // At least one whole row a strip, however wide the rows.
    image->rowsPerStrip = static_cast<std::uint32_t>(std::max<std::uint64_t>(1, kTfStripBytes / std::max<std::uint64_t>(1, image->bytesPerRow)));
    // At 24 bits, 100 pixels take 300 bytes a row, so 40 rows and 12,000 bytes a strip. At 5,000
    // pixels a row has 15,000 bytes and makes up a strip alone.
    image->stripSize = image->bytesPerRow * image->rowsPerStrip;
    try {
        image->stripBuffer.assign(static_cast<std::size_t>(image->stripSize + 128), 0);
    } catch (const std::bad_alloc&) {
        tfiReportWrite(0, fileName, "not enough memory for a strip");
        delete image;
        return nullptr;
    }
    std::string reason;
    image->codec = tfiOpenWriteCodec(file, &reason);
    if (!image->codec) {
        tfiReportWrite(3, fileName, "its image cannot be started: " + reason);
        delete image;
        return nullptr;
    }
    TIFF* t = image->codec->tiff;
    TIFFSetField(t, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    // The rows written so far; the final count is set when the file is finished.
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(rows > 0 ? rows : 1));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, image->bitsPerSample);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, image->samplesPerPixel);
    TIFFSetField(t, TIFFTAG_COMPRESSION, image->compression);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, image->photometric);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, 72.0);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, 72.0);
    return image;
}

namespace {

// Whether the strip buffer has room for one more row: not after a strip
// failed to be written.
bool tfiRoomForRow(const TiffImage* image) {
    return !image->codec->writeFailed && image->stripFill + image->bytesPerRow <= image->stripSize;
}

}  // namespace

// Packs one row of indexes into the strip buffer. With 1 bit any nonzero index sets the pixel;
// with 8 bits the low byte is kept. Returns 1 for a 24-bit image or when no row can be taken.
int tfiPutIndexRow(TiffImage* image, const std::int32_t* indexes) {
    if (!tfiRoomForRow(image)) return 1;
    std::uint8_t* out = image->stripBuffer.data() + image->stripFill;
    if (image->bitsPerPixel == 1) {
        // The buffer still holds the strip written before, and bits are only added below, so the
        // row is cleared first. Pixel 10 sets 0x20 in byte 1.
        std::memset(out, 0, static_cast<std::size_t>(image->bytesPerRow));
        for (std::uint32_t x = 0; x < image->width; ++x)
            if (indexes[x]) out[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
    } else if (image->bitsPerPixel == 8) {
        for (std::uint32_t x = 0; x < image->width; ++x) out[x] = static_cast<std::uint8_t>(indexes[x]);
    } else {
        return 1;
    }
    return tfiRowDone(image);
}

int tfiPutRgbRow(TiffImage* image, const std::uint8_t* rgb) {
    if (image->bitsPerPixel != 24 || !tfiRoomForRow(image)) return 1;
    std::memcpy(image->stripBuffer.data() + image->stripFill, rgb, static_cast<std::size_t>(image->bytesPerRow));
    return tfiRowDone(image);
}

// Ends the image in every case: it is deleted whether 0 or 1 is returned, and the caller must not
// touch it again. The file underneath is left for the caller to commit or discard.
int tfiFinishTiffFile(TiffImage* image, const std::vector<std::uint16_t>* colorMap) {
    if (!image) return 1;
    TIFF* t = image->codec->tiff;
    // A strip already failed (and was reported): rows are missing.
    if (image->codec->writeFailed || tfiWriteStrip(image, true)) {
        tfiAbandonTiffFile(image);
        return 1;
    }
    // Replaces the length set at creation, which was just an estimate, by the rows really put.
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, image->height);
    if (image->photometric == 3) {
        // The map holds 256 entries: unused entries are black.
        std::vector<std::uint16_t> map(768, 0);
        if (colorMap)
            std::copy_n(colorMap->begin(), std::min<std::size_t>(colorMap->size(), 768), map.begin());
        // The three pointers are the red, green and blue thirds of one block, 256 values each.
        TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
    }
    TfCodec* codec = image->codec;
    image->codec = nullptr;
    const bool ok = TIFFWriteDirectory(codec->tiff) == 1;
    const std::string error = codec->error;
    // The close stands before the && so that it runs even when the directory failed. The error
    // text was copied above because the codec is gone by then.
    const bool written = tfiCloseCodec(codec) && ok;
    if (!written) tfiReportWrite(1, image->fileName, error.empty() ? "the directory was not written" : error);
    delete image;
    return written ? 0 : 1;
}

void tfiAbandonTiffFile(TiffImage* image) {
    if (!image) return;
    tfiCloseCodec(image->codec);
    delete image;
}

// Goes over the pixels twice: first to number all colours and so fix the palette, then to write
// their indexes. The caller's rgb buffer is quantised in place and does not keep its old values.
int tfWriteRgbAsPaletteTiff(int width, int height, std::uint8_t* rgb, const char* fileName) {
    if (width <= 0 || height <= 0 || !rgb) return 1;
    PlatformAtomicFile out;
    if (!tfiOpenTarget(out, fileName)) return 1;
    TiffImage* image = tfCreateTiffFile(out.file(), fileName, static_cast<std::uint32_t>(width), height, 8, 1);
    if (!image) return tfiFail(out, nullptr);
    TfPalette palette;
    palette.table = utHashTableInit(500);
    palette.colors = static_cast<HashColor*>(std::malloc(sizeof(HashColor) * (palette.table ? palette.table->capacity : 1)));
    if (!palette.table || !palette.colors) {
        tfiReportWrite(0, fileName, "not enough memory for the colour table");
        return tfiFail(out, image);
    }
    const std::size_t pixels = std::size_t(width) * height;
    for (std::size_t i = 0; i < 3 * pixels; ++i) rgb[i] = tfiQuantise(rgb[i]);
    // Colours are numbered in the order they first occur, row by row from
    // the top; the palette holds the first 256.
    for (std::size_t i = 0; i < pixels; ++i)
        if (palette.lookup({rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]}) < 0) return tfiFail(out, image);
    std::vector<std::uint16_t> map(768, 0);
    for (int i = 0; i < std::min(256, palette.table->count); ++i) {
        // The 8-bit colour goes into the high byte, where the reader takes it from: 102 is stored
        // as 26,112, and shifting down by 8 gives 102 again.
        map[i] = static_cast<std::uint16_t>(palette.colors[i].red << 8);
        map[256 + i] = static_cast<std::uint16_t>(palette.colors[i].green << 8);
        map[512 + i] = static_cast<std::uint16_t>(palette.colors[i].blue << 8);
    }
    std::vector<std::int32_t> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* p = rgb + std::size_t(y) * width * 3;
        // Each colour was met in the first pass, so its entry is already remembered and no new one
        // is added.
        for (int x = 0; x < width; ++x, p += 3) row[x] = palette.lookup({p[0], p[1], p[2]});
        if (tfiPutIndexRow(image, row.data())) return tfiFail(out, image);
    }
    return tfiCommit(out, image, &map);
}

// Indexes are one byte a pixel, top row first. A map shorter than 768 values is filled up with
// black when the file is finished.
int tfWriteIndexedTiff(int width, int height, const std::uint8_t* indexes, const char* fileName,
                       std::vector<std::uint16_t> colorMap) {
    if (width <= 0 || height <= 0 || !indexes) return 1;
    PlatformAtomicFile out;
    if (!tfiOpenTarget(out, fileName)) return 1;
    TiffImage* image = tfCreateTiffFile(out.file(), fileName, static_cast<std::uint32_t>(width), height, 8, 1);
    if (!image) return tfiFail(out, nullptr);
    std::vector<std::int32_t> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        std::copy_n(indexes + std::size_t(y) * width, width, row.begin());
        if (tfiPutIndexRow(image, row.data())) return tfiFail(out, image);
    }
    return tfiCommit(out, image, &colorMap);
}

int tfWriteCapturedPixels(const char* fileName, int colorCount, const std::vector<std::uint16_t>& colorMap,
                          int width, int height, const std::vector<std::uint8_t>& pixels) {
    const bool palette = colorCount == 256;
    // Negative sizes count as 0, so the product stays meaningful until they are refused below. A
    // window of 640 x 480 needs 307,200 bytes with a palette and 921,600 without.
    const std::size_t need = std::size_t(width > 0 ? width : 0) * (height > 0 ? height : 0) * (palette ? 1 : 3);
    if (width <= 0 || height <= 0 || pixels.size() < need || (palette && colorMap.size() < 768)) {
        tfiReportWrite(-1, fileName ? fileName : "", "the picture could not be taken from the window");
        return 1;
    }
    PlatformAtomicFile out;
    if (!tfiOpenTarget(out, fileName)) return 1;
    TiffImage* image =
        tfCreateTiffFile(out.file(), fileName, static_cast<std::uint32_t>(width), height, palette ? 8 : 24, 1);
    if (!image) return tfiFail(out, nullptr);
    std::vector<std::int32_t> indexes(palette ? static_cast<std::size_t>(width) : 0);
    std::vector<std::uint8_t> rgb(palette ? 0 : static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* p = pixels.data() + std::size_t(y) * width * (palette ? 1 : 3);
        int failed;
        if (palette) {
            std::copy_n(p, width, indexes.begin());
            failed = tfiPutIndexRow(image, indexes.data());
        } else {
            for (int x = 0; x < width; ++x) {
                // The captured pixels are in blue, green, red order and the file wants red first,
                // so the outer two bytes change places.
                rgb[3 * x] = p[3 * x + 2];
                rgb[3 * x + 1] = p[3 * x + 1];
                rgb[3 * x + 2] = p[3 * x];
            }
            failed = tfiPutRgbRow(image, rgb.data());
        }
        if (failed) return tfiFail(out, image);
    }
    return tfiCommit(out, image, palette ? &colorMap : nullptr);
}

// A stream still open is abandoned first, even if the new one then fails to start. The row count
// is unknown, hence the -1; the true height is set when the stream ends.
int tfBeginTiffStream(const char* fileName, int width, int bits, int compression) {
    if (tfStream) {
        tfiAbandonTiffFile(tfStream->image);
        delete tfStream;
        tfStream = nullptr;
    }
    if (width <= 0) return 1;
    auto stream = std::unique_ptr<TfStream>(new (std::nothrow) TfStream);
    if (!stream) {
        tfiReportWrite(0, fileName ? fileName : "", "not enough memory");
        return 1;
    }
    if (!tfiOpenTarget(stream->file, fileName)) return 1;
    stream->image = tfCreateTiffFile(stream->file.file(), fileName, static_cast<std::uint32_t>(width), -1, bits,
                                     compression);
    if (!stream->image) return 1;
    // Published only once file and image both exist, so the other stream functions can rely on
    // both.
    tfStream = stream.release();
    return 0;
}

// Puts one row taken from column x0 of colours, which must hold x0 plus the image width RGB
// triples. Returns 1 without an open stream.
int tfPutColorRow(int x0, const double* colours) {
    if (!tfStream || !colours || x0 < 0) return 1;
    TiffImage* image = tfStream->image;
    const std::uint32_t w = image->width;
    auto byte = [](double c) -> std::uint8_t {
        // Written as a negation so that a NaN also becomes 0. Values of 1 and more become 255,
        // those between are cut down: 0.5 gives 127.
        if (!(c > 0)) return 0;
        return c >= 1 ? 255 : static_cast<std::uint8_t>(c * 255);
    };
    const double* p = colours + 3 * std::size_t(x0);
    if (image->bitsPerPixel == 24) {
        std::vector<std::uint8_t>& rgb = tfStream->rgb;
        rgb.resize(static_cast<std::size_t>(w) * 3);
        for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = byte(p[i]);
        return tfiPutRgbRow(image, rgb.data());
    }
    // Narrower streams are grey: palette entry v is grey v, a 1-bit pixel
    // is set from half-way up.
    std::vector<std::int32_t>& grey = tfStream->indexes;
    grey.resize(w);
    for (std::uint32_t x = 0; x < w; ++x) {
        // The grey is the plain mean of the three channels, without weights.
        const int v = byte((p[3 * x] + p[3 * x + 1] + p[3 * x + 2]) / 3);
        grey[x] = image->bitsPerPixel == 1 ? v >= 128 : v;
    }
    return tfiPutIndexRow(image, grey.data());
}

// Takes rowCount rows of rowWidth triples packed one after another and puts each through
// tfPutColorRow, stopping at the first that fails; rows put before it stay in the image.
int tfPutColorRows(int x0, int rowCount, int rowWidth, const double* colours) {
    if (!tfStream || !colours || x0 < 0 || rowWidth < 0) return 1;
    // Room for the wider of image and row: x0 = 2, a width of 100 and rows of 80 need 3 x 102 =
    // 306 values. Columns beyond rowWidth keep what the store held, 0.0 if nothing was put there.
    const std::size_t need = 3 * (std::size_t(x0) + std::max<std::size_t>(tfStream->image->width, rowWidth));
    if (tfStream->rowStore.size() < need) tfStream->rowStore.resize(need, 0.0);
    int result = 0;
    for (int i = 0; i < rowCount; ++i) {
        std::copy_n(colours + 3 * std::size_t(i) * rowWidth, 3 * std::size_t(rowWidth),
                    tfStream->rowStore.begin() + 3 * std::ptrdiff_t(x0));
        result = tfPutColorRow(x0, tfStream->rowStore.data());
        if (result) break;
    }
    return result;
}

// Finishes the open stream and puts its file in place; without one there is nothing to do. A
// failure on the way is reported by tfiCommit.
int tfEndTiffStream() {
    if (!tfStream) return 0;
    std::unique_ptr<TfStream> stream(tfStream);
    // Cleared at once, so the stream no longer counts as open while it is being finished.
    tfStream = nullptr;
    // A picture stopped before its first row leaves no file.
    if (stream->image->height == 0) {
        tfiAbandonTiffFile(stream->image);
        stream->file.discard();
        return 0;
    }
    std::vector<std::uint16_t> greys(768);
    // Grey v in all three thirds of the map. The factor 257 spreads 0..255 over the full 16 bits:
    // 128 gives 32,896 and 255 gives 65,535. Images without a palette ignore the map.
    for (int i = 0; i < 768; ++i) greys[i] = static_cast<std::uint16_t>((i % 256) * 257);
    tfiCommit(stream->file, stream->image, &greys);
    return 0;
}
