// The frame stream: pictures stored as frames in a binary file and shown
// again. A named stream is a film-loop file (".alp"); a temporary one holds
// the resampled map image. One stream is open at a time, with an index of
// its frames in memory. The records and the file's layout are in
// foundation/film_frames.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "foundation/film_frames.h"

// 0, or 1 when the file cannot be opened: a new stream in the named file
// (truncated), or in a new temporary file "tmp..." when name is null.
int drCreateFrameStream(const char* fileName);
// The number of frames of an existing stream file, opened for reading and
// appending, or -1.
int drOpenFrameStream(const char* fileName);
// Closes the stream; a temporary file is deleted. 0.
int drCloseFrameStream();
// The drawing layer's shutdown: closes the stream and forgets the temporary
// folder it was made in.
void driShutdownFrameStream();
// Appends the picture of a window's or control's canvas area, taken from the
// current backing canvas: the new frame count; 1 when the window, control,
// its handle or its own canvas is missing; -1 on other failures.
int drWriteCanvasFrame(int window, int control);
// Appends width x height pixels of red, green and blue bytes, rows from the
// top: the new frame's number, or -1.
int drWriteImageFrame(int width, int height, const std::uint8_t* rgb);
// Shows frame n in a window or control and on the current backing and mirror
// canvases: 1, or -1.
int drShowFrame(int n, int window, int control);
// Stretches a rectangle of frame n onto a rectangle of the current canvases:
// 1, or 0 or -1 on failure.
int drDrawFramePart(int n, int window, int control, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                    int x, int y, int width, int height);
// Non-zero: frames are stretched over the client area; zero: centred.
int drSetFrameStretch(int flag);
// Reads the palette record at the stream's position and reloads the render
// palette when it differs.
void drReadFramePalette();

// The number of frames in the index; -1 without an open stream.
int drGetFrameCount();
// The open stream (null when none), for readers that share it.
std::FILE* drGetFrameStream();
// Reads and expands frame n. False for a frame number out of range, or
// after telling the user (drTellFrameDamaged) for a damaged record; a frame
// cut short by the end of the file comes back with its missing bytes zero.
bool driReadFrame(int n, DrFrame& frame);
// The one message about damaged frame n of the open stream: the frame, the
// file it was opened from and what is wrong.
void drTellFrameDamaged(int n, const char* what);
// The bits per pixel of stored rows of that width and row length: the row
// layouts of 8, 16, 24 and 32 bits (rows padded to 16 bits); `prefer` breaks
// the tie of very narrow frames. 0 when none fits.
int driFrameBitsPerPixel(int width, int bytesPerRow, int prefer);
// Appends one frame record (rows of `header.height` x `header.bytesPerRow`
// bytes; the palette is stored by palette frames only) at the end of the
// stream: the new frame count, or -1 after telling the user.
int driAppendFrameRecord(std::uint32_t tag, const DrFramePalette& palette, const DrFrameHeader& header,
                         const std::uint8_t* bits, const char* caller);
// Reads a palette record at the stream's position; false at its end or
// without a stream.
bool driReadFramePaletteRecord(DrFramePalette& palette);
// Loads a frame's palette record as the render palette unless it is the one
// loaded already.
void drLoadFramePalette(const DrFramePalette& palette);
