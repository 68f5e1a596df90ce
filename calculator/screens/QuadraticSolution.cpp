// Real and complex roots of the quadratic worksheet.
#include "QuadraticSolution.h"

#include "WorksheetField.h"

#include <algorithm>
#include <cmath>

namespace {

// A root beyond the range of numbers reads as the display writes an overflow, never as the run-time's "inf".
std::wstring RootText(double x)
{
    if (std::isfinite(x)) return NumberText(x);
    return x < 0 ? L"-Infinity" : L"Infinity";
}

// a y^2 + b y + c = 0 with x = y * 2^shift, the coefficients scaled by 2^-top, so that a and c are of one size and
// the largest is near 1: b^2 - 4ac then neither overflows nor loses its larger term, whatever the input. Powers of
// two change no digit; a coefficient too small for the scale only meets the much larger ones in b^2 - 4ac.
struct Balanced {
    double a, b, c;
    int shift, top;
};

Balanced Balance(double a, double b, double c)
{
    const int ea = std::ilogb(a);
    const int shift = c == 0 ? 0 : (std::ilogb(c) - ea) / 2;
    int top = ea + 2 * shift;
    if (c != 0) top = std::max(top, std::ilogb(c));
    if (b != 0) top = std::max(top, std::ilogb(b) + shift);
    return {std::ldexp(a, 2 * shift - top), std::ldexp(b, shift - top), std::ldexp(c, -top), shift, top};
}

// (n * 2^ne) / (d * 2^de) for d not 0: the powers of two neither overflow nor underflow on their own.
double Quotient(double n, int ne, double d, int de)
{
    int en = 0, ed = 0;
    const double mn = std::frexp(n, &en), md = std::frexp(d, &ed);
    return std::ldexp(mn / md, en + ne - ed - de);
}

} // namespace

QuadraticSolution SolveQuadratic(double a, double b, double c)
{
    QuadraticSolution s;
    if (a == 0) {
        s.type = L"Equation of a Line";
        s.secondLabel = L"f(x) = ";
        if (b == 0) {
            s.x1 = c == 0 ? L"Every x is a solution" : L"Does not cross X axis";
            s.second = NumberText(c);
        } else {
            s.x1 = RootText(-c / b);
            // The sign of c goes into the operator: "2x - 3", not "2x + -3".
            s.second = NumberText(b) + L"x" + (c < 0 ? L" - " : L" + ") + NumberText(std::fabs(c));
        }
        return s;
    }
    s.secondLabel = L"X2 = ";
    const Balanced e = Balance(a, b, c);
    const double d = e.b * e.b - 4 * e.a * e.c;
    if (d >= 0) {
        s.type = L"Two real Solutions";
        // The larger root without cancellation (b and the square root of one sign), the other from the product
        // of the roots, c / a: q / a and c / q in the balanced form, q near 1 unless both roots are 0. X1 stays
        // (-b - sqrt d) / 2a and X2 (-b + sqrt d) / 2a.
        const double q = -(e.b + std::copysign(std::sqrt(d), e.b)) / 2;
        const double larger = q == 0 ? 0 : Quotient(q, e.shift, a, 2 * e.shift - e.top);
        const double other = q == 0 ? 0 : Quotient(c, e.shift - e.top, q, 0);
        const bool largerIsX1 = !std::signbit(e.b);
        s.x1 = RootText(largerIsX1 ? larger : other);
        s.second = RootText(largerIsX1 ? other : larger);
    } else {
        s.type = L"Imaginary Solution";
        // The imaginary part is negative when a is: its sign goes into the operator ("1 - 2i", not "1 + -2i").
        const std::wstring re = RootText(Quotient(-b, 0, a, 1));
        const double im = Quotient(std::sqrt(-d), e.shift, a, 2 * e.shift - e.top + 1);
        const std::wstring magnitude = RootText(std::fabs(im));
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
