// Printing a graphics window: the print layout and its fit to the page, the
// printer contexts, the Printing dialog, the job around the caller's
// drawing and the scale legend.
#include "toolkit/print/print.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/clipboard/global_memory.h"
#include "platform/controls/commdlg.h"
#include "platform/print/print.h"
#include "platform/print/printer.h"
#include "platform/system/profile.h"
#include "platform/window/window.h"
#include "toolkit/drawing/draw_internal.h"
#include "toolkit/toolkit.h"
#include "toolkit/drawing/logfont.h"

// The layout the printer code uses: scales and offsets are printer pixels, with the y offset
// counted down from the top of the page. It owns the deviceMode and deviceNames blocks, so they
// are freed through this layout alone.
PrintLayout pnCurrentLayout{};
// The copy the dialogs edit, in inches, with the y offset as the bottom margin. Its deviceMode and
// deviceNames only refer to blocks owned by pnCurrentLayout. Edits reach the printed page only
// through pnCommitLayout.
PrintLayout pnWorkingLayout{};

PnPrintHooks pnPrintHooks;

// Without the hook the width is 0, which makes the computed scale 0 as well. The message is
// printed once per run, since this is called again for each new scale.
double pniWorldWidth() {
    if (pnPrintHooks.worldWidth) return pnPrintHooks.worldWidth();
    static bool said = false;
    if (!said) std::fprintf(stderr, "print: the width of the printed world is not connected; no scale\n");
    said = true;
    return 0.0;
}

