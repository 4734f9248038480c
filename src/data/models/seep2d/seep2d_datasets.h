// The SEEP2D solution data sets: the blocks that the outside program adds
// to the data set files (ASCII "BEGSEEP" blocks, binary cards 170 to 210
// after card 145), the pairing of a flow-rate data set with its
// flow-function data set, and the total flow rate.
//
// These data sets live in the two lists of the SEEP2D model record, not in
// the 2D mesh's own lists; each holds one value per node id from 1 to the
// mesh's largest node id.
#pragma once

#include <cstdio>

struct DaBinaryHeader;
struct DataSet;

// One ASCII block, read from the current position up to its "ENDDS".
// lineCounter is the caller's line number, advanced for every line read.
// True on error (the message given, the block's data set deleted).
bool spReadSeep2DAsciiScalarFile(std::FILE* file, const char* path, bool showProgress, int* lineCounter);
// The binary cards after card 145 (and its trailing record marker) up to
// card 210. The header gives the byte order, the record markers and the
// float and flag sizes of the steps. True on error (the message given, the
// block's data set deleted).
bool spReadSeep2DBinaryScalarFile(std::FILE* file, const char* path, const DaBinaryHeader& header,
                                  bool showProgress);

// The flow rate of the solution paired with the 2D mesh's active scalar
// data set (the Data Set Browser calls it after a change of the active
// data set or step).
void spComputeSeep2DFlowrate();

// Deletes every data set of both SEEP2D lists, clearing every pairing
// that points at them first (the 2D mesh's own data sets point at the
// flow-rate data set of the file they came from).
void spDeleteSolutionDataSets();
// A data set of the 2D mesh read from a file that held SEEP2D blocks is
// paired with the flow-rate data set active now.
void spPairWithActiveFlowrate(DataSet* dataSet);
