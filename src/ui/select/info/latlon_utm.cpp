/*
 * Turns a latitude and longitude typed into dialog 272 into UTM metres and keeps the dialog's
 * input form and hemisphere for its next opening. The Convert button, and OK once more at the end,
 * read the fields into a local copy, bring the other input form in line, project the point and
 * show it. The projection works in arc-seconds, takes the zone from the longitude and yields
 * northern northings; convert applies the southern false origin afterwards. Each conversion writes
 * straight to the caller's x and y.
 */
#include "ui/select/info/latlon_utm.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"

int gnLatLonInputForm = 0;
int gnLatLonHemisphere = 0;

namespace {

// Clarke 1866 and the UTM grid's fixed values.
constexpr double kA = 6378206.4;
// The squared eccentricity. The meridian-arc coefficients in gnLatLonToUTM belong to the same
// ellipsoid, so a change of ellipsoid must replace kA, this value and those coefficients together.
constexpr double kE2 = 0.006768658;
constexpr double kK0 = 0.9996;
constexpr double kFalseEasting = 500000.0;
// Southern-hemisphere northings are counted from a false origin 10,000 km
// south of the equator, so that they stay positive.
constexpr double kFalseNorthingSouth = 10000000.0;
constexpr double kDegreesToRadians = 0.01745329277777778;
// This is the factor above divided by 3600. Latitude is scaled with one and the longitude offset
// with the other, so the two have to stay in step.
constexpr double kArcSecondsToRadians = 4.8481368827160494e-06;

constexpr int kLatlonUtmDialog = 272;
constexpr int kLatSeconds = 3, kLonSeconds = 6, kConvert = 7, kResultX = 9, kResultY = 10;
// The degree fields are the first of three consecutive control ids: kLatDms + i gives 17, 18, 19
// and kLonDms + i gives 20, 21, 22.
constexpr int kForm = 14, kLatDms = 17, kLonDms = 20, kHemisphere = 24;

// Holds the same two angles in both input forms; they agree only once convert has derived one from
// the other.
struct Angles {
    std::int32_t latSeconds = 0, lonSeconds = 0;
    std::int32_t lat[3] = {0, 0, 0};  // degrees, minutes, seconds
    std::int32_t lon[3] = {0, 0, 0};
};

void readFields(const Angles& a, Angles* typed) {
    *typed = a;
    tkGetLong(kLatlonUtmDialog, kLatSeconds, &typed->latSeconds);
    tkGetLong(kLatlonUtmDialog, kLonSeconds, &typed->lonSeconds);
    for (int i = 0; i < 3; ++i) {
        tkGetLong(kLatlonUtmDialog, kLatDms + i, &typed->lat[i]);
        tkGetLong(kLatlonUtmDialog, kLonDms + i, &typed->lon[i]);
    }
}

// Brings the form not chosen in line with the chosen one, shows both and
// projects; the result labels and x, y take the new point.
void convert(Angles* a, std::int32_t form, std::int32_t hemisphere, double* x, double* y) {
    if (form == 0) {
        // For example 40 degrees 30 minutes 15 seconds gives 144000 + 1800 + 15 = 145815.
        a->latSeconds = a->lat[0] * 3600 + a->lat[1] * 60 + a->lat[2];
        a->lonSeconds = a->lon[0] * 3600 + a->lon[1] * 60 + a->lon[2];
        tkSetLong(kLatlonUtmDialog, kLatSeconds, a->latSeconds);
        tkSetLong(kLatlonUtmDialog, kLonSeconds, a->lonSeconds);
    } else {
        // The reverse split: 145815 / 3600 is 40, the remainder 1815 / 60 is 30, and 145815 % 60
        // is 15.
        const std::int32_t lat = a->latSeconds, lon = a->lonSeconds;
        a->lat[0] = lat / 3600, a->lat[1] = lat % 3600 / 60, a->lat[2] = lat % 60;
        a->lon[0] = lon / 3600, a->lon[1] = lon % 3600 / 60, a->lon[2] = lon % 60;
        for (int i = 0; i < 3; ++i) {
            tkSetLong(kLatlonUtmDialog, kLatDms + i, a->lat[i]);
            tkSetLong(kLatlonUtmDialog, kLonDms + i, a->lon[i]);
        }
    }
    gnLatLonToUTM(a->lonSeconds, a->latSeconds, a->lonSeconds, x, y);
    // South latitudes are typed as positive numbers, so a northing of 1000000 becomes 9000000
    // here.
    if (hemisphere == 1) *y = kFalseNorthingSouth - *y;
    char text[64];
    // %g keeps six significant digits, so 4427757.2 reads 4.42776e+06 on the label while the
    // caller's value stays unrounded.
    std::snprintf(text, sizeof text, "X: %g", *x);
    tkSetLabel(kLatlonUtmDialog, kResultX, text);
    std::snprintf(text, sizeof text, "Y: %g", *y);
    tkSetLabel(kLatlonUtmDialog, kResultY, text);
}

}  // namespace

