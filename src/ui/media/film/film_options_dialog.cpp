// The Film Loop Options dialog: steady or transient, what a steady film
// sweeps, the time range of a transient film on a time line that can be
// dragged, the data set to animate, the drawing and the frame size.
#include <cmath>
#include <string>

#include "data/common/module_codes.h"
#include "data/datasets/dataset.h"
#include "data/grid/grid_display_options.h"
#include "foundation/messages.h"
#include "render/scene/scene_extents.h"
#include "render/shading/shaded_render.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "ui/datasets/browser/browser.h"
#include "ui/media/film/film_loop.h"
#include "ui/media/flow_trace_dialog.h"
#include "data/geology/sections/xsection.h"

namespace {

constexpr int kD = kFilmOptionsDialog;
constexpr int kTimeLine = 33;

// State of one showing of the dialog. flFilmLoopOptionsDialog resets it as a whole on entry, so
// nothing from an earlier opening carries over. The toolkit is given the address of flowChoice, so
// the object has to stay in place while the window is open.
struct OptionsState {
    DataSet* scalar = nullptr;
    DataSet* vector = nullptr;
    // The active steps as last seen. They are only compared with the current ones after the data
    // set browser closes, to tell whether anything changed, and are not read through.
    DataSetTimeStep* scalarStep = nullptr;
    DataSetTimeStep* vectorStep = nullptr;
    bool is2D = false;
    bool haveSections = false;
    std::int32_t flowChoice = 0;
    bool dragging = false;
    // The time under the button press. It stays fixed during a drag while the other end of the
    // range follows the pointer.
    double anchor = 0.0;
    // True while band holds the rectangle now on the canvas. Erasing relies on this, so clearing
    // the canvas has to reset it.
    bool bandShown = false;
    int band[4] = {0, 0, 0, 0};  // x0, y0, width, height
};
OptionsState S;

int stepCount(const DataSet* d) { return d ? d->numTimeSteps : 0; }
// Stricter than the stepCount(d) != 1 tests elsewhere: a set with no steps passes those but fails
// this one.
bool several(const DataSet* d) { return d && d->numTimeSteps > 1; }

// The data set the time line and the frame times follow.
DataSet* choiceSet() {
    // Particle times take precedence over both data sets. A dataChoice of 2 means both sets have
    // the same step times, so returning the vector set then gives the same time line as the scalar
    // set would.
    if (flPlayback.particleTimes) return flPlayback.particleTimes;
    return flLoopOptions.dataChoice != 0 ? S.vector : S.scalar;
}

double firstTime(const DataSet* d) { return d && d->timeSteps ? d->timeSteps->time : 0.0; }
double lastTime(const DataSet* d) {
    // The steps are a singly linked list, so the last one is found by walking it. This is the last
    // step in list order; the times are not compared. A null set or an empty list gives 0.
    const DataSetTimeStep* s = d ? d->timeSteps : nullptr;
    while (s && s->next) s = s->next;
    return s ? s->time : 0.0;
}

// Four decimals, or the exponent form for values far from 1.
int isoDigits(double v) {
    // For example 2500000 and 0.0005 give -4, while 12.5 gives 4. The lower bound of 1e-30 keeps
    // zero in the plain four-decimal form.
    const double a = std::fabs(v);
    return a > 1000000.0 || (a > 1e-30 && a < 0.001) ? -4 : 4;
}

void enable(int id, bool on) { tkSetControlEnabled(kD, id, on); }
void enableRange(int first, int last, bool on) { tkSetControlsEnabled(kD, first, last, on); }

void showTimes() {
    tkSetReal(kD, 35, flLoopOptions.beginTime, 3);
    tkSetReal(kD, 37, flLoopOptions.endTime, 3);
}

// Decides whether both sets can be animated on one time axis. The times must be exactly equal,
// with no tolerance, and single-step sets do not qualify.
bool sameStepTimes(const DataSet* a, const DataSet* b) {
    if (!a || !b || a->numTimeSteps != b->numTimeSteps || a->numTimeSteps <= 1) return false;
    const DataSetTimeStep *s = a->timeSteps, *t = b->timeSteps;
    for (; s && t; s = s->next, t = t->next)
        if (s->time != t->time) return false;
    // Both lists must also end together, which rejects a list whose real length differs from its
    // numTimeSteps.
    return !s && !t;
}

// Sets the defaults and then ties the controls to the fields of flLoopOptions, flPlayback and S.
// It reads S.scalar and S.vector, so they must be filled in first, and the window must already
// exist.
void fliInitOptionsDialog() {
    FilmLoopOptions& o = flLoopOptions;
    FilmLoopPlayback& p = flPlayback;
    // A set counts as transient when it is present and its step count is not 1. A scalar set with
    // 12 steps and no vector set gives 1; a scalar set with 1 step alone gives 0. The test for
    // null matters because stepCount returns 0 for a missing set.
    o.transient = (S.scalar && stepCount(S.scalar) != 1) || (S.vector && stepCount(S.vector) != 1) ? 1 : 0;
    o.useScalar = 1, o.useVector = 0;
    // Without the shaded renderer every frame is a wire frame.
    const bool noShading = (ModuleCode == MODULE_3DGRID && orthoMode != 0) || !sdShadedRendererBuilt();
    if (noShading) o.frameDrawMode = 0;
    o.quality = 100;
    // The ranges are derived only while the flag is up, and it is cleared afterwards, so ranges
    // the user entered survive later openings until the flag is raised again.
    if (p.resetPlaneDefaults) {
        if (S.scalar && S.scalar->activeTimeStep)
            o.isoBegin = S.scalar->activeTimeStep->min, o.isoEnd = S.scalar->activeTimeStep->max;
        double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
        vwGetSceneExtents(lo, hi);
        for (int a = 0; a < 3; ++a) {
            // The planes start and stop 5 percent inside the scene: extents of 0 to 200 give 10 to
            // 190.
            o.planeBegin[a] = lo[a] + 0.05 * (hi[a] - lo[a]);
            o.planeEnd[a] = hi[a] - 0.05 * (hi[a] - lo[a]);
        }
        p.resetPlaneDefaults = 0;
    }
    // The options are plain chars while the check binding takes an int8_t pointer. Only the
    // pointer type changes, so the control works on the option itself and not on a copy.
    auto flag = [](char* c) { return reinterpret_cast<std::int8_t*>(c); };
    tkBindSelection(kD, 79, &o.transient);
    tkBindSelection(kD, 96, &o.frameDrawMode);
    tkSetControlEnabled(kD, 98, !noShading);
    // Controls 47 and 48 share one value and are linked, so both need the same binding and the
    // same limits of 5 to 100.
    tkBindLong(kD, 47, &o.sizePercent);
    tkBindLong(kD, 48, &o.sizePercent);
    tkSetLongLimits(kD, 47, 5, 100);
    tkSetLongLimits(kD, 48, 5, 100);
    tkLinkScrollEdit(kD, 47, 48);
    tkBindCheck(kD, 99, flag(&p.mapElevations));
    tkBindLong(kD, 9, &o.frameCount);
    tkSetLongLimits(kD, 9, 2, 2147483647);
    tkBindCheck(kD, 11, flag(&o.animatePlanes));
    // The controls of an axis are numbered from its check box c: the begin value is c + 1 and the
    // end value c + 3. For the y axis that is 17, 18 and 20. The enabling code relies on the same
    // spacing and covers c + 1 to c + 4.
    const int axisCheck[3] = {12, 17, 22};
    for (int a = 0; a < 3; ++a) {
        tkBindReal(kD, axisCheck[a] + 1, &o.planeBegin[a], 3);
        tkBindReal(kD, axisCheck[a] + 3, &o.planeEnd[a], 3);
    }
    tkBindCheck(kD, 12, flag(&o.animateX));
    tkBindCheck(kD, 17, flag(&o.animateY));
    tkBindCheck(kD, 22, flag(&o.animateZ));
    tkBindCheck(kD, 27, flag(&o.animateIso));
    // The number format is picked from the value at this moment, so code that later puts in a
    // value of another size has to pass the digits again.
    tkBindReal(kD, 28, &o.isoBegin, isoDigits(o.isoBegin));
    tkBindReal(kD, 30, &o.isoEnd, isoDigits(o.isoEnd));
    tkBindCheck(kD, 91, flag(&o.capBelow));
    tkBindCheck(kD, 92, flag(&o.capAbove));
    tkBindCheck(kD, 51, flag(&o.displayValues));
    // Modules other than these two get false, which keeps the flow trace choice disabled in
    // fliUpdateOptionsControls.
    S.haveSections = ModuleCode == MODULE_3DMESH ? xsHasMeshXSections()
                     : ModuleCode == MODULE_3DGRID ? xsHasGridXSections()
                                                   : false;
    // The choice of flow trace starts afresh at every opening.
    S.flowChoice = 0;
    tkBindSelection(kD, 59, &S.flowChoice);
    tkBindReal(kD, 35, &o.beginTime, 3);
    tkBindReal(kD, 37, &o.endTime, 3);
    tkBindSelection(kD, 93, &o.useInterval);
    tkBindLong(kD, 39, &o.framesBetween);
    tkSetLongLimits(kD, 39, 0, 2147483647);
    tkBindReal(kD, 41, &o.timeInterval, 3);
    tkBindCheck(kD, 50, flag(&o.displayClock));
    tkBindSelection(kD, 56, &o.dataChoice);
    tkBindCheck(kD, 87, flag(&o.useScalar));
    tkBindCheck(kD, 88, flag(&o.useVector));
}

void redrawTimeLine() {
    if (flLoopOptions.transient) fliDrawTimeLine(choiceSet());
}

// The press, drag and release of the time line.
void dragTimeLine(int code, int x) {
    FilmLoopOptions& o = flLoopOptions;
    DataSet* d = choiceSet();
    if (code == kTimeLine) {
        // With fewer than two steps there is no range to select. S.dragging stays false, so the
        // drag and release events that follow are ignored too.
        if (!d || stepCount(d) < 2) return;
        S.dragging = true;
        const double t = fliTimeAtCanvasX(d, x);
        // A press collapses the range to a single time; the drag then widens it from there.
        o.beginTime = o.endTime = t;
        S.anchor = t;
    } else {
        if (!S.dragging) return;
        const double t = fliTimeAtCanvasX(d, code == EV_BUTTON_UP ? x - 5 : x);
        // Keeps begin at or below end whichever way the pointer moves. With the anchor at 4.0,
        // dragging to 6.0 gives 4.0 to 6.0 and dragging to 2.5 gives 2.5 to 4.0.
        if (t > S.anchor) o.endTime = t, o.beginTime = S.anchor;
        else o.beginTime = t, o.endTime = S.anchor;
        if (code == EV_BUTTON_UP) S.dragging = false;
    }
    showTimes();
    // The previous band is still on the canvas, so it is erased first. Only the band is redrawn,
    // not the whole time line.
    fliDrawTimeSelection(true, d);
}

}  // namespace

