/*
 * Writes and reads three short fixed-column solver files. The writers share exportSolver, which
 * checks for the model's record, opens the file and hands it to a small function that prints the
 * fields. The readers open the file through openSolver, then feed each line to takeFields with a
 * list saying where each value goes and what to report if it fails. Fields come off the front of
 * the line one after another, so the order of each list is the order in the file.
 */
#include "work/models/modflow/files/solver_files.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "data/files/card_file.h"
#include "work/models/modflow/files/package_lines.h"
#include "data/models/modflow/modflow_packages.h"
#include "foundation/messages.h"

namespace {

// Writes the model's record through `write`; false after the message when
// there is none or the file cannot be made or written.
template <typename Write>
bool exportSolver(const char* path, const void* record, const char* what, Write write) {
    if (!path) return false;
    // The test has to come before `write` runs, because the functions passed in dereference the
    // global record without checking it. Taking the record as an untyped pointer lets one test
    // cover all three types.
    if (!record) {
        gnMessage(mkStop,
                  (std::string("Error writing file: ") + path + ". The model has no " + what + " package.").c_str());
        return false;
    }
    PlatformAtomicFile file;
    if (!mfiOpenPackageFile(file, path)) return false;
    write(file.file());
    // `write` returns nothing, so the finishing call is told that the body succeeded.
    return mfiFinishPackageFile(file, path, true);
}

// One field of a solver line: its value goes into the record at once, so
// a later failure leaves what was taken.
struct Field {
    // Decides what `to` must point at: a double when true, a 32-bit integer when false. The
    // pointer carries no type, so a wrong flag in a list would compile and then write the wrong
    // kind of value into the record.
    bool real;
    int width;
    void* to;
    const char* message;
};

// Each step takes its columns off the front of `text`, so a line may be split over several calls,
// as mfImportSIP does. The first field that fails ends the line with that field's own message.
bool takeFields(MfPackageLines& in, std::string& text, std::initializer_list<Field> fields) {
    for (const Field& f : fields) {
        const bool ok = f.real ? mfiTakeReal(text, f.width, static_cast<double*>(f.to))
                               : mfiTakeInt(text, f.width, static_cast<std::int32_t*>(f.to));
        if (!ok) return in.failLine(f.message);
    }
    return true;
}

// Opens the file for a reader and names the record after it; false after
// the report.
bool openSolver(MfPackageLines& in, const char* path, std::string* fileName) {
    if (!in.open()) {
        gnMessage(mkStop, (std::string("Error opening file: ") + path).c_str());
        return false;
    }
    // The record gets its name only once the file is open, so a failed open leaves the old name in
    // place.
    std::string shortName = path;
    daExtractFileName(shortName);
    *fileName = shortName;
    return true;
}

}  // namespace

bool mfExportSIP(const char* path) {
    return exportSolver(path, mfSIP, "SIP", [](std::FILE* f) {
        const SIPPackage& s = *mfSIP;
        std::fprintf(f, "%10d%10d\n", static_cast<int>(s.mxiter), static_cast<int>(s.nparm));
        mfiPutBlankReal(f, s.accl);
        mfiPutBlankReal(f, s.hclose);
        std::fprintf(f, "%10d", static_cast<int>(s.ipcalc));
        // The seed is written whatever ipcalc is, which keeps iprsip in its place; the reader
        // decides whether to use it.
        mfiPutBlankReal(f, s.wseed);
        std::fprintf(f, "%10d\n", static_cast<int>(s.iprsip));
    });
}

bool mfExportPCG2(const char* path) {
    return exportSolver(path, mfPCG2, "PCG2", [](std::FILE* f) {
        const PCG2Package& p = *mfPCG2;
        std::fprintf(f, "%10d%10d%10d\n", static_cast<int>(p.mxiter), static_cast<int>(p.iteri),
                     static_cast<int>(p.npcond));
        mfiPutBlankReal(f, p.hclose);
        mfiPutBlankReal(f, p.rclose);
        mfiPutBlankReal(f, p.relax);
        std::fprintf(f, "%10d%10d%10d%10d\n", static_cast<int>(p.nbpol), static_cast<int>(p.iprpcg),
                     static_cast<int>(p.mutpcg), static_cast<int>(p.ipcgcd));
    });
}

