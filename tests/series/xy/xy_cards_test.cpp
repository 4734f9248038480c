// XY cards: the writer's texts, the embedded-card reader, and the card
// numbers by which owners refer to the series they write.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "data/files/xy_series_file.h"
#include "data/series/xy/xy_series.h"
#include "support/message_log.h"

namespace {

struct Places {
    int x = xyXDecimalPlaces, y = xyYDecimalPlaces;
    Places(int px, int py) { xyXDecimalPlaces = px, xyYDecimalPlaces = py; }
    ~Places() { xyXDecimalPlaces = x, xyYDecimalPlaces = y; }
};

struct List {
    TimeSeriesList* list = xyNewTimeSeriesList(1, 500);
    ~List() { xyFreeTimeSeriesList(list); }
    TimeSeries* add(const std::string& name, std::vector<double> x, std::vector<double> y, int id = 0) {
        return xyAddTimeSeries(list, x.data(), y.data(), static_cast<int>(x.size()), name.c_str(), 0, 0.0, 1.0, 0.0,
                               0, 0.0, 1.0, 0.0, 0, 0.0, id, 4, 4);
    }
};

// A temporary file holding the text, read from its start.
struct TextFile {
    DaFile file{std::tmpfile()};
    explicit TextFile(const std::string& text = "") {
        std::fputs(text.c_str(), file.get());
        std::rewind(file.get());
    }
    std::string contents() {
        std::rewind(file.get());
        std::string out;
        for (int c; (c = std::fgetc(file.get())) != EOF;) out.push_back(static_cast<char>(c));
        return out;
    }
};

std::string written(const TimeSeries* s, int cardType = 1) {
    TextFile f;
    EXPECT_EQ(xyWriteTimeSeries(f.file.get(), s, cardType), 1);
    return f.contents();
}

// Reads the first card of the text (its first line the header) into the
// list, as an owner's reader does after taking the card word.
TimeSeries* readCard(TextFile& f, TimeSeriesList* list) {
    DaLine line;
    if (!daReadLine(line, f.file.get())) return nullptr;
    std::string word;
    daGetToken(line, word);
    EXPECT_EQ(word, "XY1");
    return daReadXYseriesBlock(line, list, f.file.get());
}

TEST(XyCards, WriterTexts) {
    Places p(3, 5);
    List l;
    TimeSeries* s = l.add("", {0, 10}, {1, 3}, 0);
    EXPECT_EQ(written(s), "XY1 1 2 0 0 0 0.000000000000000e+00 \"untitled\"\n0.000 1.000\n10.000 3.000\n");
    EXPECT_EQ(written(s, 2).substr(0, 4), "XY2 ");

    TimeSeries* t = l.add("two words", {2000000, 0.5}, {123456.7, -4}, 6);
    t->repeat = 1;
    t->xDeltaDisplay = 1;
    t->cycleStart = 2.5;
    EXPECT_EQ(written(t), "XY1 7 2 1 0 1 2.500000000000000e+00 \"two_words\"\n2.000e+06 1.2346e+05\n0.5 -4.000\n");
    EXPECT_EQ(xyWriteTimeSeries(nullptr, t, 1), 0);
}

TEST(XyCards, ForceDecimalPoint) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (Case c : {Case{"12", "12.000"}, Case{"1.5", "1.5"}, Case{"2e+06", "2.000e+06"}, Case{" -3", " -3.000"},
                   Case{"1e-07", "1.000e-07"}}) {
        char text[32];
        std::snprintf(text, sizeof text, "%s", c.in);
        xyForceDecimalPoint(text);
        EXPECT_STREQ(text, c.out);
    }
}

TEST(XyCards, ReadDerivesTheGenerationFields) {
    struct Case {
        const char* card;
        double xBegin, xIncrement, xGrowth, yBegin, yIncrement, yGrowth;
    };
    const Case cases[] = {
        {"XY1 1 2 0 0 0 0.0 \"untitled\"\n0.000 1.000\n10.000 3.000\n", 0, 10, 0, 1, 2, 0},
        {"XY1 1 1 0 0 0 0.0 one\n4 7\n", 4, 1, 0, 7, 1, 0},
        {"XY1 1 3 0 0 0 0.0 three\n0 5\n1 5\n3 5\n", 0, 1, 1, 5, 0, 0},
    };
    for (const Case& c : cases) {
        List l;
        TextFile f(c.card);
        TimeSeries* s = readCard(f, l.list);
        ASSERT_NE(s, nullptr) << c.card;
        EXPECT_EQ(s->id, 1);
        EXPECT_EQ(s->xBegin, c.xBegin);
        EXPECT_EQ(s->xIncrement, c.xIncrement);
        EXPECT_EQ(s->xGrowth, c.xGrowth);
        EXPECT_EQ(s->yBegin, c.yBegin);
        EXPECT_EQ(s->yIncrement, c.yIncrement);
        EXPECT_EQ(s->yGrowth, c.yGrowth);
        EXPECT_EQ(s->xDecimals, 4);
        EXPECT_EQ(s->yDecimals, 4);
    }
}

TEST(XyCards, WrittenAndReadBack) {
    Places p(3, 5);
    List source, target;
    TimeSeries* s = source.add("with blanks", {0.123456, 1, 2000000}, {1.23456789, 123456.7, -2}, 4);
    s->repeat = 1;
    s->yDeltaDisplay = 1;
    s->cycleStart = 0.25;
    TextFile f(written(s));
    TimeSeries* r = readCard(f, target.list);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->name, "with_blanks");
    EXPECT_EQ(r->id, 5);
    EXPECT_EQ(r->count, 3);
    EXPECT_EQ(r->repeat, 1);
    EXPECT_EQ(r->yDeltaDisplay, 1);
    EXPECT_EQ(r->cycleStart, 0.25);
    EXPECT_EQ(std::vector<double>(r->x, r->x + 3), (std::vector<double>{0.123, 1, 2000000}));
    EXPECT_EQ(std::vector<double>(r->y, r->y + 3), (std::vector<double>{1.2346, 123460, -2}));
}

