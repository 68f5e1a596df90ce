// Real and complex roots of the quadratic worksheet.
#include "QuadraticSolution.h"

#include "WorksheetField.h"

#include <cmath>

QuadraticSolution SolveQuadratic(double a, double b, double c)
{
    QuadraticSolution s;
    if (a == 0) {
        s.type = L"Equation of a Line";
        s.secondLabel = L"f(x) = ";
        if (b == 0) {
            s.x1 = L"Does not cross X axis";
            s.second = NumberText(c);
        } else {
            s.x1 = NumberText(-c / b);
            s.second = NumberText(b) + L"x + " + NumberText(c);
        }
        return s;
    }
    s.secondLabel = L"X2 = ";
    const double d = std::pow(b, 2) - 4 * a * c;
    if (d >= 0) {
        s.type = L"Two real Solutions";
        s.x1 = NumberText((-b - std::sqrt(d)) / (2 * a));
        s.second = NumberText((std::sqrt(d) - b) / (2 * a));
    } else {
        s.type = L"Imaginary Solution";
        // The imaginary part is negative when a is: its sign goes into the operator ("1 - 2i", not "1 + -2i").
        const std::wstring re = NumberText(-b / (2 * a));
        const double im = std::sqrt(-d) / (2 * a);
        const std::wstring magnitude = NumberText(std::fabs(im));
        s.x1 = re + (im < 0 ? L" - " : L" + ") + magnitude + L"i";
        s.second = re + (im < 0 ? L" + " : L" - ") + magnitude + L"i";
    }
    return s;
}

std::wstring QuadraticCurve(const std::wstring& a, const std::wstring& b, const std::wstring& c)
{
    auto coefficient = [](const std::wstring& text) { return text.empty() ? std::wstring(L"0") : text; };
    // In brackets, so a negative coefficient or an exponent stays one factor.
    return L"(" + coefficient(a) + L")*X^2+(" + coefficient(b) + L")*X+(" + coefficient(c) + L")";
}
