// The cube, sphere and cylinder commands: a small dialog each, the shape
// tessellated by the renderer's primitive code, then the solid.
#include <cstdio>
#include <cstring>

#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "data/geology/solid_options.h"
#include "work/geology/solids/builders.h"
#include "ui/geology/solids/builder_commands.h"
#include "data/geology/solids/solid.h"
#include "render/geometry/primitives.h"
#include "foundation/trilist.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

namespace {

// Three commands, each running the same path: a dialog fills local dimensions and the shared
// solidNameBuffer, a tessellator turns the dimensions into a triangle list, and spiSolidFromList
// wraps that list in a named solid. The dialogs share one event loop, which differs per shape in
// its control numbers and its check at OK. The division choices for sphere and cylinder live in
// solidOptions, so the dialog writes them there and the command reads them back afterwards. A null
// list passes through to the command, which reports it as cancelled.
constexpr int kCubeDialog = 36;
constexpr int kSphereDialog = 42;
constexpr int kCylinderDialog = 37;
constexpr int kTessellationMode = 2;

// The tessellation level of a division index: 4 (i + 1) divisions are
// i + 1 segments per quarter turn or cube-face side.
double levelOf(int divisionIndex) {
    // An index out of range counts as 1, so 7 gives level 2.0, or 8 divisions; the dialogs fall
    // back to the same choice.
    if (divisionIndex < 0 || divisionIndex > 3) divisionIndex = 1;
    return divisionIndex + 1.0;
}

// Writes the shared buffer that the dialog then edits in place and spiSolidFromList reads, so it
// has to run before the name field is bound.
void setDefaultName(const char* name) { std::snprintf(solidNameBuffer, sizeof solidNameBuffer, "%s", name); }

// With no current material the label is emptied, so it never shows the name from an earlier run.
void showMaterial(int dialog, int label) {
    tkSetLabel(dialog, label, mlCurrentMaterial ? mlCurrentMaterial->name : "");
}

// The event loop the three dialogs share: OK passes through accept (which
// may keep the dialog open), the Material button runs the editor and
// turns Cancel into Close once something changed there.
template <typename Accept>
void runCreationDialog(int dialog, int materialButton, int materialLabel, std::uint8_t* cancelled, Accept accept) {
    showMaterial(dialog, materialLabel);
    *cancelled = 0;
    // Leaves by two ways: OK with accept returning true, or Cancel and the window's close box,
    // which set *cancelled. Both reach the label reset and the close below the loop.
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int d = dialog;
        const int code = tkWaitEvent(0, &d, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_ENTER) {
            // accept looks at the caller's bound variables. When it refuses, the dialog stays up
            // with the values as typed, for the user to correct.
            if (accept()) break;
            continue;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            // The bound variables include settings that outlive the dialog, such as the division
            // index, so abandoned edits have to be taken back.
            tkRestoreBoundValues(dialog);
            *cancelled = 1;
            break;
        }
        if (code == materialButton) {
            // Control 2 is the Cancel button. A material edit is not undone by leaving the dialog.
            if (mlMaterialsEditorDialog()) tkSetLabel(dialog, 2, "Close");
            showMaterial(dialog, materialLabel);
        }
    }
    // Undoes a possible "Close", so that the next run of this dialog starts with the usual label.
    tkSetLabel(dialog, 2, "Cancel");
    tkCloseWindow(dialog);
}

}  // namespace

TriList* spMakeCubeTriList(const double origin[3], const double cornerA[3], const double cornerB[3],
                           const double cornerC[3]) {
    PpipedPrimitive box{};
    for (int k = 0; k < 3; ++k) {
        box.origin[k] = origin[k];
        // The primitive wants edge vectors, the callers give corner points. The order of a, b and
        // c sets the handedness of the box; exchanging two of them reverses it.
        box.a[k] = cornerA[k] - origin[k];
        box.b[k] = cornerB[k] - origin[k];
        box.c[k] = cornerC[k] - origin[k];
    }
    // The frame is derived from the fields filled in above, so this comes after them and before
    // the tessellation. The cylinder does the same; the sphere is passed on without it.
    dpSetUpPrimitiveFrame(&box, prParallelepiped);
    TriList* list = nullptr;
    if (!prTesselatePrimitive(prParallelepiped, &box, &list, kTessellationMode, 0, 0, 0)) return nullptr;
    return list;
}

TriList* spiMakeSphereTriList(const double centre[3], double radius, int divisionIndex) {
    SpherePrimitive sphere{radius, {centre[0], centre[1], centre[2]}};
    TriList* list = nullptr;
    if (!prTesselatePrimitive(prSphere, &sphere, &list, kTessellationMode, levelOf(divisionIndex), 0, 0))
        return nullptr;
    return list;
}

TriList* spiMakeCylinderTriList(const double base[3], const double top[3], double radius, int divisionIndex) {
    CylinderPrimitive cylinder{};
    // Both ends are capped, so the surface encloses a volume and is not an open tube.
    cylinder.caps = prCapBoth;
    cylinder.radius = radius;
    for (int k = 0; k < 3; ++k) {
        cylinder.firstEnd[k] = base[k];
        cylinder.secondEnd[k] = top[k];
    }
    dpSetUpPrimitiveFrame(&cylinder, prCylinder);
    TriList* list = nullptr;
    if (!prTesselatePrimitive(prCylinder, &cylinder, &list, kTessellationMode, levelOf(divisionIndex), 0, 0))
        return nullptr;
    return list;
}

