// The event loop the stepping information dialogs share: OK closes, the
// previous (98) and next (99) buttons move through a chain of entries, the
// dialog's repaint refills its colour swatch.
#pragma once

#include <functional>

#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"

constexpr int kGiPrevious = 98;
constexpr int kGiNext = 99;

// fill fills the current entry's part; paint (may be empty) fills its
// swatch. After a step the swatch is refilled at once when immediate is
// set, else the dialog is asked to redraw, which repaints it. The chain
// starts at head; start (null: head) is the entry shown first.
template <typename Entry>
void giiRunStepping(int dialog, Entry* head, Entry* (*nextOf)(Entry*), const std::function<void(Entry*)>& fill,
                    const std::function<void(Entry*)>& paint, bool immediate, Entry* start = nullptr) {
    tkSetIconBitmap(dialog, kGiPrevious, 68, -9999, -9999, 0);
    tkSetIconBitmap(dialog, kGiNext, 69, -9999, -9999, 0);
    Entry* current = start ? start : head;
    Entry* before = nullptr;
    // The entry before the current one, from the head of the chain.
    auto findBefore = [&] {
        before = nullptr;
        for (Entry* e = head; e && e != current; e = nextOf(e)) before = e;
    };
    findBefore();
    auto enable = [&] {
        tkSetControlEnabled(dialog, kGiPrevious, before != nullptr);
        tkSetControlEnabled(dialog, kGiNext, current && nextOf(current));
    };
    fill(current);
    if (paint && current) paint(current);
    enable();
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int n = dialog;
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        // Closing the window ends the dialog as OK does.
        if (code == EV_ENTER || code == EV_CANCEL || code == EV_CLOSE) break;
        bool stepped = false;
        if (code == kGiPrevious && before) {
            current = before;
            findBefore();
            stepped = true;
        } else if (code == kGiNext && current && nextOf(current)) {
            before = current;
            current = nextOf(current);
            stepped = true;
        } else if (code == EV_DIALOG_REDRAW && paint && current) {
            paint(current);
        }
        if (stepped) {
            fill(current);
            if (paint) {
                if (immediate)
                    paint(current);
                else
                    tkRequestRedraw(dialog);
            }
        }
        enable();
    }
    tkCloseWindow(dialog);
}
