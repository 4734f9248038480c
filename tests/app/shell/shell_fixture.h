// The clicks and keys the shell's dialogs need; the tests run as the
// program's main function through zuvtest::runAsProgram.
#pragma once

#include <functional>

#include "platform/types.h"

HWND dialogItem(int n, int id);
// Script step: act once dialog n is shown.
std::function<bool()> whenShown(int n, std::function<void()> action);
void clickItem(int n, int id);
void typeKey(UINT vk);
