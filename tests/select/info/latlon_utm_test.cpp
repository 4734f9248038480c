// Latitude and longitude to UTM: the projection against cs2cs (live where it
// is installed, else the points tools/utm-fixture stored), the zone rule, and
// dialog 272 driven headless.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "ui/select/info/latlon_utm.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/scratch.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::chooseRadio;
using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

constexpr int kDialog = 272;

// Angles are whole arc seconds with west longitude positive. The latitude carries no sign, so the
// south flag alone tells the hemispheres apart.
struct Point {
    long lat = 0, lonWest = 0;
    int south = 0, zone = 0;
    double x = 0, y = 0;
};

std::vector<Point> fixturePoints() {
    std::ifstream in(std::string(ZUV_TEST_SOURCE_DIR) + "/utm_points.txt");
    std::vector<Point> points;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        Point p;
        // A row that doesn't yield all six numbers is dropped silently, and a missing file gives
        // an empty list. The caller's check on the count catches both.
        if (row >> p.lat >> p.lonWest >> p.south >> p.zone >> p.x >> p.y) points.push_back(p);
    }
    return points;
}

// Splits non-negative arc seconds for cs2cs: 145800 with suffix N gives 40d30'0"N.
std::string dms(long seconds, const char* suffix) {
    char text[64];
    std::snprintf(text, sizeof text, "%ldd%ld'%ld\"%s", seconds / 3600, seconds % 3600 / 60, seconds % 60, suffix);
    return text;
}

// Replaces the stored easting and northing of the first few zones and
// hemispheres with cs2cs's own (a run each, a fifth of a second apiece, so
// not all sixty); false when cs2cs is not installed.
bool projectWithCs2cs(std::vector<Point>* points) {
    if (std::system("command -v cs2cs >/dev/null 2>&1") != 0) return false;
    zuvtest::ScratchDir dir;
    std::map<std::pair<int, int>, std::vector<Point*>> groups;
    // The groups point into the caller's vector, so results land in place. The vector must not
    // grow or shrink while they are in use.
    for (Point& p : *points) groups[{p.zone, p.south}].push_back(&p);
    int runs = 0;
    for (auto& [key, members] : groups) {
        // Keys run in order of zone, then hemisphere. The first six groups are projected, and zone
        // 18 north as well wherever it falls; the others keep their stored values.
        if (++runs > 6 && key != std::make_pair(18, 0)) continue;
        const std::string input = dir.file("in.txt");
        {
            // The inner block closes the stream, which flushes the points to disk before cs2cs
            // opens the file.
            std::ofstream out(input);
            for (const Point* p : members)
                out << dms(p->lonWest, "W") << ' ' << dms(p->lat, p->south ? "S" : "N") << '\n';
        }
        char command[512];
        // The doubled percent sign survives snprintf as one, so cs2cs itself receives the format
        // %.4f.
        std::snprintf(command, sizeof command,
                      "cs2cs -f %%.4f +proj=longlat +ellps=clrk66 +to +proj=utm +zone=%d +ellps=clrk66 %s < '%s'",
                      key.first, key.second ? "+south" : "", input.c_str());
        FILE* pipe = popen(command, "r");
        if (!pipe) return false;
        for (Point* p : members) {
            double z = 0;
            // Output comes in input order, so walking the members again pairs each line with its
            // point. The unused height must be read too, or it would be taken as the next easting.
            if (std::fscanf(pipe, "%lf %lf %lf", &p->x, &p->y, &z) != 3) ADD_FAILURE() << "cs2cs gave no point";
        }
        pclose(pipe);
    }
    return true;
}

TEST(LatLonToUtm, MatchesCs2csWithinTheToleranceOfTheSeries) {
    std::vector<Point> points = fixturePoints();
    // Without this check an empty fixture would pass, since the loop below would never run.
    ASSERT_GT(points.size(), 200u);
    const bool live = projectWithCs2cs(&points);
    SCOPED_TRACE(live ? "against cs2cs" : "against the stored cs2cs points");
    for (const Point& p : points) {
        ASSERT_EQ(gnUTMZone(p.lonWest), p.zone) << p.lonWest;
        double x = 0, y = 0;
        gnLatLonToUTM(p.lonWest, p.lat, p.lonWest, &x, &y);
        // The conversion is given no hemisphere and yields the distance from the equator. Southern
        // northings count down from 10,000,000 instead.
        if (p.south) y = 10000000.0 - y;
        EXPECT_NEAR(x, p.x, 0.02) << p.lat << " " << p.lonWest;
        EXPECT_NEAR(y, p.y, 0.2) << p.lat << " " << p.lonWest;
    }
}

