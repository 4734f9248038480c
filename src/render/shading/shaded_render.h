// Rendered pictures: the scene drawn in the display mode (shadingAlgorithm,
// render/shading/lighting_options.h: 0 hidden lines, 1 flat shading through
// the depth-sorted polygon fill, 2 flat shading through the scan-line back
// end with hidden lines drawn over it, 3 flat shading through the z-buffer,
// 4 smooth shading, 5 ray tracing), then the legends and the map's overlays
// on top. The Display menu's Shade command, printing, the clipboard copy
// and film-loop frames all draw through sdRenderScene; the ordinary
// wire-frame display (dpDrawScene) does not.
#pragma once

#include <cstdint>

#include "platform/types.h"

// What the renderer asks of subsystems that hold their own services. An
// empty entry means the subsystem is not built: no image is ever draped or
// shown behind the scene, nothing is ray-traced or written as TIFF (the
// commands that would need them are greyed).
struct ShadedRenderHooks {
    // The renderer's entry point as the printing and clipboard paths of
    // the toolkit call it (filled by renderConnect).
    int (*renderScene)() = nullptr;
    // Ray tracing: converts the scene; when that succeeded calls
    // beforeTracing (the cleared window, the image behind the scene),
    // traces it into the current canvas and, when tiffPath is not null,
    // into that TIFF file, and releases the ray-trace scene. -1 when the
    // conversion failed, else the tracer's result (0 complete).
    int (*rayTrace)(const char* tiffPath, void (*beforeTracing)()) = nullptr;
    // Writes the current canvas as a TIFF file: 0 written.
    int (*writeCanvasToTiff)(const char* path) = nullptr;
    // The map image draped on a surface (1 the 2D grid, 2 the 2D mesh, 3 a
    // TIN, which must then be the image's mapping TIN), or null.
    const void* (*drapedImage)(int surface, const void* tin) = nullptr;
    // The texture coordinates of a world point under the image.
    void (*textureCoordinates)(const void* image, double x, double y, double* u, double* v) = nullptr;
    // The registered map image, or null.
    const void* (*currentMapImage)() = nullptr;
    // The image's colour at (u, v) for a pixel that spans (du, dv).
    void (*textureColor)(const void* image, double u, double v, double du, double dv, double* rgb) = nullptr;
    // The subsystems' own parts of a picture: the registered image drawn
    // behind the scene when it is shown and not draped; the 2D or else the
    // 3D grid's orientation symbol when shown; the map's drawing objects
    // and the DXF drawing over the finished picture.
    void (*imageBehindScene)() = nullptr;
    void (*gridOrientationSymbols)() = nullptr;
    void (*mapOverlays)() = nullptr;
    // After each shaded view: outside a film loop the flow-trace textures
    // the view made for its cross sections go, and the sections get their
    // own materials back.
    void (*releaseFlowTraces)() = nullptr;
};

extern ShadedRenderHooks sdHooks;

// The choices of the Shading Options dialog beside the mode: the method (0
// "Hidden line", 1 "Flat shade", 2 "Smooth shade", 3 "Raytrace"; a value
// that matches none until the dialog first runs) and the flat sub-method (0
// "Polygon fill", 1 "Scan line", 2 the z-buffer). Only the method 3 sends
// a picture to the ray tracer.
extern std::int32_t sdShadingMethod;
extern std::int32_t sdFlatMethod;

// Set while a smooth or hidden-line picture is drawn, clear during a flat
// one: colours are lit only while it is set.
extern bool sdSmoothLighting;
// Hints for the legends: a fringed cross section and an iso-surface were
// drawn; the scene holds nothing that carries data colours.
extern bool sdFringedXsectDrawn;
extern bool sdIsoSurfaceDrawn;
extern bool sdPlainScene;

// Draws the scene in the current mode into the current canvas, then the
// legends (only after a complete picture), the map's drawing objects, the
// DXF drawing and the view overlay. 0 when the picture is complete;
// non-zero when it stopped early (out of memory, Escape, unequal scales, a
// ray-trace conversion that failed, a tracer's failure).
int sdRenderScene();
// The paths other than ray tracing: the cleared window (with the image
// behind the scene), then the picture of the mode. Same result.
int sdiRenderInMode();
// The polygons (triangles, segments, symbol faces) a rendered picture will
// hold, for sizing the back ends; sets sdPlainScene.
long long sdiCountScenePolygons();
// File > Export of the picture: asks for a file name ("zuv.tif"), draws the
// picture and writes the graphics window as TIFF. 1 when written or when
// the user cancelled the file choice; 0 when drawing or writing failed.
BYTE sdRenderToTiffFile();

// Whether a shaded renderer is connected: until one is, the commands that
// would make a shaded picture are greyed.
bool sdShadedRendererBuilt();
