// The icon points by which the select-TINs tool shows and picks TINs.
#pragma once

// Sets each TIN's icon point to the mean of its vertices (the origin for a
// TIN without vertices).
void seComputeTinIconPoints();
