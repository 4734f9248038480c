// Picking borehole contacts, regions (a contact and the one below it) and
// whole boreholes by click, box and polygon, from the screen points and
// widths the borehole display stored at its last drawing; and the
// selection of the similar region on every borehole.
#pragma once

#include <cstdint>

struct InputPoint;
struct Borehole;
struct BoreholeContact;

// What lies under a press, without selecting it: the nearest contact when
// the press is within 10 pixels of its symbol box (anyContact: whether a
// contact exists at all), the first region whose box holds the press, the
// first borehole (with contacts) whose box holds it.
BoreholeContact* seiFindInterfaceAtPoint(int px, int py, bool* anyContact);
BoreholeContact* seiFindBhRegionAtPoint(int px, int py);
Borehole* seiFindBoreholeAtPoint(int px, int py);

// A click toggles the contact, region or borehole under it: true when one
// was toggled. The contact click beeps when there is no contact at all.
bool seClickSelectInterface(int px, int py);
bool seClickSelectBhRegion(int px, int py);
bool seClickSelectBorehole(int px, int py);
// A rubber-band box from the press point adds what lies in it (a box that
// is a click beeps and changes nothing).
void seBoxSelectInterfaces(int px, int py);
void seBoxSelectBhRegions(int px, int py);
void seBoxSelectBoreholes(int px, int py);
// The same strictly inside a selection polygon (1-based points, which are
// erased and freed here).
void sePolySelectInterfaces(InputPoint* points, int count);
void sePolySelectBhRegions(InputPoint* points, int count);
void sePolySelectBoreholes(InputPoint* points, int count);
// Select All: every contact, every region, every borehole with contacts.
void seSelectAllInterfaces();
void seSelectAllBhRegions();
void seSelectAllBoreholes();
// From the first selected region: on every other borehole the region of
// the same material and occurrence from the top is toggled. Quiet skips a
// borehole without one; otherwise the warning is shown and false returned.
bool seSelectSimilarBhRegions(std::uint8_t quiet);
