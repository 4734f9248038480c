// The X11 backend: every top-level window of the window manager (frames,
// dialogs, dropdowns, popup menus) is an X window showing the window's
// composed image; X input comes back through the wmInput* seam.
//
// Decorations: the window manager draws every window whole, caption and frame
// included, and handles caption drags, sizing borders and the caption buttons
// itself (placing the window through placeNative). So our X windows ask the
// desktop for no decorations (_MOTIF_WM_HINTS) and show the composed image
// as it is; letting the desktop decorate as well would give two title bars.
// Maximising is the window manager's too: it places the frame over the whole
// screen, which an undecorated window fills exactly.
//
// Popup windows without a dialog or sizing frame (menus, dropdown lists) are
// override-redirect windows: the desktop neither moves nor focuses them.
// While a menu is tracked the pointer is grabbed on its topmost popup, so a
// click anywhere on the screen reaches the menu loop and closes the menu.
//
// Pointer positions are handed over relative to the window manager's own
// rectangle of the window (root position minus GetWindowRect's origin): that
// stays right while the window moves under a drag, when the X window's
// position lags behind what the window manager has already placed.
#include <dlfcn.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/x11/keymap.h"
#include "platform/backend/x11/pixel.h"
#include "platform/backend/x11/scale.h"
#include "platform/backend/x11/selection.h"
#include "platform/backend/x11/text.h"
#include "platform/window/input.h"
#include "platform/window/window.h"

// Xlib comes after the layer's headers: its macros (None, Bool, Status, True,
// False) must not reach them.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <png.h>
#if __has_include(<X11/extensions/Xrender.h>)
#include <X11/extensions/Xrender.h>
#define ZUV_X11_RENDER 1
#endif

