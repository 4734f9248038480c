// The window manager is one per process: what a test leaves (windows, the
// active window and the focus with them, classes it registered) would be
// seen by the next test when the program runs whole. Each test of this
// folder ends with no top-level window and none of the folder's own classes.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/input.h"
#include "platform/window/window.h"

namespace {

class FreshWindows : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo& test) override {
        // The program holds other folders' tests too, which leave the
        // window manager as they find it.
        if (std::string(zuvTestFolderOf(test.file())) != ZUV_TEST_SOURCE_DIR) return;
        for (HWND top : platform::wmTopLevelWindows())
            if (IsWindow(top)) DestroyWindow(top);
        for (const char* name : {"Crossed", "MainWndCls", "MDIGraphicWndCls"}) UnregisterClassA(name, nullptr);
        MSG leftover;
        while (PeekMessageA(&leftover, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
};

const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshWindows);
    return true;
}();

}  // namespace
