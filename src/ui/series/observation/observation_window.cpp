/*
 * Draws the observation plots into their window and turns mouse presses there into selections and
 * symbol edits. A drawing pass builds the curve data, scales and lays out the plots, then paints
 * axes, curves and legends; a press is matched against the same curves through the same
 * world-to-pixel mapping. The passes share the plot list, the current plot, the current coverage
 * and the marked point, and they depend on which canvas is current, so the larger entry points
 * select their canvas and restore the former one on leaving. Window events, opening and edits
 * redraw through one helper, while printing repeats the drawing between two print calls.
 */
#include "ui/series/observation/observation_window.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "data/common/module_codes.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "foundation/display_style.h"
#include "foundation/geom2d.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "render/style/draw_calls_extra.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/print/print.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "ui/select/info/status_info.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/feature_pick.h"
#include "ui/series/observation/observation_curves.h"
#include "ui/series/observation/observation_plots.h"
#include "ui/series/observation/plot_window_layout.h"
#include "ui/series/plot/plot.h"
#include "ui/series/plot_window.h"

BYTE obPointMarked = 0;
// Plot window pixels, not data values, and meaningful only while obPointMarked is 1.
double obMarkedPointX = 0.0, obMarkedPointY = 0.0;

namespace {

constexpr int kPlotWindow = 138;
constexpr int kMainWindow = 0;
constexpr int kSymbolsDialog = 280;
constexpr int kPointTool = 64;
// The limit itself is outside: a difference of 7 pixels is a hit, 8 is not.
constexpr int kHitPixels = 8;

// The canvas current before, made current again when the scope ends.
class CanvasScope {
public:
    CanvasScope() { drGetCurrentCanvas(&window_, &control_); }
    // Runs on every return path, so early exits need no restoring of their own. A window still at
    // -1 means there was no canvas to go back to, and nothing is selected.
    ~CanvasScope() {
        if (window_ >= 0) drSelectCanvas(window_, control_);
    }
    // A copy would select the old canvas a second time, at some later moment.
    CanvasScope(const CanvasScope&) = delete;
    CanvasScope& operator=(const CanvasScope&) = delete;

private:
    int window_ = -1, control_ = -1;
};

// The name is the only mark of a target curve, and the match is exact, case included.
bool isTarget(const ObsPlotCurve* c) { return std::strcmp(c->name, "target") == 0; }

// Null for a null point and for one without node data, so callers test a single result instead of
// the whole chain.
const ObservationAtts* observationOf(const FeaturePoint* p) {
    return p && p->nodeData ? p->nodeData->atts.observation : nullptr;
}

// The point behind the k-th entry of a computed against observed curve:
// the curve holds the coverage's points whose current measurement is
// observed, in list order.
FeaturePoint* observedPoint(Coverage* coverage, int k) {
    // The tests here must stay the same as those that fill the curve, or an index would lead to
    // the wrong point. With k = 2 and points observed, not observed, observed, observed, k drops
    // to 1 at the first, the second is passed over, k drops to 0 at the third, and the fourth is
    // returned.
    const ObservationSettings* s = coverage ? coverage->observationSettings : nullptr;
    if (!s) return nullptr;
    const int m = s->activeType;
    for (FeaturePoint* p = coverage->points.head; p; p = p->next) {
        const ObservationAtts* obs = observationOf(p);
        if (!obs || !obs->measurements || m < 0 || m >= obs->measurementCount || !obs->measurements[m].observed)
            continue;
        if (k-- == 0) return p;
    }
    return nullptr;
}

// Reads the line member of the style's union, so it must be given a line style, not a symbol or
// text one.
void setLine(const DisplayStyle& line) {
    drSetColor(line.color);
    drSetLineStyle(line.u.line.style, line.u.line.width);
}

void drawSymbolInStyle(const DisplayStyle& symbol, double x, double y) {
    drSetColor(symbol.color);
    // Back to the plain line, or the symbol would be drawn with the pattern and width of the curve
    // line set just before it.
    drSetLineStyle(0, 1);
    gnDrawSymbol(x, y, symbol.u.symbol.shape, symbol.u.symbol.size);
}

// Rows are 20 pixels high and stack upwards from the top of the frame. With f.top = 60 the first
// row covers 40 to 60 with its line at 50, the second 20 to 40 with its line at 30. The layout
// therefore has to leave 20 pixels above the frame for each curve listed.
void drawCurveLegend(const ObservationPlot* p, int width) {
    const PlotFrame& f = p->frame;
    const DisplayStyle text = obiTextStyle(f.frameStyle.color, 2);
    int j = 0;
    for (const ObsPlotCurve* c = p->curves; c; c = c->next) {
        // Skipped before j is advanced, so a target curve leaves no empty row.
        if (p->kind == opkTimeSeries && isTarget(c)) continue;
        const int top = f.top - 20 * j - 20;
        const int yj = f.top - 20 * j - 10;
        // A negative background colour means no fill: the row is drawn over whatever is there.
        if (f.backgroundColour >= 0) {
            drSetColor(f.backgroundColour);
            drDrawFilledRectangle(f.left, top, width, 20);
        }
        drSetColor(c->colour);
        drSetLineStyle(c->lineStyle, c->lineWidth);
        drMoveTo(3, yj);
        drLineTo(45, yj);
        if (p->symbolsShown) {
            drSetLineStyle(0, 1);
            gnDrawSymbol(24, yj, c->symbol, p->symbolSize);
        }
        rdDrawStyledText(c->name, 55, yj + 5, &text, 0);
        ++j;
    }
}

void drawErrorLegend(const ObservationPlot* p, int width) {
    const PlotFrame& f = p->frame;
    if (f.backgroundColour >= 0) {
        drSetColor(f.backgroundColour);
        drDrawFilledRectangle(f.left, f.top - 20, width, 20);
    }
    const DisplayStyle text = obiTextStyle(f.frameStyle.color, 2);
    // The styles are held by reference, so the legend shows the shared error styles as they are at
    // this drawing.
    struct Entry {
        BYTE on;
        const DisplayStyle& line;
        const DisplayStyle& symbol;
        const char* name;
    };
    const Entry entries[] = {{p->meanError, obMeanErrorLine, obMeanErrorSymbol, "me"},
                             {p->meanAbsoluteError, obMeanAbsoluteErrorLine, obMeanAbsoluteErrorSymbol, "mae"},
                             {p->rootMeanSquaredError, obRootMeanSquaredErrorLine, obRootMeanSquaredErrorSymbol, "rms"}};
    int k = 0;
    for (const Entry& e : entries) {
        if (!e.on) continue;
        // k counts only the entries switched on, so the legend closes up to the left. With a width
        // of 300 and "me" off, "mae" starts at x = 3 and "rms" at 103.
        const int x = (width / 3) * k + 3, y = f.top - 10;
        setLine(e.line);
        drMoveTo(x, y);
        drLineTo(x + 42, y);
        drawSymbolInStyle(e.symbol, x + 21, y);
        rdDrawStyledText(e.name, x + 52, y + 5, &text, 0);
        ++k;
    }
}

void redraw() {
    obDisplayAllPlots();
    drFlush();
}

}  // namespace

