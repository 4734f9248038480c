/*
 * Writes and reads the list that ties each file of a particle-tracking run to a key and a FORTRAN
 * unit, and carries the saving or loading on into the files it lists. On export the other writers
 * run between the lines, so the list is put in place only after they have succeeded. On import
 * each line is split into key, unit and name, and main data, time and package files are read as
 * their lines come up. A package is read into a fresh record while the model's own waits aside.
 * Names are resolved against one shared folder, which has to be set beforehand.
 */
#include "work/models/modpath/files/name_file.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/files/card_file.h"
#include "data/models/modflow/boundary_cells.h"
#include "work/models/modflow/files/package_lines.h"
#include "work/models/modflow/files/point_bc_files.h"
#include "work/models/modflow/files/recharge_et_files.h"
#include "work/models/modflow/files/stream_file.h"
#include "work/models/modflow/fortran/fixed_fields.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "work/models/modpath/files/loc_tim_files.h"
#include "work/models/modpath/files/main_data_file.h"
#include "data/models/modpath/modpath_data.h"
#include "data/models/modpath/modpath_options.h"
#include "foundation/file_names.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

// Gives the IUNIT entry that a package's slot index points to. Without a basic package record, or
// with an index outside 0 to 24, the caller gets a shared dummy that is zeroed on each such call:
// reading it says the package is off, and writing to it changes nothing in the model.
std::int32_t& slotOf(std::int32_t MfIunitSlots::*key) {
    static std::int32_t none = 0;
    const std::int32_t n = mfIunitSlots.*key;
    if (!mfBasic || n < 0 || n >= 25) {
        none = 0;
        return none;
    }
    return mfBasic->iunit[n];
}

// ---- The seven package files in the particle tracker's form ---------------------------

// What one package keeps in the stress periods, swapped between a period
// and a holder, and freed from a period.
struct PeriodPart {
    // Exchanges the package's fields between two periods, so a second call with the same pair puts
    // both back as they were.
    void (*swap)(StressPeriod* a, StressPeriod* b);
    // Releases the package's values that the period holds at the time of the call, whether they
    // are the old or the newly read ones.
    void (*free)(StressPeriod* p);
};

// The two integers travel with the two arrays, so a period that is put back after a failed read
// has the same set it had before. The swap functions below follow the same rule for their
// packages: flags and data move together.
void swapRecharge(StressPeriod* a, StressPeriod* b) {
    std::swap(a->inrech, b->inrech), std::swap(a->inirch, b->inirch);
    std::swap(a->rech, b->rech), std::swap(a->irch, b->irch);
}
void freeRecharge(StressPeriod* p) { mfFreeArrayValues(&p->rech), mfFreeArrayValues(&p->irch); }
void swapET(StressPeriod* a, StressPeriod* b) {
    std::swap(a->insurf, b->insurf), std::swap(a->inevtr, b->inevtr);
    std::swap(a->inexdp, b->inexdp), std::swap(a->inievt, b->inievt);
    std::swap(a->surf, b->surf), std::swap(a->evtr, b->evtr), std::swap(a->exdp, b->exdp), std::swap(a->ievt, b->ievt);
}
void freeET(StressPeriod* p) {
    for (ArrayControl* a : {&p->surf, &p->evtr, &p->exdp, &p->ievt}) mfFreeArrayValues(a);
}
// The use-previous flag goes with the list, since a restored list with the flag of a failed read
// would no longer say what the period said before.
void swapWells(StressPeriod* a, StressPeriod* b) {
    std::swap(a->wellUsePrevious, b->wellUsePrevious), std::swap(a->wells, b->wells);
}
void swapRivers(StressPeriod* a, StressPeriod* b) {
    std::swap(a->riverUsePrevious, b->riverUsePrevious), std::swap(a->rivers, b->rivers);
}
void swapStreams(StressPeriod* a, StressPeriod* b) {
    std::swap(a->streamUsePrevious, b->streamUsePrevious), std::swap(a->irdflg, b->irdflg);
    std::swap(a->iptflg, b->iptflg), std::swap(a->streamSegments, b->streamSegments);
}
void swapDrains(StressPeriod* a, StressPeriod* b) {
    std::swap(a->drainUsePrevious, b->drainUsePrevious), std::swap(a->drains, b->drains);
}
void swapGeneralHeads(StressPeriod* a, StressPeriod* b) {
    std::swap(a->ghbUsePrevious, b->ghbUsePrevious), std::swap(a->generalHeads, b->generalHeads);
}

