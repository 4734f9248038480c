/*
 * Edits the reaction parameters on a working copy: the current list is duplicated record by
 * record, the controls act on the duplicate, and OK merges it back while Cancel drops it. While
 * the dialog is open, the twin of a current parameter points at its copy, and the merge uses these
 * links to tell kept, deleted and new parameters apart. The grid cells store parameter values by
 * list position, so a reordering of the current list goes through relink, which moves the cell
 * values along. An import is the exception: it replaces the current list first and then builds a
 * fresh working copy from it.
 */
#include "ui/models/mt3d/dialogs/define_parameters.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "data/grid/grid.h"
#include "ui/models/mt3d/dialogs/rt3d_reaction_dialog.h"
#include "ui/models/mt3d/dialogs/twin_list_dialog.h"
#include "work/models/mt3d/files/super_file.h"
#include "data/models/mt3d/species.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

ReactionParameterList* mtTempParameters = nullptr;
ReactionParameter* mtTempCurrentParameter = nullptr;
std::int32_t mtCurrentParameterIndex = 0;
BYTE mtParametersChanged = 0;

namespace {

using mttwin::kDialog;
using mttwin::kMark;

// Reorders, refills and shows the working list with the current parameter
// selected.
void refresh() {
    // Renumbering comes first because the names and the selected row both follow from the new
    // order. Marking the last of three constant parameters as variable moves it from position 2 to
    // 0, and the selection goes with it.
    mtiRenumberParameters(mtTempParameters);
    mtiUpdateParameterNames();
    if (mtTempCurrentParameter) mtCurrentParameterIndex = mtTempCurrentParameter->position;
    tkBindSelection(kDialog, mttwin::kList, &mtCurrentParameterIndex);
    mtiShowCurrentParameter();
}

// Gives 0 without a grid or with an empty dimension, so moveCellValues then has no cells to visit.
int cellCount() {
    int ni = 0, nj = 0, nk = 0;
    if (!gd3DGrid.cells) return 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    return ni > 0 && nj > 0 && nk > 0 ? static_cast<int>(static_cast<long long>(ni) * nj * nk) : 0;
}

// The cells keep a parameter's value at its list position: a reordering of
// the current list moves every cell's values with their parameters.
void moveCellValues(const std::vector<int>& oldPositions) {
    // oldPositions[q] is the former position of the parameter that now stands at q. When A, B, C
    // becomes B, A, C it holds 1, 0, 2, and a cell with 5, 7, 9 ends up with 7, 5, 9. An unchanged
    // order returns before any cell is touched.
    const std::size_t n = oldPositions.size();
    bool same = true;
    for (std::size_t q = 0; q < n; ++q) same = same && oldPositions[q] == static_cast<int>(q);
    if (same) return;
    // The values are gathered here first; shifting them within the cell's own array would
    // overwrite entries that are still to be read.
    std::vector<double> moved(n);
    const int cells = cellCount();
    for (int c = 0; c < cells; ++c) {
        GridCell* cell = gd3DGrid.cells[c];
        TransportCellData* t = cell && cell->modelData ? cell->modelData->transportValues : nullptr;
        // Cells without transport data or without parameter values have nothing to move. The
        // others must hold at least n values.
        if (!t || !t->reactionParameterValues) continue;
        for (std::size_t q = 0; q < n; ++q) moved[q] = t->reactionParameterValues[oldPositions[q]];
        std::memcpy(t->reactionParameterValues, moved.data(), n * sizeof(double));
    }
}

// Puts the list in the given order (every member once) and numbers the
// positions; the cells' values of the current list move with them.
void relink(ReactionParameterList* list, const std::vector<ReactionParameter*>& order) {
    // The old positions are counted along the links, not read from the position fields, so this
    // has to finish before the links are rewritten below.
    std::vector<int> from;
    for (ReactionParameter* p : order) {
        int at = 0;
        for (const ReactionParameter* q = list->head; q && q != p; q = q->next) ++at;
        from.push_back(at);
    }
    // The pointer to the link itself lets the head and the next fields be set in the same way. An
    // empty order leaves a null head and a count of 0.
    ReactionParameter** link = &list->head;
    int position = 0;
    for (ReactionParameter* p : order) {
        p->position = position++;
        *link = p;
        link = &p->next;
    }
    *link = nullptr;
    list->count = position;
    // Only the current list has values in the cells; a reordering of the working list must not
    // move them until it is applied.
    if (list == mtParameters) moveCellValues(from);
}

void importParameters() {
    // Both lists are checked because the import discards both: the user may have deleted all
    // working parameters while the current list still has some.
    const bool anyParameter =
        (mtTempParameters && mtTempParameters->head) || (mtParameters && mtParameters->head);
    if (anyParameter) {
        unsigned char go = 0;
        gnInquiry(mkInquiry, "This will delete all parameters that are currently defined.", &go);
        if (!go) return;
    }
    std::string directory, name;
    if (!ouGetOpenFileName("Enter Super File Name", directory, name, 76, "*.rts")) return;
    // The import replaces the current list at once; Cancel cannot bring the
    // old parameters back.
    mtRenewParameterList();
    mtiFreeTempParameters();
    mtiReadParametersFromSuper((directory + name).c_str());
    // Counts the import itself as a change, so that OK rebuilds the spatial data even if nothing
    // is edited afterwards.
    mtParametersChanged = 1;
    mtiInitDefineParametersDialog();
    mtiShowCurrentParameter();
}

}  // namespace

