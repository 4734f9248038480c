// Metafile, bitmap and text copies to the clipboard, clearing it around a
// copy, and the mapping for playing a metafile picture.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clipboard/clipboard.h"
#include "platform/clipboard/global_memory.h"
#include "platform/window/window.h"
#include "toolkit/clipboard/clipboard.h"
#include "toolkit/drawing/draw_internal.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

CbCopySettings cbCopySettings{};
int drClipboardCopyActive = 0;
ClipboardHooks cbHooks;

namespace {

// The metafile being recorded: the canvas that draws into it and the kind
// chosen at its beginning (the end closes what was begun, whatever it is
// asked).
struct Recording {
    Canvas* canvas = nullptr;
    bool enhanced = false;
};
Recording gRecording;

// A normal metafile picture's extents per canvas pixel.
constexpr int kPictureUnitsPerPixel = 15;
// A row of cbCopyText is read up to its NUL, and never past this.
constexpr std::size_t kMaxRowLength = 255;

// The handle and own canvas of a window (control -1) or control, when it has
// both; the copy operations do nothing for anything else.
bool findTarget(int window, int control, HWND& handle, Canvas*& own) {
    DrSlots s;
    if (!driFindSlots(window, control, DrLookup::Existing, s)) return false;
    handle = s.handle;
    own = s.own ? *s.own : nullptr;
    return handle && own && own->dc;
}

void tellBusy(const char* what) {
    gnMessage(mkWarning, gnFormatText("The clipboard is in use by another program window, so the %s was not copied. "
                                      "Please try again.",
                                      what)
                             .c_str());
}

// Opens the clipboard for owner and empties it; false (the user told) when
// another window holds it open.
bool openForCopy(HWND owner, const char* what) {
    if (!OpenClipboard(owner)) {
        tellBusy(what);
        return false;
    }
    EmptyClipboard();
    return true;
}

// The canvas's pen, brush and font selected into dc, so a drawing goes on
// with the same tools on whichever context the canvas has.
void selectCanvasTools(const Canvas* canvas, HDC dc) {
    if (canvas->pen) SelectObject(dc, canvas->pen);
    if (canvas->brush) SelectObject(dc, canvas->brush);
    if (canvas->font) SelectObject(dc, canvas->font);
}

// A copy of the program's palette for the clipboard, which owns and frees
// what it is given; null without a palette.
HPALETTE copyOfPalette() {
    if (!drPalette) return nullptr;
    const UINT count = GetPaletteEntries(drPalette, 0, 0, nullptr);
    if (count == 0) return nullptr;
    std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(count);
    GetPaletteEntries(drPalette, 0, count, lp->palPalEntry);
    return CreatePalette(lp);
}

// Puts a normal metafile on the opened clipboard as a picture of the canvas;
// false when it could not (the metafile then stays the caller's).
bool putMetafilePicture(HMETAFILE metafile, const Canvas* canvas) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
    auto* pict = block ? static_cast<METAFILEPICT*>(GlobalLock(block)) : nullptr;
    if (!pict) {
        if (block) GlobalFree(block);
        return false;
    }
    pict->mm = MM_ISOTROPIC;
    pict->xExt = static_cast<LONG>(canvas->width) * kPictureUnitsPerPixel;
    pict->yExt = static_cast<LONG>(canvas->height) * kPictureUnitsPerPixel;
    pict->hMF = metafile;
    GlobalUnlock(block);
    if (HPALETTE palette = copyOfPalette())
        if (!SetClipboardData(CF_PALETTE, palette)) DeleteObject(palette);
    if (!SetClipboardData(CF_METAFILEPICT, block)) {
        GlobalFree(block);
        return false;
    }
    return true;
}

}  // namespace

int cbiBitmapBits(int colorMode, int colorResolution) {
    if (colorMode < 3) return 8;
    if (colorResolution == 8 || colorResolution == 16 || colorResolution == 24 || colorResolution == 32)
        return colorResolution;
    return colorMode <= 10 ? 16 : 24;
}

