// The Build TIN commands that make solids: Extrude TIN -> Solid with its
// dialog, and Fill Between TINs -> Solid.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "foundation/geom2d.h"
#include "data/geology/boreholes/boundary_loops.h"
#include "work/geology/solids/builders.h"
#include "ui/geology/solids/builder_commands.h"
#include "data/geology/solids/solid.h"
#include "ui/geology/solids/solid_commands.h"
#include "render/view/view.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/selection_lists.h"
#include "data/tin/tin.h"
#include "toolkit/controls/controls.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kTinToSolidDialog = 43;

// The TINs come in the order of the selection list, and callers rely on it: tins[0] supplies the
// starting material. The pointers are borrowed from the selection.
std::vector<Tin*> selectedTins() {
    std::vector<Tin*> tins;
    for (const SelectionCell* c = seSelectedTins.first; c; c = c->next) tins.push_back(static_cast<Tin*>(c->item));
    return tins;
}

// One range over the vertices of all the TINs together. The first vertex sets both ends whatever
// they held, so negative elevations come out right: -30 and -12 give low -30 and high -12. Without
// a vertex the result is false and low and high keep the caller's values.
bool zRange(const std::vector<Tin*>& tins, double* low, double* high) {
    bool any = false;
    for (const Tin* tin : tins)
        for (const TinVertex* v = tin->vertices.first; v; v = v->next) {
            if (!any || v->z < *low) *low = v->z;
            if (!any || v->z > *high) *high = v->z;
            any = true;
        }
    return any;
}

// The mean elevation of a TIN's vertices: where its icon sits.
double meanElevation(const Tin* tin) {
    double sum = 0.0;
    int n = 0;
    for (const TinVertex* v = tin->vertices.first; v; v = v->next, ++n) sum += v->z;
    // A TIN without vertices gives 0 instead of a division by zero.
    return n ? sum / n : 0.0;
}

}  // namespace

// The caller's base is overwritten with a default and then bound to its field, so its earlier
// value does not matter. below is written only when OK passes the checks. The base is checked
// against the common range of the selected TINs, not against each one.
void spTinToSolidDialog(double* base, std::uint8_t* cancelled, int* below) {
    const std::vector<Tin*> tins = selectedTins();
    double low = 0.0, high = 0.0;
    // The default base lies as far under the lowest vertex as the highest lies above it: TINs from
    // 100 to 120 start with a base of 80.
    zRange(tins, &low, &high);
    *base = low - (high - low);
    // 25 characters of the name, .sld and the terminator need 30 bytes at most. With several TINs
    // the field starts as a bare ending, which spTinToSolid puts after each TIN's own name.
    if (tins.size() == 1)
        std::snprintf(solidNameBuffer, sizeof solidNameBuffer, "%.25s.sld", tins[0]->name);
    else
        std::snprintf(solidNameBuffer, sizeof solidNameBuffer, "%s", ".sld");
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", low);
    tkSetLabel(kTinToSolidDialog, 6, text);
    std::snprintf(text, sizeof text, "%.2f", high);
    tkSetLabel(kTinToSolidDialog, 8, text);
    tkBindString(kTinToSolidDialog, 11, solidNameBuffer, sizeof solidNameBuffer);
    tkBindReal(kTinToSolidDialog, 12, base, 2);
    tkSetLabel(kTinToSolidDialog, 10, mlCurrentMaterial ? mlCurrentMaterial->name : "");
    *cancelled = 0;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int d = kTinToSolidDialog;
        const int code = tkWaitEvent(0, &d, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_ENTER) {
            const double b = *base;
            // A base strictly inside the range is refused and the dialog stays open. The ends
            // themselves pass: with 100 to 120, a base of 100 gives below 1 and a base of 120
            // gives below 0.
            if (low < b && b < high) {
                gnMessage(mkWarning, "Base must be above or below the tin");
                continue;
            }
            // TINs that are level at one elevation pass the test above with any base, so a base
            // that coincides with them is caught here.
            if (std::fabs(high - low) < gmZTolerance && std::fabs(high - b) < gmZTolerance) {
                gnMessage(mkWarning, "Error: the solid must have some depth");
                continue;
            }
            *below = low >= b ? 1 : 0;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            tkRestoreBoundValues(kTinToSolidDialog);
            *cancelled = 1;
            break;
        }
        // The editor may change mlCurrentMaterial, so the label is written again afterwards.
        if (code == 3) {
            mlMaterialsEditorDialog();
            tkSetLabel(kTinToSolidDialog, 10, mlCurrentMaterial ? mlCurrentMaterial->name : "");
        }
    }
    tkCloseWindow(kTinToSolidDialog);
}

