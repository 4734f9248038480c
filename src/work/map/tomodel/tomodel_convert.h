// What the three map-to-model drivers and their dialog share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/grid/grid.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"

struct Coverage;
struct FeaturePoint;
struct FeaturePoly;
struct FeiArcPiece;
struct FeiPolyPiece;
struct GridCell;
struct ModflowCellValues;

namespace tomodel {

constexpr int kToMt3d = 1;
constexpr int kToModflow = 2;
constexpr int kToModpath = 4;

// Shows the first refusal that applies to the model's conversion; true
// when refused.
bool refuse(int model);
// Choice 1: every coverage in list order; 0: the current one.
std::vector<Coverage*> selectedCoverages(int choice);

struct LayerRange {
    int first, last;  // empty when first > last
};
// The range clamped to the grid's layers.
LayerRange layerRange(std::int32_t begin, std::int32_t end);
// A layer coverage's own range replaces its polygons'.
LayerRange polygonLayers(const Coverage* coverage, const FeaturePoly* polygon);
// The cell of the listed column in layer k.
GridCell* cellInLayer(GridCell* listed, int k);
ModflowCellValues* flowValuesOf(GridCell* cell);
AttPartMask pointMask(const FpointAtts& atts);
AttPartMask polygonMask(const FpolyAtts& atts);
// Whether a polygon's piece covers its column: the intersection also lists
// columns that the boundary only touches, with area 0, and those take
// nothing of the polygon (a fixed head there would lie outside it).
bool covers(const FeiPolyPiece& piece);
// A plain point with attributes, not the end of an arc.
bool isPlainPoint(const FeaturePoint* point);
// The grid column holding the point in plan; false outside.
bool pointColumn(const FeaturePoint* point, int* i, int* j);

// The feature objects with attributes for the model that touched no cell of
// the grid (drawn beside it, or too small to cover a cell), by coverage in
// the order met: the conversion ends with one Warning that names them all,
// so that nothing the user attributed is dropped without a word.
class UntouchedFeatures {
public:
    void point(const Coverage* coverage, const FeaturePoint* p);
    void arc(const Coverage* coverage, const FeatureArc* a);
    void polygon(const Coverage* coverage, const FeaturePoly* p);
    bool empty() const { return entries_.empty(); }
    // The Warning's text: what to do, then per coverage its point, arc and
    // polygon ids, each with why it missed (how far beyond the grid's plan,
    // or the layers the grid lacks); empty when every feature touched a cell.
    std::string text() const;
    void report() const;

private:
    struct Entry {
        const Coverage* coverage;
        int kind;  // 0 point, 1 arc, 2 polygon
        std::int32_t id;
        std::string why;  // "" when none can be told
    };
    void add(const Coverage* coverage, int kind, std::int32_t id, const std::string& why);
    std::vector<Entry> entries_;
};

// How far the points (a polyline, or a ring when closed) lie from the 3D
// grid's plan, in world units: 0 when they reach it; negative without
// points or grid.
double feiPlanDistanceFromGrid(const Mpoint3* points, int count, bool closed);

// The pieces of a feature in the grid for its layer range: none, and the
// feature noted in `untouched`, when the range lies outside the grid's
// layers or no piece reaches a cell (for a polygon: covers one).
std::vector<FeiArcPiece> arcPiecesIn(const Coverage* coverage, const FeatureArc* arc, LayerRange layers,
                                     UntouchedFeatures* untouched);
std::vector<FeiPolyPiece> polygonPiecesIn(const Coverage* coverage, const FeaturePoly* polygon, LayerRange layers,
                                          UntouchedFeatures* untouched);

// Each plain point of the coverage whose attributes `want` takes, in each
// cell of its column and layer range: apply(cell, atts); a false return
// ends that point's layers. Points outside the grid's plan are passed over
// and, with `untouched`, noted there.
template <typename Want, typename Apply>
void forEachPointCell(Coverage* coverage, Want want, Apply apply, UntouchedFeatures* untouched = nullptr) {
    for (FeaturePoint* p = coverage->points.head; p; p = p->next) {
        if (!isPlainPoint(p) || !want(p->nodeData->atts)) continue;
        const FpointAtts& a = p->nodeData->atts;
        int i = 0, j = 0;
        if (!pointColumn(p, &i, &j)) {
            if (untouched) untouched->point(coverage, p);
            continue;
        }
        const LayerRange r = layerRange(a.beginLayer, a.endLayer);
        for (int k = r.first; k <= r.last; ++k)
            if (!apply(gdGet3DGridCell(i, j, k), a)) break;
    }
}

}  // namespace tomodel

// The conversions after the dialog, for the coverages of the choice.
bool feMapToMODFLOWCoverages(bool modflow, int choice);
bool feMapToMT3DCoverages(int choice);
