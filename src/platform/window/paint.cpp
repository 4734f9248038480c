// Painting: update regions, WM_PAINT, device contexts on window surfaces,
// and presenting composed images to the backend.
//
// Every window keeps its image in its own surface, so nothing is lost when
// windows overlap or move: WM_PAINT is needed only where the program's
// content is invalid (a new window, a window that grew, InvalidateRect). An
// update region is kept as its bounding rectangle; painting a little more
// than needed is harmless.
#include <algorithm>

#include "platform/backend/backend.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/window_dc.h"
#include "platform/window/window_internal.h"

namespace platform::wm {

namespace {

// Tracks which windows need painting, hands out DCs that draw on their surfaces, and composes the
// surfaces into images. invalidate collects an update rectangle, takePaint or updateNow turns it
// into WM_PAINT, and BeginPaint clears it and returns a clipped DC. Drawing reports back through a
// hook to markDrawn, whose flags tell presentAll what to compose and hand to the backend. Window
// lists are copied before loops that send messages, since a handler may create or destroy windows.
bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Rectangles that don't meet give an all-zero one instead of one with its sides swapped.
RECT intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (empty(r)) return RECT{};
    return r;
}

// An empty rectangle adds nothing; without these tests an all-zero one would stretch the result to
// the origin. Two small areas far apart still yield everything between them.
RECT unite(const RECT& a, const RECT& b) {
    if (empty(a)) return b;
    if (empty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Moves the client area to (0,0), the coordinates that update rectangles use; w->client itself is
// relative to the window's corner.
RECT clientBox(const Window* w) { return RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top}; }

void drawnHook(HWND owner) { markDrawn(owner); }

// Where a DC of the window draws, in the window's own coordinates (the
// graphics layer scales them to the surface's pixels).
void dcTarget(Window* w, bool whole, const RECT* paintClip, POINT& origin, RECT& clip) {
    if (whole) {
        origin = POINT{0, 0};
        clip = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
        return;
    }
    origin = POINT{w->client.left, w->client.top};
    clip = w->client;
    if (paintClip) {
        // A paint clip comes in client coordinates and the surface needs window coordinates. With
        // the client at (4,23), a clip of (0,0)-(50,20) becomes (4,23)-(54,43).
        RECT p = *paintClip;
        p.left += origin.x;
        p.right += origin.x;
        p.top += origin.y;
        p.bottom += origin.y;
        clip = intersect(clip, p);
    }
}

// The window must exist; callers check that. The hook goes in before the DC is created, so that
// drawing on it is reported.
HDC makeDC(HWND h, bool whole, const RECT* paintClip) {
    Window* w = win(h);
    installDrawnHook();
    POINT origin;
    RECT clip;
    dcTarget(w, whole, paintClip, origin, clip);
    return gdiCreateWindowDC(h, &w->surface, origin, clip);
}

// A window of a CS_CLASSDC class is treated like CS_OWNDC and gets a DC of its own, not one shared
// by the class.
bool ownsDC(const Window* w) { return (w->cls->style & (CS_OWNDC | CS_CLASSDC)) != 0; }

HDC clientDC(HWND h, const RECT* paintClip) {
    Window* w = win(h);
    if (ownsDC(w)) {
        // Created once and kept, so its selected objects survive between calls. Only origin and
        // clip are set again, because the last paint may have narrowed them.
        if (!w->ownDC) w->ownDC = makeDC(h, false, nullptr);
        if (w->ownDC) {
            POINT origin;
            RECT clip;
            dcTarget(w, false, paintClip, origin, clip);
            gdiSetWindowDCTarget(w->ownDC, &w->surface, origin, clip);
        }
        return w->ownDC;
    }
    HDC dc = makeDC(h, false, paintClip);
    // The record lets ReleaseDC find the DC and lets retargetDCs and releaseDCsOf reach those
    // still in use.
    if (dc) w->dcs.push_back(Window::DCRecord{dc, false});
    return dc;
}

bool needsPaint(const Window* w) { return !empty(w->update) || w->internalPaint; }

// A window comes before its children, and a hidden one ends the search of its whole branch. With a
// filter, only that window and its descendants qualify.
HWND findPaint(HWND h, HWND filter) {
    Window* w = win(h);
    if (!w || !(w->style & WS_VISIBLE)) return nullptr;
    if (needsPaint(w) && !(w->style & WS_MINIMIZE) && (!filter || h == filter || isDescendant(filter, h))) return h;
    for (HWND k : w->children)
        if (HWND found = findPaint(k, filter)) return found;
    return nullptr;
}

std::uint64_t lastPresent = 0;

void collectDirty(HWND h, HWND top, RECT& dirty) {
    Window* w = win(h);
    if (!w) return;
    // A window that was drawn on counts with its full rectangle, as the hook doesn't say which
    // part changed.
    if (w->drawn) dirty = unite(dirty, rectInRoot(h));
    for (HWND k : w->children) collectDirty(k, top, dirty);
}

void paintNonClientTree(HWND h) {
    Window* w = win(h);
    if (!w || !(w->style & WS_VISIBLE)) return;
    if (w->ncDirty) {
        // A client area that fills the window leaves no frame to draw, so no message is sent.
        const bool hasFrame = (w->style & WS_MINIMIZE) || w->client.left > 0 || w->client.top > 0 ||
                              w->client.right < w->rect.right - w->rect.left ||
                              w->client.bottom < w->rect.bottom - w->rect.top;
        // A first parameter of 1 stands for the whole frame instead of a region.
        if (hasFrame) send(h, WM_NCPAINT, 1, 0);
        if ((w = win(h))) w->ncDirty = false;
    }
    if (!(w = win(h))) return;
    const std::vector<HWND> kids = w->children;
    for (HWND k : kids) paintNonClientTree(k);
}

void paintAllNonClient() {
    const std::vector<HWND> tops = state().topLevels;
    for (HWND t : tops) paintNonClientTree(t);
}

}  // namespace

void installDrawnHook() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    gdiSetDrawnHook(drawnHook);
}

