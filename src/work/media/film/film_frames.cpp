/*
 * Hands one borrowed, process-wide pointer from setter to getter, copying nothing.
 */
#include "work/media/film/film_frames.h"

namespace {
const float* frameScalars = nullptr;
}

const float* flGetFrameScalars() { return frameScalars; }

void fliSetFrameScalars(const float* values) { frameScalars = values; }
