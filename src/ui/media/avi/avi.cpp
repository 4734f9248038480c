// The AVI layer over the video library. Entry points are looked up by name
// at each use; when one an operation needs is missing, the operation says so
// and fails rather than call through nothing.
#include "ui/media/avi/avi.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <string>

#include "foundation/messages.h"
#include "platform/gdi/gdi.h"
#include "platform/system/files.h"
#include "platform/clipboard/global_memory.h"
#include "platform/window/window.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

// Drives one recording and one playback at a time through the single avState record. A recording
// runs from avLoadLibrary to avCreateFile, which leaves a file and two streams in avState; the
// frame writers then render a canvas into a bitmap and pass it through aviWriteBitmap to the
// compressed stream, and avCloseAll releases everything. Playback instead keeps a child window
// that is steered by messages. Both use aviFrameCount, so starting one overwrites the other's
// count. avCloseAll has to run before avFreeLibrary, because without a bound library it returns at
// once and releases nothing.
AviState avState;

namespace {

constexpr int kPlainMessage = 2;
// Zero lets the display decide; see avChooseFrameDepth.
int gForcedDepth = 0;

void say(const char* text) { gnMessage(kPlainMessage, text); }

// The toolkit window with its handle and its own canvas, or null.
WindowRecord* usableWindow(int window) {
    // A window without its own canvas is refused because the size and position of frames and of
    // the playback window are read from that canvas.
    WindowRecord* r = tkFindWindow(window, 0, 0);
    if (!r || !r->window || !r->ownCanvas) return nullptr;
    return r;
}

// Describes the raw stream. Rate over scale gives the speed, 10 / 1 = 10 frames a second, so 25
// frames play for 2.5 seconds.
void fillHeader(AviStreamHeader& h, int frameTotal, int quality, std::uint32_t bufferSize, int width, int height) {
    std::memset(&h, 0, sizeof h);
    std::memcpy(h.type, "vids", 4);
    std::memcpy(h.handler, "MJPG", 4);
    h.priority = 1;
    h.scale = 1;
    h.rate = 10;
    // A negative total becomes 0; cast directly, -1 would turn into 4294967295 frames.
    h.length = static_cast<std::uint32_t>(frameTotal < 0 ? 0 : frameTotal);
    h.suggestedBufferSize = bufferSize;
    h.quality = static_cast<std::uint32_t>(quality);
    h.right = width;
    h.bottom = height;
    // The copy stops one byte short of the field, and the memset above has already zeroed that
    // last byte, so the name stays terminated.
    std::strncpy(h.name, "ZUV Film Loop", sizeof h.name - 1);
}

// Names the same stream type and handler as fillHeader, so a change of codec has to be made in
// both. The quality is likewise the one given to the header.
void fillOptions(AviCompressOptions& o, int quality) {
    std::memset(&o, 0, sizeof o);
    std::memcpy(o.type, "vids", 4);
    std::memcpy(o.handler, "MJPG", 4);
    o.keyFrameEvery = 7;
    o.quality = static_cast<std::uint32_t>(quality);
    o.flags = 8;
}

// The row bytes of a bitmap compatible with the window, for the stream's
// suggested buffer size.
std::uint32_t screenBitmapBytes(HWND handle, int width, int height) {
    // Measures a real bitmap instead of calculating, so the row padding and the display's depth
    // are included: 320 x 240 at 32 bits gives 1280 * 240 = 307200. Any failure along the way
    // gives 0, and avCreateFile carries on with that.
    HDC dc = GetDC(handle);
    if (!dc) return 0;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, width, height) : nullptr;
    std::uint32_t bytes = 0;
    if (bitmap) {
        BITMAP bm;
        if (GetObjectA(bitmap, sizeof bm, &bm))
            bytes = static_cast<std::uint32_t>(bm.bmWidthBytes) * static_cast<std::uint32_t>(bm.bmHeight);
        DeleteObject(bitmap);
    }
    if (memory) DeleteDC(memory);
    ReleaseDC(handle, dc);
    return bytes;
}

}  // namespace

void aviForceFrameDepth(int depth) { gForcedDepth = depth; }

// The first rule that applies wins: the forced depth, then 8 bits for a drColorMode up to 2, then
// what the device reports. A report outside the four listed depths, such as 15, or a null context
// falls through to 16 or 24 by drColorMode.
int avChooseFrameDepth(HDC dc) {
    if (gForcedDepth) return gForcedDepth;
    if (drColorMode <= 2) return 8;
    const int resolution = dc ? GetDeviceCaps(dc, COLORRES) : 0;
    if (resolution == 8 || resolution == 16 || resolution == 24 || resolution == 32) return resolution;
    return drColorMode <= 10 ? 16 : 24;
}

