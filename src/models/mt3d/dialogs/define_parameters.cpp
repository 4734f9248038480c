/*
 * Runs the dialog that edits the reaction parameters on a working copy of their list. Opening
 * links each current parameter to its copy through twin; events then change the copies, and OK
 * carries them back by those links, while Cancel drops them. An import is the exception and
 * replaces the current list straight away. In both lists the spatially variable parameters come
 * first, and since the cells store values by list position, reordering the current list has to
 * move those values too. The window is shared with the species dialog, whose title and label are
 * put back on closing.
 */
#include "models/mt3d/dialogs/define_parameters.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "grid/grid.h"
#include "models/mt3d/dialogs/rt3d_reaction_dialog.h"
#include "models/mt3d/files/super_file.h"
#include "models/mt3d/species.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

ReactionParameterList* mtTempParameters = nullptr;
ReactionParameter* mtTempCurrentParameter = nullptr;
std::int32_t mtCurrentParameterIndex = 0;
BYTE mtParametersChanged = 0;

namespace {

constexpr int kDialog = 282, kList = 3, kNew = 5, kDelete = 6, kImport = 7, kId = 9, kName = 11, kVariable = 12;
constexpr std::size_t kNameSize = 256;

// New and Import are not in the list, so a first parameter can still be made when there is none to
// edit.
void enableEditing(bool on) {
    for (int id : {kList, kName, kVariable, kDelete}) on ? tkEnableControl(kDialog, id) : tkDisableControl(kDialog, id);
}

ReactionParameter* parameterAt(const ReactionParameterList* list, int row) {
    int n = 0;
    for (ReactionParameter* p = list ? list->head : nullptr; p; p = p->next, ++n)
        if (n == row) return p;
    return nullptr;
}

// Reorders, refills and shows the working list with the current parameter
// selected.
void refresh() {
    mtiRenumberParameters(mtTempParameters);
    mtiUpdateParameterNames();
    // Renumbering may have moved the current parameter, so the selected row is taken from its new
    // position.
    if (mtTempCurrentParameter) mtCurrentParameterIndex = mtTempCurrentParameter->position;
    tkBindSelection(kDialog, kList, &mtCurrentParameterIndex);
    mtiShowCurrentParameter();
}

// The edit's text against the current name: a new text renames, an empty
// one is refused and the old name shown again.
void checkName() {
    if (!mtTempCurrentParameter) return;
    char text[kNameSize] = {};
    tkGetString(kDialog, kName, text, sizeof text);
    const std::string typed = mtFittedName(text);
    if (typed == mtTempCurrentParameter->name) return;
    if (typed.empty()) {
        gnMessage(mkWarning, "Please refrain from using blank names for chemical reaction parameter descriptions");
        tkSetText(kDialog, kName, mtTempCurrentParameter->name.c_str());
        tkSetFocusEdit(kDialog, kName);
        return;
    }
    mtTempCurrentParameter->name = typed;
    refresh();
}

int cellCount() {
    int ni = 0, nj = 0, nk = 0;
    if (!gd3DGrid.cells) return 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    return ni > 0 && nj > 0 && nk > 0 ? ni * nj * nk : 0;
}

// The cells keep a parameter's value at its list position: a reordering of
// the current list moves every cell's values with their parameters.
void moveCellValues(const std::vector<int>& oldPositions) {
    // oldPositions[q] is the former position of the parameter now at q: {1, 0} swaps the two
    // values of each cell.
    const std::size_t n = oldPositions.size();
    bool same = true;
    for (std::size_t q = 0; q < n; ++q) same = same && oldPositions[q] == static_cast<int>(q);
    if (same) return;
    // Values are gathered in a buffer first, as writing them in place would overwrite some that
    // are still to be read.
    std::vector<double> moved(n);
    const int cells = cellCount();
    for (int c = 0; c < cells; ++c) {
        GridCell* cell = gd3DGrid.cells[c];
        TransportCellData* t = cell && cell->modelData ? cell->modelData->transportValues : nullptr;
        if (!t || !t->reactionParameterValues) continue;
        for (std::size_t q = 0; q < n; ++q) moved[q] = t->reactionParameterValues[oldPositions[q]];
        std::memcpy(t->reactionParameterValues, moved.data(), n * sizeof(double));
    }
}

// Puts the list in the given order (every member once) and numbers the
// positions; the cells' values of the current list move with them.
void relink(ReactionParameterList* list, const std::vector<ReactionParameter*>& order) {
    // The old positions must be read before the links are rewritten below. For A, B reordered to
    // B, A this gives {1, 0}.
    std::vector<int> from;
    for (ReactionParameter* p : order) {
        int at = 0;
        for (const ReactionParameter* q = list->head; q && q != p; q = q->next) ++at;
        from.push_back(at);
    }
    ReactionParameter** link = &list->head;
    int position = 0;
    for (ReactionParameter* p : order) {
        p->position = position++;
        *link = p;
        link = &p->next;
    }
    *link = nullptr;
    list->count = position;
    // Only the current list has cell values behind it; reordering the working list leaves the
    // cells alone.
    if (list == mtParameters) moveCellValues(from);
}

void importParameters() {
    // Both lists are checked, since deleting every working copy leaves the current parameters in
    // place until OK.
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
    mtParametersChanged = 1;
    mtiInitDefineParametersDialog();
    mtiShowCurrentParameter();
}

}  // namespace