// A window class may give a system colour plus one in place of a brush: COLOR_WINDOW is 5, so 6
// yields the brush for 5. Null and real handles pass through unchanged.
HBRUSH classBrush(HBRUSH b) {
    const auto v = reinterpret_cast<std::uintptr_t>(b);
    if (v >= 1 && v <= 29) return GetSysColorBrush(static_cast<int>(v - 1));
    return b;
}

void invalidate(HWND h, const RECT* clientRect, bool erase, bool children) {
    Window* w = win(h);
    if (!w) return;
    const RECT box = clientBox(w);
    const RECT r = clientRect ? intersect(*clientRect, box) : box;
    if (!empty(r)) {
        w->update = unite(w->update, r);
        // Once set, the erase flag stays; a later call without erase doesn't take it back.
        if (erase) w->updateErase = true;
    }
    if (!children) return;
    for (HWND k : w->children) {
        Window* kw = win(k);
        if (!kw) continue;
        // Without a rectangle, each child is invalid over its full client area, so nothing needs
        // converting.
        if (!clientRect) {
            invalidate(k, nullptr, erase, true);
            continue;
        }
        // The part of the rectangle over the child, in the child's client coordinates.
        RECT kr = intersect(r, kw->rect);
        if (empty(kr)) continue;
        // A child's rectangle is relative to the parent's client area and its client area to its
        // own corner, so both are subtracted. With a child at x 30 and its client 2 further in, a
        // parent x of 40 becomes 8.
        const int dx = kw->rect.left + kw->client.left, dy = kw->rect.top + kw->client.top;
        kr = RECT{kr.left - dx, kr.top - dy, kr.right - dx, kr.bottom - dy};
        invalidate(k, &kr, erase, true);
    }
}

// WM_PAINT is made up on demand and nothing is removed here. The same window is found again until
// its update area is cleared, as BeginPaint and ValidateRect do.
bool takePaint(MSG& msg, HWND filter) {
    auto& S = state();
    for (HWND t : S.topLevels) {
        if (HWND h = findPaint(t, filter)) {
            msg = MSG{};
            msg.hwnd = h;
            msg.message = WM_PAINT;
            msg.time = now();
            msg.pt = S.cursorPos;
            return true;
        }
    }
    return false;
}

void markDrawn(HWND h) {
    if (Window* w = win(h)) {
        w->drawn = true;
        // One flag for all windows lets presentAll stop early when nothing was drawn anywhere.
        state().anyDrawn = true;
    }
}

