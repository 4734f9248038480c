// The point source/sink dialogs' tests: a flow model on a 3 x 2 x 1 grid
// with a list of stress periods, cells selected by id as the selection
// tools select them, the cells' records read back per period, and the
// dialogs run headless. Everything goes back at the end.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bcf_dialog_fixture.h"
#include "layer_fixture.h"
#include "platform/controls/controls.h"
#include "data/models/modflow/bc/bc_kinds.h"
#include "data/models/modflow/bc/bc_lists.h"
#include "ui/select/selection/grid_selection.h"
#include "ui/series/editor/xy_editor.h"
#include "data/series/xy/xy_series.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"

namespace pointbc {

using bcftest::act;
using bcftest::readAll;
using bcftest::on;
using bcftest::Steps;
using bcftest::textOf;

inline bool shown(int n, int id) { return zuvtest::visible(zuvtest::dialogItem(n, id)); }
inline bool mixed(int n, int id) {
    int state = 0;
    tkIsMixedState(n, id, &state);
    return state != 0;
}
// A click on a list row (0-based), as the user's.
inline void pickRow(int n, int id, int row) {
    const int height = static_cast<int>(SendMessageA(zuvtest::dialogItem(n, id), LB_GETITEMHEIGHT, 0, 0));
    zuvtest::clickAt(n, id, 10, height * row + height / 2);
}

}  // namespace pointbc

class PointBC : public LayerArrays {
protected:
    void SetUp() override {
        LayerArrays::SetUp();
        editTool_ = xyEditTool;
        xDecimals_ = xyXDecimalPlaces;
        yDecimals_ = xyYDecimalPlaces;
        build(3, 2, 1);
    }
    void TearDown() override {
        seClearSelected3DGridCells(0);
        xyEditTool = editTool_;
        xyXDecimalPlaces = xDecimals_;
        xyYDecimalPlaces = yDecimals_;
        LayerArrays::TearDown();
    }
    // n periods of the given lengths, linked as the list.
    static void periods(const std::vector<double>& lengths) {
        StressPeriod* prev = nullptr;
        for (double length : lengths) {
            StressPeriod* p = mfNewSP();
            ASSERT_NE(p, nullptr);
            p->perlen = length;
            p->nstp = 1;
            p->prev = prev;
            (prev ? prev->next : mfStressPeriods) = p;
            prev = p;
        }
    }
    // The packages in use with their usual units.
    static void packagesOn(bool river = true, bool drain = true, bool ghb = true, bool well = true, bool chd = true) {
        const MfIunitSlots& s = mfIunitSlots;
        if (river) mfBasic->iunit[s.riv1] = 15, mfInitializeRiver();
        if (drain) mfBasic->iunit[s.drn1] = 14, mfInitializeDrain();
        if (ghb) mfBasic->iunit[s.ghb1] = 16, mfInitializeGeneralHead();
        if (well) mfBasic->iunit[s.wel1] = 13, mfInitializeWell();
        if (chd) mfBasic->iunit[s.chd1] = 20, mfInitializeSpecHead();
    }
    // Runs a dialog with the user's steps.
    static void runDialog(void (*dialog)(), pointbc::Steps steps) {
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(std::move(steps));
            dialog();
            EXPECT_TRUE(script.finished());
        });
    }
    static GridCell* cellOf(int id) { return gd3DGrid.cells[id - 1]; }
    static void select(std::initializer_list<int> ids) {
        seClearSelected3DGridCells(0);
        for (int id : ids) seSelect3DGridCellByIndex(id, 0);
    }
    // The values of a cell's records of a package in a period (from 1), in
    // list order, record after record.
    static std::vector<double> records(int code, int id, int period = 1) {
        std::vector<double> out;
        StressPeriod* p = mfGetStressPeriod(period);
        if (!p) return out;
        mfbc::withKind(code, [&](auto kind) {
            using K = decltype(kind);
            for (typename K::Cell* c = K::list(p); c; c = c->next)
                if (c->cell == cellOf(id))
                    for (int n = 0; n < K::valueCount; ++n) out.push_back(K::value(c, n));
        });
        return out;
    }
    // A record at the head of the cell's list (the specified head's tail)
    // in every period, with per-period values.
    static void add(int code, int id, const std::vector<std::vector<double>>& perPeriod) {
        const int have = static_cast<int>(records(code, id).size());
        mfbc::withKind(code, [&](auto kind) {
            using K = decltype(kind);
            ASSERT_TRUE(mfbc::addToEveryPeriod<K>(cellOf(id)));
            int at = 0;
            for (StressPeriod* p = mfStressPeriods; p; p = p->next, ++at) {
                typename K::Cell* c = K::appendsAtTail ? nullptr : K::list(p);
                if (K::appendsAtTail) {
                    int seen = 0;
                    for (typename K::Cell* r = K::list(p); r; r = r->next)
                        if (r->cell == cellOf(id) && seen++ == have / K::valueCount) c = r;
                }
                ASSERT_NE(c, nullptr);
                const std::vector<double>& v = perPeriod[std::min<std::size_t>(at, perPeriod.size() - 1)];
                for (int n = 0; n < K::valueCount; ++n) K::value(c, n) = v[n];
            }
        });
    }

    std::int32_t editTool_ = 0, xDecimals_ = 0, yDecimals_ = 0;
};
