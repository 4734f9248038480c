// External unit files: the binding of FORTRAN unit numbers named by array
// control lines to files on disk. Each model keeps one table; the flow
// model's is `mfUnitFiles`. The transport and particle-tracking models use
// the same operations with their own table and prompt.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct UnitFileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

// One binding: the file's full path, the open file (text reading) or none
// while closed, and the unit number.
struct UnitFile {
    std::string path;
    std::unique_ptr<std::FILE, UnitFileCloser> file;
    std::int32_t unit = 0;
};

using UnitFileTable = std::vector<UnitFile>;

// How one model asks for a unit's file: the unit numbers it refuses (its
// own package files) with the Stop text, whether it beeps and shows the
// prompt as a Warning first, the dialog title ("%d" the unit), the
// dialog's proposed name and its filter code.
struct UnitFilePrompt {
    std::vector<std::int32_t> refused;
    const char* refusedText;
    bool warnFirst;
    const char* title;
    const char* initialName;
    int filterCode;
    // The name the out-of-memory report gives when the table cannot grow.
    const char* memoryName = "mfFindOrOpenUnitFile";
    // Where the dialog starts; empty: where the last file dialog was.
    std::string folder;
};

// The lookup the array readers are given: a unit number in, the index of
// its entry in the reader's table out, -1 to abandon the read.
using UnitLookup = int (*)(int unit);

extern UnitFileTable mfUnitFiles;
// The folder of the model file being read, where the flow model's prompt
// for a unit's file starts (the files a model names lie beside it); empty
// outside a read.
extern std::string mfUnitFileFolder;

// The index of the entry for `unit`, reopening its file when it was
// closed; else, after the prompt, a new entry for the file the user
// chooses. -1 for a refused unit (after its Stop), a cancelled dialog, or a
// file that cannot be opened (after a Stop naming file and unit; no entry
// is kept for a new file).
int mfiFindOrOpenUnit(UnitFileTable& table, int unit, const UnitFilePrompt& prompt);

// Asks for the file of a unit that the package files do not name: the file
// dialog, or what a run without a user puts in its place (a fuzz run
// answers Cancel). True when a file was chosen.
using UnitFileChooser = bool (*)(const char* prompt, std::string& directory, std::string& name, int fileType,
                                 const char* initialName);
extern UnitFileChooser mfUnitFileChooser;
// Closes every file of the table; the bindings stay. Returns the count.
int mfiCloseUnitFiles(UnitFileTable& table);
// Closes every file and empties the table.
void mfiFreeUnitFiles(UnitFileTable& table);

// The flow model's lookup: refuses the 25 IUNIT values of the basic
// package ("Error: LOCAT value inconsistent with IUNIT array.").
int mfFindOrOpenUnitFile(int unit);
// The same lookup refusing the 25 IUNIT values given (none when null): for
// a basic file read before its record exists.
int mfFindOrOpenUnitFileRefusing(int unit, const std::int32_t* iunit);
int mfCloseExternalUnitFiles();
void mfFreeExternalUnitFiles();
