// The "Feature Point/Node Attributes" dialog: the boundary conditions of the
// selected points and nodes of a local sources/sinks coverage, one kind's
// panel at a time. Values that differ among the selection show mixed and
// stay each point's own unless the user edits them.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "ui/map/attributes/attribute_panels.h"
#include "data/map/attributes/feature_attributes.h"
#include "ui/map/attributes/point_attributes.h"
#include "data/map/coverage/coverage.h"
#include "platform/controls/controls.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"
#include "ui/map/attributes/attribute_dialogs.h"

namespace {

// The ids in this block must match the controls of dialog 200. Kind buttons run in kind order from
// kFirstKind, so a button's id is 11 plus its kind: none is 11, river (5) is 16, well (8) is 19.
constexpr int kAttributesPointAttributesDialog = 200;
constexpr int kKindGroup = 10, kFirstKind = 11, kLastKind = 19;
constexpr int kKindList = 130;
constexpr int kHeading = 90, kMainLabel = 91;
constexpr int kConcLabel = 101;
// Both constants are named after the edit control they label, so their own ids are one lower: 113
// labels 114, and 115 labels 116.
constexpr int kLabel114 = 113, kLabel116 = 115;
constexpr int kBeginLayer = 121, kEndLayer = 122;
constexpr int kRefine = 124;
// The ids of the full panel. panelControls copies this set and zeroes what a kind or a node
// selection does not use; a zero id means the control is not there.
constexpr PanelControls kControls{92, 95, 97, 102, 105, 107, 114, 116, 0, 0, 0, 0};

// Indexed by kind. Entry 0 is a filler, since fillRows starts at kind 1 and so never puts kind 0
// in the list.
const char* const kRowNames[kKinds] = {"",      "Spec. Head", "Specified Conc.", "General Head", "Drain",
                                       "River", "Stream",     "Barrier",         "Well"};

// The texts that change with the kind. A null label hides its control, while a null help text
// leaves in place whatever text was set before.
struct PanelText {
    const char* heading;
    const char* mainLabel;
    const char* label114;
    const char* label116;
    const char* help95;
    const char* help97;
    const char* help105;
    const char* help107;
    const char* help114;
    const char* help116;
};

constexpr const char* kConductanceHelp = "Enter a value for conductance (length^2/time) for the selected point(s).";
constexpr const char* kDrainElevationHelp =
    "Enter a value for the elevation of the drain attribute for the selected point(s). If the head in the model "
    "rises above this elevation water flow out of the model, if it is below this elevation, no flow will occur.";

// Indexed by kind number, so the order must stay that of kRowNames and the kind buttons. Entry 0
// is also the panel for an empty kind list.
const PanelText kPanels[kKinds] = {
    {"     None     ", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"    Specified Head", "Head:", nullptr, nullptr,
     "Enter the constant head value of a specified head type attribute.",
     "Edit the time variable head data associated with a specified head attribute.",
     "Enter the constant concentration value of a specified head type attribute.",
     "Edit the time variable concentration data associated with a specified head attribute.", nullptr, nullptr},
    {"Specified Concentration", nullptr, nullptr, nullptr, nullptr, nullptr,
     "Enter the constant concentration value of a specified concentration type attribute.", nullptr, nullptr,
     nullptr},
    {"   General Head ", "Elevation:", "Conductance", nullptr,
     "Enter the constant elevation value of a general head type attribute.",
     "Edit the time variable elevation data associated with a general head attribute.",
     "Enter the constant concentration value of a general head type attribute.",
     "Edit the time variable concentration data associated with a general head attribute.", kConductanceHelp,
     nullptr},
    {"       Drain", nullptr, "Conductance", "Elevation", nullptr, nullptr, nullptr, nullptr, kConductanceHelp,
     kDrainElevationHelp},
    {"       River", "Stage:", "Conductance", "Elevation", "Enter the constant stage value of a river type attribute.",
     "Edit the time variable river stage data associated with a river attribute.",
     "Enter the constant concentration value of a river type attribute.",
     "Edit the time variable concentration data associated with a river attribute.", kConductanceHelp,
     "Enter a value for the elevation of the bottom of the river sediments."},
    {"       Stream", "Stage:", "Top Elev", "Bot Elev", "Enter the constant stage value of a stream type attribute.",
     "Edit the time variable stream stage data associated with a river attribute.",
     "Enter the constant concentration value of a stream type attribute.",
     "Edit the time variable concentration data associated with a stream attribute.",
     "Enter a value for the top elevation of the streambed.",
     "Enter a value for the bottom elevation of the streambed."},
    {"       Barrier", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"       Well", "Flux:", nullptr, nullptr,
     "Enter the constant pumping rate value of a well type attribute.  A positive value represents water entering "
     "the model, a negative value represents water being extracted from the model.",
     "Edit the time variable pumping rate data associated with a well attribute.",
     "Enter the constant concentration value of a well type attribute.",
     "Edit the time variable concentration data associated with a well attribute.", nullptr, nullptr},
};

// Sets the help that is the same for every kind. The texts of 95, 97, 105, 107, 114 and 116 depend
// on the kind and are set by feiShowFpointAttsPanel each time the panel changes.
void setFixedHelpTexts() {
    const int n = kAttributesPointAttributesDialog;
    const char* kinds[] = {
        "The point has no specific attributes.",
        "The point is constrained to be the head that is specified.",
        "The point is constrained to be the concentration that is specified.",
        "Representing a source or sink depending on the elevation of the head. If the head in the model rises above "
        "this elevation water flows out of the model--if it is below, water flows into the model.",
        "The point represents a drain condition.  If the head in the model rises above the specified elevation, water "
        "flow out of the model, if it is below this elevation, no flow will occur.",
        "The point represents a river attribute.  If the head in the model is below the river, water flows into the "
        "model.  If it is above the river stage, water flows out of the model.",
        "The point represents a stream attribute.  If the head in the model is below the stream, water flows into "
        "the model.  If it is above the stream stage, water flows out of the model.",
        "The point represents a barrier attribute.",
        "The point represents a well attribute.  A flux that is independent of the model head is specified.",
    };
    for (int k = 0; k < kKinds; ++k) tkSetHelpText(n, kFirstKind + k, kinds[k]);
    tkSetHelpText(n, kKindList,
                  "Click in here to select which types of attributes are available for editing in the right side of "
                  "the dialog.");
    for (int group : {93, 103}) tkSetHelpText(n, group, "This allows the attribute to vary during the simulation.");
    for (int group : {94, 104})
        tkSetHelpText(n, group, "This attribute will be constant throughout the duration of the simulation.");
    tkSetHelpText(n, kBeginLayer, "Enter the beginning layer that the attributes will be applied to.");
    tkSetHelpText(n, kEndLayer, "Enter the last layer that the attributes will be applied to.");
    tkSetHelpText(n, kRefine,
                  "Edit the options that indicate the density of a grid around the selected point(s).");
    tkSetHelpText(n, 1, "Accept the changes made while in this Dialog.");
    tkSetHelpText(n, 2,
                  "Reject the changes made while in this Dialog and return to the way things were upon entering this "
                  "Dialog.");
}

// The kinds whose values are at the node's arc ends: the stage and the
// elevations; concentrations and conductances belong to the arcs.
bool conductanceAtPoint(int kind) { return kind == akGenHead || kind == akDrain || kind == akRiver; }

// The panel shows these controls for the kind.
PanelControls panelControls(const FpointAttsEdit& d, int k) {
    // The show, enable, bind and store steps all take their ids from here, so they agree on what a
    // panel contains. For a river with nodes selected the concentration ids and 114 become 0 and
    // 116 stays; a stream keeps 114 even then, because there it holds the top elevation.
    PanelControls c = kControls;
    if (d.nodesSelected) c.concGroup = c.concEdit = c.concCanvas = 0;
    // Edit 105 stays: a specified concentration is one constant value, with no choice between
    // constant and series and no canvas.
    if (k == akSpecConc) c.concGroup = c.concCanvas = 0;
    if (k == akBarrier || (d.nodesSelected && conductanceAtPoint(k))) c.c114 = 0;
    if (k == akBarrier) c.c116 = 0;
    return c;
}

// Counts, marks and the scratch copy of every selected point with attributes.
}  // namespace