// Settles which data set the times follow, shows the controls that fit that case, and limits the
// time fields to its span. With reset false the begin and end times are left as they are. The
// unnamed argument has no effect.
void fliSetTimeRange(DataSet* scalar, DataSet* vector, bool, bool reset) {
    FilmLoopOptions& o = flLoopOptions;
    // Nothing here is transient, so the choices are cleared and the time fields with their limits
    // stay untouched.
    if (!(scalar && stepCount(scalar) != 1) && !(vector && stepCount(vector) != 1)) {
        o.useScalar = o.useVector = 0;
        o.dataChoice = 0;
        return;
    }
    DataSet* chosen;
    // With equal times both sets can run in one film, so the two independent check boxes replace
    // the either-or radio group, and dataChoice 2 records this case.
    if (sameStepTimes(scalar, vector)) {
        tkShowControl(kD, 87);
        tkShowControl(kD, 88);
        tkHideControls(kD, 56, 58);
        o.dataChoice = 2;
        chosen = scalar;
    } else {
        tkHideControl(kD, 87);
        tkHideControl(kD, 88);
        tkShowControls(kD, 56, 58);
        // The check boxes are hidden in this case, so their values are cleared; otherwise a tick
        // made while the times matched would linger unseen.
        o.useScalar = o.useVector = 0;
        // A set that alone has several steps wins. If both have several, the earlier choice
        // stands, except that 2 no longer applies and falls back to the scalar set: 10 scalar and
        // 6 vector steps with choice 2 give 0.
        if (several(scalar) && !several(vector)) o.dataChoice = 0;
        else if (!several(scalar) && several(vector)) o.dataChoice = 1;
        else if (o.dataChoice == 2) o.dataChoice = several(scalar) ? 0 : 1;
        chosen = o.dataChoice != 0 ? vector : scalar;
        // The radio group is bound to the choice: it shows it.
        tkSetSelection(kD, 56, o.dataChoice == 1 ? 1 : 0);
    }
    // This comes after the choice is settled, so the radio group still reflects the data sets
    // while the limits follow the particles.
    if (flPlayback.particleTimes) chosen = flPlayback.particleTimes;
    const double first = firstTime(chosen), last = lastTime(chosen);
    if (reset) o.beginTime = first, o.endTime = last;
    tkSetRealLimits(kD, 35, first, last);
    tkSetRealLimits(kD, 37, first, last);
    // An interval can be at most the whole span: steps from 10 to 60 allow 0 to 50.
    tkSetRealLimits(kD, 41, 0.0, last - first);
    showTimes();
}