// Paints on the current canvas, so the caller must have selected the plot window. The lines sit 20
// pixels apart around the middle: at a height of 300 they are placed at 130, 150 and 170.
void obDrawNoPlotsMessage() {
    int w = 0, h = 0;
    tkGetClientSize(kPlotWindow, -1, &w, &h);
    drSetColor(0);
    drDrawFilledRectangle(0, 0, w, h);
    const DisplayStyle first = obiTextStyle(9, 1), other = obiTextStyle(1, 1);
    rdDrawStyledText("No plots are currently displayed.", w / 2, h / 2 - 20, &first, 1);
    rdDrawStyledText("To display a plot, select \"Obs. Plot Options...\" ", w / 2, h / 2, &other, 1);
    rdDrawStyledText("from the Display menu in the Map module.", w / 2, h / 2 + 20, &other, 1);
}

// Also relies on the caller's canvas. The object legend is filled row by row from the selected
// points: with 3 columns in a width of 300, the entry with i = 4 falls in column 1, row 1, at x =
// 100, y = 20.
void obDrawLegends() {
    int width = 0, height = 0;
    tkGetClientSize(kPlotWindow, -1, &width, &height);
    if (obShowObjectLegend && currentCoverage) {
        // Zero or a negative setting becomes one column, as the count is a divisor below.
        const int columns = obLegendColumns > 0 ? obLegendColumns : 1;
        const int columnWidth = width / columns;
        const DisplayStyle text = obiTextStyle(1, 2);
        int i = 0;
        for (const FeaturePoint* p = currentCoverage->points.head; p; p = p->next) {
            if (!p->selected) continue;
            const ObservationAtts* obs = observationOf(p);
            const int column = i % columns, row = i / columns;
            const int x = columnWidth * column, y = 20 * row;
            drSetLineStyle(0, 1);
            // A selected point without observation data still takes a place, with colour 1 and an
            // empty name.
            drSetColor(obs ? obs->colorIndex : 1);
            drDrawFilledRectangle(x + 3, y + 3, 14, 14);
            drSetColor(1);
            drDrawRectangle(x + 3, y + 3, 14, 14);
            rdDrawStyledText(obs ? obs->name : "", x + 20, y + 14, &text, 0);
            ++i;
        }
    }
    for (const ObservationPlot* p = obPlotList; p; p = p->next) {
        if (!p->displayed) continue;
        if (obShowCurveLegend && (p->kind == opkTimeSeries || p->kind == opkProfile))
            drawCurveLegend(p, width);
        else if ((p->kind == opkErrorVsSimulation || p->kind == opkErrorVsTimeStep) && p->errorLegend)
            drawErrorLegend(p, width);
    }
}

