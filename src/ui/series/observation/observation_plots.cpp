// The plot window's side of the observation plots: a new plot sized to the
// window, copies of plots with their frames and curves, and Delete All.
#include "ui/series/observation/observation_plots.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/heap.h"
#include "foundation/messages.h"
#include "data/map/coverage/coverage.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "ui/series/observation/observation_window.h"
#include "ui/series/plot/plot.h"
#include "ui/series/plot_window.h"

namespace {

constexpr int kPlotWindow = 138;

void setText(char* to, std::size_t size, const char* from) { std::snprintf(to, size, "%s", from); }

void textStyle(DisplayStyle* s, int font) { dpSetDisplayStyle(s, dsText, 1, font, 0, 0); }

void frameLine(DisplayStyle* s, BYTE shown) {
    dpSetDisplayStyle(s, dsLine, 1, 0, 1, 0);
    s->display = shown;
}

// A copy of count elements of size bytes each; null for none. *failed
// when the block could not be had.
template <class T>
T* copyArray(const T* from, int count, bool* failed) {
    if (!from || count <= 0) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(T);
    T* to = static_cast<T*>(utMalloc(bytes));
    if (!to) {
        *failed = true;
        return nullptr;
    }
    std::memcpy(to, from, bytes);
    return to;
}

// A curve with copies of all its arrays; null after the memory ran out.
ObsPlotCurve* copyCurve(const ObsPlotCurve* from) {
    auto* c = static_cast<ObsPlotCurve*>(utMalloc(sizeof(ObsPlotCurve)));
    if (!c) return nullptr;
    *c = *from;
    c->x = nullptr, c->y = nullptr, c->labels = nullptr, c->colours = nullptr, c->next = nullptr;
    bool failed = false;
    const int n = from->count;
    c->x = copyArray(from->x, n, &failed);
    c->y = copyArray(from->y, n, &failed);
    c->labels = copyArray(from->labels, n, &failed);
    // The colours are the copy's own too: sharing them freed them twice.
    c->colours = copyArray(from->colours, n, &failed);
    if (failed) {
        obiFreePlotCurve(c);
        return nullptr;
    }
    return c;
}

}  // namespace

void obiInitPlot(ObservationPlot* p, int n) {
    if (!p) return;
    std::snprintf(p->name, sizeof p->name, "Plot #%d", n);
    p->kind = opkComputedVsObserved;
    p->coverage = nullptr;
    if (currentCoverage && currentCoverage->type == ctObserve) p->coverage = currentCoverage;
    for (Coverage* c = coverages; c && !p->coverage; c = c->next)
        if (c->type == ctObserve) p->coverage = c;
    p->displayed = p->meanError = p->meanAbsoluteError = p->rootMeanSquaredError = 1;
    p->errorLegend = p->calibrationTarget = 1;
    p->targetKind = 0;
    p->curves = nullptr;
    p->next = nullptr;
    p->symbolColour = 1;
    p->symbolsShown = 1;
    p->symbol = 9;
    p->symbolSize = 6;

    PlotFrame& f = p->frame;
    f = PlotFrame{};
    f.window = kPlotWindow;
    f.control = -1;
    // The plot window's size while it is open; it is not opened for this.
    int width = 300, height = 300;
    if (obPlotWindowShown && tkGetWindowHandle(kPlotWindow)) drGetWindowClientSize(&width, &height, kPlotWindow, -1);
    f.top = 0, f.left = 0, f.bottom = height, f.right = width;
    setText(f.title1, sizeof f.title1, "Computed vs. Observed Values");
    setText(f.title2, sizeof f.title2, "");
    setText(f.xTitle, sizeof f.xTitle, "Observed");
    setText(f.yTitle, sizeof f.yTitle, "Computed");
    textStyle(&f.title1Style, 1);
    for (DisplayStyle* s : {&f.title2Style, &f.numberStyle, &f.xTitleStyle, &f.yTitleStyle}) textStyle(s, 2);
    f.backgroundColour = 0;
    frameLine(&f.frameStyle, 1);
    f.tickSize = 4;
    f.topAxis = f.topTicks = f.topNumbers = 0;
    f.bottomAxis = 1, f.bottomTicks = 0, f.bottomNumbers = 1;
    f.leftAxis = 1, f.leftTicks = 0, f.leftNumbers = 1;
    f.rightAxis = f.rightTicks = f.rightNumbers = 0;
    frameLine(&f.xGridStyle, 0);
    frameLine(&f.yGridStyle, 0);
    f.xLog = f.yLog = 0;
    f.xScaleMode = f.yScaleMode = 1;
    f.xAxisMin = 1.0, f.xAxisMax = 10.0, f.yAxisMin = 1.0, f.yAxisMax = 10.0;
    f.xTickInterval = f.yTickInterval = 1.0;
    f.xLabelEvery = f.yLabelEvery = f.xGridEvery = f.yGridEvery = 1;
    f.fixedArea = 0;
}

bool obiCopyPlot(ObservationPlot* to, const ObservationPlot* from) {
    if (!to || !from || to == from) return true;
    setText(to->name, sizeof to->name, from->name);
    to->kind = from->kind;
    to->coverage = from->coverage;
    to->displayed = from->displayed;
    to->meanError = from->meanError;
    to->meanAbsoluteError = from->meanAbsoluteError;
    to->rootMeanSquaredError = from->rootMeanSquaredError;
    to->errorLegend = from->errorLegend;
    to->calibrationTarget = from->calibrationTarget;
    to->targetKind = from->targetKind;
    plCopyPlotFrame(&to->frame, &from->frame);
    obFreePlotCurves(to);
    // Kept in the source's order.
    ObsPlotCurve** tail = &to->curves;
    for (const ObsPlotCurve* c = from->curves; c; c = c->next) {
        ObsPlotCurve* copy = copyCurve(c);
        if (!copy) {
            gnOutOfMemory("obiCopyPlot");
            return false;
        }
        *tail = copy;
        tail = &copy->next;
    }
    return true;
}

void obFreeAllPlots() {
    // The plot records go with their curves; a plot left in the list's
    // memory would never be reached again.
    obiFreePlotList();
    if (obPlotWindowShown) obClosePlotWindow();
}
