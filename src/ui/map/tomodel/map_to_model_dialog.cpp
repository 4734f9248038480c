// The "Map -> Model" dialog: which coverages a conversion takes, and the
// clearing of the package data that the conversion will rebuild.
#include <cstdint>

#include "data/map/coverage/coverage.h"
#include "work/map/tomodel/map_to_model.h"
#include "work/map/tomodel/tomodel_convert.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modpath/modpath_data.h"
#include "data/models/model_flags.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/source_sink_data.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"
#include "ui/map/tomodel/map_to_model_dialog.h"

using namespace tomodel;

namespace {

constexpr int kMapToModelDialog = 245;
constexpr int kChoiceGroup = 4;

// Which packages the selected coverages feed.
struct PackageUse {
    bool river = false, recharge = false, well = false, drain = false, et = false, stream = false,
         barrier = false, specHead = false, generalHead = false, specConc = false, sourceSink = false;
};

// The flags are combined with |=, so one point is enough to set a flag and later points cannot
// clear it. A stream part counts on a node but not on a plain point.
void scanPointParts(const FpointAtts& a, bool node, PackageUse* u) {
    u->specHead |= a.specHead != nullptr;
    u->specConc |= a.specConc != nullptr;
    u->generalHead |= a.genHead != nullptr;
    u->drain |= a.drain != nullptr;
    u->river |= a.river != nullptr;
    u->stream |= node && a.stream != nullptr;
    u->barrier |= a.barrier != nullptr;
    u->well |= a.well != nullptr;
}

PackageUse scan(const std::vector<Coverage*>& chosen) {
    PackageUse u;
    for (const Coverage* c : chosen) {
        // Coverages of other types feed none of these packages; taking them in could clear data
        // that the conversion does not rebuild.
        if (c->type != ctMfLocal && c->type != ctMfAreal && c->type != ctMfLayer) continue;
        for (const FeaturePoly* p = c->polys.head; p; p = p->next) {
            if (!p->outer) continue;  // the universal polygon
            const FpolyAtts& a = p->atts;
            // Recharge and evapotranspiration are looked for on polygons alone; rivers, streams
            // and barriers are looked for on arcs and points, and wells on points.
            u.specHead |= a.specHead != nullptr;
            u.specConc |= a.specConc != nullptr;
            u.generalHead |= a.genHead != nullptr;
            u.drain |= a.drain != nullptr;
            u.recharge |= a.recharge != nullptr;
            u.et |= a.et != nullptr;
        }
        for (const FeatureArc* a = c->arcs.head; a; a = a->next) {
            const ArcAtts& t = a->atts;
            u.specHead |= t.specHead != nullptr;
            u.specConc |= t.specConc != nullptr;
            u.generalHead |= t.genHead != nullptr;
            u.drain |= t.drain != nullptr;
            u.river |= t.river != nullptr;
            u.stream |= t.stream != nullptr;
            u.barrier |= t.barrier != nullptr;
        }
        // Nodes come before the arc vertices in the list: the first entry
        // without attributes ends the nodes.
        for (const FeaturePoint* p = c->nodes.head; p && p->nodeData; p = p->next)
            scanPointParts(p->nodeData->atts, true, &u);
        for (const FeaturePoint* p = c->points.head; p && p->nodeData; p = p->next)
            scanPointParts(p->nodeData->atts, false, &u);
    }
    // Transport sources come from these parts; clearing them first makes a
    // second conversion give the same records instead of doubling them.
    u.sourceSink = u.specHead || u.generalHead || u.river || u.stream || u.well;
    return u;
}

// The member pointer picks the field that holds the package's index into iunit. Writing 0 there
// switches the package off in the MODFLOW basic data. Without basic data, or with an index outside
// 0 to 24, nothing is written.
void clearSlot(std::int32_t MfIunitSlots::*slot) {
    const int n = mfIunitSlots.*slot;
    if (mfBasic && n >= 0 && n < 25) mfBasic->iunit[n] = 0;
}

// Releases just the packages that the chosen coverages feed. If they hold rivers and wells, those
// two are freed and their unit entries zeroed, while drains from an earlier conversion stay.
// Evapotranspiration and recharge have no slot here, so their data are freed without touching
// iunit.
void clearFlowPackages(const PackageUse& u) {
    struct Package {
        bool used;
        void (*release)();
        std::int32_t MfIunitSlots::*slot;
    };
    const Package packages[] = {
        {u.river, mfFreeRiver, &MfIunitSlots::riv1},         {u.stream, mfFreeStream, &MfIunitSlots::str1},
        {u.well, mfFreeWell, &MfIunitSlots::wel1},           {u.drain, mfFreeDrain, &MfIunitSlots::drn1},
        {u.generalHead, mfFreeGeneralHead, &MfIunitSlots::ghb1}, {u.specHead, mfFreeSpecHead, &MfIunitSlots::chd1},
        {u.barrier, mfFreeBarrier, &MfIunitSlots::hfb1},     {u.et, mfFreeET, nullptr},
        {u.recharge, mfFreeRecharge, nullptr},
    };
    for (const Package& p : packages) {
        if (!p.used) continue;
        p.release();
        if (p.slot) clearSlot(p.slot);
    }
}

}  // namespace

// Nothing is cleared before OK, so Cancel leaves the model data as they were, with *choice at 1.
bool feMapToModelDialog(int* choice, int code) {
    *choice = 1;
    std::int32_t selection = 1;
    tkFindWindow(kMapToModelDialog, 1, 1);
    tkBindSelection(kMapToModelDialog, kChoiceGroup, &selection);
    const bool ok = tkRunDialog(kMapToModelDialog, [](int) {});
    // The selection is fetched while the window is still open, and only after OK.
    if (ok) tkGetSelection(kMapToModelDialog, kChoiceGroup, &selection);
    tkCloseWindow(kMapToModelDialog);
    if (!ok) return false;
    *choice = selection == 0 ? 0 : 1;
    // The scan covers the same choice of coverages that the commands below pass on to the
    // conversion, so the clearing and the rebuilding concern the same set.
    const PackageUse use = scan(selectedCoverages(*choice));
    if (code == kToModflow) {
        clearFlowPackages(use);
    } else if (code == kToModpath) {
        // MODPATH data are replaced by a newly initialised model whatever the scan found; the
        // flags matter only for the other two codes.
        mpDeleteModel();
        mpInitializeModel();
    } else if (code == kToMt3d && use.sourceSink) {
        // Only the point records: the package and its areal arrays stay.
        mtFreeAllPointSourceSinkCells();
    }
    return true;
}

// The refusal test comes before the dialog, because an OK there already clears package data and a
// conversion refused later would leave them lost. The literals 2 and 4 are the dialog's codes for
// MODFLOW and MODPATH.
bool feMapToMODFLOW(bool modflow) {
    if (refuse(modflow ? kToModflow : kToModpath)) return false;
    int choice = 1;
    if (!feMapToModelDialog(&choice, modflow ? 2 : 4)) return false;
    return feMapToMODFLOWCoverages(modflow, choice);
}

// Keeps the same order as feMapToMODFLOW: refuse, ask and clear, then convert. Converting before
// the clearing would lose the new point records.
bool feMapToMT3D() {
    if (refuse(kToMt3d)) return false;
    int choice = 1;
    if (!feMapToModelDialog(&choice, kToMt3d)) return false;
    return feMapToMT3DCoverages(choice);
}