namespace {

constexpr int kPrintingDialog = 19;
constexpr int kSetupButton = 47;
constexpr int kLayoutButton = 37;
constexpr int kDisplayButton = 48;
// Share of the page the automatic fit gives the picture on its tighter axis.
constexpr double kFitShare = 0.98;

// Stays true until a layout has been fitted to a window, so a call that finds no printer tries the
// whole setup again next time.
bool firstUse = true;
// True between the two calls of pnPrintWindow, while the caller draws. It tells the second call to
// end the job instead of showing the dialog.
bool printingMark = false;

// A window of -1 means that the layout has none, and layoutHandle then falls back to the MDI
// client. A control of -1 means the window itself.
PrintLayout clearedLayout() {
    PrintLayout l{};
    l.printWindow = -1;
    l.printControl = -1;
    l.legendFont = 1;
    l.legendColor = 1;
    return l;
}

int truncate(double v) { return drPixel(v); }

// The window handle of (window, control): the window's own, or the
// control's record's, else the dialog item of that id.
HWND printHandle(int window, int control) {
    WindowRecord* r = tkFindWindow(window, 0, 0);
    if (!r) return nullptr;
    if (control == -1) return r->window;
    ControlRecord* c = tkFindControl(r, control, 0);
    if (c && c->window) return c->window;
    return r->window ? GetDlgItem(r->window, control) : nullptr;
}

// The handle of a layout's print window, or the frame's MDI client when
// the layout has none.
HWND layoutHandle(const PrintLayout& l) {
    HWND h = l.printWindow != -1 ? printHandle(l.printWindow, l.printControl) : nullptr;
    return h ? h : tkClient;
}

// A null handle gives 0 by 0, which fitToPage refuses.
SIZE clientSize(HWND h) {
    RECT r{};
    if (h) GetClientRect(h, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The canvas size of (window, control): its own canvas's, or its client
// size before it has one.
SIZE canvasSize(int window, int control, HWND handle) {
    DrSlots s;
    if (driFindSlots(window, control, DrLookup::Existing, s) && *s.own) return SIZE{(*s.own)->width, (*s.own)->height};
    return clientSize(handle);
}

// A failed escape gives a page of 0 by 0. Both measureInto and fitToPage treat that as having no
// page and return false.
POINT physicalPage(HDC dc) {
    POINT page{};
    if (Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &page) <= 0) page = POINT{0, 0};
    return page;
}

// The mapping is shared state and takes printer pixels: a canvas x lands at x * xScale + xOffset.
// Values of a working layout, which are inches, must be converted first, as pnCommitLayout does.
void setMirrorMapping(double xScale, double xOffset, double yScale, double yOffset) {
    drMirrorXScale = xScale;
    drMirrorXOffset = xOffset;
    drMirrorYScale = yScale;
    drMirrorYOffset = yOffset;
}

// The fit of a client area onto a page (printer pixels): the picture keeps
// its proportions, takes 98 % of the page on the tighter axis from the page
// edge and is centred on the other. False for an empty client area or page.
bool fitToPage(POINT page, SIZE client, double& scale, double& xOffset, double& yOffset) {
    if (client.cx <= 0 || client.cy <= 0 || page.x <= 0 || page.y <= 0) return false;
    const double sx = static_cast<double>(page.x) / client.cx;
    const double sy = static_cast<double>(page.y) / client.cy;
    // The axis with the smaller ratio is the tighter one. A 1000 by 800 client on a 5100 by 6600
    // page gives ratios 5.1 and 8.25, so the scale is 0.98 * 5.1 = 4.998, the x offset 0 and the y
    // offset (6600 - 3998.4) / 2 = 1300.8.
    if (sx < sy) {
        scale = kFitShare * sx;
        xOffset = 0;
        yOffset = (page.y - client.cy * scale) / 2;
    } else {
        scale = kFitShare * sy;
        xOffset = (page.x - client.cx * scale) / 2;
        yOffset = 0;
    }
    // A successful fit also changes the shared mapping at once, even when the caller is fitting
    // the working layout. pnCommitLayout sets it again from the values finally chosen.
    setMirrorMapping(scale, xOffset, scale, yOffset);
    return true;
}

// The printer's resolution, page size in inches and orientation into a
// layout; false without a resolution or page.
bool measureInto(HDC ic, PrintLayout& l, POINT& page) {
    // The page is handed back in pixels even on failure, while the layout is changed only when
    // both the resolution and the page are usable.
    page = physicalPage(ic);
    const int resolution = GetDeviceCaps(ic, LOGPIXELSX);
    if (resolution <= 0 || page.x <= 0 || page.y <= 0) return false;
    l.resolution = resolution;
    l.pageWidth = static_cast<double>(page.x) / resolution;
    l.pageHeight = static_cast<double>(page.y) / resolution;
    return true;
}

// The names of the printer: from the device names block, else from the
// profile's default-printer entry "device,driver,port".
bool printerNames(PrintLayout& l) {
    // Old names are cleared first, so a block that is too small or can't be locked ends in false
    // instead of leaving the previous printer's names.
    l.device.clear();
    l.driver.clear();
    l.port.clear();
    if (l.deviceNames) {
        const SIZE_T size = GlobalSize(l.deviceNames);
        const auto* bytes = static_cast<const char*>(GlobalLock(l.deviceNames));
        if (bytes && size >= sizeof(DEVNAMES)) {
            DEVNAMES dn;
            std::memcpy(&dn, bytes, sizeof dn);
            // The offsets count from the start of the block. One past the end gives an empty name,
            // and strnlen keeps an unterminated name within the block.
            auto at = [&](WORD offset) {
                return offset < size ? std::string(bytes + offset, strnlen(bytes + offset, size - offset)) : std::string();
            };
            l.driver = at(dn.wDriverOffset);
            l.device = at(dn.wDeviceOffset);
            l.port = at(dn.wOutputOffset);
        }
        if (bytes) GlobalUnlock(l.deviceNames);
    } else {
        // A profile that names no printer still has the system's default
        // one, so printing works on a fresh system.
        char entry[64] = {};
        GetProfileStringA("windows", "device", platformDefaultPrinterEntry().c_str(), entry, sizeof entry);
        platformSplitPrinterEntry(entry, l.device, l.driver, l.port);
    }
    // All three names are required, so one missing part is treated as having no printer.
    return !l.device.empty() && !l.driver.empty() && !l.port.empty();
}

// An information context is enough for measuring the page, while drawing a job needs a full device
// context. Both are built from pnCurrentLayout, so a printer newly chosen in the setup dialog
// takes effect here without a commit. The caller deletes the context.
HDC makeContext(bool info) {
    PrintLayout& l = pnCurrentLayout;
    if (!printerNames(l)) return nullptr;
    // Without a settings block the driver's own defaults apply. The block has to stay locked until
    // the context has been created, because the pointer is valid only that long.
    const void* mode = l.deviceMode ? GlobalLock(l.deviceMode) : nullptr;
    HDC dc = info ? CreateICA(l.driver.c_str(), l.device.c_str(), l.port.c_str(), mode)
                  : CreateDCA(l.driver.c_str(), l.device.c_str(), l.port.c_str(), mode);
    if (mode) GlobalUnlock(l.deviceMode);
    return dc;
}

// Working units from printer pixels: scales and the left margin in inches,
// and the bottom margin in inches as the y offset.
void toWorkingUnits(PrintLayout& l, int clientHeight) {
    const double resolution = l.resolution;
    // Must come before the divisions below, since it needs yScale and yOffset still in pixels.
    // With 600 pixels per inch, a client height of 800, a scale of 4.998 and an offset of 1300.8,
    // the picture ends 5299.2 / 600 = 8.832 inches down, which on an 11 inch page leaves a bottom
    // margin of 2.168.
    const double bottom = (clientHeight * l.yScale + l.yOffset) / resolution;
    l.xScale /= resolution;
    l.yScale /= resolution;
    l.xOffset /= resolution;
    l.yOffset = l.pageHeight - bottom;
}

// Gives world units per printed inch. A canvas of 1000 pixels at 0.008 inches each prints 8 inches
// wide, so a world 400 units wide has the scale 50. A picture without width keeps the scale it
// had.
void recomputeWorkingScale() {
    PrintLayout& w = pnWorkingLayout;
    const double width = w.xScale * w.canvasWidth;
    if (width > 0) w.scale = pniWorldWidth() / width;
}

// The orientation becomes 1 or 2 only once a page has been measured, so at 0 there is no page to
// lay out and the button is disabled.
void showLayoutButtonState() {
    if (pnWorkingLayout.orientation != 0)
        tkEnableControl(kPrintingDialog, kLayoutButton);
    else
        tkDisableControl(kPrintingDialog, kLayoutButton);
}

// The document's name: the frame's title up to its first "-".
std::string documentName() {
    std::string title;
    if (tkFrame) {
        char text[256] = {};
        GetWindowTextA(tkFrame, text, sizeof text);
        title = text;
    } else {
        title = tkGetAppTitle();
    }
    // A title "Survey - Map 2" gives "Survey": the cut leaves a trailing space, which the loop
    // below removes. A title that begins with a dash gives an empty name.
    const std::size_t dash = title.find('-');
    if (dash != std::string::npos) title.resize(dash);
    while (!title.empty() && title.back() == ' ') title.pop_back();
    return title;
}

// Releases a printer canvas that was never attached.
void dropPrinterCanvas(Canvas* canvas, HWND handle) {
    if (canvas->dc) SelectClipRgn(canvas->dc, nullptr);
    tkFreeDisplay(canvas, handle);
}

void pniStartPrinting(int window, int control) {
    DrSlots s;
    // A filled mirror slot means that a job is already open on this canvas, and a second one is
    // not started over it.
    if (!driFindSlots(window, control, DrLookup::Existing, s) || !s.mirror || *s.mirror) return;
    Canvas* canvas = tkNewCanvas();
    canvas->dc = pnCreatePrinterDC();
    if (!canvas->dc) {
        // There is no context to release yet, so the canvas goes straight back. The later failures
        // have one and use dropPrinterCanvas.
        tkRecycleCanvas(canvas);
        return;
    }
    canvas->flags = CF_CREATED_DC;
    const std::string name = documentName();
    DOCINFOA info;
    info.lpszDocName = name.c_str();
    info.lpszOutput = nullptr;
    info.lpszDatatype = "ZUV picture";
    info.fwType = 0;

    drSelectCanvas(window, control);
    const PrintLayout& l = pnCurrentLayout;
    // The picture, and half an inch below it for the scale legend.
    HRGN clip = CreateRectRgn(truncate(l.xOffset), truncate(l.yOffset), truncate(l.xOffset + l.canvasWidth * l.xScale),
                              truncate(truncate(l.canvasHeight * l.yScale + l.yOffset) + l.resolution * 0.5));
    // SelectClipRgn works with a copy of the region, so the region can be deleted right away.
    if (clip) {
        SelectClipRgn(canvas->dc, clip);
        DeleteObject(clip);
    }
    // The canvas is put in the mirror slot only after both the document and the page have started,
    // so a failed start leaves the slot empty and each error path releases the canvas itself.
    if (StartDocA(canvas->dc, &info) <= 0) {
        tkWarning("Unable To Print \nPrinting startdoc1Error");
        dropPrinterCanvas(canvas, s.handle);
        return;
    }
    if (StartPage(canvas->dc) <= 0) {
        tkWarning("Unable To Print \nPrinting startpageError");
        // The document is already open here, so it is aborted; ending it normally would send an
        // empty job to the printer.
        AbortDoc(canvas->dc);
        dropPrinterCanvas(canvas, s.handle);
        return;
    }
    *s.mirror = canvas;
}

void pniFinishPrinting(int window, int control) {
    DrSlots s;
    if (!driFindSlots(window, control, DrLookup::Existing, s) || !s.mirror) return;
    Canvas* mirror = *s.mirror;
    if (!mirror || !mirror->dc) return;
    const PrintLayout& l = pnCurrentLayout;
    // The scale bar must be drawn while the page is open and the mirror still sits in its slot,
    // because pnDrawScaleBar looks it up there. The legend states one scale, which holds for the
    // picture only when both axes are scaled alike.
    if (l.legendShown && std::fabs(l.xScale - l.yScale) < 1e-7) pnDrawScaleBar();
    const int page = EndPage(mirror->dc);
    // The bit is set in the error code when the user has not yet been told of the failure. A job
    // cancelled by the user or the program gets no message.
    if (page < 0 && (page & SP_NOTREPORTED)) {
        if (page == SP_OUTOFMEMORY)
            tkWarning("Unable To Print\nOut Of Memory");
        else if (page == SP_OUTOFDISK)
            tkWarning("Unable To Print\n Out Of Disk Space");
        else if (page != SP_USERABORT && page != SP_APPABORT)
            tkWarning("Unable To Print\nPrinting Error");
    }
    if (EndDoc(mirror->dc) < 0) tkWarning("Unable To Print\nEndDoc");
    SelectClipRgn(mirror->dc, nullptr);
    // The current mirror is cleared before the canvas is released, so it doesn't go on pointing at
    // a freed one.
    if (drCurrentMirror == mirror) drCurrentMirror = nullptr;
    tkFreeDisplay(mirror, s.handle);
    *s.mirror = nullptr;
    if (*s.own) (*s.own)->flags &= static_cast<std::uint16_t>(~CF_MIRROR_ATTACHED);
}

// The Printing dialog; true when a job was opened.
bool runPrintingDialog(int window, int control) {
    const int n = kPrintingDialog;
    showLayoutButtonState();
    for (;;) {
        int x = 0, y = 0, dialog = -1, w = -1, modifiers[6] = {};
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &w, modifiers);
        // Dialog events and the numbers of pressed buttons arrive in the same code, so one switch
        // handles both. Codes not listed are ignored and the loop waits on.
        switch (code) {
            case EV_DIALOG_REDRAW: showLayoutButtonState(); break;
            case kLayoutButton: pnPageLayoutDialog(window, control); break;
            case kSetupButton:
                // A new printer is committed at once: Cancel here keeps it.
                if (pnPrinterSetup(&pnWorkingLayout) && pnFitLayoutToWindow(window, control, &pnWorkingLayout))
                    pnCommitLayout(&pnWorkingLayout);
                // A new printer or fit changes the printed width, and with it the world units per
                // inch.
                recomputeWorkingScale();
                showLayoutButtonState();
                break;
            case kDisplayButton:
                if (pnPrintHooks.selectPostscriptImage)
                    pnPrintHooks.selectPostscriptImage();
                else
                    std::fprintf(stderr, "print: the picture's choice of PostScript image is not connected\n");
                break;
            case EV_ENTER:
                // The commit comes first because pnBeginPrintJob reads the window, margins and
                // scales from pnCurrentLayout, not from the working layout.
                pnCommitLayout(&pnWorkingLayout);
                pnBeginPrintJob();
                printingMark = true;
                tkCloseWindow(n);
                return true;
            case EV_CANCEL: tkCloseWindow(n); return false;
            default: break;
        }
    }
}

}  // namespace

