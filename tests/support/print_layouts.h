// Print layouts the tests of the page layout start from.
#pragma once

#include "toolkit/print/print.h"

namespace zuvtest {

// A Letter page, a 600 x 400 canvas printed 7.5 x 5 inches with its left
// margin 0.5 and bottom margin 3 inches, a world 1000 units wide, for the
// window `window`.
inline PrintLayout letterLayout(int window = 1000) {
    PrintLayout w{};
    w.resolution = 300;
    w.orientation = 1;
    w.pageWidth = 8.5;
    w.pageHeight = 11.0;
    w.canvasWidth = 600;
    w.canvasHeight = 400;
    w.xScale = w.yScale = 0.0125;
    w.xOffset = 0.5;
    w.yOffset = 3.0;
    w.scale = 1000.0 / 7.5;
    w.printWindow = window;
    w.printControl = -1;
    w.legendFont = 1;
    w.legendColor = 1;
    return w;
}

}  // namespace zuvtest
