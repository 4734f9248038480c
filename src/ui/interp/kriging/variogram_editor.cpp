// The Variogram Editor (dialog 129) and the Experimental Variogram dialog
// (130). The editor works on a copy of the current kriging data and moves
// the copy's lists into it only on OK, so Cancel leaves the model as it was.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "data/interp/kriging/kriging.h"
#include "ui/interp/kriging/kriging_ui.h"
#include "data/interp/scatter/scatter.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "ui/series/plot/plot.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/print/print.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kEditor = 129;
constexpr int kExperimental = 130;
constexpr int kPlotCanvas = 3;
// Applies to names typed in the editor; names already in the data may be longer.
constexpr std::size_t kLongestName = 20;

// The editor's state while it is open.
struct EditorState {
    // Owned by the editor from the opening until OK hands it to the commit or Cancel frees it;
    // null after either.
    KrigingData* copy = nullptr;
    // The current records point into the lists of the copy, so a deletion there must be followed
    // by choosing new ones.
    SampleVariogram* sample = nullptr;
    NestedStructure* structure = nullptr;
    // The one structure whose nugget controls are live; it is looked up again whenever the
    // structure list is sorted.
    NestedStructure* nugget = nullptr;
    // Upper ends of the sliders. They start at 1 rather than 0 because values are divided by them
    // when the model changes.
    double rangeLimit = 1.0, contributionLimit = 1.0, nuggetLimit = 1.0;
    // Ids of the current records, which serve as the selections in the two list boxes.
    std::int32_t sampleIndex = 0, structureIndex = 0;
    bool allGreyed = false, structureGreyed = false;
    // Set once the plot frame has been laid out; model changes are ignored until then.
    bool plotDrawn = false;
    // Decides whether Cancel asks before the edits are thrown away.
    bool changed = false;
    bool is2D = true;
    // The check box is bound to this byte and not to the record, so it stays valid when the
    // current sample variogram changes.
    std::int8_t display = 0;
};
// One shared state serves the editor, its parts and the experimental dialog, so two editors cannot
// be open at once.
EditorState E;
// Kept outside the state, so it survives the reset at the next opening together with the axes the
// user chose.
PlotFrame editorPlot;

// Null when the module has no active scatter set.
VertexList* activePoints(bool is2D) {
    ScatterSet* set = scListOfModule(is2D ? 8 : 11)->active;
    return set ? &set->vertices : nullptr;
}

// The controls are bound to ikEditorValues and not to a structure, so a structure's values must be
// loaded here before they can be shown.
void loadModelValues(const NestedStructure* s) {
    VariogramEditorValues& v = ikEditorValues;
    v.shown = true;
    v.modelType = s->modelType;
    v.nugget = s->nugget;
    v.contribution = s->contribution;
    v.range = s->range;
    v.anisotropy1 = s->anisotropy1;
    v.anisotropy2 = s->anisotropy2;
    v.azimuth = s->azimuth;
    v.dip = s->dip;
    v.plunge = s->plunge;
}

// Overwrites the whole model of the structure. The editor values must already be those of this
// structure, or it takes over the values of another one.
void storeModelValues(NestedStructure* s) {
    const VariogramEditorValues& v = ikEditorValues;
    s->modelType = v.modelType;
    s->nugget = v.nugget;
    s->contribution = v.contribution;
    s->range = v.range;
    s->anisotropy1 = v.anisotropy1;
    s->anisotropy2 = v.anisotropy2;
    s->azimuth = v.azimuth;
    s->dip = v.dip;
    s->plunge = v.plunge;
}

// Fills list box `id` with the names of a list in its order; false after the
// out-of-memory report (the list box as it was).
template <class Record>
bool fillNames(int window, int id, Record* first, const char* function) {
    int count = 0;
    for (Record* r = first; r; r = r->next) ++count;
    // An empty list still gets one row, so the pointer is null for lack of memory alone.
    std::unique_ptr<char[][255]> rows(new (std::nothrow) char[count > 0 ? count : 1][255]);
    if (!rows) {
        gnOutOfMemory(function);
        return false;
    }
    int k = 0;
    // A row holds 254 characters; longer names (from card files) are cut.
    for (Record* r = first; r; r = r->next, ++k) {
        // The bounded length leaves the last of the 255 bytes for the terminator, even for a name
        // that fills its row.
        const std::size_t length = strnlen(r->name, 254);
        std::memcpy(rows[k], r->name, length);
        rows[k][length] = '\0';
    }
    tkFillListBox(window, id, count, rows.get());
    return true;
}

