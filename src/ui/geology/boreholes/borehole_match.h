// Boreholes > Auto Select for contacts: on every visible hole the contact
// whose materials above and below match those of the last selected
// contact; and Intersect With TINs, which marks where holes pass through
// the visible TINs.
#pragma once

struct Material;

void bhAutoSelectMatchingContacts();
// Dialog 33; nothing happens, *cancelled set, without a selected contact.
void bhMatchOptionsDialog(bool* matchAbove, Material** above, bool* matchBelow, Material** below, bool* append,
                          int* direction, bool* cancelled);
// The dialog's picture of the reference contact between its materials.
void bhiDrawMatchSample(Material** above, Material** below);

// Marks on the screen, until the next redraw, where each hole's segment
// from bottom to top crosses a triangle of a visible TIN.
void bhIntersectBoreholesWithTins();
