// One traced ray of the adaptive anti-aliasing with its results: what it
// hit, the lighting terms of the hit as bytes, the lights that reach it,
// and the colour and opacity of the volume it passed through.
#pragma once

#include <cstdint>
#include <vector>

struct RtSample {
    std::int16_t traced = 0;
    int startPrim = -1;  // the primitive the ray leaves, -1 for primary rays
    int hitPrim = -1;    // the primitive hit first, -1 for none
    double start[3] = {0, 0, 0};
    double direction[3] = {0, 0, 0};
    double distance = -1.0;
    double u = 0.0, v = 0.0;  // texture coordinates of a textured hit
    double hitPoint[3] = {0, 0, 0};
    double normal[3] = {0, 0, 0};
    int startCell[3] = {-1, -1, -1};
    int cell[3] = {-1, -1, -1};
    RtSample* reflected = nullptr;
    RtSample* transmitted = nullptr;
    int depth = 1;
    std::int16_t hasTransmitted = 0, hasReflected = 0;
    // Bit i of byte g: light 8 g + i reaches the hit.
    std::vector<std::uint8_t> shadowMask;
    std::uint8_t specular[3] = {0, 0, 0};
    std::uint8_t diffuse[3] = {0, 0, 0};
    std::uint8_t volumeColor[3] = {0, 0, 0};
    std::int16_t volume = 0;
    std::uint8_t opacity = 0;
};

struct RtRayContext;

// Traces the sample's ray: its hit, the volume it passed, which lights
// reach the hit and their summed terms as bytes, the texture coordinates,
// and the transmitted and reflected children (those the tree holds) whose
// share of the pixel, weight times the node's transparency or
// reflectivity, is above the colour tolerance. 0.
int rtiTraceSample(RtRayContext* ray, RtSample* sample, double weight);
