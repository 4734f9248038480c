/*
 * Edits the transport values of the selected grid cells in one dialog, by way of a working copy.
 * The selection is first reduced to cells that carry transport values; the working copy is then
 * filled from the first of them, bound to the controls, and compared with the rest so that
 * differing values are marked as mixed. Choosing another species or parameter while the dialog
 * runs binds the same edit to another element of the copy. Only OK writes the copy to the cells,
 * leaving out the values still marked as mixed. The working copy has to outlive the window,
 * because the controls hold addresses inside it.
 */
#include "ui/models/mt3d/dialogs/transport_cell_attributes.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

#include "ui/grid/display/grid_display.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "ui/models/modflow/dialogs/cell_attributes_dialog.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/species.h"
#include "ui/models/mt3d/dialogs/species_lists.h"
#include "ui/select/selection/grid_selection.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kTransportCellAttributesDialog = 180;
// The ids 3 to 9 of the value edits must stay contiguous: the loops over mixed marks run from
// kIcbund to kParameter and use the id itself as array index.
constexpr int kIcbund = 3, kHtop = 4, kThickness = 5, kPorosity = 6, kDispersivity = 7, kConcentration = 8,
              kParameter = 9, kHtopLabel = 11, kDispersivityLabel = 14, kConcentrationLabel = 15,
              kParameterLabel = 16, kSpeciesList = 17, kParameterList = 18;

// Everything one run of the dialog edits; the edits are bound into it.
struct CellWork {
    // Borrowed pointers into the grid, never freed here. The first cell supplies the values shown.
    std::vector<GridCell*> cells;
    std::int32_t icbund = 0;
    double htop = 0.0, thickness = 0.0, porosity = 0.0, dispersivity = 0.0;
    // Once an element is bound, this vector and the next must not be resized, since that could
    // move the storage the edit points to.
    std::vector<double> concentrations;
    std::vector<double> parameters;
    std::vector<int> positions;  // the list position of each parameter entry
    std::int32_t speciesIndex = 0, parameterIndex = 0;
    // True as soon as one selected cell has k equal to 1, even if the others lie deeper.
    bool inLayer1 = false;
};

// Dereferences without a check, so it may be called only for cells that passed the filter in
// selectedCells.
TransportCellData& valuesOf(GridCell* c) { return *c->modelData->transportValues; }

// The list positions of the parameters the dialog shows, in list order:
// the spatially variable ones, for a user-defined reaction or when every
// parameter varies in space (which marks them all); none otherwise. Entry i
// of the list box and of the working array is the parameter at positions[i],
// and the cells keep its value at that position.
std::vector<int> listedParameterPositions() {
    std::vector<int> positions;
    if (mtModelKind != 1 || !mtParameters) return positions;
    if (mtRT3DReactionType != 10 && mtRT3DReactionType != 11 && !mtAllParametersVariable) return positions;
    int at = 0;
    // The position advances for every parameter, listed or not. With variable, fixed, variable the
    // result is {0, 2}, so the second entry of the list box belongs to slot 2 of a cell's array.
    for (const ReactionParameter* p = mtParameters->head; p; p = p->next, ++at)
        if (p->spatiallyVariable) positions.push_back(at);
    return positions;
}

void bindConcentration(CellWork& w) {
    // A negative index turns into a huge unsigned number here, so the one comparison below rejects
    // both ends of the range and leaves the previous binding in place.
    const std::size_t s = static_cast<std::size_t>(w.speciesIndex);
    if (s >= w.concentrations.size()) return;
    tkBindReal(kTransportCellAttributesDialog, kConcentration, &w.concentrations[s], mfiCellAttributeDigits(w.concentrations[s]));
}

void bindParameter(CellWork& w) {
    const std::size_t i = static_cast<std::size_t>(w.parameterIndex);
    if (i >= w.parameters.size()) return;
    tkBindReal(kTransportCellAttributesDialog, kParameter, &w.parameters[i], mfiCellAttributeDigits(w.parameters[i]));
}

// The selected cells that carry transport values; false (after the warning)
// when there are none.
bool selectedCells(std::vector<GridCell*>* out) {
    GridCell** selected = nullptr;
    GridNode** nodes = nullptr;
    const int count = seGetSelectedGridCells(&selected, &nodes);
    for (int n = 0; n < count; ++n)
        if (selected[n] && selected[n]->modelData && selected[n]->modelData->transportValues)
            out->push_back(selected[n]);
    // Only the two arrays are released; the cells they point to stay in use through the output
    // list.
    std::free(selected);
    std::free(nodes);
    if (!out->empty()) return true;
    tkBeep();
    gnMessage(mkWarning, "No cell(s) selected!");
    return false;
}