// Takes over the list whatever happens: it goes to the new solid or is freed here, so callers must
// not free it afterwards. Null is accepted, which lets the commands nest a tessellator call
// directly as the argument.
Solid* spiSolidFromList(TriList* list) {
    if (!list) return nullptr;
    Solid* solid = soNewSolid();
    if (!solid) {
        soFreeTriList(&list);
        return nullptr;
    }
    soSetSolidName(solid, solidNameBuffer);
    soFinishSolid(solid, list);
    return solid;
}

void spCubeDialog(double centre[3], double size[3], std::uint8_t* cancelled) {
    setDefaultName("New Cube");
    tkBindString(kCubeDialog, 20, solidNameBuffer, sizeof solidNameBuffer);
    for (int k = 0; k < 3; ++k) {
        tkBindReal(kCubeDialog, 9 + k, &centre[k], 1);
        tkBindReal(kCubeDialog, 14 + k, &size[k], 1);
        // The lower limit keeps zero and negative edges out, so the accept function passed below
        // has nothing left to check.
        tkSetRealLimits(kCubeDialog, 14 + k, 1e-10, 1e37);
    }
    runCreationDialog(kCubeDialog, 23, 22, cancelled, [] { return true; });
}

void spSphereDialog(double centre[3], double* radius, std::uint8_t* cancelled) {
    setDefaultName("New Sphere");
    tkBindString(kSphereDialog, 17, solidNameBuffer, sizeof solidNameBuffer);
    for (int k = 0; k < 3; ++k) tkBindReal(kSphereDialog, 9 + k, &centre[k], 1);
    tkBindReal(kSphereDialog, 13, radius, 1);
    tkSetRealLimits(kSphereDialog, 13, 1e-10, 1e37);
    // Corrected before binding, because the selection control is bound to the stored setting
    // itself and would otherwise start with no valid choice.
    if (solidOptions.numDivisionsSphere < 0 || solidOptions.numDivisionsSphere > 3) solidOptions.numDivisionsSphere = 1;
    tkBindSelection(kSphereDialog, 18, &solidOptions.numDivisionsSphere);
    runCreationDialog(kSphereDialog, 24, 23, cancelled, [] { return true; });
}

void spCylinderDialog(double base[3], double top[3], double* radius, std::uint8_t* cancelled) {
    setDefaultName("New Cylinder");
    tkBindString(kCylinderDialog, 17, solidNameBuffer, sizeof solidNameBuffer);
    for (int k = 0; k < 3; ++k) {
        tkBindReal(kCylinderDialog, 9 + k, &base[k], 1);
        tkBindReal(kCylinderDialog, 19 + k, &top[k], 1);
    }
    tkBindReal(kCylinderDialog, 13, radius, 1);
    tkSetRealLimits(kCylinderDialog, 13, 1e-10, 1e37);
    if (solidOptions.numDivisionsCylinder < 0 || solidOptions.numDivisionsCylinder > 3)
        solidOptions.numDivisionsCylinder = 1;
    tkBindSelection(kCylinderDialog, 22, &solidOptions.numDivisionsCylinder);
    // The lambda reads base and top through the bound arrays at every OK. A horizontal axis, with
    // both ends at elevation 50, is refused and the dialog stays open.
    runCreationDialog(kCylinderDialog, 28, 27, cancelled, [&] {
        // Only the elevations are compared: a slanted axis is allowed.
        if (base[2] < top[2]) return true;
        gnMessage(mkWarning, "Solids with zero or negative height are not supported.");
        return false;
    });
}

void spCreateCube(std::uint8_t* cancelled) {
    double centre[3] = {0, 0, 0}, size[3] = {100, 100, 100};
    spCubeDialog(centre, size, cancelled);
    if (*cancelled) return;
    gnBusyCursor(1);
    const double hx = size[0] / 2, hy = size[1] / 2, hz = size[2] / 2;
    // The origin is the corner with low x, high y and high z, and the other three lie one edge
    // away from it. With centre 0 and size 100 it is (-50, 50, 50), a is (50, 50, 50), b is (-50,
    // 50, -50) and c is (-50, -50, 50).
    const double origin[3] = {centre[0] - hx, centre[1] + hy, centre[2] + hz};
    const double a[3] = {origin[0] + size[0], origin[1], origin[2]};
    const double b[3] = {origin[0], origin[1], origin[2] - size[2]};
    const double c[3] = {origin[0], origin[1] - size[1], origin[2]};
    // The shape first: a failed tessellation leaves no empty solid behind.
    if (!spiSolidFromList(spMakeCubeTriList(origin, a, b, c))) *cancelled = 1;
    gnBusyCursor(0);
}

void spCreateSphere(std::uint8_t* cancelled) {
    double centre[3] = {0, 0, 0}, radius = 100;
    spSphereDialog(centre, &radius, cancelled);
    if (*cancelled) return;
    gnBusyCursor(1);
    // The division index is read after the dialog has closed, so it is the choice the user has
    // just confirmed.
    if (!spiSolidFromList(spiMakeSphereTriList(centre, radius, solidOptions.numDivisionsSphere))) *cancelled = 1;
    gnBusyCursor(0);
}

void spCreateCylinder(std::uint8_t* cancelled) {
    // The defaults stand upright with a height of 100, so they pass the dialog's elevation check
    // unchanged.
    double base[3] = {0, 0, 0}, top[3] = {0, 0, 100}, radius = 50;
    spCylinderDialog(base, top, &radius, cancelled);
    if (*cancelled) return;
    gnBusyCursor(1);
    if (!spiSolidFromList(spiMakeCylinderTriList(base, top, radius, solidOptions.numDivisionsCylinder)))
        *cancelled = 1;
    gnBusyCursor(0);
}
