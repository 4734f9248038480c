// The solids in the scene pass and their step of the extents walk.
#include "ui/geology/solids/solid_scene.h"

#include "data/datasets/material.h"
#include "foundation/trilist.h"
#include "render/geometry/trilist_draw.h"
#include "render/render_hooks.h"
#include "render/scene/scene_extents.h"
#include "render/scene/scene_hooks.h"
#include "render/style/draw_calls.h"
#include "ui/media/dxf_export.h"
#include "data/geology/solids/solid.h"
#include "toolkit/drawing/dxf_color.h"

namespace {

// Each visible solid's list in its material's colour, each on its own
// layer; a list stopped by Escape skips the lists after it.
bool drawSolids(DpScenePass* p) {
    for (const Solid* s = solidList; s && !p->trilistAbort; s = s->next) {
        if (s->visible) {
            const int color = s->material ? s->material->color : 1;
            dpSetFullLayer("zuv_solid_", s->name, "");
            rdSetLineStyle(0, 1);
            if (s->trilist && !dpDrawTriList(s->trilist, color, 0.0)) p->trilistAbort = 1;
            if (dxExporting && s->trilist) {
                rdSetLineStyle(0, 1);
                dxWrite3DFaces(s->trilist, color);
            }
        }
        if (rdCheckAbort()) return false;
    }
    return true;
}

// The box of each visible solid's list.
bool walkSolids(VwExtentsWalk* walk) {
    bool found = false;
    for (const Solid* s = solidList; s; s = s->next) {
        if (!s->visible) continue;
        found = true;
        if (s->trilist) vwWalkBox(walk, s->trilist);
    }
    return found;
}

}  // namespace

void soConnectScene() {
    dpSceneDrawers[DP_SLOT_SOLIDS].draw = drawSolids;
    vwExtentsSteps[VW_STEP_SOLIDS] = walkSolids;
}
