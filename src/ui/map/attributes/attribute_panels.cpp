/*
 * Carries one kind's values between attribute records and dialog controls through a KindSlots, a
 * set of pointers into the record itself, so a write through a slot edits the record. Two tables
 * tie each slot to its control and its mark, and comparing, binding, reading back and applying all
 * walk them, skipping a null slot. A set mark travels from the comparison to a control's mixed
 * state, back into the marks, and finally stops the apply step from overwriting an object's own
 * value. The dialog loop at the end fixes the order in which a dialog's steps run around this.
 */
#include "ui/map/attributes/attribute_panels.h"

#include "foundation/display_style.h"
#include "ui/series/editor/xy_editor.h"
#include "data/series/xy/xy_series.h"
#include "ui/series/xyplot/xy_plot.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kMaxSeriesPoints = 500;
constexpr int kSeriesEditor = 57;

// Works on point, arc and polygon records alike because it touches only the four parts that all
// three have. A part the record lacks leaves its slots null, which every later step takes as
// nothing to show, compare or store.
template <class Atts>
KindSlots commonSlots(Atts& a, int kind) {
    KindSlots s;
    switch (kind) {
        case akSpecHead:
            if (SpecHeadAtts* p = a.specHead) {
                s.mainConstant = &p->headConstant, s.main = &p->head, s.mainSeries = &p->headSeries;
                s.mainList = aslSpecHeadHead, s.mainTitle = "Spec. Head";
                s.concConstant = &p->concConstant, s.conc = &p->conc, s.concSeries = &p->concSeries;
                s.concList = aslSpecHeadConc, s.concTitle = "Spec. Head Concentration";
            }
            break;
        case akSpecConc:
            // This part has a concentration but no constant flag and no series, so those slots
            // stay null and the series step of applying leaves it alone.
            if (SpecConcAtts* p = a.specConc) s.conc = &p->conc;
            break;
        case akGenHead:
            if (GenHeadAtts* p = a.genHead) {
                s.mainConstant = &p->headConstant, s.main = &p->head, s.mainSeries = &p->headSeries;
                s.mainList = aslGenHeadHead, s.mainTitle = "General Head";
                s.concConstant = &p->concConstant, s.conc = &p->conc, s.concSeries = &p->concSeries;
                s.concList = aslGenHeadConc, s.concTitle = "General Head Concentration";
                s.v114 = &p->conductance;
            }
            break;
        case akDrain:
            if (DrainAtts* p = a.drain) s.v114 = &p->conductance, s.v116 = &p->elevation;
            break;
        default: break;
    }
    return s;
}

// Only the values an arc carries; its nodes carry the heads and stages.
void keepArcValues(KindSlots& s) {
    // Must run before the arc's own switch, which fills these same slots again with the stream's
    // flow rate; run afterwards it would wipe them.
    s.mainConstant = nullptr, s.main = nullptr, s.mainSeries = nullptr, s.mainList = 0, s.mainTitle = nullptr;
}

bool mixedState(int n, int id) {
    int mixed = 0;
    tkIsMixedState(n, id, &mixed);
    return mixed != 0;
}

// One row per numeric value: where it sits in the slots, which control shows it and which differs
// mark guards it. The three must name the same value, since the loops use them together without a
// check. A value missing from the table is neither compared, bound, stored nor applied.
struct RealSlot {
    double* KindSlots::*slot;
    int PanelControls::*control;
    int mark;
};
constexpr RealSlot kRealSlots[] = {
    {&KindSlots::main, &PanelControls::mainEdit, ksMain},
    {&KindSlots::conc, &PanelControls::concEdit, ksConc},
    {&KindSlots::v114, &PanelControls::c114, ks114},
    {&KindSlots::v116, &PanelControls::c116, ks116},
    {&KindSlots::width, &PanelControls::width, ksWidth},
    {&KindSlots::sinuosity, &PanelControls::sinuosity, ksSinuosity},
    {&KindSlots::roughness, &PanelControls::roughness, ksRoughness},
};

