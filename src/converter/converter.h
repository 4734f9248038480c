// reelwright: turns a film-loop file (".alp") into an AVI file. The user
// picks the film-loop file; its frames play into the graphics window while
// each is appended to a Motion JPEG stream in a temporary file, which is
// then saved under the name the user gives.
#pragma once

#include <cstdint>
#include <string>

struct ControlRecord;
struct VidStream;

// 0 not a film-loop file, 1 type 1, 2 type 2.
extern int filmType;
// 0..10000; Options > Quality sets it.
extern int aviQuality;
extern int frameTotal;
extern int frameNumber;
extern int conversionDone;
extern VidStream* frameStream;

int cvMain(int argc, char** argv);
// 1 for a type-1 file, 2 for type 2, 0 for anything else: the first word is
// a frame marker of either type in either byte order.
int cvProbeFilmLoopType(const char* path);
// Writes the film-loop file's frames to the AVI file: 1 when the file was
// finished holding at least one frame, 0 otherwise.
int cvConvertFilmLoop(const char* source, const char* aviPath);
// File > Convert: the whole conversion with its dialogs.
void cvConvert();
// Runs the toolkit's events until the frames are written or Escape.
void cvPumpFrames();
void cvWriteNextFrame1();
void cvWriteNextFrame2();
// Options > Quality.
void cvQualityDialog();
// Menu picks of the main loop: true for File > Quit.
bool cvHandleMenuPick(int menu, int item);
int cvStatusCallback(int show, const char* text);
void cvLoadHelpText(int window, ControlRecord* record);
int cvIsDitherOn();
// Colour-table entries and bytes of a DIB header (core or 40-byte).
std::uint16_t cvDibColorCount(const void* header);
int cvDibColorTableSize(const void* header);
// Puts the file at `from` in place of `to`, whole: renamed, or copied into
// the target's folder and renamed there when the two lie on different file
// systems. False when `to` is left as it was.
bool cvReplaceFile(const std::string& from, const std::string& to);
