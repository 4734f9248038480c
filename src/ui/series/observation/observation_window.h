// The observation plot window (toolkit window 138): its opening and
// closing, the drawing of every displayed plot with its legends, the clicks
// in it (marking the observation point behind a symbol, changing a plot's
// symbols) and its printing.
#pragma once

#include "platform/types.h"

struct ObservationPlot;

extern BYTE obPointMarked;
extern double obMarkedPointX, obMarkedPointY;

// Shows the window and draws it; the current canvas stays current.
void obOpenPlotWindow();
// Closes the window (when it is open), clears the open flag and makes the
// main window's canvas current: the menu toggle, the close box, File New
// and the deletion of every plot all end here.
void obClosePlotWindow();
// Display > Open/Close Plot Window.
void obTogglePlotWindow();
// Clears the window and draws every displayed plot, the legends, or the
// message when none is displayed. The hook behind obDisplayAllPlots().
void obiDisplayAllPlots();
void obDrawNoPlotsMessage();
void obDrawLegends();
// A press at (x, y) in the window's pixels; doubleClick for the second
// press of a double click.
void obPlotWindowClick(int x, int y, bool doubleClick);
// "Plot Symbols" on the plot's symbolsShown and symbolSize; true after OK.
// Cancel gives the plot back the two values it had.
bool obPlotSymbolsDialog(ObservationPlot* plot);
// The plot window printed (opened first when it is closed): the print
// dialog, then every displayed plot on the page.
void obPrintPlotWindow();
// An event of window 138 as the shell's loop receives it.
void obPlotWindowEvent(int code, int x, int y, const int* modifiers);
