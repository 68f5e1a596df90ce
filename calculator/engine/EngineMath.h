// The evaluator's numeric operations that go beyond the C run-time's mathematics.
#pragma once

// Subtraction rounded one digit below the last significant digit either operand shows (so 0.3 - 0.1
// is exactly 0.2, and differences of tiny numbers keep their digits).
double RoundedDifference(double a, double b);
double Combinations(double a, double b);   // aCb over the integer parts
double Permutations(double a, double b);   // aPb over the integer parts
double SignedFactorial(double x);          // n! for integers, a gamma approximation otherwise
double IntegerSum(double x);               // 0 + 1 + ... + floor(x), or floor(x) + ... + 0
double DegreesFromDms(double x);           // 12.3045 (12 deg 30' 45") to 12.5125
double DmsFromDegrees(double x);           // 12.5125 to 12.3045
