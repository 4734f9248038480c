/*
 * Runs two modal dialogs that copy values out of the flow model, let the controls edit the copies
 * and write them back on OK. For IFACE, the first stress period's records lying in the selected
 * cells are gathered into an IfaceWork, the controls are bound to it, and storeIface writes it
 * back while the window is still open. Edits of the wells' face fractions pass through
 * mpiBalanceFaceFractions, which finds a change by comparing the fractions with the previous ones,
 * so code that sets fractions without wanting a rebalance has to set both arrays. The ITOP dialog
 * follows the same pattern with two integers.
 */
#include "ui/models/modpath/dialogs/iface_itop_dialogs.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "data/grid/grid.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "ui/models/modpath/dialogs/selected_cells.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kIface = 217;
constexpr int kItop = 219;

// The wells' group and its buttons "-1", "0", "1-6"; per face f (0..5) its
// check box, scroll bar and edit at 13 + 3f, 14 + 3f, 15 + 3f, its label at
// 31 + f.
enum : int {
    // The triples fill 13 to 30 and the labels 31 to 36, so the range kFirstFaceControl to
    // kLastFaceControl greys both at once, and kFirstFaceLabel doubles as the end of the triples.
    kWellGroup = 8,
    kWellMinus1 = 9,
    kWellInternal = 10,
    kWellFaces = 11,
    kWellLabel = 12,
    kFirstFaceControl = 13,
    kLastFaceControl = 36,
    kFirstFaceLabel = 31,
};
constexpr int faceCheck(int f) { return 13 + 3 * f; }
constexpr int faceScroll(int f) { return 14 + 3 * f; }
constexpr int faceEdit(int f) { return 15 + 3 * f; }
// Position of the "1-6" button in its group, counted from 0. A well's iface holds this position
// and not the caption: 0 for "-1", 1 for "0" and 2 for "1-6".
constexpr int kFacesChoice = 2;

// The eight-choice kinds: label and group ids.
struct KindControls {
    int label;
    int group;
};
enum Kind : int { kRivers, kStreams, kDrains, kGeneralHeads, kKindCount };
// Indexed by Kind, so the entries have to stay in the order of the enumerators.
constexpr KindControls kKinds[kKindCount] = {{38, 39}, {72, 73}, {49, 51}, {60, 62}};

// ITOP: group and label of each package.
constexpr int kRechargeLabel = 3, kRechargeGroup = 4, kEtLabel = 8, kEtGroup = 9;

// The dialog's working values.
struct IfaceWork {
    std::int32_t wellChoice = 1;
    std::int8_t flags[6] = {1, 0, 0, 0, 0, 0};
    double fractions[6] = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    // The fractions as they stood after the last balance; a face whose fraction differs from its
    // entry here is the one that was edited.
    double previous[6] = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    bool hasWell = false;
    // Set when selected wells have different choices. The group then opens in mixed state, and the
    // wells keep their own values unless a choice is made.
    bool wellsDiffer = false;
    std::int32_t choice[kKindCount] = {};
    bool has[kKindCount] = {};
    bool differ[kKindCount] = {};
};

// Every selected record of a kind in the first stress period.
template <typename Visit>
void forEachSelected(const StressPeriod* first, const std::unordered_set<const GridCell*>& cells, Kind kind,
                     Visit visit) {
    // The visitor gets each record's iface by reference, so one walk serves both the gathering in
    // mpIfaceDialog and the writing in storeIface.
    if (!first) return;
    const auto in = [&](const GridCell* c) { return cells.count(c) != 0; };
    switch (kind) {
        case kRivers:
            for (RiverCell* r = first->rivers; r; r = r->next)
                if (in(r->cell)) visit(r->iface);
            break;
        case kDrains:
            for (DrainCell* d = first->drains; d; d = d->next)
                if (in(d->cell)) visit(d->iface);
            break;
        case kGeneralHeads:
            for (GeneralHeadCell* g = first->generalHeads; g; g = g->next)
                if (in(g->cell)) visit(g->iface);
            break;
        case kStreams:
            // The cell belongs to the reach, not to the segment, so a segment that is partly
            // inside the selection has just those reaches visited.
            for (StreamSegment* s = first->streamSegments; s; s = s->next)
                for (StreamReach& r : s->reaches)
                    if (in(r.cell)) visit(r.iface);
            break;
        default: break;
    }
}

