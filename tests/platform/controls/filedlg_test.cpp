// The open and save dialogs on a folder made by the test.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixture.h"
#include "platform/controls/commdlg.h"

namespace {

using namespace ctltest;

const char kFilter[] = "TIN Files (*.tin)\0*.tin\0Data (*.dat;*.txt)\0*.dat;*.txt\0All Files (*.*)\0*.*\0";

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        setUp();
        char tmpl[] = "/tmp/zuvfiledlgXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::create_directory(dir + "/sub");
        std::filesystem::create_directory(dir + "/.hidden");
        for (const char* n : {"a.tin", "B.TIN", "c.dat", "notes.txt", "sub/d.tin", "sub/e.dat"})
            std::ofstream(dir + "/" + n) << "x";
        char cwd[4096];
        ASSERT_TRUE(getcwd(cwd, sizeof cwd));
        oldCwd = cwd;
        std::memset(file, 0, sizeof file);
        std::memset(title, 0, sizeof title);
        ofn.lpstrFilter = kFilter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrInitialDir = dir.c_str();
    }
    void TearDown() override {
        ASSERT_EQ(chdir(oldCwd.c_str()), 0);
        std::filesystem::remove_all(dir);
    }

    // The open file dialog (not a message box over it).
    static HWND fileDialog() {
        for (HWND w : zuvtest::allWindows()) {
            char cls[16] = {};
            GetClassNameA(w, cls, sizeof cls);
            if (std::string(cls) == "#32770" && GetDlgItem(w, kFileDlgFiles) && IsWindowVisible(w)) return w;
        }
        return nullptr;
    }
    static HWND messageBox() {
        for (HWND w : zuvtest::allWindows()) {
            char cls[16] = {};
            GetClassNameA(w, cls, sizeof cls);
            if (std::string(cls) == "#32770" && GetDlgItem(w, 0xFFFF) && IsWindowVisible(w)) return w;
        }
        return nullptr;
    }
    static std::vector<std::string> items(int id) {
        HWND l = GetDlgItem(fileDialog(), id);
        std::vector<std::string> out;
        const int n = static_cast<int>(SendMessageA(l, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char buf[256] = {};
            SendMessageA(l, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
            out.emplace_back(buf);
        }
        return out;
    }
    // Replaces the name field's text and presses Enter.
    static void enterName(const std::string& name) {
        HWND d = fileDialog();
        SetFocus(GetDlgItem(d, kFileDlgName));
        injectKey('A', zuvtest::kCtrl);
        injectText(name);
        injectKey(VK_RETURN);
    }
    static std::function<bool()> step(std::function<void()> f) {
        return [f] {
            f();
            return true;
        };
    }

    std::string dir, oldCwd;
    char file[512];
    char title[64];
    OPENFILENAMEA ofn;
};

TEST_F(FileDialogTest, FiltersNavigatesAndReturnsThePath) {
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_SHOWHELP;
    ofn.lpstrTitle = "Choose a file";
    std::vector<std::string> tins, all, typed, inSub, folders;
    std::string shownTitle;
    zuvtest::IdleScript script({
        step([&] {
            shownTitle = zuvtest::text(fileDialog());
            tins = items(kFileDlgFiles);
            folders = items(kFileDlgFolders);
            injectKey('T', zuvtest::kAlt);  // the type list, by its label
            injectKey(VK_END);              // All Files
        }),
        step([&] {
            all = items(kFileDlgFiles);
            enterName("*.dat;*.TXT");
        }),
        step([&] {
            typed = items(kFileDlgFiles);
            enterName("sub");
        }),
        step([&] {
            inSub = items(kFileDlgFiles);
            enterName("e.dat");
        }),
    });
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(shownTitle, "Choose a file");
    EXPECT_EQ(tins, (std::vector<std::string>{"a.tin", "B.TIN"}));
    EXPECT_EQ(folders, (std::vector<std::string>{"..", "sub"}));  // hidden folders stay hidden
    EXPECT_EQ(all, (std::vector<std::string>{"a.tin", "B.TIN", "c.dat", "notes.txt"}));
    EXPECT_EQ(typed, (std::vector<std::string>{"c.dat", "notes.txt"}));
    EXPECT_EQ(inSub, (std::vector<std::string>{"e.dat"}));
    const std::string want = dir + "/sub/e.dat";
    EXPECT_EQ(std::string(file), want);
    EXPECT_EQ(std::string(file + ofn.nFileOffset), "e.dat");
    EXPECT_EQ(std::string(file + ofn.nFileExtension), "dat");
    EXPECT_STREQ(title, "e.dat");
    EXPECT_EQ(ofn.nFilterIndex, 3u);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    // The program's working folder stays: a model opened by a relative
    // name still finds the files it names after a dialog went elsewhere.
    EXPECT_EQ(std::string(cwd), oldCwd);
}

TEST_F(FileDialogTest, MissingFileIsRefusedAndCancelReturnsFalse) {
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    std::string warning;
    zuvtest::IdleScript script({
        step([&] { enterName("missing.tin"); }),
        step([&] {
            HWND box = messageBox();
            warning = box ? zuvtest::text(GetDlgItem(box, 0xFFFF)) : "";
            injectKey(VK_RETURN);
        }),
        step([&] { enterName("nowhere/x.tin"); }),
        step([&] { injectKey(VK_RETURN); }),  // the folder warning
        step([&] { injectKey(VK_ESCAPE); }),
    });
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_NE(warning.find("File not found"), std::string::npos) << warning;
    EXPECT_NE(warning.find("missing.tin"), std::string::npos);
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    EXPECT_EQ(std::string(cwd), oldCwd);
}

TEST_F(FileDialogTest, DoubleClickOnAFileChoosesIt) {
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    zuvtest::IdleScript script({step([&] {
        HWND list = GetDlgItem(fileDialog(), kFileDlgFiles);
        RECT r{};
        SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
        const int y = (r.top + r.bottom) / 2;
        for (int k = 0; k < 2; ++k) {
            zuvtest::injectButton(list, 10, y, zuvtest::kLeft, true);
            zuvtest::injectButton(list, 10, y, zuvtest::kLeft, false);
        }
    })});
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(file), dir + "/B.TIN");
    EXPECT_EQ(GetDlgItem(fileDialog(), kFileDlgReadOnly), nullptr);
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacingAndAddsTheExtension) {
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
    ofn.lpstrDefExt = "tin";
    std::strcpy(file, "proposed.tin");
    std::string proposed, prompt, boxTitle;
    zuvtest::IdleScript script({
        step([&] {
            proposed = zuvtest::text(GetDlgItem(fileDialog(), kFileDlgName));
            enterName("a");  // a.tin exists
        }),
        step([&] {
            HWND box = messageBox();
            prompt = box ? zuvtest::text(GetDlgItem(box, 0xFFFF)) : "";
            boxTitle = box ? zuvtest::text(box) : "";
            injectKey('N');  // No: the dialog stays
        }),
        step([&] { enterName("a.tin"); }),
        step([&] { injectKey('Y'); }),
    });
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(proposed, "proposed.tin");
    EXPECT_EQ(prompt, dir + "/a.tin already exists.\nReplace it?");
    EXPECT_EQ(boxTitle, "Save As");
    EXPECT_EQ(std::string(file), dir + "/a.tin");
    EXPECT_FALSE(ofn.Flags & OFN_EXTENSIONDIFFERENT);

    // A new name: no question, the default extension added.
    zuvtest::IdleScript again({step([&] { enterName("fresh"); })});
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(std::string(file), dir + "/fresh.tin");
}