void cbBeginMetafile(int window, int control, int enhanced) {
    if (drMetafileLock) return;  // one recording at a time
    HWND handle = nullptr;
    Canvas* own = nullptr;
    if (!findTarget(window, control, handle, own)) return;
    drSelectCanvas(window, control);
    HDC real = own->dc;
    HDC recording = nullptr;
    if (enhanced) {
        RECT client{};
        GetClientRect(handle, &client);
        const long long horzRes = std::max(1, GetDeviceCaps(real, HORZRES));
        const long long vertRes = std::max(1, GetDeviceCaps(real, VERTRES));
        const RECT frame{0, 0,
                         static_cast<LONG>((client.right - client.left) * GetDeviceCaps(real, HORZSIZE) * 100LL / horzRes),
                         static_cast<LONG>((client.bottom - client.top) * GetDeviceCaps(real, VERTSIZE) * 100LL / vertRes)};
        static constexpr char kDescription[] = "ZUV\0ZUV picture\0";
        recording = CreateEnhMetaFileA(real, nullptr, &frame, kDescription);
    } else {
        recording = CreateMetaFileA(nullptr);
    }
    if (!recording) {
        gnMessage(mkStop, "The picture could not be copied: no metafile could be made.");
        return;
    }
    drMetafileLock = real;
    gRecording = Recording{own, enhanced != 0};
    own->dc = recording;
    SetBkColor(recording, GetBkColor(real));
    SetTextColor(recording, GetTextColor(real));
    SetBkMode(recording, GetBkMode(real));
    driRealizePalette(recording);
    selectCanvasTools(own, recording);
    // Canvas pixels are the metafile's logical units.
    SetWindowExtEx(recording, own->width, own->height, nullptr);
    SetWindowOrgEx(recording, 0, 0, nullptr);
    drClipboardCopyActive = 1;
}

void cbEndMetafile(int window, int control, int) {
    (void)control;
    if (!drMetafileLock || !gRecording.canvas) return;
    Canvas* own = gRecording.canvas;
    HDC recording = own->dc;
    // The window's handle owns the clipboard; the window may have gone
    // while it was drawn, and the copy still ends cleanly.
    const WindowRecord* record = tkFindWindow(window, 0, 0);
    HWND owner = record ? record->window : nullptr;
    if (gRecording.enhanced) {
        HENHMETAFILE metafile = CloseEnhMetaFile(recording);
        if (metafile && openForCopy(owner, "picture")) {
            if (!SetClipboardData(CF_ENHMETAFILE, metafile)) DeleteEnhMetaFile(metafile);
            CloseClipboard();
        } else if (metafile) {
            DeleteEnhMetaFile(metafile);
        }
    } else {
        HMETAFILE metafile = CloseMetaFile(recording);
        if (metafile && openForCopy(owner, "picture")) {
            if (!putMetafilePicture(metafile, own)) DeleteMetaFile(metafile);
            CloseClipboard();
        } else if (metafile) {
            DeleteMetaFile(metafile);
        }
    }
    own->dc = drMetafileLock;
    drMetafileLock = nullptr;
    gRecording = Recording{};
    // The pen, brush or font may have been replaced while recording.
    selectCanvasTools(own, own->dc);
    drClipboardCopyActive = 0;
}

