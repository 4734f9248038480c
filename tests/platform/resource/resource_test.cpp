// The scripts of this folder are compiled into this program's resource table
// at build time; these tests read them back through the lookup calls.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/resource/resource.h"
#include "platform/resource/resource_header.h"
#include "platform/resource/resource_table.h"
#include "platform/resource/templates.h"

namespace resource_test {
namespace {

// Finds, loads and locks the resource, then copies out SizeofResource bytes. A name that is not
// found gives an empty vector, so a byte comparison against expected contents fails in the test
// instead of reading through a null pointer.
std::vector<unsigned char> bytesOf(LPCSTR name, LPCSTR type) {
    HRSRC r = FindResourceA(nullptr, name, type);
    if (!r) return {};
    HGLOBAL h = LoadResource(nullptr, r);
    const auto* p = static_cast<const unsigned char*>(LockResource(h));
    return std::vector<unsigned char>(p, p + SizeofResource(nullptr, r));
}

// Reads in binary mode so that no byte of an image is translated. A file that cannot be opened
// also gives an empty vector, because the stream iterator of a failed open is at its end from the
// start.
std::vector<unsigned char> fileBytes(const std::string& name) {
    std::ifstream in(std::string(ZUV_TEST_SOURCE_DIR) + "/" + name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The buffer starts as X bytes, so the NUL that strlen meets must have been written by
// LoadStringA, even for a missing string, where n is 0 and buf[0] must be NUL. The count has to
// equal strlen, so this helper suits strings without an inner NUL; string 7 has one and is read by
// hand. With id 10837 and max 5, n is 4 and the result is "Main".
std::string loadString(UINT id, int max = 256) {
    std::vector<char> buf(static_cast<std::size_t>(max) + 1, 'X');
    int n = LoadStringA(nullptr, id, buf.data(), max);
    EXPECT_EQ(std::strlen(buf.data()), static_cast<std::size_t>(n));
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

// Equal handles mean the same table entry was found, so the checks compare the HRSRC values
// themselves and not the bytes behind them.
TEST(ResourceLookup, NamesAndTypesByNumberTextAndAnyCase) {
    HMODULE self = GetModuleHandleA(nullptr);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);

    HRSRC byNumber = FindResourceA(self, MAKEINTRESOURCEA(1002), "CUSTOMDIALOG");
    ASSERT_NE(byNumber, nullptr);
    // The text "#1002" must lead to the same entry as the number 1002, and passing a null module
    // must search the same table as passing self.
    EXPECT_EQ(FindResourceA(nullptr, "#1002", "customDialog"), byNumber);
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(1002), "CustomDialog"), byNumber);

    HRSRC menu = FindResourceA(nullptr, "mainmenu0", RT_MENU);
    ASSERT_NE(menu, nullptr);
    // RT_MENU is the numeric type 4, so "#4" spells the same type as text.
    EXPECT_EQ(FindResourceA(nullptr, "MainMenu0", "#4"), menu);
    EXPECT_NE(FindResourceA(nullptr, "standard window menu", RT_MENU), nullptr);

    // A quoted "#1023" in the script is the number 1023.
    EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(1023), RT_DIALOG), nullptr);
    // Same number, other types: each is its own resource.
    EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(1000), RT_ICON), nullptr);
    EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(1), "MAINPROGRAMINFORMATION"), nullptr);
    // Name and type are both plain numbers here; the bytes of this entry are checked in
    // FieldWidthsAndExpressions.
    EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(300), MAKEINTRESOURCEA(400)), nullptr);
}

