// The areal sources and sinks of the selected cells: the recharge flux and
// layer and the evapotranspiration elevation, extinction depth, maximum
// rate and layer, held per stress period in the periods' areal arrays.
// Dialog 133 gives each quantity a step series over the periods (transient
// simulations); dialog 134 gives each one value in the first period.
#pragma once

#include <cstdint>

struct GridCell;
struct TimeSeries;
struct TimeSeriesList;

// The quantities in their fixed order; every array of six below uses it.
enum : int {
    kSSRechargeFlux = 0,
    kSSRechargeLayer,
    kSSEtElevation,
    kSSExtinctionDepth,
    kSSMaxEtRate,
    kSSEtLayer,
    kSSQuantities
};

// Whether the quantity is used: its package on (IUNIT entry and record),
// and for a layer the package's layer option 2.
bool mfiSourceSinkQuantityUsed(int quantity);

// Builds the series of the quantities in use from the first selected
// cell's element of every period and sets the initial control states of
// dialog 133, which must be open; the list of a quantity not in use stays
// null. False after the out-of-memory report, with no list left.
bool mfiSetUpCellSourceSinkDialog(TimeSeriesList* lists[kSSQuantities], GridCell** cells, int count);
// Writes each present list whose apply flag is set (any, with one cell)
// into the cells' elements of every period; a change from the period
// before clears that period's use-previous byte of the array.
void mfiApplyCellSourceSinkSeries(TimeSeriesList* const lists[kSSQuantities], const std::int8_t apply[kSSQuantities],
                                  GridCell** cells, int count);
// Deletes every series of each list and releases the lists.
void mfiFreeCellSourceSinkLists(TimeSeriesList* lists[kSSQuantities]);
// Draws the list's current series as steps on a canvas of dialog 133.
void mfiDrawCellSourceSinkSeries(TimeSeriesList* list, int canvas);
// The first of points 0 .. periods - 1 of a layer series outside 1 .. nk,
// or -1 when all pass.
int mfiFirstInvalidLayerPoint(const TimeSeries* series, int periods, int nk);

// Menu MODFLOW > Areal Sources/Sinks... of a transient simulation.
void mfCellSourceSinkDialog();

// Fills and binds the six fields of dialog 134, which must be open, from
// the first selected cell's elements in the first period.
void mfiSetUpSteadyCellSourceSinkDialog(double* rechargeFlux, std::int32_t* rechargeLayer, double* etElevation,
                                        double* extinctionDepth, double* maxEtRate, std::int32_t* etLayer,
                                        GridCell** cells, int count);
// Menu MODFLOW > Areal Sources/Sinks... of a one-period simulation.
void mfSteadyCellSourceSinkDialog();
