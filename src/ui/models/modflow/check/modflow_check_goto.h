// The MODFLOW model checker's lines in the checker window and the cells its
// findings are about.
#pragma once

#include <string>
#include <vector>

#include "work/models/checker/checker.h"

// The message lines of the first count records with the repeat limit of
// the MODFLOW check options; the line count (0 when the arrays could not
// grow).
int mfBuildModflowCheck(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                        std::vector<const CheckerError*>& recordPointers);
// A cell finding selects its cell with the Select Cells tool (42), a layer
// finding its layer with the Select k tool (46), both in the 3D grid
// module; a barrier finding (71) selects both its cells and leaves the
// module and tool as they are. 1 when something was selected; findings of
// no cell or layer, headings, no record and cells or layers the grid no
// longer has: 0.
int gnGoToModflowError(const CheckerError* record);

// The run of the MODFLOW check with the packages and warnings the check
// options choose: the records (the previous ones dropped), their count.
int mfRunModflowCheck(std::vector<CheckerError>& records);
