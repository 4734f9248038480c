// The point sources and sinks of the selected cells in a one-period
// simulation (dialog 132): river, drain, general-head and well entries of
// the first stress period, edited as copies and written back on OK. Also
// the entry-list labels and the package switch-on that the transient cell
// dialog shares.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/models/modflow/modflow_values.h"
#include "platform/types.h"

struct GridCell;

// Kind codes of the entry lists: 0 river, 1 drain, 2 general head, 3 well,
// 4 specified head.
constexpr int kBCEntryRiver = 0;
constexpr int kBCEntryDrain = 1;
constexpr int kBCEntryGeneralHead = 2;
constexpr int kBCEntryWell = 3;
constexpr int kBCEntrySpecHead = 4;

// Fills the list box with count labels "<prefix>1" .. "<prefix>count" of
// the kind ("River #", "Drain #", "Gen Head #", "Well #", "Spec Head #").
// False after the out-of-memory report.
bool mfiFillBCEntryList(int window, int listControl, int count, int kind);

// The unit a package of the kind gets when Add switches it on: the kind's
// own unit (well 13, drain 14, river 15, general head 16, specified head
// 20) unless a package in use holds it, else the packages dialog's default
// for it, else the lowest unit no package in use holds.
std::int32_t mfiUnitForNewBCPackage(int kind);
// Puts the kind's package in use: its IUNIT slot gets mfiUnitForNewBCPackage
// when it is 0 (and there is a basic package) and its record is created
// when missing. False after the create operation's out-of-memory report.
bool mfiSwitchOnBCPackage(int kind);

// The selected 3D grid cells that carry flow values, in ascending id order.
// None: a beep and the Warning (by default that a cell must be selected to
// take a boundary condition); false then, and after the out-of-memory
// report naming the caller.
bool mfiGetSelectedFlowCells(std::vector<GridCell*>* cells, const char* caller,
                             const char* warning = "Must first select a cell(s) to assign a boundary condition");

// The digits of the value edits for a value: exponent form with three
// decimals (-3) for |v| > 1e6 or 1e-30 < |v| < 0.01, else fixed (3).
int mfiSteadyValueDigits(double value);

// What one run of the dialog edits: per kind the entry copies in display
// order (oldest first), counts, selection and mixed flags.
struct SteadyBCWork {
    std::vector<std::unique_ptr<RiverCell>> rivers;
    std::vector<std::unique_ptr<DrainCell>> drains;
    std::vector<std::unique_ptr<GeneralHeadCell>> generalHeads;
    std::vector<std::unique_ptr<WellCell>> wells;
    int count[4] = {};
    int initialCount[4] = {};
    std::int32_t selected[4] = {};
    BYTE listMixed[4] = {};
    BYTE valueMixed[4][3] = {};
    double shared[4][3] = {};
};

// Gathers the first period's entries of the cells into work: flags, and per
// kind the first cell's entries when any selected cell has one of the kind.
// Sets the mixed marks and the enabled state of the value controls of
// dialog 132, which must be open. False after the out-of-memory report,
// with work left empty.
bool mfiSetUpSteadyCellBoundaryConditionDialog(GridCell** cells, int count, SteadyBCWork* work);

// Add: the kind's package switched on when its IUNIT slot is 0, a zeroed
// entry appended, the labels refilled, the new entry selected. False after
// the out-of-memory report, with nothing added.
bool mfiAddRiverEntry(int window, int listControl, std::vector<std::unique_ptr<RiverCell>>* entries, int newCount,
                      std::int32_t* selected);
bool mfiAddDrainEntry(int window, int listControl, std::vector<std::unique_ptr<DrainCell>>* entries, int newCount,
                      std::int32_t* selected);
bool mfiAddGeneralHeadEntry(int window, int listControl, std::vector<std::unique_ptr<GeneralHeadCell>>* entries,
                            int newCount, std::int32_t* selected);
bool mfiAddWellEntry(int window, int listControl, std::vector<std::unique_ptr<WellCell>>* entries, int newCount,
                     std::int32_t* selected);
// Delete: the selected entry removed, the selection kept in range, the
// labels refilled.
void mfiDeleteRiverEntry(int window, int listControl, std::vector<std::unique_ptr<RiverCell>>* entries, int newCount,
                         std::int32_t* selected);
void mfiDeleteDrainEntry(int window, int listControl, std::vector<std::unique_ptr<DrainCell>>* entries, int newCount,
                         std::int32_t* selected);
void mfiDeleteGeneralHeadEntry(int window, int listControl, std::vector<std::unique_ptr<GeneralHeadCell>>* entries,
                               int newCount, std::int32_t* selected);
void mfiDeleteWellEntry(int window, int listControl, std::vector<std::unique_ptr<WellCell>>* entries, int newCount,
                        std::int32_t* selected);

// Menu MODFLOW > Point Sources/Sinks... of a one-period simulation.
void mfSteadyCellBoundaryConditionDialog();
