// Windows at scale 1 and on a screen of twice the resolution (the headless
// display at scale 2): a dialog with every kind of control, a frame with its
// menu bar, status strip and an open menu, and a window painted with every
// kind of drawing call.
//
// At scale 1 they are drawn pixel for pixel as they were before window
// surfaces could hold more pixels than the program's coordinates: they are
// compared with the pictures kept in unscaled/ (drawn by the program as it
// was then). Each picture drawn now is also saved in $ZUV_TEST_OUTPUT
// (unscaled-<name>.png) to look at when they differ. At scale 2 they keep
// their layout and take clicks where they did, while their images are
// twice as large with text at the screen's resolution (scale2-<name>.png).
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/png.h"

namespace {

using namespace ctltest;

INT_PTR CALLBACK fillSample(HWND dlg, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_INITDIALOG) return FALSE;
    SetDlgItemTextA(dlg, 10, "Layer 2 heads");
    CheckRadioButton(dlg, 20, 22, 20);
    CheckDlgButton(dlg, 31, BST_CHECKED);
    for (const char* s : {"Kriging", "Inverse distance", "Natural neighbour"})
        SendDlgItemMessageA(dlg, 40, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessageA(dlg, 40, LB_SETCURSEL, 2, 0);
    SendDlgItemMessageA(dlg, 50, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Ocean"));
    SendDlgItemMessageA(dlg, 50, CB_SETCURSEL, 0, 0);
    SetScrollRange(GetDlgItem(dlg, 60), SB_CTL, 0, 10, FALSE);
    SetScrollPos(GetDlgItem(dlg, 60), SB_CTL, 3, TRUE);
    return TRUE;
}

HBITMAP gradientBitmap(HDC reference) {
    HDC mem = CreateCompatibleDC(reference);
    HBITMAP b = CreateCompatibleBitmap(reference, 16, 12);
    HGDIOBJ old = SelectObject(mem, b);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) SetPixelV(mem, x, y, RGB(x * 16, y * 20, (x + y) % 2 ? 220 : 40));
    SelectObject(mem, old);
    DeleteDC(mem);
    return b;
}

// Every kind of drawing call on a window DC, in a 480 x 330 client area.
void paintEverything(HDC dc) {
    RECT all{0, 0, 480, 330};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Pens: styles, widths, mixes.
    const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    for (int i = 0; i < 5; ++i) {
        HPEN pen = CreatePen(styles[i], 1, RGB(40 * i, 0, 160));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, 10, 10 + 6 * i, nullptr);
        LineTo(dc, 150, 10 + 6 * i);
        LineTo(dc, 190, 70 + 6 * i);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    for (int width : {2, 3, 6}) {
        HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 120, 60));
        HGDIOBJ old = SelectObject(dc, pen);
        const POINT path[] = {{10, 50 + 8 * width}, {60, 45 + 8 * width}, {80, 90 + 4 * width}, {140, 60 + 5 * width}};
        Polyline(dc, path, 4);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    // Shapes with solid, hatched and pattern brushes.
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(200, 0, 0));
    HBITMAP gradient = gradientBitmap(dc);
    HBRUSH pattern = CreatePatternBrush(gradient);
    HBRUSH solid = CreateSolidBrush(RGB(250, 200, 60));
    SetBkColor(dc, RGB(230, 240, 255));
    HGDIOBJ oldBrush = SelectObject(dc, hatch);
    Rectangle(dc, 200, 10, 260, 60);
    RoundRect(dc, 270, 10, 340, 60, 16, 12);
    SelectObject(dc, pattern);
    Ellipse(dc, 350, 10, 470, 70);
    Pie(dc, 200, 70, 270, 140, 270, 90, 200, 90);
    SelectObject(dc, solid);
    Chord(dc, 280, 70, 360, 140, 360, 120, 280, 80);
    Arc(dc, 370, 80, 470, 140, 470, 80, 370, 140);
    const POINT star[] = {{60, 130}, {90, 220}, {10, 160}, {110, 160}, {30, 220}};
    SetPolyFillMode(dc, ALTERNATE);
    Polygon(dc, star, 5);
    SetPolyFillMode(dc, WINDING);
    OffsetViewportOrgEx(dc, 110, 0, nullptr);
    Polygon(dc, star, 5);
    OffsetViewportOrgEx(dc, -110, 0, nullptr);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 240, 150, 300, 190);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, oldBrush);
    RECT frame{320, 150, 470, 200};
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT inv{330, 160, 400, 190};
    InvertRect(dc, &inv);
    RECT focus{410, 160, 460, 190};
    DrawFocusRect(dc, &focus);
    for (int i = 0; i < 30; ++i) SetPixelV(dc, 240 + 2 * i, 200 + (i * 7) % 10, RGB(i * 8, 100, 200 - i * 6));
    // Text: faces, sizes, styles, alignments, rotation, backgrounds.
    const struct {
        int height, weight;
        BYTE italic, underline;
        int escapement;
        const char* face;
    } fonts[] = {{-11, FW_NORMAL, 0, 0, 0, "MS Sans Serif"}, {-16, FW_BOLD, 0, 0, 0, "Arial"},
                 {-13, FW_NORMAL, 1, 1, 0, "Times New Roman"}, {-12, FW_NORMAL, 0, 0, 0, "Courier New"},
                 {-14, FW_NORMAL, 0, 0, 900, "Arial"}, {-14, FW_NORMAL, 0, 0, 300, "Arial"}};
    int y = 230;
    for (const auto& f : fonts) {
        LOGFONTA lf;
        lf.lfHeight = f.height;
        lf.lfWeight = f.weight;
        lf.lfItalic = f.italic;
        lf.lfUnderline = f.underline;
        lf.lfEscapement = f.escapement;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", f.face);
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        if (f.escapement)
            TextOutA(dc, f.escapement == 900 ? 190 : 250, 320, "Rotated 12.5 m", 14);
        else
            TextOutA(dc, 10, y, "Heads 12.5 m (layer 1) AVWxyz", 29);
        y += 22;
        SelectObject(dc, old);
        DeleteObject(font);
    }
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 128));
    SetTextColor(dc, RGB(255, 255, 255));
    SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    TextOutA(dc, 330, 225, "Centred on its baseline", 23);
    SetTextAlign(dc, TA_RIGHT | TA_TOP);
    RECT cell{300, 235, 470, 252};
    ExtTextOutA(dc, 470, 236, ETO_OPAQUE | ETO_CLIPPED, &cell, "Right aligned, clipped to its cell", 34, nullptr);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    RECT box{300, 258, 470, 300};
    DrawTextA(dc, "&Word wrapped text that runs over two lines, centred", -1, &box, DT_CENTER | DT_WORDBREAK);
    const INT tabs[] = {40, 90};
    TabbedTextOutA(dc, 300, 305, "a\tb\tc", 5, 2, tabs, 300);
    // Bitmaps: copied, stretched, mirrored, shrunk, inverted; and a copy
    // within the window.
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ oldBmp = SelectObject(mem, gradient);
    BitBlt(dc, 200, 200, 16, 12, mem, 0, 0, SRCCOPY);
    StretchBlt(dc, 200, 215, 32, 24, mem, 0, 0, 16, 12, SRCCOPY);
    StretchBlt(dc, 270, 238, -24, -18, mem, 0, 0, 16, 12, SRCCOPY);
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, 220, 200, 8, 6, mem, 0, 0, 16, 12, SRCCOPY);
    BitBlt(dc, 230, 205, 16, 12, mem, 0, 0, SRCINVERT);
    SelectObject(mem, oldBmp);
    DeleteDC(mem);
    BitBlt(dc, 150, 100, 40, 30, dc, 10, 10, SRCCOPY);
    // A clip region and a scaled mapping mode.
    IntersectClipRect(dc, 10, 290, 160, 325);
    ExcludeClipRect(dc, 40, 300, 70, 315);
    HBRUSH grey = CreateHatchBrush(HS_CROSS, RGB(90, 90, 90));
    RECT clipped{0, 280, 200, 330};
    FillRect(dc, &clipped, grey);
    SelectClipRgn(dc, nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportExtEx(dc, 60, 40, nullptr);
    SetViewportOrgEx(dc, 400, 280, nullptr);
    Ellipse(dc, 0, 0, 100, 100);
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    DeleteObject(grey);
    DeleteObject(hatch);
    DeleteObject(pattern);
    DeleteObject(solid);
    DeleteObject(gradient);
}

