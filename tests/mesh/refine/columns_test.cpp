// Vertical columns: the check that finds them and prepares their
// neighbours, the refinement in plan, and the split of hexahedra into
// wedges, on small layered meshes with plane and tilted layers.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "data/mesh/element_topology.h"
#include "mesh/refine/refine_3d_fixture.h"
#include "support/dialog_driver.h"
#include "toolkit/toolkit.h"
#include "ui/mesh/refine/refine_3d_dialog.h"

namespace columns_test {
namespace {

// Canonical corners 0-3 the lower, 4-7 the upper face; stored slot p[k]
// takes canonical corner k, so the top face becomes 0, 2 or 3.
constexpr int kNumbering[3][8] = {
    {4, 5, 6, 7, 0, 1, 2, 3},  // top face 0 (slots 0 1 2 3 upper)
    {3, 2, 6, 7, 0, 1, 5, 4},  // top face 2
    {0, 3, 7, 4, 1, 2, 6, 5},  // top face 3
};

class Columns : public refine3dtest::Refine3DFixture {
public:
    // nx x ny x nz cells of unit plan; layers tilted by `tilt` in x. Wedge
    // columns cut each cell along its 0-2 diagonal. Hexahedra take the
    // numbering of row `numbering` (the first top face is the upper one).
    // With wedges, the cells from x index wedgeFrom on only (hexahedra before).
    void build(int nx, int ny, int nz, bool wedges = false, double tilt = 0.0, int numbering = 0, int wedgeFrom = 0) {
        clear();
        grid_.assign((nx + 1) * (ny + 1) * (nz + 1), nullptr);
        nx_ = nx, ny_ = ny, nz_ = nz;
        for (int i = 0; i <= nx; ++i)
            for (int j = 0; j <= ny; ++j)
                for (int k = 0; k <= nz; ++k) grid_[at(i, j, k)] = node(i, j, k + tilt * i);
        cells_.assign(nx * ny * nz, nullptr);
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j)
                for (int k = 0; k < nz; ++k) {
                    MeshNode* h[8] = {grid_[at(i, j, k)],         grid_[at(i + 1, j, k)],
                                      grid_[at(i + 1, j + 1, k)], grid_[at(i, j + 1, k)],
                                      grid_[at(i, j, k + 1)],     grid_[at(i + 1, j, k + 1)],
                                      grid_[at(i + 1, j + 1, k + 1)], grid_[at(i, j + 1, k + 1)]};
                    if (wedges && i >= wedgeFrom) {
                        cells_[cell(i, j, k)] = element({h[0], h[1], h[2], h[4], h[5], h[6]});
                        element({h[0], h[2], h[3], h[4], h[6], h[7]});
                        continue;
                    }
                    std::vector<MeshNode*> stored(8);
                    // Row 0 puts the upper face in slots 0-3: mirror it so
                    // the element keeps a positive volume.
                    if (numbering == 0) {
                        stored = {h[4], h[7], h[6], h[5], h[0], h[3], h[2], h[1]};
                    } else {
                        for (int c = 0; c < 8; ++c) stored[kNumbering[numbering][c]] = h[c];
                    }
                    cells_[cell(i, j, k)] = element(stored);
                }
    }
    int at(int i, int j, int k) const { return (i * (ny_ + 1) + j) * (nz_ + 1) + k; }
    int cell(int i, int j, int k) const { return (i * ny_ + j) * nz_ + k; }
    void selectColumn(int i, int j) {
        for (int k = 0; k < nz_; ++k) cells_[cell(i, j, k)]->selected = 1;
    }
    static void selectAll() {
        for (Element* e = me3DMesh.elements.first; e; e = e->next) e->selected = 1;
    }
    static int markedNodes() {
        int n = 0;
        for (const MeshNode* p = me3DMesh.nodes.first; p; p = p->next) n += p->mark == 1;
        return n;
    }
    static void resetMarks() {
        mriEmptyTransArray();
        mriFreeColumnArray();
        for (MeshNode* p = me3DMesh.nodes.first; p; p = p->next) p->mark = 0;
        for (Element* e = me3DMesh.elements.first; e; e = e->next) e->mark = 0, e->selected = 0;
    }
    void TearDown() override {
        resetMarks();
        Refine3DFixture::TearDown();
    }
    // Every element lies within one layer: its z range is one layer's
    // (plane layers only).
    static bool everyElementSpansOneLayer() {
        for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
            double lo = 1e30, hi = -1e30;
            for (int k = 0; k < e->nodeCount; ++k) lo = std::min(lo, e->nodes[k]->z), hi = std::max(hi, e->nodes[k]->z);
            if (std::fabs(hi - lo - 1.0) > 1e-9) return false;
        }
        return true;
    }
    std::vector<MeshNode*> grid_;
    std::vector<Element*> cells_;
    int nx_ = 0, ny_ = 0, nz_ = 0;
};

