/*
 * Binds FORTRAN unit numbers to open files through a table that a caller passes in. A lookup first
 * rejects refused units, then searches the table, and only for an unknown unit asks the chooser
 * for a file and appends an entry. Closing keeps the entries, so the next lookup reopens the same
 * path without asking; freeing drops them. The flow model's functions at the end apply these steps
 * to the global table.
 */
#include "data/models/modflow/fortran/unit_files.h"

#include <algorithm>
#include <new>

#include "data/models/modflow/modflow_packages.h"
#include "foundation/file_names.h"
#include "foundation/messages.h"

UnitFileTable mfUnitFiles;
std::string mfUnitFileFolder;
UnitFileChooser mfUnitFileChooser = ouGetOpenFileName;

namespace {

std::FILE* openForReading(const std::string& path) { return std::fopen(path.c_str(), "r"); }

void reportUnopened(const std::string& path, int unit) {
    tkBeep();
    gnMessage(mkStop, gnFormatText("Unable to open file %s for unit number %d.", path.c_str(), unit).c_str());
}

}  // namespace

int mfiFindOrOpenUnit(UnitFileTable& table, int unit, const UnitFilePrompt& prompt) {
    // Tested before the table, so a unit that is already bound is still rejected. IUNIT slots
    // holding 0 are in the list too, which then refuses unit 0.
    if (std::find(prompt.refused.begin(), prompt.refused.end(), unit) != prompt.refused.end()) {
        gnMessage(mkStop, prompt.refusedText);
        return -1;
    }
    for (std::size_t n = 0; n < table.size(); ++n) {
        UnitFile& entry = table[n];
        if (entry.unit != unit) continue;
        // An open file is handed back at its current read position, so successive arrays can
        // follow one another in it; a reopened file starts at its beginning.
        if (!entry.file) {
            entry.file.reset(openForReading(entry.path));
            if (!entry.file) {
                reportUnopened(entry.path, unit);
                return -1;
            }
        }
        return static_cast<int>(n);
    }
    const std::string text = gnFormatText(prompt.title, unit);
    if (prompt.warnFirst) {
        tkBeep();
        gnMessage(mkWarning, text.c_str());
    }
    std::string directory = prompt.folder, name = prompt.initialName ? prompt.initialName : "";
    if (!mfUnitFileChooser || !mfUnitFileChooser(text.c_str(), directory, name, prompt.filterCode, prompt.initialName))
        return -1;
    UnitFile entry;
    // Joined without a separator, so the directory has to end with one.
    entry.path = directory + name;
    entry.unit = unit;
    entry.file.reset(openForReading(entry.path));
    if (!entry.file) {
        reportUnopened(entry.path, unit);
        return -1;
    }
    try {
        // If growth fails, entry still owns the file and closes it on return.
        table.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(prompt.memoryName);
        return -1;
    }
    return static_cast<int>(table.size()) - 1;
}

int mfiCloseUnitFiles(UnitFileTable& table) {
    for (UnitFile& entry : table) entry.file.reset();
    return static_cast<int>(table.size());
}

// Swapping with a temporary also gives back the vector's storage, and destroying the entries
// closes their files.
void mfiFreeUnitFiles(UnitFileTable& table) { UnitFileTable().swap(table); }

int mfFindOrOpenUnitFile(int unit) { return mfFindOrOpenUnitFileRefusing(unit, mfBasic ? mfBasic->iunit : nullptr); }

int mfFindOrOpenUnitFileRefusing(int unit, const std::int32_t* iunit) {
    UnitFilePrompt prompt{{},
                          "Error: LOCAT value inconsistent with IUNIT array.",
                          true,
                          "Select the external file for unit number %d.",
                          "*.dat",
                          999,
                          "mfFindOrOpenUnitFile",
                          mfUnitFileFolder};
    // The package files' own units; a model without its basic package has
    // none to refuse.
    if (iunit) prompt.refused.assign(iunit, iunit + 25);
    return mfiFindOrOpenUnit(mfUnitFiles, unit, prompt);
}

int mfCloseExternalUnitFiles() { return mfiCloseUnitFiles(mfUnitFiles); }

void mfFreeExternalUnitFiles() { mfiFreeUnitFiles(mfUnitFiles); }
