// The "Feature Arc Attributes" dialog: the values that belong to whole arcs
// (concentrations, conductances, the barrier's characteristic, the stream's
// reach values) of the selected arcs of a local sources/sinks coverage.
#include <cstdint>
#include <cstdlib>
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

constexpr int kArcAttributesDialog = 201;
// The radio buttons follow the kind numbers: control 11 is kind 0 and control 18 is kind 7.
constexpr int kKindGroup = 10, kFirstKind = 11, kLastKind = 18;
constexpr int kBeginLayer = 121, kEndLayer = 122;
constexpr int kLabel114 = 113;
constexpr int kFlowLabel = 137;
// The control ids that the shared panel helpers use to bind, store and leave the values of a kind.
constexpr PanelControls kControls{138, 141, 142, 102, 105, 107, 114, 0, 130, 131, 132, 136};
constexpr int kKinds = 8;  // 0 none to 7 barrier

void setFixedHelpTexts() {
    const int n = kArcAttributesDialog;
    // Indexed by kind, so the order must match the kind numbers and there must be kKinds entries.
    const char* kinds[] = {
        "The arc has no specific attributes.",
        "The arc is constrained to be the head that is specified.",
        "The arc is constrained to be the concentration that is specified.",
        "The arc represents a source or sink depending on the elevation of the head. If the head in the model rises "
        "above this elevation water flows out of the model--if it is below, water flows into the model",
        "The arc represents a drain condition.  If the head in the model rises above the specified elevation, water "
        "flow out of the model, if it is below this elevation, no flow will occur.",
        "The arc represents a river attribute.  If the head in the model is below the river, water flows into the "
        "model.  If it is above the river stage, water flows out of the model.",
        "The arc represents a stream attribute.  If the head in the model is below the stream, water flows into the "
        "model.  If it is above the stream stage, water flows out of the model.",
        "The arc represents a barrier attribute.  Flow through the barrier depends upon the hydraulic "
        "characteristics of the barrier.",
    };
    for (int k = 0; k < kKinds; ++k) tkSetHelpText(n, kFirstKind + k, kinds[k]);
    tkSetHelpText(n, 103, "This allows the concentration to vary during the simulation.");
    tkSetHelpText(n, 104, "The concentration will be constant throughout the duration of the simulation.");
    // The flow rate's field and canvas repeat the river concentration's
    // texts, as they always have.
    for (int id : {105, 141})
        tkSetHelpText(n, id, "Enter the constant concentration value of a river type attribute. (M/L^3)");
    for (int id : {107, 142})
        tkSetHelpText(n, id, "Displays the time variable concentration data associated with a river attribute.");
    tkSetHelpText(n, 114,
                  "Enter a value for conductance for the selected arcs(s)--the value should be conductance per unit "
                  "length (length/time).");
    tkSetHelpText(n, 130, "Enter a value for the width of the stream represented by the selected arc(s). (L)");
    tkSetHelpText(n, 131, "Enter a value for the sinuosity of the stream represented by the selected arc(s).");
    tkSetHelpText(n, 132,
                  "Enter a value for the roughness coefficient (Manning's n) of the stream represented by the "
                  "selected arc(s).");
    tkSetHelpText(n, 136, "Toggle to designate that the selected arc(s) is a diversion.");
    tkSetHelpText(n, 139, "This allows the flow rate to vary during the simulation.");
    tkSetHelpText(n, 140, "The flow rate will be constant throughout the duration of the simulation.");
    tkSetHelpText(n, kBeginLayer, "Enter the beginning layer that the attributes will be applied to.");
    tkSetHelpText(n, kEndLayer, "Enter the last layer that the attributes will be applied to.");
    tkSetHelpText(n, 1, "Accept the changes made while in this Dialog.");
    tkSetHelpText(n, 2,
                  "Reject the changes made while in this Dialog and return to the way things were upon entering this "
                  "Dialog.");
}