void composeInto(Surface& out, HWND h, POINT offset, const RECT& clip) {
    Window* w = win(h);
    if (!w) return;
    const Surface& src = w->surface;
    // Offsets and clips are in program pixels, each k x k pixels of the image.
    const int k = out.scale > 1 ? out.scale : 1;
    const int sk = src.scale > 1 ? src.scale : 1;
    // The area to copy is what remains of the window's surface after clipping to the caller's
    // rectangle and then to the output image.
    RECT d = intersect(RECT{offset.x, offset.y, offset.x + src.width / sk, offset.y + src.height / sk}, clip);
    d = intersect(d, RECT{0, 0, out.width / k, out.height / k});
    if (!empty(d)) {
        if (sk == k) {
            for (int y = d.top * k; y < d.bottom * k; ++y) {
                // Rows and columns of the source count from the window's own corner. At scale 2,
                // with the window at x 10 and the area starting at 12, copying begins at source
                // column 4.
                const std::uint32_t* from =
                    &src.pixels[static_cast<std::size_t>(y - offset.y * k) * src.width + (d.left - offset.x) * k];
                std::uint32_t* to = &out.pixels[static_cast<std::size_t>(y) * out.width + d.left * k];
                std::copy(from, from + (d.right - d.left) * k, to);
            }
        } else {
            // A window whose surface was made at another scale (the scale
            // changed since): the nearest of its pixels.
            for (int y = d.top * k; y < d.bottom * k; ++y)
                for (int x = d.left * k; x < d.right * k; ++x)
                    out.at(x, y) = src.at((x - offset.x * k) * sk / k, (y - offset.y * k) * sk / k);
        }
    }
    if (w->style & WS_MINIMIZE) return;
    const POINT co{offset.x + w->client.left, offset.y + w->client.top};
    // Children show only inside the parent's client area, and the narrowed clip is passed down
    // through every level.
    const RECT cclip = intersect(clip, RECT{co.x, co.y, co.x + (w->client.right - w->client.left),
                                            co.y + (w->client.bottom - w->client.top)});
    if (empty(cclip)) return;
    // The first child in the list is the topmost, so the list is drawn backwards and later copies
    // cover earlier ones.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        Window* kw = win(*it);
        if (!kw || !(kw->style & WS_VISIBLE)) continue;
        composeInto(out, *it, POINT{co.x + kw->rect.left, co.y + kw->rect.top}, cclip);
    }
}

void presentAll(bool force) {
    auto& S = state();
    const std::uint64_t t = nowMs64();
    // Calls within 16 ms of the last pass are skipped unless forced. The drawn flags stay set, so
    // a later call picks the changes up.
    if (!force && t - lastPresent < 16) return;
    lastPresent = t;
    // Painting frames can itself set anyDrawn, so it comes before the test.
    paintAllNonClient();
    if (!S.anyDrawn) return;
    S.anyDrawn = false;
    const std::vector<HWND> tops = S.topLevels;
    for (HWND top : tops) {
        Window* w = win(top);
        if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE)) continue;
        RECT dirty{};
        collectDirty(top, top, dirty);
        const int ww = w->rect.right - w->rect.left, wh = w->rect.bottom - w->rect.top;
        const int k = w->surface.scale > 1 ? w->surface.scale : 1;
        // A new size or scale leaves the old image useless. It is made afresh, and the whole
        // window counts as dirty because the new image is blank.
        if (w->composed.width != ww * k || w->composed.height != wh * k || w->composed.scale != k) {
            w->composed.resize(0, 0);
            w->composed.scale = k;
            w->composed.resize(ww * k, wh * k, 0);
            dirty = RECT{0, 0, ww, wh};
        }
        dirty = intersect(dirty, RECT{0, 0, ww, wh});
        if (empty(dirty)) continue;
        composeInto(w->composed, top, POINT{0, 0}, dirty);
        // The dirty rectangle is in program pixels, while the backend gets image pixels, hence the
        // factor k.
        backend().present(top, w->composed, RECT{dirty.left * k, dirty.top * k, dirty.right * k, dirty.bottom * k});
    }
    for (auto& [key, w] : S.windows) w->drawn = false;
}

// Points DCs already handed out at the window's present surface and client position, so they stay
// usable after a change. A paint clip in force is replaced by the full client or window area.
void retargetDCs(HWND h) {
    Window* w = win(h);
    if (!w) return;
    POINT origin;
    RECT clip;
    if (w->ownDC) {
        dcTarget(w, false, nullptr, origin, clip);
        gdiSetWindowDCTarget(w->ownDC, &w->surface, origin, clip);
    }
    for (const auto& d : w->dcs) {
        dcTarget(w, d.whole, nullptr, origin, clip);
        gdiSetWindowDCTarget(d.dc, &w->surface, origin, clip);
    }
}

