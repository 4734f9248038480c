// What the user has picked, one selection per object kind: chains of cells
// for TINs, solids, cross sections (and, in their own headers, vertices,
// triangles and mesh nodes), and the selected byte of each scatter set.
//
// A list keeps the order of selection: new cells go at the tail, except
// that Select All on an empty list pushes each object at the head. Every
// change of a list draws or flips the XOR marker of the object concerned,
// so that the screen and the lists stay in step; a clear with keepMarkers
// leaves the screen to a caller that redraws at once.
#pragma once

#include <cstdint>

struct Tin;
struct Solid;
struct XSection;
struct ScatterSet;
struct ScatterSetList;
struct BoreholeContact;

// One cell of a selection list: the selected record and the next cell.
struct SelectionCell {
    void* item;
    SelectionCell* next;
};

// Membership of the items of a list, kept beside the chain once the list
// grows, so that finding or taking out one of a million cells does not walk
// the chain.
struct SelectionIndex;

// The head of a list, its last cell (where appends go) and its length. A
// record is in a list at most once; an empty list has no head.
struct SelectionList {
    SelectionCell* first;
    SelectionCell* last;
    std::int32_t count;
    SelectionIndex* index;
};

extern SelectionList seSelectedTins;
extern SelectionList seSelectedSolids;
extern SelectionList seSelectedXSections;
// The borehole selections refer to contacts: a hole by its top contact, a
// region by the contact above it.
extern SelectionList seSelectedBoreholes;
extern SelectionList seSelectedInterfaces;
extern SelectionList seSelectedBhRegions;

// ---- Cells and lists, for the selection kinds of every module -------------------

// A cell from the selection cells' pool, or null when memory runs out (the
// caller reports with its own name).
SelectionCell* seNewSelectionCell(void* item);
void seFreeSelectionCell(SelectionCell* cell);

// True when a cell of the list holds the record.
bool seInSelection(const SelectionList* list, const void* item);
int seCountSelection(const SelectionList* list);
// The cell appended at the tail, or pushed at the head, without a search;
// false when no cell could be had (nothing reported).
bool seAppendToSelection(SelectionList* list, void* item);
bool sePushToSelection(SelectionList* list, void* item);
// Takes the record's cell out without touching its marker; true when it
// was there.
bool seRemoveFromSelection(SelectionList* list, const void* item);
// Frees every cell; the list is empty afterwards.
void seFreeSelectionCells(SelectionList* list);

// The insert of a list kind: not listed, the marker is drawn and the record
// appended; listed and toggle set, the cell is taken out and the marker
// flipped off; listed and toggle clear, nothing. flip may be null (kinds
// without markers). Results below.
enum SeInsertResult { seInsertKept = 0, seInsertAdded = 1, seInsertRemoved = 2, seInsertFailed = -1 };
SeInsertResult seInsertIntoSelection(SelectionList* list, void* item, std::uint8_t toggle, void (*flip)(const void*),
                                     const char* caller);
// The insert of a record known not to be listed (a batch of distinct
// records going into a list that was empty when the batch began): the
// marker is drawn and the record appended without a search.
SeInsertResult seAppendNewToSelection(SelectionList* list, void* item, void (*flip)(const void*), const char* caller);
// Sizes the list's index for `more` further items at once, so that a long
// run of inserts does not rehash on the way; a list that cannot have the
// room keeps working without it.
void seReserveSelection(SelectionList* list, std::int64_t more);
// Select All of a list kind from a list of objects (next pointers reached
// through `nextOf`): on an empty list every object is pushed at the head
// with its marker drawn (the list ends in reverse order); otherwise each is
// inserted without toggling. False when a cell could not be had (reported
// with `caller`; the objects before it stay selected).
bool seSelectAllInto(SelectionList* list, void* firstObject, void* (*nextOf)(void*), void (*draw)(const void*),
                     const char* caller);

// ---- TINs, solids, cross sections, scatter sets ---------------------------------

// Inserts as seInsertIntoSelection with each kind's marker.
void seInsertTinIntoSelectedTins(Tin* tin, std::uint8_t toggle);
void seInsertSolidIntoSelectedSolids(Solid* solid, std::uint8_t toggle);
void seInsertXSectionIntoSelectedXSections(XSection* section, std::uint8_t toggle);
void seInsertBoreholeIntoSelectedBoreholes(SelectionList* list, BoreholeContact* top, std::uint8_t toggle);
void seInsertInterfaceIntoSelectedInterfaces(BoreholeContact* contact, std::uint8_t toggle);
void seInsertBhRegionIntoSelectedBhRegions(BoreholeContact* contact, std::uint8_t toggle);
// Selected byte clear: set and the marker drawn. Set and toggle: cleared
// and the marker flipped off. Otherwise nothing.
void seInsertScatterSetIntoSelecteds(ScatterSet* set, std::uint8_t toggle);

int seCountSelectedTins();
int seCountSelectedSolids();
bool seIsAnyScatteredDataSetSelected(const ScatterSetList* list);

// Outside the Select TINs tool the TIN icons are shown only while a TIN is
// selected: emptying a list that held one erases them.
void seClearSelectedTins(int keepMarkers);
void seClearSelectedSolids();
void seClearSelectedXSections();
void seClearSelectedBoreholes(SelectionList* list, int keepMarkers);
void seClearSelectedInterfaces(int keepMarkers);
void seClearSelectedBhRegions(int keepMarkers);
// Every selected set of the list unselected with its marker flipped off;
// outside the Select Scatter Point Set tool the list's icons go too.
void seClearSelectedScatterSets(ScatterSetList* list);

// Every object of the kind, shown or hidden; cross sections of all kinds.
void seSelectAllTins();
void seSelectAllSolids();
void seSelectAllXSections();
void seSelectAllScatterSets(ScatterSetList* list);

// Empties every selection of every kind, in a fixed order; the markers are
// flipped off unless keepMarkers (some kinds always flip).
void seClearAllSelections(int keepMarkers);

// The selections that refer into an object about to be deleted or
// replaced, emptied without touching the screen (the caller redraws).
// Deleting a TIN or a scatter set drops the vertex, triangle and string
// selections, which only ever hold the records of the active owner.
void seForgetTin(const Tin* tin);
void seForgetScatterSet(const ScatterSet* set);
void seForgetXSection(const XSection* section);
void seForgetSolid(const Solid* solid);
// Vertices, triangles, TINs and vertex strings, before every TIN goes.
void seClearTinSelections();
// The node selection of the 2D (module 6) or 3D (9) mesh and the 2D mesh's
// node strings, before that mesh goes.
void seClearMeshSelections(int module);