// The state of one run of the dialog. The scratch attributes hold a part for every kind at once,
// so the user can switch between kinds without touching the arcs. Controls are bound to its
// members by address, so it must outlive the dialog.
struct ArcDialog : AttsDialogState {
    ArcAtts scratch;
    // One set of marks per kind, filled where selected arcs of the same kind are compared with the
    // first of them.
    KindMarks marks[kKinds];
    std::vector<FeatureArc*> arcs;
    // The kind whose panel is on screen. It trails the bound kind after a click, and that
    // difference tells kindChosen which panel to leave.
    int shown = 0;
    // These two flags are shared by the whole selection: one arc that sets a flag during gathering
    // sets it for all.
    bool streamFlowComputed = false;
    bool diversionLocked = false;

    KindSlots slots(int k) { return feiArcKindSlots(scratch, k); }
};

// One conditioned polygon on either side is enough. A side without a polygon is passed over.
bool polygonGivesCondition(const FeatureArc* arc) {
    for (const PolygonSide& side : arc->sides) {
        const FeaturePoly* p = side.polygon;
        if (p && (p->atts.specHead || p->atts.specConc || p->atts.genHead || p->atts.drain)) return true;
    }
    return false;
}

// A stream arc's flow comes from upstream when another arc meets its begin
// node; its diversion toggle means something only where a second stream
// arc, not itself a diversion, also begins there.
void streamFacts(ArcDialog& d, FeatureArc* arc) {
    // An arc that is already a diversion sets neither flag, so its flow can be edited and its
    // toggle stays reachable.
    if (arc->atts.kind != akStream || (arc->atts.stream && arc->atts.stream->diversion)) return;
    FeatureArc** others = nullptr;
    const int count = feGetOtherArcsAtNode(arc, &others, arc->beginNode);
    // An arc of whatever kind at the begin node makes the flow computed, while the parent test
    // below wants a stream. If two ordinary stream arcs start at one node, the flow is computed
    // and the toggle is free; if the other arc only ends there, the toggle is locked.
    if (count > 0) d.streamFlowComputed = true;
    bool parent = false;
    for (int i = 0; i < count; ++i) {
        const FeatureArc* o = others[i];
        if (o->atts.kind == akStream && o->beginNode == arc->beginNode &&
            !(o->atts.stream && o->atts.stream->diversion))
            parent = true;
    }
    // The array of arcs belongs to this function once the call returns; with no array the pointer
    // is still null and the free does nothing.
    std::free(others);
    if (!parent) d.diversionLocked = true;
}

// Collects the selected arcs that may be edited and merges their values. The first arc supplies
// the kind and layers, and later ones only raise the differs flags: begin layers 1, 1 and 2 leave
// 1 with beginDiffers set.
void gather(ArcDialog& d, Coverage* c) {
    bool seen[kKinds] = {};
    for (FeatureArc* a = c->arcs.head; a; a = a->next) {
        // Refreshed for every arc of the coverage, selected or not, before the selection is
        // tested.
        a->attsEditable = polygonGivesCondition(a) ? 0 : 1;
        if (!a->selected || !a->attsEditable) continue;
        const ArcAtts& atts = a->atts;
        if (d.arcs.empty()) {
            d.kind = atts.kind;
            d.beginLayer = atts.beginLayer;
            d.endLayer = atts.endLayer;
        } else {
            if (atts.kind != d.arcs.front()->atts.kind) d.kindDiffers = 1;
            if (atts.beginLayer != d.beginLayer) d.beginDiffers = 1;
            if (atts.endLayer != d.endLayer) d.endDiffers = 1;
        }
        const int k = atts.kind;
        if (k > 0 && k < kKinds) {
            // The first arc of each kind fills that kind's part of the scratch and later arcs of
            // the kind are compared with it, so a mixed selection still has values ready for each
            // kind it contains.
            if (!seen[k]) {
                seen[k] = true;
                feCopyArcAtts(&d.scratch, &atts, feArcKindPart(k));
            } else {
                feiCompareKindSlots(d.slots(k), feiArcKindSlots(a->atts, k), d.marks[k]);
            }
        }
        streamFacts(d, a);
        d.arcs.push_back(a);
    }
}

