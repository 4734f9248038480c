// The two small prompts of the selection commands: an id (dialog 48) and a
// real number (dialog 23), each under its prompt text.
#pragma once

// Asks for an integer starting at *id; true with *id set after OK.
bool seAskForId(const char* prompt, int* id);
// Asks for a real shown with `digits` decimals; OK keeps the typed value,
// Cancel restores the old one. True after OK.
bool seAskForReal(const char* prompt, double* value, int digits);