// Releases the window's own DC and the ones still on loan, leaving no record through which they
// could be released again.
void releaseDCsOf(HWND h) {
    Window* w = win(h);
    if (!w) return;
    if (w->ownDC) gdiReleaseWindowDC(w->ownDC);
    w->ownDC = nullptr;
    for (const auto& d : w->dcs) gdiReleaseWindowDC(d.dc);
    w->dcs.clear();
}

}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        // The whole screen: every window repaints.
        for (HWND t : std::vector<HWND>(state().topLevels)) invalidate(t, nullptr, erase != FALSE, true);
        // Returns without looking at the desktop window itself; only the top-level windows and
        // their children are marked.
        return TRUE;
    }
    if (!win(hwnd)) return FALSE;
    // Children aren't marked here; RedrawWindow with RDW_ALLCHILDREN does that.
    invalidate(hwnd, rect, erase != FALSE, false);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = win(hwnd);
    if (!w) return FALSE;
    if (!rect) {
        w->update = RECT{};
        w->updateErase = false;
        w->internalPaint = false;
        return TRUE;
    }
    // The update area is a rectangle: it shrinks only when whole sides are covered.
    RECT& u = w->update;
    // An update area of (0,0)-(100,50) validated with (0,0)-(100,20) shrinks to (0,20)-(100,50). A
    // rectangle in its middle changes nothing, since the rest couldn't be kept as one rectangle.
    if (rect->left <= u.left && rect->right >= u.right) {
        if (rect->top <= u.top && rect->bottom >= u.bottom) u = RECT{};
        else if (rect->top <= u.top && rect->bottom > u.top) u.top = rect->bottom;
        else if (rect->bottom >= u.bottom && rect->top < u.bottom) u.bottom = rect->top;
    } else if (rect->top <= u.top && rect->bottom >= u.bottom) {
        if (rect->left <= u.left && rect->right > u.left) u.left = rect->right;
        else if (rect->right >= u.right && rect->left < u.right) u.right = rect->left;
    }
    // With nothing left to paint, the pending erase goes too. internalPaint stays, so a requested
    // WM_PAINT still comes.
    if (empty(u)) {
        u = RECT{};
        w->updateErase = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
    Window* w = win(hwnd);
    if (!w) return FALSE;
    const bool any = !empty(w->update);
    if (rect) *rect = any ? w->update : RECT{};
    if (any && erase && w->updateErase) {
        if (HDC dc = GetDC(hwnd)) {
            // A nonzero answer means the program erased the background, which clears the flag. The
            // update area itself stays, so WM_PAINT still follows.
            w->updateErase = !send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            ReleaseDC(hwnd, dc);
        }
    }
    return any ? TRUE : FALSE;
}

// Invalidates nothing: windows without a pending paint get no message.
BOOL UpdateWindow(HWND hwnd) {
    return RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

namespace {

void updateNow(HWND h, bool children) {
    Window* w = win(h);
    if (!w) return;
    // Sent directly, so the painting is finished on return instead of waiting for the message
    // loop.
    if (IsWindowVisible(h) && needsPaint(w)) send(h, WM_PAINT);
    if (!children || !(w = win(h))) return;
    const std::vector<HWND> kids = w->children;
    for (HWND k : kids) updateNow(k, true);
}

void validateTree(HWND h, bool children) {
    ValidateRect(h, nullptr);
    Window* w = win(h);
    if (!children || !w) return;
    // Validating sends no messages, so the child list can't change here and needs no copy.
    for (HWND k : w->children) validateTree(k, true);
}

}  // namespace

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    if (!hwnd) hwnd = desktopWindow();
    Window* w = win(hwnd);
    if (!w) return FALSE;
    RECT box;
    const RECT* area = rect;
    // A rectangle takes precedence over a region, and a region counts only by its bounding box.
    if (!area && region && GetRgnBox(region, &box) != 0) area = &box;
    const bool children = (flags & RDW_ALLCHILDREN) != 0;
    if (flags & RDW_INVALIDATE) {
        // The desktop stands for all top-level windows; they are invalidated in full and the given
        // area isn't used.
        if (hwnd == state().desktop) {
            for (HWND t : std::vector<HWND>(state().topLevels)) invalidate(t, nullptr, (flags & RDW_ERASE) != 0, children);
        } else {
            invalidate(hwnd, area, (flags & RDW_ERASE) != 0, children);
        }
        // The frame is marked only together with RDW_INVALIDATE; the flag alone has no effect.
        if (flags & RDW_FRAME) w->ncDirty = true;
    }
    if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
    if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
    if (flags & RDW_VALIDATE) {
        if (area) ValidateRect(hwnd, area);
        else validateTree(hwnd, children);
        if ((w = win(hwnd)) && (flags & RDW_NOERASE)) w->updateErase = false;
    }
    // This comes last so that it sees what the flags above marked or cleared. RDW_ERASENOW leads
    // to a full WM_PAINT as well.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        if (hwnd == state().desktop) {
            for (HWND t : std::vector<HWND>(state().topLevels)) updateNow(t, true);
        } else {
            updateNow(hwnd, children);
        }
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = win(hwnd);
    if (!w || !ps) return nullptr;
    const RECT paint = intersect(w->update, clientBox(w));
    const bool erase = w->updateErase;
    // The pending state is cleared before the erase message goes out, so whatever a handler
    // invalidates from here on is kept for the next paint.
    w->update = RECT{};
    w->updateErase = false;
    w->internalPaint = false;
    // An empty paint area is still passed as a clip, so a program that draws anyway changes
    // nothing.
    HDC dc = clientDC(hwnd, &paint);
    *ps = PAINTSTRUCT{};
    ps->hdc = dc;
    ps->rcPaint = paint;
    // fErase tells the program that the background still needs erasing, so it is TRUE when
    // WM_ERASEBKGND was answered with zero.
    if (dc && erase && !empty(paint)) ps->fErase = send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps) return FALSE;
    ReleaseDC(hwnd, ps->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) hwnd = desktopWindow();
    Window* w = win(hwnd);
    if (!w) return nullptr;
    // The desktop's surface is made when a DC is first wanted, and made again if the scale has
    // changed since.
    if (hwnd == state().desktop && (w->surface.width == 0 || w->surface.scale != surfaceScale())) {
        const SIZE s = screenSize();
        const int k = surfaceScale();
        w->surface = Surface{};
        w->surface.scale = k;
        w->surface.resize(s.cx * k, s.cy * k, 0x008080);
    }
    return clientDC(hwnd, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) return GetDC(nullptr);
    Window* w = win(hwnd);
    if (!w) return nullptr;
    // A DC for the whole window is a new one each time, even if the class owns a client DC, and
    // has to be given back with ReleaseDC.
    HDC dc = makeDC(hwnd, true, nullptr);
    if (dc) w->dcs.push_back(Window::DCRecord{dc, true});
    return dc;
}

