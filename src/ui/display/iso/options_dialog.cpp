// The "Iso-surface Options" dialog (75): the twelve iso values, the caps of
// the bands between them and the options; OK builds the surfaces and, when
// asked, turns them into a cross section.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "platform/types.h"
#include "data/datasets/material.h"
#include "data/datasets/values.h"
#include "work/display/iso/iso.h"
#include "work/display/iso/iso_build.h"
#include "ui/display/iso/iso_ui.h"
#include "data/display/isosurface_data.h"
#include "data/geology/sections/xsection.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

constexpr int kIsoOptionsDialog = 75;
// Control numbers of the dialog. kFirstValue and kFirstCap begin runs, one number for each record:
// the twelve values take 101 to 112 and the thirteen caps 200 to 212, right up to kEdgeRemoval.
enum : int {
    kDefault = 8,
    kNumber = 9,
    kDefineSection = 30,
    kFirstValue = 101,
    kFirstCap = 200,
    kEdgeRemoval = 213,
    kAngle = 214,
    kAngleLabel = 215,
    kVisibleOnly = 216,
    kOpacity = 217,
    kOpacityText = 1001,
};

using ValueTexts = char[kIsoSurfaceCount][20];

// Check boxes are bound to signed bytes while the records hold BYTE flags. The cast lets the
// toolkit work on the flag itself, without a copy.
std::int8_t* isiFlag(BYTE* b) { return reinterpret_cast<std::int8_t*>(b); }

const DataSetList& isiScalarSets(int meshFlag) { return meshFlag ? me3DMesh.nodes.scalarDataSets : gd3DGrid.scalarDataSets; }

// "%.5f", or "%.5E" for a magnitude below 0.001.
std::string isiRangeText(const char* label, double v) {
    char text[96];
    std::snprintf(text, sizeof text, std::fabs(v) < 0.001 ? "%s: %.5E" : "%s: %.5f", label, v);
    return text;
}

bool isiAnyCellActive() {
    // Widened before multiplying, so that the cell count of a large grid doesn't overflow an int.
    // Without a cell array the loop doesn't start and the answer is false.
    const long long cells = static_cast<long long>(gd3DGrid.countX) * gd3DGrid.countY * gd3DGrid.countZ;
    for (long long c = 0; gd3DGrid.cells && c < cells; ++c)
        if (gd3DGrid.cells[c] && gd3DGrid.cells[c]->active) return true;
    return false;
}

bool isiSetDefaultIsoSurfaceValues(double smallest, double largest) {
    const int n = isoSurfaceOptions.numberDefaults < 1 ? 1 : isoSurfaceOptions.numberDefaults > 12 ? 12 : isoSurfaceOptions.numberDefaults;
    for (int k = 1; k <= kIsoSurfaceCount; ++k) {
        IsoSurfaceValue* s = isoSurfaceData.surfaces[k - 1];
        // Spaces the values evenly and leaves out both ends of the range. For 0 to 100 and four
        // defaults they are 20, 40, 60 and 80; the other eight records become unset.
        if (s) s->value = k <= n ? smallest + (largest - smallest) * k / (n + 1) : kIsoUnset;
    }
    return true;
}

void isiShowIsoSurfaceValues(ValueTexts& texts) {
    IsoSurfaceValue** s = isoSurfaceData.surfaces;
    // Sorts the record pointers rather than the values, so each triangle list and rebuild flag
    // stays with its own value. The bands between neighbouring values depend on this order. The
    // dialog keeps the original pointers for Cancel.
    for (int i = 0; i < kIsoSurfaceCount - 1; ++i)
        for (int j = i + 1; j < kIsoSurfaceCount; ++j)
            if (s[j]->value < s[i]->value) std::swap(s[i], s[j]);
    for (int i = 0; i < kIsoSurfaceCount; ++i) {
        const double v = s[i]->value;
        if (!isIsoValueSet(v))
            texts[i][0] = '\0';
        else
            std::snprintf(texts[i], sizeof texts[i], std::fabs(v) >= 0.001 || std::fabs(v) <= 1e-30 ? "%.5f" : "%.5E", v);
        tkSetText(kIsoOptionsDialog, kFirstValue + i, texts[i]);
    }
    // The fields have just been rewritten, so if one of them has the focus it is given again.
    const int focus = tkGetFocusControl(kIsoOptionsDialog);
    if (focus >= kFirstValue && focus < kFirstValue + kIsoSurfaceCount) tkSetFocusEdit(kIsoOptionsDialog, focus);
}

