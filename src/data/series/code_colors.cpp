/*
 * Looks up a palette entry by remainder: -3 becomes 7, entry 17.
 */
#include "data/series/code_colors.h"

int obGetCodeColor(int n) {
    static const int kEntries[10] = {15, 9, 18, 13, 7, 6, 8, 17, 12, 14};
    int r = n % 10;
    if (r < 0) r += 10;
    return kEntries[r];
}
