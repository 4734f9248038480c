// Texel stores: the mipmap pyramid built in place (its sizes, the odd
// column and row rules, and against independent reductions of random
// images), the level a footprint picks, the box filter at the edges, 3D
// slices blended by w, and look-ups that must never leave a store.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "foundation/messages.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "support/tool_run.h"
#include "work/media/texture/texture.h"
#include "work/media/tiff/tiff.h"

namespace texture_image_test {
namespace {

// A texel store of the pyramid's size holding `level0` (RGBx, bottom-up).
struct Store {
    TexImage image;
    Store(int w, int h, const std::vector<std::uint8_t>& level0) {
        Texture t;
        t.mode = 1;
        t.image.width = w, t.image.height = h;
        const long long n = txiTexImageSize(&t);
        image.texels = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(n) * 4, 1));
        std::memcpy(image.texels, level0.data(), level0.size());
        image.width = w, image.height = h;
        count = n;
    }
    ~Store() { std::free(image.texels); }
    long long count = 0;
};

std::vector<std::uint8_t> randomTexels(int w, int h, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> t(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = i % 4 == 3 ? 0 : static_cast<std::uint8_t>(random() & 0xFF);
    return t;
}

// One-colour texels of a w x h level: texel (i, j) = {i, j, 7}.
std::vector<std::uint8_t> indexTexels(int w, int h) {
    std::vector<std::uint8_t> t;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) t.insert(t.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(j), 7, 0});
    return t;
}

class TextureImage : public testing::Test {
protected:
    void SetUp() override { txFreeTexTable(); }
    void TearDown() override { txFreeTexTable(); }
    zuvtest::ScratchDir scratch;
};

TEST_F(TextureImage, PyramidSizesAndOddRules) {
    struct Case {
        int w, h, mode;
        long long texels;
    };
    const Case sizes[] = {{5, 3, 1, 23}, {4, 1, 1, 4}, {4, 1, 0, 4}, {2, 2, -1, 5}, {5, 3, 0, 15}, {5, 3, 2, 0}};
    for (const Case& c : sizes) {
        Texture t;
        t.mode = c.mode;
        t.image.width = c.w, t.image.height = c.h;
        EXPECT_EQ(txiTexImageSize(&t), c.texels) << c.w << " x " << c.h << " mode " << c.mode;
        EXPECT_EQ(tfiTexelCount(c.w, c.h, c.mode == 0 ? 0 : 1), c.mode == 2 ? 23 : c.texels) << "the reader agrees";
    }

    Store five(5, 3, randomTexels(5, 3, 1));
    ASSERT_EQ(txiReduceMipLevels(&five.image), 0);
    EXPECT_EQ(five.image.levels, 2);

    // 3 x 3: level 1 is 2 x 2 (then level 2 of 1 x 1); its top-right
    // texel is the corner copied, the one to its left the rounded-up mean
    // of two.
    std::vector<std::uint8_t> nine(36, 0);
    auto put = [&](int i, int j, std::uint8_t r) { nine[4 * (j * 3 + i)] = r; };
    put(0, 2, 10), put(1, 2, 13), put(2, 2, 200);
    put(0, 0, 1), put(1, 0, 2), put(0, 1, 3), put(1, 1, 5);  // (1 + 2 + 3 + 5 + 2) / 4 = 3
    put(2, 0, 8), put(2, 1, 9);                              // (8 + 9 + 1) / 2 = 9
    Store three(3, 3, nine);
    ASSERT_EQ(txiReduceMipLevels(&three.image), 0);
    EXPECT_EQ(three.image.levels, 2);
    const std::uint8_t* level1 = three.image.texels + 36;
    EXPECT_EQ(level1[0], 3);
    EXPECT_EQ(level1[4], 9);
    EXPECT_EQ(level1[8], 12) << "(10 + 13 + 1) / 2";
    EXPECT_EQ(level1[12], 200) << "the corner copied";
    for (int k = 0; k < 4; ++k) EXPECT_EQ(level1[4 * k + 3], 0);
}