// The first selected well supplies the choice, flags and fractions that are shown; later ones are
// compared by choice alone.
void gatherWells(const StressPeriod* first, const std::unordered_set<const GridCell*>& cells, IfaceWork* work) {
    if (!first) return;
    for (const WellCell* w = first->wells; w; w = w->next) {
        if (!cells.count(w->cell)) continue;
        if (!work->hasWell) {
            work->hasWell = true;
            work->wellChoice = w->iface;
            for (int f = 0; f < 6; ++f) {
                work->flags[f] = w->faceUsed[f] ? 1 : 0;
                // Both arrays start equal, so the first balance does not mistake the loaded values
                // for an edit.
                work->fractions[f] = work->previous[f] = w->faceFraction[f];
            }
        } else if (w->iface != work->wellChoice) {
            work->wellsDiffer = true;
        }
    }
}

// Face controls by the well choice: with the faces choice the labels and
// check boxes, and each checked face's edit and scroll bar.
void enableFaces(const IfaceWork& work) {
    if (work.wellChoice != kFacesChoice) {
        tkDisableControls(kIface, kFirstFaceControl, kLastFaceControl);
        return;
    }
    for (int f = 0; f < 6; ++f) {
        tkEnableControl(kIface, kFirstFaceLabel + f);
        tkEnableControl(kIface, faceCheck(f));
        tkSetControlEnabled(kIface, faceScroll(f), work.flags[f] != 0);
        tkSetControlEnabled(kIface, faceEdit(f), work.flags[f] != 0);
    }
}

// A choice other than the faces shows face 1 alone taking the flow, which
// is also where "1-6" starts from.
void showSingleFace(IfaceWork* work) {
    for (int f = 0; f < 6; ++f) {
        work->flags[f] = f == 0 ? 1 : 0;
        work->fractions[f] = work->previous[f] = f == 0 ? 1.0 : 0.0;
        tkSetCheck(kIface, faceCheck(f), work->flags[f]);
        tkSetReal(kIface, faceEdit(f), work->fractions[f], 3);
        tkSetReal(kIface, faceScroll(f), work->fractions[f], 3);
    }
}

void bindWells(IfaceWork* work) {
    tkBindSelection(kIface, kWellGroup, &work->wellChoice);
    for (int f = 0; f < 6; ++f) {
        tkBindCheck(kIface, faceCheck(f), &work->flags[f]);
        // Edit and scroll bar share one variable and the same limits, so either of them changes
        // the fraction that the balance looks at.
        for (int id : {faceEdit(f), faceScroll(f)}) {
            tkSetRealLimits(kIface, id, 0.0, 1.0);
            tkBindReal(kIface, id, &work->fractions[f], 3);
        }
        tkLinkScrollEdit(kIface, faceEdit(f), faceScroll(f));
    }
}

// A face's check box was toggled: the last checked face stays checked,
// an unchecked one gives up its fraction.
void faceToggled(IfaceWork* work, int face) {
    // The flag already holds the new state. Zeroing the fraction while previous keeps the old one
    // gives the balance something to hand on: with faces 1 and 2 at 0.6 and 0.4, unchecking face 1
    // is a change of -0.6 and face 2 ends at 1.0. A newly checked face brings no change, so
    // nothing moves until its fraction is edited.
    if (!work->flags[face]) {
        bool other = false;
        for (int f = 0; f < 6; ++f) other = other || work->flags[f] != 0;
        if (other) {
            work->fractions[face] = 0.0;
        } else {
            work->flags[face] = 1;
            tkSetCheck(kIface, faceCheck(face), 1);
        }
    }
    tkSetControlEnabled(kIface, faceScroll(face), work->flags[face] != 0);
    tkSetControlEnabled(kIface, faceEdit(face), work->flags[face] != 0);
    mpiBalanceFaceFractions(work->flags, work->fractions, work->previous);
}

