#include "shell_fixture.h"

#include <gtest/gtest.h>

#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"

HWND dialogItem(int n, int id) {
    HWND dialog = tkGetWindowHandle(n);
    return dialog ? GetDlgItem(dialog, id) : nullptr;
}

std::function<bool()> whenShown(int n, std::function<void()> action) {
    return [n, action = std::move(action)] {
        if (!tkIsWindowShown(n)) return false;
        action();
        return true;
    };
}

void clickItem(int n, int id) {
    HWND h = dialogItem(n, id);
    ASSERT_NE(h, nullptr) << "dialog " << n << " control " << id;
    RECT r{};
    GetClientRect(h, &r);
    zuvtest::injectButton(h, r.right / 2, r.bottom / 2, zuvtest::kLeft, true);
    zuvtest::injectButton(h, r.right / 2, r.bottom / 2, zuvtest::kLeft, false);
}

void typeKey(UINT vk) {
    platform::wmInputKey(vk, true);
    platform::wmInputKey(vk, false);
}
