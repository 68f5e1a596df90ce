// The solution of a x^2 + b x + c = 0 as the quadratic worksheet lists it.
#pragma once
#include <string>

struct QuadraticSolution {
    std::wstring type;        // "Equation of a Line", "Two real Solutions" or "Imaginary Solution"
    std::wstring x1;
    std::wstring secondLabel; // "f(x) = " for a line, else "X2 = "
    std::wstring second;
};

// Numbers are written with 12 significant digits, a root beyond the range of numbers as "Infinity" or "-Infinity";
// a double root is two equal real solutions. Every coefficient finite.
QuadraticSolution SolveQuadratic(double a, double b, double c);

// The parabola for the graph view: (A)*X^2+(B)*X+(C) with the coefficient texts as typed, "0" for an empty one.
std::wstring QuadraticCurve(const std::wstring& a, const std::wstring& b, const std::wstring& c);
