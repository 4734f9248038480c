// The output and particle option dialogs of the particle-tracking
// simulation; both edit copies of their record and assume the simulation
// exists.
#pragma once

constexpr int kMpOutputDialog = 164;
constexpr int kMpParticleDialog = 232;

// Output mode, recorded times and file format. OK writes every field;
// Cancel writes back only the time-point list, which the time table edits
// in place.
void mpOutputOptionsDialog();
// Weak sinks, stopping in a zone, endpoint recording and the use of an
// existing endpoint file. Cancel writes nothing.
void mpParticleOptionsDialog();