// Reads a package file into a fresh record with fresh period values; the
// model's package (record and period values) and IUNIT entry are replaced
// only when the whole file was read, else they stay as they were.
template <typename T>
bool readPackage(T*& global, int (*create)(), bool (*import)(const char*, T*, bool), std::string T::*fileName,
                 std::int32_t MfIunitSlots::*slot, const PeriodPart& part, int unit, const std::string& path,
                 const std::string& written, const char* failure) {
    // The model's values are parked in held, and each period gets those of a default StressPeriod
    // in exchange, so the reader starts without remains of the old package.
    std::vector<StressPeriod*> periods = mfiPeriodList();
    std::vector<StressPeriod> held(periods.size());
    for (std::size_t n = 0; n < periods.size(); ++n) part.swap(periods[n], &held[n]);
    // From here until the outcome is known, this pointer is the only hold on the old record. The
    // global has to be free because create() and the import work through it.
    T* old = global;
    global = nullptr;
    // A reference into the model's table (or the dummy of slotOf), so the unit set here is in
    // force while the import runs, and the failure path can undo it through the same name.
    std::int32_t& iunit = slotOf(slot);
    const std::int32_t oldUnit = iunit;
    iunit = unit;
    // The import is handed the record that create() left in the global, so it may run only after
    // create() succeeded.
    const bool ok = create() && import(path.c_str(), global, true);
    if (ok) {
        global->*fileName = written;
        global->isDefault = 0;
        for (std::size_t n = 0; n < periods.size(); ++n) {
            // The old values are freed in three steps: the first swap brings them back into the
            // period, free releases them there, and the second swap returns the new values from
            // the holder. Leaving out the last swap would lose what was just read.
            part.swap(periods[n], &held[n]);
            part.free(periods[n]);
            part.swap(periods[n], &held[n]);
        }
        delete old;
        return true;
    }
    // The failure path undoes the steps above. Whatever part of the new values was read must be
    // freed before the old ones are swapped in; the other way round, free would release the
    // model's own values.
    iunit = oldUnit;
    gnBusyCursor(0);
    gnMessage(mkStop, failure);
    for (std::size_t n = 0; n < periods.size(); ++n) {
        part.free(periods[n]);
        part.swap(periods[n], &held[n]);
    }
    // The global is null here when create() made no record, which delete accepts.
    delete global;
    global = old;
    return false;
}

// These five adapters give the cell and segment freeing functions the signature that PeriodPart
// stores.
void freeWells(StressPeriod* p) { mfiFreeWellCells(p); }
void freeRivers(StressPeriod* p) { mfiFreeRiverCells(p); }
void freeStreams(StressPeriod* p) { mfiFreeStreamSegments(p); }
void freeDrains(StressPeriod* p) { mfiFreeDrainCells(p); }
void freeGeneralHeads(StressPeriod* p) { mfiFreeGeneralHeadCells(p); }

const PeriodPart kRechargePart{swapRecharge, freeRecharge};
const PeriodPart kETPart{swapET, freeET};
const PeriodPart kWellPart{swapWells, freeWells};
const PeriodPart kRiverPart{swapRivers, freeRivers};
const PeriodPart kStreamPart{swapStreams, freeStreams};
const PeriodPart kDrainPart{swapDrains, freeDrains};
const PeriodPart kGeneralHeadPart{swapGeneralHeads, freeGeneralHeads};

