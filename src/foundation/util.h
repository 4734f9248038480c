// The thin utility layer through which the renderers, the image and
// ray-tracing code and the vector font reader reach the rest of the
// system: a general warning, text output, readers of number-and-string
// files, small text helpers and the row-dithering switch.
#pragma once

#include <cstdio>

#include "foundation/types.h"

// Shows the Warning "Unknown error. (uiError)"; any arguments are ignored.
void uiError(...);
// The same warning with a second line saying what failed (the code is part
// of that text where it matters to the reader).
void uiError(int code, const char* reason);
// Writes the text to the standard output.
void uiPrintText(const char* text);

// While non-zero (1 at start-up), pixel rows are dithered before drawing.
int uiSetRowDithering(int value);
int uiGetRowDithering();
// Always 0: the hidden-surface renderer's mode switch stays off.
int uiGetRenderOption();

// Reads a number-and-string file: n numbers from number rows (lines that
// begin with a digit, a minus sign, or a full stop and a digit) and m
// strings from the other lines; "!" starts a comment. Returns the length
// of the last line read when exactly n numbers and m strings were read, -1
// on too many values, the end of the file or a read error.
int uiReadAsciiValues(std::FILE* file, int n, int m, double* values, char (*strings)[255]);
// Binary form: n 4-byte floats, then m strings each with a 16-bit length
// (negative: slot left unchanged). Returns m when m > 0, else n; -1 on a
// short read or a length too long for a slot.
int uiReadBinaryValues(std::FILE* file, int n, int m, double* values, char (*strings)[255]);
// One line (with its line end) into the buffer: its length, 0 after a read
// error, -1 at the end of the file.
int uiReadLine(char* buffer, int size, std::FILE* file);
const char* uiFindText(const char* text, const char* substring);
double uiParseDouble(const char* text);

// Hooks of the hidden-line removal's output loop; they do nothing.
struct UiLineOutput {
    double values[3];
};
void uiPrepareLineOutput(UiLineOutput* work);
void uiEmitLineOutput(int code, const Mpoint3* point, UiLineOutput work);

// A random number other than 0 (from std::rand).
int gnRandomNonZero();
// Ends the text at its first period; the period's place, or null when there
// is none.
char* gnCutAtPeriod(char* text);