// The pyramid against numpy: 2 x 2 means rounded (sum + 2) // 4, odd
// columns and rows by pairs (sum + 1) // 2, the corner copied; and against
// ImageMagick's halving of even sizes within 1.
TEST_F(TextureImage, PyramidMatchesIndependentReductions) {
    ASSERT_TRUE(zuvtest::requireTool("/usr/bin/python3", "python3-numpy"));
    const std::string script = scratch.write("pyramid.py", R"(import sys, numpy as np
w, h, src, dst = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
a = np.fromfile(src, dtype=np.uint8).reshape(h, w, 4).astype(np.int32)
out = [a]
while a.shape[0] >= 2 and a.shape[1] >= 2:
    h2, w2 = a.shape[0] // 2 * 2, a.shape[1] // 2 * 2
    b = np.zeros(((a.shape[0] + 1) // 2, (a.shape[1] + 1) // 2, 4), np.int32)
    b[:h2 // 2, :w2 // 2] = (a[0:h2:2, 0:w2:2] + a[1:h2:2, 0:w2:2] + a[0:h2:2, 1:w2:2] + a[1:h2:2, 1:w2:2] + 2) // 4
    if a.shape[1] % 2:
        b[:h2 // 2, -1] = (a[0:h2:2, -1] + a[1:h2:2, -1] + 1) // 2
    if a.shape[0] % 2:
        b[-1, :w2 // 2] = (a[-1, 0:w2:2] + a[-1, 1:w2:2] + 1) // 2
        if a.shape[1] % 2:
            b[-1, -1] = a[-1, -1]
    b[:, :, 3] = 0
    out.append(b)
    a = b
np.concatenate([x.reshape(-1) for x in out]).astype(np.uint8).tofile(dst)
)");
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{64, 48}, {37, 23}, {1, 9}, {17, 2}, {128, 1}, {9, 9}};
    unsigned seed = 5;
    for (const Size& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        const std::vector<std::uint8_t> texels = randomTexels(s.w, s.h, seed++);
        Store store(s.w, s.h, texels);
        ASSERT_EQ(txiReduceMipLevels(&store.image), 0);
        const std::string in = scratch.file("in.raw"), out = scratch.file("out.raw");
        std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(texels.data()), texels.size());
        const zuvtest::ToolRun run = zuvtest::runToolArgv(
            {"/usr/bin/python3", script, std::to_string(s.w), std::to_string(s.h), in, out}, scratch.path().string());
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::string expected = zuvtest::readWholeFile(out);
        ASSERT_EQ(expected.size(), std::size_t(store.count) * 4);
        EXPECT_EQ(std::memcmp(expected.data(), store.image.texels, expected.size()), 0);
    }

    // ImageMagick's -scale 50% of an even-sized image is level 1 within 1.
    ASSERT_TRUE(zuvtest::requireTool("/usr/bin/convert", "imagemagick"));
    const int w = 40, h = 30;
    const std::vector<std::uint8_t> texels = randomTexels(w, h, 99);
    Store store(w, h, texels);
    ASSERT_EQ(txiReduceMipLevels(&store.image), 0);
    std::string rgb;
    for (int j = h - 1; j >= 0; --j)
        for (int i = 0; i < w; ++i) rgb.append(reinterpret_cast<const char*>(&texels[4 * (j * w + i)]), 3);
    const std::string in = scratch.write("in.rgb", rgb), out = scratch.file("half.rgb");
    const zuvtest::ToolRun run = zuvtest::runToolArgv(
        {"/usr/bin/convert", "-size", "40x30", "-depth", "8", "rgb:" + in, "-scale", "50%", "-depth", "8", "rgb:" + out},
        scratch.path().string());
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string half = zuvtest::readWholeFile(out);
    ASSERT_EQ(half.size(), std::size_t(20 * 15 * 3));
    const std::uint8_t* level1 = store.image.texels + 4 * w * h;
    int worst = 0;
    for (int j = 0; j < 15; ++j)
        for (int i = 0; i < 20; ++i)
            for (int k = 0; k < 3; ++k) {
                const int magick = static_cast<std::uint8_t>(half[3 * ((14 - j) * 20 + i) + k]);
                worst = std::max(worst, std::abs(magick - level1[4 * (j * 20 + i) + k]));
            }
    EXPECT_LE(worst, 1);
}

TEST_F(TextureImage, FootprintsPickLevelsAndTheBoxFilterStaysInside) {
    // 8 x 8 texels, red = level number in each level: a sample says which
    // level it came from.
    Store store(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 0));
    store.image.levels = 3;
    long long offset = 0;
    for (int level = 0, s = 8; level <= 3; ++level, s = (s + 1) / 2) {
        for (int k = 0; k < s * s; ++k) store.image.texels[4 * (offset + k)] = static_cast<std::uint8_t>(level * 50);
        offset += s * s;
    }
    struct Case {
        double footprintTexels;
        int levels, level;
    };
    const Case cases[] = {{0.9, 3, 0}, {1.0, 3, 1}, {1.99, 3, 1}, {2.0, 3, 2}, {3.99, 3, 2},
                          {4.0, 3, 3}, {1e9, 3, 3},  {5.0, 1, 1},  {0.0, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.footprintTexels);
        store.image.levels = c.levels;
        double colour[3];
        ASSERT_EQ(txiSampleMipMap(&store.image, 0.5, 0.5, c.footprintTexels / 8, c.footprintTexels / 8, colour), 0);
        EXPECT_NEAR(colour[0] * 255, c.level * 50, 1e-9);
    }

    // u = v = 1 with a footprint of one texel: the top-right texel alone.
    const std::vector<std::uint8_t> grid = indexTexels(4, 4);
    double c[3];
    ASSERT_EQ(txiBoxFilter(grid.data(), 4, 4, 4.0, 4.0, 1.0, 1.0, c), 0);
    EXPECT_NEAR(c[0] * 255, 3, 1e-9);
    EXPECT_NEAR(c[1] * 255, 3, 1e-9);
    // Half of texel 1 and half of texel 2 of the bottom row.
    ASSERT_EQ(txiBoxFilter(grid.data(), 4, 4, 2.0, 0.5, 1.0, 0.0, c), 0);
    EXPECT_NEAR(c[0] * 255, 1.5, 1e-9);
    EXPECT_NEAR(c[1] * 255, 0, 1e-9);

    // Whatever the centre and footprint, nothing outside the level is read
    // (the sanitizers watch) and what cannot be a colour gives none.
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const double odd[] = {-1e300, -5, 0, 4, 4.0000001, 1e300, inf, -inf};
    for (double x : odd)
        for (double f : {0.0, 0.5, 1e12, inf}) {
            const int result = txiBoxFilter(grid.data(), 4, 4, x, 2, f, f, c);
            EXPECT_EQ(result, std::isfinite(x) ? 0 : 1) << x << " " << f;
            if (!result) {
                EXPECT_TRUE(c[0] >= 0 && c[0] <= 1);
            }
        }
    EXPECT_EQ(txiBoxFilter(grid.data(), 4, 4, nan, 2, 1, 1, c), 1);
    EXPECT_EQ(txiBoxFilter(grid.data(), 4, 4, 2, 2, nan, 1, c), 1);
    EXPECT_EQ(txiSampleMipMap(&store.image, 0.5, 0.5, nan, nan, c), 1);
    TexImage empty;
    EXPECT_EQ(txiSampleImage(&empty, 0.5, 0.5, 0, 0, c), 1);
}

// 3D textures: a list of slice files; w picks or blends two slices.
TEST_F(TextureImage, SlicesBlendAlongW) {
    std::string list;
    for (int k = 0; k < 5; ++k) {
        const std::string path = scratch.file("slice" + std::to_string(k) + ".tif");
        const std::uint8_t v = static_cast<std::uint8_t>(50 * k);
        ASSERT_EQ(tfWriteCapturedPixels(path.c_str(), 0, {}, 2, 2, std::vector<std::uint8_t>(12, v)), 0);
        list += path + (k % 2 ? "\n" : "  ");
    }
    const std::string listFile = scratch.write("stack.txt", list);
    ASSERT_EQ(txCreateTexture("stack", listFile, 3, 0, 0, nullptr), 0);
    Texture* t = txFindTexture("stack", 3);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->sliceCount, 5);
    TexMap* maps = nullptr;
    ASSERT_EQ(txAssignTexture(&maps, "stack", 3, nullptr, 0), 0);
    struct Case {
        double w, grey;
    };
    const Case cases[] = {{0.5, 100}, {0.6, 0.6 * 100 + 0.4 * 150}, {0.0, 0}, {1.0, 200}};
    for (const Case& c : cases) {
        double colour[3];
        ASSERT_EQ(txGetTexture3DColor(maps, 0.5, 0.5, c.w, colour), 0) << c.w;
        EXPECT_NEAR(colour[0] * 255, c.grey, 1e-6) << c.w;
    }
    double colour[3];
    EXPECT_EQ(txGetTexture3DColor(maps, 0.5, 0.5, 1.01, colour), 1);
    EXPECT_EQ(txGetTexture3DColor(maps, 0.5, 0.5, std::numeric_limits<double>::quiet_NaN(), colour), 1);
    txUnassignAllTextures(&maps);

    // A list naming a missing slice stops with the slices read: the
    // texture is refused; an empty list gives no slices and no colour.
    zuvtest::MessageLog log;
    const std::string broken = scratch.write("broken.txt", scratch.file("slice0.tif") + " " + scratch.file("gone.tif"));
    EXPECT_EQ(txCreateTexture("broken", broken, 3, 0, 0, nullptr), 1);
    EXPECT_EQ(txFindTexture("broken", 3), nullptr);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.all().back().second, "Error in txCreateTexture");
    log.clear();
    ASSERT_EQ(txCreateTexture("empty", scratch.write("empty.txt", " \n"), 3, 0, 0, nullptr), 0);
    EXPECT_EQ(txFindTexture("empty", 3)->sliceCount, 0);
    ASSERT_EQ(txAssignTexture(&maps, "empty", 3, nullptr, 0), 0);
    EXPECT_EQ(txGetTexture3DColor(maps, 0.5, 0.5, 0.5, colour), 1);
    txUnassignAllTextures(&maps);
}