// Frame 0 has to come first on a new stream, since only that call sets the format. Later frames
// send bare pixels, so they need the same size and depth as frame 0.
bool aviWriteBitmap(VidStream* stream, HBITMAP bitmap, HDC dc, int depth, int frame) {
    void* lib = avState.library;
    auto setFormat = vidFind<VIDStreamSetFormatFn>(lib, "VIDStreamSetFormat");
    auto write = vidFind<VIDStreamWriteFn>(lib, "VIDStreamWrite");
    if (!setFormat || !write) {
        // Reported for frame 0 alone, so that a long film doesn't raise the same message for each
        // frame.
        if (frame == 0) say("Didn't find AVI frame creation component.");
        return false;
    }
    if (!stream) return false;
    HGLOBAL dib = drBitmapToDib(bitmap, depth, dc, 0);
    if (!dib) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(dib));
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    // Only depths up to 8 bits are taken to carry a colour table between header and pixels. With
    // 256 colours the format is 40 + 4 * 256 = 1064 bytes and the pixels start at offset 1064; at
    // 24 bits they start at 40.
    const std::size_t colors = header.biBitCount <= 8 ? header.biClrUsed : 0;
    const long formatSize = static_cast<long>(header.biSize + 4 * colors);
    bool ok = true;
    if (frame == 0) ok = setFormat(stream, 0, bytes, formatSize) == 0;
    // The byte count is taken from biSizeImage, so drBitmapToDib has to fill that field in even
    // for uncompressed pictures.
    if (ok) ok = write(stream, frame, 1, bytes + formatSize, static_cast<long>(header.biSizeImage), 0, nullptr, nullptr) == 0;
    GlobalUnlock(dib);
    GlobalFree(dib);
    return ok;
}

// A 0 can also mean that the library was bound before; callers who need to know whether it is
// usable test avState.library.
int avLoadLibrary() {
    if (avState.library) return 0;
    // One library serves every system this program runs on.
    avState.library = vidOpenLibrary(tkIsFullWin32() ? "PELAVI32.DLL" : "PELAVT32.DLL");
    return avState.library ? 1 : 0;
}

int avFreeLibrary() {
    if (!avState.library) return 0;
    const int result = vidCloseLibrary(avState.library);
    // Cleared whatever the close returned, since the other functions take a non-null handle as
    // proof that the library is bound.
    avState.library = nullptr;
    return result;
}

int avClearLibrary() {
    if (!avState.library) return 0;
    auto clear = vidFind<VIDClearLibFn>(avState.library, "VIDClearLib");
    if (!clear) {
        say("Didn't find AVI Clear Library function. Old DLL's.");
        return 1;
    }
    clear();
    return 0;
}

// Can be called again without harm: each pointer is cleared once handled, so a second call finds
// nothing to release.
int avCloseAll() {
    if (!avState.library) return 1;
    if (avState.aviFile) {
        auto streamRelease = vidFind<VIDStreamReleaseFn>(avState.library, "VIDStreamRelease");
        auto fileRelease = vidFind<VIDFileReleaseFn>(avState.library, "VIDFileRelease");
        // The compressed stream goes before the raw one it was made from, and the file last,
        // because releasing the file writes its final frames, index and counts.
        if (streamRelease && avState.compressedStream) streamRelease(avState.compressedStream);
        avState.compressedStream = nullptr;
        if (streamRelease && avState.rawStream) streamRelease(avState.rawStream);
        avState.rawStream = nullptr;
        if (fileRelease) fileRelease(avState.aviFile);
        avState.aviFile = nullptr;
    }
    if (avState.playbackWindow) {
        SendMessageA(avState.playbackWindow, WM_CLOSE, 0, 0);
        avState.playbackWindow = nullptr;
    }
    return 0;
}

