// The frame stream: writing frames, indexing an existing stream, reading a
// frame back and showing it.
//
// Every field is written and read with its own width in little-endian order.
// A stream comes from outside (film-loop files are handed to the converter),
// so the reader checks each record before it trusts it: sizes must describe
// a bitmap the display can hold, rows must have one of the row layouts of
// the displays that write them, and run-length data must expand to exactly
// one frame. The index has no fixed size.
#include "toolkit/filmloop.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "platform/clipboard/global_memory.h"
#include "platform/system/files.h"
#include "platform/window/window.h"
#include "toolkit/draw_internal.h"
#include "toolkit/messages.h"
#include "toolkit/toolkit.h"

namespace {

// The one open stream, shared by the writing, indexing and showing code; null means that no film
// loop is open.
std::FILE* gStream = nullptr;
// Non-empty only while the open stream is a temporary file, which drCloseFrameStream then deletes.
std::string gTempName;
bool gTempKnown = false;
std::string gTempDir;
// Entry n is the byte offset of the tag that starts frame n. Writing appends to it, opening
// rebuilds it and closing empties it.
std::vector<std::int64_t> gIndex;
// Nonzero makes drShowFrame scale a frame to the client area instead of centring it;
// drDrawFramePart does not look at it.
int gStretch = 0;

// A 4-byte colour class and five 8-byte doubles: 4 + 5 * 8 = 44. The tag in front is not counted.
constexpr std::size_t kPaletteRecordSize = 44;
// Four 4-byte fields: width, height, bytes per row and data count.
constexpr std::size_t kHeaderSize = 16;
// The largest bitmap the display layer makes.
constexpr long long kMaxPixels = 1LL << 27;

// ---- Little-endian fields ---------------------------------------------------------------

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void putI32(std::vector<std::uint8_t>& out, std::int32_t v) { putU32(out, static_cast<std::uint32_t>(v)); }

void putF64(std::vector<std::uint8_t>& out, double v) {
    std::uint64_t bits;
    // The bit pattern goes into an integer first, so the shifts below put the low byte first
    // whatever the byte order of the machine.
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

// Starts with the highest byte and shifts each lower one in behind it: 2C 01 00 00 gives 0x012C,
// or 300. n may be at most 8, the width of the result.
std::uint64_t fromBytes(const std::uint8_t* b, int n) {
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | b[i];
    return v;
}

bool readU32(std::FILE* f, std::uint32_t& v) {
    std::uint8_t b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    v = static_cast<std::uint32_t>(fromBytes(b, 4));
    return true;
}

bool readHeader(std::FILE* f, DrFrameHeader& h) {
    std::uint8_t b[kHeaderSize];
    if (std::fread(b, 1, kHeaderSize, f) != kHeaderSize) return false;
    h.width = static_cast<std::int32_t>(fromBytes(b, 4));
    h.height = static_cast<std::int32_t>(fromBytes(b + 4, 4));
    h.bytesPerRow = static_cast<std::int32_t>(fromBytes(b + 8, 4));
    h.dataCount = static_cast<std::int32_t>(fromBytes(b + 12, 4));
    return true;
}

bool readPalette(std::FILE* f, DrFramePalette& p) {
    std::uint8_t b[kPaletteRecordSize];
    if (std::fread(b, 1, kPaletteRecordSize, f) != kPaletteRecordSize) return false;
    p.colorClass = static_cast<std::int32_t>(fromBytes(b, 4));
    // The doubles in file order. This must stay the order in which appendFrame writes them.
    double* fields[] = {&p.low, &p.range, &p.tint[0], &p.tint[1], &p.tint[2]};
    for (int i = 0; i < 5; ++i) {
        const std::uint64_t bits = fromBytes(b + 4 + 8 * i, 8);
        std::memcpy(fields[i], &bits, sizeof bits);
    }
    return true;
}

void putHeader(std::vector<std::uint8_t>& out, const DrFrameHeader& h) {
    putI32(out, h.width);
    putI32(out, h.height);
    putI32(out, h.bytesPerRow);
    putI32(out, h.dataCount);
}

// Rows are padded to 16 bits: 3 pixels of 24 bits are 72 bits, (72 + 15) / 16 = 5 words, so 10
// bytes. The wide parameter keeps width * bpp from overflowing.
int rowBytes(long long width, int bpp) { return static_cast<int>(((width * bpp + 15) / 16) * 2); }

bool isTag(std::uint32_t tag) { return tag == DR_FRAME_PALETTE || tag == DR_FRAME_RUNS || tag == DR_FRAME_BLOCK; }

// The bits per pixel a palette record suggests for very narrow frames.
int preferredDepth(const DrFrame& f) {
    if (f.tag != DR_FRAME_PALETTE) return 0;
    // The hint matters only where two depths give the same row size. One pixel takes 2 bytes at
    // both 8 and 16 bits, and the colour class then decides; 0 means no preference.
    return f.palette.colorClass <= 2 ? 8 : f.palette.colorClass <= 10 ? 16 : 0;
}

// A record header that describes a frame this layer can hold.
bool validHeader(const DrFrame& f) {
    const DrFrameHeader& h = f.header;
    // These limits come first, so the products below are formed from small positive numbers.
    if (h.width <= 0 || h.height <= 0 || h.width > 65535 || h.height > 65535) return false;
    if (static_cast<long long>(h.width) * h.height > kMaxPixels || h.dataCount < 0) return false;
    // A row size that fits none of the known depths is refused. It also limits a row to 4 bytes
    // per pixel, so the frame size stays within 2^29 bytes.
    if (!driFrameBitsPerPixel(h.width, h.bytesPerRow, preferredDepth(f))) return false;
    const long long size = static_cast<long long>(h.bytesPerRow) * h.height;
    // Run data comes in pairs, so only an even count makes sense here. Whether the runs fit the
    // frame is found out later by expandRuns.
    if (f.tag == DR_FRAME_RUNS) return h.dataCount % 2 == 0;
    return h.dataCount == size;
}

void damaged(int frame) {
    // Frames are numbered from 0 in the code and from 1 in messages.
    gnMessage(mkStop, gnFormatText("Frame %d of the film loop file is damaged.", frame + 1).c_str());
}

// Reads a record's tag, palette record and header at the stream position.
bool readRecordHead(DrFrame& f) {
    // The order is tag, palette record if the tag calls for one, then header. On success the
    // stream stands at the first data byte, where driReadFrame goes on reading.
    if (!readU32(gStream, f.tag) || !isTag(f.tag)) return false;
    if (f.tag == DR_FRAME_PALETTE && !readPalette(gStream, f.palette)) return false;
    return readHeader(gStream, f.header);
}

// Expands run pairs from the stream into the frame's bits; false for a run of
// length 0 or runs that would pass the end of the frame.
bool expandRuns(DrFrame& f) {
    // The chunk size is even and validHeader lets only even counts through, so a full read never
    // splits a pair between two chunks.
    std::vector<std::uint8_t> chunk(std::size_t(1) << 16);
    std::size_t out = 0;
    std::int64_t left = f.header.dataCount;
    while (left > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(chunk.size())));
        const std::size_t got = std::fread(chunk.data(), 1, want, gStream);
        // After a short read an odd last byte has no run length, and the bound i + 1 < got leaves
        // it out.
        for (std::size_t i = 0; i + 1 < got; i += 2) {
            const std::size_t run = chunk[i + 1];
            // `out` never passes the frame size, so the subtraction cannot wrap. The test must
            // stand before the memset, which would otherwise write past the end of the bits.
            if (run == 0 || run > f.bits.size() - out) return false;
            std::memset(f.bits.data() + out, chunk[i], run);
            out += run;
        }
        // A cut-off file leaves the rest of the frame as it is.
        if (got < want) break;
        left -= static_cast<std::int64_t>(got);
    }
    return true;
}

