// A timer whose ticks only redraw a cue (a caret's blink). It brings no work
// of its own, so a wait that has no other timer is a wait for input: where
// no input can arrive (headless), such a wait stops the program loudly
// instead of blinking for ever.
#pragma once

#include "platform/window/window.h"

UINT_PTR platformSetCueTimer(HWND hwnd, UINT_PTR id, UINT elapseMs);
