// The clicks and keys the shell's dialogs need; the tests run as the
// program's main function through zuvtest::runAsProgram.
#pragma once

#include <functional>

#include "platform/types.h"
#include "support/dialog_driver.h"

using zuvtest::dialogItem;
// Script step: act once dialog n is shown.
using zuvtest::whenShown;
using zuvtest::clickItem;
void typeKey(UINT vk);