// The pairs of (byte, run length 1 to 255) of a frame's bytes.
void appendRuns(std::vector<std::uint8_t>& out, const std::uint8_t* bytes, std::size_t size) {
    // The bytes 7 7 7 9 become 7,3 9,1. A run stops at 255 because its length is one byte, so 300
    // equal bytes become runs of 255 and 45. Bytes without repeats double in size.
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t v = bytes[i];
        std::size_t run = 1;
        while (i + run < size && run < 255 && bytes[i + run] == v) ++run;
        out.push_back(v);
        out.push_back(static_cast<std::uint8_t>(run));
        i += run;
    }
}

// Appends the bitmap as one frame record; the new frame count, or -1.
int appendFrame(HBITMAP bitmap, const char* caller) {
    BITMAP bm;
    if (!GetObjectA(bitmap, sizeof bm, &bm)) return -1;
    DrFrameHeader h;
    h.width = bm.bmWidth;
    h.height = bm.bmHeight;
    h.bytesPerRow = bm.bmWidthBytes;
    // The row size comes from the bitmap itself and includes its padding; readers work out the
    // depth from it again.
    const std::size_t size = static_cast<std::size_t>(h.bytesPerRow) * static_cast<std::size_t>(h.height);
    std::vector<std::uint8_t> record;
    std::vector<std::uint8_t> bits;
    try {
        bits.resize(size + 10);
        // 64 bytes cover the longest record head: 4 for the tag, 44 for the palette record and 16
        // for the header.
        record.reserve(size + 64);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(caller);
        return -1;
    }
    GetBitmapBits(bitmap, static_cast<LONG>(size), bits.data());
    // The format is looked up for each frame, so one stream can hold records of different kinds.
    // The reader therefore goes by the tag of each record.
    const std::uint32_t tag = tkFilmFrameFormat;
    putU32(record, tag);
    if (tag == DR_FRAME_RUNS) {
        std::vector<std::uint8_t> runs;
        appendRuns(runs, bits.data(), size);
        // The count is known only after packing and has to be set before putHeader writes it.
        h.dataCount = static_cast<std::int32_t>(runs.size());
        putHeader(record, h);
        record.insert(record.end(), runs.begin(), runs.end());
    } else {
        // The palette values go between tag and header, where readRecordHead looks for them.
        if (tag == DR_FRAME_PALETTE) {
            putI32(record, drColorMode);
            putF64(record, drRender.low);
            putF64(record, drRender.range);
            for (double t : drRender.tint) putF64(record, t);
        }
        h.dataCount = static_cast<std::int32_t>(size);
        putHeader(record, h);
        record.insert(record.end(), bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(size));
    }
    // Reading a frame leaves the position in the middle of the file, so each write first goes to
    // the end. C also requires a seek between reading and writing on the same stream.
    if (fseeko(gStream, 0, SEEK_END) != 0) return -1;
    const off_t start = ftello(gStream);
    if (start < 0) return -1;
    // The flush brings out disk errors now, while the start of the record is still at hand for
    // cutting it off. A stream opened for reading only fails here too.
    if (std::fwrite(record.data(), 1, record.size(), gStream) != record.size() || std::fflush(gStream) != 0) {
        // A frame only partly written would hide every later one: cut it off.
        std::clearerr(gStream);
        if (ftruncate(fileno(gStream), start) != 0) std::clearerr(gStream);
        gnMessage(mkStop, "The frame could not be written to the film loop file.");
        return -1;
    }
    // Indexed only once the whole record is written, so a failed write leaves the frame count as
    // it was.
    gIndex.push_back(start);
    return static_cast<int>(gIndex.size());
}

