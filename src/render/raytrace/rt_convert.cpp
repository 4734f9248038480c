/*
 * Builds the tracer's scene from what the current view shows and runs one picture from it.
 * rtTraceScene drives the work: rtConvertSceneForRayTracer readies the voxel space, runs the
 * registered groups, then derives the camera, the voxel resolution and the light; rtRaytrace
 * traces the result, and the scene is released. The steps hand their results on through the voxel
 * space and the shared RtOptions, while return values only tell success from failure. The space
 * bounds, look point and light direction carry the view's zMagnification, so they have to change
 * together.
 */
#include "render/raytrace/rt_convert.h"

#include <cmath>
#include <string>

#include "foundation/geom3d.h"
#include "foundation/messages.h"
#include "foundation/transform.h"
#include "foundation/trilist.h"
#include "render/raytrace/ray_cast.h"
#include "render/raytrace/rt_image.h"
#include "render/raytrace/rt_options.h"
#include "render/raytrace/volume_grid.h"
#include "render/raytrace/voxel_space.h"
#include "render/render_hooks.h"
#include "render/scene/scene_extents.h"
#include "render/shading/lighting_options.h"
#include "render/shading/raytrace_options.h"
#include "render/shading/shaded_render.h"
#include "render/style/color_ramp_options.h"
#include "render/style/colors.h"
#include "render/view/view.h"
#include "toolkit/drawing/draw.h"

RtGroupConvert rtConvertGroups[RT_GROUP_COUNT] = {};
RtConvertHooks rtConvertHooks;

namespace {

// Indexed by RtConvertGroup, so the names must keep the enum's order. A missing last name would
// leave a null pointer, from which rtiRunGroup would build a string.
const char* const rtiGroupNames[RT_GROUP_COUNT] = {
    "TINs",          "2D grid cells",       "2D grid boundary",   "2D mesh elements",   "2D scatter points",
    "3D scatter points", "solids",          "DXF drawing",        "boreholes",          "iso-surfaces",
    "iso-surface caps",  "cross sections",  "2D mesh vectors",    "3D mesh vectors",    "2D grid vectors",
    "3D grid vectors",   "TIN vectors",     "cross-section vectors", "3D grid volume",  "3D grid cells",
    "3D grid shell",     "3D mesh elements", "3D mesh shell",
};

void rtiUnit(double v[3]) {
    Mpoint3 u;
    gmNormalizeVector(v[0], v[1], v[2], &u);
    v[0] = u.x, v[1] = u.y, v[2] = u.z;
}

// A direction from view space to world: the difference of its two
// untransformed ends, so that the view's translation does not enter it.
void rtiUntransformDirection(double d[3]) {
    double origin[3] = {0, 0, 0};
    vwUntransformPoint(origin);
    vwUntransformPoint(d);
    for (int a = 0; a < 3; ++a) d[a] -= origin[a];
}

bool rtiRunGroup(int g) {
    // A group that nobody has connected is noted and counts as converted, so the other groups
    // still run.
    if (!rtConvertGroups[g]) {
        rdNoteEmptyHook((std::string("ray-trace group ") + rtiGroupNames[g]).c_str());
        return true;
    }
    return rtConvertGroups[g]() == 0;
}

}  // namespace

const char* rtConvertGroupName(int group) {
    return group >= 0 && group < RT_GROUP_COUNT ? rtiGroupNames[group] : "";
}