TEST_F(Columns, FaceTablesOfTheCheckedKinds) {
    build(1, 1, 1);
    Element* h = cells_[0];
    // Face 2 of a hexahedron is slots 0 1 5 4: its nodes get the mark.
    mriMarkFaceNodes(2, h);
    for (int s : {0, 1, 4, 5}) EXPECT_EQ(h->nodes[s]->mark, 1) << s;
    for (int s : {2, 3, 6, 7}) EXPECT_EQ(h->nodes[s]->mark, 0) << s;
    // A face number the element lacks collects nothing and fails.
    EXPECT_EQ(mriPutElemsAdjToFaceInTransArray(6, h), 1);
    EXPECT_EQ(mriTransArrayCount(), 0);
}

// The check's cases on a 3 x 3 block, each with the hexahedra numbered with
// top face 0, 2 and 3 and with tilted layers.
TEST_F(Columns, CheckTable) {
    struct Case {
        const char* name;
        int layers;
        void (*select)(Columns*);
        bool possible;
        int count;
        int marked;       // nodes marked; -1 not compared
        int transitions;  // elements collected; -1 not compared
    };
    const Case cases[] = {
        {"nothing selected", 1, [](Columns*) {}, false, 0, 0, 0},
        {"one hexahedron, one layer", 1, [](Columns* c) { c->selectColumn(1, 1); }, true, 1, 8, 8},
        {"a whole column of two", 2, [](Columns* c) { c->selectColumn(1, 1); }, true, 2, 12, 16},
        {"column stops below the top", 2, [](Columns* c) { c->cells_[c->cell(1, 1, 0)]->selected = 1; }, false, 0, -1,
         -1},
        {"column at the corner", 2, [](Columns* c) { c->selectColumn(0, 0); }, true, 2, -1, 6},
        {"everything", 2, [](Columns*) { selectAll(); }, true, 18, 0, 0},
    };
    for (int numbering = 0; numbering < 3; ++numbering)
        for (double tilt : {0.0, 0.3})
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + " numbering " + std::to_string(numbering) + " tilt " +
                             std::to_string(tilt));
                build(3, 3, c.layers, false, tilt, numbering);
                ASSERT_EQ(elGetTopFace(cells_[0]), numbering == 0 ? 0 : numbering == 1 ? 2 : 3);
                c.select(this);
                std::int32_t count = -1;
                Element** columns = nullptr;
                EXPECT_EQ(mriIsVerticalColumnRefinementPossible(&count, &columns), c.possible ? 1 : 0);
                EXPECT_EQ(count, c.count);
                if (c.possible) {
                    ASSERT_EQ(columns, ColumnArray.items);
                    for (int i = 0; i < count; ++i) {
                        EXPECT_EQ(columns[i]->mark, 10);
                        EXPECT_EQ(columns[i]->selected, 0);
                    }
                    if (c.marked >= 0) {
                        EXPECT_EQ(markedNodes(), c.marked);
                    }
                    if (c.transitions >= 0) {
                        EXPECT_EQ(mriTransArrayCount(), c.transitions);
                    }
                } else {
                    EXPECT_EQ(columns, nullptr);
                }
                resetMarks();
            }
}

