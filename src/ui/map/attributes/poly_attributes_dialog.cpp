// The "Feature Polygon Attributes" dialog: the areal boundary condition of
// the selected polygons of a local sources/sinks coverage. The panel always
// shows the kind chosen on the left.
#include <cstdint>
#include <vector>

#include "ui/map/attributes/attribute_panels.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"
#include "ui/map/attributes/attribute_dialogs.h"

namespace {

// The ids in this block must match the controls of dialog 202. As there are five kinds, the
// buttons run from 11 (variable head) to 15 (drain).
constexpr int kPolyAttributesDialog = 202;
constexpr int kKindGroup = 10, kFirstKind = 11, kLastKind = 15;
constexpr int kBeginLayer = 121, kEndLayer = 122;
constexpr PanelControls kControls{92, 95, 97, 102, 105, 107, 114, 116, 0, 0, 0, 0};
constexpr int kKinds = 5;  // 0 variable head to 4 drain
// The parts that belong to kinds 1 to 4. applyMany masks with this so that its loop over the kinds
// sees no other part.
constexpr AttPartMask kConditionParts = apSpecHead | apSpecConc | apGenHead | apDrain;

constexpr const char* kConductanceHelp = "Enter a value for conductance (length^2/time) for the selected point(s).";

// Only texts that change with the kind are here. The labels beside the values are shown or hidden
// but keep their wording, so they have no entry. A null help text leaves the earlier one in place.
struct PanelText {
    const char* heading;
    const char* help95;
    const char* help97;
    const char* help105;
    const char* help107;
};

// Indexed by kind, in the order of the buttons.
const PanelText kPanels[kKinds] = {
    {"Variable Head ", nullptr, nullptr, nullptr, nullptr},
    {"Specified Head", "Enter the constant head value of a specified head type attribute.",
     "Edit the time variable head data associated with a specified head attribute.",
     "Enter the constant concentration value of a specified head type attribute.",
     "Edit the time variable concentration data associated with a specified head attribute."},
    {"Specified Concentration", nullptr, nullptr,
     "Enter the constant concentration value of a specified concentration type attribute.", nullptr},
    {" General Head ", "Enter the constant elevation value of a general head type attribute.",
     "Edit the time variable elevation data associated with a general head attribute.",
     "Enter the constant concentration value of a general head type attribute.",
     "Edit the time variable concentration data associated with a general head attribute."},
    {"    Drain     ", nullptr, nullptr, nullptr, nullptr},
};

void setFixedHelpTexts() {
    const int n = kPolyAttributesDialog;
    const char* kinds[] = {
        "The polygon has no specific attributes.",
        "The cells within the polygon are constrained to be the head that is specified.",
        "The polygon is constrained to be the concentration that is specified.",
        "Representing a source or sink depending on the elevation of the head. If the head in the model rises above "
        "this elevation water flows out of the model--if it is below, water flows into the model.",
        "The polygon represents a drain condition.  If the head in the model rises above the specified elevation, "
        "water flow out of the model, if it is below this elevation, no flow will occur.",
    };
    for (int k = 0; k < kKinds; ++k) tkSetHelpText(n, kFirstKind + k, kinds[k]);
    for (int id : {93, 103}) tkSetHelpText(n, id, "This allows the attribute to vary during the simulation.");
    for (int id : {94, 104})
        tkSetHelpText(n, id, "This attribute will be constant throughout the duration of the simulation.");
    // Unlike the help of 95, 97, 105 and 107, these two texts are the same for each kind that
    // shows the control, so they are set once.
    tkSetHelpText(n, 114, kConductanceHelp);
    tkSetHelpText(n, 116,
                  "Enter a value for the elevation of the drain attribute for the selected point(s). If the head in "
                  "the model rises above this elevation water flow out of the model, if it is below this elevation, "
                  "no flow will occur.");
    tkSetHelpText(n, kBeginLayer, "Enter the beginning layer that the attributes will be applied to.");
    tkSetHelpText(n, kEndLayer, "Enter the last layer that the attributes will be applied to.");
    tkSetHelpText(n, 1, "Accept the changes made while in this Dialog.");
    tkSetHelpText(n, 2,
                  "Reject the changes made while in this Dialog and return to the way things were upon entering this "
                  "Dialog.");
}

// The dialog's working data. Edits go to scratch, which must have every part created before slots
// is used; polys points into the coverage and does not own the polygons.
struct PolyDialog : AttsDialogState {
    FpolyAtts scratch;
    KindMarks marks[kKinds];
    AttPartMask unionMask = 0;
    std::vector<FeaturePoly*> polys;
    int shown = 0;