void setUp(CellWork& w) {
    for (const GridCell* c : w.cells)
        if (c->k == 1) w.inLayer1 = true;
    // Needs at least one cell, which selectedCells has ensured before this runs.
    TransportCellData& first = valuesOf(w.cells.front());
    w.icbund = first.icbund;
    w.htop = first.htop;
    w.thickness = first.thickness;
    w.porosity = first.porosity;
    w.dispersivity = first.longitudinalDispersivity;
    tkFindWindow(kTransportCellAttributesDialog, 1, 1);
    tkBindReal(kTransportCellAttributesDialog, kThickness, &w.thickness, mfiCellAttributeDigits(w.thickness));
    tkBindReal(kTransportCellAttributesDialog, kPorosity, &w.porosity, mfiCellAttributeDigits(w.porosity));
    tkBindReal(kTransportCellAttributesDialog, kDispersivity, &w.dispersivity, mfiCellAttributeDigits(w.dispersivity));
    tkBindReal(kTransportCellAttributesDialog, kHtop, &w.htop, mfiCellAttributeDigits(w.htop));
    tkBindLong(kTransportCellAttributesDialog, kIcbund, &w.icbund);
    tkSetLongLimits(kTransportCellAttributesDialog, kIcbund, std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max());

    mtCountMobileSpecies();
    w.concentrations.assign(static_cast<std::size_t>(mtCellSpeciesCount()), 0.0);
    // A first cell without an array shows zeros. One that has an array must hold at least as many
    // values as the working copy, as the loop reads that many.
    if (first.startingConcentrations)
        for (std::size_t s = 0; s < w.concentrations.size(); ++s) w.concentrations[s] = first.startingConcentrations[s];
    mtUpdateSpeciesNames(kTransportCellAttributesDialog, kSpeciesList, true);
    tkBindSelection(kTransportCellAttributesDialog, kSpeciesList, &w.speciesIndex);
    bindConcentration(w);

    w.positions = listedParameterPositions();
    w.parameters.assign(w.positions.size(), 0.0);
    // Entry i is read from slot positions[i], not slot i, because the cell's array also has places
    // for parameters that are not listed.
    if (first.reactionParameterValues)
        for (std::size_t i = 0; i < w.parameters.size(); ++i)
            w.parameters[i] = first.reactionParameterValues[w.positions[i]];
    if (!w.parameters.empty()) {
        mtUpdateParameterNames(kTransportCellAttributesDialog, kParameterList);
        tkBindSelection(kTransportCellAttributesDialog, kParameterList, &w.parameterIndex);
        bindParameter(w);
    }

    tkSetControlEnabled(kTransportCellAttributesDialog, kHtop, w.inLayer1);
    tkSetControlEnabled(kTransportCellAttributesDialog, kHtopLabel, w.inLayer1);
    const bool dispersion = mtDispersion != nullptr;
    tkSetControlEnabled(kTransportCellAttributesDialog, kDispersivity, dispersion);
    tkSetControlEnabled(kTransportCellAttributesDialog, kDispersivityLabel, dispersion);
    const bool species = mtSpecies && mtSpecies->count > 0;
    for (int id : {kConcentration, kConcentrationLabel, kSpeciesList}) tkSetControlEnabled(kTransportCellAttributesDialog, id, species);
    const bool parameters = mtModelKind == 1 && mtParameters && mtParameters->head &&
                            (mtRT3DReactionType == 10 || mtRT3DReactionType == 11 || mtAllParametersVariable) &&
                            !w.parameters.empty();
    for (int id : {kParameter, kParameterLabel, kParameterList}) tkSetControlEnabled(kTransportCellAttributesDialog, id, parameters);

    // Marks are cleared before the comparison, so a single cell ends with none set.
    for (int id = kIcbund; id <= kParameter; ++id) tkSetMixedState(kTransportCellAttributesDialog, id, 0);
    if (w.cells.size() < 2) return;
    // Indexed by control id, so entries 0 to 2 stay unused. Porosities of 0.25, 0.25 and 0.3 set
    // the entry for kPorosity at the third cell, and it stays set whatever follows.
    bool mixed[kParameter + 1] = {};
    for (std::size_t n = 1; n < w.cells.size(); ++n) {
        const TransportCellData& t = valuesOf(w.cells[n]);
        mixed[kThickness] = mixed[kThickness] || t.thickness != w.thickness;
        mixed[kPorosity] = mixed[kPorosity] || t.porosity != w.porosity;
        mixed[kDispersivity] = mixed[kDispersivity] || t.longitudinalDispersivity != w.dispersivity;
        mixed[kHtop] = mixed[kHtop] || t.htop != w.htop;
        mixed[kIcbund] = mixed[kIcbund] || t.icbund != w.icbund;
        for (std::size_t s = 0; s < w.concentrations.size(); ++s) {
            // A missing array counts as zeros, so a cell without one matches a first cell whose
            // values are all 0.0. One mark serves all species: a difference in any of them sets
            // it.
            const double v = t.startingConcentrations ? t.startingConcentrations[s] : 0.0;
            mixed[kConcentration] = mixed[kConcentration] || v != w.concentrations[s];
        }
        for (std::size_t i = 0; i < w.parameters.size(); ++i) {
            const double v = t.reactionParameterValues ? t.reactionParameterValues[w.positions[i]] : 0.0;
            mixed[kParameter] = mixed[kParameter] || v != w.parameters[i];
        }
    }
    for (int id = kIcbund; id <= kParameter; ++id)
        if (mixed[id]) tkSetMixedState(kTransportCellAttributesDialog, id, 1);
}

