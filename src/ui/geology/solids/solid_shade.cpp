/*
 * Puts the solids into the shaded, hidden line and ray traced pictures. soConnectShading enters
 * the functions in the render core's tables, and each one walks solidList afresh when it is
 * called, so visibility, material and opacity options are read at that moment and nothing is
 * cached here. A solid without a triangle list adds nothing to the shaded and hidden line
 * pictures, but the ray tracer conversion still stores a node for it. Without a material the first
 * two use colour 1.
 */
#include "ui/geology/solids/solid_shade.h"

#include <string>

#include "data/datasets/material.h"
#include "data/geology/solid_options.h"
#include "foundation/transform.h"
#include "render/raytrace/rt_convert.h"
#include "render/raytrace/voxel_space.h"
#include "foundation/trilist.h"
#include "render/shading/shade_groups.h"
#include "render/shading/hidden_line_pass.h"
#include "render/shading/shade_pass.h"
#include "data/geology/solids/solid.h"

namespace {

void soiCount(long long* count, bool*) {
    for (const Solid* s = solidList; s; s = s->next)
        if (s->visible && s->trilist) *count += s->trilist->ntris;
}

bool soiShade(SdShadePass* pass) {
    for (Solid* s = solidList; s; s = s->next) {
        if (!s->visible || !s->trilist) continue;
        const int color = s->material ? s->material->color : 1;
        // A false return ends the walk, so the solids after this one are not shaded, and the
        // caller gets the false as well.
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

// Every shown solid as one node of the tracer's scene: its material, or
// the solids' opacity with the material's colour. Hidden solids stay out
// of the traced picture as they stay out of the others.
int soiConvertForRayTracer() {
    Mtx4x4 identity;
    utMtxSetIdentity(identity);
    for (Solid* s = solidList; s; s = s->next) {
        if (!s->visible) continue;
        RtNodeAttributes attributes;
        // Declared outside the branches because attributes.name may point into this string until
        // vxStoreNode has been called. A solid named dam gets the material name dam_material.
        std::string material;
        if (s->material) attributes.colorIndex = s->material->color;
        if (solidOptions.useMaterialOpacity && s->material) {
            attributes.name = s->material->name;
            attributes.opacity = s->material->opacity;
        } else {
            material = std::string(s->name) + "_material";
            attributes.name = material.c_str();
            attributes.opacity = solidOptions.opacity;
        }
        const int node = vxStoreNode(s->name, 0, &attributes, nullptr, identity, 0);
        if (node < 0) return 1;
        if (s->trilist && vxConvertTriangles(s->trilist, node, identity) != 0) return 1;
    }
    return 0;
}

}  // namespace

void soConnectShading() {
    rtConvertGroups[RT_GROUP_SOLIDS] = soiConvertForRayTracer;
    SdSceneGroupEntry& e = sdSceneGroups[SD_GROUP_SOLIDS];
    e.count = soiCount;
    e.shade = soiShade;
    e.hiddenLines = soiLines;
}