// The copy takes the id and position of the source in place of those a new parameter starts with;
// twin is left for the caller to set.
ReactionParameter* mtiCopyParameter(ReactionParameterList* list, const ReactionParameter* parameter) {
    ReactionParameter* copy = mtNewParameter(list);
    if (!copy) return nullptr;
    copy->name = parameter->name;
    copy->id = parameter->id;
    copy->position = parameter->position;
    copy->spatiallyVariable = parameter->spatiallyVariable;
    return copy;
}

// Puts the spatially variable parameters before the constant ones and keeps the order within each
// kind: constant A, variable B, constant C, variable D becomes B, D, A, C.
void mtiRenumberParameters(ReactionParameterList* list) {
    if (!list) return;
    std::vector<ReactionParameter*> variable, constant;
    for (ReactionParameter* p = list->head; p; p = p->next) (p->spatiallyVariable ? variable : constant).push_back(p);
    variable.insert(variable.end(), constant.begin(), constant.end());
    relink(list, variable);
}

// Also clears the current pointer, which points into the freed list. The twin links of the current
// parameters are not touched, so callers clear or renew them.
void mtiFreeTempParameters() {
    if (!mtTempParameters) return;
    while (ReactionParameter* p = mtTempParameters->head) {
        mtTempParameters->head = p->next;
        delete p;
    }
    delete mtTempParameters;
    mtTempParameters = nullptr;
    mtTempCurrentParameter = nullptr;
}

void mtiUpdateParameterNames() {
    std::vector<const ReactionParameter*> shown;
    for (const ReactionParameter* p = mtTempParameters ? mtTempParameters->head : nullptr; p; p = p->next)
        shown.push_back(p);
    // Each row holds 255 bytes and snprintf cuts a longer text to fit. An empty list still
    // allocates one row, so a real array goes with the count of 0.
    std::unique_ptr<char[][255]> rows(new (std::nothrow) char[shown.empty() ? 1 : shown.size()][255]);
    if (!rows) {
        gnOutOfMemory("mtiUpdateParameterNames");
        return;
    }
    for (std::size_t n = 0; n < shown.size(); ++n)
        std::snprintf(rows[n], 255, "%s%s", shown[n]->name.c_str(), shown[n]->spatiallyVariable ? " (variable)" : "");
    tkFillListBox(kDialog, kList, static_cast<int>(shown.size()), rows.get());
}

void mtiShowCurrentParameter() {
    const ReactionParameter* p = mtTempCurrentParameter;
    tkSetText(kDialog, kId, p ? std::to_string(p->id).c_str() : "");
    tkSetText(kDialog, kName, p ? p->name.c_str() : "");
    tkSetCheck(kDialog, kVariable, p && p->spatiallyVariable ? 1 : 0);
}

void mtiInitDefineParametersDialog() {
    mtiFreeTempParameters();
    // The links may still point to the copies just freed, so they are cleared before any new copy
    // is made.
    for (ReactionParameter* p = mtParameters ? mtParameters->head : nullptr; p; p = p->next) p->twin = nullptr;
    mtTempParameters = new (std::nothrow) ReactionParameterList;
    if (!mtTempParameters) {
        gnOutOfMemory("mtiInitDefineParametersDialog");
        enableEditing(false);
        return;
    }
    for (ReactionParameter* p = mtParameters ? mtParameters->head : nullptr; p; p = p->next) {
        ReactionParameter* copy = mtiCopyParameter(mtTempParameters, p);
        if (!copy) {
            gnOutOfMemory("mtiInitDefineParametersDialog");
            // A partial working list would make OK delete the parameters without a copy, so all of
            // it is dropped; with no working list, applying does nothing.
            for (ReactionParameter* q = mtParameters->head; q; q = q->next) q->twin = nullptr;
            mtiFreeTempParameters();
            enableEditing(false);
            return;
        }
        p->twin = copy;
    }
    mtTempCurrentParameter = mtTempParameters->head;
    if (mtTempCurrentParameter) {
        refresh();
        enableEditing(true);
    } else {
        mtiUpdateParameterNames();
        enableEditing(false);
    }
}

