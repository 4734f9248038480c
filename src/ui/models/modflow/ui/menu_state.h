// The MODFLOW menu of the 3D grid module kept in step with the simulation,
// its packages and the cell selection; and the times given to the steps of
// a cell-by-cell flow file's data sets.
#pragma once

#include <string>
#include <vector>

struct GridCell;

// Items of the MODFLOW popup, separators counted.
constexpr int kMfMenuPopup = 6;
constexpr int kMfMenuItemCount = 28;

// Whether each item should be enabled by the state alone (separators
// false); mfUpdateMenu enables only what this build also carries out.
void mfiMenuWishes(bool enabled[kMfMenuItemCount]);
// Greys and enables the items of the MODFLOW popup of the current menu bar.
void mfUpdateMenu();
// Two cells of one layer that share a side (count must be 2).
bool mfiSideNeighbours(GridCell* const* cells, int count);

// Replaces the step codes (stress period x 100000 + time step) of the 3D
// grid's active vector data set and active scalar data set by simulation
// times, from the current stress periods or from a basic package file the
// user chooses.
void mfAssignTimeToTimestep();

// The end time of every time step, by period: from (length, steps,
// multiplier) rows, the time running on from period to period.
struct MfiPeriodRow {
    double perlen;
    int nstp;
    double tsmult;
};
// The same replacement from the period rows given; unreadBasicFile (not
// null) names a basic file whose periods could not be read. Steps that the
// rows do not hold, like an unread file, get the warning and the times 0,
// 1, 2, ...
void mfAssignStepTimes(const std::vector<MfiPeriodRow>& periods, const char* unreadBasicFile);
std::vector<std::vector<double>> mfiStepTimes(const std::vector<MfiPeriodRow>& periods);
// The period rows of a basic package file's text: NPER is the fourth number
// of its third line, and the periods are its last NPER non-blank lines.
// False when they cannot be read.
bool mfiBasicFilePeriods(const std::string& text, std::vector<MfiPeriodRow>* periods);
