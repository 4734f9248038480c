// The 3D mesh quality checker's run and lines.
#include "work/models/check/mesh_quality_check.h"

#include <cstdio>
#include <new>

#include "data/mesh/mesh.h"
#include "data/models/check/mesh_quality.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

enum : int { kNoErrors = -1, kHeading = -2 };

}  // namespace

int cmRunMeshQualityCheck(std::vector<CheckerError>& records) {
    std::vector<CheckerError>().swap(records);
    try {
        records.reserve(20);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("cmRunMeshQualityCheck");
        return 0;
    }
    gnBusyCursor(1);
    bool ok = gnAddErrorData(records, kHeading) != 0;
    cmUpdatePlaneTolerance();
    bool found = false;
    for (const Element* e = me3DMesh.elements.first; e && ok; e = e->next) {
        if (!cmElementHasAllNodes(e)) continue;
        int code = 0;
        if (e->nodeCount == 4) {
            if (!cmCheckElementShape(e))
                code = 1;
            else if (meshQualityOptions.checkTetrahedra && !cmCheckTetraAlpha(e))
                code = 2;
        } else if (e->nodeCount == 5 && !cmCheckElementShape(e)) {
            code = 3;
        }
        if (code == 0) continue;
        found = true;
        ok = gnAddErrorData(records, code, e->id) != 0;
    }
    if (ok && !found) ok = gnAddErrorData(records, kNoErrors) != 0;
    gnBusyCursor(0);
    if (!ok) {
        // The report went out with the failed growth; no half list is shown.
        std::vector<CheckerError>().swap(records);
        return 0;
    }
    return static_cast<int>(records.size());
}

int cmBuildMeshQualityCheck(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                            std::vector<const CheckerError*>& recordPointers) {
    const MeshQualityCheckerOptions& o = meshQualityOptions;
    return gnBuildCheckerLines(records, count, lines, recordPointers, o.displayMode == 1, o.maximum,
                               gnGetMeshQualityErrorText, "cmBuildMeshQualityCheck");
}

std::string gnGetMeshQualityErrorText(const CheckerError& r) {
    const char* format = nullptr;
    switch (r.code) {
        case -2: return "MESH QUALITY CHECK:";
        case -1: return " No errors detected.";
        case 1: format = " Error Element %d:  Invalid tetrahedron. 4 coplanar points."; break;
        case 2: format = " Error Element %d:  Tetrahedron alpha value exceeded."; break;
        case 3: format = " Error Element %d:  Invalid pyramid."; break;
        default: return " Error:  Unsupported error id in Mesh Quality checker.";
    }
    char text[kCheckerLineLength + 1];
    std::snprintf(text, sizeof text, format, r.firstId);
    return text;
}

int gnGetMeshQualityFixText(std::vector<std::string>& lines, const CheckerError* record) {
    const int code = record ? record->code : -1;
    switch (code) {
        case 1: lines = {"Correct the coplanar problem."}; break;
        case 2: lines = {"Correct the alpha problem."}; break;
        case 3: lines = {"Correct the pyramid problem."}; break;
        default: lines = {code < 0 ? " " : " Error: Unsupported error id in Mesh Quality checker."}; break;
    }
    return 1;
}