// Refuses while a playback is open, so avCloseAll has to come between two films.
int avOpenPlayback(const char* fileName, int window) {
    void* lib = avState.library;
    if (!lib || avState.playbackWindow) return 0;
    WindowRecord* r = usableWindow(window);
    if (!r) return 0;
    auto create = vidFind<VIDWndCreateFn>(lib, "VIDWndCreate");
    // The work below is done with messages, yet each of these entry points has to exist; a library
    // lacking one is turned down before a window is made.
    if (!create || !vidLookup(lib, "VIDWndOpen") || !vidLookup(lib, "VIDWndGetError") ||
        !vidLookup(lib, "VIDWndUseFrames") || !vidLookup(lib, "VIDWndGetEnd") || !vidLookup(lib, "VIDWndDestroy"))
        return 0;
    const char* name = fileName ? fileName : "";
    HWND w = create(r->window, tkInstance, VID_WINDOW_STYLE, name);
    if (!w) return 0;
    LRESULT error = 0;
    if (*name) {
        // Creation returns a window even when the film couldn't be opened, so the open is sent
        // again and its error asked for. For a file that did open, the player keeps its decoder
        // and position.
        SendMessageA(w, VIDM_OPEN, 0, reinterpret_cast<LPARAM>(name));
        char text[256] = {};
        error = SendMessageA(w, VIDM_GETERROR, sizeof text, reinterpret_cast<LPARAM>(text));
        SendMessageA(w, VIDM_SETTIMEFORMAT, 0, reinterpret_cast<LPARAM>("frames"));
        // Over the canvas: the film is the canvas's picture.
        RECT own;
        GetWindowRect(w, &own);
        // Only the position changes. The player sized itself to the film on opening, and that size
        // is passed back as the difference of the screen coordinates.
        MoveWindow(w, r->ownCanvas->originX, r->ownCanvas->originY, own.right - own.left, own.bottom - own.top, TRUE);
        UpdateWindow(w);
    }
    if (error != 0) {
        SendMessageA(w, WM_CLOSE, 0, 0);
        return 0;
    }
    avState.playbackWindow = w;
    // Kept as the limit that avSeekPlayback checks against.
    avState.aviFrameCount = static_cast<int>(SendMessageA(w, VIDM_GETEND, 0, 0));
    return avState.aviFrameCount;
}

int avSeekPlayback(int frame) {
    // The limit itself is let through: with 50 frames, 50 is accepted and the player clamps it to
    // its last picture, 49.
    if (!avState.playbackWindow || frame > avState.aviFrameCount) return -1;
    SendMessageA(avState.playbackWindow, VIDM_SEEK, 0, static_cast<LPARAM>(frame));
    RECT client;
    GetClientRect(avState.playbackWindow, &client);
    RECT r{1, 1, client.right, client.bottom};
    InvalidateRect(avState.playbackWindow, &r, TRUE);
    return 1;
}

// Each step that fails releases what the earlier ones made, in reverse order, and clears the
// pointers, so that the frame writers and avCloseAll never see a half-made file.
int avCreateFile(const char* fileName, int window, int frameTotal, int quality) {
    void* lib = avState.library;
    if (!lib) {
        say("Unable to load the library");
        return 1;
    }
    VidFileCalls calls;
    if (!vidFindFileCalls(lib, &calls)) {
        say("Didn't find AVI Init component.");
        return 1;
    }
    WindowRecord* r = usableWindow(window);
    if (!r) return 1;
    const int width = r->ownCanvas->width, height = r->ownCanvas->height;
    // Measured before the file is opened, as the stream header needs it.
    const std::uint32_t buffer = screenBitmapBytes(r->window, width, height);
    calls.init();
    const long opened = calls.open(&avState.aviFile, fileName ? fileName : "", VID_OPEN_CREATE_WRITE, nullptr);
    if (opened != 0) {
        calls.exit();
        avState.aviFile = nullptr;
        say("File didn't Open.(2)");
        say(gnFormatText("HR = %d, filename = %s", static_cast<int>(opened), fileName ? fileName : "").c_str());
        return 1;
    }
    // Zero selects the default of 10000, which then goes into both the stream header and the
    // compression options.
    if (quality == 0) quality = 10000;
    AviStreamHeader header;
    fillHeader(header, frameTotal, quality, buffer, width, height);
    if (calls.createStream(avState.aviFile, &avState.rawStream, &header) != 0) {
        calls.fileRelease(avState.aviFile);
        avState.aviFile = nullptr;
        avState.rawStream = nullptr;
        say("Couldn't Create Stream");
        return 1;
    }
    AviCompressOptions options;
    fillOptions(options, quality);
    if (calls.makeCompressed(&avState.compressedStream, avState.rawStream, &options, nullptr) != 0) {
        if (avState.compressedStream) calls.streamRelease(avState.compressedStream);
        calls.streamRelease(avState.rawStream);
        calls.fileRelease(avState.aviFile);
        avState.compressedStream = nullptr;
        avState.rawStream = nullptr;
        avState.aviFile = nullptr;
        say("Couldn't Create Compressed Stream");
        return 1;
    }
    avState.aviFrameCount = 0;
    return 0;
}

