// The observation plots' list dialog and the options of each kind of plot.
#pragma once

struct ObservationPlot;

// "Observation Plot Options" on working copies of the plots: the list
// changes only on OK (true); Cancel frees the copies.
bool obPlotOptions();

// The per-kind options. They change the plot and its coverage's options
// directly; true after OK.
// Computed vs. observed, residual vs. observed and the error summary.
bool obiComputedVsObservedOptions(ObservationPlot* plot);
// Error vs. simulation: the data sets compared, in the order Move Up and
// Move Down give them (that order is the object's own and stays, whatever
// button closes the dialog), the measurement type and the statistics.
bool obiErrorVsSimulationOptions(ObservationPlot* plot);
// The same dialog reduced for error vs. time step.
bool obiErrorVsTimeStepOptions(ObservationPlot* plot);
bool obiTimeSeriesOptions(ObservationPlot* plot);
bool obiProfileOptions(ObservationPlot* plot);
// The options dialog of the plot's kind.
bool obiPlotKindOptions(ObservationPlot* plot);
