// The view as a test found it, put back when the test is done: its values,
// and its four matrices by their contents. A plain copy of vwView holds the
// matrices' handles, which the test's own vwAllocViewMatrices or
// vwFreeViewMatrices frees; copied back, they would be freed a second time
// by whoever freed the view next, and drawn through in between.
#pragma once

#include <array>

#include "render/view/view.h"

namespace zuvtest {

class SavedView {
public:
    SavedView() : view_(vwView), hadMatrices_(static_cast<bool>(vwView.viewMatrix)) {
        for (DoubleMatrix2D* m : matricesOf(view_)) *m = DoubleMatrix2D();
        if (!hadMatrices_) return;
        const auto from = matricesOf(vwView);  // still the live ones
        for (std::size_t m = 0; m < from.size(); ++m)
            for (int i = 1; i <= 4; ++i)
                for (int j = 1; j <= 4; ++j) values_[m][static_cast<std::size_t>((i - 1) * 4 + j - 1)] = (*from[m])[i][j];
    }
    SavedView(const SavedView&) = delete;
    SavedView& operator=(const SavedView&) = delete;

    // vwView as saved, over the matrices live now: made again when the test
    // freed them, freed when the test made them, and holding the saved values.
    void restore() const {
        ViewState live = vwView;
        vwView = view_;
        const auto to = matricesOf(vwView);
        const auto now = matricesOf(live);
        for (std::size_t m = 0; m < to.size(); ++m) *to[m] = *now[m];
        if (!hadMatrices_) {
            vwFreeViewMatrices();
            return;
        }
        if (!vwView.viewMatrix && !vwAllocViewMatrices()) return;
        for (std::size_t m = 0; m < to.size(); ++m)
            for (int i = 1; i <= 4; ++i)
                for (int j = 1; j <= 4; ++j) (*to[m])[i][j] = values_[m][static_cast<std::size_t>((i - 1) * 4 + j - 1)];
    }

    // The view's values as saved, without matrices.
    const ViewState& view() const { return view_; }

private:
    static std::array<DoubleMatrix2D*, 4> matricesOf(ViewState& v) {
        return {&v.viewMatrix, &v.inverseViewMatrix, &v.workMatrix, &v.productMatrix};
    }

    ViewState view_;
    bool hadMatrices_;
    std::array<std::array<double, 16>, 4> values_{};
};

}  // namespace zuvtest
