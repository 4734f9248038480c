/*
 * Connects libtiff to an open FILE or to bytes in memory through client callbacks, with TfCodec
 * carrying the position, the size and the first error for both. Opening for reading maps the file
 * when it can and hides a palette image's photometric value; strips are then decoded one by one
 * until tfiCloseCodec ends the handle. Writing uses the same callbacks and tracks where the FILE
 * stands, so that it seeks only when libtiff has moved. A separate scan of LZW codes tells why a
 * strip failed to decode.
 */
#include "work/media/tiff/tiff_codec.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <mutex>

#include "work/media/tiff/tiff.h"

namespace {

// libtiff's own allocations for one file (a strip read whole, its tables)
// stay below this, whatever the file's counts say.
constexpr tmsize_t kTfMaxLibtiffAllocation = tmsize_t(512) << 20;

// Formats twice: the first pass only measures, on a copy because vsnprintf uses up the va_list it
// is given. The second needs one byte more for the terminating zero, which is then cut off.
std::string tfiFormat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// Keeps the first message, since later ones are often only its consequences. A non-empty error is
// what tfiDecodeStrip and tfiCloseCodec take as failure. Returning 1 tells libtiff the message is
// dealt with, so it does not go on to the global handler.
int tfiOnError(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* codec = static_cast<TfCodec*>(user);
    if (codec && codec->error.empty()) {
        codec->error = tfiFormat(format, args);
        codec->module = module ? module : "";
    }
    return 1;
}

// Warnings are the library's repairs of what it read; this reader has
// already judged the file.
int tfiOnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// These handlers belong to the whole process, not to one file, so they are set a single time even
// when several threads open images.
void tfiSilenceLibtiff() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

bool tfiPlaceFile(TfCodec* c) {
    if (c->filePosition == c->position) return true;
    if (fseeko(c->file, static_cast<off_t>(c->position), SEEK_SET) != 0) {
        // After a failed seek the stream may stand anywhere; all ones makes the next call seek
        // again.
        c->filePosition = ~std::uint64_t(0);
        return false;
    }
    c->filePosition = c->position;
    return true;
}

// Serves libtiff from memory or from the FILE, then lays the patch over what was read. At or past
// the end it returns 0, near the end a short count.
tmsize_t tfiRead(thandle_t handle, void* buffer, tmsize_t size) {
    auto* c = static_cast<TfCodec*>(handle);
    if (size <= 0) return 0;
    std::uint64_t got = 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    if (c->bytes) {
        if (c->position < c->size) {
            got = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), c->size - c->position);
            std::memcpy(out, c->bytes + c->position, got);
        }
    } else if (c->file) {
        // The reader shares the file with the header's reads: always placed.
        c->filePosition = ~std::uint64_t(0);
        if (fseeko(c->file, static_cast<off_t>(c->position), SEEK_SET) != 0) return -1;
        got = std::fread(out, 1, static_cast<std::size_t>(size), c->file);
    }
    if (c->patched) {
        // A read may cover only part of the patch. With patchAt 100 and 8 bytes read from position
        // 102, out[0] and out[1] become patch[2] and patch[3].
        for (int i = 0; i < 4; ++i) {
            const std::uint64_t at = c->patchAt + i;
            if (at >= c->position && at < c->position + got) out[at - c->position] = c->patch[i];
        }
    }
    // Moved on only now, because the patch loop compares with the position where the read began.
    c->position += got;
    return static_cast<tmsize_t>(got);
}

tmsize_t tfiWrite(thandle_t handle, void* buffer, tmsize_t size) {
    auto* c = static_cast<TfCodec*>(handle);
    if (!c->file || size < 0) return -1;
    if (!tfiPlaceFile(c)) {
        c->writeFailed = true;
        return -1;
    }
    const std::size_t put = std::fwrite(buffer, 1, static_cast<std::size_t>(size), c->file);
    c->position += put;
    // After a short write the stream's place is not relied on, so the next write seeks first.
    c->filePosition = put == static_cast<std::size_t>(size) ? c->position : ~std::uint64_t(0);
    // The size is the furthest byte written; seeks from the end and tfiSize answer from it without
    // asking the file system.
    if (c->position > c->size) c->size = c->position;
    if (put != static_cast<std::size_t>(size)) {
        c->writeFailed = true;
        return -1;
    }
    return size;
}

