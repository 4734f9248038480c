// Printing a graphics window (or a canvas control of a dialog), and the
// page layout of the printed picture.
//
// A caller calls pnPrintWindow twice and draws its picture between the two
// calls exactly as for the screen. The first call runs the Printing dialog
// (19), fits the picture onto the page and attaches a printer canvas to the
// window's canvases as their mirror: every primitive drawn on the window is
// then repeated on the printer through the mirror mapping. The second call
// adds the scale legend, ends the page and the job and detaches the
// printer.
//
// The layout lives for the run in pnCurrentLayout (printer pixels); the
// dialogs edit pnWorkingLayout, a copy in inches, which the Printing
// dialog's OK commits.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"
#include "foundation/font_record.h"

struct PrintLayout {
    // Printer settings and names from the print set-up; none until then.
    // Only the current layout owns them; the working copy refers to them.
    HGLOBAL deviceMode;
    HGLOBAL deviceNames;
    // The printer as named by the device names or the profile.
    std::string device;
    std::string driver;
    std::string port;
    std::int32_t resolution;   // printer pixels per inch, both directions
    std::int32_t orientation;  // 1 taller than wide, 2 at least as wide, 0 no printer measured
    std::uint8_t legendShown;
    double scale;  // world units per inch of printed picture
    // Current layout: printer pixels from the printer context's origin to
    // canvas pixel (0, 0). Working copy: left and bottom margins in inches.
    double xOffset;
    double yOffset;
    double pageWidth;  // inches
    double pageHeight;
    // Current layout: printer pixels per canvas pixel. Working copy: inches
    // per canvas pixel.
    double xScale;
    double yScale;
    std::int32_t scaleUnits;   // always 0: per inch
    std::int32_t legendUnits;  // 0 inches, 1 centimetres
    std::int32_t printWindow;  // stored window number; -1 none
    std::int32_t printControl; // -1 the window itself
    std::int32_t canvasWidth;
    std::int32_t canvasHeight;
    FontValue legendFont;
    std::int32_t legendColor;  // palette entry
};

// What the print dialogs ask of the picture being printed, filled by the
// interface that owns it (ouInstallFileFilters): the width of the world the
// window shows, for the scale; the choice of the picture PostScript gets.
struct PnPrintHooks {
    double (*worldWidth)() = nullptr;
    int (*selectPostscriptImage)() = nullptr;
};
extern PnPrintHooks pnPrintHooks;

// pnPrintHooks.worldWidth, or 0 (no scale) while it is not connected.
double pniWorldWidth();

extern PrintLayout pnCurrentLayout;
extern PrintLayout pnWorkingLayout;

// First call (no job open): the Printing dialog; *ok is 1 when a job was
// opened, 0 on Cancel or failure. Second call: ends the job. Always 0.
int pnPrintWindow(int* ok, int window, int control);

// The page layout dialog (149) on the working layout, fitted to (window,
// control).
void pnPageLayoutDialog(int window, int control);

// ---- Steps of the printing path ------------------------------------------------------

void pnInitPrintLayout();
// Fits a layout (the current one when null) to the client area of a window
// or control; false when it is not found or no printer can be had.
bool pnFitLayoutToWindow(int window, int control, PrintLayout* layout);
bool pnMakeWorkingLayout();
bool pnCommitLayout(PrintLayout* working);
bool pnPrinterSetup(PrintLayout* working);
bool pnMeasurePrinter(PrintLayout* layout);
// 1 when the print set-up dialog (setup) or the default printer (silent)
// answered; its settings and names become the current ones.
int pnRunPrintDialog(int setup);
HDC pnCreatePrinterDC();
HDC pnCreatePrinterIC();
void pnBeginPrintJob();
void pnEndPrintJob();
void pnDrawScaleBar();
// The legend text of a layout's scale and units: "(1 inch = ...)" or
// "(1 cm = ...)".
std::string pnScaleLegendText(const PrintLayout& layout);
// Forgets everything: the layouts, the printer choice, the first-use and
// printing marks (start of a run; tests).
void pnResetPrinting();
// Whether a job is open between the two calls.
bool pnPrinting();
