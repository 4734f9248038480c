// The attributes of observation points: name, colour, layer, and per
// measurement type the observed value or series with its uncertainty,
// edited on a working record and given to every selected point on OK.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/grid/grid.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/series/observation/observation.h"
#include "data/series/observation/observation_upkeep.h"
#include "data/series/xy/xy_series.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"
#include "render/view/view.h"
#include "ui/series/editor/xy_editor.h"
#include "ui/series/observation/observation_dialogs.h"
#include "ui/series/xyplot/xy_plot.h"

namespace {

constexpr int kObservationPointAttributesDialog = 262;
constexpr int kName = 5, kColour = 7, kLayerBox = 8, kLayerGroup = 9, kByZ = 10, kGiven = 11;
constexpr int kLayerLabel = 12, kLayer = 13, kUp = 14, kDown = 15, kTypes = 18, kEditTypes = 19;
constexpr int kValue = 28, kEditSeries = 29, kSeries = 30, kKindGroup = 31, kIntervalKind = 32, kDeviationKind = 33;
constexpr int kInterval = 35, kConfidence = 37, kDeviation = 39, kObserved = 41;

// State shared by the dialog's helpers. The record is edited in place through bound controls and
// belongs to the caller. The current index applies to the record's measurements and the coverage's
// types alike, which therefore have to be in the same order.
struct PointDialog {
    ObservationAtts* rec;
    Coverage* coverage;
    int current = 0;
    // What the uncertainty fields held at the last look, to tell which the
    // user edited.
    double interval = 0, deviation = 0;
    std::int32_t confidence = 0;
    std::int8_t observed = 0;
};

const ObservationSettings* settings(const PointDialog& d) { return d.coverage ? d.coverage->observationSettings : nullptr; }

// Null when the record has no measurements or the index is out of range, so the helpers can be
// called before a type exists.
ObservationMeasurement* measurement(PointDialog& d) {
    if (!d.rec->measurements || d.current < 0 || d.current >= d.rec->measurementCount) return nullptr;
    return &d.rec->measurements[d.current];
}

// Tells whether the type is measured as a series and not as a single value. Missing settings or
// flags count as a single value.
bool transient(const PointDialog& d, int type) {
    const ObservationSettings* s = settings(d);
    return s && s->typeFlags && type >= 0 && type < s->typeCount && s->typeFlags[type];
}

const char* typeName(const PointDialog& d, int type) {
    const ObservationSettings* s = settings(d);
    return s && s->typeNames && type >= 0 && type < s->typeCount ? s->typeNames[type] : "";
}

void fillTypes(PointDialog& d) {
    const ObservationSettings* s = settings(d);
    // The smaller of the two counts, so that neither array is read past its end: three
    // measurements and two types give two rows, and no settings give none.
    const int n = std::min(d.rec->measurementCount, s ? s->typeCount : 0);
    std::vector<std::array<char, 255>> rows(static_cast<std::size_t>(std::max(n, 0)));
    for (int t = 0; t < n; ++t)
        std::snprintf(rows[static_cast<std::size_t>(t)].data(), 255, "%s%s", typeName(d, t),
                      d.rec->measurements[t].observed ? " (observed)" : " (not observed)");
    tkFillListBox(kObservationPointAttributesDialog, kTypes, n, reinterpret_cast<const char(*)[255]>(rows.data()));
    if (n > 0) tkSetSelection(kObservationPointAttributesDialog, kTypes, d.current);
}

void fillColour(const PointDialog& d) {
    // The colour field is a small canvas: its background is set to the record's colour, and
    // clearing it paints the field.
    drSetWindowBackground(d.rec->colorIndex, kObservationPointAttributesDialog, kColour);
    drSelectCanvas(kObservationPointAttributesDialog, kColour);
    drClearCanvas();
    drFlush();
}

void drawSeries(PointDialog& d) {
    drSelectCanvas(kObservationPointAttributesDialog, kSeries);
    ObservationMeasurement* m = measurement(d);
    if (m && m->series && transient(d, d.current)) {
        // The range has to be computed before drawing, since it fits the axes to the series at
        // hand.
        xyComputeTimeSeriesPlotRange(m->series, 0);
        xyDrawTimeSeries(m->series, 0);
    } else {
        drClearCanvas();
        drFlush();
    }
}

// Sets the baseline for followEdits. It must be renewed whenever the program itself changes these
// numbers, or the change would be taken for an edit by the user.
void remember(PointDialog& d) {
    if (ObservationMeasurement* m = measurement(d)) {
        d.interval = m->interval, d.deviation = m->standardDeviation, d.confidence = m->confidence;
        d.observed = static_cast<std::int8_t>(m->observed);
    }
}

// The layer controls: the group only for a 3D grid, the layer only when
// given; the layer kept inside the grid's layers.
void enableLayer(PointDialog& d) {
    const ObservationSettings* s = settings(d);
    const bool grid = s && s->objectKind == 3;
    for (int id : {kLayerBox, kByZ, kGiven}) tkSetControlEnabled(kObservationPointAttributesDialog, id, grid);
    const bool given = grid && d.rec->useLayer == 1;
    // The dimensions start at 0, and a layer count of 0 is treated below as having no grid.
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (nk > 0) {
        // A record may hold a layer from another grid: layer 7 becomes 5 when the grid has five
        // layers.
        d.rec->layer = std::clamp(d.rec->layer, 1, nk);
        tkSetLongLimits(kObservationPointAttributesDialog, kLayer, 1, nk);
    } else {
        d.rec->layer = std::max(d.rec->layer, 1);
        // Without a grid there is no upper layer to hold to, so only the lower limit of 1 has an
        // effect.
        tkSetLongLimits(kObservationPointAttributesDialog, kLayer, 1, 2147483647);
    }
    // Written back because the clamping may have changed the number that the field shows.
    tkSetLong(kObservationPointAttributesDialog, kLayer, d.rec->layer);
    for (int id : {kLayerLabel, kLayer}) tkSetControlEnabled(kObservationPointAttributesDialog, id, given);
    // The step buttons are turned off at the ends of the range, so Up is not offered on the top
    // number nor Down on layer 1.
    tkSetControlEnabled(kObservationPointAttributesDialog, kUp, given && (nk <= 0 || d.rec->layer < nk));
    tkSetControlEnabled(kObservationPointAttributesDialog, kDown, given && d.rec->layer > 1);
}

// The measurement controls bound to the current measurement and enabled
// by its state.
void bindMeasurement(PointDialog& d) {
    ObservationMeasurement* m = measurement(d);
    const bool any = m != nullptr;
    // Observed implies that there is a measurement, so the later tests of intervalKind may read it
    // without a null check of their own.
    const bool observed = any && m->observed;
    const bool isTransient = transient(d, d.current);
    tkSetControlEnabled(kObservationPointAttributesDialog, kTypes, any);
    tkSetControlEnabled(kObservationPointAttributesDialog, kObserved, any);
    tkSetControlEnabled(kObservationPointAttributesDialog, kValue, observed && !isTransient);
    tkSetControlEnabled(kObservationPointAttributesDialog, kEditSeries, observed && isTransient);
    tkSetControlEnabled(kObservationPointAttributesDialog, kSeries, observed && isTransient);
    tkSetControlsEnabled(kObservationPointAttributesDialog, kKindGroup, kDeviationKind, observed);
    const bool byInterval = observed && m->intervalKind == 0;
    // The ranges start one control before the fields, at 34 and 38, so those controls are switched
    // together with them.
    tkSetControlsEnabled(kObservationPointAttributesDialog, 34, kConfidence, byInterval);
    tkSetControlsEnabled(kObservationPointAttributesDialog, 38, kDeviation, observed && m->intervalKind == 1);
    // Everything below binds to fields of the measurement. The controls have already been disabled
    // above when there is none.
    if (!any) return;
    tkBindCheck(kObservationPointAttributesDialog, kObserved, reinterpret_cast<std::int8_t*>(&m->observed));
    tkBindReal(kObservationPointAttributesDialog, kValue, &m->value, 2);
    tkBindSelection(kObservationPointAttributesDialog, kKindGroup, &m->intervalKind);
    tkBindReal(kObservationPointAttributesDialog, kInterval, &m->interval, 2);
    // The tiny lower limit keeps zero and negative uncertainties from being entered.
    tkSetRealLimits(kObservationPointAttributesDialog, kInterval, 1e-7, 1e37);
    tkBindLong(kObservationPointAttributesDialog, kConfidence, &m->confidence);
    tkBindReal(kObservationPointAttributesDialog, kDeviation, &m->standardDeviation, 2);
    tkSetRealLimits(kObservationPointAttributesDialog, kDeviation, 1e-7, 1e37);
    // Comes last, so that the values just bound are the baseline and the next event does not see
    // them as edits.
    remember(d);
}

// The measurement's three numbers brought into agreement by the kind it
// is entered as.
void agree(PointDialog& d) {
    ObservationMeasurement* m = measurement(d);
    if (!m) return;
    if (m->intervalKind == 1) {
        m->confidence = 95;
        // In a normal distribution 95 percent lie within 1.96 standard deviations: a deviation of
        // 2 gives an interval of 3.92.
        m->interval = 1.96 * m->standardDeviation;
    } else {
        obiIntervalToStdDev(d.rec, d.current);
    }
}

// Puts derived numbers into the fields and then renews the baseline, so that the derivation does
// not set off another one at the next event.
void showUncertainty(PointDialog& d) {
    if (ObservationMeasurement* m = measurement(d)) {
        tkSetReal(kObservationPointAttributesDialog, kInterval, m->interval, 2);
        tkSetLong(kObservationPointAttributesDialog, kConfidence, m->confidence);
        tkSetReal(kObservationPointAttributesDialog, kDeviation, m->standardDeviation, 2);
    }
    remember(d);
}

// Brings all parts of the dialog in line with the record, both at the start and after the types
// were edited, when the number of measurements may have changed.
void refresh(PointDialog& d) {
    fillTypes(d);
    fillColour(d);
    enableLayer(d);
    bindMeasurement(d);
    drawSeries(d);
}

// What the edits since the last event changed: a new interval or
// confidence derives the deviation, a new deviation the interval.
void followEdits(PointDialog& d) {
    ObservationMeasurement* m = measurement(d);
    if (!m) return;
    // The interval and confidence are looked at first, so if they and the deviation changed
    // together the deviation is derived again from them. Exact comparison is right here, as the
    // baseline is a plain copy of the same values.
    if (m->interval != d.interval || m->confidence != d.confidence) {
        obiIntervalToStdDev(d.rec, d.current);
        showUncertainty(d);
    } else if (m->standardDeviation != d.deviation) {
        // A deviation is always expressed at 95 percent, so the confidence is reset along with the
        // interval: 0.5 gives 0.98.
        m->confidence = 95;
        m->interval = 1.96 * m->standardDeviation;
        showUncertainty(d);
    }
    // The flag decides which fields can be used and is part of the row's text, so both are redone.
    if (m->observed != d.observed) {
        d.observed = static_cast<std::int8_t>(m->observed);
        bindMeasurement(d);
        fillTypes(d);
    }
}

void editSeries(PointDialog& d) {
    ObservationMeasurement* m = measurement(d);
    TimeSeriesList* list = feGetAttSeriesList(aslObservation);
    if (!m || !list) return;
    tkSetWindowTitle(XY_EDITOR_DIALOG, d.rec->name, 7);
    // The editor works on a local pointer, so leaving it without OK keeps the measurement's
    // series.
    TimeSeries* chosen = m->series;
    if (xyXYSeriesEditorDialog(list, &chosen, 500, 0, 0, "time", typeName(d, d.current), 0) != 1) return;
    m->series = chosen;
    // Runs after the new choice is stored, so the record is gone through with the reference it
    // will keep.
    obForgetDeletedSeries(list, d.rec);
    drawSeries(d);
}

void editTypes(PointDialog& d) {
    Coverage* c = d.coverage;
    std::vector<int> map;
    if (!obCoverageOptions(&c, &map)) return;
    // The same map is applied to the working record and to the coverage, which keeps their
    // measurements in the same order as the new types.
    obRemapMeasurements(d.rec, map.data(), static_cast<int>(map.size()));
    obResizeCoverageMeasurements(c, map.data());
    // The types may have become fewer: index 3 with two left becomes 1. With none left it is 0,
    // and measurement() then returns null.
    d.current = std::clamp(d.current, 0, std::max(0, d.rec->measurementCount - 1));
    refresh(d);
}

// The first observed transient measurement without a series, or -1.
int missingSeries(const PointDialog& d) {
    // Walks all measurements and not just the selected one, since OK applies to the whole record.
    for (int t = 0; t < d.rec->measurementCount; ++t)
        if (d.rec->measurements[t].observed && transient(d, t) && !d.rec->measurements[t].series) return t;
    return -1;
}

}  // namespace

