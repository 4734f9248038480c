// The in-process clipboard offered to the other programs of the X display:
// while it holds text or a picture this program owns the CLIPBOARD
// selection and answers requests for TARGETS, UTF8_STRING, STRING and TEXT
// (text) and image/png (pictures), large ones in increments. The data is
// read from the clipboard's export functions when a request comes, so it is
// always what the clipboard holds then.
//
// Xlib is not included here: its macros clash with the layer's names.
#pragma once

#include <memory>

struct _XDisplay;
union _XEvent;

namespace platform::x11 {

class ClipboardOwner {
public:
    // Claims and gives up the selection through a window of its own, and
    // follows the in-process clipboard's changes from now on.
    ClipboardOwner(_XDisplay* dpy, unsigned long root);
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    // The in-process clipboard changed: claim the selection, or give it up
    // when nothing that can be offered is left.
    void changed();
    // True when the event was about the selection (and is handled).
    bool handle(_XEvent& event);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::x11
