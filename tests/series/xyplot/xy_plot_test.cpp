// The bare series plot through a recording drawing layer: the range it
// frames, the polyline and step drawings, the pixel mappings, pan, and the
// zoom with its resolution warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "data/series/xy/xy_series.h"
#include "ui/series/xyplot/xy_plot.h"
#include "support/message_log.h"
#include "toolkit/input/interactive_input.h"

namespace {

// Checks the plot by catching its drawing calls instead of painting. While a Recorder lives, the
// shared drawing pointers lead to its tables, and moves, lines, markers and clears are kept in
// order as Call values with whole pixels. Series supplies the data and the visible range, and the
// tests compare the calls, or the range left after a pan or zoom, with values worked out for a
// canvas of 100 x 50.
struct Call {
    std::string op;
    int x = 0, y = 0;
    bool operator==(const Call& o) const { return op == o.op && x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& os, const Call& c) { return os << c.op << "(" << c.x << "," << c.y << ")"; }

// Stands in for the drawing layer on a canvas of 100 x 50 pixels.
class Recorder {
public:
    // The table entries are lambdas without captures, as plain function pointers need, so they
    // reach the object through the static self(). That allows one live Recorder at a time: a
    // second would take over the calls of the first.
    Recorder() {
        self() = this;
        table_.moveTo = [](double x, double y) { self()->calls.push_back({"move", int(x), int(y)}); };
        table_.lineTo = [](double x, double y) { self()->calls.push_back({"line", int(x), int(y)}); };
        table_.pointMarker = [](double x, double y, int shape) {
            self()->calls.push_back({shape == 1 ? "circle" : "marker", int(x), int(y)});
        };
        table_.setColor = [](int) {};
        table_.setPointSize = [](int) {};
        table_.setLineStyle = [](int, int) {};
        table_.canvasSize = [](int* w, int* h, int, int) { *w = 100, *h = 50; };
        table_.currentCanvas = [](int* w, int* c) {
            *w = 57, *c = 53;
            return 0;
        };
        table_.selectCanvas = [](int, int) { return 0; };
        extra_.clearCanvas = [] { self()->calls.push_back({"clear"}); };
        extra_.flush = [] {};
        rdDrawRecorder = &table_;
        rdExtraDrawRecorder = &extra_;
    }
    // The shared pointers must be cleared before the tables they point to go away with this
    // object.
    ~Recorder() {
        rdDrawRecorder = nullptr;
        rdExtraDrawRecorder = nullptr;
        self() = nullptr;
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    std::vector<Call> calls;

private:
    static Recorder*& self() {
        static Recorder* r = nullptr;
        return r;
    }
    RdDrawRecorder table_;
    RdExtraDrawRecorder extra_;
};

struct Series {
    TimeSeriesList* list = xyNewTimeSeriesList(1, 500);
    TimeSeries* s = nullptr;
    // The series holds exactly its points, as a stress-period series does.
    Series(std::vector<double> x, std::vector<double> y) {
        s = xyAddTimeSeries(list, x.data(), y.data(), static_cast<int>(x.size()), "s", 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                            0, 4, 4);
        // A new series has at least 12 slots. Left that way, the last slot would be empty, and the
        // step tests could not show that the y of a filled last slot is ignored.
        s->capacity = s->count;
    }
    ~Series() { xyFreeTimeSeriesList(list); }
    void range(double x0, double x1, double y0, double y1) {
        s->xMin = x0, s->xMax = x1, s->yMin = y0, s->yMax = y1;
    }
};

// Saves the three display settings before changing two of them. The time format is saved as well
// because a test may switch it after construction.
struct Places {
    int x = xyXDecimalPlaces, y = xyYDecimalPlaces;
    BYTE hm = xyTimeAsHoursMinutes;
    Places(int px, int py) { xyXDecimalPlaces = px, xyYDecimalPlaces = py; }
    ~Places() { xyXDecimalPlaces = x, xyYDecimalPlaces = y, xyTimeAsHoursMinutes = hm; }
};

TEST(XyPlot, RangeFramesTheCompleteSlots) {
    struct Case {
        const char* what;
        std::vector<double> x, y;
        int step;
        double x0, x1, y0, y1;
    };
    const double N = XY_NO_DATA;
    // The margin is a tenth of the span, or 0.1 for several equal values. In the last case slot 2
    // is incomplete, so its x of 20 is left out too and the x range comes from 0..10.
    const Case cases[] = {
        {"one slot at 0", {0}, {0}, 0, -1, 1, -1, 1},
        {"one slot at 5", {5}, {5}, 0, 4.5, 5.5, 4.5, 5.5},
        {"one slot at -5", {-5}, {-5}, 0, -5.5, -4.5, -5.5, -4.5},
        {"equal ys", {0, 10}, {3, 3}, 0, -1, 11, 2.9, 3.1},
        {"step: the last y is not shown", {0, 10, 20}, {1, 2, 1e30}, 1, -2, 22, 0.9, 2.1},
        {"step: an empty last slot lets the last complete y count", {0, 10, 20}, {1, 2, N}, 1, -1, 11, 0.9, 2.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Series t(c.x, c.y);
        xyComputeTimeSeriesPlotRange(t.s, c.step);
        EXPECT_NEAR(t.s->xMin, c.x0, 1e-12);
        EXPECT_NEAR(t.s->xMax, c.x1, 1e-12);
        EXPECT_NEAR(t.s->yMin, c.y0, 1e-12);
        EXPECT_NEAR(t.s->yMax, c.y1, 1e-12);
    }
}

TEST(XyPlot, PolylineAndMarkersSkipIncompleteSlots) {
    Recorder r;
    Series t({0, 5, 10}, {0, XY_NO_DATA, 10});
    t.range(0, 10, 0, 10);
    xyDrawTimeSeries(t.s, 0);
    // The empty middle slot does not break the line, which runs straight from the first point to
    // the last. Markers follow once the whole line is drawn.
    const std::vector<Call> want = {{"clear"}, {"move", 0, 50}, {"line", 100, 0}, {"circle", 0, 50},
                                    {"circle", 100, 0}};
    EXPECT_EQ(r.calls, want);
}

TEST(XyPlot, StepsWithRisersTicksAndAHiddenLastValue) {
    Recorder r;
    // Periods 1, 1, 4 and a huge last value that is never shown.
    Series t({0, 25, 50, 75}, {1, 1, 4, 1e30});
    xyComputeTimeSeriesPlotRange(t.s, 1);
    // Set after the computed range, which would otherwise overwrite it. With these limits x equals
    // its pixel and y lands at 50 - 10 * y, so 1 is at 40 and 4 at 10.
    t.range(0, 100, 0, 5);
    xyDrawTimeSeries(t.s, 1);
    const std::vector<Call> want = {
        {"clear"},
        {"move", 0, 40},  {"line", 25, 40},                   // period 1
        {"move", 25, 40}, {"line", 25, 38}, {"move", 25, 40},  // equal value: a 2-pixel tick
        {"line", 50, 40},                                      // period 2
        {"move", 50, 40}, {"line", 50, 10}, {"line", 75, 10},  // riser and period 3
    };
    EXPECT_EQ(r.calls, want);

    r.calls.clear();
    // A period needs the x of the next slot as its end, so one slot draws no step and only the
    // clear is recorded.
    Series single({3}, {3});
    xyDrawTimeSeries(single.s, 1);
    EXPECT_EQ(r.calls, std::vector<Call>{{"clear"}});
}

TEST(XyPlot, MappingsPanAndZoomOut) {
    Recorder r;
    Series t({0, 1}, {0, 1});
    t.range(0, 10, -5, 5);
    int px, py;
    xyiWorldToCanvas(t.s, 5, 0, &px, &py);
    EXPECT_EQ(px, 50);
    EXPECT_EQ(py, 25);
    xyiWorldToCanvas(t.s, 1e300, -1e300, &px, &py);  // far off: saturated, not undefined
    EXPECT_GT(px, 100);
    EXPECT_GT(py, 50);
    double x, y;
    // Pixel rows count downwards from yMax: row 10 of 50 is a fifth of the height of 10 below 5,
    // which gives 3.
    xyiCanvasToWorld(t.s, 20, 10, &x, &y);
    EXPECT_DOUBLE_EQ(x, 2.0);
    EXPECT_DOUBLE_EQ(y, 3.0);

    xyiPanRight(t.s);
    xyiPanUp(t.s);
    EXPECT_DOUBLE_EQ(t.s->xMin, 1.0);
    EXPECT_DOUBLE_EQ(t.s->yMax, 6.0);
    xyiPanLeft(t.s);
    xyiPanDown(t.s);
    EXPECT_DOUBLE_EQ(t.s->xMin, 0.0);
    EXPECT_DOUBLE_EQ(t.s->yMax, 5.0);
    xyiZoomOut(t.s);
    EXPECT_DOUBLE_EQ(t.s->xMin, -1.0);
    EXPECT_DOUBLE_EQ(t.s->xMax, 11.0);
    EXPECT_DOUBLE_EQ(t.s->yMin, -6.0);
}

TEST(XyPlot, ZoomWarnsBelowTheShownResolutionAndOnlyTheClickStillZooms) {
    Places places(2, 2);
    struct Case {
        const char* what;
        double width;
        ScreenRect rect;
        bool warns;
        double x0, x1;
    };
    // The second and fourth numbers are the x pixels: 20 and 60 on a width of 10 give 2..6. The
    // one-pixel rectangle counts as a click, which trims a tenth from each side. With 2 decimals
    // the limit is 0.005, so the box on 0.008, which would show 0.0032, warns and leaves the range
    // alone. The y range of 1000 is too wide to cause a warning.
    const ScreenRect click{20, 30, 21, 31}, box{0, 20, 50, 60};
    const Case cases[] = {
        {"click on a wide range", 10.0, click, false, 1.0, 9.0},
        {"click below resolution", 0.001, click, true, 0.0001, 0.0009},
        {"box on a wide range", 10.0, box, false, 2.0, 6.0},
        {"box below resolution", 0.008, box, true, 0.0, 0.008},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder r;
        zuvtest::MessageLog log;
        Series t({0, 1}, {0, 1});
        t.range(0, c.width, 0, 1000);
        xyiZoomToRectangle(t.s, c.rect);
        EXPECT_EQ(log.texts(), c.warns ? std::vector<std::string>{"Resolution of zoom exceeded"}
                                       : std::vector<std::string>{});
        EXPECT_NEAR(t.s->xMin, c.x0, 1e-12);
        EXPECT_NEAR(t.s->xMax, c.x1, 1e-12);
    }
}

// The limit is half a unit of the last decimal, 0.005 for 2 decimals, and a range of exactly that
// size still passes.
TEST(XyPlot, ResolutionTestHoldsForWideRangesAndManyDecimals) {
    EXPECT_FALSE(xyiBelowResolution(1e12, 15));  // an int would have overflowed here
    EXPECT_TRUE(xyiBelowResolution(0.004, 2));
    EXPECT_FALSE(xyiBelowResolution(0.005, 2));
}

TEST(XyPlot, ReadOutTextsFollowTheDecimalsAndTheTimeFormat) {
    // The read-outs take these as significant digits, so 1234.5678 becomes 1.23e+03 with 3 and
    // 1234.6 with 5.
    Places places(3, 5);
    char text[64];
    xyiFormatX(1234.5678, text, sizeof text);
    EXPECT_STREQ(text, "1.23e+03");
    xyiFormatY(1234.5678, text, sizeof text);
    EXPECT_STREQ(text, "1234.6");
    xyTimeAsHoursMinutes = 1;
    xyiFormatX(125.0, text, sizeof text);
    EXPECT_STREQ(text, "2:05");
}

}  // namespace
