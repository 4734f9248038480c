// Other objects' points made into a new scatter set (named by the user)
// with copies of their scalar data sets. True when a set was made.
#pragma once

struct DataSet;
struct FilterOptions;
struct VertexList;

// The active TIN's vertices, z 0, ids and values kept (2D set).
bool scConvertTinToData(VertexList* vertices);
// The nodes of the 2D (2D mesh module) or 3D mesh (3D mesh module) but
// their midside nodes, with reduced copies of the data sets.
bool scConvertNodeListToData();
// One point per cell centre (cell-centred grid) or per node (mesh-centred),
// in id order; 3D points take their cell's or node's active flag.
bool scConvert2DGridToData();
bool scConvert3DGridToData();
// One point per filtered sample of every borehole (x, y of its top, z the
// filtered elevation, ids counting on over the holes), with the sample data
// sets filtered the same way: all of them (choice 0) or `selected` alone.
bool scConvertSampleDataToScatterPoints(const FilterOptions& options, int choice, const DataSet* selected);