    KindSlots slots(int k) { return feiPolyKindSlots(scratch, k); }
    // The parts OK has to check. With differing kinds it is every part found in the selection,
    // otherwise the chosen kind's bit: general head (3) gives 4, variable head (0) gives nothing.
    AttPartMask offered() const { return kindDiffers ? unionMask : kind > 0 ? 1 << (kind - 1) : 0; }
};

// Collects the selected polygons and marks what differs. Each polygon is compared with the scratch
// values left by the previous one of its kind and is then copied over them, so one unequal pair of
// neighbours is enough to set a mark.
void gather(PolyDialog& d, Coverage* c) {
    int perKind[kKinds] = {};
    AttPartMask previous = 0;
    for (FeaturePoly* p = c->polys.head; p; p = p->next) {
        // The universal polygon is never edited.
        if (!p->selected || p->id <= 0) continue;
        const FpolyAtts& atts = p->atts;
        const AttPartMask mask = feiFpolyAttsMask(atts);
        // The list is still empty for the first polygon because the push comes at the end of the
        // loop. That polygon sets the layers all later ones are compared with.
        if (d.polys.empty()) {
            d.beginLayer = atts.beginLayer;
            d.endLayer = atts.endLayer;
        } else {
            if (mask != previous) d.kindDiffers = 1;
            if (atts.beginLayer != d.beginLayer) d.beginDiffers = 1;
            if (atts.endLayer != d.endLayer) d.endDiffers = 1;
        }
        // The count rises only for kinds the polygon has, as the mask is tested first. The first
        // polygon of a kind is therefore not compared, since the scratch part holds no polygon's
        // values yet.
        for (int k = 1; k < kKinds; ++k)
            if ((mask & (1 << (k - 1))) && perKind[k]++ > 0)
                feiCompareKindSlots(d.slots(k), feiPolyKindSlots(p->atts, k), d.marks[k]);
        previous = mask;
        // Has to come after the comparison, or the polygon would be compared with itself.
        feCopyFpolyAtts(&d.scratch, &atts, mask);
        d.unionMask |= mask;
        d.polys.push_back(p);
    }
}

// Switches the panel: the old kind goes to feiLeaveKindPanel, then the new one is shown and bound.
// An old kind of -1 leaves nothing, and a new kind outside 1 to 4 shows the variable head panel
// with nothing bound. Callers that go on with the dialog then enable and draw.
void feiShowFpolyAttsPanel(PolyDialog& d, int oldKind, int newKind) {
    const int n = kPolyAttributesDialog;
    if (oldKind > 0 && oldKind < kKinds) feiLeaveKindPanel(n, kControls, d.slots(oldKind), d.marks[oldKind]);
    const int k = newKind > 0 && newKind < kKinds ? newKind : 0;
    d.shown = k;
    const KindSlots s = d.slots(k);
    const PanelText& t = kPanels[k];
    tkSetLabel(n, 90, t.heading);
    // Visibility follows the slots: a null slot means the kind has no such value, and the label
    // goes with its control.
    for (int id : {91, 92, 93, 94, 95, 97}) feiShowControl(kPolyAttributesDialog, id, s.main != nullptr);
    for (int id : {101, 105}) feiShowControl(kPolyAttributesDialog, id, s.conc != nullptr);
    for (int id : {102, 103, 104, 107}) feiShowControl(kPolyAttributesDialog, id, s.concConstant != nullptr);
    for (int id : {113, 114}) feiShowControl(kPolyAttributesDialog, id, s.v114 != nullptr);
    for (int id : {115, 116}) feiShowControl(kPolyAttributesDialog, id, s.v116 != nullptr);
    if (k > 0) feiBindKindSlots(n, kControls, s, d.marks[k]);
    if (t.help95) tkSetHelpText(n, 95, t.help95);
    if (t.help97) tkSetHelpText(n, 97, t.help97);
    if (t.help105) tkSetHelpText(n, 105, t.help105);
    if (t.help107) tkSetHelpText(n, 107, t.help107);
}

// Reads the constant flags in the scratch record to open either the edit or the series canvas: for
// the main value, nonzero enables 95 and zero enables 97. Changed buttons must be stored before
// this is called.
void feiEnableFpolyAttsControls(PolyDialog& d, int kind) {
    const int n = kPolyAttributesDialog;
    if (kind <= 0 || kind >= kKinds) return;
    const KindSlots s = d.slots(kind);
    if (s.mainConstant) {
        tkEnableControls(n, 91, 94);
        tkSetControlEnabled(n, 95, *s.mainConstant != 0);
        tkSetControlEnabled(n, 97, *s.mainConstant == 0);
    }
    if (s.concConstant) {
        tkEnableControls(n, 101, 104);
        tkSetControlEnabled(n, 105, *s.concConstant != 0);
        // A concentration without a constant flag cannot vary, so the branch below opens the edit
        // and closes the canvas.
        tkSetControlEnabled(n, 107, *s.concConstant == 0);
    } else if (s.conc) {
        tkEnableControl(n, 105);
        tkDisableControl(n, 107);
    }
    if (s.v114) tkEnableControls(n, 113, 114);
    if (s.v116) tkEnableControls(n, 115, 116);
}

void feiDrawFpolyAttsSeries(PolyDialog& d, int kind) {
    // The flags and series below are read without null tests, so only the two kinds that have both
    // may pass.
    if (kind != akSpecHead && kind != akGenHead) return;
    const KindSlots s = d.slots(kind);
    const KindMarks& m = d.marks[kind];
    if (!*s.mainConstant) feiDrawSeriesCanvas(kPolyAttributesDialog, 97, *s.mainSeries, m.mainSeries);
    if (!*s.concConstant) feiDrawSeriesCanvas(kPolyAttributesDialog, 107, *s.concSeries, m.concSeries);
}

// Refuses a value that is set to vary but has no series. All gaps are reported, one message each,
// before the result is returned. The scratch parts are read without a null test, which relies on
// all of them having been created at opening.
bool feiCheckFpolyAttsSeries(PolyDialog& d, AttPartMask offered) {
    bool ok = true;
    auto check = [&](bool missing, const char* text) {
        if (!missing) return;
        gnMessage(mkStop, text);
        ok = false;
    };
    if (offered & apSpecHead) {
        const SpecHeadAtts* s = d.scratch.specHead;
        check(!s->headConstant && !s->headSeries, "You must define a xy series for specified head head.");
        check(!s->concConstant && !s->concSeries, "You must define a xy series for specified head concentration.");
    }
    if (offered & apGenHead) {
        const GenHeadAtts* s = d.scratch.genHead;
        check(!s->headConstant && !s->headSeries, "You must define a xy series for general head head.");
        check(!s->concConstant && !s->concSeries, "You must define a xy series for general head concentration.");
    }
    return ok;
}

// Replaces the polygon's condition whole. The new values come from the scratch record, so the
// polygon's own parts can be freed first. Drain (4) creates part 8; kind 0 creates none and leaves
// the polygon without a condition.
void applyOne(PolyDialog& d, FeaturePoly* p) {
    p->atts.beginLayer = d.beginLayer;
    p->atts.endLayer = d.endLayer;
    feFreeFpolyAtts(&p->atts, kAllPolyParts);
    const AttPartMask part = d.kind > 0 ? 1 << (d.kind - 1) : 0;
    if (part && feCreateFpolyAtts(&p->atts, part)) feCopyFpolyAtts(&p->atts, &d.scratch, part);
    p->atts.kind = static_cast<BYTE>(d.kind > 0 ? d.kind : 0);
}

// With differing kinds each polygon keeps its own, and otherwise all take the chosen one. Values,
// like the layers, are written only where their mark is clear.
void applyMany(PolyDialog& d) {
    const AttPartMask part = d.kind > 0 ? 1 << (d.kind - 1) : 0;
    for (FeaturePoly* p : d.polys) {
        if (!d.kindDiffers) {
            // A part of the chosen kind that is already there is kept, because its values marked
            // as differing must stay. If a missing one cannot be created, the polygon is skipped,
            // layers included.
            feFreeFpolyAtts(&p->atts, kAllPolyParts & ~part);
            if (part && !(feiFpolyAttsMask(p->atts) & part) && !feCreateFpolyAtts(&p->atts, part)) continue;
            p->atts.kind = static_cast<BYTE>(d.kind > 0 ? d.kind : 0);
        }
        // Taken after the parts have changed. When kinds differ, a polygon receives values just
        // for the kind it has, so a drain is untouched by an edited head.
        const AttPartMask mask = feiFpolyAttsMask(p->atts) & kConditionParts;
        for (int k = 1; k < kKinds; ++k)
            if (mask & (1 << (k - 1))) feiApplyKindSlots(d.slots(k), feiPolyKindSlots(p->atts, k), d.marks[k]);
        if (!d.beginDiffers) p->atts.beginLayer = d.beginLayer;
        if (!d.endDiffers) p->atts.endLayer = d.endLayer;
    }
}

void closeDialog(PolyDialog& d) {
    feFreeFpolyAtts(&d.scratch, kAllPolyParts);
    feiEndAttsDialog(kPolyAttributesDialog);
}

}  // namespace