// Needs a scratch record with every part created, as the refinement is read from it without a
// test. Each point is compared with the scratch values, which are those of the point before it
// with the same part, and is then copied over them. Comparing neighbours is enough: with heads 5,
// 5, 7 the third differs from the second, and if no neighbours differ, all are equal.
void feiGatherFpointAtts(FpointAttsEdit& d, Coverage* c) {
    int counted = 0;
    int perKind[kKinds] = {};
    AttPartMask previousMask = 0;
    for (FeaturePointList* list : {&c->points, &c->nodes}) {
        for (FeaturePoint* p = list->head; p; p = p->next) {
            // Points that pass here have node data, and both apply functions rely on that when
            // they follow p->nodeData without a test.
            if (!p->nodeData || !p->selected) continue;
            FpointAtts& atts = p->nodeData->atts;
            // One node among the selection switches the whole dialog to node mode. A kindDiffers
            // mark left by earlier points is cleared here and the test on nodesSelected below
            // keeps it clear, so kindDiffers and nodesSelected are never both set at the end.
            if (p->nodeData->arcEnds) {
                d.nodesSelected = true;
                d.kindDiffers = 0;
            }
            // The refinement is no kind: a refined well and a plain one are
            // the same kind.
            const AttPartMask mask = feiFpointAttsMask(atts);
            const AttPartMask kinds = mask & ~apRefine;
            // The first point sets the layers, and later points are compared with that first one,
            // unlike the scratch values, which move on with each point.
            if (counted == 0) {
                d.beginLayer = atts.beginLayer;
                d.endLayer = atts.endLayer;
            } else {
                if (!d.nodesSelected && kinds != previousMask) d.kindDiffers = 1;
                if (atts.beginLayer != d.beginLayer) d.beginDiffers = 1;
                if (atts.endLayer != d.endLayer) d.endDiffers = 1;
                // From the second point on, one without a refinement marks both directions as
                // differing. While those marks stand, feiApplyManyFpointAtts copies no refinement
                // values to the points.
                if (!atts.refine) {
                    d.refineXDiffers = d.refineYDiffers = 1;
                } else {
                    if (atts.refine->refineX != d.scratch.refine->refineX) d.refineXDiffers = 1;
                    if (atts.refine->refineY != d.scratch.refine->refineY) d.refineYDiffers = 1;
                }
            }
            // Bit k - 1 of the mask stands for kind k, so a river (5) is bit value 16.
            for (int k = 1; k < kKinds; ++k) {
                if (!(mask & (1 << (k - 1)))) continue;
                // The first point with a kind has nothing to be compared with, as the scratch part
                // still holds what it was created with. The count is raised either way, so of
                // three wells the second and third are compared.
                if (perKind[k]++ > 0) feiCompareKindSlots(d.slots(k), feiPointKindSlots(atts, k), d.marks[k]);
            }
            ++counted;
            previousMask = kinds;
            // This must follow the comparisons, or each point would be compared with itself. The
            // mask limits the copy to the parts the point has, so the other scratch parts keep the
            // values of earlier points.
            feCopyFpointAtts(&d.scratch, &atts, c, mask);
            d.unionMask |= mask;
            d.points.push_back(p);
        }
    }
}

