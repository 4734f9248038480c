#include "work/models/modflow/files/output_control_file.h"

#include <cstdio>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "data/grid/grid.h"
#include "work/models/modflow/files/file_progress.h"
#include "work/models/modflow/files/package_lines.h"
#include "work/models/modflow/fortran/fixed_fields.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "foundation/messages.h"

namespace {

// The steps a period has in the file, steady flow or not.
int stepsOf(const StressPeriod* p) { return p->nstp; }

// Every flag vector of the step holds a byte per layer.
void sizeFlags(TimeStepOutput* step, int nlay) {
    const std::size_t n = static_cast<std::size_t>(nlay);
    for (std::vector<BYTE>* v : {&step->hdpr, &step->ddpr, &step->hdsv, &step->ddsv})
        if (v->size() < n) v->resize(n, 0);
}

std::vector<StressPeriod*> runPeriods() {
    std::vector<StressPeriod*> out;
    const int count = mfGetNumSP();
    for (StressPeriod* p = mfStressPeriods; p && static_cast<int>(out.size()) < count; p = p->next) out.push_back(p);
    return out;
}

}  // namespace

int mfImportOutput(const char* path, OutputControl* oc) {
    if (!path || !oc) return 0;
    MfPackageLines in(path, "mfImportOutput");
    if (!in.open()) {
        gnMessage(mkStop, (std::string("Error opening file: ") + path).c_str());
        return 0;
    }
    std::string shortName = path;
    daExtractFileName(shortName);
    oc->ocFile = shortName;

    std::string text;
    if (!in.next(&text)) return in.failEnd("Cannot read line containing ihedfm, iddnfm, ihedun, iddnun.");
    static const char* const kHeader[4] = {"Failed reading ihedfm.", "Failed reading iddnfm.", "Failed reading ihedun.",
                                           "Failed reading iddnun."};
    std::int32_t* header[4] = {&oc->ihedfm, &oc->iddnfm, &oc->ihedun, &oc->iddnun};
    for (int n = 0; n < 4; ++n)
        if (!mfGetFixedFieldInt(text, 10, header[n])) return in.failLine(kHeader[n]);

    char title[512];
    std::snprintf(title, sizeof title, "Reading MODFLOW Output Control File (%s)", shortName.c_str());
    MfFileProgress progress(in.file(), title);

    int ni = 0, nj = 0, nlay = 0;
    gdGet3DGridDimensions(&ni, &nj, &nlay);
    if (nlay < 1) nlay = 1;
    static const char* const kStep[4] = {"Failed reading incode.", "Failed reading ihddfl.", "Failed reading ibudfl.",
                                         "Failed reading icbcfl."};
    static const char* const kLayer[4] = {"Failed reading hdpr.", "Failed reading ddpr.", "Failed reading hdsv.",
                                          "Failed reading ddsv."};
    auto readLayerLine = [&](TimeStepOutput* step, std::size_t layer) {
        if (!in.next(&text)) return in.failEnd("Cannot read line containing hdpr, ddpr, hdsv, ddsv.");
        std::vector<BYTE>* flags[4] = {&step->hdpr, &step->ddpr, &step->hdsv, &step->ddsv};
        for (int n = 0; n < 4; ++n)
            if (!mfGetFixedFieldByte(text, 10, &(*flags[n])[layer])) return in.failLine(kLayer[n]);
        return true;
    };

    const std::vector<StressPeriod*> periods = runPeriods();
    for (StressPeriod* p : periods) {
        const int steps = stepsOf(p);
        if (steps < 0 || static_cast<std::size_t>(steps) > p->steps.size())
            return in.failLine("The stress period's time steps have not been made.");
        for (int s = 0; s < steps; ++s) {
            TimeStepOutput& step = p->steps[static_cast<std::size_t>(s)];
            if (!in.next(&text)) return in.failEnd("Cannot read line containing incode, ihddfl, ibudfl, icbcfl.");
            std::int32_t incode = 0;
            if (!mfGetFixedFieldInt(text, 10, &incode)) return in.failLine(kStep[0]);
            BYTE* flags[3] = {&step.ihddfl, &step.ibudfl, &step.icbcfl};
            for (int n = 0; n < 3; ++n)
                if (!mfGetFixedFieldByte(text, 10, flags[n])) return in.failLine(kStep[n + 1]);
            step.incode = incode < 0 ? -1 : incode > 0 ? 1 : 0;
            sizeFlags(&step, nlay);
            if (incode == 0) {
                if (!readLayerLine(&step, 0)) return 0;
                for (int l = 1; l < nlay; ++l) {
                    const std::size_t at = static_cast<std::size_t>(l);
                    step.hdpr[at] = step.hdpr[0];
                    step.ddpr[at] = step.ddpr[0];
                    step.hdsv[at] = step.hdsv[0];
                    step.ddsv[at] = step.ddsv[0];
                }
            } else if (incode > 0) {
                for (int l = 0; l < nlay; ++l)
                    if (!readLayerLine(&step, static_cast<std::size_t>(l))) return 0;
            }
            if (!progress.check()) return 0;
        }
    }

    return progress.finish() ? 1 : 0;
}

int mfExportOutput(const char* path, OutputControl* oc) {
    if (!path || !oc) return 0;
    PlatformAtomicFile file;
    if (!mfiOpenPackageFile(file, path)) return 0;
    std::FILE* f = file.file();
    std::fprintf(f, "%10d%10d%10d%10d\n", static_cast<int>(oc->ihedfm), static_cast<int>(oc->iddnfm),
                 static_cast<int>(oc->ihedun), static_cast<int>(oc->iddnun));
    int ni = 0, nj = 0, nlay = 0;
    gdGet3DGridDimensions(&ni, &nj, &nlay);
    if (nlay < 1) nlay = 1;
    const bool drawdown = mfBasic && mfBasic->istrt;
    auto flag = [](const std::vector<BYTE>& v, int l) {
        return static_cast<std::size_t>(l) < v.size() ? static_cast<int>(v[static_cast<std::size_t>(l)]) : 0;
    };
    for (StressPeriod* p : runPeriods()) {
        const int steps = stepsOf(p);
        for (int s = 0; s < steps; ++s) {
            // A step not made yet is written with the flags a new one gets.
            TimeStepOutput made;
            const TimeStepOutput* step = &made;
            if (static_cast<std::size_t>(s) < p->steps.size())
                step = &p->steps[static_cast<std::size_t>(s)];
            else
                mfiSetStepDefaults(&made, s == 0, nlay);
            std::fprintf(f, "%10d%10d%10d%10d\n", static_cast<int>(step->incode), static_cast<int>(step->ihddfl),
                         static_cast<int>(step->ibudfl), static_cast<int>(step->icbcfl));
            const int lines = step->incode < 0 ? 0 : step->incode == 0 ? 1 : nlay;
            for (int l = 0; l < lines; ++l)
                std::fprintf(f, "%10d%10d%10d%10d\n", flag(step->hdpr, l), drawdown ? flag(step->ddpr, l) : 0,
                             flag(step->hdsv, l), drawdown ? flag(step->ddsv, l) : 0);
        }
    }
    return mfiFinishPackageFile(file, path, true) ? 1 : 0;
}
