#include "platform/backend/x11/selection.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend/x11/text.h"
#include "platform/clipboard/clipboard.h"

// Xlib after the layer's headers (its macros clash with their names).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform::x11 {

namespace {

using Clock = std::chrono::steady_clock;

// Data larger than this goes in increments of kChunk (the INCR protocol of
// the inter-client conventions), so no single request nears the server's
// limit.
constexpr std::size_t kLargest = 256 * 1024;
constexpr std::size_t kChunk = 64 * 1024;
// A requestor that stops taking increments is given up after this long.
constexpr auto kTransferLife = std::chrono::seconds(30);

ClipboardOwner* gOwner = nullptr;

void onClipboardChange() {
    if (gOwner) gOwner->changed();
}

// Latin-1 for the STRING type: what Latin-1 lacks becomes '?'.
std::string latin1(const std::string& utf8) {
    std::string out;
    std::string_view rest(utf8);
    while (!rest.empty()) {
        std::size_t used = 0;
        const unsigned cp = decodeUtf8(rest, used);
        const bool valid = used != 0;
        if (!valid) used = 1;
        out += valid && cp <= 0xFF ? static_cast<char>(cp) : '?';
        rest.remove_prefix(std::min(used, rest.size()));
    }
    return out;
}

}  // namespace

struct ClipboardOwner::Impl {
    enum AtomIndex { kClipboard, kTargets, kUtf8, kText, kPng, kIncr, kAtomCount };

    // An answer too large for one property, handed over piece by piece as
    // the requestor deletes what it has read.
    struct Transfer {
        ::Window requestor = 0;
        Atom property = 0;
        Atom type = 0;
        std::vector<unsigned char> data;
        std::size_t sent = 0;
        bool ended = false;
        Clock::time_point started;
    };

    Display* dpy;
    ::Window window = 0;
    bool owned = false;
    Atom atoms[kAtomCount] = {};
    std::vector<Transfer> transfers;

    Impl(Display* d, ::Window root) : dpy(d) {
        static const char* const names[kAtomCount] = {"CLIPBOARD", "TARGETS", "UTF8_STRING", "TEXT", "image/png",
                                                      "INCR"};
        XInternAtoms(dpy, const_cast<char**>(names), kAtomCount, False, atoms);
        XSetWindowAttributes a;
        std::memset(&a, 0, sizeof a);
        a.override_redirect = True;
        window = XCreateWindow(dpy, root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWOverrideRedirect, &a);
    }

    ~Impl() {
        for (const Transfer& t : transfers) XSelectInput(dpy, t.requestor, NoEventMask);
        if (window) XDestroyWindow(dpy, window);
    }

    void changed() {
        if (!window) return;
        if (clipboardHasExportText() || clipboardHasExportImage()) {
            XSetSelectionOwner(dpy, atoms[kClipboard], window, CurrentTime);
            owned = XGetSelectionOwner(dpy, atoms[kClipboard]) == window;
        } else if (owned) {
            XSetSelectionOwner(dpy, atoms[kClipboard], 0, CurrentTime);
            owned = false;
        }
        XFlush(dpy);
    }

