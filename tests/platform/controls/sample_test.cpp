// The sample dialog with every kind of control: laid out without clipping,
// and saved as a picture (docs/controls-sample.png is this picture).
#include <string>

#include "fixture.h"

namespace {

using namespace ctltest;

// Fills a dialog's controls while it is being created, then checks every child window against the
// dialog's edges and the captions against the room they have. The fill answers only WM_INITDIALOG,
// so the controls already hold their contents when the dialog is shown and measured. Captions are
// measured with the dialog's own font through its DC, which is given back before the dialog is
// drawn once more and saved as a picture.
INT_PTR CALLBACK sampleFill(HWND dlg, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_INITDIALOG) return FALSE;
    SetDlgItemTextA(dlg, 10, "Water table, layer 1");
    CheckRadioButton(dlg, 20, 22, 21);
    CheckDlgButton(dlg, 30, BST_CHECKED);
    CheckDlgButton(dlg, 32, BST_INDETERMINATE);
    for (const char* s : {"Heads", "Concentration", "Drawdown", "Velocity", "Flux", "Recharge", "Elevation"})
        SendDlgItemMessageA(dlg, 40, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessageA(dlg, 40, LB_SETCURSEL, 1, 0);
    for (const char* s : {"Rainbow", "Grey scale", "Blue to red"})
        SendDlgItemMessageA(dlg, 50, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessageA(dlg, 50, CB_SETCURSEL, 0, 0);
    for (const char* s : {"Metres", "Feet"}) SendDlgItemMessageA(dlg, 51, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessageA(dlg, 51, CB_SETCURSEL, 0, 0);
    // The range comes first because a position is held within it; only the second call asks for a
    // redraw.
    SetScrollRange(GetDlgItem(dlg, 60), SB_CTL, 0, 100, FALSE);
    SetScrollPos(GetDlgItem(dlg, 60), SB_CTL, 75, TRUE);
    return TRUE;
}

TEST(Sample, EveryControlFitsItsCaptionAndThePictureIsSaved) {
    setUp();
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(100), nullptr, sampleFill, 0);
    ASSERT_TRUE(dlg);
    ShowWindow(dlg, SW_SHOWNORMAL);
    zuvtest::pumpUntilIdle();
    RECT client{};
    GetClientRect(dlg, &client);
    HDC dc = GetDC(dlg);
    // A fresh DC does not carry the dialog's font, and the widths below mean nothing in another
    // one.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(dlg, WM_GETFONT, 0, 0)));
    int checked = 0;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(c, &r);
        POINT tl{r.left, r.top}, br{r.right, r.bottom};
        ScreenToClient(dlg, &tl);
        ScreenToClient(dlg, &br);
        // Inside the dialog.
        EXPECT_GE(tl.x, 0);
        EXPECT_GE(tl.y, 0);
        EXPECT_LE(br.x, client.right);
        EXPECT_LE(br.y, client.bottom);
        char cls[32] = {};
        GetClassNameA(c, cls, sizeof cls);
        const std::string kind = cls;
        if (kind != "Button" && kind != "Static") continue;
        std::string text = zuvtest::text(c);
        // The prefix sign takes no width on the screen: "&Open" is measured as "Open".
        std::erase(text, '&');
        if (text.empty()) continue;
        SIZE s{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &s);
        RECT cr{};
        GetClientRect(c, &cr);
        const DWORD type = static_cast<DWORD>(GetWindowLongA(c, GWL_STYLE)) & BS_TYPEMASK;
        // Check boxes and radio buttons give their glyph and a gap first.
        const bool glyph = kind == "Button" && type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_GROUPBOX;
        // In a control 100 pixels wide, a check box caption may take 83, a group box caption 84
        // and a push button or static caption the full 100.
        const int room = cr.right - (glyph ? 17 : 0) - (type == BS_GROUPBOX ? 16 : 0);
        EXPECT_LE(s.cx, room) << "caption cut: " << text;
        EXPECT_LE(s.cy, cr.bottom + (type == BS_GROUPBOX ? 0 : 1)) << "caption too tall: " << text;
        ++checked;
    }
    // Empty captions and other classes are skipped, so this keeps the test from passing with
    // hardly anything measured.
    EXPECT_GT(checked, 12);
    SelectObject(dc, old);
    ReleaseDC(dlg, dc);
    // The picture, with the focus on the name field and its text selected.
    SendDlgItemMessageA(dlg, 10, EM_SETSEL, 0, 11);
    zuvtest::pumpUntilIdle();
    EXPECT_FALSE(zuvtest::savePng(dlg, "controls-sample").empty());
    DestroyWindow(dlg);
}

}  // namespace