// Covers names that are well formed but absent, then null arguments, then number texts that cannot
// be read: "#" has no digits, "#12x" has a letter after them, and 99999 is above 65535, the
// largest 16-bit id.
TEST(ResourceLookup, MissingResourcesGiveNullAndZero) {
    struct Case {
        LPCSTR name;
        LPCSTR type;
    } cases[] = {
        {MAKEINTRESOURCEA(4242), "CUSTOMDIALOG"},  // no such number
        {"MainMenu9", RT_MENU},                    // no such name
        {MAKEINTRESOURCEA(1002), "GRAPHWIN"},      // no such type
        {"MainMenu0", RT_DIALOG},                  // name exists under another type
        {nullptr, RT_MENU},
        {"MainMenu0", nullptr},
        {MAKEINTRESOURCEA(0), RT_MENU},
        {"#", RT_MENU},
        {"#12x", RT_MENU},
        {"#99999", RT_MENU},
        {"", RT_MENU},
    };
    for (const Case& c : cases) EXPECT_EQ(FindResourceA(nullptr, c.name, c.type), nullptr);
    // A failed lookup may be passed straight on: the later calls take the null handle and answer
    // null, 0 or FALSE, so a caller can run the whole chain and test the result once at the end.
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(LockResource(nullptr), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    EXPECT_EQ(FreeResource(nullptr), FALSE);
}

TEST(ResourceLookup, TableIsSortedForBinarySearch) {
    const PlatformModule* m = GetModuleHandleA(nullptr);
    // Without a lower bound on the count, both loops below would pass on an empty table.
    ASSERT_GT(m->count, 10u);
    for (std::size_t i = 1; i < m->count; ++i) {
        const PlatformResource& a = m->resources[i - 1];
        const PlatformResource& b = m->resources[i];
        // The type is the first key and the name decides between entries of one type. A lookup
        // that halves the table needs this same order, or it would turn away from an entry that
        // exists.
        int c = resCompareKey(a.typeId, a.typeName, b.typeId, b.typeName);
        if (c == 0) c = resCompareKey(a.nameId, a.name, b.nameId, b.name);
        // Strictly less, so two entries with the same type and name fail here too; a lookup could
        // reach just one of them.
        EXPECT_LT(c, 0) << "entries " << i - 1 << " and " << i;
    }
    // Every entry is found through the calls.
    for (std::size_t i = 0; i < m->count; ++i) {
        const PlatformResource& r = m->resources[i];
        // An entry holds its name either as text or as a number. The text pointer is null for a
        // numbered entry, and then nameId is turned back into the form that callers pass; the type
        // works the same way.
        LPCSTR name = r.name ? r.name : MAKEINTRESOURCEA(r.nameId);
        LPCSTR type = r.typeName ? r.typeName : MAKEINTRESOURCEA(r.typeId);
        // The handle is the address of the table entry, so this shows that the lookup reached this
        // very entry and not one with similar keys.
        EXPECT_EQ(FindResourceA(nullptr, name, type), &r);
    }
}

TEST(ResourceMenu, NestedPopupsFlagsAndTexts) {
    std::vector<unsigned char> data = bytesOf("MAINMENU0", RT_MENU);
    std::vector<MenuTemplateItem> bar;
    ASSERT_TRUE(resParseMenu(data.data(), data.size(), bar));
    // The size is asserted before bar[0] and bar[1] are used, since a failed ASSERT leaves the
    // test at once.
    ASSERT_EQ(bar.size(), 2u);

    const MenuTemplateItem& file = bar[0];
    EXPECT_EQ(file.text, "&File");
    // 0x10 is MF_POPUP. A popup has id 0, and its entries hang below it in items, so the tree is
    // walked by index from here on.
    EXPECT_EQ(file.flags, 0x10u);
    EXPECT_EQ(file.id, 0u);
    ASSERT_EQ(file.items.size(), 4u);
    EXPECT_EQ(file.items[0].text, "&Open...\tCtrl+O");
    EXPECT_EQ(file.items[0].id, 101u);
    EXPECT_EQ(file.items[0].flags, 0u);
    // An entry with neither text nor id still takes its place in the list, which is why Recent is
    // found at index 2 and not 1.
    EXPECT_EQ(file.items[1].flags, 0x800u);
    EXPECT_EQ(file.items[1].text, "");
    EXPECT_EQ(file.items[1].id, 0u);
    const MenuTemplateItem& recent = file.items[2];
    EXPECT_EQ(recent.text, "&Recent");
    // A popup keeps its other flags beside MF_POPUP: 0x10 | 0x2 gives 0x12. Code that looks for
    // popups must test the bit and not compare the whole value.
    EXPECT_EQ(recent.flags, 0x10u | 0x2u);
    ASSERT_EQ(recent.items.size(), 1u);
    EXPECT_EQ(recent.items[0].text, "One");
    EXPECT_EQ(recent.items[0].id, 103u);  // a const computed from a #define
    EXPECT_EQ(recent.items[0].flags, 0x40u);
    EXPECT_EQ(file.items[3].text, "E&xit");
    EXPECT_EQ(file.items[3].id, 102u);
    EXPECT_EQ(file.items[3].flags, 0x1u | 0x8u);

    EXPECT_EQ(bar[1].text, "&Help");
    EXPECT_EQ(bar[1].id, 104u);
    EXPECT_EQ(bar[1].flags, 0x4000u | 0x20u);
    // A top-level entry need not be a popup: this one lacks the 0x10 bit, has an id of its own and
    // has no children.
    EXPECT_TRUE(bar[1].items.empty());
}

TEST(ResourceAccelerators, VirtualKeysCharactersAndModifiers) {
    std::vector<unsigned char> data = bytesOf("StandardHelpAccelerator", RT_ACCELERATOR);
    std::vector<AccelTemplateEntry> table;
    ASSERT_TRUE(resParseAccelerators(data.data(), data.size(), table));
    // In fVirt the bit 0x01 marks key as a virtual key code; without it key is a character code.
    // Ctrl+C is therefore the character 3, which is 'C' (67) minus 64, while the B row adds 0x04,
    // 0x08 and 0x10 for its modifiers and has fVirt 0x1D.
    struct Expect {
        BYTE fVirt;
        WORD key, cmd;
    } expected[] = {
        {0x01, 0x70, 20021},        // F1
        {0x00, 3, 30},              // "^C": the character Ctrl+C
        {0x00, 'a', 31},            // the character a
        {0x01 | 0x04 | 0x08 | 0x10, 'B', 32},  // a letter names its key, in upper case
        {0x10, 65, 33},             // ASCII with ALT
    };
    // The loop indexes both arrays by i, so their lengths must agree before it starts.
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].fVirt, expected[i].fVirt) << i;
        EXPECT_EQ(table[i].key, expected[i].key) << i;
        EXPECT_EQ(table[i].cmd, expected[i].cmd) << i;
    }
}

