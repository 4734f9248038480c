// The 3D mesh quality checker's run and lines.
#include "work/models/check/mesh_quality_check.h"

#include <cstdio>
#include <new>

#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/models/check/mesh_quality.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

// Negative codes mark lines about the whole run and positive ones name an element's problem. The
// text and fix functions match some of these by bare number, so a changed value here must be
// changed there too.
enum : int {
    kNoErrors = -1,
    kHeading = -2,
    kFlatTetrahedron = 1,
    kAlpha = 2,
    kFlatPyramid = 3,
    // Elements a model cannot use beside the shape measures: turned inside
    // out, flat or folded.
    kInvertedTetrahedron = 11,
    kInvertedPyramid = 12,
    kInvalidWedge = 13,
    kInvalidHexahedron = 14,
};

// The findings for one element, in the order they are listed: the shape
// measures, and beside them whether a model can use the element at all.
struct Findings {
    // Two slots are enough because only a tetrahedron can collect two findings, inverted and over
    // the alpha limit. The add method does not check the bound, so a third finding for one element
    // needs a larger array first.
    int code[2] = {0, 0};
    int count = 0;
    void add(int c) { code[count++] = c; }
};

// Chooses the tests by node count. Flatness is tested before orientation, and the codes come back
// in the order their records are to be listed.
Findings cmiElementFindings(const Element* e) {
    Findings found;
    switch (e->nodeCount) {
        case 4:
            if (!cmCheckElementShape(e)) {
                found.add(kFlatTetrahedron);
                // Leaves the switch, so a flat tetrahedron gets code 1 alone and is measured for
                // neither orientation nor alpha.
                break;
            }
            if (!cmElementCornersTurnInward(e)) found.add(kInvertedTetrahedron);
            // Independent of the orientation test: an inverted tetrahedron whose alpha also fails
            // yields 11 and then 2.
            if (meshQualityOptions.checkTetrahedra && !cmCheckTetraAlpha(e)) found.add(kAlpha);
            break;
        case 5:
            if (!cmCheckElementShape(e))
                found.add(kFlatPyramid);
            else if (!cmElementCornersTurnInward(e))
                found.add(kInvertedPyramid);
            break;
        case 6:
            // Both failures share one code, so a wedge is listed once at most, and the orientation
            // test is skipped when the shape test has already failed.
            if (!cmCheckElementShape(e) || !cmElementCornersTurnInward(e)) found.add(kInvalidWedge);
            break;
        case 8:
            if (!cmCheckElementShape(e) || !cmElementCornersTurnInward(e)) found.add(kInvalidHexahedron);
            break;
        // Elements with any other node count produce no findings.
        default: break;
    }
    return found;
}

}  // namespace

// Refills the records from nothing: a heading, then the findings in element list order. A zero
// return means memory ran out, since a finished run holds at least two records.
int cmRunMeshQualityCheck(std::vector<CheckerError>& records) {
    // Swapping with an empty temporary releases the old storage, which clear would keep.
    std::vector<CheckerError>().swap(records);
    try {
        records.reserve(20);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("cmRunMeshQualityCheck");
        return 0;
    }
    gnBusyCursor(1);
    // From here ok carries the result of the latest append, and both loops stop as soon as one
    // fails.
    bool ok = gnAddErrorData(records, kHeading) != 0;
    cmUpdatePlaneTolerance();
    bool found = false;
    for (const Element* e = me3DMesh.elements.first; e && ok; e = e->next) {
        // An element with missing nodes is passed over before any measure reads its corners, and
        // it adds no record.
        if (!cmElementHasAllNodes(e)) continue;
        const Findings f = cmiElementFindings(e);
        for (int i = 0; i < f.count && ok; ++i) {
            found = true;
            ok = gnAddErrorData(records, f.code[i], e->id) != 0;
        }
    }
    // A run without findings ends as heading plus this record, so the count returned is 2.
    if (ok && !found) ok = gnAddErrorData(records, kNoErrors) != 0;
    // Reset ahead of the failure test so that both exits restore the cursor.
    gnBusyCursor(0);
    if (!ok) {
        // The report went out with the failed growth; no half list is shown.
        std::vector<CheckerError>().swap(records);
        return 0;
    }
    return static_cast<int>(records.size());
}

