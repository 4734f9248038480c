// The material list: materials with their display attributes and the
// properties the outside models need, ids, names and colours, creation on
// demand, sorting, the text of the material list boxes, and the material
// zones that carry each material's display list on a mesh or grid.
#pragma once

#include <cstdint>

#include "data/datasets/material_options.h"

struct TriList;
struct TimeSeries;
struct ElementList;
struct NodeList;
struct Element;

struct Material {
    Material* next;
    std::uint8_t overrideFringe;
    std::int32_t id;
    std::int32_t listIndex;  // row in the material list boxes after the last sort
    std::int32_t pattern;    // 0 solid, 1-6 hatches, 7-19 bitmap patterns
    std::int32_t color;      // palette index
    char name[255];
    // The FEMWATER, MT3D and MODFLOW properties that new materials take
    // from the settings' defaults.
    MaterialProperties properties;
    double saturatedMoistureContent;
    double seepK1, seepK2, seepAngle, vanGenuchtenAlpha, vanGenuchtenN, seepHo, seepKro;
    double opacity;
    void* texture;           // owned, freed with the material through mlHooks
    Material* dialogLink;    // pairs an editing copy with its original
    TimeSeries* moistureContentCurve;  // held by the FEMWATER curve lists
    TimeSeries* relativeConductivityCurve;
    TimeSeries* waterCapacityCurve;
};

struct MaterialList {
    Material* first;
    std::int32_t count;
};

struct MaterialZone {
    std::uint8_t selected;
    std::uint8_t visible;
    double labelX, labelY, labelZ;
    TriList* triangles;  // owned display list
    Material* material;  // may be null: the zone of elements without one
    MaterialZone* next;
};

// Which objects mlIsMaterialUsed looks at.
enum MaterialKindCode : int {
    mkcAll = 0,
    mkcTins = 1,
    mkcSolids = 2,
    mkcBoreholes = 3,
    mkcXSections = 4,
    mkc2DMesh = 5,
    mkc2DGrid = 6,
    mkc3DGrid = 7,
    mkc3DMesh = 8,
    mkcMap = 9,
};

// The global material list (null between File New's deletion and the new
// list), the current material (given to new objects) and the default
// material (of new mesh elements and grid cells).
extern MaterialList* mlMaterialList;
extern Material* mlCurrentMaterial;
extern Material* mlDefaultListMaterial;
// The colour of the next new material: starts at 5 when the program starts
// and keeps running across File New.
extern int mlColorCounter;
// The MODPATH zone materials; created and freed by the MODPATH model.
extern MaterialList* mpZoneMaterials;

// Visits the material of every object of a kind whose subsystem is not part
// of the program yet; an empty entry means no such objects exist.
using MlMaterialVisitor = void (*)(const Material* material, void* context);
struct MlHooks {
    void (*freeTexture)(void* texture) = nullptr;
    // Deletes an element and the nodes it leaves without elements.
    void (*elDeleteElementWithNodes)(NodeList* nodes, ElementList* elements, Element** element) = nullptr;
};
extern MlHooks mlHooks;

// A new list holding material_1 (id 1, colour 1), which becomes the current
// and default material. Null after the out-of-memory report.
MaterialList* mlInitializeMaterialList();
// A new material at the head of the list with the defaults and the smallest
// free id; null after the out-of-memory report.
Material* mlNewMaterial(MaterialList* list);
int mliNextFreeMaterialId(const MaterialList* list);
Material* mlFindMaterialById(const MaterialList* list, int id);
// The material of that id in the global list, created ("material_<id>")
// when missing; *created tells which.
Material* mlGetMaterialById(int id, std::uint8_t* created);
Material* mlGetZoneMaterial(int id, std::uint8_t* created);
bool mlIsMaterialUsed(const Material* material, int kind);
void mlDeleteMaterial(MaterialList* list, Material** material);
void mlDeleteMaterialList();
void mlSortMaterialsByName(MaterialList* list);
Material* mlCopyMaterial(MaterialList* list, const Material* material);
// The text of the lines of the material list boxes (mlUpdateMaterialNames,
// ui/datasets/material_dialogs.h), used marks included.
void mlMaterialListLines(const MaterialList* list, char (*rows)[255]);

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

MaterialZone* mlNewMaterialzone(MaterialZone** zones, std::int32_t* count, Material* material,
                                std::uint8_t* created);
void mlComputeMaterialzoneCentroids(const ElementList* elements, MaterialZone** zones, std::int32_t* count);
void mlFreeMaterialzoneList(MaterialZone** zones, std::int32_t* count);
void mlDeleteSelectedMaterialzones(NodeList* nodes, ElementList* elements, MaterialZone** zones, std::int32_t* count);
void mliDeleteMaterialzone(NodeList* nodes, ElementList* elements, MaterialZone** zones, MaterialZone* zone,
                           std::int32_t* count);
