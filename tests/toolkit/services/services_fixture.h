// Runs a test body as the program's main function on the headless display,
// with keys and clicks for the dialogs it opens.
#pragma once

#include <functional>
#include <string>

#include "platform/types.h"
#include "support/dialog_driver.h"

void runServices(const std::function<void()>& body);
// The control of dialog n.
using zuvtest::dialogItem;
std::string itemText(int n, int id);
bool itemVisible(int n, int id);
// Script steps: act once dialog n is shown.
using zuvtest::whenShown;
void clickItem(int n, int id, unsigned mods = 0);
void typeKey(UINT vk);
void typeText(const std::string& text);
