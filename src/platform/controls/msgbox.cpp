// Message boxes: a modal dialog made on the spot for a text, an icon and a
// row of buttons, laid out in pixels from the dialog font's measures.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/controls/ctl_internal.h"
#include "platform/controls/look.h"
#include "platform/controls/text_wrap.h"
#include "platform/resource/templates.h"
#include "platform/window/input.h"

namespace platform::ctl {

namespace {

// Matches no button id, so a WM_COMMAND that carries it does not close the box.
constexpr int kTextId = 0xFFFF;

struct BoxButton {
    int id;
    const char* caption;
};

// Lives on the stack of MessageBoxA, and boxProc reaches it through a pointer; that works because
// the dialog call returns only after the box is gone. layout fills iconAt for WM_PAINT to use.
// defaultIndex must be a valid index into buttons, and icon 0 means no icon.
struct BoxSpec {
    std::string text;
    std::vector<BoxButton> buttons;
    int defaultIndex = 0;
    int escapeId = IDCANCEL;
    unsigned icon = 0;
    UINT type = 0;
    POINT iconAt{};
};

// The list is never empty, which escapeIdFor and the default button lookup rely on. A type that is
// not listed gets a single OK.
std::vector<BoxButton> buttonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

// What Escape and the close box answer: Cancel where there is one, No in a
// Yes/No box, OK in an OK box.
int escapeIdFor(const std::vector<BoxButton>& buttons) {
    for (const auto& b : buttons)
        if (b.id == IDCANCEL) return IDCANCEL;
    for (const auto& b : buttons)
        if (b.id == IDNO) return IDNO;
    return buttons.front().id;
}

bool hasButton(const BoxSpec& s, int id) {
    return std::any_of(s.buttons.begin(), s.buttons.end(), [id](const BoxButton& b) { return b.id == id; });
}

HWND makeChild(HWND dlg, const char* cls, const char* text, DWORD style, const RECT& r, int id, HFONT font) {
    HWND c = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, dlg, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (c) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return c;
}

void layout(HWND dlg, BoxSpec& spec) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(dlg, WM_GETFONT, 0, 0));
    if (!font) font = defaultDialogFont();
    const BaseUnits u = baseUnitsOf(font);
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    // Dialog units turned into pixels, a quarter of cx across and an eighth of cy down, with
    // rounding. Base units of 6 x 13 give a margin of 11 and buttons of at least 75 x 23.
    const int margin = (7 * u.cx + 2) / 4;
    const int iconSpace = spec.icon ? kIconSize + margin : 0;
    const int lineH = u.cy;
    const int btnW0 = (50 * u.cx + 2) / 4, btnH = (14 * u.cy + 4) / 8, btnGap = u.cx;

    HDC dc = GetDC(dlg);
    std::vector<std::string> lines;
    int textW = 0;
    std::vector<int> btnW;
    {
        FontScope fs(dc, font);
        // Text may take up to five eighths of the screen width, icon and margins included. At 800
        // pixels with an icon and a margin of 11 that is 500 - 43 - 22 = 435. The lower bounds
        // keep both limits positive on a small screen.
        const int maxText = std::max(120, screenW * 5 / 8 - iconSpace - 2 * margin);
        const int maxLines = std::max(1, (screenH * 3 / 4 - btnH - 3 * margin - 40) / lineH);
        std::unordered_map<std::string, int> widths;
        // Remembers each width, so that repeated pieces of a long text are measured once.
        auto measure = [&](std::string_view ch) {
            auto [it, added] = widths.try_emplace(std::string(ch), 0);
            if (added) it->second = textWidth(dc, ch);
            return it->second;
        };
        lines = wrapLines(spec.text, maxText, static_cast<std::size_t>(maxLines), measure);
        for (const auto& l : lines) textW = std::max(textW, textWidth(dc, l));
        for (const auto& b : spec.buttons) {
            std::string caption = b.caption;
            // The '&' marks a mnemonic and is not shown, so it must not count towards the width.
            // The button itself still gets the caption with it.
            caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
            btnW.push_back(std::max(btnW0, textWidth(dc, caption) + 2 * u.cx));
        }
    }
    ReleaseDC(dlg, dc);

    const int textH = static_cast<int>(lines.size()) * lineH;
    // The shorter of icon and text decides nothing: one 13-pixel line beside an icon gives 32, and
    // the text then starts (32 - 13) / 2 = 9 pixels below the margin.
    const int contentH = std::max(spec.icon ? kIconSize : 0, textH);
    int rowW = 0;
    for (int w : btnW) rowW += w;
    rowW += btnGap * (static_cast<int>(btnW.size()) - 1);
    // Room for the caption too, so that the title is not cut.
    const std::string title = windowText(dlg);
    int titleW = 0;
    {
        HDC tdc = GetDC(dlg);
        FontScope fs(tdc, font);
        titleW = textWidth(tdc, title) + GetSystemMetrics(SM_CXSIZE) + 3 * u.cx;
        ReleaseDC(dlg, tdc);
    }
    const int clientW = std::max({margin + iconSpace + textW + margin, rowW + 2 * margin, titleW});
    const int clientH = margin + contentH + margin + btnH + margin;