DisplayStyle defaultLine(int colour, int width) {
    DisplayStyle s;
    dpSetDisplayStyle(&s, dsLine, colour, 0, width, 0);
    s.display = 1;
    return s;
}

// Leaves the swatch as the current canvas; the callers save and restore the canvas around it.
void clearSwatch(int id) {
    rdSelectCanvas(kEditor, id);
    rdSetWindowBackground(krigingSettings.plotBackground, kEditor, id);
    rdClearCanvas();
}

void setEnabled(std::initializer_list<int> ids, bool on) {
    for (int id : ids) tkSetControlEnabled(kEditor, id, on);
}

// Which controls are live: the structure part needs a current structure,
// the sample part a current sample variogram; dip, plunge and the second
// anisotropy are 3D only, the nugget belongs to the nugget structure.
void applyGreying() {
    const bool sample = E.sample != nullptr;
    const bool structure = sample && E.structure != nullptr;
    E.allGreyed = !sample;
    E.structureGreyed = !structure;
    // The order of these calls counts: nugget controls 21 and 26 are in this list too, and the
    // last call narrows them to the nugget structure.
    setEnabled({8, 9, 10, 11, 21, 22, 23, 24, 26, 27, 28, 29, 34, 31, 20, 42, 44, 46}, structure);
    setEnabled({15, 6, 54, 51, 55, 18, 19, 45}, sample);
    setEnabled({35, 36, 32, 33, 25, 30}, structure && !E.is2D);
    setEnabled({21, 26}, structure && E.structure == E.nugget);
}

// Shows the model values in their controls, with the digits the
// contribution limit calls for.
void showModelValues() {
    VariogramEditorValues& v = ikEditorValues;
    const double c = E.contributionLimit;
    // A contribution limit of 250 gives 3 digits, one of 5e7 or 1e-8 gives -3.
    const int digits = (c < 1e-6 || c > 1e6) ? -3 : 3;
    // Limits before binding: a bound slider holds its value within them.
    tkSetRealLimits(kEditor, 21, 0.0, E.nuggetLimit);
    tkSetRealLimits(kEditor, 22, 0.0, E.contributionLimit);
    tkSetRealLimits(kEditor, 23, 0.0, E.rangeLimit);
    tkSetRealLimits(kEditor, 24, 0.0, 1.0);
    tkSetRealLimits(kEditor, 25, 0.0, 1.0);
    // The edits take values far above the slider ends; only negative ones are kept out.
    for (int id = 26; id <= 30; ++id) tkSetRealLimits(kEditor, id, 0.0, 1e37);
    for (int id = 34; id <= 36; ++id) tkSetRealLimits(kEditor, id, 0.0, 360.0);
    tkBindSelection(kEditor, 7, &v.modelType);
    // A slider and its edit share one variable, so both show the same value.
    tkBindReal(kEditor, 21, &v.nugget, digits);
    tkBindReal(kEditor, 26, &v.nugget, digits);
    tkBindReal(kEditor, 22, &v.contribution, digits);
    tkBindReal(kEditor, 27, &v.contribution, digits);
    tkBindReal(kEditor, 23, &v.range, 3);
    tkBindReal(kEditor, 28, &v.range, 3);
    tkBindReal(kEditor, 24, &v.anisotropy1, 3);
    tkBindReal(kEditor, 29, &v.anisotropy1, 3);
    tkBindReal(kEditor, 25, &v.anisotropy2, 3);
    tkBindReal(kEditor, 30, &v.anisotropy2, 3);
    tkBindReal(kEditor, 34, &v.azimuth, 3);
    tkBindReal(kEditor, 35, &v.dip, 3);
    tkBindReal(kEditor, 36, &v.plunge, 3);
    // The edit belonging to a slider has an id 5 higher: slider 23, the range, goes with edit 28.
    for (int id = 21; id <= 25; ++id) tkLinkScrollEdit(kEditor, id, id + 5);
    tkSetSelection(kEditor, 7, v.modelType);
    for (int id : {21, 22, 23, 24, 25, 34, 35, 36})
        if (ControlRecord* r = tkFindWindowControl(kEditor, id, 0)) tkShowBoundValue(r, 1);
}

void sliderLimits(const KrigingData* data, bool power, double* range, double* contribution, double* nugget) {
    ikiVariogramSliderLimits(data, range, contribution, nugget);
    // In a power model the range is the exponent, which has to stay below 2, so the data's
    // distance limit does not apply. The contribution limit drops to a tenth, from 40 to 4 for
    // example.
    if (power) {
        *range = 2.0;
        *contribution *= 0.1;
    }
}