void fliShowDataSetNames(DataSet* scalar, DataSet* vector) {
    auto text = [](const DataSet* d) -> std::string {
        if (!d) return "???";
        if (flLoopOptions.transient || !d->activeTimeStep) return d->name;
        return gnFormatText("%s : %.4f", d->name.c_str(), d->activeTimeStep->time);
    };
    tkSetLabel(kD, 5, text(scalar).c_str());
    tkSetLabel(kD, 55, text(vector).c_str());
}

// Brings the enabled state of the controls in line with the options and changes no option itself,
// so it has to be called again after a change that affects it. The is2D block must stay last,
// because it overrides what the steady and transient branches enabled.
void fliUpdateOptionsControls(DataSet* scalar, DataSet* vector, bool is2D, bool haveSections, int flowChoice) {
    const FilmLoopOptions& o = flLoopOptions;
    const DataSet* chosen = o.dataChoice != 0 ? vector : scalar;
    if (o.transient) {
        enableRange(9, 31, false);
        for (int id : {61, 90, 91, 92, 51, 60}) enable(id, false);
        enable(kTimeLine, true);
        enableRange(34, 37, true);
        enable(93, true);
        enable(94, true), enable(95, true);
        // Frames are placed either by a fixed interval or by a number between steps, so only one
        // of the two fields accepts input at a time.
        enable(41, o.useInterval), enable(42, o.useInterval);
        enable(39, !o.useInterval), enable(40, !o.useInterval);
        enable(50, true);
        enable(58, several(vector)), enable(88, several(vector));
        enable(57, several(scalar)), enable(87, several(scalar));
        tkSetFocusEdit(kD, 35);
        enable(99, is2D);
    } else {
        // The flow trace needs cross sections, a vector data set and frame draw mode 1 all at
        // once.
        const bool flowPossible = haveSections && vector && o.frameDrawMode == 1;
        enable(61, flowPossible), enable(90, flowPossible);
        enable(60, true);
        // A flow trace takes the place of moving planes and iso surfaces, so all their controls
        // are switched off.
        if (flowChoice == 1) {
            enable(90, true);
            enableRange(11, 31, false);
            for (int id : {91, 92, 51}) enable(id, false);
        } else {
            enable(11, true);
            const int axisCheck[3] = {12, 17, 22};
            const char axisOn[3] = {o.animateX, o.animateY, o.animateZ};
            for (int a = 0; a < 3; ++a) {
                enable(axisCheck[a], o.animatePlanes);
                // An axis accepts its range only when both the overall plane check and its own
                // check are on.
                enableRange(axisCheck[a] + 1, axisCheck[a] + 4, o.animatePlanes && axisOn[a]);
            }
            for (int id : {28, 29, 30, 31, 91, 92, 51}) enable(id, o.animateIso);
            enable(9, true), enable(10, true), enable(27, true);
        }
        enableRange(33, 37, false);
        enable(93, false), enable(94, false), enable(95, false);
        enableRange(39, 42, false);
        for (int id : {50, 57, 58, 87, 88, 99}) enable(id, false);
        tkSetFocusEdit(kD, 9);
    }
    // In 2D there are no planes or iso surfaces to sweep: the steady choice is blocked and its
    // controls are turned off, even if the steady branch just enabled them.
    if (is2D) {
        enable(81, (scalar && stepCount(scalar) != 1) || (vector && stepCount(vector) != 1));
        enable(80, false);
        enableRange(9, 31, false);
        for (int id : {91, 92, 51}) enable(id, false);
    } else {
        enable(80, scalar || vector);
        enable(81, !(chosen && stepCount(chosen) == 1));
    }
}

