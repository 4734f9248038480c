// The canal dialogs: attributes of the selected reaches and reach nodes,
// the canal simulation options, the reach node / vertex toggle, and the
// commands on a list of selected reaches.
#pragma once

#include <cstdint>

struct SelectionList;
struct TimeSeries;

// Deletes the listed reaches (the selection they were in is emptied first).
void fwDeleteSelectedReaches(SelectionList* list);
// Each listed reach runs the other way: its ends and vertices swap order.
void fwReverseReachDirection(SelectionList* list);

// 1 after OK; 0 after Cancel or with nothing selected.
int fwCanalReachAttributesDialog();
// 1 after OK, else 0; the scene is redrawn when it closes.
int fwCanalReachNodeAttributesDialog();
// 1 after OK, 0 after Cancel.
int fwCanalSimulationOptionsDialog();
// Every selected boundary node with a canal slot switched between reach
// node and reach vertex; 1 when a conversion stopped, 0 after a redraw.
int fwToggleReachNodeVertex();

// A series plotted bare over a dialog canvas.
void fwiDrawSeriesInCanvas(TimeSeries* series, int window, int control);
// The reach node dialog's enabling, labels and help texts.
void fwiUpdateReachNodeControls(bool editable, bool controlStructure, bool pumpingStation, bool siphon,
                                std::int32_t gateType, std::int32_t pumpTargetKind);
