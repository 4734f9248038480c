// Fixed-column fields of FORTRAN input lines, the read-error report of the
// model file readers, and the test of the 3D grid's axis layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"

// A numeric field as FORTRAN's formatted input reads it: blanks and tabs
// inside it are ignored and an all-blank field is 0. A real may lack its
// point, take a D, E or Q exponent letter in either case or a signed
// exponent without a letter ("1.5-3"); without a point its last `decimals`
// digits are decimals (F10.3 reads "12345" as 12.345). False for anything
// else ("1x", "1O.", "1.e"), and for an integer beyond 64 bits.
bool mfiReadFortranInteger(std::string_view field, long long* value);
bool mfiReadFortranReal(std::string_view field, int decimals, double* value);

// Each reader takes one value from the first min(n, length) characters of
// the line, read as FORTRAN reads an In or Fn.0 field (above). On success
// the field is removed from the front of the line. A numeric field that is
// blank, or a line with nothing left, reads 0 as FORTRAN reads a blank
// field (a short record is padded with blanks); a field that is not a
// whole number, or an integer beyond 32 bits, fails and leaves the line
// unchanged. The byte form keeps the low 8 bits; the float form rounds to
// single precision; the string form takes the field's first word and fails
// on a blank field.
bool mfGetFixedFieldInt(std::string& line, int n, std::int32_t* value);
bool mfGetFixedFieldDouble(std::string& line, int n, double* value);
bool mfGetFixedFieldFloat(std::string& line, int n, float* value);
bool mfGetFixedFieldByte(std::string& line, int n, BYTE* value);
bool mfGetFixedFieldString(std::string& line, int n, std::string* value);

// A FORTRAN double-precision exponent letter (D or d after a digit or a
// point, before a sign or digit) becomes "e", in place, so that the C
// number parsers read it.
void mfiNormalizeFortranExponent(std::string& text);

// Beeps and shows the Stop message of a failed read of the file (named by
// the part after its last slash or backslash; the caller's path is left
// as it is): line -1 for a premature end of the file, else the 1-based
// line; `message` (may be null) ends the text.
void mfReportReadError(const char* path, int line, const char* message);

// Whether the memory a read would build from counts in a file fits what the
// system has free; else false after the Stop (through mfReportReadError)
// that names the file, the line and both sizes. A read asks before it
// makes anything, so a file naming a grid or steps beyond the machine
// cannot take it down. Memory the system does not report is taken as free.
bool mfiMemoryFits(const char* path, int line, double bytes);

// The bytes a model grid of `cells` cells takes: the grid, its cells and
// nodes and the model values of every cell.
constexpr double kMfBytesPerCell = 400.0;

// True when the 3D grid's axes number cells as MODFLOW does: the j axis
// crossed with the i axis gives the k axis.
bool mfCheckIJKOrientation();