ReactionParameter* mtiCopyParameter(ReactionParameterList* list, const ReactionParameter* parameter) {
    // The mark goes in as a member pointer, which lets the same template copy species with their
    // mobility.
    return mttwin::copyRecord(list, parameter, mtNewParameter, &ReactionParameter::spatiallyVariable);
}

void mtiRenumberParameters(ReactionParameterList* list) {
    if (!list) return;
    // Two passes in list order keep each group stable: with B and D variable, A, B, C, D becomes
    // B, D, A, C.
    std::vector<ReactionParameter*> variable, constant;
    for (ReactionParameter* p = list->head; p; p = p->next) (p->spatiallyVariable ? variable : constant).push_back(p);
    variable.insert(variable.end(), constant.begin(), constant.end());
    relink(list, variable);
}

void mtiFreeTempParameters() { mttwin::freeList(mtTempParameters, mtTempCurrentParameter); }

void mtiUpdateParameterNames() {
    mttwin::fillNames(mtTempParameters, &ReactionParameter::spatiallyVariable, " (variable)", "mtiUpdateParameterNames");
}

void mtiShowCurrentParameter() {
    mttwin::showRecord(mtTempCurrentParameter, &ReactionParameter::spatiallyVariable);
}

void mtiInitDefineParametersDialog() {
    mtiFreeTempParameters();
    // Links from an earlier working list are cleared, as that list has just been freed.
    for (ReactionParameter* p = mtParameters ? mtParameters->head : nullptr; p; p = p->next) p->twin = nullptr;
    mtTempParameters = new (std::nothrow) ReactionParameterList;
    if (!mtTempParameters) {
        gnOutOfMemory("mtiInitDefineParametersDialog");
        mttwin::enableEditing(false);
        return;
    }
    for (ReactionParameter* p = mtParameters ? mtParameters->head : nullptr; p; p = p->next) {
        ReactionParameter* copy = mtiCopyParameter(mtTempParameters, p);
        if (!copy) {
            gnOutOfMemory("mtiInitDefineParametersDialog");
            // A partial copy is dropped whole. If it were applied, the parameters it lacks would
            // have no twin and would be deleted from the current list.
            for (ReactionParameter* q = mtParameters->head; q; q = q->next) q->twin = nullptr;
            mtiFreeTempParameters();
            mttwin::enableEditing(false);
            return;
        }
        p->twin = copy;
    }
    mtTempCurrentParameter = mtTempParameters->head;
    if (mtTempCurrentParameter) {
        refresh();
        mttwin::enableEditing(true);
    } else {
        mtiUpdateParameterNames();
        mttwin::enableEditing(false);
    }
}