int avWriteWindowFrame(int window, int frame) {
    if (!avState.aviFile || !avState.compressedStream) return -1;
    WindowRecord* r = usableWindow(window);
    if (!r) return -1;
    const Canvas* own = r->ownCanvas;
    const int width = own->width, height = own->height;
    if (width <= 0 || height <= 0) return -1;
    HDC windowDC = GetDC(r->window);
    if (!windowDC) return -1;
    // The backing store is preferred to the window's own context, where parts covered by other
    // windows can't be read back reliably.
    const bool backing = drCurrentBacking && drCurrentBacking->dc;
    HDC source = backing ? drCurrentBacking->dc : windowDC;
    const int depth = avChooseFrameDepth(windowDC);
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(source, width, height) : nullptr;
    int result = -1;
    if (bitmap) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, source, own->originX, own->originY, SRCCOPY);
        // Deselected before the conversion, because GDI doesn't allow the bits of a bitmap to be
        // fetched while it is selected into a context.
        SelectObject(memory, previous);
        // The count goes up only after a successful write, so a failed frame leaves it unchanged.
        if (aviWriteBitmap(avState.compressedStream, bitmap, memory, depth, frame)) result = ++avState.aviFrameCount;
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(r->window, windowDC);
    return result;
}

// The caller's buffer has to hold width * height * 3 bytes without row padding, 230400 for a 320 x
// 240 canvas; its length can't be checked here.
int avWriteRgbFrame(const std::uint8_t* rgb, int window, int frame) {
    if (!avState.aviFile || !avState.compressedStream || !rgb) return -1;
    WindowRecord* r = usableWindow(window);
    if (!r) return -1;
    const int width = r->ownCanvas->width, height = r->ownCanvas->height;
    if (width <= 0 || height <= 0) return -1;
    HDC windowDC = GetDC(r->window);
    if (!windowDC) return -1;
    const int depth = avChooseFrameDepth(windowDC);
    HDC memory = CreateCompatibleDC(windowDC);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(windowDC, width, height) : nullptr;
    int result = -1;
    if (bitmap) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        // Packs each triple as 0x00RRGGBB: the bytes 0x12, 0x34, 0x56 become 0x00123456, the
        // layout of a 32-bit DIB.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = std::uint32_t(rgb[3 * i]) << 16 | std::uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
        BITMAPINFO info{};
        info.bmiHeader.biSize = 40;
        info.bmiHeader.biWidth = width;
        // A negative height marks the rows as running from the top; a positive one would turn the
        // picture upside down.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        SetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
        BitBlt(windowDC, 0, 0, width, height, memory, 0, 0, SRCCOPY);
        if (drCurrentBacking && drCurrentBacking->dc)
            BitBlt(drCurrentBacking->dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
        // Stays selected until here because both copies to the screen read the picture through
        // this context.
        SelectObject(memory, previous);
        if (aviWriteBitmap(avState.compressedStream, bitmap, memory, depth, frame)) result = avState.aviFrameCount;
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(r->window, windowDC);
    return result;
}

bool avReplaceFile(const std::string& from, const std::string& to) {
    // The film was made in a file of its own, readable by its owner alone:
    // it takes the permissions of the file it replaces, or those of any new
    // file of the user (the umask's).
    struct stat old {};
    mode_t mode = 0;
    if (::stat(to.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // Keeps the read, write and execute bits only; set-user-id, set-group-id and sticky bits
        // aren't carried over.
        mode = old.st_mode & 0777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(from.c_str(), mode);
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    // Only a move between file systems is worth a copy; after any other error the source stays
    // where it was.
    if (errno != EXDEV) return false;
    // Across file systems: a copy beside the target, renamed over it once whole.
    const std::filesystem::path parent = std::filesystem::path(to).parent_path();
    // A bare name such as film.avi has no parent and gives "./". The temporary file has to be in
    // the target's folder so that the last rename stays within one file system.
    const std::string folder = (parent.empty() ? std::filesystem::path(".") : parent).string() + "/";
    std::string temp;
    int fd = -1;
    if (!platformCreateTempFile(folder, ".reelwright", temp, &fd)) return false;
    close(fd);
    std::error_code ec;
    // Overwriting has to be allowed, since the temporary file already exists, empty, from its
    // creation.
    std::filesystem::copy_file(from, temp, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec) ::chmod(temp.c_str(), mode);
    // On failure only the temporary copy is removed; the source and any earlier target are left as
    // they were.
    if (ec || std::rename(temp.c_str(), to.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    std::remove(from.c_str());
    return true;
}