// Draws with the axes as they stand. It does nothing without a current sample variogram, so
// callers clear the plot themselves when the last one goes.
void redrawPlot() {
    if (!E.copy || !E.sample) return;
    const DisplayStyle* line = E.structure ? &E.structure->lineStyle : nullptr;
    rdSelectCanvas(kEditor, kPlotCanvas);
    rdSetWindowBackground(krigingSettings.plotBackground, kEditor, kPlotCanvas);
    rdClearCanvas();
    ikiDrawVariogramPlot(E.copy, &editorPlot, line, 0);
}

void setupAndRedrawPlot() {
    // Works the axis ranges out again before drawing. Once the user has set plot options, these
    // are kept and just the automatic ranges follow the data.
    ikiSetupVariogramPlot(ikEditorValues.plotOptions, E.copy, &editorPlot, kEditor, kPlotCanvas);
    E.plotDrawn = true;
    redrawPlot();
}

void clearPlot() {
    rdSelectCanvas(kEditor, kPlotCanvas);
    rdSetWindowBackground(krigingSettings.plotBackground, kEditor, kPlotCanvas);
    rdClearCanvas();
    rdFlush();
}

// The list box is addressed by record ids, so the sort comes before the names are filled in and
// the current one is selected.
void refreshSampleList() {
    ikiSortSamplevariograms(E.copy);
    ikiUpdateSamplevariogramNames(E.copy, kEditor);
}

void refreshStructureList() {
    ikiSortNestedStructures(E.copy);
    // The nugget structure is found anew after the sort, before anything greys controls by it.
    E.nugget = ikiFindNuggetStructure(E.copy);
    ikiUpdateNestedStructureNames(E.copy, kEditor);
}

void bindDisplay() {
    E.display = E.sample ? static_cast<std::int8_t>(E.sample->displayed) : 0;
    tkBindCheck(kEditor, 54, &E.display);
}

// A name typed into edit `id`: stored when it has 1 to 20 characters;
// otherwise the user is told and the record keeps its name. True when the
// record was renamed.
bool takeName(int id, char* name, const char* tooLong, const char* blank) {
    char typed[256] = {};
    tkGetString(kEditor, id, typed, sizeof typed);
    // An unchanged name is passed over before the length check, so a longer name that came with
    // the data raises no warning until it is edited.
    if (std::strcmp(typed, name) == 0) return false;
    const std::size_t length = std::strlen(typed);
    // A name of 20 characters is taken, one of 21 is refused. The focus goes back to the edit for
    // another try.
    if (length == 0 || length > kLongestName) {
        gnMessage(mkWarning, length == 0 ? blank : tooLong);
        tkSetFocusEdit(kEditor, id);
        return false;
    }
    std::snprintf(name, 256, "%s", typed);
    return true;
}

// The first sample variogram of the copy becomes current (none when the
// list is empty), with the plot and styles to match.
void selectFirstSample() {
    // The way back after a new variogram was given up, when E.sample may still point to the
    // deleted record; it is therefore set before anything else runs.
    E.sample = E.copy->samplevariograms;
    refreshSampleList();
    bindDisplay();
    if (!E.sample) {
        clearPlot();
        ikiShowSamplevariogramStyle(true);
        return;
    }
    setupAndRedrawPlot();
    ikiShowSamplevariogramStyle(true);
}

// The record joins the list first and becomes current, because the parameter dialog works on
// E.sample. Cancel, a stopped calculation or an empty result deletes it again.
void newSample() {
    SampleVariogram* v = ikNewSamplevariogram(E.copy);
    if (!v) return;
    E.sample = v;
    if (!ikiExperimentalVariogramDialog(E.is2D)) {
        ikDeleteSamplevariogram(E.copy, &v);
        selectFirstSample();
        return;
    }
    static const char* const kPatterns[8] = {"semivariogram_%d",   "covariance_%d",     "correlogram_%d",
                                             "grsemivariogram_%d", "prsemivariogram_%d", "logsemivariogram_%d",
                                             "semirodogram_%d",    "semimadogram_%d"};
    // A type outside 0 to 7 is named as a semivariogram. Type 1 with id 3 gives covariance_3.
    const int type = v->type >= 0 && v->type < 8 ? v->type : 0;
    std::snprintf(v->name, sizeof v->name, kPatterns[type], v->id);
    bindDisplay();
    refreshSampleList();
    tkSetFocusEdit(kEditor, 52);
    const bool finished = ikiCalculateSamplevariogram(E.is2D, v, activePoints(E.is2D));
    E.changed = true;
    // Stopped with Escape, the new variogram is not made.
    if (!finished || v->count <= 0) {
        // An empty result is dropped here, whereas editing an existing variogram keeps it in the
        // list.
        ikDeleteSamplevariogram(E.copy, &v);
        selectFirstSample();
        return;
    }
    setupAndRedrawPlot();
    ikiShowSamplevariogramStyle(true);
}