namespace {

// Rebuilds the list of kinds from the current choice. With nodes or differing kinds it offers each
// kind found in the selection, otherwise the chosen kind alone, or nothing for kind 0. A union of
// specified head and river is 1 | 16 = 17 and gives rows {1, 5}; if the kind is 5, row becomes 1.
void fillRows(FpointAttsEdit& d) {
    AttPartMask offered = 0;
    if (d.nodesSelected || d.kindDiffers)
        offered = d.unionMask;
    else if (d.kind > 0)
        offered = 1 << (d.kind - 1);
    d.rows.clear();
    // Reset first, so that row is 0 when the chosen kind is not among the offered ones, as with
    // nodes, where the kind is -1.
    d.row = 0;
    for (int k = 1; k < kKinds; ++k) {
        if (!(offered & (1 << (k - 1)))) continue;
        if (k == d.kind) d.row = static_cast<std::int32_t>(d.rows.size());
        d.rows.push_back(k);
    }
}

// Row 0 is also the value for an empty list, so the emptiness test has to come before the index.
int rowKind(const FpointAttsEdit& d) { return d.rows.empty() ? 0 : d.rows[static_cast<std::size_t>(d.row)]; }

// Expects fillRows to have run, since it shows d.rows and binds d.row. The names lie in one block
// of 255-byte rows, with one row more than needed so that there is storage even when no kind is
// offered.
void fillList(FpointAttsEdit& d) {
    std::unique_ptr<char[][255]> names(new char[d.rows.size() + 1][255]);
    for (std::size_t i = 0; i < d.rows.size(); ++i) std::snprintf(names[i], 255, "%s", kRowNames[d.rows[i]]);
    tkFillListBox(kAttributesPointAttributesDialog, kKindList, static_cast<int>(d.rows.size()), names.get());
    tkBindSelection(kAttributesPointAttributesDialog, kKindList, &d.row);
}

void setLabel(int id, const char* text) {
    if (text) {
        tkSetLabel(kAttributesPointAttributesDialog, id, text);
        tkShowControl(kAttributesPointAttributesDialog, id);
    } else {
        tkHideControl(kAttributesPointAttributesDialog, id);
    }
}

// Moves the panel from one kind to another. The old kind's slots and marks go to feiLeaveKindPanel
// before the new kind is shown and bound. Kinds outside 1 to 8 have nothing to leave or bind, so
// -1 serves as the old kind at opening and 0 as the new kind at the end. Enabling and drawing are
// left to the caller, which should do them afterwards with d.shown.
void feiShowFpointAttsPanel(FpointAttsEdit& d, int oldKind, int newKind) {
    const int n = kAttributesPointAttributesDialog;
    if (oldKind > 0 && oldKind < kKinds)
        feiLeaveKindPanel(n, panelControls(d, oldKind), d.slots(oldKind), d.marks[oldKind]);
    const int k = newKind > 0 && newKind < kKinds ? newKind : 0;
    // Set from the clamped kind, so d.shown can always index kPanels and the marks.
    d.shown = k;
    const PanelText& t = kPanels[k];
    const KindSlots s = d.slots(k);
    const PanelControls c = panelControls(d, k);
    tkSetLabel(n, kHeading, t.heading);
    setLabel(kMainLabel, s.main ? t.mainLabel : nullptr);
    // A control is visible when the kind has a slot for its value; a null slot pointer means the
    // kind has no such value.
    for (int id : {92, 93, 94, 95, 97}) feiShowControl(kAttributesPointAttributesDialog, id, s.main != nullptr);
    // The label and edit 105 depend on concEdit, the group and canvas on concGroup. For a
    // specified concentration this leaves 101 and 105 visible and hides 102, 103, 104 and 107;
    // with nodes selected all of them are hidden.
    feiShowControl(kAttributesPointAttributesDialog, kConcLabel, c.concEdit != 0 && s.conc);
    for (int id : {102, 103, 104, 107}) feiShowControl(kAttributesPointAttributesDialog, id, c.concGroup != 0 && s.concConstant);
    feiShowControl(kAttributesPointAttributesDialog, 105, c.concEdit != 0 && s.conc);
    setLabel(kLabel114, c.c114 && s.v114 ? t.label114 : nullptr);
    feiShowControl(kAttributesPointAttributesDialog, 114, c.c114 && s.v114);
    setLabel(kLabel116, c.c116 && s.v116 ? t.label116 : nullptr);
    feiShowControl(kAttributesPointAttributesDialog, 116, c.c116 && s.v116);
    if (k > 0) feiBindKindSlots(n, c, s, d.marks[k]);
    if (t.help95) tkSetHelpText(n, 95, t.help95);
    if (t.help97) tkSetHelpText(n, 97, t.help97);
    if (t.help105) tkSetHelpText(n, 105, t.help105);
    if (t.help107) tkSetHelpText(n, 107, t.help107);
    if (t.help114) tkSetHelpText(n, 114, t.help114);
    if (t.help116) tkSetHelpText(n, 116, t.help116);
}

// Lets the user reach either the constant value or the series, by the flag in the scratch record:
// a nonzero mainConstant enables edit 95 and disables canvas 97, zero does the reverse. After a
// click on a constant or variable button the panel must therefore be stored first, or the old flag
// would be read.
void feiEnableFpointAttsControls(FpointAttsEdit& d, int kind) {
    const int n = kAttributesPointAttributesDialog;
    if (kind <= 0 || kind >= kKinds) return;
    const KindSlots s = d.slots(kind);
    const PanelControls c = panelControls(d, kind);
    if (s.mainConstant) {
        tkEnableControls(n, 91, 94);
        tkSetControlEnabled(n, 95, *s.mainConstant != 0);
        tkSetControlEnabled(n, 97, *s.mainConstant == 0);
    }
    // Both tests are needed: the slot says whether the kind has the choice, concGroup whether this
    // selection shows it. With nodes both concGroup and concEdit are 0 and neither branch runs.
    if (c.concGroup && s.concConstant) {
        tkEnableControls(n, 101, 104);
        tkSetControlEnabled(n, 105, *s.concConstant != 0);
        tkSetControlEnabled(n, 107, *s.concConstant == 0);
    } else if (c.concEdit && s.conc) {
        // The specified concentration is constant only.
        tkEnableControl(n, 101);
        tkEnableControl(n, 105);
        tkDisableControls(n, 102, 104);
        tkDisableControl(n, 107);
    }
    if (c.c114 && s.v114) tkEnableControls(n, 113, 114);
    if (c.c116 && s.v116) tkEnableControls(n, 115, 116);
}

// Draws a canvas when its value is set to vary. The slot points to the series pointer, so the
// outer test asks whether the kind can have a series at all; the series itself may still be null
// and is passed on as it is.
void feiDrawFpointAttsSeries(FpointAttsEdit& d, int kind) {
    if (kind <= 0 || kind >= kKinds) return;
    const KindSlots s = d.slots(kind);
    const KindMarks& m = d.marks[kind];
    if (s.mainSeries && !*s.mainConstant) feiDrawSeriesCanvas(kAttributesPointAttributesDialog, 97, *s.mainSeries, m.mainSeries);
    // Nodes show no concentration controls, so canvas 107 must not be painted over the panel for
    // them.
    if (!d.nodesSelected && s.concSeries && !*s.concConstant)
        feiDrawSeriesCanvas(kAttributesPointAttributesDialog, 107, *s.concSeries, m.concSeries);
}

// Every value set to vary needs a series. The checks do not stop at the first gap: the user gets a
// message for each, first for the main values of all offered kinds, then for the concentrations.
// The flags are read without a null test, so the table may list only kinds that have both a main
// value and a concentration that can vary.
bool feiCheckFpointAttsSeries(FpointAttsEdit& d, AttPartMask offered) {
    static const struct {
        int kind;
        const char* main;
        const char* conc;
    } kChecks[] = {
        {akSpecHead, "You must define a xy series for specified head head.",
         "You must define a xy series for specified head concentration."},
        {akGenHead, "You must define a xy series for general head head.",
         "You must define a xy series for general head concentration."},
        {akRiver, "You must define a xy series for the river stage.",
         "You must define a xy series for the river concentration."},
        {akStream, "You must define a xy series for the stream stage.",
         "You must define a xy series for the stream concentration."},
        {akWell, "You must define a xy series for the well flux.",
         "You must define a xy series for the well concentration."},
    };
    bool ok = true;
    for (const auto& c : kChecks) {
        // Offered kinds are checked even if their panel was never opened, because the values of
        // each of them can be applied.
        if (!(offered & (1 << (c.kind - 1)))) continue;
        const KindSlots s = d.slots(c.kind);
        if (!*s.mainConstant && !*s.mainSeries) {
            gnMessage(mkStop, c.main);
            ok = false;
        }
    }
    // For nodes the concentrations are not on show, so the user could not fill in a missing
    // series.
    if (d.nodesSelected) return ok;
    for (const auto& c : kChecks) {
        if (!(offered & (1 << (c.kind - 1)))) continue;
        const KindSlots s = d.slots(c.kind);
        if (!*s.concConstant && !*s.concSeries) {
            gnMessage(mkStop, c.conc);
            ok = false;
        }
    }
    return ok;
}

// Turns the rows back into part bits: {1, 5} becomes 1 | 16 = 17. The union mask will not do here,
// as it still describes the selection as gathered, while the rows follow the kind chosen since.
AttPartMask offeredMask(const FpointAttsEdit& d) {
    AttPartMask m = 0;
    for (int k : d.rows) m |= 1 << (k - 1);
    return m;
}

}  // namespace

