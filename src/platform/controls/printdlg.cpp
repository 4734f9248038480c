// The print set-up dialog and the default printer: which printer (the
// system's print queues, or a PDF file when there are none), the paper size
// and the orientation, handed back as printer records behind handles.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/controls/commdlg.h"
#include "platform/controls/ctl_internal.h"
#include "platform/controls/dlg_build.h"
#include "platform/controls/printers.h"

namespace platform::ctl {

namespace {

struct PrinterRecord {
    bool isMode = true;
    DEVMODEA mode;
    std::vector<char> names;  // a DEVNAMES record and its texts
};

std::unordered_map<HANDLE, std::unique_ptr<PrinterRecord>>& records() {
    static std::unordered_map<HANDLE, std::unique_ptr<PrinterRecord>> map;
    return map;
}

PrinterRecord* recordOf(HANDLE h) {
    auto it = records().find(h);
    return it == records().end() ? nullptr : it->second.get();
}

HANDLE addRecord(std::unique_ptr<PrinterRecord> r) {
    HANDLE h = r.get();
    records()[h] = std::move(r);
    return h;
}

std::vector<char> namesBlock(const PrinterQueue& q) {
    const std::string driver = q.toFile ? "pdf" : "lp";
    const std::string device = q.name;
    const std::string output = q.toFile ? "FILE:" : q.name;
    std::vector<char> block(sizeof(DEVNAMES) + driver.size() + device.size() + output.size() + 3, '\0');
    DEVNAMES dn;
    std::size_t at = sizeof(DEVNAMES);
    auto put = [&](const std::string& s) {
        const auto offset = static_cast<WORD>(std::min<std::size_t>(at, 0xFFFF));
        std::memcpy(block.data() + at, s.c_str(), s.size() + 1);
        at += s.size() + 1;
        return offset;
    };
    dn.wDriverOffset = put(driver);
    dn.wDeviceOffset = put(device);
    dn.wOutputOffset = put(output);
    dn.wDefault = q.isDefault ? DN_DEFAULTPRN : 0;
    std::memcpy(block.data(), &dn, sizeof dn);
    return block;
}

DEVMODEA modeFor(const PrinterQueue& q, SHORT orientation, SHORT paper, SHORT copies) {
    DEVMODEA m;
    std::memcpy(m.dmDeviceName, q.name.data(), std::min<std::size_t>(q.name.size(), CCHDEVICENAME - 1));
    m.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    m.dmOrientation = orientation;
    m.dmPaperSize = paper;
    m.dmCopies = copies > 0 ? copies : 1;
    return m;
}

// Puts the choice into the caller's records, or into new ones when the
// caller had none (a handle that is not one of ours is left alone).
void storeChoice(PRINTDLGA& pd, const PrinterQueue& q, SHORT orientation, SHORT paper) {
    const SHORT copies = static_cast<SHORT>(std::clamp<int>(pd.nCopies, 1, 0x7FFF));
    PrinterRecord* mode = recordOf(pd.hDevMode);
    if (mode && mode->isMode) {
        mode->mode = modeFor(q, orientation, paper, copies);
    } else {
        auto r = std::make_unique<PrinterRecord>();
        r->mode = modeFor(q, orientation, paper, copies);
        pd.hDevMode = addRecord(std::move(r));
    }
    PrinterRecord* names = recordOf(pd.hDevNames);
    if (names && !names->isMode) {
        names->names = namesBlock(q);
    } else {
        auto r = std::make_unique<PrinterRecord>();
        r->isMode = false;
        r->names = namesBlock(q);
        pd.hDevNames = addRecord(std::move(r));
    }
}

struct SetupDialog {
    PRINTDLGA* pd = nullptr;
    std::vector<PrinterQueue> printers;
    int defaultIndex = 0;
    int chosen = 0;
    SHORT orientation = DMORIENT_PORTRAIT;
    SHORT paper = DMPAPER_LETTER;
};

void enableSpecific(HWND dlg, bool specific) {
    EnableWindow(GetDlgItem(dlg, kPrintDlgPrinters), specific ? TRUE : FALSE);
}

INT_PTR CALLBACK setupProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* d = reinterpret_cast<SetupDialog*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        d = reinterpret_cast<SetupDialog*>(lParam);
        SetWindowLongPtrA(dlg, DWLP_USER, lParam);
        const PrinterQueue& def = d->printers[static_cast<std::size_t>(d->defaultIndex)];
        SetDlgItemTextA(dlg, kPrintDlgDefaultName, ("(currently " + def.name + ")").c_str());
        HWND list = GetDlgItem(dlg, kPrintDlgPrinters);
        for (const auto& p : d->printers) SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.name.c_str()));
        SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(d->chosen), 0);
        const bool specific = d->chosen != d->defaultIndex;
        CheckRadioButton(dlg, kPrintDlgDefault, kPrintDlgSpecific, specific ? kPrintDlgSpecific : kPrintDlgDefault);
        enableSpecific(dlg, specific);
        CheckRadioButton(dlg, kPrintDlgPortrait, kPrintDlgLandscape,
                         d->orientation == DMORIENT_LANDSCAPE ? kPrintDlgLandscape : kPrintDlgPortrait);
        HWND paper = GetDlgItem(dlg, kPrintDlgPaper);
        SendMessageA(paper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Letter 8 1/2 x 11 in"));
        SendMessageA(paper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("A4 210 x 297 mm"));
        SendMessageA(paper, CB_SETCURSEL, d->paper == DMPAPER_A4 ? 1 : 0, 0);
        return TRUE;
    }
    case WM_COMMAND: {
        if (!d) return FALSE;
        switch (LOWORD(wParam)) {
        case IDOK: {
            const bool specific = IsDlgButtonChecked(dlg, kPrintDlgSpecific) == BST_CHECKED;
            const LRESULT i = SendDlgItemMessageA(dlg, kPrintDlgPrinters, CB_GETCURSEL, 0, 0);
            d->chosen = specific && i >= 0 ? static_cast<int>(i) : d->defaultIndex;
            d->orientation = IsDlgButtonChecked(dlg, kPrintDlgLandscape) == BST_CHECKED ? DMORIENT_LANDSCAPE
                                                                                          : DMORIENT_PORTRAIT;
            d->paper = SendDlgItemMessageA(dlg, kPrintDlgPaper, CB_GETCURSEL, 0, 0) == 1 ? DMPAPER_A4 : DMPAPER_LETTER;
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

DEVMODEA* platform::printDevMode(HANDLE devMode) {
    PrinterRecord* r = recordOf(devMode);
    return r && r->isMode ? &r->mode : nullptr;
}

DEVNAMES* platform::printDevNames(HANDLE devNames) {
    PrinterRecord* r = recordOf(devNames);
    return r && !r->isMode ? reinterpret_cast<DEVNAMES*>(r->names.data()) : nullptr;
}

namespace {

const char* nameAt(const DEVNAMES* names, WORD offset) {
    if (!names) return "";
    // Only a record of ours: its offsets are known to lie inside it.
    for (const auto& [h, r] : records())
        if (!r->isMode && reinterpret_cast<const DEVNAMES*>(r->names.data()) == names)
            return offset < r->names.size() ? r->names.data() + offset : "";
    return "";
}

}  // namespace

const char* platform::printDriverName(const DEVNAMES* names) { return nameAt(names, names ? names->wDriverOffset : 0); }
const char* platform::printDeviceName(const DEVNAMES* names) { return nameAt(names, names ? names->wDeviceOffset : 0); }
const char* platform::printOutputName(const DEVNAMES* names) { return nameAt(names, names ? names->wOutputOffset : 0); }

void platform::printFreeRecord(HANDLE record) { records().erase(record); }

BOOL PrintDlgA(PRINTDLGA* pd) {
    setCommDlgError(0);
    if (!pd || pd->lStructSize != sizeof(PRINTDLGA)) {
        setCommDlgError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (pd->Flags & (PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK)) {
        setCommDlgError(CDERR_NOHOOK);
        return FALSE;
    }
    std::vector<PrinterQueue> printers = listPrinters();
    int defaultIndex = 0;
    for (std::size_t i = 0; i < printers.size(); ++i)
        if (printers[i].isDefault) defaultIndex = static_cast<int>(i);
    const SHORT localePaper = localeUsesLetter() ? DMPAPER_LETTER : DMPAPER_A4;

    if (pd->Flags & PD_RETURNDEFAULT) {
        // The default printer, silently; the caller's handles must be empty.
        if (pd->hDevMode || pd->hDevNames) {
            setCommDlgError(PDERR_RETDEFFAILURE);
            return FALSE;
        }
        if (printers.empty()) {
            setCommDlgError(PDERR_NODEFAULTPRN);
            return FALSE;
        }
        storeChoice(*pd, printers[static_cast<std::size_t>(defaultIndex)], DMORIENT_PORTRAIT, localePaper);
        return TRUE;
    }

    SetupDialog d;
    d.pd = pd;
    d.printers = printers;
    d.defaultIndex = defaultIndex;
    d.chosen = defaultIndex;
    d.paper = localePaper;
    if (const DEVNAMES* names = platform::printDevNames(pd->hDevNames)) {
        const std::string device = platform::printDeviceName(names);
        for (std::size_t i = 0; i < printers.size(); ++i)
            if (printers[i].name == device) d.chosen = static_cast<int>(i);
    }
    if (const DEVMODEA* mode = platform::printDevMode(pd->hDevMode)) {
        if (mode->dmFields & DM_ORIENTATION)
            d.orientation = mode->dmOrientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        if ((mode->dmFields & DM_PAPERSIZE) && (mode->dmPaperSize == DMPAPER_A4 || mode->dmPaperSize == DMPAPER_LETTER))
            d.paper = mode->dmPaperSize;
    }

    DialogBuilder b("Print Setup", 246, 122);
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

    if (!runCommonDialog(pd->hInstance, b.get(), pd->hwndOwner, setupProc, &d)) return FALSE;
    storeChoice(*pd, d.printers[static_cast<std::size_t>(d.chosen)], d.orientation, d.paper);
    return TRUE;
}
