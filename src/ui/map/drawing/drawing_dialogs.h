// The attribute dialogs of the drawing objects: Line Attributes (213),
// Rectangle / Oval Attributes (214) and Map Text Attributes (224). Each edits
// the selected objects of its kind, or the template for new ones when none
// is selected.
#pragma once

#include "platform/types.h"

struct LineAttributes;
struct MapText;

void mwLineAttributesDialog();
void mwRectangleOvalAttributesDialog();
// `cancelled` is set to 1 when the dialog ends with Cancel.
void mwMapTextAttributesDialog(BYTE* cancelled);
// Arrow type of a line object (kind 0), else 0.
void mwDrawLineSample(int dialog, int control, const LineAttributes* attributes, int arrowType);
void mwDrawTextPreview(int dialog, int control, const MapText* text, const char* string);
// Drawing Objects > Attributes: the dialogs of the selected kinds, or of
// the current tool's template when nothing is selected.
void mwAttributesCommand();
