/*
 * Builds a small triangle list for each shown scatter point and hands it to the shaded picture,
 * the hidden line picture and the ray tracer's conversion. scConnectShading puts the callbacks
 * into the group tables, with 2D or 3D fixed in each. The callbacks walk the visible sets one at a
 * time: make the symbols, pass them on, free them, so only one set's symbols are in memory at
 * once. They differ on failure: shading and hidden lines skip a set whose symbols cannot be made,
 * while the conversion stops.
 */
#include "ui/interp/scatter/scatter_symbols.h"

#include "foundation/transform.h"
#include "render/raytrace/rt_convert.h"
#include "render/raytrace/voxel_space.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "data/display/contour_options.h"
#include "data/interp/scatter/scatter.h"
#include "data/interp/scatter_options.h"
#include "foundation/messages.h"
#include "foundation/trilist.h"
#include "render/shading/shade_groups.h"
#include "render/shading/hidden_line_pass.h"
#include "render/shading/shade_pass.h"
#include "render/view/view.h"

namespace {

constexpr double kSqrt2 = 1.41421356237;
constexpr double kSqrt3 = 1.73205080757;

const ScatterDisplayOptions& sciOptions(bool is2D) { return is2D ? scatter2DDisplay : scatter3DDisplay; }

// The one test of whether a point is drawn. Counting and building both use it, so the triangle
// count agrees with the symbols made.
bool sciDrawn(const TinVertex* v, bool is2D) { return v->active || sciOptions(is2D).inactivePoints.display; }

// One symbol; null when an array could not be had (its own arrays freed).
TriList* sciMakeSymbol(const TinVertex* p, double d) {
    TriList* list = soInitTriList();
    if (!list) return nullptr;
    list->verts = static_cast<Mpoint3*>(std::malloc(4 * sizeof(Mpoint3)));
    // Zeroed memory, because only the vertex indices are filled in below; the other fields of a
    // triangle stay zero.
    list->tris = static_cast<TriListTriangle*>(std::calloc(4, sizeof(TriListTriangle)));
    list->normals = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3)));
    list->vertScalars = static_cast<double*>(std::malloc(4 * sizeof(double)));
    if (!list->verts || !list->tris || !list->normals || !list->vertScalars) {
        soFreeTriList(&list);
        return nullptr;
    }
    // The apex lies l/2 above the point and the base l/6 below, which puts the centroid of the
    // four corners on the point. With d = 6, l is about 8.49, the apex is 4.24 up, the base 1.41
    // down, and each side of the base is 6 long.
    const double l = d * kSqrt2;
    // Heights are worked out in magnified z and divided by m again, so the view's stretching
    // restores the intended size. For z = 10, m = 2 and d = 6 the apex is stored at 12.12 and
    // shown at 24.24, which is 4.24 above the shown point at 20. A magnification of zero counts as
    // 1 to avoid dividing by it.
    const double m = vwView.zMagnification != 0.0 ? vwView.zMagnification : 1.0;
    const double x = p->x, y = p->y, zm = p->z * m;
    const double base = (zm - l / 6.0) / m;
    list->verts[0] = Mpoint3{x, y, (l / 2.0 + zm) / m};
    list->verts[1] = Mpoint3{x, y + d / kSqrt3, base};
    list->verts[2] = Mpoint3{x - d / 2.0, y - d * kSqrt3 / 6.0, base};
    list->verts[3] = Mpoint3{x + d / 2.0, y - d * kSqrt3 / 6.0, base};
    // Corner 0 is the apex and 1 to 3 are the base. Each face runs counter-clockwise seen from
    // outside, which is why the base is listed backwards; keep that order when changing the
    // corners.
    static const int kTriangles[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {3, 2, 1}};
    for (int t = 0; t < 4; ++t)
        for (int k = 0; k < 3; ++k) list->tris[t].vertex[k] = kTriangles[t][k];
    list->normals[0] = Mpoint3{0.0, 0.0, 1.0};
    for (int k = 0; k < 4; ++k) list->vertScalars[k] = static_cast<double>(p->value);
    list->nverts = 4;
    list->ntris = 4;
    list->nnormals = 1;
    return list;
}

// Adds to the count and only clears the flag, so what the caller already gathered is kept. Three
// drawn points add 12; the 4 must match the triangles made by sciMakeSymbol.
void sciCount(bool is2D, long long* count, bool* plain) {
    const ScatterSetList& sets = is2D ? sc2DScatterSets : sc3DScatterSets;
    for (const ScatterSet* s = sets.first; s; s = s->next) {
        if (!s->visible) continue;
        long long n = 0;
        for (const TinVertex* v = s->vertices.first; v; v = v->next)
            if (sciDrawn(v, is2D)) n += 4;
        *count += n;
        if (n > 0) *plain = false;
    }
}

// True also when there was nothing to draw; false means that shading a symbol failed and ends the
// group. Active points take the set's colour and follow the fringe switch, inactive ones have
// their own colour and pass 0 for it.
bool sciShade(bool is2D, SdShadePass* pass) {
    const ScatterDisplayOptions& o = sciOptions(is2D);
    if (!o.displayPointSymbols) return true;
    const ScatterSetList& sets = is2D ? sc2DScatterSets : sc3DScatterSets;
    const int kind = fringeOptions.displayFringes ? 1 : 0;
    for (const ScatterSet* s = sets.first; s; s = s->next) {
        if (!s->visible) continue;
        std::vector<ScSymbol> symbols;
        // A set whose symbols cannot be made is left out of the picture.
        if (!scCreateElementMtriList(s, is2D, &symbols)) continue;
        bool ok = true;
        for (const ScSymbol& sym : symbols) {
            if (sym.active)
                ok = sdiShadeTriList(*pass, sym.list, s->style.color, false, kind, nullptr, 0.0, true);
            else if (o.inactivePoints.display)
                ok = sdiShadeTriList(*pass, sym.list, o.inactivePoints.color, false, 0, nullptr, 0.0, false);
            if (!ok) break;
        }
        // Freed before the result is looked at, so a failed symbol does not leak the rest of the
        // set.
        scFreeElementMtriList(&symbols);
        if (!ok) return false;
    }
    return true;
}