TEST(ResourceStrings, EscapesConcatenationBlocksAndTruncation) {
    EXPECT_EQ(loadString(1999), " ");
    EXPECT_EQ(loadString(10837), "Main graphics window.  Zuvarin, Version 2.1");
    EXPECT_EQ(loadString(8), "joined from ZUV 2.1");
    // Strings are stored in blocks of 16 ids. 17 / 16 is 1, while 7, 8 and 9 give 0, so this read
    // has to pick another block.
    EXPECT_EQ(loadString(17), "next block");

    // The escapes survive, including a NUL inside the string: the caller's
    // buffer then holds the text up to it, and the count says so.
    std::vector<char> buf(64, 'X');
    // Read without loadString, whose strlen check cannot hold here: the count is 39, but strlen
    // stops at 35, where the inner NUL stands.
    int n = LoadStringA(nullptr, 7, buf.data(), static_cast<int>(buf.size()));
    static const char kText[] = "Tab\there\nnew \"quoted\" back\\slash AA\0end";
    // The explicit length keeps the text after the inner NUL and drops the closing NUL that the
    // compiler adds. In the literal, \0 is followed by e, which is no octal digit, so the escape
    // ends there.
    std::string expected(kText, sizeof kText - 1);
    ASSERT_EQ(n, static_cast<int>(expected.size()));
    EXPECT_EQ(std::string(buf.data(), static_cast<std::size_t>(n)), expected);
    EXPECT_EQ(buf[static_cast<std::size_t>(n)], '\0');

    EXPECT_EQ(loadString(10837, 5), "Main");  // max - 1 bytes and the NUL
    // With room for one byte, the NUL takes it and the count is 0.
    EXPECT_EQ(loadString(10837, 1), "");

    EXPECT_EQ(loadString(9), "");      // same block as 7 and 8, no string
    EXPECT_EQ(loadString(12345), "");  // no block at all
    // This is the first value that does not fit a 16-bit id, so it names no string.
    EXPECT_EQ(loadString(0x10000), "");
    char c = 'X';
    // A size of 0 leaves no room even for the NUL, so the buffer must stay untouched and the X
    // must survive.
    EXPECT_EQ(LoadStringA(nullptr, 1999, &c, 0), 0);
    EXPECT_EQ(c, 'X');
    EXPECT_EQ(LoadStringA(nullptr, 1999, nullptr, 10), 0);
}