void feiShowArcAttsPanel(ArcDialog& d, int oldKind, int newKind) {
    const int n = kArcAttributesDialog;
    // The old panel is left before anything is bound, because several kinds share the same
    // controls and the new binding would replace the old one. An old kind of -1, used on opening,
    // means there is no panel to leave.
    if (oldKind > 0 && oldKind < kKinds) feiLeaveKindPanel(n, kControls, d.slots(oldKind), d.marks[oldKind]);
    const int k = newKind > 0 && newKind < kKinds ? newKind : 0;
    d.shown = k;
    // The slots decide what is visible: a null slot means the kind has no such value, and its
    // controls are hidden.
    const KindSlots s = d.slots(k);
    feiShowControl(kArcAttributesDialog, 101, s.conc != nullptr);
    feiShowControl(kArcAttributesDialog, 105, s.conc != nullptr);
    for (int id : {102, 103, 104, 107}) feiShowControl(kArcAttributesDialog, id, s.concConstant != nullptr);
    feiShowControl(kArcAttributesDialog, kLabel114, s.v114 != nullptr);
    feiShowControl(kArcAttributesDialog, 114, s.v114 != nullptr);
    // One field serves two quantities, so its label has to follow the kind.
    tkSetLabel(n, kLabel114, k == akBarrier ? "Hyd. Char." : "Conductance");
    for (int id = 130; id <= 142; ++id) feiShowControl(kArcAttributesDialog, id, k == akStream);
    if (k > 0) feiBindKindSlots(n, kControls, s, d.marks[k]);
}

void setFlowEnabled(bool on) {
    tkSetControlsEnabled(kArcAttributesDialog, kFlowLabel, 140, on);
}

// Works from the values in the scratch, so whatever the controls hold must be stored there first.
// Of the constant field and the series canvas, exactly one is enabled.
void feiEnableArcAttsControls(ArcDialog& d, int kind) {
    const int n = kArcAttributesDialog;
    if (kind <= 0 || kind >= kKinds) return;
    const KindSlots s = d.slots(kind);
    if (s.concConstant) {
        tkEnableControls(n, 101, 104);
        tkSetControlEnabled(n, 105, *s.concConstant != 0);
        tkSetControlEnabled(n, 107, *s.concConstant == 0);
    } else if (s.conc) {
        tkEnableControl(n, 101);
        tkEnableControl(n, 105);
    }
    if (s.v114) tkEnableControls(n, 113, 114);
    if (kind != akStream) return;
    tkEnableControls(n, 130, 135);
    // Unlocked only when no gathered stream arc lacks a second stream to divert from.
    tkSetControlEnabled(n, 136, !d.diversionLocked);
    if (d.streamFlowComputed) {
        setFlowEnabled(false);
        tkDisableControls(n, 141, 142);
        // The scratch and the field both get -1, so storing the panel later reads back the same
        // marker.
        d.scratch.stream->flow = -1.0;
        tkSetReal(n, 141, -1.0, 3);
    } else {
        setFlowEnabled(true);
        tkSetControlEnabled(n, 141, *s.mainConstant != 0);
        tkSetControlEnabled(n, 142, *s.mainConstant == 0);
    }
}

void feiDrawArcAttsSeries(ArcDialog& d, int kind) {
    if (kind <= 0 || kind >= kKinds) return;
    const KindSlots s = d.slots(kind);
    const KindMarks& m = d.marks[kind];
    // A canvas is drawn only while its value varies with time. Testing the series slot first keeps
    // the constant flag from being read for kinds that have no series.
    if (s.concSeries && !*s.concConstant) feiDrawSeriesCanvas(kArcAttributesDialog, 107, *s.concSeries, m.concSeries);
    if (s.mainSeries && !*s.mainConstant && !d.streamFlowComputed)
        feiDrawSeriesCanvas(kArcAttributesDialog, 142, *s.mainSeries, m.mainSeries);
}