// Does nothing while the window has no handle. Data, scaling and layout come before any painting,
// because the frames and curves read in the loop are what those steps leave behind. The layout's
// count of 0 leads to the message instead of the plots.
void obiDisplayAllPlots() {
    if (!tkGetWindowHandle(kPlotWindow)) return;
    CanvasScope keep;
    drSelectCanvas(kPlotWindow, -1);
    // Clearing the canvas wipes the mark too; a flag left at 1 would make the next click draw a
    // marker at the old place.
    obPointMarked = 0;
    obGeneratePlotData();
    obAutoScalePlots();
    const int shown = obLayoutPlots();
    drSetWindowBackground(backgroundColor, kPlotWindow, -1);
    drClearCanvas();
    if (shown == 0) {
        obDrawNoPlotsMessage();
        return;
    }
    for (ObservationPlot* p = obPlotList; p; p = p->next) {
        if (!p->displayed) continue;
        PlotFrame& f = p->frame;
        // A window too small for its legends leaves the plot no height: its
        // frame is not drawn rather than drawn inverted.
        if (f.bottom - f.top < 1 || f.right - f.left < 1) continue;
        // The error summary has no axes. For the other kinds a failed axes call skips the curves
        // as well, since they would have no valid mapping to pixels.
        if (p->kind != opkErrorSummary) {
            int left = 0, right = 0, top = 0, bottom = 0;
            if (!plDrawPlotAxes(&f, 1, &left, &right, &top, &bottom)) continue;
            plDrawObservationReferenceLine(p->kind, f);
        }
        if (p->kind == opkTimeSeries) obDrawTargetBands(p);
        // Selected again so that the curves go to the plot window whichever canvas the calls above
        // left current.
        drSelectCanvas(kPlotWindow, -1);
        obDrawPlotCurves(p);
    }
    // Last, so that the legend backgrounds and text lie on top of the plots.
    obDrawLegends();
}

// Success is reported only through obPlotWindowShown, which is set after the window is really
// shown; obPrintPlotWindow tests it for that reason.
void obOpenPlotWindow() {
    CanvasScope keep;
    WindowRecord* record = tkFindWindow(kPlotWindow, 0, 1);
    if (!record || !tkShowWindow(record)) {
        gnMessage(mkStop, "The plot window could not be made.");
        return;
    }
    obPlotWindowShown = 1;
    redraw();
    tkRequestRedraw(kPlotWindow);
}

void obClosePlotWindow() {
    // Either sign of a window is enough to close it. The flags below are cleared even when there
    // was none, so a repeated call does no harm.
    if (tkIsWindowShown(kPlotWindow) || tkGetWindowHandle(kPlotWindow)) tkCloseWindow(kPlotWindow);
    obPlotWindowShown = 0;
    obPointMarked = 0;
    // Later drawing must not be aimed at the window just closed.
    drSelectCanvas(kMainWindow, -1);
}

