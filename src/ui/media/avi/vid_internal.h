// The video library's own halves: the writer of AVI files (the work
// tier's, work/media/avi/vid_encode.h) and the playback window, each on the
// codec library.
#pragma once

#include "ui/media/avi/vid_library.h"
#include "work/media/avi/vid_encode.h"

HWND vidiCreatePlayer(HWND parent, HINSTANCE instance, DWORD style, const char* file);
