// Standard dialogs over the program's objects.
#pragma once

// Selects the marked objects of the current module; *cancelled is written
// only when the list was shown.
void gnWinListDialog(unsigned char* cancelled, unsigned char toggle);
// Fills the list box with the current module's objects ("** " before the
// selected ones); marks and names (count slots of 255) are the caller's to
// free with std::free. 1 when a list was built.
int gniMakeWinList(int window, int control, char** marks, char** names, int* count);
// The Duplicate Nodes options; *cancelled 1 after Cancel, or when removing
// duplicates would delete data sets and the user declines.
void gnDuplicateNodeOptions(unsigned char* cancelled);
