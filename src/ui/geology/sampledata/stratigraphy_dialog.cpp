// Dialog 157: contacts from sample data, by range sets (1D) or by soil
// polygons (2D), rebuilt live on the hole shown; OK applies the mode to
// every hole and Cancel restores everything from the backup taken at
// opening.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ui/datasets/browser/browser.h"
#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_editor.h"
#include "data/geology/boreholes/sample_data.h"
#include "data/geology/sampledata/range_sets.h"
#include "ui/geology/sampledata/sample_charts.h"
#include "ui/geology/sampledata/sample_dialogs.h"
#include "data/geology/sampledata/soil_polygons.h"
#include "data/geology/sampledata/stratigraphy.h"
#include "data/geology/sampledata/stratigraphy_state.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/series/plot/plot.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/print/print.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

namespace {

// Runs the dialog that turns filtered samples into contacts on the live boreholes, by range-set
// lines in 1D mode or soil polygons in 2D mode. Run holds the shown hole and its arrays, while
// bhStratigraphy keeps the mode, filter options and plot frames beyond the dialog. readProfile
// loads the arrays; rebuild filters them, draws the chart and rewrites the shown hole's contacts.
// Edits go straight to live holes and range sets, so a backup is taken before the first change,
// freed after OK and restored otherwise.
constexpr int kStratigraphyDialog = BH_STRATIGRAPHY_DIALOG;
constexpr int kHoles = 20, kChart = 80, kHoleNow = 81, kHoleBefore = 82, kMode = 44, kMethod = 40;
constexpr int kAverage = 52, kAverageUp = 53, kAverageDown = 54;
constexpr int kSkip = 61, kSkipUp = 62, kSkipDown = 63;
constexpr int kAngleCheck = 70, kAngle = 72, kAngleUp = 73, kAngleDown = 74;
constexpr int kPercentCheck = 75, kPercent = 77, kPercentUp = 78, kPercentDown = 79;
constexpr int kDataSet = 100, kNewSet = 102, kImport = 103, kSetList = 104, kDeleteSet = 105, kExport = 106;
constexpr int kSetName = 108, kNewLine = 110, kDeleteLine = 111, kLineValue = 112, kSwatch = 113;
constexpr int kMaterialName = 115, kSoilName = 201, kSoilFile = 202, kPointSample = 203, kYData = 206, kXData = 208;
constexpr int kMaterials = 10, kPlotOptions = 11, kFrame = 12, kPrint = 13;
constexpr int kRangeFileType = 82;

// Everything the dialog works on while it is open.
struct Run {
    Borehole* hole = nullptr;    // in the live list
    Borehole* before = nullptr;  // its copy in the backup
    const DataSet* values1D = nullptr;
    // The first four are raw, one entry per sample. The pair fv and fe holds the filter's result,
    // whose meaning depends on the mode: value and elevation in 1D, x and y in 2D.
    std::vector<double> elevations, values, xs, ys, fv, fe;
    int n = 0, k = 0;
    double lineValue = 0.0;
    int holePosition = 0;  // the hole list's selection
    char name[255] = {};
    // Ranges that the 1D axes return to after the plot options, for an axis whose scale mode is
    // not 0.
    double vMin = 0.0, vMax = 1.0, eMin = 0.0, eMax = 1.0;
    std::int8_t angleOn = 1, percentOn = 1;
};

std::string caption(const DataSet* d) { return std::string("Data Set = ") + (d ? d->name : std::string("none")); }

void readProfile(Run& r) {
    r.elevations.clear();
    r.n = r.hole ? r.hole->sampleCount : 0;
    for (int i = 0; i < r.n && i < static_cast<int>(r.hole->samplePoints.size()); ++i)
        r.elevations.push_back(r.hole->samplePoints[static_cast<std::size_t>(i)].z);
    // From here n counts the elevations really present, which may be fewer than the hole's
    // sampleCount.
    r.n = static_cast<int>(r.elevations.size());
    bhGetArrayFromBoreholeDataset(r.hole, r.values1D, r.values);
    bhGetArrayFromBoreholeDataset(r.hole, bhStratigraphy.xDataSet, r.xs);
    bhGetArrayFromBoreholeDataset(r.hole, bhStratigraphy.yDataSet, r.ys);
    // Pads with zeros or cuts to n, so that one index serves the arrays together: 8 values for 10
    // samples gain two zeros. An empty array must stay empty, because rebuild and drawChart take
    // that as a missing data set.
    for (auto* v : {&r.values, &r.xs, &r.ys})
        if (!v->empty()) v->resize(static_cast<std::size_t>(r.n), 0.0);
    // Without samples eMin stays above eMax, which frame1D recognises and then leaves the axis as
    // it was.
    r.eMin = 1e37, r.eMax = -1e37;
    for (double e : r.elevations) r.eMin = std::min(r.eMin, e), r.eMax = std::max(r.eMax, e);
}

// The 1D value range: the data set's extremes widened by the current set's lines.
void valueRange(Run& r) {
    r.vMin = r.values1D ? r.values1D->min : 0.0;
    r.vMax = r.values1D ? r.values1D->max : 1.0;
    const RangeSet* s = bhCurrentRangeSet;
    // Taking the first and last line as extremes relies on the set being sorted by value. Data
    // from 2 to 40 with lines at 5 and 50 gives a range from 2 to 50.
    if (s && s->lineCount > 0) {
        r.vMin = std::min(r.vMin, s->values.front());
        r.vMax = std::max(r.vMax, s->values.back());
    }
}

// The hole as a column of its material bands, as the borehole editor draws it.
void drawHoleColumn(int control, const Borehole* hole) { bhiDrawBoreholeColumn(kStratigraphyDialog, control, hole); }

// Every hole's name, the list's selection bound to the current hole's place.
void fillHoleList(Run& r) {
    r.holePosition = 0;
    for (const Borehole* b = boreholeList; b && b != r.hole; b = b->next) ++r.holePosition;
    bhSetUpHoleNamesWindow(&r.holePosition, kStratigraphyDialog, kHoles);
}

// Brings the value field, the material name and the swatch in line with the current contact line.
// It must run after a change of line or set, since the event loop takes a differing number in the
// field for a typed edit.
void showLine(Run& r) {
    const RangeSet* s = bhCurrentRangeSet;
    if (!s || s->lineCount <= 0) {
        tkSetLabel(kStratigraphyDialog, kMaterialName, "");
        return;
    }
    // Keeps an index beyond the end usable: with 3 lines, a current line of 4 shows the last one,
    // index 2.
    const int i = std::clamp(s->currentLine, 0, s->lineCount - 1);
    r.lineValue = s->values[i];
    tkSetReal(kStratigraphyDialog, kLineValue, r.lineValue, 3);
    const Material* m = s->materials[i];
    tkSetLabel(kStratigraphyDialog, kMaterialName, m ? m->name : "");
    bhiDrawMaterialSwatch(kStratigraphyDialog, kSwatch, m ? m->color : 0, m ? m->pattern : 0);
}

// The event loop compares this field with the current set's name and renames the set when they
// differ. The field must therefore follow a change of set, or the old name would be written into
// the new set.
void showSetName(Run& r) {
    std::snprintf(r.name, sizeof r.name, "%s", bhCurrentRangeSet ? bhCurrentRangeSet->name : "");
    tkSetText(kStratigraphyDialog, kSetName, r.name);
}

// Rewrites the contacts of the live hole from the filtered arrays, so rebuild has to fill those
// first. Passing the address of a local copy keeps r.hole itself out of the callee's reach. A hole
// without samples keeps the contacts it has.
void rebuildContacts(Run& r) {
    if (!r.hole || r.n <= 0) return;
    Borehole* hole = r.hole;
    if (bhStratigraphy.mode == bhc2D)
        bhiCreateStratigraphyFrom2DChart(&hole, r.fv.data(), r.fe.data(), r.k, bhStratigraphy.current);
    else
        bhiCreateStratigraphyFromBreaklines(&hole, r.fv.data(), r.fe.data(), r.k);
}

void drawChart(Run& r) {
    BhStratigraphyState& s = bhStratigraphy;
    if (s.mode == bhc2D) {
        // A missing axis data set goes on as a null pointer, from which bhiDraw2DChart picks its
        // message. Points are counted only when both axes have data.
        const bool haveXY = !r.xs.empty() && !r.ys.empty();
        bhiDraw2DChart(kStratigraphyDialog, kChart, r.xs.empty() ? nullptr : r.fv.data(), r.ys.empty() ? nullptr : r.fe.data(),
                       haveXY ? r.k : 0, r.hole, &s.plot2D, &s.pointStyle);
        apDrawPointSample(kStratigraphyDialog, kPointSample, &s.pointStyle);
    } else {
        bhiDraw1DChart(kStratigraphyDialog, kChart, r.values.data(), r.elevations.data(), r.values.empty() ? 0 : r.n,
                       r.fv.data(), r.fe.data(), r.k, &s.plot1D);
    }
}

// Filters first, because the chart and the contacts both read fv, fe and k. Setting k to 0
// beforehand means that a hole without samples, or an axis without data, leaves no points from the
// previous run.
void rebuild(Run& r) {
    BhStratigraphyState& s = bhStratigraphy;
    bhiEnableStratigraphyControls(s.current, r.n);
    r.k = 0;
    if (r.n > 0) {
        if (s.mode == bhc2D) {
            if (!r.xs.empty() && !r.ys.empty())
                bhNewFilter(r.xs.data(), r.ys.data(), r.n, r.fv, r.fe, &r.k, s.current, 0);
        } else if (!r.values.empty()) {
            bhNewFilter(r.values.data(), r.elevations.data(), r.n, r.fv, r.fe, &r.k, s.current, 1);
        }
    }
    drawChart(r);
    rebuildContacts(r);
    if (s.mode == bhc1D) showLine(r);
    drawHoleColumn(kHoleNow, r.hole);
}

// These repeat the limits inside bhiTakeTypedFilterEdits and bhiStepFilterArrow; a change in one
// place needs the same change in the others.
void setLimits(int n) {
    const int limit = std::max(1, n);
    tkSetLongLimits(kStratigraphyDialog, kAverage, 1, limit);
    tkSetLongLimits(kStratigraphyDialog, kSkip, 0, limit - 1);
    tkSetRealLimits(kStratigraphyDialog, kAngle, 0.0, 180.0);
    tkSetRealLimits(kStratigraphyDialog, kPercent, 0.0, 100.0);
}

// Has to run again after a change of mode, because the current options are then another record.
// Without fresh check flags, the next event would copy the old mode's flags into the new options.
void bindFilters(Run& r) {
    FilterOptions& o = bhStratigraphy.current;
    r.angleOn = o.removeAngleDeviations ? 1 : 0;
    r.percentOn = o.removeValueDeviations ? 1 : 0;
    tkBindSelection(kStratigraphyDialog, kMethod, &o.method);
    tkBindLong(kStratigraphyDialog, kAverage, &o.averageCount);
    tkBindLong(kStratigraphyDialog, kSkip, &o.skipCount);
    tkBindCheck(kStratigraphyDialog, kAngleCheck, &r.angleOn);
    tkBindReal(kStratigraphyDialog, kAngle, &o.minAngleDeviation, 2);
    tkBindCheck(kStratigraphyDialog, kPercentCheck, &r.percentOn);
    tkBindReal(kStratigraphyDialog, kPercent, &o.maxDeviationPercent, 2);
    setLimits(r.n);
}

// The index of the line nearest to the pixel column px, and its distance.
int nearestLine(const RangeSet* s, int px, int* distance) {
    // Distances are measured in pixels, so the reach of a click is the same at any axis scale. For
    // lines at columns 100 and 112, a click at 105 is 5 and 7 pixels away and picks the first. An
    // equal distance keeps the lower index, and a set without lines gives -1.
    int best = -1;
    *distance = 1 << 30;
    for (int i = 0; i < s->lineCount; ++i) {
        int lx = 0, ly = 0;
        plWorldToPlot(&lx, &ly, s->values[i], plState.yAxisMin);
        const int d = std::abs(lx - px);
        if (d < *distance) *distance = d, best = i;
    }
    return best;
}

// The Materials Editor on the current line's material; the line takes the
// material shown last when it ended with OK.
void editLineMaterial(Run& r) {
    RangeSet* s = bhCurrentRangeSet;
    if (!s || s->lineCount <= 0) return;
    const int i = std::clamp(s->currentLine, 0, s->lineCount - 1);
    // The editor works through this shared pointer: it is preset so that the editor starts from
    // the line's material, and read again afterwards. The rebuild follows even without OK, so the
    // drawing shows the materials as the editor left them.
    mlCurrentMaterial = s->materials[i];
    if (mlMaterialsEditorDialog() && mlCurrentMaterial) s->materials[i] = mlCurrentMaterial;
    rebuild(r);
}

// A click in the 1D chart picks the nearest contact line within 7 pixels
// and drags it while the button is held.
void clickChart(Run& r, int px, int dbl) {
    RangeSet* s = bhCurrentRangeSet;
    // The 2D chart has no contact lines to pick, so a click there only beeps.
    if (bhStratigraphy.mode == bhc2D || !s || s->lineCount <= 0) {
        tkBeep();
        return;
    }
    int distance = 0;
    const int line = nearestLine(s, px, &distance);
    if (line < 0 || distance >= 7) {
        tkBeep();
        return;
    }
    s->currentLine = line;
    // The material editor takes the place of the drag, so the function returns before the loop
    // that follows the button.
    if (dbl) {
        editLineMaterial(r);
        return;
    }
    showLine(r);
    drawChart(r);
    // Starting from the clicked column means that a click without movement leaves the line's value
    // alone, even when it landed a few pixels beside the line.
    int lastX = px;
    while (tkIsLeftButtonDown()) {
        int fx = 0, fy = 0, x = 0, y = 0;
        if (tkGetCursorPosition(kStratigraphyDialog, kChart, &fx, &fy, &x, &y) != 0) break;
        // Movement straight up or down changes nothing, since a contact line has a value but no
        // height.
        if (x == lastX) continue;
        double wx = 0.0, wy = 0.0;
        if (plPlotToWorld(x, y, &wx, &wy) != 0) continue;
        lastX = x;
        s->values[s->currentLine] = wx;
        bhiSortRangeSet(s);
        r.lineValue = s->values[s->currentLine];
        tkSetReal(kStratigraphyDialog, kLineValue, r.lineValue, 3);
        // Moving a line leaves the filtered samples as they are, so the drag redraws the chart,
        // contacts and column without running the filter again.
        drawChart(r);
        rebuildContacts(r);
        drawHoleColumn(kHoleNow, r.hole);
    }
}

void chooseAxis(Run& r, bool isX) {
    const DataSet* chosen = fnSelectDataSetDialog(&boreholeDataSets, 0, nullptr, 0, 0);
    BhStratigraphyState& s = bhStratigraphy;
    (isX ? s.xDataSet : s.yDataSet) = chosen;
    tkSetLabel(kStratigraphyDialog, isX ? kXData : kYData, chosen ? caption(chosen).c_str() : "Data Set = NONE");
    // Both titles are arrays of 80 characters, so the size of one serves for either. A null choice
    // clears the axis but leaves its old title in the frame.
    if (chosen)
        std::snprintf(isX ? s.plot2D.xTitle : s.plot2D.yTitle, sizeof s.plot2D.xTitle, "%s", chosen->name.c_str());
    bhGetArrayFromBoreholeDataset(r.hole, chosen, isX ? r.xs : r.ys);
    rebuild(r);
}

// Without polygons each minimum stays above its maximum, which tells frame2D that there is nothing
// to fit.
void soilExtents() {
    BhStratigraphyState& s = bhStratigraphy;
    s.soilXMin = s.soilYMin = 1e37;
    s.soilXMax = s.soilYMax = -1e37;
    for (const SoilPolygon& p : bhSoilPolygons)
        for (const Mpoint3& q : p.points) {
            s.soilXMin = std::min(s.soilXMin, q.x), s.soilXMax = std::max(s.soilXMax, q.x);
            s.soilYMin = std::min(s.soilYMin, q.y), s.soilYMax = std::max(s.soilYMax, q.y);
        }
}

// Fits the axes around the soil polygons and the filtered points: polygons from 1 to 100 and a
// point at 0.5 give 0.5 to 100. When there are neither, the test on each axis fails and the
// earlier limits remain.
void frame2D(Run& r) {
    BhStratigraphyState& s = bhStratigraphy;
    double x0 = s.soilXMin, x1 = s.soilXMax, y0 = s.soilYMin, y1 = s.soilYMax;
    if (!r.xs.empty() && !r.ys.empty())
        for (int i = 0; i < r.k; ++i)
            x0 = std::min(x0, r.fv[i]), x1 = std::max(x1, r.fv[i]), y0 = std::min(y0, r.fe[i]),
            y1 = std::max(y1, r.fe[i]);
    if (x0 <= x1) s.plot2D.xAxisMin = x0, s.plot2D.xAxisMax = x1;
    if (y0 <= y1) s.plot2D.yAxisMin = y0, s.plot2D.yAxisMax = y1;
}

// Fits the axes to the shown hole's own values, whereas valueRange starts from the minimum and
// maximum of the whole data set. Contact lines widen the range here too, so they stay within the
// plot.
void frame1D(Run& r) {
    BhStratigraphyState& s = bhStratigraphy;
    double v0 = 1e37, v1 = -1e37;
    for (double v : r.values) v0 = std::min(v0, v), v1 = std::max(v1, v);
    const RangeSet* set = bhCurrentRangeSet;
    if (set && set->lineCount > 0) v0 = std::min(v0, set->values.front()), v1 = std::max(v1, set->values.back());
    if (v0 <= v1) s.plot1D.xAxisMin = v0, s.plot1D.xAxisMax = v1;
    if (r.eMin <= r.eMax) s.plot1D.yAxisMin = r.eMin, s.plot1D.yAxisMax = r.eMax;
}

// The hole of the first selected hole, else region, else contact (all
// selections hold contacts); that selection is emptied. Null without one.
Borehole* holeFromSelection() {
    SelectionList* lists[3] = {&seSelectedBoreholes, &seSelectedBhRegions, &seSelectedInterfaces};
    for (int i = 0; i < 3; ++i) {
        const SelectionCell* c = lists[i]->first;
        if (!c || !c->item) continue;
        // The hole is read before the selection is emptied, because the cell that leads to it
        // belongs to that selection. The lists after the first match are left as they are.
        Borehole* hole = static_cast<BoreholeContact*>(c->item)->borehole;
        if (i == 0) seClearSelectedBoreholes(&seSelectedBoreholes, 0);
        if (i == 1) seClearSelectedBhRegions(0);
        if (i == 2) seClearSelectedInterfaces(0);
        return hole;
    }
    return nullptr;
}

// The list comes first because filling it can make the hole's own set the current one, and the
// name field and the rebuild both depend on which set is current.
void afterRangeChange(Run& r) {
    bhiFillRangeSetList(kStratigraphyDialog, kSetList, r.hole);
    showSetName(r);
    rebuild(r);
}

}  // namespace