// The same pairing for the constant flags, which are shown by a group selection rather than an
// edit field.
struct FlagSlot {
    std::int32_t* KindSlots::*slot;
    int PanelControls::*control;
    int mark;
};
constexpr FlagSlot kFlagSlots[] = {
    {&KindSlots::mainConstant, &PanelControls::mainGroup, ksMainConstant},
    {&KindSlots::concConstant, &PanelControls::concGroup, ksConcConstant},
};

}  // namespace

// The pointers stay valid only as long as the record's part does; once a part is freed or replaced
// the slots have to be taken again.
KindSlots feiPointKindSlots(FpointAtts& a, int kind) {
    KindSlots s = commonSlots(a, kind);
    switch (kind) {
        case akRiver:
            if (RiverAtts* p = a.river) {
                s.mainConstant = &p->stageConstant, s.main = &p->stage, s.mainSeries = &p->stageSeries;
                s.mainList = aslRiverStage, s.mainTitle = "River Stage";
                s.concConstant = &p->concConstant, s.conc = &p->conc, s.concSeries = &p->concSeries;
                s.concList = aslRiverConc, s.concTitle = "River Concentration";
                s.v114 = &p->conductance, s.v116 = &p->elevation;
            }
            break;
        case akStream:
            if (StreamAtts* p = a.stream) {
                s.mainConstant = &p->stageConstant, s.main = &p->stage, s.mainSeries = &p->stageSeries;
                s.mainList = aslStreamStage, s.mainTitle = "Stream Stage";
                s.concConstant = &p->concConstant, s.conc = &p->conc, s.concSeries = &p->concSeries;
                s.concList = aslStreamConc, s.concTitle = "Stream Concentration";
                // A stream reuses the two generic slots for its top and bottom, where a river uses
                // them for conductance and elevation.
                s.v114 = &p->top, s.v116 = &p->bottom;
            }
            break;
        case akBarrier:
            if (BarrierAtts* p = a.barrier) s.v114 = &p->characteristic;
            break;
        case akWell:
            if (WellAtts* p = a.well) {
                s.mainConstant = &p->fluxConstant, s.main = &p->flux, s.mainSeries = &p->fluxSeries;
                s.mainList = aslWellFlux, s.mainTitle = "Well Flux";
                s.concConstant = &p->concConstant, s.conc = &p->conc, s.concSeries = &p->concSeries;
                s.concList = aslWellConc, s.concTitle = "Well Concentration";
            }
            break;
        default: break;
    }
    return s;
}

KindSlots feiPolyKindSlots(FpolyAtts& a, int kind) { return commonSlots(a, kind); }

KindSlots feiArcKindSlots(ArcAtts& a, int kind) {
    KindSlots s = commonSlots(a, kind);
    // Head and stage values are cleared first, so a specified head arc is left with its
    // concentration values only, and a general head arc with those and its conductance.
    keepArcValues(s);
    switch (kind) {
        // An arc's drain keeps its conductance, while the elevation is dropped here.
        case akDrain: s.v116 = nullptr; break;
        case akRiver:
            if (RiverAtts* p = a.river) {
                s.concConstant = &p->concConstant, s.conc = &p->conc, s.concSeries = &p->concSeries;
                s.concList = aslRiverConc, s.concTitle = "River Concentration";
                s.v114 = &p->conductance;
            }
            break;
        case akStream:
            if (StreamAtts* p = a.stream) {
                s.mainConstant = &p->flowConstant, s.main = &p->flow, s.mainSeries = &p->flowSeries;
                s.mainList = aslStreamFlow, s.mainTitle = "Flow Rate";
                s.concConstant = &p->concConstant, s.conc = &p->conc, s.concSeries = &p->concSeries;
                s.concList = aslStreamConc, s.concTitle = "Stream Concentration";
                s.v114 = &p->conductance;
                s.width = &p->width, s.sinuosity = &p->sinuosity, s.roughness = &p->roughness;
                s.diversion = &p->diversion;
            }
            break;
        case akBarrier:
            if (BarrierAtts* p = a.barrier) s.v114 = &p->characteristic;
            break;
        default: break;
    }
    return s;
}

