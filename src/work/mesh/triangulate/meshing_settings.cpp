// The meshing settings: three sections of the settings file, each key read
// over its built-in default and range-checked.
#include "foundation/settings_file.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

// Loads and saves the single program-wide set of meshing options, which mdiNeedsSwap also consults
// when it decides whether an edge between two materials may be swapped. A read assigns every
// field, so nothing set in memory beforehand survives it. Reader and writer meet only through the
// section and key texts, which must stay identical in both.
MeshingSettings myMeshingSettings;

namespace {

// These texts are part of the stored format: after a change here, values saved under the old
// section name are no longer found and the defaults return.
constexpr const char* kPoly = "Mesh From Poly Options";
constexpr const char* kFill = "Fill Poly With Mesh Options";
constexpr const char* kAdaptive = "Adaptive Tess. Options";

void myiReadInt(const char* section, const char* key, std::int32_t* value, std::int32_t fallback, std::int32_t low,
                std::int32_t high, const char* file) {
    std::int32_t v = fallback;
    // Both bounds are allowed, and a value outside them is replaced, not clamped: an input method
    // of 4 with range 0 to 3 becomes the default 2, not 3.
    if (!stReadInt(section, key, &v, file) || v < low || v > high) v = fallback;
    *value = v;
}

void myiReadBool(const char* section, const char* key, std::uint8_t* value, std::uint8_t fallback,
                 const char* file) {
    BYTE v = fallback;
    if (!stReadBool(section, key, &v, file)) v = fallback;
    *value = v;
}

void myiReadDouble(const char* section, const char* key, double* value, double fallback, double low, double high,
                   const char* file) {
    double v = fallback;
    // The negated test also rejects NaN, which would slip through v < low || v > high because
    // every comparison with it is false.
    if (!stReadDouble(section, key, &v, file) || !(v >= low && v <= high)) v = fallback;
    *value = v;
}

}  // namespace

void myReadMeshingDefaults(const char* file) {
    MeshingSettings& s = myMeshingSettings;
    // A fresh object carries the member initialisers of MeshingSettings, so the defaults are kept
    // in the struct alone.
    const MeshingSettings d;
    myiReadInt(kPoly, "Polygon Input Method", &s.polygonInputMethod, d.polygonInputMethod, 0, 3, file);
    myiReadInt(kPoly, "Polygon Construction Method", &s.polygonConstructionMethod, d.polygonConstructionMethod, 0, 2,
               file);
    myiReadBool(kPoly, "Display Meshing Process", &s.displayMeshingProcess, d.displayMeshingProcess, file);
    myiReadBool(kFill, "Triangle Type Method", &s.triangleTypeMethod, d.triangleTypeMethod, file);
    // The lower bound keeps the size positive: a stored 0 gives 50.
    myiReadDouble(kFill, "Grid Element Size", &s.gridElementSize, d.gridElementSize, 0.01, 2147483647.0, file);
    myiReadBool(kFill, "Interpolate Z From Existing Mesh", &s.interpolateZFromExistingMesh,
                d.interpolateZFromExistingMesh, file);
    myiReadDouble(kAdaptive, "Size Bias", &s.sizeBias, d.sizeBias, 0.0, 1.0, file);
    myiReadBool(kAdaptive, "Preserve Material Boundaries", &s.preserveMaterialBoundaries,
                d.preserveMaterialBoundaries, file);
    myiReadBool(kAdaptive, "Merge After Meshing", &s.mergeAfterMeshing, d.mergeAfterMeshing, file);
    // The merge angle has no range.
    double angle = d.minInteriorAngle;
    if (!stReadDouble(kAdaptive, "Min. Interior Angle", &angle, file)) angle = d.minInteriorAngle;
    s.minInteriorAngle = angle;
}

// Values go out without a range check; a construction method of 3 would be written as it is and
// come back as 2.
void myWriteMeshingDefaults(const char* file) {
    const MeshingSettings& s = myMeshingSettings;
    stWriteInt(kPoly, "Polygon Input Method", s.polygonInputMethod, file);
    stWriteInt(kPoly, "Polygon Construction Method", s.polygonConstructionMethod, file);
    stWriteBool(kPoly, "Display Meshing Process", s.displayMeshingProcess, file);
    stWriteInt(kFill, "Triangle Type Method", s.triangleTypeMethod, file);
    stWriteDouble(kFill, "Grid Element Size", s.gridElementSize, file);
    stWriteBool(kFill, "Interpolate Z From Existing Mesh", s.interpolateZFromExistingMesh, file);
    stWriteDouble(kAdaptive, "Size Bias", s.sizeBias, file);
    stWriteBool(kAdaptive, "Preserve Material Boundaries", s.preserveMaterialBoundaries, file);
    stWriteBool(kAdaptive, "Merge After Meshing", s.mergeAfterMeshing, file);
    stWriteDouble(kAdaptive, "Min. Interior Angle", s.minInteriorAngle, file);
}
