#include "ui/geology/solids/solid_shade.h"

#include "data/datasets/material.h"
#include "foundation/trilist.h"
#include "render/shading/shade_groups.h"
#include "render/shading/hidden_line_pass.h"
#include "render/shading/shade_pass.h"
#include "work/geology/solids/solid.h"

namespace {

void soiCount(long long* count, bool*) {
    for (const Solid* s = solidList; s; s = s->next)
        if (s->visible && s->trilist) *count += s->trilist->ntris;
}

bool soiShade(SdShadePass* pass) {
    for (Solid* s = solidList; s; s = s->next) {
        if (!s->visible || !s->trilist) continue;
        const int color = s->material ? s->material->color : 1;
        if (!sdiShadeTriList(*pass, s->trilist, color, false, 0, nullptr, 0.0, false)) return false;
    }
    return true;
}

// Solids are never data coloured.
void soiLines(SdHiddenLinePass* pass) {
    for (Solid* s = solidList; s; s = s->next) {
        if (!s->visible || !s->trilist) continue;
        const int color = s->material ? s->material->color : 1;
        sdiStoreHiddenLinePolygons(*pass, s->trilist, sdiHiddenLineColour(*pass, color, false), 0.0);
    }
}

}  // namespace

void soConnectShading() {
    SdSceneGroupEntry& e = sdSceneGroups[SD_GROUP_SOLIDS];
    e.count = soiCount;
    e.shade = soiShade;
    e.hiddenLines = soiLines;
}
