// The project ("super") file that names the component files of a project,
// and the file names the program remembers for each component: set by
// File Open and the project reader, offered and changed by Save As, put
// back to their "untitled" defaults by File New.
#pragma once

#include <cstdio>
#include <string>

// The components, in the order of the Save As rows and the writer's flags.
enum ProjectComponent : int {
    pcMaterials = 0,
    pcBoreholes,
    pcSolids,
    pcCrossSections,
    pcMap,
    pcImage,
    pcSettings,
    pcTins,
    pcMesh2D,
    pcMesh3D,
    pcGrid2D,
    pcGrid3D,
    pcScatter2D,
    pcScatter3D,
    pcComponentCount
};

// The objects whose data sets go to a data set file of their own, in the
// order of the project's DATA cards.
enum ProjectDataSetFile : int {
    pdTins = 0,
    pdMesh2D,
    pdMesh3D,
    pdGrid2D,
    pdGrid3D,
    pdScatter2D,
    pdScatter3D,
    pdDataSetFileCount
};

// File names without directory.
struct ProjectFileNames {
    // The folder of what the project was read from or saved to last (with
    // its trailing '/'), empty until then.
    std::string directory;
    std::string prefix;
    std::string project;
    std::string components[pcComponentCount];
    std::string dataSets[pdDataSetFileCount];  // set by Save As only
};
extern ProjectFileNames daFileNames;

// Every entry but the data set files back to its "untitled" default, the
// project's folder forgotten.
void daResetFileNames();
// Where a save of the project or of its models starts: the project's folder,
// else the folder the program was started in; with its trailing '/'.
std::string daProjectDirectory();
// The default name of a component ("untitled.tin" ...).
const char* daDefaultFileName(int component);

// Set when a project or File Open read a settings file; the File menu
// restores the view stored there and clears it.
extern bool daSettingsFileRead;

// Writes the project file naming the flagged components and data set files
// (names from daFileNames). True when the file could not be written (the
// user was told).
bool daiWriteSuperFile(const char* path, const bool components[pcComponentCount],
                       const bool dataSets[pdDataSetFileCount]);
// Reads a project file from a stream positioned after its identifier;
// directory is the project file's own, with its trailing separator. Each
// component is read by its reader in the order of the file; a missing or
// unreadable component is reported and the others are still read. 0.
int daiReadSuperFile(std::FILE* file, const char* directory);
// The Stop message that the named file does not exist.
void daiReportMissingFile(const char* name);

// The path under which a file reference of a project file is opened: the
// reference itself when it names a directory, else the project directory
// followed by it; where that does not exist, the same path matched without
// regard to letter case and with '\' as a separator.
std::string daiResolveProjectReference(const std::string& reference, const char* directory);
