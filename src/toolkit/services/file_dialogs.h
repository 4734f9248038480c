// The toolkit's file dialogs behind foundation/file_names.h (open and save),
// the replace question, the disk-full check, the font dialogs and the
// directory for temporary files. Directories handed out end with exactly one
// '/'.
#pragma once

#include <string>

#include "foundation/file_names.h"
#include "foundation/font_record.h"

struct LOGFONTA;

// Writes the filter list of the open and save dialogs for a file-type code:
// pairs of NUL-terminated texts (description, patterns), ended by an empty
// text. The project-file layer installs the builder of its file kinds;
// until then every code lists "All Files (*.*)".
using OuFilterBuilder = std::string (*)(int fileType);
void ouSetFilterBuilder(OuFilterBuilder builder);

// Puts the open and save dialogs behind gnFileDialogs.
void tkiConnectFileDialogs();

// Names separated by tabs. 1 to go ahead (none exists, or Replace), 0 to stop.
int ouCheckFile(const char* directory, const char* names, int count);
// The replace question (dialog 11): 1 Replace, 0 Cancel.
int ouConfirmReplace(const char* message);
void ouCheckDiskFull();

// 1 when a font was chosen (the value then refers to a new registered
// record), 0 when cancelled (the value is unchanged).
int ouChooseFont(FontValue* font);
// The platform's font dialog over the frame, for scalable screen fonts that
// exist, opened on *font: true with the choice in *font, false (and *font
// as it was) on Cancel.
bool ouRunFontDialog(LOGFONTA* font);
void ouFreeFontRecords();

// The temporary directory, tested by creating and removing a scratch file
// in it; empty when the user gave up on finding a writable one.
void ouGetTempDirectory(std::string& out);