// Built from which part pointers are set, not from a stored kind: a point holding a drain and a
// refinement gives apDrain | apRefine, and one without parts gives 0.
AttPartMask feiFpointAttsMask(const FpointAtts& a) {
    return (a.specHead ? apSpecHead : 0) | (a.specConc ? apSpecConc : 0) | (a.genHead ? apGenHead : 0) |
           (a.drain ? apDrain : 0) | (a.river ? apRiver : 0) | (a.stream ? apStream : 0) |
           (a.barrier ? apBarrier : 0) | (a.well ? apWell : 0) | (a.refine ? apRefine : 0) |
           (a.observation ? apObservation : 0);
}

AttPartMask feiArcAttsMask(const ArcAtts& a) {
    return (a.specHead ? apSpecHead : 0) | (a.specConc ? apSpecConc : 0) | (a.genHead ? apGenHead : 0) |
           (a.drain ? apDrain : 0) | (a.river ? apRiver : 0) | (a.stream ? apStream : 0) |
           (a.barrier ? apBarrier : 0) | (a.observation ? apObservation : 0);
}

// Polygon-only parts use the pp bits beside the shared ap bits in one mask.
AttPartMask feiFpolyAttsMask(const FpolyAtts& a) {
    return (a.specHead ? apSpecHead : 0) | (a.specConc ? apSpecConc : 0) | (a.genHead ? apGenHead : 0) |
           (a.drain ? apDrain : 0) | (a.matProps ? ppMatProps : 0) | (a.recharge ? ppRecharge : 0) |
           (a.et ? ppEt : 0);
}

// Marks are only ever set here, never cleared, so one KindMarks can gather the result of many
// calls and must start out zeroed. With values 5, 5 and 7 compared in neighbouring pairs, the
// first call leaves the mark at 0 and the second sets it to 1. A value that either side lacks
// counts as no difference.
void feiCompareKindSlots(const KindSlots& a, const KindSlots& b, KindMarks& m) {
    for (const RealSlot& r : kRealSlots)
        if (a.*r.slot && b.*r.slot && *(a.*r.slot) != *(b.*r.slot)) m.differs[r.mark] = 1;
    for (const FlagSlot& f : kFlagSlots)
        if (a.*f.slot && b.*f.slot && *(a.*f.slot) != *(b.*f.slot)) m.differs[f.mark] = 1;
    if (a.diversion && b.diversion && *a.diversion != *b.diversion) m.differs[ksDiversion] = 1;
    // Series are compared by pointer, so two separate series with equal points still count as
    // different.
    if (a.mainSeries && b.mainSeries && *a.mainSeries != *b.mainSeries) m.mainSeries = 2;
    if (a.concSeries && b.concSeries && *a.concSeries != *b.concSeries) m.concSeries = 2;
}

// The flags have to be copied before the series, because the series step looks at the target's
// constant flag as it stands afterwards. Say the flag's mark is set, one object is constant and
// another is not, and the series mark is 1: the constant one ends with no series, the other takes
// the series shown.
void feiApplyKindSlots(const KindSlots& from, const KindSlots& to, const KindMarks& m) {
    for (const RealSlot& r : kRealSlots)
        if (from.*r.slot && to.*r.slot && !m.differs[r.mark]) *(to.*r.slot) = *(from.*r.slot);
    for (const FlagSlot& f : kFlagSlots)
        if (from.*f.slot && to.*f.slot && !m.differs[f.mark]) *(to.*f.slot) = *(from.*f.slot);
    if (from.diversion && to.diversion && !m.differs[ksDiversion]) *to.diversion = *from.diversion;
    // The target's own flag decides, not the dialog's, since a mixed flag was not copied. Only the
    // pointer is assigned, so several objects can end up sharing one series.
    auto series = [](std::int32_t* constant, TimeSeries** own, TimeSeries* const* shown, SeriesMark mark) {
        if (!constant || !own || !shown) return;
        if (*constant)
            *own = nullptr;
        else if (mark != 2)
            *own = *shown;
    };
    series(to.mainConstant, to.mainSeries, from.mainSeries, m.mainSeries);
    series(to.concConstant, to.concSeries, from.concSeries, m.concSeries);
}