LRESULT CALLBACK paintedProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        paintEverything(dc);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

// The part of a picture inside a rectangle of its pixels.
platform::Surface cut(const platform::Surface& s, RECT r) {
    platform::Surface out(r.right - r.left, r.bottom - r.top, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            if (s.contains(r.left + x, r.top + y)) out.at(x, y) = s.at(r.left + x, r.top + y);
    return out;
}

// Saves the picture drawn now and compares it with the one kept.
void expectKeptPicture(const platform::Surface& now, const std::string& name) {
    if (const char* dir = std::getenv("ZUV_TEST_OUTPUT"); dir && *dir)
        platform::writePng(now, std::string(dir) + "/unscaled-" + name + ".png");
    std::ifstream in(std::string(ZUV_TEST_SOURCE_DIR) + "/unscaled/" + name + ".png", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    platform::Surface kept;
    ASSERT_TRUE(platform::readPng(bytes.data(), bytes.size(), kept)) << "no picture unscaled/" << name << ".png";
    ASSERT_EQ(now.width, kept.width) << name;
    ASSERT_EQ(now.height, kept.height) << name;
    int differ = 0;
    for (std::size_t i = 0; i < now.pixels.size(); ++i) differ += (now.pixels[i] & 0xFFFFFF) != kept.pixels[i];
    EXPECT_EQ(differ, 0) << name << ": pixels that differ from the kept picture";
}

// The three windows, made the same way at every scale.
HWND openDialog() {
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(100), nullptr, fillSample, 0);
    if (!dlg) return nullptr;
    SetWindowPos(dlg, nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(dlg, SW_SHOWNORMAL);
    SendDlgItemMessageA(dlg, 10, EM_SETSEL, 0, 5);
    zuvtest::pumpUntilIdle();
    return dlg;
}

HWND openPainted() {
    static const bool registered = [] {
        WNDCLASSA wc;
        wc.lpfnWndProc = paintedProc;
        wc.lpszClassName = "UnscaledPainted";
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        return RegisterClassA(&wc) != 0;
    }();
    if (!registered) return nullptr;
    HWND painted = CreateWindowExA(0, "UnscaledPainted", "Drawing calls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 100,
                                   100, nullptr, nullptr, nullptr, nullptr);
    if (!painted) return nullptr;
    RECT want{0, 0, 480, 330};
    AdjustWindowRectEx(&want, WS_OVERLAPPEDWINDOW, FALSE, 0);
    SetWindowPos(painted, nullptr, 0, 0, want.right - want.left, want.bottom - want.top, SWP_NOMOVE | SWP_NOZORDER);
    zuvtest::pumpUntilIdle();
    return painted;
}

// A frame with a menu bar and a status strip.
HWND openFrame() {
    HWND frame = makeParent(360, 220);
    HMENU bar = CreateMenu(), file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 101, "&Open...\tCtrl+O");
    AppendMenuA(file, MF_STRING | MF_GRAYED, 102, "&Save");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING | MF_CHECKED, 103, "Save &Defaults");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_STRING, 110, "&Edit");
    AppendMenuA(bar, MF_STRING, 111, "&Help");
    SetMenu(frame, bar);
    RECT client{};
    GetClientRect(frame, &client);
    makeControl(frame, "Static", "Triangulating scatter points", SS_SUNKEN | SS_LEFT, 0, client.bottom - 18,
                client.right, 18, 70);
    zuvtest::pumpUntilIdle();
    return frame;
}

