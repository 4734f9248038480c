// The material list: materials with their display attributes and the
// properties the outside models need, ids, names and colours, creation on
// demand, sorting, the text of the material list boxes, and the material
// zones that carry each material's display list on a mesh or grid. The
// material dialogs and legend are the interface's
// (ui/datasets/material_dialogs.h).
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
// The light grey of the fresh list's material and of material 0 made for a
// file (light yellow over a background of that grey).
inline constexpr int kMlLightDefaultColor = 2;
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

MaterialZone* mlNewMaterialzone(MaterialZone** zones, std::int32_t* count, Material* material,
                                std::uint8_t* created);
void mlComputeMaterialzoneCentroids(const ElementList* elements, MaterialZone** zones, std::int32_t* count);
void mlFreeMaterialzoneList(MaterialZone** zones, std::int32_t* count);
void mlDeleteSelectedMaterialzones(NodeList* nodes, ElementList* elements, MaterialZone** zones, std::int32_t* count);
void mliDeleteMaterialzone(NodeList* nodes, ElementList* elements, MaterialZone** zones, MaterialZone* zone,
                           std::int32_t* count);
