// The pickers' tests: the dialog driver of tests/support and display
// styles to start from.
#pragma once

#include "render/style/display_style.h"
#include "support/dialog_driver.h"
#include "support/headless.h"

using zuvtest::canvasPixel;
using zuvtest::chooseRadio;
using zuvtest::clickItem;
using zuvtest::clickSwatch;
using zuvtest::dialogItem;
using zuvtest::toggleCheck;
using zuvtest::typeInto;
using zuvtest::whenShown;

inline void runPickers(const std::function<void()>& body) { zuvtest::runInToolkit(body); }

DisplayStyle lineStyle(int color, int width, int style);
DisplayStyle symbolStyle(int color, int shape, int size);
