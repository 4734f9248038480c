// Running the pickers headless: a test body as the program's main function,
// and the user's part in the dialogs (clicks on swatches, buttons, keys).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/types.h"
#include "render/display_style.h"

void runPickers(const std::function<void()>& body);

HWND dialogItem(int n, int id);
// Script step: act once dialog n is shown.
std::function<bool()> whenShown(int n, std::function<void()> action);
// A press and release at the middle of a control, or at a point of it.
void clickItem(int n, int id);
void clickAt(int n, int id, int x, int y);
// A press and release at the middle of swatch `swatch` of a canvas.
void clickSwatch(int n, int canvas, int swatch);
// A radio button of a toolkit group chosen, a check box toggled, as the
// user's click does it.
void chooseRadio(int n, int first, int last, int chosen);
void toggleCheck(int n, int id);
// Replaces an edit's text as typing would, then leaves the field.
void typeInto(int n, int id, const std::string& text);
// 0x00RRGGBB of a pixel of a control's canvas.
std::uint32_t canvasPixel(int n, int control, int x, int y);
// The middle of a swatch of a control's canvas.
POINT swatchCentre(int n, int control, int swatch);

DisplayStyle lineStyle(int color, int width, int style);