// A compatible bitmap of the frame's size holding its picture, or null.
HBITMAP frameBitmap(HDC dc, const DrFrame& f, int n) {
    // The caller owns the returned bitmap and has to delete it.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, f.header.width, f.header.height);
    if (!bitmap) return nullptr;
    BITMAP bm;
    GetObjectA(bitmap, sizeof bm, &bm);
    // With the same row size and depth the stored bytes already have the display's layout and are
    // copied without conversion.
    if (bm.bmWidthBytes == f.header.bytesPerRow && bm.bmBitsPixel == f.bitsPerPixel) {
        SetBitmapBits(bitmap, static_cast<DWORD>(f.bits.size()), f.bits.data());
        return bitmap;
    }
    if (f.bitsPerPixel >= 16) {
        // True-colour rows of another display: handed over as a DIB of their
        // own depth, whose rows are padded to 32 bits.
        const std::size_t stride = ((static_cast<std::size_t>(f.header.width) * f.bitsPerPixel + 31) / 32) * 4;
        std::vector<std::uint8_t> dib(stride * static_cast<std::size_t>(f.header.height));
        // Copied row by row because the paddings differ: 3 pixels of 24 bits take 10 bytes in the
        // frame and 12 in the DIB. The two extra bytes stay zero.
        for (int y = 0; y < f.header.height; ++y)
            std::memcpy(dib.data() + stride * y, f.bits.data() + static_cast<std::size_t>(f.header.bytesPerRow) * y,
                        std::min<std::size_t>(stride, static_cast<std::size_t>(f.header.bytesPerRow)));
        BITMAPINFO info{};
        info.bmiHeader.biWidth = f.header.width;
        // A negative height marks a top-down DIB, which matches the stored rows: the first one is
        // the top one.
        info.bmiHeader.biHeight = -f.header.height;
        info.bmiHeader.biBitCount = static_cast<WORD>(f.bitsPerPixel);
        SetDIBits(dc, bitmap, 0, static_cast<UINT>(f.header.height), dib.data(), &info, DIB_RGB_COLORS);
        return bitmap;
    }
    // Only 8-bit frames whose layout differs from the display's get here. The caller gets null, so
    // the bitmap must be freed now.
    DeleteObject(bitmap);
    gnMessage(mkStop, gnFormatText("Frame %d of the film loop file was recorded on a display of 256 colours and cannot "
                                   "be shown on this display.",
                                   n + 1)
                          .c_str());
    return nullptr;
}

