// The writer of AVI files on the codec library: one Motion JPEG video
// stream (full-range 4:2:2, every frame a key frame) at the stream header's
// rate, its frames handed in as device-independent bitmaps. The AVI layer
// (ui/media/avi/) reaches these through the video library's entry points;
// they need no display.
#pragma once

#include <cstdint>

struct VidFile;
struct VidStream;

// The AVI stream header, as the AVI file format lays it out (140 bytes).
struct AviStreamHeader {
    char type[4];
    char handler[4];
    std::uint32_t flags;
    std::uint32_t capabilities;
    std::uint16_t priority;
    std::uint16_t language;
    std::uint32_t scale;
    std::uint32_t rate;
    std::uint32_t start;
    std::uint32_t length;
    std::uint32_t initialFrames;
    std::uint32_t suggestedBufferSize;
    std::uint32_t quality;
    std::uint32_t sampleSize;
    std::int32_t left, top, right, bottom;
    std::uint32_t editCount;
    std::uint32_t formatChangeCount;
    char name[64];
};
static_assert(sizeof(AviStreamHeader) == 140);

// What a compressing stream is made with.
struct AviCompressOptions {
    char type[4];
    char handler[4];
    std::uint32_t keyFrameEvery;
    std::uint32_t quality;
    std::uint32_t bytesPerSecond;
    std::uint32_t flags;
    void* format;
    std::uint32_t formatSize;
    void* parameters;
    std::uint32_t parametersSize;
    std::uint32_t interleaveEvery;
};

// Mode of vidiFileOpen that creates (or empties) the file for writing.
constexpr unsigned VID_OPEN_CREATE_WRITE = 4097;

// The quantiser of Motion JPEG for a quality of 0 to 10000.
int vidQuantiserForQuality(long quality);

// The entry points, as the video library's table names them (VIDFileOpen,
// ...): 0 for success, non-zero for failure.
void vidiFileInit();
void vidiFileExit();
long vidiFileOpen(VidFile** file, const char* name, unsigned mode);
long vidiFileCreateStream(VidFile* file, VidStream** stream, const AviStreamHeader* header);
long vidiMakeCompressedStream(VidStream** compressed, VidStream* raw, const AviCompressOptions* options);
// The format is a BITMAPINFOHEADER of 8 (with its colour table), 16 (5-5-5,
// or bit fields), 24 or 32 bits, rows bottom-up or (negative height) top-down.
long vidiStreamSetFormat(VidStream* stream, long position, const void* format, long size);
long vidiStreamWrite(VidStream* stream, long start, long samples, const void* bits, long bytes, long* samplesWritten,
                     long* bytesWritten);
unsigned long vidiStreamRelease(VidStream* stream);
// Finishes the file: the last frames, the index and the headers' counts.
unsigned long vidiFileRelease(VidFile* file);
void vidiClear();
