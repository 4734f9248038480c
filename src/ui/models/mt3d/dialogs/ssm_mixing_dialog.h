// The source/sink mixing package dialog (dialog 176): the flow packages
// that feed sources and sinks, MXSS, the point source/sink table edited
// period by period on a working copy, the areal concentration arrays and
// the point sources/sinks made from the flow model's boundary cells.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/types.h"

// The working copy of the point sources/sinks: row r stands for the r-th
// entry of every period's list. Per-period and per-species columns are
// held over the rows so that the table binds them directly.
struct PointSourceSinkTable {
    int rows = 0;     // R
    int periods = 0;  // N
    int species = 1;  // mobile species, at least one
    std::vector<std::int32_t> i, j, k;                           // [row]
    std::vector<std::vector<std::int32_t>> typeCodes;            // [period][row]
    std::vector<std::vector<std::array<char, 255>>> typeNames;   // [period][row]
    std::vector<std::vector<std::vector<double>>> concentrations;  // [species][period][row]
    std::vector<BYTE> flags;                                     // [period]
};
extern PointSourceSinkTable mtPointSourceSinkTable;
// The period the table shows (from 1).
extern std::int32_t mtSourceSinkCurrentPeriod;

// 0 after OK, 1 after Cancel or when the table could not be built.
int mtMt3dSourceSinkMixingPackageDialog();

// Builds the table from the stress periods and lays out the sheet; false
// after the out-of-memory report, with nothing left of the table.
bool mtiInitializeSourceSinkMixingDialog();
// Binds and shows period p of the table.
void mtiShowPointSourceSinkValues(int rows, int p);
// Periods flagged as using the previous one take its type names and
// concentrations, in increasing order.
void mtiCopyForwardPointSourceSinkValues(PointSourceSinkTable* table);
void mtiUnlinkSourceSinkSheet(int rows);
void mtiFreeSourceSinkMixingDialog();

// The name a type code shows ("conhead", "well", "river" or "stream",
// "genhead").
const char* mtiPointTypeName(int code, bool streams);
// The checks of OK: every type name valid (each failure a Warning), every
// cell active and not constant concentration, no two rows of one cell and
// type (the first failure of each a Stop). True when the table may be
// stored; the type codes are set from the names.
bool mtiValidatePointSourceSinkTable(PointSourceSinkTable* table, bool streams);
// The table into the stress periods: every list rebuilt, row by row.
void mtiStorePointSourceSinkTable(const PointSourceSinkTable& table);
