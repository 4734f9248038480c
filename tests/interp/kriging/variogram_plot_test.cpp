// The variogram plots through a recording drawing layer: the plot set up
// over the displayed sample variograms, the slider limits, and the model
// curve drawn at 100 distances, checked against the textbook model forms.
#include <cmath>
#include <vector>

#include "../../render/geometry/canvas_recorder.h"
#include "interp/kriging/kriging_fixture.h"
#include "ui/series/plot/plot.h"
#include "ui/interp/kriging/kriging_ui.h"

namespace {

// Draws variogram plots into a CanvasRecorder and compares the recorded calls with independently
// computed values. Tests fill data_ with sample variograms, set up a PlotFrame from them and,
// where something is to be drawn, draw the axes first, because the curve checks read their scale
// from plState and the pixel conversions. The drawing code also reads ikEditorValues, a global, so
// changes to it have to be undone between cases.
class VariogramPlot : public KrigingTest {
protected:
    // The editor state is reset first, then the base fixture finishes.
    void TearDown() override {
        ikiResetVariogramEditor();
        KrigingTest::TearDown();
    }
    // Both vectors need the same length, as g is read with the indexes of d.
    SampleVariogram* addSample(std::vector<double> d, std::vector<double> g, bool displayed = true) {
        SampleVariogram* v = ikNewSamplevariogram(data_);
        v->count = static_cast<int>(d.size());
        v->distances = new double[d.size()];
        v->values = new double[g.size()];
        // Reversed start limits, so the first point replaces them. With distances {5, 20} the
        // result is 5 and 20; with no points the minimum would stay above the maximum.
        v->distanceMin = v->valueMin = 1e15;
        v->distanceMax = v->valueMax = -1e15;
        for (std::size_t i = 0; i < d.size(); ++i) {
            v->distances[i] = d[i], v->values[i] = g[i];
            v->distanceMin = std::fmin(v->distanceMin, d[i]);
            v->distanceMax = std::fmax(v->distanceMax, d[i]);
            v->valueMin = std::fmin(v->valueMin, g[i]);
            v->valueMax = std::fmax(v->valueMax, g[i]);
        }
        v->displayed = displayed;
        return v;
    }
};

// One structure of the model as the textbook writes it (c sill or
// multiplier, a range or exponent).
struct Term {
    // 0 is spherical, 1 exponential, 2 Gaussian, and 3 is the power form, where a is an exponent
    // and not a range.
    int type;
    double c, a;
};

// Sums the nugget and the terms at distance h, with factor scaling the ranges. A spherical term
// with c = 2 and a = 30 at h = 15 gives 2 * (0.75 - 0.0625) = 1.375, or 1.875 with a nugget of
// 0.5.
double textbook(const std::vector<Term>& terms, double nugget, double h, double factor) {
    double g = nugget;
    for (const Term& t : terms) {
        const double a = t.a * factor;
        switch (t.type) {
        case 0: g += h >= a ? t.c : t.c * (1.5 * h / a - 0.5 * std::pow(h / a, 3)); break;
        // The factor 3 makes a the practical range: at h = a the term has reached about 95% of c.
        // The Gaussian form does the same.
        case 1: g += t.c * (1.0 - std::exp(-3.0 * h / a)); break;
        case 2: g += t.c * (1.0 - std::exp(-3.0 * (h / a) * (h / a))); break;
        // Uses t.a unscaled, since an exponent has no direction-dependent length.
        default: g += t.c * std::pow(h, a); break;
        }
    }
    return g;
}

// The points of the polylines drawn: one list per run of joined segments.
std::vector<std::vector<Mpoint2>> polylines(const CanvasRecorder& r) {
    std::vector<std::vector<Mpoint2>> out;
    Mpoint2 last{1e300, 1e300};
    for (std::size_t i = 0; i + 1 < r.calls.size(); ++i) {
        const CanvasCall& m = r.calls[i];
        if (m.op != "move" || r.calls[i + 1].op != "line") continue;
        const CanvasCall& l = r.calls[i + 1];
        // A move to the exact end of the last segment continues the run; any other move starts a
        // new one. A run of 99 joined segments therefore gives 100 points.
        if (out.empty() || m.a != last.x || m.b != last.y) out.push_back({Mpoint2{m.a, m.b}});
        out.back().push_back(Mpoint2{l.a, l.b});
        last = Mpoint2{l.a, l.b};
    }
    return out;
}

TEST_F(VariogramPlot, ModelCurveHasOneHundredPointsOfTheCurveForm) {
    struct Case {
        const char* name;
        std::vector<Term> terms;  // created in this order: the first gets id 0
        double nugget;
        double anisotropy1;
    };
    const Case cases[] = {
        {"spherical + exponential, nugget structure read first", {{0, 2.0, 30.0}, {1, 1.0, 60.0}}, 0.5, 1.0},
        {"Gaussian", {{2, 3.0, 45.0}}, 0.25, 1.0},
        {"power", {{3, 0.3, 0.5}}, 0.0, 1.0},
        {"spherical with the editor's anisotropy 0.5", {{0, 2.0, 40.0}}, 0.1, 0.5},
    };
    for (const Case& c : cases) {
        // The cases share data_, so structures left from one case would add to the next curve.
        ikiDeleteAllSamplevariograms(data_);
        addSample({10, 50, 100}, {1, 3, 5});
        bool firstTerm = true;
        for (const Term& t : c.terms) {
            // Only the structure with id 0 brings the nugget; the others'
            // nuggets must not count.
            addStructure(t.type, firstTerm ? c.nugget : 7.0, t.c, t.a);
            firstTerm = false;
        }
        // The second curve depends on this editor value, not on a field of the structures added
        // above.
        ikEditorValues.anisotropy1 = c.anisotropy1;
        CanvasRecorder r(600, 400);
        PlotFrame plot;
        ikiSetupVariogramPlot(false, data_, &plot, 0, -1);
        int left, right, top, bottom;
        ASSERT_EQ(plDrawPlotAxes(&plot, 0, &left, &right, &top, &bottom), 1);
        // Drops the strokes of the axes, which would otherwise be counted as curves.
        r.calls.clear();
        DisplayStyle line;
        dpSetDisplayStyle(&line, dsLine, 4, 0, 2, 0);
        ikiDrawVariogramModel(data_, &plot, &line);
        const auto curves = polylines(r);
        // An anisotropy other than 1 adds a second curve with scaled ranges: 40 * 0.5 = 20 in the
        // last case.
        const int expectedCurves = c.anisotropy1 != 1.0 ? 2 : 1;
        ASSERT_EQ(static_cast<int>(curves.size()), expectedCurves) << c.name;
        const double xMax = plState.xAxisMax;
        for (int k = 0; k < expectedCurves; ++k) {
            const double factor = k == 0 ? 1.0 : c.anisotropy1;
            ASSERT_EQ(curves[k].size(), 100u) << c.name;
            for (int i = 0; i < 100; ++i) {
                // The first point lies one step away from zero and the last on the axis end. On an
                // axis ending at 100 the distances would be 1, 2, ... 100.
                const double h = 0.01 * (i + 1) * xMax;
                EXPECT_NEAR(curves[k][i].x, plXToPixel(h), 1e-9) << c.name << " point " << i;
                EXPECT_NEAR(curves[k][i].y, plYToPixel(textbook(c.terms, c.nugget, h, factor)), 1e-9)
                    << c.name << " point " << i;
            }
        }
        EXPECT_GE(r.count("color"), 1);
        ikiDeleteAllSamplevariograms(data_);
        // Put back to the neutral value, so the next case starts from one curve.
        ikEditorValues.anisotropy1 = 1.0;
    }
}

// Sets the same plot up twice, first with automatic axes and then with a fixed x axis, and finally
// asks for the slider limits.
TEST_F(VariogramPlot, PlotRangesFollowTheDisplayedVariogramsAndUserAxesStay) {
    addSample({5, 20}, {0.5, 2});
    // Its extremes lie far outside the other two, so it would show at once if a hidden variogram
    // widened the axes.
    SampleVariogram* hidden = addSample({1, 500}, {-4, 90}, false);
    addSample({-3, 80}, {1, 6});
    CanvasRecorder r(300, 200);
    PlotFrame plot;
    ikiSetupVariogramPlot(false, data_, &plot, 122, 16);
    EXPECT_EQ(plot.window, 122);
    EXPECT_EQ(plot.control, 16);
    EXPECT_EQ(plot.right, 300);
    EXPECT_EQ(plot.bottom, 200);
    EXPECT_STREQ(plot.xTitle, "distance");
    EXPECT_STREQ(plot.yTitle, "variogram");
    EXPECT_EQ(plot.xAxisMin, -3.0);
    EXPECT_EQ(plot.xAxisMax, 80.0);
    // The smallest displayed value is 0.5, yet the axis starts at 0. Further down, a value of -4
    // pulls it below zero.
    EXPECT_EQ(plot.yAxisMin, 0.0);
    EXPECT_EQ(plot.yAxisMax, 6.0);

    // Once the user set the axes, only automatic ranges follow the data.
    plot.xScaleMode = 0;
    plot.xAxisMin = 1, plot.xAxisMax = 2;
    std::snprintf(plot.xTitle, sizeof plot.xTitle, "%s", "lag");
    // Now its range counts: y grows to -4..90, while x stays at the fixed 1..2 although the
    // distances reach 500.
    hidden->displayed = 1;
    ikiSetupVariogramPlot(true, data_, &plot, 122, 16);
    EXPECT_EQ(plot.xAxisMin, 1.0);
    EXPECT_EQ(plot.xAxisMax, 2.0);
    EXPECT_STREQ(plot.xTitle, "lag");
    EXPECT_EQ(plot.yAxisMin, -4.0);
    EXPECT_EQ(plot.yAxisMax, 90.0);

    // The slider limits take every variogram, displayed or not.
    double range = 0, contribution = 0, nugget = 0;
    ikiVariogramSliderLimits(data_, &range, &contribution, &nugget);
    // The largest distance, 500, gives 750, and the largest value, 90, gives 112.5; the nugget
    // limit is 90 itself.
    EXPECT_DOUBLE_EQ(range, 1.5 * 500);
    EXPECT_DOUBLE_EQ(contribution, 1.25 * 90);
    EXPECT_DOUBLE_EQ(nugget, 90);
}

// With the sole variogram hidden there is nothing to draw. The last argument then decides: 0
// clears the canvas, 5 leaves it as it is.
TEST_F(VariogramPlot, NoDisplayedVariogramClearsTheEditorCanvasButNotThePreview) {
    addSample({5, 20}, {0.5, 2}, false);
    CanvasRecorder r(300, 200);
    PlotFrame plot;
    ikiSetupVariogramPlot(false, data_, &plot, 129, 3);
    int left, right, top, bottom;
    ASSERT_EQ(plDrawPlotAxes(&plot, 0, &left, &right, &top, &bottom), 1);
    // Forgets the calls made for the axes, so the counts below belong to the variogram drawing
    // alone.
    r.calls.clear();
    ikiDrawSamplevariograms(data_, 0);
    EXPECT_EQ(r.count("clear"), 1);
    r.calls.clear();
    ikiDrawSamplevariograms(data_, 5);
    EXPECT_EQ(r.count("clear"), 0);
}

}  // namespace
