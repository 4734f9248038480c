// What the scene asks of the scatter sets: their points for the scene's
// extents, the range of the active set's values, and the symbol legend.
#include "ui/interp/scatter/scatter_scene.h"

#include "data/datasets/dataset.h"
#include "data/interp/scatter/scatter.h"
#include "data/interp/scatter_options.h"
#include "render/scene/scene_extents.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"

// A hidden set adds nothing, but the inactive points of a visible set still widen the extents,
// since only the set's visibility is tested here.
bool scWalkScatterExtents(VwExtentsWalk* walk, int is3D) {
    bool found = false;
    for (const ScatterSet* s = (is3D ? sc3DScatterSets : sc2DScatterSets).first; s; s = s->next) {
        if (!s->visible || !s->vertices.first) continue;
        found = true;
        for (const TinVertex* v = s->vertices.first; v; v = v->next) vwWalkPoint(walk, v->x, v->y, v->z);
    }
    return found;
}

// The active time step's own minimum and maximum win over those of the whole data set, so the
// range follows the step. On false the outputs stay untouched. The title points into the data
// set's name and is good only while that string is unchanged.
bool scScatterActiveRange(int module, double* minimum, double* maximum, const char** title) {
    const ScatterSet* set = scListOfModule(module)->active;
    if (!set) return false;
    const DataSet* d = set->vertices.scalarDataSets.active;
    if (!d) return false;
    const DataSetTimeStep* step = d->activeTimeStep;
    *minimum = step ? step->min : d->min;
    *maximum = step ? step->max : d->max;
    if (title) *title = d->name.c_str();
    return true;
}

namespace {

constexpr FontValue kLegendFont = 2;

bool anyVisible(const ScatterSetList& list) {
    for (const ScatterSet* s = list.first; s; s = s->next)
        if (s->visible) return true;
    return false;
}

// Rows go first and the title last, each at the y left by the one before. From y 200 with two
// visible sets, the rows sit at 185 and 161, the title at 137, and y ends at 137 less the title's
// ascent.
void drawBlock(const ScatterSetList& list, const char* title, int x0, int* y, int color) {
    *y -= 15;
    for (const ScatterSet* s = list.first; s; s = s->next) {
        if (!s->visible) continue;
        drSetColor(color);
        drSetLineStyle(0, 1);
        drDrawRectangle(x0, *y - 20, 24, 24);
        drDrawTextInColor(s->name, x0 + 29, *y, kLegendFont, 0, color);
        apDrawSymbol(x0 + 12, *y - 8, &s->style);
        *y -= 24;
    }
    drDrawTextInColor(title, x0, *y, kLegendFont, 0, color);
    int width = 0, ascent = 0, descent = 0;
    tkMeasureText(title, reinterpret_cast<const void*>(kLegendFont), &width, &ascent, &descent);
    *y -= ascent;
}

}  // namespace

// Leaves y and the canvas selection alone unless one kind has its legend switched on and a visible
// set.
void scDrawScatterSymbolLegend(int x, int* y) {
    const bool show3D = scatter3DDisplay.displayPointSymbolsLegend && anyVisible(sc3DScatterSets);
    const bool show2D = scatter2DDisplay.displayPointSymbolsLegend && anyVisible(sc2DScatterSets);
    if (!show3D && !show2D) return;
    drSelectCanvas(0, -1);
    // The frames and texts stand out from the window's background.
    const int color = backgroundColor == 1 ? 0 : 1;
    if (show3D) drawBlock(sc3DScatterSets, "3D Scatter Pt Symbols", x, y, color);
    if (show2D) drawBlock(sc2DScatterSets, "2D Scatter Pt Symbols", x, y, color);
}