// Point symbols are never data coloured; a set whose symbols cannot be
// made is left out, as in the shaded picture.
void sciLines(bool is2D, SdHiddenLinePass* pass) {
    const ScatterDisplayOptions& o = sciOptions(is2D);
    if (!o.displayPointSymbols) return;
    const ScatterSetList& sets = is2D ? sc2DScatterSets : sc3DScatterSets;
    for (const ScatterSet* s = sets.first; s && !pass->failed; s = s->next) {
        if (!s->visible) continue;
        std::vector<ScSymbol> symbols;
        if (!scCreateElementMtriList(s, is2D, &symbols)) continue;
        const int active = sdiHiddenLineColour(*pass, s->style.color, false);
        const int inactive = sdiHiddenLineColour(*pass, o.inactivePoints.color, false);
        for (const ScSymbol& sym : symbols) {
            if (sym.active)
                sdiStoreHiddenLinePolygons(*pass, sym.list, active, 0.0);
            else if (o.inactivePoints.display)
                sdiStoreHiddenLinePolygons(*pass, sym.list, inactive, 0.0);
        }
        scFreeElementMtriList(&symbols);
    }
}

// Each shown point's symbol a node named for the set kind: the set's colour
// for an active point, the inactive colour for another. A set whose
// symbols cannot be made stops the conversion (the report is made).
int sciConvert(bool is2D) {
    const ScatterDisplayOptions& o = sciOptions(is2D);
    if (!o.displayPointSymbols) return 0;
    const ScatterSetList& sets = is2D ? sc2DScatterSets : sc3DScatterSets;
    const char* name = is2D ? "2DScatterPoints" : "3DScatterPoints";
    Mtx4x4 identity;
    utMtxSetIdentity(identity);
    for (const ScatterSet* s = sets.first; s; s = s->next) {
        if (!s->visible) continue;
        std::vector<ScSymbol> symbols;
        // Nothing needs freeing here, since a failed build has already emptied the array.
        if (!scCreateElementMtriList(s, is2D, &symbols)) return 1;
        int result = 0;
        for (const ScSymbol& sym : symbols) {
            RtNodeAttributes attributes;
            attributes.name = name;
            // An inactive symbol exists only while inactive points are shown, so no further test
            // of the option is needed.
            attributes.colorIndex = sym.active ? s->style.color : o.inactivePoints.color;
            attributes.opacity = 1.0;
            const int node = vxStoreNode(name, 0, &attributes, nullptr, identity, 0);
            if (node < 0 || vxConvertTriangles(sym.list, node, identity) != 0) {
                result = 1;
                break;
            }
        }
        scFreeElementMtriList(&symbols);
        if (result != 0) return 1;
    }
    return 0;
}

}  // namespace

bool scCreateElementMtriList(const ScatterSet* set, bool is2D, std::vector<ScSymbol>* symbols) {
    // This empties the array without freeing any lists, so the caller must have released earlier
    // symbols with scFreeElementMtriList. A null set gives an empty array and true.
    symbols->clear();
    if (!set) return true;
    // The difference of two screen positions turns the pixel size into a world length and cancels
    // the view's offset. At 0.5 units per pixel, a size of 8 gives d = 4.
    const double d = std::fabs(vwScreenToWorldX(set->style.u.symbol.size) - vwScreenToWorldX(0.0));
    try {
        for (const TinVertex* v = set->vertices.first; v; v = v->next) {
            if (!sciDrawn(v, is2D)) continue;
            TriList* list = sciMakeSymbol(v, d);
            if (!list) throw std::bad_alloc();
            try {
                symbols->push_back(ScSymbol{list, v->active != 0});
            } catch (const std::bad_alloc&) {
                // The new list is not in the array yet, so the outer handler would miss it; it is
                // freed here before the exception goes on.
                soFreeTriList(&list);
                throw;
            }
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("scCreateElementMtriList");
        scFreeElementMtriList(symbols);
        return false;
    }
    return true;
}

void scFreeElementMtriList(std::vector<ScSymbol>* symbols) {
    for (ScSymbol& s : *symbols) soFreeTriList(&s.list);
    symbols->clear();
}

void scConnectShading() {
    rtConvertGroups[RT_GROUP_SCATTER_2D] = [] { return sciConvert(true); };
    rtConvertGroups[RT_GROUP_SCATTER_3D] = [] { return sciConvert(false); };
    SdSceneGroupEntry* g = sdSceneGroups;
    g[SD_GROUP_SCATTER_2D].count = [](long long* count, bool* plain) { sciCount(true, count, plain); };
    g[SD_GROUP_SCATTER_2D].shade = [](SdShadePass* pass) { return sciShade(true, pass); };
    g[SD_GROUP_SCATTER_3D].count = [](long long* count, bool* plain) { sciCount(false, count, plain); };
    g[SD_GROUP_SCATTER_3D].shade = [](SdShadePass* pass) { return sciShade(false, pass); };
    g[SD_GROUP_SCATTER_2D].hiddenLines = [](SdHiddenLinePass* pass) { sciLines(true, pass); };
    g[SD_GROUP_SCATTER_3D].hiddenLines = [](SdHiddenLinePass* pass) { sciLines(false, pass); };
}