void editSample() {
    if (!E.sample) return;
    // The dialog writes its parameters into the variogram; a recomputation
    // stopped with Escape puts them back, so the previous variogram stays
    // whole (its values were not touched).
    const SampleVariogram before = *E.sample;
    if (!ikiExperimentalVariogramDialog(E.is2D)) return;
    E.changed = true;
    // A recomputation without points leaves the variogram listed, empty.
    if (!ikiCalculateSamplevariogram(E.is2D, E.sample, activePoints(E.is2D))) *E.sample = before;
    setupAndRedrawPlot();
}

void deleteSample() {
    if (!E.copy->samplevariograms) {
        gnMessage(mkWarning, "There are no variograms to delete");
        return;
    }
    ikDeleteSamplevariogram(E.copy, &E.sample);
    ikiSortSamplevariograms(E.copy);
    // After a deletion the last variogram of the sorted list becomes current, or none when the
    // list is empty.
    E.sample = ikiLastSamplevariogram(E.copy);
    E.changed = true;
    ikiUpdateSamplevariogramNames(E.copy, kEditor);
    bindDisplay();
    ikiShowSamplevariogramStyle(true);
    if (!E.sample) {
        clearPlot();
        // The structure controls need a current sample variogram, so the model goes with the last
        // one. The pointers are cleared before the name list is filled, which reads E.structure.
        ikiDeleteAllNestedStructures(E.copy);
        E.structure = E.nugget = nullptr;
        ikiUpdateNestedStructureNames(E.copy, kEditor);
        VariogramEditorValues& v = ikEditorValues;
        // Neutral values for the controls: no model, and ratios of 1, which mean no anisotropy.
        v.nugget = v.contribution = v.range = 0.0;
        v.anisotropy1 = v.anisotropy2 = 1.0;
        ikiShowNestedStructure(false, E.copy, &editorPlot, 6, true);
        ikiApplyNestedStructureEdits(true);
        return;
    }
    setupAndRedrawPlot();
}

void selectSample() {
    std::int32_t index = 0;
    tkGetSelection(kEditor, 4, &index);
    // The selection is matched with the ids; when none matches, the current variogram stays.
    for (SampleVariogram* v = E.copy->samplevariograms; v; v = v->next)
        if (v->id == index) E.sample = v;
    E.sampleIndex = index;
    bindDisplay();
    ikiShowSamplevariogramStyle(true);
    if (E.sample) setupAndRedrawPlot();
}

void toggleDisplay() {
    if (!E.sample) return;
    std::int8_t on = 0;
    tkGetCheck(kEditor, 54, &on);
    E.sample->displayed = on ? 1 : 0;
    E.changed = true;
    // A variogram being shown may need wider axes, so the ranges are worked out again. Hiding one
    // leaves the axes as they are.
    if (E.sample->displayed)
        setupAndRedrawPlot();
    else
        redrawPlot();
}

// The pickers change the style inside the copy, so Cancel of the editor discards it with the rest.
// A swatch without a current record does nothing and does not count as a change.
void pickStyle(int id) {
    int x = 0, y = 0;
    if (id == 19 && E.sample) {
        apSymbolPickerDialog(&E.sample->symbolStyle, krigingSettings.plotBackground);
        ikiShowSamplevariogramStyle(true);
    } else if (id == 18 && E.sample) {
        apLineAttributesDialog(x, y, &E.sample->lineStyle);
        ikiShowSamplevariogramStyle(true);
    } else if (id == 20 && E.structure) {
        apLineAttributesDialog(x, y, &E.structure->lineStyle);
        ikiApplyNestedStructureEdits(true);
    } else {
        return;
    }
    E.changed = true;
    redrawPlot();
}