bool isiReadIsoSurfaceValues(ValueTexts& texts) {
    bool changed = false;
    for (int i = 0; i < kIsoSurfaceCount; ++i) {
        char text[20] = {};
        tkGetString(kIsoOptionsDialog, kFirstValue + i, text, sizeof text);
        std::memcpy(texts[i], text, sizeof text);
        double typed = kIsoUnset;
        // An empty field, or one that doesn't begin with a number, makes the value unset. That is
        // how the user removes a surface.
        if (std::sscanf(text, "%lf", &typed) != 1) typed = kIsoUnset;
        IsoSurfaceValue* s = isoSurfaceData.surfaces[i];
        // Compares to five decimals because the field shows no more. A stored 1/3 is shown as
        // 0.33333 and read back as that; both give 33333 after scaling, so merely displaying a
        // value doesn't count as a change. Going from set to unset or back always does.
        const bool typedSet = isIsoValueSet(typed), storedSet = isIsoValueSet(s->value);
        if (!typedSet && !storedSet) continue;
        // Only the first five decimals count.
        const bool differ = typedSet != storedSet ||
                            std::trunc(typed * 100000.0 + 0.5) != std::trunc(s->value * 100000.0 + 0.5);
        if (differ) {
            s->value = typed;
            changed = true;
        }
    }
    return changed;
}

bool isiAnyIsoSurfaceTrilist() {
    for (const IsoSurfaceValue* s : isoSurfaceData.surfaces)
        if (s && s->list) return true;
    for (const IsoCapRange* c : isoSurfaceData.caps)
        if (c && c->list) return true;
    return false;
}

const DataSetTimeStep* isiSetUpIsoSurfaceDialog(int meshFlag, ValueTexts& texts) {
    // Clearing also sets up the records on first use. The second test catches the case where that
    // didn't succeed. A null result can also mean there is no active time step, so the caller
    // checks initialised itself.
    if (!isoSurfaceData.initialised) isClearIsoSurfaces();
    if (!isoSurfaceData.initialised) return nullptr;
    isiShowDataSetTexts(kIsoOptionsDialog, meshFlag);
    for (int k = 0; k < kIsoCapCount; ++k) tkBindCheck(kIsoOptionsDialog, kFirstCap + k, isiFlag(&isoSurfaceData.caps[k]->shown));
    isiShowIsoSurfaceValues(texts);
    tkSetControlsEnabled(kIsoOptionsDialog, kAngle, kAngleLabel, isoSurfaceOptions.interiorEdgeRemoval != 0);
    const DataSetList& sets = isiScalarSets(meshFlag);
    return sets.count > 0 && sets.active ? sets.active->activeTimeStep : nullptr;
}

void isiShowOpacity(double value, double* shown) {
    // Writes the label only when the number has changed, since this runs after every dialog event.
    if (*shown == value) return;
    char text[32];
    std::snprintf(text, sizeof text, "%-6.2f", value);
    tkSetLabel(kIsoOptionsDialog, kOpacityText, text);
    *shown = value;
}

}  // namespace

void isiShowDataSetTexts(int n, int meshFlag) {
    const DataSetList& sets = isiScalarSets(meshFlag);
    const DataSet* d = sets.count > 0 ? sets.active : nullptr;
    const DataSetTimeStep* step = d ? d->activeTimeStep : nullptr;
    // A data set without an active time step has no range to show and is treated like none at all.
    if (!d || !step) {
        tkSetLabel(n, 24, "Function: ?");
        tkSetLabel(n, 25, "Time step: ?");
        tkSetLabel(n, 27, "Minimum: ?");
        tkSetLabel(n, 28, "Maximum: ?");
        return;
    }
    tkSetLabel(n, 24, ("Function: " + d->name).c_str());
    char text[96];
    std::snprintf(text, sizeof text, "Time step: %.5f", step->time);
    tkSetLabel(n, 25, text);
    tkSetLabel(n, 27, isiRangeText("Minimum", step->min).c_str());
    tkSetLabel(n, 28, isiRangeText("Maximum", step->max).c_str());
}