// The screen while the frame's File menu is open, and the open menu's
// window; the menu is closed again.
platform::Surface screenWithMenuOpen(HWND frame, RECT& popup) {
    platform::Surface screen;
    zuvtest::IdleScript script({[&] {
        if (platform::wmOpenPopupMenus().empty()) return false;
        platform::wmComposeScreen(screen);
        if (HWND menu = zuvtest::findWindow("#32768", nullptr)) GetWindowRect(menu, &popup);
        for (int i = 0; i < 2; ++i) {  // the menu, then the bar
            platform::wmInputKey(VK_ESCAPE, true);
            platform::wmInputKey(VK_ESCAPE, false);
        }
        return true;
    }});
    RECT item{};
    EXPECT_TRUE(platform::wmMenuItemScreenRect(frame, GetMenu(frame), 0, item));
    zuvtest::clickScreen(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    zuvtest::pumpUntilIdle();
    EXPECT_TRUE(script.finished());
    return screen;
}

void save(const platform::Surface& s, const std::string& name) {
    if (const char* dir = std::getenv("ZUV_TEST_OUTPUT"); dir && *dir) platform::writePng(s, std::string(dir) + "/" + name);
}

}  // namespace

TEST(ScreenScale, AtScaleOneTheWindowsAreThePicturesKept) {
    setUp();
    HWND dlg = openDialog();
    ASSERT_TRUE(dlg);
    expectKeptPicture(zuvtest::image(dlg), "dialog");
    DestroyWindow(dlg);

    HWND painted = openPainted();
    ASSERT_TRUE(painted);
    expectKeptPicture(zuvtest::image(painted), "drawing");
    DestroyWindow(painted);

    HWND frame = openFrame();
    RECT popup{};
    const platform::Surface screen = screenWithMenuOpen(frame, popup);
    RECT placed{};
    GetWindowRect(frame, &placed);
    expectKeptPicture(cut(screen, placed), "menu");
    DestroyWindow(frame);
}

