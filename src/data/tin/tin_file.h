// The TIN file: every TIN of the TIN module in one card file, first card
// "TIN", one BEGT ... ENDT block per TIN.
#pragma once

#include <cstdio>

// Adds the TINs of the open file (positioned at its start) to the TIN
// list; name is the file's name for the progress bar and the messages.
// 0 when the file was read to its end, 1 when reading stopped (a message
// said why; the TIN being read is dropped, TINs completed before it stay).
// The caller closes the file.
int daiReadTriangleData(std::FILE* file, const char* name);

// Writes every TIN to the file at path. *errorFlag is set to 1 when the file
// could not be written (after the message) and left alone otherwise.
void daiWriteTriangleData(int* errorFlag, const char* path);