namespace platform {
namespace {

using XWindow = ::Window;
using Clock = std::chrono::steady_clock;

// X limits coordinates to 16 bits and sizes to 1 … 32767.
int clampCoord(long v) { return v < -32768 ? -32768 : (v > 32767 ? 32767 : static_cast<int>(v)); }
unsigned clampSize(long v) { return v < 1 ? 1u : (v > 32767 ? 32767u : static_cast<unsigned>(v)); }

// A rectangle as X can hold it.
RECT toX(const RECT& r) {
    const int x = clampCoord(r.left), y = clampCoord(r.top);
    const unsigned w = clampSize(static_cast<long>(r.right) - r.left);
    const unsigned h = clampSize(static_cast<long>(r.bottom) - r.top);
    return RECT{x, y, x + static_cast<LONG>(w), y + static_cast<LONG>(h)};
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

int onXError(Display* dpy, XErrorEvent* e) {
    char text[256] = {};
    XGetErrorText(dpy, e->error_code, text, sizeof text);
    std::fprintf(stderr, "x11: %s (request %d.%d, resource 0x%lx)\n", text, e->request_code, e->minor_code,
                 e->resourceid);
    return 0;
}

struct NativeWindow {
    HWND hwnd = nullptr;
    bool maximized = false;   // as last asked of (or reported by) the desktop
    int minWidth = 0;         // the smallest size last told to the desktop
    int minHeight = 0;
    XWindow xid = 0;
    bool popup = false;       // override-redirect
    bool wantMapped = false;  // shown by the window manager
    bool minimized = false;   // iconified by the desktop (reported)
    XWindow parent = 0;       // the desktop's frame after reparenting, else root
    RECT known{};             // the geometry the server last confirmed (or was given at creation)
    struct Request {
        RECT rect;
        Clock::time_point when;
    };
    // Geometries asked of the server whose ConfigureNotify has not come back
    // yet: their echoes are not news to the window manager, and reporting
    // them would drag a moving window back.
    std::deque<Request> pending;
    XIC xic = nullptr;
    ::Cursor cursor = 0;
};

// XRender, when the library is present, for colour cursors with alpha. Loaded
// at run time so that the program still runs (with two-colour cursors) where
// it is not installed; it stays loaded, as Xlib keeps its hooks.
struct RenderApi {
#ifdef ZUV_X11_RENDER
    decltype(&XRenderQueryExtension) queryExtension = nullptr;
    decltype(&XRenderQueryVersion) queryVersion = nullptr;
    decltype(&XRenderFindStandardFormat) findStandardFormat = nullptr;
    decltype(&XRenderCreatePicture) createPicture = nullptr;
    decltype(&XRenderFreePicture) freePicture = nullptr;
    decltype(&XRenderCreateCursor) createCursor = nullptr;
#endif
    bool usable = false;
};

template <typename F>
bool loadSymbol(void* lib, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    return out != nullptr;
}

RenderApi loadRender(Display* dpy) {
    RenderApi api;
#ifdef ZUV_X11_RENDER
    void* lib = dlopen("libXrender.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return api;
    if (!loadSymbol(lib, "XRenderQueryExtension", api.queryExtension) ||
        !loadSymbol(lib, "XRenderQueryVersion", api.queryVersion) ||
        !loadSymbol(lib, "XRenderFindStandardFormat", api.findStandardFormat) ||
        !loadSymbol(lib, "XRenderCreatePicture", api.createPicture) ||
        !loadSymbol(lib, "XRenderFreePicture", api.freePicture) ||
        !loadSymbol(lib, "XRenderCreateCursor", api.createCursor))
        return api;
    int event = 0, error = 0, major = 0, minor = 0;
    // Cursors from pictures came with version 0.5 of the extension.
    api.usable = api.queryExtension(dpy, &event, &error) && api.queryVersion(dpy, &major, &minor) &&
                 (major > 0 || minor >= 5);
#else
    (void)dpy;
#endif
    return api;
}

// A decoded cursor image: 0xAARRGGBB words, straight (not premultiplied).
struct ArgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

bool decodePng(const unsigned char* data, std::size_t size, ArgbImage& out) {
    if (!data || size == 0) return false;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) return false;
    // Cursor images are small; anything huge is not one.
    if (img.width == 0 || img.height == 0 || img.width > 1024 || img.height > 1024) {
        png_image_free(&img);
        return false;
    }
    img.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const unsigned char* p = &rgba[i * 4];
        out.pixels[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    return true;
}

int cursorFontShape(int systemId) {
    switch (systemId) {
    case 32513: return XC_xterm;                // IDC_IBEAM
    case 32514: return XC_watch;                // IDC_WAIT
    case 32515: return XC_crosshair;            // IDC_CROSS
    case 32516: return XC_sb_up_arrow;          // IDC_UPARROW
    case 32640:                                 // IDC_SIZE
    case 32646: return XC_fleur;                // IDC_SIZEALL
    case 32642: return XC_bottom_right_corner;  // IDC_SIZENWSE
    case 32643: return XC_bottom_left_corner;   // IDC_SIZENESW
    case 32644: return XC_sb_h_double_arrow;    // IDC_SIZEWE
    case 32645: return XC_sb_v_double_arrow;    // IDC_SIZENS
    case 32648: return XC_circle;               // IDC_NO
    case 32649: return XC_hand2;                // IDC_HAND
    case 32650: return XC_watch;                // IDC_APPSTARTING
    default: return XC_left_ptr;                // IDC_ARROW and anything unknown
    }
}

class X11Backend final : public Backend {
public:
    explicit X11Backend(Display* dpy);
    ~X11Backend() override;
    bool ready() const { return visual_ != nullptr; }

    const char* name() const override { return "x11"; }
    SIZE screenSize() override {
        return SIZE{DisplayWidth(dpy_, screen_) / scale_, DisplayHeight(dpy_, screen_) / scale_};
    }
    int scale() override { return scale_; }
    RECT workArea() override;
    void createNative(HWND top) override;
    void destroyNative(HWND top) override;
    void showNative(HWND top, bool show) override;
    void placeNative(HWND top, const RECT& screenRect) override;
    void setNativeTitle(HWND top, const std::string& title) override;
    void setNativeCursor(HWND top, HCURSOR cursor) override;
    void minimizeNative(HWND top) override;
    void maximizeNative(HWND top, bool maximized) override;
    void ownerChangedNative(HWND top) override;
    void raiseNative(HWND top) override;
    bool activateOtherInstance() override;
    void bell() override;
    void present(HWND top, const Surface& image, const RECT& dirty) override;
    bool pumpNative(int timeoutMs) override;

private:
    enum AtomIndex {
        kWmProtocols, kWmDeleteWindow, kWmState, kMotifHints, kNetWmName, kUtf8String, kNetWmWindowType,
        kTypeNormal, kTypeDialog, kTypePopupMenu, kNetWmState, kStateMaxVert, kStateMaxHorz, kNetWorkArea,
        kWmChangeState, kWmS0, kAtomCount
    };

    NativeWindow* find(HWND top);
    HWND hwndOf(XWindow xid) const;
    bool drain();
    void handle(XEvent& ev);
    POINT relative(HWND top, int xRoot, int yRoot);
    void onButton(const XButtonEvent& be);
    void onMotion(XMotionEvent me);
    void onKeyPress(XKeyEvent& ke);
    void onKeyRelease(XKeyEvent& ke);
    UINT vkOf(const XKeyEvent& ke, KeySym looked);
    void onFocus(const XFocusChangeEvent& fe);
    void onConfigure(const XConfigureEvent& ce);
    void onIconState(HWND top);
    void onNetState(HWND top);
    bool desktopSaysMaximized(XWindow xid);
    void setSizeHints(NativeWindow& n, const RECT& device);
    void refreshMinimum(NativeWindow& n, const RECT& device);
    SIZE minimumOf(const NativeWindow& n);
    // Between the program's coordinates and the screen's pixels.
    RECT toDevice(const RECT& r) const;
    RECT toLogicalRect(const RECT& r) const;
    void syncKeyboard();
    void updateGrab();
    bool desktopManaged();
    ::Cursor cursorFor(HCURSOR cursor);
    ::Cursor imageCursor(const ArgbImage& img, int hotX, int hotY);
    ::Cursor blankCursor();

    Display* dpy_;
    int screen_;
    int scale_ = 1;  // screen pixels per program pixel
    XWindow root_;
    Visual* visual_ = nullptr;
    int depth_ = 0;
    Colormap colormap_ = 0;
    bool ownColormap_ = false;
    x11::PixelFormat format_;
    bool direct_ = false;  // surface words go to the server unchanged
    GC gc_ = nullptr;
    XIM xim_ = nullptr;
    bool detectableRepeat_ = false;
    Atom atoms_[kAtomCount] = {};
    RenderApi render_;
    std::unordered_map<HWND, NativeWindow> windows_;
    std::unordered_map<XWindow, HWND> byXid_;
    std::vector<XWindow> popupStack_;  // mapped popups, last shown last
    XWindow grabbedBy_ = 0;
    std::unordered_map<unsigned, UINT> keysDown_;  // keycode -> virtual key reported down
    std::map<std::uint64_t, ::Cursor> cursors_;
    ::Cursor blank_ = 0;
    std::unique_ptr<x11::ClipboardOwner> clipboard_;
};

X11Backend::X11Backend(Display* dpy) : dpy_(dpy), screen_(DefaultScreen(dpy)), root_(RootWindow(dpy, screen_)) {
    XSetErrorHandler(onXError);
    scale_ = x11::scaleFor(XResourceManagerString(dpy_), std::getenv("ZUV_SCALE"));

    // A TrueColor visual: the default one up to 24 bits, else a 24-bit one
    // (a 32-bit visual would read our unused top byte as transparency), else
    // whatever deeper TrueColor the default is.
    Visual* def = DefaultVisual(dpy_, screen_);
    const int defDepth = DefaultDepth(dpy_, screen_);
    XVisualInfo vi;
    std::memset(&vi, 0, sizeof vi);
    if (def->c_class == TrueColor && defDepth <= 24) {
        visual_ = def;
        depth_ = defDepth;
    } else if (XMatchVisualInfo(dpy_, screen_, 24, TrueColor, &vi)) {
        visual_ = vi.visual;
        depth_ = vi.depth;
    } else if (def->c_class == TrueColor) {
        visual_ = def;
        depth_ = defDepth;
    } else {
        return;
    }
    if (visual_ == def) {
        colormap_ = DefaultColormap(dpy_, screen_);
    } else {
        colormap_ = XCreateColormap(dpy_, root_, visual_, AllocNone);
        ownColormap_ = true;
    }
    format_.redMask = static_cast<std::uint32_t>(visual_->red_mask);
    format_.greenMask = static_cast<std::uint32_t>(visual_->green_mask);
    format_.blueMask = static_cast<std::uint32_t>(visual_->blue_mask);
    int count = 0;
    if (XPixmapFormatValues* formats = XListPixmapFormats(dpy_, &count)) {
        for (int i = 0; i < count; ++i)
            if (formats[i].depth == depth_ && formats[i].bits_per_pixel == 32) direct_ = x11::isSurfaceFormat(format_);
        XFree(formats);
    }

    static const char* const names[kAtomCount] = {
        "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE", "_MOTIF_WM_HINTS", "_NET_WM_NAME", "UTF8_STRING",
        "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG",
        "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT",
        "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WORKAREA", "WM_CHANGE_STATE", nullptr};
    char wmS[32];
    std::snprintf(wmS, sizeof wmS, "WM_S%d", screen_);
    const char* list[kAtomCount];
    for (int i = 0; i < kAtomCount; ++i) list[i] = names[i];
    list[kWmS0] = wmS;
    XInternAtoms(dpy_, const_cast<char**>(list), kAtomCount, False, atoms_);

    // Without this the server sends a release before every repeated press;
    // where it is refused, onKeyRelease pairs them up itself.
    Bool supported = False;
    detectableRepeat_ = XkbSetDetectableAutoRepeat(dpy_, True, &supported) && supported;

    // An input method for composed and dead-key characters; plain key lookup
    // serves where none can be opened.
    if (XSupportsLocale()) {
        XSetLocaleModifiers("");
        xim_ = XOpenIM(dpy_, nullptr, nullptr, nullptr);
        if (!xim_) {
            XSetLocaleModifiers("@im=none");
            xim_ = XOpenIM(dpy_, nullptr, nullptr, nullptr);
        }
    }
    render_ = loadRender(dpy_);
    clipboard_ = std::make_unique<x11::ClipboardOwner>(dpy_, root_);
}

X11Backend::~X11Backend() {
    clipboard_.reset();
    for (auto& [hwnd, n] : windows_) {
        if (n.xic) XDestroyIC(n.xic);
        XDestroyWindow(dpy_, n.xid);
    }
    for (auto& [key, c] : cursors_) XFreeCursor(dpy_, c);
    if (blank_) XFreeCursor(dpy_, blank_);
    if (gc_) XFreeGC(dpy_, gc_);
    if (xim_) XCloseIM(xim_);
    if (ownColormap_) XFreeColormap(dpy_, colormap_);
    XCloseDisplay(dpy_);
}

NativeWindow* X11Backend::find(HWND top) {
    auto it = windows_.find(top);
    return it == windows_.end() ? nullptr : &it->second;
}

HWND X11Backend::hwndOf(XWindow xid) const {
    auto it = byXid_.find(xid);
    return it == byXid_.end() ? nullptr : it->second;
}

void X11Backend::createNative(HWND top) {
    if (!top || find(top)) return;
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(top, GWL_STYLE));
    RECT r{};
    GetWindowRect(top, &r);

    NativeWindow n;
    n.hwnd = top;
    n.parent = root_;
    n.popup = (style & WS_POPUP) && !(style & (WS_DLGFRAME | WS_THICKFRAME));
    n.known = toDevice(r);
    const RECT& g = n.known;
    const auto gw = static_cast<unsigned>(g.right - g.left), gh = static_cast<unsigned>(g.bottom - g.top);

    XSetWindowAttributes a;
    std::memset(&a, 0, sizeof a);
    a.background_pixmap = 0;  // None: nothing painted before the image comes
    a.border_pixel = 0;
    a.bit_gravity = NorthWestGravity;
    a.colormap = colormap_;
    a.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                   ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask |
                   PropertyChangeMask;
    a.override_redirect = n.popup ? True : False;
    a.save_under = n.popup ? True : False;
    n.xid = XCreateWindow(dpy_, root_, g.left, g.top, gw, gh, 0, depth_, InputOutput, visual_,
                          CWBackPixmap | CWBorderPixel | CWBitGravity | CWColormap | CWEventMask |
                              CWOverrideRedirect | CWSaveUnder,
                          &a);
    if (!n.xid) return;

    Atom type = atoms_[n.popup ? kTypePopupMenu : kTypeNormal];
    if (!n.popup) {
        XClassHint cls;
        // Named as the program that runs (zuv or reelwright).
        std::string program = program_invocation_short_name;
        cls.res_name = program.data();
        cls.res_class = program.data();
        XSetClassHint(dpy_, n.xid, &cls);

        Atom protocols[] = {atoms_[kWmDeleteWindow]};
        XSetWMProtocols(dpy_, n.xid, protocols, 1);

        // flags = decorations, decorations = none.
        long motif[5] = {2, 0, 0, 0, 0};
        XChangeProperty(dpy_, n.xid, atoms_[kMotifHints], atoms_[kMotifHints], 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(motif), 5);

        XWMHints hints;
        std::memset(&hints, 0, sizeof hints);
        hints.flags = InputHint | StateHint;
        hints.input = True;
        hints.initial_state = NormalState;
        XSetWMHints(dpy_, n.xid, &hints);

        setSizeHints(n, g);

        if (HWND owner = GetWindow(top, GW_OWNER)) {
            // The desktop keeps a transient window above the one it is for.
            if (NativeWindow* o = find(owner)) {
                XSetTransientForHint(dpy_, n.xid, o->xid);
                type = atoms_[kTypeDialog];
            }
        }
        if (xim_) {
            n.xic = XCreateIC(xim_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, n.xid,
                              XNFocusWindow, n.xid, static_cast<char*>(nullptr));
        }
    }
    XChangeProperty(dpy_, n.xid, atoms_[kNetWmWindowType], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    if (!n.popup && (style & WS_MAXIMIZE)) {
        // Maximised before it is shown: the state goes with the first map.
        Atom both[2] = {atoms_[kStateMaxVert], atoms_[kStateMaxHorz]};
        XChangeProperty(dpy_, n.xid, atoms_[kNetWmState], XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(both), 2);
        n.maximized = true;
    }
    n.cursor = cursorFor(nullptr);
    XDefineCursor(dpy_, n.xid, n.cursor);

    byXid_[n.xid] = top;
    windows_.emplace(top, std::move(n));
}

void X11Backend::setSizeHints(NativeWindow& n, const RECT& g) {
    // The program places its windows itself; a window with a sizing border
    // tells the desktop the smallest size its contents still fit in.
    XSizeHints size;
    std::memset(&size, 0, sizeof size);
    size.flags = USPosition | USSize | PWinGravity;
    size.x = g.left;
    size.y = g.top;
    size.width = static_cast<int>(g.right - g.left);
    size.height = static_cast<int>(g.bottom - g.top);
    size.win_gravity = NorthWestGravity;
    const SIZE least = minimumOf(n);
    if (least.cx > 0) {
        size.flags |= PMinSize;
        size.min_width = least.cx;
        size.min_height = least.cy;
    }
    n.minWidth = size.min_width;
    n.minHeight = size.min_height;
    XSetWMNormalHints(dpy_, n.xid, &size);
}

SIZE X11Backend::minimumOf(const NativeWindow& n) {
    // Only a window with a sizing border has a smallest size worth telling.
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(n.hwnd, GWL_STYLE));
    if (n.popup || !(style & WS_THICKFRAME)) return SIZE{0, 0};
    MINMAXINFO mmi{};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{32767, 32767};
    SendMessageA(n.hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    if (mmi.ptMinTrackSize.x <= 0 || mmi.ptMinTrackSize.y <= 0) return SIZE{0, 0};
    return SIZE{static_cast<LONG>(clampSize(static_cast<long>(mmi.ptMinTrackSize.x) * scale_)),
                static_cast<LONG>(clampSize(static_cast<long>(mmi.ptMinTrackSize.y) * scale_))};
}

void X11Backend::refreshMinimum(NativeWindow& n, const RECT& device) {
    // The smallest size grows when tool windows appear in the frame.
    const SIZE least = minimumOf(n);
    if (least.cx != n.minWidth || least.cy != n.minHeight) setSizeHints(n, device);
}

RECT X11Backend::toDevice(const RECT& r) const {
    const long s = scale_;
    return toX(RECT{static_cast<LONG>(r.left * s), static_cast<LONG>(r.top * s), static_cast<LONG>(r.right * s),
                    static_cast<LONG>(r.bottom * s)});
}

RECT X11Backend::toLogicalRect(const RECT& r) const {
    const int left = x11::toLogical(r.left, scale_), top = x11::toLogical(r.top, scale_);
    return RECT{left, top, left + (r.right - r.left) / scale_, top + (r.bottom - r.top) / scale_};
}

RECT X11Backend::workArea() {
    const int sw = DisplayWidth(dpy_, screen_), sh = DisplayHeight(dpy_, screen_);
    RECT area{0, 0, sw, sh};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The desktop publishes one rectangle per virtual desktop; they agree
    // for the panels that matter, so the first serves.
    if (XGetWindowProperty(dpy_, root_, atoms_[kNetWorkArea], 0, 4, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        if (format == 32 && count >= 4) {
            const long* v = reinterpret_cast<const long*>(data);
            const RECT got{static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[0] + v[2]),
                           static_cast<LONG>(v[1] + v[3])};
            // Only a sane area inside the screen replaces the screen.
            if (v[2] > 0 && v[3] > 0 && got.left >= 0 && got.top >= 0 && got.right <= sw && got.bottom <= sh)
                area = got;
        }
        XFree(data);
    }
    const int left = (area.left + scale_ - 1) / scale_, top = (area.top + scale_ - 1) / scale_;
    return RECT{left, top, area.right / scale_, area.bottom / scale_};
}

void X11Backend::destroyNative(HWND top) {
    NativeWindow* n = find(top);
    if (!n) return;
    const XWindow xid = n->xid;
    if (n->xic) XDestroyIC(n->xic);
    XDestroyWindow(dpy_, xid);
    byXid_.erase(xid);
    windows_.erase(top);
    std::erase(popupStack_, xid);
    if (grabbedBy_ == xid) grabbedBy_ = 0;  // the server ended the grab with the window
    updateGrab();
    XFlush(dpy_);
}

bool X11Backend::desktopManaged() {
    // ICCCM window managers own the WM_Sn selection of their screen.
    return XGetSelectionOwner(dpy_, atoms_[kWmS0]) != 0;
}

void X11Backend::showNative(HWND top, bool show) {
    NativeWindow* n = find(top);
    if (!n) return;
    n->wantMapped = show;
    if (show) {
        if (n->popup) {
            XMapRaised(dpy_, n->xid);
            std::erase(popupStack_, n->xid);
            popupStack_.push_back(n->xid);
        } else {
            XMapWindow(dpy_, n->xid);
        }
    } else if (n->popup) {
        XUnmapWindow(dpy_, n->xid);
        std::erase(popupStack_, n->xid);
    } else {
        // Withdrawing (not just unmapping) tells the desktop the window is
        // gone, not iconified.
        XWithdrawWindow(dpy_, n->xid, screen_);
    }
    if (n->popup) updateGrab();
    XFlush(dpy_);
}

void X11Backend::ownerChangedNative(HWND top) {
    NativeWindow* n = find(top);
    if (!n || n->popup) return;
    NativeWindow* o = find(GetWindow(top, GW_OWNER));
    if (o)
        XSetTransientForHint(dpy_, n->xid, o->xid);
    else
        XDeleteProperty(dpy_, n->xid, XA_WM_TRANSIENT_FOR);
    if (o && n->wantMapped) XRaiseWindow(dpy_, n->xid);
    XFlush(dpy_);
}

bool X11Backend::activateOtherInstance() {
    // The desktop's list of managed windows; a top-level window of the same
    // class that is none of ours belongs to the other copy.
    const Atom clientList = XInternAtom(dpy_, "_NET_CLIENT_LIST", False);
    const Atom active = XInternAtom(dpy_, "_NET_ACTIVE_WINDOW", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy_, root_, clientList, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after, &data) !=
            Success ||
        !data)
        return false;
    const std::string program = program_invocation_short_name;
    XWindow found = 0;
    const auto* windows = reinterpret_cast<const XWindow*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) {
        bool ours = false;
        for (const auto& entry : windows_)
            if (entry.second.xid == windows[i]) ours = true;
        if (ours) continue;
        XClassHint cls{};
        if (XGetClassHint(dpy_, windows[i], &cls)) {
            if (cls.res_class && program == cls.res_class) found = windows[i];
            if (cls.res_name) XFree(cls.res_name);
            if (cls.res_class) XFree(cls.res_class);
        }
    }
    XFree(data);
    if (!found) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = found;
    e.xclient.message_type = active;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;  // asked for by the user (a new start of the program)
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XMapRaised(dpy_, found);
    XFlush(dpy_);
    return true;
}

void X11Backend::raiseNative(HWND top) {
    NativeWindow* n = find(top);
    if (!n || !n->wantMapped) return;
    XRaiseWindow(dpy_, n->xid);
    XFlush(dpy_);
}

void X11Backend::updateGrab() {
    const XWindow want = (!popupStack_.empty() && wmInMenuMode()) ? popupStack_.back() : 0;
    if (want == grabbedBy_) return;
    if (want) {
        const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                              LeaveWindowMask;
        const int status = XGrabPointer(dpy_, want, True, mask, GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime);
        grabbedBy_ = status == GrabSuccess ? want : 0;
    } else {
        XUngrabPointer(dpy_, CurrentTime);
        grabbedBy_ = 0;
    }
}

void X11Backend::placeNative(HWND top, const RECT& r) {
    NativeWindow* n = find(top);
    if (!n) return;
    // What the server is asked for (and will echo) is the rectangle within
    // X's limits; asking for what it has already would be answered by nothing.
    const RECT asked = toDevice(r);
    refreshMinimum(*n, asked);
    if (sameRect(n->pending.empty() ? n->known : n->pending.back().rect, asked)) return;
    n->pending.push_back({asked, Clock::now()});
    // Only a handful can be in flight; a desktop that refuses requests
    // silently must not make the list grow.
    while (n->pending.size() > 64) n->pending.pop_front();
    XMoveResizeWindow(dpy_, n->xid, asked.left, asked.top, static_cast<unsigned>(asked.right - asked.left),
                      static_cast<unsigned>(asked.bottom - asked.top));
}

void X11Backend::setNativeTitle(HWND top, const std::string& title) {
    NativeWindow* n = find(top);
    if (!n) return;
    const std::string utf8 = x11::titleAsUtf8(title);
    XChangeProperty(dpy_, n->xid, atoms_[kNetWmName], atoms_[kUtf8String], 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    // WM_NAME is Latin-1 (STRING) where it can be, for desktops that read
    // only the classic property.
    std::string latin1;
    if (x11::latin1FromUtf8(utf8, latin1))
        XChangeProperty(dpy_, n->xid, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));
    else
        XChangeProperty(dpy_, n->xid, XA_WM_NAME, atoms_[kUtf8String], 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
}

void X11Backend::setNativeCursor(HWND top, HCURSOR cursor) {
    NativeWindow* n = find(top);
    if (!n) return;
    const ::Cursor c = cursorFor(cursor);
    if (c == n->cursor) return;
    n->cursor = c;
    XDefineCursor(dpy_, n->xid, c);
    XFlush(dpy_);
}

void X11Backend::minimizeNative(HWND top) {
    NativeWindow* n = find(top);
    if (!n || n->popup) return;
    // With no desktop window manager nobody would act on the iconify request
    // (WM_CHANGE_STATE): the window is taken off the screen until it is
    // shown again. Either way it keeps its place and size for the restore.
    if (desktopManaged())
        XIconifyWindow(dpy_, n->xid, screen_);
    else
        XUnmapWindow(dpy_, n->xid);
    XFlush(dpy_);
}

void X11Backend::maximizeNative(HWND top, bool maximized) {
    NativeWindow* n = find(top);
    if (!n || n->popup || n->maximized == maximized) return;
    n->maximized = maximized;
    if (!n->wantMapped) {
        // Not shown yet: the state is the window's own property until then.
        if (maximized) {
            Atom both[2] = {atoms_[kStateMaxVert], atoms_[kStateMaxHorz]};
            XChangeProperty(dpy_, n->xid, atoms_[kNetWmState], XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(both), 2);
        } else {
            XDeleteProperty(dpy_, n->xid, atoms_[kNetWmState]);
        }
    } else if (desktopManaged()) {
        // A shown window asks the desktop, which owns the property now.
        XEvent ev;
        std::memset(&ev, 0, sizeof ev);
        ev.xclient.type = ClientMessage;
        ev.xclient.window = n->xid;
        ev.xclient.message_type = atoms_[kNetWmState];
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = maximized ? 1 : 0;  // add : remove
        ev.xclient.data.l[1] = static_cast<long>(atoms_[kStateMaxVert]);
        ev.xclient.data.l[2] = static_cast<long>(atoms_[kStateMaxHorz]);
        ev.xclient.data.l[3] = 1;  // a normal application asks
        XSendEvent(dpy_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
        if (!maximized) {
            // The restored place was asked for while the desktop still held
            // the window maximised, which it ignores; it would then give back
            // the size the window was first shown at, the maximised one.
            // Asked again after the state change, the place is the window's.
            RECT r{};
            GetWindowRect(top, &r);
            const RECT asked = toDevice(r);
            n->pending.push_back({asked, Clock::now()});
            while (n->pending.size() > 64) n->pending.pop_front();
            XMoveResizeWindow(dpy_, n->xid, asked.left, asked.top, static_cast<unsigned>(asked.right - asked.left),
                              static_cast<unsigned>(asked.bottom - asked.top));
        }
    }
    XFlush(dpy_);
}

bool X11Backend::desktopSaysMaximized(XWindow xid) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool vert = false, horz = false;
    if (XGetWindowProperty(dpy_, xid, atoms_[kNetWmState], 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (format == 32) {
            const Atom* atoms = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; i < count; ++i) {
                vert = vert || atoms[i] == atoms_[kStateMaxVert];
                horz = horz || atoms[i] == atoms_[kStateMaxHorz];
            }
        }
        XFree(data);
    }
    return vert && horz;
}

void X11Backend::onNetState(HWND top) {
    NativeWindow* n = find(top);
    if (!n || n->popup || !n->wantMapped || n->minimized) return;
    // The property as it is now, not as the event saw it: of a quick run of
    // changes only the last counts.
    const bool now = desktopSaysMaximized(n->xid);
    if (now == n->maximized) return;
    n->maximized = now;
    wmInputMaximized(top, now);
}

void X11Backend::bell() {
    XBell(dpy_, 0);
    XFlush(dpy_);
}

void X11Backend::present(HWND top, const Surface& image, const RECT& dirty) {
    NativeWindow* n = find(top);
    if (!n || image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<std::size_t>(image.width) * image.height)
        return;
    const int left = dirty.left < 0 ? 0 : static_cast<int>(dirty.left);
    const int top0 = dirty.top < 0 ? 0 : static_cast<int>(dirty.top);
    const int right = dirty.right > image.width ? image.width : static_cast<int>(dirty.right);
    const int bottom = dirty.bottom > image.height ? image.height : static_cast<int>(dirty.bottom);
    if (left >= right || top0 >= bottom) return;
    const int w = right - left;
    const int h = bottom - top0;
    if (!gc_) gc_ = XCreateGC(dpy_, n->xid, 0, nullptr);
    // Tool windows appear in a frame after it is shown: the smallest size
    // the desktop knows follows what the frame now holds.
    refreshMinimum(*n, n->pending.empty() ? n->known : n->pending.back().rect);

    const int one = 1;
    const int hostOrder = *reinterpret_cast<const char*>(&one) == 1 ? LSBFirst : MSBFirst;
    // Window images come at the screen's scale already; one of a lower
    // scale (none is made so today) would be enlarged to it.
    const int s = image.scale >= 1 && image.scale < scale_ && scale_ % image.scale == 0 ? scale_ / image.scale : 1;
    if (direct_ && s == 1) {
        // The surface itself, read in place: Xlib only reads it (and swaps
        // bytes for a server of the other order).
        char* data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(image.pixels.data()));
        XImage* xi = XCreateImage(dpy_, visual_, depth_, ZPixmap, 0, data, image.width, image.height, 32,
                                  image.width * 4);
        if (!xi) return;
        xi->byte_order = hostOrder;
        XPutImage(dpy_, n->xid, gc_, xi, left, top0, left, top0, w, h);
        xi->data = nullptr;
        XDestroyImage(xi);
    } else {
        // Each image pixel becomes a square of s × s screen pixels.
        const auto dw = static_cast<unsigned>(w * s), dh = static_cast<unsigned>(h * s);
        XImage* xi = XCreateImage(dpy_, visual_, depth_, ZPixmap, 0, nullptr, dw, dh, 32, 0);
        if (!xi) return;
        std::vector<char> buffer(static_cast<std::size_t>(xi->bytes_per_line) * dh);
        xi->data = buffer.data();
        if (direct_) xi->byte_order = hostOrder;
        std::vector<std::uint32_t> row(dw);
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* src = &image.pixels[static_cast<std::size_t>(top0 + y) * image.width + left];
            for (int x = 0; x < w; ++x) {
                const std::uint32_t v = direct_ ? src[x] : x11::packPixel(src[x], format_);
                for (int k = 0; k < s; ++k) row[static_cast<std::size_t>(x) * s + k] = v;
            }
            for (int k = 0; k < s; ++k) {
                const int dy = y * s + k;
                if (direct_) {
                    std::memcpy(&buffer[static_cast<std::size_t>(dy) * xi->bytes_per_line], row.data(), dw * 4);
                } else {
                    for (unsigned x = 0; x < dw; ++x) XPutPixel(xi, static_cast<int>(x), dy, row[x]);
                }
            }
        }
        XPutImage(dpy_, n->xid, gc_, xi, 0, 0, left * s, top0 * s, dw, dh);
        xi->data = nullptr;
        XDestroyImage(xi);
    }
    XFlush(dpy_);
}

bool X11Backend::pumpNative(int timeoutMs) {
    // Menu mode may have begun or ended since the popups were shown.
    updateGrab();
    if (drain()) return true;
    if (timeoutMs == 0) return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    for (;;) {
        int wait = -1;
        if (timeoutMs > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            wait = static_cast<int>(left);
        }
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        const int r = poll(&p, 1, wait);
        if (r < 0 && errno != EINTR) return false;
        // Readable may mean only part of an event, or a reply: keep waiting.
        if (r > 0 && drain()) return true;
        if (r == 0) return false;
    }
}

bool X11Backend::drain() {
    bool any = false;
    // XPending flushes what we have asked of the server and reads what came.
    while (XPending(dpy_) > 0) {
        XEvent ev;
        XNextEvent(dpy_, &ev);
        any = true;
        if (XFilterEvent(&ev, 0)) continue;  // taken by the input method
        handle(ev);
    }
    return any;
}

POINT X11Backend::relative(HWND top, int xRoot, int yRoot) {
    RECT r{};
    GetWindowRect(top, &r);
    return POINT{x11::toLogical(xRoot, scale_) - r.left, x11::toLogical(yRoot, scale_) - r.top};
}

void X11Backend::handle(XEvent& ev) {
    if (clipboard_ && clipboard_->handle(ev)) return;
    switch (ev.type) {
    case Expose:
        if (ev.xexpose.count == 0)
            if (HWND h = hwndOf(ev.xexpose.window)) wmInputExposed(h);
        break;
    case ButtonPress:
    case ButtonRelease: onButton(ev.xbutton); break;
    case MotionNotify: onMotion(ev.xmotion); break;
    case EnterNotify:
    case LeaveNotify:
        // Crossing tells where the pointer is now; grab crossings do not.
        if (ev.xcrossing.mode == NotifyNormal)
            if (HWND h = hwndOf(ev.xcrossing.window)) {
                const POINT p = relative(h, ev.xcrossing.x_root, ev.xcrossing.y_root);
                wmInputMouseMove(h, p.x, p.y);
            }
        break;
    case KeyPress: onKeyPress(ev.xkey); break;
    case KeyRelease: onKeyRelease(ev.xkey); break;
    case FocusIn:
    case FocusOut: onFocus(ev.xfocus); break;
    case ConfigureNotify: onConfigure(ev.xconfigure); break;
    case ReparentNotify:
        if (HWND h = hwndOf(ev.xreparent.window))
            if (NativeWindow* n = find(h)) n->parent = ev.xreparent.parent;
        break;
    case MapNotify:
        if (HWND h = hwndOf(ev.xmap.window)) {
            NativeWindow* n = find(h);
            if (n && n->minimized) {
                n->minimized = false;
                wmInputMinimized(h, false);
            }
        }
        break;
    case UnmapNotify:
        if (HWND h = hwndOf(ev.xunmap.window)) onIconState(h);
        break;
    case PropertyNotify:
        if (ev.xproperty.atom == atoms_[kWmState])
            if (HWND h = hwndOf(ev.xproperty.window)) onIconState(h);
        if (ev.xproperty.atom == atoms_[kNetWmState])
            if (HWND h = hwndOf(ev.xproperty.window)) onNetState(h);
        break;
    case ClientMessage:
        if (ev.xclient.message_type == atoms_[kWmProtocols] && ev.xclient.format == 32 &&
            static_cast<Atom>(ev.xclient.data.l[0]) == atoms_[kWmDeleteWindow])
            if (HWND h = hwndOf(ev.xclient.window)) wmInputCloseRequest(h);
        break;
    case MappingNotify:
        if (ev.xmapping.request == MappingKeyboard || ev.xmapping.request == MappingModifier)
            XRefreshKeyboardMapping(&ev.xmapping);
        break;
    default: break;
    }
}

void X11Backend::onButton(const XButtonEvent& be) {
    int button = -1;
    switch (be.button) {
    case Button1: button = kButtonLeft; break;
    case Button2: button = kButtonMiddle; break;
    case Button3: button = kButtonRight; break;
    default: return;  // wheel and extra buttons: the window manager has no use for them
    }
    HWND h = hwndOf(be.window);
    if (!h) return;
    const POINT p = relative(h, be.x_root, be.y_root);
    wmInputMouseButton(h, p.x, p.y, button, be.type == ButtonPress);
}

void X11Backend::onMotion(XMotionEvent me) {
    // Only the latest of a run of moves over the same window matters.
    while (XEventsQueued(dpy_, QueuedAlready) > 0) {
        XEvent next;
        XPeekEvent(dpy_, &next);
        if (next.type != MotionNotify || next.xmotion.window != me.window) break;
        XNextEvent(dpy_, &next);
        me = next.xmotion;
    }
    HWND h = hwndOf(me.window);
    if (!h) return;
    const POINT p = relative(h, me.x_root, me.y_root);
    wmInputMouseMove(h, p.x, p.y);
}

UINT X11Backend::vkOf(const XKeyEvent& ke, KeySym looked) {
    // Keypad keys mean what Num Lock makes of them; every other key is named
    // by its unshifted symbol in the current group, then in the first group
    // (so a Latin layout names the keys of a non-Latin one).
    if (looked && x11::isKeypadKeysym(static_cast<std::uint32_t>(looked)))
        if (UINT vk = x11::vkFromKeysym(static_cast<std::uint32_t>(looked))) return vk;
    const auto keycode = static_cast<KeyCode>(ke.keycode);
    const int group = XkbGroupForCoreState(ke.state);
    if (UINT vk = x11::vkFromKeysym(static_cast<std::uint32_t>(XkbKeycodeToKeysym(dpy_, keycode, group, 0))))
        return vk;
    if (looked)
        if (UINT vk = x11::vkFromKeysym(static_cast<std::uint32_t>(looked))) return vk;
    return x11::vkFromKeysym(static_cast<std::uint32_t>(XkbKeycodeToKeysym(dpy_, keycode, 0, 0)));
}

void X11Backend::onKeyPress(XKeyEvent& ke) {
    KeySym keysym = 0;
    std::string text;
    bool keyPart = true;  // false: the input method committed text without a key
    HWND h = hwndOf(ke.window);
    NativeWindow* n = h ? find(h) : nullptr;
    if (n && n->xic) {
        char small[64];
        Status status = 0;
        int len = Xutf8LookupString(n->xic, &ke, small, sizeof small, &keysym, &status);
        if (status == XBufferOverflow && len > 0) {
            std::vector<char> big(static_cast<std::size_t>(len) + 1);
            len = Xutf8LookupString(n->xic, &ke, big.data(), len + 1, &keysym, &status);
            if (len > 0) text.assign(big.data(), static_cast<std::size_t>(len));
        } else if (len > 0) {
            text.assign(small, static_cast<std::size_t>(len));
        }
        if (status == XLookupNone) return;
        if (status == XLookupChars) keyPart = false;
        if (status != XLookupKeySym && status != XLookupBoth) keysym = 0;
        if (status == XLookupKeySym) text.clear();
    } else {
        char latin1[32];
        const int len = XLookupString(&ke, latin1, sizeof latin1, &keysym, nullptr);
        if (len > 0) text += x11::utf8FromLatin1(std::string_view(latin1, static_cast<std::size_t>(len)));
    }

    // The code points typed, in order.
    std::vector<unsigned> typed;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t used = 0;
        const unsigned cp = x11::decodeUtf8(std::string_view(text).substr(i), used);
        if (used == 0) break;
        typed.push_back(cp);
        i += used;
    }
    const UINT vk = keyPart ? vkOf(ke, keysym) : 0;
    if (vk) {
        keysDown_[ke.keycode] = vk;
        const unsigned ch = x11::charFromKey(static_cast<std::uint32_t>(keysym), text);
        wmInputKey(vk, true, ch);
        // A key that typed more than one character hands on the rest.
        if (ch != 0)
            for (std::size_t i = 1; i < typed.size(); ++i) wmInputChar(typed[i]);
    } else {
        for (unsigned cp : typed)
            if (cp >= 0x20 && cp != 0x7F) wmInputChar(cp);
    }
}

