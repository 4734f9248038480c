/*
 * Builds and frees the list of material copies that a dialog edits in place of the originals.
 * Building links original and copy through dialogLink, sorts the copies and fills the list box;
 * freeing clears the originals' links before the copies go.
 */
#include "ui/models/modflow/dialogs/material_working_list.h"

#include <new>

#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "foundation/messages.h"

void mfFreeMaterialsWorkingList(MaterialList** list) {
    if (!list || !*list) return;
    // No material may keep a link into the list that goes.
    if (mlMaterialList)
        for (Material* m = mlMaterialList->first; m; m = m->next)
            for (const Material* c = (*list)->first; c; c = c->next)
                if (m->dialogLink == c) m->dialogLink = nullptr;
    while ((*list)->first) {
        Material* m = (*list)->first;
        mlDeleteMaterial(*list, &m);
    }
    delete *list;
    *list = nullptr;
}

MaterialList* mfInitMaterialsDialog(int n, int control, std::int32_t* index) {
    MaterialList* list = new (std::nothrow) MaterialList{};
    if (!list) {
        gnOutOfMemory("mfInitMaterialsDialog");
        return nullptr;
    }
    for (Material* m = mlMaterialList ? mlMaterialList->first : nullptr; m; m = m->next) {
        Material* copy = mlCopyMaterial(list, m);
        if (!copy) {
            // Copies made so far are already linked from their originals, so the full release is
            // needed here, not a bare delete.
            mfFreeMaterialsWorkingList(&list);
            gnOutOfMemory("mfInitMaterialsDialog");
            return nullptr;
        }
        m->dialogLink = copy;
        copy->dialogLink = m;
    }
    mlSortMaterialsByName(list);
    if (index) {
        *index = 0;
        int row = 0;
        // Rows count from 0 in sorted order, so this must run after the sort.
        for (const Material* c = list->first; c; c = c->next, ++row)
            if (mlCurrentMaterial && c->id == mlCurrentMaterial->id) *index = row;
    }
    mlUpdateMaterialNames(list, n, control);
    return list;
}
