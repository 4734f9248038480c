// The TIN module's dialogs and the Triangulate command: Triangulation
// Options (dialog 26), Tin Attributes (dialog 56) and the retriangulation
// of the active TIN.
#include <cstdio>
#include <cstring>

#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "data/tin/tinlocate.h"
#include "render/render_hooks.h"
#include "ui/select/selection/selection_lists.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"
#include "ui/tin/tin_dialogs.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kOptionsDialog = 26;
constexpr int kProgressCheck = 3;
constexpr int kMethodGroup = 4;

constexpr int kAttributesDialog = 56;
constexpr int kNameEdit = 3;
constexpr int kMaterialButton = 4;
constexpr int kMaterialName = 5;

// Shows an empty label when there is no current material.
void showMaterialName() { tkSetLabel(kAttributesDialog, kMaterialName, mlCurrentMaterial ? mlCurrentMaterial->name : ""); }

}  // namespace

// The dialog edits local copies, and tinOptions is written after OK alone, so Cancel leaves the
// options as they were.
void tnTriangulationOptionsDialog() {
    std::int8_t progress = tinOptions.displayTriangulationProgress ? 1 : 0;
    std::int32_t method = tinOptions.triangulationMethod;
    // The group has the choices 0 to 2; a stored 7 or -1 would match none of them, so the dialog
    // opens on 1.
    if (method < 0 || method > 2) method = 1;
    tkBindCheck(kOptionsDialog, kProgressCheck, &progress);
    tkBindSelection(kOptionsDialog, kMethodGroup, &method);
    const bool ok = tkRunDialog(kOptionsDialog, [](int) {});
    if (!ok) tkRestoreBoundValues(kOptionsDialog);
    tkCloseWindow(kOptionsDialog);
    if (!ok) return;
    tinOptions.displayTriangulationProgress = progress ? 1 : 0;
    tinOptions.triangulationMethod = method;
}

// Edits the first selected TIN, or makes a new one and activates it when none is selected. The
// material travels through mlCurrentMaterial, which the materials editor and the label share.
// Callers must check cancelled, as it is also set when the new TIN could not be made.
void tnEditTinAttributes(std::uint8_t* cancelled) {
    Tin* selected = seSelectedTins.first ? static_cast<Tin*>(seSelectedTins.first->item) : nullptr;
    // Has to come before showMaterialName, so the label shows the selected TIN's own material.
    if (selected && selected->material) mlCurrentMaterial = selected->material;
    // The edit works on a buffer of the size the toolkit binds; the TIN's
    // name takes it back, cut to its 29 characters, after OK.
    char name[256];
    std::snprintf(name, sizeof name, "%s", selected ? selected->name : "new tin");
    tkBindString(kAttributesDialog, kNameEdit, name, sizeof name);
    showMaterialName();
    const bool ok = tkRunDialog(kAttributesDialog, [](int code) {
        if (code != kMaterialButton) return;
        mlMaterialsEditorDialog();
        // The editor may have changed the current material, so the label is read again; other
        // control codes are ignored.
        showMaterialName();
    });
    if (!ok) tkRestoreBoundValues(kAttributesDialog);
    tkCloseWindow(kAttributesDialog);
    *cancelled = ok ? 0 : 1;
    if (!ok) return;
    Material* material = mlCurrentMaterial;
    if (selected) {
        std::snprintf(selected->name, sizeof selected->name, "%.29s", name);
        if (material) selected->material = material;
        rdRequestRedraw(0);
        return;
    }
    // Made after OK, so a cancelled dialog leaves no empty TIN behind.
    Tin* tin = tnNewTin();
    if (!tin) {
        *cancelled = 1;
        return;
    }
    tin->material = material;
    std::snprintf(tin->name, sizeof tin->name, "%.29s", name);
    tnSetActiveTin(tin);
}

// Replaces the active TIN's triangles with a fresh triangulation of the same vertices. The
// question comes up just when there are triangles to lose, and a refusal returns before anything
// is touched.
void tnRetriangulate() {
    Tin* tin = tnActiveTin;
    if (!tin) return;
    if (tin->triangles.first) {
        unsigned char answer = 0;
        gnInquiry(mkInquiry, "Retriangulating will delete existing triangles", &answer);
        if (!answer) return;
    }
    // The old triangles stay aside, out of the vertices' chains, until the
    // new ones are made: a refused, stopped or failed run gives them back.
    TriangleList old = tin->triangles;
    // From here old alone owns the former triangles, and the TIN starts with an empty list for the
    // new ones.
    tin->triangles = TriangleList{};
    vrClearTriangleLinks(&tin->vertices);
    // Reset so that it cannot go on pointing at a triangle that has left the TIN; the failure path
    // below does the same before the old ones return.
    gmLastTriangle = nullptr;
    seClearAllSelections(0);
    drSelectCanvas(0, -1);
    drClearCanvas();
    if (tinOptions.displayTriangulationProgress) {
        tinDisplay.displayContours = 0;
        tinDisplay.displayVertices = 1;
        tinDisplay.triangles.display = 1;
    }
    // A nonzero result means the run did not finish. The partial triangles and their links are
    // removed first, so the vertices end up linked to the old triangles alone.
    if (tnTriangulate(&tin->vertices, &tin->triangles)) {
        vrClearTriangleLinks(&tin->vertices);
        trFreeTriangleList(&tin->triangles);
        gmLastTriangle = nullptr;
        tin->triangles = old;
        // The links were cleared above, so each old triangle is entered again at its three
        // corners, with k telling which corner the vertex is.
        for (TinTriangle* t = old.first; t; t = t->next)
            for (int k = 0; k < 3; ++k) vrAddTriangleToVertex(t->corners[k], t, k);
        rdRequestRedraw(0);
        return;
    }
    // Freed only after success, since until then the old triangles are the way back.
    trFreeTriangleList(&old);
    // The elevation function is rebuilt over the new triangles and flagged as fresh, while the
    // contours, drawn from the old ones, are marked out of date.
    vrBuildVertexElevationFunction(&tin->vertices);
    tin->vertices.elevationStale = 0;
    tin->contoursCurrent = 0;
    rdRequestRedraw(0);
}
