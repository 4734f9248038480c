// The z-buffer back end on canvases of its own: which polygon each pixel
// shows, the edges and outlines of the fill styles, the guard row and
// column, memory that runs out, rows of a picture given up, input that is
// not sound, and the same picture on one thread and on eight. Rows go to a
// sink instead of a window, in the colour cube so that a pixel's code is its
// colour as 0x00RRGGBB.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/heap.h"
#include "foundation/parallel.h"
#include "render/backends/zbuffer.h"
#include "render/shading/shaded_render.h"
#include "support/message_log.h"
#include "toolkit/drawing/draw.h"
#include "work/media/texture/texture.h"

namespace zbuffer_test {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF;
const ShadeColor cRed{1.0, 0.0, 0.0};
const ShadeColor cBlue{0.0, 0.0, 1.0};

// The rows the sink receives, guard row and column included.
struct Codes {
    int width = 0, height = 0;
    std::vector<std::uint32_t> codes;  // (height + 1) rows of width + 1, row 0 at the bottom
    std::uint32_t at(int x, int y) const {
        return codes[static_cast<std::size_t>(y) * static_cast<std::size_t>(width + 1) + static_cast<std::size_t>(x)];
    }
    int count(std::uint32_t code) const {
        int n = 0;
        for (std::uint32_t c : codes) n += c == code;
        return n;
    }
};
Codes* gCodes = nullptr;

void sinkRow(int y, const std::uint32_t* row) {
    Codes& c = *gCodes;
    ASSERT_GE(y, 0);
    ASSERT_LE(y, c.height);
    std::copy(row, row + c.width + 1, c.codes.begin() + static_cast<std::ptrdiff_t>(y) * (c.width + 1));
}

class ZBuffer : public testing::Test {
public:
    void open(int width, int height, int style) {
        codes_.width = width;
        codes_.height = height;
        codes_.codes.assign(static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height + 1), 0xDEADBEEF);
        output_ = ZbOutput{width, height, sinkRow};
        gCodes = &codes_;
        zbSetOutput(&output_);
        double tint[3] = {0, 0, 0};
        drSetRenderPalette(2, tint, 0, 0);
        ASSERT_EQ(zbInitBuffer(), 0);
        ASSERT_EQ(zbSetFillStyle(style), 0);
    }
    void TearDown() override {
        zbReleaseBuffer();
        zbSetOutput(nullptr);
        zbSetFillStyle(2);
        gnSetThreadCount(0);
        gCodes = nullptr;
    }
    // A polygon given in pixels (y up from the bottom) at one depth and
    // colour, every edge flagged or none.
    void fill(std::vector<Mpoint2> points, double depth, ShadeColor colour, const ZbMaterial* material = nullptr,
              bool edges = true) {
        std::vector<ShadeVertex> v;
        std::vector<ShadeColor> c;
        std::vector<int> flags;
        for (const Mpoint2& p : points) {
            v.push_back({p.x / codes_.width, p.y / codes_.height, depth, 1.0});
            c.push_back(colour);
            flags.push_back(edges ? 1 : 0);
        }
        zbFillPolygon(static_cast<int>(v.size()), v.data(), c.data(), flags.data(), nullptr, nullptr, nullptr, material);
    }
    void rect(double x0, double y0, double x1, double y1, double depth, ShadeColor colour, bool edges = true) {
        fill({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, depth, colour, nullptr, edges);
    }
    Codes codes_;
    ZbOutput output_{};
};

}  // namespace