void bhiDrawMaterialSwatch(int window, int control, int colour, int pattern) {
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, window, control);
    rdSelectCanvas(window, control);
    rdSetColor(colour);
    rdSetFillPattern(pattern);
    rdDrawFilledRectangle(0, 0, w, h);
    rdSetFillPattern(0);
    rdFlush();
    tkRedrawControl(window, control);
}

void bhiFillRangeSetList(int window, int control, Borehole* borehole) {
    if (!bhRangeSetList) {
        tkFillListBox(window, control, 0, nullptr);
        return;
    }
    // The loop stops at the counted number or at the end of the list, whichever comes first, so i
    // is the number of rows really filled.
    std::vector<char[255]> rows(static_cast<std::size_t>(std::max(0, bhRangeSetCount)));
    int i = 0;
    for (const RangeSet* s = bhRangeSetList; s && i < static_cast<int>(rows.size()); s = s->next, ++i)
        std::snprintf(rows[static_cast<std::size_t>(i)], 255, "%s", s->name);
    tkFillListBox(window, control, i, rows.data());
    // A hole without a range set leaves the current set unchanged. Code that gives a hole another
    // set must store it in the hole first, or this line brings the old one back.
    if (borehole && borehole->rangeSet) bhCurrentRangeSet = borehole->rangeSet;
    bhCurrentRangeSetPosition = std::max(0, bhiRangeSetPosition(bhCurrentRangeSet));
    tkSetSelection(window, control, bhCurrentRangeSetPosition);
}