// ---- Layouts ---------------------------------------------------------------------------------

void pnInitPrintLayout() {
    // The blocks must be freed before the layout is cleared, which drops the only owning handles.
    // With deviceNames then null, the context below is made for the default printer of the
    // profile.
    if (pnCurrentLayout.deviceMode) GlobalFree(pnCurrentLayout.deviceMode);
    if (pnCurrentLayout.deviceNames) GlobalFree(pnCurrentLayout.deviceNames);
    pnCurrentLayout = clearedLayout();
    PrintLayout& l = pnCurrentLayout;
    HDC ic = pnCreatePrinterIC();
    if (!ic) return;
    // Shows no dialog: it fetches the default printer's settings into pnCurrentLayout, which l
    // refers to.
    pnRunPrintDialog(0);
    POINT page{};
    if (measureInto(ic, l, page)) {
        l.orientation = l.pageHeight > l.pageWidth ? 1 : 2;
        double scale = 0, xOffset = 0, yOffset = 0;
        if (fitToPage(page, clientSize(tkClient), scale, xOffset, yOffset)) {
            l.xScale = l.yScale = scale;
            l.xOffset = xOffset;
            l.yOffset = yOffset;
        }
    }
    DeleteDC(ic);
    l.printWindow = -1;
    l.printControl = -1;
    l.legendColor = 1;
    l.scaleUnits = 0;
    l.legendUnits = 0;
}