// Only moves the number; the stream is placed by the next read or write. toff_t is unsigned, so a
// backward offset works by wrapping round in the addition.
toff_t tfiSeek(thandle_t handle, toff_t offset, int whence) {
    auto* c = static_cast<TfCodec*>(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR) base = c->position;
    else if (whence == SEEK_END) base = c->size;
    c->position = base + offset;
    return c->position;
}

// The FILE is not owned by the codec, so TIFFClose must leave it open.
int tfiClose(thandle_t) { return 0; }

toff_t tfiSize(thandle_t handle) { return static_cast<TfCodec*>(handle)->size; }

// Returning 0 makes libtiff fall back to the read callback.
int tfiMap(thandle_t handle, void** base, toff_t* size) {
    auto* c = static_cast<TfCodec*>(handle);
    // A patched file must be read through tfiRead, which shows the patch.
    if (!c->bytes || c->patched) return 0;
    *base = const_cast<std::uint8_t*>(c->bytes);
    *size = c->size;
    return 1;
}

// Nothing to release here: tfiCloseCodec unmaps the file, and bytes handed in belong to the
// caller.
void tfiUnmap(thandle_t, void*, toff_t) {}

TIFF* tfiOpen(TfCodec* c, const char* mode) {
    tfiSilenceLibtiff();
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, tfiOnError, c);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tfiOnWarning, c);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kTfMaxLibtiffAllocation);
    TIFF* tiff = TIFFClientOpenExt("TIFF", mode, c, tfiRead, tfiWrite, tfiSeek, tfiClose, tfiSize, tfiMap, tfiUnmap,
                                   options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

// Fills a directory entry's four-byte value field, the value at its start and zeros after it.
// Value 1 of type 3 (two bytes) gives 01 00 00 00 little-endian and 00 01 00 00 big-endian.
void tfiPutValue(std::uint8_t out[4], std::uint32_t value, std::uint16_t type, int bigEndian) {
    std::memset(out, 0, 4);
    const int width = type == 4 ? 4 : type == 3 ? 2 : 1;
    for (int i = 0; i < width; ++i) {
        const int shift = 8 * (bigEndian ? width - 1 - i : i);
        out[i] = static_cast<std::uint8_t>(value >> shift);
    }
}

}  // namespace

// The file or bytes passed in must outlive the handle; on failure they stay as the caller's, and
// only the mapping made here is released.
TfCodec* tfiOpenReadCodec(std::FILE* file, const std::uint8_t* bytes, std::uint64_t size, const TiffImage& image,
                          std::string* error) {
    auto* c = new (std::nothrow) TfCodec;
    if (!c) {
        if (error) *error = "not enough memory";
        return nullptr;
    }
    c->file = file;
    c->bytes = bytes;
    c->size = size;
    // The codec needs only the strips, and the bytes of a strip do not
    // depend on how they are coloured; libtiff however refuses a palette
    // image whose colour map is shorter than its depth allows, which this
    // reader takes (indexes past the map are black). libtiff is shown such
    // images as grey.
    if (image.photometric == 3 && image.photometricValueAt) {
        c->patched = true;
        c->patchAt = image.photometricValueAt;
        tfiPutValue(c->patch, 1, image.photometricType, image.byteOrder);
    }
    if (file && !bytes && size > 0 && size < (std::uint64_t(1) << 40)) {
        // A private mapping may be written although the file is open only for reading. If mapping
        // fails, bytes stays null and tfiRead goes through the FILE.
        void* map = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | PROT_WRITE, MAP_PRIVATE, fileno(file), 0);
        if (map != MAP_FAILED) {
            c->mapped = map;
            c->mappedSize = size;
            c->bytes = static_cast<const std::uint8_t*>(map);
            if (c->patched && c->patchAt + 4 <= size) {
                std::memcpy(static_cast<std::uint8_t*>(map) + c->patchAt, c->patch, 4);
                // With the patch now in the mapped copy, tfiMap may offer the mapping to libtiff.
                // A patch that does not fit stays with tfiRead.
                c->patched = false;
            }
        }
    }
    // The c turns off libtiff's strip chopping, which would split a large uncompressed strip and
    // so change the strip numbers that tfiDecodeStrip is called with.
    c->tiff = tfiOpen(c, "rc");
    if (!c->tiff) {
        if (c->mapped) munmap(c->mapped, static_cast<std::size_t>(c->mappedSize));
        if (error) *error = c->error.empty() ? std::string("libtiff cannot read the first directory") : c->error;
        delete c;
        return nullptr;
    }
    return c;
}

