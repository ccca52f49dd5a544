// The one seeded generator shared by the whole program (31-bit Park-Miller,
// multiplier 48271). Level layouts and music depend on this exact sequence.
#pragma once

void SeedRnd(int seed);  // masked to 31 bits; 0 and 2^31-1 become 4660
int RndSeed();           // current state
int RndStep();           // advances one step and returns the new state
// Real in [0, 1): two steps.
double RndDouble();
// Real in [a, b), bounds swapped when b < a. Rnd() is [0, 1), Rnd(x) is [0, x).
double Rnd(double a = 1.0, double b = 0.0);
// Integer in [a, b] (bounds either way); always one real draw.
int Rand(int a, int b = 1);
