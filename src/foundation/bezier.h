// Bezier curves: copying one and splitting it in two at a parameter (the
// flow-trace animation subdivides curves until they are flat on screen).
#pragma once

// A curve of degree n has n + 1 control points of 2, 3 or 4 doubles: plain
// curves of dimension 2 have 2, of other dimensions 3; rational curves
// (kind 1) carry a weight as the last coordinate: 3 for dimension 2, else 4.
// Control-point arrays are allocated with std::malloc; whoever holds one
// releases it with std::free.
struct BezCrv {
    int kind;
    int dimension;
    int degree;
    int reserved[6];  // further header fields, carried along unchanged
    double* points;
};

// Copies the header and the control points. With allocate set the
// destination gets a new control-point array, otherwise its present one
// (which must be large enough) is reused. False after the out-of-memory
// report when the new array cannot be made.
bool utCopyBezCrv(const BezCrv* source, int allocate, BezCrv* destination);

// De Casteljau subdivision at t into the part from 0 to t (left) and from t
// to 1 (right), each of the same degree and kind. Returns 0, or 1 when a
// copy could not be made.
int utSplitBezCrv(BezCrv* curve, double t, int allocate, BezCrv* left, BezCrv* right);
int utiSplitBezPoints2(const BezCrv* curve, double t, BezCrv* left, BezCrv* right);
int utiSplitBezPoints3(const BezCrv* curve, double t, BezCrv* left, BezCrv* right);
int utiSplitBezPoints4(const BezCrv* curve, double t, BezCrv* left, BezCrv* right);
