// Latitude and longitude to Universal Transverse Mercator coordinates on the
// Clarke 1866 ellipsoid, and the small dialog that asks for them when an
// image's register point is given in geographic terms.
#pragma once

// The projection. Latitude and longitude in arc-seconds, longitude counted
// positive to the west (the longitude is passed twice: the zone is taken
// from the first, the offset from its central meridian from the second).
// Gives the northern-hemisphere northing; the dialog folds South in.
void gnLatLonToUTM(double longitude, double latitude, double longitudeAgain, double* x, double* y);

// The zone of a west-positive longitude in arc-seconds, and its central
// meridian in arc-seconds west.
int gnUTMZone(double longitude);
double gnUTMCentralMeridian(int zone);

// Dialog 272: 1 after OK with x and y set; 0 after Cancel, x and y then as
// the last Convert left them.
int gnLatLonToUTMDialog(double* x, double* y);

// The choices the dialog keeps between openings: the input form (0 degrees,
// minutes and seconds; 1 arc-seconds) and the hemisphere (0 North, 1 South).
extern int gnLatLonInputForm;
extern int gnLatLonHemisphere;
