// The display options of an observation coverage: the compared data set,
// step and measurement type, and the styles of points and arcs.
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/series/observation/observation_upkeep.h"
#include "data/series/observation_options.h"
#include "foundation/heap.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"
#include "ui/series/observation/observation_dialogs.h"

namespace {

constexpr int kObservationDisplayOptionsDialog = 268;
// kActive and kSelected are the two choices of the group kSourceGroup; the dialog's callback takes
// either code through the same branch.
constexpr int kSourceGroup = 5, kActive = 6, kSelected = 7, kDataSets = 8, kTypes = 11, kSteps = 36;
constexpr int kTargetGroup = 21, kScale = 25;

enum SampleKind { sText, sSymbol, sLine };
// One row of the dialog: the check box bound to style->display, and the canvas whose click opens
// the editor matching `kind`. `style` points into the live options, so an edit changes them before
// OK.
struct Sample {
    int check, canvas;
    DisplayStyle* style;
    SampleKind kind;
};

// Built anew on each call. The pointers lead into the global obDisplayOptions, so they stay valid
// when Cancel assigns the saved options back over it.
std::vector<Sample> samples() {
    ObservationDisplayOptions& o = obDisplayOptions;
    return {{17, 14, &o.pointIds, sText},      {18, 15, &o.pointNames, sText},    {19, 16, &o.pointSymbols, sSymbol},
            {32, 28, &o.arcIds, sText},        {33, 29, &o.arcNodes, sSymbol},    {34, 30, &o.arcVertices, sSymbol},
            {35, 31, &o.arcEdges, sLine}};
}

void drawSamples() {
    // The current canvas is noted here and selected again at the end, so that drawing the samples
    // does not redirect later drawing. A window still negative afterwards means there is nothing
    // to go back to.
    int window = -1, control = -1;
    drGetCurrentCanvas(&window, &control);
    for (const Sample& s : samples()) {
        switch (s.kind) {
            case sText: apDrawTextSample(kObservationDisplayOptionsDialog, s.canvas, s.style, "ABC"); break;
            case sSymbol: apDrawSymbolSample(kObservationDisplayOptionsDialog, s.canvas, s.style); break;
            case sLine: apDrawLineSample(kObservationDisplayOptionsDialog, s.canvas, s.style); break;
        }
    }
    drFlush();
    if (window >= 0) drSelectCanvas(window, control);
}

int indexIn(const DataSetList* list, const DataSet* d) {
    int i = 0;
    for (const DataSet* m = list ? list->first : nullptr; m; m = m->next, ++i)
        if (m == d) return i;
    // A data set that is null or not in the list gives row 0 too, so a caller cannot tell "first"
    // from "not found".
    return 0;
}

// The compared data's lists; those of the data sets and steps only with
// "Use selected data set" (the steps only of a multi-step data set).
void fillComputedLists(Coverage* c, ObComputedLists& l) {
    // The settings are used unchecked: obDisplayOptionsDialog makes them before its first call.
    const ObservationSettings* s = c->observationSettings;
    obiFillComputedLists(obObjectDataSets(s->objectKind), c, kObservationDisplayOptionsDialog, kDataSets, kSteps, kTypes, l);
    const bool selected = s->useSelectedDataSet == 1;
    // Enabling has to follow the fill, which is what sets l.multiStep for the data set now chosen.
    tkSetControlEnabled(kObservationDisplayOptionsDialog, kDataSets, selected);
    tkSetControlEnabled(kObservationDisplayOptionsDialog, kSteps, selected && l.multiStep);
}

}  // namespace

std::int32_t obiComputedListRow(const ObservationSettings* s, bool useActive) {
    const DataSetList* list = obObjectDataSets(s->objectKind);
    const DataSet* shown = useActive && list && list->active ? list->active : s->dataSet;
    return indexIn(list, shown);
}

int ObComputedLists::chosenType(int fallback) const {
    if (types.empty()) return fallback;
    // The row is clamped, not refused: with types {0, 2}, row 5 gives type 2 and row -1 gives type
    // 0.
    return types[static_cast<std::size_t>(std::clamp<int>(type, 0, static_cast<int>(types.size()) - 1))];
}