// Carries the working list over to the current one: linked parameters are updated, those whose
// copy is gone are deleted, and new copies are added. With A, B current and B, C in the working
// list, B is updated, A deleted and C made.
void mtiApplyParameterChanges() {
    if (!mtParameters || !mtTempParameters) return;
    for (ReactionParameter* p = mtParameters->head; p;) {
        ReactionParameter* next = p->next;
        ReactionParameter* copy = nullptr;
        // The twin is compared with the copies in the list, not followed, since its copy may have
        // been deleted.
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
    // A copy whose twin is itself was matched above; the others are new. The new parameter is
    // linked to its copy so that the ordering below finds it.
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
    // Parameters put at the end may be spatially variable, so the variable-first order is
    // restored.
    mtiRenumberParameters(mtParameters);
    // Runs last, once the names, flags and positions of the current list are final.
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
    tkSetLabel(kDialog, kVariable, "Spatially variable");

    bool ok = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_DIALOG_REDRAW) continue;
        // The typed name is taken over before the event is handled, so it goes to the parameter
        // that was current while typing and OK does not miss it. Cancel skips this, as the text is
        // dropped anyway.
        if (code != EV_CANCEL && code != EV_CLOSE) checkName();
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            if (mtParametersChanged) {
                unsigned char drop = 0;
                gnInquiry(mkInquiry, "Delete changes made to the parameter list?", &drop);
                if (!drop) continue;
            }
            mtParametersChanged = 0;
            break;
        }
        switch (code) {
            case kList: {
                mtParametersChanged = 1;
                tkGetSelection(kDialog, kList, &mtCurrentParameterIndex);
                if (ReactionParameter* p = parameterAt(mtTempParameters, mtCurrentParameterIndex))
                    mtTempCurrentParameter = p;
                mtiShowCurrentParameter();
                tkSetFocusEdit(kDialog, kName);
                break;
            }
            case kNew: {
                ReactionParameter* p = mtNewParameter(mtTempParameters);
                if (!p) break;
                mtTempCurrentParameter = p;
                if (mtTempParameters->count == 1) enableEditing(true);
                refresh();
                tkSetFocusEdit(kDialog, kName);
                mtParametersChanged = 1;
                break;
            }
            case kDelete: {
                if (!mtTempCurrentParameter) break;
                mtDeleteParameter(mtTempParameters, &mtTempCurrentParameter);
                // The deleted parameter cannot stay current; the first one takes its place, or
                // null when the list is now empty.
                mtTempCurrentParameter = mtTempParameters->head;
                refresh();
                tkSetFocusEdit(kDialog, kName);
                mtParametersChanged = 1;
                if (!mtTempParameters->head) enableEditing(false);
                break;
            }
            case kImport: importParameters(); break;
            case kName: mtParametersChanged = 1; break;
            case kVariable: {
                mtParametersChanged = 1;
                if (!mtTempCurrentParameter) break;
                std::int8_t on = 0;
                tkGetCheck(kDialog, kVariable, &on);
                mtTempCurrentParameter->spatiallyVariable = on ? 1 : 0;
                // Changing the flag can move the parameter to the other group, so the list is
                // reordered; the parameter stays selected.
                refresh();
                tkSetFocusEdit(kDialog, kName);
                break;
            }
            default: break;
        }
    }
    if (ok) {
        mtiApplyParameterChanges();
    } else {
        // No current parameter may keep a link to a copy that is about to be freed.
        for (ReactionParameter* p = mtParameters ? mtParameters->head : nullptr; p; p = p->next) p->twin = nullptr;
        mtiFreeTempParameters();
    }
    tkSetWindowTitle(kDialog, "Define Species", 7);
    tkSetLabel(kDialog, kVariable, "Mobile");
    tkCloseWindow(kDialog);
    // Applying has already read the flag, so it can be reset for the next run.
    const bool changed = ok && mtParametersChanged;
    mtParametersChanged = 0;
    return changed;
}
