// 4x4 homogeneous transforms: build, combine, invert and apply them, and
// the decompositions that sit beside them.
//
// Matrices are row-major Mtx4x4 values owned by their callers; points are
// column vectors (p' = M p) and angles cross the interface in degrees.
#pragma once

#include "foundation/types.h"

void utMtxSetIdentity(Mtx4x4 m);
void utMtxCopy4x4(Mtx4x4 destination, const Mtx4x4 source);
void utMtxTranspose4x4(Mtx4x4 m);
// result = a b; the operands are copied first, so result may be a or b.
void utMtxMultiply4x4(Mtx4x4 result, const Mtx4x4 a, const Mtx4x4 b);
// Rows 0 to 2 applied to (x, y, z, 1), in place; row 3 is not used.
void utMtxTransformPoint(double point[3], const Mtx4x4 m);
void utMtxTransformVector4(double vector[4], const Mtx4x4 m);
// The 3x3 block times the vector, in place.
void utMtxRotateVector(double vector[3], const Mtx4x4 m);
// result = inverse of m; 0, or 1 for a singular matrix (result untouched).
// result must not be m.
int utMtxInvert4x4(const Mtx4x4 m, Mtx4x4 result);
// Every entry within 0.0001.
bool utMtxEqual4x4(const Mtx4x4 a, const Mtx4x4 b);
// m = Rx(a) Ry(b) Rz(c), no translation.
void utMtxSetRotationAngles(double a, double b, double c, Mtx4x4 m);
// The angles a, b, c of a rotation built as above.
void utMtxGetRotationAngles(double angles[3], const Mtx4x4 m);
// The 3x3 block of m as s q, q orthogonal and s symmetric. Returns 0.
int utMtxPolarDecompose(const Mtx4x4 m, Mtx4x4 s, Mtx4x4 q);
// LU decomposition of an n x n matrix given by its row table (indices 0 to
// n - 1): 0, or 1 for an all-zero row or when the work vector cannot be made.
int utMtxLUDecomp(double** a, int n, int* permutation, double* d);
void utMtxLUBackSubst(double** lu, int n, const int* permutation, double* b);
