// The font dialog: the installed scalable families, four styles, the usual
// sizes (any other can be typed) and a sample in the font as chosen.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/controls/commdlg.h"
#include "platform/controls/ctl_internal.h"
#include "platform/controls/dlg_build.h"
#include "platform/controls/font_list.h"
#include "platform/controls/list_model.h"

namespace platform::ctl {

namespace {

// Bit 0 of the index means italic and bit 1 bold. styleIndex, updateSample and ChooseFontA rely on
// this order.
const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The limits in points when the caller sets none; CF_LIMITSIZE can only narrow them.
constexpr int kMinSize = 1, kMaxSize = 1638;

// The state of one run of the dialog. It lives on the stack of ChooseFontA, reaches fontDialogProc
// through the lParam of WM_INITDIALOG, and is read again once the dialog has closed.
struct FontDialog {
    CHOOSEFONTA* cf = nullptr;
    // The rows of the font list have the same order, so a row number serves directly as an index
    // here.
    std::vector<FontFamily> families;
    int minSize = kMinSize, maxSize = kMaxSize;
    // Owned by the dialog; the sample control only borrows it, so the control must be given
    // another font, or none, before this one is deleted.
    HFONT sample = nullptr;
    // The choice, when OK was accepted.
    std::string face;
    int style = 0;  // index into kStyles
    int size = 10;
    bool fixedPitch = false;
};

// Compares whole names without regard to case, so "arial" finds "Arial" but not "Arial Black".
// Returns -1 when there is none.
int findFamily(const FontDialog& d, const std::string& name) {
    for (std::size_t i = 0; i < d.families.size(); ++i)
        if (ListModel::compareNoCase(d.families[i].name, name) == 0) return static_cast<int>(i);
    return -1;
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

// A size as typed: a whole number of points (a decimal part is rounded).
bool parseSize(const std::string& text, int& out) {
    // Trailing blanks have to go first: strtod stops at them, and the test of *end below would
    // then refuse "12 ".
    const std::string t = trimmed(text);
    if (t.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // Text left after the number, as in "12pt", is refused, and so are the infinity and NaN that
    // strtod can read.
    if (!end || *end || !std::isfinite(v)) return false;
    // Limiting the value before lround keeps "1e30" within the range of int; accept then reports a
    // size out of limits, not a missing number.
    if (v < -1e6 || v > 1e6) {
        out = v < 0 ? -1000000 : 1000000;
        return true;
    }
    out = static_cast<int>(std::lround(v));
    return true;
}

// Weights from FW_SEMIBOLD up count as bold: weight 700 with italic gives 2 + 1 = 3, Bold Italic.
int styleIndex(const LOGFONTA& lf) { return (lf.lfWeight >= FW_SEMIBOLD ? 2 : 0) + (lf.lfItalic ? 1 : 0); }

// Converts at 96 dpi: a height of -13 gives 13 * 72 / 96 = 9.75, rounded to 10. The sign is
// dropped, and a height of 0 gives 10 points.
int pointsOf(const LOGFONTA& lf) {
    if (lf.lfHeight == 0) return 10;
    return std::max(1, static_cast<int>(std::lround(std::abs(static_cast<double>(lf.lfHeight)) * 72.0 / 96.0)));
}

// Rebuilds the sample font from what the controls hold now. While the user is still typing the
// size may be unusable, so it falls back to 10 points, and a missing style to Regular.
void updateSample(HWND dlg, FontDialog& d) {
    const std::string face = trimmed(windowText(GetDlgItem(dlg, kFontDlgFace)));
    const LRESULT st = SendDlgItemMessageA(dlg, kFontDlgStyles, LB_GETCURSEL, 0, 0);
    int size = 10;
    if (!parseSize(windowText(GetDlgItem(dlg, kFontDlgSize)), size) || size < 1 || size > 200) size = 10;
    const int style = st < 0 ? 0 : static_cast<int>(st);
    // The negative height asks for a character height. Adding 36, half of 72, rounds the division:
    // 10 points give (960 + 36) / 72 = 13, which pointsOf turns back into 10.
    HFONT f = CreateFontA(-((size * 96 + 36) / 72), 0, 0, 0, (style & 2) ? FW_BOLD : FW_NORMAL, (style & 1) ? 1 : 0, 0,
                          0, ANSI_CHARSET, 0, 0, DEFAULT_QUALITY, DEFAULT_PITCH, face.empty() ? "MS Sans Serif" : face.c_str());
    SendDlgItemMessageA(dlg, kFontDlgSample, WM_SETFONT, reinterpret_cast<WPARAM>(f), TRUE);
    // The control has the new font by now, so the old one can go.
    if (d.sample) DeleteObject(d.sample);
    d.sample = f;
}

// An index out of range, such as the -1 of a list with no selection, changes nothing.
void selectFace(HWND dlg, FontDialog& d, int index) {
    if (index < 0 || index >= static_cast<int>(d.families.size())) return;
    SendDlgItemMessageA(dlg, kFontDlgFaces, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SetDlgItemTextA(dlg, kFontDlgFace, d.families[static_cast<std::size_t>(index)].name.c_str());
}

// For a size that is not in the list the search gives LB_ERR, and passing that on as index -1
// clears the list selection while the edit field keeps the number.
void selectSize(HWND dlg, int size) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", size);
    SetDlgItemTextA(dlg, kFontDlgSize, buf);
    const LRESULT i = SendDlgItemMessageA(dlg, kFontDlgSizes, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(buf));
    SendDlgItemMessageA(dlg, kFontDlgSizes, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

// Checks the font, then the size. The first failure shows a message, puts the focus on the field
// concerned and returns false, which keeps the dialog open; d receives the choice only after every
// check has passed.
bool accept(HWND dlg, FontDialog& d) {
    const std::string face = trimmed(windowText(GetDlgItem(dlg, kFontDlgFace)));
    const int found = findFamily(d, face);
    if (face.empty() || ((d.cf->Flags & CF_FORCEFONTEXIST) && found < 0)) {
        commDlgMessage(dlg, "There is no font with that name.\nChoose a font from the list of fonts.",
                       MB_OK | MB_ICONEXCLAMATION);
        dlgSetFocus(dlg, GetDlgItem(dlg, kFontDlgFace));
        return false;
    }
    int size = 0;
    if (!parseSize(windowText(GetDlgItem(dlg, kFontDlgSize)), size)) {
        commDlgMessage(dlg, "Size must be a number.", MB_OK | MB_ICONEXCLAMATION);
        dlgSetFocus(dlg, GetDlgItem(dlg, kFontDlgSize));
        return false;
    }
    if (size < d.minSize || size > d.maxSize) {
        char text[96];
        std::snprintf(text, sizeof text, "Size must be between %d and %d points.", d.minSize, d.maxSize);
        commDlgMessage(dlg, text, MB_OK | MB_ICONEXCLAMATION);
        dlgSetFocus(dlg, GetDlgItem(dlg, kFontDlgSize));
        return false;
    }
    const LRESULT st = SendDlgItemMessageA(dlg, kFontDlgStyles, LB_GETCURSEL, 0, 0);
    // The listed spelling replaces the typed one, so "arial" comes back as "Arial". A name that is
    // not listed is kept as typed and counts as not fixed pitch.
    d.face = found >= 0 ? d.families[static_cast<std::size_t>(found)].name : face;
    d.fixedPitch = found >= 0 && d.families[static_cast<std::size_t>(found)].fixedPitch;
    d.style = st < 0 ? 0 : static_cast<int>(st);
    d.size = size;
    return true;
}

INT_PTR CALLBACK fontDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer, which is why the other messages test d
    // first.
    auto* d = reinterpret_cast<FontDialog*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        d = reinterpret_cast<FontDialog*>(lParam);
        SetWindowLongPtrA(dlg, DWLP_USER, lParam);
        HWND faces = GetDlgItem(dlg, kFontDlgFaces);
        for (const auto& f : d->families) SendMessageA(faces, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.name.c_str()));
        for (const char* s : kStyles) SendDlgItemMessageA(dlg, kFontDlgStyles, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        for (int z : kSizes) {
            if (z < d->minSize || z > d->maxSize) continue;
            char buf[16];
            std::snprintf(buf, sizeof buf, "%d", z);
            SendDlgItemMessageA(dlg, kFontDlgSizes, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(buf));
        }
        SendDlgItemMessageA(dlg, kFontDlgFace, EM_LIMITTEXT, LF_FACESIZE - 1, 0);
        // Four characters are enough for kMaxSize, 1638.
        SendDlgItemMessageA(dlg, kFontDlgSize, EM_LIMITTEXT, 4, 0);
        // Start from the caller's font, or the dialog font.
        LOGFONTA start{};
        std::strcpy(start.lfFaceName, "MS Sans Serif");
        start.lfHeight = -13;
        if ((d->cf->Flags & CF_INITTOLOGFONTSTRUCT) && d->cf->lpLogFont) start = *d->cf->lpLogFont;
        // The name may fill the whole array without a terminator, so its length is bounded.
        const std::string wanted(start.lfFaceName, strnlen(start.lfFaceName, LF_FACESIZE));
        int index = findFamily(*d, wanted);
        // The exact name comes first, then fontconfig's substitute, then the first family.
        // ChooseFontA has already refused an empty list, so index 0 exists.
        if (index < 0) index = findFamily(*d, closestInstalledFamily(wanted));
        if (index < 0) index = 0;
        selectFace(dlg, *d, index);
        SendDlgItemMessageA(dlg, kFontDlgStyles, LB_SETCURSEL, static_cast<WPARAM>(styleIndex(start)), 0);
        selectSize(dlg, std::clamp(pointsOf(start), d->minSize, d->maxSize));
        updateSample(dlg, *d);
        return TRUE;
    }
    case WM_COMMAND: {
        if (!d) return FALSE;
        const int id = LOWORD(wParam);
        const WORD code = HIWORD(wParam);
        switch (id) {
        case IDOK:
            if (accept(dlg, *d)) EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case kFontDlgHelp: sendCommDlgHelp(d->cf->hwndOwner, dlg, d->cf); return TRUE;
        case kFontDlgFaces:
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
                selectFace(dlg, *d, static_cast<int>(SendDlgItemMessageA(dlg, kFontDlgFaces, LB_GETCURSEL, 0, 0)));
                updateSample(dlg, *d);
                // A double click also acts as OK. accept reads the edit field, so selectFace must
                // have filled it first.
                if (code == LBN_DBLCLK && accept(dlg, *d)) EndDialog(dlg, IDOK);
            }
            return TRUE;
        case kFontDlgFace:
            if (code == EN_CHANGE) {
                // Typing a name finds the family that begins with it.
                const std::string typed = windowText(GetDlgItem(dlg, kFontDlgFace));
                // Only the list moves. The edit field is not written, so what the user is typing
                // is neither completed nor replaced.
                const LRESULT i = SendDlgItemMessageA(dlg, kFontDlgFaces, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                      reinterpret_cast<LPARAM>(typed.c_str()));
                // An empty prefix would match the first row, so an empty field leaves the
                // selection alone.
                if (i >= 0 && !typed.empty()) {
                    SendDlgItemMessageA(dlg, kFontDlgFaces, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
                    SendDlgItemMessageA(dlg, kFontDlgFaces, LB_SETTOPINDEX, static_cast<WPARAM>(i), 0);
                }
                updateSample(dlg, *d);
            }
            return TRUE;
        case kFontDlgStyles:
            if (code == LBN_SELCHANGE) updateSample(dlg, *d);
            return TRUE;
        case kFontDlgSizes:
            if (code == LBN_SELCHANGE) {
                HWND sizes = GetDlgItem(dlg, kFontDlgSizes);
                const LRESULT i = SendMessageA(sizes, LB_GETCURSEL, 0, 0);
                if (i >= 0) SetDlgItemTextA(dlg, kFontDlgSize, listItemText(sizes, static_cast<int>(i)).c_str());
                updateSample(dlg, *d);
            }
            return TRUE;
        case kFontDlgSize:
            if (code == EN_CHANGE) updateSample(dlg, *d);
            return TRUE;
        default: return FALSE;
        }
    }
    case WM_DESTROY:
        if (d && d->sample) {
            SendDlgItemMessageA(dlg, kFontDlgSample, WM_SETFONT, 0, FALSE);
            DeleteObject(d->sample);
            d->sample = nullptr;
        }
        return FALSE;
    default: return FALSE;
    }
}

}  // namespace

}  // namespace platform::ctl

using namespace platform::ctl;

// Runs the dialog and, when OK was accepted, writes the choice to *lpLogFont, iPointSize and
// nFontType. The refusals before the dialog opens each set an error code and return FALSE; after
// Cancel the caller's font is unchanged.
BOOL ChooseFontA(CHOOSEFONTA* cf) {
    setCommDlgError(0);
    if (!cf || cf->lStructSize != sizeof(CHOOSEFONTA)) {
        setCommDlgError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    // No hook is called by this dialog, so a caller that relies on one is refused instead of being
    // ignored.
    if (cf->Flags & CF_ENABLEHOOK) {
        setCommDlgError(CDERR_NOHOOK);
        return FALSE;
    }
    if (!cf->lpLogFont) {
        setCommDlgError(CDERR_INITIALIZATION);
        return FALSE;
    }
    FontDialog d;
    d.cf = cf;
    if (cf->Flags & CF_LIMITSIZE) {
        if (cf->nSizeMax < cf->nSizeMin) {
            setCommDlgError(CFERR_MAXLESSTHANMIN);
            return FALSE;
        }
        d.minSize = std::max(kMinSize, cf->nSizeMin);
        d.maxSize = std::min(kMaxSize, cf->nSizeMax);
    }
    d.families = listScalableFamilies();
    if (d.families.empty()) {
        setCommDlgError(CFERR_NOFONTS);
        return FALSE;
    }

    DialogBuilder b("Font", 266, 150);
    b.label("&Font:", -1, 6, 4, 98, 9)
        .edit(kFontDlgFace, 6, 14, 98, 12)
        .list(kFontDlgFaces, 6, 28, 98, 66, LBS_NOINTEGRALHEIGHT)
        .label("Font st&yle:", -1, 110, 4, 58, 9)
        .list(kFontDlgStyles, 110, 14, 58, 80, LBS_NOINTEGRALHEIGHT)
        .label("&Size:", -1, 174, 4, 30, 9)
        .edit(kFontDlgSize, 174, 14, 30, 12)
        .list(kFontDlgSizes, 174, 28, 30, 66, LBS_NOINTEGRALHEIGHT)
        .group("Sample", 110, 100, 150, 44)
        .item("Static", "AaBbYyZz", kFontDlgSample, SS_CENTER | SS_NOPREFIX, 116, 112, 138, 28)
        .button("OK", IDOK, 210, 6, 50, 14, true, WS_GROUP)
        .button("Cancel", IDCANCEL, 210, 23, 50, 14);
    if (cf->Flags & CF_SHOWHELP) b.button("&Help", kFontDlgHelp, 210, 44, 50, 14);

    if (!runCommonDialog(cf->hInstance, b.get(), cf->hwndOwner, fontDialogProc, &d)) return FALSE;

    // The chosen font as a logical font: the height for the screen's 96 dpi,
    // the precisions of a TrueType-like face, and the caller's underline and
    // strike-out kept.
    LOGFONTA lf = *cf->lpLogFont;
    // Without the flag the caller's structure is not input and may hold anything, so nothing of it
    // is carried over.
    if (!(cf->Flags & CF_INITTOLOGFONTSTRUCT)) lf = LOGFONTA{};
    lf.lfHeight = -((d.size * 96 + 36) / 72);
    lf.lfWidth = 0;
    lf.lfEscapement = 0;
    lf.lfOrientation = 0;
    lf.lfWeight = (d.style & 2) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (d.style & 1) ? 1 : 0;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = d.fixedPitch ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    // Copies at most LF_FACESIZE - 1 bytes; the memset above leaves the last byte 0, so a long
    // name is cut but still terminated.
    std::memcpy(lf.lfFaceName, d.face.data(), std::min<std::size_t>(d.face.size(), LF_FACESIZE - 1));
    *cf->lpLogFont = lf;
    // In tenths of a point: 12 points give 120.
    cf->iPointSize = d.size * 10;
    // Bold Italic sets both the bold and the italic bit; the regular bit is set when neither
    // applies.
    cf->nFontType = static_cast<WORD>(SCREEN_FONTTYPE | ((d.style & 2) ? BOLD_FONTTYPE : 0) |
                                      ((d.style & 1) ? ITALIC_FONTTYPE : 0) | (d.style == 0 ? REGULAR_FONTTYPE : 0));
    return TRUE;
}
