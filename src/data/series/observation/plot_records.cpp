// The observation plot records: the list, the curves of each plot, and the
// styles of the calibration statistics.
#include "data/series/observation/plot_records.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/display_style.h"

ObservationPlot* obPlotList = nullptr;
std::int32_t obPlotCount = 0;
ObservationPlot* obCurrentPlot = nullptr;
BYTE obShowObjectLegend = 0;
BYTE obShowCurveLegend = 0;
BYTE obAllTimeSteps = 0;
BYTE obNoObservedMeasurement = 0;
DisplayStyle obMeanErrorLine, obMeanAbsoluteErrorLine, obRootMeanSquaredErrorLine;
DisplayStyle obMeanErrorSymbol, obMeanAbsoluteErrorSymbol, obRootMeanSquaredErrorSymbol;

namespace {

void setText(char* to, std::size_t size, const char* from) { std::snprintf(to, size, "%s", from); }

// Frees the record after its curves; the plot is not unlinked here, so a caller takes it off the
// list first.
void freePlot(ObservationPlot* p) {
    obFreePlotCurves(p);
    std::free(p);
}

}  // namespace

// The curve is not unlinked from its plot. Arrays that were never allocated may be null, since
// free ignores null.
void obiFreePlotCurve(ObsPlotCurve* c) {
    std::free(c->x);
    std::free(c->y);
    std::free(c->labels);
    std::free(c->colours);
    std::free(c);
}

void obiFreePlotList() {
    while (ObservationPlot* p = obPlotList) {
        // The head moves on before the plot is freed, because its next pointer cannot be read
        // afterwards.
        obPlotList = p->next;
        freePlot(p);
    }
    obPlotCount = 0;
    obCurrentPlot = nullptr;
}

void obiResetStatisticStyles() {
    struct Row {
        DisplayStyle* line;
        DisplayStyle* symbol;
        int colour, shape;
    };
    // A statistic's line and symbol share one colour, and the shapes 1, 2 and 3 tell the three
    // symbols apart.
    const Row rows[] = {{&obMeanErrorLine, &obMeanErrorSymbol, 17, 1},
                        {&obMeanAbsoluteErrorLine, &obMeanAbsoluteErrorSymbol, 10, 2},
                        {&obRootMeanSquaredErrorLine, &obRootMeanSquaredErrorSymbol, 19, 3}};
    for (const Row& r : rows) {
        dpSetDisplayStyle(r.line, dsLine, r.colour, 0, 1, 0);
        r.line->display = 1;
        dpSetDisplayStyle(r.symbol, dsSymbol, r.colour, r.shape, 6, 0);
        r.symbol->display = 1;
    }
}

void obResetPlots() {
    obPlotList = nullptr;
    obPlotCount = 0;
    obCurrentPlot = nullptr;
    obiResetStatisticStyles();
}

// Overwrites the array pointers without freeing them, so it is meant for a curve that owns nothing
// yet.
void obInitPlotCurve(ObsPlotCurve* c) {
    if (!c) return;
    setText(c->name, sizeof c->name, "name");
    c->count = 0;
    // The ranges start inside out, so the first ordinary value compared with them replaces both
    // minimum and maximum.
    c->xMin = 1e37, c->xMax = -1e37;
    c->yMin = 1e37, c->yMax = -1e37;
    c->x = c->y = nullptr;
    c->labels = nullptr;
    c->colours = nullptr;
    c->colour = 1;
    c->lineWidth = 1;
    c->lineStyle = 0;
    c->symbol = 9;
    c->symbolSize = 6;
    c->next = nullptr;
}

// Leaves the plot with an empty curve list, so it can be filled again or freed.
void obFreePlotCurves(ObservationPlot* p) {
    if (!p) return;
    while (ObsPlotCurve* c = p->curves) {
        p->curves = c->next;
        obiFreePlotCurve(c);
    }
}

void obDeleteAllPlots() {
    obiFreePlotList();
    obResetPlots();
}

void obDeleteCoveragePlots(const Coverage* coverage) {
    if (!coverage) return;
    // link points at whichever pointer leads to the current plot, the list head or a next field,
    // so removing the first plot needs no special case. After a removal it stays put, since it
    // already leads to the following plot.
    ObservationPlot** link = &obPlotList;
    while (ObservationPlot* p = *link) {
        if (p->coverage != coverage) {
            link = &p->next;
            continue;
        }
        *link = p->next;
        if (obCurrentPlot == p) obCurrentPlot = nullptr;
        freePlot(p);
        --obPlotCount;
    }
}

int* obNextCycleIndex(int* index) {
    // The index runs from 0 to 9: 8 gives 9, and 9 gives 0.
    if (index) *index = (*index + 1) % 10;
    return index;
}
