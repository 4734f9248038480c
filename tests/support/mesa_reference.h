// An independent rasteriser to hold pictures against: Mesa's software
// renderer (llvmpipe) through a surfaceless EGL context, drawing into an
// off-screen framebuffer of RGBA bytes and a 24-bit depth buffer. For tests
// and benchmarks only; where llvmpipe cannot be had (no EGL, another
// driver) it says why and the caller skips.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zuvtest {

// A vertex in window pixels (x right, y up from the bottom row, pixel
// centres at half integers), depth 0 nearest to 1 farthest, and a colour.
struct MesaVertex {
    double x, y, depth;
    double red, green, blue;
};

class MesaReference {
public:
    MesaReference(int width, int height);
    ~MesaReference();
    MesaReference(const MesaReference&) = delete;
    MesaReference& operator=(const MesaReference&) = delete;

    // Empty when the context is ready, else why it is not.
    const std::string& unavailable() const { return why_; }
    // The renderer's name as the driver gives it.
    const std::string& renderer() const { return renderer_; }

    void clear(double red, double green, double blue);
    // Polygons given as triangle fans (count vertices each, in order),
    // depth-tested with GL_LESS, coloured per vertex with Gouraud
    // interpolation or, when flat is set, each in its first vertex's colour.
    void drawPolygons(const std::vector<MesaVertex>& vertices, const std::vector<int>& counts, bool flat);
    // Triangles from arrays (three floats of x, y, depth and three of colour
    // a vertex, three vertices a triangle), drawn as drawPolygons draws, in
    // one call: the way a program feeds a large scene to the driver.
    void drawTriangleArrays(const std::vector<float>& xyz, const std::vector<float>& rgb, bool flat);
    // The same polygons into the depth buffer only, pushed back by a
    // polygon offset, for tests of what lies in front of them.
    void drawDepthOnly(const std::vector<MesaVertex>& vertices, const std::vector<int>& counts);
    // Waits until the drawing is done.
    void finish();
    // The colour rows, bottom row first, three bytes a pixel.
    std::vector<std::uint8_t> readColours();
    // The depth rows, bottom row first, 0 nearest to 1 farthest.
    std::vector<float> readDepths();

private:
    struct Gl;
    std::unique_ptr<Gl> gl_;
    int width_, height_;
    std::string why_;
    std::string renderer_;
};

}  // namespace zuvtest