// Reports each missing series rather than stopping at the first, so a stream lacking both its
// concentration and its flow rate gives two messages.
bool feiCheckArcAttsSeries(ArcDialog& d, AttPartMask mask) {
    static const struct {
        int kind;
        const char* text;
    } kConc[] = {
        {akSpecHead, "You must define a xy series for specified head concentration."},
        {akGenHead, "You must define a xy series for general head concentration."},
        {akRiver, "You must define a xy series for the river concentration."},
        {akStream, "You must define a xy series for the stream concentration."},
    };
    bool ok = true;
    for (const auto& c : kConc) {
        if (!(mask & feArcKindPart(c.kind))) continue;
        const KindSlots s = d.slots(c.kind);
        // Both slots are read without a null test, so a kind added to the table above must have a
        // concentration series.
        if (!*s.concConstant && !*s.concSeries) {
            gnMessage(mkStop, c.text);
            ok = false;
        }
    }
    if ((mask & apStream) && !d.streamFlowComputed && !d.scratch.stream->flowConstant &&
        !d.scratch.stream->flowSeries) {
        gnMessage(mkStop, "You must define a xy series for the stream flow rate.");
        ok = false;
    }
    return ok;
}

// For a single arc the scratch replaces everything. The type change comes first, while the arc
// still has its old attributes; then all parts are freed and only the chosen kind's part is made
// again.
void applyOne(ArcDialog& d, FeatureArc* a) {
    feChangeArcAttsType(a, d.kind);
    feFreeArcAtts(&a->atts, kAllAttParts);
    a->atts.beginLayer = d.beginLayer;
    a->atts.endLayer = d.endLayer;
    const AttPartMask part = feArcKindPart(d.kind);
    if (part && feCreateArcAtts(&a->atts, part)) feCopyArcAtts(&a->atts, &d.scratch, part);
    a->atts.kind = static_cast<BYTE>(d.kind);
}

// For several arcs only common values are written. With mixed kinds the kind and its values stay
// as they are, and a layer is set only if it does not differ.
void applyMany(ArcDialog& d) {
    const AttPartMask part = feArcKindPart(d.kind);
    for (FeatureArc* a : d.arcs) {
        if (!d.kindDiffers) {
            feChangeArcAttsType(a, d.kind);
            // The part of the chosen kind is kept, unlike in applyOne, so an arc that already has
            // it is updated in place with the marks.
            feFreeArcAtts(&a->atts, kAllAttParts & ~part);
            a->atts.kind = static_cast<BYTE>(d.kind);
            if (part && !(feiArcAttsMask(a->atts) & part) && !feCreateArcAtts(&a->atts, part)) continue;
            a->atts.kind = static_cast<BYTE>(d.kind);
            if (d.kind > 0 && d.kind < kKinds)
                feiApplyKindSlots(d.slots(d.kind), feiArcKindSlots(a->atts, d.kind), d.marks[d.kind]);
            // Written to the arc directly, after the slots are applied, so a computed flow gets
            // the marker regardless of the marks.
            if (d.streamFlowComputed && a->atts.stream) a->atts.stream->flow = -1.0;
        }
        if (!d.beginDiffers) a->atts.beginLayer = d.beginLayer;
        if (!d.endDiffers) a->atts.endLayer = d.endLayer;
    }
}

// A flow computed from upstream is no value of the user's: it is stored as
// the constant -1, whatever its greyed group shows, and no series can be
// asked of a group the user cannot reach.
void computedFlow(ArcDialog& d) {
    if (!d.streamFlowComputed || d.shown != akStream) return;
    d.scratch.stream->flow = -1.0;
    d.scratch.stream->flowConstant = 1;
}

void closeDialog(ArcDialog& d) {
    feFreeArcAtts(&d.scratch, kAllAttParts);
    feiEndAttsDialog(kArcAttributesDialog);
}

}  // namespace

