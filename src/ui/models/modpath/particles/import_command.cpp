// The Import command of the Particles/Paths dialog: which kind of particle
// file, which file, then the matching reader.
#include <string>

#include "data/models/model_flags.h"
#include "data/models/modpath/particles/particle_set.h"
#include "ui/models/modpath/particles/particles_dialog.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kImportDialog = 252;
constexpr int kKindGroup = 10;
constexpr int kFirstModpathKind = 12;
constexpr int kLastModpathKind = 14;

}  // namespace

// Returns 0 when either dialog is cancelled or the choice is invalid, otherwise what the reader
// reports; the caller shows the new current set on a nonzero result.
int ptImportParticles() {
    std::int32_t choice = 0;
    tkBindSelection(kImportDialog, kKindGroup, &choice);
    // The three MODPATH kinds can be chosen only with a MODFLOW simulation present; the first kind
    // stays open without one.
    tkSetControlsEnabled(kImportDialog, kFirstModpathKind, kLastModpathKind,
                         modflowPresent != 0);
    const bool ok = tkRunDialog(kImportDialog, [](int) {});
    if (!ok) tkRestoreBoundValues(kImportDialog);
    tkCloseWindow(kImportDialog);
    if (!ok) return 0;

    // Indexed by the choice, in the order of the switch below: choice 2 asks for a file of type 92
    // and goes to the pathline reader.
    static const int kFileTypes[4] = {999, 91, 92, 93};
    // Must come before the table is indexed.
    if (choice < 0 || choice > 3) {
        gnMessage(mkStop, "Error:  Unknown command in particle super file.");
        return 0;
    }
    std::string directory;
    std::string name;
    if (!ouGetOpenFileName("Select Particle Data File", directory, name, kFileTypes[choice])) return 0;
    const std::string path = directory + name;
    switch (choice) {
    // This reader's own value is passed on, while the others are reduced to 1 or 0.
    case 0: return ptiReadParticlePathFile(path.c_str());
    case 1: return ptiImportMODPATHEndpointFile(path.c_str()) ? 1 : 0;
    case 2: return ptiImportMODPATHPathlineFile(path.c_str()) ? 1 : 0;
    case 3: return ptiImportMODPATHTimeSeriesFile(path.c_str()) ? 1 : 0;
    default: break;
    }
    gnMessage(mkStop, "Error:  Unknown command in particle super file.");
    return 0;
}