// Works on a scratch copy and writes to the polygons only in the apply step. The controls and the
// steps refer to d, so it must live until feiRunAttsDialog returns, and that result is handed on
// to the caller.
bool feDialogFpolyAtts() {
    Coverage* c = currentCoverage;
    if (!c) return false;
    PolyDialog d;
    if (!feCreateFpolyAtts(&d.scratch, kAllPolyParts)) return false;
    gather(d, c);
    // Nothing is open yet, so only the scratch record needs to be released.
    if (d.polys.empty()) {
        feFreeFpolyAtts(&d.scratch, kAllPolyParts);
        return false;
    }
    const FpolyAtts& last = d.polys.back()->atts;
    // Starts with the kind of the last polygon, whose values were the last copied into the scratch
    // record. The tests run in kind order, so the lowest kind wins if there are several parts.
    d.kind = last.specHead ? akSpecHead : last.specConc ? akSpecConc : last.genHead ? akGenHead : last.drain ? akDrain : 0;
    const int n = kPolyAttributesDialog;
    tkFindWindow(n, 1, 1);
    setFixedHelpTexts();
    feiOpenKindAndLayers(n, d.kindDiffers, d.beginDiffers, d.endDiffers, &d.beginLayer, &d.endLayer);
    feiShowFpolyAttsPanel(d, -1, d.kind);
    feiEnableFpolyAttsControls(d, d.shown);
    tkBindSelection(n, kKindGroup, &d.kind);
    feiDrawFpolyAttsSeries(d, d.shown);

    AttsDialogSteps steps;
    steps.redraw = [&] { feiDrawFpolyAttsSeries(d, d.shown); };
    steps.kindChosen = [&] {
        // The panel follows the chosen kind directly, so choosing the same kind again needs no
        // switch.
        if (d.kind == d.shown) return;
        feiShowFpolyAttsPanel(d, d.shown, d.kind);
        feiEnableFpolyAttsControls(d, d.shown);
        steps.redraw();
    };
    steps.event = [&](int code) {
        if (code == 93 || code == 94 || code == 103 || code == 104) {
            // The flags must reach the scratch record before the enabling and the redraw read
            // them.
            feiStoreKindSlots(n, kControls, d.slots(d.shown));
            feiEnableFpolyAttsControls(d, d.shown);
            steps.redraw();
        } else if ((code == 97 || code == 107) && (d.shown == akSpecHead || d.shown == akGenHead)) {
            const KindSlots s = d.slots(d.shown);
            KindMarks& m = d.marks[d.shown];
            if (code == 97)
                feiClickSeriesCanvas(m.mainSeries, s.mainSeries, s.mainList, s.mainTitle);
            else
                feiClickSeriesCanvas(m.concSeries, s.concSeries, s.concList, s.concTitle);
            steps.redraw();
        }
    };
    // Input still in the visible panel is stored first, as the check looks at the scratch record
    // alone.
    steps.accept = [&] {
        feiStoreKindSlots(n, kControls, d.slots(d.shown));
        return feiCheckFpolyAttsSeries(d, d.offered());
    };
    // Passing the shown kind as both old and new runs feiLeaveKindPanel for it and then binds it
    // again, so d.shown keeps its value.
    steps.leave = [&] { feiShowFpolyAttsPanel(d, d.shown, d.shown); };
    steps.apply = [&](bool several) {
        if (several) applyMany(d);
        else applyOne(d, d.polys.front());
    };
    steps.close = [&] { closeDialog(d); };
    return feiRunAttsDialog(n, kFirstKind, kLastKind, d, d.polys.size(), steps);
}
