/*
 * Holds the one shared SEEP2D model record and edits the conditions on 2D mesh nodes and the flux
 * strings that refer to those nodes. A condition is allocated when a node first gets one, and the
 * segment count reads conditions through the strings. Removing a node therefore frees its
 * condition and takes it out of the strings in the same call.
 */
#include "data/models/seep2d/seep2d_model.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "data/datasets/material.h"
#include "data/mesh/mesh.h"
#include "foundation/messages.h"

Seep2DModel seep2dModel;

void spSetName(char (&field)[SP_NAME_SIZE], const char* text, const char* what) {
    const std::size_t length = std::strlen(text);
    // 255 characters still fit with the terminator; a text of 256 gives the warning and loses its
    // last character.
    if (length >= SP_NAME_SIZE) {
        gnMessage(mkWarning, gnFormatText("The %s is longer than %d characters and was cut.", what, SP_NAME_SIZE - 1)
                                 .c_str());
    }
    std::snprintf(field, SP_NAME_SIZE, "%s", text);
}

Material* spBaseMaterial() {
    Seep2DModel& m = seep2dModel;
    if (!mlMaterialList) return nullptr;
    // Only addresses are compared, so a base material that has already been freed is never read.
    for (Material* x = mlMaterialList->first; x; x = x->next)
        if (x == m.baseMaterial) return x;
    m.baseMaterial = mlDefaultListMaterial;
    return m.baseMaterial;
}

bool spSetNodeBC(MeshNode* node, int kind, double value) {
    if (!node->seep2dBC) {
        node->seep2dBC = new (std::nothrow) Seep2DNodeBC{};
        if (!node->seep2dBC) return false;
    }
    node->seep2dBC->kind = kind;
    node->seep2dBC->value = value;
    return true;
}

void spFreeNodeBC(MeshNode* node) {
    delete node->seep2dBC;
    // The null lets spSetNodeBC allocate afresh and makes a repeated call harmless.
    node->seep2dBC = nullptr;
}

void spFreeFluxString(FluxString* string) {
    if (!string) return;
    for (FluxStringItem* i = string->first; i;) {
        FluxStringItem* next = i->next;
        delete i;
        i = next;
    }
    delete string;
}

int spiCountFluxSegments() {
    int count = 0;
    for (const FluxString* s = seep2dModel.fluxStrings; s; s = s->next)
        for (const FluxStringItem* i = s->first; i && i->next; i = i->next) {
            const Seep2DNodeBC* a = i->node->seep2dBC;
            const Seep2DNodeBC* b = i->next->node->seep2dBC;
            // With nodes A, B, C and flux on A and B only, the count is 1.
            if (a && b && a->kind == spFlux && b->kind == spFlux) ++count;
        }
    return count;
}

void spForgetSeep2DNode(MeshNode* node) {
    spFreeNodeBC(node);
    FluxString** link = &seep2dModel.fluxStrings;
    while (*link) {
        FluxString* s = *link;
        int left = 0;
        // Drops each occurrence of the node. Taking B out of A, B, C leaves A and C as neighbours.
        for (FluxStringItem** item = &s->first; *item;) {
            if ((*item)->node == node) {
                FluxStringItem* gone = *item;
                *item = gone->next;
                delete gone;
            } else {
                ++left;
                item = &(*item)->next;
            }
        }
        if (left < 2) {
            *link = s->next;
            spFreeFluxString(s);
        } else {
            link = &s->next;
        }
    }
}

void spDeleteAllSeep2DBCs() {
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) spFreeNodeBC(n);
    while (FluxString* s = seep2dModel.fluxStrings) {
        seep2dModel.fluxStrings = s->next;
        spFreeFluxString(s);
    }
}
