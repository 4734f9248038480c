// Film-loop files (".alp") appended to an AVI stream frame by frame: type 1
// read through the drawing layer's frame stream, type 2 through the work
// tier's reader (work/media/filmloop/alp_read.h), each frame shown in a
// window on its way.
#pragma once

#include "toolkit/drawing/filmloop.h"
#include "work/media/filmloop/alp_read.h"

struct VidStream;

// Writes type-1 record n of the open film-loop stream as sample n of the
// stream, showing it in the window (control -1) or control: 1; -1 when the
// record is damaged (the user told, drTellFrameDamaged); -2 when it could
// not be shown or written.
int avWriteAlpFrame1(int n, int window, int control, VidStream* stream);
// Opens the file as the film-loop stream and counts its type-2 frames; -1
// when it cannot be opened. `unitSize` 3 counts the 64-bit variant.
int avCountAlpFrames2(const char* fileName, int unitSize);
// Writes the next type-2 frame as sample n: 1 when written or when no frame
// is left (the wide reader: -2), -1 when it is damaged (the user told), -2
// when it could not be shown or written.
int avWriteAlpFrame2(int n, int window, VidStream* stream);
int avWriteAlpFrame2Wide(int n, int window, VidStream* stream);
