// A test body run as the program, headless, once the frame and the
// graphics window exist: for the interpolation dialogs' tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "toolkit/toolkit.h"

template <class Body>
void runInProgram(Body body) {
    zuvtest::useHeadless();
    ASSERT_TRUE(platform::gdiSetDisplayDepth(32));
    zuvtest::runAsProgram([&] {
        ASSERT_NE(tkFindWindow(0, 0, 1), nullptr);
        body();
    });
}