// Turns a pointer position into a time. The canvas width is asked for on each call, so the result
// matches the width that the drawing code works with.
double fliTimeAtCanvasX(DataSet* dataSet, int x) {
    int w = 0, h = 0;
    drGetWindowCanvasSize(&w, &h, kD, kTimeLine);
    return fliTimeAtX(fliStepTimes(dataSet), flLoopOptions.useInterval == 0, x, w);
}

// Redraws the whole time line: axis, ticks, labels, then the selection. A missing set or one with
// a single step returns before the canvas is touched.
void fliDrawTimeLine(DataSet* dataSet) {
    if (!dataSet || stepCount(dataSet) == 1) return;
    drSelectCanvas(kD, kTimeLine);
    drClearCanvas();
    // The clear has wiped the band as well. If the flag stayed set, the next erase would paint a
    // band instead of removing one.
    S.bandShown = false;
    const std::vector<double> steps = fliStepTimes(dataSet);
    if (steps.empty()) return;
    const double t0 = steps.front(), t1 = steps.back();
    // Without a span there is no scale to place the steps on, so the user is told and the canvas
    // stays empty.
    if (t1 - t0 == 0.0) {
        gnMessage(mkWarning, "There is no difference between your beginning time and ending time.");
        return;
    }
    int w = 0, h = 0;
    drGetCanvasSize(&w, &h);
    // The axis leaves 5 percent free on each side: a canvas 400 wide has it from 20 to 380.
    const int m = fliRound(0.05 * w);
    drSetColor(1);
    drSetLineStyle(0, 1);
    drMoveTo(m, fliRound(0.5 * h));
    drLineTo(w - m, fliRound(0.5 * h));
    std::vector<int> ticks, widths;
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const int x = fliTimeLineX(steps[i], t0, t1, w);
        // Each step gets a long tick over the middle third of the height, and each gap a shorter
        // one halfway. At a height of 60 the long ticks cover 20 to 40 and the short ones 24 to
        // 36.
        drMoveTo(x, h - fliRound(h / 3.0));
        drLineTo(x, fliRound(h / 3.0));
        if (i + 1 < steps.size()) {
            const int mid = fliTimeLineX((steps[i] + steps[i + 1]) / 2.0, t0, t1, w);
            drMoveTo(mid, fliRound(0.4 * h));
            drLineTo(mid, h - fliRound(0.4 * h));
        }
        labels.push_back(gnFormatText("%.1f", steps[i]));
        ticks.push_back(x);
        widths.push_back(tkGetTextWidth(labels.back().c_str(), reinterpret_cast<const void*>(1)));
    }
    // The labels are placed only after all ticks and widths are known, since whether one fits
    // depends on its neighbours. Side 1 is above the axis and 2 below; a label with any other
    // value is not drawn.
    const std::vector<int> side = fliLayoutTimeLabels(ticks, widths, tkGetTextWidth(" ", reinterpret_cast<const void*>(1)));
    for (std::size_t i = 0; i < side.size(); ++i) {
        if (side[i] == 1) drDrawTextInColor(labels[i].c_str(), ticks[i], fliRound(h / 3.0) - 3, 0, 1, 1);
        if (side[i] == 2) drDrawTextInColor(labels[i].c_str(), ticks[i], h - fliRound(h / 3.0) + 12, 0, 1, 1);
    }
    // The selection goes on last, over the finished axis. Nothing needs erasing on a fresh canvas.
    fliDrawTimeSelection(false, dataSet);
}

