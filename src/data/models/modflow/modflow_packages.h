// The flow model's package records: basic, output control, block-centred
// flow, the point boundary-condition packages, stream, recharge,
// evapotranspiration, horizontal flow barrier and the three solvers. Each
// is one record owned through its global pointer; null means the package
// is absent. A create operation does nothing when its record exists; a free
// operation also releases what the package keeps in every stress period.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/models/modflow/modflow_values.h"
#include "platform/types.h"

struct BasicPackage {
    std::string basFile = "filename.bas";
    std::string listFile = "filename.out";
    BYTE isDefault = 1;
    std::string heading1;
    std::string heading2;
    std::int32_t nlay = 0;
    std::int32_t nrow = 0;
    std::int32_t ncol = 0;
    std::int32_t nper = 0;
    std::int32_t itmuni = 0;
    std::int32_t iunit[25] = {};  // [0] the basic package's own unit, then IUNIT(1..24)
    BYTE iapart = 0;
    BYTE istrt = 0;
    std::vector<ArrayControl> iboundArrays;  // one per layer, integer kind
    float hnoflo = -999.0f;
    std::vector<ArrayControl> startingHeadArrays;  // one per layer, real kind
};

struct OutputControl {
    std::string ocFile;
    std::string headFile;
    std::string drawdownFile;
    std::string cbcPrefix;
    std::string cbcSuffix;
    BYTE isDefault = 1;
    std::int32_t ihedfm = 0;
    std::int32_t iddnfm = 0;
    std::int32_t ihedun = 30;
    std::int32_t iddnun = 35;
};

// One layer of the block-centred flow package.
struct BCFLayer {
    std::int32_t laycon = 0;  // layer type
    double trpy = 1.0;        // row/column anisotropy
    ArrayControl sf1, tran, hy, bot, vcont, sf2, top, wetdry;
    std::int32_t layavg = 0;  // interblock transmissivity code
};

struct BCFPackage {
    std::string bcfFile;
    BYTE isDefault = 1;
    std::int32_t iss = 0;  // 1 steady state, 0 transient
    std::int32_t cbcOption = 0;
    std::int32_t cbcUnit = 40;
    std::vector<BCFLayer> layers;  // one per layer
    float hdry = -888.0f;
    BYTE iwdflg = 0;
    double wetfct = 1.0;
    std::int32_t iwetit = 1;
    std::int32_t ihdwet = 0;
};

// Budget output of a package: option 0 writes the unit, 1 its negative,
// 2 writes 0.
struct RiverPackage {
    std::string rivFile;
    BYTE isDefault = 1;
    std::int32_t mxrivr = 0;
    std::int32_t cbcOption = 0;
    std::int32_t cbcUnit = 40;
};

struct WellPackage {
    std::string welFile;
    BYTE isDefault = 1;
    std::int32_t mxwell = 0;
    std::int32_t cbcOption = 0;
    std::int32_t cbcUnit = 40;
};

struct DrainPackage {
    std::string drnFile;
    BYTE isDefault = 1;
    std::int32_t mxdrn = 0;
    std::int32_t cbcOption = 0;
    std::int32_t cbcUnit = 40;
};

struct GeneralHeadPackage {
    std::string ghbFile;
    BYTE isDefault = 1;
    std::int32_t mxbnd = 0;
    std::int32_t cbcOption = 0;
    std::int32_t cbcUnit = 40;
};

struct SpecHeadPackage {
    BYTE isDefault = 1;
    std::string chdFile;
    std::int32_t mxchd = 0;
};

struct BarrierPackage {
    std::string hfbFile;
    BYTE isDefault = 1;
    std::int32_t nhfb = 0;                // barriers over all layers
    BarrierLayer* layers = nullptr;       // one node per grid layer, in layer order
};

struct StreamPackage {
    std::string strFile;
    BYTE isDefault = 1;
    std::int32_t mxstrm = 0;
    std::int32_t icalc = 1;
    double constant = 1.486;  // Manning constant of the stage equation
    std::int32_t cbcOption = 0;
    std::int32_t cbcUnit = 40;
    std::int32_t outOfReachOption = 1;  // 0 writes the stream flows to outOfReachUnit
    std::int32_t outOfReachUnit = 50;
};

// The recharge and evapotranspiration packages; their arrays live in the
// stress periods. saveCbc 1 writes the budget unit, 0 its negative.
struct RechargePackage {
    std::string rchFile;
    BYTE isDefault = 1;
    std::int32_t nrchop = 1;
    BYTE saveCbc = 1;
    std::int32_t cbcUnit = 40;
    std::int32_t itop = 1;
};