// One column of three: its order (the start, upward, downward) and the
// neighbours collected.
TEST_F(Columns, ColumnOrderStartsWhereFoundThenUpThenDown) {
    build(3, 1, 3);
    selectColumn(1, 0);
    // The list runs newest first: the first selected is the top cell.
    std::int32_t count = 0;
    Element** columns = nullptr;
    ASSERT_EQ(mriIsVerticalColumnRefinementPossible(&count, &columns), 1);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(columns[0], cells_[cell(1, 0, 2)]);
    EXPECT_EQ(columns[1], cells_[cell(1, 0, 1)]);
    EXPECT_EQ(columns[2], cells_[cell(1, 0, 0)]);
    // The two neighbouring columns, three each, their shared faces marked.
    EXPECT_EQ(mriTransArrayCount(), 6);
    EXPECT_EQ(markedNodes(), 16);
}

TEST_F(Columns, CheckRefusesWhatIsNotLayeredAround) {
    // A tetrahedron on a column's node.
    build(3, 3, 1);
    selectColumn(1, 1);
    MeshNode* top = grid_[at(1, 1, 1)];
    MeshNode* apex = node(1.2, 1.2, 2.0);
    element({top, grid_[at(2, 1, 1)], grid_[at(1, 2, 1)], apex});
    std::int32_t count = 0;
    Element** columns = nullptr;
    EXPECT_EQ(mriIsVerticalColumnRefinementPossible(&count, &columns), 0);
    EXPECT_EQ(count, 0);
    resetMarks();
    // A wedge lying on its side.
    clear();
    MeshNode* n[6] = {node(0, 0, 0), node(0, 0, 1), node(1, 0, 0), node(0, 1, 0), node(0, 1, 1), node(1, 1, 0)};
    Element* w = element({n[0], n[1], n[2], n[3], n[4], n[5]});
    ASSERT_NE(elGetTopFace(w), 0);
    ASSERT_NE(elGetTopFace(w), 1);
    w->selected = 1;
    EXPECT_EQ(mriIsVerticalColumnRefinementPossible(&count, &columns), 0);
}

// Refinement of one column, a block and everything, hexahedra and wedges.
TEST_F(Columns, RefinementKeepsTheLayersAndConforms) {
    struct Case {
        const char* name;
        bool wedges;
        int numbering;
        void (*select)(Columns*);
        int expectElements;  // -1 not compared
    };
    const Case cases[] = {
        {"hex one column", false, 0, [](Columns* c) { c->selectColumn(1, 1); }, -1},
        {"hex one column, top face 2", false, 1, [](Columns* c) { c->selectColumn(1, 1); }, -1},
        {"hex one column, top face 3", false, 2, [](Columns* c) { c->selectColumn(1, 1); }, -1},
        {"hex corner column", false, 0, [](Columns* c) { c->selectColumn(0, 0); }, -1},
        {"hex all", false, 0, [](Columns*) { selectAll(); }, 9 * 2 * 4},
        {"wedge one column", true, 0, [](Columns* c) { c->selectColumn(1, 1); }, -1},
        {"wedge all", true, 0, [](Columns*) { selectAll(); }, 18 * 2 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        build(3, 3, 2, c.wedges, 0.0, c.numbering);
        c.select(this);
        if (c.wedges && c.select != cases[6].select) {
            // The other wedge of the cell too: a cell is one column pair.
            for (Element* e = me3DMesh.elements.first; e; e = e->next) {
                bool inCell = true;
                for (int k = 0; k < 6; ++k)
                    inCell = inCell && e->nodes[k]->x >= 1 && e->nodes[k]->x <= 2 && e->nodes[k]->y >= 1 &&
                             e->nodes[k]->y <= 2;
                if (inCell) e->selected = 1;
            }
        }
        const auto was = before();
        const long double volume = totalVolume();
        std::int32_t count = 0;
        Element** columns = nullptr;
        ASSERT_EQ(mriIsVerticalColumnRefinementPossible(&count, &columns), 1);
        refineMethod = 0;
        EXPECT_EQ(mriRefineVerticalColumn(), 0);
        EXPECT_TRUE(log_.empty());
        EXPECT_FALSE(mriWorldNodesHashingExists());
        if (c.expectElements >= 0) {
            EXPECT_EQ(me3DMesh.elements.count, c.expectElements);
        }
        EXPECT_EQ(wedgeOnlyMesh, c.wedges ? 1 : 0);
        if (c.wedges) {
            EXPECT_EQ(countWithNodes(6), me3DMesh.elements.count);
        }
        EXPECT_TRUE(everyElementSpansOneLayer());
        noUpdateMaxNodeId(&me3DMesh.nodes);
        elUpdateMaxElementId(&me3DMesh.elements);
        const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, was, solid());
        EXPECT_TRUE(report.ok()) << report.text();
        EXPECT_NEAR(static_cast<double>(totalVolume()), static_cast<double>(volume), 1e-9);
        resetMarks();
    }
}