TEST_F(ZBuffer, EdgeCases) {
    struct Case {
        const char* what;
        int style;
        std::function<void(ZBuffer&)> draw;
        std::function<void(const Codes&)> check;
    };
    const Case cases[] = {
        {"a polygon touching the right and top edges writes the guard column and row", 0,
         [](ZBuffer& t) { t.rect(20, 10, 40, 30, 0.5, cRed); },
         [](const Codes& c) {
             EXPECT_EQ(c.at(40, 20), kRed) << "guard column";
             EXPECT_EQ(c.at(30, 30), kRed) << "guard row";
             EXPECT_EQ(c.at(40, 30), kRed) << "guard corner";
             EXPECT_EQ(c.at(30, 20), kRed);
             EXPECT_EQ(c.at(19, 20), kWhite);
         }},
        {"two polygons at one depth: the first keeps the pixel", 0,
         [](ZBuffer& t) {
             t.rect(5, 5, 35, 25, 0.5, cRed);
             t.rect(10, 10, 30, 20, 0.5, cBlue);
         },
         [](const Codes& c) {
             EXPECT_EQ(c.count(kBlue), 0);
             EXPECT_EQ(c.at(20, 15), kRed);
         }},
        {"a nearer polygon drawn second takes the pixel", 0,
         [](ZBuffer& t) {
             t.rect(5, 5, 35, 25, 0.5, cRed);
             t.rect(10, 10, 30, 20, 0.25, cBlue);
         },
         [](const Codes& c) {
             EXPECT_EQ(c.at(20, 15), kBlue);
             EXPECT_EQ(c.at(7, 7), kRed);
         }},
        {"horizontal and vertical edges walk without dividing by zero", 0,
         [](ZBuffer& t) { t.rect(10.3, 5.3, 20.7, 15.7, 0.5, cRed); },
         [](const Codes& c) {
             // Every pixel whose centre lies inside, nothing beyond the
             // pixels the edges pass through.
             for (int y = 0; y <= 30; ++y)
                 for (int x = 0; x <= 40; ++x) {
                     const bool inside = x + 0.5 > 10.3 && x + 0.5 < 20.7 && y + 0.5 > 5.3 && y + 0.5 < 15.7;
                     const bool touched = x >= 10 && x <= 20 && y >= 5 && y <= 15;
                     if (inside) {
                         EXPECT_EQ(c.at(x, y), kRed) << x << ", " << y;
                     }
                     if (!touched) {
                         EXPECT_EQ(c.at(x, y), kWhite) << x << ", " << y;
                     }
                 }
         }},
        {"a black palette polygon gets white edges", 2,
         [](ZBuffer& t) { t.rect(10, 5, 30, 25, 0.5, ShadeColor{-101.0, 0.0, 0.0}); },
         [](const Codes& c) {
             double rgb[3];
             drGetPaletteColor(1, &rgb[0], &rgb[1], &rgb[2]);
             ASSERT_LT(rgb[0] + rgb[1] + rgb[2], 0.003) << "palette entry 1 is black";
             EXPECT_EQ(c.at(10, 15), kWhite) << "left edge";
             EXPECT_EQ(c.at(20, 25), kWhite) << "top edge";
             EXPECT_EQ(c.at(20, 15), kBlack) << "face";
         }},
        {"any other polygon gets black edges", 2, [](ZBuffer& t) { t.rect(10, 5, 30, 25, 0.5, cRed); },
         [](const Codes& c) {
             EXPECT_EQ(c.at(10, 15), kBlack);
             EXPECT_EQ(c.at(30, 15), kBlack);
             EXPECT_EQ(c.at(20, 5), kBlack);
             EXPECT_EQ(c.at(20, 15), kRed);
         }},
        {"style 1 paints faces in the background and keeps edges and outlines", 1,
         [](ZBuffer& t) {
             const ZbMaterial m{5, nullptr};
             t.fill({{10, 5}, {30, 5}, {30, 25}, {10, 25}}, 0.5, cRed, &m);
         },
         [](const Codes& c) {
             const double code[3] = {-105.0, 0.0, 0.0};
             const std::uint32_t edge = drGetNearestColorCode(code);
             ASSERT_NE(edge, kWhite);
             EXPECT_EQ(c.at(10, 15), edge);
             EXPECT_EQ(c.at(20, 25), edge);
             EXPECT_EQ(c.at(20, 15), kWhite);
             EXPECT_EQ(c.count(kRed), 0);
         }},
        {"a polygon passing behind a nearer one is outlined where it enters and leaves its shadow", 2,
         [](ZBuffer& t) {
             t.rect(15, 8, 25, 22, 0.2, cBlue, false);  // near, its edges not drawn
             t.rect(5, 12, 35, 18, 0.8, cRed);           // far, across behind it
         },
         [](const Codes& c) {
             // The far span's rows strictly inside (13 to 17): the first
             // hidden pixel (column 15) and the first visible one after the
             // shadow (26, one past the near walker's) mark the row below.
             for (int y = 13; y <= 17; ++y) {
                 EXPECT_EQ(c.at(15, y - 1), kBlack) << "enters, row " << y;
                 EXPECT_EQ(c.at(26, y - 1), kBlack) << "leaves, row " << y;
                 EXPECT_EQ(c.at(30, y), kRed);
                 EXPECT_EQ(c.at(20, y), kBlue);
             }
             EXPECT_EQ(c.at(15, 17), kBlue) << "no mark from the far top row";
             EXPECT_EQ(c.at(26, 17), kWhite) << "the pixel leaving the shadow keeps its colour";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(40, 30, c.style);
        c.draw(*this);
        ASSERT_EQ(zbFlushBuffer(), 0);
        EXPECT_FALSE(zbBufferHeld());
        c.check(codes_);
    }
}

TEST_F(ZBuffer, FillStylesAndSegments) {
    open(40, 30, 0);
    EXPECT_EQ(zbSetFillStyle(3), 1);
    EXPECT_EQ(zbSetFillStyle(-1), 1);
    rect(10, 5, 30, 25, 0.5, cRed);
    // Style 0 was kept: no edges.
    const ShadeVertex ends[2] = {{0.0, 0.5, 0.1, 1.0}, {1.0, 0.5, 0.1, 1.0}};
    const ShadeColor colours[2] = {cBlue, cBlue};
    zbDrawLine(ends, colours);
    const ShadeVertex behind[2] = {{0.5, 0.0, 0.9, 1.0}, {0.5, 1.0, 0.9, 1.0}};
    zbDrawLine(behind, colours);
    ASSERT_EQ(zbFlushBuffer(), 0);
    EXPECT_EQ(codes_.at(10, 10), kRed);
    for (int x = 0; x <= 40; ++x) EXPECT_EQ(codes_.at(x, 15), kBlue) << x;
    EXPECT_EQ(codes_.at(20, 10), kRed) << "the segment behind the face is hidden";
    EXPECT_EQ(codes_.at(20, 2), kBlue) << "and shown outside it";
}

TEST_F(ZBuffer, RowsOfAPictureGivenUpAreReleasedUndrawn) {
    open(40, 30, 0);
    rect(0, 0, 40, 30, 0.1, cBlue);
    EXPECT_EQ(zbRecordedCount(), 1);
    // Given up before its flush: the next picture of the same size starts
    // from cleared rows.
    ASSERT_EQ(zbInitBuffer(), 0);
    EXPECT_EQ(zbRecordedCount(), 0);
    rect(10, 10, 20, 20, 0.5, cRed);
    ASSERT_EQ(zbFlushBuffer(), 0);
    EXPECT_EQ(codes_.count(kBlue), 0);
    EXPECT_EQ(codes_.at(15, 15), kRed);
    EXPECT_EQ(codes_.at(5, 5), kWhite);
}

TEST_F(ZBuffer, RowsThatCannotBeHadLeaveNothingHeldAndOneReport) {
    zuvtest::MessageLog log;
    codes_.width = 40;
    codes_.height = 30;
    output_ = ZbOutput{40, 30, sinkRow};
    gCodes = &codes_;
    zbSetOutput(&output_);
    for (long fail : {0L, 1L}) {
        log.clear();
        zbReleaseBuffer();
        utFailAllocationAfter(fail);
        const int result = zbInitBuffer();
        utFailAllocationAfter(-1);
        EXPECT_EQ(result, 1) << fail;
        EXPECT_FALSE(zbBufferHeld());
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_NE(log.all()[0].second.find("zbInitBuffer"), std::string::npos);
        // What comes after is ignored; the flush draws nothing.
        const ShadeVertex v[3] = {{0.1, 0.1, 0.5, 1}, {0.9, 0.1, 0.5, 1}, {0.5, 0.9, 0.5, 1}};
        const ShadeColor c[3] = {cRed, cRed, cRed};
        zbFillPolygon(3, v, c, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(zbRecordedCount(), 0);
        EXPECT_EQ(zbFlushBuffer(), 0);
    }
}

TEST_F(ZBuffer, InputThatIsNotSoundWritesNothingOutside) {
    open(40, 30, 2);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const ShadeColor c[4] = {cRed, cRed, cRed, cRed};
    const ShadeVertex notFinite[3] = {{0.1, 0.1, 0.5, 1}, {nan, 0.1, 0.5, 1}, {0.5, 0.9, 0.5, 1}};
    zbFillPolygon(3, notFinite, c, nullptr, nullptr, nullptr, nullptr, nullptr);
    const ShadeVertex infinite[3] = {{0.1, 0.1, 0.5, 1}, {0.9, inf, 0.5, 1}, {0.5, 0.9, 0.5, 1}};
    zbFillPolygon(3, infinite, c, nullptr, nullptr, nullptr, nullptr, nullptr);
    const ShadeVertex badDepth[3] = {{0.1, 0.1, 0.5, 1}, {0.9, 0.1, nan, 1}, {0.5, 0.9, 0.5, 1}};
    zbFillPolygon(3, badDepth, c, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(zbRecordedCount(), 0);
    zbFillPolygon(2, notFinite, c, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(zbRecordedCount(), 0);
    // Far outside on every side, depths beyond 0..1: only what lies on the
    // canvas (guard row and column included) is written, and never past it.
    const ShadeVertex wide[4] = {{-3.0, -2.0, -0.5, 1}, {4.0, -2.0, 1.5, 1}, {4.0, 3.0, 0.2, 1}, {-3.0, 3.0, 0.2, 1}};
    zbFillPolygon(4, wide, c, nullptr, nullptr, nullptr, nullptr, nullptr);
    const ShadeVertex far[3] = {{-1e9, 0.5, 0.5, 1}, {1e9, 0.5, 0.5, 1}, {0.5, 1e9, 0.5, 1}};
    zbFillPolygon(3, far, c, nullptr, nullptr, nullptr, nullptr, nullptr);
    const ShadeVertex line[2] = {{-5.0, -5.0, 0.1, 1}, {6.0, 6.0, 0.1, 1}};
    zbDrawLine(line, c);
    ASSERT_EQ(zbFlushBuffer(), 0);
    EXPECT_EQ(codes_.count(0xDEADBEEF), 0) << "every row reached the sink";
    EXPECT_GT(codes_.count(kRed), 0);
}

TEST_F(ZBuffer, CanvasesFillToEveryRow) {
    const int sizes[][2] = {{640, 480}, {1920, 1080}, {1280, 2160}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s[0]) + " x " + std::to_string(s[1]));
        open(s[0], s[1], 0);
        const ShadeVertex a[3] = {{0, 0, 0.5, 1}, {1, 0, 0.5, 1}, {1, 1, 0.5, 1}};
        const ShadeVertex b[3] = {{0, 0, 0.5, 1}, {1, 1, 0.5, 1}, {0, 1, 0.5, 1}};
        const ShadeColor c[3] = {cRed, cRed, cRed};
        zbFillPolygon(3, a, c, nullptr, nullptr, nullptr, nullptr, nullptr);
        zbFillPolygon(3, b, c, nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(zbFlushBuffer(), 0);
        int unfilled = 0;
        for (int y = 0; y < s[1]; ++y)
            for (int x = 0; x < s[0]; ++x) unfilled += codes_.at(x, y) != kRed;
        EXPECT_EQ(unfilled, 0);
    }
}

namespace {

// Random triangles of every size and tilt with edges flagged at random,
// many of them passing through one another, and segments among them.
void randomScene(unsigned seed, int count) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int t = 0; t < count; ++t) {
        const double cx = unit(rng), cy = unit(rng), reach = 0.02 + 0.3 * unit(rng);
        ShadeVertex v[3];
        ShadeColor c[3];
        int flags[3];
        for (int k = 0; k < 3; ++k) {
            v[k] = {std::clamp(cx + (unit(rng) * 2 - 1) * reach, 0.0, 1.0),
                    std::clamp(cy + (unit(rng) * 2 - 1) * reach, 0.0, 1.0), 0.05 + 0.9 * unit(rng), 1.0};
            c[k] = {unit(rng), unit(rng), unit(rng)};
            flags[k] = unit(rng) < 0.7 ? 1 : 0;
        }
        if (t % 10 == 9) {
            zbDrawLine(v, c);
        } else {
            zbFillPolygon(3, v, c, flags, nullptr, nullptr, nullptr, nullptr);
        }
    }
}

}  // namespace

std::vector<int>* gRowOrder = nullptr;

// Rows go out as their bands end, while bands above are still drawn: each
// exactly once, from the bottom row up to the guard row, on any number of
// threads.
TEST_F(ZBuffer, RowsGoOutOnceEachFromTheBottomUp) {
    for (int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        gnSetThreadCount(threads);
        open(97, 20 * zbBandRows + 5, 2);
        for (int k = 0; k < 40; ++k) rect(3 + k, 2.0 + k * 16.3, 60 + k, 30.0 + k * 16.3, 0.5, k % 2 ? cRed : cBlue);
        std::vector<int> order;
        gRowOrder = &order;
        output_.row = [](int y, const std::uint32_t* row) {
            gRowOrder->push_back(y);
            sinkRow(y, row);
        };
        ASSERT_EQ(zbFlushBuffer(), 0);
        gRowOrder = nullptr;
        ASSERT_EQ(static_cast<int>(order.size()), codes_.height + 1);
        for (int y = 0; y <= codes_.height; ++y) EXPECT_EQ(order[static_cast<std::size_t>(y)], y);
        EXPECT_EQ(codes_.count(0xDEADBEEF), 0);
    }
}

TEST_F(ZBuffer, OneThreadAndEightDrawTheSamePicture) {
    struct Case {
        const char* what;
        int width, height, style;
        std::function<void(ZBuffer&)> draw;
    };
    const Case cases[] = {
        {"random triangles with edges and outlines", 640, 480, 2, [](ZBuffer&) { randomScene(3, 3000); }},
        {"random triangles in style 1", 333, 257, 1, [](ZBuffer&) { randomScene(11, 800); }},
        {"random triangles in style 0", 1920, 1080, 0, [](ZBuffer&) { randomScene(5, 2000); }},
        // Far spans crossing the band edges behind a near polygon: the
        // outline marks of each band's row above fall on its top row.
        {"outlines on band edges", 200, 4 * zbBandRows + 4, 2,
         [](ZBuffer& t) {
             t.rect(60, 2, 90, 4 * zbBandRows + 2, 0.2, cBlue, false);
             for (int k = 1; k <= 4; ++k) t.rect(10, k * zbBandRows - 5, 150, k * zbBandRows + 4, 0.8, cRed);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> pictures[2];
        for (int threads : {1, 8}) {
            gnSetThreadCount(threads);
            open(c.width, c.height, c.style);
            c.draw(*this);
            ASSERT_EQ(zbFlushBuffer(), 0);
            pictures[threads == 8] = codes_.codes;
        }
        int differ = 0;
        for (std::size_t i = 0; i < pictures[0].size(); ++i) differ += pictures[0][i] != pictures[1][i];
        EXPECT_EQ(differ, 0);
    }
    // The band edges of the last case carry marks made from the row above.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(codes_.at(60, k * zbBandRows - 1), kBlack) << "band edge " << k;
}

// Edge flags are kept per edge however many vertices a polygon has: a
// round polygon with only the edges of its right side flagged shows black
// edges there and none on its left.
TEST_F(ZBuffer, EachEdgeKeepsItsOwnFlag) {
    for (int n : {12, 32, 33, 48}) {
        SCOPED_TRACE(n);
        open(100, 80, 2);
        const double cx = 50.0, cy = 40.0, radius = 30.0;
        std::vector<ShadeVertex> v;
        std::vector<ShadeColor> c(static_cast<std::size_t>(n), cRed);
        std::vector<int> flags;
        for (int i = 0; i < n; ++i) {
            const double a = 2.0 * M_PI * i / n, mid = 2.0 * M_PI * (i + 0.5) / n;
            v.push_back({(cx + radius * std::cos(a)) / 100.0, (cy + radius * std::sin(a)) / 80.0, 0.5, 1.0});
            flags.push_back(std::cos(mid) > 0.3 ? 1 : 0);
        }
        zbFillPolygon(n, v.data(), c.data(), flags.data(), nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(zbFlushBuffer(), 0);
        int blackRight = 0, blackLeft = 0;
        for (int y = 0; y <= 80; ++y)
            for (int x = 0; x <= 100; ++x) {
                if (codes_.at(x, y) != kBlack) continue;
                if (x >= cx + 10) ++blackRight;
                if (x <= cx - 10) ++blackLeft;
            }
        EXPECT_GT(blackRight, 40);
        EXPECT_EQ(blackLeft, 0);
        EXPECT_EQ(codes_.at(static_cast<int>(cx - radius) + 1, static_cast<int>(cy)), kRed);
        EXPECT_EQ(codes_.at(static_cast<int>(cx + radius) - 1, static_cast<int>(cy)), kBlack);
    }
}

// An image draped on a polygon: where u and v lie in 0..1 a pixel takes
// the image's colour times the factors plus the offsets, elsewhere the
// polygon's own; under the hue ramp (palette type 0) never the image's.
TEST_F(ZBuffer, TexturedPixelsTakeTheImagesColourWithFactorsAndOffsets) {
    sdHooks.textureColor = [](const void*, double u, double v, double, double, double* rgb) {
        rgb[0] = u;
        rgb[1] = v;
        rgb[2] = 1.0;
    };
    static const int image = 0;
    const ZbMaterial material{1, &image};
    // A square from u = -0.5 on the left to 1 on the right, v 0 to 1 up.
    const ShadeVertex v[4] = {{0.0, 0.0, 0.5, 1}, {1.0, 0.0, 0.5, 1}, {1.0, 1.0, 0.5, 1}, {0.0, 1.0, 0.5, 1}};
    const ShadeColor c[4] = {cRed, cRed, cRed, cRed};
    const Mpoint2 t[4] = {{-0.5, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {-0.5, 1.0}};
    const Mpoint3 f[4] = {{0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}};
    const Mpoint3 o[4] = {{0.25, 0.25, 0.0}, {0.25, 0.25, 0.0}, {0.25, 0.25, 0.0}, {0.25, 0.25, 0.0}};
    open(60, 40, 0);
    zbFillPolygon(4, v, c, nullptr, t, f, o, &material);
    ASSERT_EQ(zbFlushBuffer(), 0);
    // Column 45 is at u = -0.5 + 1.5 * 45.5 / 60, row 20 at v = 20.5 / 40.
    const double u = -0.5 + 1.5 * 45.5 / 60, w = 20.5 / 40;
    const double expected[3] = {u * 0.5 + 0.25, w * 0.5 + 0.25, 0.5};
    const std::uint32_t code = codes_.at(45, 20);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(((code >> (16 - 8 * k)) & 255) / 255.0, expected[k], 3.0 / 255) << "channel " << k;
    EXPECT_EQ(codes_.at(5, 20), kRed) << "u below 0: the polygon's own colour";
    // Under the hue ramp the image is not shown: the colour is a place on
    // the ramp.
    double tint[3] = {0, 0, 0};
    drSetRenderPalette(0, tint, 0, 240);
    ASSERT_EQ(zbInitBuffer(), 0);
    zbFillPolygon(4, v, c, nullptr, t, f, o, &material);
    ASSERT_EQ(zbFlushBuffer(), 0);
    EXPECT_EQ(codes_.at(45, 20), drGetRampColorCode(cRed.red));
    drSetRenderPalette(2, tint, 0, 0);
}

// The same through the real texture look-up: a 4 x 4 image of four
// coloured quarters mapped over the left two thirds of a square (u from 0
// to 1.5 across it). Each pixel of the left part shows the colour the
// look-up gives at the pixel's centre, the four quarters apart; past
// u = 1 the polygon keeps its own colour.
TEST_F(ZBuffer, TexturedPixelsShowTheImageThroughTheTextureLookUp) {
    sdHooks.textureColor = [](const void* image, double u, double v, double du, double dv, double* rgb) {
        txGetTextureColor(const_cast<TexMap*>(static_cast<const TexMap*>(image)), u, v, du, dv, rgb);
    };
    const std::uint8_t quarters[4][4] = {{255, 0, 255, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    Texture texture;
    texture.name = "quarters";
    texture.refCount = 1;
    texture.image.width = texture.image.height = 4;
    texture.image.texels = static_cast<std::uint8_t*>(std::malloc(4 * 16));
    ASSERT_NE(texture.image.texels, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            std::copy_n(quarters[(y / 2) * 2 + x / 2], 4, texture.image.texels + 4 * (y * 4 + x));
    TexMap map;
    map.texture = &texture;
    const ZbMaterial material{1, &map};
    const int W = 60, H = 40;
    const ShadeVertex v[4] = {{0.0, 0.0, 0.5, 1}, {1.0, 0.0, 0.5, 1}, {1.0, 1.0, 0.5, 1}, {0.0, 1.0, 0.5, 1}};
    const ShadeColor c[4] = {cRed, cRed, cRed, cRed};
    const Mpoint2 t[4] = {{0.0, 0.0}, {1.5, 0.0}, {1.5, 1.0}, {0.0, 1.0}};
    open(W, H, 0);
    zbFillPolygon(4, v, c, nullptr, t, nullptr, nullptr, &material);
    ASSERT_EQ(zbFlushBuffer(), 0);
    std::set<std::uint32_t> seen;
    for (int y : {8, 30})
        for (int x : {8, 30, 52}) {
            const double u = 1.5 * (x + 0.5) / W, w = (y + 0.5) / H;
            SCOPED_TRACE("pixel " + std::to_string(x) + ", " + std::to_string(y));
            if (u > 1.0) {
                EXPECT_EQ(codes_.at(x, y), kRed);
                continue;
            }
            double rgb[3] = {0, 0, 0};
            ASSERT_EQ(txGetTextureColor(&map, u, w, 0.0, 0.0, rgb), 0);
            EXPECT_EQ(codes_.at(x, y), drGetNearestColorCode(rgb));
            seen.insert(codes_.at(x, y));
        }
    EXPECT_EQ(seen.size(), 4u) << "the four quarters";
    EXPECT_EQ(seen.count(kRed), 0u) << "the polygon's own colour inside the image";
    std::free(texture.image.texels);
}

}  // namespace zbuffer_test
