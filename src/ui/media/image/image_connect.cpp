// What the map image offers the rest of the program: its slot in the scene
// pass and the extents walk, the framing test, the draping of the shaded
// surfaces, the deleters of File New and the registration files of File
// Open, the project file and Save As.
#include "data/files/file_hooks.h"
#include "data/mesh/display/mesh_display.h"
#include "render/render_hooks.h"
#include "render/scene/scene_extents.h"
#include "render/scene/scene_hooks.h"
#include "render/shading/shaded_render.h"
#include "toolkit/drawing/draw.h"
#include "ui/files/new_project.h"
#include "ui/media/image/map_image.h"
#include "work/media/image_options.h"
#include "work/media/texture/texture.h"

namespace {

// Behind everything, while the image is shown and not draped.
bool tmiShownBehind() { return tmMapImage.image && imageDisplayFlag && tmMapImage.drapeMode == 0; }

bool tmiDrawBehind(DpScenePass*) {
    // A bitmap dithered for another render palette shows wrong colours on a
    // palette display: it is sampled again for the palette loaded now.
    if (drIsPaletteDisplay() && tmImagePaletteChanged() && tmMapImage.bitmapId >= 0) {
        int window = 0, control = -1;
        drGetCurrentCanvas(&window, &control);
        tmMapImage.cornersChanged = 1;
        tmSampleImage();
        drSelectCanvas(window, control);
    }
    tmComputeImageViewport();
    return true;
}

bool tmiWalkImage(VwExtentsWalk* walk) { return !walk->gridFrame && tmAddImageExtents(walk) != 0; }

}  // namespace

void tmConnect() {
    dpSceneDrawers[DP_SLOT_IMAGE_VIEWPORT].shown = tmiShownBehind;
    dpSceneDrawers[DP_SLOT_IMAGE_VIEWPORT].draw = tmiDrawBehind;
    vwExtentsSteps[VW_STEP_IMAGE] = tmiWalkImage;
    rdHooks.tmSceneExtentsMatchImage = [] { return tmExtentsMatchImage() != 0; };
    sdHooks.drapedImage = [](int surface, const void* tin) {
        return static_cast<const void*>(tmDrapedImage(surface, static_cast<const Tin*>(tin)));
    };
    sdHooks.textureCoordinates = [](const void*, double x, double y, double* u, double* v) {
        tmGetTextureCoordinates(x, y, u, v);
    };
    sdHooks.currentMapImage = [] { return static_cast<const void*>(tmGetCurrentImage()); };
    sdHooks.textureColor = [](const void* image, double u, double v, double du, double dv, double* rgb) {
        // The look-up reads the map; the renderers only refer to it.
        txGetTextureColor(const_cast<TexMap*>(static_cast<const TexMap*>(image)), u, v, du, dv, rgb);
    };
    bd2DMeshDrapeHook = [](MaterialZone* zones) { tmDrapeTriLists(2, zones); };
    daDeleteHooks.tmImageRegistered = [] { return tmGetCurrentImage() != nullptr; };
    daDeleteHooks.tmDeleteImage = tmDeleteImage;
    daFileHooks.daReadImageRegistrationFile = tmOpenRegistrationFile;
    daFileHooks.tmWriteImageRegistrationFile = tmWriteRegistrationFile;
}
