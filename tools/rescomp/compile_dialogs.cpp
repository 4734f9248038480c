// Dialog templates and their controls.
#include "compile_internal.h"

namespace rescomp::detail {

const Unit::ControlKeyword* Unit::controlKeyword(const std::string& kw) {
    static const ControlKeyword kControls[] = {
        {"PUSHBUTTON", "Button", 0x0 | kWsTabStop, true},
        {"DEFPUSHBUTTON", "Button", 0x1 | kWsTabStop, true},
        {"CHECKBOX", "Button", 0x2 | kWsTabStop, true},
        {"AUTOCHECKBOX", "Button", 0x3 | kWsTabStop, true},
        {"RADIOBUTTON", "Button", 0x4 | kWsTabStop, true},
        {"AUTORADIOBUTTON", "Button", 0x9 | kWsTabStop, true},
        {"GROUPBOX", "Button", 0x7, true},
        {"LTEXT", "Static", 0x0 | kWsGroup, true},
        {"CTEXT", "Static", 0x1 | kWsGroup, true},
        {"RTEXT", "Static", 0x2 | kWsGroup, true},
        {"EDITTEXT", "Edit", kWsBorder | kWsTabStop, false},
        {"LISTBOX", "ListBox", 0x1 | kWsBorder, false},
        {"COMBOBOX", "ComboBox", 0x1 | kWsTabStop, false},
        {"SCROLLBAR", "ScrollBar", 0x0, false},
    };
    for (const ControlKeyword& k : kControls)
        if (kw == k.keyword) return &k;
    return nullptr;
}

short Unit::coordinate(const char* what) {
    return static_cast<short>(integer(-32768, 32767, what));
}

void Unit::rect(ByteWriter& w) {
    w.u16(static_cast<std::uint16_t>(coordinate("x")));
    expect(",", "after x");
    w.u16(static_cast<std::uint16_t>(coordinate("y")));
    expect(",", "after y");
    w.u16(static_cast<std::uint16_t>(coordinate("width")));
    expect(",", "after the width");
    w.u16(static_cast<std::uint16_t>(coordinate("height")));
}

void Unit::dialog(ByteWriter& w) {
    ByteWriter place;
    rect(place);
    std::uint32_t dstyle = kDialogDefaultStyle, exStyle = 0;
    bool captioned = false;
    std::string menuName, className, title, fontName;
    std::uint16_t pointSize = 0;
    for (;;) {
        Token t = peek();
        if (isPunct(t, "{")) break;
        std::string kw = t.kind == Tok::Ident ? upper(t.text) : std::string();
        next();
        if (kw == "STYLE") {
            dstyle = style(0);
        } else if (kw == "EXSTYLE") {
            exStyle = style(0);
        } else if (kw == "CAPTION") {
            title = text16("the caption");
            captioned = true;
        } else if (kw == "FONT") {
            pointSize = static_cast<std::uint16_t>(integer(1, 0xFFFF, "point size"));
            expect(",", "after the point size");
            fontName = text16("the font name");
        } else if (kw == "CLASS") {
            className = text16("the class name");
        } else if (kw == "MENU") {
            ResourceKey k = name("the menu name");
            menuName = k.isNumber() ? "#" + std::to_string(k.id) : k.name;
        } else if (t.kind == Tok::End) {
            error(t, "expected '{' to open the DIALOG");
        } else {
            error(t, "unknown keyword " + describe(t) + " in DIALOG");
        }
    }
    if (captioned) dstyle |= kWsCaption;
    if (pointSize) dstyle |= kDsSetFont;
    next();  // '{'
    ByteWriter items;
    std::size_t count = 0;
    while (!accept("}")) {
        Token t = peek();
        if (t.kind == Tok::End) error(t, "missing '}' at the end of DIALOG");
        if (++count > 0xFFFF) error(t, "too many controls");
        control(items);
    }
    w.u32(dstyle);
    w.u32(exStyle);
    w.raw(place.bytes());
    w.str16(menuName);
    w.str16(className);
    w.str16(title);
    w.u16(pointSize);
    w.str16(fontName);
    w.u16(count);
    w.raw(items.bytes());
}

void Unit::control(ByteWriter& w) {
    Token t = next();
    std::string kw = t.kind == Tok::Ident ? upper(t.text) : std::string();
    std::string text, className;
    std::uint32_t cstyle = kWsChildVisible, exStyle = 0;
    std::int64_t id = 0;
    ByteWriter place;
    if (kw == "CONTROL") {
        text = text16("the control's text");
        expect(",", "after the text");
        id = integer(-0x80000000LL, 0x7FFFFFFFLL, "control id");
        expect(",", "after the id");
        Token c = next();
        if (c.kind != Tok::String && c.kind != Tok::Ident)
            error(c, "expected the control's class name, found " + describe(c));
        className = c.text;
        if (className.empty() || className.size() > kMaxText16) error(c, "bad class name");
        expect(",", "after the class name");
        cstyle = style(cstyle);
        expect(",", "after the style");
        rect(place);
        if (accept(",")) exStyle = style(0);
    } else if (const ControlKeyword* k = controlKeyword(kw)) {
        className = k->className;
        if (k->hasText) {
            text = text16("the control's text");
            expect(",", "after the text");
        }
        id = integer(-0x80000000LL, 0x7FFFFFFFLL, "control id");
        expect(",", "after the id");
        rect(place);
        cstyle |= k->style;
        if (accept(",")) {
            cstyle = style(cstyle);
            if (accept(",")) exStyle = style(0);
        }
    } else {
        error(t, "unknown control keyword " + describe(t) + " in DIALOG");
    }
    w.u32(cstyle);
    w.u32(exStyle);
    w.raw(place.bytes());
    w.u32(static_cast<std::uint32_t>(id));
    w.str16(className);
    w.str16(text);
}

}  // namespace rescomp::detail
