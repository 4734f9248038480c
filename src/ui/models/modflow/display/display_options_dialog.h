// The "MODFLOW Display Options" dialog: which boundary-condition kinds are
// drawn and how, the symbol legend, and the array (and for recharge the
// stress period) the 3D grid's layer contours use.
#pragma once

void mfDisplayOptionsDialog();
