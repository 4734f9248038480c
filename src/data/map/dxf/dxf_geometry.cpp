#include "data/map/dxf/dxf_geometry.h"

#include <algorithm>
#include <cmath>

std::vector<const DxfBlock*> dxiInsertChain;

const Mtx4x4 dxiIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

void dxiTopLevelTransform(InsertTransform* t) {
    t->scale[0] = t->scale[1] = t->scale[2] = 1.0;
    t->rotation = 0.0;
    t->offset[0] = t->offset[1] = t->offset[2] = 0.0;
    utMtxCopy4x4(t->matrix, dxiIdentity);
}

const DxfBlock* dxiEnterableBlock(const DxfInsert* insert) {
    const DxfBlock* b = dxiFindBlock(insert->blockName);
    if (!b) return nullptr;
    if (static_cast<int>(dxiInsertChain.size()) >= kDxfMaxInsertDepth) return nullptr;
    if (std::find(dxiInsertChain.begin(), dxiInsertChain.end(), b) != dxiInsertChain.end()) return nullptr;
    return b;
}

void dxiInsertPlacement(const DxfInsert* insert, const DxfBlock* block, const InsertTransform& outer,
                        InsertTransform* inner) {
    inner->scale[0] = insert->xScale * outer.scale[0];
    inner->scale[1] = insert->yScale * outer.scale[1];
    inner->scale[2] = insert->zScale * outer.scale[2];
    inner->rotation = insert->rotation + outer.rotation;
    const double bx = block->x, by = block->y, bz = block->z;
    const double sx = insert->xScale, sy = insert->yScale, sz = insert->zScale;
    Mtx4x4 m1 = {{sx, 0, 0, (1 - sx) * bx}, {0, sy, 0, (1 - sy) * by}, {0, 0, sz, (1 - sz) * bz}, {0, 0, 0, 1}};
    const double t = insert->rotation * 0.017453293;
    const double c = std::cos(t), s = std::sin(t);
    Mtx4x4 m2 = {{c, -s, 0, (1 - c) * bx + s * by}, {s, c, 0, (1 - c) * by - s * bx}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // A block point is scaled first, then rotated, as the format places
    // blocks: with unequal x and y scales the other order skews the block.
    Mtx4x4 m12;
    utMtxMultiply4x4(m12, m2, m1);
    utMtxMultiply4x4(inner->matrix, outer.matrix, m12);
    // The insert point lies in the outer block, so the outer scales and
    // rotation carry it too: a nested block turns and grows with the block
    // that holds it.
    const double d[3] = {insert->x - bx, insert->y - by, insert->z - bz};
    for (int i = 0; i < 3; ++i)
        inner->offset[i] = outer.matrix[i][0] * d[0] + outer.matrix[i][1] * d[1] + outer.matrix[i][2] * d[2] +
                           outer.offset[i];
}