// Reloads the render palette from a frame's palette record when it differs.
void applyPalette(const DrFramePalette& p) {
    bool reload = p.colorClass != drRender.type || p.low != drRender.low || p.range != drRender.range;
    for (int c = 0; c < 3 && !reload; ++c) {
        // The first tint value counts only for colour class 1; for other classes a difference in
        // it does not cause a reload.
        if (c == 0 && p.colorClass != 1) continue;
        reload = std::fabs(p.tint[c] - drRender.tint[c]) > 0.0001;
    }
    if (!reload) return;
    double tint[3] = {p.tint[0], p.tint[1], p.tint[2]};
    // The record holds the lower end and the range, while drSetRenderPalette takes both ends: low
    // 2 and range 3 are passed as 2 and 5.
    drSetRenderPalette(p.colorClass, tint, p.low, p.low + p.range);
}

// What showing and drawing a frame share: the window's handle, its client
// rectangle and device context, a memory context holding the frame's bitmap.
struct Shown {
    HWND handle = nullptr;
    RECT client{};
    HDC windowDC = nullptr;
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    // What the memory context held before the bitmap was selected; null as long as there is
    // nothing to put back.
    HGDIOBJ previous = nullptr;
    DrFrame frame;

    // Works after a partly finished prepare as well, since each handle is tested. The bitmap is
    // deselected first because GDI does not delete a bitmap that is still selected into a device
    // context.
    ~Shown() {
        if (memory && previous) SelectObject(memory, previous);
        if (bitmap) DeleteObject(bitmap);
        if (memory) DeleteDC(memory);
        if (windowDC) ReleaseDC(handle, windowDC);
    }
};

// Steps shared by showing and drawing: 1 ready, otherwise the result to
// return (`missing` for an unusable frame number or window).
int prepare(int n, int window, int control, int missing, Shown& s) {
    if (!gStream || n < 0 || n >= static_cast<int>(gIndex.size())) return missing;
    DrSlots slots;
    // A window without a handle gives 1, whatever `missing` is.
    if (!driFindSlots(window, control, DrLookup::Create, slots) || !slots.handle) return 1;
    s.handle = slots.handle;
    GetClientRect(s.handle, &s.client);
    s.windowDC = GetDC(s.handle);
    s.memory = s.windowDC ? CreateCompatibleDC(s.windowDC) : nullptr;
    if (!s.memory) return -1;
    driRealizePalette(s.memory);
    if (!driReadFrame(n, s.frame)) return -1;
    // Applied before the bitmap is made and before the palette is realized again below, so both
    // steps work with the frame's own colours.
    if (s.frame.tag == DR_FRAME_PALETTE) applyPalette(s.frame.palette);
    s.bitmap = frameBitmap(s.windowDC, s.frame, n);
    if (!s.bitmap) return 1;
    s.previous = SelectObject(s.memory, s.bitmap);
    driRealizePalette(s.memory);
    // 0 lets both callers go on. They return any other result unchanged, and the destructor of
    // Shown frees what was acquired so far.
    return 0;
}

}  // namespace

// ---- Stream ------------------------------------------------------------------------------

int driFrameBitsPerPixel(int width, int bytesPerRow, int prefer) {
    // Finds the depth whose padded row has the given size: 100 pixels in 300 bytes fail at 8 and
    // 16 bits and match at 24. `prefer` is tried first and settles narrow frames that match twice;
    // 0 means no match.
    if (width <= 0 || bytesPerRow <= 0) return 0;
    if (prefer && rowBytes(width, prefer) == bytesPerRow) return prefer;
    for (int bpp : {8, 16, 24, 32})
        if (rowBytes(width, bpp) == bytesPerRow) return bpp;
    return 0;
}