// Returns false without opening the dialog when there is no coverage, the scratch cannot be made,
// or no selected arc may be edited. Otherwise it fills the state, shows the panel, and leaves the
// rest to the steps given to feiRunAttsDialog.
bool feDialogArcAtts() {
    Coverage* c = currentCoverage;
    if (!c) return false;
    ArcDialog d;
    // Every part is created up front because the slots of whichever kind the user picks point into
    // it.
    if (!feCreateArcAtts(&d.scratch, kAllAttParts)) return false;
    d.scratch.beginLayer = d.scratch.endLayer = 1;
    gather(d, c);
    if (d.arcs.empty()) {
        // The close step is not set up yet, so the scratch has to be released here.
        feFreeArcAtts(&d.scratch, kAllAttParts);
        return false;
    }
    // The panel shows the kind of the last arc gathered.
    d.kind = d.arcs.back()->atts.kind;
    // The kind indexes the slots and marks, so a value outside 0 to 7 falls back to no attributes.
    if (d.kind < 0 || d.kind >= kKinds) d.kind = 0;
    const int n = kArcAttributesDialog;
    tkFindWindow(n, 1, 1);
    setFixedHelpTexts();
    feiOpenKindAndLayers(n, d.kindDiffers, d.beginDiffers, d.endDiffers, &d.beginLayer, &d.endLayer);
    tkBindSelection(n, kKindGroup, &d.kind);
    // The panel is shown first, because it settles the shown kind that enabling and drawing then
    // use.
    feiShowArcAttsPanel(d, -1, d.kind);
    feiEnableArcAttsControls(d, d.shown);
    feiDrawArcAttsSeries(d, d.shown);

    // The steps hold references to the locals of this function, so they must not be kept beyond
    // its return.
    AttsDialogSteps steps;
    steps.redraw = [&] { feiDrawArcAttsSeries(d, d.shown); };
    steps.kindChosen = [&] {
        // Choosing the kind already shown must not leave and bind the same panel again.
        if (d.kind == d.shown) return;
        feiShowArcAttsPanel(d, d.shown, d.kind);
        feiEnableArcAttsControls(d, d.shown);
        steps.redraw();
    };
    steps.event = [&](int code) {
        if (code == 103 || code == 104 || ((code == 139 || code == 140) && d.shown == akStream)) {
            // The radio buttons' choice must reach the scratch first, since enabling and drawing
            // read the constant flags from there.
            feiStoreKindSlots(n, kControls, d.slots(d.shown));
            feiEnableArcAttsControls(d, d.shown);
            steps.redraw();
        } else if (code == 107 && d.shown > 0) {
            const KindSlots s = d.slots(d.shown);
            if (s.concSeries) feiClickSeriesCanvas(d.marks[d.shown].concSeries, s.concSeries, s.concList, s.concTitle);
            steps.redraw();
        } else if (code == 142 && d.shown == akStream) {
            const KindSlots s = d.slots(d.shown);
            feiClickSeriesCanvas(d.marks[d.shown].mainSeries, s.mainSeries, s.mainList, s.mainTitle);
            steps.redraw();
        } else if (code == 136 && d.shown == akStream) {
            std::int8_t on = 0;
            tkGetCheck(n, 136, &on);
            d.scratch.stream->diversion = on ? 1 : 0;
            // A diversion has a flow of its own, so checking the toggle opens the flow group;
            // clearing it makes the flow computed again and puts -1 back.
            d.streamFlowComputed = !on;
            feiEnableArcAttsControls(d, d.shown);
            steps.redraw();
        }
    };
    steps.accept = [&] {
        feiStoreKindSlots(n, kControls, d.slots(d.shown));
        // After the store, which would otherwise overwrite the marker with what the controls show,
        // and before the check, which would otherwise ask for a series.
        computedFlow(d);
        return feiCheckArcAttsSeries(d, feArcKindPart(d.shown));
    };
    steps.leave = [&] {
        // Passing the shown kind as both old and new runs the leaving step for the current panel
        // and binds it again.
        feiShowArcAttsPanel(d, d.shown, d.shown);
        computedFlow(d);
    };
    steps.apply = [&](bool several) {
        if (several) applyMany(d);
        else applyOne(d, d.arcs.front());
    };
    steps.close = [&] { closeDialog(d); };
    return feiRunAttsDialog(n, kFirstKind, kLastKind, d, d.arcs.size(), steps);
}
