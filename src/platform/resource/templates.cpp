/*
 * Turns compiled resource bytes into template structures, reading the fields in their stored order
 * through a ByteReader. Menus nest and are read by recursion; accelerator tables and dialog items
 * are flat lists led by a count. These parsers end by asking the reader whether the data is used
 * up, whereas the cursor parser checks only the image's signature and leaves its bytes in place.
 */
#include "platform/resource/templates.h"

#include "platform/resource/byte_reader.h"

namespace {

constexpr UINT kPopupFlag = 0x10;
// Deeper than any menu a person would build; bounds the recursion on bad data.
constexpr int kMaxMenuDepth = 16;

bool readMenuItems(platform::ByteReader& in, std::vector<MenuTemplateItem>& items, int depth) {
    // The bar is depth 0, so depth 16 is still read and a popup inside it makes the whole parse
    // fail.
    if (depth > kMaxMenuDepth) return false;
    std::size_t count = in.u16();
    for (std::size_t i = 0; i < count && in.ok(); ++i) {
        MenuTemplateItem item;
        item.flags = in.u16();
        item.id = in.u32();
        item.text = in.str();
        // A popup's items lie directly behind its text, led by their own count, so they must be
        // read before the next sibling.
        if ((item.flags & kPopupFlag) && !readMenuItems(in, item.items, depth + 1)) return false;
        items.push_back(std::move(item));
    }
    return in.ok();
}

void readRect(platform::ByteReader& in, short& x, short& y, short& cx, short& cy) {
    x = in.i16();
    y = in.i16();
    cx = in.i16();
    cy = in.i16();
}

}  // namespace

bool resParseMenu(const void* data, std::size_t size, std::vector<MenuTemplateItem>& bar) {
    bar.clear();
    platform::ByteReader in(data, size);
    return readMenuItems(in, bar, 0) && in.atEnd();
}

bool resParseAccelerators(const void* data, std::size_t size, std::vector<AccelTemplateEntry>& out) {
    out.clear();
    platform::ByteReader in(data, size);
    std::size_t count = in.u16();
    for (std::size_t i = 0; i < count && in.ok(); ++i) {
        AccelTemplateEntry e;
        e.fVirt = in.u8();
        e.key = in.u16();
        e.cmd = in.u16();
        out.push_back(e);
    }
    return in.atEnd();
}

bool resParseDialog(const void* data, std::size_t size, DialogTemplate& out) {
    out = DialogTemplate{};
    platform::ByteReader in(data, size);
    out.style = in.u32();
    out.exStyle = in.u32();
    readRect(in, out.x, out.y, out.cx, out.cy);
    out.menu = in.str();
    out.className = in.str();
    out.title = in.str();
    out.fontPointSize = in.u16();
    out.fontName = in.str();
    std::size_t count = in.u16();
    for (std::size_t i = 0; i < count && in.ok(); ++i) {
        DialogItemTemplate item;
        item.style = in.u32();
        item.exStyle = in.u32();
        readRect(in, item.x, item.y, item.cx, item.cy);
        item.id = in.i32();
        item.className = in.str();
        item.text = in.str();
        out.items.push_back(std::move(item));
    }
    return in.atEnd();
}

bool resParseCursor(const void* data, std::size_t size, CursorTemplate& out) {
    out = CursorTemplate{};
    static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    platform::ByteReader in(data, size);
    int hotX = in.u16();
    int hotY = in.u16();
    // The reader is asked first so that the unsigned subtraction runs only after both hot spot
    // reads succeeded. With 11 bytes, 7 remain after them and the data is refused.
    if (!in.ok() || size - in.pos() < sizeof kPngSignature) return false;
    const unsigned char* png = static_cast<const unsigned char*>(data) + in.pos();
    for (std::size_t i = 0; i < sizeof kPngSignature; ++i)
        if (png[i] != kPngSignature[i]) return false;
    // Set only once the signature matches, so a refused cursor keeps its zero hot spot and null
    // png.
    out.hotX = hotX;
    out.hotY = hotY;
    out.png = png;
    out.pngSize = size - in.pos();
    return true;
}
