// Driving the toolkit's modal dialogs headless: a test body run as the
// program's main function, and the user's part in numbered dialogs (clicks
// on controls and swatches, radio buttons and check boxes, typing into
// edits), as IdleScript steps or from the body (runInToolkit runs it
// through support/program_body).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace zuvtest {

// Starts the toolkit headless with the drawing layer initialised and runs
// the body inside it (runAsProgram).
void runInToolkit(const std::function<void()>& body);
// Runs a modal dialog's function inside the toolkit while the steps play;
// the function's result. A test fails when steps are left over.
bool runDialogScript(const std::function<bool()>& dialog, std::vector<std::function<bool()>> steps);

HWND dialogItem(int n, int id);
// Script step: act once dialog n is shown.
std::function<bool()> whenShown(int n, std::function<void()> action);
// A press and release at a point of a control, or at its middle.
void clickAt(int n, int id, int x, int y);
void clickItem(int n, int id);
// A press and release at the middle of swatch `swatch` of a swatch canvas.
void clickSwatch(int n, int canvas, int swatch);
// A radio button of a toolkit group chosen, a check box toggled, as the
// user's click does it: template check boxes and radio buttons report
// their press through the styled controls' press message.
void chooseRadio(int n, int first, int last, int chosen);
void toggleCheck(int n, int id);
// A list box row picked as a click does it (the selection and its
// notification).
void pickListRow(int n, int id, int row);
// Replaces an edit's text as typing would, then leaves the field.
void typeInto(int n, int id, const std::string& text);
// 0x00RRGGBB of a pixel of a control's canvas.
std::uint32_t canvasPixel(int n, int control, int x, int y);
// The rows of a list box, top to bottom.
std::vector<std::string> listRows(int n, int id);

// The platform's font dialog, when it is shown (null otherwise).
HWND fontDialog();
// Fills the font dialog's face, style (0 regular, 1 italic, 2 bold, 3 bold
// italic) and size fields and presses OK, as a script step: false while the
// dialog is not shown.
bool answerFontDialog(const std::string& face, int style, const std::string& size);

}  // namespace zuvtest
