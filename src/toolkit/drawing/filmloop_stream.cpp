// The frame stream as a file: the records of the frames, the index of an
// existing stream, and a frame read back.
//
// Every field is written and read with its own width in little-endian order.
// A stream comes from outside (film-loop files are handed to the converter),
// so the reader checks each record before it trusts it: sizes must describe
// a bitmap the display can hold, rows must have one of the row layouts of
// the displays that write them, and run-length data must expand to exactly
// one frame. The index has no fixed size. This file needs nothing of the
// display, so the reader can be fuzzed on its own.
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "platform/system/files.h"
#include "toolkit/drawing/filmloop.h"
#include "foundation/messages.h"

namespace {

std::FILE* gStream = nullptr;
// The file a named stream was opened from, for the messages about it.
std::string gName;
std::string gTempName;
bool gTempKnown = false;
std::string gTempDir;
std::vector<std::int64_t> gIndex;

constexpr std::size_t kPaletteRecordSize = 44;
constexpr std::size_t kHeaderSize = 16;

// ---- Little-endian fields ---------------------------------------------------------------

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void putI32(std::vector<std::uint8_t>& out, std::int32_t v) { putU32(out, static_cast<std::uint32_t>(v)); }

void putF64(std::vector<std::uint8_t>& out, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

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

int rowBytes(long long width, int bpp) { return static_cast<int>(((width * bpp + 15) / 16) * 2); }

bool isTag(std::uint32_t tag) { return tag == DR_FRAME_PALETTE || tag == DR_FRAME_RUNS || tag == DR_FRAME_BLOCK; }

// The bits per pixel a palette record suggests for very narrow frames.
int preferredDepth(const DrFrame& f) {
    if (f.tag != DR_FRAME_PALETTE) return 0;
    return f.palette.colorClass <= 2 ? 8 : f.palette.colorClass <= 10 ? 16 : 0;
}

// A record header that describes a frame this layer can hold.
bool validHeader(const DrFrame& f) {
    const DrFrameHeader& h = f.header;
    if (h.width <= 0 || h.height <= 0 || h.width > 65535 || h.height > 65535) return false;
    if (static_cast<long long>(h.width) * h.height > DR_FRAME_MAX_PIXELS || h.dataCount < 0) return false;
    if (!driFrameBitsPerPixel(h.width, h.bytesPerRow, preferredDepth(f))) return false;
    const long long size = static_cast<long long>(h.bytesPerRow) * h.height;
    if (f.tag == DR_FRAME_RUNS) return h.dataCount % 2 == 0;
    return h.dataCount == size;
}

void damaged(int frame, const std::string& what) { drTellFrameDamaged(frame, what.c_str()); }

std::string pictureSize(const DrFrameHeader& h) { return std::to_string(h.width) + " x " + std::to_string(h.height); }

// Reads a record's tag, palette record and header at the stream position.
bool readRecordHead(DrFrame& f) {
    if (!readU32(gStream, f.tag) || !isTag(f.tag)) return false;
    if (f.tag == DR_FRAME_PALETTE && !readPalette(gStream, f.palette)) return false;
    return readHeader(gStream, f.header);
}

// Expands run pairs from the stream into the frame's bits; false, with what
// is wrong, for a run of length 0 or runs that would pass the end of the
// frame.
bool expandRuns(DrFrame& f, std::string& what) {
    std::vector<std::uint8_t> chunk(std::size_t(1) << 16);
    std::size_t out = 0;
    std::int64_t left = f.header.dataCount;
    while (left > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(chunk.size())));
        const std::size_t got = std::fread(chunk.data(), 1, want, gStream);
        for (std::size_t i = 0; i + 1 < got; i += 2) {
            const std::size_t run = chunk[i + 1];
            if (run == 0) {
                what = "a run of its pixels has the length 0";
                return false;
            }
            if (run > f.bits.size() - out) {
                what = "its runs of pixels run past the end of its " + pictureSize(f.header) + " picture";
                return false;
            }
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


}  // namespace

int driFrameBitsPerPixel(int width, int bytesPerRow, int prefer) {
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
    drCloseFrameStream();
    if (fileName) {
        // A frame stream is a working file that grows a frame at a time
        // while the film is made and is read back while it plays, so it is
        // written where it is: a frame that cannot be written whole is cut
        // off again, and the frames before it stay (driAppendFrameRecord).
        gStream = std::fopen(fileName, "w+b");
        if (!gStream) return 1;
        gName = fileName;
    } else {
        std::string path;
        int fd = -1;
        if (!platformCreateTempFile(gTempDir, "tmp", path, &fd)) {
            // The folder found at the start may be gone since (a temporary
            // folder removed under a running program): ask the system again.
            gTempDir = platformTempDirectory();
            if (!platformCreateTempFile(gTempDir, "tmp", path, &fd)) return 1;
        }
        gStream = fdopen(fd, "w+b");
        if (!gStream) {
            close(fd);
            std::remove(path.c_str());
            return 1;
        }
        gTempName = path;
    }
    gIndex.clear();
    return 0;
}

void driShutdownFrameStream() {
    drCloseFrameStream();
    // The next start asks the system for its temporary folder again.
    gTempKnown = false;
    gTempDir.clear();
}

int drOpenFrameStream(const char* fileName) {
    drCloseFrameStream();
    if (!fileName) return -1;
    gStream = std::fopen(fileName, "rb+");
    // A film loop on read-only media is still worth showing.
    if (!gStream) gStream = std::fopen(fileName, "rb");
    if (!gStream) return -1;
    gName = fileName;
    gIndex.clear();
    off_t position = 0;
    for (;;) {
        DrFrame f;
        if (!readU32(gStream, f.tag) || !isTag(f.tag)) break;
        // A record cut short by the end of the file still counts as a frame.
        gIndex.push_back(position);
        if (f.tag == DR_FRAME_PALETTE && !readPalette(gStream, f.palette)) break;
        if (!readHeader(gStream, f.header)) break;
        if (!validHeader(f)) {
            gIndex.pop_back();
            gnMessage(mkStop, gnFormatText("The film loop file %s is damaged after frame %d.", fileName,
                                           static_cast<int>(gIndex.size()))
                                  .c_str());
            break;
        }
        const off_t next = ftello(gStream) + f.header.dataCount;
        if (fseeko(gStream, next, SEEK_SET) != 0) break;
        position = next;
    }
    std::clearerr(gStream);
    return static_cast<int>(gIndex.size());
}

int drCloseFrameStream() {
    if (gStream) {
        std::fclose(gStream);
        gStream = nullptr;
    }
    if (!gTempName.empty()) {
        std::remove(gTempName.c_str());
        gTempName.clear();
    }
    gName.clear();
    gIndex.clear();
    return 0;
}

void drTellFrameDamaged(int n, const char* what) {
    const std::string file = gName.empty() ? std::string("film loop") : "film loop file " + gName;
    gnMessage(mkStop, gnFormatText("Frame %d of the %s is damaged: %s.", n + 1, file.c_str(), what ? what : "").c_str());
}

int drGetFrameCount() { return gStream ? static_cast<int>(gIndex.size()) : -1; }

std::FILE* drGetFrameStream() { return gStream; }

bool driReadFrame(int n, DrFrame& f) {
    f = DrFrame{};
    if (!gStream || n < 0 || n >= static_cast<int>(gIndex.size())) return false;
    std::clearerr(gStream);
    if (fseeko(gStream, gIndex[static_cast<std::size_t>(n)], SEEK_SET) != 0 || !readRecordHead(f)) {
        damaged(n, "the file ends inside its record's header");
        return false;
    }
    if (!validHeader(f)) {
        damaged(n, "its header describes no picture a display holds");
        return false;
    }
    f.bitsPerPixel = driFrameBitsPerPixel(f.header.width, f.header.bytesPerRow, preferredDepth(f));
    // A frame is never larger than what the rest of the file could fill,
    // runs of 255 bytes from each pair at best: a header of a huge frame in
    // a short file is refused before anything is allocated for it.
    const off_t data = ftello(gStream);
    off_t end = -1;
    if (data >= 0 && fseeko(gStream, 0, SEEK_END) == 0) end = ftello(gStream);
    if (data < 0 || end < data || fseeko(gStream, data, SEEK_SET) != 0) {
        damaged(n, "its pixels cannot be reached in the file");
        return false;
    }
    const long long size = static_cast<long long>(f.header.bytesPerRow) * f.header.height;
    if (size > static_cast<long long>(end - data) * 128 + 65536) {
        damaged(n, "its " + pictureSize(f.header) + " picture is larger than the rest of the file could fill");
        return false;
    }
    try {
        f.bits.assign(static_cast<std::size_t>(f.header.bytesPerRow) * static_cast<std::size_t>(f.header.height), 0);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("drShowFrame");
        return false;
    }
    if (f.tag == DR_FRAME_RUNS) {
        std::string what;
        if (!expandRuns(f, what)) {
            damaged(n, what);
            return false;
        }
    } else {
        // A frame cut short by the end of the file shows what there is.
        (void)std::fread(f.bits.data(), 1, f.bits.size(), gStream);
    }
    std::clearerr(gStream);
    return true;
}

bool driReadFramePaletteRecord(DrFramePalette& p) { return gStream && readPalette(gStream, p); }

int driAppendFrameRecord(std::uint32_t tag, const DrFramePalette& palette, const DrFrameHeader& header,
                         const std::uint8_t* bits, const char* caller) {
    if (!gStream || !bits || header.bytesPerRow <= 0 || header.height <= 0) return -1;
    const std::size_t size = static_cast<std::size_t>(header.bytesPerRow) * static_cast<std::size_t>(header.height);
    DrFrameHeader h = header;
    std::vector<std::uint8_t> record;
    try {
        record.reserve(size + 64);
        putU32(record, tag);
        if (tag == DR_FRAME_RUNS) {
            std::vector<std::uint8_t> runs;
            appendRuns(runs, bits, size);
            h.dataCount = static_cast<std::int32_t>(runs.size());
            putHeader(record, h);
            record.insert(record.end(), runs.begin(), runs.end());
        } else {
            if (tag == DR_FRAME_PALETTE) {
                putI32(record, palette.colorClass);
                putF64(record, palette.low);
                putF64(record, palette.range);
                for (double t : palette.tint) putF64(record, t);
            }
            h.dataCount = static_cast<std::int32_t>(size);
            putHeader(record, h);
            record.insert(record.end(), bits, bits + size);
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(caller);
        return -1;
    }
    if (fseeko(gStream, 0, SEEK_END) != 0) return -1;
    const off_t start = ftello(gStream);
    if (start < 0) return -1;
    if (std::fwrite(record.data(), 1, record.size(), gStream) != record.size() || std::fflush(gStream) != 0) {
        // A frame only partly written would hide every later one: cut it off.
        std::clearerr(gStream);
        if (ftruncate(fileno(gStream), start) != 0) std::clearerr(gStream);
        gnMessage(mkStop, "The frame could not be written to the film loop file.");
        return -1;
    }
    gIndex.push_back(start);
    return static_cast<int>(gIndex.size());
}