TEST(LatLonToUtm, ZonesCentralMeridianAndAKnownPoint) {
    // Zones are six degrees wide, counted eastward from 180 W. For 73.5 W, (180 - 73.5) / 6 =
    // 17.75, which falls in the eighteenth zone.
    EXPECT_EQ(gnUTMZone(0), 31);
    EXPECT_EQ(gnUTMZone(648000), 1);
    EXPECT_EQ(gnUTMZone(73 * 3600 + 1800), 18);
    double x = 0, y = 0;
    const double central = gnUTMCentralMeridian(18);
    EXPECT_EQ(central, 75 * 3600);
    gnLatLonToUTM(central, 145800, central, &x, &y);
    EXPECT_DOUBLE_EQ(x, 500000.0);
    gnLatLonToUTM(73 * 3600 + 1800, 40 * 3600 + 1800, 73 * 3600 + 1800, &x, &y);
    EXPECT_NEAR(x, 627106.467, 0.02);
    EXPECT_NEAR(y, 4484124.434, 0.2) << "the series' arc constants are a few centimetres off here";
}

// The script steps fill this in while the dialog is open, and the checks read it afterwards. The
// -1 values show up a result that was never written.
struct DialogRun {
    int result = -1;
    double x = -1, y = -1;
    std::string latFields, labelX, labelY;
};

std::string fieldTexts(int first, int last) {
    std::string all;
    for (int id = first; id <= last; ++id) all += zuvtest::text(zuvtest::dialogItem(kDialog, id)) + " ";
    return all;
}

TEST(LatLonToUtm, DialogConvertsArcSecondsAndShowsBothForms) {
    // These globals outlive a dialog, so each dialog test resets them to stay independent of test
    // order.
    gnLatLonInputForm = 0;
    gnLatLonHemisphere = 0;
    DialogRun run;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            whenShown(kDialog,
                      [&] {
                          run.labelX = zuvtest::text(zuvtest::dialogItem(kDialog, 9));
                          chooseRadio(kDialog, 15, 16, 16);
                          // 3725 = 1 * 3600 + 2 * 60 + 5, hence the 1, 2 and 5 expected in fields
                          // 17 to 19.
                          typeInto(kDialog, 3, "3725");
                          typeInto(kDialog, 6, std::to_string(73 * 3600 + 1800));
                          clickItem(kDialog, 7);
                      }),
            [&] {
                run.latFields = fieldTexts(17, 19);
                run.labelY = zuvtest::text(zuvtest::dialogItem(kDialog, 10));
                clickItem(kDialog, 1);
                return true;
            },
        });
        // This call returns only once the dialog is dismissed, so the script has to exist
        // beforehand.
        run.result = gnLatLonToUTMDialog(&run.x, &run.y);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(run.labelX, "X: ?");
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.latFields.substr(0, 6), "1 2 5 ");
    double x = 0, y = 0;
    gnLatLonToUTM(73 * 3600 + 1800, 3725, 73 * 3600 + 1800, &x, &y);
    EXPECT_DOUBLE_EQ(run.x, x);
    EXPECT_DOUBLE_EQ(run.y, y);
    char shown[64];
    // The label carries only the six significant digits of %g, while the returned coordinates are
    // compared at full double precision.
    std::snprintf(shown, sizeof shown, "Y: %g", y);
    EXPECT_EQ(run.labelY, shown);
    EXPECT_EQ(gnLatLonInputForm, 1) << "the input form is kept for the next opening";
}

TEST(LatLonToUtm, DialogSouthAndCancelKeepTheLastConversion) {
    gnLatLonInputForm = 0;
    gnLatLonHemisphere = 0;
    DialogRun run;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            whenShown(kDialog,
                      [&] {
                          // The reverse direction: 40 degrees 30 minutes should appear in field 3
                          // as 40 * 3600 + 30 * 60 = 145800.
                          typeInto(kDialog, 17, "40");
                          typeInto(kDialog, 18, "30");
                          typeInto(kDialog, 20, "73");
                          typeInto(kDialog, 21, "30");
                          chooseRadio(kDialog, 25, 26, 26);
                          clickItem(kDialog, 7);
                      }),
            [&] {
                // Read before the click on Cancel, while the dialog's items still exist.
                run.latFields = fieldTexts(3, 3);
                clickItem(kDialog, 2);
                return true;
            },
        });
        run.result = gnLatLonToUTMDialog(&run.x, &run.y);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.latFields, "145800 ");
    // Cancel returns 0, yet the coordinates from the last conversion still reach the caller.
    EXPECT_NEAR(run.x, 627106.467, 0.02);
    // South of the equator the expected northing is 10000000 - 4484124.434 = 5515875.566.
    EXPECT_NEAR(run.y, 10000000.0 - 4484124.434, 0.2);
    EXPECT_EQ(gnLatLonHemisphere, 0) << "Cancel keeps the choice of the last OK";
}

}  // namespace