int drCreateFrameStream(const char* fileName) {
    if (!gTempKnown) {
        gTempDir = platformTempDirectory();
        gTempKnown = true;
    }
    // The old stream is closed before the new one is opened, so it is gone even when creating the
    // new one fails.
    drCloseFrameStream();
    if (fileName) {
        // This mode empties an existing file and allows reading, so frames can be shown from the
        // stream they are being written to.
        gStream = std::fopen(fileName, "w+b");
        if (!gStream) return 1;
    } else {
        std::string path;
        int fd = -1;
        if (!platformCreateTempFile(gTempDir, "tmp", path, &fd)) return 1;
        gStream = fdopen(fd, "w+b");
        if (!gStream) {
            // Until fdopen succeeds the descriptor does not belong to a stream, so it has to be
            // closed by hand and the empty file removed.
            close(fd);
            std::remove(path.c_str());
            return 1;
        }
        gTempName = path;
    }
    gIndex.clear();
    return 0;
}

int drOpenFrameStream(const char* fileName) {
    drCloseFrameStream();
    if (!fileName) return -1;
    // Tried with write access first, so frames can be appended to an existing film loop.
    gStream = std::fopen(fileName, "rb+");
    // A film loop on read-only media is still worth showing.
    if (!gStream) gStream = std::fopen(fileName, "rb");
    if (!gStream) return -1;
    gIndex.clear();
    off_t position = 0;
    for (;;) {
        DrFrame f;
        // The end of the file or an unknown tag ends the index without a message; the frames found
        // so far remain usable.
        if (!readU32(gStream, f.tag) || !isTag(f.tag)) break;
        // A record cut short by the end of the file still counts as a frame.
        gIndex.push_back(position);
        // Leaving the loop here or at the header keeps the entry just added. Such a frame is
        // counted, but driReadFrame reports it as damaged when it is asked for.
        if (f.tag == DR_FRAME_PALETTE && !readPalette(gStream, f.palette)) break;
        if (!readHeader(gStream, f.header)) break;
        if (!validHeader(f)) {
            gIndex.pop_back();
            gnMessage(mkStop, gnFormatText("The film loop file %s is damaged after frame %d.", fileName,
                                           static_cast<int>(gIndex.size()))
                                  .c_str());
            break;
        }
        // The data is skipped, not read: a frame at offset 0 without palette record and with 1000
        // data bytes puts the next one at 4 + 16 + 1000 = 1020. A seek past the end of the file
        // succeeds, and the next tag read then ends the loop.
        const off_t next = ftello(gStream) + f.header.dataCount;
        if (fseeko(gStream, next, SEEK_SET) != 0) break;
        position = next;
    }
    std::clearerr(gStream);
    return static_cast<int>(gIndex.size());
}

// The stream is closed before its temporary file is removed, since some systems refuse to delete
// an open file. With nothing open the call does no harm and returns 0.
int drCloseFrameStream() {
    if (gStream) {
        std::fclose(gStream);
        gStream = nullptr;
    }
    if (!gTempName.empty()) {
        std::remove(gTempName.c_str());
        gTempName.clear();
    }
    gIndex.clear();
    return 0;
}

// -1 means no stream, 0 an open stream without frames.
int drGetFrameCount() { return gStream ? static_cast<int>(gIndex.size()) : -1; }

// The stream still belongs to this code. A caller that closed it would leave gStream pointing at a
// closed file.
std::FILE* drGetFrameStream() { return gStream; }

int drSetFrameStretch(int flag) {
    gStretch = flag;
    return 0;
}

void drReadFramePalette() {
    DrFramePalette p;
    // Reads from the current position and expects no tag, so the caller must have placed the
    // stream just behind one. A short read changes nothing.
    if (gStream && readPalette(gStream, p)) applyPalette(p);
}