TEST(ResourceDialog, TemplateWithEveryControlKeyword) {
    std::vector<unsigned char> data = bytesOf(MAKEINTRESOURCEA(1022), RT_DIALOG);
    DialogTemplate d;
    ASSERT_TRUE(resParseDialog(data.data(), data.size(), d));
    // DS_MODALFRAME | WS_POPUP | WS_SYSMENU, with WS_CAPTION for the caption
    // and DS_SETFONT for the font.
    EXPECT_EQ(d.style, 0x80C800C0u);
    EXPECT_EQ(d.exStyle, 0x8u);
    EXPECT_EQ(d.x, 10);
    EXPECT_EQ(d.y, 20);
    EXPECT_EQ(d.cx, 200);
    EXPECT_EQ(d.cy, 120);
    EXPECT_EQ(d.title, "Shading Options");
    EXPECT_EQ(d.fontName, "MS Sans Serif");
    EXPECT_EQ(d.fontPointSize, 8);
    // The template holds the menu's name and not the menu, so a caller still has to look it up
    // under RT_MENU.
    EXPECT_EQ(d.menu, "MAINMENU0");
    EXPECT_EQ(d.className, "");

    struct Expect {
        const char* cls;
        const char* text;
        // Signed, because controls without an id of their own, such as the Static rows, are
        // expected as -1.
        int id;
        DWORD style, exStyle;
        // Also signed: the SpreadSheetCls row has a cx of -1, which must not come back as 65535.
        short x, y, cx, cy;
    } expected[] = {
        {"Button", "OK", 1, 0x50010001, 0, 140, 5, 50, 14},
        {"Button", "Cancel", 2, 0x58000000, 0, 140, 22, 50, 14},  // NOT WS_TABSTOP, WS_DISABLED
        {"Button", "&Lights", 3, 0x50010002, 0, 5, 5, 60, 10},
        {"Button", "Raytrace", 7, 0x50030004, 0, 5, 18, 60, 10},
        {"Button", "Mode", -1, 0x50000007, 0, 2, 2, 130, 40},
        {"Static", "Left", -1, 0x50020000, 0, 5, 45, 40, 8},
        {"Static", "Right", -1, 0x50020002, 0, 50, 45, 40, 8},
        {"Static", "Centre", -1, 0x50020001, 0, 95, 45, 40, 8},
        {"Edit", "", 10, 0x50810080, 0x200, 5, 60, 60, 12},
        {"ListBox", "", 11, 0x50A00101, 0, 70, 60, 60, 40},
        {"ComboBox", "", 13, 0x50210003, 0, 5, 80, 60, 50},
        {"ScrollBar", "", 14, 0x50000000, 0, 5, 100, 120, 8},
        {"SpreadSheetCls", "", 15, 0x50810000, 0x200, 135, 40, -1, 70},
        {"RadioGroupCls", "Modes", 16, 0x50000000, 0, 0, 0, 10, 10},
    };
    // A missing or extra control stops the test here, before the two arrays are read side by side.
    // The rows follow the order of the controls in the template, so that order is checked as well.
    ASSERT_EQ(d.items.size(), std::size(expected));
    for (std::size_t i = 0; i < d.items.size(); ++i) {
        const DialogItemTemplate& it = d.items[i];
        const Expect& e = expected[i];
        EXPECT_EQ(it.className, e.cls) << i;
        EXPECT_EQ(it.text, e.text) << i;
        EXPECT_EQ(it.id, e.id) << i;
        // The rows share 0x50000000, which is WS_CHILD | WS_VISIBLE. OK adds WS_TABSTOP (0x10000)
        // and gives 0x50010001, while Cancel lacks that bit and gains WS_DISABLED (0x08000000).
        EXPECT_EQ(it.style, e.style) << i;
        EXPECT_EQ(it.exStyle, e.exStyle) << i;
        EXPECT_EQ(it.x, e.x) << i;
        EXPECT_EQ(it.y, e.y) << i;
        EXPECT_EQ(it.cx, e.cx) << i;
        EXPECT_EQ(it.cy, e.cy) << i;
    }

    std::vector<unsigned char> plain = bytesOf("#1023", RT_DIALOG);
    DialogTemplate p;
    ASSERT_TRUE(resParseDialog(plain.data(), plain.size(), p));
    EXPECT_EQ(p.style, 0x80880000u);  // popup, border, system menu
    EXPECT_EQ(p.className, "CustomDialogCls");
    // This dialog names no font: DS_SETFONT (0x40) is clear in its style, and the parser must
    // leave the size 0 and the name empty instead of reading font fields that are not there.
    EXPECT_EQ(p.fontPointSize, 0);
    EXPECT_TRUE(p.fontName.empty());
    EXPECT_TRUE(p.items.empty());
}

