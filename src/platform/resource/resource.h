// Resources of the running program: find, load, lock, and the string table.
//
// Every program links exactly one resource table, compiled at build time by
// tools/rescomp from the text scripts and PNG images under resources/ (tests
// get the scripts of their own folder, or an empty table). The calls below
// serve that table. Resource data is read-only and lives as long as the
// program: loading and locking only hand out pointers, and freeing is a no-op.
//
// Names and types are either small integers (MAKEINTRESOURCEA) or strings
// compared without regard to ASCII case; a string "#123" means the integer 123.
// A missing resource gives null (or 0) and nothing else: the caller decides
// what a missing resource means.
#pragma once

#include <cstddef>

#include "platform/types.h"

#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_ACCELERATOR MAKEINTRESOURCEA(9)
#define RT_RCDATA MAKEINTRESOURCEA(10)

// The running program's module, whatever the name (only a null name is
// answered; any other module name gives null).
HMODULE GetModuleHandleA(LPCSTR moduleName);

// A null module means the running program.
HRSRC FindResourceA(HINSTANCE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HINSTANCE module, HRSRC resource);
// The data is constant: write access is a fault, so the pointer is const.
LPCVOID LockResource(HGLOBAL loaded);
DWORD SizeofResource(HINSTANCE module, HRSRC resource);
// Nothing to release; always FALSE.
BOOL FreeResource(HGLOBAL loaded);

// Copies string `id` into buf (at most max - 1 bytes, always NUL-terminated
// when max > 0) and returns the number of bytes copied; 0 when the string is
// missing or empty, or when buf is null or max < 1.
int LoadStringA(HINSTANCE module, UINT id, LPSTR buf, int max);