// In each branch dir points from the scene to the eye, which is the sense rtiSetUpCameraForSize
// expects of viewDirection.
void rtiSetUpRayTraceCamera() {
    RtOptions* o = rtGetRayTraceOptions();
    // The viewing box: the view window and the scene's z range, in view
    // space (what the settings keep as the "Viewing" box).
    struct {
        double xMin, xMax, yMin, yMax, zMin, zMax;
    } box = {vwView.viewWindow.xMin, vwView.viewWindow.xMax, vwView.viewWindow.yMin,
             vwView.viewWindow.yMax, vwView.zMin,             vwView.zMax};
    const double z = vwView.zMagnification;
    double dir[3], up[3], distance;
    // Keeps the eye off the look point when the box is flat: with zMin equal to zMax a plan view
    // still gets distance 1, and the camera's parallel direction has a length to normalize.
    auto atLeastOne = [](double v) { return v > 1.0 ? v : 1.0; };
    if (vwView.planView) {
        dir[0] = 0, dir[1] = 0, dir[2] = 1;
        up[0] = 0, up[1] = 1, up[2] = 0;
        distance = atLeastOne(box.zMax - box.zMin);
    } else if (vwView.frontView) {
        dir[0] = 0, dir[1] = -1, dir[2] = 0;
        up[0] = 0, up[1] = 0, up[2] = 1;
        distance = atLeastOne(box.yMax - box.yMin);
    } else if (vwView.sideView) {
        dir[0] = 1, dir[1] = 0, dir[2] = 0;
        up[0] = 0, up[1] = 0, up[2] = 1;
        distance = atLeastOne(box.xMax - box.xMin);
    } else {
        dir[0] = 0, dir[1] = 0, dir[2] = 1;
        rtiUntransformDirection(dir);
        // The traced world is stretched in z, so the direction is stretched too and then brought
        // back to unit length.
        dir[2] *= z;
        rtiUnit(dir);
        Mpoint3 zx, u;
        gmComputeCrossProduct(0, 0, 1, dir[0], dir[1], dir[2], &zx);
        // dir x (z x dir) is the part of world z at right angles to dir. For dir (0.6, 0, 0.8) it
        // is (-0.48, 0, 0.36); its length of 0.6 does not matter, since the camera normalizes its
        // axes.
        gmComputeCrossProduct(dir[0], dir[1], dir[2], zx.x, zx.y, zx.z, &u);
        up[0] = u.x, up[1] = u.y, up[2] = u.z;
        const double dx = box.xMax - box.xMin, dy = box.yMax - box.yMin, dz = box.zMax - box.zMin;
        distance = atLeastOne(std::sqrt(dx * dx + dy * dy + dz * dz) * z);
    }
    int w = 0, h = 0;
    drSelectCanvas(0, -1);
    drGetCanvasSize(&w, &h);
    // The world size of the whole canvas, edge to edge; fabs drops the sign where screen and world
    // axes run opposite ways.
    o->viewWidth = std::fabs(vwScreenToWorldX(w) - vwScreenToWorldX(0));
    o->viewHeight = std::fabs(vwScreenToWorldY(h) - vwScreenToWorldY(0));
    double look[3] = {(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2, (box.zMin + box.zMax) / 2};
    vwUntransformPoint(look);
    look[2] *= z;
    for (int a = 0; a < 3; ++a) {
        o->viewDirection[a] = dir[a];
        o->viewUp[a] = up[a];
        // rtiSetUpCameraForSize finds the look point again as eye minus direction times
        // eyeDistance, so the three fields must agree.
        o->eye[a] = look[a] + dir[a] * distance;
    }
    o->eyeDistance = distance;
}

// texture must point to a TexMap, as the cast below relies on it. Without a list the node is
// stored empty and 0 returned; when converting the triangles fails, 1 is returned although the
// node has already been stored.
int rtStoreTriListNode(const std::string& name, const std::string& material, int color, double opacity,
                       const TriList* list, const void* texture) {
    Mtx4x4 identity;
    utMtxSetIdentity(identity);
    RtNodeAttributes attributes;
    attributes.name = material.c_str();
    attributes.colorIndex = color;
    attributes.opacity = opacity;
    // Only the first list is asked: the zones' lists are draped whole.
    const bool textured = texture && list && list->texCoords;
    attributes.textureMaps = textured ? static_cast<const TexMap*>(texture) : nullptr;
    const int node = vxStoreNode(name.c_str(), 0, &attributes, nullptr, identity, textured ? 1 : 0);
    if (node < 0) return 1;
    return list && vxConvertTriangles(list, node, identity) != 0 ? 1 : 0;
}

int rtConvertSceneForRayTracer() {
    if (!rtSettings.doSurfaceRayTrace && !rtSettings.doVolumeRayTrace) {
        // Said, so that Shade does not silently draw nothing.
        gnMessage(mkInformation, "Nothing to ray trace: Surfaces and Volumes are both off.");
        return 1;
    }
    vxReinitSpace(static_cast<int>(sdiCountScenePolygons()));
    vwInvertViewMatrix();
    BYTE empty = 0;
    vwComputeSceneExtents(&empty, 0);
    double low[3], high[3];
    vwGetSceneExtents(low, high);
    low[2] *= vwView.zMagnification;
    high[2] *= vwView.zMagnification;
    vxSetSpaceBounds(low, high);
    dpSelectColorRamp(1);
    if (rtSettings.doVolumeRayTrace) {
        rtSetVolumeMethod(rtSettings.volumeRayTraceMethod);
        rtSetVolumeDensity(rtSettings.cloudDensity);
        // Unlike an unconnected group, a missing transfer-table hook ends the conversion.
        if (!rtConvertHooks.buildTransferTable) {
            rdNoteEmptyHook("rtConvertHooks.buildTransferTable");
            return 1;
        }
        if (rtConvertHooks.buildTransferTable(rtSettings.volumeRayTraceMethod) != 0) return 1;
    }
    // With surfaces off the walk starts at index 18, the 3D grid volume, and skips 0 to 17.
    for (int g = rtSettings.doSurfaceRayTrace ? 0 : rtFirstAlwaysGroup; g < RT_GROUP_COUNT; ++g)
        if (!rtiRunGroup(g)) return 1;
    rtiSetUpRayTraceCamera();
    RtOptions* o = rtGetRayTraceOptions();
    o->sampling.shadows = rtSettings.computeShadows;
    RtPrim* prims = nullptr;
    const int count = vxGetPrims(&prims);
    // Roughly the cube root of the primitive count, truncated: 5000 primitives give 17, none give
    // 0.
    o->sampling.voxelResolution = static_cast<int>(std::pow(static_cast<double>(count), 0.333333));
    // A null array makes rtiLightCreate start a new list, whatever the old count, so the light
    // made next is number 1. The count read back below doubles as that light's number.
    o->lights = nullptr;
    if (rtiLightCreate() != 0) return 1;
    double light[3] = {-lightVector[0], -lightVector[1], -lightVector[2]};
    rtiUnit(light);
    rtiUntransformDirection(light);
    // Stretching z changes the length, hence the second rtiUnit: (0.6, 0, 0.8) at magnification 2
    // becomes (0.6, 0, 1.6), then about (0.35, 0, 0.94).
    light[2] *= vwView.zMagnification;
    rtiUnit(light);
    int lights = 0;
    rtGetSceneLights(&lights);
    rtiSetLightDirection(lights, light);
    rtiSetLightColor(lights, 1.0, 1.0, 1.0);
    rtiSetLightIntensity(lights, 1.0);
    rtiSetLightKind(lights, 2);
    rtSetVoxelGridStale(1);
    // Makes rtRaytrace generate the voxels again for the new primitives; it clears the flag once
    // that succeeds.
    rtSetVoxelsStale(1);
    drSetRenderPalette(0, nullptr, colorRampOptions.minHue, colorRampOptions.maxHue);
    return 0;
}

int rtTraceScene(const char* tiffPath, void (*beforeTracing)()) {
    if (rtConvertSceneForRayTracer() != 0) {
        // A conversion can stop halfway, so what it stored is released here as well. Code 901
        // keeps the opacity curve, which only 900 releases.
        rtFreeRayTraceScene(901);
        return -1;
    }
    if (beforeTracing) beforeTracing();
    rtSetTiffOutput(tiffPath != nullptr, tiffPath);
    const int result = rtRaytrace();
    // The options outlive this picture; left on, the next rtRaytrace would write the file again.
    rtSetTiffOutput(false, nullptr);
    rtFreeRayTraceScene(901);
    return result;
}
