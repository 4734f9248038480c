// The MODFLOW menu's state and the step times of flow result data sets.
#include "ui/models/modflow/ui/menu_state.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ui/common/shell_services.h"
#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "work/models/check/check_options.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "ui/select/selection/grid_selection.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "ui/common/module_state.h"

namespace {

// Decides which items of the MODFLOW popup can be chosen, and turns the step codes of flow results
// into simulation times. The menu half derives a wish per item from the packages in use, the cell
// selection and the model checker, and touches only items whose state differs. The time half takes
// stress period rows from memory or from a basic file's text, builds a table of step end times and
// looks the codes up in it. Both sources meet in mfAssignStepTimes, which checks the codes before
// it writes a time and otherwise numbers the steps 0, 1, 2.
constexpr int kMenuIndex3DGrid = 7;

// A package counts as in use when its iunit entry is not zero. The range test keeps a slot outside
// 0 to 24 from indexing the array, and without a basic package nothing is in use.
bool mfiPackageOn(int slot) { return mfBasic && slot >= 0 && slot < 25 && mfBasic->iunit[slot] != 0; }

}  // namespace

// Both cells must have the same k, so one cell above the other does not qualify. The count and
// null tests come first, which lets the caller pass the untouched null array of an empty
// selection.
bool mfiSideNeighbours(GridCell* const* cells, int count) {
    if (count != 2 || !cells || !cells[0] || !cells[1] || cells[0]->k != cells[1]->k) return false;
    for (int direction = 0; direction < 4; ++direction)
        if (gdGet3DGridNeighborCell(cells[0], direction) == cells[1]) return true;
    return false;
}

// Entries start false, so the two separators, which no rule below names, stay off. The indexes are
// those that gsiDoModflowMenu switches on, and the two must change together.
void mfiMenuWishes(bool on[kMfMenuItemCount]) {
    for (int item = 0; item < kMfMenuItemCount; ++item) on[item] = false;
    on[4] = true;
    // With no simulation loaded only items 0, 4 and 13 are on: reading one, running the model
    // program and setting up the basic package.
    if (!modflowPresent) {
        on[0] = on[13] = true;
        return;
    }
    for (int item : {0, 1, 2, 6, 11, 13}) on[item] = true;
    const MfIunitSlots& s = mfIunitSlots;
    GridCell* first = nullptr;
    GridNode* node = nullptr;
    // One selected cell is enough for items 7 and 10. Item 8 edits recharge or evapotranspiration
    // and so also needs one of those packages in use.
    if (seGetFirstSelected3DGridCell(&first, &node)) {
        on[7] = on[10] = true;
        on[8] = mfiPackageOn(s.rch1) || mfiPackageOn(s.evt1);
    }
    GridCell** cells = nullptr;
    GridNode** nodes = nullptr;
    const int count = seGetSelectedGridCells(&cells, &nodes);
    on[9] = mfiSideNeighbours(cells, count);
    // The arrays belong to this function once the selection call has filled them. They are
    // released only after the neighbour test has read them; if nothing was allocated they are
    // still null, which free accepts.
    std::free(cells);
    std::free(nodes);
    on[14] = mfiPackageOn(s.out1);
    on[15] = mfiPackageOn(s.bcf1) || mfiPackageOn(s.bcf2) || mfiPackageOn(s.bcf3);
    // Position matters: entry n drives item 16 + n. For example riv1 at index 2 enables item 18,
    // which opens the river package dialog.
    const int packages[] = {s.wel1, s.drn1, s.riv1, s.evt1, s.ghb1, s.rch1, s.sip1,
                            s.sor1, s.pcg2, s.hfb1, s.str1, s.chd1};
    for (int n = 0; n < 12; ++n) on[16 + n] = mfiPackageOn(packages[n]);
    on[3] = modelCheckerKind == mckNone;
}

void mfUpdateMenu() {
    bool on[kMfMenuItemCount];
    mfiMenuWishes(on);
    for (int item = 0; item < kMfMenuItemCount; ++item) {
        if (item == 5 || item == 12) continue;
        // A wish alone is not enough, since the command must also be built. Comparing with the
        // present state first avoids setting items that would not change.
        const bool enable = on[item] && gsCommandBuilt(kMenuIndex3DGrid, kMfMenuPopup, item);
        if (enable != gsMenuItemEnabled(kMfMenuPopup, item)) gsEnableMenuItem(kMfMenuPopup, item, enable);
    }
}