// A finite value typed or kept replaces the cell's.
void putReal(double* to, double value) {
    if (std::isfinite(value)) *to = value;
}

// A cell's array of `count` values, made (zeros) when it has none; null
// after the out-of-memory report.
double* arrayOf(double** slot, std::size_t count) {
    // The array is handed to the cell through its slot and stays there after the dialog ends. An
    // existing array is returned as it is, without a check of its length.
    if (!*slot) *slot = static_cast<double*>(std::calloc(count, sizeof(double)));
    if (!*slot) gnOutOfMemory("mtCellAttributesDialog");
    return *slot;
}

void store(CellWork& w) {
    // The marks are read back from the controls. A value still marked is skipped below, so each
    // cell keeps its own; an unmarked one is written to every selected cell, including those of
    // disabled edits, which still hold the first cell's value.
    bool mixed[kParameter + 1] = {};
    if (w.cells.size() > 1)
        for (int id = kIcbund; id <= kParameter; ++id) {
            int mark = 0;
            tkIsMixedState(kTransportCellAttributesDialog, id, &mark);
            mixed[id] = mark != 0;
        }
    // Sized for the whole parameter list rather than the listed entries, since positions reach up
    // to the last parameter. With positions {0, 2} in a list of three, two slots would be too few.
    const std::size_t parameterSlots =
        static_cast<std::size_t>(mtParameters && mtParameters->count > 0 ? mtParameters->count : 1);
    for (GridCell* c : w.cells) {
        TransportCellData& t = valuesOf(c);
        if (!mixed[kThickness]) putReal(&t.thickness, w.thickness);
        if (!mixed[kPorosity]) putReal(&t.porosity, w.porosity);
        if (!mixed[kDispersivity]) putReal(&t.longitudinalDispersivity, w.dispersivity);
        if (!mixed[kHtop]) putReal(&t.htop, w.htop);
        if (!mixed[kConcentration])
            if (double* to = arrayOf(&t.startingConcentrations, w.concentrations.size()))
                for (std::size_t s = 0; s < w.concentrations.size(); ++s) putReal(&to[s], w.concentrations[s]);
        if (!mixed[kParameter] && !w.parameters.empty())
            if (double* to = arrayOf(&t.reactionParameterValues, parameterSlots))
                for (std::size_t i = 0; i < w.parameters.size(); ++i) putReal(&to[w.positions[i]], w.parameters[i]);
        // Comparing first keeps the display from being invalidated when no cell changes its value.
        if (!mixed[kIcbund] && t.icbund != w.icbund) {
            t.icbund = w.icbund;
            // Any nonzero value makes the cell active, negative ones included: -1 and 1 both give
            // 1, and only 0 gives 0.
            c->active = w.icbund != 0 ? 1 : 0;
            // The shell and the boundary faces follow the activity.
            gd3DGridDisplayValid = 0;
            gdShellCurrent = 0;
        }
    }
    if (mtBasic) mtBasic->isDefault = 0;
    if (mtDispersion) mtDispersion->isDefault = 0;
}

}  // namespace

void mtCellAttributesDialog(BYTE* cancelled) {
    CellWork w;
    try {
        if (!selectedCells(&w.cells)) return;
        // Memory can run out with the window already open, which is why the handler below closes
        // it.
        setUp(w);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtCellAttributesDialog");
        tkCloseWindow(kTransportCellAttributesDialog);
        return;
    }
    const bool ok = tkRunDialog(kTransportCellAttributesDialog, [&w](int code) {
        if (code == kSpeciesList) {
            // The index must be fetched before binding, since the bind uses it to pick the element
            // the edit will point to.
            tkGetSelection(kTransportCellAttributesDialog, kSpeciesList, &w.speciesIndex);
            bindConcentration(w);
        } else if (code == kParameterList) {
            tkGetSelection(kTransportCellAttributesDialog, kParameterList, &w.parameterIndex);
            bindParameter(w);
        }
    });
    if (ok) {
        store(w);
        if (cancelled) *cancelled = 0;
    } else {
        // The cells need no undoing here, as nothing has been written to them before store.
        tkRestoreBoundValues(kTransportCellAttributesDialog);
        if (cancelled) *cancelled = 1;
    }
    // The dialog goes before the values its edits are bound to.
    tkCloseWindow(kTransportCellAttributesDialog);
}
