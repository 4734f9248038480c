// The print set-up dialog and the default printer: which printer (the print
// layer's list: the system's print queues, or the file printer), the paper
// size and the orientation, handed back as the usual DEVMODEA and DEVNAMES
// global memory blocks that printer DCs are made from.
#include <algorithm>
#include <cstring>

#include "platform/controls/commdlg.h"
#include "platform/controls/ctl_internal.h"
#include "platform/controls/dlg_build.h"

namespace platform::ctl {

namespace {

struct Paper {
    short id;
    const char* name;
};

// Only papers listed here have a name the dialog can show; an id that is not in the table gets no
// entry in the paper list.
const Paper kPapers[] = {
    {DMPAPER_LETTER, "Letter 8 1/2 x 11 in"}, {DMPAPER_A4, "A4 210 x 297 mm"},   {DMPAPER_LEGAL, "Legal 8 1/2 x 14 in"},
    {DMPAPER_A3, "A3 297 x 420 mm"},          {DMPAPER_A5, "A5 148 x 210 mm"},
};

// Returns nullptr for an id without a name; PrintDlgA uses that as the test for whether a paper
// may be added to the list.
const char* paperName(short id) {
    for (const Paper& p : kPapers)
        if (p.id == id) return p.name;
    return nullptr;
}

// The printer the caller's DEVNAMES block names, when it is one of ours.
bool printerOfNames(HGLOBAL names, PlatformPrinter& out) {
    if (!platform::globalIsBlock(names)) return false;
    const SIZE_T size = GlobalSize(names);
    const auto* bytes = static_cast<const char*>(GlobalLock(names));
    bool found = false;
    if (bytes && size >= sizeof(DEVNAMES)) {
        DEVNAMES dn;
        std::memcpy(&dn, bytes, sizeof dn);
        // The offset comes from the caller, so it must point past the header and inside the block.
        // With an 8 byte header and a 40 byte block, 8 to 39 pass. strnlen then stops at the
        // block's end even when the name has no terminator.
        if (dn.wDeviceOffset >= sizeof(DEVNAMES) && dn.wDeviceOffset < size) {
            const std::string device(bytes + dn.wDeviceOffset, strnlen(bytes + dn.wDeviceOffset, size - dn.wDeviceOffset));
            found = platformFindPrinter(device, out);
        }
    }
    GlobalUnlock(names);
    return found;
}

// The caller's DEVMODEA block applied to the settings (a foreign or bad
// block changes nothing).
void applyMode(HGLOBAL mode, PlatformPrinter& settings) {
    if (!platform::globalIsBlock(mode) || GlobalSize(mode) < sizeof(DEVMODEA)) return;
    // The mode is tried on a copy, so that a block refused half way leaves no mixed settings
    // behind.
    PlatformPrinter tried = settings;
    if (platformApplyDevMode(GlobalLock(mode), tried)) settings = tried;
    GlobalUnlock(mode);
}

// New blocks for the choice; the caller's old ones go.
bool storeChoice(PRINTDLGA& pd, const PlatformPrinter& p) {
    // Both blocks are made before either old one is freed. On failure the caller's handles are
    // thus still the ones it passed in, and whichever new block was made is freed again.
    HGLOBAL mode = platformMakeDevMode(p);
    HGLOBAL names = platformMakeDevNames(p);
    if (!mode || !names) {
        GlobalFree(mode);
        GlobalFree(names);
        return false;
    }
    if (platform::globalIsBlock(pd.hDevMode)) GlobalFree(pd.hDevMode);
    if (platform::globalIsBlock(pd.hDevNames)) GlobalFree(pd.hDevNames);
    pd.hDevMode = mode;
    pd.hDevNames = names;
    return true;
}

// Shared by PrintDlgA, which fills it and reads the result, and setupProc, which gets its address
// through WM_INITDIALOG. It lives on PrintDlgA's stack while the dialog runs. defaultIndex and
// chosen index printers, and the combo boxes list printers and papers in vector order, so neither
// vector may change while the dialog is open.
struct SetupDialog {
    PRINTDLGA* pd = nullptr;
    std::vector<PlatformPrinter> printers;
    int defaultIndex = 0;
    int chosen = 0;
    PlatformPrinter settings;  // paper and orientation
    std::vector<short> papers;
};

void enableSpecific(HWND dlg, bool specific) {
    EnableWindow(GetDlgItem(dlg, kPrintDlgPrinters), specific ? TRUE : FALSE);
}

// Copies SetupDialog into the controls at WM_INITDIALOG and back only on IDOK, so Cancel leaves
// the structure as it was.
INT_PTR CALLBACK setupProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* d = reinterpret_cast<SetupDialog*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        d = reinterpret_cast<SetupDialog*>(lParam);
        SetWindowLongPtrA(dlg, DWLP_USER, lParam);
        const PlatformPrinter& def = d->printers[static_cast<std::size_t>(d->defaultIndex)];
        SetDlgItemTextA(dlg, kPrintDlgDefaultName, ("(currently " + def.name + ")").c_str());
        HWND list = GetDlgItem(dlg, kPrintDlgPrinters);
        for (const auto& p : d->printers) SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.name.c_str()));
        SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(d->chosen), 0);
        const bool specific = d->chosen != d->defaultIndex;
        CheckRadioButton(dlg, kPrintDlgDefault, kPrintDlgSpecific, specific ? kPrintDlgSpecific : kPrintDlgDefault);
        enableSpecific(dlg, specific);
        CheckRadioButton(dlg, kPrintDlgPortrait, kPrintDlgLandscape,
                         d->settings.orientation == DMORIENT_LANDSCAPE ? kPrintDlgLandscape : kPrintDlgPortrait);
        HWND paper = GetDlgItem(dlg, kPrintDlgPaper);
        for (std::size_t i = 0; i < d->papers.size(); ++i) {
            SendMessageA(paper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(paperName(d->papers[i])));
            // When the current paper has no entry, nothing gets selected here, and IDOK then keeps
            // that paper.
            if (d->papers[i] == d->settings.paper) SendMessageA(paper, CB_SETCURSEL, i, 0);
        }
        return TRUE;
    }
    case WM_COMMAND: {
        if (!d) return FALSE;
        switch (LOWORD(wParam)) {
        case IDOK: {
            const bool specific = IsDlgButtonChecked(dlg, kPrintDlgSpecific) == BST_CHECKED;
            const LRESULT i = SendDlgItemMessageA(dlg, kPrintDlgPrinters, CB_GETCURSEL, 0, 0);
            // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is selected; the default
            // printer is used then. A printer picked before going back to the default button is
            // ignored as well.
            d->chosen = specific && i >= 0 ? static_cast<int>(i) : d->defaultIndex;
            d->settings.orientation =
                IsDlgButtonChecked(dlg, kPrintDlgLandscape) == BST_CHECKED ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            const LRESULT p = SendDlgItemMessageA(dlg, kPrintDlgPaper, CB_GETCURSEL, 0, 0);
            if (p >= 0 && p < static_cast<LRESULT>(d->papers.size())) d->settings.paper = d->papers[static_cast<std::size_t>(p)];
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case kPrintDlgHelp: sendCommDlgHelp(d->pd->hwndOwner, dlg, d->pd); return TRUE;
        case kPrintDlgDefault:
        case kPrintDlgSpecific: enableSpecific(dlg, LOWORD(wParam) == kPrintDlgSpecific); return TRUE;
        default: return FALSE;
        }
    }
    default: return FALSE;
    }
}

}  // namespace

}  // namespace platform::ctl