bool pnFitLayoutToWindow(int window, int control, PrintLayout* layout) {
    PrintLayout& target = layout ? *layout : pnCurrentLayout;
    HWND handle = printHandle(window, control);
    if (!handle) return false;
    HDC ic = pnCreatePrinterIC();
    if (!ic) {
        tkWarning("Unable To Identify Printer");
        return false;
    }
    const POINT page = physicalPage(ic);
    DeleteDC(ic);
    // The fit uses the client area, while the canvas size stored further down may differ from it
    // when the window has its own canvas.
    const SIZE client = clientSize(handle);
    double scale = 0, xOffset = 0, yOffset = 0;
    if (!fitToPage(page, client, scale, xOffset, yOffset)) return false;
    target.xScale = target.yScale = scale;
    target.xOffset = xOffset;
    target.yOffset = yOffset;
    target.printWindow = tkStoredNumber(window);
    target.printControl = control;
    const SIZE canvas = canvasSize(window, control, handle);
    target.canvasWidth = canvas.cx;
    target.canvasHeight = canvas.cy;
    target.legendFont = 1;
    target.legendColor = 1;
    // fitToPage works in printer pixels, but the working layout is kept in inches, so only that
    // one is converted. The test is by address: any other layout passed in stays in pixels. The
    // conversion relies on the page height and resolution already held in the target.
    if (&target == &pnWorkingLayout) {
        if (target.resolution <= 0) return false;
        toWorkingUnits(target, client.cy);
    }
    return true;
}