bool driReadFrame(int n, DrFrame& f) {
    f = DrFrame{};
    if (!gStream || n < 0 || n >= static_cast<int>(gIndex.size())) return false;
    std::clearerr(gStream);
    // The header is checked again here because opening also indexes records whose header could not
    // be read to its end, and the file may have changed since.
    if (fseeko(gStream, gIndex[static_cast<std::size_t>(n)], SEEK_SET) != 0 || !readRecordHead(f) || !validHeader(f)) {
        damaged(n);
        return false;
    }
    f.bitsPerPixel = driFrameBitsPerPixel(f.header.width, f.header.bytesPerRow, preferredDepth(f));
    try {
        // Filled with zeros, so whatever a cut-off file does not supply has a defined value.
        f.bits.assign(static_cast<std::size_t>(f.header.bytesPerRow) * static_cast<std::size_t>(f.header.height), 0);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("drShowFrame");
        return false;
    }
    if (f.tag == DR_FRAME_RUNS) {
        if (!expandRuns(f)) {
            damaged(n);
            return false;
        }
    } else {
        // A frame cut short by the end of the file shows what there is.
        (void)std::fread(f.bits.data(), 1, f.bits.size(), gStream);
    }
    // A short read leaves the end-of-file mark set, which must not carry over to the next use of
    // the stream.
    std::clearerr(gStream);
    return true;
}

// ---- Writing ------------------------------------------------------------------------------

int drWriteImageFrame(int width, int height, const std::uint8_t* rgb) {
    if (!gStream || !rgb || width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPixels) return -1;
    HDC reference = driReferenceDC();
    HDC memory = CreateCompatibleDC(reference);
    // Made to match the reference context, not the memory context: a new memory context holds a
    // monochrome bitmap, and a bitmap compatible with it would be monochrome too.
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(reference, width, height) : nullptr;
    driReleaseReferenceDC(reference);
    int result = -1;
    if (bitmap) {
        driRealizePalette(memory);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = rgb + static_cast<std::size_t>(y) * width * 3;
            driWriteLine(memory, bitmap, y, width, [row](int i) {
                const std::uint8_t* p = row + 3 * static_cast<std::size_t>(i);
                // Packs red, green and blue bytes as 0xRRGGBB: 255, 128, 0 becomes 0xFF8000.
                return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
            });
        }
        // The bitmap leaves the memory context before appendFrame fetches its bits and before it
        // is deleted.
        SelectObject(memory, previous);
        const int count = appendFrame(bitmap, "drWriteImageFrame");
        // Returns the number of the new frame, counted from 0: with 5 frames in the stream it is
        // 4. drWriteCanvasFrame returns the count itself.
        result = count < 0 ? -1 : count - 1;
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    return result;
}