// At scale 2 every window keeps its rectangle and its children theirs, a
// click lands on the control it lands on at scale 1, and the image is the
// scale-1 picture twice as large except where text and slanted lines are
// drawn at the finer resolution.
TEST(ScreenScale, AtScaleTwoTheLayoutStaysAndTextIsSharp) {
    setUp();
    struct Seen {
        RECT window{}, client{};
        std::vector<RECT> children;
        platform::Surface image;
    };
    auto look = [](HWND w) {
        Seen s;
        GetWindowRect(w, &s.window);
        GetClientRect(w, &s.client);
        for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            RECT r{};
            GetWindowRect(c, &r);
            s.children.push_back(r);
        }
        s.image = zuvtest::image(w);
        return s;
    };
    auto same = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    const struct {
        const char* name;
        HWND (*open)();
        int minSharp;  // squares with edges inside at least
    } windows[] = {{"dialog", openDialog, 400}, {"drawing", openPainted, 1500}, {"frame", openFrame, 40}};
    for (const auto& w : windows) {
        Seen one, two;
        for (int scale : {1, 2}) {
            zuvtest::ScreenScale screen(scale);
            HWND h = w.open();
            ASSERT_TRUE(h) << w.name;
            (scale == 1 ? one : two) = look(h);
            DestroyWindow(h);
        }
        EXPECT_TRUE(same(one.window, two.window)) << w.name;
        EXPECT_TRUE(same(one.client, two.client)) << w.name;
        ASSERT_EQ(one.children.size(), two.children.size()) << w.name;
        for (std::size_t i = 0; i < one.children.size(); ++i)
            EXPECT_TRUE(same(one.children[i], two.children[i])) << w.name << ", child " << i;
        ASSERT_EQ(two.image.scale, 2);
        ASSERT_EQ(two.image.width, 2 * one.image.width) << w.name;
        ASSERT_EQ(two.image.height, 2 * one.image.height) << w.name;
        EXPECT_GT(zuvtest::finerSquares(two.image), w.minSharp) << w.name;
        // Faces, frames and fills are the scale-1 picture: of the program
        // pixels, those whose square is one colour mostly show the colour
        // they show at scale 1.
        int whole = 0, agree = 0;
        for (int y = 0; y < one.image.height; ++y)
            for (int x = 0; x < one.image.width; ++x) {
                const std::uint32_t p = two.image.at(2 * x, 2 * y);
                if (two.image.at(2 * x + 1, 2 * y) != p || two.image.at(2 * x, 2 * y + 1) != p ||
                    two.image.at(2 * x + 1, 2 * y + 1) != p)
                    continue;
                ++whole;
                agree += p == one.image.at(x, y);
            }
        EXPECT_GT(agree, whole * 95 / 100) << w.name << ": " << agree << " of " << whole;
        save(two.image, std::string("scale2-") + w.name + ".png");
    }

    // Clicks: the check box toggles where it is drawn at scale 1.
    zuvtest::ScreenScale screen(2);
    HWND dlg = openDialog();
    ASSERT_TRUE(dlg);
    HWND box = GetDlgItem(dlg, 30);
    ASSERT_TRUE(box);
    const UINT before = IsDlgButtonChecked(dlg, 30);
    RECT r{};
    GetClientRect(box, &r);
    zuvtest::click(box, 5, r.bottom / 2);
    EXPECT_NE(IsDlgButtonChecked(dlg, 30), before);
    DestroyWindow(dlg);

    // The open menu: sharp item texts on the screen at twice its size.
    HWND frame = openFrame();
    RECT popup{};
    const platform::Surface shown = screenWithMenuOpen(frame, popup);
    const SIZE logical = platform::headlessBackend()->screenSize();
    EXPECT_EQ(shown.width, 2 * logical.cx);
    EXPECT_GT(popup.right - popup.left, 50);
    EXPECT_GT(zuvtest::finerSquares(shown, &popup), 150);
    RECT placed{};
    GetWindowRect(frame, &placed);
    save(cut(shown, RECT{2 * placed.left, 2 * placed.top, 2 * placed.right, 2 * placed.bottom}), "scale2-menu.png");
    DestroyWindow(frame);
}
