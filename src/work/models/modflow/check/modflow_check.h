// The MODFLOW model checker's findings as the checker window shows them:
// the message of a record and its suggested solution.
#pragma once

#include <string>
#include <vector>

#include "work/models/checker/checker.h"

// The message of a record (codes -14 to 80), its ids filled in: a cell id as
// the cell's i, j, k (zeros for a cell the grid no longer has), the stress
// period, layer or segment numbers as they stand. Any other code gives the
// "Unsupported error id" line.
std::string gnGetModflowErrorText(const CheckerError& record);
// The suggested solution of a record, a line each (a single blank for no
// record, a heading or marker, and code 59); the line count.
int gnGetModflowFixText(std::vector<std::string>& lines, const CheckerError* record);
