/*
 * Runs a body inside the program and lets it answer the dialogs that open. Some helpers read the
 * text or visibility of a control, the others inject mouse and key input. Controls are found
 * through dialogItem; a missing one reads as empty or hidden, but fails the test when clicked.
 */
#include "services_fixture.h"

#include <gtest/gtest.h>

#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "toolkit/toolkit.h"

void runServices(const std::function<void()>& body) { zuvtest::runAsProgram(body); }

std::string itemText(int n, int id) {
    // Texts longer than 511 characters come back cut.
    char buffer[512] = {};
    if (HWND h = dialogItem(n, id)) GetWindowTextA(h, buffer, sizeof buffer);
    return buffer;
}

bool itemVisible(int n, int id) {
    HWND h = dialogItem(n, id);
    return h && IsWindowVisible(h);
}

void clickItem(int n, int id, unsigned mods) {
    HWND h = dialogItem(n, id);
    // A failed assertion leaves only this function, so the calling step goes on.
    ASSERT_NE(h, nullptr) << "dialog " << n << " control " << id;
    RECT r{};
    GetClientRect(h, &r);
    // Shift goes down before the press and up after the release, so it is held for both.
    if (mods & zuvtest::kShift) platform::wmInputKey(VK_SHIFT, true);
    zuvtest::injectButton(h, r.right / 2, r.bottom / 2, zuvtest::kLeft, true);
    zuvtest::injectButton(h, r.right / 2, r.bottom / 2, zuvtest::kLeft, false);
    if (mods & zuvtest::kShift) platform::wmInputKey(VK_SHIFT, false);
}

void typeKey(UINT vk) {
    platform::wmInputKey(vk, true);
    platform::wmInputKey(vk, false);
}

void typeText(const std::string& text) {
    for (char c : text) platform::wmInputChar(static_cast<unsigned char>(c));
}
