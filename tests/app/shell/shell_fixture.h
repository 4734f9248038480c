// Runs a test body as the program's main function on the headless display,
// with the clicks and keys the shell's dialogs need.
#pragma once

#include <functional>

#include "platform/types.h"

void runShell(const std::function<void()>& body);
HWND dialogItem(int n, int id);
// Script step: act once dialog n is shown.
std::function<bool()> whenShown(int n, std::function<void()> action);
void clickItem(int n, int id);
void typeKey(UINT vk);
