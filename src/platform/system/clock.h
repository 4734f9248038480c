// Time for the toolkit: a millisecond counter and sleeping.
#pragma once

#include "platform/types.h"

// Milliseconds on a clock that only goes forward (not the time of day);
// wraps around after about 49.7 days, so compare differences, not values.
DWORD GetTickCount();

// Suspends the program for ms milliseconds (0: just yields the processor).
void Sleep(DWORD ms);
