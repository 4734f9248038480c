// The 2D mesh's node dialogs: how Create Nodes makes a node, and how many
// nodes Interp Nodes puts between two selected nodes.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/mesh_edit_ui.h"
#include "ui/mesh/edit/node_commands.h"
#include "data/mesh/mesh_options.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "toolkit/controls/dialog_loop.h"
#include "foundation/messages.h"

namespace {

constexpr int kNodeOptionsDialog = 61;
constexpr int kInterpolationDialog = 62;

// Dialog 62's controls.
constexpr int kDistanceText = 4;
// The three edits and the three buttons from kFirstCountButton must stay consecutive and in the
// same order, because one index from 0 to 2 is added to either base.
constexpr int kIntervalsEdit = 6;
constexpr int kInterpolatedEdit = 7;
constexpr int kTotalEdit = 8;
constexpr int kCountGroup = 9;
constexpr int kFirstCountButton = 10;

// Views the option's byte through the signed type that the check binding takes, so the dialog
// works on the option itself and not on a copy.
std::int8_t* meiFlag(BYTE* b) { return reinterpret_cast<std::int8_t*>(b); }

// The chosen count's edit enabled, the other two greyed.
void meiEnableCountEdit(int index) {
    // An index of -1 matches none of the three and greys them all.
    for (int i = 0; i < 3; ++i) tkSetControlEnabled(kInterpolationDialog, kIntervalsEdit + i, i == index);
}

}  // namespace

void meNodeOptionsDialog() {
    Mesh2DEditOptions& o = mesh2DOptions;
    tkBindReal(kNodeOptionsDialog, 4, &o.defaultZ, 2);
    tkBindCheck(kNodeOptionsDialog, 6, meiFlag(&o.interpolateZOnInterior));
    // Corrected before the binding, so the dialog opens with one of its two choices set.
    if (o.promptForZ < 0 || o.promptForZ > 1) o.promptForZ = 1;
    tkBindSelection(kNodeOptionsDialog, 9, &o.promptForZ);
    tkBindCheck(kNodeOptionsDialog, 5, meiFlag(&o.insertNodesIntoTriangulation));
    tkBindCheck(kNodeOptionsDialog, 7, meiFlag(&o.retriangulateWhenDeleting));
    tkBindCheck(kNodeOptionsDialog, 8, meiFlag(&o.checkForCoincidentNodes));
    // The controls are bound straight to the global options, so OK needs no copying back, while
    // Cancel must restore the values explicitly.
    if (!tkRunDialog(kNodeOptionsDialog, [](int) {})) tkRestoreBoundValues(kNodeOptionsDialog);
    tkCloseWindow(kNodeOptionsDialog);
}

// N intervals have N + 1 nodes, two of them the given ends. Option 1 with 9 intervals therefore
// gives 8 interpolated and 10 total nodes; option 3 with 10 total gives 9 and 8. Any other option
// leaves all three counts as they are.
void meDeriveStringCounts(int option, Mesh2DEditOptions* o) {
    switch (option) {
        case 1:
            o->numberOfInterpolatedNodes = o->numberOfStringIntervals - 1;
            o->totalNumberOfStringNodes = o->numberOfStringIntervals + 1;
            break;
        case 2:
            o->numberOfStringIntervals = o->numberOfInterpolatedNodes + 1;
            o->totalNumberOfStringNodes = o->numberOfInterpolatedNodes + 2;
            break;
        case 3:
            o->numberOfStringIntervals = o->totalNumberOfStringNodes - 1;
            o->numberOfInterpolatedNodes = o->totalNumberOfStringNodes - 2;
            break;
        default: break;
    }
}

bool meNodeInterpolationOptionsDialog() {
    Mesh2DEditOptions& o = mesh2DOptions;
    // Taken once at the opening and used again after OK. It also guards the two cell accesses
    // below, which need a first and a second entry.
    const bool twoSelected = seCountSelection(&seSelected2DNodes) == 2;
    tkFindWindow(kInterpolationDialog, 1, 1);
    if (twoSelected) {
        const auto* a = static_cast<const MeshNode*>(seSelected2DNodes.first->item);
        const auto* b = static_cast<const MeshNode*>(seSelected2DNodes.first->next->item);
        // The distance is measured in plan, without z: offsets of 3 and 4 show as 5.00 whatever
        // the elevations.
        const float distance = static_cast<float>(std::hypot(b->x - a->x, b->y - a->y));
        char text[64];
        std::snprintf(text, sizeof text, "%1.2f   ", static_cast<double>(distance));
        tkSetText(kInterpolationDialog, kDistanceText, text);
    }
    tkBindLong(kInterpolationDialog, kIntervalsEdit, &o.numberOfStringIntervals);
    tkBindLong(kInterpolationDialog, kInterpolatedEdit, &o.numberOfInterpolatedNodes);
    tkBindLong(kInterpolationDialog, kTotalEdit, &o.totalNumberOfStringNodes);
    // The stored option counts from 1, the button group from 0. An option outside 1 to 3 beeps and
    // opens the dialog with no count edit enabled.
    std::int32_t index = o.nodeStringOption - 1;
    if (index < 0 || index > 2) {
        tkBeep();
        index = -1;
    }
    tkBindSelection(kInterpolationDialog, kCountGroup, &index);
    meiEnableCountEdit(index);
    // Button code 11 gives chosen 1, which enables edit 7 and moves the focus there.
    const bool ok = tkRunDialog(kInterpolationDialog, [&](int code) {
        if (code >= kFirstCountButton && code < kFirstCountButton + 3) {
            const int chosen = code - kFirstCountButton;
            meiEnableCountEdit(chosen);
            tkSetFocusEdit(kInterpolationDialog, kIntervalsEdit + chosen);
        }
    });
    if (!ok) tkRestoreBoundValues(kInterpolationDialog);
    tkCloseWindow(kInterpolationDialog);
    // The result is true for Cancel, the reverse of ok.
    if (!ok) return true;
    meiDelete2DContourLabels();
    // If no button was ever chosen, index is still -1 and the stored option stays as it was; the
    // derivation below then changes nothing.
    if (index >= 0 && index <= 2) o.nodeStringOption = index + 1;
    // A count typed below its limit reads as its default.
    if (o.numberOfStringIntervals < 1) o.numberOfStringIntervals = 9;
    if (o.numberOfInterpolatedNodes < 0) o.numberOfInterpolatedNodes = 8;
    if (o.totalNumberOfStringNodes < 2) o.totalNumberOfStringNodes = 10;
    // Only the chosen count decides; the other two are overwritten, even if their defaults were
    // just filled in. With option 3 and 5 total nodes, the result is 4 intervals and 3
    // interpolated nodes.
    meDeriveStringCounts(o.nodeStringOption, &o);
    // Runs last, so that the interpolation sees the new counts.
    if (twoSelected) meInterpolateNodes();
    return false;
}
