#include "foundation/progress.h"

GnWorkHooks gnWorkHooks;

unsigned char gnProgress(double fraction, const char* title, int mode) {
    return gnWorkHooks.progress ? gnWorkHooks.progress(fraction, title, mode) : 1;
}

void gnEndProgress() {
    if (gnWorkHooks.endProgress) gnWorkHooks.endProgress();
}

void gnBusyCursor(int on) {
    if (gnWorkHooks.busyCursor) gnWorkHooks.busyCursor(on);
}

int gnCheckAbort() { return gnWorkHooks.checkAbort ? gnWorkHooks.checkAbort() : 0; }

int tkRequestRedraw(int n) { return gnWorkHooks.requestRedraw ? gnWorkHooks.requestRedraw(n) : 0; }
