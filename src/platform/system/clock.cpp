/*
 * Folds the monotonic clock into a wrapping millisecond count and turns a millisecond delay into
 * nanosleep calls.
 */
#include "platform/system/clock.h"

#include <sched.h>

#include <cerrno>
#include <ctime>

DWORD GetTickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const unsigned long long ms =
        static_cast<unsigned long long>(ts.tv_sec) * 1000ull + static_cast<unsigned long long>(ts.tv_nsec / 1000000);
    return static_cast<DWORD>(ms);
}

void Sleep(DWORD ms) {
    if (ms == 0) {
        sched_yield();
        return;
    }
    // 1500 becomes 1 s and 500000000 ns; nanosleep rejects a nanosecond part of 1000000000 or
    // more.
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // A signal cuts a sleep short; sleep the rest.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}
