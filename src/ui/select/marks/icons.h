// Object icons: TINs, solids, cross sections, scatter point sets and
// material zones are picked by a small icon drawn at a point of each object.
// The icons of a kind show while its select tool is current or while one of
// its objects is selected; the selection marker is an XOR figure over the
// icon. Icons are drawn in copy mode in the object's colour and erased by
// drawing them again in the background colour. The active TIN and the
// active scatter set carry an "A" in their icon.
#pragma once

#include "foundation/types.h"

struct Tin;
struct Solid;
struct XSection;
struct ScatterSet;
struct ScatterSetList;
struct MaterialZone;

// Every TIN's icon point: the mean of its vertices, the origin without any.
void seComputeTinIconPoints();

// Every object of the kind (shown or not); the TIN form computes the icon
// points first.
void seDrawTinIcons();
void seEraseTinIcons();
void seDrawSolidIcons();
void seEraseSolidIcons();
void seDrawXSectionIcons();
void seEraseXSectionIcons();
void seDrawScatterSetIcons(const ScatterSetList* list);
void seEraseScatterSetIcons(const ScatterSetList* list);
// Zones without a material have no icon.
void seDrawMaterialZoneIcons(const MaterialZone* zones);
void seEraseMaterialZoneIcons(const MaterialZone* zones);

// One icon in colour c (the caller has made c current).
void seiDrawTinIcon(const Tin* tin, int c);
void seiDrawSolidIcon(const Solid* solid, int c);
void seiDrawXSectionIcon(const XSection* section, int c);
void seiDrawScatterSetIcon(const ScatterSet* set, int c);
void seiDrawMaterialZoneIcon(const MaterialZone* zone, int c);

// The "A" at the active TIN's icon point, or at the active set's of the
// current scatter module, in colour c (the background colour erases it).
void seDrawActiveTinMark(int c);
void seDrawActiveScatterSetMark(int c);

// The scatter set icon's pentagon (radius 15, apex up) around the set's
// icon point on the screen; the set's marker fills the same five points.
void seiScatterSetPentagon(const ScatterSet* set, Mpoint2 points[5]);

// The colour an object's icon is drawn in.
int seTinIconColor(const Tin* tin);
