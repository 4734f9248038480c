// The values of the film-loop frame being recorded: while a frame is drawn,
// its interpolated scalar values stand in for the data set's active step
// where a display reads values of its own (the 3D grid's layer contours).
#pragma once

// The frame's values (one per value point of the animated object), or null
// when no frame is being recorded.
const float* flGetFrameScalars();
// Set by the frame generator for the frame it draws; null when it is done.
void fliSetFrameScalars(const float* values);