bool pnMakeWorkingLayout() {
    const PrintLayout& c = pnCurrentLayout;
    if (c.resolution <= 0) return false;
    // The bottom margin depends on the client height of the window the layout belongs to, so that
    // window is looked up again here.
    const SIZE client = clientSize(layoutHandle(c));
    pnWorkingLayout = c;
    toWorkingUnits(pnWorkingLayout, client.cy);
    return true;
}

// Only the shared working layout is accepted, because the conversion back assumes its units. The
// printer's blocks are not copied, since pnRunPrintDialog has already put them in pnCurrentLayout.
bool pnCommitLayout(PrintLayout* working) {
    if (working != &pnWorkingLayout) return false;
    const PrintLayout& w = *working;
    PrintLayout& c = pnCurrentLayout;
    const SIZE client = clientSize(layoutHandle(w));
    c.pageWidth = w.pageWidth;
    c.pageHeight = w.pageHeight;
    c.resolution = w.resolution;
    const double resolution = c.resolution;
    c.xScale = resolution * w.xScale;
    c.yScale = resolution * w.yScale;
    c.xOffset = resolution * w.xOffset;
    // Turns the bottom margin back into an offset from the top. With a margin of 2.168 on an 11
    // inch page at 600 pixels per inch, the picture ends at 5299.2; less 800 * 4.998 that gives
    // 1300.8. This matches toWorkingUnits as long as the client height is the same in both.
    c.yOffset = (w.pageHeight - w.yOffset) * resolution - client.cy * c.yScale;
    c.legendShown = w.legendShown;
    c.scale = w.scale;
    c.scaleUnits = w.scaleUnits;
    c.legendUnits = w.legendUnits;
    c.printWindow = w.printWindow;
    c.printControl = w.printControl;
    c.canvasWidth = w.canvasWidth;
    c.canvasHeight = w.canvasHeight;
    c.legendFont = w.legendFont;
    c.legendColor = w.legendColor;
    setMirrorMapping(c.xScale, c.xOffset, c.yScale, c.yOffset);
    return true;
}

