/*
 * Keeps one shared pointer to borrowed frame values, set and read below.
 */
#include "work/media/film_frames.h"

namespace {
// Null outside frame generation; the array stays its owner's and is not freed here.
const float* frameValues = nullptr;
}

const float* flGetFrameScalarData() { return frameValues; }

void flSetFrameScalarData(const float* values) { frameValues = values; }