void obTogglePlotWindow() {
    if (obPlotWindowShown)
        obClosePlotWindow();
    else
        obOpenPlotWindow();
}

// The controls work on local copies, and the plot takes the new values only after OK. Redrawing is
// left to the caller; false means a null plot or a cancelled dialog.
bool obPlotSymbolsDialog(ObservationPlot* plot) {
    if (!plot) return false;
    const BYTE shownBefore = plot->symbolsShown;
    const std::int32_t sizeBefore = plot->symbolSize;
    std::int8_t shown = static_cast<std::int8_t>(plot->symbolsShown);
    std::int32_t size = plot->symbolSize;
    tkFindWindow(kSymbolsDialog, 1, 1);
    tkBindCheck(kSymbolsDialog, 3, &shown);
    tkBindLong(kSymbolsDialog, 4, &size);
    // Controls 4 and 5 follow check box 3. It runs once before the dialog, to match the starting
    // state, and again at each press of the box.
    auto enable = [&] {
        tkGetCheck(kSymbolsDialog, 3, &shown);
        for (int id : {4, 5}) {
            if (shown)
                tkEnableControl(kSymbolsDialog, id);
            else
                tkDisableControl(kSymbolsDialog, id);
        }
    };
    enable();
    const bool ok = tkRunDialog(kSymbolsDialog, [&](int code) {
        if (code == 3) enable();
    });
    if (ok) {
        tkGetCheck(kSymbolsDialog, 3, &shown);
        tkGetLong(kSymbolsDialog, 4, &size);
        plot->symbolsShown = shown ? 1 : 0;
        plot->symbolSize = size;
    } else {
        plot->symbolsShown = shownBefore;
        plot->symbolSize = sizeBefore;
    }
    tkCloseWindow(kSymbolsDialog);
    return ok;
}