// ---- Step times -------------------------------------------------------------------------

std::vector<std::vector<double>> mfiStepTimes(const std::vector<MfiPeriodRow>& periods) {
    // One row is added per period, even an empty one, so that row p - 1 stays the row of period p
    // for the lookup by code.
    std::vector<std::vector<double>> table;
    double t = 0.0;
    for (const MfiPeriodRow& p : periods) {
        std::vector<double> row;
        const int nstp = p.nstp > 0 ? p.nstp : 0;
        double s = 0.0;
        // Step lengths grow by the factor tsmult and must add up to perlen, so the first length is
        // perlen divided by the sum of the powers. With perlen 70, nstp 3 and tsmult 2 the sum is
        // 1 + 2 + 4 = 7, the first step is 10 long and the end times are 10, 30 and 70. The next
        // period goes on from 70. A zero sum gives zero-length steps instead of a division by
        // zero.
        for (int c = 0; c < nstp; ++c) s += std::pow(p.tsmult, c);
        const double dt = s != 0.0 ? p.perlen / s : 0.0;
        for (int c = 0; c < nstp; ++c) {
            t += std::pow(p.tsmult, c) * dt;
            row.push_back(t);
        }
        table.push_back(std::move(row));
    }
    return table;
}

namespace {

// The numbers of a line: separated by blanks where it has them, else taken
// from its 10-character fields.
std::vector<std::string> mfiFields(const std::string& line, std::size_t wanted) {
    // The fallback matters when full fields touch: "   86400.01234567890       1.2" splits at
    // blanks into two tokens, but at every tenth character into 86400.0, 1234567890 and 1.2. The
    // result can still be shorter than wanted, so callers check its size.
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string token; in >> token;) out.push_back(token);
    if (out.size() >= wanted) return out;
    out.clear();
    for (std::size_t at = 0; at < line.size(); at += 10) {
        std::istringstream field(line.substr(at, 10));
        std::string token;
        if (field >> token) out.push_back(token);
    }
    return out;
}

bool mfiParseDouble(const std::string& s, double* v) {
    char* end = nullptr;
    *v = std::strtod(s.c_str(), &end);
    // The whole token must be a finite number: an empty string, "10x" or "inf" is refused.
    return end && end != s.c_str() && *end == '\0' && std::isfinite(*v);
}

bool mfiParseInt(const std::string& s, int* v) {
    char* end = nullptr;
    const long x = std::strtol(s.c_str(), &end, 10);
    // The bounds keep the cast to int from changing the value. Trailing characters are refused, so
    // "12.0" does not pass as an integer.
    if (!end || end == s.c_str() || *end != '\0' || x < -2147483647L || x > 2147483647L) return false;
    *v = static_cast<int>(x);
    return true;
}

bool mfiBlank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

}  // namespace

bool mfiBasicFilePeriods(const std::string& text, std::vector<MfiPeriodRow>* periods) {
    // Rows are appended as they are parsed, so after a false return the vector may hold the first
    // few periods and must not be used.
    periods->clear();
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // The file is opened in binary mode, so the carriage return of a Windows line end is still
        // there and is removed here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (lines.size() < 3) return false;
    const std::vector<std::string> sizes = mfiFields(lines[2], 4);
    int nper = 0;
    if (sizes.size() < 4 || !mfiParseInt(sizes[3], &nper) || nper < 1) return false;
    // The period lines close the file: its last NPER lines with text.
    std::vector<const std::string*> last;
    // The scan runs backwards and inserts at the front, which keeps the periods in file order.
    // Stopping at n > 3 means the first three lines are never taken for periods. The pointers
    // refer into lines, which no longer changes.
    for (std::size_t n = lines.size(); n > 3 && static_cast<int>(last.size()) < nper; --n)
        if (!mfiBlank(lines[n - 1])) last.insert(last.begin(), &lines[n - 1]);
    if (static_cast<int>(last.size()) < nper) return false;
    for (const std::string* line : last) {
        const std::vector<std::string> f = mfiFields(*line, 3);
        MfiPeriodRow row{};
        if (f.size() < 3 || !mfiParseDouble(f[0], &row.perlen) || !mfiParseInt(f[1], &row.nstp) ||
            !mfiParseDouble(f[2], &row.tsmult))
            return false;
        periods->push_back(row);
    }
    return true;
}