    spec.iconAt = POINT{margin, margin};
    const int textTop = margin + (contentH - textH) / 2;
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) joined += '\n';
        joined += lines[i];
    }
    const int textLeft = margin + iconSpace;
    // SS_NOPREFIX keeps an '&' in the message as a plain character.
    makeChild(dlg, "Static", joined.c_str(), SS_LEFT | SS_NOPREFIX | WS_GROUP,
              RECT{textLeft, textTop, std::max(textLeft + textW + 2, clientW - margin), textTop + textH}, kTextId, font);

    int x = (clientW - rowW) / 2;
    const int y = margin + contentH + margin;
    for (std::size_t i = 0; i < spec.buttons.size(); ++i) {
        const bool isDefault = static_cast<int>(i) == spec.defaultIndex;
        // WS_GROUP on the first button alone makes the row one group, apart from the text, so the
        // arrow keys move among the buttons.
        DWORD style = (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i == 0 ? WS_GROUP : 0);
        makeChild(dlg, "Button", spec.buttons[i].caption, style, RECT{x, y, x + btnW[i], y + btnH}, spec.buttons[i].id,
                  font);
        x += btnW[i] + btnGap;
    }

    RECT outer{0, 0, clientW, clientH};
    // The sizes so far are for the client area; this adds the border and caption. The position is
    // held at 0 or more, so a box larger than the screen still shows its top left corner.
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongA(dlg, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(dlg, GWL_EXSTYLE)));
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    SetWindowPos(dlg, nullptr, std::max(0, (screenW - w) / 2), std::max(0, (screenH - h) / 2), w, h,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK boxProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG stores the pointer, so messages that arrive earlier must be tested
    // for it.
    auto* spec = reinterpret_cast<BoxSpec*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        spec = reinterpret_cast<BoxSpec*>(lParam);
        SetWindowLongPtrA(dlg, DWLP_USER, lParam);
        layout(dlg, *spec);
        const int defId = spec->buttons[static_cast<std::size_t>(spec->defaultIndex)].id;
        SendMessageA(dlg, DM_SETDEFID, static_cast<WPARAM>(defId), 0);
        dlgSetFocus(dlg, GetDlgItem(dlg, defId));
        if (spec->type & MB_SETFOREGROUND) SetForegroundWindow(dlg);
        MessageBeep(spec->type & MB_ICONMASK);
        return FALSE;  // the focus is set
    }
    case WM_PAINT: {
        // Without an icon there is nothing to add, and the default handling does the painting.
        if (!spec || !spec->icon) return FALSE;
        PaintScope ps(dlg);
        if (ps.dc()) drawMessageIcon(ps.dc(), spec->iconAt.x, spec->iconAt.y, spec->icon);
        return TRUE;
    }
    case WM_COMMAND: {
        if (!spec) return FALSE;
        int id = LOWORD(wParam);
        // Escape and the close box arrive as IDCANCEL even where no such button exists. A Yes/No
        // box then answers IDNO, an OK box IDOK.
        if (id == IDCANCEL && !hasButton(*spec, IDCANCEL)) id = spec->escapeId;
        if (hasButton(*spec, id)) EndDialog(dlg, id);
        return TRUE;
    }
    default: return FALSE;
    }
}

}  // namespace

}  // namespace platform::ctl

using namespace platform;
using namespace platform::ctl;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    ctlRegisterClasses();
    BoxSpec spec;
    spec.text = text ? text : "";
    spec.buttons = buttonsFor(type);
    spec.type = type;
    spec.escapeId = escapeIdFor(spec.buttons);
    const UINT def = type & MB_DEFMASK;
    spec.defaultIndex = def == MB_DEFBUTTON2 ? 1 : def == MB_DEFBUTTON3 ? 2 : 0;
    // A third default button asked of a two-button box falls back to the first.
    if (spec.defaultIndex >= static_cast<int>(spec.buttons.size())) spec.defaultIndex = 0;
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
    case MB_ICONQUESTION:
    case MB_ICONEXCLAMATION:
    case MB_ICONASTERISK: spec.icon = type & MB_ICONMASK; break;
    default: spec.icon = 0; break;
    }

    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    if (type & MB_SYSTEMMODAL) t.style |= DS_SYSMODAL;
    t.title = caption ? caption : "Error";
    t.fontName = "MS Sans Serif";
    t.fontPointSize = 8;
    // Placeholder size; layout sets the real one during WM_INITDIALOG, once the font can be
    // measured.
    t.cx = 100;
    t.cy = 40;

    if (owner && !IsWindow(owner)) owner = nullptr;
    // A task-modal box without an owner holds off every window of the
    // program while it is up.
    std::vector<HWND> heldOff;
    if (!owner && (type & MB_TASKMODAL)) {
        // Windows that are already disabled are left off the list, so they are not enabled by
        // mistake afterwards.
        for (HWND top : platform::wmTopLevelWindows())
            if (IsWindowVisible(top) && IsWindowEnabled(top)) {
                EnableWindow(top, FALSE);
                heldOff.push_back(top);
            }
    }
    const INT_PTR r = DialogBoxIndirectParamA(nullptr, &t, owner, boxProc, reinterpret_cast<LPARAM>(&spec));
    // A window on the list may have been destroyed while the box was up.
    for (HWND top : heldOff)
        if (IsWindow(top)) EnableWindow(top, TRUE);
    // A negative result means the dialog failed and is reported as 0, which is no button's id.
    return r < 0 ? 0 : static_cast<int>(r);
}
