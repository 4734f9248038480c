/*
 * Runs the dialogs for opening and saving files, choosing fonts, confirming a replacement and
 * finding a writable temporary directory. The open and save functions build a filter, hand
 * runFileDialog a path buffer and split the chosen path into directory and name; other code
 * reaches them through the pointers in gnFileDialogs. File-scope state holds the current filter
 * builder, the chosen font records and, while the replace question is up, the button's saved
 * window procedure and press flag. errno is shared too: the save function clears it, the caller
 * writes, then ouCheckDiskFull reads it.
 */
#include "toolkit/services/file_dialogs.h"

#include <climits>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/controls/commdlg.h"
#include "toolkit/controls/dialog_steps.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"
#include "toolkit/drawing/logfont.h"

namespace {

constexpr int kReplaceDialog = 11;
constexpr int kReplaceWrapWidth = 380;

std::vector<std::unique_ptr<FontRecord>> registeredFonts;

// The explicit length 20 keeps the NULs inside the literal: 15 characters and a NUL, then 3 and a
// NUL. The added NUL is the empty text that ends the list.
std::string allFiles(int) { return std::string("All Files (*.*)\0*.*\0", 20) + std::string(1, '\0'); }
OuFilterBuilder filterBuilder = allFiles;

// An empty path becomes "/"; a path that already ends in either kind of separator comes back
// unchanged.
std::string withSlash(std::string path) {
    if (path.empty() || (path.back() != '/' && path.back() != '\\')) path += '/';
    return path;
}

// Splits a chosen path at its last separator: the name always, the
// directory (with its separator) only when a file was chosen.
void splitPath(const char* path, bool chosen, std::string& directory, std::string& name) {
    // With "/a/b.txt" the cut is 2, giving directory "/a/" and name "b.txt". A chosen path without
    // a separator empties the directory.
    const std::string p = path ? path : "";
    const std::size_t cut = p.find_last_of("/\\");
    name = cut == std::string::npos ? p : p.substr(cut + 1);
    if (chosen) directory = cut == std::string::npos ? std::string() : p.substr(0, cut + 1);
}

// Existence here means that the file can be opened for reading.
bool fileExists(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// Creates and removes a scratch file of a unique name: the probe never
// touches a file of the user's.
// Escape in a dialog is the command of button 2, which in the replace
// question is Replace: only a press of the button itself replaces files.
WNDPROC replaceButtonProc = nullptr;
// Set by the filter below and cleared before each question, so a press from an earlier question
// doesn't count.
bool replacePressed = false;

// Notes the mouse or space-bar release, then passes every message on, so the button still works as
// usual.
LRESULT replaceButtonFilter(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LBUTTONUP || (msg == WM_KEYUP && wParam == VK_SPACE)) replacePressed = true;
    return CallWindowProcA(replaceButtonProc, hwnd, msg, wParam, lParam);
}

// The directory must already end in a separator, because the scratch name is appended directly.
// mkstemp writes the final name over the X's, hence the writable, NUL-terminated copy that unlink
// then uses.
bool directoryWritable(const std::string& directory) {
    std::string pattern = directory + "zuvXXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = mkstemp(buffer.data());
    if (fd < 0) return false;
    close(fd);
    unlink(buffer.data());
    return true;
}

}  // namespace

namespace {

// Room for any path the system can open, and for the proposed name.
std::vector<char> pathBuffer(const std::string& proposed) {
    // The zero fill terminates the proposed name, and the extra byte leaves room for a terminator
    // even when that name is longer than PATH_MAX.
    std::vector<char> file(std::max<std::size_t>(PATH_MAX, proposed.size()) + 1, '\0');
    std::copy(proposed.begin(), proposed.end(), file.begin());
    return file;
}

// Runs the open or save dialog owned by the frame with the first filter
// selected; the chosen path comes back in `file`. A path longer than the
// system takes is refused with a message.
bool runFileDialog(bool save, const std::string& filter, std::vector<char>& file, const char* initialDir,
                   const char* title, DWORD flags) {
    OPENFILENAMEA ofn;
    ofn.hwndOwner = tkFrame;
    // The structure borrows these pointers, so the filter and the buffer must outlive the dialog
    // call.
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = initialDir;
    ofn.lpstrTitle = title;
    ofn.Flags = flags;
    if ((save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn)) != FALSE) return true;
    // A plain Cancel also returns FALSE but sets no extended error, so it passes silently. The
    // limit shown is PATH_MAX - 1 because PATH_MAX counts the terminator.
    if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL)
        gnMessage(mkStop, gnFormatText("The path chosen is longer than the %d characters the system allows for a path: "
                                       "nothing was chosen.",
                                       PATH_MAX - 1)
                              .c_str());
    return false;
}

}  // namespace

