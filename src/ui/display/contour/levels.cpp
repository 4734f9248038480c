// Interval set-up and the walk over contour values shared by every
// contouring routine: which value comes next, whether it is bold or
// labelled, and the colour it is drawn in.
#include <cmath>
#include <limits>
#include <vector>

#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "work/display/contour/contour_internal.h"
#include "ui/display/contour/contour_ui_internal.h"
#include "data/display/contour_options.h"
#include "data/datasets/values.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "toolkit/controls/controls.h"

ContourLevelState cnLevels;
ContourLevelState mcLevels;
double cnColorMin = 0.0;
double cnColorMax = 1.0;
int mcFlowLineColor = 4;

namespace {

// Ends a walk past the last specified value: above every data value, so the
// top band of a fill takes the ramp's top colour.
constexpr double kPastEveryValue = std::numeric_limits<double>::max();

// The Contour Options dialog, whose "Bold every" and "Label every" lines
// carry the ordinal endings.
constexpr int kContourOptionsDialog = 6;

void commonSetUp(ContourLevelState& s, double dataMax, double dataMin) {
    s.suppressLabels = 0;
    s.dataMax = dataMax;
    s.dataMin = dataMin;
    s.rangeSet = 1;
    s.tolerance = (dataMax - dataMin) / 1e8;
    if (!(s.tolerance >= 1e-8)) s.tolerance = 1e-8;
    if (contourOptions.contouringMethod == 2) {
        const ViewWindow& w = vwView.viewWindow;
        s.splineStep = ((w.xMax - w.xMin) + (w.yMax - w.yMin)) / 2.0 * 0.01;
    }
}

// The count of contours spread over a range, or the user's interval, and
// the bold and label steps that follow from it.
void setIntervals(ContourLevelState& s, int option) {
    ContourOptions& o = contourOptions;
    if (option == 0) {
        if (o.useSpecifiedRange) {
            o.contourInterval = (o.specifiedMax - o.specifiedMin) / (o.numberOfContours + 1.0);
            s.levelBase = o.specifiedMin;
        } else {
            o.contourInterval = (s.dataMax - s.dataMin) / (o.numberOfContours + 1.0);
            s.levelBase = s.dataMin;
        }
        o.boldInterval = o.boldNth * o.contourInterval;
        o.labelInterval = o.labelNth * o.contourInterval;
        if (o.contourInterval == 0.0) o.contourInterval = 1.0;
    } else {
        s.levelBase = 0.0;
        o.boldInterval = o.boldNth * o.contourInterval;
        o.labelInterval = o.labelNth * o.contourInterval;
    }
}

// value lies on a step of the interval counted from the base (within the
// tolerance on either side of a step).
bool onStep(const ContourLevelState& s, double value, double interval) {
    const double b = std::fmod(value - s.levelBase, interval);
    return std::fabs(b) < s.tolerance || std::fabs(std::fabs(b) - interval) < s.tolerance;
}

void markBoldAndLabel(ContourLevelState& s, double value) {
    ContourOptions& o = contourOptions;
    o.currentBold = o.boldContours && onStep(s, value, o.boldInterval);
    s.currentLabelled = o.labelContours && !s.suppressLabels && onStep(s, value, o.labelInterval);
}

void takeSpecified(ContourLevelState& s, int i, double* value) {
    ContourOptions& o = contourOptions;
    const SpecifiedContour& e = o.specified[i - 1];
    s.specifiedIndex = i;
    *value = e.value;
    o.currentBold = o.boldContours && e.bold;
    s.currentLabelled = o.labelContours && !s.suppressLabels && e.label;
}

// A usable interval: a walk with a zero, negative or non-finite one would
// never end.
bool intervalUsable() {
    const double d = contourOptions.contourInterval;
    return d > 0.0 && std::isfinite(d);
}

void firstValue(ContourLevelState& s, double* value, double pieceMin, BYTE* done, double upper, double lower) {
    const ContourOptions& o = contourOptions;
    *done = std::fabs(upper - lower) <= s.tolerance;
    if (o.intervalOption == 2) {
        for (int i = 1;; ++i) {
            if (i > o.specifiedCount || i > 10) {
                *done = 1;
                *value = kPastEveryValue;
                return;
            }
            if (o.specified[i - 1].value > pieceMin) {
                takeSpecified(s, i, value);
                if (*value > upper) *done = 1;
                return;
            }
        }
    }
    if (!intervalUsable()) {
        *done = 1;
        *value = kPastEveryValue;
        return;
    }
    const double d = o.contourInterval;
    const double r = std::fmod(pieceMin - s.levelBase, d);
    double v;
    if (std::fabs(r) < s.tolerance)
        v = pieceMin;
    else if (r > 0)
        v = pieceMin - r + d;
    else
        v = pieceMin - r;
    if (o.useSpecifiedRange) {
        if (o.contouringMethod == 1) {
            if (lower >= pieceMin)
                v = lower;
            else if (v > upper && upper > pieceMin)
                v = upper;
        } else if (v < lower) {
            // Whole steps at once: a loop of additions would not end for an
            // interval too small to move the value.
            const double steps = std::ceil((lower - v) / d);
            v += steps * d;
            while (v < lower && v + d > v) v += d;
        }
    }
    if (v < lower) v += d;
    if (v > upper) *done = 1;
    *value = v;
    if (!*done) markBoldAndLabel(s, v);
}

void nextValue(ContourLevelState& s, double* value, BYTE* done, double upper, double lower) {
    const ContourOptions& o = contourOptions;
    if (o.intervalOption == 2) {
        ++s.specifiedIndex;
        if (s.specifiedIndex > o.specifiedCount || s.specifiedIndex > 10 || s.specifiedIndex < 1) {
            *done = 1;
            *value = kPastEveryValue;
            return;
        }
        takeSpecified(s, s.specifiedIndex, value);
        *done = *value > upper;
        return;
    }
    if (!intervalUsable()) {
        *done = 1;
        *value = kPastEveryValue;
        return;
    }
    const double d = o.contourInterval;
    const double before = *value;
    double v = before;
    if (o.useSpecifiedRange && o.contouringMethod == 1) {
        if (v < upper && v + d > upper) {
            v = upper;  // the last band ends exactly at the range's top
        } else if (v == lower) {
            const double r = std::fmod(v - s.levelBase, d);
            if (std::fabs(r) < s.tolerance)
                v += d;
            else if (r > 0)
                v = v - r + d;
            else
                v = v - r;
        } else {
            v += d;
        }
    } else {
        v += d;
    }
    *value = v;
    // A value that no longer grows would repeat for ever.
    *done = v < lower || v > upper || !(v > before);
    if (!*done) markBoldAndLabel(s, v);
}

void walkColor(double value, int solidColor, double upper, double lower) {
    const ContourOptions& o = contourOptions;
    if (o.contouringMethod != 1 && o.colorOption == 0)
        rdSetColor(solidColor);
    else
        cnSetContourBandColor(value, upper, lower);
}

// The limits the mesh walk tests against: the specified range when it is
// on, else the colour range.
void meshLimits(double* upper, double* lower) {
    if (contourOptions.useSpecifiedRange) {
        *upper = contourOptions.specifiedMax;
        *lower = contourOptions.specifiedMin;
    } else {
        *upper = cnColorMax;
        *lower = cnColorMin;
    }
}

}  // namespace

