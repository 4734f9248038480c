// Vertex strings of the Select Vertex Strings tool: polylines through
// vertices of the active TIN, clicked one by one, that the TIN module uses
// as breaklines. They are drawn in red over the scene (not in XOR) by the
// handler itself.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct SelectionCell;

// One string: its cells (TinVertex items, in the order clicked; never the
// same vertex twice in a row) and the next string.
struct VertexString {
    SelectionCell* first;
    VertexString* next;
};

// The strings, the most recently started first; the open one, if any, is
// the head.
extern VertexString* seSelectedVertexStrings;
// The last cell of the string being built; null while none is.
extern SelectionCell* lastStringCell;
// True while a string is being built.
extern BYTE stringOpen;

// One event of the tool: code 0 a press at (x, y) (doubleClick from the
// event), 1 Enter, -9992 Backspace, -9984 Delete, -9991 Escape; any other
// code is ignored. Without an active TIN it beeps.
void seUpdateVertexStringSelection(int code, int shift, int capsLock, int control, int doubleClick, int spare1,
                                   int spare2, int x, int y);
// Frees every string, erasing its drawing first unless keepMarkers.
void seClearVertexStrings(int keepMarkers);

bool seVertexStringsSelected();
