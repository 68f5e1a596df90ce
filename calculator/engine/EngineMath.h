// The evaluator's numeric operations that go beyond the C run-time's mathematics.
#pragma once

// The calculator's one rule for sums and differences: a + b of the shortest decimal digits of each
// operand, exact, rounded once to the nearest double. So 0.3 - 0.1 is 0.2, 1.1 + 2.2 - 3.3 is 0, and
// a + (-b) is a - b; a difference is subtracted as DecimalSum(a, -b).
double DecimalSum(double a, double b);
// ln(ratio) given also change = ratio - 1 computed without cancellation: log1p(change) keeps the digits
// of a ratio near 1, log(ratio) those of a ratio near 0 (where change is -1 and a tiny remainder).
double LogOfRatio(double ratio, double change);
double Combinations(double a, double b);   // aCb over the integer parts
double Permutations(double a, double b);   // aPb over the integer parts
double SignedFactorial(double x);          // n! for integers, a gamma approximation otherwise
double IntegerSum(double x);               // 0 + 1 + ... + floor(x), or floor(x) + ... + 0
double DegreesFromDms(double x);           // 12.3045 (12 deg 30' 45") to 12.5125
double DmsFromDegrees(double x);           // 12.5125 to 12.3045
