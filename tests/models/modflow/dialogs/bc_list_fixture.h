// The list package dialogs' tests: a flow model on a 3 x 4 x 2 grid with
// a list of stress periods, entries of a package added to every period
// with per-period values, the stored lists read back, and the dialogs run
// headless. The working copy and the allocation limit go back at the end.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bcf_dialog_fixture.h"
#include "layer_fixture.h"
#include "data/models/modflow/bc/bc_kinds.h"
#include "ui/models/modflow/dialogs/bc_list_dialogs.h"
#include "data/models/modflow/dialogs/bc_values.h"
#include "platform/controls/controls.h"
#include "platform/window/input.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/scratch.h"
#include "toolkit/controls/controls.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

namespace bclist {

using bcftest::act;
using bcftest::checked;
using bcftest::on;
using bcftest::readAll;
using bcftest::Steps;
using bcftest::textOf;

inline SheetCell& sheetCell(int n, int id, int column, int row) {
    return ssCells(ssGetSpreadsheetWindow(n, id))[column][row];
}
inline std::string cellText(int n, int id, int column, int row) { return sheetCell(n, id, column, row).text; }
inline bool isProtected(int n, int id, int column, int row) {
    return (sheetCell(n, id, column, row).state & CS_PROTECTED) != 0;
}
inline void pressKey(UINT vk) {
    platform::wmInputKey(vk, true);
    platform::wmInputKey(vk, false);
}
// Steps that type a text into a sheet cell and commit it with Enter.
inline Steps typeIntoCell(int n, int id, int column, int row, std::string text) {
    return {act([=] { ssOpenCellEditor(ssGetSpreadsheetWindow(n, id), row, column, false); }), act([=] {
                SendMessageA(ssState(ssGetSpreadsheetWindow(n, id))->editor, EM_SETSEL, 0, -1);
                for (char ch : text) platform::wmInputChar(static_cast<unsigned char>(ch));
            }),
            act([] { pressKey(VK_RETURN); })};
}
inline Steps operator+(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace bclist

class BCLists : public LayerArrays {
protected:
    void SetUp() override {
        LayerArrays::SetUp();
        build(3, 4, 2);
        mfiBCAllocationLimit = -1;
    }
    void TearDown() override {
        mfiBCAllocationLimit = -1;
        mfiFreeBCWork();
        mfStreamWork = StreamWorkArrays{};
        LayerArrays::TearDown();
    }
    // n periods of length 1, linked as the list.
    static void periods(int n) {
        StressPeriod* prev = nullptr;
        for (int at = 0; at < n; ++at) {
            StressPeriod* p = mfNewSP();
            ASSERT_NE(p, nullptr);
            p->perlen = 1.0;
            p->nstp = 1;
            p->prev = prev;
            (prev ? prev->next : mfStressPeriods) = p;
            prev = p;
        }
    }
    static bool create(int kind) {
        switch (kind) {
            case 0: return mfInitializeRiver() == 1;
            case 1: return mfInitializeDrain() == 1;
            case 2: return mfInitializeGeneralHead() == 1;
            case 3: return mfInitializeWell() == 1;
            default: return mfInitializeSpecHead() == 1;
        }
    }
    // An entry at the end of every period's list of the kind on cell (i, j,
    // k) with value column v of period p equal to base + 10 p + v, face code
    // 3 + p, and for the well face bytes and fractions from p.
    static void addEntry(int kind, int i, int j, int k, double base) {
        mfbc::withKind(kind, [&](auto kd) {
            using K = decltype(kd);
            int p = 0;
            for (StressPeriod* sp = mfStressPeriods; sp; sp = sp->next, ++p) {
                auto* c = new typename K::Cell{};
                c->cell = gdGet3DGridCell(i, j, k);
                for (int v = 0; v < K::valueCount; ++v) K::value(c, v) = base + 10.0 * p + v;
                if constexpr (K::hasIface) c->iface = 3 + p;
                if constexpr (K::code == 3)
                    for (int f = 0; f < 6; ++f) {
                        c->faceUsed[f] = static_cast<BYTE>((p + f) % 2);
                        c->faceFraction[f] = 0.1 * (f + 1) + p;
                    }
                typename K::Cell** at = &K::list(sp);
                while (*at) at = &(*at)->next;
                *at = c;
            }
        });
    }
    // Every record of period p (from 1) of the kind: cell i, j, k, values,
    // face code and (well) the twelve face values, one vector per record.
    static std::vector<std::vector<double>> stored(int kind, int period) {
        std::vector<std::vector<double>> out;
        StressPeriod* sp = mfGetStressPeriod(period);
        if (!sp) return out;
        mfbc::withKind(kind, [&](auto kd) {
            using K = decltype(kd);
            for (typename K::Cell* c = K::list(sp); c; c = c->next) {
                std::vector<double> r{double(c->cell->i), double(c->cell->j), double(c->cell->k)};
                for (int v = 0; v < K::valueCount; ++v) r.push_back(K::value(c, v));
                if constexpr (K::hasIface) r.push_back(c->iface);
                if constexpr (K::code == 3)
                    for (int f = 0; f < 6; ++f) {
                        r.push_back(c->faceUsed[f]);
                        r.push_back(c->faceFraction[f]);
                    }
                out.push_back(r);
            }
        });
        return out;
    }
    static std::vector<std::vector<std::vector<double>>> storedAll(int kind) {
        std::vector<std::vector<std::vector<double>>> out;
        for (int p = 1; p <= mfCountSP(); ++p) out.push_back(stored(kind, p));
        return out;
    }
    static void run(void (*dialog)(), bclist::Steps steps) {
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(std::move(steps));
            dialog();
            EXPECT_TRUE(script.finished());
        });
    }

    zuvtest::ScratchDir dir;
};