int ReleaseDC(HWND hwnd, HDC dc) {
    if (!hwnd) hwnd = desktopWindow();
    Window* w = win(hwnd);
    if (!w || !dc) return 0;
    if (dc == w->ownDC) {
        // A class-owned DC stays; it only loses the clip of a paint.
        POINT origin;
        RECT clip;
        dcTarget(w, false, nullptr, origin, clip);
        gdiSetWindowDCTarget(dc, &w->surface, origin, clip);
        return 1;
    }
    // Only DCs on loan from this window are released; any other gives 0 and is left alone.
    for (auto it = w->dcs.begin(); it != w->dcs.end(); ++it)
        if (it->dc == dc) {
            w->dcs.erase(it);
            gdiReleaseWindowDC(dc);
            return 1;
        }
    return 0;
}

HWND WindowFromDC(HDC dc) { return dc ? gdiWindowOfDC(dc) : nullptr; }

namespace platform {

bool wmComposeWindow(HWND hwnd, Surface& out) {
    Window* w = win(hwnd);
    if (!w) return false;
    // Frames still waiting are painted first so the image is up to date. This sends messages, so
    // the window is looked up again before its size is read.
    paintNonClientTree(hwnd);
    if (!(w = win(hwnd))) return false;
    const int ww = w->rect.right - w->rect.left, wh = w->rect.bottom - w->rect.top;
    const int k = w->surface.scale > 1 ? w->surface.scale : 1;
    out.resize(0, 0);
    out.scale = k;
    out.resize(ww * k, wh * k, 0);
    // The window's corner lies at the image's origin, wherever the window stands on the screen.
    composeInto(out, hwnd, POINT{0, 0}, RECT{0, 0, ww, wh});
    return true;
}

void wmComposeScreen(Surface& out) {
    paintAllNonClient();
    const SIZE s = screenSize();
    const COLORREF desk = GetSysColor(COLOR_BACKGROUND);
    const int k = surfaceScale();
    out.resize(0, 0);
    out.scale = k;
    // The background is given in surface order, with red in bits 16 to 23, while GetSysColor
    // returns red in the lowest byte.
    out.resize(s.cx * k, s.cy * k,
               (static_cast<std::uint32_t>(GetRValue(desk)) << 16) | (GetGValue(desk) << 8) | GetBValue(desk));
    const std::vector<HWND> tops = state().topLevels;
    // From the bottom window to the top one, so that windows in front cover those behind.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* w = win(*it);
        if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE)) continue;
        composeInto(out, *it, POINT{w->rect.left, w->rect.top}, RECT{0, 0, s.cx, s.cy});
    }
}

}  // namespace platform
