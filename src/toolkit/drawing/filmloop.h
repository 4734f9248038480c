// The frame stream: pictures stored as frames in a binary file and shown
// again. A named stream is a film-loop file (".alp"); a temporary one holds
// the resampled map image. One stream is open at a time, with an index of
// its frames in memory.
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
#include <cstdio>
#include <vector>

constexpr std::uint32_t DR_FRAME_PALETTE = 0x08000000u;
constexpr std::uint32_t DR_FRAME_RUNS = 0x30000000u;
constexpr std::uint32_t DR_FRAME_BLOCK = 0xA0000000u;
// The largest frame in pixels: the largest bitmap the display layer makes.
constexpr long long DR_FRAME_MAX_PIXELS = 1LL << 27;

// 0, or 1 when the file cannot be opened: a new stream in the named file
// (truncated), or in a new temporary file "tmp..." when name is null.
int drCreateFrameStream(const char* fileName);
// The number of frames of an existing stream file, opened for reading and
// appending, or -1.
int drOpenFrameStream(const char* fileName);
// Closes the stream; a temporary file is deleted. 0.
int drCloseFrameStream();
// The drawing layer's shutdown: closes the stream and forgets the temporary
// folder it was made in.
void driShutdownFrameStream();
// Appends the picture of a window's or control's canvas area, taken from the
// current backing canvas: the new frame count; 1 when the window, control,
// its handle or its own canvas is missing; -1 on other failures.
int drWriteCanvasFrame(int window, int control);
// Appends width x height pixels of red, green and blue bytes, rows from the
// top: the new frame's number, or -1.
int drWriteImageFrame(int width, int height, const std::uint8_t* rgb);
// Shows frame n in a window or control and on the current backing and mirror
// canvases: 1, or -1.
int drShowFrame(int n, int window, int control);
// Stretches a rectangle of frame n onto a rectangle of the current canvases:
// 1, or 0 or -1 on failure.
int drDrawFramePart(int n, int window, int control, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                    int x, int y, int width, int height);
// Non-zero: frames are stretched over the client area; zero: centred.
int drSetFrameStretch(int flag);
// Reads the palette record at the stream's position and reloads the render
// palette when it differs.
void drReadFramePalette();

// ---- Frames as stored, for the film-loop readers and the tests ------------------------------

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

// The number of frames in the index; -1 without an open stream.
int drGetFrameCount();
// The open stream (null when none), for readers that share it.
std::FILE* drGetFrameStream();
// Reads and expands frame n. False for a frame number out of range, or
// after telling the user (drTellFrameDamaged) for a damaged record; a frame
// cut short by the end of the file comes back with its missing bytes zero.
bool driReadFrame(int n, DrFrame& frame);
// The one message about damaged frame n of the open stream: the frame, the
// file it was opened from and what is wrong.
void drTellFrameDamaged(int n, const char* what);
// The bits per pixel of stored rows of that width and row length: the row
// layouts of 8, 16, 24 and 32 bits (rows padded to 16 bits); `prefer` breaks
// the tie of very narrow frames. 0 when none fits.
int driFrameBitsPerPixel(int width, int bytesPerRow, int prefer);
// Appends one frame record (rows of `header.height` x `header.bytesPerRow`
// bytes; the palette is stored by palette frames only) at the end of the
// stream: the new frame count, or -1 after telling the user.
int driAppendFrameRecord(std::uint32_t tag, const DrFramePalette& palette, const DrFrameHeader& header,
                         const std::uint8_t* bits, const char* caller);
// Reads a palette record at the stream's position; false at its end or
// without a stream.
bool driReadFramePaletteRecord(DrFramePalette& palette);
// Loads a frame's palette record as the render palette unless it is the one
// loaded already.
void drLoadFramePalette(const DrFramePalette& palette);