std::vector<double> cniWalkValues(const ContourWalk& w, double pieceMin) {
    // On a copy of the level state, without the colours, and with the bold
    // flag put back: the walk that draws sets them again value by value.
    ContourLevelState copy = w.mesh ? mcLevels : cnLevels;
    const BYTE bold = contourOptions.currentBold;
    double upper = w.upper, lower = w.lower;
    if (w.mesh) meshLimits(&upper, &lower);
    std::vector<double> values;
    double value = 0.0;
    BYTE done = 0;
    firstValue(copy, &value, pieceMin, &done, upper, lower);
    while (!done) {
        values.push_back(value);
        nextValue(copy, &value, &done, upper, lower);
    }
    contourOptions.currentBold = bold;
    return values;
}

void cnInitContourIntervals(double dataMax, double dataMin) {
    ContourLevelState& s = cnLevels;
    const ContourOptions& o = contourOptions;
    commonSetUp(s, dataMax, dataMin);
    cnColorMin = dataMin;
    cnColorMax = dataMax;
    if (o.intervalOption == 2) {
        // Without specified values there is nothing to span but the data.
        if (o.specifiedCount >= 1 && o.specifiedCount <= 10) {
            cnColorMin = o.specifiedCount == 1 ? dataMin : o.specified[0].value;
            cnColorMax = o.specified[o.specifiedCount - 1].value;
        }
    } else {
        setIntervals(s, o.intervalOption);
    }
}