void X11Backend::onKeyRelease(XKeyEvent& ke) {
    // Auto-repeat without detectable repeat: a release followed at once by a
    // press of the same key at the same time is a repeat; the press reports it.
    if (!detectableRepeat_ && XEventsQueued(dpy_, QueuedAfterReading) > 0) {
        XEvent next;
        XPeekEvent(dpy_, &next);
        if (next.type == KeyPress && next.xkey.keycode == ke.keycode && next.xkey.time == ke.time) return;
    }
    UINT vk = 0;
    if (auto it = keysDown_.find(ke.keycode); it != keysDown_.end()) {
        vk = it->second;
        keysDown_.erase(it);
    } else {
        KeySym keysym = 0;
        char ignored[32];
        XLookupString(&ke, ignored, sizeof ignored, &keysym, nullptr);
        vk = vkOf(ke, keysym);
    }
    if (vk) wmInputKey(vk, false, 0);
}

void X11Backend::onFocus(const XFocusChangeEvent& fe) {
    // Focus that moves inside our window, follows the pointer, or comes and
    // goes with a keyboard grab (the desktop's window switcher) is no change
    // of the active window.
    if (fe.mode == NotifyGrab || fe.mode == NotifyUngrab) return;
    if (fe.detail == NotifyInferior || fe.detail == NotifyPointer || fe.detail == NotifyPointerRoot ||
        fe.detail == NotifyDetailNone)
        return;
    HWND h = hwndOf(fe.window);
    NativeWindow* n = h ? find(h) : nullptr;
    if (!n) return;
    if (fe.type == FocusIn) {
        if (n->xic) XSetICFocus(n->xic);
        syncKeyboard();
        wmInputActivate(h, true);
    } else {
        if (n->xic) XUnsetICFocus(n->xic);
        // Releases of keys held now go to another client.
        keysDown_.clear();
        wmInputActivate(h, false);
    }
}

