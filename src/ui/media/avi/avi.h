// The AVI layer: the only place the program touches AVI video. It binds the
// video library, creates an AVI file with one compressed video stream,
// appends the picture of a toolkit window's canvas as frames, releases the
// file, and plays an AVI file in a playback window over a toolkit window.
// Operations return 0 for success and 1 for failure unless said otherwise;
// every message is shown through gnMessage with kind 2 (no title or icon).
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"
#include "ui/media/avi/vid_library.h"

// The module's state, one per program, all null at start.
struct AviState {
    void* library = nullptr;           // the bound video library
    VidFile* aviFile = nullptr;        // the file being written
    VidStream* rawStream = nullptr;    // its uncompressed stream
    VidStream* compressedStream = nullptr;  // frames are written to this one
    HWND playbackWindow = nullptr;
    // Frames appended since the file was made; the last frame number of an
    // open playback (a seek past it is refused).
    int aviFrameCount = 0;
};
extern AviState avState;

// 1 when the library is now bound, 0 when it could not be; 0 and nothing
// done when it already was.
int avLoadLibrary();
// Unbinds the library: 1 when it was bound, 0 otherwise.
int avFreeLibrary();
// The main program's reset of the library.
int avClearLibrary();
// Releases the file being written (streams first) and closes the playback
// window: 0, or 1 without a library.
int avCloseAll();
// Opens an AVI file in a playback window over toolkit window `window`: the
// number of its last frame (the frame count), or 0 on any failure.
int avOpenPlayback(const char* fileName, int window);
// Shows frame `frame`: 1, or -1 without a playback or past its last frame.
int avSeekPlayback(int frame);
// Creates the AVI file that frames of the window's canvas will go to.
int avCreateFile(const char* fileName, int window, int frameTotal, int quality);
// Appends the window's canvas as frame `frame` (counted from 0): the new
// frame count, or -1.
int avWriteWindowFrame(int window, int frame);
// Appends red, green, blue pixels the size of the window's canvas, rows from
// the top, showing them in the window: the frame count, or -1.
int avWriteRgbFrame(const std::uint8_t* rgb, int window, int frame);

// Moves a finished film to its name, replacing a file there whole: a rename
// where it can, else a copy beside it that is renamed over it once complete
// (the source is then removed). The film takes the permissions of the file
// it replaces, else the umask's. False when neither worked.
bool avReplaceFile(const std::string& from, const std::string& to);

// ---- What the film-loop frame writers share ----------------------------------------------

// The depth of the frames handed to the library, chosen for the display the
// context belongs to.
int avChooseFrameDepth(HDC dc);
// Converts the bitmap to a packed DIB of `depth` bits and writes it to the
// stream as sample `frame`; on frame 0 the stream's format is set from it
// first. The entry points are found anew for frame 0 (missing ones are
// reported then). False when the DIB cannot be made or a write fails.
bool aviWriteBitmap(VidStream* stream, HBITMAP bitmap, HDC dc, int depth, int frame);
// Tests: a depth that replaces the display's choice (0: the display's).
void aviForceFrameDepth(int depth);