void modelChanged(int event) {
    if (!E.structure || !E.plotDrawn) return;
    // Events 8 to 11 are the model buttons, which can change the slider limits and with them the
    // values. For the other events the values are stored and drawn as they are.
    if (event >= 8 && event <= 11) ikiShowNestedStructure(false, E.copy, &editorPlot, event, true);
    ikiApplyNestedStructureEdits(false);
    redrawPlot();
    E.changed = true;
}

void selectStructure() {
    std::int32_t index = 0;
    tkGetSelection(kEditor, 42, &index);
    for (NestedStructure* s = E.copy->nestedStructures; s; s = s->next)
        if (s->id == index) E.structure = s;
    E.structureIndex = index;
    applyGreying();
    // The load must come before the apply. The apply stores the editor values in E.structure, and
    // without the load the new selection would take over the model of the previous one.
    ikiShowNestedStructure(true, E.copy, &editorPlot, 46, true);
    ikiApplyNestedStructureEdits(true);
    redrawPlot();
}

// Makes a structure, gives it its starting values and stores them before the list is sorted and
// shown, so the record is complete by then.
void newStructure() {
    if (!E.sample) return;
    NestedStructure* s = ikNewNestedStructure(E.copy);
    if (!s) return;
    E.structure = s;
    // The first structure of a model carries the nugget. It is noted here because the greying that
    // follows depends on it.
    if (E.copy->nestedStructureCount == 1) E.nugget = s;
    applyGreying();
    // Model type and anisotropies carry over from the structure shown last.
    ikiShowNestedStructure(false, E.copy, &editorPlot, 45, true);
    ikiApplyNestedStructureEdits(false);
    refreshStructureList();
    applyGreying();
    tkSetFocusEdit(kEditor, 44);
    ikiApplyNestedStructureEdits(true);
    redrawPlot();
    E.changed = true;
}

void deleteStructure() {
    if (!E.copy->nestedStructures) {
        gnMessage(mkWarning, "There are no nested structures to delete");
        return;
    }
    ikDeleteNestedStructure(E.copy, &E.structure);
    ikiSortNestedStructures(E.copy);
    // As with the variograms, the last structure left becomes current, and its values are loaded
    // below before they are applied.
    E.structure = ikiLastNestedStructure(E.copy);
    E.nugget = ikiFindNuggetStructure(E.copy);
    E.changed = true;
    ikiUpdateNestedStructureNames(E.copy, kEditor);
    if (!E.structure) {
        VariogramEditorValues& v = ikEditorValues;
        v.nugget = v.contribution = v.range = 0.0;
        v.anisotropy1 = v.anisotropy2 = 1.0;
        // Nothing is loaded, since no structure is left; the neutral values just set are shown
        // with limits of 1.
        ikiShowNestedStructure(false, E.copy, &editorPlot, 46, true);
    } else {
        ikiShowNestedStructure(true, E.copy, &editorPlot, 46, true);
    }
    applyGreying();
    ikiApplyNestedStructureEdits(true);
    redrawPlot();
}

// From the first use on, the plot set-up keeps the user's axes.
void plotOptions() {
    if (!plPlotOptionsDialog(&editorPlot)) return;
    // Set after OK alone, so a cancelled options dialog leaves the axes automatic.
    ikEditorValues.plotOptions = true;
    redrawPlot();
}

void printPlot() {
    int ok = 0;
    pnPrintWindow(&ok, kEditor, kPlotCanvas);
    // When the first print call does not report success, nothing is redrawn and the second call is
    // left out.
    if (!ok) return;
    gnBusyCursor(1);
    redrawPlot();
    gnBusyCursor(0);
    pnPrintWindow(&ok, kEditor, kPlotCanvas);
}

// What every event is preceded by while a sample variogram is current:
// the names typed so far and the angles go into the records.
void takeTypedValues() {
    if (!E.sample) return;
    if (takeName(52, E.sample->name, "Please refrain from using large names for variogram descriptions",
                 "Please refrain from using blank names for variogram descriptions")) {
        // A new name has to reach the list box as well, which may change the order.
        refreshSampleList();
        ikiShowSamplevariogramStyle(true);
    }
    if (E.structure) {
        if (takeName(44, E.structure->name, "Nested structure name is too large", "Nested structure name is blank"))
            refreshStructureList();
        const VariogramEditorValues& v = ikEditorValues;
        // The angle edits have no case of their own in the event switch, so their values are
        // carried into the structure here. Sliders and edits 21 to 30 go through modelChanged.
        if (E.structure->azimuth != v.azimuth) E.structure->azimuth = v.azimuth;
        if (E.structure->dip != v.dip) E.structure->dip = v.dip;
        if (E.structure->plunge != v.plunge) E.structure->plunge = v.plunge;
    }
}

