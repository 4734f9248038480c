// The kriging dialogs: Kriging Options with its search, search grid and
// drift dialogs, the Variogram Editor with its experimental variogram
// dialog, and the variogram plots they draw. The kriging records and the
// estimation are the data tier's (data/interp/kriging/kriging.h).
#pragma once

#include "data/interp/kriging/kriging.h"
#include "work/interp/kriging/kriging_search_grid.h"

// ---- Dialogs ------------------------------------------------------------

// Kriging Options (dialog 122): true after OK, or after Cancel once a
// sub-dialog was confirmed; false without an active scatter set or data set.
bool ikKrigingOptionsDialog(bool is2D);
bool ikiSearchOptionsDialog(bool is2D);
bool ikiSearchGridDialog(bool is2D);
bool ikiDriftDialog(bool is2D);

// ---- Variogram editor and plots --------------------------------------------

struct PlotFrame;
// The Variogram Editor (dialog 129) on currentKrigingData: true after OK
// (the data were replaced by the edited copy), false after Cancel.
bool ikiVariogramEditorDialog(bool is2D);
// Dialog 130 on the editor's current sample variogram; true after OK.
bool ikiExperimentalVariogramDialog(bool is2D);
// The editor's pieces (dialog 129 open): the copy filled from
// currentKrigingData, the commit of a copy into it, the two name lists,
// the style swatches and the structure part.
void ikiCopyKrigingDataForEditing(KrigingData* copy, int window);
void ikiCommitVariogramEdits(KrigingData* copy);
void ikiUpdateSamplevariogramNames(KrigingData* data, int window);
void ikiUpdateNestedStructureNames(KrigingData* data, int window);
void ikiShowSamplevariogramStyle(bool redraw);
void ikiApplyNestedStructureEdits(bool redraw);
void ikiShowNestedStructure(bool load, KrigingData* data, PlotFrame* plot, int event, bool redraw);
// The ranges of the displayed sample variograms (minima from 0, maxima
// -1e15 when none is displayed).
void ikiSamplevariogramPlotRange(const KrigingData* data, double* xMin, double* xMax, double* yMin, double* yMax);
// The editor's slider limits from all sample variograms of the data.
void ikiVariogramSliderLimits(const KrigingData* data, double* rangeLimit, double* contributionLimit,
                              double* nuggetLimit);
// Sets the plot record up for the canvas (keepOptions: only the automatic
// ranges change).
void ikiSetupVariogramPlot(bool keepOptions, const KrigingData* data, PlotFrame* plot, int window, int control);
// The displayed sample variograms through the laid-out plot; symbolSize 0
// uses each variogram's own size and clears the canvas when none is shown.
void ikiDrawSamplevariograms(const KrigingData* data, int symbolSize);
// The model curve at 100 distances up to the plot's x maximum (and the
// anisotropic curves of the editor's ratios), in the given line (null: the
// default model line).
void ikiDrawVariogramModel(const KrigingData* data, const PlotFrame* plot, const DisplayStyle* line);
// Axes, sample variograms and model; false after the log-scale error.
bool ikiDrawVariogramPlot(const KrigingData* data, PlotFrame* plot, const DisplayStyle* modelLine, int symbolSize);
