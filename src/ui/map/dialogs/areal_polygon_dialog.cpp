// The recharge, evapotranspiration and HTOP of the selected polygons of an
// areal coverage (window 241). Values that differ among the polygons show
// mixed and stay each polygon's own unless the user edits them; a series
// canvas takes over the differing series after one click.
#include <cstdint>
#include <vector>

#include "ui/map/attributes/attribute_panels.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "ui/map/dialogs/coverage_attribute_dialogs.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kArealPolygonDialog = 241;
constexpr int kRechargeBox = 10, kEtBox = 30, kHtopBox = 68, kHtop = 69;
constexpr int kQuantities = 6;

// One value-or-series quantity: its fields in a polygon record and its
// controls (the radio group; Transient, Constant, the edit and the canvas
// follow it at +1, +2, +3 and +5).
struct Quantity {
    // These point into a polygon's record, so writing through them changes it, and they go stale
    // once the part is freed. All three are null together when the record lacks the part.
    std::int32_t* constant;
    double* value;
    TimeSeries** series;
};

// One row for each quantity, in the numbering of quantity(): 0 and 1 are recharge, 2 to 5
// evapotranspiration. With group 12, Transient is 13, Constant 14, the edit 15 and the canvas 17.
struct QuantityControls {
    int group;
    int list;
    const char* title;
    bool recharge;
};
constexpr QuantityControls kControls[kQuantities] = {
    {12, aslRechargeRate, "Recharge Rate", true},  {22, aslRechargeConc, "Recharge Concentration", true},
    {32, aslEtRate, "Max ET Rate", false},         {42, aslEtElevation, "ET Elevation", false},
    {52, aslEtExtinction, "ET Extinction Depth", false}, {62, aslEtConc, "ET Concentration", false},
};

// Turns a quantity number into the matching fields of one record, so the loops below can treat all
// six alike. A polygon may have either part, both or neither, hence the null results.
Quantity quantity(FpolyAtts& a, int q) {
    if (q < 2) {
        RechargeAtts* r = a.recharge;
        if (!r) return {nullptr, nullptr, nullptr};
        return q == 0 ? Quantity{&r->rateConstant, &r->rate, &r->rateSeries}
                      : Quantity{&r->concConstant, &r->conc, &r->concSeries};
    }
    EtAtts* e = a.et;
    if (!e) return {nullptr, nullptr, nullptr};
    switch (q) {
        case 2: return {&e->rateConstant, &e->rate, &e->rateSeries};
        case 3: return {&e->elevConstant, &e->elevation, &e->elevSeries};
        case 4: return {&e->extinctConstant, &e->extinctionDepth, &e->extinctSeries};
        default: return {&e->concConstant, &e->conc, &e->concSeries};
    }
}

// Working state of one run of the dialog. Both parts of scratch exist while the dialog runs, so
// the code there dereferences its quantities without a null test; a polygon's own quantities need
// one.
struct ArealDialog {
    FpolyAtts scratch;
    double htop = 0.0;
    std::int8_t htopFlag = 0;
    std::int8_t rechargeOn = 0, etOn = 0;
    // The first array is about the Transient/Constant choice, the second about the number in the
    // edit.
    BYTE flagDiffers[kQuantities] = {}, valueDiffers[kQuantities] = {};
    // A mark of 2 means that the polygons' series differ. If it is still 2 at OK, each of several
    // polygons keeps its own series.
    SeriesMark series[kQuantities] = {};
    BYTE rechargeDiffers = 0, etDiffers = 0, htopFlagDiffers = 0, htopDiffers = 0;
    std::vector<FeaturePoly*> polys;
};

// Folds the selected polygons into scratch in one pass. Each is compared with the latest earlier
// polygon that has the same part, which is enough: with values 5, 5, 7 the third step finds the
// difference, and a flag once set is not cleared.
void gather(ArealDialog& d, Coverage* c) {
    bool seenRecharge = false, seenEt = false, seenHtop = false;
    bool anyRecharge = false, anyEt = false;
    double previousHtop = 0.0;
    BYTE previousFlag = 0;
    for (FeaturePoly* p = c->polys.head; p; p = p->next) {
        if (!p->selected || p->id <= 0) continue;
        FpolyAtts& a = p->atts;
        const bool first = d.polys.empty();
        for (int q = 0; q < kQuantities; ++q) {
            const bool part = q < 2 ? a.recharge != nullptr : a.et != nullptr;
            bool& seen = q < 2 ? seenRecharge : seenEt;
            // The first polygon with the part has nothing to be compared with, as scratch still
            // holds the values it was created with.
            if (!part || !seen) continue;
            const Quantity w = quantity(d.scratch, q), o = quantity(a, q);
            if (*w.constant != *o.constant) d.flagDiffers[q] = 1;
            if (*w.value != *o.value) d.valueDiffers[q] = 1;
            // Series are compared by pointer, so two separate series with equal contents count as
            // different.
            if (*w.series != *o.series) d.series[q] = 2;
        }
        if (a.hasTopElevation) {
            if (seenHtop && a.topElevation != previousHtop) d.htopDiffers = 1;
            seenHtop = true;
            previousHtop = a.topElevation;
        }
        if (a.recharge) seenRecharge = true;
        if (a.et) seenEt = true;
        // Has to follow the comparisons, which need the earlier values. The mask limits the copy
        // to parts this polygon has, so one without evapotranspiration leaves the values gathered
        // so far in place.
        feCopyFpolyAtts(&d.scratch, &a, feiFpolyAttsMask(a) & (ppRecharge | ppEt));
        if (!first) {
            // Comparing with the running "any" misses nothing: for on, off, off the flag is set at
            // the second polygon, and from then on it stays set.
            if ((a.recharge != nullptr) != anyRecharge) d.rechargeDiffers = 1;
            if ((a.et != nullptr) != anyEt) d.etDiffers = 1;
            if (a.hasTopElevation != previousFlag) d.htopFlagDiffers = 1;
        }
        anyRecharge = anyRecharge || a.recharge;
        anyEt = anyEt || a.et;
        previousFlag = a.hasTopElevation;
        if (a.hasTopElevation) d.htopFlag = 1;
        d.htop = a.topElevation;
        d.polys.push_back(p);
    }
    // The box is on when at least one polygon has the part; disagreement shows through the mixed
    // state instead.
    d.rechargeOn = anyRecharge ? 1 : 0;
    d.etOn = anyEt ? 1 : 0;
}

}  // namespace

