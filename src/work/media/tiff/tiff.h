// TIFF images: reading the first image of a file into a texture's texel
// store (or opening it paged when it is very large), and writing pictures,
// palette images and streamed rows. libtiff is the codec; the checks of what
// this program takes, the tags, the byte order and the pixel conversions
// are ours. Every failure shows one warning naming the file, what failed
// and why, and its code.
//
// Codes: 0 memory (or pixels more than the file could encode), 1 a strip not
// written whole, 2 not opened for reading, 3 header not read or file not
// created, 4 first directory before byte 8, 5 directory not read, 7 byte
// order mark, 8 version not 42, 9 width 0, 10 height 0, 11 bits per sample
// not 1, 4 or 8, 12 samples per pixel not 1 or 3, 13 bits per pixel not 1,
// 4, 8 or 24, 14 compression not none, LZW or PackBits, 15 photometric
// interpretation not 0 to 3, 16 samples in separate planes, 17 palette
// without colour map, 18 palette of more than 8 bits, 19 colour map longer
// than the depth allows, 20 predictor not 1, 21 no strip offsets, 22 LZW
// strip byte counts not one a strip, 24 strip offsets not one a strip, 25
// an uncompressed strip holding fewer bytes than its rows, 28 a strip not
// LZW-encoded.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/trial_vector.h"

struct Texture;
struct TfCodec;

// One TIFF file being read or written.
struct TiffImage {
    std::string fileName;  // as given, for the messages
    std::uint64_t fileSize = 0;
    std::uint16_t byteOrder = 0;  // 0 little-endian, 1 big-endian
    std::uint16_t version = 0;
    std::uint32_t directoryOffset = 0;
    std::uint16_t entryCount = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;  // while writing, the rows put so far
    int bitsPerPixel = 0;      // samplesPerPixel x bitsPerSample
    std::uint16_t samplesPerPixel = 1;
    std::uint16_t compression = 1;  // 1 none, 5 LZW, 32773 PackBits
    std::uint16_t photometric = 0;  // 0 white is zero, 1 black is zero, 2 RGB, 3 palette
    std::uint16_t predictor = 1;
    std::uint16_t planarConfiguration = 1;  // 1 samples of a pixel together, 2 in separate planes
    std::uint16_t bitsPerSample = 1;
    std::uint64_t photometricValueAt = 0;  // where the photometric entry's value lies, 0 none
    std::uint16_t photometricType = 3;
    bool hasStripOffsets = false;
    bool hasByteCounts = false;
    std::uint32_t stripCount = 0;       // StripOffsets values
    std::uint32_t byteCountCount = 0;   // reader: StripByteCounts values; writer: strips written
    UtVector<std::uint32_t> stripOffsets;
    UtVector<std::uint32_t> stripByteCounts;
    std::uint32_t colorMapEntries = 0;  // entries per component
    UtVector<std::uint16_t> colorMap;   // all reds, all greens, all blues (0..65535)
    std::uint64_t bytesPerRow = 0;
    std::uint32_t rowsPerStrip = 0xFFFFFFFFu;
    std::uint32_t rowsInLastStrip = 0;
    std::uint64_t stripSize = 0;  // bytesPerRow x rowsPerStrip
    UtVector<std::uint8_t> decodedStrip;
    // Writer: the strip being filled and its bytes so far.
    UtVector<std::uint8_t> stripBuffer;
    std::uint64_t stripFill = 0;
    // Texture reading: the store the row functions fill (rows of width
    // texels, bottom-up).
    std::uint8_t* texels = nullptr;
    // libtiff's side of the file.
    TfCodec* codec = nullptr;
};

// Called once a row, top row 0; bytes holds bytesPerRow bytes, valid
// during the call. Non-zero stops the read.
using TfRowFunction = int (*)(TiffImage* image, std::uint32_t row, const std::uint8_t* bytes);

// Reads the header and the first directory of a file opened for reading
// and checks them; null (after the report) when the image cannot be read.
TiffImage* tfReadTiffHeader(std::FILE* file, const std::string& fileName);
// Decodes every strip, calling rowFunction for each row; 0 or 1.
int tfReadStrips(std::FILE* file, TiffImage* image, TfRowFunction rowFunction);
void tfFreeTiffImage(TiffImage* image);
// Reads a TIFF file into a texture: a 2D texture gets its image (with room
// for the mipmap pyramid unless its mode is 0) or, from 10,000,000 texels
// on, a paged image sampled through tfSamplePagedTiff (mode 2); a 3D
// texture fills the slice numbered by its sliceCount. 0 or 1; a refused
// file leaves the texture as it was, without new texels.
int tfReadTiffTexture(const char* fileName, Texture* texture);
inline constexpr long long kTfPagedTexels = 10000000;

// Internal steps, open to the tests.
int tfiReadAt(std::FILE* file, std::uint64_t offset, std::uint64_t byteCount, std::uint8_t* destination,
              std::uint64_t* got = nullptr);
