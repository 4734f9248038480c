// Film-loop files (".alp"): older recorded animations, frames one after the
// other with no file header. Type 1 holds screen bitmaps with palette
// records (the frame stream's records, foundation/film_frames.h); type 2
// holds colour-indexed frames coded as a bit stream of runs and single
// pixels, in either byte order, or with 64-bit colour and code units. This
// is the reading of both without a display: the bit reader, the type-2
// frame record and its pixel codes, and the colours of type-1 rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/film_frames.h"

constexpr std::uint32_t ALP2_MARKER_PALETTE = 44;
constexpr std::uint32_t ALP2_MARKER_PLAIN = 43;

std::uint32_t avSwap32(std::uint32_t v);
std::uint16_t avSwap16(std::uint16_t v);
double avSwapDouble(double v);

// The next n bits (1 to 32) of the code words, most significant first, from
// word `index` at bit `offset` counted from the top; both move on. Words are
// byte-reversed as they are fetched when `swap` is set. False, with nothing
// moved, when the field would pass the last of the `count` words.
bool avReadBits(int n, const std::uint32_t* words, std::size_t count, std::size_t& index, int& offset, int swap,
                std::uint32_t& value);

// One type-2 frame as read.
struct AlpFrame2 {
    bool hasPalette = false;
    DrFramePalette palette;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> colors;  // 0x00RRGGBB
    std::vector<std::uint32_t> codes;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows from the top
    std::string damage;                 // what is wrong with a damaged frame
};

// Reads the next type-2 frame at the file's position: 1 read and decoded,
// 0 no marker left, -1 damaged (short read, counts the file cannot hold, a
// frame too large, or codes outside the frame or its colour table), with
// what is wrong in frame.damage. `wide`
// reads the 64-bit variant (native order); otherwise the byte order follows
// the frame's marker. Allocations never exceed what the rest of the file
// can fill.
int aviReadAlpFrame2(std::FILE* file, bool wide, AlpFrame2& frame);
// Decodes the pixel codes into width x height colours: false, with what is
// wrong in `damage` when given, when a code runs past the frame, indexes
// past the colour table, repeats an index before any was read, or the
// codes end early.
bool aviDecodeAlpCodes(const std::vector<std::uint32_t>& codes, bool swap, const std::vector<std::uint32_t>& colors,
                       std::int32_t width, std::int32_t height, std::vector<std::uint32_t>& pixels,
                       std::string* damage = nullptr);
// The type-1 frame's bits as 0x00RRGGBB colours: 8-bit rows through the
// palette table given, 16-bit rows as 5-6-5, 24 and 32-bit rows as blue,
// green, red.
std::vector<std::uint32_t> aviFrame1Colors(const DrFrame& frame, const std::uint32_t* palette256);