// Refreshes the three boxes from their controls, but takes the Transient/Constant choices from
// scratch, so a click on a radio button must be stored there first. Edit and canvas exclude each
// other: with recharge on and a constant rate, 15 is enabled and 17 greyed.
void feiEnableArealControls(ArealDialog& d) {
    const int n = kArealPolygonDialog;
    tkGetCheck(n, kRechargeBox, &d.rechargeOn);
    tkGetCheck(n, kEtBox, &d.etOn);
    tkGetCheck(n, kHtopBox, &d.htopFlag);
    for (int q = 0; q < kQuantities; ++q) {
        const QuantityControls& c = kControls[q];
        const bool on = c.recharge ? d.rechargeOn : d.etOn;
        const Quantity w = quantity(d.scratch, q);
        tkSetControlEnabled(n, c.group - 1, on);
        tkSetControlsEnabled(n, c.group, c.group + 2, on);
        tkSetControlEnabled(n, c.group + 3, on && *w.constant);
        tkSetControlEnabled(n, c.group + 5, on && !*w.constant);
    }
    tkSetControlEnabled(n, kHtop, d.htopFlag != 0);
}

void feiDrawArealSeriesCanvases(ArealDialog& d) {
    for (int q = 0; q < kQuantities; ++q) {
        const Quantity w = quantity(d.scratch, q);
        // A constant quantity has no series to show, so its canvas is not drawn.
        if (*w.constant) continue;
        feiDrawSeriesCanvas(kArealPolygonDialog, kControls[q].group + 5, *w.series, d.series[q]);
    }
}