int tfiCheckTiffImage(TiffImage* image);
int tfiRowToTexels1(TiffImage* image, std::uint32_t row, const std::uint8_t* bytes);
int tfiRowToTexels4(TiffImage* image, std::uint32_t row, const std::uint8_t* bytes);
int tfiRowToTexels8(TiffImage* image, std::uint32_t row, const std::uint8_t* bytes);
int tfiRowToTexels24(TiffImage* image, std::uint32_t row, const std::uint8_t* bytes);
// The colour of pixel x of a decoded row as the texel rows hold it.
void tfiPixelColor(const TiffImage* image, const std::uint8_t* row, std::uint64_t x, std::uint8_t rgb[3]);
// Texels of a 2D texture of that size: level 0, and with mipmaps (mode not
// 0) the reduced levels down to a dimension of 1.
long long tfiTexelCount(long long width, long long height, int mode);
// Shows the refusal of a file: the one warning naming it, the reason and
// its code (code below 0: no code named); the writer's failures with
// tfiReportWrite.
void tfiReport(int code, const std::string& fileName, const std::string& reason);
void tfiReportWrite(int code, const std::string& fileName, const std::string& reason);

// ---- Paged images ----------------------------------------------------------------------------------------

inline constexpr int kTfCacheSlots = 10;

// A very large image read strip by strip: the file (in memory when it fits,
// else kept open), its layout and the ten most recently used strips.
struct PagedTiff {
    std::string fileName;
    std::FILE* file = nullptr;  // kept open when the contents are not held
    UtVector<std::uint8_t> contents;
    bool inMemory = false;
    // The header fields, strip tables and colour map as read (no buffers).
    TiffImage layout;
    int cachedStrip[kTfCacheSlots];  // -1 empty; slot 0 the most recently used
    std::vector<std::uint8_t> cachedData[kTfCacheSlots];
    int colorMode = 20;      // 20 colours as fractions, 10 the raw palette index
    long stripsDecoded = 0;  // strips loaded since opening
};

// From the open file and the image read from it; the record keeps the file
// when its contents cannot be held (the caller then does not close it).
// Null after the report.
PagedTiff* tfOpenPagedTiff(std::FILE* file, const std::string& fileName, const TiffImage* image);
// The TexSampler of paged images: u, v in 0..1 (v = 1 the file's first
// row); the footprint is not used. 0, or 1 leaving the colour as it was.
int tfSamplePagedTiff(double u, double v, double du, double dv, double* color, void* pagedTiff);
void tfFreePagedTiff(void* pagedTiff);

// ---- Writing ---------------------------------------------------------------------------------------------

// An image on a file just opened for writing: bits 0 gives a 1-bit image,
// 8 an 8-bit palette image, 16 and 24 24-bit RGB; compression 1 or 5
// (LZW). rows may be -1 (not known yet). Strips hold 12,288 bytes of whole
// rows, at least one row. Null after the report.
TiffImage* tfCreateTiffFile(std::FILE* file, const std::string& fileName, std::uint32_t width, long rows, int bits,
                            int compression);
// Appends one row: palette indexes (1-bit: 0 clear, else set) or RGB bytes.
int tfiPutIndexRow(TiffImage* image, const std::int32_t* indexes);
int tfiPutRgbRow(TiffImage* image, const std::uint8_t* rgb);
// Writes the last strip, the rows count, the colour map and the directory;
// frees the image. 0 or 1 (after the report). The caller commits the file.
int tfiFinishTiffFile(TiffImage* image, const std::vector<std::uint16_t>* colorMap);
// Drops an image being written after a failure.
void tfiAbandonTiffFile(TiffImage* image);

// rgb: width x height pixels of red, green, blue bytes, top row first; each
// channel is quantised in place to the 11 levels 0, 25, ... 255 and the
// colours are numbered as they first occur.
int tfWriteRgbAsPaletteTiff(int width, int height, std::uint8_t* rgb, const char* fileName);
// indexes: width x height bytes, top row first; colorMap 3 x 256 values.
int tfWriteIndexedTiff(int width, int height, const std::uint8_t* indexes, const char* fileName,
                       std::vector<std::uint16_t> colorMap);
// A window's pixels as the drawing layer captures them: with colorCount 256
// palette indexes and a 768-value colour map, else blue, green, red bytes;
// rows from the top.
int tfWriteCapturedPixels(const char* fileName, int colorCount, const std::vector<std::uint16_t>& colorMap,
                          int width, int height, const std::vector<std::uint8_t>& pixels);
// The stream of rows of a picture whose height is known at the end.
int tfBeginTiffStream(const char* fileName, int width, int bits, int compression);
// colours[x0 .. x0 + width - 1], three doubles 0..1 each.
int tfPutColorRow(int x0, const double* colours);
int tfPutColorRows(int x0, int rowCount, int rowWidth, const double* colours);
int tfEndTiffStream();