// Handles one event of the editor; true when the editor is to close (the
// result in *accepted).
bool handleEditorEvent(int code, bool* accepted) {
    // Cancel and Close skip this, so a blank or overlong name cannot raise a warning while the
    // editor is being left.
    if (code != EV_CANCEL && code != EV_CLOSE) takeTypedValues();
    switch (code) {
    case EV_ENTER: {
        // Enter in a name edit only re-selects its list entry.
        const int focus = tkGetFocusControl(kEditor);
        if (focus == 52 || focus == 44) {
            // The typed name was already taken above, so what remains is to show its entry. Enter
            // with the focus anywhere else counts as OK.
            if (focus == 52 && E.sample) tkSetSelection(kEditor, 4, E.sample->id);
            if (focus == 44 && E.structure) tkSetSelection(kEditor, 42, E.structure->id);
            return false;
        }
        // The commit takes over the copy and disposes of it, so the pointer is cleared at once.
        ikiCommitVariogramEdits(E.copy);
        E.copy = nullptr;
        *accepted = true;
        return true;
    }
    case EV_CANCEL:
    case EV_CLOSE: {
        // The answer starts as yes, so an editor without changes closes unasked. A no keeps it
        // open with the edits intact.
        unsigned char answer = 1;
        if (E.changed) gnInquiry(mkInquiry, "Delete changes made to the Variogram Editor?", &answer);
        if (!answer) return false;
        // The edits lived in the copy alone; freeing it leaves currentKrigingData as it was.
        ikFreeKrigingData(E.copy);
        E.copy = nullptr;
        *accepted = false;
        return true;
    }
    case 5: newSample(); break;
    case 15: editSample(); break;
    case 6: deleteSample(); break;
    case 4: selectSample(); break;
    case 54: toggleDisplay(); break;
    case 18:
    case 19:
    case 20: pickStyle(code); break;
    case 8:
    case 9:
    case 10:
    case 11: modelChanged(code); break;
    // Both the sliders and their linked edits arrive here, and neither changes the limits.
    case 21: case 22: case 23: case 24: case 25:
    case 26: case 27: case 28: case 29: case 30: modelChanged(code); break;
    case 42: selectStructure(); break;
    case 45: newStructure(); break;
    case 46: deleteStructure(); break;
    case 51: plotOptions(); break;
    case 55: printPlot(); break;
    case EV_DIALOG_REDRAW:
        ikiShowSamplevariogramStyle(true);
        ikiApplyNestedStructureEdits(true);
        if (E.sample) redrawPlot();
        break;
    default: break;
    }
    // Most cases may change which records are current, so the greying is renewed for every event
    // that falls through the switch.
    applyGreying();
    return false;
}

}  // namespace

// ---- Parts of the editor -------------------------------------------------------------

namespace {

// List box `id` shows the list's names with the current record selected
// (*index its id); without a current record it is emptied and the
// selection is 0.
template <class Record>
void showNames(int window, int id, Record* first, const Record* current, std::int32_t* index, const char* function) {
    if (!current) {
        tkFillListBox(window, id, 0, nullptr);
        tkSetSelection(window, id, 0);
        *index = 0;
        return;
    }
    // When memory runs out, the list box, the selection and *index stay as they were.
    if (!fillNames(window, id, first, function)) return;
    *index = current->id;
    tkSetSelection(window, id, *index);
}

}  // namespace

void ikiUpdateSamplevariogramNames(KrigingData* data, int window) {
    showNames(window, 4, data->samplevariograms, E.sample, &E.sampleIndex, "ikiUpdateSamplevariogramNames");
}

void ikiUpdateNestedStructureNames(KrigingData* data, int window) {
    showNames(window, 42, data->nestedStructures, E.structure, &E.structureIndex, "ikiUpdateNestedStructureNames");
}

void ikiShowSamplevariogramStyle(bool redraw) {
    // These defaults fill the swatches when no variogram is current.
    DisplayStyle line = defaultLine(1, 2);
    DisplayStyle symbol;
    dpSetDisplayStyle(&symbol, dsSymbol, 1, 0, 8, 0);
    symbol.display = 1;
    if (E.sample) {
        line = E.sample->lineStyle;
        symbol = E.sample->symbolStyle;
    }
    tkSetText(kEditor, 52, E.sample ? E.sample->name : " ");
    // Drawing the swatches changes the current canvas, so the one in use is noted here and
    // selected again at the end.
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    if (redraw) {
        clearSwatch(18);
        clearSwatch(19);
    }
    apDrawLineSample(kEditor, 18, &line);
    apDrawSymbolSample(kEditor, 19, &symbol);
    if (window >= 0) drSelectCanvas(window, control);
}

