// Helpers shared by the controls and the dialog manager.
#include <cctype>
#include <cstring>

#include "platform/controls/ctl_internal.h"

namespace platform::ctl {

// Wraps window and GDI calls for the controls and the dialog manager: text, class, style and place
// of a window, messages to its parent, and font measurements. The item readers for list and combo
// boxes share one routine and differ only in the messages they send. The measuring side supplies
// the base units from which a dialog's size and control positions are worked out in pixels.
std::string windowText(HWND h) {
    const int n = GetWindowTextLengthA(h);
    if (n <= 0) return {};
    // GetWindowTextA writes a terminating zero too, hence the extra byte. The string is then cut
    // to the count really copied, which can be smaller than the length announced.
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    const int got = GetWindowTextA(h, s.data(), n + 1);
    s.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return s;
}

std::string classOf(HWND h) {
    char buf[64] = {};
    GetClassNameA(h, buf, sizeof buf);
    for (char* p = buf; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return buf;
}

bool isClass(HWND h, const char* lowerName) { return classOf(h) == lowerName; }

DWORD styleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }

int idOf(HWND h) { return GetDlgCtrlID(h); }

RECT clientRectOf(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    return r;
}

HWND topLevelOf(HWND h) {
    // Only WS_CHILD windows are climbed from. For an owned popup GetParent would give its owner,
    // and the walk would leave the window it should stop at.
    while (h && (styleOf(h) & WS_CHILD)) {
        HWND p = GetParent(h);
        if (!p) break;
        h = p;
    }
    return h;
}

bool keyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

namespace {

std::string itemText(HWND h, int i, UINT lenMsg, UINT textMsg) {
    const LRESULT n = SendMessageA(h, lenMsg, static_cast<WPARAM>(i), 0);
    // A bad index answers with a negative error code, which must not become a string size.
    if (n < 0) return {};
    std::string t(static_cast<std::size_t>(n) + 1, '\0');
    SendMessageA(h, textMsg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t.data()));
    t.resize(static_cast<std::size_t>(n));
    return t;
}

}  // namespace

std::string listItemText(HWND list, int i) { return itemText(list, i, LB_GETTEXTLEN, LB_GETTEXT); }
std::string comboItemText(HWND combo, int i) { return itemText(combo, i, CB_GETLBTEXTLEN, CB_GETLBTEXT); }

void notifyParent(HWND ctl, WORD code) {
    HWND parent = GetParent(ctl);
    if (!parent) return;
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(idOf(ctl)), code), reinterpret_cast<LPARAM>(ctl));
}

HBRUSH controlBrush(HWND ctl, HDC dc, UINT ctlColorMsg, HWND colourOwner) {
    HWND to = colourOwner ? colourOwner : GetParent(ctl);
    LRESULT r = 0;
    if (to) r = SendMessageA(to, ctlColorMsg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(ctl));
    auto* brush = reinterpret_cast<HBRUSH>(r);
    // A handler may answer with a value that is no GDI object, such as a plain TRUE; that counts
    // as no answer.
    if (brush && gdiIsValidObject(brush)) return brush;
    // Nobody answered with a brush: the system's choice.
    return reinterpret_cast<HBRUSH>(DefWindowProcA(ctl, ctlColorMsg, reinterpret_cast<WPARAM>(dc),
                                                   reinterpret_cast<LPARAM>(ctl)));
}

HFONT createPointFont(int points, const char* face, bool bold) {
    // Height in pixels at 96 dpi, rounded as the font dialog rounds it.
    const int height = -((points * 96 + 36) / 72);
    return CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, face);
}

HFONT defaultDialogFont() {
    static HFONT font = createPointFont(8, "MS Sans Serif");
    return font;
}

BaseUnits baseUnitsOf(HFONT font) {
    BaseUnits u;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return u;
    {
        // The inner block ends before DeleteDC, so the previous font is selected back while the DC
        // still exists.
        FontScope fs(dc, font ? font : defaultDialogFont());
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        SIZE s{};
        TEXTMETRICA tm;
        // Halving after adding one rounds the average: a width of 338 gives 13, then 14 / 2 = 7.
        if (GetTextExtentPoint32A(dc, letters, 52, &s) && s.cx > 0) u.cx = static_cast<int>((s.cx / 26 + 1) / 2);
        if (GetTextMetricsA(dc, &tm) && tm.tmHeight > 0) u.cy = static_cast<int>(tm.tmHeight);
    }
    DeleteDC(dc);
    return u;
}

int fontHeight(HFONT font) { return baseUnitsOf(font).cy; }

int textWidth(HDC dc, std::string_view text) {
    if (text.empty()) return 0;
    SIZE s{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &s);
    return static_cast<int>(s.cx);
}

char mnemonicOf(std::string_view caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        // A doubled ampersand is a literal one, so both are skipped: "A && &B" gives 'b'.
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
    }
    return 0;
}

}  // namespace platform::ctl
