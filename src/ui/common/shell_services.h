// What the shell needs of the toolkit's menu, button and inquiry services,
// each kept behind one function of the shell's own: menus addressed by
// popup and item position, the palette's bitmap buttons, the OK/Cancel
// question and the open dialog.
#pragma once

#include <string>

// Loads the menu bar "MainMenu<n>" into the frame with the Window and Help
// popups behind it; false when the resource is missing.
bool gsLoadModuleMenu(int n);
// Popup m, item i of the module's menu bar (separators counted); positions
// the bar lacks are ignored.
void gsEnableMenuItem(int popup, int item, bool enable);
bool gsMenuItemEnabled(int popup, int item);
// New text of an item with "&" before the first letter equal to mnemonic.
void gsSetMenuItemText(int popup, int item, const char* text, char mnemonic);
std::string gsMenuItemText(int popup, int item);
// The palette button's pictures "ICONUP<n>"/"ICONDOWN<n>", shown released.
void gsSetPaletteBitmap(int control, int bitmap);
// Shows the button of the palette pressed (up false) or released.
void gsSetPaletteButtonState(int control, bool up);
// The question of kind Inquiry with OK and Cancel; true for OK.
bool gsAskOkCancel(const char* text);
// The open dialog over all files; false after Cancel.
bool gsAskOpenFileName(const char* title, std::string* path);
