// The Interpolate -> Object dialog and interpolation scripts: writing one
// instead of running, and reading one back to run what it records.
#pragma once

#include <cstdint>
#include <string>

#include "work/interp/scatter/interp_object.h"

// Behind scInterpHooks.
void scInterpolateToObjectDialog(const char* title, std::uint8_t* cancelled);
void scWriteInterpolationScript(std::uint8_t is2D, std::uint8_t allTimeSteps, double time, int target);
void scReadInterpolationScript();
// Takes the first word off the line when it is a card name and returns its
// code (ISCRIPT 0 ... KT 16); 17 for anything else.
int scGetScriptCardCode(std::string& line);
// The reading half of the script command, after its two file dialogs;
// false when a card stopped it (after the message).
bool sciRunInterpolationScript(const char* scriptPath);
