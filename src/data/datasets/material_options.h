// The properties a new material receives, and the material legend flag.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct MaterialProperties {
    double kxx = 0.03, kyy = 0.03, kzz = 0.01;  // permeability
    double kxz = 0.0, kxy = 0.0, kyz = 0.0;
    double bulkDensity = 0.0;
    double tortuosity = 1.0;
    double compressibility = 0.0;
    double longitudinalDispersivity = 0.0;
    double lateralDispersivity = 0.0;
    double molecularDiffusion = 0.0;
    double decayConstant = 0.0;
    double distributionCoefficient = 0.0;
    double freundlichOrLangmuir = 0.0;  // Freundlich exponent or Langmuir maximum
    double rateConstantDissolved = 0.0;
    double rateConstantAdsorbed = 0.0;
    double primaryStorage = 0.0;
    double transmissivity = 0.0;
    double hydraulicConductivity = 0.0;
    double bottomElevation = 0.0;
    double leakance = 0.0;
    double secondaryStorage = 0.0;
    double topElevation = 0.0;
    double wetDryFlag = 0.0;
    // Whether the flow model uses each of the eight values above, from
    // primaryStorage to wetDryFlag; new materials use none.
    std::uint8_t modflowUse[8] = {};
    double mt3dTopElevation = 0.0;
    double thickness = 0.0;
    double porosity = 0.0;
    // Whether the transport model uses each of its four properties of the
    // material (top elevation, thickness, porosity, longitudinal
    // dispersivity).
    std::uint8_t useMt3dTopElevation = 0;
    std::uint8_t useThickness = 0;
    std::uint8_t usePorosity = 0;
    std::uint8_t useLongitudinalDispersivity = 0;
};

// The template that mlNewMaterial copies into every new material.
extern MaterialProperties mlDefaultMaterial;
// The properties of the current material (the one new objects receive),
// which Save Defaults records; answers null while no current material
// exists (datasets/material.cpp).
extern MaterialProperties* (*mlCurrentMaterialProperties)();
// The material colour legend is drawn.
extern BYTE mlDisplayMaterialLegend;
