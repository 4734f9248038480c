// Copying pictures and text to the clipboard: the Copy To Clipboard dialog
// (279), metafile copies of a window's canvas, bitmap copies of its backing
// store, text rows, and the mapping for playing a metafile picture.
//
// A metafile copy is always cbBeginMetafile, the caller's ordinary drawing
// into the same canvas, then cbEndMetafile with the same arguments. In
// between the canvas draws only into the metafile: the drawing layer's
// metafile lock (drMetafileLock) holds the canvas's real device context,
// selecting another canvas is refused and clearing does nothing.
//
// When another window holds the clipboard open a copy cannot be made; the
// user is told so with a Warning and the copy is dropped.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The choices of the Copy To Clipboard dialog, kept from one use to the next.
struct CbCopySettings {
    std::int32_t source;        // 0 main window, 1 plot window
    std::int32_t picture;       // 0 wireframe, 1 shaded
    std::int32_t shadedOutput;  // 0 object (a metafile), 1 bitmap
    std::int32_t metafileKind;  // 0 normal, 1 enhanced
};
extern CbCopySettings cbCopySettings;

// Raised while a window's canvas draws into a clipboard metafile, and by
// cbClearForCopy until cbEndCopy: the progress bar and the ortho-mode slice
// indicator do not draw meanwhile, so nothing foreign reaches the copy.
extern int drClipboardCopyActive;

// The scene drawing as the copy asks for it (the wireframe display into the
// current canvas). The program fills it; while it is empty the copy holds
// an empty picture and says so once on the standard error stream. The
// shaded render and the observation plots come through their own entry
// points (sdRenderScene, obDisplayAllPlots).
struct ClipboardHooks {
    void (*drawScene)() = nullptr;
};
extern ClipboardHooks cbHooks;

// Redirects the canvas of (window, control) into a new memory metafile,
// enhanced or normal. Does nothing for a window or control without a handle
// and a canvas, or while another metafile is being recorded.
void cbBeginMetafile(int window, int control, int enhanced);
// Closes that metafile, puts it on the clipboard (a normal one as a
// METAFILEPICT in MM_ISOTROPIC with extents of 15 per canvas pixel, after a
// copy of the program's palette), and gives the canvas its device context
// back.
void cbEndMetafile(int window, int control, int enhanced);
// Copies the backing store of the canvas of (window, control) as a packed
// bottom-up DIB (CF_DIB).
void cbCopyBitmap(int window, int control);
// Puts rows of text on the clipboard as one CF_TEXT, each row ended by CR LF.
// A row is read up to its NUL, and never past 255 characters.
void cbCopyText(const char* const* rows, int count);
// Empties the clipboard for (window, control) and raises the copy flag.
void cbClearForCopy(int window, int control);
// Lowers the copy flag.
void cbEndCopy();
// Prepares dc for playing a metafile picture of the mapping mode and
// extents given into width x height pixels: for MM_ISOTROPIC an x extent
// of 0 maps the picture onto (width, height), a positive one gives its
// size in hundredths of a millimetre, a negative one leaves the viewport.
void cbSetMetafileMapping(HDC dc, int mappingMode, int xExtent, int yExtent, int width, int height);

// Bits per pixel of a bitmap copy: 8 on palette displays (colour class
// below 3), else the display's colour resolution when it is 8, 16, 24 or
// 32, else 16 up to colour class 10 and 24 above.
int cbiBitmapBits(int colorMode, int colorResolution);

