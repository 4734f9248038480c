// Connects the observation coverages to the modules that create and
// delete what they refer to, and to File Open's gage readers.
#pragma once

void obConnectObservations();