// Marks the span from begin to end time as a filled band. S.band remembers the exact rectangle,
// because the next call needs it for erasing.
void fliDrawTimeSelection(bool erase, DataSet* dataSet) {
    const std::vector<double> steps = fliStepTimes(dataSet);
    if (steps.size() < 2) return;
    drSelectCanvas(kD, kTimeLine);
    int w = 0, h = 0;
    drGetCanvasSize(&w, &h);
    drSetDrawMode(1);
    drSetFillEnabled(1);
    drSetColor(18);
    // In this draw mode, painting the same rectangle again removes it and leaves the ticks
    // underneath intact. Position, size and colour must therefore equal those of the earlier
    // painting.
    if (erase && S.bandShown) drDrawFilledRectangle(S.band[0], S.band[1], S.band[2], S.band[3]);
    const int x0 = fliTimeLineX(flLoopOptions.beginTime, steps.front(), steps.back(), w);
    const int x1 = fliTimeLineX(flLoopOptions.endTime, steps.front(), steps.back(), w);
    const int y0 = fliRound(h / 3.0), y1 = h - fliRound(h / 3.0);
    S.band[0] = std::min(x0, x1), S.band[1] = std::min(y0, y1);
    // The extra pixel counts both edges, so a range collapsed to one time still shows as a line:
    // x0 and x1 both at 120 give a width of 1.
    S.band[2] = std::abs(x1 - x0) + 1, S.band[3] = std::abs(y1 - y0) + 1;
    drDrawFilledRectangle(S.band[0], S.band[1], S.band[2], S.band[3]);
    S.bandShown = true;
    // The mode belongs to the drawing layer, not to this call, so it is put back before anything
    // else draws.
    drSetDrawMode(0);
    drFlush();
}