TEST_F(FileDialogTest, SmallBufferMissingFolderAndHelp) {
    // The chosen path does not fit: the size it needs comes back.
    char tiny[8] = {};
    ofn.lpstrFile = tiny;
    ofn.nMaxFile = sizeof tiny;
    ofn.Flags = OFN_NOCHANGEDIR;
    zuvtest::IdleScript script({step([&] { enterName("a.tin"); })});
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    const std::size_t need = (dir + "/a.tin").size() + 1;
    EXPECT_EQ(static_cast<unsigned char>(tiny[0]) | (static_cast<unsigned char>(tiny[1]) << 8), static_cast<int>(need));

    // A start folder that is gone: the dialog starts in the current folder.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = "/no/such/folder/anywhere";
    ofn.Flags = OFN_SHOWHELP | OFN_NOCHANGEDIR;
    HWND owner = makeParent();
    ofn.hwndOwner = owner;
    static UINT helpMsg = RegisterWindowMessageA(HELPMSGSTRINGA);
    static int helps = 0;
    helps = 0;
    parentHook() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == helpMsg) ++helps;
        return std::nullopt;
    };
    std::vector<std::string> shown;
    zuvtest::IdleScript second({step([&] {
                                    shown = items(kFileDlgFiles);
                                    injectKey('H', zuvtest::kAlt);
                                }),
                                step([&] { injectKey(VK_ESCAPE); })});
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(shown, (std::vector<std::string>{"a.tin", "B.TIN"}));
    EXPECT_EQ(helps, 1);
    parentHook() = nullptr;
    DestroyWindow(owner);

    // Bad structures.
    OPENFILENAMEA bad;
    bad.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameA(&bad));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    EXPECT_FALSE(GetOpenFileNameA(nullptr));
    OPENFILENAMEA noBuffer;
    EXPECT_FALSE(GetSaveFileNameA(&noBuffer));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_INVALIDFILENAME);
}

TEST_F(FileDialogTest, PatternInTheProposedNameAndAnEmptyFilterList) {
    ofn.lpstrFilter = nullptr;  // no list: everything shows
    std::strcpy(file, "*.dat");
    ofn.Flags = OFN_NOCHANGEDIR;
    std::vector<std::string> shown;
    zuvtest::IdleScript script({step([&] {
                                    shown = items(kFileDlgFiles);
                                    zuvtest::savePng(fileDialog(), "file-dialog");
                                }),
                                step([&] { injectKey(VK_ESCAPE); })});
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(shown, (std::vector<std::string>{"c.dat"}));
}

// A dialog nobody answers: its name box has the focus and its caret blinks,
// and nothing but input could end the wait. Without a display the program
// stops, naming the dialog, rather than blink for ever.
using FileDialogDeathTest = FileDialogTest;

TEST_F(FileDialogDeathTest, ADialogNobodyAnswersStopsLoudlyThoughItsCaretBlinks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(GetSaveFileNameA(&ofn), "waits for input that will never come.*Save As");
}

// A timer of the program's own still brings its work to a wait that a
// caret blinks through: here it cancels the dialog.
TEST_F(FileDialogTest, AWorkingTimerStillEndsAWaitWhileTheCaretBlinks) {
    static int ticks;
    ticks = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        if (++ticks == 3 && fileDialog()) PostMessageA(fileDialog(), WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_NE(timer, 0u);
    EXPECT_FALSE(GetSaveFileNameA(&ofn));
    KillTimer(nullptr, timer);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(fileDialog(), nullptr);
}

}  // namespace
