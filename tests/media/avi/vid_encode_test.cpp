// The AVI writer alone, without a display: pictures handed in as
// device-independent bitmaps of every row layout, and the file it makes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "work/media/avi/vid_encode.h"

namespace vid_encode_test {
namespace {

// A fresh file in the test's own temporary folder.
std::string tempFile(const std::string& name) {
    static const std::string folder = [] {
        auto dir = std::filesystem::temp_directory_path() / ("zuv-vid-encode-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    const std::string path = folder + "/" + name;
    std::remove(path.c_str());
    return path;
}

// One frame of a device-independent bitmap written by the library's writer
// alone; the file's bytes, empty when a step failed.
std::vector<std::uint8_t> writeDibFrame(const std::string& path, const std::vector<std::uint8_t>& format,
                                        const std::vector<std::uint8_t>& bits) {
    VidFile* file = nullptr;
    if (vidiFileOpen(&file, path.c_str(), VID_OPEN_CREATE_WRITE) != 0) return {};
    AviStreamHeader header{};
    std::memcpy(header.type, "vids", 4);
    std::memcpy(header.handler, "MJPG", 4);
    header.scale = 1;
    header.rate = 10;
    AviCompressOptions options{};
    options.quality = 10000;
    VidStream* raw = nullptr;
    VidStream* compressed = nullptr;
    const bool ok = vidiFileCreateStream(file, &raw, &header) == 0 &&
                    vidiMakeCompressedStream(&compressed, raw, &options) == 0 &&
                    vidiStreamSetFormat(compressed, 0, format.data(), static_cast<long>(format.size())) == 0 &&
                    vidiStreamWrite(compressed, 0, 1, bits.data(), static_cast<long>(bits.size()), nullptr, nullptr) == 0;
    vidiFileRelease(file);
    if (!ok) return {};
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same picture as 16-bit rows (converted to red, green, blue rows
// before the codec's conversion) and as 24- and 32-bit rows (handed to it
// as they are), bottom-up and top-down, with and without row padding: the
// same file, byte for byte.
TEST(AviWrite, EveryRowLayoutOfOnePictureGivesTheSameBytes) {
    for (const int width : {64, 66}) {
        for (const bool topDown : {false, true}) {
            const int height = 48;
            std::mt19937 random(static_cast<unsigned>(width + topDown));
            // Colours 5-6-5 bits hold exactly: their eight-bit forms repeat the top bits.
            std::vector<std::uint16_t> picture(static_cast<std::size_t>(width) * height);
            for (std::uint16_t& c : picture) c = static_cast<std::uint16_t>(random());
            std::vector<std::uint8_t> files[3];
            const int depths[3] = {16, 24, 32};
            for (int d = 0; d < 3; ++d) {
                const int bits = depths[d];
                const std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
                std::vector<std::uint8_t> format(bits == 16 ? 52 : 40, 0);
                auto put32 = [&](std::size_t at, std::uint32_t v) {
                    for (int k = 0; k < 4; ++k) format[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
                };
                put32(0, 40);
                put32(4, static_cast<std::uint32_t>(width));
                put32(8, static_cast<std::uint32_t>(topDown ? -height : height));
                format[12] = 1;
                format[14] = static_cast<std::uint8_t>(bits);
                if (bits == 16) {
                    put32(16, 3);  // bit fields: 5-6-5
                    put32(40, 0xF800);
                    put32(44, 0x07E0);
                    put32(48, 0x001F);
                }
                // Padding bytes that differ from layout to layout.
                std::vector<std::uint8_t> rows(rowBytes * height, static_cast<std::uint8_t>(0x5A + d));
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const std::uint16_t c = picture[static_cast<std::size_t>(y) * width + x];
                        std::uint8_t* p = rows.data() + rowBytes * static_cast<std::size_t>(y) +
                                          static_cast<std::size_t>(x) * static_cast<std::size_t>(bits / 8);
                        const unsigned r = c >> 11, g = (c >> 5) & 63, b = c & 31;
                        if (bits == 16) {
                            p[0] = static_cast<std::uint8_t>(c);
                            p[1] = static_cast<std::uint8_t>(c >> 8);
                        } else {
                            p[0] = static_cast<std::uint8_t>(b << 3 | b >> 2);
                            p[1] = static_cast<std::uint8_t>(g << 2 | g >> 4);
                            p[2] = static_cast<std::uint8_t>(r << 3 | r >> 2);
                        }
                    }
                files[d] = writeDibFrame(tempFile("layout" + std::to_string(bits) + ".avi"), format, rows);
                ASSERT_FALSE(files[d].empty()) << bits << " bits, width " << width;
            }
            EXPECT_EQ(files[1], files[0]) << "24 bits, width " << width << (topDown ? ", top-down" : "");
            EXPECT_EQ(files[2], files[0]) << "32 bits, width " << width << (topDown ? ", top-down" : "");
        }
    }
}

// Where the four bytes of a name first stand in the file; npos without them.
std::size_t find(const std::vector<std::uint8_t>& bytes, const char* name) {
    for (std::size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, name, 4) == 0) return i;
    return std::string::npos;
}

// An AVI file of one Motion JPEG stream: the RIFF form, the stream's
// FourCC, a frame chunk and the index; a file that is not opened for
// writing is refused.
TEST(AviWrite, AFrameWrittenMakesAnIndexedMotionJpegFile) {
    std::vector<std::uint8_t> format(40, 0);
    format[0] = 40;
    format[4] = 8;   // width
    format[8] = 6;   // height, bottom-up
    format[12] = 1;
    format[14] = 24;
    const std::vector<std::uint8_t> rows(6 * 24, 0x80);
    const std::vector<std::uint8_t> bytes = writeDibFrame(tempFile("one.avi"), format, rows);
    ASSERT_GT(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "AVI ");
    EXPECT_NE(find(bytes, "MJPG"), std::string::npos);
    EXPECT_NE(find(bytes, "00dc"), std::string::npos) << "a compressed video frame";
    EXPECT_NE(find(bytes, "idx1"), std::string::npos);
    VidFile* file = nullptr;
    EXPECT_NE(vidiFileOpen(&file, tempFile("read.avi").c_str(), 0), 0);
}

}  // namespace
}  // namespace vid_encode_test