// What the column mode knows of its pieces' face neighbours, lent to the
// face searches, answers as the searches of the nodes' element chains do,
// element by element, beside transitions, in a wedge-only mesh (whose
// transition hexahedra are split afterwards) and between hexahedron and
// wedge columns; and it does know the pieces inside the block.
TEST_F(Columns, KnownPieceNeighboursAnswerAsTheChainSearch) {
    struct Case {
        const char* name;
        bool wedges;
        int wedgeFrom;
        int numbering;
        double tilt;
        bool all;  // else the 2 x 2 columns at the centre
        int known; // pieces answered without the chains; -1: more than none
    };
    const Case cases[] = {
        {"hexahedra, all", false, 0, 0, 0.0, true, 72},
        {"hexahedra top face 2, tilted, all", false, 0, 1, 0.25, true, 72},
        {"hexahedra top face 3, all", false, 0, 2, 0.0, true, 72},
        {"hexahedra, centre block", false, 0, 0, 0.0, false, 8},
        {"wedges only, all", true, 0, 0, 0.0, true, -1},
        {"wedges only, centre block", true, 0, 0, 0.0, false, -1},
        {"hexahedra beside wedges, all", true, 2, 2, 0.0, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        build(4, 4, 4, c.wedges, c.tilt, c.numbering, c.wedgeFrom);
        for (Element* e = me3DMesh.elements.first; e; e = e->next)
            e->selected = c.all || (e->centroidX > 1 && e->centroidX < 3 && e->centroidY > 1 && e->centroidY < 3);
        std::int32_t count = 0;
        Element** columns = nullptr;
        ASSERT_EQ(mriIsVerticalColumnRefinementPossible(&count, &columns), 1);
        refineMethod = 0;
        ASSERT_EQ(mriRefineVerticalColumnKeepingNeighbors(), 0);
        EXPECT_TRUE(log_.empty());
        const ElKnownFaceNeighbors* known = mriColumnFaceNeighbors();
        ASSERT_NE(known, nullptr);
        EXPECT_EQ(wedgeOnlyMesh, c.wedges && c.wedgeFrom == 0 ? 1 : 0);
        std::vector<std::array<Element*, 6>> searched;
        for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
            searched.emplace_back();
            elGetFaceNeighbors(e, searched.back().data());
        }
        int answered = 0;
        {
            ElLentFaceNeighbors lent(known);
            std::size_t i = 0;
            for (const Element* e = me3DMesh.elements.first; e; e = e->next, ++i) {
                Element* direct[6];
                answered += known->across(e, elGetNumberOfFaces(e), direct);
                Element* got[6];
                const int faces = elGetFaceNeighbors(e, got);
                for (int f = 0; f < faces; ++f) {
                    EXPECT_EQ(got[f], searched[i][static_cast<std::size_t>(f)]) << "element " << e->id << " face " << f;
                    EXPECT_EQ(elGetFaceNeighbor(e, f), searched[i][static_cast<std::size_t>(f)]);
                }
            }
        }
        if (c.known >= 0) {
            EXPECT_EQ(answered, c.known);
        } else {
            EXPECT_GT(answered, 0);
        }
        mriFreeColumnFaceNeighbors();
        EXPECT_EQ(mriColumnFaceNeighbors(), nullptr);
        resetMarks();
    }
}