bool pnPrinterSetup(PrintLayout* working) {
    // A cancelled dialog leaves both layouts as they were.
    if (!pnRunPrintDialog(1)) return false;
    // The working copy refers to the new printer's settings.
    working->deviceMode = pnCurrentLayout.deviceMode;
    working->deviceNames = pnCurrentLayout.deviceNames;
    return pnMeasurePrinter(working);
}

// The fit left in the layout is in printer pixels and for the MDI client, even if the layout is
// the working one. The setup button therefore calls pnFitLayoutToWindow next, which replaces it
// with the window's own fit in inches.
bool pnMeasurePrinter(PrintLayout* layout) {
    HDC ic = pnCreatePrinterIC();
    if (!ic) {
        tkWarning("Unable To Identify Printer");
        return false;
    }
    POINT page{};
    const bool measured = measureInto(ic, *layout, page);
    DeleteDC(ic);
    if (!measured) return false;
    // 2 is a page at least as wide as it is high, 1 a taller one, so a square page counts as 2.
    layout->orientation = layout->pageWidth >= layout->pageHeight ? 2 : 1;
    double scale = 0, xOffset = 0, yOffset = 0;
    if (fitToPage(page, clientSize(tkClient), scale, xOffset, yOffset)) {
        layout->xScale = layout->yScale = scale;
        layout->xOffset = xOffset;
        layout->yOffset = yOffset;
    }
    return true;
}

// ---- Printer contexts -------------------------------------------------------------------------

