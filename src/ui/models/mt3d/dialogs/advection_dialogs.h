// The advection package dialog with its two sub-dialogs: the solution
// scheme, the particle-tracking algorithm and the particle parameters of
// the characteristic methods, and New, Import and Export of the package
// file. Closing stores the package's values as the defaults of the next
// new package.
#pragma once

// Dialog 172, making the package first when there is none.
void mtAdvectionPackageDialog();
// Dialog 173 on the existing package: true after OK.
bool mtTrackingAlgorithmDialog();
// Dialog 174 on the existing package: true after OK.
bool mtParticlesDialog();
