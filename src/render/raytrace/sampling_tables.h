// The tracer's tables of pseudo-random numbers for distributed sampling:
// jittered positions inside a pixel and random directions in a cone. They
// have a generator of their own, so that nothing else that seeds or draws
// from the standard one (flow tracing does) changes what they hold.
#pragma once

// Seeds the generator with the calendar time in seconds shifted right by
// one and fills the tables. 0.
int rtInitJitterTables();
// The same, from a given seed (1 when seed is 0: the generator needs a
// seed that is not a multiple of its modulus).
int rtSeedJitterTables(unsigned long seed);

// The jitter pair of pixel (x, y) and sample number s, each in [0, 1).
void rtiJitterPair(int x, int y, int s, double* u, double* v);
// Sample s (1-based) of n in pixel (x, y).
void rtiJitterSample(int x, int y, int s, int n, double* px, double* py);
// A random unit direction within spread (its absolute value, at most 1)
// of n.
void rtiRandomDirectionInCone(const double n[3], double spread, double out[3]);
