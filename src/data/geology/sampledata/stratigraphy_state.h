// What the stratigraphy-from-samples tools keep between runs (the mode, a
// filter record per mode, the chart records, the 2D point style and axis
// data sets), the range-set and contact-line edits, the application to
// every hole, and the backup that makes a cancelled run leave nothing
// changed.
#pragma once

#include "data/datasets/dataset.h"
#include "data/geology/sampledata/sample_filters.h"
#include "foundation/display_style.h"
#include "data/series/plot_frame.h"

struct Borehole;
struct RangeSet;

enum BhClassificationMode : int { bhc1D = 0, bhc2D = 1 };

struct BhStratigraphyState {
    int mode = bhc1D;
    FilterOptions current = bhDefaultFilterOptions();
    FilterOptions saved[2] = {bhDefaultFilterOptions(), bhDefaultFilterOptions()};
    bool firstUse[2] = {true, true};
    PlotFrame plot1D;
    PlotFrame plot2D;
    DisplayStyle pointStyle;
    const DataSet* xDataSet = nullptr;
    const DataSet* yDataSet = nullptr;
    // Extents of the soil polygons' points.
    double soilXMin = 1e37, soilXMax = -1e37, soilYMin = 1e37, soilYMax = -1e37;
};
extern BhStratigraphyState bhStratigraphy;

// With reset the source first returns to the defaults; then all fields are
// copied.
void bhiCopyFilterOptions(FilterOptions* destination, FilterOptions* source, int reset);
// Switches the mode, keeping each mode's own filter record.
void bhiSwitchClassificationMode(int mode);

// A new set "Range Set %d" at the front of the list. With no set before it
// becomes the current set and every hole with samples gets it. Null after
// the out-of-memory report.
RangeSet* bhiAddRangeSet();
// Takes the current set out; the one before it (the one after it for the
// first) becomes current, and holes that had the deleted set get it.
void bhiDeleteCurrentRangeSet();
// Gives every hole with samples and no range set the first set of the list.
void bhiAssignFirstRangeSet();
// A new line of value `value` with a fresh material (one past the largest id
// of the set's lines and the default material) becomes the current line.
// False after the out-of-memory report.
bool bhiAddContactLine(RangeSet* set, double value);
// Removes the current line; the last line becomes current.
void bhiDeleteContactLine(RangeSet* set);

// OK of the stratigraphy dialog: every hole with samples gets the contacts
// of its classified samples in the mode (1D from `values`, 2D from the X and
// Y data sets). Each data set is read once. False after the message.
bool bhiApplyStratigraphy(int mode, const FilterOptions& options, const DataSet* values, const DataSet* x,
                          const DataSet* y);

// The holes with their sample data sets, the range sets with the current one
// and the counters, as they were at opening.
struct BhStratigraphyBackup {
    Borehole* holes = nullptr;
    DataSetList dataSets{};
    RangeSet* rangeSets = nullptr;
    RangeSet* current = nullptr;
    int count = 0;
    int position = 0;
    int nameCounter = 0;
};
// False (nothing kept) after the message.
bool bhiTakeStratigraphyBackup(BhStratigraphyBackup* backup);
// Cancel: the live holes, data sets and range sets go and the backup takes
// their place; the restored holes have no range set.
void bhiRestoreStratigraphyBackup(BhStratigraphyBackup* backup);
void bhiFreeStratigraphyBackup(BhStratigraphyBackup* backup);