using namespace platform::ctl;

// Returns TRUE only with new hDevMode and hDevNames blocks stored in pd. There are two ways there:
// PD_RETURNDEFAULT stores the default printer without a dialog, otherwise the set-up dialog runs
// and its choice is stored.
BOOL PrintDlgA(PRINTDLGA* pd) {
    // Cleared first, so an error left by an earlier call is not taken for this one's.
    setCommDlgError(0);
    if (!pd || pd->lStructSize != sizeof(PRINTDLGA)) {
        setCommDlgError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (pd->Flags & (PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK)) {
        setCommDlgError(CDERR_NOHOOK);
        return FALSE;
    }
    const PlatformPrinter def = platformDefaultPrinter();

    if (pd->Flags & PD_RETURNDEFAULT) {
        // The default printer, silently; the caller's handles must be empty.
        if (pd->hDevMode || pd->hDevNames) {
            setCommDlgError(PDERR_RETDEFFAILURE);
            return FALSE;
        }
        if (!storeChoice(*pd, def)) {
            setCommDlgError(PDERR_NODEFAULTPRN);
            return FALSE;
        }
        return TRUE;
    }

    SetupDialog d;
    d.pd = pd;
    // Opening the set-up is when the user looks for a new printer.
    platformForgetPrinters();
    d.printers = platformListPrinters();
    // The default printer may be the file printer beside print queues (the
    // profile can name it): it is in the list then too.
    auto named = [&](const std::string& name) {
        for (std::size_t i = 0; i < d.printers.size(); ++i)
            if (d.printers[i].name == name) return static_cast<int>(i);
        return -1;
    };
    // Adding a missing default makes the lookup below sure to succeed, so defaultIndex is never
    // -1. With queues a and b and the file printer as default, the list grows to three and
    // defaultIndex is 2.
    if (named(def.name) < 0) d.printers.push_back(def);
    d.defaultIndex = named(def.name);
    d.chosen = d.defaultIndex;
    d.settings = def;
    PlatformPrinter callers;
    // The caller's earlier choice is taken up only when that printer is still in the list;
    // otherwise the dialog opens on the default.
    if (printerOfNames(pd->hDevNames, callers) && named(callers.name) >= 0) {
        d.chosen = named(callers.name);
        d.settings = callers;
    }
    // Applied after the printer is known, so that the caller's own paper and orientation win over
    // the printer's.
    applyMode(pd->hDevMode, d.settings);
    d.papers = {DMPAPER_LETTER, DMPAPER_A4};
    // A third entry appears only for another paper that has a name. Settings with A3 give Letter,
    // A4, A3, while Legal and A5 are not offered. The test also keeps a null name out of the combo
    // box.
    if (d.settings.paper != DMPAPER_LETTER && d.settings.paper != DMPAPER_A4 && paperName(d.settings.paper))
        d.papers.push_back(d.settings.paper);

    DialogBuilder b("Print Setup", 246, 122);
    // WS_GROUP on the first radio button of each pair starts a new group, so choosing an
    // orientation does not clear the printer choice.
    b.group("Printer", 6, 4, 178, 66)
        .item("Button", "&Default printer", kPrintDlgDefault, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 12, 15, 166, 10)
        .label("", kPrintDlgDefaultName, 24, 26, 154, 8, SS_NOPREFIX)
        .item("Button", "Specific &printer:", kPrintDlgSpecific, BS_AUTORADIOBUTTON, 12, 38, 166, 10)
        .combo(kPrintDlgPrinters, 24, 50, 154, 80)
        .group("Orientation", 6, 74, 84, 42)
        .item("Button", "Po&rtrait", kPrintDlgPortrait, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 14, 86, 70, 10)
        .item("Button", "&Landscape", kPrintDlgLandscape, BS_AUTORADIOBUTTON, 14, 100, 70, 10)
        .group("Paper", 96, 74, 88, 42)
        .label("Si&ze:", -1, 102, 88, 76, 8)
        .combo(kPrintDlgPaper, 102, 98, 76, 50)
        .button("OK", IDOK, 190, 6, 50, 14, true, WS_GROUP)
        .button("Cancel", IDCANCEL, 190, 23, 50, 14);
    if (pd->Flags & PD_SHOWHELP) b.button("&Help", kPrintDlgHelp, 190, 44, 50, 14);

    // Leaving here keeps the caller's blocks as they were, since storeChoice has not run.
    if (!runCommonDialog(pd->hInstance, b.get(), pd->hwndOwner, setupProc, &d)) return FALSE;
    // The chosen printer with the paper and orientation of the dialog.
    PlatformPrinter chosen = d.printers[static_cast<std::size_t>(d.chosen)];
    chosen.orientation = d.settings.orientation;
    chosen.paper = d.settings.paper;
    int w = 0, l = 0;
    if (platformPaperSize(chosen.paper, w, l)) {
        chosen.paperWidth = w;
        chosen.paperLength = l;
    }
    if (!storeChoice(*pd, chosen)) {
        setCommDlgError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    return TRUE;
}
