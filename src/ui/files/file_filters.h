// The file filters of the open and save dialogs, named by FileFilterCode,
// and two small services of the print path beside them: the width of the
// view's world window and the choice of a shaded or a wireframe picture.
//
// FileFilterCode is a numbering of its own, not the file type found from a
// file's content: the filters only help the user find files.
#pragma once

#include <string>

// The number of rows of the filter table.
constexpr int OU_FILTER_ROWS = 73;
// The size of the buffer the open and save dialogs give the filter builder.
constexpr int OU_FILTER_BUFFER = 3000;

// Stores the pattern of every row of the table (done by the settings'
// fresh start; ouBuildFileFilter does it too when nobody has yet).
void ouInitializeFileExtensions();
// Writes the filter list of the code into buffer (at least size bytes):
// for each row the shown text ("TIN Files (*.tin)") and a NUL, the pattern
// and a NUL; two NULs end the list. Returns the bytes written before the
// two final NULs. A list that would not fit is cut after the last whole
// row that does, so the result always ends properly.
int ouBuildFileFilter(int code, char* buffer, int size = OU_FILTER_BUFFER);
// The same list as one string (the texts with their NULs, then one empty
// text): the filter builder of the toolkit's open and save dialogs.
std::string ouFileFilterText(int code);
// X maximum minus x minimum of the view's world window.
double ouGetWorldWidth();
// The option dialog "Select Postscript Image" on the print picture choice
// (0 shaded, 1 wireframe); Cancel leaves it. Always 1.
int ouSelectPostscriptImage();
// Installs the filter builder into the open and save dialogs and the
// pattern set-up into the settings' fresh start.
void ouInstallFileFilters();
