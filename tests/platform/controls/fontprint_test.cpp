// The font dialog and the print set-up.
#include <cstring>
#include <string>

#include "fixture.h"
#include "platform/controls/commdlg.h"
#include "platform/controls/font_list.h"

namespace {

using namespace ctltest;

HWND dialogWith(int id) {
    for (HWND w : zuvtest::allWindows()) {
        char cls[16] = {};
        GetClassNameA(w, cls, sizeof cls);
        if (std::string(cls) == "#32770" && GetDlgItem(w, id) && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

std::function<bool()> step(std::function<void()> f) {
    return [f] {
        f();
        return true;
    };
}

void replaceText(HWND dlg, int id, const std::string& text) {
    SetFocus(GetDlgItem(dlg, id));
    injectKey('A', zuvtest::kCtrl);
    injectText(text);
}

TEST(FontDialog, StartsFromTheCallersFontAndReturnsTheChoice) {
    setUp();
    const auto families = platform::ctl::listScalableFamilies();
    ASSERT_FALSE(families.empty());
    LOGFONTA lf{};
    lf.lfHeight = -16;  // 12 points
    lf.lfWeight = FW_BOLD;
    lf.lfUnderline = 1;
    std::strcpy(lf.lfFaceName, "Arial");  // not installed here: its stand-in is shown
    CHOOSEFONTA cf;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FORCEFONTEXIST | CF_SCALABLEONLY;
    cf.nFontType = SCREEN_FONTTYPE;
    std::string startFace, startSize, warning;
    LRESULT startStyle = -1;
    const std::string pick = families.back().name;
    zuvtest::IdleScript script({
        step([&] {
            HWND d = dialogWith(kFontDlgFaces);
            startFace = zuvtest::text(GetDlgItem(d, kFontDlgFace));
            startSize = zuvtest::text(GetDlgItem(d, kFontDlgSize));
            startStyle = SendDlgItemMessageA(d, kFontDlgStyles, LB_GETCURSEL, 0, 0);
            zuvtest::savePng(d, "font-dialog");
            replaceText(d, kFontDlgFace, "nosuchface");
            injectKey(VK_RETURN);
        }),
        step([&] {
            HWND box = dialogWith(0xFFFF);
            warning = box ? zuvtest::text(GetDlgItem(box, 0xFFFF)) : "";
            injectKey(VK_RETURN);
        }),
        step([&] {
            // Italic, the last family of the list, 20 points: all by keys,
            // which the dialog takes in order.
            injectKey('Y', zuvtest::kAlt);
            injectKey(VK_HOME);
            injectKey(VK_DOWN);
            injectKey('F', zuvtest::kAlt);
            injectKey(VK_TAB);
            injectKey(VK_END);
            injectKey('S', zuvtest::kAlt);
            injectKey('A', zuvtest::kCtrl);
            injectText("20");
            injectKey(VK_RETURN);
        }),
    });
    ASSERT_TRUE(ChooseFontA(&cf));
    EXPECT_EQ(startFace, platform::ctl::closestInstalledFamily("Arial"));
    EXPECT_EQ(startSize, "12");
    EXPECT_EQ(startStyle, 2);  // Bold
    EXPECT_NE(warning.find("There is no font with that name."), std::string::npos);
    EXPECT_EQ(std::string(lf.lfFaceName), pick);
    EXPECT_EQ(lf.lfHeight, -27);  // 20 points at 96 dpi
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);  // kept
    EXPECT_EQ(cf.iPointSize, 200);
    EXPECT_EQ(cf.nFontType, SCREEN_FONTTYPE | ITALIC_FONTTYPE);
}

TEST(FontDialog, CancelAndBadSizesLeaveTheFontAlone) {
    setUp();
    LOGFONTA lf{};
    std::strcpy(lf.lfFaceName, "Kept");
    CHOOSEFONTA cf;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_LIMITSIZE;
    cf.nSizeMin = 6;
    cf.nSizeMax = 30;
    std::vector<std::string> warnings;
    auto readWarning = step([&] {
        HWND box = dialogWith(0xFFFF);
        warnings.push_back(box ? zuvtest::text(GetDlgItem(box, 0xFFFF)) : "");
        injectKey(VK_RETURN);
    });
    zuvtest::IdleScript script({
        step([&] {
            replaceText(dialogWith(kFontDlgFaces), kFontDlgSize, "big");
            injectKey(VK_RETURN);
        }),
        readWarning,
        step([&] {
            replaceText(dialogWith(kFontDlgFaces), kFontDlgSize, "99");
            injectKey(VK_RETURN);
        }),
        readWarning,
        step([&] { injectKey(VK_ESCAPE); }),
    });
    EXPECT_FALSE(ChooseFontA(&cf));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(lf.lfFaceName, "Kept");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "Size must be a number.");
    EXPECT_EQ(warnings[1], "Size must be between 6 and 30 points.");
    // Bad structures.
    CHOOSEFONTA noFont;
    EXPECT_FALSE(ChooseFontA(&noFont));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
    cf.nSizeMax = 2;
    EXPECT_FALSE(ChooseFontA(&cf));
    EXPECT_EQ(CommDlgExtendedError(), CFERR_MAXLESSTHANMIN);
    EXPECT_FALSE(ChooseFontA(nullptr));
}

TEST(PrintSetup, DefaultPrinterWithoutADialog) {
    setUp();
    PRINTDLGA pd;
    pd.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlgA(&pd));
    DEVNAMES* names = platform::printDevNames(pd.hDevNames);
    DEVMODEA* mode = platform::printDevMode(pd.hDevMode);
    ASSERT_TRUE(names);
    ASSERT_TRUE(mode);
    EXPECT_EQ(names->wDefault, DN_DEFAULTPRN);
    const std::string device = platform::printDeviceName(names);
    EXPECT_FALSE(device.empty());
    EXPECT_EQ(std::string(mode->dmDeviceName), device.substr(0, CCHDEVICENAME - 1));
    const std::string driver = platform::printDriverName(names);
    EXPECT_TRUE(driver == "lp" || driver == "pdf");
    EXPECT_EQ(mode->dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_TRUE(mode->dmPaperSize == DMPAPER_A4 || mode->dmPaperSize == DMPAPER_LETTER);
    // Handles already there: refused.
    EXPECT_FALSE(PrintDlgA(&pd));
    EXPECT_EQ(CommDlgExtendedError(), PDERR_RETDEFFAILURE);
    platform::printFreeRecord(pd.hDevMode);
    platform::printFreeRecord(pd.hDevNames);
    EXPECT_EQ(platform::printDevMode(pd.hDevMode), nullptr);
    platform::printFreeRecord(nullptr);
    EXPECT_EQ(platform::printDevNames(reinterpret_cast<HANDLE>(&pd)), nullptr);
    EXPECT_STREQ(platform::printDeviceName(nullptr), "");
}

TEST(PrintSetup, SetUpDialogChangesOrientationAndPaper) {
    setUp();
    PRINTDLGA pd;
    pd.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlgA(&pd));
    HANDLE modeHandle = pd.hDevMode;
    pd.Flags = PD_PRINTSETUP;
    bool defaultChecked = false;
    zuvtest::IdleScript script({
        step([&] {
            HWND d = dialogWith(kPrintDlgPaper);
            defaultChecked = IsDlgButtonChecked(d, kPrintDlgDefault) == BST_CHECKED;
            zuvtest::savePng(d, "print-setup");
            injectKey('L', zuvtest::kAlt);  // Landscape
            injectKey('Z', zuvtest::kAlt);  // the paper sizes, by their label
            injectKey(VK_HOME);
            injectKey(VK_DOWN);  // A4
            injectKey(VK_RETURN);
        }),
    });
    ASSERT_TRUE(PrintDlgA(&pd));
    EXPECT_TRUE(defaultChecked);
    EXPECT_EQ(pd.hDevMode, modeHandle);  // the caller's record, updated
    const DEVMODEA* mode = platform::printDevMode(pd.hDevMode);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(mode->dmPaperSize, DMPAPER_A4);
    // Cancel changes nothing.
    zuvtest::IdleScript cancel({step([&] {
        injectKey('R', zuvtest::kAlt);  // Portrait
        injectKey(VK_ESCAPE);
    })});
    EXPECT_FALSE(PrintDlgA(&pd));
    EXPECT_EQ(platform::printDevMode(pd.hDevMode)->dmOrientation, DMORIENT_LANDSCAPE);
    platform::printFreeRecord(pd.hDevMode);
    platform::printFreeRecord(pd.hDevNames);
    PRINTDLGA bad;
    bad.lStructSize = 3;
    EXPECT_FALSE(PrintDlgA(&bad));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

}  // namespace