// Null brings back the default, so filterBuilder can be called without a check.
void ouSetFilterBuilder(OuFilterBuilder builder) { filterBuilder = builder ? builder : allFiles; }

namespace {

bool tkiGetOpenFileName(const char* prompt, std::string& directory, std::string& name, int fileType,
                        const char* initialName) {
    const std::string filter = filterBuilder(fileType);
    std::vector<char> file = pathBuffer(initialName ? initialName : "");
    const bool chosen =
        runFileDialog(false, filter, file, nullptr, prompt, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_SHOWHELP);
    // On Cancel the name is emptied while the directory keeps its old value.
    splitPath(chosen ? file.data() : "", chosen, directory, name);
    if (chosen) ouSetStartDirectory(directory.c_str());
    // An Escape that closed the dialog must not abort what follows.
    tkCheckEscape();
    return chosen;
}

// Both strings are input and output: they propose the starting directory and name, and receive the
// choice.
bool tkiGetSaveFileName(const char*, std::string& directory, std::string& name, int fileType, const char* title) {
    errno = 0;  // so that ouCheckDiskFull sees only the errors of the write that follows
    const std::string filter = filterBuilder(fileType);
    std::vector<char> file = pathBuffer(name);
    const std::string initial = directory;
    const bool chosen =
        runFileDialog(true, filter, file, initial.c_str(), title ? title : "Save Data", OFN_OVERWRITEPROMPT | OFN_SHOWHELP);
    splitPath(chosen ? file.data() : "", chosen, directory, name);
    // The filter builder and the dialog may have left an error behind; it must not be taken for
    // one of the write.
    errno = 0;
    return chosen;
}

}  // namespace

void tkiConnectFileDialogs() {
    gnFileDialogs.open = tkiGetOpenFileName;
    gnFileDialogs.save = tkiGetSaveFileName;
}

// The count merely selects whether to split at tabs; the tabs themselves decide how many names
// there are. "a\tb\t" gives "a", "b" and an empty name, which the test below skips.
int ouCheckFile(const char* directory, const char* names, int count) {
    const std::string dir = directory ? directory : "";
    std::vector<std::string> list;
    const std::string all = names ? names : "";
    if (count <= 1) {
        list.push_back(all);
    } else {
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = all.find('\t', start);
            list.push_back(all.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
    }
    std::vector<std::string> existing;
    // Walking backwards reverses the names in the message: if a, b and c all exist, it reads "c, b
    // and a".
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!it->empty() && fileExists(dir + "/" + *it)) existing.push_back(*it);
    if (existing.empty()) return 1;
    std::string message;
    if (existing.size() == 1) {
        message = "The file " + existing[0] + " already exists.";
    } else {
        std::string joined;
        for (std::size_t i = 0; i < existing.size(); ++i) {
            if (i > 0) joined += i + 1 == existing.size() ? " and " : ", ";
            joined += existing[i];
        }
        message = "The following files already exist: " + joined;
    }
    return ouConfirmReplace(message.c_str());
}

int ouConfirmReplace(const char* message) {
    const int n = kReplaceDialog;
    const char* text = message ? message : "";
    HWND first = tkFindWindow(n, 1, 1) ? GetDlgItem(tkGetWindowHandle(n), 3) : nullptr;
    const int width = gniLineWidth(n, 3, kReplaceWrapWidth);
    if (gniMeasureInControl(text, first) < width) {
        for (int id = 3; id <= 7; ++id) gniShowControl(n, id, id == 5);
        gniSetText(n, 5, text);
    } else {
        const std::vector<std::string> lines =
            gniWrapLines(text, width, false, gniMeasureInControl, first);
        for (int i = 0; i < 5; ++i) {
            const int id = 3 + i;
            const bool shown = i < static_cast<int>(lines.size());
            // From five wrapped lines on, the last control announces the rest, so at most four
            // lines of the text appear.
            if (i == 4 && shown) {
                gniSetText(n, id, "and more...");
            } else if (shown) {
                gniSetText(n, id, lines[static_cast<std::size_t>(i)].c_str());
            }
            gniShowControl(n, id, shown);
        }
    }
    tkBeep();
    gnSetMessageKind(n, mkWarning);
    replacePressed = false;
    HWND replace = tkGetControlHandle(n, 2);
    // The button is subclassed just for the wait. There is one slot for the saved procedure, so
    // one question can be up at a time.
    if (replace)
        replaceButtonProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            replace, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&replaceButtonFilter)));
    const int codes[] = {EV_ENTER, EV_CANCEL, EV_ESCAPE};
    const int code = gniWaitFor(n, codes, 3);
    // The wait may end with the button already destroyed. Otherwise its own procedure goes back
    // before the dialog closes.
    if (replace && IsWindow(replace))
        SetWindowLongPtrA(replace, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(replaceButtonProc));
    tkCloseWindow(n);
    // Button 2 yields EV_CANCEL, which Escape can also produce, so the press flag must confirm it.
    // Enter and everything else mean 0.
    return code == EV_CANCEL && replacePressed ? 1 : 0;
}

