// The output control dialog: for every time step of every stress period
// the flow model runs, what is written, and for each layer what heads and
// drawdowns are printed and saved; the units and print formats of the head
// and drawdown files. It edits a working copy, written back on OK.
#pragma once

#include <cstdint>
#include <vector>

// One time step of the working copy. code is the step's incode + 1: 0 the
// previous step's layer flags, 1 layer 1's flags for every layer, 2 flags
// per layer.
struct OutputControlWorkStep {
    std::int32_t code = 0;
    std::int8_t ihddfl = 0, ibudfl = 0, icbcfl = 0;
    std::vector<std::int8_t> hdpr, ddpr, hdsv, ddsv;  // nlay entries each
};

// What the open dialog works on: per period (the periods the flow model
// runs) its steps; the shown period, step and layer (1-based); the working
// formats.
struct OutputControlDialogState {
    std::vector<std::vector<OutputControlWorkStep>> periods;
    std::int32_t period = 1, step = 1, layer = 1;
    int shownPeriod = 1, shownStep = 1, shownLayer = 1;
    int numPeriods = 0;
    int nstp = 0;
    int nlay = 0;
    std::int32_t ihedfm = 0, iddnfm = 0;
};

extern OutputControlDialogState mfOutputControlState;

// Runs the dialog to its end. The output control and flow package records
// are made first when absent; without the basic package, stress periods
// with time steps or a 3D grid it does not open.
void mfOutputControlDialog();
// Binds the units and shows the formats, enables the drawdown controls by
// the basic package's istrt, builds the working copy from the periods;
// false when memory runs out (after the report) or there is nothing to
// build from.
bool mfiSetupOutputControlData();
// With save set, writes the working copy into every time step; in both
// cases frees it.
void mfiSaveOutputControlData(bool save);
// Binds and enables the controls for period p, step t, layer l.
void mfiShowOutputControlStep(int p, int t, int l);
// Applies the inheritance rules forward through the whole working copy:
// code 0 takes the previous step's four layer arrays (the very first step
// excepted), code 1 spreads layer 1's flags over every layer.
void mfiPropagateOutputControlData(int nlay);
