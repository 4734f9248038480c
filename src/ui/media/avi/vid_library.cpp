// The video library's table of entry points. The AVI layer looks each one up
// by name when it needs it; a name hidden by a test (or missing from an
// older library) is simply not found.
#include "ui/media/avi/vid_library.h"

#include <strings.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/window/window.h"
#include "ui/media/avi/vid_internal.h"

namespace {

// The names the library answers to: the one library of 32-bit systems and
// the one of the older 16-bit subsystem are the same code here.
const char* const kLibraryNames[] = {"PELAVI32.DLL", "PELAVT32.DLL"};
// Imitates a loadable library inside the program: opening it gives the address of this variable as
// a handle, and lookups turn names into the addresses of small wrappers. The file and stream
// wrappers forward to the vidi writer, while most window wrappers send messages to the player. The
// variable's value is never read; only its address counts, and a lookup with any other handle
// finds nothing. Hidden names are checked at each lookup, so hiding one affects the next lookup
// but not a pointer already fetched.
int gLibraryToken = 0;
// Names that vidLookup treats as absent; empty unless vidHideEntryPoint has been called.
std::set<std::string> gHidden;

void clearLib() { vidiClear(); }
void fileInit() { vidiFileInit(); }
void fileExit() { vidiFileExit(); }
// The wrappers exist to match the published signatures: the handler here, and the flags in
// streamWrite, are accepted and dropped because the writer takes no such argument.
long fileOpen(VidFile** file, const char* name, unsigned mode, void*) { return vidiFileOpen(file, name, mode); }
long fileCreateStream(VidFile* file, VidStream** stream, const AviStreamHeader* header) {
    return vidiFileCreateStream(file, stream, header);
}
long makeCompressedStream(VidStream** compressed, VidStream* raw, const AviCompressOptions* options, void*) {
    return vidiMakeCompressedStream(compressed, raw, options);
}
long streamSetFormat(VidStream* stream, long position, const void* format, long size) {
    return vidiStreamSetFormat(stream, position, format, size);
}
long streamWrite(VidStream* stream, long start, long samples, const void* bits, long bytes, unsigned, long* written,
                 long* bytesWritten) {
    return vidiStreamWrite(stream, start, samples, bits, bytes, written, bytesWritten);
}
unsigned long streamRelease(VidStream* stream) { return vidiStreamRelease(stream); }
unsigned long fileRelease(VidFile* file) { return vidiFileRelease(file); }
HWND wndCreate(HWND parent, HINSTANCE instance, DWORD style, const char* file) {
    return vidiCreatePlayer(parent, instance, style, file);
}
LRESULT wndOpen(HWND w, const char* file) { return SendMessageA(w, VIDM_OPEN, 0, reinterpret_cast<LPARAM>(file)); }
// The length travels in wParam. The player writes at most length - 1 characters and a terminating
// zero, and returns its error state.
LRESULT wndGetError(HWND w, char* text, int length) {
    return SendMessageA(w, VIDM_GETERROR, static_cast<WPARAM>(length), reinterpret_cast<LPARAM>(text));
}
LRESULT wndUseFrames(HWND w) { return SendMessageA(w, VIDM_SETTIMEFORMAT, 0, reinterpret_cast<LPARAM>("frames")); }
LRESULT wndGetEnd(HWND w) { return SendMessageA(w, VIDM_GETEND, 0, 0); }
// The player answers WM_CLOSE by destroying its window, and that in turn deletes the decoder state
// attached to it.
LRESULT wndDestroy(HWND w) { return SendMessageA(w, WM_CLOSE, 0, 0); }

struct Entry {
    const char* name;
    void* address;
};

// Spelling out Fn in the table makes the compiler check each wrapper against its declared type.
// The cast alone would accept any function, and vidFind casts back to that type unchecked.
template <class Fn>
void* address(Fn fn) {
    return reinterpret_cast<void*>(fn);
}

// A new entry point needs its wrapper, its type in the header and a row here; names are matched
// exactly, including case.
const Entry kEntries[] = {
    {"VIDClearLib", address<VIDClearLibFn>(clearLib)},
    {"VIDFileInit", address<VIDFileInitFn>(fileInit)},
    {"VIDFileExit", address<VIDFileExitFn>(fileExit)},
    {"VIDFileOpen", address<VIDFileOpenFn>(fileOpen)},
    {"VIDFileCreateStream", address<VIDFileCreateStreamFn>(fileCreateStream)},
    {"VIDMakeCompressedStream", address<VIDMakeCompressedStreamFn>(makeCompressedStream)},
    {"VIDStreamSetFormat", address<VIDStreamSetFormatFn>(streamSetFormat)},
    {"VIDStreamWrite", address<VIDStreamWriteFn>(streamWrite)},
    {"VIDStreamRelease", address<VIDStreamReleaseFn>(streamRelease)},
    {"VIDFileRelease", address<VIDFileReleaseFn>(fileRelease)},
    {"VIDWndCreate", address<VIDWndCreateFn>(wndCreate)},
    {"VIDWndOpen", address<VIDWndOpenFn>(wndOpen)},
    {"VIDWndGetError", address<VIDWndGetErrorFn>(wndGetError)},
    {"VIDWndUseFrames", address<VIDWndUseFramesFn>(wndUseFrames)},
    {"VIDWndGetEnd", address<VIDWndGetEndFn>(wndGetEnd)},
    {"VIDWndDestroy", address<VIDWndDestroyFn>(wndDestroy)},
};

}  // namespace

// Unlike entry points, library names are compared without regard to case, so pelavi32.dll opens it
// too.
void* vidOpenLibrary(const char* name) {
    if (!name) return nullptr;
    for (const char* known : kLibraryNames)
        if (strcasecmp(name, known) == 0) return &gLibraryToken;
    return nullptr;
}

// Nothing is unloaded and the handle would still work in vidLookup; it goes out of use because
// avFreeLibrary clears its own copy.
int vidCloseLibrary(void* library) { return library == &gLibraryToken ? 1 : 0; }

void* vidLookup(void* library, const char* name) {
    // The null test has to precede the search of gHidden, which builds a std::string from the
    // name.
    if (library != &gLibraryToken || !name || gHidden.count(name)) return nullptr;
    for (const Entry& e : kEntries)
        if (std::strcmp(e.name, name) == 0) return e.address;
    return nullptr;
}

// Fills in each field even after one is missing, so on false the absent ones are null and the
// others usable. The calls pointer must not be null.
bool vidFindFileCalls(void* library, VidFileCalls* calls) {
    VidFileCalls& c = *calls;
    c.init = vidFind<VIDFileInitFn>(library, "VIDFileInit");
    c.open = vidFind<VIDFileOpenFn>(library, "VIDFileOpen");
    c.createStream = vidFind<VIDFileCreateStreamFn>(library, "VIDFileCreateStream");
    c.makeCompressed = vidFind<VIDMakeCompressedStreamFn>(library, "VIDMakeCompressedStream");
    c.streamRelease = vidFind<VIDStreamReleaseFn>(library, "VIDStreamRelease");
    c.fileRelease = vidFind<VIDFileReleaseFn>(library, "VIDFileRelease");
    c.exit = vidFind<VIDFileExitFn>(library, "VIDFileExit");
    return c.init && c.open && c.createStream && c.makeCompressed && c.streamRelease && c.fileRelease && c.exit;
}

// Hidden names add up over calls until a null name clears them, so a test that hides one should
// end with a null call.
void vidHideEntryPoint(const char* name) {
    if (name)
        gHidden.insert(name);
    else
        gHidden.clear();
}
