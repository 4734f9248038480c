// libFuzzer target of the files read as tables, one row a line: the first
// byte picks the reader, the rest is the file.
//  - 0, 1: tabular scatter points into a new 2D or 3D set;
//  - 2, 3: one transient data set of scatter points, 2D or 3D;
//  - 4: observation points of a tabular file into the current coverage;
//  - 5: an attribute table ("id name...") onto a 2D scatter set of three
//    points labelled 1 to 3, which a table must match row for row;
//  - 6: a cone penetration (Hogentogler) file into a new borehole, the
//    Import Sample Data question answered with the offered name and the
//    depth column (metres or feet) the next byte's parity picks.
// Each run starts from an empty project and leaves one; questions are
// answered Cancel and messages dropped. Run by tools/fuzz-tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/shell.h"
#include "data/common/module_codes.h"
#include "data/datasets/material.h"
#include "data/interp/scatter/scatter.h"
#include "data/map/coverage/coverage.h"
#include "data/map/gis/gis_files.h"
#include "data/tin/tin.h"
#include "render/view/view.h"
#include "fuzz_input.h"
#include "toolkit/toolkit.h"
#include "ui/files/new_project.h"
#include "ui/geology/boreholes/sample_import.h"
#include "ui/interp/scatter/scatter_import.h"
#include "ui/series/observation/observation_import.h"

namespace {

// Three points labelled 1 to 3, as a point import leaves them.
void addLabelledSet() {
    ScatterSet* set = scNewScatteredDataSet(&sc2DScatterSets);
    if (!set) return;
    for (int k = 1; k <= 3; ++k) {
        TinVertex* v = nullptr;
        vrNewVertex(&set->vertices, &v);
        if (!v) return;
        v->x = k;
        v->y = 2.0 * k;
        v->labelId = k;
    }
}

void importCone(const std::string& path, bool feet) {
    BhImportFile in(path.c_str(), "Importing Hogentogler file \"%s\".");
    if (!in.open()) return;
    BhImport im;
    const auto ask = [feet](BhImport& i, bool greyed) {
        i.x = 10.0;
        i.y = 20.0;
        i.z = 100.0;
        i.depthColumn = !greyed && feet ? 1 : 0;
        return true;
    };
    if (bhiReadHogentoglerFile(in, im, ask)) bhiFinishImport(im);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers reach the shell (menus, redraws) as they do in the program.
    toolkitConnect();
    gsConnectShell();
    fuzztest::startQuietly();
    // Emptying the project rebuilds the view.
    if (!vwAllocViewMatrices()) std::abort();
    mlMaterialList = mlInitializeMaterialList();
    // The coverages of an empty project; emptying it after each run makes
    // them again.
    feInitCoverages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string& path = fuzztest::inputPath("fuzz-tables");
    if (!fuzztest::writeInput(path, data + 1, size - 1)) return 0;
    switch (data[0] % 7) {
    case 0: scImportTabularScatteredData(path.c_str(), MODULE_2DSCAT); break;
    case 1: scImportTabularScatteredData(path.c_str(), MODULE_3DSCAT); break;
    case 2: scImportTabularTransientData(path.c_str(), MODULE_2DSCAT); break;
    case 3: scImportTabularTransientData(path.c_str(), MODULE_3DSCAT); break;
    case 4: obImportTabularFile(path.c_str()); break;
    case 5:
        addLabelledSet();
        giImportAttributes(path.c_str());
        break;
    default: importCone(path, data[0] / 7 % 2 == 1); break;
    }
    daNewProject();
    mlMaterialList = mlInitializeMaterialList();
    return 0;
}
