// Drawing the histogram into the Data Set Info dialog's canvas.
#include <algorithm>
#include <cstdio>

#include "ui/datasets/histogram.h"
#include "ui/series/plot/plot.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"

FnHistogramSettings fnHistogramSettings;

namespace {

void fniTextStyle(DisplayStyle* style) {
    dpSetDisplayStyle(style, dsText, 1, 1, 0, 0);
    style->display = 1;
}

}  // namespace

bool fniDrawHistogram(int window, int control, const DataSet* dataSet, int kind, int valueCount, int cellCount,
                      const DisplayStyle* outline, bool fill, int fillColour, int fillPattern, bool automatic,
                      std::vector<double>* breaks, int count, bool normalise) {
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, window, control);
    FnHistogram histogram;
    if (!fniComputeHistogram(dataSet, kind, valueCount, cellCount, automatic, count, normalise, breaks, &histogram))
        return false;
    rdSelectCanvas(window, control);
    rdClearCanvas();
    if (histogram.allEqual) {
        DisplayStyle text;
        dpSetDisplayStyle(&text, dsText, 9, 1, 0, 0);
        rdDrawStyledText("All values are equal.", w / 2, h / 2, &text, 1);
        return true;
    }
    const int n = static_cast<int>(breaks->size()) - 1;
    PlotFrame frame;
    frame.window = window;
    frame.control = control;
    frame.left = 0, frame.top = 0, frame.right = w, frame.bottom = h;
    std::snprintf(frame.title1, sizeof frame.title1, "%s", "Histogram");
    std::snprintf(frame.yTitle, sizeof frame.yTitle, "%s", "Frequency");
    for (DisplayStyle* s : {&frame.title1Style, &frame.title2Style, &frame.numberStyle, &frame.xTitleStyle,
                            &frame.yTitleStyle})
        fniTextStyle(s);
    dpSetDisplayStyle(&frame.frameStyle, dsLine, 1, 0, 1, 0);
    frame.leftAxis = frame.bottomAxis = frame.topAxis = frame.rightAxis = 1;
    frame.leftTicks = frame.bottomTicks = 1;
    frame.leftNumbers = frame.bottomNumbers = 1;
    const double first = (*breaks)[0], last = (*breaks)[static_cast<std::size_t>(n)];
    frame.xScaleMode = 0;
    frame.xAxisMin = first;
    frame.xAxisMax = last;
    frame.xTickInterval = last != first ? (last - first) / n : 1.0;
    // A number every k-th break, so the numbers are about 80 pixels apart.
    const int perNumber = w / 80;
    frame.xLabelEvery = std::max(1, perNumber > 0 ? n / perNumber : n);
    frame.xGridEvery = 1;
    frame.yScaleMode = 1;
    frame.yAxisMin = 0.0;
    frame.yAxisMax = histogram.top;
    int left = 0, right = 0, top = 0, bottom = 0;
    if (!plDrawPlotAxes(&frame, 1, &left, &right, &top, &bottom)) return true;
    plDrawPlotBars(histogram.counts.data(), n, breaks->data(), *outline, fill ? 1 : 0, fillColour, fillPattern);
    rdFlush();
    return true;
}