// Out of element records part way: the mode reports it; the column
// elements refined so far are gone for their pieces, the one that failed
// and those after it stay whole, so no parent lies over its pieces (the
// volume adds up) and every slot is linked once.
// With few free element records each parent goes as soon as its pieces
// stand; with free records for most pieces the parents go after the last
// column. Either way the same elements come out in the same order, with
// the same ids and nodes, and the node chains name only living elements.
TEST_F(Columns, ParentsGoingTogetherOrOneByOneGiveTheSameMesh) {
    struct Case {
        const char* name;
        bool wedges;
        bool centreOnly;  // transitions around one column
    };
    const Case cases[] = {{"hex all", false, false}, {"wedge all", true, false}, {"hex centre", false, true}};
    struct Piece {
        std::int32_t id;
        std::vector<std::array<double, 3>> corners;
        bool operator==(const Piece& o) const { return id == o.id && corners == o.corners; }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Piece> runs[2];
        for (int later = 0; later < 2; ++later) {
            log_.clear();
            build(3, 3, 2, c.wedges);
            if (c.centreOnly) {
                selectColumn(1, 1);
            } else {
                selectAll();
            }
            std::int32_t count = 0;
            Element** columns = nullptr;
            ASSERT_EQ(mriIsVerticalColumnRefinementPossible(&count, &columns), 1);
            refineMethod = 0;
            // later: free records for every piece; otherwise none at all.
            ElementList scratch{};
            if (later) {
                elInitElementList(&scratch);
                for (int i = 0; i < 4 * count; ++i) {
                    Element* e = nullptr;
                    elNewElement(&scratch, &e, nullptr, 8);
                }
                elFreeElementList(&scratch);
            } else {
                failElementCreationAfter(0, &scratch);
                gmiSetAllocationGate(nullptr);
            }
            int blocks = 0, free = 0, capacity = 0;
            gmiGetPoolCounts(prElement, &blocks, &free, &capacity);
            EXPECT_EQ(free >= 3 * count, later == 1);
            const int result = mriRefineVerticalColumn();
            elFreeElementList(&scratch);
            ASSERT_EQ(result, 0);
            EXPECT_TRUE(log_.empty());
            long long slots = 0, links = 0;
            for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
                slots += e->nodeCount;
                Piece p{e->id, {}};
                for (int k = 0; k < e->nodeCount; ++k) p.corners.push_back({e->nodes[k]->x, e->nodes[k]->y, e->nodes[k]->z});
                runs[later].push_back(p);
            }
            for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next)
                for (const ElementLink* l = n->elementLinks; l; l = l->next) {
                    ++links;
                    EXPECT_EQ(elGetNodeIndex(l->element, n) >= 0, true);
                }
            EXPECT_EQ(links, slots);
            resetMarks();
        }
        EXPECT_GT(runs[0].size(), 18u);
        EXPECT_TRUE(runs[0] == runs[1]);
    }
}

TEST_F(Columns, RunningOutOfRecordsLeavesEachParentWholeOrReplaced) {
    // 60 records left: enough for the parents to wait for the last column.
    for (const int left : {5, 9, 20, 60}) {
        SCOPED_TRACE(left);
        log_.clear();
        build(3, 3, 2);
        selectAll();
        const long double volume = totalVolume();
        std::int32_t count = 0;
        Element** columns = nullptr;
        ASSERT_EQ(mriIsVerticalColumnRefinementPossible(&count, &columns), 1);
        ASSERT_EQ(count, 18);
        refineMethod = 0;
        ElementList scratch{};
        if (left > 20) {
            // Free records for the parents' wait, however few the pool held.
            elInitElementList(&scratch);
            for (int i = 0; i < left; ++i) {
                Element* e = nullptr;
                elNewElement(&scratch, &e, nullptr, 8);
            }
            elFreeElementList(&scratch);
        }
        failElementCreationAfter(left, &scratch);
        // Keeping the neighbours or not, a failed run keeps none.
        const int result = left == 9 ? mriRefineVerticalColumnKeepingNeighbors() : mriRefineVerticalColumn();
        EXPECT_EQ(mriColumnFaceNeighbors(), nullptr);
        gmiSetAllocationGate(nullptr);
        elFreeElementList(&scratch);
        EXPECT_EQ(result, 1);
        EXPECT_FALSE(log_.empty());
        EXPECT_FALSE(mriWorldNodesHashingExists());
        // Each refined hexahedron became four.
        const int refined = (me3DMesh.elements.count - count) / 3;
        EXPECT_EQ(me3DMesh.elements.count, count + 3 * refined);
        EXPECT_GT(refined, 0);
        EXPECT_LT(refined, count);
        EXPECT_NEAR(static_cast<double>(totalVolume()), static_cast<double>(volume), 1e-9);
        long long slots = 0, links = 0;
        for (const Element* e = me3DMesh.elements.first; e; e = e->next) slots += e->nodeCount;
        for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next)
            for (const ElementLink* l = n->elementLinks; l; l = l->next) links += l->element->nodeCount > 0;
        EXPECT_EQ(links, slots);
        resetMarks();
    }
}

