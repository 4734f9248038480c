// The ray tracer's current scene as a POV-Ray 3.7 scene file, and a run of
// `povray` on it, for the tests and the bench that hold our pictures against
// an independent renderer: the same primitives (triangles with their vertex
// normals, parallelograms as two triangles, spheres, cylinders), the same
// orthographic camera given by explicit vectors, parallel lights, and
// finishes that give our lighting formula (ambient ka times the ambient
// light, diffuse kd, phong ks with the specular exponent), gamma 1 and no
// anti-aliasing: POV-Ray samples pixel centres.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zuvtest {

struct PovrayRun {
    bool ran = false;  // povray started and wrote its picture
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // rows from the top
    double boundingSeconds = 0.0, traceSeconds = 0.0;  // from its statistics
    std::string messages;  // its standard error, for failures
};

// Whether /usr/bin/povray is installed.
bool povrayInstalled();
// The scene file's text for the voxel space, the tracer's lights and the
// camera as last set up (rtiSetUpCamera...), with the canvas background.
std::string povrayScene(const double background[3]);
// Writes the scene into folder and renders it width x height on threads
// threads.
PovrayRun runPovray(const std::string& folder, const std::string& scene, int width, int height, int threads);

}  // namespace zuvtest