void obiFillComputedLists(const DataSetList* list, Coverage* coverage, int dialog, int dataSetList, int stepList,
                          int typeList, ObComputedLists& l) {
    ObservationSettings* s = coverage->observationSettings;
    using Rows = std::vector<std::array<char, 255>>;
    // The rows are arrays of 255 characters lying end to end in the vector, which is the layout
    // the cast to `const char(*)[255]` relies on.
    auto fill = [dialog](int id, const Rows& rows) {
        tkFillListBox(dialog, id, static_cast<int>(rows.size()), reinterpret_cast<const char(*)[255]>(rows.data()));
    };
    Rows rows;
    std::vector<DataSet*> dataSets;
    for (DataSet* d = list ? list->first : nullptr; d; d = d->next) {
        dataSets.push_back(d);
        rows.emplace_back();
        std::snprintf(rows.back().data(), 255, "%s", d->name.c_str());
    }
    fill(dataSetList, rows);
    const DataSet* chosen = nullptr;
    if (!dataSets.empty()) {
        // A row left over from a longer list falls back to the last one: row 4 of three data sets
        // becomes row 2. With no data sets the coverage's compared set is left as it was and no
        // steps are listed.
        l.dataSet = std::clamp<std::int32_t>(l.dataSet, 0, static_cast<int>(dataSets.size()) - 1);
        // Written while the dialog is still open, which is why the dialog keeps the earlier
        // pointer for Cancel.
        s->dataSet = dataSets[static_cast<std::size_t>(l.dataSet)];
        chosen = s->dataSet;
        tkSetSelection(dialog, dataSetList, l.dataSet);
    }
    rows.clear();
    for (const DataSetTimeStep* t = chosen ? chosen->timeSteps : nullptr; t; t = t->next) {
        rows.emplace_back();
        std::snprintf(rows.back().data(), 255, "%.5f", t->time);
    }
    // With fewer than two steps there is nothing to choose, so the list is emptied; the flag then
    // also decides which types are listed below and whether OK stores a step.
    l.multiStep = rows.size() >= 2;
    if (!l.multiStep) rows.clear();
    fill(stepList, rows);
    if (l.multiStep && l.step >= 0 && l.step < static_cast<int>(rows.size())) tkSetSelection(dialog, stepList, l.step);

    // A single step compares only steady values.
    const int current = l.chosenType(s->activeType);
    // The old rows may be dropped only now that `current` has been worked out from them. On the
    // first fill they are empty, and `current` is the coverage's active type.
    l.types.clear();
    rows.clear();
    l.type = 0;
    for (int t = 0; t < s->typeCount; ++t) {
        if (!l.multiStep && s->typeFlags[t]) continue;
        // Rows and types differ once types are left out. With flags {0, 1, 0} and a single step,
        // l.types becomes {0, 2}: type 2 is found at row 1, while type 1 is not listed and the row
        // stays 0.
        if (t == current) l.type = static_cast<std::int32_t>(l.types.size());
        l.types.push_back(t);
        rows.emplace_back();
        std::snprintf(rows.back().data(), 255, "%s", s->typeNames[t]);
    }
    fill(typeList, rows);
    if (!rows.empty()) tkSetSelection(dialog, typeList, l.type);
}