// Edits a scratch record and writes to the polygons only after OK, so Cancel has no polygon to
// restore. Returns false without a window when there is no coverage, no selected polygon or no
// scratch record.
bool feArealPolygonAttributesDialog() {
    Coverage* c = currentCoverage;
    if (!c) return false;
    ArealDialog d;
    // Both parts are created whatever the polygons have, so the user can switch on a part that
    // none of them has yet.
    if (!feCreateFpolyAtts(&d.scratch, ppRecharge | ppEt)) return false;
    gather(d, c);
    if (d.polys.empty()) {
        feFreeFpolyAtts(&d.scratch, kAllPolyParts);
        return false;
    }
    const int n = kArealPolygonDialog;
    tkFindWindow(n, 1, 1);
    tkBindCheck(n, kRechargeBox, &d.rechargeOn);
    tkBindCheck(n, kEtBox, &d.etOn);
    tkBindCheck(n, kHtopBox, &d.htopFlag);
    tkBindReal(n, kHtop, &d.htop, 3);
    for (int q = 0; q < kQuantities; ++q) {
        const Quantity w = quantity(d.scratch, q);
        const int g = kControls[q].group;
        *w.constant = *w.constant ? 1 : 0;
        tkBindSelection(n, g, w.constant);
        tkBindReal(n, g + 3, w.value, 4);
        tkSetMixedState(n, g, d.flagDiffers[q]);
        tkSetMixedState(n, g + 3, d.valueDiffers[q]);
    }
    tkSetMixedState(n, kRechargeBox, d.rechargeDiffers);
    tkSetMixedState(n, kEtBox, d.etDiffers);
    tkSetMixedState(n, kHtopBox, d.htopFlagDiffers);
    tkSetMixedState(n, kHtop, d.htopDiffers);
    feiEnableArealControls(d);
    feiDrawArealSeriesCanvases(d);
    const bool ok = tkRunDialog(n, [&](int code) {
        // Redraw events arrive through the same code as control numbers and are sorted out first.
        if (code == EV_DIALOG_REDRAW) {
            feiDrawArealSeriesCanvases(d);
            return;
        }
        if (code == kRechargeBox || code == kEtBox || code == kHtopBox) {
            feiEnableArealControls(d);
            feiDrawArealSeriesCanvases(d);
            return;
        }
        for (int q = 0; q < kQuantities; ++q) {
            const int g = kControls[q].group;
            const Quantity w = quantity(d.scratch, q);
            if (code == g + 1 || code == g + 2) {
                // Must come before the enabling, which decides from the choice in scratch.
                tkGetSelection(n, g, w.constant);
                feiEnableArealControls(d);
                feiDrawArealSeriesCanvases(d);
            } else if (code == g + 5) {
                // The click is given the address of scratch's series pointer, not a polygon's, so
                // a series chosen here reaches the polygons only through OK.
                feiClickSeriesCanvas(d.series[q], w.series, kControls[q].list, kControls[q].title);
                feiDrawArealSeriesCanvases(d);
            }
        }
    });
    if (ok) {
        for (int q = 0; q < kQuantities; ++q) {
            const int g = kControls[q].group;
            const Quantity w = quantity(d.scratch, q);
            // A field that is still mixed has no common value to read, so scratch keeps what
            // gathering left there.
            if (!feiIsMixed(kArealPolygonDialog, g + 3)) tkGetReal(n, g + 3, w.value);
            if (!feiIsMixed(kArealPolygonDialog, g)) tkGetSelection(n, g, w.constant);
        }
        if (!feiIsMixed(kArealPolygonDialog, kHtop)) tkGetReal(n, kHtop, &d.htop);
        const bool rechargeMixed = feiIsMixed(kArealPolygonDialog, kRechargeBox), etMixed = feiIsMixed(kArealPolygonDialog, kEtBox);
        tkGetCheck(n, kRechargeBox, &d.rechargeOn);
        tkGetCheck(n, kEtBox, &d.etOn);
        tkGetCheck(n, kHtopBox, &d.htopFlag);
        if (d.polys.size() == 1) {
            FpolyAtts& a = d.polys.front()->atts;
            if (!d.rechargeOn) feFreeFpolyAtts(&d.scratch, ppRecharge);
            if (!d.etOn) feFreeFpolyAtts(&d.scratch, ppEt);
            // Parts switched off have just been freed from scratch, so this mask says what the
            // polygon is to have. With recharge on and evapotranspiration off, only ppRecharge
            // remains.
            const AttPartMask keep = feiFpolyAttsMask(d.scratch);
            feFreeFpolyAtts(&a, kAllPolyParts);
            if (feCreateFpolyAtts(&a, keep)) feCopyFpolyAtts(&a, &d.scratch, keep);
            // The top elevation and its flag belong to no part handled here. They are written
            // after the free and create calls, which therefore cannot undo them.
            a.topElevation = d.htop;
            a.hasTopElevation = d.htopFlag ? 1 : 0;
        } else {
            BYTE valueMixed[kQuantities];
            for (int q = 0; q < kQuantities; ++q) valueMixed[q] = feiIsMixed(kArealPolygonDialog, kControls[q].group + 3) ? 1 : 0;
            const bool htopMixed = feiIsMixed(kArealPolygonDialog, kHtop), htopFlagMixed = feiIsMixed(kArealPolygonDialog, kHtopBox);
            for (FeaturePoly* p : d.polys) {
                FpolyAtts& a = p->atts;
                // Parts come before values: one created here is filled by the loop below, and one
                // freed here yields null pointers there and is skipped. A mixed box leaves each
                // polygon with the parts it had.
                for (int part = 0; part < 2; ++part) {
                    const bool boxMixed = part == 0 ? rechargeMixed : etMixed;
                    const bool on = (part == 0 ? d.rechargeOn : d.etOn) != 0;
                    const AttPartMask bit = part == 0 ? ppRecharge : ppEt;
                    if (boxMixed) continue;
                    if (!on)
                        feFreeFpolyAtts(&a, bit);
                    else if (!(feiFpolyAttsMask(a) & bit))
                        feCreateFpolyAtts(&a, bit);
                }
                for (int q = 0; q < kQuantities; ++q) {
                    const Quantity o = quantity(a, q), w = quantity(d.scratch, q);
                    if (!o.constant) continue;
                    // The value's edit decides for its Transient/Constant
                    // choice too.
                    if (!valueMixed[q]) *o.constant = *w.constant, *o.value = *w.value;
                    // Switching to constant drops the series. For a transient quantity, polygons
                    // with series A and B keep them while the mark is 2; otherwise all get the one
                    // in scratch.
                    if (*o.constant)
                        *o.series = nullptr;
                    else if (d.series[q] != 2)
                        *o.series = *w.series;
                }
                if (!htopMixed) a.topElevation = d.htop;
                if (!htopFlagMixed) a.hasTopElevation = d.htopFlag ? 1 : 0;
            }
        }
        tkRequestRedraw(0);
    }
    tkCloseWindow(n);
    // Reached after OK and Cancel alike; the early return above frees scratch for itself.
    feFreeFpolyAtts(&d.scratch, kAllPolyParts);
    feRepairMissingAttSeries();
    drSelectCanvas(0, -1);
    return ok;
}