void ikiApplyNestedStructureEdits(bool redraw) {
    DisplayStyle line = defaultLine(9, 1);
    if (E.structure) {
        // The values are stored whatever `redraw` says; the flag just decides whether the swatch
        // is cleared before the line is drawn.
        storeModelValues(E.structure);
        line = E.structure->lineStyle;
    }
    tkSetText(kEditor, 44, E.structure ? E.structure->name : " ");
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    if (redraw) clearSwatch(20);
    apDrawLineSample(kEditor, 20, &line);
    if (window >= 0) drSelectCanvas(window, control);
}

void ikiShowNestedStructure(bool load, KrigingData* data, PlotFrame*, int event, bool redraw) {
    VariogramEditorValues& v = ikEditorValues;
    if (!E.structure) {
        // Limits of 1 keep the sliders usable while there is no structure to take limits from.
        E.rangeLimit = E.contributionLimit = E.nuggetLimit = 1.0;
    } else {
        if (load) loadModelValues(E.structure);
        const bool power = v.modelType == 3;
        // Range and contribution keep their places on the sliders when a
        // model button changes the limits (a switch to or from the power
        // model); values just loaded or shown at opening are kept as they are.
        const bool modelButton = event >= 8 && event <= 11;
        // Both old limits must be nonzero because the fractions divide by them.
        const bool keepFractions = E.rangeLimit != 0.0 && E.contributionLimit != 0.0 && !load && modelButton;
        // With a range of 30 on a limit of 120 the fraction is 0.25. Switching to the power model
        // makes the limit 2, so the range becomes 0.5. The fractions are taken before sliderLimits
        // overwrites the old limits.
        const double rangeFraction = keepFractions ? v.range / E.rangeLimit : 0.0;
        const double contributionFraction = keepFractions ? v.contribution / E.contributionLimit : 0.0;
        sliderLimits(data, power, &E.rangeLimit, &E.contributionLimit, &E.nuggetLimit);
        if (keepFractions) {
            v.range = rangeFraction * E.rangeLimit;
            v.contribution = contributionFraction * E.contributionLimit;
        }
        // Button 10 gives a nugget of zero a starting value of a hundredth of the contribution
        // limit: 0.5 for a limit of 50.
        if (event == 10 && v.nugget == 0.0) v.nugget = 0.01 * E.contributionLimit;
        // A new structure that stands alone starts in the middle of the sliders, so a limit of 120
        // gives a range of 60. Further ones start at zero range and contribution. Model type and
        // anisotropies are left alone.
        if (event == 45) {
            const bool only = data && data->nestedStructures == E.structure && !E.structure->next;
            v.range = only ? 0.5 * E.rangeLimit : 0.0;
            v.contribution = only ? 0.5 * E.contributionLimit : 0.0;
            v.nugget = v.azimuth = v.dip = v.plunge = 0.0;
        }
        v.shown = true;
    }
    if (redraw) showModelValues();
}

// Runs on a fresh editor state and a new copy, and sets E.copy and the current records along the
// way. Without a source the lists stay empty and no record is current.
void ikiCopyKrigingDataForEditing(KrigingData* copy, int window) {
    E.copy = copy;
    const KrigingData* source = currentKrigingData;
    for (const SampleVariogram* v = source ? source->samplevariograms : nullptr; v; v = v->next)
        ikiAddSamplevariogramToList(copy, v);
    ikiSortSamplevariograms(copy);
    E.sample = copy->samplevariograms;
    for (const NestedStructure* s = source ? source->nestedStructures : nullptr; s; s = s->next)
        ikiAddNestedStructureToList(copy, s);
    E.structure = copy->nestedStructures;
    // Loaded already here, because the opening shows the structure without loading and then stores
    // the editor values back into it.
    if (E.structure) loadModelValues(E.structure);
    ikiUpdateSamplevariogramNames(copy, window);
    ikiSortNestedStructures(copy);
    E.nugget = ikiFindNuggetStructure(copy);
    ikiUpdateNestedStructureNames(copy, window);
    if (E.structure) storeModelValues(E.structure);
}

