// The MODFLOW model checker's findings as the checker window shows them:
// the message of a record and its suggested solution.
#pragma once

#include <string>
#include <vector>

#include "work/models/checker/checker.h"

// The message of a record (codes -14 to 85), its ids filled in: a cell id as
// the cell's i, j, k (zeros for a cell the grid no longer has), the stress
// period, layer or segment numbers as they stand. Any other code gives the
// "Unsupported error id" line.
std::string gnGetModflowErrorText(const CheckerError& record);
// The suggested solution of a record, a line each (a single blank for no
// record, a heading or marker, and code 59); the line count.
int gnGetModflowFixText(std::vector<std::string>& lines, const CheckerError* record);

// Which packages a run checks and whether it lists warnings (the check
// options as the run needs them).
struct ModflowCheckScope {
    bool basic = true, output = true, bcf = true, recharge = true, et = true, river = true, stream = true;
    bool drain = true, generalHead = true, specHead = true, well = true, barrier = true;
    bool suppressWarnings = false;
};

// Checks the flow model in memory into records (the previous ones
// dropped): each chosen package that is switched on gives its heading, its
// warnings (or -1) unless they are suppressed, and its errors (or -2). The
// record count; 0 without a basic package. A boundary condition in an
// inactive cell switches "Display Inactive Cells" on.
int mfCheckModflowModel(std::vector<CheckerError>& records, const ModflowCheckScope& scope);