void handleIfaceEvent(IfaceWork* work, int event) {
    if (event == kWellMinus1 || event == kWellInternal) {
        tkDisableControls(kIface, kFirstFaceControl, kLastFaceControl);
        return;
    }
    if (event == kWellFaces) {
        enableFaces(*work);
        mpiBalanceFaceFractions(work->flags, work->fractions, work->previous);
        return;
    }
    // Ids 13 to 30 map to a face by their triple: event 20 gives (20 - 13) / 3 = 2, the third
    // face's scroll bar, and the focus goes to its edit, 21. The other groups need no handling, as
    // their choices are bound.
    if (event < kFirstFaceControl || event >= kFirstFaceLabel) return;
    const int face = (event - kFirstFaceControl) / 3;
    if (event == faceCheck(face)) {
        faceToggled(work, face);
        return;
    }
    tkSetFocusEdit(kIface, faceEdit(face));
    mpiBalanceFaceFractions(work->flags, work->fractions, work->previous);
}

void storeIface(const IfaceWork& work, const std::unordered_set<const GridCell*>& cells) {
    const StressPeriod* first = mfStressPeriods;
    if (!first) return;
    int mixed = 0;
    // A group still in mixed state means that no common choice was made, so its records keep their
    // differing values.
    tkIsMixedState(kIface, kWellGroup, &mixed);
    if (work.hasWell && !mixed)
        for (WellCell* w = first->wells; w; w = w->next) {
            if (!cells.count(w->cell)) continue;
            w->iface = work.wellChoice;
            // For the other two choices the well keeps its earlier flags and fractions; the single
            // face shown by showSingleFace is not written.
            if (work.wellChoice != kFacesChoice) continue;
            for (int f = 0; f < 6; ++f) {
                w->faceUsed[f] = work.flags[f] ? 1 : 0;
                w->faceFraction[f] = work.fractions[f];
            }
        }
    for (int k = 0; k < kKindCount; ++k) {
        if (!work.has[k]) continue;
        tkIsMixedState(kIface, kKinds[k].group, &mixed);
        if (mixed) continue;
        forEachSelected(first, cells, static_cast<Kind>(k), [&](std::int32_t& iface) { iface = work.choice[k]; });
    }
}

}  // namespace

int mpiBalanceFaceFractions(std::int8_t flags[6], double fractions[6], double previous[6]) {
    double* const x = fractions;
    int c = -1;
    for (int f = 0; f < 6; ++f)
        if (x[f] != previous[f]) c = f;
    if (c < 0) return 0;
    // Positive when the face took more, negative when it gave some up. With checked faces at 0.5,
    // 0.3 and 0.2 and the first raised to 0.9, d is 0.4: round one empties the 0.3 and leaves 0.1,
    // round two cuts the 0.2 to 0.1, and the function returns 2.
    double d = x[c] - previous[c];

    // Take the change from the other checked faces, largest first; a change
    // larger than they hold (fractions that did not sum to 1) ends once
    // they are all at 0, and the walk below makes up the rest.
    int rounds = 0;
    while (rounds < 6) {
        ++rounds;
        bool other = false;
        for (int f = 0; f < 6; ++f) other = other || (f != c && flags[f]);
        // With no other checked face to share with, the changed one has to hold everything and is
        // checked again if need be.
        if (!other) {
            x[c] = 1.0;
            flags[c] = 1;
        }
        if (x[c] == 1.0) {
            for (int f = 0; f < 6; ++f)
                if (f != c) x[f] = 0.0;
            break;
        }
        int b = -1;
        for (int f = 0; f < 6; ++f)
            if (f != c && flags[f] && (b < 0 || x[f] > x[b])) b = f;
        // A decrease passes this test at once, so the whole of it goes to the largest other face:
        // 0.5 lowered to 0.2 lifts a 0.3 to 0.6.
        if (x[b] - d >= 0.0) {
            x[b] -= d;
            break;
        }
        // The largest is already at 0, so there is nothing left to take and further rounds would
        // change nothing.
        if (!(x[b] > 0.0)) break;
        d -= x[b];
        x[b] = 0.0;
    }

    // Sums the checked faces, starting with the changed one, and cuts the face that reaches 1.
    // With the changed face at 0.8 and the others at 0.8 and 0.5, those become 0.2 and 0.
    double s = flags[c] ? x[c] : 0.0;
    bool full = false;
    for (int j = 0; j < 6; ++j) {
        if (j == c) continue;
        if (full) {
            x[j] = 0.0;
            continue;
        }
        if (!flags[j]) continue;
        if (s + x[j] < 1.0) {
            s += x[j];
        } else {
            x[j] = 1.0 - s;
            s = 1.0;
            full = true;
        }
    }
    // A shortfall goes to the first other checked face: a changed face at 0.3 and one other at 0.1
    // leave 0.6, which lifts the other to 0.7.
    if (s < 1.0)
        for (int j = 0; j < 6; ++j)
            if (j != c && flags[j]) {
                x[j] += 1.0 - s;
                break;
            }

    // Has to follow all corrections, or the next call would take one of them for an edit.
    for (int f = 0; f < 6; ++f) previous[f] = x[f];
    if (tkFindWindow(kIface, 1, 0))
        for (int f = 0; f < 6; ++f) {
            tkSetCheck(kIface, faceCheck(f), flags[f]);
            tkSetReal(kIface, faceEdit(f), x[f], 3);
            tkSetReal(kIface, faceScroll(f), x[f], 3);
        }
    return rounds;
}

