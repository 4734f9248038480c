// The ray tracer's bench scene: an 80,000-triangle lattice TIN with a wavy
// surface and 40 tessellated borehole cylinders, stored into the voxel
// space as one node, seen in an oblique parallel view over the whole TIN.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench_scenes.h"
#include "foundation/transform.h"
#include "render/raytrace/rt_camera.h"
#include "render/raytrace/rt_options.h"
#include "render/raytrace/rt_scene.h"
#include "render/raytrace/voxel_space.h"

namespace benchscene {

// Nine doubles a triangle.
inline const std::vector<double>& terrainCorners() {
    static std::vector<double> corners;
    if (!corners.empty()) return corners;
    Tin* tin = latticeTin(200, true, 0.0, 0.0);
    for (TinTriangle* t = tin->triangles.first; t; t = t->next)
        for (TinVertex* v : t->corners) {
            const double x = v->x, y = v->y;
            corners.push_back(x);
            corners.push_back(y);
            corners.push_back(10 * std::sin(0.05 * x) * std::cos(0.07 * y) + 5 * std::sin(0.13 * (x + y)));
        }
    tnDeleteTin(&tin);
    // 40 boreholes: 16-sided open cylinders of radius 1 from z -40 to 20.
    for (int b = 0; b < 40; ++b) {
        const double cx = 15.0 + 24.0 * (b % 8), cy = 20.0 + 38.0 * (b / 8);
        for (int s = 0; s < 16; ++s) {
            const double a0 = 2 * M_PI * s / 16, a1 = 2 * M_PI * (s + 1) / 16;
            const double x0 = cx + std::cos(a0), y0 = cy + std::sin(a0);
            const double x1 = cx + std::cos(a1), y1 = cy + std::sin(a1);
            const double quad[2][9] = {{x0, y0, -40, x1, y1, -40, x1, y1, 20}, {x0, y0, -40, x1, y1, 20, x0, y0, 20}};
            for (const auto& tri : quad) corners.insert(corners.end(), tri, tri + 9);
        }
    }
    return corners;
}

// The triangles as one node of the voxel space (not yet sorted into
// cells), with the voxel resolution a picture of them gets, in the terrain
// and boreholes' bounds or, when given, the triangles' own (as the scene's
// extents bound the program's); the node's index.
inline int storeTerrain(const std::vector<double>& corners, bool ownBounds = false) {
    Mtx4x4 identity;
    utMtxSetIdentity(identity);
    vwView.zMagnification = 1.0;
    RtOptions* o = rtGetRayTraceOptions();
    // The cube root of the primitives.
    o->sampling.voxelResolution = static_cast<int>(std::pow(static_cast<double>(corners.size() / 9), 0.333333));
    vxReinitSpace(static_cast<int>(corners.size() / 9));
    double lo[3] = {0, 0, -40}, hi[3] = {200, 200, 20};
    if (ownBounds) {
        for (int a = 0; a < 3; ++a) lo[a] = hi[a] = corners[static_cast<std::size_t>(a)];
        for (std::size_t i = 0; i < corners.size(); ++i) {
            lo[i % 3] = std::min(lo[i % 3], corners[i]);
            hi[i % 3] = std::max(hi[i % 3], corners[i]);
        }
    }
    vxSetSpaceBounds(lo, hi);
    const double white[3] = {1, 1, 1};
    const int node = vxStoreNode("scene", 0, nullptr, white, identity, 0);
    std::size_t at = 0;
    vxConvertTinTriangle(
        static_cast<int>(corners.size() / 9),
        [&](double c[9]) {
            if (at + 9 > corners.size()) return false;
            for (int k = 0; k < 9; ++k) c[k] = corners[at + k];
            at += 9;
            return true;
        },
        node, identity);
    return node;
}

// The oblique parallel view over the whole TIN, set up for a canvas of
// width x height.
inline void terrainCamera(int width, int height) {
    RtOptions* o = rtGetRayTraceOptions();
    const double d[3] = {0.55, -0.6, 0.58};
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int a = 0; a < 3; ++a) {
        o->viewDirection[a] = d[a] / len;
        o->eye[a] = (a < 2 ? 100.0 : 0.0) + 400.0 * d[a] / len;
    }
    o->viewUp[0] = o->viewUp[1] = 0.0;
    o->viewUp[2] = 1.0;
    o->eyeDistance = 400.0;
    o->viewWidth = 260.0;
    o->viewHeight = 195.0;
    o->viewX0 = o->viewY0 = 0.0;
    o->viewX1 = o->viewY1 = 1.0;
    o->parallel = 1;
    rtiSetUpCameraForSize(width, height);
}

// Towards the sun of both benches.
inline const double kTerrainSun[3] = {0.26726124191242440, 0.53452248382484879, 0.80178372573727319};

}  // namespace benchscene