// Rebuilds the point from the scratch record: work out the parts it is to have, free all it has,
// then create and copy those parts. Needs a non-empty selection. No differs marks are read,
// because one point has nothing to differ from.
void feiApplyOneFpointAtts(FpointAttsEdit& d, Coverage* c) {
    FeaturePoint* p = d.points.front();
    FpointAtts& atts = p->nodeData->atts;
    atts.beginLayer = d.beginLayer;
    atts.endLayer = d.endLayer;
    AttPartMask mask = 0;
    // Has to be read before the parts are freed below, since the mask comes from the parts the
    // node has. Its refinement bit is dropped here because the scratch refinement decides that.
    if (p->nodeData->arcEnds)
        mask = feiFpointAttsMask(atts) & ~apRefine;
    else if (d.kind > 0)
        mask = 1 << (d.kind - 1);
    // A refinement with neither direction on counts as none. Freeing the scratch part keeps its
    // bit out of the mask, so the point ends up without one.
    if (d.scratch.refine && !d.scratch.refine->refineX && !d.scratch.refine->refineY)
        feFreeFpointAtts(&d.scratch, apRefine);
    if (d.scratch.refine) mask |= apRefine;
    feFreeFpointAtts(&atts, kAllAttParts);
    if (feCreateFpointAtts(&atts, mask)) feCopyFpointAtts(&atts, &d.scratch, c, mask);
    if (!p->nodeData->arcEnds) atts.kind = static_cast<BYTE>(d.kind > 0 ? d.kind : 0);
}

