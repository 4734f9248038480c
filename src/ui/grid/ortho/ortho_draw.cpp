/*
 * Draws the ortho slice by handing orWalkOrthoSlice a callback that styles and draws each run, or
 * walks it without one when nothing is to be drawn.
 */
#include "ui/grid/ortho/ortho_draw.h"

#include "data/datasets/material.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/ortho/ortho.h"
#include "render/style/display_style.h"
#include "ui/common/item_draw.h"

bool orDrawOrthoSlice(int draw) {
    if (!draw) return orWalkOrthoSlice(nullptr);
    DisplayStyle style;
    return orWalkOrthoSlice([&style](const OrthoRun& run, const double (&p)[2][3]) {
        // Runs without a cell or material fall back to the inactive-cell colour.
        const int colour = run.cell && run.cell->material ? run.cell->material->color : grid3DDisplay.inactiveCells.color;
        dpSetDisplayStyle(&style, dsLine, colour, 0, 1, 0);
        dpApplyDisplayStyle(&style);
        dpDrawLine3D(p[0][0], p[0][1], p[0][2], p[1][0], p[1][1], p[1][2]);
    });
}