bool obDisplayOptionsDialog() {
    Coverage* c = currentCoverage;
    if (!c || c->type != ctObserve) return false;
    if (!c->observationSettings) {
        c->observationSettings = utNew<ObservationSettings>();
        if (!c->observationSettings) {
            gnOutOfMemory("obDisplayOptions");
            return false;
        }
        // Settings made here stay with the coverage, after Cancel as well.
        c->observationSettings->objectKind = 3;
    }
    ObservationSettings* s = c->observationSettings;
    obiRefreshDataSetSelection(c);
    // Saved after the refresh of the data set selection, so Cancel returns to the refreshed state
    // and not to the one before it.
    const ObservationDisplayOptions savedOptions = obDisplayOptions;
    DataSet* const savedDataSet = s->dataSet;
    const std::int32_t savedUse = s->useSelectedDataSet;

    ObComputedLists l;
    // The lists open on the row in force: the active data set unless "selected" is set. The first
    // fill then makes that row's set the compared one.
    l.dataSet = obiComputedListRow(s, s->useSelectedDataSet == 0);
    l.step = s->obts;
    std::int32_t use = s->useSelectedDataSet;
    ObservationDisplayOptions& o = obDisplayOptions;
    tkFindWindow(kObservationDisplayOptionsDialog, 1, 1);
    tkBindSelection(kObservationDisplayOptionsDialog, kSourceGroup, &use);
    for (const Sample& sample : samples()) tkBindCheck(kObservationDisplayOptionsDialog, sample.check, reinterpret_cast<std::int8_t*>(&sample.style->display));
    tkBindCheck(kObservationDisplayOptionsDialog, 20, reinterpret_cast<std::int8_t*>(&o.displayTargets));
    tkBindSelection(kObservationDisplayOptionsDialog, kTargetGroup, &o.targetStat);
    tkBindReal(kObservationDisplayOptionsDialog, kScale, &o.targetScale, 2);
    fillComputedLists(c, l);
    drawSamples();

    const bool ok = tkRunDialog(kObservationDisplayOptionsDialog, [&](int code) {
        if (code == EV_DIALOG_REDRAW) {
            drawSamples();
        } else if (code == kActive || code == kSelected) {
            tkGetSelection(kObservationDisplayOptionsDialog, kSourceGroup, &use);
            s->useSelectedDataSet = use;
            // The choice must be stored first, since fillComputedLists enables the lists by it.
            // Going from active to selected keeps the row, because the active set has become
            // s->dataSet by then.
            l.dataSet = obiComputedListRow(s, s->useSelectedDataSet == 0);
            fillComputedLists(c, l);
        } else if (code == kDataSets) {
            tkGetSelection(kObservationDisplayOptionsDialog, kDataSets, &l.dataSet);
            // A step row belongs to the data set it was picked in, so a new set starts at its
            // first step.
            l.step = 0;
            fillComputedLists(c, l);
        } else if (code == kSteps) {
            tkGetSelection(kObservationDisplayOptionsDialog, kSteps, &l.step);
        } else if (code == kTypes) {
            // Keeping the row current lets the next fill carry the chosen type over through
            // chosenType.
            tkGetSelection(kObservationDisplayOptionsDialog, kTypes, &l.type);
        } else {
            for (const Sample& sample : samples()) {
                if (sample.canvas != code) continue;
                int sx = 0, sy = 0, cx = 0, cy = 0;
                tkGetCursorPosition(kObservationDisplayOptionsDialog, code, &sx, &sy, &cx, &cy);
                switch (sample.kind) {
                    case sText: apTextAttributesDialog(sx, sy, sample.style); break;
                    case sSymbol: apSymbolPickerDialog(sample.style, backgroundColor); break;
                    case sLine: apLineAttributesDialog(sx, sy, sample.style); break;
                }
                drawSamples();
            }
        }
    });
    if (ok) {
        tkGetSelection(kObservationDisplayOptionsDialog, kSourceGroup, &use);
        tkGetSelection(kObservationDisplayOptionsDialog, kTypes, &l.type);
        if (l.multiStep) tkGetSelection(kObservationDisplayOptionsDialog, kSteps, &l.step);
        s->useSelectedDataSet = use;
        // l.type is a row of the list, not a type, and has to be translated. When no type is
        // listed the active type stays as it is.
        s->activeType = l.chosenType(s->activeType);
        s->obts = l.multiStep ? l.step : 0;
        // A scale outside 0.001 to 1e37 is replaced, not clamped: 0.0005 becomes 1.0.
        if (o.targetScale < 0.001 || o.targetScale > 1e37) o.targetScale = 1.0;
    } else {
        tkRestoreBoundValues(kObservationDisplayOptionsDialog);
        // The whole record is put back after the bound values, because the text, symbol and line
        // editors change style fields that are bound to no control.
        obDisplayOptions = savedOptions;
        // The lists changed the compared data set as they were picked.
        s->dataSet = savedDataSet;
        s->useSelectedDataSet = savedUse;
    }
    tkCloseWindow(kObservationDisplayOptionsDialog);
    drSelectCanvas(0, -1);
    if (ok) tkRequestRedraw(0);
    return ok;
}
