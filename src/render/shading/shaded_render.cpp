/*
 * Draws a picture by walking one table of scene groups, sdSceneGroups, whose entries are optional
 * function pointers. sdRenderScene first lets the groups prepare, then hands over to the ray
 * tracer or to sdiRenderInMode, and draws the legends only for a result of 0. The plot axes are a
 * group implemented here: their other callbacks read the chains that the prepare step builds, so
 * that step has to come first. The TIFF export either gives its path to the ray tracer or draws
 * through sdRenderScene and then writes the canvas.
 */
#include "render/shading/shaded_render.h"

#include <climits>
#include <string>

#include "foundation/trilist.h"
#include "foundation/util.h"
#include "render/axes/plot_axes.h"
#include "render/render_hooks.h"
#include "render/scene/legends.h"
#include "render/scene/scene.h"
#include "render/scene/scene_extents.h"
#include "render/shading/hidden_line_pass.h"
#include "render/shading/lighting_options.h"
#include "render/shading/shade_groups.h"
#include "render/shading/shade_pass.h"
#include "render/style/colors.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "toolkit/services/file_dialogs.h"

ShadedRenderHooks sdHooks;
SdSceneGroupEntry sdSceneGroups[SD_GROUP_COUNT];

std::int32_t sdShadingMethod = INT_MAX;
std::int32_t sdFlatMethod = 1;
bool sdSmoothLighting = true;
bool sdFringedXsectDrawn = false;
bool sdIsoSurfaceDrawn = false;
bool sdPlainScene = true;

const char* sdSceneGroupName(int group) {
    static const char* const names[SD_GROUP_COUNT] = {
        "boreholes",        "solids",          "TINs",           "cross sections",     "3D mesh shell",
        "3D grid shell",    "2D grid cells",   "2D mesh elements", "2D scatter points", "3D mesh elements",
        "3D grid cells",    "3D scatter points", "iso-surfaces",  "TIN vectors",        "2D mesh vectors",
        "2D grid vectors",  "3D mesh vectors", "3D grid vectors", "pathlines",          "plot axes"};
    // The names stand in the order of the group numbers; a number outside the table gives an empty
    // string.
    return group >= 0 && group < SD_GROUP_COUNT ? names[group] : "";
}

namespace {

// The window cleared for a picture, with the registered image behind the
// scene when it is shown and not draped.
void sdiClearForPicture() {
    dpClearGraphicsWindow();
    if (sdHooks.imageBehindScene) sdHooks.imageBehindScene();
}

// Has the signature of the ray tracer's beforeTracing callback. The TIFF export passes this one,
// so its ray-traced picture gets no image behind the scene.
void sdiClearOnly() { dpClearGraphicsWindow(); }

// ---- The plot axes, the render core's own group ---------------------------------------------

struct SdAxisPart {
    TriList* head;
    int color;
};

// The four chains of an axis with the colour of each; a chain whose part
// is not shown is empty.
void sdiAxisParts(const PlotAxis& a, SdAxisPart parts[4]) {
    // A null head makes the callers' loops run zero times, so none of them has to test the display
    // flags again.
    parts[0] = {a.line.display ? a.lineList : nullptr, a.line.color};
    parts[1] = {a.label.display ? a.labelList : nullptr, a.label.color};
    parts[2] = {a.ticks.display ? a.tickLists : nullptr, a.ticks.color};
    parts[3] = {a.numbers.display ? a.numberLists : nullptr, a.numbers.color};
}

void sdiPreparePlotAxes() {
    // A valid layout is kept, so the extents are measured only when layoutValid is clear. For an
    // empty scene no axes are built.
    if (!axPlotAxes.displayAxes || axPlotAxes.layoutValid) return;
    BYTE empty = 1;
    vwComputeSceneExtents(&empty, 0);
    if (!empty) axBuildPlotAxes();
}

// Adds to the running total instead of setting it, and ignores the second argument, so axes alone
// leave the scene plain.
void sdiCountPlotAxes(long long* count, bool*) {
    if (!axPlotAxes.displayAxes) return;
    for (const PlotAxis& a : axPlotAxes.axes) {
        SdAxisPart parts[4];
        sdiAxisParts(a, parts);
        for (const SdAxisPart& p : parts)
            for (const TriList* l = p.head; l; l = l->next) *count += l->ntris;
    }
}

bool sdiShadePlotAxes(SdShadePass* pass) {
    if (!axPlotAxes.displayAxes) return true;
    for (const PlotAxis& a : axPlotAxes.axes) {
        SdAxisPart parts[4];
        sdiAxisParts(a, parts);
        // No value colour function is passed, so a part's colour has to be a palette index, not
        // -1. The first failing store ends the walk.
        for (const SdAxisPart& p : parts)
            for (TriList* l = p.head; l; l = l->next)
                if (!sdiShadeTriListSegments(*pass, l, p.color, nullptr)) return false;
    }
    return true;
}

void sdiPlotAxesLines(SdHiddenLinePass* pass) {
    if (!axPlotAxes.displayAxes) return;
    for (const PlotAxis& a : axPlotAxes.axes) {
        SdAxisPart parts[4];
        sdiAxisParts(a, parts);
        for (const SdAxisPart& p : parts)
            for (TriList* l = p.head; l; l = l->next) sdiStoreHiddenLineSegments(*pass, l, p.color);
    }
}

}  // namespace