// Merges in three steps: update or delete the current parameters, append the new ones, then take
// over the shown order. With A and B current and the working list holding the copy of A and a new
// C, A is updated, B is deleted and C is appended.
void mtiApplyParameterChanges() {
    if (!mtParameters || !mtTempParameters) return;
    for (ReactionParameter* p = mtParameters->head; p;) {
        // Saved now, because the parameter may be deleted before the loop moves on.
        ReactionParameter* next = p->next;
        ReactionParameter* copy = nullptr;
        // The twin is only compared with the members of the working list, never followed, since
        // the copy it points to may have been deleted in the dialog.
        for (ReactionParameter* w = mtTempParameters->head; w; w = w->next)
            if (p->twin && w == p->twin) copy = w;
        if (copy) {
            p->name = copy->name;
            p->id = copy->id;
            p->spatiallyVariable = copy->spatiallyVariable;
            p->twin = copy;
            copy->twin = copy;  // made from a current parameter
        } else {
            p->twin = nullptr;
            mtDeleteParameter(mtParameters, &p);
        }
        p = next;
    }
    // A working parameter that does not point to itself was added in the dialog. Its new record
    // gets a twin as well, because the ordering below finds records by that link.
    for (ReactionParameter* w = mtTempParameters->head; w; w = w->next)
        if (w->twin != w)
            if (ReactionParameter* made = mtiCopyParameter(mtParameters, w)) made->twin = w;
    // The list takes the order the dialog showed; a parameter without a copy
    // (none, unless memory ran out) keeps its place at the end.
    std::vector<ReactionParameter*> order;
    for (ReactionParameter* w = mtTempParameters->head; w; w = w->next)
        for (ReactionParameter* p = mtParameters->head; p; p = p->next)
            if (p->twin == w) order.push_back(p);
    for (ReactionParameter* p = mtParameters->head; p; p = p->next)
        if (!p->twin) order.push_back(p);
    relink(mtParameters, order);
    // The working list goes; no current parameter may still point into it.
    for (ReactionParameter* p = mtParameters->head; p; p = p->next) p->twin = nullptr;
    mtiFreeTempParameters();
    mtiRenumberParameters(mtParameters);
    // Comes after the last renumbering, since the cell values are laid out by list position.
    if (mtParametersChanged) {
        mtiRtChemHandleVariableParams(false);
        mtiRtChemHandleVariableParams(true);
    }
}

bool mtiDefineParametersDialog() {
    mtParametersChanged = 0;
    mtCurrentParameterIndex = 0;
    mtiInitDefineParametersDialog();
    mtiShowCurrentParameter();
    tkSetWindowTitle(kDialog, "Define Parameters", 7);
    tkSetLabel(kDialog, kMark, "Spatially variable");

    const mttwin::Editor<ReactionParameter, ReactionParameterList> editor{
        mtTempParameters,
        mtTempCurrentParameter,
        mtCurrentParameterIndex,
        mtParametersChanged,
        &ReactionParameter::spatiallyVariable,
        mtNewParameter,
        mtDeleteParameter,
        "Please refrain from using blank names for chemical reaction parameter descriptions",
        "Delete changes made to the parameter list?",
        refresh,
        mtiShowCurrentParameter,
        importParameters,
        nullptr};
    const bool ok = mttwin::run(editor);
    if (!ok) mtParametersChanged = 0;
    if (ok) {
        // Reads mtParametersChanged to decide on the rebuild, so the flag may only be reset after
        // this call.
        mtiApplyParameterChanges();
    } else {
        // The links are cleared before the copies are freed, so no current parameter keeps
        // pointing at one.
        for (ReactionParameter* p = mtParameters ? mtParameters->head : nullptr; p; p = p->next) p->twin = nullptr;
        mtiFreeTempParameters();
    }
    // The window is shared with the species dialog, which does not set these texts itself, so they
    // are put back here.
    tkSetWindowTitle(kDialog, "Define Species", 7);
    tkSetLabel(kDialog, kMark, "Mobile");
    tkCloseWindow(kDialog);
    const bool changed = ok && mtParametersChanged;
    mtParametersChanged = 0;
    return changed;
}