// The first displayed plot whose frame holds the press becomes obCurrentPlot, and a press outside
// every frame leaves it null. Computed and residual plots select the feature point behind the
// symbol that was hit, and a double click edits the symbol. Time series and profiles react further
// only to a double click near a curve.
void obPlotWindowClick(int x, int y, bool doubleClick) {
    CanvasScope keep;
    drSelectCanvas(kPlotWindow, -1);
    if (obPointMarked) {
        obPointMarked = 0;
        seDrawMarker(obMarkedPointX, obMarkedPointY);
    }
    obCurrentPlot = nullptr;
    for (ObservationPlot* p = obPlotList; p; p = p->next) {
        if (!p->displayed) continue;
        const PlotFrame& f = p->frame;
        if (gmPointInScreenRect(x, y, f.top, f.left, f.bottom, f.right)) {
            obCurrentPlot = p;
            break;
        }
    }
    ObservationPlot* plot = obCurrentPlot;
    if (!plot) return;
    int left = 0, right = 0, top = 0, bottom = 0;
    // plWorldToPlot is given no plot, so it depends on the mapping set up by the axes call. After
    // a full drawing that mapping belongs to the last plot drawn; this call, with 0 where the
    // drawing pass gives 1, sets it for the plot that was clicked.
    if (plot->kind != opkErrorSummary) plDrawPlotAxes(&plot->frame, 0, &left, &right, &top, &bottom);

    if (plot->kind == opkComputedVsObserved || plot->kind == opkResidualVsObserved) {
        int hit = -1;
        if (const ObsPlotCurve* c = plot->curves) {
            for (int k = 0; k < c->count; ++k) {
                int px = 0, py = 0;
                plWorldToPlot(&px, &py, c->x[k], c->y[k]);
                // The hit area is a square: a symbol at x = 100 takes presses from 93 to 107. The
                // first match in curve order wins, even when a later symbol is nearer.
                if (std::abs(px - x) < kHitPixels && std::abs(py - y) < kHitPixels) {
                    hit = k;
                    obPointMarked = 1;
                    obMarkedPointX = px;
                    obMarkedPointY = py;
                    seDrawMarker(px, py);
                    break;
                }
            }
        }
        drFlush();
        // The feature selection and the status line work on the current
        // coverage: the plot's coverage becomes current before its point is
        // selected.
        drSelectCanvas(kMainWindow, -1);
        if (hit >= 0 && plot->coverage && currentCoverage != plot->coverage) {
            // Empties the selection of the coverage being left; the call after this block does the
            // same for the one now current.
            seClearSelectedFeaturePoints();
            currentCoverage = plot->coverage;
            tkRequestRedraw(kMainWindow);
        }
        seClearSelectedFeaturePoints();
        // A press that misses the symbols thus ends as a plain deselection, and a double click
        // there opens no dialog.
        if (hit < 0) return;
        // The point tool is chosen only in the Map module; in other modules the user's tool stays.
        if (currentModule == MODULE_MAP && currentTool != kPointTool) gsSelectTool(kPointTool);
        if (FeaturePoint* point = observedPoint(plot->coverage, hit)) {
            seInsertFeaturePointIntoSelected(point, 0);
            gnShowSelectionInfo(siFeaturePoint);
        }
        drFlush();
        if (doubleClick) {
            // The picker edits this copy, so cancelling it leaves the plot's symbol as it was and
            // needs no redraw.
            DisplayStyle style{};
            style.display = 1;
            style.kind = dsSymbol;
            style.color = plot->symbolColour;
            style.u.symbol.shape = plot->symbol;
            style.u.symbol.size = plot->symbolSize;
            if (apSymbolPickerDialog(&style, backgroundColor)) {
                plot->symbolColour = style.color;
                plot->symbol = style.u.symbol.shape;
                plot->symbolSize = style.u.symbol.size;
                redraw();
            }
        }
        return;
    }
    if ((plot->kind == opkTimeSeries || plot->kind == opkProfile) && doubleClick) {
        const Mpoint3 at{static_cast<double>(x), static_cast<double>(y), 0.0};
        for (const ObsPlotCurve* c = plot->curves; c; c = c->next) {
            // Works on pairs of neighbours, so a curve with fewer than two values cannot be hit.
            for (int k = 0; k + 1 < c->count; ++k) {
                int ax = 0, ay = 0, bx = 0, by = 0;
                plWorldToPlot(&ax, &ay, c->x[k], c->y[k]);
                plWorldToPlot(&bx, &by, c->x[k + 1], c->y[k + 1]);
                const Mpoint3 a{static_cast<double>(ax), static_cast<double>(ay), 0.0};
                const Mpoint3 b{static_cast<double>(bx), static_cast<double>(by), 0.0};
                // Measured in pixels to the segment, not to its endless line, so a press beyond a
                // curve's end misses unless it is within 8 pixels of the end point.
                if (gmDistancePointToSegment2D(a, b, at) < kHitPixels) {
                    obPlotSymbolsDialog(plot);
                    redraw();
                    // The search must stop here: the redraw may rebuild the curves, and c would
                    // then point into the old ones.
                    return;
                }
            }
        }
    }
}

void obPrintPlotWindow() {
    // Printing draws into the plot window: a closed one is opened first, as
    // the menu item would.
    if (!obPlotWindowShown) obOpenPlotWindow();
    // Opening can fail, and has then shown its own message. Leaving here comes before the print
    // window is set, so there is nothing to undo.
    if (!obPlotWindowShown) return;
    drSetPrintWindow(kPlotWindow, -1);
    int ok = 0;
    pnPrintWindow(&ok, kPlotWindow, -1);
    // The first print call decides through ok. When it is zero, nothing is drawn and the second
    // call is not made.
    if (ok) {
        gnBusyCursor(1);
        obDisplayAllPlots();
        pnPrintWindow(&ok, kPlotWindow, -1);
        gnBusyCursor(0);
    }
    // Reached with or without a printout, so later drawing is not taken for printing.
    drSetPrintWindow(-1, -1);
}

// Null modifiers are allowed and count as a single click; otherwise a nonzero modifiers[3] makes
// it a double click.
void obPlotWindowEvent(int code, int x, int y, const int* modifiers) {
    switch (code) {
        case EV_CLOSE: obClosePlotWindow(); break;
        case EV_WINDOW_REDRAW:
        case EV_RESIZE: redraw(); break;
        // A press in a graphic window comes as the window's number.
        case kPlotWindow: obPlotWindowClick(x, y, modifiers && modifiers[3] != 0); break;
        default: break;
    }
}