// Binds the controls straight to the record's values. A control id of 0 or a null slot is skipped,
// which lets one routine serve panels with different sets of controls. Flags are first normalised
// in place to 0 or 1, as they double as the group's selection index.
void feiBindKindSlots(int n, const PanelControls& c, const KindSlots& s, const KindMarks& m) {
    for (const RealSlot& r : kRealSlots) {
        const int id = c.*r.control;
        if (!id || !(s.*r.slot)) continue;
        tkBindReal(n, id, s.*r.slot, 3);
        tkSetMixedState(n, id, m.differs[r.mark]);
    }
    for (const FlagSlot& f : kFlagSlots) {
        const int id = c.*f.control;
        if (!id || !(s.*f.slot)) continue;
        // The groups' index 1 is Constant.
        *(s.*f.slot) = *(s.*f.slot) ? 1 : 0;
        tkBindSelection(n, id, s.*f.slot);
        tkSetMixedState(n, id, m.differs[f.mark]);
    }
    if (c.diversion && s.diversion) {
        tkBindCheck(n, c.diversion, reinterpret_cast<std::int8_t*>(s.diversion));
        tkSetMixedState(n, c.diversion, m.differs[ksDiversion]);
    }
}

// A mark whose control or slot is absent keeps its former value rather than being cleared.
void feiReadKindMarks(int n, const PanelControls& c, const KindSlots& s, KindMarks& m) {
    for (const RealSlot& r : kRealSlots)
        if (c.*r.control && s.*r.slot) m.differs[r.mark] = mixedState(n, c.*r.control) ? 1 : 0;
    for (const FlagSlot& f : kFlagSlots)
        if (c.*f.control && s.*f.slot) m.differs[f.mark] = mixedState(n, c.*f.control) ? 1 : 0;
    if (c.diversion && s.diversion) m.differs[ksDiversion] = mixedState(n, c.diversion) ? 1 : 0;
}

void feiLeaveKindPanel(int n, const PanelControls& c, const KindSlots& s, KindMarks& marks) {
    feiReadKindMarks(n, c, s, marks);
    feiStoreKindSlots(n, c, s);
}

void feiShowControl(int n, int id, bool on) {
    if (on)
        tkShowControl(n, id);
    else
        tkHideControl(n, id);
}

bool feiIsMixed(int n, int id) { return mixedState(n, id); }

// A mixed control holds no single value to read, so its slot keeps what it had; the matching mark
// then keeps that leftover from being applied.
void feiStoreKindSlots(int n, const PanelControls& c, const KindSlots& s) {
    for (const RealSlot& r : kRealSlots)
        if (c.*r.control && s.*r.slot && !mixedState(n, c.*r.control)) tkGetReal(n, c.*r.control, s.*r.slot);
    for (const FlagSlot& f : kFlagSlots)
        if (c.*f.control && s.*f.slot && !mixedState(n, c.*f.control)) tkGetSelection(n, c.*f.control, s.*f.slot);
    if (c.diversion && s.diversion && !mixedState(n, c.diversion)) {
        // The check is read into a local first, so the record's byte only receives 0 or 1.
        std::int8_t on = 0;
        tkGetCheck(n, c.diversion, &on);
        *s.diversion = on ? 1 : 0;
    }
}

// Drawing changes the toolkit's current canvas, so the caller's is remembered here and selected
// again at the end, whichever of the three pictures was drawn.
void feiDrawSeriesCanvas(int n, int canvas, const TimeSeries* series, SeriesMark mark) {
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    if (mark == 2) {
        apDrawMultiSample(n, canvas);
    } else if (series) {
        drSelectCanvas(n, canvas);
        drClearCanvas();
        auto* s = const_cast<TimeSeries*>(series);
        xyComputeTimeSeriesPlotRange(s, 0);
        xyDrawTimeSeries(s, 0);
        drFlush();
    } else {
        DisplayStyle text;
        dpSetDisplayStyle(&text, dsText, 9, 1, 0, 0);
        apDrawTextSample(n, canvas, &text, "Undefined");
    }
    drSelectCanvas(window, control);
}