// Changes only what the user left or made uniform, so values marked as differing stay each point's
// own. The parts are settled first, then the values, refinement and layers.
void feiApplyManyFpointAtts(FpointAttsEdit& d) {
    const bool keepKinds = d.nodesSelected || d.kindDiffers;
    const AttPartMask chosen = d.kind > 0 ? 1 << (d.kind - 1) : 0;
    const RefinePointAtts* r = d.scratch.refine;
    for (FeaturePoint* p : d.points) {
        FpointAtts& atts = p->nodeData->atts;
        if (!keepKinds) {
            // The chosen part is spared if the point already has it, because its values marked as
            // differing must survive. The refinement is spared as it does not depend on the kind.
            feFreeFpointAtts(&atts, kAllAttParts & ~(chosen | apRefine));
            // Only a missing part is created. If that fails, the rest of the loop is skipped for
            // this point, including its layers.
            if (chosen && !(feiFpointAttsMask(atts) & chosen) && !feCreateFpointAtts(&atts, chosen)) continue;
            atts.kind = static_cast<BYTE>(d.kind > 0 ? d.kind : 0);
        }
        // A point without a refinement gets one only if it would receive a direction that is
        // switched on. With refineX on and unmarked and refineY marked, the part is created and
        // just the x values are copied.
        if (r && !atts.refine &&
            ((r->refineX && !d.refineXDiffers) || (r->refineY && !d.refineYDiffers)) &&
            !feCreateFpointAtts(&atts, apRefine))
            continue;
        // Read again here because the steps above may have freed or created parts. When kinds are
        // kept, a point takes values only for kinds it already has: a river value does not reach a
        // point that is only a well.
        const AttPartMask mask = feiFpointAttsMask(atts);
        for (int k = 1; k < kKinds; ++k)
            if (mask & (1 << (k - 1))) feiApplyKindSlots(d.slots(k), feiPointKindSlots(atts, k), d.marks[k]);
        if (RefinePointAtts* own = atts.refine; own && r) {
            // A direction is copied as a whole, switch and sizes together, under its one mark.
            if (!d.refineXDiffers) {
                own->refineX = r->refineX, own->xCellCentre = r->xCellCentre, own->xBaseSize = r->xBaseSize;
                own->xBias = r->xBias, own->xMaxSize = r->xMaxSize;
            }
            if (!d.refineYDiffers) {
                own->refineY = r->refineY, own->yCellCentre = r->yCellCentre, own->yBaseSize = r->yBaseSize;
                own->yBias = r->yBias, own->yMaxSize = r->yMaxSize;
            }
            // With both directions off the part is dropped, as for a single point. own is invalid
            // from here on.
            if (!own->refineX && !own->refineY) feFreeFpointAtts(&atts, apRefine);
        }
        if (!d.beginDiffers) atts.beginLayer = d.beginLayer;
        if (!d.endDiffers) atts.endLayer = d.endLayer;
    }
}

