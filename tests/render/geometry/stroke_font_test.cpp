/*
 * Checks the stroke font from its number table to the placed line segments. A table is parsed into
 * unit-square glyphs at a given curve resolution, and ftGenerateFont then lays these out along a
 * direction as a TriList whose entries are segments. The loaded font, the table in use and the
 * message presenter are shared by the whole process, so the fixture resets them around every test.
 * The last test draws all characters through GDI, which allows the result to be looked at as a
 * picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "render/geometry/stroke_font.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

namespace {

std::vector<std::string>& spoken() {
    // The presenter lambda in SetUp captures nothing, so it can reach the collected messages only
    // through an object with static lifetime.
    static std::vector<std::string> said;
    return said;
}

// Loads nothing by itself; every test starts and ends without a font and
// with the built-in table, and records what would be told to the user.
class StrokeFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        spoken().clear();
        previous_ = gnSetMessagePresenter([](int, const char* text) { spoken().push_back(text); });
        // A font loaded by an earlier test would otherwise be used again, whatever table is set
        // next.
        ftFreeFont();
        ftiUseFontTable(nullptr, 0);
    }
    void TearDown() override {
        ftFreeFont();
        ftiUseFontTable(nullptr, 0);
        // The earlier presenter goes back last, so that whatever the clean-up might report still
        // lands in the recorder.
        gnSetMessagePresenter(previous_);
    }

    // Text along x with y up, at the origin, unanchored.
    static TriList* flat(const char* text, double size = 1.0, const double* direction = nullptr) {
        const double x[3] = {1, 0, 0}, up[3] = {0, 1, 0}, origin[3] = {0, 0, 0}, anchor[2] = {0, 0};
        // The list belongs to the caller, who frees it with soFreeTriList or wraps it in a
        // ListPtr. It is null when there is nothing to draw.
        return ftGenerateFont(text, 10, direction ? direction : x, up, origin, anchor, size);
    }

    struct Box {
        // The box starts inside out, so the first vertex sets all four sides.
        double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    };
    static Box box(const TriList* list) {
        Box b;
        for (int v = 0; v < list->nverts; ++v) {
            b.x0 = std::min(b.x0, list->verts[v].x);
            b.y0 = std::min(b.y0, list->verts[v].y);
            b.x1 = std::max(b.x1, list->verts[v].x);
            b.y1 = std::max(b.y1, list->verts[v].y);
        }
        return b;
    }

private:
    GnMessagePresenter previous_ = nullptr;
};

struct ListDeleter {
    // soFreeTriList wants the address of a pointer; l is the deleter's own copy, so its address
    // will do.
    void operator()(TriList* l) const { soFreeTriList(&l); }
};
using ListPtr = std::unique_ptr<TriList, ListDeleter>;

// The numbers of one character of the built-in table, found by its code.
std::vector<double> glyphRow(int code, int* strokes, int* curves) {
    const double* d = ftBuiltinFontData;
    // Six numbers head the table, the first being the count of characters. Each row then has the
    // code, the advance, the counts of strokes and curves, and the coordinates.
    int at = 6;
    for (int c = 0; c < static_cast<int>(d[0]); ++c) {
        const int g = static_cast<int>(d[at + 2]), h = static_cast<int>(d[at + 3]);
        // A stroke takes two points and a curve four. The blank has negative counts and no
        // coordinates; put into the formula, they would move the position backwards.
        const int numbers = (g < 0 || h < 0) ? 0 : 4 * g + 8 * h;
        if (static_cast<int>(d[at]) == code) {
            *strokes = g;
            *curves = h;
            return std::vector<double>(d + at + 4, d + at + 4 + numbers);
        }
        at += 4 + numbers;
    }
    *strokes = *curves = -2;
    // Counts of -2 mark a code that no row carries.
    return {};
}

}  // namespace

TEST_F(StrokeFontTest, TheBuiltInTableHasNinetyFivePrintableCharactersInItsOrderAndBox) {
    const double* d = ftBuiltinFontData;
    EXPECT_EQ(d[0], 95);
    EXPECT_EQ(d[2], 0);
    EXPECT_EQ(d[3], -2.3);
    EXPECT_EQ(d[4], 10);
    EXPECT_EQ(d[5], 10);
    std::vector<int> expected = {32};
    for (int c = 33; c <= 64; ++c) expected.push_back(c);
    for (int c = 91; c <= 96; ++c) expected.push_back(c);
    for (int c = 123; c <= 126; ++c) expected.push_back(c);
    for (int c = 65; c <= 90; ++c) expected.push_back(c);
    for (int c = 97; c <= 122; ++c) expected.push_back(c);

    int at = 6;
    for (int code : expected) {
        // Keeps the four header numbers of the row inside the table before they are read.
        ASSERT_LT(at + 4, ftBuiltinFontDataCount);
        EXPECT_EQ(d[at], code);
        EXPECT_EQ(d[at + 1], 10) << "advance of " << code;
        const int g = static_cast<int>(d[at + 2]), h = static_cast<int>(d[at + 3]);
        if (code == ' ') {
            EXPECT_TRUE(g < 0 && h < 0);
            at += 4;
            continue;
        }
        EXPECT_GT(g + h, 0) << "character " << code << " has no strokes";
        const int numbers = 4 * g + 8 * h;
        for (int i = 0; i < numbers; ++i) {
            const double v = d[at + 4 + i];
            // Coordinates alternate, x at even places and y at odd ones, and each has its own
            // range in the box.
            if (i % 2 == 0)
                EXPECT_TRUE(v >= 0 && v <= 10) << "x " << v << " of " << code;
            else
                EXPECT_TRUE(v >= -2.3 && v <= 10) << "y " << v << " of " << code;
        }
        at += 4 + numbers;
    }
    // Ending exactly at the count proves that no row is short and that nothing follows the last
    // one.
    EXPECT_EQ(at, ftBuiltinFontDataCount);
}

TEST_F(StrokeFontTest, TheNamedRowsOfTheTableAreKept) {
    int g = 0, h = 0;
    const std::vector<double> minus = glyphRow('-', &g, &h);
    EXPECT_EQ(g, 1);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(minus, (std::vector<double>{1.8, 4.3, 8.0, 4.3}));
    glyphRow('1', &g, &h);
    EXPECT_EQ(g, 3);
    EXPECT_EQ(h, 0);
    glyphRow('A', &g, &h);
    EXPECT_EQ(g, 5);
    EXPECT_EQ(h, 0);
    glyphRow('O', &g, &h);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(h, 2);
}

TEST_F(StrokeFontTest, LoadingNormalisesTheBoxAndSharesGlyphPoints) {
    ASSERT_EQ(ftReadFontFile(10), 0);
    const StrokeFont* font = ftGetLoadedFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->resolution, 10);
    // The offset is the height of y = 0 inside the box after scaling: (0 + 2.3) / (10 + 2.3) =
    // 0.187.
    EXPECT_NEAR(font->baselineOffset, 2.3 / 12.3, 1e-12);
    // The tables are indexed by character code.
    const auto glyph = [font](unsigned char c) { return font->glyphs[c]; };
    EXPECT_DOUBLE_EQ(font->advances[static_cast<unsigned char>('A')], 1.0);
    // Codes without a row still have a full advance, so they leave a gap like a blank instead of
    // letting their neighbours overlap.
    EXPECT_DOUBLE_EQ(font->advances[5], 1.0);  // not in the table
    EXPECT_EQ(glyph(' '), nullptr);
    ASSERT_NE(glyph('A'), nullptr);
    EXPECT_EQ(glyph('A')->start.size(), 5u);
    EXPECT_EQ(glyph('O')->start.size(), 20u);  // two curves of ten pieces
    // The crossbar of "A" starts where the lower left leg ends.
    EXPECT_EQ(glyph('A')->end[0], glyph('A')->start[4]);
    for (int p = 0; p < font->pointCount; ++p) {
        EXPECT_TRUE(font->points[p].x >= 0 && font->points[p].x <= 1);
        EXPECT_TRUE(font->points[p].y >= 0 && font->points[p].y <= 1);
    }
}

TEST_F(StrokeFontTest, ANewResolutionReloadsTheFont) {
    TriList* o10 = flat("O");
    ASSERT_NE(o10, nullptr);
    // The letter has two curves and no straight strokes: 2 x 10 pieces here, and 2 x 5 after the
    // change of resolution.
    EXPECT_EQ(o10->ntris, 20);
    soFreeTriList(&o10);
    const double x[3] = {1, 0, 0}, up[3] = {0, 1, 0}, origin[3] = {0, 0, 0}, anchor[2] = {0, 0};
    TriList* o5 = ftGenerateFont("O", 5, x, up, origin, anchor, 1.0);
    ASSERT_NE(o5, nullptr);
    EXPECT_EQ(o5->ntris, 10);
    EXPECT_EQ(ftGetLoadedFont()->resolution, 5);
    soFreeTriList(&o5);
}

TEST_F(StrokeFontTest, AAndMinusMakeOneListOfSixSegmentsOneAdvanceApart) {
    ListPtr list(flat("A-"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->next, nullptr);
    // Five strokes for the "A" and one for the "-", joined in a single list rather than one list
    // per character.
    EXPECT_EQ(list->ntris, 6);
    EXPECT_EQ(list->nnormals, 1);
    for (int t = 0; t < list->ntris; ++t) EXPECT_EQ(list->tris[t].kind, 4);
    // The "-" is the only horizontal segment at its height, one advance
    // (1.0 x size) to the right of the A's own stroke positions.
    const double y = (4.3 + 2.3) / 12.3 + 2.3 / 12.3;
    int found = 0;
    for (int t = 0; t < list->ntris; ++t) {
        // Text entries are segments, so only the first two vertex indices of each are read.
        const Mpoint3& a = list->verts[list->tris[t].vertex[0]];
        const Mpoint3& b = list->verts[list->tris[t].vertex[1]];
        if (std::fabs(a.y - y) < 1e-9 && std::fabs(b.y - y) < 1e-9) {
            ++found;
            // The table has the "-" from x = 1.8 to 8.0 in a box 10 wide, which makes 0.18 to 0.80
            // after the advance of 1.0.
            EXPECT_NEAR(std::min(a.x, b.x), 1.0 + 0.18, 1e-9);
            EXPECT_NEAR(std::max(a.x, b.x), 1.0 + 0.80, 1e-9);
        }
    }
    EXPECT_EQ(found, 1);
}

TEST_F(StrokeFontTest, EmptyAndBlankTextsGiveNoList) {
    EXPECT_EQ(flat(""), nullptr);
    EXPECT_EQ(flat(nullptr), nullptr);
    EXPECT_EQ(flat("   "), nullptr);
}

TEST_F(StrokeFontTest, BlanksAndBytesAbove127AdvanceWithoutStrokes) {
    ListPtr together(flat("AA")), apart(flat("A A")), high(flat("A\xC3\xA9"));
    ListPtr a(flat("A"));
    ASSERT_TRUE(together && apart && high && a);
    EXPECT_EQ(apart->ntris, 10);
    // The last "A" starts at 1 in "AA" and at 2 in "A A", so the right edges differ by one
    // advance.
    EXPECT_NEAR(box(apart.get()).x1 - box(together.get()).x1, 1.0, 1e-9);
    // Two bytes above 127: two spaces, nothing drawn.
    EXPECT_EQ(high->ntris, 5);
    EXPECT_NEAR(box(high.get()).x1, box(a.get()).x1, 1e-12);
}

TEST_F(StrokeFontTest, PlacementFollowsOriginAnchorDirectionAndUp) {
    ListPtr base(flat("H"));
    const double twice[3] = {2, 0, 0};
    // The length of the direction counts: a vector of length 2 stretches the text along the
    // baseline and leaves its height alone.
    ListPtr wide(flat("H", 1.0, twice));
    ASSERT_TRUE(base && wide);
    const Box b = box(base.get()), w = box(wide.get());
    EXPECT_NEAR(w.x0, 2 * b.x0, 1e-9);
    EXPECT_NEAR(w.x1, 2 * b.x1, 1e-9);
    EXPECT_NEAR(w.y0, b.y0, 1e-9);
    EXPECT_NEAR(w.y1, b.y1, 1e-9);

    // Written upward in the y-z plane, size 3, anchored at (1, 2) and moved
    // to (10, 20, 30); an up vector leaning along the baseline is made
    // perpendicular to it.
    const double dir[3] = {0, 1, 0}, up[3] = {0, 0.5, 1}, origin[3] = {10, 20, 30}, anchor[2] = {1, 2};
    // Taking the part along dir out of up leaves (0, 0, 1), so text x runs along world y, text y
    // along world z, and world x stays at 10.
    ListPtr turned(ftGenerateFont("H", 10, dir, up, origin, anchor, 3.0));
    ASSERT_TRUE(turned);
    ASSERT_EQ(turned->nverts, base->nverts);
    for (int v = 0; v < turned->nverts; ++v) {
        const Mpoint3& p = turned->verts[v];
        EXPECT_NEAR(p.x, 10, 1e-9);
        // Find the flat vertex this one came from: lx = 3 x - 1, ly = 3 y - 2.
        bool matched = false;
        // Vertices are looked up by position, so the test does not depend on both lists having the
        // same vertex order.
        for (int k = 0; k < base->nverts && !matched; ++k) {
            const Mpoint3& q = base->verts[k];
            // The anchor is subtracted after scaling and in text units: a flat vertex (0.5, 0.5)
            // lands at y = 20 + 1.5 - 1 and z = 30 + 1.5 - 2.
            matched = std::fabs(p.y - (20 + 3 * q.x - 1)) < 1e-9 && std::fabs(p.z - (30 + 3 * q.y - 2)) < 1e-9;
        }
        EXPECT_TRUE(matched) << "vertex " << v;
    }
}

TEST_F(StrokeFontTest, TheLowestPointOfTheBoxLandsAtTheBaselineOffset) {
    // One character whose stroke runs along the bottom of the box.
    static const double table[] = {1, 0, 0, -2.3, 10, 10, 95, 10, 1, 0, 0, -2.3, 10, -2.3};
    // The count covers all numbers: 6 in the head, 4 in the row header and 4 for the one stroke.
    ftiUseFontTable(table, 14);
    ListPtr line(flat("_"));
    ASSERT_TRUE(line);
    // The stroke at y = -2.3 scales to 0 and is then raised by the baseline offset, so even the
    // lowest ink lies above the origin.
    EXPECT_NEAR(box(line.get()).y0, 2.3 / 12.3, 1e-12);
    EXPECT_NEAR(box(line.get()).y0, 0.187, 0.001);
}

TEST_F(StrokeFontTest, ExtentsMeasureInkAndLetBlanksAdvance) {
    // The nines would show up in the checks if a corner were left unwritten.
    double lo[3] = {9, 9, 9}, hi[3] = {9, 9, 9};
    ASSERT_EQ(ftGetTextExtents("A", 10, 2.0, lo, hi), 0);
    ListPtr a(flat("A", 2.0));
    const Box b = box(a.get());
    EXPECT_NEAR(lo[0], b.x0, 1e-12);
    EXPECT_NEAR(lo[1], b.y0, 1e-12);
    EXPECT_NEAR(hi[0], b.x1, 1e-12);
    EXPECT_NEAR(hi[1], b.y1, 1e-12);
    EXPECT_EQ(lo[2], 0.0);

    // A blank inside the text is measured as its advance.
    ASSERT_EQ(ftGetTextExtents("A A", 10, 2.0, lo, hi), 0);
    EXPECT_NEAR(lo[0], b.x0, 1e-12);
    // The second "A" starts two advances on, each 1.0 x size 2, so the right edge moves by 4.
    EXPECT_NEAR(hi[0], b.x1 + 2 * 2.0, 1e-12);
    ASSERT_EQ(ftGetTextExtents("1 0", 10, 1.0, lo, hi), 0);
    ListPtr spaced(flat("1 0"));
    EXPECT_NEAR(hi[0], box(spaced.get()).x1, 1e-12);

    // Nothing to measure: zero corners and 1.
    EXPECT_EQ(ftGetTextExtents("  ", 10, 1.0, lo, hi), 1);
    EXPECT_EQ(ftGetTextExtents("", 10, 1.0, lo, hi), 1);
    // The corners still hold the extents of "1 0" before the failing calls, so zeros here show
    // that a failure overwrites them.
    EXPECT_EQ(lo[0], 0.0);
    EXPECT_EQ(hi[1], 0.0);
}

TEST_F(StrokeFontTest, BrokenTablesAreRefusedWithAMessage) {
    struct Case {
        const char* what;
        std::vector<double> data;
    };
    // The truncated rows announce more than they hold: two strokes need 8 numbers and 5 follow, a
    // curve needs 8 and 6 follow. The flat box has no height to divide by. A count of 2e9 still
    // fits a 32-bit int, but four numbers for each stroke do not.
    const std::vector<Case> cases = {
        {"no characters", {0, 0, 0, -2.3, 10, 10}},
        {"too many characters", {131, 0, 0, -2.3, 10, 10}},
        {"code out of range", {1, 0, 0, -2.3, 10, 10, 130, 10, 0, 0}},
        {"negative code", {1, 0, 0, -2.3, 10, 10, -1, 10, 0, 0}},
        {"ends in a header", {2, 0, 0, -2.3, 10, 10, 65, 10, 0, 0, 66}},
        {"ends in a stroke", {1, 0, 0, -2.3, 10, 10, 65, 10, 2, 0, 1, 1, 2, 2, 3}},
        {"ends in a curve", {1, 0, 0, -2.3, 10, 10, 65, 10, 0, 1, 1, 1, 2, 2, 3, 3}},
        {"flat box", {1, 0, 0, 5, 10, 5, 65, 10, 0, 0}},
        {"huge stroke count", {1, 0, 0, -2.3, 10, 10, 65, 10, 2e9, 0}},
        {"empty table", {}},
    };
    for (const Case& c : cases) {
        spoken().clear();
        static const double nothing = 0;
        // A null pointer selects the built-in table, and data() of an empty vector may be null.
        // The empty case therefore passes a real address with a count of 0.
        ftiUseFontTable(c.data.empty() ? &nothing : c.data.data(), static_cast<int>(c.data.size()));
        EXPECT_EQ(ftReadFontFile(10), 1) << c.what;
        EXPECT_EQ(ftGetLoadedFont(), nullptr) << c.what;
        // Compared right after the one load, so the list must hold exactly one message; the calls
        // below are not counted.
        EXPECT_EQ(spoken(), std::vector<std::string>{"Error reading font file"}) << c.what;
        EXPECT_EQ(flat("A"), nullptr) << c.what;
        double lo[3], hi[3];
        EXPECT_EQ(ftGetTextExtents("A", 10, 1.0, lo, hi), 1) << c.what;
    }
    ftiUseFontTable(nullptr, 0);
    // The built-in table is back in use here, so it is the resolution of 0 that makes this load
    // fail.
    EXPECT_EQ(ftReadFontFile(0), 1);
    EXPECT_EQ(ftGetLoadedFont(), nullptr);
}

TEST_F(StrokeFontTest, BezierPointsRunFromTheFirstToTheLastControlPoint) {
    const double c[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    // Four pieces have five points, both ends included.
    Mpoint2 p[5];
    ftiEvaluateBezier(c, 4, p);
    EXPECT_EQ(p[0].x, 0.0);
    EXPECT_EQ(p[0].y, 0.0);
    EXPECT_EQ(p[4].x, 1.0);
    EXPECT_EQ(p[4].y, 0.0);
    // Halfway, the weights are 1/8, 3/8, 3/8, 1/8: x = 3/8 + 1/8 = 0.5 and y = 3/8 + 3/8 = 0.75.
    EXPECT_NEAR(p[2].x, 0.5, 1e-12);
    EXPECT_NEAR(p[2].y, 0.75, 1e-12);

    double v[4] = {-5, 20, 5, 1.15};
    const double min[2] = {0, -2.3}, size[2] = {10, 12.3};
    // Works in place on x, y pairs and clamps to 0..1: -5 would give -0.5 and becomes 0, 20 would
    // give 1.81 and becomes 1, while 1.15 gives 3.45 / 12.3 = 0.2805.
    ftiNormalizeFontCoords(v, 4, min, size);
    EXPECT_EQ(v[0], 0.0);
    EXPECT_EQ(v[1], 1.0);
    EXPECT_NEAR(v[2], 0.5, 1e-12);
    EXPECT_NEAR(v[3], 0.28048780487804875, 1e-12);
}

// Every character of the table drawn with the platform's lines into one
// sheet, and a line of small text as tick numbers and titles come out.
TEST_F(StrokeFontTest, GlyphSheet) {
    // Ninety-five characters in 16 columns take six rows, the last one not quite full; the strip
    // below holds the two lines of small text.
    const int cell = 44, columns = 16, rows = 6, margin = 8, small = 70;
    const int width = columns * cell + 2 * margin, height = rows * cell + 2 * margin + small;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(width, height, 1, 32, nullptr);
    // The previous bitmap is kept because GDI does not delete one that is still selected; it goes
    // back into the context before the clean-up.
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    platform::Surface& surface = *platform::gdiBitmapSurface(bmp);
    for (auto& p : surface.pixels) p = 0xFFFFFF;
    HPEN grid = CreatePen(PS_SOLID, 1, RGB(225, 225, 235));
    HPEN ink = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));

    auto drawText = [&](const char* text, double x, double baseY, double size) {
        TriList* list = flat(text, size);
        // Blank text has no list, and 0 tells the caller that nothing was drawn.
        if (!list) return 0;
        // The font puts its box bottom at 0.187 size above the origin and
        // the baseline another 0.187 higher: shift it onto baseY.
        const double lift = 2 * (2.3 / 12.3) * size;
        for (int t = 0; t < list->ntris; ++t) {
            const Mpoint3& a = list->verts[list->tris[t].vertex[0]];
            const Mpoint3& b = list->verts[list->tris[t].vertex[1]];
            // Screen y grows downward, so glyph heights are subtracted. At size 40 the baseline
            // lies at 14.96 in the list, and the equal lift brings it to baseY.
            MoveToEx(dc, static_cast<int>(std::lround(x + a.x)), static_cast<int>(std::lround(baseY - a.y + lift)),
                     nullptr);
            LineTo(dc, static_cast<int>(std::lround(x + b.x)), static_cast<int>(std::lround(baseY - b.y + lift)));
        }
        const int n = list->ntris;
        soFreeTriList(&list);
        return n;
    };

    int drawn = 0;
    for (int code = 32; code < 127; ++code) {
        const int k = code - 32, cx = margin + (k % columns) * cell, cy = margin + (k / columns) * cell;
        SelectObject(dc, grid);
        // Ten pixels stay free under the baseline; the deepest descender takes 2.3 / 12.3 x 40 =
        // 7.5 of them.
        const int base = cy + cell - 10;
        MoveToEx(dc, cx, base, nullptr);
        LineTo(dc, cx + cell - 4, base);
        SelectObject(dc, ink);
        const char text[2] = {static_cast<char>(code), 0};
        // A cell of 44 pixels holds a character of 40 pixels' advance.
        if (drawText(text, cx, base, 40.0) > 0) ++drawn;
    }
    SelectObject(dc, ink);
    const int y0 = margin + rows * cell + 22;
    drawText("Plot axes  X  0.0  4.0  8.0  1.25e+03  -5..55 step 5", margin, y0, 12.0);
    drawText("The quick brown fox jumps over the lazy dog (0123456789)", margin, y0 + 30, 9.0);
    SelectObject(dc, oldBmp);
    // All 95 codes from 32 to 126 draw something except the blank.
    EXPECT_EQ(drawn, 94);

    int inked = 0;
    // Only pure black counts, so neither the white ground nor the pale guide lines add to the sum.
    for (auto p : surface.pixels) inked += p == 0x000000;
    EXPECT_GT(inked, 3000);
    // The picture is written only when the variable names a directory. An error in creating it is
    // not checked here and shows up as a failed writePng.
    if (const char* dir = std::getenv("ZUV_TEST_OUTPUT"); dir && *dir) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        EXPECT_TRUE(platform::writePng(surface, std::string(dir) + "/stroke-font.png"));
    }
    DeleteObject(grid);
    DeleteObject(ink);
    DeleteObject(bmp);
    DeleteDC(dc);
}
