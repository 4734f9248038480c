// The three solver package files, two lines each: the strongly implicit
// procedure, the preconditioned conjugate gradient and the slice-successive
// over-relaxation. The writers write the model's record (mfSIP, mfPCG2,
// mfSSOR); the readers fill the record they are given.
#pragma once

struct SIPPackage;
struct PCG2Package;
struct SSORPackage;

// False after the Stop message when the file cannot be made or written, or
// the model has no such package.
bool mfExportSIP(const char* path);
bool mfExportPCG2(const char* path);
bool mfExportSSOP(const char* path);

// True when both lines were read. False after a reported failure; the
// fields taken before it stay in the record, which the caller discards.
// Values are taken as they stand: no range is tested.
bool mfImportSIP(const char* path, SIPPackage* sip);
bool mfImportPCG2(const char* path, PCG2Package* pcg);
bool mfImportSSOP(const char* path, SSORPackage* sor);
