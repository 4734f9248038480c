// File > Get Info: the information dialogs of the current module's objects,
// totals over all objects of the kind and the figures of one selected
// object, stepped through with Previous and Next.
#pragma once

struct Tin;
struct Solid;
struct BoreholeContact;
struct SelectionCell;
struct Coverage;
struct ElementList;
struct Element;
struct ScatterSet;

// Opens the dialog of the current module when its object is there; does
// nothing otherwise.
void giShowInfo();

// The dialogs; each returns when OK is pressed and leaves the selection as
// it was.
void giShowTinInfo();
void giShowSolidInfo();
void giShowBhRegionInfo();
void giShowBoreholeInfo();
void giShowMapInfo();
void giShowMeshInfo(bool twoD);
void giShowGridInfo(bool twoD);
void giShowScatterInfo();

// The selected-object parts of the dialogs.
void giiFillTinInfo(const Tin* tin);
void giiFillSolidInfo(const Solid* solid);
void giiFillBhRegionInfo(const BoreholeContact* region);
void giiFillBoreholeInfo(const SelectionCell* entry);
void giiFillMapInfo(const Coverage* coverage);
void giiFillScatterInfo(const ScatterSet* set);

// The half band width of a mesh: 0 without elements, else 1 + the largest
// node id span of an element.
long giiMaxHalfBandWidth(const ElementList* elements);
long giiElementNodeIdSpan(const Element* element);

// A real value put into a static control with d decimals, in exponent
// form when |v| > 1,000,000 or 1e-30 < |v| < 1 / 10^(d - 1).
void giiSetReal(int dialog, int control, double value, int digits);
