// The values of the film-loop frame being generated: while a frame of a
// grid's data set is drawn, its scalar values stand in for the data set's
// active step.
#pragma once

// The frame's values (one per cell of the 3D grid), or null when no frame
// is being generated.
const float* flGetFrameScalarData();
// Set by the frame generator for the frame it draws; null when it is done.
void flSetFrameScalarData(const float* values);