void mcInitContourIntervals(double dataMin, double dataMax) {
    ContourLevelState& s = mcLevels;
    const ContourOptions& o = contourOptions;
    commonSetUp(s, dataMax, dataMin);
    if (o.useSpecifiedRange) {
        cnColorMin = o.specifiedMin;
        cnColorMax = o.specifiedMax;
    } else {
        cnColorMin = dataMin;
        cnColorMax = dataMax;
    }
    if (o.intervalOption == 2) {
        if (!o.useSpecifiedRange && o.specifiedCount >= 1 && o.specifiedCount <= 10) cnColorMin = o.specified[0].value;
    } else {
        setIntervals(s, o.intervalOption);
    }
}

void cnConnectContours() {
    // Before the first element contouring pass there is no range to offer:
    // the caller's own stands.
    fnRefreshHooks.mcGetContourDataRange = [](double* maximum, double* minimum) {
        if (!mcLevels.rangeSet) return;
        *maximum = mcLevels.dataMax;
        *minimum = mcLevels.dataMin;
    };
}

void cnFirstContourValue(double* value, double pieceMin, int solidColor, BYTE* done, double upper, double lower) {
    firstValue(cnLevels, value, pieceMin, done, upper, lower);
    walkColor(*value, solidColor, upper, lower);
}

void cnNextContourValue(double* value, int solidColor, BYTE* done, double upper, double lower) {
    nextValue(cnLevels, value, done, upper, lower);
    walkColor(*value, solidColor, upper, lower);
}

void cnSetContourBandColor(double value, double upper, double lower) {
    double f = upper == lower ? 0.0 : (value - lower) / (upper - lower);
    if (!(f >= 0.0)) f = 0.0;  // NaN too
    if (f > 1.0) f = 1.0;
    rdSetRampColor(f);
}

void mcFirstContourValue(double* value, double pieceMin, int solidColor, BYTE* done) {
    double upper, lower;
    meshLimits(&upper, &lower);
    firstValue(mcLevels, value, pieceMin, done, upper, lower);
    if (contourOptions.contouringMethod != 1 && contourOptions.colorOption == 0)
        rdSetColor(solidColor);
    else
        mcSetContourBandColor(*value);
}

void mcNextContourValue(double* value, int solidColor, BYTE* done) {
    double upper, lower;
    meshLimits(&upper, &lower);
    nextValue(mcLevels, value, done, upper, lower);
    if (contourOptions.contouringMethod != 1 && contourOptions.colorOption == 0)
        rdSetColor(solidColor);
    else
        mcSetContourBandColor(*value);
}

void mcSetContourBandColor(double value) { cnSetContourBandColor(value, cnColorMax, cnColorMin); }

void cnGetBandLimits(double* upper, double* lower) { meshLimits(upper, lower); }

const char* cnOrdinalSuffix(int n) {
    if (n >= 10 && n <= 20) return "th contour.";
    switch (n % 10) {
        case 1: return "st contour.";
        case 2: return "nd contour.";
        case 3: return "rd contour.";
        default: return "th contour.";
    }
}

void cnSetOrdinalSuffixText(int control, int n) { tkSetText(kContourOptionsDialog, control, cnOrdinalSuffix(n)); }