// Both diagonals of each family, on either horizontal face: two positive
// wedges whose volumes add up; a diagonal no row holds changes nothing.
TEST_F(Columns, SplitHexIntoWedgesTable) {
    const int families[3] = {0, 2, 3};
    for (int row = 0; row < 3; ++row)
        for (int diag = 0; diag < 2; ++diag)
            for (int face = 0; face < 2; ++face) {
                SCOPED_TRACE("top " + std::to_string(families[row]) + " diagonal " + std::to_string(diag) + " face " +
                             std::to_string(face));
                build(1, 1, 1, false, 0.0, row);
                Element* h = cells_[0];
                const int t = elGetTopFace(h);
                ASSERT_EQ(t, families[row]);
                const int f = face == 0 ? t : elGetOppositeFace(h, t);
                MeshNode* k[4] = {nullptr, nullptr, nullptr, nullptr};
                elGetFaceNodes(h, f, &k[0], &k[1], &k[2], &k[3]);
                const long double volume = totalVolume();
                const auto was = before();
                ASSERT_EQ(mriSplitHexIntoWedges(h, t, k[diag], k[diag + 2]), 0);
                EXPECT_EQ(countWithNodes(6), 2);
                EXPECT_EQ(me3DMesh.elements.count, 2);
                for (const Element* e = me3DMesh.elements.first; e; e = e->next)
                    EXPECT_GT(zuvtest::conformity::smallestCornerVolume(e), 0);
                EXPECT_NEAR(static_cast<double>(totalVolume()), static_cast<double>(volume), 1e-12);
                elUpdateMaxElementId(&me3DMesh.elements);
                const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, was, solid());
                EXPECT_TRUE(report.ok()) << report.text();
            }
    // A vertical edge is no diagonal of a horizontal face.
    build(1, 1, 1);
    Element* h = cells_[0];
    const int t = elGetTopFace(h);
    EXPECT_EQ(mriSplitHexIntoWedges(h, t, grid_[at(0, 0, 0)], grid_[at(0, 0, 1)]), 1);
    EXPECT_EQ(me3DMesh.elements.count, 1);
    EXPECT_EQ(h->nodeCount, 8);
}

// Columns whose hexahedra are numbered differently: the split stops at the
// first without a row; the wedges before it stay, the links whole.
TEST_F(Columns, SplitStopsAtADifferentlyNumberedHexahedron) {
    build(1, 1, 2);
    // Renumber the lower cell with top face 2.
    Element* lower = cells_[cell(0, 0, 0)];
    MeshNode* h[8] = {grid_[at(0, 0, 0)], grid_[at(1, 0, 0)], grid_[at(1, 1, 0)], grid_[at(0, 1, 0)],
                      grid_[at(0, 0, 1)], grid_[at(1, 0, 1)], grid_[at(1, 1, 1)], grid_[at(0, 1, 1)]};
    noUnlinkElementFromNodes(lower);
    for (int c = 0; c < 8; ++c) lower->nodes[kNumbering[1][c]] = h[c];
    noLinkElementToNodes(lower);
    ASSERT_EQ(elGetTopFace(lower), 2);
    mriSplitColumnHexesIntoWedges();
    EXPECT_EQ(countWithNodes(6), 2);
    EXPECT_EQ(countWithNodes(8), 1);
    EXPECT_EQ(lower->nodeCount, 8);
    const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, before(), solid());
    for (const std::string& fault : report.faults) EXPECT_EQ(fault.find("links"), std::string::npos) << fault;
}

