#include "render/shading/hidden_line_pass.h"

#include <cmath>
#include <iterator>

#include "foundation/trilist.h"
#include "render/backends/hidden_line.h"
#include "render/geometry/clip.h"
#include "render/geometry/trilist_draw.h"
#include "render/shading/shade_groups.h"
#include "render/shading/shaded_render.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"

namespace {

// The fixed object colours of the palette make the colour table: palette
// colour c is table entry c + 1.
constexpr int kHiddenLineColours = 20;

// The groups in the order the lines are stored; the shells, the pathlines
// and the plot axes are lines of their own, drawn only in the "Hidden
// line" mode (over a shaded picture the shading has drawn them).
struct SdiLineGroup {
    SdSceneGroup group;
    bool hiddenLineModeOnly;
};

constexpr SdiLineGroup kLineGroups[] = {
    {SD_GROUP_TINS, false},          {SD_GROUP_BOREHOLES, false},        {SD_GROUP_SOLIDS, false},
    {SD_GROUP_CROSS_SECTIONS, false}, {SD_GROUP_MESH_SHELL, true},        {SD_GROUP_GRID_SHELL, true},
    {SD_GROUP_GRID_2D, false},       {SD_GROUP_SCATTER_2D, false},       {SD_GROUP_SCATTER_3D, false},
    {SD_GROUP_MESH_2D, false},       {SD_GROUP_MESH_3D, false},          {SD_GROUP_GRID_3D, false},
    {SD_GROUP_ISO_SURFACES, false},  {SD_GROUP_TIN_VECTORS, false},      {SD_GROUP_MESH_2D_VECTORS, false},
    {SD_GROUP_GRID_2D_VECTORS, false}, {SD_GROUP_MESH_3D_VECTORS, false}, {SD_GROUP_GRID_3D_VECTORS, false},
    {SD_GROUP_PATHLINES, true},      {SD_GROUP_PLOT_AXES, true},
};
static_assert(std::size(kLineGroups) == SD_GROUP_COUNT, "every group has its place in the line order");

// The table entry of a palette colour; -1 is black. A colour the table
// does not hold is drawn black rather than lost.
int sdiColourCode(int colour) {
    if (colour == -1) return 2;
    return colour >= 0 && colour < kHiddenLineColours ? colour + 1 : 2;
}

bool sdiFiniteVertex(const ShadeVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void sdiNoteStore(SdHiddenLinePass& pass, int result) {
    if (result != 0) pass.failed = true;
}

bool sdiVertexOk(const TriList* list, int v) { return v >= 0 && v < list->nverts; }

}  // namespace

int sdiHiddenLineColour(const SdHiddenLinePass& pass, int objectColour, bool dataColoured) {
    if (!pass.overShaded) return objectColour;
    return objectColour == 1 && !dataColoured ? 0 : 1;
}

int sdiHiddenLineVectorColour(const SdHiddenLinePass& pass, int vectorColour, bool vary) {
    if (!pass.overShaded) return vary ? 1 : vectorColour;
    return sdiHiddenLineColour(pass, vectorColour, vary);
}

void sdiStoreHiddenLineTriangle(SdHiddenLinePass& pass, const ShadeVertex* screen, int edgeBits, int colour) {
    if (pass.failed) return;
    for (int k = 0; k < 3; ++k)
        if (!sdiFiniteVertex(screen[k])) return;
    const double w = pass.view.width, h = pass.view.height;
    ClipVertex v[cpMaxTriangleClip];
    Mpoint3 normals[cpMaxTriangleClip] = {};
    int vertexFlags[cpMaxTriangleClip] = {};
    int outcodes[cpMaxTriangleClip] = {};
    double boundary[cpMaxTriangleClip][6];
    int edges[cpMaxTriangleClip] = {edgeBits & 1, (edgeBits >> 1) & 1, (edgeBits >> 2) & 1};
    for (int k = 0; k < 3; ++k) {
        v[k] = ClipVertex{screen[k].x / w, screen[k].y / h, screen[k].z, 1.0};
        cpiComputeBoundaryCodes(v[k].x, v[k].y, v[k].z, boundary[k], &outcodes[k]);
    }
    const int n = cpClipTriangleToUnitSquare(v, normals, vertexFlags, boundary, outcodes, nullptr, edges);
    if (n < 3) return;
    sdiNoteStore(pass, hlStorePoly(n, v, nullptr, 0, nullptr, nullptr, edges, sdiColourCode(colour)));
}

void sdiStoreHiddenLinePolygons(SdHiddenLinePass& pass, TriList* list, int colour, double featureAngle) {
    if (pass.failed || !list || list->ntris <= 0 || !list->tris || !list->verts) return;
    const bool useAngle = featureAngle > 1e-6;
    const double cosLimit = useAngle ? std::cos(featureAngle * 3.141592654 / 180.0) : 1.0;
    if (useAngle) dpMarkBackFacingTriangles(list);
    for (int i = 0; i < list->ntris && !pass.failed; ++i) {
        ShadeVertex screen[3];
        if (!sdiTriangleOnScreen(pass.view, list, list->tris[i], screen)) continue;
        int edgeBits = dpiTriListEdges(list, i, 1.0, false);
        if (useAngle) edgeBits &= dpiTriListEdges(list, i, cosLimit, true);
        sdiStoreHiddenLineTriangle(pass, screen, edgeBits, colour);
    }
}

void sdiStoreHiddenLineSegments(SdHiddenLinePass& pass, TriList* list, int colour) {
    if (pass.failed || !list || list->ntris <= 0 || !list->tris || !list->verts) return;
    const double w = pass.view.width, h = pass.view.height;
    for (int i = 0; i < list->ntris && !pass.failed; ++i) {
        const TriListTriangle& tri = list->tris[i];
        if (tri.kind != 4) continue;
        if (!sdiVertexOk(list, tri.vertex[0]) || !sdiVertexOk(list, tri.vertex[1])) continue;
        ClipVertex ends[2];
        for (int k = 0; k < 2; ++k) {
            const Mpoint3& p = list->verts[tri.vertex[k]];
            const ShadeVertex s = sdiScreenPoint(pass.view, p.x, p.y, p.z);
            ends[k] = ClipVertex{s.x / w, s.y / h, s.z, 1.0};
        }
        sdiNoteStore(pass, hlStoreVect(ends, nullptr, -1, -1, sdiColourCode(colour), nullptr));
    }
}

int sdiDrawHiddenLines(bool overShaded) {
    int window = 0, control = -1;
    rdGetCurrentCanvas(&window, &control);
    // No window's canvas is current: there is nothing to draw on (asking
    // for the size of window -1 would try to open it).
    if (window < 0) return 0;
    int width = 0, height = 0;
    rdGetWindowCanvasSize(&width, &height, window, control);
    const long long count = sdiCountScenePolygons();
    if (count == 0 || width <= 0 || height <= 0) return 0;
    // No group that stores lines: the line tables, sized for the whole
    // scene, would be made and swept for nothing.
    bool anyLines = false;
    for (const SdiLineGroup& g : kLineGroups)
        anyLines = anyLines || (sdSceneGroups[g.group].hiddenLines && !(g.hiddenLineModeOnly && overShaded));
    if (!anyLines) return 0;
    if (hlInitHiddenLine(kHiddenLineColours, count) != 0) return 0;
    for (int c = 0; c < kHiddenLineColours; ++c) {
        double red = 0.0, green = 0.0, blue = 0.0;
        rdGetPaletteColor(c, &red, &green, &blue);
        hlStoreCol(red, green, blue);
    }
    SdHiddenLinePass pass;
    pass.overShaded = overShaded;
    sdiSetUpPass(&pass.view, overShaded ? 2 : 0, width, height);
    for (const SdiLineGroup& g : kLineGroups) {
        if (g.hiddenLineModeOnly && overShaded) continue;
        const SdSceneGroupEntry& e = sdSceneGroups[g.group];
        if (e.hiddenLines) e.hiddenLines(&pass);
        if (pass.failed) break;
    }
    hlHidlin();
    rdFlush();
    return 0;
}
