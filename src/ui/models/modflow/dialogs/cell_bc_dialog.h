// The point boundary conditions of the selected cells in a transient
// simulation (dialog 131): river, drain, general-head, specified-head and
// well conditions, each quantity of each condition an XY series over the
// stress periods, edited in the XY Series Editor and written back into the
// cells' lists of every period on OK.
#pragma once

#include <cstdint>
#include <vector>

struct GridCell;
struct TimeSeriesList;

// The dialog's kinds in their fixed order.
enum : int { kCellBCRiver = 0, kCellBCDrain, kCellBCGeneralHead, kCellBCSpecHead, kCellBCWell, kCellBCKinds };

// One kind's state in a run of the dialog. The lists are owned: one per
// entry and quantity (a specified head has one quantity, its combined
// start and end heads); `shared` is entry 1's list, or an owned zero set
// for a count-mixed kind without entries.
struct CellBCKindState {
    int count = 0;
    int initialCount = 0;
    std::uint8_t countMixed = 0;
    std::int32_t selected = 0;
    std::vector<TimeSeriesList*> lists[3];
    std::uint8_t differs[3] = {};
    std::int8_t apply[3] = {};
    TimeSeriesList* shared[3] = {};
    bool sharedOwned = false;
};

struct CellBCDialogState {
    int periods = 0;
    std::vector<double> times;  // t(0) .. t(periods)
    CellBCKindState kinds[kCellBCKinds];
    CellBCDialogState() = default;
    CellBCDialogState(const CellBCDialogState&) = delete;
    CellBCDialogState& operator=(const CellBCDialogState&) = delete;
    // Releases every list.
    ~CellBCDialogState();
};

// The start time of every period and the total time (periods + 1 values)
// from the stress-period list. False after the out-of-memory report naming
// the caller.
bool mfiCellBCPeriodTimes(std::vector<double>* times, const char* caller);

// Gathers the cells' conditions of every period into state and sets the
// initial state of the controls of dialog 131, which must be open. False
// after the out-of-memory report; nothing opens then.
bool mfiSetUpCellBoundaryConditionDialog(GridCell** cells, int count, CellBCDialogState* state);

// A new list holding one series "Specified head" that interleaves the
// points of the start and the end list's current series; null (after the
// out-of-memory report) or when either is absent.
TimeSeriesList* mfiComboSpecHeadLists(TimeSeriesList* start, TimeSeriesList* end);
// The inverse: the even points and the odd points as two new lists. False
// when the combined list has no current series or memory ran out.
bool mfiSplitSpecHeadList(TimeSeriesList* combined, TimeSeriesList** start, TimeSeriesList** end);

// Appends one zero-valued entry to a river, drain, general-head or well
// kind (entry-list kind codes 0 river, 1 drain, 2 general head, 3 well);
// second and third are the further quantities' arrays (null when the kind
// has fewer). The kind's package is switched on with its first entry when
// its record is missing. False after the out-of-memory report, nothing
// added.
bool mfiAddCellBC(int window, int listControl, std::vector<TimeSeriesList*>* first,
                  std::vector<TimeSeriesList*>* second, std::vector<TimeSeriesList*>* third, int newCount,
                  std::int32_t* selected, int kind);
bool mfiAddCellSpecHeadBC(int window, int listControl, std::vector<TimeSeriesList*>* combined, int newCount,
                          std::int32_t* selected);
// Removes the selected entry of every array given.
void mfiDeleteCellBC(int window, int listControl, std::vector<TimeSeriesList*>* first,
                     std::vector<TimeSeriesList*>* second, std::vector<TimeSeriesList*>* third, int newCount,
                     std::int32_t* selected, int kind);
// Draws the list's current series on a canvas of dialog 131.
void mfiDrawCellBCSeries(TimeSeriesList* list, int canvas);

// Menu MODFLOW > Point Sources/Sinks... of a transient simulation.
void mfCellBoundaryConditionDialog();