// The mipmap switch on a texture read whole: the store grows to the
// pyramid, which is kept when mipmaps are switched off.
TEST_F(TextureImage, MipMapSwitchGrowsTheStoreAndKeepsThePyramid) {
    const std::string path = scratch.file("four.tif");
    std::vector<std::uint8_t> bgr(4 * 4 * 3);
    for (int i = 0; i < 16; ++i) bgr[3 * i + 2] = static_cast<std::uint8_t>(i * 16);
    ASSERT_EQ(tfWriteCapturedPixels(path.c_str(), 0, {}, 4, 4, bgr), 0);
    ASSERT_EQ(txCreateTexture("four", path, 2, 0, 0, nullptr), 0);
    Texture* t = txFindTexture("four", 2);
    EXPECT_EQ(t->image.levels, 0);
    ASSERT_EQ(txSetTexMipMapFlag("four", 2, 1), 0);
    EXPECT_EQ(t->mode, 1);
    EXPECT_EQ(t->image.levels, 2);
    const std::uint8_t* top = t->image.texels + 4 * (16 + 4);
    // Level 2 is the mean of all: (0 + ... + 240) / 16 = 120, through two roundings.
    EXPECT_NEAR(top[0], 120, 1);
    EXPECT_EQ(txGetTexMipMapFlag("four", 2), 1);
    ASSERT_EQ(txSetTexMipMapFlag("four", 2, 0), 0);
    EXPECT_EQ(t->mode, -1);
    EXPECT_EQ(t->image.levels, 2);
    ASSERT_EQ(txSetTexMipMapFlag("four", 2, 1), 0);
    EXPECT_EQ(t->mode, 1);

    // A texture read mipmapped straight away has its pyramid too.
    ASSERT_EQ(txCreateTexture("four mipmapped", path, 2, 1, 0, nullptr), 0);
    Texture* m = txFindTexture("four mipmapped", 2);
    EXPECT_EQ(m->image.levels, 2);
    EXPECT_EQ(std::memcmp(m->image.texels, t->image.texels, 4 * 21), 0);
}

