// The working list of the material dialogs that edit copies: one copy of
// every material, sorted by name, each material linked to its own copy.
#pragma once

#include <cstdint>

struct MaterialList;

// Builds the working list, fills list box `control` of window n with it and
// puts the row of the current material (by id) into *index. Null after the
// out-of-memory report "mfInitMaterialsDialog", with no list left.
MaterialList* mfInitMaterialsDialog(int n, int control, std::int32_t* index);
// Frees a working list with its copies and unlinks the materials from them.
void mfFreeMaterialsWorkingList(MaterialList** list);