// Takes ownership of the copy in every case: without current data to receive the edits, the copy
// is freed. The lists are moved, not duplicated, so the editor's records live on in the target.
void ikiCommitVariogramEdits(KrigingData* copy) {
    KrigingData* target = currentKrigingData;
    if (!copy) return;
    if (!target) {
        ikFreeKrigingData(copy);
        return;
    }
    ikiDeleteAllSamplevariograms(target);
    target->samplevariograms = copy->samplevariograms;
    target->samplevariogramCount = copy->samplevariogramCount;
    target->nestedStructures = copy->nestedStructures;
    target->nestedStructureCount = copy->nestedStructureCount;
    // The lists now belong to the target, so the copy lets go of them before it is deleted.
    copy->samplevariograms = nullptr;
    copy->nestedStructures = nullptr;
    copy->samplevariogramCount = copy->nestedStructureCount = 0;
    ikiSortSamplevariograms(target);
    delete copy;
}

// ---- The dialogs ------------------------------------------------------------------------

bool ikiExperimentalVariogramDialog(bool is2D) {
    constexpr int n = kExperimental;
    SampleVariogram* v = E.sample;
    // The dialog edits the current variogram of the open editor in place, so without one there is
    // nothing to show.
    if (!v) return false;
    tkBindSelection(n, 7, &v->type);
    // Control id, value and upper limit of the real edits, all with a lower limit of 0. Angles end
    // at 360; 1e37 leaves distances practically open.
    const struct {
        int id;
        double* value;
        double high;
    } reals[] = {{35, &v->azimuth, 360.0},       {36, &v->azimuthTolerance, 360.0}, {38, &v->dip, 360.0},
                 {39, &v->dipTolerance, 360.0},  {37, &v->azimuthBandwidth, 1e37},  {40, &v->dipBandwidth, 1e37},
                 {22, &v->lagSeparation, 1e37},  {24, &v->lagTolerance, 1e37}};
    for (const auto& r : reals) {
        tkBindReal(n, r.id, r.value, tkExponentDigits(*r.value, 3));
        tkSetRealLimits(n, r.id, 0.0, r.high);
    }
    tkBindLong(n, 23, &v->lagCount);
    // A variogram needs at least one lag.
    tkSetLongLimits(n, 23, 1, 2147483647);
    for (int id : {38, 39, 40, 31, 32, 33}) tkSetControlEnabled(n, id, !is2D);
    const bool ok = tkRunDialog(n, [](int) {});
    // Puts the parameters back into the record itself, so after Cancel the caller has nothing to
    // undo in a variogram it is editing.
    if (!ok) tkRestoreBoundValues(n);
    tkCloseWindow(n);
    return ok;
}

bool ikiVariogramEditorDialog(bool is2D) {
    if (!currentKrigingData) return false;
    KrigingData* copy = ikNewKrigingDataType();
    if (!copy) return false;
    // The caller may be in the middle of its own drawing, so its canvas is noted now and selected
    // again after the editor has closed.
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    tkFindWindow(kEditor, 1, 1);
    drSelectCanvas(kEditor, kPlotCanvas);
    // Clears what an earlier session left. It has to come before the copy is filled, which sets
    // E.copy and the current records.
    E = EditorState{};
    E.is2D = is2D;
    ikiCopyKrigingDataForEditing(copy, kEditor);
    // The plot follows a slider when its thumb is let go, too.
    for (int id = 21; id <= 25; ++id) tkSetScrollNotify(kEditor, id, 1);
    applyGreying();
    bindDisplay();
    // Event 0 is no button, so the values loaded with the copy are shown unchanged and just the
    // slider limits are worked out.
    ikiShowNestedStructure(false, E.copy, &editorPlot, 0, true);
    ikiShowSamplevariogramStyle(true);
    ikiApplyNestedStructureEdits(true);
    if (E.sample) setupAndRedrawPlot();
    else clearPlot();
    bool accepted = false;
    // The editor runs its own event loop, so that Enter in a name edit or a refused Cancel can
    // leave it open.
    for (;;) {
        int x = 0, y = 0, dialog = -1, win = -1, modifiers[6] = {};
        int n = kEditor;
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &win, modifiers);
        if (handleEditorEvent(code, &accepted)) break;
    }
    // The records now belong to the kriging data or are freed, so no pointer to them is kept after
    // closing. E.copy was cleared by the event that ended the loop.
    E.sample = nullptr;
    E.structure = E.nugget = nullptr;
    tkCloseWindow(kEditor);
    if (window >= 0) drSelectCanvas(window, control);
    return accepted;
}
