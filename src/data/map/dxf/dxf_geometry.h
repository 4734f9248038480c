// Placing DXF entities: object axes, the insert chain's matrix and offset,
// and the guard that keeps a block from placing itself without end.
#pragma once

#include <vector>

#include "foundation/transform.h"
#include "data/map/dxf/dxf.h"

// Deeper chains of distinct blocks are not followed: no drawing needs them
// and the recursion must stay within the stack.
constexpr int kDxfMaxInsertDepth = 128;

// The blocks on the insert chain being followed (one thread).
extern std::vector<const DxfBlock*> dxiInsertChain;

// The block an insert places, or null when it is missing, already on the
// chain (a block inserting itself adds nothing) or the chain is too deep.
const DxfBlock* dxiEnterableBlock(const DxfInsert* insert);

// The inner insert's transform: T = P (M2 M1) about the block's base point
// (scaled by M1, then rotated by M2),
// O' = insertion point - base + O, scales and rotation accumulated.
void dxiInsertPlacement(const DxfInsert* insert, const DxfBlock* block, const InsertTransform& outer,
                        InsertTransform* inner);

extern const Mtx4x4 dxiIdentity;

// p through the entity's axes (when axes is set), then m, then the offset.
// The drawing's own entities pass the identity, which leaves p as it is.
inline void dxiPlace(double p[3], const Mtx4x4* axes, const double offset[3], const Mtx4x4 m) {
    if (axes) utMtxTransformPoint(p, *axes);
    if (m != dxiIdentity) utMtxTransformPoint(p, m);
    p[0] += offset[0];
    p[1] += offset[1];
    p[2] += offset[2];
}

void dxiTopLevelTransform(InsertTransform* t);
