// The drawing layer's frame stream meeting a film-loop file it cannot hold:
// a type-1 record claiming more than the file has.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "alp_builder.h"
#include "toolkit/drawing/filmloop.h"

namespace alpstreamtest {
namespace {

using alptest::Bytes;

TEST(AlpType1, AHugeFrameInAShortFileIsRefusedBeforeAllocating) {
    // 8192 x 8192 pixels of 32 bits claimed by a record of a few bytes.
    Bytes b;
    b.u32(0xA0000000u);
    b.u32(8192);
    b.u32(8192);
    b.u32(8192 * 4);
    b.u32(8192u * 8192u * 4u);
    for (int i = 0; i < 16; ++i) b.u32(0x11223344);
    const std::string path = std::filesystem::temp_directory_path() / ("zuv-alp-huge-" + std::to_string(getpid()));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(b.data.data(), 1, b.data.size(), f);
    std::fclose(f);
    ASSERT_EQ(drOpenFrameStream(path.c_str()), 1);
    DrFrame frame;
    EXPECT_FALSE(driReadFrame(0, frame));
    EXPECT_TRUE(frame.bits.empty());
    drCloseFrameStream();
    std::remove(path.c_str());
}

}  // namespace
}  // namespace alpstreamtest
