// Placement of windows: SetWindowPos and everything built on it (moving,
// sizing, z-order, showing, minimising and maximising), coordinate mapping,
// hit testing and the system metrics.
#include <algorithm>

#include "platform/backend/backend.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window_internal.h"

namespace platform::wm {

SIZE screenSize() { return backend().screenSize(); }
// Clamped to 1 to 4, so a backend that reports 0 still gives 1 and one that reports 6 gives 4.
// recalcNonClient multiplies window sizes by this, so it must not be zero.
int surfaceScale() { return std::clamp(backend().scale(), 1, 4); }

namespace {

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

// Owned windows stay above their owner.
void liftOwned(HWND owner) {
    auto& tops = state().topLevels;
    // The owned windows are gathered into a list of their own first, because the next loop erases
    // from and inserts into the vector being searched.
    std::vector<HWND> owned;
    for (HWND t : tops)
        if (Window* tw = win(t); tw && tw->owner == owner) owned.push_back(t);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        tops.erase(std::remove(tops.begin(), tops.end(), *it), tops.end());
        // The list runs front to back, so inserting at the owner's place puts the window directly
        // in front of it. The place is looked up after the erase, which may have shifted it.
        auto pos = std::find(tops.begin(), tops.end(), owner);
        // A topmost owned window may stand above its owner already; keep
        // non-topmost owned windows just above the owner.
        tops.insert(pos, *it);
    }
    // An owned window may own others in turn (a box opened from a dialog), and these have to
    // follow it to its new place.
    for (HWND o : owned) liftOwned(o);
}

}  // namespace

// Takes h out of its sibling list and puts it back where `after` asks. The front of the list is
// the front of the screen. Top-level windows are kept in two bands, topmost ones first, which is
// why most insertions go through firstNonTopmost.
void zOrderInsert(HWND h, HWND after) {
    Window* w = win(h);
    if (!w) return;
    auto& sib = siblingsOf(w);
    // The removal comes before any search, so a window given as its own `after` is not found and
    // goes to the front of its band.
    sib.erase(std::remove(sib.begin(), sib.end(), h), sib.end());
    // Children have no topmost band: HWND_TOPMOST and HWND_NOTOPMOST simply mean the front of the
    // siblings, and the style bit stays as it is.
    if (w->parent) {
        if (after == HWND_BOTTOM) sib.push_back(h);
        else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) sib.insert(sib.begin(), h);
        else {
            auto it = std::find(sib.begin(), sib.end(), after);
            sib.insert(it == sib.end() ? sib.begin() : it + 1, h);
        }
        return;
    }
    // The style bit is settled before a place is chosen, because the HWND_TOP branch below reads
    // it to pick the band. Plain HWND_TOP leaves the bit alone, so a topmost window stays topmost.
    if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    else if (after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
    // The end of the topmost band; a dead handle also ends it. With topmost T1 and T2 before
    // ordinary A and B, inserting h here gives T1, T2, h, A, B.
    auto firstNonTopmost = [&] {
        return std::find_if(sib.begin(), sib.end(), [](HWND t) {
            Window* tw = win(t);
            return !tw || !(tw->exStyle & WS_EX_TOPMOST);
        });
    };
    if (after == HWND_BOTTOM) {
        // A topmost window at the very back would split the topmost band, so going to the bottom
        // costs it the style.
        w->exStyle &= ~WS_EX_TOPMOST;
        sib.push_back(h);
    } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        if (w->exStyle & WS_EX_TOPMOST) sib.insert(sib.begin(), h);
        else sib.insert(firstNonTopmost(), h);
    } else {
        auto it = std::find(sib.begin(), sib.end(), after);
        if (it == sib.end()) sib.insert(firstNonTopmost(), h);
        else sib.insert(it + 1, h);
    }
    // The move may have put h in front of the windows it owns, so they are lifted over it again.
    liftOwned(h);
}