void bhiEnableStratigraphyControls(const FilterOptions& o, int n) {
    const int d = kStratigraphyDialog;
    const bool twoD = bhStratigraphy.mode == bhc2D;
    // Without samples the hole list stays usable, so that another hole can be picked, and the 2D
    // controls are hidden in either mode.
    if (n <= 0) {
        tkDisableControls(d, 44, 46);
        tkDisableControls(d, 100, 115);
        tkDisableControls(d, 40, 43);
        tkDisableControls(d, 51, 79);
        tkDisableControls(d, 10, 13);
        tkHideControls(d, 200, 208);
        return;
    }
    tkEnableControls(d, 44, 46);
    tkEnableControls(d, 11, 13);
    tkEnableControls(d, 40, 43);
    // The filter controls by method, as in the scatter points dialog.
    bhiEnableFilterMethodControls(d, o, n);
    if (twoD) {
        tkHideControls(d, 100, 115);
        tkShowControls(d, 200, 208);
        tkEnableControls(d, 200, 208);
        // Control 43 and the deviation controls are not offered in 2D. This has to follow
        // bhiEnableFilterMethodControls, which may just have enabled some of them.
        tkDisableControl(d, 43);
        tkDisableControls(d, 70, 79);
        tkDisableControl(d, 10);
        return;
    }
    tkHideControls(d, 200, 208);
    tkShowControls(d, 100, 115);
    tkEnableControls(d, 100, 103);
    tkEnableControl(d, 10);
    const RangeSet* s = bhCurrentRangeSet;
    // The controls open in steps: 100 to 103 need no range set, 104 to 110 need a current set, and
    // 111 to 115 need at least one line in it.
    if (s) {
        tkEnableControls(d, 104, 110);
        if (s->lineCount > 0)
            tkEnableControls(d, 111, 115);
        else
            tkDisableControls(d, 111, 115);
    } else {
        tkDisableControls(d, 104, 115);
    }
}