void isiConvertIsoSurfaceToXSection() {
    IsoSurfaceData& d = isoSurfaceData;
    XSection* section = xsNewXSection();
    if (!section) return;
    section->fromIsoSurfaces = 1;
    XSectionLayer* layer = xsNewXLayer(nullptr);
    if (!layer) return;
    section->layers = layer;
    std::uint8_t created = 0;
    layer->material = mlGetMaterialById(1, &created);
    section->kind = d.owner == ioMesh ? 1 : 2;
    TriList* head = nullptr;
    TriList** tail = &head;
    // Moves a list from its record to the end of the chain. The record is left with null, so the
    // list has a single owner. As list is a reference to the record's pointer, tail has to be
    // advanced before it is cleared.
    auto take = [&](TriList*& list) {
        if (!list) return;
        soComputeTriListBounds(list);
        list->next = nullptr;
        *tail = list;
        tail = &list->next;
        list = nullptr;
    };
    for (IsoSurfaceValue* s : d.surfaces) {
        take(s->list);
        s->rebuild = 0;
        s->value = kIsoUnset;
    }
    for (IsoCapRange* c : d.caps) {
        take(c->list);
        c->rebuild = 0;
        c->shown = 0;
        c->lower = c->upper = kIsoUnset;
    }
    TriList* list = prCombineTriangleLists(head);
    if (!list) return;
    // The combined list needs bounds of its own, as the section's centre is taken from them: a box
    // from -2 to 6 along an axis gives 2.
    soComputeTriListBounds(list);
    isGetTrilistNeighbors(list);
    layer->trilist = list;
    for (int a = 0; a < 3; ++a) section->centre[a] = (list->bmin[a] + list->bmax[a]) / 2.0;
    if (!isiGiveColorCache(list, "isiConvertIsoSurfaceToXSection")) return;
    // The function is mapped last, when the section already has its triangles and colour cache.
    // The owner decides whether the values come from the grid or the mesh.
    if (d.owner == ioGrid)
        fnMapFunctionToGridXSections();
    else
        fnMapFunctionToMeshXSections();
}