void mpIfaceDialog() {
    SelectedModelCells selected;
    if (!mpiTakeSelectedCells(&selected, false)) return;
    std::unordered_set<const GridCell*> cells(selected.cells.begin(), selected.cells.end());

    IfaceWork work;
    const StressPeriod* first = mfStressPeriods;
    gatherWells(first, cells, &work);
    for (int k = 0; k < kKindCount; ++k)
        forEachSelected(first, cells, static_cast<Kind>(k), [&](std::int32_t& iface) {
            // The first record sets the choice shown; a later one that differs opens the group in
            // mixed state.
            if (!work.has[k]) {
                work.has[k] = true;
                work.choice[k] = iface;
            } else if (iface != work.choice[k]) {
                work.differ[k] = true;
            }
        });

    tkFindWindow(kIface, 1, 1);
    if (work.hasWell) {
        bindWells(&work);
        if (work.wellChoice != kFacesChoice) showSingleFace(&work);
        tkEnableControl(kIface, kWellGroup);
        tkEnableControl(kIface, kWellLabel);
        enableFaces(work);
        tkSetMixedState(kIface, kWellGroup, work.wellsDiffer ? 1 : 0);
    } else {
        tkDisableControl(kIface, kWellGroup);
        tkDisableControl(kIface, kWellLabel);
        tkDisableControls(kIface, kFirstFaceControl, kLastFaceControl);
    }
    for (int k = 0; k < kKindCount; ++k) {
        if (work.has[k]) {
            tkBindSelection(kIface, kKinds[k].group, &work.choice[k]);
            tkEnableControl(kIface, kKinds[k].group);
            tkEnableControl(kIface, kKinds[k].label);
            tkSetMixedState(kIface, kKinds[k].group, work.differ[k] ? 1 : 0);
        } else {
            tkDisableControl(kIface, kKinds[k].group);
            tkDisableControl(kIface, kKinds[k].label);
        }
    }

    const bool ok = tkRunDialog(kIface, [&](int event) { handleIfaceEvent(&work, event); });
    // storeIface asks the groups for their mixed state, so it runs before the window is closed.
    if (ok)
        storeIface(work, cells);
    else
        tkRestoreBoundValues(kIface);
    tkCloseWindow(kIface);
}

void mpItopDialog() {
    const bool recharge = mfRecharge != nullptr, et = mfET != nullptr;
    if (!recharge && !et) {
        gnMessage(mkWarning, "Recharge and Evapotranspiration packages are not defined.");
        return;
    }
    // The 0 for a missing package is a filler: its group is greyed and unbound, and OK does not
    // write it.
    std::int32_t rechargeTop = recharge ? mfRecharge->itop : 0;
    std::int32_t etTop = et ? mfET->itop : 0;
    tkFindWindow(kItop, 1, 1);
    if (recharge) tkBindSelection(kItop, kRechargeGroup, &rechargeTop);
    if (et) tkBindSelection(kItop, kEtGroup, &etTop);
    tkSetControlEnabled(kItop, kRechargeGroup, recharge);
    tkSetControlEnabled(kItop, kRechargeLabel, recharge);
    tkSetControlEnabled(kItop, kEtGroup, et);
    tkSetControlEnabled(kItop, kEtLabel, et);
    const bool ok = tkRunDialog(kItop, [](int) {});
    if (ok) {
        if (recharge) mfRecharge->itop = rechargeTop;
        if (et) mfET->itop = etTop;
    } else {
        tkRestoreBoundValues(kItop);
    }
    tkCloseWindow(kItop);
}
