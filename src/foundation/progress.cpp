/*
 * Forwards calls to hooks that may be null, and keeps one process-wide flag for a user stop.
 */
#include "foundation/progress.h"

GnWorkHooks gnWorkHooks;

unsigned char gnProgress(double fraction, const char* title, int mode) {
    // The fallback is 1, since 0 would read as Escape.
    return gnWorkHooks.progress ? gnWorkHooks.progress(fraction, title, mode) : 1;
}

void gnEndProgress() {
    if (gnWorkHooks.endProgress) gnWorkHooks.endProgress();
}

void gnBusyCursor(int on) {
    if (gnWorkHooks.busyCursor) gnWorkHooks.busyCursor(on);
}

namespace {

// Stays set across runs until gnForgetUserStop, so clear it before work that will consult it.
bool userStopped = false;

}  // namespace

int gnCheckAbort() {
    const int stop = gnWorkHooks.checkAbort ? gnWorkHooks.checkAbort() : 0;
    if (stop) gniNoteUserStop();
    return stop;
}

bool gnUserStopped() { return userStopped; }
void gnForgetUserStop() { userStopped = false; }
void gniNoteUserStop() { userStopped = true; }

int tkRequestRedraw(int n) { return gnWorkHooks.requestRedraw ? gnWorkHooks.requestRedraw(n) : 0; }
