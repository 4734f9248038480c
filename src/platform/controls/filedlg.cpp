// The open and save dialogs: a file name field over the files of the
// current folder that match the chosen type, the folders beside them, the
// file types, and the chain of folders up to the root.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/controls/commdlg.h"
#include "platform/controls/ctl_internal.h"
#include "platform/controls/dlg_build.h"
#include "platform/controls/file_filter.h"
#include "platform/controls/list_model.h"
#include "platform/system/files.h"

namespace platform::ctl {

namespace {

// State of one running dialog. It lives on the stack of runFileDialog, which passes its address
// through WM_INITDIALOG; the dialog procedure then finds it again in DWLP_USER. An empty `result`
// after the dialog closes means that no file was chosen.
struct FileDialog {
    OPENFILENAMEA* ofn = nullptr;
    bool save = false;
    std::vector<FileFilter> filters;
    int filterIndex = 0;
    // While not empty, this overrides the chosen file type; picking another type clears it.
    std::vector<std::string> typed;  // a pattern typed in the name field
    std::string folder;
    std::string result;
    bool readOnly = false;
};

const char* kParent = "..";

std::vector<std::string> currentPatterns(const FileDialog& d) {
    if (!d.typed.empty()) return d.typed;
    if (d.filterIndex >= 0 && d.filterIndex < static_cast<int>(d.filters.size()))
        return d.filters[static_cast<std::size_t>(d.filterIndex)].patterns;
    return {"*.*"};
}

std::string currentDirectory() {
    char buf[4096];
    const DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
    // The call returns 0 on failure and the needed size when the buffer is too small. In both
    // cases buf holds no usable path, so the root stands in.
    if (n == 0 || n >= sizeof buf) return "/";
    return std::string(buf, n);
}

// The nearest folder that exists, going up from `path`.
std::string existingFolder(std::string path) {
    for (int guard = 0; guard < 512; ++guard) {
        if (isFolder(path)) return path;
        // parentFolder returns its argument unchanged once it can go no higher, which ends the
        // climb; the guard bounds the loop in any case.
        const std::string up = parentFolder(path);
        if (up == path) break;
        path = up;
    }
    return "/";
}

// A folder name as the caller wrote it, also with '\' separators or in the
// wrong letter case, as names from other systems come.
std::string findFolder(const std::string& base, const std::string& name) {
    // The exact spelling is tried first and the search that ignores case only after it, so an
    // exact match wins where two folders differ only in case. An empty result means that there is
    // no such folder.
    std::string p = resolvePath(base, name);
    if (isFolder(p)) return p;
    const std::string found = platformFindFileCaseInsensitive(p);
    return isFolder(found) ? resolvePath("/", found) : std::string();
}

// The path shown above the folders: its end, when the whole does not fit.
std::string fitPath(HWND label, const std::string& path) {
    const RECT r = clientRectOf(label);
    HDC dc = GetDC(label);
    std::string shown = path;
    {
        FontScope fs(dc, reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
        if (textWidth(dc, shown) > r.right) {
            // Drops leading folders one at a time until the rest fits: "/home/games/maps" becomes
            // ".../games/maps", then ".../maps". When no slash is left, the last part is shown
            // even if it is too wide. Searching from cut + 1 passes over the slash just tried.
            std::size_t cut = 0;
            while (cut < path.size()) {
                cut = path.find('/', cut + 1);
                if (cut == std::string::npos) {
                    shown = "..." + path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
                    break;
                }
                shown = "..." + path.substr(cut);
                if (textWidth(dc, shown) <= r.right) break;
            }
        }
    }
    ReleaseDC(label, dc);
    return shown;
}

// Rebuilds both lists, the path label and the "Look in" box from d.folder and currentPatterns.
// Callers must therefore update `folder`, `typed` or `filterIndex` first. The name field is left
// alone, since each caller wants something different in it.
void fill(HWND dlg, FileDialog& d) {
    const FolderListing l = listFolder(d.folder, currentPatterns(d));
    HWND files = GetDlgItem(dlg, kFileDlgFiles), folders = GetDlgItem(dlg, kFileDlgFolders);
    // Redrawing is off while the list is refilled, so it is not painted again for each added
    // entry; it must be switched back on afterwards.
    SendMessageA(files, WM_SETREDRAW, FALSE, 0);
    SendMessageA(files, LB_RESETCONTENT, 0, 0);
    for (const auto& f : l.files) SendMessageA(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
    SendMessageA(files, WM_SETREDRAW, TRUE, 0);
    SendMessageA(folders, WM_SETREDRAW, FALSE, 0);
    SendMessageA(folders, LB_RESETCONTENT, 0, 0);
    // listFolder hides names that begin with a dot, so this entry cannot be confused with a real
    // one. The root has nowhere to go up to.
    if (d.folder != "/") SendMessageA(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kParent));
    for (const auto& f : l.folders) SendMessageA(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
    SendMessageA(folders, WM_SETREDRAW, TRUE, 0);
    HWND path = GetDlgItem(dlg, kFileDlgPath);
    SetWindowTextA(path, fitPath(path, d.folder).c_str());
    HWND lookIn = GetDlgItem(dlg, kFileDlgLookIn);
    SendMessageA(lookIn, CB_RESETCONTENT, 0, 0);
    for (const auto& f : folderChain(d.folder)) SendMessageA(lookIn, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
    // The chain runs from the root down, so its last entry is the current folder.
    SendMessageA(lookIn, CB_SETCURSEL, static_cast<WPARAM>(SendMessageA(lookIn, CB_GETCOUNT, 0, 0) - 1), 0);
}

bool navigate(HWND dlg, FileDialog& d, const std::string& folder) {
    if (!isFolder(folder)) return false;
    // The folder is tried before d.folder changes, so a failure leaves the dialog where it was.
    // The empty pattern list matches no file; only `readable` matters here.
    if (!listFolder(folder, {}).readable) {
        commDlgMessage(dlg, folder + "\nThis folder cannot be opened.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    d.folder = folder;
    fill(dlg, d);
    return true;
}

// The reverse of splitPatterns: {"*.a", "*.b"} becomes "*.a;*.b".
std::string joinPatterns(const std::vector<std::string>& p) {
    std::string s;
    for (const auto& x : p) s += (s.empty() ? "" : ";") + x;
    return s;
}

void enterSelectedFolder(HWND dlg, FileDialog& d) {
    HWND folders = GetDlgItem(dlg, kFileDlgFolders);
    const LRESULT i = SendMessageA(folders, LB_GETCURSEL, 0, 0);
    // The list answers with a negative value when nothing is selected.
    if (i < 0) return;
    const std::string name = listItemText(folders, static_cast<int>(i));
    navigate(dlg, d, name == kParent ? parentFolder(d.folder) : resolvePath(d.folder, name));
}

// OK, Enter or a double click on a file: what the name field says is a
// pattern, a folder to go to, or the file.
void accept(HWND dlg, FileDialog& d) {
    // With the focus in the folder list, OK and Enter open the selected folder and ignore the name
    // field.
    if (GetFocus() == GetDlgItem(dlg, kFileDlgFolders)) {
        enterSelectedFolder(dlg, d);
        return;
    }
    std::string text = windowText(GetDlgItem(dlg, kFileDlgName));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
    if (text.empty()) return;

    // A pattern, perhaps behind a folder: go there and list what matches.
    if (hasWildcards(text)) {
        std::string dir, pattern = text;
        const std::size_t slash = text.find_last_of("/\\");
        if (slash != std::string::npos) {
            dir = text.substr(0, slash + 1);
            pattern = text.substr(slash + 1);
            const std::string there = findFolder(d.folder, dir);
            if (there.empty()) {
                commDlgMessage(dlg, dir + "\nThe folder does not exist.\nCheck the path and try again.",
                               MB_OK | MB_ICONEXCLAMATION);
                return;
            }
            d.folder = there;
        }
        // The folder and the pattern are both in place before the one fill, so the lists never
        // show the new folder with the old pattern. The pattern stays in force when the user moves
        // to other folders.
        d.typed = splitPatterns(pattern);
        fill(dlg, d);
        SetDlgItemTextA(dlg, kFileDlgName, pattern.c_str());
        return;
    }

    // A folder is tried before any file rule, so typing the name of an existing folder enters it
    // even in the save dialog.
    if (const std::string there = findFolder(d.folder, text); !there.empty()) {
        if (navigate(dlg, d, there)) {
            // The name field gets the patterns back; the old folder name would otherwise be looked
            // up inside the new folder at the next Enter.
            const std::string patterns = joinPatterns(currentPatterns(d));
            SetDlgItemTextA(dlg, kFileDlgName, patterns.c_str());
            dlgSetFocus(dlg, GetDlgItem(dlg, kFileDlgName));
        }
        return;
    }

    std::string path = resolvePath(d.folder, text);
    const OPENFILENAMEA& ofn = *d.ofn;
    // A trailing dot counts as an extension, so typing "map." keeps the default one from being
    // added. With default "tin", saving "map" gives "map.tin", while opening "map" keeps the name
    // if such a file exists.
    const bool hasExtension = extensionOffset(baseName(path)) != std::string::npos;
    if (!hasExtension && ofn.lpstrDefExt && *ofn.lpstrDefExt) {
        // The default extension goes on a name without one; an existing
        // file of exactly the typed name still opens.
        if (d.save || !isFile(path)) path += std::string(".") + ofn.lpstrDefExt;
    }
    // Only opening searches without regard to case. A save keeps the spelling typed, since it may
    // be naming a new file.
    if (!d.save && !isFile(path)) {
        const std::string found = platformFindFileCaseInsensitive(path);
        if (isFile(found)) path = resolvePath("/", found);
    }
    const std::string parent = parentFolder(path);
    if (baseName(path).empty() || path == "/") return;
    // The folder is checked before the file, so a mistyped folder is reported as such and not as a
    // missing file. OFN_FILEMUSTEXIST implies this check too.
    if ((ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !isFolder(parent)) {
        commDlgMessage(dlg, parent + "\nThe folder does not exist.\nCheck the path and try again.",
                       MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if ((ofn.Flags & OFN_FILEMUSTEXIST) && !isFile(path)) {
        commDlgMessage(dlg, path + "\nFile not found.\nCheck the file name and try again.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Answering no leaves the dialog open with the name still in its field.
    if (d.save && (ofn.Flags & OFN_OVERWRITEPROMPT) && isFile(path)) {
        if (commDlgMessage(dlg, path + " already exists.\nReplace it?", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return;
    }
    // The result has to be stored before the dialog ends, because runFileDialog treats an empty
    // one as cancelled.
    d.result = path;
    d.readOnly = IsDlgButtonChecked(dlg, kFileDlgReadOnly) == BST_CHECKED;
    EndDialog(dlg, IDOK);
}

INT_PTR CALLBACK fileDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer. Controls can send WM_COMMAND before that,
    // hence the null test in that case.
    auto* d = reinterpret_cast<FileDialog*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        d = reinterpret_cast<FileDialog*>(lParam);
        SetWindowLongPtrA(dlg, DWLP_USER, lParam);
        HWND types = GetDlgItem(dlg, kFileDlgTypes);
        for (const auto& f : d->filters)
            SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
        SendMessageA(types, CB_SETCURSEL, static_cast<WPARAM>(d->filterIndex), 0);
        // The proposed name: a pattern lists what it matches.
        const OPENFILENAMEA& ofn = *d->ofn;
        std::string proposed;
        if (ofn.lpstrFile && ofn.nMaxFile > 0)
            proposed.assign(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile));
        const std::size_t slash = proposed.find_last_of("/\\");
        std::string name = slash == std::string::npos ? proposed : proposed.substr(slash + 1);
        // The typed pattern must be set before fill, or the first listing would use the file type
        // instead. Only the part behind the last separator goes into the name field.
        if (hasWildcards(name)) d->typed = splitPatterns(name);
        fill(dlg, *d);
        if (name.empty()) name = joinPatterns(currentPatterns(*d));
        SetDlgItemTextA(dlg, kFileDlgName, name.c_str());
        if (ofn.Flags & OFN_READONLY) CheckDlgButton(dlg, kFileDlgReadOnly, BST_CHECKED);
        return TRUE;
    }
    case WM_COMMAND: {
        if (!d) return FALSE;
        const int id = LOWORD(wParam);
        const WORD code = HIWORD(wParam);
        switch (id) {
        case IDOK: accept(dlg, *d); return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case kFileDlgHelp: sendCommDlgHelp(d->ofn->hwndOwner, dlg, d->ofn); return TRUE;
        case kFileDlgFiles:
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
                HWND files = GetDlgItem(dlg, kFileDlgFiles);
                const LRESULT i = SendMessageA(files, LB_GETCURSEL, 0, 0);
                // A single click only copies the name into the field. A double click then goes on
                // to accept, which reads the field as if the name had been typed.
                if (i >= 0) SetDlgItemTextA(dlg, kFileDlgName, listItemText(files, static_cast<int>(i)).c_str());
                if (code == LBN_DBLCLK && i >= 0) {
                    dlgSetFocus(dlg, GetDlgItem(dlg, kFileDlgName));
                    accept(dlg, *d);
                }
            }
            return TRUE;
        case kFileDlgFolders:
            if (code == LBN_DBLCLK) enterSelectedFolder(dlg, *d);
            return TRUE;
        case kFileDlgTypes:
            if (code == CBN_SELCHANGE) {
                const LRESULT i = SendDlgItemMessageA(dlg, kFileDlgTypes, CB_GETCURSEL, 0, 0);
                if (i >= 0) d->filterIndex = static_cast<int>(i);
                // Cleared before fill, because a typed pattern would otherwise still hide the
                // newly chosen type.
                d->typed.clear();
                fill(dlg, *d);
                // Only a pattern in the name field is replaced; a file name the user has already
                // entered survives a change of type.
                if (hasWildcards(windowText(GetDlgItem(dlg, kFileDlgName))))
                    SetDlgItemTextA(dlg, kFileDlgName, joinPatterns(currentPatterns(*d)).c_str());
            }
            return TRUE;
        case kFileDlgLookIn:
            if (code == CBN_SELCHANGE) {
                HWND lookIn = GetDlgItem(dlg, kFileDlgLookIn);
                const std::string f =
                    comboItemText(lookIn, static_cast<int>(SendMessageA(lookIn, CB_GETCURSEL, 0, 0)));
                // When the move fails, d.folder is unchanged, and filling again puts the box back
                // on the current folder.
                if (!f.empty() && !navigate(dlg, *d, f)) fill(dlg, *d);
            }
            return TRUE;
        default: return FALSE;
        }
    }
    default: return FALSE;
    }
}

// Copies text into a caller's buffer of `size` bytes, cut to fit.
void copyOut(LPSTR out, DWORD size, const std::string& text) {
    if (!out || size == 0) return;
    // One byte is kept for the NUL: with size 4, "map.tin" is copied as "map".
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

// Checks the caller's structure, picks the first folder, runs the dialog and writes the choice
// back. The error is reset first, so a caller that gets FALSE can tell a cancelled dialog, which
// leaves 0 here, from a rejected call or a short buffer.
BOOL runFileDialog(OPENFILENAMEA* ofn, bool save) {
    setCommDlgError(0);
    if (!ofn || ofn->lStructSize != sizeof(OPENFILENAMEA)) {
        setCommDlgError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (ofn->Flags & OFN_ENABLEHOOK) {
        setCommDlgError(CDERR_NOHOOK);
        return FALSE;
    }
    // Two bytes are the least that works, as the needed size is written into the first two when
    // the path does not fit.
    if (!ofn->lpstrFile || ofn->nMaxFile < 2) {
        setCommDlgError(FNERR_INVALIDFILENAME);
        return FALSE;
    }
    FileDialog d;
    d.ofn = ofn;
    d.save = save;
    d.filters = parseFilterList(ofn->lpstrFilter);
    // The type box needs at least one entry, so a missing or empty list becomes one that matches
    // everything.
    if (d.filters.empty()) d.filters.push_back(FileFilter{"All Files (*.*)", {"*.*"}});
    // The caller counts filters from 1 and the vector from 0. An index of 0 selects the first
    // filter, and so does 3 when there are only two.
    d.filterIndex = ofn->nFilterIndex >= 1 ? static_cast<int>(ofn->nFilterIndex) - 1 : 0;
    if (d.filterIndex >= static_cast<int>(d.filters.size())) d.filterIndex = 0;

    // The working folder may have been removed since the program entered it, so the nearest
    // surviving parent is taken.
    const std::string cwd = existingFolder(currentDirectory());
    std::string start;
    // A relative initial folder is resolved against the working folder. If it cannot be found,
    // `start` stays empty and the proposed name gets its turn, then the working folder itself.
    if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir) start = findFolder(cwd, ofn->lpstrInitialDir);
    if (start.empty()) {
        // A proposed name with a folder in front starts there.
        const std::string proposed(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
        const std::size_t slash = proposed.find_last_of("/\\");
        if (slash != std::string::npos) start = findFolder(cwd, proposed.substr(0, slash + 1));
    }
    d.folder = start.empty() ? cwd : start;

    const char* title = ofn->lpstrTitle && *ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Save As" : "Open");
    DialogBuilder b(title, 274, 136);
    // The order of the items matters: a label's access key moves the focus to the control that
    // follows it, so each caption comes directly before its field.
    b.label("File &name:", -1, 6, 6, 92, 9)
        .edit(kFileDlgName, 6, 16, 92, 12)
        .list(kFileDlgFiles, 6, 32, 92, 68, LBS_NOINTEGRALHEIGHT)
        .label(save ? "Save file as &type:" : "List files of &type:", -1, 6, 104, 92, 9)
        .combo(kFileDlgTypes, 6, 114, 92, 60)
        .label("&Folders:", -1, 106, 6, 100, 9)
        .label("", kFileDlgPath, 106, 18, 100, 9, SS_NOPREFIX | SS_LEFTNOWORDWRAP)
        .list(kFileDlgFolders, 106, 32, 100, 68, LBS_NOINTEGRALHEIGHT)
        .label("&Look in:", -1, 106, 104, 100, 9)
        .combo(kFileDlgLookIn, 106, 114, 100, 68)
        .button("OK", IDOK, 214, 6, 54, 14, true, WS_GROUP)
        .button("Cancel", IDCANCEL, 214, 24, 54, 14);
    if (ofn->Flags & OFN_SHOWHELP) b.button("&Help", kFileDlgHelp, 214, 46, 54, 14);
    if (!save && !(ofn->Flags & OFN_HIDEREADONLY)) {
        // The help button covers 46 to 60, so the check box moves down to 68 when both are shown.
        const short y = (ofn->Flags & OFN_SHOWHELP) ? 68 : 46;
        b.item("Button", "&Read only", kFileDlgReadOnly, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 214, y, 54, 12);
    }

    if (!runCommonDialog(ofn->hInstance, b.get(), ofn->hwndOwner, fileDialogProc, &d) || d.result.empty())
        return FALSE;

    // The added byte is for the terminating NUL. A path of exactly nMaxFile bytes is therefore
    // already too long.
    if (d.result.size() + 1 > ofn->nMaxFile) {
        // The size the path needs goes in the first two bytes.
        const std::size_t need = std::min<std::size_t>(d.result.size() + 1, 0xFFFF);
        // Low byte first: a path of 300 bytes needs 301, which is stored as 0x2D, 0x01. Needs
        // above 0xFFFF are reported as 0xFFFF.
        ofn->lpstrFile[0] = static_cast<char>(need & 0xFF);
        ofn->lpstrFile[1] = static_cast<char>((need >> 8) & 0xFF);
        setCommDlgError(FNERR_BUFFERTOOSMALL);
        return FALSE;
    }
    std::memcpy(ofn->lpstrFile, d.result.c_str(), d.result.size() + 1);
    // For "/a/x.tin" the name starts at 3 and the extension at 5. Without an extension the offset
    // points at the terminating NUL, so the caller reads an empty string there.
    const std::size_t nameAt = d.result.rfind('/') + 1;
    const std::size_t ext = extensionOffset(d.result);
    ofn->nFileOffset = static_cast<WORD>(std::min<std::size_t>(nameAt, 0xFFFF));
    ofn->nFileExtension = static_cast<WORD>(std::min<std::size_t>(ext == std::string::npos ? d.result.size() : ext, 0xFFFF));
    copyOut(ofn->lpstrFileTitle, ofn->nMaxFileTitle, d.result.substr(nameAt));
    ofn->nFilterIndex = static_cast<DWORD>(d.filterIndex + 1);
    // Both flags are answers on return. OFN_READONLY may still be set from the caller's request to
    // preset the box, so it is cleared before the user's choice goes in.
    ofn->Flags &= ~(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
    if (!save && d.readOnly) ofn->Flags |= OFN_READONLY;
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt) {
        // A name without an extension compares as empty text and so counts as different from the
        // default.
        const std::string e = ext == std::string::npos ? std::string() : d.result.substr(ext);
        if (ListModel::compareNoCase(e, ofn->lpstrDefExt) != 0) ofn->Flags |= OFN_EXTENSIONDIFFERENT;
    }
    // The program's working folder stays where it started, with or without
    // OFN_NOCHANGEDIR: a file opened by a relative name, and every name
    // such a file gives, must not move when a dialog picks another folder.
    return TRUE;
}

}  // namespace

}  // namespace platform::ctl

// Both entry points run the same code; `save` decides on the captions, the read-only box, the
// default extension rule and the question before overwriting.
BOOL GetOpenFileNameA(OPENFILENAMEA* ofn) { return platform::ctl::runFileDialog(ofn, false); }
BOOL GetSaveFileNameA(OPENFILENAMEA* ofn) { return platform::ctl::runFileDialog(ofn, true); }