// Runs the dialog in its own event loop until it is closed. It returns true only when the user
// confirmed and fliComputeFrameInfo succeeded; cancelling or a failed computation gives false.
bool flFilmLoopOptionsDialog() {
    FilmLoopOptions& o = flLoopOptions;
    const FlObject object = fliCurrentObject();
    S = OptionsState{};
    S.scalar = object.scalar();
    S.vector = object.vector();
    S.scalarStep = S.scalar ? S.scalar->activeTimeStep : nullptr;
    S.vectorStep = S.vector ? S.vector->activeTimeStep : nullptr;
    S.is2D = object.is2D;
    if (fliParticlesDisplayed() && !flPlayback.particleTimes) {
        // Particles carry no data set steps: one step at time 0, which has
        // nothing to animate.
        auto* d = new DataSet{};
        auto* step = new DataSetTimeStep{};
        d->name = "particles";
        d->timeSteps = step;
        d->activeTimeStep = step;
        d->numTimeSteps = 1;
        // The set is kept in flPlayback and outlives the dialog, so a later opening finds it there
        // and does not create another.
        flPlayback.particleTimes = d;
    }
    tkFindWindow(kD, 1, 1);
    fliInitOptionsDialog();
    bool first = true;
    for (;;) {
        if (first) {
            first = false;
            // Reset is true here, so each opening starts with the full time range of the chosen
            // set.
            fliSetTimeRange(S.scalar, S.vector, S.is2D, true);
            fliShowDataSetNames(S.scalar, S.vector);
            fliUpdateOptionsControls(S.scalar, S.vector, S.is2D, S.haveSections, S.flowChoice);
        }
        // Taken before waiting, so that the check at the end of the loop notices times changed by
        // this event.
        const double begin = o.beginTime, end = o.endTime;
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kD;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        const int from = tkCurrentEvent.control;
        if (code == EV_CANCEL || code == EV_CLOSE) {
            // The controls are bound to the live options, so cancelling has to put the earlier
            // values back while the window still exists.
            tkRestoreBoundValues(kD);
            tkCloseWindow(kD);
            return false;
        }
        if (code == EV_ENTER) {
            o.flowTrace = S.flowChoice == 1 ? 1 : 0;
            // Planes and iso surfaces may still be ticked although their controls are disabled.
            // They are cleared before the frames are computed, so a flow trace film does not sweep
            // them too.
            if (o.flowTrace) o.animatePlanes = o.animateIso = 0;
            const bool ok = fliComputeFrameInfo(S.scalar, S.vector);
            tkCloseWindow(kD);
            return ok;
        }
        switch (code) {
            case 4: {
                fnDataSetBrowserDialog();
                const FlObject now = fliCurrentObject();
                DataSet *scalar = now.scalar(), *vector = now.vector();
                const DataSetTimeStep* sStep = scalar ? scalar->activeTimeStep : nullptr;
                const DataSetTimeStep* vStep = vector ? vector->activeTimeStep : nullptr;
                // If neither the sets nor their active steps changed, the times and iso values the
                // user entered are kept.
                if (scalar == S.scalar && vector == S.vector && sStep == S.scalarStep && vStep == S.vectorStep) break;
                S.scalar = scalar, S.vector = vector;
                S.scalarStep = const_cast<DataSetTimeStep*>(sStep), S.vectorStep = const_cast<DataSetTimeStep*>(vStep);
                if (sStep) {
                    o.isoBegin = sStep->min, o.isoEnd = sStep->max;
                    tkSetReal(kD, 28, o.isoBegin, isoDigits(o.isoBegin));
                    tkSetReal(kD, 30, o.isoEnd, isoDigits(o.isoEnd));
                }
                fliSetTimeRange(S.scalar, S.vector, S.is2D, true);
                fliShowDataSetNames(S.scalar, S.vector);
                fliUpdateOptionsControls(S.scalar, S.vector, S.is2D, S.haveSections, S.flowChoice);
                redrawTimeLine();
                break;
            }
            case 11:
                if (!o.animatePlanes) {
                    enableRange(12, 26, false);
                } else {
                    const int axisCheck[3] = {12, 17, 22};
                    const char axisOn[3] = {o.animateX, o.animateY, o.animateZ};
                    for (int a = 0; a < 3; ++a) {
                        enable(axisCheck[a], true);
                        enableRange(axisCheck[a] + 1, axisCheck[a] + 4, axisOn[a]);
                    }
                }
                break;
            case 12:
            case 17:
            case 22: {
                // The event code is the number of the control, so it names the axis and also
                // locates its fields at code + 1 to code + 4.
                const char on = code == 12 ? o.animateX : code == 17 ? o.animateY : o.animateZ;
                enableRange(code + 1, code + 4, on);
                if (on) tkSetFocusEdit(kD, code + 1);
                break;
            }
            case 27:
                for (int id : {28, 30, 91, 92, 51, 29, 31}) enable(id, o.animateIso);
                if (o.animateIso) tkSetFocusEdit(kD, 28);
                break;
            case 57:
            case 58: {
                const int before = o.dataChoice;
                o.dataChoice = code == 58 ? 1 : 0;
                if (o.dataChoice != before) fliSetTimeRange(S.scalar, S.vector, S.is2D, true);
                fliUpdateOptionsControls(S.scalar, S.vector, S.is2D, S.haveSections, S.flowChoice);
                redrawTimeLine();
                break;
            }
            case 60:
            case 61:
            case 94:
            case 95:
                fliUpdateOptionsControls(S.scalar, S.vector, S.is2D, S.haveSections, S.flowChoice);
                redrawTimeLine();
                break;
            case 80:
            case 81:
            case 87:
            case 88:
                // Reset is false: switching between steady and transient or ticking a set must not
                // discard the time range already chosen.
                fliSetTimeRange(S.scalar, S.vector, S.is2D, false);
                fliShowDataSetNames(S.scalar, S.vector);
                fliUpdateOptionsControls(S.scalar, S.vector, S.is2D, S.haveSections, S.flowChoice);
                redrawTimeLine();
                break;
            case 90: flFlowTraceOptionsDialog(); break;
            case kTimeLine:
                if (o.transient) dragTimeLine(code, x);
                break;
            case EV_DRAG:
                // Once a drag has begun it goes on even when the pointer is over another control.
                if (from == kTimeLine || S.dragging) dragTimeLine(code, x);
                break;
            case EV_BUTTON_UP:
                if (S.dragging) dragTimeLine(code, x);
                break;
            case EV_DIALOG_REDRAW: redrawTimeLine(); break;
            default: break;
        }
        // Covers times changed by other means, such as typing. Press, drag and release already
        // draw their own band. The release needs its own test because dragTimeLine has cleared
        // S.dragging by now.
        if ((o.beginTime != begin || o.endTime != end) && !S.dragging && code != kTimeLine && code != EV_BUTTON_UP)
            redrawTimeLine();
    }
}
