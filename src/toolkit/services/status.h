// The status strip (canvas control 41 of window 2): status-line texts,
// prompts of tools that wait for a click, the progress bar of long
// operations, and the marker symbols drawn at points.
#pragma once

// Draws the text (show 1) or nothing (show 0) in the strip; 1 when handled,
// 0 while a prompt is shown. The toolkit's status-line callback.
int gnShowStatusText(int show, const char* text);
void gnShowPrompt(const char* text);
void gnClearPrompt();
// 2 after a click in window 0 or Enter, 0 after Escape.
int gnPromptForClick(const char* text);
// Mode 0 starts a run, 1 shows the fraction done, 2 ends it. 0 when the
// user pressed Escape (the run has then ended), else 1.
unsigned char gnProgress(double fraction, const char* title, int mode);
void gnEndProgress();
// Whether Escape ended a progress run (gnProgress) or an abort check
// (gnCheckAbort) since the last gnForgetUserStop: work that ends early for
// it can tell the user that they stopped it, and not that it failed.
bool gnUserStopped();
void gnForgetUserStop();
void gniNoteUserStop();
// The toolkit's shutdown: the strip's first text sets its background again
// and no prompt or progress run is left over.
void gniResetStatusStrip();
void gniDrawProgress(double fraction, const char* title);
// Shapes 0 to 9 (point, filled square, diamond, triangle, plus, circle,
// square, diamond and triangle outlines, cross) centred at (x, y).
void gnDrawSymbol(double x, double y, int shape, int size);
void gnDrawSymbolInCanvas(int window, int control, int size, int shape, int entry);

// The strip's window and control.
constexpr int kStatusWindow = 2;
constexpr int kStatusControl = 41;
