// Frees the project an earlier test or program run left behind, before and
// after a run of the real program: the program's start makes its lists
// afresh (the material list, the meshes' heads) and would forget what was
// there without freeing it. Freeing resets the view, which needs the view
// matrices the program's end gave back: they are lent for it.
#pragma once

#include <gtest/gtest.h>

#include "render/view/view.h"
#include "ui/files/new_project.h"
#include "ui/select/selection/selection_lists.h"

namespace zuvtest {

inline void forgetProject() {
    seClearAllSelections(0);
    const bool borrowMatrices = !vwView.viewMatrix;
    if (borrowMatrices) {
        ASSERT_TRUE(vwAllocViewMatrices());
    }
    daNewProject();
    if (borrowMatrices) vwFreeViewMatrices();
}

}  // namespace zuvtest