bool mfExportSSOP(const char* path) {
    return exportSolver(path, mfSSOR, "SSOR", [](std::FILE* f) {
        const SSORPackage& s = *mfSSOR;
        std::fprintf(f, "%10d\n", static_cast<int>(s.mxiter));
        mfiPutBlankReal(f, s.accl);
        mfiPutBlankReal(f, s.hclose);
        std::fprintf(f, "%10d\n", static_cast<int>(s.iprsor));
    });
}

bool mfImportSIP(const char* path, SIPPackage* sip) {
    if (!path || !sip) return false;
    MfPackageLines in(path, "mfImportSIP");
    if (!openSolver(in, path, &sip->sipFile)) return false;
    std::string text;
    if (!in.next(&text)) return in.failEnd("Cannot read line containing mxiter, nparm.");
    if (!takeFields(in, text, {{false, 10, &sip->mxiter, "Failed reading mxiter."},
                               {false, 10, &sip->nparm, "Failed reading nparm."}}))
        return false;
    if (!in.next(&text)) return in.failEnd("Cannot read line containing accl, hclose, ipcalc, wseed, iprsip.");
    if (!takeFields(in, text, {{true, 10, &sip->accl, "Failed reading accl."},
                               {true, 10, &sip->hclose, "Failed reading hclose."},
                               {false, 10, &sip->ipcalc, "Failed reading ipcalc."}}))
        return false;
    // The seed is the solver's own unless the file says it gives one.
    if (sip->ipcalc == 0) {
        if (!takeFields(in, text, {{true, 10, &sip->wseed, "Failed reading wseed."}})) return false;
    } else {
        // The seed's columns, 31 to 40, must be removed even though wseed keeps the value it had:
        // iprsip stands in columns 41 to 50 and would otherwise be read from the seed's place.
        mfiSkipColumns(text, 10);
    }
    return takeFields(in, text, {{false, 10, &sip->iprsip, "Failed reading iprsip."}});
}

bool mfImportPCG2(const char* path, PCG2Package* pcg) {
    if (!path || !pcg) return false;
    MfPackageLines in(path, "mfImportPCG2");
    if (!openSolver(in, path, &pcg->pcgFile)) return false;
    std::string text;
    if (!in.next(&text)) return in.failEnd("Cannot read line containing mxiter, iteri, npcond.");
    if (!takeFields(in, text, {{false, 10, &pcg->mxiter, "Failed reading mxiter."},
                               {false, 10, &pcg->iteri, "Failed reading iteri."},
                               {false, 10, &pcg->npcond, "Failed reading npcond."}}))
        return false;
    if (!in.next(&text))
        return in.failEnd("Cannot read line containing hclose, rclose, relax, nbpol, iprpcg, mutpcg, ipcgcd.");
    // Three reals in columns 1 to 30, then four integers in columns 31 to 70; the flag and the
    // target's type change together at nbpol.
    return takeFields(in, text, {{true, 10, &pcg->hclose, "Failed reading hclose."},
                                 {true, 10, &pcg->rclose, "Failed reading rclose."},
                                 {true, 10, &pcg->relax, "Failed reading relax."},
                                 {false, 10, &pcg->nbpol, "Failed reading nbpol."},
                                 {false, 10, &pcg->iprpcg, "Failed reading iprpcg."},
                                 {false, 10, &pcg->mutpcg, "Failed reading mutpcg."},
                                 {false, 10, &pcg->ipcgcd, "Failed reading ipcgcd."}});
}

bool mfImportSSOP(const char* path, SSORPackage* sor) {
    if (!path || !sor) return false;
    MfPackageLines in(path, "mfImportSSOP");
    if (!openSolver(in, path, &sor->sorFile)) return false;
    std::string text;
    if (!in.next(&text)) return in.failEnd("Cannot read line containing mxiter.");
    // A bad mxiter returns before the second line is read, so accl, hclose and iprsor keep what
    // the record held.
    if (!takeFields(in, text, {{false, 10, &sor->mxiter, "Failed reading mxiter."}})) return false;
    if (!in.next(&text)) return in.failEnd("Cannot read line containing accl, hclose, iprsor.");
    return takeFields(in, text, {{true, 10, &sor->accl, "Failed reading accl."},
                                 {true, 10, &sor->hclose, "Failed reading hclose."},
                                 {false, 10, &sor->iprsor, "Failed reading iprsor."}});
}