void X11Backend::syncKeyboard() {
    // Keys and buttons pressed or released while another client had the
    // focus: bring the live state in line without making messages.
    char keys[32] = {};
    XQueryKeymap(dpy_, keys);
    int minCode = 8, maxCode = 255;
    XDisplayKeycodes(dpy_, &minCode, &maxCode);
    bool down[256] = {};
    bool known[256] = {};
    for (int kc = minCode; kc <= maxCode && kc < 256; ++kc) {
        const UINT vk = x11::vkFromKeysym(
            static_cast<std::uint32_t>(XkbKeycodeToKeysym(dpy_, static_cast<KeyCode>(kc), 0, 0)));
        if (vk == 0 || vk > 255) continue;
        known[vk] = true;
        if (keys[kc / 8] & (1 << (kc % 8))) down[vk] = true;
    }
    XWindow rootRet = 0, childRet = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (XQueryPointer(dpy_, root_, &rootRet, &childRet, &rx, &ry, &wx, &wy, &mask)) {
        known[VK_LBUTTON] = known[VK_RBUTTON] = known[VK_MBUTTON] = true;
        down[VK_LBUTTON] = (mask & Button1Mask) != 0;
        down[VK_RBUTTON] = (mask & Button3Mask) != 0;
        down[VK_MBUTTON] = (mask & Button2Mask) != 0;
    }
    for (UINT vk = 1; vk < 256; ++vk)
        if (known[vk]) wmInputSyncKey(vk, down[vk]);
    XkbStateRec state;
    std::memset(&state, 0, sizeof state);
    if (XkbGetState(dpy_, XkbUseCoreKbd, &state) == Success) wmInputSyncCapsLock((state.locked_mods & LockMask) != 0);
}