int pnRunPrintDialog(int setup) {
    PRINTDLGA pd{};
    pd.lStructSize = sizeof(PRINTDLGA);
    pd.hwndOwner = tkFrame;
    // PD_RETURNDEFAULT requires both handles to be null, so the old blocks are held back here and
    // freed below once the call has succeeded. The setup dialog starts from the current blocks
    // instead.
    pd.hDevMode = setup ? pnCurrentLayout.deviceMode : nullptr;
    pd.hDevNames = setup ? pnCurrentLayout.deviceNames : nullptr;
    pd.nCopies = 1;
    pd.Flags = setup ? PD_PRINTSETUP : PD_RETURNDEFAULT;
    if (!PrintDlgA(&pd)) return 0;
    // The dialog frees the blocks it replaces.
    if (!setup) {
        if (pnCurrentLayout.deviceMode && pnCurrentLayout.deviceMode != pd.hDevMode)
            GlobalFree(pnCurrentLayout.deviceMode);
        if (pnCurrentLayout.deviceNames && pnCurrentLayout.deviceNames != pd.hDevNames)
            GlobalFree(pnCurrentLayout.deviceNames);
    }
    pnCurrentLayout.deviceMode = pd.hDevMode;
    pnCurrentLayout.deviceNames = pd.hDevNames;
    return 1;
}

HDC pnCreatePrinterDC() { return makeContext(false); }
HDC pnCreatePrinterIC() { return makeContext(true); }

// ---- The job ------------------------------------------------------------------------------------

void pnBeginPrintJob() { pniStartPrinting(pnCurrentLayout.printWindow, pnCurrentLayout.printControl); }

void pnEndPrintJob() { pniFinishPrinting(pnCurrentLayout.printWindow, pnCurrentLayout.printControl); }

// The scale is held per inch and divided by 2.54 for centimetres: 50 reads "(1 inch = 50.00)" or
// "(1 cm = 19.69)".
std::string pnScaleLegendText(const PrintLayout& l) {
    char text[96];
    if (l.legendUnits == 0)
        std::snprintf(text, sizeof text, "(1 inch = %1.2lf)", l.scale);
    else
        std::snprintf(text, sizeof text, "(1 cm = %1.2lf)", l.scale / 2.54);
    return text;
}

