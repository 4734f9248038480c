// The round tick spacing of chart axes, shared by the 2D plots and the 3D
// plot axes.
#pragma once

// 0 for a zero value (|v| within 1e-35 of 1e-37); otherwise the n for which
// the integer part of |v| 10^n lies in 10 to 99.
int plGetPowerOfTenShift(double v);

// The first entry e of 1, 2, 5, 10, 25, 50, 75, 15, 20, 30, 40, 60, 70,
// 80, 90, 100, 4, 3, 6, 7, 8 (the whole list tried at p = 0, then p = 1
// and so on) for which g = r 10^shift / (e / 10^p) lies within
// [minCount, maxCount]: count = the integer part of g, step = (e / 10^p) /
// 10^shift. Nothing is written for a zero range or when no entry fits.
void plComputeAxisTickSpacing(int shift, double range, int minCount, int maxCount, double* step, int* count);