// The head is 13 signed 16-bit fields, low byte first, so it takes 26 bytes, and the title with
// its NUL follows at once. Top is stored as B7 FF, which is 0xFFB7 and reads as 65463 - 65536 =
// -73. The vector comparison also checks the length, 37 bytes.
TEST(ResourceCustom, CustomDialogHeadAndTextsByteExact) {
    const unsigned char expected[] = {
        0xB7, 0xFF,  // top -73
        0x20, 0x4E,  // bottom 20000
        0x62, 0x00,  // left 98
        0x20, 0x4E,  // right 20000
        0x00, 0x00,  // own class
        0x00, 0x00,  // fixed
        0x00, 0x00,  // id
        0x00, 0x00,  // group
        0x00, 0x00,  // style
        0x03, 0x00,  // kind
        0xD1, 0x07,  // next id 2001
        0x05, 0x00,  // next kind
        0x00, 0x00,  // minimised
        'E', 'd', 'i', 't', ' ', 'S', 't', 'r', 'i', 'p', 0,
    };
    std::vector<unsigned char> data = bytesOf(MAKEINTRESOURCEA(1002), "CUSTOMDIALOG");
    EXPECT_EQ(data, std::vector<unsigned char>(std::begin(expected), std::end(expected)));

    ResourceHeader h;
    ASSERT_TRUE(resReadHeader(data.data(), data.size(), h));
    EXPECT_EQ(h.top, -73);
    EXPECT_EQ(h.bottom, 20000);
    EXPECT_EQ(h.left, 98);
    EXPECT_EQ(h.right, 20000);
    EXPECT_EQ(h.kind, 3);
    // The head points to the next resource of the chain: 2001 is the number of the STATICTEXT read
    // below, and nextKind 5 matches that control's own kind.
    EXPECT_EQ(h.nextId, 2001);
    EXPECT_EQ(h.nextKind, 5);
    EXPECT_EQ(resHeaderText(data.data(), data.size(), 0), "Edit Strip");
    // The title's NUL is the last byte, so text 1 would start at the end of the data and comes
    // back empty.
    EXPECT_EQ(resHeaderText(data.data(), data.size(), 1), "");

    // The positional head form, the chain's first control.
    std::vector<unsigned char> control = bytesOf(MAKEINTRESOURCEA(2001), "STATICTEXT");
    ResourceHeader c;
    ASSERT_TRUE(resReadHeader(control.data(), control.size(), c));
    // The fields are listed in their stored order, so the index in a failure message is the
    // field's place in the head: field 6 is id (41), field 9 kind (5) and field 10 nextId (-1).
    const short values[13] = {c.top, c.bottom, c.left, c.right, c.ownClass, c.fixed, c.id,
                              c.group, c.style, c.kind, c.nextId, c.nextKind, c.minimised};
    const short want[13] = {-60, -40, 10, 15000, 0, 1, 41, 0, 0, 5, -1, 0, 0};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(values[i], want[i]) << "field " << i;
    // "X:" and its NUL take three bytes; the fourth lies after that text.
    EXPECT_EQ(control.size(), RESOURCE_HEADER_SIZE + 4);
    EXPECT_EQ(resHeaderText(control.data(), control.size(), 0), "X:");
}