    // Writes the answer into the requestor's property, or starts handing it
    // over in increments.
    void put(::Window requestor, Atom property, Atom type, std::vector<unsigned char> data) {
        if (data.size() <= kLargest) {
            XChangeProperty(dpy, requestor, property, type, 8, PropModeReplace, data.data(),
                            static_cast<int>(data.size()));
            return;
        }
        XSelectInput(dpy, requestor, PropertyChangeMask);
        const long size = static_cast<long>(data.size());
        XChangeProperty(dpy, requestor, property, atoms[kIncr], 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
        Transfer t;
        t.requestor = requestor;
        t.property = property;
        t.type = type;
        t.data = std::move(data);
        t.started = Clock::now();
        transfers.push_back(std::move(t));
    }

    // The answer to a request for target, or false when it cannot be given.
    bool answer(::Window requestor, Atom property, Atom target) {
        const bool text = clipboardHasExportText(), image = clipboardHasExportImage();
        if (target == atoms[kTargets]) {
            std::vector<Atom> list = {atoms[kTargets]};
            if (text) list.insert(list.end(), {atoms[kUtf8], XA_STRING, atoms[kText]});
            if (image) list.push_back(atoms[kPng]);
            XChangeProperty(dpy, requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
            return true;
        }
        if (text && (target == atoms[kUtf8] || target == atoms[kText] || target == XA_STRING)) {
            std::string utf8;
            if (!clipboardExportText(utf8)) return false;
            // TEXT lets the owner choose its encoding: UTF-8.
            const std::string bytes = target == XA_STRING ? latin1(utf8) : utf8;
            put(requestor, property, target == XA_STRING ? XA_STRING : atoms[kUtf8],
                std::vector<unsigned char>(bytes.begin(), bytes.end()));
            return true;
        }
        if (image && target == atoms[kPng]) {
            std::vector<unsigned char> png;
            if (!clipboardExportPng(png)) return false;
            put(requestor, property, atoms[kPng], std::move(png));
            return true;
        }
        return false;
    }

    void request(const XSelectionRequestEvent& req) {
        XSelectionEvent reply;
        std::memset(&reply, 0, sizeof reply);
        reply.type = SelectionNotify;
        reply.display = dpy;
        reply.requestor = req.requestor;
        reply.selection = req.selection;
        reply.target = req.target;
        reply.time = req.time;
        // Clients of the oldest conventions name no property: the target serves.
        const Atom property = req.property ? req.property : req.target;
        if (owned && req.owner == window && req.selection == atoms[kClipboard] &&
            answer(req.requestor, property, req.target))
            reply.property = property;
        XSendEvent(dpy, req.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(dpy);
    }

    // The requestor deleted a property: the next increment of a transfer
    // into it, or, after the last, the empty one that ends it.
    bool propertyDeleted(const XPropertyEvent& pe) {
        const auto now = Clock::now();
        bool ours = false;
        for (auto it = transfers.begin(); it != transfers.end();) {
            const bool match = it->requestor == pe.window && it->property == pe.atom;
            if (match && pe.state == PropertyDelete && !it->ended) {
                ours = true;
                const std::size_t n = std::min(kChunk, it->data.size() - it->sent);
                XChangeProperty(dpy, it->requestor, it->property, it->type, 8, PropModeReplace,
                                it->data.data() + it->sent, static_cast<int>(n));
                it->sent += n;
                it->ended = n == 0;
                XFlush(dpy);
            }
            if (it->ended || now - it->started > kTransferLife) {
                ours = ours || match;
                XSelectInput(dpy, it->requestor, NoEventMask);
                it = transfers.erase(it);
            } else {
                ++it;
            }
        }
        return ours;
    }
};

ClipboardOwner::ClipboardOwner(_XDisplay* dpy, unsigned long root) : impl_(std::make_unique<Impl>(dpy, root)) {
    gOwner = this;
    clipboardSetChangeHook(onClipboardChange);
    // What the clipboard holds already is offered at once.
    impl_->changed();
}

ClipboardOwner::~ClipboardOwner() {
    if (gOwner == this) {
        clipboardSetChangeHook(nullptr);
        gOwner = nullptr;
    }
}

void ClipboardOwner::changed() { impl_->changed(); }

bool ClipboardOwner::handle(_XEvent& event) {
    switch (event.type) {
    case SelectionRequest:
        if (event.xselectionrequest.owner != impl_->window) return false;
        impl_->request(event.xselectionrequest);
        return true;
    case SelectionClear:
        if (event.xselectionclear.window != impl_->window) return false;
        if (event.xselectionclear.selection == impl_->atoms[Impl::kClipboard]) impl_->owned = false;
        return true;
    case PropertyNotify:
        if (impl_->transfers.empty() || event.xproperty.window == impl_->window) return false;
        return impl_->propertyDeleted(event.xproperty);
    default: return false;
    }
}

}  // namespace platform::x11