void X11Backend::onConfigure(const XConfigureEvent& ce) {
    HWND h = hwndOf(ce.window);
    NativeWindow* n = h ? find(h) : nullptr;
    if (!n) return;
    // Position on the root: synthetic events (from the desktop) and windows
    // still on the root say it directly; a reparented window's real event
    // is relative to the desktop's frame, so ask the server.
    int x = ce.x, y = ce.y;
    if (!ce.send_event && n->parent != root_) {
        XWindow child = 0;
        if (!XTranslateCoordinates(dpy_, n->xid, root_, 0, 0, &x, &y, &child)) return;
        n = find(h);  // no callbacks ran, but stay safe against reentry
        if (!n) return;
    }
    const RECT got{x, y, x + ce.width, y + ce.height};
    n->known = got;

    // Answers to our own requests are no news; answers that never come (a
    // desktop that ignored a request) must not hold the list for ever.
    const auto now = Clock::now();
    while (!n->pending.empty() && now - n->pending.front().when > std::chrono::seconds(2)) n->pending.pop_front();
    for (std::size_t i = 0; i < n->pending.size(); ++i) {
        if (sameRect(n->pending[i].rect, got)) {
            n->pending.erase(n->pending.begin(), n->pending.begin() + static_cast<long>(i) + 1);
            return;
        }
    }
    // A geometry nobody asked for, while requests are still in flight, is
    // the answer to the oldest one as the desktop changed it; it is reported
    // once the requests have settled, so a moving window is not pulled back.
    if (!n->pending.empty()) {
        n->pending.pop_front();
        if (!n->pending.empty()) return;
    }
    // An iconified window's geometry is the desktop's business.
    if (n->minimized) return;
    RECT wm{};
    GetWindowRect(h, &wm);
    const RECT logical = toLogicalRect(got);
    if (!sameRect(wm, logical)) wmInputPlaced(h, logical);
}