// Ties each package key to its global record, creator, reader, file name member, unit slot and
// period part. The file is opened under path, while the record keeps written, the name as it stood
// in the name file. A key that matches none of the first six ends up at the general head package,
// so the caller must have checked it with isKnownKey() before.
bool readPackageLine(const std::string& key, int unit, const std::string& path, const std::string& written) {
    if (key == "rch")
        return readPackage(mfRecharge, mfInitializeRecharge, mfImportRecharge, &RechargePackage::rchFile,
                           &MfIunitSlots::rch1, kRechargePart, unit, path, written,
                           "Error reading the specified recharge file.");
    if (key == "evt")
        return readPackage(mfET, mfInitializeET, mfImportET, &ETPackage::evtFile, &MfIunitSlots::evt1, kETPart, unit,
                           path, written, "Error reading the specified evapotranspiration file.");
    if (key == "wel")
        return readPackage(mfWell, mfInitializeWell, mfImportWell, &WellPackage::welFile, &MfIunitSlots::wel1,
                           kWellPart, unit, path, written, "Error reading the specified well file.");
    if (key == "riv")
        return readPackage(mfRiver, mfInitializeRiver, mfImportRiver, &RiverPackage::rivFile, &MfIunitSlots::riv1,
                           kRiverPart, unit, path, written, "Error reading the specified river file.");
    if (key == "str")
        return readPackage(mfStream, mfInitializeStream, mfImportStream, &StreamPackage::strFile, &MfIunitSlots::str1,
                           kStreamPart, unit, path, written, "Error reading the specified stream file.");
    if (key == "drn")
        return readPackage(mfDrain, mfInitializeDrain, mfImportDrain, &DrainPackage::drnFile, &MfIunitSlots::drn1,
                           kDrainPart, unit, path, written, "Error reading the specified drain file.");
    return readPackage(mfGeneralHead, mfInitializeGeneralHead, mfImportGeneralHead, &GeneralHeadPackage::ghbFile,
                       &MfIunitSlots::ghb1, kGeneralHeadPart, unit, path, written,
                       "Error reading the specified general head file.");
}

// Compares exactly, so the key must already be in lower case, as parseLine() leaves it.
bool isPackageKey(const std::string& key) {
    for (const char* k : {"rch", "evt", "wel", "riv", "str", "drn", "ghb"})
        if (key == k) return true;
    return false;
}

// ---- Lines of the name file -------------------------------------------------------------

// The folder of the file whose names are being resolved: the response
// file for the name file, the name file for what it names.
std::string namingFolder;

