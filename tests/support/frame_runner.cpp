#include "support/frame_runner.h"

#include <gtest/gtest.h>

#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "support/headless.h"
#include "toolkit/draw.h"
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
    drInitialize();
    body();
    tkiReleaseFrameResources();
    if (tkFrame && IsWindow(tkFrame)) DestroyWindow(tkFrame);
    tkFrame = nullptr;
    tkUnregisterClasses();
    PostQuitMessage(0);
    pumpUntilIdle();
}

}  // namespace zuvtest