int drWriteCanvasFrame(int window, int control) {
    DrSlots s;
    if (!driFindSlots(window, control, DrLookup::Create, s) || !s.handle || !*s.own) return 1;
    if (!gStream || !drCurrentBacking || !drCurrentBacking->dc) return -1;
    const Canvas* own = *s.own;
    const int w = own->width, h = own->height;
    if (w <= 0 || h <= 0) return -1;
    HDC windowDC = GetDC(s.handle);
    if (!windowDC) return -1;
    HDC memory = CreateCompatibleDC(windowDC);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(windowDC, w, h) : nullptr;
    int result = -1;
    if (bitmap) {
        driRealizePalette(memory);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        // Copied from the backing bitmap at the canvas's origin, not from the screen, so parts of
        // the window that are covered do not matter.
        BitBlt(memory, 0, 0, w, h, drCurrentBacking->dc, own->originX, own->originY, SRCCOPY);
        SelectObject(memory, previous);
        result = appendFrame(bitmap, "drWriteCanvasFrame");
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(s.handle, windowDC);
    return result;
}

// ---- Showing --------------------------------------------------------------------------------

int drShowFrame(int n, int window, int control) {
    Shown s;
    const int ready = prepare(n, window, control, -1, s);
    if (ready != 0) return ready;
    const int fw = s.frame.header.width, fh = s.frame.header.height;
    const int cw = s.client.right, ch = s.client.bottom;
    // Centres the frame: a width of 300 in a client area of 400 starts at 200 - 150 = 50. A wider
    // frame gets a negative start and loses both edges.
    const int cx = cw / 2 - fw / 2, cy = ch / 2 - fh / 2;
    Canvas* backing = drCurrentBacking && drCurrentBacking->dc ? drCurrentBacking : nullptr;
    if (gStretch) {
        if (backing) StretchBlt(backing->dc, 0, 0, cw, ch, s.memory, 0, 0, fw, fh, SRCCOPY);
        StretchBlt(s.windowDC, 0, 0, cw, ch, s.memory, 0, 0, fw, fh, SRCCOPY);
    } else {
        if (backing) BitBlt(backing->dc, cx, cy, fw, fh, s.memory, 0, 0, SRCCOPY);
        BitBlt(s.windowDC, cx, cy, fw, fh, s.memory, 0, 0, SRCCOPY);
    }
    const int mode = driMirrorMode();
    // Modes 2 and 3 invalidate the backing; modes 1, 3 and 5 draw into the mirror below. Mode 3
    // does both.
    if (mode == 2 || mode == 3) driInvalidateBacking();
    Canvas* mirror = drCurrentMirror && drCurrentMirror->dc ? drCurrentMirror : nullptr;
    if (mirror && (mode == 1 || mode == 3 || mode == 5)) {
        HDC mirrorMemory = CreateCompatibleDC(mirror->dc);
        // The bitmap is built again for the mirror's own context, whose pixel format may differ
        // from the window's.
        HBITMAP mirrorBitmap = mirrorMemory ? frameBitmap(mirror->dc, s.frame, n) : nullptr;
        if (mirrorBitmap) {
            driRealizePalette(mirrorMemory);
            HGDIOBJ previous = SelectObject(mirrorMemory, mirrorBitmap);
            if (gStretch)
                StretchBlt(mirror->dc, 0, 0, cw, ch, mirrorMemory, 0, 0, fw, fh, SRCCOPY);
            else
                BitBlt(mirror->dc, driMirrorX(cx), driMirrorY(cy), fw, fh, mirrorMemory, 0, 0, SRCCOPY);
            SelectObject(mirrorMemory, previous);
            DeleteObject(mirrorBitmap);
        }
        if (mirrorMemory) DeleteDC(mirrorMemory);
    }
    return 1;
}

int drDrawFramePart(int n, int window, int control, int sx, int sy, int sw, int sh, int x, int y, int w, int h) {
    Shown s;
    const int ready = prepare(n, window, control, 1, s);
    if (ready != 0) return ready;
    // Either canvas may be null and is then skipped. The source rectangle is in frame pixels, and
    // StretchBlt scales it to w by h.
    for (Canvas* c : {driOwn(), drCurrentBacking && drCurrentBacking->dc ? drCurrentBacking : nullptr})
        if (c) StretchBlt(c->dc, x, y, w, h, s.memory, sx, sy, sw, sh, SRCCOPY);
    const int mode = driMirrorMode();
    if (mode == 2 || mode == 3) driInvalidateBacking();
    Canvas* mirror = drCurrentMirror && drCurrentMirror->dc ? drCurrentMirror : nullptr;
    if (!mirror || !(mode == 1 || mode == 3 || mode == 5)) return 1;
    int bits = 8;
    if (!drIsPaletteDisplay()) {
        const int resolution = GetDeviceCaps(s.memory, COLORRES);
        // A colour resolution that is not a DIB depth, such as 18, is replaced by 16 or 24
        // according to drColorMode.
        bits = resolution == 8 || resolution == 16 || resolution == 24 || resolution == 32 ? resolution
               : drColorMode < 11                                                         ? 16
                                                                                          : 24;
    }
    // The bitmap is taken out of the memory context before it is converted. Clearing `previous`
    // keeps the destructor from selecting it a second time.
    SelectObject(s.memory, s.previous);
    s.previous = nullptr;
    HGLOBAL dib = drBitmapToDib(s.bitmap, bits, s.memory, 0);
    // 0 means that the canvases have been drawn but the mirror has not.
    if (!dib) return 0;
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(dib));
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    // The colour table lies between header and pixels: with 8 bits it has 256 entries of 4 bytes,
    // so the pixels start at 40 + 1024 = 1064; above 8 bits they start at 40.
    const std::size_t colors = header.biBitCount <= 8 ? std::size_t(1) << header.biBitCount : 0;
    // A bottom-up DIB counts source rows from its bottom edge.
    StretchDIBits(mirror->dc, driMirrorX(x), driMirrorY(y), driTrunc(w * drMirrorXScale), driTrunc(h * drMirrorYScale),
                  sx, s.frame.header.height - sy - sh, sw, sh, bytes + 40 + 4 * colors,
                  reinterpret_cast<const BITMAPINFO*>(bytes), DIB_RGB_COLORS, SRCCOPY);
    GlobalUnlock(dib);
    GlobalFree(dib);
    return 1;
}
