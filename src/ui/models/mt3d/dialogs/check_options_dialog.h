// The MT3D model checker's options dialog.
#pragma once

// Dialog 188 on working copies: OK stores basic, the flags of the packages
// in use (the others keep their stored values), others, suppress and the
// message display; Cancel stores nothing.
void mtMt3dCheckOptionsDialog();
