// The data set dialogs: the Data Set Browser of the current object, the
// Select Data Set dialog, Save Data Set, the File Formats question, the
// list filling they share and the Data Calculator dialog.
#pragma once

#include <cstdint>
#include <string>

struct DataSet;
struct DataSetList;

// Fills a data set name list box and the time list box of the list's
// active data set ("%.5f"); no list or an empty one empties and greys both.
void fniUpdateTextWindow(DataSetList* list, int nameBox, int timeBox, int window);

// Save Data Set (dialog 91) for the list's active data set; selector 1000
// scalar, 2000 vector.
void fnSaveDataSetDialog(DataSetList* list, int selector);
// File Formats (dialog 155); true when cancelled.
bool fnImportScalarFileTypeDialog();
// The scope kept between openings of Save Data Set.
extern int fnSaveDataSetScope;

// The default file name Save Data Set offers: a data set's name without its
// marks, or a remembered file name without folder and extension, cut to 8
// characters, with ".dat".
std::string fniDefaultDataSetFileName(const std::string& name, bool fromFile);

// The Data Set Browser (dialog 71) of the current module; true when the
// display must be redrawn.
bool fnDataSetBrowserDialog();
// Asks for a time and adds a step interpolated in time (kind 1000 scalar,
// 2000 vector), in place or on a copy. 0 when a step was added, else 1.
int fniInterpolateNewTimeStep(DataSetList* list, DataSet* dataSet, int kind);
// The step itself, without the question for the time: 0 added, 1 not.
int fniAddInterpolatedTimeStep(DataSetList* list, DataSet* dataSet, int kind, double time);

// Select Data Set (dialog 97) over one list; returns the highlighted data
// set at Select, null for an empty list.
DataSet* fnSelectDataSetDialog(DataSetList* list, std::uint8_t allowAllSteps, std::uint8_t* allSteps,
                               std::uint8_t startAtMapped, std::uint8_t showMapped);

// The Data Calculator (dialog 204) of the current object.
void fnDataCalculatorDialog(DataSetList* scalars, DataSetList* vectors, int valueCount);
// The "Use all time steps" choice, kept between openings.
extern std::int8_t fnCalcUseAllTimeSteps;
// Inserts a text at the expression field's caret or over its selection.
// False (after a beep) when the expression would grow past its limit.
bool fniInsertIntoExpression(char* expression, const char* text);

// Select Data Set over a scalar and a vector list in one list box (scalar
// entries first). *isVector tells where the chosen data set came from;
// noDelete greys Delete; preselected is highlighted at opening.
DataSet* fnSelectScalarOrVectorDataSetDialog(DataSetList* scalars, DataSetList* vectors, std::uint8_t allowAllSteps,
                                             std::uint8_t* allSteps, std::uint8_t* isVector, std::uint8_t noDelete,
                                             DataSet* preselected);
// A display entry appended to a private list: "new dataset" with a scratch
// path of its own and no steps. Null after the out-of-memory report.
DataSet* fniNewEndTempFunction(DataSetList* list);
// Unlinks and frees an entry alone (its steps belong to the data set it
// stands for); one not in the list beeps with a Warning.
void fniRemoveEndTempFunction(DataSetList* list, DataSet* entry);