struct ETPackage {
    std::string evtFile;
    BYTE isDefault = 1;
    std::int32_t nevtop = 1;
    BYTE saveCbc = 1;
    std::int32_t cbcUnit = 40;
    std::int32_t itop = 1;
};

struct SIPPackage {
    std::string sipFile;
    BYTE isDefault = 1;
    std::int32_t mxiter = 50;
    std::int32_t nparm = 5;
    double accl = 1.0;
    double hclose = 0.001;
    std::int32_t ipcalc = 1;
    double wseed = 0.0;
    std::int32_t iprsip = 0;
};

struct SSORPackage {
    std::string sorFile;
    BYTE isDefault = 1;
    std::int32_t mxiter = 50;
    double accl = 1.0;
    double hclose = 0.001;
    std::int32_t iprsor = 0;
};

struct PCG2Package {
    std::string pcgFile;
    BYTE isDefault = 1;
    std::int32_t mxiter = 25;
    std::int32_t iteri = 50;
    std::int32_t npcond = 1;
    double hclose = 0.01;
    double rclose = 0.01;
    double relax = 1.0;
    std::int32_t nbpol = 0;
    std::int32_t iprpcg = 0;
    std::int32_t mutpcg = 0;
    std::int32_t ipcgcd = 0;
};

extern BasicPackage* mfBasic;
extern OutputControl* mfOutput;
extern BCFPackage* mfBCF;
extern RiverPackage* mfRiver;
extern RechargePackage* mfRecharge;
extern WellPackage* mfWell;
extern DrainPackage* mfDrain;
extern ETPackage* mfET;
extern GeneralHeadPackage* mfGeneralHead;
extern SpecHeadPackage* mfSpecHead;
extern SIPPackage* mfSIP;
extern SSORPackage* mfSSOR;
extern PCG2Package* mfPCG2;
extern BarrierPackage* mfBarrier;
extern StreamPackage* mfStream;

// The base of every package file name: the basic file's name cut at its
// first "." ("filename" while there is no basic package).
std::string mfiPackageBaseName();

// Create operations: 1 when the record exists afterwards (also when it
// existed before, untouched), 0 after the out-of-memory report naming the
// operation; a record made before a later step failed stays.
int mfInitializeBasic(BasicPackage** basic);
int mfInitializeOutput();
int mfInitializeBCF();
int mfInitializeRiver();
int mfInitializeWell();
int mfInitializeDrain();
int mfInitializeGeneralHead();
int mfInitializeSpecHead();
int mfInitializeBarrier();
int mfInitializeStream();
int mfInitializeRecharge();
int mfInitializeET();
int mfInitializeSIP();
int mfInitializeSSOP();
int mfInitializePCG2();
// nlay BCF layers at their creation values (layer type 1 for the top
// layer, 0 below; anisotropy 1.0; eight real-kind controls) in place of
// what *layers held.
int mfInitializeBCFLayer(std::vector<BCFLayer>* layers, int nlay);

// Free operations: release the record with what it owns and null its
// pointer; nothing for an absent package. The list packages release their
// list in every stress period, recharge and ET their matrices; the
// periods' use-previous bytes stay.
void mfFreeBasic(BasicPackage** basic);
void mfFreeOutput();
void mfFreeBCF(BCFPackage** bcf);
void mfFreeRiver();
void mfFreeWell();
void mfFreeDrain();
void mfFreeGeneralHead();
void mfFreeSpecHead();
void mfFreeBarrier();
// A barrier joining the two cells, in either order, in any layer.
bool mfBarrierExists(const GridCell* a, const GridCell* b);
FlowBarrier* mfFindBarrier(const GridCell* a, const GridCell* b);
void mfFreeStream();
void mfFreeRecharge();
void mfFreeET();
void mfFreeSIP();
void mfFreeSSOR();
void mfFreePCG2();

// Creates the packages whose IUNIT slot holds a unit (BCF when any of its
// three slots does), in the fixed order; creates nothing else, removes
// nothing. 1 when every creation succeeded.
int mfInitializeFromIUNIT(const std::int32_t iunit[25]);

// Deletes the whole simulation: every package, the stress periods unless
// the transport model still needs them, the cells' flow values and the
// external unit-file table.
void mfDeleteModel();
