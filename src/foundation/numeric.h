// Numeric helpers: rounding, parity, distances, minima and maxima.
#pragma once

#include <string>

#include "foundation/types.h"

// The shortest text that reads back as exactly x ("30", "0.1",
// "12.345678901234567", "1e-300"), for numbers a file must keep whole.
std::string gnShortestText(double x);
// Halves round away from zero.
int gnRound(double x);
// A screen coordinate held within 10^8 pixels, far off any window but far
// inside an int, so that whole pixels, their sums and halves never
// overflow however the view is zoomed (not a number: the far negative end).
double gnHoldToPixelRange(double v);
bool gnIsEven(int n);
bool gnIsOdd(int n);
// Plan distance; z is ignored.
double gnDistance2D(Mpoint3 a, Mpoint3 b);
double gnDistance3D(double x1, double y1, double z1, double x2, double y2, double z2);
void gnSwapDoubles(double* a, double* b);
int gnMaxInt(int a, int b);
int gnMinInt(int a, int b);
float gnMaxFloat(float a, float b);
float gnMinFloat(float a, float b);
float gnMax3Float(float a, float b, float c);
float gnMin3Float(float a, float b, float c);
double gnMaxDouble(double a, double b);
double gnMinDouble(double a, double b);
double gnLargerDouble(double a, double b);
double gnSmallerDouble(double a, double b);
double gnMax3Double(double a, double b, double c);
double gnMin3Double(double a, double b, double c);