int bhSampleDataToStratigraphy() {
    if (!boreholeList || !boreholeDataSets.active) {
        gnMessage(mkWarning, "There must be boreholes with sample data to perform this operation.");
        return 1;
    }
    BhStratigraphyState& s = bhStratigraphy;
    int savedWindow = 0, savedControl = -1;
    drGetCurrentCanvas(&savedWindow, &savedControl);
    BhStratigraphyBackup backup;
    // Comes before anything is changed, so returning here leaves the holes and range sets
    // untouched.
    if (!bhiTakeStratigraphyBackup(&backup)) return 0;

    // Each mode's record starts from the defaults until the mode is first used.
    for (int m = 0; m < 2; ++m)
        if (s.firstUse[m]) s.saved[m] = bhDefaultFilterOptions();
    // The dialog edits the current record; it goes back into the saved one for its mode after the
    // loop.
    s.current = s.saved[s.mode];

    Run r;
    r.hole = boreholeList;
    r.before = backup.holes;
    // The selected hole's place in the live list finds its copy in the backup, which relies on
    // both lists having the same order: the third hole has position 2 in each. If either lookup
    // fails, the first hole stays.
    if (Borehole* selected = holeFromSelection()) {
        int position = -1;
        Borehole* copy = nullptr;
        bhiLocateBorehole(boreholeList, &selected, &position);
        bhiLocateBorehole(backup.holes, &copy, &position);
        if (position >= 0 && copy) r.hole = selected, r.before = copy;
    }
    r.values1D = boreholeDataSets.active;
    bhiAssignFirstRangeSet();
    if (r.hole->rangeSet) bhCurrentRangeSet = r.hole->rangeSet;
    // The axis data sets stay while they are still sample data sets.
    auto present = [](const DataSet* d) {
        // Compares addresses without following d, so a pointer kept from an earlier opening can be
        // tested even if its data set has since been deleted.
        for (const DataSet* x = boreholeDataSets.first; x; x = x->next)
            if (x == d) return true;
        return false;
    };
    if (s.firstUse[bhc2D] || !present(s.xDataSet)) s.xDataSet = r.values1D;
    if (s.firstUse[bhc2D] || !present(s.yDataSet)) s.yDataSet = r.values1D;
    // The axis data sets must be settled before this, as it loads their values too, and valueRange
    // and the first plot setup need its results afterwards.
    readProfile(r);
    valueRange(r);

    fillHoleList(r);
    tkBindSelection(kStratigraphyDialog, kMode, &s.mode);
    bindFilters(r);
    for (int id : {kAverageUp, kSkipUp, kAngleUp, kPercentUp}) tkSetIconBitmap(kStratigraphyDialog, id, 98, 0, 0, 0);
    for (int id : {kAverageDown, kSkipDown, kAngleDown, kPercentDown}) tkSetIconBitmap(kStratigraphyDialog, id, 99, 0, 0, 0);
    tkSetLabel(kStratigraphyDialog, kDataSet, caption(r.values1D).c_str());
    tkSetLabel(kStratigraphyDialog, kXData, caption(s.xDataSet).c_str());
    tkSetLabel(kStratigraphyDialog, kYData, caption(s.yDataSet).c_str());
    tkSetIconBitmap(kStratigraphyDialog, kSoilFile, 62, 0, 0, 0);
    bhiFillRangeSetList(kStratigraphyDialog, kSetList, r.hole);
    showSetName(r);
    tkBindReal(kStratigraphyDialog, kLineValue, &r.lineValue, 3);

    // The frames outlive the dialog, so their full setup happens once and later openings keep the
    // axis limits. The flags are cleared here because the saved options and the axis data sets
    // above still had to test them.
    if (s.firstUse[bhc1D]) {
        s.firstUse[bhc1D] = false;
        bhiInit1DChartPlot(kStratigraphyDialog, kChart, &s.plot1D, r.values1D->name.c_str(), r.vMin, r.vMax, r.eMin, r.eMax);
    }
    std::snprintf(s.plot1D.xTitle, sizeof s.plot1D.xTitle, "%s", r.values1D->name.c_str());
    if (s.firstUse[bhc2D]) {
        s.firstUse[bhc2D] = false;
        bhiInit2DChartPlot(kStratigraphyDialog, kChart, &s.plot2D, "", "");
        soilExtents();
        // No filter has run yet and k is 0, so this first fit follows the soil polygons alone.
        frame2D(r);
        dpSetDisplayStyle(&s.pointStyle, dsPoint, 1, 0, 5, 0);
        s.pointStyle.display = 1;
    }
    if (s.xDataSet) std::snprintf(s.plot2D.xTitle, sizeof s.plot2D.xTitle, "%s", s.xDataSet->name.c_str());
    if (s.yDataSet) std::snprintf(s.plot2D.yTitle, sizeof s.plot2D.yTitle, "%s", s.yDataSet->name.c_str());
    // Drawn from the backup copy, this column keeps the contacts as they were at opening while
    // rebuild rewrites those of the live hole.
    drawHoleColumn(kHoleBefore, r.before);
    rebuild(r);

    FilterOptions& o = s.current;
    BhFilterFields last;
    last.average = o.averageCount, last.skip = o.skipCount;
    last.angle = o.minAngleDeviation, last.percent = o.maxDeviationPercent;
    // The mode is bound to its control, so s.mode may already hold the new choice when the event
    // arrives. The mode before it is remembered here.
    int lastMode = s.mode;
    bool ok = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kStratigraphyDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        const int limit = std::max(1, r.n);
        o.removeAngleDeviations = r.angleOn ? 1 : 0;
        o.removeValueDeviations = r.percentOn ? 1 : 0;
        bool changed = bhiTakeTypedFilterEdits(kStratigraphyDialog, o, limit, last);
        if (bhiStepFilterArrow(code, o, limit)) changed = true;
        double typedReal = 0.0;
        RangeSet* set = bhCurrentRangeSet;
        if (s.mode == bhc1D && set) {
            // A typed value is taken on whatever event comes next, except a chart click, where
            // clickChart alone decides about the lines.
            if (set->lineCount > 0 && tkGetReal(kStratigraphyDialog, kLineValue, &typedReal) &&
                typedReal != set->values[std::clamp(set->currentLine, 0, set->lineCount - 1)] &&
                code != kChart) {
                set->values[std::clamp(set->currentLine, 0, set->lineCount - 1)] = typedReal;
                // Restores the order by value that valueRange and frame1D count on when they read
                // the first and last line.
                bhiSortRangeSet(set);
                changed = true;
            }
            char typedName[255] = {};
            if (tkGetString(kStratigraphyDialog, kSetName, typedName, sizeof typedName) && std::strcmp(typedName, set->name) != 0) {
                std::snprintf(set->name, sizeof set->name, "%s", typedName);
                // The rows of the list box were built from the old name, so a rename needs them
                // filled again.
                bhiFillRangeSetList(kStratigraphyDialog, kSetList, r.hole);
            }
        }
        switch (code) {
            // Repaints from the arrays at hand; neither the filter nor the contacts are worked out
            // again.
            case EV_DIALOG_REDRAW:
                bhiEnableStratigraphyControls(o, r.n);
                drawChart(r);
                if (s.mode == bhc1D) showLine(r);
                drawHoleColumn(kHoleBefore, r.before);
                drawHoleColumn(kHoleNow, r.hole);
                break;
            case 45:
            case 46:
            case kMode: {
                std::int32_t mode = s.mode;
                tkGetSelection(kStratigraphyDialog, kMode, &mode);
                if (code == 45) mode = bhc1D;
                if (code == 46) mode = bhc2D;
                if (mode != lastMode) {
                    // Puts the old mode back first, so that bhiSwitchClassificationMode starts
                    // from the mode being left. What it settles on is then read back into lastMode
                    // and the control.
                    s.mode = lastMode;
                    bhiSwitchClassificationMode(mode);
                    lastMode = s.mode;
                    tkSetSelection(kStratigraphyDialog, kMode, s.mode);
                    bindFilters(r);
                    changed = true;
                }
                break;
            }
            case 41: case 42: case 43: case kMethod: case kAngleCheck: case kPercentCheck: changed = true; break;
            case kChart: clickChart(r, x, modifiers[3]); break;
            case kHoles: {
                std::int32_t position = -1;
                if (!tkGetSelection(kStratigraphyDialog, kHoles, &position) || position < 0) break;
                Borehole* picked = nullptr;
                Borehole* copy = nullptr;
                int at = position;
                bhiLocateBorehole(boreholeList, &picked, &at);
                // The position is set again because the lookup gets its address and may have
                // changed it. Both lists must be asked for the same place.
                at = position;
                bhiLocateBorehole(backup.holes, &copy, &at);
                if (!picked || picked == r.hole) break;
                r.hole = picked;
                r.before = copy;
                drawHoleColumn(kHoleBefore, r.before);
                readProfile(r);
                if (r.n > 0 && picked->rangeSet) bhCurrentRangeSet = picked->rangeSet;
                afterRangeChange(r);
                break;
            }
            case kDataSet: {
                DataSet* chosen = fnSelectDataSetDialog(&boreholeDataSets, 0, nullptr, 0, 0);
                if (!chosen || chosen == r.values1D) break;
                // The choice also becomes the shared active sample data set, so the scalar arrays
                // of the live holes are filled again to match it.
                boreholeDataSets.active = chosen;
                bhFillCurrentSampleDataScalarArrays(boreholeList);
                r.values1D = chosen;
                tkSetLabel(kStratigraphyDialog, kDataSet, caption(chosen).c_str());
                std::snprintf(s.plot1D.xTitle, sizeof s.plot1D.xTitle, "%s", chosen->name.c_str());
                readProfile(r);
                changed = true;
                break;
            }
            case kNewSet:
                if (!bhiAddRangeSet()) break;
                afterRangeChange(r);
                break;
            case kImport: {
                std::string directory, name;
                if (!ouGetOpenFileName("Choose a file", directory, name, kRangeFileType)) break;
                // Noted before the import, because only a list that was empty passes its first set
                // to every hole with samples. Otherwise the holes keep the sets they have.
                const bool empty = bhRangeSetList == nullptr;
                bhiImportRangeFile((directory + name).c_str());
                if (empty && bhRangeSetList) {
                    bhCurrentRangeSet = bhRangeSetList;
                    for (Borehole* b = boreholeList; b; b = b->next)
                        if (b->sampleCount > 0) b->rangeSet = bhRangeSetList;
                }
                afterRangeChange(r);
                break;
            }
            case kSetList: {
                std::int32_t position = -1;
                if (!tkGetSelection(kStratigraphyDialog, kSetList, &position) || position < 0) break;
                RangeSet* picked = bhRangeSetList;
                for (int i = 0; picked && i < position; ++i) picked = picked->next;
                if (!picked) break;
                bhCurrentRangeSet = picked;
                bhCurrentRangeSetPosition = position;
                // The hole must take the picked set as well, since the next filling of the list
                // makes the hole's set current again.
                if (r.hole && r.hole->sampleCount > 0) r.hole->rangeSet = picked;
                showSetName(r);
                changed = true;
                break;
            }
            case kDeleteSet:
                bhiDeleteCurrentRangeSet();
                afterRangeChange(r);
                break;
            case kExport: {
                std::string directory, name = "ranges.ran";
                if (ouGetSaveFileName("Enter the filename:", directory, name, kRangeFileType))
                    bhiExportRangeFile((directory + name).c_str());
                break;
            }
            case kNewLine:
                // A new line starts in the middle of the visible axis: 25 on an axis from 0 to 50.
                if (set && bhiAddContactLine(set, (s.plot1D.xAxisMin + s.plot1D.xAxisMax) / 2.0)) changed = true;
                break;
            case kDeleteLine:
                if (set) bhiDeleteContactLine(set), changed = true;
                break;
            case kMaterials:
            case kSwatch: editLineMaterial(r); break;
            case kSoilFile: {
                std::string directory, name;
                if (!ouGetOpenFileName("Choose a file", directory, name, 0)) break;
                if (!bhiReadMapFile((directory + name).c_str())) break;
                tkSetLabel(kStratigraphyDialog, kSoilName, name.c_str());
                // The polygon list must exist before its extents are measured. The axis limits
                // stay as they are until the frame command or the plot options apply the new
                // extents.
                bhiCreatePolyListFromMapPolys();
                soilExtents();
                changed = true;
                break;
            }
            case kPointSample: {
                int fx = 0, fy = 0, cx = 0, cy = 0;
                tkGetCursorPosition(0, -1, &fx, &fy, &cx, &cy);
                apPointAttributesDialog(fx, fy, &s.pointStyle);
                changed = true;
                break;
            }
            case kXData: chooseAxis(r, true); break;
            case kYData: chooseAxis(r, false); break;
            case kPlotOptions: {
                PlotFrame& plot = s.mode == bhc2D ? s.plot2D : s.plot1D;
                if (!plPlotOptionsDialog(&plot)) break;
                if (s.mode == bhc2D) {
                    frame2D(r);
                } else {
                    // An axis with scale mode 0 keeps the limits from the options dialog; with
                    // another mode it returns to the range held in Run.
                    if (plot.xScaleMode != 0) plot.xAxisMin = r.vMin, plot.xAxisMax = r.vMax;
                    if (plot.yScaleMode != 0) plot.yAxisMin = r.eMin, plot.yAxisMax = r.eMax;
                }
                changed = true;
                break;
            }
            case kFrame:
                if (s.mode == bhc2D) {
                    soilExtents();
                    frame2D(r);
                } else {
                    frame1D(r);
                }
                changed = true;
                break;
            case kPrint: {
                int started = 0;
                // The two calls bracket the printed drawing: the first reports through started
                // whether printing began, the chart is drawn in between, and the second gets the
                // same flag back. If nothing started, nothing is drawn.
                pnPrintWindow(&started, kStratigraphyDialog, kChart);
                if (started) {
                    gnBusyCursor(1);
                    drawChart(r);
                    pnPrintWindow(&started, kStratigraphyDialog, kChart);
                    gnBusyCursor(0);
                }
                break;
            }
            default: break;
        }
        // Cases that already rebuilt through afterRangeChange, chooseAxis or the material editor
        // leave changed alone, which spares a second rebuild.
        if (!changed) continue;
        bhiShowFilterFields(kStratigraphyDialog, o, last);
        rebuild(r);
    }
    o.removeAngleDeviations = r.angleOn ? 1 : 0;
    o.removeValueDeviations = r.percentOn ? 1 : 0;
    // Stands before the test of ok, so it runs after Cancel as well. The check flags above come
    // first, because OK leaves the loop before they are copied.
    s.saved[s.mode] = s.current;
    int result = 1;
    if (ok) {
        // The live rebuild touched the shown hole; this call gets the mode, options and data sets
        // to work on the holes at large. The backup is freed whatever the result, so a failure
        // here cannot be rolled back.
        if (!bhiApplyStratigraphy(s.mode, o, r.values1D, s.xDataSet, s.yDataSet)) result = 0;
        bhiFreeStratigraphyBackup(&backup);
    } else {
        // Live holes and data sets may be replaced by this, so the pointers in Run must not be
        // used from here on.
        bhiRestoreStratigraphyBackup(&backup);
        // The axis data sets were the live ones: those that came back take
        // their places.
        s.xDataSet = s.yDataSet = nullptr;
    }
    drSelectCanvas(savedWindow, savedControl);
    tkCloseWindow(kStratigraphyDialog);
    tkRequestRedraw(0);
    return result;
}