TEST(ResourceCustom, ProgramInformationTexts) {
    std::vector<unsigned char> data = bytesOf(MAKEINTRESOURCEA(1), "MAINPROGRAMINFORMATION");
    ResourceHeader h;
    ASSERT_TRUE(resReadHeader(data.data(), data.size(), h));
    EXPECT_EQ(h.style, 0);
    EXPECT_EQ(h.kind, 1);
    EXPECT_EQ(h.minimised, 0);
    EXPECT_EQ(h.nextId, -1);  // the named form's default
    EXPECT_EQ(resHeaderText(data.data(), data.size(), 0), "ZUV 2.1");
    EXPECT_EQ(resHeaderText(data.data(), data.size(), 1), "zuv.hlp");
    EXPECT_EQ(resHeaderText(data.data(), data.size(), 2), "[ZUV 2.1");
    EXPECT_EQ(resHeaderText(data.data(), data.size(), 3), "");  // the closing extra NUL
    EXPECT_EQ(resHeaderText(data.data(), data.size(), 4), "");  // past the end
    // Texts 3 and 4 both come back empty, so the text calls cannot prove that the extra NUL
    // exists. The last two bytes do: one ends text 2 and the other closes the list.
    EXPECT_EQ(data.back(), 0);
    EXPECT_EQ(data[data.size() - 2], 0);
}

TEST(ResourceCustom, FieldWidthsAndExpressions) {
    // The parentheses around the vector keep the commas inside its braces from being taken as
    // separate macro arguments.
    EXPECT_EQ(bytesOf("spreadsheet5window22", "SpreadSheetDefaults"),
              (std::vector<unsigned char>{30, 0, 0, 0, 10, 0, 0, 0, 80, 0, 0, 0}));

    // The values are packed without padding: the uint32 starts at byte 6 and the float64 at byte
    // 18, where a C++ struct would usually align them to 8 and 24. Numbers are stored low byte
    // first, so 1.5f, 0x3FC00000, ends in C0 3F.
    const std::vector<unsigned char> rcdata = {
        0xFF, 0x01,                          // uint8 255, 1
        0xFE, 0xFF,                          // int16 -2
        0xFF, 0xFF,                          // uint16 0xFFFF
        0x00, 0x00, 0x00, 0x80,              // uint32 0x80000000
        0xFE, 0xFF, 0xFF, 0xFF,              // int32 -1 - 1
        0x00, 0x00, 0xC0, 0x3F,              // float32 1.5
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD0, 0xBF,  // float64 -0.25
        'a', 'b',                            // bytes "ab", no NUL
        0x00, 0xFF, 0x7F,                    // bytes 0, -1, 0x7F
    };
    EXPECT_EQ(bytesOf(MAKEINTRESOURCEA(7), RT_RCDATA), rcdata);
    EXPECT_EQ(bytesOf(MAKEINTRESOURCEA(300), MAKEINTRESOURCEA(400)),
              (std::vector<unsigned char>{19, 0, 1, 0, 0xC1, 0}));
}

TEST(ResourceImages, BitmapsCursorsAndIconsArePngBytes) {
    std::vector<unsigned char> checker = fileBytes("checker.png");
    // A missing file and a missing resource both give an empty vector and would compare equal, so
    // the file must be shown to have bytes first.
    ASSERT_FALSE(checker.empty());
    EXPECT_EQ(bytesOf("CHECKER", RT_BITMAP), checker);
    EXPECT_EQ(bytesOf("IconUp3", RT_BITMAP), checker);
    EXPECT_EQ(bytesOf(MAKEINTRESOURCEA(1000), RT_ICON), fileBytes("badge.png"));

    // A cursor resource is its hot spot and then the image, so it cannot be compared with the file
    // directly; the parser splits the two.
    std::vector<unsigned char> cursor = bytesOf("zoomin", RT_CURSOR);
    CursorTemplate t;
    ASSERT_TRUE(resParseCursor(cursor.data(), cursor.size(), t));
    EXPECT_EQ(t.hotX, 7);
    EXPECT_EQ(t.hotY, 9);
    std::vector<unsigned char> pointer = fileBytes("pointer.png");
    // The sizes must agree before memcmp reads pointer.size() bytes from t.png.
    ASSERT_EQ(t.pngSize, pointer.size());
    EXPECT_EQ(std::memcmp(t.png, pointer.data(), pointer.size()), 0);
}

}  // namespace
}  // namespace resource_test
