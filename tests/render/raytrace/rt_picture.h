// A small traced scene stored straight into the voxel space, the view and
// options of its picture, and what the tests read back of a picture (the
// canvas's pixels, a TIFF file's rows).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/transform.h"
#include "render/raytrace/rt_image.h"
#include "render/raytrace/ray_cast.h"
#include "render/raytrace/rt_camera.h"
#include "render/raytrace/rt_options.h"
#include "render/raytrace/rt_sample.h"
#include "render/raytrace/rt_scene.h"
#include "render/raytrace/voxel_space.h"
#include "render/shading/lighting_options.h"
#include "render/view/view.h"
#include "rt_shapes.h"
#include "support/scratch.h"
#include "support/test_source_dir.h"
#include "support/tool_run.h"
#include "support/voxel_arrays.h"
#include "work/media/tiff/tiff.h"

namespace rtpicture {

template <typename T>
T* heapArray(const std::vector<T>& items) {
    auto* copy = static_cast<T*>(std::malloc(sizeof(T) * (items.empty() ? 1 : items.size())));
    if (!items.empty()) std::memcpy(copy, items.data(), sizeof(T) * items.size());
    return copy;
}

// What a picture test changes of the tracer's and the view's state, put
// back as it was.
class SavedTracerState {
public:
    SavedTracerState() : options_(*rtGetRayTraceOptions()), ambient_(ambientLight), z_(vwView.zMagnification) {
        tiff_ = rtTiffHooks;
        rtTiffHooks.begin = tfBeginTiffStream;
        rtTiffHooks.putRow = tfPutColorRow;
        rtTiffHooks.putRows = tfPutColorRows;
        rtTiffHooks.end = tfEndTiffStream;
        RtOptions* o = rtGetRayTraceOptions();
        o->lights = nullptr;
        vwView.zMagnification = 1.0;
    }
    ~SavedTracerState() {
        int count = 0;
        rtGetSceneLights(&count);
        while (count > 0) {
            rtiDeleteLight(count);
            rtGetSceneLights(&count);
        }
        vxFreeSpace();
        rtiForgetSceneArrays();
        *rtGetRayTraceOptions() = options_;
        ambientLight = ambient_;
        vwView.zMagnification = z_;
        rtTiffHooks = tiff_;
        rtSetSampleMemoryLimits(0, 0);
    }

private:
    RtOptions options_;
    double ambient_;
    double z_;
    RtTiffHooks tiff_;
};

// The view from above and to the south of the 0..10 cube, all rays
// parallel, and the sampling every picture test starts from.
inline void setView(RtOptions* o) {
    o->viewX0 = o->viewY0 = 0.0;
    o->viewX1 = o->viewY1 = 1.0;
    const double direction[3] = {0.0, -0.6, 0.8}, up[3] = {0, 0, 1}, look[3] = {5.0, 4.0, 1.5};
    for (int a = 0; a < 3; ++a) {
        o->viewDirection[a] = direction[a];
        o->viewUp[a] = up[a];
        o->eye[a] = look[a] + 20.0 * direction[a];
    }
    o->eyeDistance = 20.0;
    o->viewWidth = 14.0;
    o->viewHeight = 14.0 * 3.0 / 4.0;
    o->parallel = 1;
    RtSampling& s = o->sampling;
    s = RtSampling{};
    s.method = 0;
    s.maxDepth = 5;
    s.voxelResolution = 8;
    s.colorTolerance = 0.1;
    s.blockWidth = s.blockHeight = 4;
    s.blockTolerance = 0.1;
    s.checkCenter = 1;
    s.showRows = 1;
}

// A cylinder whose axis is stored as a unit vector, as the lighting of its
// end caps takes it.
inline RtCylinder unitCylinder(bool capped, const double base[3], const double top[3], double r) {
    RtCylinder c = rtshape::cylinder(capped, base, top, r);
    const double length = std::sqrt(c.axis[0] * c.axis[0] + c.axis[1] * c.axis[1] + c.axis[2] * c.axis[2]);
    for (double& a : c.axis) a /= length;
    c.planeOffset0 = -(c.axis[0] * base[0] + c.axis[1] * base[1] + c.axis[2] * base[2]);
    c.planeOffset1 = -(c.axis[0] * top[0] + c.axis[1] * top[1] + c.axis[2] * top[2]);
    return c;
}

inline int storeNode(const char* name, int type, const double color[3], double transparency = 0.0) {
    Mtx4x4 identity;
    utMtxSetIdentity(identity);
    const int n = vxStoreNode(name, type, nullptr, color, identity, 0);
    RtNode* nodes = nullptr;
    vxGetNodes(&nodes);
    RtNode& node = nodes[n];
    node.ambient = 0.3;
    node.diffuse = 0.7;
    node.specular = 0.4;
    node.specularExponent = 6;
    node.transparency = transparency;
    node.refractiveIndex = 1.0;
    return n;
}

// A floor, a sphere, a capped and an open cylinder, a tilted pair of
// triangles of one node and a directional light; with extras also a glass
// sphere and a volume cell.
inline void buildScene(bool extras) {
    const double low[3] = {0, 0, 0}, high[3] = {10, 10, 10};
    vxReinitSpace(100);
    vxSetSpaceBounds(low, high);
    const double grey[3] = {0.7, 0.7, 0.7}, red[3] = {0.9, 0.2, 0.1}, green[3] = {0.2, 0.8, 0.3},
                 blue[3] = {0.2, 0.3, 0.9}, gold[3] = {0.9, 0.7, 0.2};
    std::vector<RtParallelogram> quads;
    std::vector<RtSphere> spheres;
    std::vector<RtCylinder> cylinders;
    const double corner[3] = {0, 0, 0}, e1[3] = {10, 0, 0}, e2[3] = {0, 10, 0};
    quads.push_back(rtshape::parallelogram(corner, e1, e2));
    const double c0[3] = {3, 4, 2};
    spheres.push_back(rtshape::sphere(c0, 1.5));
    const double b0[3] = {7, 3, 0}, t0[3] = {7, 3, 3}, b1[3] = {3, 7.5, 0}, t1[3] = {3, 7.5, 2.5};
    cylinders.push_back(unitCylinder(true, b0, t0, 1.0));
    cylinders.push_back(unitCylinder(false, b1, t1, 1.0));
    if (extras) {
        const double c1[3] = {6.5, 6.5, 2.5};
        spheres.push_back(rtshape::sphere(c1, 1.2));
    }
    vxSetParallelograms(heapArray(quads), static_cast<int>(quads.size()));
    vxSetSpheres(heapArray(spheres), static_cast<int>(spheres.size()));
    vxSetCylinders(heapArray(cylinders), static_cast<int>(cylinders.size()));
    vxiStorePrim(1, 0, storeNode("floor", 1, grey));
    vxiStorePrim(2, 0, storeNode("ball", 2, red));
    vxiStorePrim(3, 0, storeNode("post", 3, green));
    vxiStorePrim(3, 1, storeNode("pipe", 3, blue));
    if (extras) vxiStorePrim(2, 1, storeNode("glass", 2, blue, 0.5));
    // Two triangles of one node meeting at a crease.
    const int roof = storeNode("roof", 0, gold);
    const std::vector<double> corners = {5.5, 0.5, 1.0, 9.5, 0.5, 1.0, 7.5, 2.0, 2.5,
                                         7.5, 2.0, 2.5, 9.5, 0.5, 1.0, 9.5, 2.0, 1.5};
    std::size_t at = 0;
    Mtx4x4 identity;
    utMtxSetIdentity(identity);
    vxConvertTinTriangle(2,
                         [&](double c[9]) {
                             if (at + 9 > corners.size()) return false;
                             std::memcpy(c, &corners[at], 9 * sizeof(double));
                             at += 9;
                             return true;
                         },
                         roof, identity);
    if (extras) {
        RtOptions* o = rtGetRayTraceOptions();
        static double tv[2] = {0, 1}, tc[6] = {1, 0.2, 0, 1, 1, 0}, to[2] = {0.8, 1.0};
        o->transferCount = 2;
        o->transferValues = tv;
        o->transferColors = tc;
        o->transferOpacities = to;
        const double lowCell[3] = {4.3, 6.0, 0.1}, size[3] = {1.5, 1.5, 1.5},
                     values[8] = {0, 0.2, 0.4, 0.6, 0.3, 0.5, 0.7, 1};
        RtVolumeDescription* d = rtshape::oneCellVolume(lowCell, size, values);
        vxStoreVolumeGrid(d, storeNode("Volume_grid", 32, grey), identity);
        o->transferCount = 0;
        o->transferValues = o->transferColors = o->transferOpacities = nullptr;
    }
    ambientLight = 0.4;
    rtiLightCreate();
    int count = 0;
    rtGetSceneLights(&count);
    const double shine[3] = {0.4, -0.3, 0.866};  // towards the light
    rtiSetLightKind(count, 2);
    rtiSetLightDirection(count, shine);
    rtiSetLightIntensity(count, 0.9);
    rtSetVoxelsStale(1);
}

// A space whose only object lies far outside the view: every ray of the
// picture is cast (and counted) and misses.
inline void buildEmptyView() {
    const double low[3] = {90, 90, 90}, high[3] = {110, 110, 110}, c[3] = {100, 100, 100};
    vxReinitSpace(10);
    vxSetSpaceBounds(low, high);
    std::vector<RtSphere> spheres = {rtshape::sphere(c, 1.0)};
    vxSetSpheres(heapArray(spheres), 1);
    const double grey[3] = {0.5, 0.5, 0.5};
    vxiStorePrim(2, 0, storeNode("far", 2, grey));
    vxGenerateVoxel();
    rtiFetchSceneArrays();
    rtSetVoxelsStale(0);
}

// A TIFF file's size and its rows of red, green, blue bytes.
struct TiffRows {
    bool read = false;
    int width = 0, height = 0, bits = 0;
    std::vector<std::uint8_t> bytes;
};

inline TiffRows& tiffRowsTarget() {
    static TiffRows rows;
    return rows;
}

inline TiffRows readTiff(const std::string& path) {
    TiffRows& out = tiffRowsTarget();
    out = TiffRows{};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    TiffImage* image = tfReadTiffHeader(f, path);
    if (image) {
        out.width = static_cast<int>(image->width);
        out.height = static_cast<int>(image->height);
        out.bits = image->bitsPerPixel;
        out.read = tfReadStrips(f, image, [](TiffImage* im, std::uint32_t, const std::uint8_t* b) {
                       tiffRowsTarget().bytes.insert(tiffRowsTarget().bytes.end(), b, b + im->bytesPerRow);
                       return 0;
                   }) == 0;
        tfFreeTiffImage(image);
    }
    std::fclose(f);
    return out;
}

// Probe pixels of a picture against probe_oracle.py, a brute-force numpy
// tracer of each probe's four corner rays with the lighting of one
// directional light: the scene's primitives (triangles, parallelograms,
// spheres, cylinders), the light and the ambient go into a file with, for
// each probe, the picture's bytes and the corner rays. Probes lie on a
// grid from (x0, y0) by step, below x1 and y1, kept where our
// own corner rays hit one smooth patch of one primitive with one shadow
// mask and not the inside of an open cylinder (whose wall a shadow ray
// leaving it passes). pixel(x, y, rgb) gives the picture's bytes.
struct ProbeCheck {
    bool ran = false;  // the scene could be written and the oracle ran
    int probes = 0;
    int lit = 0;  // probes whose corners the light reaches
    int n = -1, compared = 0, hitsDiffer = 0, coloursDiffer = 0, worst = 0;
    std::string dump, output;
};

inline ProbeCheck checkProbes(const zuvtest::ScratchDir& dir, int x0, int y0, int x1, int y1, int step,
                              const std::function<void(int x, int y, int rgb[3])>& pixel) {
    ProbeCheck check;
    std::ostringstream out;
    out.precision(17);
    const auto [count, prims, nodes, tris, quads, spheres, cylinders, vertices, normals] = zuvtest::voxelArrays();
    auto put = [&](const double* v, int n) {
        for (int i = 0; i < n; ++i) out << ' ' << v[i];
    };
    auto point = [&](const Mpoint3& p) { out << ' ' << p.x << ' ' << p.y << ' ' << p.z; };
    for (int p = 0; p < count; ++p) {
        const RtNode& n = nodes[prims[p].node];
        const int g = prims[p].geometry;
        switch (n.type) {
        case 0:
            out << "tri";
            for (int k = 0; k < 3; ++k) point(vertices[tris[g].vertex[k]]);
            for (int k = 0; k < 3; ++k) point(normals[tris[g].vnormal[k]]);
            break;
        case 1:
            out << "quad";
            put(quads[g].corner, 3), put(quads[g].edge1, 3), put(quads[g].edge2, 3);
            break;
        case 2:
            out << "sphere";
            put(spheres[g].center, 3), put(&spheres[g].radius, 1);
            break;
        case 3:
            out << "cyl " << cylinders[g].capped;
            put(cylinders[g].base, 3), put(cylinders[g].top, 3), put(&cylinders[g].radius, 1);
            break;
        default:
            check.output = "a primitive the oracle does not know";
            return check;
        }
        put(n.color, 3);
        out << ' ' << n.ambient << ' ' << n.diffuse << ' ' << n.specular << ' ' << n.specularExponent << '\n';
    }
    int lightCount = 0;
    RtLight* const* lights = rtGetLights(&lightCount);
    if (lightCount != 1) {
        check.output = "not one light";
        return check;
    }
    double L[3];
    const double nowhere[3] = {0, 0, 0};
    rtiLightVector(lights[0], nowhere, L);
    out << "light";
    put(L, 3), put(lights[0]->color, 3);
    out << ' ' << lights[0]->intensity << '\n';
    out << "ambient " << rtGetAmbientColor()[0] << '\n';

    auto openCylinderInside = [&, nodes = nodes, prims = prims, cylinders = cylinders](const RtSample& c) {
        const RtNode& n = nodes[prims[c.hitPrim].node];
        if (n.type != 3) return false;
        const RtCylinder& cy = cylinders[prims[c.hitPrim].geometry];
        if (cy.capped) return false;
        double d[3], along = 0.0, aa = 0.0, radial = 0.0;
        for (int a = 0; a < 3; ++a) {
            d[a] = c.hitPoint[a] - cy.base[a];
            along += d[a] * cy.axis[a];
            aa += cy.axis[a] * cy.axis[a];
        }
        for (int a = 0; a < 3; ++a) radial += (d[a] - along / aa * cy.axis[a]) * c.normal[a];
        return radial < 0.0;
    };
    RtRayContext ray;
    for (int y = y0; y < y1; y += step)
        for (int x = x0; x < x1; x += step) {
            RtSample corner[4];
            bool one = true;
            for (int i = 0; i < 4; ++i) {
                rtiPixelRay(x + (i & 1), y + (i >> 1), corner[i].start, corner[i].direction);
                rtiTraceSample(&ray, &corner[i], 1.0);
                one = one && corner[i].hitPrim >= 0 && corner[i].hitPrim == corner[0].hitPrim &&
                      corner[i].shadowMask == corner[0].shadowMask;
                // One smooth patch of it: not a cap's edge or a silhouette.
                const double* n0 = corner[0].normal;
                const double* ni = corner[i].normal;
                one = one && n0[0] * ni[0] + n0[1] * ni[1] + n0[2] * ni[2] > 0.9;
            }
            if (!one || openCylinderInside(corner[0])) continue;
            ++check.probes;
            check.lit += !corner[0].shadowMask.empty() && corner[0].shadowMask[0] != 0;
            int rgb[3];
            pixel(x, y, rgb);
            out << "probe " << x << ' ' << y << ' ' << rgb[0] << ' ' << rgb[1] << ' ' << rgb[2];
            for (const RtSample& c : corner) {
                put(c.start, 3), put(c.direction, 3);
                out << ' ' << c.hitPrim;
            }
            out << '\n';
        }
    check.dump = out.str();
    const std::string path = dir.write("probes.txt", check.dump);
    const zuvtest::ToolRun oracle =
        zuvtest::runToolArgv({zuvtest::kPython, std::string(ZUV_TEST_SOURCE_DIR) + "/probe_oracle.py", path}, "");
    check.output = oracle.output + oracle.errors;
    check.ran = oracle.status == 0 &&
                std::sscanf(oracle.output.c_str(), "probes %d compared %d hits-differ %d colours-differ %d worst %d",
                            &check.n, &check.compared, &check.hitsDiffer, &check.coloursDiffer, &check.worst) == 5;
    return check;
}

}  // namespace rtpicture