void pnDrawScaleBar() {
    Canvas* mirror = nullptr;
    DrSlots s;
    const PrintLayout& l = pnCurrentLayout;
    if (driFindSlots(l.printWindow, l.printControl, DrLookup::Existing, s) && s.mirror) mirror = *s.mirror;
    if (!mirror || !mirror->dc) return;
    HDC dc = mirror->dc;

    const bool inches = l.legendUnits == 0;
    // Printer pixels in one legend unit. At 600 pixels per inch that is 600 for an inch, giving
    // cells of 300 and rows of 30, or about 236 for a centimetre. The row factor is doubled for
    // centimetres because the unit is so much shorter.
    const double unit = inches ? l.resolution : l.resolution / 2.54;
    const int rowHeight = truncate(unit * (inches ? 1 : 2) * 0.05);
    const int cell = truncate(unit * 0.5);
    // Two cells of half a unit make the bar one unit long, so it starts one unit left of the
    // picture's centre.
    const int x0 = truncate(l.canvasWidth / 2.0 * l.xScale + l.xOffset - unit);
    const int y0 = truncate((l.canvasHeight - 0.1) * l.yScale + l.yOffset);

    const COLORREF black = RGB(0, 0, 0);
    HPEN pen = CreatePen(PS_SOLID, 1, black);
    HBRUSH fill = CreateSolidBrush(black);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The bar stands on the picture's bottom edge, ending at its centre:
    // the left column outlined below and filled above, the right column
    // the other way round.
    auto outline = [&](int left, int top) {
        MoveToEx(dc, left, top, nullptr);
        LineTo(dc, left + cell, top);
        LineTo(dc, left + cell, top + rowHeight);
        LineTo(dc, left, top + rowHeight);
        LineTo(dc, left, top);
    };
    auto filled = [&](int left, int top) {
        const RECT r{left, top, left + cell, top + rowHeight};
        FillRect(dc, &r, fill);
    };
    const int upper = y0 - 2 * rowHeight;
    const int lower = y0 - rowHeight;
    outline(x0, lower);
    filled(x0, upper);
    outline(x0 + cell, upper);
    filled(x0 + cell, lower);
    // A pen still selected into a context can't be deleted, so the old one goes back first. The
    // brush was never selected, as FillRect takes it directly.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    DeleteObject(fill);

    // The legend text in the legend's font, scaled like all printed text.
    const std::string text = pnScaleLegendText(l);
    LOGFONTA lf{};
    if (const FontRecord* record = ouFontRecordOf(l.legendFont))
        lf = ouLogFontOf(*record);
    else if (const auto* toolkitFont = static_cast<const LOGFONTA*>(tkGetToolkitFont()))
        lf = *toolkitFont;
    else
        lf.lfHeight = -10;
    // Font sizes are canvas pixels, so they grow with the picture: a height of -10 at a scale of
    // 4.998 becomes about -50. A width of 0 stays 0, which lets GDI choose the width to suit the
    // height.
    lf.lfHeight = truncate(lf.lfHeight * l.yScale);
    lf.lfWidth = truncate(lf.lfWidth * l.xScale);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    SetTextColor(dc, driEntryColor(l.legendColor));
    SetBkColor(dc, driEntryColor(0));
    SetBkMode(dc, OPAQUE);
    SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    // The text starts just right of the centre, where the bar ends, and its baseline is the bar's
    // lower edge.
    const int tx = truncate(truncate(l.canvasWidth / 2.0) * l.xScale + 0.01 * unit + l.xOffset);
    TextOutA(dc, tx, y0, text.c_str(), static_cast<int>(text.size()));
    if (oldFont) SelectObject(dc, oldFont);
    if (font) DeleteObject(font);
    drSetColor(1);
}

// ---- The two calls ------------------------------------------------------------------------------

int pnPrintWindow(int* ok, int window, int control) {
    if (ok) *ok = 0;
    drSelectCanvas(window, control);
    if (firstUse) {
        pnInitPrintLayout();
        if (!pnFitLayoutToWindow(window, control, nullptr)) return 0;
        firstUse = false;
    }
    if (printingMark) {
        pnEndPrintJob();
        printingMark = false;
        return 0;
    }
    HWND handle = printHandle(window, control);
    const SIZE canvas = canvasSize(window, control, handle);
    const PrintLayout& c = pnCurrentLayout;
    // The layout is fitted anew only for another window or control or a changed canvas size.
    // Otherwise the margins and scale committed earlier are kept for the next print.
    if (c.printWindow != tkStoredNumber(window) || c.printControl != control || c.canvasWidth != canvas.cx ||
        c.canvasHeight != canvas.cy) {
        if (!pnFitLayoutToWindow(window, control, nullptr)) return 0;
    }
    if (!pnMakeWorkingLayout()) return 0;
    recomputeWorkingScale();
    if (runPrintingDialog(window, control) && ok) *ok = 1;
    return 0;
}

bool pnPrinting() { return printingMark; }

// Only the current layout's blocks are freed, since the working layout refers to the same ones.
// Clearing both leaves no handle to a freed block, and the next pnPrintWindow starts from the
// default printer again.
void pnResetPrinting() {
    if (pnCurrentLayout.deviceMode) GlobalFree(pnCurrentLayout.deviceMode);
    if (pnCurrentLayout.deviceNames) GlobalFree(pnCurrentLayout.deviceNames);
    pnCurrentLayout = clearedLayout();
    pnWorkingLayout = clearedLayout();
    firstUse = true;
    printingMark = false;
}