bool obPointAttributesDialog(ObservationAtts* rec) {
    if (!rec) return false;
    // Types and settings come from the current coverage, so the record has to belong to it.
    PointDialog d{rec, currentCoverage};
    tkFindWindow(kObservationPointAttributesDialog, 1, 1);
    // The name, layer choice and layer are bound straight to the record, so they change in it even
    // if the dialog is cancelled. The caller passes a record it can throw away.
    tkBindString(kObservationPointAttributesDialog, kName, rec->name, sizeof rec->name);
    tkBindSelection(kObservationPointAttributesDialog, kLayerGroup, &rec->useLayer);
    tkBindLong(kObservationPointAttributesDialog, kLayer, &rec->layer);
    refresh(d);
    bool ok = false;
    // Runs the dialog again after the message about a missing series, with the edits still in the
    // record. The loop ends on Cancel or when nothing is missing.
    for (;;) {
        ok = tkRunDialog(kObservationPointAttributesDialog, [&](int code) {
            // Taken before the event is handled, while the current measurement is still the one
            // that was edited.
            followEdits(d);
            switch (code) {
                case kColour: {
                    // Starts as the present colour, which is kept if the picker leaves it
                    // unchanged.
                    int sx = 0, sy = 0, chosen = rec->colorIndex;
                    drGetWindowScreenPosition(&sx, &sy, kObservationPointAttributesDialog, kColour);
                    apColorPatternDialog(1, sx, sy, rec->colorIndex, &chosen);
                    rec->colorIndex = chosen;
                    fillColour(d);
                    break;
                }
                case kByZ:
                case kGiven:
                    tkGetSelection(kObservationPointAttributesDialog, kLayerGroup, &rec->useLayer);
                    enableLayer(d);
                    break;
                case kUp:
                case kDown:
                    // Fetches the number in the field first, so the step starts from what was
                    // typed. enableLayer then clamps the result, so a step past the last layer
                    // stays on it.
                    tkGetLong(kObservationPointAttributesDialog, kLayer, &rec->layer);
                    rec->layer += code == kUp ? 1 : -1;
                    enableLayer(d);
                    break;
                case kTypes: {
                    std::int32_t picked = d.current;
                    tkGetSelection(kObservationPointAttributesDialog, kTypes, &picked);
                    if (picked < 0 || picked >= rec->measurementCount) break;
                    // Finishes the measurement being left before the index moves on; afterwards
                    // agree would work on the new one.
                    agree(d);
                    d.current = picked;
                    // A double click switches the flag between 0 and 1. It comes before
                    // bindMeasurement so that the fields are enabled by the new state.
                    if (tkCurrentEvent.dbl) rec->measurements[picked].observed ^= 1;
                    bindMeasurement(d);
                    fillTypes(d);
                    drawSeries(d);
                    break;
                }
                case kIntervalKind:
                case kDeviationKind:
                case kObserved: bindMeasurement(d), fillTypes(d), drawSeries(d); break;
                case kEditTypes: editTypes(d); break;
                case kEditSeries:
                case kSeries: editSeries(d); break;
                default: break;
            }
        });
        if (!ok) break;
        // The numbers are settled once more before the check and the return, for the measurement
        // that is selected when the dialog ends.
        followEdits(d);
        agree(d);
        const int t = missingSeries(d);
        if (t < 0) break;
        gnMessage(mkStop, gnFormatText("The xy series associated with the parameter set \"%s\" does not exist.  Please "
                                       "create an xy series.",
                                       typeName(d, t))
                              .c_str());
    }
    tkCloseWindow(kObservationPointAttributesDialog);
    return ok;
}

