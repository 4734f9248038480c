// XY series files: every card kind read back from what the writer gives,
// the messages that name the bad card's line and file, and the name the
// export proposes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "data/files/xy_series_file.h"
#include "data/series/xy/xy_series.h"
#include "support/message_log.h"

namespace {

// Owns one series list for the length of a scope. The destructor frees it, so a List must not be
// copied. The kind decides which card, XY1, XY2 or XY3, the reader accepts.
struct List {
    TimeSeriesList* list;
    explicit List(int kind = 1) : list(xyNewTimeSeriesList(kind, 500)) {}
    ~List() { xyFreeTimeSeriesList(list); }
    std::vector<TimeSeries*> series() const {
        std::vector<TimeSeries*> out;
        for (TimeSeries* s = list->head; s; s = s->next) out.push_back(s);
        return out;
    }
};

// The rewind does two jobs: reading starts at the first byte, and the stream may change from
// writing to reading, which C allows only after a positioning call. tmpfile opens in binary mode,
// so the CRLF case reaches the reader unchanged.
DaFile textFile(const std::string& text) {
    DaFile f(std::tmpfile());
    std::fputs(text.c_str(), f.get());
    std::rewind(f.get());
    return f;
}

// One input and its outcome. The added number is checked against both the return value and the
// list's count, and the messages must match in number, text and order.
struct ReadCase {
    const char* what;
    int kind;
    std::string text;
    int added;
    std::vector<std::string> messages;
};

TEST(XySeriesFile, ReadsCardsOfTheListKindAndStopsAtTheFirstBadCard) {
    // The second header value is the number of points, 2 and then 1. The two cards also differ in
    // case and in the quotes around the name, and both forms are accepted.
    const std::string two = "XY1 1 2 0 0 0 0.0 \"first\"\n0 1\n10 3\nxy1 2 1 0 0 0 0.0 second\n5 5\n";
    const ReadCase cases[] = {
        {"two XY1 series", 1, two, 2, {}},
        {"XY1 cards in a kind 2 list", 2, two, 0, {"No XY2 type cards found in this file"}},
        {"no points announced", 1, "XY1 1 0 0 0 0 0.0 none\n", 0, {"No XY1 type cards found in this file"}},
        {"six header values, later cards unread", 1,
         "comment\nXY1 1 2 0 0 0 0.0\n0 1\n1 2\nXY1 2 1 0 0 0 0.0 b\n1 1\n", 0,
         {"Check format of XY1 card on line 2 in f.xys", "No XY1 type cards found in this file"}},
        {"file ends after two of five points", 1, "XY1 1 5 0 0 0 0.0 a\n0 1\n1 2\n", 0,
         {"Error reading XY fields of XY1 card on line 4 in f.xys", "No XY1 type cards found in this file"}},
        {"a point line that is no number, earlier series kept", 1,
         "XY1 1 1 0 0 0 0.0 a\n0 1\nXY1 2 2 0 0 0 0.0 b\n0 1\nx y\n", 1,
         {"Error reading XY fields of XY1 card on line 5 in f.xys"}},
        {"mixed case card word is no header", 1, "Xy1 1 1 0 0 0 0.0 a\n0 1\n", 0,
         {"No XY1 type cards found in this file"}},
        {"CRLF lines", 2, "XY2 1 2 0 0 0 0.0 a\r\n0 1\r\n1 2\r\n", 1, {}},
        {"XY3 of three values", 3, "XY3 4 3 10 2 0 0 0 0 0.0 g\n1\n2\n3\n", 1, {}},
        {"XY3 short of values", 3, "XY3 4 3 10 2 0 0 0 0 0.0 g\n1\n2\n", 0,
         {"Error reading XY3 card on line 4 in f.xys", "No XY3 type cards found in this file"}},
        {"XY3 header of nine values", 3, "XY3 4 3 10 2 0 0 0 0 0.0\n", 0,
         {"Check format of XY3 card on line 1 in f.xys", "No XY3 type cards found in this file"}},
        {"a count beyond an int", 1, "XY1 1 99999999999 0 0 0 0.0 a\n0 1\n", 0,
         {"Check format of XY1 card on line 1 in f.xys", "No XY1 type cards found in this file"}},
        {"a huge count with few lines", 1, "XY1 1 2000000000 0 0 0 0.0 a\n0 1\n", 0,
         {"Error reading XY fields of XY1 card on line 3 in f.xys", "No XY1 type cards found in this file"}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        zuvtest::MessageLog log;
        List l(c.kind);
        DaFile f = textFile(c.text);
        EXPECT_EQ(daReadXYseriesData(l.list, f.get(), "f.xys"), c.added);
        EXPECT_EQ(l.list->count, c.added);
        EXPECT_EQ(log.texts(), c.messages);
    }
}

TEST(XySeriesFile, DerivesTheGeneratorValuesAndKeepsTheHeaderFields) {
    zuvtest::MessageLog log;
    List l;
    // The generator values come from the first three points. In x the steps are 1 and 2, so the
    // increment is 1 and the growth (2 - 1) / 1 = 1; in y they are -1 and -4, which gives -1 and
    // 3.
    DaFile f = textFile("XY1 7 3 1 0 1 2.5 \"well_A\"\n0 5\n1 4\n3 0\n");
    ASSERT_EQ(daReadXYseriesData(l.list, f.get(), "f.xys"), 1);
    const TimeSeries* s = l.list->head;
    EXPECT_STREQ(s->name, "well_A");
    EXPECT_EQ(s->id, 7);
    EXPECT_EQ(s->count, 3);
    EXPECT_EQ(s->xDeltaDisplay, 1);
    EXPECT_EQ(s->repeat, 1);
    EXPECT_DOUBLE_EQ(s->cycleStart, 2.5);
    EXPECT_DOUBLE_EQ(s->xBegin, 0.0);
    EXPECT_DOUBLE_EQ(s->xIncrement, 1.0);
    EXPECT_DOUBLE_EQ(s->xGrowth, 1.0);
    EXPECT_DOUBLE_EQ(s->yIncrement, -1.0);
    EXPECT_DOUBLE_EQ(s->yGrowth, 3.0);  // (0 - 4 - (-1)) / -1
    EXPECT_EQ(s->xDecimals, 4);
    EXPECT_EQ(s->yDecimals, 4);

    // One point leaves no step to measure, so the increment falls back to 1 and the growth to 0.
    List one;
    DaFile g = textFile("XY1 1 1 0 0 0 0.0 p\n3 9\n");
    ASSERT_EQ(daReadXYseriesData(one.list, g.get(), "g.xys"), 1);
    EXPECT_DOUBLE_EQ(one.list->head->xIncrement, 1.0);
    EXPECT_DOUBLE_EQ(one.list->head->yGrowth, 0.0);
}

TEST(XySeriesFile, EveryCardKindReadsBackWhatWasWritten) {
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        zuvtest::MessageLog log;
        List source(kind);
        // The x values follow the generator numbers passed below: start 0, step 2, each step
        // growing by its own size, so 0, 2, 6, 14. XY3 lines hold a single value, so for kind 3
        // the x values have to be rebuilt from the header, and other numbers here would not come
        // back.
        const double x[] = {0.0, 2.0, 6.0, 14.0};
        const double y[] = {1.5, -2.25, 1e6, 0.0};
        TimeSeries* s = xyAddTimeSeries(source.list, x, y, 4, "river stage", 0, 0.0, 2.0, 1.0, 1, 0.0, 1.0, 0.0, 1,
                                        3.0, 5, 4, 4);
        ASSERT_NE(s, nullptr);
        DaFile f(std::tmpfile());
        ASSERT_EQ(xyWriteTimeSeries(f.get(), s, kind), 1);
        std::rewind(f.get());
        List back(kind);
        ASSERT_EQ(daReadXYseriesData(back.list, f.get(), "f.xys"), 1);
        const TimeSeries* r = back.list->head;
        // The blank in the name comes back as an underscore.
        EXPECT_STREQ(r->name, "river_stage");
        // The call above passes 5, and 6 is what comes back.
        EXPECT_EQ(r->id, 6);
        EXPECT_EQ(r->yDeltaDisplay, 1);
        EXPECT_EQ(r->repeat, 1);
        EXPECT_DOUBLE_EQ(r->cycleStart, 3.0);
        ASSERT_EQ(r->count, 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(r->x[i], x[i]);
            EXPECT_DOUBLE_EQ(r->y[i], y[i]);
        }
        // Covers the writing as well as the reading, as the log was opened before both.
        EXPECT_TRUE(log.empty());
    }
}

TEST(XySeriesFile, LongLinesAndNamesAreReadWithoutHarm) {
    zuvtest::MessageLog log;
    List l;
    // Far longer than the name a series keeps: the first 255 characters remain and the rest is
    // dropped without a message.
    const std::string name(5000, 'n');
    // The blanks after the point and the 9000 letters on a line of their own must neither spoil
    // the point nor be taken for another card.
    DaFile f = textFile("XY1 1 1 0 0 0 0.0 " + name + "\n1 2" + std::string(4000, ' ') + "\n" +
                        std::string(9000, 'z') + "\n");
    ASSERT_EQ(daReadXYseriesData(l.list, f.get(), "f.xys"), 1);
    EXPECT_EQ(std::string(l.list->head->name), name.substr(0, 255));
    EXPECT_TRUE(log.empty());
}

// Blanks count among the eight characters and turn into underscores: "river st" gives river_st. An
// empty name leaves just the extension.
TEST(XySeriesFile, TheProposedExportNameIsTheSeriesNameCutToEight) {
    EXPECT_EQ(daXYseriesFileName("river stage long"), "river_st.xys");
    EXPECT_EQ(daXYseriesFileName("a b"), "a_b.xys");
    EXPECT_EQ(daXYseriesFileName(""), ".xys");
}

}  // namespace
