// Long operations and what they ask of the screen: the progress bar, the
// busy cursor, the stop key and the request for a redraw.
//
// The toolkit fills gnWorkHooks when it connects. Without a window system
// (batch runs, programs and tests of the data alone) there is nothing to
// show or to press: a run goes on to its end and nothing is redrawn.
#pragma once

// Mode 0 starts a run, 1 shows the fraction done, 2 ends it. 0 when the
// user pressed Escape (the run has then ended), else 1.
unsigned char gnProgress(double fraction, const char* title, int mode);
void gnEndProgress();
// The wait cursor on (1) or off (0).
void gnBusyCursor(int on);
// Non-zero when the user pressed Escape.
int gnCheckAbort();
// Whether Escape ended a progress run (gnProgress) or an abort check
// (gnCheckAbort) since the last gnForgetUserStop: work that ends early for
// it can tell the user that they stopped it, and not that it failed.
bool gnUserStopped();
void gnForgetUserStop();
void gniNoteUserStop();
// Asks for window n (0: the graphics window) to be drawn again. 0 when
// asked or not needed, 1 when there is no such window.
int tkRequestRedraw(int n);

struct GnWorkHooks {
    unsigned char (*progress)(double fraction, const char* title, int mode) = nullptr;
    void (*endProgress)() = nullptr;
    void (*busyCursor)(int on) = nullptr;
    int (*checkAbort)() = nullptr;
    int (*requestRedraw)(int n) = nullptr;
};
extern GnWorkHooks gnWorkHooks;