namespace {

// An array view of the linked list, so that steps of two data sets can be paired by index. A null
// data set gives an empty list.
std::vector<DataSetTimeStep*> mfiSteps(DataSet* d) {
    std::vector<DataSetTimeStep*> out;
    if (d)
        for (DataSetTimeStep* s = d->timeSteps; s; s = s->next) out.push_back(s);
    return out;
}

void mfiNumberSteps(DataSet* d) {
    double t = 0.0;
    for (DataSetTimeStep* s : mfiSteps(d)) s->time = t++;
}

}  // namespace

void mfAssignTimeToTimestep() {
    int option = 0;
    // A true return ends the command with the step times untouched.
    if (gnSelectOption("MODFLOW CCF Time Source", "Define time with current MODFLOW simulation",
                       "Define time with a basic file",
                       "Assign a time to each timestep which corresponds to the same timestep within the current "
                       "MODFLOW simulation.",
                       "Assign a time to each timestep which corresponds to the same timestep within a basic file.",
                       &option))
        return;
    std::vector<MfiPeriodRow> periods;
    if (option == 0) {
        const int count = mfGetNumSP();
        int n = 0;
        // The list is followed for at most the number of periods in use, even if it is longer.
        for (const StressPeriod* p = mfStressPeriods; p && n < count; p = p->next, ++n)
            periods.push_back({p->perlen, p->nstp, p->tsmult});
        mfAssignStepTimes(periods, nullptr);
        return;
    }
    std::string directory, name = "*.bas";
    if (!ouGetOpenFileName("Choose a basic file", directory, name, 50)) return;
    std::ifstream file(directory + name, std::ios::binary);
    if (!file) {
        tkBeep();
        gnMessage(mkStop, gnFormatText("Error: the file %s does not exist", name.c_str()).c_str());
        return;
    }
    std::ostringstream text;
    text << file.rdbuf();
    const bool read = mfiBasicFilePeriods(text.str(), &periods);
    // When parsing fails, the file name is passed on instead of an empty error, and the rows,
    // perhaps incomplete, are then ignored.
    mfAssignStepTimes(periods, read ? nullptr : name.c_str());
}

void mfAssignStepTimes(const std::vector<MfiPeriodRow>& periods, const char* unreadBasicFile) {
    std::string error;
    if (unreadBasicFile)
        error = gnFormatText("Error reading in MODFLOW CCF time data from basic file %s.  Times will start at "
                             "0.0 and be incremented by 1.0.",
                             unreadBasicFile);
    DataSet* scalar = gd3DGrid.scalarDataSets.active;
    DataSet* vector = gd3DGrid.vectorDataSets.active;
    if (error.empty()) {
        const std::vector<std::vector<double>> table = mfiStepTimes(periods);
        const std::vector<DataSetTimeStep*> scalars = mfiSteps(scalar), vectors = mfiSteps(vector);
        const char* outside =
            "Error assigning times to timesteps upon reading in MODFLOW CCF file.  Times will start at 0.0 and be "
            "incremented by 1.0.";
        // Without a vector data set there are no codes to go by.
        if (!vector) error = outside;
        std::vector<std::pair<std::size_t, double>> times;
        // Only positions present in both data sets are handled; the codes are read from the vector
        // data set alone.
        for (std::size_t n = 0; error.empty() && n < scalars.size() && n < vectors.size(); ++n) {
            const long code = static_cast<long>(vectors[n]->time);
            // A code of 200003 is period 2, step 3, found at table[1][2]. Both numbers count from
            // 1, so a zero in either is outside the table.
            const long period = code / 100000, step = code % 100000;
            if (period < 1 || period > static_cast<long>(table.size()) || step < 1 ||
                step > static_cast<long>(table[period - 1].size())) {
                error = outside;
                break;
            }
            // Times are held back until every pair has passed, because writing them replaces the
            // codes. One bad code therefore leaves no mixture of codes and times.
            times.emplace_back(n, table[period - 1][step - 1]);
        }
        if (error.empty())
            for (const auto& [n, t] : times) scalars[n]->time = vectors[n]->time = t;
    }
    if (!error.empty()) {
        gnMessage(mkWarning, error.c_str());
        mfiNumberSteps(scalar);
        mfiNumberSteps(vector);
    }
}
