// The video library's own halves: the writer of AVI files and the playback
// window, each on the codec library.
#pragma once

#include "ui/media/avi/vid_library.h"

void vidiFileInit();
void vidiFileExit();
long vidiFileOpen(VidFile** file, const char* name, unsigned mode);
long vidiFileCreateStream(VidFile* file, VidStream** stream, const AviStreamHeader* header);
long vidiMakeCompressedStream(VidStream** compressed, VidStream* raw, const AviCompressOptions* options);
long vidiStreamSetFormat(VidStream* stream, long position, const void* format, long size);
long vidiStreamWrite(VidStream* stream, long start, long samples, const void* bits, long bytes, long* samplesWritten,
                     long* bytesWritten);
unsigned long vidiStreamRelease(VidStream* stream);
unsigned long vidiFileRelease(VidFile* file);
void vidiClear();

HWND vidiCreatePlayer(HWND parent, HINSTANCE instance, DWORD style, const char* file);
