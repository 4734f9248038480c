// libtiff behind the TIFF reader and writer: a handle over an open file or
// bytes in memory, with libtiff's messages caught instead of printed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include <tiffio.h>

struct TiffImage;

struct TfCodec {
    TIFF* tiff = nullptr;
    std::FILE* file = nullptr;  // not owned
    const std::uint8_t* bytes = nullptr;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
    // Where the FILE of a file being written stands: a seek on a stream
    // open for reading and writing refills its buffer from the file, so it
    // is made only when libtiff goes elsewhere (all ones: not known).
    std::uint64_t filePosition = ~std::uint64_t(0);
    // Four bytes shown in place of the file's (the photometric value of a
    // palette image: see tfiOpenReadCodec).
    std::uint64_t patchAt = 0;
    std::uint8_t patch[4] = {};
    bool patched = false;
    // The file mapped copy-on-write (the patch written into the copy), so
    // that libtiff reads strips where they lie.
    void* mapped = nullptr;
    std::uint64_t mappedSize = 0;
    bool writeFailed = false;
    std::string error;  // libtiff's first error since the last clearing
    std::string module;
};

// libtiff's view of an image this reader has checked, over the open file or
// over its bytes; null when libtiff cannot read the first directory (the
// reason in *error).
TfCodec* tfiOpenReadCodec(std::FILE* file, const std::uint8_t* bytes, std::uint64_t size, const TiffImage& image,
                          std::string* error);
// A little-endian file being written through the stream.
TfCodec* tfiOpenWriteCodec(std::FILE* file, std::string* error);
// Closes the handle (writing the directory of a file being written); false
// when libtiff or a write failed on the way.
bool tfiCloseCodec(TfCodec* codec);
// Decodes strip `strip` of n bytes into out; false with the reason in
// codec->error.
bool tfiDecodeStrip(TfCodec* codec, std::uint32_t strip, std::uint8_t* out, std::uint64_t n);
// After a failed LZW strip: whether its codes outgrow the 12-bit table
// (the strip needs more codes than a table holds before a Clear).
bool tfiLzwOutgrowsTable(const std::uint8_t* coded, std::uint64_t count);
