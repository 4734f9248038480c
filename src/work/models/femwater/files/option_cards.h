// The option cards of the FEMWATER boundary-condition file: run options,
// iteration parameters, particle tracking, time and output control, fluid
// properties and initial conditions, with the codes by which some options
// differ between the file and the model.
#pragma once

#include <cstdio>

struct TimeSeriesList;

// OP1 OP2 OP3 OP4 [OP5] IP1 IP2 IP3 PT1 TC1 TC2 OC1 (+times) OC2 OC3
// (+times) OC4. A variable time step writes the card number the
// boundary-condition writer gave the selected series (0 for none). False
// when a write failed.
bool fwWriteOpIpPtTcOcCards(std::FILE* file);
bool fwWriteMp3Mp4Cards(std::FILE* file);
bool fwWriteIcCards(std::FILE* file);

// Rewinds the file and reads every option card into the model; other cards
// are skipped. TC2 looks its series up in the file's series list. A value
// that cannot be read keeps its field, after a Warning.
void fwReadOpIpPtTcOcMp3Mp4IcCards(std::FILE* file, TimeSeriesList* fileSeries);

// The code maps between the file and the model; values outside a map pass
// through unchanged.
int fwSimulationTypeFromFile(int code);
int fwSimulationTypeToFile(int type);
int fwQuadratureFromFile(int code);
int fwQuadratureToFile(int quadrature);
