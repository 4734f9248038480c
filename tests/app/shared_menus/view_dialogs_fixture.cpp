#include "view_dialogs_fixture.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "support/headless.h"
#include "toolkit/draw.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_internal.h"

void tkiReleaseFrameResources();  // toolkit/program.cpp

namespace {

HWND control(int n, int id) {
    HWND dialog = tkGetWindowHandle(n);
    return dialog ? GetDlgItem(dialog, id) : nullptr;
}
}  // namespace

// The toolkit started as the program's entry starts it, with the test body
// in place of the main function: the View menu's handlers reach the
// program's own shell, whose main function this program links.
void runProgram(const std::function<void()>& body) {
    zuvtest::useHeadless();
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
    zuvtest::pumpUntilIdle();
}

void clickControl(int n, int id) {
    HWND h = control(n, id);
    ASSERT_NE(h, nullptr) << "dialog " << n << " control " << id;
    RECT r{};
    GetClientRect(h, &r);
    zuvtest::injectButton(h, r.right / 2, r.bottom / 2, zuvtest::kLeft, true);
    zuvtest::injectButton(h, r.right / 2, r.bottom / 2, zuvtest::kLeft, false);
}

std::function<bool()> fillAndClick(int n, std::initializer_list<EditText> edits, int click) {
    std::vector<EditText> texts(edits);
    return [n, texts, click] {
        if (!tkIsWindowShown(n)) return false;
        for (const EditText& e : texts) SetWindowTextA(control(n, e.id), e.text);
        clickControl(n, click);
        return true;
    };
}

std::string controlText(int n, int id) {
    char buffer[256] = {};
    if (HWND h = control(n, id)) GetWindowTextA(h, buffer, sizeof buffer);
    return buffer;
}

bool controlEnabled(int n, int id) {
    HWND h = control(n, id);
    return h && IsWindowEnabled(h);
}
