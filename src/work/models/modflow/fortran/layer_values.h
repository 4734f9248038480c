// The matrix a layer array is written from: the record's own, or one filled
// from the cells for the write and freed again after it. Shared by the flow
// and transport models' array writers.
#pragma once

#include "data/models/modflow/cell_data.h"
#include "data/models/modflow/modflow_values.h"

class MfLayerValues {
public:
    // code: the variable code of the cells' values; k the layer; index the
    // species or parameter where the code has one, -1 otherwise.
    MfLayerValues(ArrayControl* ac, int code, int k, int index = -1) : ac_(ac) {
        if (!ac_->values) made_ = mfFillArrayFromCellData(ac_, code, k, index) == 1;
    }
    ~MfLayerValues() {
        if (made_) mfFreeArrayValues(ac_);
    }
    MfLayerValues(const MfLayerValues&) = delete;
    MfLayerValues& operator=(const MfLayerValues&) = delete;
    // ni grid rows, nj grid columns; false without a matrix or cells.
    bool shape(int* ni, int* nj) const { return mfArrayShape(*ac_, nj, ni) && *ni > 0 && *nj > 0; }
    double at(int i, int j) const {
        const DoubleVector& row = ac_->values[ac_->values.lo() + j - 1];
        return row[row.lo() + i - 1];
    }

private:
    ArrayControl* ac_;
    bool made_ = false;
};