bool obEditObservationPointAttributes() {
    Coverage* c = currentCoverage;
    if (!c) return false;
    FpointAtts temp;
    if (!feCreateFpointAtts(&temp, apObservation)) return false;
    bool any = false;
    for (FeaturePoint* p = c->points.head; p; p = p->next)
        if (p->selected && p->nodeData) {
            // Each selected point is copied over the one before, so the dialog opens with the
            // attributes of the last selected point in the list.
            feCopyFpointAtts(&temp, &p->nodeData->atts, c, apObservation);
            any = true;
        }
    if (!any) {
        feFreeFpointAtts(&temp, apObservation);
        return false;
    }
    // The points are written only after OK. Until then all edits are in the temporary record,
    // which is why Cancel needs no undoing.
    if (obPointAttributesDialog(temp.observation)) {
        for (FeaturePoint* p = c->points.head; p; p = p->next) {
            if (!p->selected || !p->nodeData) continue;
            FpointAtts& a = p->nodeData->atts;
            // A selected point without an observation record is given one first. If that fails,
            // the point is skipped and the others are still updated.
            if (!a.observation && !feCreateFpointAtts(&a, apObservation)) continue;
            feCopyFpointAtts(&a, &temp, c, apObservation);
        }
        tkRequestRedraw(0);
    }
    feFreeFpointAtts(&temp, apObservation);
    // True means that the dialog was shown, also when it was cancelled; false means there was no
    // coverage, no memory or no usable selection.
    return true;
}

