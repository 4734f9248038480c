// Flow-trace particles: points held as a triangle of a display list and
// byte weights of its corners, so that they can never leave the surface,
// moved along the velocity given at the list's vertices from triangle to
// triangle across shared edges.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/trial_vector.h"

struct TriList;

// One particle in one frame.
struct FlowParticle {
    std::int32_t triangle = 0;  // index + 1; 0 none; negative in a trace's first frame
    std::uint8_t w0 = 0;        // weights of corners 0 and 1 x 255
    std::uint8_t w1 = 0;
    std::uint8_t intensity = 0;
    double velocity[3] = {0, 0, 0};  // the scaled surface velocity
    double step = 0;                 // the part of a whole step done to reach this frame
};

struct FlowOptions {
    double particlesPerTriangle = 2.0;
    double decayRatio = 0.5;
    double magnitudeLimit = 1.0;             // largest change of speed in one step
    double directionLimit = 0.906307787037;  // smallest cosine between a step's directions (25 degrees)
    int frameCount = 12;
    int crossSections = 1;  // 1 all, 2 the selected ones
};
extern FlowOptions flOptions;
// The velocity scale of the surface being traced.
extern double flVelocityScale;

// The velocity at a particle: the corners' vectors by weight (x 256), made
// tangential to the triangle and scaled. Zero for no triangle.
void fliParticleVelocity(const TriList* list, const FlowParticle* particle, double velocity[3]);
// One step of `step` (1 forward, -1 backward) from `in`; `out` gets the
// triangle, weights and velocity. 2 stopped at the boundary, 0 no motion,
// else moved (1, or minus the 0-based triangle across when the step ended
// on an edge). On return `step` holds the part done.
int fliAdvectParticle(const TriList* list, const FlowParticle* in, double* step, FlowParticle* out);

// ---- Options ------------------------------------------------------------------------------------------------

// The setters refuse values that would break a generation (1, the value
// kept): particles per triangle 0 to 100, decay ratio and magnitude limit
// above 0, direction limit -1 to 1.
double flGetParticleDensity();
int flSetParticleDensity(double perTriangle);
double flGetDecayRatio();
int flSetDecayRatio(double ratio);
double flGetMagnitudeLimit();
int flSetMagnitudeLimit(double limit);
double flGetDirectionLimit();
int flSetDirectionLimit(double cosine);
int flGetFlowFrameCount();
void flSetFlowFrameCount(int frames);
int flGetFlowTraceFilm();
void flSetFlowTraceFilm(int on);

// ---- Particles ----------------------------------------------------------------------------------------------

// The particles of one traced surface: frames[f][i] is particle i in frame f.
struct FlowParticleSet {
    int frameCount = 0;
    int particleCount = 0;
    std::vector<UtVector<FlowParticle>> frames;
};

// Seeds the particles of a surface for a cycle of max(3, N) frames, the
// same ones at every call (the generator starts from 5 each time), and
// keeps them for the list. 1 after running out of memory or Escape ("You
// Escaped..."): the surface then has no particles.
int fliInitParticles(const TriList* list);
// The particles kept for a list; null when it has none.
const FlowParticleSet* flGetParticleSet(const TriList* list);
// Drops the particles of a list (null: of every list).
void flFreeParticleSets(const TriList* list);