TEST(XyCards, ReaderEdgeCases) {
    const std::string longLine = "1.5" + std::string(400, ' ') + "2.5\n";
    struct Case {
        const char* what;
        std::string text;
        bool made;
        std::string message;
        std::string nextLine;  // what the file holds after the card
    };
    const Case cases[] = {
        {"no points: no line taken", "XY1 1 0 0 0 0 0.0 none\nnext\n", false, "", "next"},
        {"a negative count", "XY1 1 -4 0 0 0 0.0 none\nnext\n", false, "", "next"},
        {"a point line cut short", "XY1 1 2 0 0 0 0.0 s\n1 2\n3\n", false, "Error reading XY fields of XY1 card.", ""},
        {"a file ending early", "XY1 1 5 0 0 0 0.0 s\n1 2\n", false, "Error reading XY fields of XY1 card.", ""},
        {"a count far beyond the lines", "XY1 1 2000000000 0 0 0 0.0 s\n1 2\n", false,
         "Error reading XY fields of XY1 card.", ""},
        {"a word for a number", "XY1 1 1 0 0 0 0.0 s\nx 2\n", false, "Error reading XY fields of XY1 card.", ""},
        {"a long point line read whole", "XY1 1 1 0 0 0 0.0 s\n" + longLine + "next\n", true, "", "next"},
        {"a quoted name with blanks", "XY1 3 1 0 0 0 0.0 \"a b\"\n1 2\n", true, "", ""},
        {"CRLF lines", "XY1 3 1 0 0 0 0.0 s\r\n1 2\r\n", true, "", ""},
    };
    for (const Case& c : cases) {
        zuvtest::MessageLog log;
        List l;
        TextFile f(c.text);
        TimeSeries* s = readCard(f, l.list);
        EXPECT_EQ(s != nullptr, c.made) << c.what;
        EXPECT_EQ(l.list->count, c.made ? 1 : 0) << c.what;
        if (c.message.empty()) {
            EXPECT_TRUE(log.empty()) << c.what;
        } else {
            ASSERT_EQ(log.all().size(), 1u) << c.what;
            EXPECT_EQ(log.all()[0].first, mkStop);
            EXPECT_EQ(log.texts()[0], c.message);
        }
        DaLine rest;
        if (!c.nextLine.empty()) {
            ASSERT_TRUE(daReadLine(rest, f.file.get())) << c.what;
            EXPECT_STREQ(rest.text(), c.nextLine.c_str()) << c.what;
        }
    }
    List l;
    TextFile f("XY1 3 1 0 0 0 0.0 \"a b\"\n" + longLine);
    ASSERT_NE(readCard(f, l.list), nullptr);
    EXPECT_STREQ(l.list->head->name, "a b");
}

// Two lists of an owner written as embedded cards: only the series an
// attribute uses are written, numbered from 1, and read back they resolve
// to shared copies in the owner's list.
TEST(XyCards, CardNumbersOfAnOwner) {
    Places p(3, 5);
    List first, second;
    TimeSeries* b = first.add("b", {0, 1}, {1, 1});
    TimeSeries* a = first.add("a", {0, 1}, {2, 2});
    TimeSeries* c = second.add("c", {0, 2}, {3, 3});
    TimeSeriesList* lists[] = {first.list, nullptr, second.list};
    XySeriesCards cards;
    ASSERT_TRUE(xyBeginSeriesCards(&cards, lists, 3));
    xyMarkSeriesCard(&cards, a);
    xyMarkSeriesCard(&cards, c);
    xyMarkSeriesCard(&cards, nullptr);
    TextFile f;
    ASSERT_EQ(xyWriteSeriesCards(&cards, f.file.get()), 1);
    EXPECT_EQ(xySeriesCardNumber(c), 1);
    EXPECT_EQ(xySeriesCardNumber(a), 2);
    EXPECT_EQ(xySeriesCardNumber(b), 0);
    EXPECT_EQ(xySeriesCardNumber(nullptr), 0);
    xyEndSeriesCards(&cards);
    EXPECT_EQ(a->copy, nullptr);
    EXPECT_EQ(cards.cards, nullptr);

    const std::string text = f.contents();
    EXPECT_EQ(text,
              "XY1 1 2 0 0 0 0.000000000000000e+00 \"c\"\n0.000 3.000\n2.000 3.000\n"
              "XY1 2 2 0 0 0 0.000000000000000e+00 \"a\"\n0.000 2.000\n1.000 2.000\n");

    zuvtest::MessageLog log;
    List read, owner;
    TextFile in(text);
    ASSERT_NE(readCard(in, read.list), nullptr);
    ASSERT_NE(readCard(in, read.list), nullptr);
    TimeSeries* one = xyResolveSeriesCard(read.list, 2, owner.list);
    ASSERT_NE(one, nullptr);
    EXPECT_STREQ(one->name, "a");
    EXPECT_EQ(one->id, 2);
    EXPECT_EQ(xyResolveSeriesCard(read.list, 2, owner.list), one);
    EXPECT_EQ(owner.list->count, 1);
    EXPECT_EQ(xyResolveSeriesCard(read.list, 0, owner.list), nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(xyResolveSeriesCard(read.list, 5, owner.list), nullptr);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Card error: timeseries with index 5 does not exist."});
    EXPECT_EQ(owner.list->count, 1);
}

}  // namespace
