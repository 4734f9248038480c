// The areal concentration arrays dialog (dialog 187): per stress period,
// the recharge (kind 0) or evapotranspiration (kind 1) concentrations of
// one mobile species, edited on a working copy that OK stores back.
#pragma once

#include <cstdint>
#include <vector>

#include "data/models/modflow/modflow_values.h"

// The period shown, shared by both kinds and kept between openings.
extern std::int32_t mtArealCurrentPeriod;

// True after OK, false after Cancel or when it could not open.
bool mtArealSourceSinkDialog(int kind, int species);

// Lays out the page and builds the working copy and its flags (period 1's
// cleared, carried forward). False, with both empty, when they could not
// be made whole.
bool mtiSetUpArealSourceSinkDialog(std::vector<ArrayControl>* arrays, std::int32_t* period, int kind,
                                   std::vector<BYTE>* flags, int species);
// Shows one period: navigation, time, multiplier, format, buttons, the
// sheet with its decimals and the shading by ICBUND over all layers.
void mtiShowArealSourceSinkValues(std::vector<ArrayControl>& arrays, std::int32_t* period, int kind, BYTE flag);
// The working copy of `kind` into every stress period's record `species`:
// print code, multiplier, use-previous flag and values.
void mtiStoreArealSourceSinkArrays(const std::vector<ArrayControl>& recharge,
                                   const std::vector<ArrayControl>& evapotranspiration, int kind,
                                   const std::vector<BYTE>& rechargeFlags,
                                   const std::vector<BYTE>& evapotranspirationFlags, int species);
void mtiFreeArealSourceSinkDialog(std::vector<ArrayControl>* arrays, std::vector<BYTE>* flags);
// The sheet's decimals: 4, or -4 when the first transport-active cell of
// layer 1 holds a value above 1e6 or between 1e-30 and 0.001.
int mtiArealSheetDigits(const ArrayControl& array);
