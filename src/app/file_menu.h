// The project commands of the File menu: New, Open, and the view after
// files were opened (by Open or on the command line).
#pragma once

// File > New: asks, empties the project and starts again from the default
// settings.
void gsiFileNew();
// File > Open.
void gsiFileOpen();
// File > Import: the view framed on what came in, selections cleared.
void gsiFileImport();
// File > Export.
void gsiFileExport();
// After files were opened: the view stored in a settings file that was
// read (then forgotten), otherwise the view framed on the scene.
void gsApplyOpenedView();

// The shell's names for the file layer's commands.
void daDeleteAllData();
void daSetUntitledFileNames();
