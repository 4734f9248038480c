// The model data that follow the 3D grid's cells when an interface insert
// splits a row, column or layer, or a merge removes some: per-cell values,
// the boundary-condition entries of every stress period, the areal arrays
// of every stress period and the per-layer package records.
#pragma once

#include <vector>

#include "foundation/matrix.h"

struct ArrayControl;
struct GridCell;

// Copying to a new cell made from a split cell (insert). False after the
// out-of-memory report naming the function; what was made so far stays.
bool geiCopyGridCellInfo(GridCell* newCell, const GridCell* split);
// Every general-head, drain, river and well entry (transport: point
// source/sink entry) of the split cell in every stress period gets a copy
// for the new cell, linked right after it.
bool geiCopyGridCellMODFLOWBCs(GridCell* newCell, const GridCell* split);
bool geiCopyGridCellMT3DBCs(GridCell* newCell, const GridCell* split);

// An areal array (rows j, columns i) gets a new column (row) s + 1, a copy
// of column (row) s: a row insert adds a column, a column insert a row.
// The new matrix is allocated before the old one is freed; false (array
// unchanged) when it could not be, or when the array has no matrix.
bool geiInsertArealArrayRow(ArrayControl* place, int s);
bool geiInsertArealArrayColumn(ArrayControl* place, int s);
// An areal array loses its columns (rows) a..b, which a merge of rows
// (columns) a..b into b + 1 removes.
bool geiRemoveArealArrayRows(ArrayControl* place, int a, int b);
bool geiRemoveArealArrayColumns(ArrayControl* place, int a, int b);

// Every existing per-layer record list gains a layer: layer s (1-based) is
// reset, its former entries move to s + 1 and the later layers down one
// place. The grid must already hold the new layer (its count is nk and the
// particle-tracking thickness of layer s is read from cell (1, 1, s)).
// False, nothing changed, after the out-of-memory report.
bool geiInsertLayerPackageData(int s);
// Layers a..b leave every per-layer record list; layer b + 1 becomes a.
void geiRemoveLayerPackageData(int a, int b);

// Deletes from every stress period the general-head, drain, river, well
// and transport point entries of the cells whose i, j, k lie in the box.
void geiDeleteCellBCs(int i1, int i2, int j1, int j2, int k1, int k2);
// The same for the specified-head entries and the stream reaches (a
// segment left without reaches goes too), which must not outlive the cells
// a merge frees.
void geiDeleteCellSpecHeadsAndStreams(int i1, int i2, int j1, int j2, int k1, int k2);

// The prepared form of an areal edit over every stress period, so that an
// interface edit stays all-or-nothing: every new matrix is made first, then
// all are installed at once.
class ArealArrayEdit {
public:
    // Insert after s (direction 0, a row insert, adds a matrix column; 1, a
    // column insert, a matrix row) or remove a..b. False, nothing changed,
    // when a matrix could not be allocated.
    bool prepareInsert(int direction, int s);
    bool prepareRemove(int direction, int a, int b);
    // Installs the new matrices, freeing the old ones.
    void commit();
    ArealArrayEdit() = default;
    ArealArrayEdit(const ArealArrayEdit&) = delete;
    ArealArrayEdit& operator=(const ArealArrayEdit&) = delete;
    ~ArealArrayEdit();

private:
    bool prepare(bool insert, int direction, int a, int b);
    void release();
    struct Entry {
        ArrayControl* place;
        DoubleMatrix2D matrix;
    };
    std::vector<Entry> entries_;
};

// Removes every boundary-condition entry (of any kind) that refers to one
// of the cells; used to take back the copies made for new cells when an
// insert fails later.
void geiiDeleteBCsOfCells(GridCell* const* cells, int count);
// The layer-list part of geiInsertLayerPackageData, without the
// particle-tracking thickness of the new layer, which the caller sets with
// geiiSetLayerThickness once the grid holds the new layer.
bool geiiGrowLayerPackageData(int s, int nk);
void geiiSetLayerThickness(int s);
// The grid counts the basic packages keep, after an edit changed them.
void geiiSyncModelCounts();
// Frees the transport species arrays a cell's block owns (the grid frees
// the blocks themselves).
void geiiFreeCellSpeciesArrays(GridCell* cell);