// Gives one colour to the selected arcs. The last selected arc in the list supplies the starting
// colour and the place of the picker; without a selected arc nothing is shown and the result is
// false.
bool obPickSelectedObjectsColor() {
    Coverage* c = currentCoverage;
    if (!c) return false;
    const FeatureArc* last = nullptr;
    for (const FeatureArc* a = c->arcs.head; a; a = a->next)
        if (a->selected) last = a;
    if (!last) return false;
    // An arc without an observation colour starts from colour 1.
    const int before = last->atts.observation ? *last->atts.observation : 1;
    // At the arc's label point on the screen.
    double px = 0, py = 0;
    vwWorldToScreen(last->labelPoint.x, last->labelPoint.y, last->labelPoint.z, &px, &py);
    int ox = 0, oy = 0;
    // The projected point is relative to the drawing window, so the window's own position is added
    // to get a place on the screen.
    drGetWindowScreenPosition(&ox, &oy, 0, -1);
    const int sx = ox + static_cast<int>(px), sy = oy + static_cast<int>(py);
    int chosen = before;
    apColorPatternDialog(1, sx, sy, before, &chosen);
    if (chosen != before) {
        for (FeatureArc* a = c->arcs.head; a; a = a->next) {
            if (!a->selected) continue;
            // An arc without a colour of its own gets the storage before it is written. If that
            // cannot be had, the arc is left out.
            if (!a->atts.observation && !feCreateArcAtts(&a->atts, apObservation)) continue;
            *a->atts.observation = chosen;
        }
        tkRequestRedraw(0);
    }
    // Selects the main window's canvas again whether or not a colour was changed.
    drSelectCanvas(0, -1);
    return true;
}