void X11Backend::onIconState(HWND top) {
    NativeWindow* n = find(top);
    if (!n || n->popup || n->minimized || !n->wantMapped) return;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool iconic = false;
    if (XGetWindowProperty(dpy_, n->xid, atoms_[kWmState], 0, 2, False, atoms_[kWmState], &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        if (format == 32 && count >= 1) iconic = reinterpret_cast<long*>(data)[0] == IconicState;
        XFree(data);
    }
    if (!iconic) return;
    n->minimized = true;
    wmInputMinimized(top, true);
}

::Cursor X11Backend::blankCursor() {
    if (!blank_) {
        char bits[1] = {0};
        Pixmap p = XCreateBitmapFromData(dpy_, root_, bits, 1, 1);
        XColor black;
        std::memset(&black, 0, sizeof black);
        blank_ = XCreatePixmapCursor(dpy_, p, p, &black, &black, 0, 0);
        XFreePixmap(dpy_, p);
    }
    return blank_;
}

::Cursor X11Backend::cursorFor(HCURSOR cursor) {
    CursorImage ci;
    if (!cursor || !wmCursorImage(cursor, ci)) return blankCursor();
    // System cursors are keyed by their number; images by their bytes and hot
    // spot (FNV-1a), so a handle reused for another image gets its own cursor.
    std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(ci.systemId));
    if (ci.systemId == 0) {
        if (!ci.png || ci.pngSize == 0) return blankCursor();
        std::uint64_t hash = 1469598103934665603ull;
        auto mix = [&hash](std::uint64_t v) {
            hash ^= v;
            hash *= 1099511628211ull;
        };
        for (std::size_t i = 0; i < ci.pngSize; ++i) mix(ci.png[i]);
        mix(static_cast<std::uint32_t>(ci.hotX));
        mix(static_cast<std::uint32_t>(ci.hotY));
        key = hash | (1ull << 63);
    }
    if (auto it = cursors_.find(key); it != cursors_.end()) return it->second;
    ::Cursor c = 0;
    if (ci.systemId != 0) {
        c = XCreateFontCursor(dpy_, static_cast<unsigned>(cursorFontShape(ci.systemId)));
    } else {
        ArgbImage img;
        if (!decodePng(ci.png, ci.pngSize, img)) {
            std::fprintf(stderr, "x11: a cursor image is not a readable PNG; showing the arrow\n");
            c = XCreateFontCursor(dpy_, XC_left_ptr);
        } else {
            c = imageCursor(img, ci.hotX, ci.hotY);
        }
    }
    if (!c) return blankCursor();
    cursors_[key] = c;
    return c;
}

