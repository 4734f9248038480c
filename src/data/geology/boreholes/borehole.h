// Boreholes: every hole of the project in one list, each a column of
// contacts from the top down, with an optional water table and a column of
// sample points whose values live in the module's sample data sets.
//
// The sample data sets hold the samples of all holes laid end to end: a
// hole's block starts at its firstSampleIndex and is sampleCount long, and
// the blocks of the holes that have samples tile the data sets exactly.
// Every operation that adds or removes samples rebuilds each data set once,
// building all of the new data sets before any old one goes, so that a
// failure (a full disk, a value file that cannot be read) leaves the holes
// and the data sets as they were and says why.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/types.h"
#include "platform/types.h"

struct Borehole;
struct DataSetList;
struct Material;
struct RangeSet;
struct SelectionList;
struct TinVertex;

struct BoreholeContact {
    double x, y;
    double z;
    std::int32_t drawWidth;  // pixels, set while drawing
    std::int32_t screenX, screenY;
    Borehole* borehole;
    BoreholeContact* prev;  // the contact above
    BoreholeContact* next;  // the contact below
    // The material of the interval from this contact down to the next one;
    // the bottom contact keeps one that closes no interval.
    Material* material;
};

struct Borehole {
    Borehole* next;
    char name[255];
    std::int32_t id;
    Mpoint3 topPoint;     // the first contact's position
    Mpoint3 bottomPoint;  // the last contact's position
    BYTE hasWaterTable;
    double waterTableElevation;
    double viewDepth;  // mean view depth of the contacts at the last draw
    BoreholeContact* contacts;
    BYTE visible;
    TinVertex* tinVertex;  // scratch link of TIN-from-boreholes
    // Sample positions, highest first; always sampleCount of them.
    std::vector<Mpoint3> samplePoints;
    std::int32_t sampleCount;
    // Where this hole's block starts in every sample data set; -1 when the
    // hole has never had samples.
    std::int32_t firstSampleIndex;
    // This hole's values of the active sample data set; empty when not filled.
    std::vector<float> sampleValues;
    RangeSet* rangeSet;
};

// The module's list (new holes at the tail) and its sample data sets.
extern Borehole* boreholeList;
extern DataSetList boreholeDataSets;

// ---- Records -------------------------------------------------------------------------------------

// A new hole with an empty name, no contacts or samples, visible, with a
// new id, appended at the tail of *head (the module list or a private
// one). False, *out null, after the out-of-memory report.
bool bhNewBorehole(Borehole** head, Borehole** out);
// A new contact of the hole, not linked, all numbers 0, no material.
bool bhNewInterface(BoreholeContact** out, Borehole* borehole);
// The largest id of the other holes of boreholeList, compared as unsigned
// 32-bit numbers from 0, plus 10 (and on by 10 while another hole holds it).
void bhAssignNewBoreholeId(Borehole* borehole);
// The same over the holes of two lists, leaving out one hole.
std::int32_t bhiNextBoreholeId(const Borehole* first, const Borehole* second, const Borehole* except);
// False when another hole of boreholeList has the same id.
bool bhIsBoreholeIdUnique(const Borehole* borehole);

int bhCountBoreholes(const Borehole* head);
int bhCountContacts(const Borehole* borehole);
// The sum of sampleCount over the list: the length of every sample data set.
int bhCountAllSamplePoints(const Borehole* head);
// The n-th contact from 0 at the top; null past the end.
BoreholeContact* bhiGetContactByIndex(Borehole* borehole, int n);
// With *borehole given, *position becomes its 0-based place in the list
// (-1 when it is not there); with it null, *borehole becomes the hole at
// *position (null past the end).
void bhiLocateBorehole(Borehole* head, Borehole** borehole, int* position);
// The plan position of the hole at its water table elevation.
void bhGetWaterTableXY(const Borehole* borehole, double* x, double* y);
// Where the hole's water table is; false, after a Stop naming the hole, when
// it or its elevation is not a number.
bool bhiWaterTablePoint(const Borehole* borehole, double* x, double* y);

// ---- Deleting ------------------------------------------------------------------------------------

void bhFreeContactList(BoreholeContact** head);
// Frees every hole of *head and empties it; deletes every data set of
// dataSets when given.
void bhFreeBoreholeList(Borehole** head, DataSetList* dataSets);
// Unlinks and frees one contact, keeping topPoint and bottomPoint on the
// end contacts.
void bhiDeleteContact(BoreholeContact* contact);
// Takes the hole's samples out of the sample data sets and frees its
// contents. False, with the hole and the data sets unchanged, when the data
// sets could not be rewritten (the user was told). The hole must be in
// boreholeList.
bool bhiDeleteBorehole(Borehole* borehole);
// bhiDeleteBorehole, then unlinks the hole from *head and frees it; false
// (the hole kept) when its samples could not be taken out.
bool bhDeleteBorehole(Borehole* borehole, Borehole** head);
// Deletes the holes, in the order given, rewriting each sample data set
// once for all of them when they are boreholeList's; false (nothing deleted,
// the user told) when the data sets could not be rewritten.
bool bhDeleteBoreholes(const std::vector<Borehole*>& holes, Borehole** head);

// ---- Copies --------------------------------------------------------------------------------------

// Fills target (already listed) as a copy of source moved so that its top
// is at (x, y, z): name + " (copy)", contacts, samples and values; the
// water table elevation is not moved. firstSampleIndex is the source's
// until bhCopySelectedBoreholes gives the copy its own block.
bool bhiCopyBorehole(Borehole* target, const Borehole* source, double x, double y, double z);
// Gives a copy at the tail of boreholeList its own samples in every sample
// data set; false (the data sets unchanged) after the message.
bool bhCopySelectedBoreholes(Borehole* copy);
// Appends to *dst a copy of every hole of src (names and ids kept) and
// copies the data sets of srcSets into dstSets.
bool bhCopyBoreholeList(Borehole** dst, Borehole* src, DataSetList* dstSets, DataSetList* srcSets);
