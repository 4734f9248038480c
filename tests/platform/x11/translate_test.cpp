// The X11 backend's pure translations: keysyms to virtual keys and typed
// characters, title text, and pixels for visuals other than 0x00RRGGBB.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/x11/keymap.h"
#include "platform/backend/x11/pixel.h"
#include "platform/backend/x11/scale.h"
#include "platform/backend/x11/text.h"

namespace {

using namespace platform::x11;

// Checks the X11 backend's conversion functions with plain values, so no display or window is
// needed. Most tests walk a table of inputs and expected results and print the failing input with
// the mismatch. The tables pair ordinary values with the edges: keys without a translation,
// malformed text, channels of other widths, and scales out of range. The tests share no state and
// can run in any order.
struct KeyCase {
    std::uint32_t keysym;
    UINT vk;
};

TEST(X11Keymap, KeysymsGiveTheirVirtualKeys) {
    const KeyCase cases[] = {
        {XK_a, 'A'}, {XK_z, 'Z'}, {XK_A, 'A'}, {XK_Q, 'Q'}, {XK_0, '0'}, {XK_9, '9'},
        {XK_F1, 0x70}, {XK_F12, 0x7B}, {XK_F24, 0x87},
        {XK_Left, 0x25}, {XK_Up, 0x26}, {XK_Right, 0x27}, {XK_Down, 0x28},
        {XK_Home, 0x24}, {XK_End, 0x23}, {XK_Prior, 0x21}, {XK_Next, 0x22},
        {XK_Insert, 0x2D}, {XK_Delete, 0x2E}, {XK_BackSpace, 0x08}, {XK_Tab, 0x09}, {XK_ISO_Left_Tab, 0x09},
        {XK_Return, 0x0D}, {XK_Escape, 0x1B}, {XK_space, 0x20},
        // Left and right modifiers fold into the generic keys.
        {XK_Shift_L, 0x10}, {XK_Shift_R, 0x10}, {XK_Control_L, 0x11}, {XK_Control_R, 0x11},
        {XK_Alt_L, 0x12}, {XK_Alt_R, 0x12}, {XK_Caps_Lock, 0x14}, {XK_Num_Lock, 0x90},
        // Keypad: digits with Num Lock, navigation without.
        {XK_KP_0, 0x60}, {XK_KP_9, 0x69}, {XK_KP_Multiply, 0x6A}, {XK_KP_Add, 0x6B},
        {XK_KP_Subtract, 0x6D}, {XK_KP_Decimal, 0x6E}, {XK_KP_Divide, 0x6F}, {XK_KP_Enter, 0x0D},
        {XK_KP_Home, 0x24}, {XK_KP_Left, 0x25}, {XK_KP_Begin, 0x0C}, {XK_KP_Delete, 0x2E}, {XK_KP_Insert, 0x2D},
        // Punctuation keys by their unshifted symbol.
        {XK_semicolon, 0xBA}, {XK_equal, 0xBB}, {XK_comma, 0xBC}, {XK_minus, 0xBD}, {XK_period, 0xBE},
        {XK_slash, 0xBF}, {XK_grave, 0xC0}, {XK_bracketleft, 0xDB}, {XK_backslash, 0xDC},
        {XK_bracketright, 0xDD}, {XK_apostrophe, 0xDE}, {XK_less, 0xE2},
        // Keys with no virtual key.
        {XK_ISO_Level3_Shift, 0}, {XK_dead_acute, 0}, {XK_eacute, 0}, {0, 0}, {0x01000439, 0},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every wrong row, with the
    // keysym in hex as in the X headers.
    for (const KeyCase& c : cases) EXPECT_EQ(vkFromKeysym(c.keysym), c.vk) << std::hex << "keysym 0x" << c.keysym;
}

// The virtual key cannot answer this question: XK_KP_Home and XK_Home both become 0x24. The test
// has to be made on the keysym, before translation.
TEST(X11Keymap, OnlyKeypadKeysymsFollowNumLock) {
    EXPECT_TRUE(isKeypadKeysym(XK_KP_1));
    EXPECT_TRUE(isKeypadKeysym(XK_KP_End));
    EXPECT_TRUE(isKeypadKeysym(XK_KP_Enter));
    EXPECT_FALSE(isKeypadKeysym(XK_End));
    EXPECT_FALSE(isKeypadKeysym(XK_1));
}

struct CharCase {
    std::uint32_t keysym;
    // The text that came with the key press, in UTF-8. When it is empty or malformed, the
    // character is derived from the keysym instead.
    const char* text;
    // A Unicode code point, not a byte, so the euro sign is 0x20AC; 0 means that the key types
    // nothing.
    unsigned expected;
};

TEST(X11Keymap, CharacterOfAKey) {
    // Usable text goes before the keysym, as with Ctrl+A, where "\x01" wins over the letter.
    // Delete is an exception: its text 0x7F is dropped. A Unicode keysym is 0x01000000 plus the
    // code point, so 0x010020AC gives 0x20AC.
    const CharCase cases[] = {
        {XK_a, "a", 'a'},
        {XK_A, "A", 'A'},
        {XK_a, "\x01", 0x01},               // Ctrl+A types its control character
        {XK_eacute, "\xC3\xA9", 0xE9},      // from the input method, UTF-8
        {XK_eacute, "", 0xE9},              // no text: the Latin-1 keysym itself
        {0x010020AC, "", 0x20AC},           // a Unicode keysym
        {0x0100D800, "", 0},                // ... but never a surrogate
        {XK_a, "\xC3", 'a'},                // truncated UTF-8 falls back to the keysym
        {XK_Return, "\r", 0x0D}, {XK_KP_Enter, "\r", 0x0D}, {XK_BackSpace, "\b", 0x08},
        {XK_Tab, "\t", 0x09}, {XK_ISO_Left_Tab, "", 0x09}, {XK_Escape, "\x1b", 0x1B},
        {XK_Delete, "\x7f", 0}, {XK_KP_Delete, "\x7f", 0},  // Delete types nothing
        {XK_Left, "", 0}, {XK_F5, "", 0}, {XK_Shift_L, "", 0}, {XK_KP_Home, "", 0},
        {XK_KP_7, "7", '7'}, {XK_KP_7, "", '7'}, {XK_KP_Decimal, "", '.'}, {XK_KP_Multiply, "", '*'},
        {XK_KP_Equal, "", '='}, {XK_KP_Space, "", ' '},
        {XK_dead_acute, "", 0},
    };
    for (const CharCase& c : cases)
        EXPECT_EQ(charFromKey(c.keysym, c.text), c.expected) << std::hex << "keysym 0x" << c.keysym;
}

TEST(X11Text, Utf8DecodingRejectsMalformedInput) {
    struct Case {
        std::string bytes;
        unsigned cp;
        // Bytes consumed by the first character only: "\xC3\xA9x" uses 2 and leaves the x. Empty
        // or malformed input consumes 0.
        std::size_t used;
    };
    const Case cases[] = {
        {"A", 'A', 1},
        {"\xC3\xA9x", 0xE9, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"", 0, 0},
        {"\x80", 0, 0},              // stray continuation byte
        {"\xC0\xAF", 0, 0},          // overlong
        {"\xED\xA0\x80", 0, 0},      // surrogate
        {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
        {"\xE2\x82", 0, 0},          // truncated
        {"\xE2(\xAC", 0, 0},         // broken continuation
    };
    for (const Case& c : cases) {
        // Starts at a value no row expects, so a decoder that returns early without setting the
        // count is caught in the rows that expect 0.
        std::size_t used = 99;
        EXPECT_EQ(decodeUtf8(c.bytes, used), c.cp) << c.bytes;
        EXPECT_EQ(used, c.used) << c.bytes;
    }
}

// Input that is not valid UTF-8 is read as Latin-1, where each byte is its own code point: 0xE9 is
// U+00E9 and becomes the two bytes C3 A9.
TEST(X11Text, TitlesAreAlwaysValidUtf8) {
    EXPECT_EQ(titleAsUtf8("Model \xE2\x80\x93 1"), "Model \xE2\x80\x93 1");  // valid UTF-8 kept
    EXPECT_EQ(titleAsUtf8("Caf\xE9"), "Caf\xC3\xA9");                        // Latin-1 converted
    EXPECT_EQ(titleAsUtf8(std::string("a\xFF", 2)), "a\xC3\xBF");
    EXPECT_EQ(titleAsUtf8(""), "");

    std::string latin1;
    EXPECT_TRUE(latin1FromUtf8("Caf\xC3\xA9", latin1));
    EXPECT_EQ(latin1, "Caf\xE9");
    // Conversion fails as a whole when a character lies above U+00FF; the euro sign is U+20AC.
    EXPECT_FALSE(latin1FromUtf8("\xE2\x82\xAC", latin1));  // the euro sign is not Latin-1
    EXPECT_FALSE(latin1FromUtf8("\xC3", latin1));          // malformed
}

TEST(X11Pixel, SurfacePixelsConvertToOtherVisuals) {
    // The default format is the surface's own 0x00RRGGBB layout, so packing returns the pixel
    // unchanged.
    const PixelFormat rgb888;
    EXPECT_TRUE(isSurfaceFormat(rgb888));
    EXPECT_EQ(packPixel(0x123456, rgb888), 0x123456u);

    PixelFormat bgr;
    bgr.redMask = 0x0000FF, bgr.greenMask = 0x00FF00, bgr.blueMask = 0xFF0000;
    EXPECT_FALSE(isSurfaceFormat(bgr));
    // Red 0x12 moves to the low byte, green 0x34 stays in the middle and blue 0x56 moves to the
    // top, giving 0x563412.
    EXPECT_EQ(packPixel(0x123456, bgr), 0x563412u);

    PixelFormat rgb565;
    rgb565.redMask = 0xF800, rgb565.greenMask = 0x07E0, rgb565.blueMask = 0x001F;
    EXPECT_EQ(packPixel(0xFFFFFF, rgb565), 0xFFFFu);
    EXPECT_EQ(packPixel(0x000000, rgb565), 0x0000u);
    EXPECT_EQ(packPixel(0xFF0000, rgb565), 0xF800u);
    // The scaled green value 32 is then shifted to the lowest bit of its mask, bit 5: 32 << 5 is
    // 0x0400.
    EXPECT_EQ(packPixel(0x008000, rgb565), 0x0400u);  // 128/255 of 63, rounded: 32

    PixelFormat rgb101010;
    // Ten bits per channel is wider than the source's eight. Full intensity must reach 1023;
    // merely shifting 255 left by two would stop at 1020.
    rgb101010.redMask = 0x3FF00000, rgb101010.greenMask = 0x000FFC00, rgb101010.blueMask = 0x000003FF;
    EXPECT_EQ(packPixel(0xFFFFFF, rgb101010), 0x3FFFFFFFu);
    EXPECT_EQ(packPixel(0x0000FF, rgb101010), 0x3FFu);
}

TEST(X11Scale, ComesFromXftDpiOrTheOverride) {
    // The scale is the dpi divided by 96, rounded and held within 1 to 4: 120 gives 1.25 and so 1,
    // while 9600 gives 100 and so 4. Unusable values fall back to 1, and a rejected override falls
    // back to the resource.
    const struct {
        const char* resources;
        const char* override;
        int scale;
    } cases[] = {
        {nullptr, nullptr, 1},
        {"", nullptr, 1},
        {"Xft.dpi:\t96\n", nullptr, 1},
        {"Xft.dpi:\t192\n", nullptr, 2},
        {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", nullptr, 2},  // 1.5 rounds up
        {"Xft.dpi:  120", nullptr, 1},                                            // 1.25, no final newline
        {"Xft.dpi:\t288\n", nullptr, 3},
        {"Xft.dpi:\t9600\n", nullptr, 4},  // at most 4
        {"Xft.dpi:\t10\n", nullptr, 1},    // at least 1
        {"Xft.dpi:\tabc\n", nullptr, 1},   // not a number
        {"Xft.dpi:\t-192\n", nullptr, 1},
        {"Xft.dpi:\tnan\n", nullptr, 1},
        {"Xft.dpix:\t192\n", nullptr, 1},  // another resource
        {"Xft.dpi:\t96\n", "2", 2},        // the override wins
        {"Xft.dpi:\t192\n", "1", 1},
        {"Xft.dpi:\t192\n", "0", 2},       // an override outside 1 … 4 is ignored
        {"Xft.dpi:\t192\n", "5", 2},
        {"Xft.dpi:\t192\n", "2x", 2},
        {nullptr, "", 1},
    };
    // Either string may be null, and streaming a null char pointer is undefined, so the message
    // prints "(none)" in its place.
    for (const auto& c : cases)
        EXPECT_EQ(scaleFor(c.resources, c.override), c.scale)
            << (c.resources ? c.resources : "(none)") << " / " << (c.override ? c.override : "(none)");
}

// The division must round down, not toward zero as C++ does. At scale 2, device pixel -1 belongs
// to logical -1; with plain division -1, 0 and 1 would all land on logical 0, making that pixel
// three wide. Likewise -3 gives -2.
TEST(X11Scale, ScreenPixelsGoToTheProgramPixelTheyCover) {
    const struct {
        int device, scale, logical;
    } cases[] = {{0, 2, 0}, {1, 2, 0}, {2, 2, 1}, {-1, 2, -1}, {-2, 2, -1}, {-3, 2, -2}, {7, 3, 2}, {-7, 1, -7}};
    for (const auto& c : cases) EXPECT_EQ(toLogical(c.device, c.scale), c.logical) << c.device << "/" << c.scale;
}

}  // namespace