::Cursor X11Backend::imageCursor(const ArgbImage& img, int hotX, int hotY) {
    const int w = img.width, h = img.height;
    const unsigned hx = static_cast<unsigned>(hotX < 0 ? 0 : (hotX >= w ? w - 1 : hotX));
    const unsigned hy = static_cast<unsigned>(hotY < 0 ? 0 : (hotY >= h ? h - 1 : hotY));
#ifdef ZUV_X11_RENDER
    if (render_.usable) {
        // A 32-bit picture with premultiplied alpha.
        XImage* xi = XCreateImage(dpy_, nullptr, 32, ZPixmap, 0, nullptr, static_cast<unsigned>(w),
                                  static_cast<unsigned>(h), 32, 0);
        if (xi) {
            std::vector<char> buffer(static_cast<std::size_t>(xi->bytes_per_line) * h);
            xi->data = buffer.data();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::uint32_t p = img.pixels[static_cast<std::size_t>(y) * w + x];
                    const std::uint32_t a = p >> 24;
                    auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
                    XPutPixel(xi, x, y,
                              (a << 24) | (pm((p >> 16) & 0xFF) << 16) | (pm((p >> 8) & 0xFF) << 8) | pm(p & 0xFF));
                }
            ::Cursor c = 0;
            Pixmap pix = XCreatePixmap(dpy_, root_, static_cast<unsigned>(w), static_cast<unsigned>(h), 32);
            GC gc = XCreateGC(dpy_, pix, 0, nullptr);
            XPutImage(dpy_, pix, gc, xi, 0, 0, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
            if (XRenderPictFormat* fmt = render_.findStandardFormat(dpy_, PictStandardARGB32)) {
                Picture pict = render_.createPicture(dpy_, pix, fmt, 0, nullptr);
                c = render_.createCursor(dpy_, pict, hx, hy);
                render_.freePicture(dpy_, pict);
            }
            XFreeGC(dpy_, gc);
            XFreePixmap(dpy_, pix);
            xi->data = nullptr;
            XDestroyImage(xi);
            if (c) return c;
        }
    }
#endif
    // Two colours: opaque dark pixels black, opaque light ones white, the
    // rest transparent.
    const int stride = (w + 7) / 8;
    std::vector<char> source(static_cast<std::size_t>(stride) * h, 0);
    std::vector<char> mask(source.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = img.pixels[static_cast<std::size_t>(y) * w + x];
            if ((p >> 24) < 128) continue;
            const unsigned lum = (((p >> 16) & 0xFF) * 299 + ((p >> 8) & 0xFF) * 587 + (p & 0xFF) * 114) / 1000;
            const std::size_t at = static_cast<std::size_t>(y) * stride + x / 8;
            const char bit = static_cast<char>(1 << (x % 8));
            mask[at] = static_cast<char>(mask[at] | bit);
            if (lum < 128) source[at] = static_cast<char>(source[at] | bit);
        }
    Pixmap src = XCreateBitmapFromData(dpy_, root_, source.data(), static_cast<unsigned>(w), static_cast<unsigned>(h));
    Pixmap msk = XCreateBitmapFromData(dpy_, root_, mask.data(), static_cast<unsigned>(w), static_cast<unsigned>(h));
    XColor fg, bg;
    std::memset(&fg, 0, sizeof fg);
    std::memset(&bg, 0, sizeof bg);
    fg.flags = bg.flags = DoRed | DoGreen | DoBlue;
    bg.red = bg.green = bg.blue = 0xFFFF;
    ::Cursor c = XCreatePixmapCursor(dpy_, src, msk, &fg, &bg, hx, hy);
    XFreePixmap(dpy_, src);
    XFreePixmap(dpy_, msk);
    return c;
}

}  // namespace

std::unique_ptr<Backend> makeX11Backend(std::string* why) {
    // Said once: on standard error when nobody asked for the reason.
    auto fail = [why](const std::string& text) -> std::unique_ptr<Backend> {
        if (why)
            *why = text;
        else
            std::fprintf(stderr, "%s: %s; running headless\n", program_invocation_short_name, text.c_str());
        return nullptr;
    };
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return fail("cannot open the X display: DISPLAY is not set");
    Display* dpy = XOpenDisplay(name);
    if (!dpy) return fail(std::string("cannot open the X display \"") + name + "\"");
    auto b = std::make_unique<X11Backend>(dpy);
    if (!b->ready()) return fail(std::string("the X display \"") + name + "\" has no true-colour visual");
    return b;
}

}  // namespace platform