TfCodec* tfiOpenWriteCodec(std::FILE* file, std::string* error) {
    auto* c = new (std::nothrow) TfCodec;
    if (!c) {
        if (error) *error = "not enough memory";
        return nullptr;
    }
    c->file = file;
    // The l forces little-endian output whatever the machine's own order.
    c->tiff = tfiOpen(c, "wl");
    if (!c->tiff) {
        if (error) *error = c->error.empty() ? std::string("libtiff cannot start the file") : c->error;
        delete c;
        return nullptr;
    }
    return c;
}

// TIFFClose comes first, as it may still write through the callbacks and use the mapping. The
// result is read after it, so that errors from that last writing count, and before the delete.
bool tfiCloseCodec(TfCodec* codec) {
    if (!codec) return true;
    if (codec->tiff) TIFFClose(codec->tiff);
    if (codec->mapped) munmap(codec->mapped, static_cast<std::size_t>(codec->mappedSize));
    const bool ok = codec->error.empty() && !codec->writeFailed;
    delete codec;
    return ok;
}

bool tfiDecodeStrip(TfCodec* codec, std::uint32_t strip, std::uint8_t* out, std::uint64_t n) {
    // An error left by an earlier strip would otherwise condemn this one.
    codec->error.clear();
    codec->module.clear();
    const tmsize_t got = TIFFReadEncodedStrip(codec->tiff, strip, out, static_cast<tmsize_t>(n));
    // A full count is not enough: a message reported on the way also fails the strip.
    if (got == static_cast<tmsize_t>(n) && codec->error.empty()) return true;
    if (codec->error.empty())
        codec->error = got < 0 ? "libtiff cannot decode it" : "it decodes to fewer bytes than its rows hold";
    return false;
}

// Follows only the widths and the number of codes, without decoding any bytes. True once the table
// would reach 4096 entries with no Clear (256) before it; an end code (257) or the end of the data
// gives false.
bool tfiLzwOutgrowsTable(const std::uint8_t* coded, std::uint64_t count) {
    // Codes most significant bit first, 9 bits wide after each Clear and one
    // bit wider whenever the next free code reaches 511, 1023 and 2047 (the
    // early change of TIFF's LZW). 4096 codes are all 12 bits can name.
    std::uint64_t bit = 0;
    int width = 9;
    int next = 258;
    bool first = true;
    const std::uint64_t bits = count * 8;
    while (bit + width <= bits) {
        int code = 0;
        for (int i = 0; i < width; ++i, ++bit)
            code = (code << 1) | ((coded[bit >> 3] >> (7 - (bit & 7))) & 1);
        if (code == 257) return false;
        if (code == 256) {
            width = 9;
            next = 258;
            first = true;
            continue;
        }
        // The first code after a Clear has no predecessor to join with, so it adds no table entry.
        if (first) {
            first = false;
            continue;
        }
        ++next;
        if (next >= 4096) return true;
        // From 258, the 253rd code after the first brings next to 511, and the code after that is
        // read with 10 bits.
        if (next == 511 || next == 1023 || next == 2047) ++width;
    }
    return false;
}
