// Drawing a surface's particle traces into a grey image laid over the
// surface in screen space and draping that image on the surface as the
// texture of a temporary material, one frame of the cycle at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BezCrv;
struct Material;
struct TriList;
struct FlowParticleSet;

// The view that the traces are laid out in. The view belongs to the
// renderer, which registers it when the subsystems are connected; a
// generation without it draws nothing and says so.
struct FlowViewHooks {
    // World to view space, in place.
    void (*transform)(double* x, double* y, double* z) = nullptr;
    // screen x = view x * xScale + xOffset, likewise y.
    void (*screenMapping)(double* xScale, double* xOffset, double* yScale, double* yOffset) = nullptr;
};
extern FlowViewHooks flViewHooks;

// The grey trace image: width x height bytes, first row first, covering
// dx x dy screen pixels at twice the resolution.
struct FlowTraceImage {
    int width = 0;
    int height = 0;
    double dx = 0;
    double dy = 0;
    std::vector<std::uint8_t> pixels;
};

// A cubic curve of dimension 3 (u, v and grey level): both ends are
// plotted, keeping the larger grey in each pixel, and the curve is halved
// until its ends are neighbouring pixels.
void fliDrawTraceCurve(FlowTraceImage& image, BezCrv* curve);
// The traces of every particle of the set as they look in `frame`, each
// fading by `decay` x 255 grey levels per frame of age. The list's texture
// coordinates must be set; `velocityToTexture` turns a particle's velocity
// into texture units per step (null: straight segments).
void fliDrawTraces(const TriList* list, const FlowParticleSet& set, int frame, double decay,
                   void (*velocityToTexture)(const double velocity[3], double* du, double* dv),
                   FlowTraceImage& image);
// Half the size of the trace image, each pixel half the sum of a 2 x 2 block
// (at most 255), bottom row first, written as a palette TIFF. 1 when it
// cannot be written.
int fliWriteTraceTexture(const FlowTraceImage& image, const std::string& fileName);

// Generates the trace of one surface for the current frame: texture
// coordinates, particles in frame 0, the traces and a temporary texture on a
// new material that takes the place of *material (kept to be put back).
// A surface with no screen extent, no particles or no view keeps its
// material. The list's texture coordinates belong to this module until
// flSetFlowFrame(-999), which the list must outlive.
void flGenFlowData(TriList* list, Material** material);
// Moves to another frame (the generated textures, their files and materials
// go, the surfaces get their materials back) or, with -999, releases
// everything as well. Apart from -999, nothing happens unless a generation
// ran since the last call. Returns the frame, or 0 after -999 or when
// nothing happened.
int flSetFlowFrame(int frame);
// The current frame, 0 before any film frame.
int flGetFlowFrame();
// The trace image of the last generation.
const FlowTraceImage& flGetTraceImage();
// The temporary texture files of the generations since the last frame change.
std::vector<std::string> flGetTraceTextureFiles();