void cbCopyBitmap(int window, int control) {
    HWND handle = nullptr;
    Canvas* own = nullptr;
    if (!findTarget(window, control, handle, own)) return;
    // The window's own canvas is the one copied, whatever was current.
    drSelectCanvas(window, control);
    // The backing store holds the picture while drawing goes into it;
    // otherwise the window itself does.
    const bool backingDrawn = (own->flags & CF_BACKING_DRAWN) && drCurrentBacking && drCurrentBacking->dc;
    const Canvas* source = backingDrawn ? drCurrentBacking : own;
    const int width = std::max<int>(1, own->width), height = std::max<int>(1, own->height);
    HDC memory = CreateCompatibleDC(own->dc);
    HBITMAP bitmap = CreateCompatibleBitmap(own->dc, width, height);
    if (!memory || !bitmap) {
        if (bitmap) DeleteObject(bitmap);
        if (memory) DeleteDC(memory);
        gnMessage(mkStop, "The picture could not be copied: no bitmap could be made.");
        return;
    }
    HGDIOBJ previous = SelectObject(memory, bitmap);
    driRealizePalette(memory);
    BitBlt(memory, 0, 0, width, height, source->dc, own->originX, own->originY, SRCCOPY);
    SelectObject(memory, previous);

    HGLOBAL dib = drBitmapToDib(bitmap, cbiBitmapBits(drColorMode, GetDeviceCaps(own->dc, COLORRES)), memory, 0);
    if (!dib) {
        gnMessage(mkStop, "The picture could not be copied: out of memory.");
    } else if (openForCopy(handle, "picture")) {
        if (!SetClipboardData(CF_DIB, dib)) GlobalFree(dib);
        CloseClipboard();
    } else {
        GlobalFree(dib);
    }
    DeleteDC(memory);
    DeleteObject(bitmap);
}

void cbCopyText(const char* const* rows, int count) {
    if (!rows || count < 0) return;
    std::string text;
    for (int i = 0; i < count; ++i) {
        const char* row = rows[i] ? rows[i] : "";
        text.append(row, strnlen(row, kMaxRowLength));
        // Rows end as text lines do on the clipboard: carriage return, line feed.
        text += "\r\n";
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    char* bytes = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!bytes) {
        if (block) GlobalFree(block);
        gnMessage(mkStop, "The text could not be copied: out of memory.");
        return;
    }
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    if (!openForCopy(tkFrame, "text")) {
        GlobalFree(block);
        return;
    }
    if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
    CloseClipboard();
}

void cbClearForCopy(int window, int control) {
    HWND handle = nullptr;
    Canvas* own = nullptr;
    if (!findTarget(window, control, handle, own)) return;
    // A clipboard held open elsewhere keeps its contents; the copy that
    // follows says so when it cannot put its own.
    if (OpenClipboard(handle)) {
        EmptyClipboard();
        CloseClipboard();
    }
    drClipboardCopyActive = 1;
}

void cbEndCopy() { drClipboardCopyActive = 0; }

void cbSetMetafileMapping(HDC dc, int mappingMode, int xExtent, int yExtent, int width, int height) {
    SetMapMode(dc, mappingMode);
    if (mappingMode != MM_ISOTROPIC || xExtent < 0) return;
    const int horzSize = GetDeviceCaps(dc, HORZSIZE), vertSize = GetDeviceCaps(dc, VERTSIZE);
    // An isotropic viewport is fitted to the proportions of the window
    // extent in force when it is set: that extent is first given the
    // picture's proportions, or the viewport would come out square.
    // A device that cannot tell its size in millimetres gets the picture at
    // the size asked for.
    if (xExtent == 0 || yExtent <= 0 || horzSize <= 0 || vertSize <= 0) {
        if (width != 0 && height != 0) SetWindowExtEx(dc, width, height, nullptr);
        SetViewportExtEx(dc, width, height, nullptr);
        return;
    }
    SetWindowExtEx(dc, xExtent, yExtent, nullptr);
    const long long x = static_cast<long long>(GetDeviceCaps(dc, HORZRES)) * xExtent / horzSize / 100;
    const long long y = static_cast<long long>(GetDeviceCaps(dc, VERTRES)) * yExtent / vertSize / 100;
    SetViewportExtEx(dc, static_cast<int>(std::clamp<long long>(x, -0x7FFFFFFF, 0x7FFFFFFF)),
                     static_cast<int>(std::clamp<long long>(y, -0x7FFFFFFF, 0x7FFFFFFF)), nullptr);
}
