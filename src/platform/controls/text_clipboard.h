// The text that edit controls cut, copy and paste.
//
// It goes through the system clipboard (CF_TEXT). A test, or a program that
// wants the edit fields' text kept elsewhere, installs its own pair of calls
// with ctlSetTextClipboard; the edit fields never see the difference.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

struct TextClipboard {
    // Put text on the clipboard for `owner`; false when the clipboard is
    // busy (the edit then leaves its own text alone on a cut).
    bool (*put)(HWND owner, const std::string& text) = nullptr;
    // The clipboard's text, false when it holds none.
    bool (*get)(HWND owner, std::string& text) = nullptr;
};

// Installs a pair of calls; a pair with a null member goes back to the
// system clipboard.
void ctlSetTextClipboard(const TextClipboard& clipboard);
bool ctlPutClipboardText(HWND owner, const std::string& text);
bool ctlGetClipboardText(HWND owner, std::string& text);

}  // namespace platform