void sdConnectPlotAxesGroup() {
    SdSceneGroupEntry& e = sdSceneGroups[SD_GROUP_PLOT_AXES];
    e.prepare = sdiPreparePlotAxes;
    e.count = sdiCountPlotAxes;
    e.shade = sdiShadePlotAxes;
    e.hiddenLines = sdiPlotAxesLines;
}

long long sdiCountScenePolygons() {
    long long count = 0;
    // Starts as plain, for a count callback to clear; the legends get the outcome through
    // sdPlainScene.
    bool plain = true;
    for (const SdSceneGroupEntry& g : sdSceneGroups)
        if (g.count) g.count(&count, &plain);
    sdPlainScene = plain;
    return count;
}

int sdiRenderInMode() {
    sdiClearForPicture();
    rdSetLineStyle(0, 1);
    const int mode = shadingAlgorithm;
    switch (mode) {
        case 0:
            dpSelectColorRamp(2);
            return sdiDrawHiddenLines(false);
        case 1:
        case 2:
        case 3: {
            dpSelectColorRamp(1);
            uiSetRowDithering(0);
            // Colours come out unlit while this is clear. Both settings are put back below after
            // success and failure alike, which is why the result is held in a variable: a return
            // from inside this block would leave a later smooth picture unlit, as mode 4 does not
            // set the flag itself.
            sdSmoothLighting = false;
            int result = sdiShadeSurfaces();
            // The lines go only over a finished scan-line picture, and their result then becomes
            // the picture's.
            if (mode == 2 && result == 0) result = sdiDrawHiddenLines(true);
            sdSmoothLighting = true;
            uiSetRowDithering(1);
            return result;
        }
        case 4:
            dpSelectColorRamp(1);
            return sdiShadeSurfaces();
        // Any other mode leaves just the cleared window and reports it complete, so the legends
        // are still drawn.
        default: return 0;
    }
}

int sdRenderScene() {
    // Cleared before anything draws, or the legends could show hints left by an earlier picture.
    sdFringedXsectDrawn = false;
    sdIsoSurfaceDrawn = false;
    for (const SdSceneGroupEntry& g : sdSceneGroups)
        if (g.prepare) g.prepare();
    int result = 0;
    if (sdShadingMethod == 3) {
        if (!sdHooks.rayTrace) {
            rdNoteEmptyHook("sdHooks.rayTrace");
            result = 1;
        } else {
            // A conversion that failed drew nothing: the picture is not
            // complete, so no legend is put over an uncleared window.
            const int traced = sdHooks.rayTrace(nullptr, sdiClearForPicture);
            // A failed conversion, -1, becomes 1; other results pass through unchanged.
            result = traced < 0 ? 1 : traced;
        }
    } else {
        result = sdiRenderInMode();
    }
    if (result == 0)
        dpDrawLegends(0, 0, 0, 0, sdFringedXsectDrawn ? 1 : 0, sdIsoSurfaceDrawn ? 1 : 0, 1, sdPlainScene ? 1 : 0);
    // The steps from here on also run after a picture that stopped early.
    if (sdHooks.mapOverlays) sdHooks.mapOverlays();
    dpDrawOrientationTriad(0, -1, 0);
    rdFlush();
    return result;
}

BYTE sdRenderToTiffFile() {
    std::string directory, name = "zuv.tif";
    ouGetStartDirectory(directory);
    if (!ouGetSaveFileName("Input TIFF File Name", directory, name, 21)) return 1;
    // Joined without a separator, so the directory must already end in one.
    const std::string path = directory + name;
    bool ok = false;
    if (sdShadingMethod == 3) {
        if (!sdHooks.rayTrace) {
            rdNoteEmptyHook("sdHooks.rayTrace");
            return 0;
        }
        // This path does not go through sdRenderScene, so its group preparation, legends and
        // overlays are not run; -1 and positive results both count as failure.
        ok = sdHooks.rayTrace(path.c_str(), sdiClearOnly) == 0;
    } else {
        if (!sdHooks.writeCanvasToTiff) {
            rdNoteEmptyHook("sdHooks.writeCanvasToTiff");
            return 0;
        }
        ok = sdRenderScene() == 0;
        if (ok) {
            // The writer takes the current canvas, so the window's is selected first.
            rdSelectCanvas(0, -1);
            ok = sdHooks.writeCanvasToTiff(path.c_str()) == 0;
        }
    }
    return ok ? 1 : 0;
}

bool sdShadedRendererBuilt() { return sdHooks.renderScene != nullptr; }
