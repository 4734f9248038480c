#include "support/frame_runner.h"

#include <gtest/gtest.h>

#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "render/view/view.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_internal.h"

void tkiReleaseFrameResources();  // toolkit/program.cpp

namespace zuvtest {

void runWithFrame(const std::function<void()>& body) {
    useHeadless();
    tkInstance = GetModuleHandleA(nullptr);
    ASSERT_TRUE(tkRegisterClasses());
    tkCreateFrameWindow();
    if (tkFrame) SetTimer(tkFrame, 1, 1, nullptr);
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    tkFirstWait = 1;
    tkShuttingDown = 0;
    drInitialize();
    // While its frame is up the program always has the view's matrices:
    // whatever the body draws (an edit's redraw of the changed elements)
    // projects through them.
    const bool borrowView = !vwView.viewMatrix;
    if (borrowView) {
        ASSERT_TRUE(vwAllocViewMatrices());
        vwBuildViewMatrix();
    }
    body();
    if (borrowView) vwFreeViewMatrices();
    takeFrameDown();
}

void takeFrameDown() {
    drShutdown();
    tkiReleaseFrameResources();
    if (tkFrame && IsWindow(tkFrame)) DestroyWindow(tkFrame);
    tkFrame = nullptr;
    tkUnregisterClasses();
    // The quit the program's end posts for the system would end the next
    // test's frame at its first wait.
    MSG leftover;
    while (PeekMessageA(&leftover, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace zuvtest