bool isIsoSurfaceOptionsDialog(int meshFlag) {
    constexpr int n = kIsoOptionsDialog;
    IsoSurfaceOptions& o = isoSurfaceOptions;
    // A grid without active cells has nothing to build from, so it is turned away before the
    // dialog is touched.
    if (!meshFlag && !isiAnyCellActive()) return false;
    ValueTexts texts{};
    const DataSetTimeStep* step = isiSetUpIsoSurfaceDialog(meshFlag, texts);
    if (!isoSurfaceData.initialised) {
        tkCloseWindow(n);
        return false;
    }
    tkSetRealLimits(n, kOpacity, 0.0, 1.0);
    // Bound controls work on the options themselves, so these may change while the dialog is open.
    // Cancel therefore relies on tkRestoreBoundValues for them, and the values typed as text are
    // restored by hand.
    tkBindReal(n, kOpacity, &o.opacity, 3);
    tkSetScrollNotify(n, kOpacity, 1);
    tkBindLong(n, kNumber, &o.numberDefaults);
    tkSetLongLimits(n, kNumber, 1, 12);
    tkBindCheck(n, kVisibleOnly, isiFlag(&o.visibleRegionOnly));
    tkBindCheck(n, kDefineSection, isiFlag(&o.defineAsCrossSection));
    tkBindCheck(n, kEdgeRemoval, isiFlag(&o.interiorEdgeRemoval));
    tkSetRealLimits(n, kAngle, 0.0, 90.0);
    tkBindReal(n, kAngle, &o.featureAngle, 5);
    tkSetControlsEnabled(n, kAngle, kAngleLabel, o.interiorEdgeRemoval != 0);

    // What Cancel puts back: the records in their order, with their values.
    IsoSurfaceValue* records[kIsoSurfaceCount];
    double values[kIsoSurfaceCount];
    BYTE shown[kIsoCapCount];
    for (int i = 0; i < kIsoSurfaceCount; ++i) {
        // Pointer and value are both kept: sorting swaps the pointers, and typing changes the
        // values inside the records.
        records[i] = isoSurfaceData.surfaces[i];
        values[i] = records[i]->value;
    }
    for (int k = 0; k < kIsoCapCount; ++k) shown[k] = isoSurfaceData.caps[k]->shown;

    bool changed = false;
    // Not a number is unequal to everything, itself included, so the first call of isiShowOpacity
    // is sure to write the label.
    double shownOpacity = std::nan("");
    auto afterEvent = [&] {
        isiShowOpacity(o.opacity, &shownOpacity);
        // When a typed value differs, all fields are shown again in sorted order, so a record may
        // move to another field while the user is working.
        if (isiReadIsoSurfaceValues(texts)) {
            isiShowIsoSurfaceValues(texts);
            changed = true;
        }
    };
    afterEvent();
    const bool ok = tkRunDialog(n, [&](int code) {
        if (code == kDefault) {
            if (!step) {
                gnMessage(mkWarning, "Can't generate defaults without an active function");
            } else {
                std::int32_t number = o.numberDefaults;
                // The count is taken from the field as it stands at this moment. If it can't be
                // read or isn't within 1 to 12, the previous number is used.
                if (tkGetLong(n, kNumber, &number) == 0 && number >= 1 && number <= 12) o.numberDefaults = number;
                isiSetDefaultIsoSurfaceValues(step->min, step->max);
                isiShowIsoSurfaceValues(texts);
                changed = true;
            }
        } else if (code == kVisibleOnly) {
            changed = true;
        } else if (code == kEdgeRemoval) {
            // Edge removal affects how the lists are drawn and not their triangles, so it doesn't
            // set changed and causes no rebuild.
            std::int8_t on = 0;
            tkGetCheck(n, kEdgeRemoval, &on);
            tkSetControlsEnabled(n, kAngle, kAngleLabel, on != 0);
        }
        afterEvent();
    });
    if (ok) {
        // Picks up a value typed just before OK was pressed. The cap boxes write straight to the
        // records, so changes to them are found by comparing with the saved flags.
        afterEvent();
        for (int k = 0; k < kIsoCapCount; ++k) changed = changed || isoSurfaceData.caps[k]->shown != shown[k];
        const bool convert = o.defineAsCrossSection != 0;
        gnBusyCursor(1);
        if (changed) {
            // The cap ranges are derived from the sorted values and have to be ready before the
            // build. The cached volumes belong to the old surfaces and are dropped as well.
            isInvalidateIsoSurfaceVolumes();
            for (IsoSurfaceValue* s : isoSurfaceData.surfaces) s->rebuild = 1;
            isSetIsoCapRangesFromValues();
            if (meshFlag)
                isCreateIsoSurfaces();
            else
                isCreateGridIsoSurfaces();
        }
        // Conversion doesn't depend on changed: surfaces that were already there can be turned
        // into a section without a rebuild.
        if (convert && isiAnyIsoSurfaceTrilist()) isiConvertIsoSurfaceToXSection();
        gnBusyCursor(0);
    } else {
        tkRestoreBoundValues(n);
        // Puts each record back in its old place with its old value. No list was built or freed
        // while the dialog was open, so the surfaces still match, and the caller is told that
        // nothing changed.
        for (int i = 0; i < kIsoSurfaceCount; ++i) {
            isoSurfaceData.surfaces[i] = records[i];
            records[i]->value = values[i];
        }
        changed = false;
    }
    tkCloseWindow(n);
    return changed;
}

void isIsoSurfaceOptions() { isIsoSurfaceOptionsDialog(currentModule == MODULE_3DMESH ? 1 : 0); }
