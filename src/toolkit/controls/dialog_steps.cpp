#include "toolkit/controls/dialog_steps.h"

#include <cstdint>
#include <cstring>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "toolkit/toolkit.h"

ControlRecord* gniControl(int n, int id) {
    if (!tkFindWindow(n, 1, 1)) return nullptr;
    return tkFindWindowControl(n, id, 1);
}

namespace {

HWND controlHandle(int n, int id) {
    if (!tkFindWindow(n, 1, 1)) return nullptr;
    return GetDlgItem(tkGetWindowHandle(n), id);
}

}  // namespace

void gniSetText(int n, int id, const char* text) {
    if (HWND h = controlHandle(n, id)) {
        const int waiting = tkWaiting;
        tkWaiting = 0;  // a changed text notifies; that is no event
        SetWindowTextA(h, text ? text : "");
        InvalidateRect(h, nullptr, TRUE);
        tkWaiting = waiting;
    }
}

std::string gniGetText(int n, int id) {
    HWND h = controlHandle(n, id);
    if (!h) return std::string();
    const int length = GetWindowTextLengthA(h);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    const int got = GetWindowTextA(h, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

void gniShowControl(int n, int id, bool shown) {
    if (HWND h = controlHandle(n, id)) ShowWindow(h, shown ? SW_SHOW : SW_HIDE);
}

void gniSetTitle(int n, const char* title) {
    if (!tkFindWindow(n, 1, 1)) return;
    if (HWND h = tkGetWindowHandle(n)) SetWindowTextA(h, title ? title : "");
}

void gniBind(int n, int id, void* variable, int bindingType, int digits, std::size_t capacity) {
    ControlRecord* c = gniControl(n, id);
    if (!c) return;
    if (bindingType == BT_STRING && (capacity == 0 || capacity > UINT32_MAX)) return;
    c->variable = variable;
    c->capacity = static_cast<std::uint32_t>(capacity);
    c->binding = static_cast<std::uint16_t>((c->binding & ~BT_TYPE_MASK) | bindingType);
    c->digits = bindingType == BT_REAL ? digits : c->digits;
    c->options |= CO_BOUND;
    if (bindingType == BT_REAL && c->kind == CK_EDIT) c->digits = digits;
    tkShowBoundValue(c, 0);
}

void gniSetRealLimits(int n, int id, double minimum, double maximum) {
    ControlRecord* c = gniControl(n, id);
    if (!c) return;
    c->minimum.d = minimum;
    c->maximum.d = maximum;
    c->binding |= BF_LIMITS;
}

void gniSetLongLimits(int n, int id, long minimum, long maximum) {
    ControlRecord* c = gniControl(n, id);
    if (!c) return;
    c->minimum.i = static_cast<std::int32_t>(minimum);
    c->maximum.i = static_cast<std::int32_t>(maximum);
    c->binding |= BF_LIMITS;
}

int gniWaitFor(int n, const int* codes, int count, int* shift) {
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        for (int i = 0; i < count; ++i) {
            if (code == codes[i]) {
                if (shift) *shift = modifiers[0];
                return code;
            }
        }
    }
}

namespace {

// A memory context with the face the drawing layer draws font kind 2 in:
// the chosen toolkit font, or its 10-pixel fallback.
class ToolkitFontDC {
public:
    explicit ToolkitFontDC(HFONT controlFont = nullptr) {
        dc_ = CreateCompatibleDC(nullptr);
        if (controlFont) {
            if (dc_) old_ = SelectObject(dc_, controlFont);
            return;
        }
        LOGFONTA lf{};
        if (const auto* chosen = static_cast<const LOGFONTA*>(tkGetToolkitFont()))
            lf = *chosen;
        else
            lf.lfHeight = -10;
        font_ = CreateFontIndirectA(&lf);
        if (dc_ && font_) old_ = SelectObject(dc_, font_);
    }
    ~ToolkitFontDC() {
        if (old_) SelectObject(dc_, old_);
        if (font_) DeleteObject(font_);
        if (dc_) DeleteDC(dc_);
    }
    ToolkitFontDC(const ToolkitFontDC&) = delete;
    ToolkitFontDC& operator=(const ToolkitFontDC&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

}  // namespace

int gniMeasureText(const char* text) {
    if (!text || !*text) return 0;
    ToolkitFontDC font;
    if (!font.dc()) return 0;
    SIZE size{};
    GetTextExtentPoint32A(font.dc(), text, static_cast<int>(std::strlen(text)), &size);
    return size.cx;
}

void gniTextMetrics(TEXTMETRICA* metrics) {
    ToolkitFontDC font;
    if (font.dc()) GetTextMetricsA(font.dc(), metrics);
}

int gniMeasureTextCallback(const char* text, void*) { return gniMeasureText(text); }

struct GniFontMeasure::Context {
    ToolkitFontDC font;
    // The width of each ASCII character, used only when widths were found
    // to add up (a text's width the sum of its characters'): a long run of
    // measures then looks no glyph up.
    int ascii[128] = {};
    bool additive = false;

    int measure(const char* text, std::size_t length) const {
        SIZE size{};
        GetTextExtentPoint32A(font.dc(), text, static_cast<int>(length), &size);
        return size.cx;
    }
    void learnAscii() {
        if (!font.dc()) return;
        for (int c = 32; c < 127; ++c) {
            const char one = static_cast<char>(c);
            ascii[c] = measure(&one, 1);
        }
        const char* const sample = " Warning:  Values between elements 1234 and 56789 differ (x-permeability).";
        int sum = 0;
        for (const char* p = sample; *p; ++p) sum += ascii[static_cast<unsigned char>(*p)];
        additive = sum == measure(sample, std::strlen(sample));
    }
};

GniFontMeasure::GniFontMeasure() : context_(std::make_unique<Context>()) { context_->learnAscii(); }
GniFontMeasure::~GniFontMeasure() = default;

int GniFontMeasure::width(const char* text) const {
    if (!text || !*text || !context_->font.dc()) return 0;
    if (context_->additive) {
        int sum = 0;
        const char* p = text;
        for (; *p; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            // Control characters and the bytes of other characters go to
            // the font as a whole text.
            if (c < 32 || c >= 127) break;
            sum += context_->ascii[c];
        }
        if (!*p) return sum;
    }
    return context_->measure(text, std::strlen(text));
}

int GniFontMeasure::callback(const char* text, void* measure) {
    return static_cast<const GniFontMeasure*>(measure)->width(text);
}

int gniMeasureInControl(const char* text, void* control) {
    HWND h = static_cast<HWND>(control);
    HFONT f = h ? reinterpret_cast<HFONT>(SendMessageA(h, WM_GETFONT, 0, 0)) : nullptr;
    if (!f) return gniMeasureText(text);
    if (!text || !*text) return 0;
    ToolkitFontDC font(f);
    if (!font.dc()) return 0;
    SIZE size{};
    GetTextExtentPoint32A(font.dc(), text, static_cast<int>(std::strlen(text)), &size);
    return size.cx;
}

int gniLineWidth(int n, int id, int wrapWidth) {
    if (!tkFindWindow(n, 1, 1)) return wrapWidth;
    HWND h = GetDlgItem(tkGetWindowHandle(n), id);
    if (!h) return wrapWidth;
    RECT r{};
    GetClientRect(h, &r);
    return r.right > 0 && r.right < wrapWidth ? r.right : wrapWidth;
}