// Changes the stacking only and never activates; ShowWindow calls activateWindow separately
// afterwards.
void bringToTop(HWND h) {
    setWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Asks the window through WM_NCCALCSIZE which part of its rectangle is client area, then fits the
// surface to the window. It reads w->rect, so the new rectangle must be stored before the call.
// The message can destroy the window, hence the second lookup.
void recalcNonClient(HWND h) {
    Window* w = win(h);
    if (!w) return;
    RECT r = w->rect;
    send(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    if (!(w = win(h))) return;
    const int ww = width(w->rect), wh = height(w->rect);
    // The answer comes in the coordinates of w->rect, but client is kept relative to the window's
    // corner. A window at (100, 50) that answers {104, 73, 396, 246} gets the client {4, 23, 296,
    // 196}.
    RECT c{r.left - w->rect.left, r.top - w->rect.top, r.right - w->rect.left, r.bottom - w->rect.top};
    // Left and top are clamped first because they are the lower bounds for right and bottom. An
    // answer that lies outside the window or is turned inside out ends as an empty client area,
    // never one of negative size.
    c.left = std::clamp<LONG>(c.left, 0, ww);
    c.top = std::clamp<LONG>(c.top, 0, wh);
    c.right = std::clamp<LONG>(c.right, c.left, ww);
    c.bottom = std::clamp<LONG>(c.bottom, c.top, wh);
    w->client = c;
    // The surface holds the window at the screen's resolution; one made at
    // another scale starts over and is painted afresh.
    const int k = surfaceScale();
    if (w->surface.scale != k) {
        w->surface = Surface{};
        w->surface.scale = k;
        invalidate(h, nullptr, true, false);
    }
    // The surface covers the whole window, frame included, in device pixels: a 300 by 200 window
    // at scale 2 needs 600 by 400.
    if (w->surface.width != ww * k || w->surface.height != wh * k)
        w->surface.resize(ww * k, wh * k, pixelOf(GetSysColor(COLOR_BTNFACE)));
    w->ncDirty = true;
    // Comes last, when the client area and the surface both have their new values.
    retargetDCs(h);
}

// Fills mmi with defaults and then lets the window change them. For a handle that is no window,
// mmi is left as it was passed in.
void minMaxInfo(HWND h, MINMAXINFO& mmi) {
    Window* w = win(h);
    if (!w) return;
    RECT area;
    if (w->parent) {
        Window* p = win(w->parent);
        // A child's rectangle is relative to its parent's client area, so the area starts at (0,
        // 0) whatever the parent's place on the screen.
        area = RECT{0, 0, width(p->client), height(p->client)};
    } else {
        // The desktop's panels stay visible.
        area = backend().workArea();
    }
    // Maximised, the borders (and for children the caption) lie outside the
    // area, so that the client fills it; a top-level window keeps its caption.
    RECT full = area;
    // With a frame of 4 and a caption of 19, a 400 by 300 area grows to {-4, -23, 404, 304}: the
    // caption ends up above the parent's client area, out of sight.
    if (w->parent) AdjustWindowRectEx(&full, w->style, FALSE, w->exStyle);
    else {
        const int f = frameWidth(w->style, w->exStyle);
        // Only the frame is pushed outside. A 640 by 480 area at the origin with a frame of 4
        // gives {-4, -4, 644, 484}, and the caption stays inside the area.
        full = RECT{area.left - f, area.top - f, area.right + f, area.bottom + f};
    }
    mmi.ptReserved = POINT{0, 0};
    mmi.ptMaxSize = POINT{width(full), height(full)};
    mmi.ptMaxPosition = POINT{full.left, full.top};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    // Sent after every field is set, so a handler may change one value and leave the others. What
    // it writes is used without further checks.
    send(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
}

// Turns the position and size from minMaxInfo into edges. A message is sent on the way, so callers
// must look the window up again afterwards.
RECT maximizedRect(HWND h) {
    MINMAXINFO mmi;
    minMaxInfo(h, mmi);
    return RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
}

// Gives a window its first WM_SIZE and WM_MOVE when it is shown without any earlier change having
// reported them. setWindowPos sets the same flag when its own change covers client size or
// position, so the pair is not repeated.
void sendSizeMoveOnce(HWND h) {
    Window* w = win(h);
    if (!w || w->sentSizeMove) return;
    // Set before sending, so a handler that shows the window again does not start a second round.
    w->sentSizeMove = true;
    // Minimised is tested first: it wins if both style bits are set.
    const WPARAM type = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    send(h, WM_SIZE, type, MAKELPARAM(static_cast<WORD>(width(w->client)), static_cast<WORD>(height(w->client))));
    if (!(w = win(h))) return;
    // The client corner in the coordinates of w->rect: the screen for a top-level window, the
    // parent's client area for a child.
    POINT o{w->rect.left + w->client.left, w->rect.top + w->client.top};
    // Each coordinate keeps its low 16 bits, so -4 travels as 0xFFFC and the receiver has to read
    // it as a signed value.
    send(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(o.x), static_cast<WORD>(o.y)));
}

// The common path for every change of place, size, stacking or visibility. Nearly each step can
// run window code that destroys h, so w is fetched again after it. A window lost before the new
// frame is worked out gives false; one lost later gives true, since the change was made.
// stateChanged makes the closing message report a new size even if the client size is the same.
bool setWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags, bool stateChanged) {
    Window* w = win(h);
    if (!w || h == state().desktop) return false;
    WINDOWPOS wp;
    wp.hwnd = h;
    wp.hwndInsertAfter = after;
    wp.flags = flags;
    // Values that the flags tell us to ignore are filled with the current ones, so the
    // WM_WINDOWPOSCHANGING handler sees the rectangle the window will really have.
    wp.x = (flags & SWP_NOMOVE) ? w->rect.left : x;
    wp.y = (flags & SWP_NOMOVE) ? w->rect.top : y;
    wp.cx = (flags & SWP_NOSIZE) ? width(w->rect) : cx;
    wp.cy = (flags & SWP_NOSIZE) ? height(w->rect) : cy;
    if (!(flags & SWP_NOSENDCHANGING)) {
        // The handler may rewrite wp, including its flags. From here on the code reads wp.flags,
        // not the flags parameter.
        send(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!(w = win(h))) return false;
    }
    const RECT oldRect = w->rect;
    const RECT oldClient = w->client;
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    const bool top = isTopLevel(w);

    RECT nr = oldRect;
    if (!(wp.flags & SWP_NOMOVE)) {
        nr.left = wp.x;
        nr.top = wp.y;
    }
    // A negative size becomes zero here, so width and height of a stored rectangle are not
    // negative and the clamps in recalcNonClient have valid bounds.
    nr.right = nr.left + ((wp.flags & SWP_NOSIZE) ? width(oldRect) : std::max(wp.cx, 0));
    nr.bottom = nr.top + ((wp.flags & SWP_NOSIZE) ? height(oldRect) : std::max(wp.cy, 0));
    // Stored before recalcNonClient, which works from w->rect.
    w->rect = nr;
    const bool sized = width(nr) != width(oldRect) || height(nr) != height(oldRect);
    const bool moved = nr.left != oldRect.left || nr.top != oldRect.top;
    if (sized || (wp.flags & SWP_FRAMECHANGED)) {
        recalcNonClient(h);
        if (!(w = win(h))) return false;
    }
    if (!(wp.flags & SWP_NOZORDER)) zOrderInsert(h, wp.hwndInsertAfter);
    if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    // Handled after SWP_SHOWWINDOW, so hiding wins if both flags are given.
    if (wp.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    const bool visible = (w->style & WS_VISIBLE) != 0;

    // What must be painted again: the retained image keeps what still fits,
    // unless the class asks for a full repaint on size changes or the client
    // area moved inside the window.
    const int ocw = width(oldClient), och = height(oldClient);
    const int ncw = width(w->client), nch = height(w->client);
    const bool clientSized = ocw != ncw || och != nch;
    const bool clientShifted = oldClient.left != w->client.left || oldClient.top != w->client.top;
    if (!(wp.flags & SWP_NOREDRAW)) {
        // CS_HREDRAW asks for a full repaint only when the width changed, CS_VREDRAW only when the
        // height did. A shifted client area always needs one, since the kept image no longer lines
        // up.
        if (clientShifted || (clientSized && (((w->cls->style & CS_HREDRAW) && ocw != ncw) ||
                                              ((w->cls->style & CS_VREDRAW) && och != nch)))) {
            invalidate(h, nullptr, true, false);
        } else if (clientSized) {
            // Only the uncovered strips are painted. Growing from 200 by 100 to 250 by 120
            // invalidates {200, 0, 250, 120} and {0, 100, 250, 120}; shrinking invalidates
            // nothing.
            if (ncw > ocw) {
                RECT r{ocw, 0, ncw, nch};
                invalidate(h, &r, true, false);
            }
            if (nch > och) {
                RECT r{0, och, ncw, nch};
                invalidate(h, &r, true, false);
            }
        }
    }
    if (sized || moved || (wp.flags & SWP_FRAMECHANGED) || wasVisible != visible || !(wp.flags & SWP_NOZORDER)) {
        markDrawn(h);
        // The parent is marked too, because what a child covers or uncovers there has changed.
        if (w->parent) markDrawn(w->parent);
    }
    // While a change reported by the desktop is being applied, nativeChange names the window.
    // Skipping the backend then keeps the change from being echoed.
    if (top && state().nativeChange != h) {
        // A minimised top-level window is the desktop's icon: its native
        // window keeps the place it is restored to.
        if ((sized || moved) && !(w->style & WS_MINIMIZE)) backend().placeNative(h, windowScreenRect(h));
        if (wasVisible != visible) backend().showNative(h, visible);
    }
    if (wasVisible != visible && (w->exStyle & WS_EX_MDICHILD)) {
        mdiChildVisibilityChanged(h);
        if (!(w = win(h))) return true;
    }

    // A top-level window is activated only if it is visible and not active yet. A child cannot be
    // active itself, so it is told with WM_CHILDACTIVATE instead.
    if (top && visible && !(wp.flags & SWP_NOACTIVATE) && state().active != h) activateWindow(h, WA_ACTIVE);
    else if (!top && !(wp.flags & SWP_NOACTIVATE)) send(h, WM_CHILDACTIVATE);
    if (!(w = win(h))) return true;

    // Filled anew from the window, because the handlers called above may have moved it once more
    // and negative sizes were raised to zero.
    wp.x = w->rect.left;
    wp.y = w->rect.top;
    wp.cx = width(w->rect);
    wp.cy = height(w->rect);
    // A change of state always counts as a size change, so a window maximised to the client size
    // it already had still hears of it.
    if (!clientSized && !stateChanged) wp.flags |= SWP_NOCLIENTSIZE;
    if (!clientShifted && !moved) wp.flags |= SWP_NOCLIENTMOVE;
    // The message below covers size or position, so sendSizeMoveOnce has nothing left to report.
    if (!(wp.flags & SWP_NOCLIENTSIZE) || !(wp.flags & SWP_NOCLIENTMOVE)) w->sentSizeMove = true;
    send(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    if (!win(h)) return true;
    if (wasVisible && !visible) windowGoneOrHidden(h);
    return true;
}

namespace {

// The slot of a minimised child along the bottom of its parent.
RECT iconicRect(HWND h) {
    Window* w = win(h);
    const int cw = GetSystemMetrics(SM_CXMINIMIZED), ch = GetSystemMetrics(SM_CYMINIMIZED);
    // A minimised top-level window is parked far off the screen, where hit testing does not reach
    // it.
    if (!w->parent) return RECT{-32000, -32000, -32000 + cw, -32000 + ch};
    Window* p = win(w->parent);
    const int pw = width(p->client), ph = height(p->client);
    const int sx = GetSystemMetrics(SM_CXMINSPACING), sy = GetSystemMetrics(SM_CYMINSPACING);
    // At least one, or a parent narrower than one slot would lead to a division by zero below. A
    // width of 400 gives 400 / 160 = 2 slots per row.
    const int perRow = std::max(1, pw / sx);
    // Slots fill from the left and then upwards from the bottom row. With 2 per row and a height
    // of 300, slot 3 is the second in the second row: x = 160, y = 300 - 2 * 24 = 252.
    for (int slot = 0;; ++slot) {
        const int x = (slot % perRow) * sx, y = ph - (slot / perRow + 1) * sy;
        RECT r{x, y, x + cw, y + ch};
        bool taken = false;
        for (HWND k : p->children) {
            Window* kw = win(k);
            if (k == h || !kw || !(kw->style & WS_MINIMIZE)) continue;
            // Only an icon standing exactly on the slot takes it; one that was moved elsewhere
            // leaves its slot free.
            if (kw->rect.left == r.left && kw->rect.top == r.top) taken = true;
        }
        // The bound ends the search in any case: past slot 1000 the rectangle is returned even if
        // taken.
        if (!taken || slot > 1000) return r;
    }
}

// A top-level window the program itself maximised, restored or brought back
// from the icon: the desktop learns the new state (a change the desktop made
// is already known to it).
void tellDesktop(HWND h, bool fromIcon, bool maximized) {
    Window* w = win(h);
    if (!w || !isTopLevel(w) || state().nativeChange == h) return;
    // A window coming back from the icon is shown natively before its maximised state is set.
    if (fromIcon && (w->style & WS_VISIBLE)) backend().showNative(h, true);
    if ((w = win(h))) backend().maximizeNative(h, maximized);
}

void minimize(HWND h, bool show) {
    Window* w = win(h);
    // Already minimised: the saved rectangle and restoreToMaximized must not be overwritten, so at
    // most the window is made visible.
    if (w->style & WS_MINIMIZE) {
        if (show && !(w->style & WS_VISIBLE)) setWindowPos(h, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    const bool wasMax = (w->style & WS_MAXIMIZE) != 0;
    // A maximised window's rectangle is not the one to return to, so the normal place saved when
    // it was maximised is kept.
    if (!wasMax) {
        w->normal = w->rect;
        w->hasNormal = true;
    }
    w->restoreToMaximized = wasMax;
    // The bits change before setWindowPos, which looks at WS_MINIMIZE to leave the native window
    // where it will be restored.
    w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
    const RECT r = iconicRect(h);
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    if (show) flags |= SWP_SHOWWINDOW;
    setWindowPos(h, nullptr, r.left, r.top, width(r), height(r), flags, true);
    if ((w = win(h)) && isTopLevel(w) && state().nativeChange != h) backend().minimizeNative(h);
    if ((w = win(h)) && (w->exStyle & WS_EX_MDICHILD)) mdiChildStateChanged(h, wasMax, false);
}

void maximize(HWND h, bool show) {
    Window* w = win(h);
    const bool wasMin = (w->style & WS_MINIMIZE) != 0;
    if ((w->style & WS_MAXIMIZE) && !wasMin) {
        if (show && !(w->style & WS_VISIBLE)) setWindowPos(h, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    // Coming from the icon, w->rect is only the icon's slot; the normal place was saved earlier
    // and stays valid.
    if (!wasMin) {
        w->normal = w->rect;
        w->hasNormal = true;
    }
    w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    // Asked for after the style has changed, so that a WM_GETMINMAXINFO handler already finds the
    // window maximised.
    const RECT r = maximizedRect(h);
    if (!(w = win(h))) return;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    if (show) flags |= SWP_SHOWWINDOW;
    setWindowPos(h, nullptr, r.left, r.top, width(r), height(r), flags, true);
    if (wasMin && win(h)) invalidate(h, nullptr, true, false);
    tellDesktop(h, wasMin, true);
    if ((w = win(h)) && (w->exStyle & WS_EX_MDICHILD)) mdiChildStateChanged(h, false, wasMin);
}

void restore(HWND h, bool show) {
    Window* w = win(h);
    const bool wasMin = (w->style & WS_MINIMIZE) != 0;
    const bool wasMax = (w->style & WS_MAXIMIZE) != 0;
    // A window minimised while maximised goes back to maximised. Its normal rectangle stays saved
    // for the next restore.
    if (wasMin && w->restoreToMaximized) {
        maximize(h, show);
        return;
    }
    if (!wasMin && !wasMax) {
        if (show && !(w->style & WS_VISIBLE)) setWindowPos(h, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    // A window created minimised or maximised may have no saved place; it then keeps its present
    // rectangle.
    const RECT r = w->hasNormal ? w->normal : w->rect;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    if (show) flags |= SWP_SHOWWINDOW;
    setWindowPos(h, nullptr, r.left, r.top, width(r), height(r), flags, true);
    if (wasMin && win(h)) invalidate(h, nullptr, true, false);
    if (wasMax || wasMin) tellDesktop(h, wasMin, false);
    if ((w = win(h)) && (w->exStyle & WS_EX_MDICHILD)) mdiChildStateChanged(h, wasMax, wasMin);
}

// Searches front to back and depth first, then asks h itself if no child wants the point. Null
// means that h is transparent there or gone, and the caller goes on to whatever lies behind.
HWND hitIn(HWND h, POINT screen, LRESULT* hit) {
    Window* w = win(h);
    if (!w) return nullptr;
    const POINT co = clientScreenOrigin(h);
    const bool inClient = screen.x >= co.x && screen.y >= co.y && screen.x < co.x + width(w->client) &&
                          screen.y < co.y + height(w->client);
    if (inClient && !(w->style & WS_MINIMIZE)) {
        // A copy, because WM_NCHITTEST handlers may create, destroy or restack children during the
        // walk.
        const std::vector<HWND> kids = w->children;
        for (HWND k : kids) {
            Window* kw = win(k);
            if (!kw || !(kw->style & WS_VISIBLE)) continue;
            const RECT kr = windowScreenRect(k);
            if (screen.x < kr.left || screen.y < kr.top || screen.x >= kr.right || screen.y >= kr.bottom) continue;
            // A disabled child takes nothing; what it covers belongs to its parent.
            if (kw->style & WS_DISABLED) break;
            // A child that answers HTTRANSPARENT yields null, so the next sibling behind it gets
            // its turn.
            if (HWND found = hitIn(k, screen, hit)) return found;
        }
    }
    if (!win(h)) return nullptr;
    const LRESULT r = send(h, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    if (r == HTTRANSPARENT) return nullptr;
    if (hit) *hit = r;
    return win(h) ? h : nullptr;
}

}  // namespace

// Finds the window that takes a point within a visible top-level window. A disabled one is
// returned at once with HTERROR, which takeInput answers with a beep. If everything under the
// point is transparent, the result is top itself with HTNOWHERE.
HWND hitWindow(HWND top, POINT screen, LRESULT* hit) {
    Window* w = win(top);
    if (!w || !(w->style & WS_VISIBLE)) return nullptr;
    if (w->style & WS_DISABLED) {
        if (hit) *hit = HTERROR;
        return top;
    }
    LRESULT code = HTNOWHERE;
    HWND found = hitIn(top, screen, &code);
    if (!found) {
        found = top;
        code = HTNOWHERE;
    }
    if (hit) *hit = code;
    return found;
}

}  // namespace platform::wm

using namespace platform;
using namespace platform::wm;

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!win(hwnd) || hwnd == state().desktop) return FALSE;
    // WM_SHOWWINDOW goes out only when a hidden window is about to appear, and before anything has
    // changed. The handler may destroy the window, hence the check after it.
    if ((flags & SWP_SHOWWINDOW) && win(hwnd) && !(win(hwnd)->style & WS_VISIBLE)) {
        send(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!win(hwnd)) return FALSE;
    }
    const bool ok = setWindowPos(hwnd, insertAfter, x, y, cx, cy, flags);
    if (ok && (flags & SWP_SHOWWINDOW)) sendSizeMoveOnce(hwnd);
    return ok ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

// Unlike bringToTop this leaves out SWP_NOACTIVATE, so a visible top-level window also becomes
// active.
BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Returns whether the window was visible before the call, not whether the call succeeded. The
// minimise, maximise and restore helpers change the state without activating; activation follows
// at the end, for top-level windows only.
BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = win(hwnd);
    if (!w || hwnd == state().desktop) return FALSE;
    const BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    const bool top = isTopLevel(w);
    if (command == SW_HIDE) {
        if (!wasVisible) return FALSE;
        send(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if (!win(hwnd)) return wasVisible;
        setWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return wasVisible;
    }
    if (!wasVisible) {
        send(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!win(hwnd)) return FALSE;
    }
    bool activate = true;
    // Read before minimising, because the handlers that run then may change which window is
    // active.
    const bool wasActive = state().active == hwnd;
    switch (command) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        minimize(hwnd, true);
        activate = command == SW_SHOWMINIMIZED;
        // Minimised away, the active window hands activation on.
        if (command == SW_MINIMIZE && wasActive && win(hwnd)) windowGoneOrHidden(hwnd);
        break;
    case SW_SHOWMAXIMIZED:
        maximize(hwnd, true);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        restore(hwnd, true);
        break;
    case SW_SHOWNOACTIVATE:
        restore(hwnd, true);
        activate = false;
        break;
    case SW_SHOWNA:
        activate = false;
        [[fallthrough]];
    // SW_SHOW and commands not listed come here: the window appears in the state it is in,
    // minimised or maximised included.
    default:
        if (!wasVisible)
            setWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    }
    if (!win(hwnd)) return wasVisible;
    sendSizeMoveOnce(hwnd);
    if (!win(hwnd)) return wasVisible;
    if (top && activate) {
        bringToTop(hwnd);
        if (win(hwnd) && state().active != hwnd) activateWindow(hwnd, WA_ACTIVE);
    }
    return wasVisible;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = win(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

// False for a minimised window even if it will return to maximised, since minimize clears the bit
// and remembers the state separately.
BOOL IsZoomed(HWND hwnd) {
    Window* w = win(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    if (!win(hwnd) || !rect) return FALSE;
    *rect = windowScreenRect(hwnd);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    Window* w = win(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    if (!win(hwnd) || !point) return FALSE;
    const POINT o = clientScreenOrigin(hwnd);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    if (!win(hwnd) || !point) return FALSE;
    const POINT o = clientScreenOrigin(hwnd);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

// A null window stands for the screen. All points move by the difference of the two client
// corners: from (100, 50) to (30, 20) adds 70 and 30. The result packs both shifts, so 0 can mean
// either no shift or a dead handle.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    if ((from && !win(from)) || (to && !win(to))) return 0;
    const POINT a = from ? clientScreenOrigin(from) : POINT{0, 0};
    const POINT b = to ? clientScreenOrigin(to) : POINT{0, 0};
    const int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

// Grows a wanted client rectangle to the window around it. With a frame of 4, a normal caption and
// no menu, {0, 0, 200, 100} becomes {-4, -23, 204, 104}.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return FALSE;
    const int f = frameWidth(style, exStyle);
    rect->left -= f;
    rect->right += f;
    rect->top -= f;
    rect->bottom += f;
    // WS_CAPTION is made of two bits, one of which is WS_BORDER, so the whole mask is compared; a
    // window with a plain border gets no caption height.
    if ((style & WS_CAPTION) == WS_CAPTION)
        rect->top -= GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    if (menu) rect->top -= GetSystemMetrics(SM_CYMENU);
    return TRUE;
}

HWND WindowFromPoint(POINT point) {
    // The list runs front to back, so the first visible window that contains the point decides,
    // even if it is disabled.
    for (HWND t : state().topLevels) {
        Window* tw = win(t);
        if (!tw || !(tw->style & WS_VISIBLE)) continue;
        const RECT r = windowScreenRect(t);
        if (point.x < r.left || point.y < r.top || point.x >= r.right || point.y >= r.bottom) continue;
        LRESULT hit = HTNOWHERE;
        HWND h = hitWindow(t, point, &hit);
        return h ? h : t;
    }
    return desktopWindow();
}

// The point is in the parent's client coordinates. Only direct children are looked at, and hidden
// or disabled ones count as well. A point over no child gives the parent, one outside the client
// area gives null.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
    Window* w = win(parent);
    if (!w) return nullptr;
    if (point.x < 0 || point.y < 0 || point.x >= width(w->client) || point.y >= height(w->client)) return nullptr;
    for (HWND k : w->children) {
        Window* kw = win(k);
        if (kw && point.x >= kw->rect.left && point.y >= kw->rect.top && point.x < kw->rect.right &&
            point.y < kw->rect.bottom)
            return k;
    }
    return parent;
}

// Sizes are in window units, not multiplied by surfaceScale. AdjustWindowRectEx, iconicRect and
// the double-click test read them, so a changed number here moves frames, icons and click limits
// together. An index not listed gives 0.
int GetSystemMetrics(int index) {
    // Windows 95 at 96 dots per inch.
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return screenSize().cx;
    case SM_CYSCREEN: return screenSize().cy;
    case SM_CYFULLSCREEN: return screenSize().cy - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    case SM_MOUSEPRESENT: return 1;
    case SM_SWAPBUTTON: return 0;
    case SM_CXMIN:
    case SM_CXMINTRACK: return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK: return 27;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 75;
    case SM_MENUDROPALIGNMENT: return 0;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXMINSPACING:
    case SM_CXMINIMIZED: return 160;
    case SM_CYMINSPACING:
    case SM_CYMINIMIZED: return 24;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYSMCAPTION: return 15;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE: return 13;
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE: return 18;
    case SM_CXMAXTRACK: return screenSize().cx + 12;
    case SM_CYMAXTRACK: return screenSize().cy + 12;
    case SM_CXMAXIMIZED: return screenSize().cx + 8;
    case SM_CYMAXIMIZED: return screenSize().cy + 8;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    default: return 0;
    }
}