void spTinToSolid(std::uint8_t* cancelled) {
    *cancelled = 0;
    const std::vector<Tin*> tins = selectedTins();
    if (tins.empty()) {
        gnMessage(mkWarning, "You must first select one or more tins.");
        *cancelled = 1;
        return;
    }
    // Set before the dialog opens, because its label shows the current material. The solids take
    // whatever is current once it closes.
    if (tins[0]->material) mlCurrentMaterial = tins[0]->material;
    double base = 0.0;
    int below = 1;
    spTinToSolidDialog(&base, cancelled, &below);
    if (*cancelled) return;
    gnBusyCursor(1);
    for (Tin* tin : tins) {
        if (!tin->triangles.first) continue;
        Solid* solid = spiExtrudeTinWithHoles(tin, base, below);
        // A failure ends the run but leaves the solids already made from earlier TINs. The break
        // still reaches the call that resets the busy cursor.
        if (!solid) {
            *cancelled = 1;
            break;
        }
        solid->material = mlCurrentMaterial;
        if (tins.size() == 1) {
            soSetSolidName(solid, solidNameBuffer);
        } else {
            // Here the dialog's text is a suffix: TIN hill with .sld gives hill.sld.
            char name[80];
            std::snprintf(name, sizeof name, "%s%s", tin->name, solidNameBuffer);
            soSetSolidName(solid, name);
        }
    }
    gnBusyCursor(0);
}

void spFillBetweenTins(std::uint8_t* cancelled) {
    *cancelled = 0;
    std::vector<Tin*> tins = selectedTins();
    if (tins.size() < 2) {
        gnMessage(mkWarning, "You must first select two or more tins.");
        return;
    }
    // The TINs are all checked before the dialog and before any building, so one with a hole stops
    // the command with nothing made.
    for (Tin* tin : tins) {
        int last = -1;
        std::vector<int> sizes;
        std::vector<std::vector<TinVertex*>> loops;
        if (!gmBuildTinBoundaryLoops(tin->triangles.count, tin->triangles.first, &last, &sizes, &loops)) continue;
        std::string text = std::string(tin->name) +
                           " has a hole in it and cannot be extruded.  Retriangulate or use the Create Triangles "
                           "tool to create the missing triangles.";
        gnMessage(mkWarning, text.c_str());
        *cancelled = 1;
        return;
    }
    if (tins[0]->material) mlCurrentMaterial = tins[0]->material;
    char name[30] = "new solid";
    soEditSolidAttributes(cancelled, name, sizeof name);
    if (*cancelled) return;
    seEraseSelectionMarkers();
    gnBusyCursor(1);
    // Highest mean elevation first; a stable sort keeps equal ones in order.
    std::vector<std::pair<double, Tin*>> keyed;
    // TINs with means 50, 80 and 80 end up as 80, 80, 50. The order is then copied back into tins,
    // because spiFillBetween takes a plain array of pointers.
    for (Tin* tin : tins) keyed.push_back({meanElevation(tin), tin});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) tins[i] = keyed[i].second;
    double low = 0.0, high = 0.0;
    zRange(tins, &low, &high);
    // spiFillBetween has no argument for the name, so it is left in the shared buffer before the
    // call.
    std::snprintf(solidNameBuffer, sizeof solidNameBuffer, "%s", name);
    bool failed = false;
    // The elevation passed lies 10 units under the lowest vertex of all the TINs.
    spiFillBetween(tins.data(), static_cast<int>(tins.size()), low - 10.0, &failed);
    if (failed) *cancelled = 1;
    seClearAllSelections(1);
    gnBusyCursor(0);
}
