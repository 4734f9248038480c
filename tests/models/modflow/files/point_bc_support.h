// What the package-file tests share: a snapshot of a package's lists and
// use-previous bytes, comparable between two reads.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "data/models/modflow/bc/bc_kinds.h"
#include "data/models/modflow/bc/bc_lists.h"
#include "work/models/modflow/files/point_bc_files.h"
#include "support/scratch.h"
#include "../bc/bc_fixture.h"

// One list cell copied by value, so a snapshot outlives the list it came from: bcClear can delete
// the cells and the entries still compare. Fields a package kind does not fill keep their zero
// defaults, which lets one equality serve them all.
struct BcEntry {
    int layer = 0, row = 0, column = 0;
    double v[3] = {};
    int iface = 0;
    int used[6] = {};
    double fraction[6] = {};
    // Doubles are compared exactly, with no tolerance, so a value rounded on its way through a
    // file counts as a difference.
    bool operator==(const BcEntry& o) const {
        for (int n = 0; n < 3; ++n)
            if (v[n] != o.v[n]) return false;
        for (int f = 0; f < 6; ++f)
            if (used[f] != o.used[f] || fraction[f] != o.fraction[f]) return false;
        return layer == o.layer && row == o.row && column == o.column && iface == o.iface;
    }
};

// Lets the test framework print an entry when a comparison fails. The stream's default precision
// applies, so two entries can print alike and still be unequal.
inline std::ostream& operator<<(std::ostream& os, const BcEntry& e) {
    os << "(" << e.layer << "," << e.row << "," << e.column << " v " << e.v[0] << " " << e.v[1] << " " << e.v[2]
       << " face " << e.iface;
    // Faces print from 1 while the arrays count from 0: fraction[0] appears as f1. An unused face
    // is left out here, though its fraction still takes part in the comparison.
    for (int f = 0; f < 6; ++f)
        if (e.used[f]) os << " f" << f + 1 << "=" << e.fraction[f];
    return os << ")";
}

// The two vectors run in parallel, one element per stress period. Order matters to equality: the
// same cells listed in another order make a different snapshot.
struct BcLists {
    std::vector<std::vector<BcEntry>> periods;
    std::vector<int> flags;
    bool operator==(const BcLists& o) const { return periods == o.periods && flags == o.flags; }
};

inline std::ostream& operator<<(std::ostream& os, const BcLists& l) {
    for (std::size_t p = 0; p < l.periods.size(); ++p) {
        os << "\n period " << p + 1 << " flag " << l.flags[p] << ":";
        for (const BcEntry& e : l.periods[p]) os << " " << e;
    }
    return os;
}

template <typename K>
BcLists bcSnapshot() {
    BcLists out;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        out.flags.push_back(K::usePrevious(p));
        // Added before the cells are walked, so a period with an empty list still holds its place
        // and stays in step with flags.
        out.periods.emplace_back();
        for (typename K::Cell* c = K::list(p); c; c = c->next) {
            BcEntry e;
            e.layer = c->cell->k;
            e.row = c->cell->i;
            e.column = c->cell->j;
            // BcEntry::v has three slots, so a kind's valueCount must not exceed 3.
            for (int n = 0; n < K::valueCount; ++n) e.v[n] = K::value(c, n);
            // The constexpr test drops this statement for kinds without the field, so their Cell
            // type need not have an iface member. The face arrays below rely on the same thing.
            if constexpr (K::hasIface) e.iface = c->iface;
            if constexpr (K::code == 3) {
                for (int f = 0; f < 6; ++f) e.used[f] = c->faceUsed[f], e.fraction[f] = c->faceFraction[f];
            }
            out.periods.back().push_back(e);
        }
    }
    return out;
}

// Empties the package's lists and use-previous bytes in every period.
template <typename K>
void bcClear() {
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        // K::list(p) gives the list head by reference. The head moves to the next cell before the
        // old one is deleted, and a null head ends the loop.
        while (typename K::Cell* c = K::list(p)) {
            K::list(p) = c->next;
            delete c;
        }
        K::usePrevious(p) = 0;
    }
}

// The package of each member, made for a read, and its reader and writer.
template <typename K>
struct BcMember;

// The general template is only declared, so using a kind that has no specialization fails to
// compile.
template <>
struct BcMember<mfbc::RiverKind> {
    static bool read(const std::string& path, bool face) {
        // Must come before the import, which is handed the global package pointer as its target.
        // The other kinds follow the same order.
        mfInitializeRiver();
        return mfImportRiver(path.c_str(), mfRiver, face);
    }
    static bool write(const std::string& path, bool face) { return mfExportRiver(path.c_str(), face); }
};
template <>
struct BcMember<mfbc::DrainKind> {
    static bool read(const std::string& path, bool face) {
        mfInitializeDrain();
        return mfImportDrain(path.c_str(), mfDrain, face);
    }
    static bool write(const std::string& path, bool face) { return mfExportDrain(path.c_str(), face); }
};
template <>
struct BcMember<mfbc::GeneralHeadKind> {
    static bool read(const std::string& path, bool face) {
        mfInitializeGeneralHead();
        return mfImportGeneralHead(path.c_str(), mfGeneralHead, face);
    }
    static bool write(const std::string& path, bool face) { return mfExportGeneralHead(path.c_str(), face); }
};
template <>
struct BcMember<mfbc::WellKind> {
    static bool read(const std::string& path, bool face) {
        mfInitializeWell();
        return mfImportWell(path.c_str(), mfWell, face);
    }
    static bool write(const std::string& path, bool face) { return mfExportWell(path.c_str(), face); }
};
template <>
struct BcMember<mfbc::SpecHeadKind> {
    static bool read(const std::string& path, bool face) {
        mfInitializeSpecHead();
        return mfImportSpecHead(path.c_str(), mfSpecHead, face);
    }
    static bool write(const std::string& path, bool face) { return mfExportSpecHead(path.c_str(), face); }
};
