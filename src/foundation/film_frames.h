// The records of a frame stream as stored: what the drawing layer writes
// and shows, and what the film-loop readers of the work tier take apart
// without a display.
//
// The file is a sequence of frame records, no file header, little-endian:
//   u32 tag: 0x08000000 palette frame, 0x30000000 run-length frame,
//            0xA0000000 block frame
//   palette frames only, 44 bytes: i32 colour class of the writer, f64 ramp
//            low, f64 ramp range, 3 x f64 tint
//   i32 width, i32 height, i32 bytes per row, i32 data count
//   data: height x bytes-per-row bytes of the display's bitmap rows from the
//         top, or for run-length frames data-count bytes of (value, run length
//         1 to 255) pairs that expand to those bytes.
#pragma once

#include <cstdint>
#include <vector>

constexpr std::uint32_t DR_FRAME_PALETTE = 0x08000000u;
constexpr std::uint32_t DR_FRAME_RUNS = 0x30000000u;
constexpr std::uint32_t DR_FRAME_BLOCK = 0xA0000000u;
// The largest frame in pixels: the largest bitmap the display layer makes.
constexpr long long DR_FRAME_MAX_PIXELS = 1LL << 27;

struct DrFramePalette {
    std::int32_t colorClass = 0;
    double low = 0;
    double range = 0;
    double tint[3] = {0, 0, 0};
};

struct DrFrameHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bytesPerRow = 0;
    std::int32_t dataCount = 0;
};

struct DrFrame {
    std::uint32_t tag = 0;
    DrFramePalette palette;  // palette frames only
    DrFrameHeader header;
    int bitsPerPixel = 0;            // of the stored rows: 8, 16, 24 or 32
    std::vector<std::uint8_t> bits;  // height x bytes per row, rows from the top
};