// Call it straight after the write, before another call changes errno. Clearing errno keeps one
// failure from being reported twice.
void ouCheckDiskFull() {
    if (errno == ENOSPC || errno == EFBIG) {
        gnMessage(mkWarning, "Error: No space left on device!");
        errno = 0;
    }
}

bool ouRunFontDialog(LOGFONTA* font) {
    if (!font) return false;
    // The dialog edits a copy, which leaves *font untouched on Cancel.
    LOGFONTA chosen = *font;
    CHOOSEFONTA cf;
    cf.hwndOwner = tkFrame;
    cf.lpLogFont = &chosen;
    // The dialog itself refuses faces that are not installed and sizes it
    // cannot make.
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FORCEFONTEXIST | CF_SCALABLEONLY;
    cf.nFontType = SCREEN_FONTTYPE;
    if (!ChooseFontA(&cf)) return false;
    *font = chosen;
    return true;
}

int ouChooseFont(FontValue* font) {
    if (!font) return 0;
    LOGFONTA lf{};
    if (const FontRecord* record = ouFontRecordOf(*font)) {
        lf = ouLogFontOf(*record);
    } else if (const auto* toolkit = static_cast<const LOGFONTA*>(tkGetToolkitFont())) {
        lf = *toolkit;
    } else {
        // With neither a record nor a toolkit font to start from, a negative height asks for a
        // character height of 10 rather than a cell height.
        lf.lfHeight = -10;
    }
    if (!ouRunFontDialog(&lf)) return 0;
    auto record = std::make_unique<FontRecord>(ouFontRecordFrom(lf));
    // Room is made before *font changes, so a failed allocation leaves the value as it was and the
    // push_back below needs no new storage. Growth moves the owning pointers, not the records that
    // font values refer to.
    if (registeredFonts.capacity() == registeredFonts.size()) registeredFonts.reserve(registeredFonts.size() + 100);
    *font = ouFontValueOf(record.get());
    registeredFonts.push_back(std::move(record));
    return 1;
}

// Destroys the records behind the values ouChooseFont gave out, so those values must no longer be
// in use.
void ouFreeFontRecords() {
    registeredFonts.clear();
    registeredFonts.shrink_to_fit();
}

void ouGetTempDirectory(std::string& out) {
    const char* env = std::getenv("TEMP");
    // A variable that is set but empty counts as unset.
    if (!env || !*env) env = std::getenv("TMPDIR");
    std::string directory = env && *env ? env : "/tmp";
    for (;;) {
        directory = withSlash(directory);
        if (directoryWritable(directory)) {
            out = directory;
            return;
        }
        for (;;) {
            const std::string prompt =
                gnFormatText("Cannot write to %s. Enter a directory for temp files.", directory.c_str());
            char answer[256];
            std::snprintf(answer, sizeof answer, "%s", directory.c_str());
            // Starts as cancelled, so an input call that leaves the flag alone counts as a cancel.
            unsigned char cancelled = 1;
            gnInputString(prompt.c_str(), answer, &cancelled);
            // Leaving the inner loop sends the answer back for its slash and a new write test. An
            // empty answer is thus tried as "/".
            if (!cancelled) {
                directory = answer;
                break;
            }
            unsigned char giveUp = 0;
            gnInquiry(mkStop, "Warning: if you cancel, function elevations will be unavailable. Cancel anyway?",
                      &giveUp);
            // Declining to give up repeats the prompt with the same directory.
            if (giveUp) {
                out.clear();
                return;
            }
        }
    }
}