// A name from the file: as given when it starts at the root, else in the
// folder of the file that names it (the start directory before any file
// named one); backslashes become slashes.
std::string resolve(const std::string& name) {
    std::string out = name;
    // With the naming folder "/sim/", the name "..\data\x.wel" becomes "/sim/../data/x.wel": the
    // parts are joined but ".." is not folded. An empty name also takes this branch and comes out
    // as the folder itself.
    if (out.empty() || (out[0] != '/' && out[0] != '\\')) {
        std::string folder = namingFolder;
        if (folder.empty()) ouGetStartDirectory(folder);
        if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
        out = folder + out;
    }
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

// Holds how far the parsing of one line got. An empty key means a blank line, haveUnit tells that
// the second token was a whole number, and haveName is set only after haveUnit, so the importer
// can report the first item that is wrong.
struct NameLine {
    std::string key;
    bool haveUnit = false;
    std::int32_t unit = 0;
    bool haveName = false;
    std::string name;
};

// The key (lowercased), the unit and the name: bare, or in double or single
// quotes (blanks kept inside them).
NameLine parseLine(const std::string& text) {
    NameLine l;
    // The carriage return counts as a blank here and below, so a file with CR LF line ends does
    // not get it into a key or a name.
    std::size_t at = text.find_first_not_of(" \t\r");
    if (at == std::string::npos) return l;
    std::size_t end = text.find_first_of(" \t\r", at);
    if (end == std::string::npos) end = text.size();
    // Traced example: the line "MAIN 11 'my run.mdf'" gives the key "main", the unit 11 and the
    // name "my run.mdf".
    l.key = text.substr(at, end - at);
    for (char& c : l.key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    at = text.find_first_not_of(" \t\r", end);
    if (at == std::string::npos) return l;
    end = text.find_first_of(" \t\r", at);
    if (end == std::string::npos) end = text.size();
    const char* s = text.c_str() + at;
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is stepped over by
    // hand.
    if (*s == '+') ++s;
    auto [p, ec] = std::from_chars(s, text.c_str() + end, l.unit);
    // The number must fill the whole token: "12a" stops at the letter, and a value beyond 32 bits
    // sets ec. Both leave haveUnit false.
    if (ec != std::errc() || p != text.c_str() + end) return l;
    l.haveUnit = true;
    at = text.find_first_not_of(" \t\r", end);
    if (at == std::string::npos) return l;
    const char quote = text[at];
    if (quote == '"' || quote == '\'') {
        const std::size_t close = text.find(quote, at + 1);
        // A quote that is never closed and an empty pair of quotes both leave haveName false, so
        // neither becomes a file name.
        if (close == std::string::npos || close == at + 1) return l;
        l.name = text.substr(at + 1, close - at - 1);
    } else {
        end = text.find_first_of(" \t\r", at);
        if (end == std::string::npos) end = text.size();
        l.name = text.substr(at, end - at);
    }
    l.haveName = true;
    return l;
}

void setName(char (&field)[128], const std::string& name) { std::snprintf(field, sizeof field, "%s", name.c_str()); }

// The keys the importer acts on. A line with some other key is passed over before its unit and
// name are looked at, so it cannot fail the import.
bool isKnownKey(const std::string& key) {
    for (const char* k : {"main", "time", "locations", "cbf", "endpoint", "pathline", "time-series", "list", "budget",
                          "head(binary)"})
        if (key == k) return true;
    return isPackageKey(key);
}

// ---- Writing -------------------------------------------------------------------------------

bool writeLine(std::FILE* f, const char* key, int unit, const std::string& name) {
    // A line is never empty, so a count above zero means that the stream took it; fprintf gives a
    // negative value on an error.
    return std::fprintf(f, "%s %d %s\n", key, unit, name.c_str()) > 0;
}

// The files this save writes go into the simulation's folder under the
// file-name part of their names: a name read from another name file
// ("../data/x.wel", or a full path) must not send a save elsewhere.
std::string bare(const std::string& name) {
    // The extraction gets a copy, so the name kept in the simulation stays as it was.
    std::string s = name;
    return daExtractFileName(s);
}

// The two parts are joined without a separator: mpDirectory must already end in one, unless it is
// empty.
std::string inDirectory(const std::string& name) { return std::string(mpDirectory) + bare(name); }

}  // namespace

std::string mpiResolveFileName(const std::string& name) { return resolve(name); }

// The old folder is saved in the initializer list, before the body replaces it. Scopes must end in
// the reverse order of their making, or an outer folder would be restored too early.
MpNamingFolder::MpNamingFolder(const std::string& path) : before_(namingFolder) { mpiSetNamingFolder(path); }
MpNamingFolder::~MpNamingFolder() { namingFolder = before_; }

void mpiSetNamingFolder(const std::string& path) {
    std::string folder;
    daExtractDirectory(path.c_str(), folder);
    // A relative path is fixed now: a later dialog may change the folder
    // the program stands in.
    std::error_code error;
    // An empty folder part stands for the current directory, which is why "." goes in for it.
    const std::filesystem::path absolute = std::filesystem::absolute(folder.empty() ? "." : folder, error);
    // lexically_normal() folds "." and ".." by text alone, so "/sim/run/../data/" becomes
    // "/sim/data/" without a look at the disk. If absolute() fails, the folder stays as it was
    // taken from the path.
    if (!error) folder = absolute.lexically_normal().string();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    namingFolder = folder;
}

bool mpiExportNameFile(const char* path) {
    if (!mpFileData || !mpGeneralOptions || !mpOutputOptions || !mpParticleOptions) {
        gnMessage(mkStop, "There is no MODPATH simulation to write.");
        return false;
    }
    PlatformAtomicFile file;
    if (!mfiOpenPackageFile(file, path)) return false;
    std::FILE* f = file.file();
    const ModpathFileData& d = *mpFileData;
    const ModpathOutputOptions& o = *mpOutputOptions;
    // Every file is named as it lies in the save's folder, where the files
    // this save writes go and the tracker writes its own; each file is
    // written whole or not at all, and the first that fails ends the save
    // before the name file is put in place.
    bool ok = writeLine(f, "list", d.summaryUnit, bare(d.summaryFile));
    // From here on ok carries the outcome: once it is false, the && chains and the tests of ok
    // keep the later writers from running.
    ok = ok && writeLine(f, "main", d.mainUnit, bare(d.mainFile));
    ok = ok && mpiExportMainDataFile(inDirectory(d.mainFile).c_str());
    ok = ok && writeLine(f, "locations", d.locationsUnit, bare(d.locationsFile));
    // When the starting locations come from an endpoint file, that file is only named in the line
    // above. Writing here would put a starting locations file in its place.
    if (ok && !mpParticleOptions->useEndpointFile)
        ok = mpiExportStartingLocationsFile(inDirectory(d.locationsFile).c_str());
    // The tracker needs a time file only when it reads its time points from one (timePointOption
    // 1), and time points matter only for time series (mode 2) or for pathlines (mode 1) with
    // recording at given times.
    const bool timed = ((o.outputMode == 1 && o.recordAtTimes) || o.outputMode == 2) && o.timePointOption == 1;
    if (ok && timed) {
        ok = writeLine(f, "time", d.timeUnit, bare(d.timeFile));
        ok = ok && mpiExportTimeDataFile(inDirectory(d.timeFile).c_str());
    }
    // A composite budget belongs to a transient flow run, the case where iss is 0; for a steady
    // one, or without this package record, the line is left out.
    if (mfBCF && !mfBCF->iss) ok = ok && writeLine(f, "cbf", d.compositeBudgetUnit, bare(d.compositeBudgetFile));
    ok = ok && writeLine(f, "endpoint", d.endpointUnit, bare(d.endpointFile));
    if (o.outputMode == 1) ok = ok && writeLine(f, "pathline", d.pathlineUnit, bare(d.pathlineFile));
    if (o.outputMode == 2) ok = ok && writeLine(f, "time-series", d.timeSeriesUnit, bare(d.timeSeriesFile));

    // One row of the package table below. The name pointer is null when the model has no record of
    // the package, which can happen even though its IUNIT entry is set.
    struct Package {
        const char* key;
        std::int32_t MfIunitSlots::*slot;
        const std::string* name;
        bool (*write)(const char*, bool);
    };
    const Package packages[] = {
        {"rch", &MfIunitSlots::rch1, mfRecharge ? &mfRecharge->rchFile : nullptr, mfExportRecharge},
        {"evt", &MfIunitSlots::evt1, mfET ? &mfET->evtFile : nullptr, mfExportET},
        {"wel", &MfIunitSlots::wel1, mfWell ? &mfWell->welFile : nullptr, mfExportWell},
        {"riv", &MfIunitSlots::riv1, mfRiver ? &mfRiver->rivFile : nullptr, mfExportRiver},
        {"str", &MfIunitSlots::str1, mfStream ? &mfStream->strFile : nullptr, mfExportStream},
        {"drn", &MfIunitSlots::drn1, mfDrain ? &mfDrain->drnFile : nullptr, mfExportDrain},
        {"ghb", &MfIunitSlots::ghb1, mfGeneralHead ? &mfGeneralHead->ghbFile : nullptr, mfExportGeneralHead},
    };
    for (const Package& p : packages) {
        const int unit = slotOf(p.slot);
        // A unit of 0 means that the package is off in the flow model. After a failure the loop
        // only runs out without writing.
        if (unit == 0 || !ok) continue;
        const std::string name = p.name ? bare(*p.name) : std::string();
        ok = writeLine(f, p.key, unit, name);
        // Without its record the writer reports the missing package itself.
        ok = ok && p.write(inDirectory(name).c_str(), true);
    }

    // The head and budget files are named only when the tracker is to read the flow model's own
    // output, the case budgetFileOption 1, and Output Control is on to produce it.
    if (mpGeneralOptions->budgetFileOption == 1 && slotOf(&MfIunitSlots::out1) != 0 && mfOutput) {
        // The sign is dropped in the model itself and not only in the line: a stored -30 is 30
        // after the save.
        mfOutput->ihedun = std::abs(mfOutput->ihedun);
        ok = ok && writeLine(f, "head(binary)", mfOutput->ihedun, bare(mfOutput->headFile));
        if (mfBCF && mfBCF->cbcOption == 0) {
            mfBCF->cbcUnit = std::abs(mfBCF->cbcUnit);
            ok = ok && writeLine(f, "budget", mfBCF->cbcUnit, bare(d.budgetFile));
        }
    }
    if (!ok) {
        // The failing writer has said why; the old name file stays.
        file.discard();
        return false;
    }
    return mfiFinishPackageFile(file, path, ok);
}

bool mpiImportNameFile(const char* name) {
    if (!mpFileData) {
        gnMessage(mkStop, "There is no MODPATH simulation to read into.");
        return false;
    }
    // Resolved before the naming folder moves, so a relative name is looked up beside the response
    // file, or in the start directory when no response file is being read.
    const std::string path = resolve(name ? name : "");
    MfPackageLines in(path.c_str(), "mpiImportNameFile");
    if (!in.open()) {
        gnMessage(mkStop, (std::string("Error opening file: ") + (name ? name : "")).c_str());
        return false;
    }
    // What the name file names lies beside it: for the rest of the response
    // file's read when it names this file, else for this read.
    std::optional<MpNamingFolder> own;
    // An empty naming folder means that nobody else is keeping one, so own clears it again when
    // this function returns. While a response file is read, the folder must outlast this call,
    // because the starting locations file is resolved against it later; the scope object of that
    // reader then restores the earlier one.
    if (namingFolder.empty()) own.emplace(path);
    else mpiSetNamingFolder(path);
    ModpathFileData& d = *mpFileData;
    // The placeholder marks the names that the file does not give. The response file reader asks
    // for some of them because of it, and mpiCompleteFileNames() fills in those left.
    for (char(*field)[128] : {&d.mainFile, &d.locationsFile, &d.timeFile, &d.compositeBudgetFile, &d.budgetFile,
                              &d.endpointFile, &d.pathlineFile, &d.timeSeriesFile, &d.summaryFile})
        setName(*field, "__NO_NAME_DEFINED__");

    std::string text;
    while (in.next(&text)) {
        const NameLine l = parseLine(text);
        if (!isKnownKey(l.key)) continue;
        if (!l.haveUnit) return in.failLine("Failed reading the unit number.");
        if (!l.haveName) return in.failLine("Failed reading the file name.");
        if (l.key == "main") {
            d.mainUnit = l.unit;
            setName(d.mainFile, l.name);
            // Files are read in the order of their lines, so packages listed after this one are
            // loaded into the stress periods as the main data file leaves them. The exporter
            // writes the main line ahead of the package lines.
            if (!mpiImportMainDataFile(resolve(l.name).c_str())) {
                gnBusyCursor(0);
                gnMessage(mkStop, "Error reading the specified main data file.  Aborting prematurely.");
                return false;
            }
        } else if (l.key == "time") {
            d.timeUnit = l.unit;
            setName(d.timeFile, l.name);
            if (!mpiImportTimeDataFile(resolve(l.name).c_str())) {
                gnBusyCursor(0);
                gnMessage(mkStop, "Error reading the specified time data file.  Aborting prematurely.");
                return false;
            }
        } else if (l.key == "locations") {
            // Only noted here: the response file's later answers decide whether this file is read
            // at all. The output files below are likewise just named.
            d.locationsUnit = l.unit, setName(d.locationsFile, l.name);
        } else if (l.key == "cbf") {
            d.compositeBudgetUnit = l.unit, setName(d.compositeBudgetFile, l.name);
        } else if (l.key == "endpoint") {
            d.endpointUnit = l.unit, setName(d.endpointFile, l.name);
        } else if (l.key == "pathline") {
            d.pathlineUnit = l.unit, setName(d.pathlineFile, l.name);
        } else if (l.key == "time-series") {
            d.timeSeriesUnit = l.unit, setName(d.timeSeriesFile, l.name);
        } else if (l.key == "list") {
            d.summaryUnit = l.unit, setName(d.summaryFile, l.name);
        } else if (l.key == "budget") {
            if (mfBCF) mfBCF->cbcUnit = std::abs(l.unit);
            setName(d.budgetFile, l.name);
        } else if (l.key == "head(binary)") {
            // Without an Output Control record there is no place for the unit and the name. The
            // user is told, and the reading goes on with the next line.
            if (mfOutput) {
                mfOutput->ihedun = std::abs(l.unit);
                mfOutput->headFile = l.name;
            } else {
                gnMessage(mkStop, "Head(binary) card encountered but Output Control package is not enabled.  "
                                  "Filename and unit number not stored.");
            }
        } else {
            // The result is dropped on purpose of the flow here: readPackage() has already
            // reported a failure and put the old package back, and the remaining lines can still
            // be read.
            readPackageLine(l.key, l.unit, resolve(l.name), l.name);
        }
    }
    return true;
}

int mpiOpenExternalUnitFile(int unit) {
    // The units that the simulation itself occupies, which the lookup must not hand out for an
    // external array. Without a simulation the list stays empty and no unit is refused on that
    // ground.
    std::vector<std::int32_t> own;
    if (mpFileData) {
        const ModpathFileData& d = *mpFileData;
        own = {d.mainUnit,     d.locationsUnit, d.timeUnit,       d.compositeBudgetUnit,
               d.endpointUnit, d.pathlineUnit,  d.timeSeriesUnit, d.summaryUnit};
    }
    const UnitFilePrompt prompt{own,
                                "Error: LOCAT value inconsistent with unit numbers.",
                                true,
                                "Select the external file for unit number %d.",
                                nullptr,
                                999,
                                "mpiOpenExternalUnitFile",
                                {}};
    return mfiFindOrOpenUnit(mpUnitFiles, unit, prompt);
}

void mpCloseExternalUnitFiles() { mfiCloseUnitFiles(mpUnitFiles); }

