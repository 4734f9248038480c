/*
 * Checks how a display style record is filled, applied and copied. dpSetDisplayStyle fills the
 * record for a kind, dpApplyDisplayStyle turns it into drawing calls that a DrawRecorder logs, and
 * dpCopyDisplayStyle carries over the value fields of the source's kind. The value fields of the
 * kinds share storage, so some expectations look at a field of one kind after another kind was
 * written.
 */
#include <gtest/gtest.h>

#include "draw_recorder.h"
#include "render/style/display_style.h"

TEST(DisplayStyle, SetStoresTheValuesOfItsKindAndNeverTheShownFlag) {
    DisplayStyle s;
    s.display = 1;
    // Three values follow the kind and colour, and the kind decides which count: a line takes its
    // style from the first and its width from the second, a point only its radius from the second,
    // a text its font from the first and its fill from the third.
    dpSetDisplayStyle(&s, dsLine, 5, 2, 3, 0);
    EXPECT_EQ(s.u.line.style, 2);  // dash-dot
    EXPECT_EQ(s.u.line.width, 3);
    EXPECT_EQ(s.display, 1);
    dpSetDisplayStyle(&s, dsPoint, 6, 7, 4, 0);
    EXPECT_EQ(s.u.point.radius, 4);  // a is ignored
    EXPECT_EQ(s.color, 6);
    s.display = 0;
    dpSetDisplayStyle(&s, dsText, 1, 2, 0, 1);
    EXPECT_EQ(s.u.text.font, 2);
    EXPECT_EQ(s.u.text.fill, 1);
    EXPECT_EQ(s.display, 0);
    dpSetDisplayStyle(&s, 42, 9, 1, 1, 1);  // unknown kind: kind and colour only
    EXPECT_EQ(s.kind, 42);
    EXPECT_EQ(s.color, 9);
}

TEST(DisplayStyle, ApplyPutsTheDrawingLayerIntoTheStyle) {
    struct Case {
        std::int32_t kind, a, b;
        std::vector<std::string> ops;
        int last;  // the last call's integer
    };
    const Case cases[] = {
        {dsPoint, 0, 4, {"color", "pointSize"}, 4},
        {dsLine, 2, 3, {"color", "lineStyle"}, 3},
        {dsColorOnly, 0, 0, {"color"}, 11},
        {dsText, 2, 0, {"color"}, 11},
        {dsSymbol, 5, 12, {"color", "lineStyle"}, 2},  // a solid pen of width 2, whatever the symbol
        {dsFill, 7, 0, {"color", "fill"}, 7},
        {17, 1, 1, {"color"}, 11},
    };
    // Each case gets its own recorder, so the log holds the calls of one style only. Where the
    // colour call is the last one, its integer is the colour 11.
    for (const Case& c : cases) {
        DrawRecorder r;
        DisplayStyle s;
        dpSetDisplayStyle(&s, c.kind, 11, c.a, c.b, 0);
        dpApplyDisplayStyle(&s);
        ASSERT_EQ(r.calls.size(), c.ops.size()) << c.kind;
        for (std::size_t i = 0; i < c.ops.size(); ++i) EXPECT_EQ(r.calls[i].op, c.ops[i]) << c.kind;
        EXPECT_EQ(r.calls.back().n, c.last) << c.kind;
        if (c.kind == dsSymbol) {
            EXPECT_EQ(r.calls.back().a, 0);  // solid
        }
        if (c.kind == dsLine) {
            EXPECT_EQ(r.calls.back().a, 2);  // dash-dot
        }
    }
}

TEST(DisplayStyle, CopyTakesTheValueFieldsOfTheSourceKindOnly) {
    DisplayStyle line, fill, dst;
    dpSetDisplayStyle(&line, dsLine, 3, 1, 5, 0);
    line.display = 1;
    dpSetDisplayStyle(&fill, dsFill, 4, 9, 0, 0);

    dst = fill;
    dpCopyDisplayStyle(&dst, &line);
    EXPECT_EQ(dst.kind, dsLine);
    EXPECT_EQ(dst.u.line.width, 5);
    EXPECT_EQ(dst.u.line.style, 1);
    EXPECT_EQ(dst.display, 1);

    // Starting from the line makes leftovers visible: pattern 9 is written, while the line style 1
    // survives. The shown flag does come along here, unlike in dpSetDisplayStyle.
    dst = line;
    dpCopyDisplayStyle(&dst, &fill);
    EXPECT_EQ(dst.u.fill.pattern, 9);
    EXPECT_EQ(dst.u.line.style, 1);  // the second word is not the fill kind's
    EXPECT_EQ(dst.display, 0);

    // A dialog's cancel restores every record exactly, the text fill included.
    DisplayStyle text, saved;
    dpSetDisplayStyle(&text, dsText, 2, 1, 0, 1);
    dpCopyDisplayStyle(&saved, &text);
    dpSetDisplayStyle(&text, dsText, 8, 2, 0, 0);
    dpCopyDisplayStyle(&text, &saved);
    EXPECT_EQ(text.color, 2);
    EXPECT_EQ(text.u.text.font, 1);
    EXPECT_EQ(text.u.text.fill, 1);
}