// The pointers handed back refer into the records passed in, so those must stay alive and
// unchanged while the lines are in use. The repeat limit applies only in display mode 1.
int cmBuildMeshQualityCheck(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                            std::vector<const CheckerError*>& recordPointers) {
    const MeshQualityCheckerOptions& o = meshQualityOptions;
    return gnBuildCheckerLines(records, count, lines, recordPointers, o.displayMode == 1, o.maximum,
                               gnGetMeshQualityErrorText, "cmBuildMeshQualityCheck");
}

// Heading and no-error lines return at once because they name no element. The other known codes
// pick a format that takes the element id from firstId.
std::string gnGetMeshQualityErrorText(const CheckerError& r) {
    const char* format = nullptr;
    switch (r.code) {
        case -2: return "MESH QUALITY CHECK:";
        case -1: return " No errors detected.";
        case 1: format = " Error Element %d:  Invalid tetrahedron. 4 coplanar points."; break;
        case 2: format = " Error Element %d:  Tetrahedron alpha value exceeded."; break;
        case 3: format = " Error Element %d:  Invalid pyramid."; break;
        case kInvertedTetrahedron: format = " Error Element %d:  Inverted tetrahedron (negative volume)."; break;
        case kInvertedPyramid: format = " Error Element %d:  Inverted pyramid (negative volume)."; break;
        case kInvalidWedge: format = " Error Element %d:  Invalid wedge (flat or inverted)."; break;
        case kInvalidHexahedron: format = " Error Element %d:  Invalid hexahedron (flat, inverted or folded)."; break;
        default: return " Error:  Unsupported error id in Mesh Quality checker.";
    }
    char text[kCheckerLineLength + 1];
    // The size bound cuts an overlong message instead of writing past the buffer.
    std::snprintf(text, sizeof text, format, r.firstId);
    return text;
}

int gnGetMeshQualityFixText(std::vector<std::string>& lines, const CheckerError* record) {
    // A null record, as the repeat limit line carries, is treated as -1 and ends in the blank line
    // of the default case.
    const int code = record ? record->code : -1;
    switch (code) {
        case kFlatTetrahedron: lines = {"Correct the coplanar problem."}; break;
        case 2: {
            // The element's own figure, when it is still there to measure.
            const Element* e = elFindElementById(&me3DMesh.elements, record->firstId);
            char text[kCheckerLineLength + 1];
            if (e && e->nodeCount == 4 && cmElementHasAllNodes(e))
                std::snprintf(text, sizeof text, "Correct the alpha problem: alpha %.4g exceeds the limit %.4g.",
                              cmTetraAlpha(e), meshQualityOptions.tetrahedronAlphaLimit);
            else
                std::snprintf(text, sizeof text, "Correct the alpha problem.");
            lines = {text};
            break;
        }
        case 3: lines = {"Correct the pyramid problem."}; break;
        case kInvertedTetrahedron:
            lines = {"Renumber the tetrahedron's nodes or move the one that crossed the face opposite it."};
            break;
        case kInvertedPyramid: lines = {"Move the pyramid's apex above its base, or renumber its base."}; break;
        case kInvalidWedge: lines = {"Move the wedge's top triangle above its bottom one, or renumber its nodes."}; break;
        case kInvalidHexahedron:
            lines = {"Move the hexahedron's corner that lies on or beyond the plane of its neighbours."};
            break;
        // Heading and no-error records have negative codes and get a blank line, so the result is
        // one line in every case.
        default: lines = {code < 0 ? " " : " Error: Unsupported error id in Mesh Quality checker."}; break;
    }
    return 1;
}