// False does not mean that nothing changed: the first two branches alter the mark and still return
// false, so a caller that redraws only on true would show a stale canvas.
bool feiClickSeriesCanvas(SeriesMark& mark, TimeSeries** series, int list, const char* title) {
    const bool shift = tkCurrentEvent.shift != 0;
    if (mark == 2) {
        if (!shift) mark = 1;
        return false;
    }
    if (mark == 1 && shift) {
        mark = 2;
        return false;
    }
    TimeSeriesList* l = feGetAttSeriesList(list);
    if (!l || !series) {
        tkBeep();
        return false;
    }
    tkSetWindowTitle(kSeriesEditor, title, 7);
    // The editor works on a copy of the pointer, so leaving it with any result but 1 keeps the
    // caller's series as it was.
    TimeSeries* current = *series;
    if (xyXYSeriesEditorDialog(l, &current, kMaxSeriesPoints, 0, 0, "Time", title, 0) != 1) return false;
    if (current && current->deleteMark) current = nullptr;
    // The variable may name a series the user deleted even when another
    // was chosen.
    if (*series && (*series)->deleteMark) *series = nullptr;
    *series = current;
    // The deleteMark tests above read the series themselves, so they have to come before the
    // marked ones are removed from the list.
    xyDeleteMarkedTimeSeries(l);
    // Every feature object's reference to a deleted series goes now, not at
    // the dialog's end: a Cancel must not leave them dangling.
    feRepairMissingAttSeries();
    return true;
}

void feiOpenKindAndLayers(int n, BYTE kindDiffers, BYTE beginDiffers, BYTE endDiffers, std::int32_t* begin,
                          std::int32_t* end) {
    tkBindLong(n, 121, begin);
    tkBindLong(n, 122, end);
    tkSetMixedState(n, 10, kindDiffers);
    tkSetMixedState(n, 121, beginDiffers);
    tkSetMixedState(n, 122, endDiffers);
}

// A mixed layer field leaves the caller's number untouched. With a single object the marks are not
// read back and keep their earlier values.
void feiReadKindAndLayers(int n, bool several, BYTE* kindDiffers, BYTE* beginDiffers, BYTE* endDiffers,
                          std::int32_t* begin, std::int32_t* end) {
    if (!mixedState(n, 121)) tkGetLong(n, 121, begin);
    if (!mixedState(n, 122)) tkGetLong(n, 122, end);
    if (!several) return;
    *kindDiffers = mixedState(n, 10) ? 1 : 0;
    *beginDiffers = mixedState(n, 121) ? 1 : 0;
    *endDiffers = mixedState(n, 122) ? 1 : 0;
}

void feiEndAttsDialog(int n) {
    feRepairMissingAttSeries();
    drSelectCanvas(0, -1);
    tkCloseWindow(n);
}

// OK runs accept, leave, the layer reading, apply and close, in that order; Cancel runs close
// alone. Every step must be set, since calling an empty std::function throws. The steps share the
// state by reference, so it has to outlive the loop.
bool feiRunAttsDialog(int n, int firstKind, int lastKind, AttsDialogState& state, std::size_t objects,
                      const AttsDialogSteps& steps) {
    constexpr int kKindGroup = 10;
    bool ok = false;
    do {
        // A refused accept runs the same dialog again with its contents kept. After Cancel the
        // loop ends without asking accept, because ok is tested first.
        ok = tkRunDialog(n, [&](int code) {
            if (code == EV_DIALOG_REDRAW) {
                steps.redraw();
            } else if (code >= firstKind && code <= lastKind) {
                // Both state fields are refreshed before kindChosen, which relies on them to pick
                // the panel.
                state.kindDiffers = feiIsMixed(n, kKindGroup) ? 1 : 0;
                tkGetSelection(n, kKindGroup, &state.kind);
                steps.kindChosen();
            } else {
                steps.event(code);
            }
        });
    } while (ok && !steps.accept());
    if (!ok) {
        steps.close();
        return false;
    }
    // The panel is left before apply so that its marks and typed values are final when they are
    // handed out.
    steps.leave();
    const bool several = objects > 1;
    feiReadKindAndLayers(n, several, &state.kindDiffers, &state.beginDiffers, &state.endDiffers, &state.beginLayer,
                         &state.endLayer);
    steps.apply(several);
    steps.close();
    tkRequestRedraw(0);
    return true;
}
