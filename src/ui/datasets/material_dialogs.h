// The material dialogs: the Materials Editor, the model property dialogs
// (the FEMWATER values with the unsaturated-zone curves, the SEEP2D soil
// values, and the van Genuchten generator of the FEMWATER curves), and the
// material legend. Each dialog edits the working list of copies below and
// writes it back on OK.
#pragma once

#include <cstdint>

struct Material;
struct MaterialList;
struct TimeSeries;
struct TimeSeriesList;

// Dialog 73. True when nothing was changed or the changes were discarded,
// false after OK with changes; on OK the global list holds the edits and the
// material shown last is the current material. The property flag switched
// in it goes back to its value whenever the dialog discards.
bool mlFemwaterMaterialsDialog();
// Dialog 258; the same results and write-back.
bool mlSeep2DMaterialsDialog();
// Fills list box `control` of toolkit window n with one line per material.
void mlUpdateMaterialNames(const MaterialList* list, int n, int control);

// The curve names of the working list's current material in controls 33-35
// of dialog 73, "Not Defined" for each that is missing.
void mliShowMaterialCurveNames();
// The material's three curves in canvases 10-12 of dialog 73, an empty
// canvas for each that is missing; the canvas current before stays current.
void mliDrawMaterialCurves(const Material* material);
// Curve k (0 moisture content, 1 relative conductivity, 2 water capacity)
// of a material, and the FEMWATER list that holds curves of that kind.
TimeSeries*& mliMaterialCurve(Material* material, int k);
TimeSeriesList* mliFemwaterCurveList(int k);
// Dialog 73's and 258's part of mliShowMaterialValues.
void mliShowFemwaterMaterialValues(bool redraw);
void mliShowSeep2DMaterialValues();

// ---- The van Genuchten curve generator (dialog 80) ---------------------------------------

// The dialog's inputs, kept from one opening to the next: units 0 ft., 1 m.,
// 2 cm.; source 0 preset texture, 1 typed parameters; texture 0-11.
struct VanGenuchtenInputs {
    std::int32_t units = 0;
    std::int32_t source = 0;
    std::int32_t texture = 0;
    double height = 10.0;
    double thetaS = 0.43;
    double thetaR = 0.045;
    double alpha = 0.145;
    double n = 2.68;
    double percentChange = 5.0;
};
extern VanGenuchtenInputs mlVanGenuchtenInputs;

struct VanGenuchtenTexture {
    const char* name;
    double thetaS, thetaR, alpha, n;  // alpha in 1/cm
};
extern const VanGenuchtenTexture mlVanGenuchtenTextures[12];

// Runs dialog 80 for the working list's current material; on OK the curves
// computed last join the FEMWATER curve lists and become the material's.
// True after OK with curves.
bool mlVanGenuchtenCurveDialog();

// The moisture content, relative conductivity and water capacity curves of
// the parameters, each added to its list (drawn in canvases 4-6 of dialog 80
// while it is open) and returned in curves. False, with a Warning and
// nothing added, for parameters the formulas cannot take (theta_s equal to
// theta_r, n equal to 1) or samples that are not finite.
bool mliGenerateVanGenuchtenCurves(int units, int source, int texture, double thetaS, double thetaR, double alpha,
                                   double n, double height, double percentChange, TimeSeriesList* const lists[3],
                                   TimeSeries* curves[3]);
// Sorts the points by ascending x, each y moving with its x; among equal x
// the one found last comes first.
void mliSortCurvePoints(double* y, double* x, int count);
// The number of curve levels of a maximum percent change.
int mliCurveLevelCount(double percentChange);

// ---- The Materials Editor and the material legend ----------------------------------------------
// The material dialogs edit copies: the working list (null while no such
// dialog is open) and the copy on show.
extern MaterialList* mlDialogMaterialList;
extern Material* mlDialogCurrentMaterial;

// Dialog 95. True when it ended with OK after changes; then the global list
// holds the edits and mlCurrentMaterial is the material shown last.
bool mlMaterialsEditorDialog();
// Makes the working list of copies of the global list and fills list box 53
// of window n with it; false (nothing left over) when memory ran out.
bool mliInitMaterialsDialog(int n);
// The working list's current material in the controls of window n (95 the
// Materials Editor, 73 the FEMWATER values, 258 the SEEP2D values); the
// swatches of 95 or the curve plots of 73 too when redrawSwatches is set.
void mliShowMaterialValues(int n, bool redrawSwatches);
// Writes the working list back into the global list and frees it.
void mliApplyMaterialsDialog();
// Frees the working list unapplied; the global list keeps no link to it.
void mliDiscardMaterialsDialog();
// A new material of the working list with the source's display attributes
// and FEMWATER values, named after it.
Material* mliDuplicateMaterial(const Material* material);
// Fills the canvas of (window, control) with the pattern in colour 1 on
// colour 0.
void mlDrawPatternSwatch(int window, int control, int pattern);
// The legend of the materials above the legend position (x, *y), which
// moves up by the legend's height; nothing without materials.
void mlDrawMaterialLegend(int x, int* y);