namespace {

// Ends the scratch record's life, so it must run after the values have been applied.
void closeDialog(FpointAttsEdit& d) {
    feFreeFpointAtts(&d.scratch, kAllAttParts);
    feiEndAttsDialog(kAttributesPointAttributesDialog);
}

}  // namespace

// Gathers into d, opens the window on it and hands feiRunAttsDialog the steps to run. The coverage
// is changed in the apply step alone; until then edits go to the scratch record. Controls are
// bound to fields of d and the steps capture it by reference, so d must stay in place until the
// dialog has ended.
bool feDialogFpointAtts() {
    Coverage* c = currentCoverage;
    if (!c) return false;
    FpointAttsEdit d;
    if (!feCreateFpointAtts(&d.scratch, kAllAttParts)) return false;
    feiGatherFpointAtts(d, c);
    // The close step is not set up yet, so the scratch record has to be freed here.
    if (d.points.empty()) {
        feFreeFpointAtts(&d.scratch, kAllAttParts);
        return false;
    }
    const int n = kAttributesPointAttributesDialog;
    tkFindWindow(n, 1, 1);
    setFixedHelpTexts();
    feiOpenKindAndLayers(n, d.kindDiffers, d.beginDiffers, d.endDiffers, &d.beginLayer, &d.endLayer);
    // Nodes keep their own kinds, so the buttons are disabled and no kind is chosen. The list then
    // offers every kind found, and the user moves between panels there.
    if (d.nodesSelected) {
        tkDisableControls(n, kFirstKind, kLastKind);
        d.kind = -1;
        // Nothing chosen: no button may keep a check from before.
        for (int id = kFirstKind; id <= kLastKind; ++id) CheckDlgButton(tkGetWindowHandle(n), id, BST_UNCHECKED);
    } else {
        tkEnableControls(n, kFirstKind, kLastKind);
        // Points take neither streams nor barriers.
        tkDisableControl(n, kFirstKind + akStream);
        tkDisableControl(n, kFirstKind + akBarrier);
        // The last point was copied into the scratch record last, so its kind is the one whose
        // scratch values are its own. If it has several parts, the lowest kind wins.
        const AttPartMask last = feiFpointAttsMask(d.points.back()->nodeData->atts);
        d.kind = 0;
        for (int k = 1; k < kKinds; ++k)
            if (last & (1 << (k - 1))) {
                d.kind = k;
                break;
            }
    }
    // The rows come first because rowKind and fillList read them; the panel comes before the
    // enabling and drawing, which use the d.shown it sets.
    fillRows(d);
    feiShowFpointAttsPanel(d, -1, rowKind(d));
    fillList(d);
    feiEnableFpointAttsControls(d, d.shown);
    tkBindSelection(n, kKindGroup, &d.kind);
    feiDrawFpointAttsSeries(d, d.shown);

    AttsDialogSteps steps;
    steps.redraw = [&] { feiDrawFpointAttsSeries(d, d.shown); };
    // A new choice on the left changes which kinds are offered, so the list is rebuilt along with
    // the panel. d.shown still names the old kind when the panel is switched.
    steps.kindChosen = [&] {
        fillRows(d);
        feiShowFpointAttsPanel(d, d.shown, rowKind(d));
        fillList(d);
        feiEnableFpointAttsControls(d, d.shown);
        steps.redraw();
    };
    steps.event = [&](int code) {
        if (code == kKindList) {
            // The bound row may already hold the new choice: compare with
            // the kind on show.
            std::int32_t row = d.row;
            tkGetSelection(n, kKindList, &row);
            // The range test drops a missing selection and a row beyond the list. A click on the
            // kind already shown does nothing.
            if (row >= 0 && row < static_cast<std::int32_t>(d.rows.size()) && d.rows[row] != d.shown) {
                d.row = row;
                feiShowFpointAttsPanel(d, d.shown, rowKind(d));
                feiEnableFpointAttsControls(d, d.shown);
                steps.redraw();
            }
        } else if (code == 93 || code == 94 || code == 103 || code == 104) {
            // Stored first, since the enabling and the redraw below read the constant flags from
            // the scratch record.
            feiStoreKindSlots(n, panelControls(d, d.shown), d.slots(d.shown));
            feiEnableFpointAttsControls(d, d.shown);
            steps.redraw();
        } else if (code == 97 || code == 107) {
            const KindSlots s = d.slots(d.shown);
            KindMarks& m = d.marks[d.shown];
            // A click counts only if the kind has such a series, and for concentrations only
            // without nodes, which matches what feiDrawFpointAttsSeries paints.
            if (code == 97 && s.mainSeries)
                feiClickSeriesCanvas(m.mainSeries, s.mainSeries, s.mainList, s.mainTitle);
            else if (code == 107 && s.concSeries && !d.nodesSelected)
                feiClickSeriesCanvas(m.concSeries, s.concSeries, s.concList, s.concTitle);
            steps.redraw();
        } else if (code == kRefine) {
            // The refinement belongs to no kind, so this works with any panel on show. It edits
            // the scratch part and both marks, and the points follow at the apply step.
            feDialogRefinePoint(d.scratch.refine, &d.refineXDiffers, &d.refineYDiffers);
        }
    };
    // Brings the visible panel's input into the scratch record before checking, as the check reads
    // only from there. False means a series is missing.
    steps.accept = [&] {
        feiStoreKindSlots(n, panelControls(d, d.shown), d.slots(d.shown));
        return feiCheckFpointAttsSeries(d, offeredMask(d));
    };
    // Kind 0 as the new kind makes the old panel pass through feiLeaveKindPanel without binding
    // another.
    steps.leave = [&] { feiShowFpointAttsPanel(d, d.shown, 0); };
    steps.apply = [&](bool several) {
        if (several) feiApplyManyFpointAtts(d);
        else feiApplyOneFpointAtts(d, c);
    };
    steps.close = [&] { closeDialog(d); };
    feiRunAttsDialog(n, kFirstKind, kLastKind, d, d.points.size(), steps);
    // Callers ignore the outcome; the dialog answers false either way.
    return false;
}
