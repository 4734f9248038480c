// Mesh records: nodes and node lists, elements and element lists, and the
// element links through which a node knows the elements that use it.
//
// Nodes (kind -2) and elements (kind -1) are pooled records: the pool never
// initialises them, so each constructor sets every field its users rely on.
#pragma once

#include <cstdint>

#include "datasets/dataset.h"

struct Element;
struct Material;

// Item i of an element's link array sits in the element-link chain of the
// element's node i.
struct ElementLink {
    Element* element;  // always the owning element
    ElementLink* next;
};

struct MeshNode {
    std::int32_t id;
    float value;       // active scalar value
    float vector[3];   // active vector value
    double x, y, z;
    std::int16_t screenX, screenY;  // cached projection
    ElementLink* elementLinks;      // head of the chain of the elements using it
    std::uint8_t midside;
    std::int32_t mark;
    std::int32_t workIndex;
    std::uint8_t visible;
    std::uint8_t onBoundary;
    std::uint8_t onScreen;
    void* seepageRecord;  // owned by the SEEP2D code
    MeshNode* prev;
    MeshNode* next;
    void* boundaryNode;   // owned by the boundary list builder
};

struct NodeList {
    std::uint8_t elevationStale;
    std::uint8_t dataSetsCurrent;
    std::uint8_t elevationsEdited;
    DataSetList scalarDataSets;
    DataSetList vectorDataSets;
    std::int32_t count;
    std::int32_t maxId;
    MeshNode* first;  // newest first
};

struct Element {
    std::int32_t id;
    std::int32_t nodeCount;  // 3, 4, 5, 6 or 8
    Material* material;
    double centroidX, centroidY, centroidZ;
    Element* prev;
    Element* next;
    std::uint8_t mark;
    std::uint8_t materialFlag;
    std::uint8_t visible;
    std::uint8_t exteriorFaces;
    std::uint8_t selected;
    std::uint8_t onScreen;
    std::uint8_t refinementMark;
    ElementLink* links;  // nodeCount items, heap-owned by the element
    std::uint8_t contourMark;
    MeshNode** nodes;    // nodeCount node pointers, heap-owned by the element
};

struct ElementList {
    std::int32_t count;
    std::int32_t maxId;
    Element* first;  // newest first
    void* contourLabels;
    std::uint8_t labelsExist;
};
