// What the MODFLOW model check covers: the packages checked, whether
// warnings are listed, and how often a repeated error is listed. Kept in
// the settings file; edited by the check options dialog.
#pragma once

#include <cstdint>

struct ModflowCheckOptions {
    std::uint8_t checkBasic = 1, checkOutput = 1, checkBCF = 1, checkRecharge = 1, checkET = 1, checkRiver = 1;
    std::uint8_t checkStream = 1, checkDrain = 1, checkGeneralHead = 1, checkSpecHead = 1, checkWell = 1;
    std::uint8_t checkBarrier = 1;
    std::uint8_t suppressWarnings = 0;
    std::int32_t repeatedErrorMode = 1;  // 0 every repetition, 1 at most maxRepeatedErrors
    std::int32_t maxRepeatedErrors = 5;  // 1 .. 1000
};

extern ModflowCheckOptions modflowCheckOptions;

// Section "MODFLOW CHECK set up" of the settings file; a missing key
// gives its built-in value.
void mfReadCheckDefaults(const char* file);
void mfWriteCheckDefaults(const char* file);

// Runs the options dialog; without the basic package it does not open.
// A stress package not in use is shown clear and disabled, and OK keeps
// its stored flag.
void mfModflowCheckOptionsDialog();