// Released stores wait in the array until they are taken back or freed.
TEST_F(TextureImage, ReleasedStoresWaitUntilFreedOrTakenBack) {
    const std::string path = scratch.file("two.tif");
    ASSERT_EQ(tfWriteCapturedPixels(path.c_str(), 0, {}, 2, 1, std::vector<std::uint8_t>(6, 9)), 0);
    ASSERT_EQ(txCreateTexture("a", path, 2, 0, 0, nullptr), 0);
    ASSERT_EQ(txCreateTexture("b", path, 2, 0, 0, nullptr), 0);
    Texture* a = txFindTexture("a", 2);
    Texture* b = txFindTexture("b", 2);
    std::uint8_t* storeA = a->image.texels;
    ASSERT_EQ(txiReleaseTexImage(a, 0), 0);
    EXPECT_EQ(a->image.texels, nullptr);
    EXPECT_EQ(txImgArray.count, 1);
    EXPECT_EQ(txiFreeTexImgArray(storeA, 1), 0) << "taken back";
    EXPECT_EQ(txImgArray.count, 0);
    EXPECT_EQ(txImgArray.stores, nullptr);
    EXPECT_EQ(txiFreeTexImgArray(storeA, 1), 1) << "neither waiting nor held";
    std::free(storeA);

    // A deleted texture forgets a store taken back.
    std::uint8_t* storeB = b->image.texels;
    txDeleteTexture("b", 2);
    EXPECT_EQ(txiFreeTexImgArray(storeB, 1), 0);
    EXPECT_EQ(b->image.texels, nullptr);
    std::free(storeB);

    // The entry of b is reused: the new texture reads its own store.
    ASSERT_EQ(txCreateTexture("c", path, 2, 0, 0, nullptr), 0);
    EXPECT_EQ(txFindTexture("c", 2), b);
    EXPECT_NE(b->image.texels, nullptr);
    EXPECT_EQ(txiReleaseTexImage(b, 2), 0) << "freed now";
    EXPECT_EQ(b->image.texels, nullptr);
    EXPECT_EQ(txImgArray.count, 0);
    EXPECT_EQ(txiReleaseTexImage(b, 4), 1);
    b->mode = 2;
    EXPECT_EQ(txiReleaseTexImage(b, 0), 1);
    b->mode = 0;
}

}  // namespace
}  // namespace texture_image_test
