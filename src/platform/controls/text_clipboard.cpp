#include "platform/controls/text_clipboard.h"

#include "platform/clipboard/clipboard.h"

namespace platform {

namespace {

TextClipboard& current() {
    static TextClipboard c{clipboardPutText, clipboardGetText};
    return c;
}

}  // namespace

void ctlSetTextClipboard(const TextClipboard& clipboard) {
    if (clipboard.put && clipboard.get) current() = clipboard;
    else current() = TextClipboard{clipboardPutText, clipboardGetText};
}

bool ctlPutClipboardText(HWND owner, const std::string& text) { return current().put(owner, text); }

bool ctlGetClipboardText(HWND owner, std::string& text) {
    text.clear();
    return current().get(owner, text);
}

}  // namespace platform
