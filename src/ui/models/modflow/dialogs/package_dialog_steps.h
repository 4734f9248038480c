// Steps the boundary-condition package dialogs share: the file path of a
// chosen file, whether the output-control package is in use, dropping a
// control's or a sheet's bindings, the dialog's event wait, and Import with
// its all-or-nothing read.
#pragma once

#include <functional>
#include <string>

std::string mfiJoinPath(const std::string& directory, const std::string& name);
// The basic package's IUNIT value at the output control's slot is not 0.
bool mfiOutputControlInUse();
// Control id of dialog n no longer writes to or shows a variable.
void mfiUnbindControl(int n, int id);
// Every cell of the sheet loses its variable (its size, titles and
// protection stay).
void mfiUnbindSheetCells(int n, int id);
// The next event of dialog n, waited on alone; a redraw of the dialog
// switches the hourglass off and is not handed on.
int mfiNextPackageDialogEvent(int n);
// Asks for a package file and reads it in place of the package: `renew`
// throws the package away and makes it again, `read` reads the path into
// it (true when the whole file was read); a failed read renews it again,
// so the package is never half-filled. Then `setUp` builds the dialog
// anew and the external unit files are closed. False when the set-up
// failed; *read (when given) tells whether a file was read.
bool mfiImportPackageFile(const char* prompt, int fileType, const char* pattern, const std::function<void()>& renew,
                          const std::function<bool(const char*)>& read, const std::function<bool()>& setUp,
                          bool* chosen = nullptr);
