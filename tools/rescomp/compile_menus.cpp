// Menus and accelerator tables.
#include "compile_internal.h"

namespace rescomp::detail {

std::uint32_t Unit::menuFlags() {
    std::uint32_t flags = 0;
    for (;;) {
        bool comma = accept(",");
        Token t = peek();
        std::uint32_t f = 0;
        if (t.kind == Tok::Ident) {
            std::string kw = upper(t.text);
            if (kw == "GRAYED") f = kMfGrayed;
            else if (kw == "INACTIVE") f = kMfDisabled;
            else if (kw == "CHECKED") f = kMfChecked;
            else if (kw == "MENUBARBREAK") f = kMfMenuBarBreak;
            else if (kw == "MENUBREAK") f = kMfMenuBreak;
            else if (kw == "HELP") f = kMfHelp;
        }
        if (!f) {
            if (comma) error(t, "unknown menu flag " + describe(t));
            return flags;
        }
        next();
        flags |= f;
    }
}

void Unit::menuItems(std::vector<MenuItem>& items, int depth) {
    for (;;) {
        Token t = next();
        if (isPunct(t, "}")) return;
        if (t.kind == Tok::End) error(t, "missing '}' at the end of MENU");
        if (items.size() >= 0xFFFF) error(t, "too many menu items");
        std::string kw = t.kind == Tok::Ident ? upper(t.text) : std::string();
        MenuItem item;
        if (kw == "MENUITEM") {
            Token s = peek();
            if (s.kind == Tok::Ident && iequals(s.text, "SEPARATOR")) {
                next();
                item.flags = kMfSeparator;
            } else {
                item.text = text16("the item's text");
                expect(",", "after the item's text");
                item.id = static_cast<std::uint32_t>(integer(0, 0xFFFF, "menu item id"));
                item.flags = menuFlags();
            }
        } else if (kw == "POPUP") {
            if (depth + 1 >= kMaxMenuDepth) error(t, "menu nested too deeply");
            item.text = text16("the popup's text");
            item.flags = menuFlags() | kMfPopup;
            expect("{", "to open the popup's items");
            menuItems(item.items, depth + 1);
        } else {
            error(t, "unknown keyword " + describe(t) + " in MENU (expected MENUITEM or POPUP)");
        }
        items.push_back(std::move(item));
    }
}

void Unit::writeMenu(ByteWriter& w, const std::vector<MenuItem>& items) {
    w.u16(items.size());
    for (const MenuItem& m : items) {
        w.u16(m.flags);
        w.u32(m.id);
        w.str16(m.text);
        if (m.flags & kMfPopup) writeMenu(w, m.items);
    }
}

void Unit::menu(ByteWriter& w) {
    expect("{", "to open the MENU");
    std::vector<MenuItem> bar;
    menuItems(bar, 0);
    writeMenu(w, bar);
}

void Unit::accelerators(ByteWriter& w) {
    expect("{", "to open the ACCELERATORS");
    struct Entry {
        std::uint8_t fVirt;
        std::uint16_t key, cmd;
    };
    std::vector<Entry> entries;
    while (!accept("}")) {
        Token at = peek();
        if (at.kind == Tok::End) error(at, "missing '}' at the end of ACCELERATORS");
        expandMacros();
        std::string keyText;
        bool isText = peek().kind == Tok::String;
        std::int64_t key = 0;
        if (isText)
            keyText = string("the key");
        else
            key = integer(0, 0xFFFF, "key code");
        expect(",", "after the key");
        auto cmd = static_cast<std::uint16_t>(integer(0, 0xFFFF, "command id"));
        std::uint8_t flags = 0;
        bool ascii = false;
        while (accept(",")) {
            Token f = next();
            std::string kw = f.kind == Tok::Ident ? upper(f.text) : std::string();
            if (kw == "VIRTKEY") flags |= kFVirtKey;
            else if (kw == "ASCII") ascii = true;
            else if (kw == "SHIFT") flags |= kFShift;
            else if (kw == "CONTROL") flags |= kFControl;
            else if (kw == "ALT") flags |= kFAlt;
            else error(f, "unknown accelerator option " + describe(f));
        }
        bool virt = flags & kFVirtKey;
        if (virt && ascii) error(at, "an accelerator is either VIRTKEY or ASCII");
        if (!virt && (flags & (kFShift | kFControl))) error(at, "SHIFT and CONTROL need VIRTKEY");
        if (isText) key = textKey(at, keyText, virt);
        if (entries.size() >= 0xFFFF) error(at, "too many accelerators");
        entries.push_back({flags, static_cast<std::uint16_t>(key), cmd});
    }
    w.u16(entries.size());
    for (const Entry& e : entries) {
        w.u8(e.fVirt);
        w.u16(e.key);
        w.u16(e.cmd);
    }
}

std::int64_t Unit::textKey(const Token& at, const std::string& s, bool virt) {
    if (s.size() == 2 && s[0] == '^') {
        if (virt) error(at, "'^' keys are characters, not VIRTKEY");
        char c = upper(s.substr(1))[0];
        if (c < '@' || c > '_') error(at, "'^' needs a letter");
        return c & 0x1F;
    }
    if (s.size() != 1) error(at, "an accelerator key is one character");
    unsigned char c = static_cast<unsigned char>(s[0]);
    if (!virt) return c;
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
        error(at, "a VIRTKEY in quotes must be a letter or a digit");
    return c;
}

}  // namespace rescomp::detail
