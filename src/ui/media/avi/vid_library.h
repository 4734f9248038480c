// The video library behind the AVI layer: AVI files with one compressed
// video stream written, and a playback window that shows any AVI file the
// codec library can decode. Callers find each entry point by name at the
// moment they use it (vidLookup), so that an operation whose entry points
// are missing fails on its own while the others still work.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "work/media/avi/vid_encode.h"

// Playback window style: visible, no error dialogs, no menu, no play bar.
constexpr DWORD VID_WINDOW_STYLE = 0x1000400A;
// The playback window's messages.
constexpr UINT VIDM_GETEND = 0x469;
constexpr UINT VIDM_SETTIMEFORMAT = 0x477;
constexpr UINT VIDM_GETERROR = 0x480;
constexpr UINT VIDM_OPEN = 0x499;
constexpr UINT VIDM_SEEK = 0x807;

// The entry points' types, by name.
using VIDClearLibFn = void (*)();
using VIDFileInitFn = void (*)();
using VIDFileExitFn = void (*)();
using VIDFileOpenFn = long (*)(VidFile** file, const char* name, unsigned mode, void* handler);
using VIDFileCreateStreamFn = long (*)(VidFile* file, VidStream** stream, const AviStreamHeader* header);
using VIDMakeCompressedStreamFn = long (*)(VidStream** compressed, VidStream* raw, const AviCompressOptions* options,
                                           void* handler);
// The format is a BITMAPINFOHEADER of 8 (with its colour table), 16 (5-5-5,
// or bit fields), 24 or 32 bits, rows bottom-up or (negative height) top-down.
using VIDStreamSetFormatFn = long (*)(VidStream* stream, long position, const void* format, long size);
using VIDStreamWriteFn = long (*)(VidStream* stream, long start, long samples, const void* bits, long bytes,
                                  unsigned flags, long* samplesWritten, long* bytesWritten);
using VIDStreamReleaseFn = unsigned long (*)(VidStream* stream);
// Finishes the file: the last frames, the index and the headers' counts.
using VIDFileReleaseFn = unsigned long (*)(VidFile* file);
using VIDWndCreateFn = HWND (*)(HWND parent, HINSTANCE instance, DWORD style, const char* file);
using VIDWndOpenFn = LRESULT (*)(HWND window, const char* file);
using VIDWndGetErrorFn = LRESULT (*)(HWND window, char* text, int length);
using VIDWndUseFramesFn = LRESULT (*)(HWND window);
using VIDWndGetEndFn = LRESULT (*)(HWND window);
using VIDWndDestroyFn = LRESULT (*)(HWND window);

// The library's handle when the name is one it answers to, else null.
void* vidOpenLibrary(const char* name);
// 1 when the handle was the library's.
int vidCloseLibrary(void* library);
// The entry point of that name, or null.
void* vidLookup(void* library, const char* name);

template <class Fn>
Fn vidFind(void* library, const char* name) {
    return reinterpret_cast<Fn>(vidLookup(library, name));
}

// The entry points that make, fill and finish an AVI file, found together:
// false when any of them is missing.
struct VidFileCalls {
    VIDFileInitFn init = nullptr;
    VIDFileOpenFn open = nullptr;
    VIDFileCreateStreamFn createStream = nullptr;
    VIDMakeCompressedStreamFn makeCompressed = nullptr;
    VIDStreamReleaseFn streamRelease = nullptr;
    VIDFileReleaseFn fileRelease = nullptr;
    VIDFileExitFn exit = nullptr;
};
bool vidFindFileCalls(void* library, VidFileCalls* calls);

// Tests hide entry points to run the paths of an older library: a null
// name shows them all again.
void vidHideEntryPoint(const char* name);