// At 111 degrees west, 399600 arc-seconds, 248400 / 21600 is 11.5, truncated to 11, which makes
// zone 12; its central meridian below is 108 * 3600 + 10800 = 399600 again.
int gnUTMZone(double longitude) { return static_cast<int>((648000.0 - longitude) / 21600.0) + 1; }

double gnUTMCentralMeridian(int zone) { return (180.0 - 6.0 * zone) * 3600.0 + 10800.0; }

void gnLatLonToUTM(double longitude, double latitude, double longitudeAgain, double* x, double* y) {
    const double ep2 = kE2 / (1.0 - kE2);
    const double central = gnUTMCentralMeridian(gnUTMZone(longitude));
    const double phi = latitude / 3600.0 * kDegreesToRadians;
    // Longitudes grow westward, so p is positive east of the central meridian and x then exceeds
    // the false easting.
    const double p = (central - longitudeAgain) * kArcSecondsToRadians;
    const double s = std::sin(phi), c = std::cos(phi);
    const double nu = kA / std::sqrt(1.0 - kE2 * s * s);
    const double t = std::tan(phi), t2 = t * t, t4 = t2 * t2;
    const double n2 = ep2 * c * c, n4 = n2 * n2;
    // Length of the meridian from the equator to phi, the northing on the central meridian before
    // scaling.
    const double m = kA * (0.998305682 * phi - 0.002542556 * std::sin(2.0 * phi) +
                           2.698e-06 * std::sin(4.0 * phi) - 4e-09 * std::sin(6.0 * phi));
    // Northing terms go with even powers of p and easting terms with odd ones, so points mirrored
    // about the central meridian share y.
    const double north2 = nu * s * c / 2.0;
    const double north4 = nu * s * c * c * c / 24.0 * (5.0 - t2 + 9.0 * n2 + 4.0 * n4);
    const double north6 = nu * s * std::pow(c, 5) / 720.0 *
                          (61.0 - 58.0 * t2 + t4 + 270.0 * n2 - 330.0 * t2 * n2 + 445.0 * n4);
    const double east1 = nu * c;
    const double east3 = nu * c * c * c / 6.0 * (1.0 - t2 + n2);
    const double east5 = nu * std::pow(c, 5) / 120.0 * (5.0 - 18.0 * t2 + t4 + 14.0 * n2 - 58.0 * t2 * n2 + 13.0 * n4);
    const double p2 = p * p;
    *y = kK0 * (m + p2 * north2 + p2 * p2 * north4 + p2 * p2 * p2 * north6);
    *x = kFalseEasting + kK0 * (p * east1 + p * p2 * east3 + p * p2 * p2 * east5);
}

int gnLatLonToUTMDialog(double* x, double* y) {
    if (!tkFindWindow(kLatlonUtmDialog, 1, 1)) return 0;
    Angles a;
    std::int32_t form = gnLatLonInputForm == 1 ? 1 : 0;
    std::int32_t hemisphere = gnLatLonHemisphere == 1 ? 1 : 0;
    tkBindLong(kLatlonUtmDialog, kLatSeconds, &a.latSeconds);
    tkSetLongLimits(kLatlonUtmDialog, kLatSeconds, 0, 324000);
    tkBindLong(kLatlonUtmDialog, kLonSeconds, &a.lonSeconds);
    tkSetLongLimits(kLatlonUtmDialog, kLonSeconds, 0, 648000);
    const std::int32_t latMax[3] = {90, 59, 59}, lonMax[3] = {180, 59, 59};
    for (int i = 0; i < 3; ++i) {
        tkBindLong(kLatlonUtmDialog, kLatDms + i, &a.lat[i]);
        tkSetLongLimits(kLatlonUtmDialog, kLatDms + i, 0, latMax[i]);
        tkBindLong(kLatlonUtmDialog, kLonDms + i, &a.lon[i]);
        tkSetLongLimits(kLatlonUtmDialog, kLonDms + i, 0, lonMax[i]);
    }
    tkBindSelection(kLatlonUtmDialog, kForm, &form);
    tkBindSelection(kLatlonUtmDialog, kHemisphere, &hemisphere);
    tkSetLabel(kLatlonUtmDialog, kResultX, "X: ?");
    tkSetLabel(kLatlonUtmDialog, kResultY, "Y: ?");
    const auto convertTyped = [&] {
        Angles typed;
        readFields(a, &typed);
        std::int32_t f = form, h = hemisphere;
        tkGetSelection(kLatlonUtmDialog, kForm, &f);
        tkGetSelection(kLatlonUtmDialog, kHemisphere, &h);
        convert(&typed, f, h, x, y);
        a = typed;
        form = f, hemisphere = h;
    };
    const bool ok = tkRunDialog(kLatlonUtmDialog, [&](int code) {
        if (code == kConvert) convertTyped();
    });
    // Converting again on OK covers fields edited after the last Convert; the remembered choices
    // change on this path only.
    if (ok) {
        convertTyped();
        gnLatLonInputForm = form;
        gnLatLonHemisphere = hemisphere;
    } else {
        tkRestoreBoundValues(kLatlonUtmDialog);
    }
    tkCloseWindow(kLatlonUtmDialog);
    return ok ? 1 : 0;
}