// The options dialog: what it offers by the selection and the columns
// found, the choices it binds after clicks on its radio buttons, and what
// OK and Cancel leave.
TEST_F(Columns, OptionsDialogTable) {
    constexpr int kDialog = 209;
    struct Case {
        const char* name;
        bool selectColumn;  // column (1, 1) selected, else nothing
        bool tetrahedron;   // a tetrahedron on a corner: no column over the whole mesh
        int method, fineness;
        std::vector<int> clicks;  // radio buttons clicked in turn
        bool ok;
        bool enabledAll, enabledSelected, enabledColumns, enabledFineness;
        int scope, methodAfter, finenessAfter, columns, transitions;
    };
    const Case cases[] = {
        {"nothing selected, columns", false, false, 0, 1, {}, true, true, false, true, false, 0, 0, 1, 9, 0},
        {"column selected", true, false, 0, 1, {}, true, true, true, true, false, 1, 0, 1, 1, 8},
        {"no column anywhere", false, true, 0, 1, {}, true, true, false, false, true, 0, 1, 1, 0, 0},
        {"selected, coarse tetrahedra", true, false, 1, 0, {10}, true, true, false, true, true, 0, 1, 0, 0, 0},
        {"selected, retain", true, false, 0, 1, {11}, true, true, true, true, false, 1, 2, 1, 0, 0},
        {"cancel keeps the options", true, false, 1, 1, {11}, false, true, true, true, false, 0, 1, 1, 0, 0},
        // Coarse gives up the selection; fine offers it again, the scope
        // stays on all.
        {"selected, coarse", true, false, 1, 1, {21}, true, true, false, true, true, 0, 1, 0, 0, 0},
        {"selected, coarse then fine", true, false, 1, 1, {21, 22}, true, true, true, true, true, 0, 1, 1, 0, 0},
        // The scope buttons offer the columns as their own check found them.
        {"columns of the selection only, all", true, true, 2, 1, {4}, true, true, true, false, false, 0, 2, 1, 0, 0},
        {"columns of the selection only, selected", true, true, 2, 1, {4, 5}, true, true, true, true, false, 1, 2, 1, 0,
         0},
        {"selected columns chosen again", true, true, 2, 1, {4, 5, 9}, true, false, true, true, false, 1, 0, 1, 1, 8},
        {"all columns, all", true, false, 0, 1, {4}, true, true, true, true, false, 0, 0, 1, 9, 0},
        // The fineness buttons, greyed when the dialog opened, show the
        // remembered choice once offered.
        {"columns, then tetrahedra", false, false, 0, 1, {10}, true, true, false, true, true, 0, 1, 1, 0, 0},
    };
    // Where each radio button's group starts and ends.
    const auto group = [](int id) -> std::pair<int, int> {
        if (id <= 5) return {4, 5};
        if (id <= 11) return {9, 11};
        return {21, 22};
    };
    bool pictured = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool shown[4] = {false, false, false, false};
        int checkedFineness = -1;
        std::string help[4];
        int bitmaps[4] = {0, 0, 0, 0};
        bool loaded[4] = {false, false, false, false};
        std::vector<std::function<bool()>> steps;
        for (int id : c.clicks)
            steps.push_back(zuvtest::whenShown(kDialog, [id, group] {
                const auto [first, last] = group(id);
                zuvtest::chooseRadio(kDialog, first, last, id);
            }));
        steps.push_back(zuvtest::whenShown(kDialog, [&] {
            shown[0] = zuvtest::enabled(zuvtest::dialogItem(kDialog, 4));
            shown[1] = zuvtest::enabled(zuvtest::dialogItem(kDialog, 5));
            shown[2] = zuvtest::enabled(zuvtest::dialogItem(kDialog, 9));
            shown[3] = zuvtest::enabled(zuvtest::dialogItem(kDialog, 21)) &&
                       zuvtest::enabled(zuvtest::dialogItem(kDialog, 22));
            for (int id : {21, 22})
                if (zuvtest::checkState(zuvtest::dialogItem(kDialog, id)) == 1) checkedFineness = id - 21;
            const int helped[4] = {2, 18, 19, 23};
            for (int i = 0; i < 4; ++i)
                if (const ControlRecord* r = tkFindWindowControl(kDialog, helped[i], 0)) help[i] = r->helpText;
            const int pictures[4] = {17, 18, 19, 23};
            for (int i = 0; i < 4; ++i)
                if (const ControlRecord* r = tkFindWindowControl(kDialog, pictures[i], 0))
                    bitmaps[i] = r->bitmapNumber,
                    loaded[i] = r->bitmap != nullptr && zuvtest::enabled(zuvtest::dialogItem(kDialog, pictures[i]));
            if (!pictured) {
                pictured = true;
                const std::string path = zuvtest::savePng(tkGetWindowHandle(kDialog), "refine-3d-dialog");
                EXPECT_NE(path, "");
                if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"); docs && !path.empty())
                    std::filesystem::copy_file(path, std::string(docs) + "/refine-3d-dialog.png",
                                               std::filesystem::copy_options::overwrite_existing);
            }
            zuvtest::clickItem(kDialog, c.ok ? 1 : 2);
        }));
        // The toolkit starts with a new project: the mesh is built inside.
        auto dialog = [&] {
            build(3, 3, 1);
            if (c.tetrahedron) element({grid_[at(0, 0, 1)], grid_[at(1, 0, 1)], grid_[at(0, 1, 1)], node(0.2, 0.2, 2)});
            if (c.selectColumn) selectColumn(1, 1);
            refineMethod = c.method;
            refineFineness = c.fineness;
            refineScope = 0;
            const bool result = mriGet3DMeshRefinementOptions();
            EXPECT_EQ(shown[0], c.enabledAll);
            EXPECT_EQ(shown[1], c.enabledSelected);
            EXPECT_EQ(shown[2], c.enabledColumns);
            EXPECT_EQ(shown[3], c.enabledFineness);
            EXPECT_EQ(refineScope, c.scope);
            EXPECT_EQ(refineMethod, c.methodAfter);
            EXPECT_EQ(refineFineness, c.finenessAfter);
            // What the buttons show is what is bound, greyed or offered:
            // the fineness in effect.
            if (c.ok) {
                EXPECT_EQ(checkedFineness, c.finenessAfter);
            }
            EXPECT_EQ(ColumnArray.count, c.columns);
            EXPECT_EQ(mriTransArrayCount(), c.transitions);
            if (!c.ok) {
                // The selection as it was, no check mark left.
                for (int k = 0; k < nz_; ++k) EXPECT_EQ(cells_[cell(1, 1, k)]->selected, 1);
                EXPECT_EQ(markedNodes(), 0);
            }
            resetMarks();
            clear();
            return result;
        };
        EXPECT_EQ(zuvtest::runDialogScript(dialog, std::move(steps)), c.ok);
        // The help lines, the two pictures of refinement into tetrahedra alike.
        EXPECT_EQ(help[0], "Reject the changes made while in this Dialog and return to the way things were upon "
                           "entering this Dialog.");
        EXPECT_EQ(help[1], help[3]);
        EXPECT_NE(help[1].find("refinement.  All element types"), std::string::npos) << help[1];
        EXPECT_NE(help[2].find("using the retain element types refinement and look similar to the hexahedron shown here"),
                  std::string::npos)
            << help[2];
        // The four example pictures, each found among the resources and
        // never greyed with the radio buttons.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(bitmaps[i], 245 + i);
            EXPECT_TRUE(loaded[i]) << bitmaps[i];
        }
    }
}

}  // namespace
}  // namespace columns_test
