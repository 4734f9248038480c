// The text that edit controls cut, copy and paste.
//
// Until the system clipboard exists, the text stays inside this process
// behind these two calls. The clipboard service takes over by installing
// its own pair with ctlSetTextClipboard; the edit controls never see the
// difference.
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

// Installs a pair of calls; a pair with a null member restores the
// in-process buffer.
void ctlSetTextClipboard(const TextClipboard& clipboard);
bool ctlPutClipboardText(HWND owner, const std::string& text);
bool ctlGetClipboardText(HWND owner, std::string& text);

}  // namespace platform
