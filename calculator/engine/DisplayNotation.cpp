// The display formatter's notations: normal, fixed, scientific, engineering, and their tidying.
#include "DisplayFormatter.h"

#include "NumberText.h"
#include "StringUtil.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace {

// Rewrites a number from one display notation to another by moving digits and the point within the
// text; the parsed double only decides whether a value is in range. ApplyNotation makes sure there
// is a point and picks the notation: fixed falls back to normal outside its range, normal to
// scientific, and engineering starts from the scientific text. TidyExponent and RoundToLimit then
// shorten the result, and InNotationForm restores the form after a rounding. HasExponent accepts
// only a sign and three digits, so typed exponents need CanonicalExponent first.
std::wstring ThreeDigits(int n)
{
    wchar_t text[8];
    std::swprintf(text, 8, L"%03d", n);
    return text;
}

// "e", a sign and three digits at the end of the text.
bool HasExponent(const std::wstring& text)
{
    size_t n = text.size();
    return n >= 5 && text[n - 5] == L'e' && (text[n - 4] == L'+' || text[n - 4] == L'-') &&
           std::iswdigit(text[n - 3]) && std::iswdigit(text[n - 2]) && std::iswdigit(text[n - 1]);
}

void TrimFractionZeros(std::wstring& text)
{
    // Without a point the zeros belong to the whole number, and "100" would shrink to "1". The
    // point itself stays: "2.000" becomes "2.".
    if (text.find(L'.') == std::wstring::npos)
        return;
    while (!text.empty() && text.back() == L'0')
        text.pop_back();
}

// Moves the decimal point one place to the right, adding a "0" when the point was last.
void MovePointRight(std::wstring& text)
{
    size_t point = text.find(L'.');
    if (point == std::wstring::npos)
        return;
    // "1." becomes "1.0", then "10" and at last "10.", so the point has a digit to step over.
    if (point + 1 == text.size())
        text += L'0';
    text.erase(point, 1);
    text.insert(point + 1, 1, L'.');
}

int DigitsIn(const std::wstring& text)
{
    return int(std::count_if(text.begin(), text.end(), [](wchar_t c) { return std::iswdigit(c) != 0; }));
}

}  // namespace

int DisplayFormatter::SetNotation(int notation)
{
    if (notation < kNotationNormal || notation > kNotationEngineering)
        return 0;
    notation_ = notation;
    return 1;
}

bool DisplayFormatter::ApplyNotation(const std::wstring& text, int notation, int d, std::wstring* result) const
{
    if (text.empty()) {
        result->clear();
        return true;
    }
    std::wstring value = text;
    // The notations work from the position of the point, so "15e+003" becomes "15.e+003" and "15"
    // becomes "15.".
    if (value.find(L'.') == std::wstring::npos) {
        size_t e = value.find(L'e');
        value.insert(e == std::wstring::npos ? value.size() : e, 1, L'.');
    }
    double x = strings_->TextToDouble(value.c_str());
    switch (notation) {
    case kNotationNormal: *result = FormatNormal(value, x, d); break;
    case kNotationFixed: *result = FormatFixed(value, x, d); break;
    case kNotationScientific: *result = FormatScientific(value); break;
    case kNotationEngineering: *result = FormatEngineering(value); break;
    default: return false;
    }
    return true;
}

std::wstring DisplayFormatter::FormatNormal(const std::wstring& text, double x, int d) const
{
    // With d 13 the range is -1e11 to 1e12, one power less on the negative side. Small values have
    // no lower bound and keep their text, exponent included.
    if (-std::pow(10.0, d - 2) <= x && x <= std::pow(10.0, d - 1))
        return text;
    return FormatScientific(text);
}

std::wstring DisplayFormatter::FormatFixed(const std::wstring& text, double x, int d) const
{
    // With d 13 this covers magnitudes between 1e-9 and 1e12, both ends left out; zero falls
    // outside and goes to FormatNormal.
    double low = std::pow(10.0, 4 - d), high = std::pow(10.0, d - 1);
    if (!((x > low && x < high) || (x < -low && x > -high)))
        return FormatNormal(text, x, d);
    std::wstring value = text;
    bool negative = !value.empty() && value[0] == L'-';
    if (negative)
        value.erase(0, 1);
    size_t point = value.find(L'.');
    int k = 0;
    if (HasExponent(value)) {
        // Read from the sign on, so "-007" gives -7.
        k = std::wcstol(value.c_str() + value.size() - 4, nullptr, 10);
        value.erase(value.size() - 5);
    }
    if (point == std::wstring::npos || point > value.size())
        point = value.size();
    else
        value.erase(point, 1);
    // The exponent moves the point either way ("1.5e+003" is 1500., "2.e-007" 0.0000002).
    long shifted = long(point) + k;
    // For "2.e-007" shifted is 1 - 7 = -6: seven zeros go in front of the "2" and the point lands
    // behind the first of them.
    if (shifted < 1) {
        value.insert(0, size_t(1 - shifted), L'0');
        shifted = 1;
    }
    // For "1.5e+003" the digits "15" with shifted 4 are filled up to "1500".
    if (size_t(shifted) > value.size())
        value.append(size_t(shifted) - value.size(), L'0');
    value.insert(size_t(shifted), 1, L'.');
    // d counts characters with the point but without the sign, which is already off: thirteen
    // characters with the point among them keep 12 digits.
    if (value.size() > size_t(d))
        value = RoundedDigits(value, DigitsIn(value.substr(0, size_t(d))));
    return negative ? L"-" + value : value;
}

std::wstring DisplayFormatter::FormatScientific(const std::wstring& text) const
{
    if (text.find_first_not_of(L"0.") == std::wstring::npos || text.find(L'e') != std::wstring::npos)
        return text;
    // One digit is shown as it is, without its point.
    if (DigitsIn(text) == 1) {
        std::wstring digit = text;
        digit.erase(std::remove(digit.begin(), digit.end(), L'.'), digit.end());
        return digit;
    }
    return ExponentForm(text, 1);
}

std::wstring DisplayFormatter::FormatEngineering(const std::wstring& text) const
{
    std::wstring scientific = FormatScientific(text);
    if (!HasExponent(scientific))
        return scientific;
    int m = std::wcstol(scientific.c_str() + scientific.size() - 3, nullptr, 10);
    if (m % 3 == 0)
        return scientific;
    bool negative = scientific[0] == L'-';
    if (negative)
        scientific.erase(0, 1);
    bool positive = scientific[scientific.size() - 4] == L'+';
    std::wstring mantissa = scientific.substr(0, scientific.size() - 5);
    // The point moves only to the right, so the exponent goes down to a multiple of 3: "1.5e+004"
    // moves one place to "15.e+003", "1.5e-004" two places to "150.e-006".
    int shift = positive ? m % 3 : 3 - m % 3;
    for (int i = 0; i < shift; ++i)
        MovePointRight(mantissa);
    // Only typed entries of more than 15 digits get this long.
    if (mantissa.size() > 16)
        mantissa.resize(16);
    int newExponent = positive ? m - shift : m + shift;
    return (negative ? L"-" : L"") + mantissa + (positive ? L"e+" : L"e-") + ThreeDigits(newExponent);
}

std::wstring DisplayFormatter::TidyExponent(const std::wstring& text) const
{
    if (text == L"0.")
        return text;
    if (!HasExponent(text))
        return RoundToLength(text);
    std::wstring exponent = text.substr(text.size() - 5);
    std::wstring mantissa = text.substr(0, text.size() - 5);
    TrimFractionZeros(mantissa);
    if (exponent == L"e+000" || exponent == L"e-000")
        return mantissa;
    return mantissa + exponent;
}

// A leading "-" comes on top of the working length, as in the display limit.
std::wstring DisplayFormatter::RoundToLength(const std::wstring& text) const
{
    const size_t sign = !text.empty() && text[0] == L'-' ? 1 : 0;
    const size_t d = kSignificantLength + sign;
    if (text.size() < d)
        return text;
    std::wstring value = text;
    // The character after the first 13 decides. At 6 to 9 it is cut off and carried into the
    // digits before it, so 2/3 gives 0.66666666667; otherwise it stays, which gives 1/3 its
    // twelfth decimal.
    if (value.size() > d && value[d] >= L'6' && value[d] <= L'9') {
        value.resize(d);
        bool carry = true;
        for (size_t i = d; i > sign && carry; --i) {
            wchar_t& c = value[i - 1];
            if (c == L'.')
                continue;
            if (c == L'9') {
                c = L'0';
            } else {
                ++c;
                carry = false;
            }
        }
        // "9.999999999999" has turned into "0.00000000000" by now; the "1" in front makes it 10,
        // placed after a "-" if there is one.
        if (carry)
            value.insert(sign, 1, L'1');
    } else if (value.size() > d + 1) {
        // Fourteen characters shown: the digits dropped after them round the last one.
        value = RoundedDigits(value, DigitsIn(value.substr(0, d + 1)));
    }
    TrimFractionZeros(value);
    return value;
}

std::wstring DisplayFormatter::RoundToLimit(const std::wstring& text, int limit) const
{
    if (!limit)
        return text;
    return RoundedDigits(text, HasExponent(text) ? limit - 2 : limit);
}

// A rounding that carried into the next power ("9.99" to "10.0", "999.9e-003" to "100.0e-002") put back
// into the scientific or engineering form, the digits kept.
std::wstring DisplayFormatter::InNotationForm(const std::wstring& text, int notation) const
{
    if (notation != kNotationScientific && notation != kNotationEngineering)
        return text;
    std::wstring result = ExponentForm(text, notation == kNotationEngineering ? 3 : 1);
    // TidyExponent has already run by the time FormatNumber gets here, so a zero exponent has to
    // be taken off again.
    if (result.size() > 5 && result.compare(result.size() - 5, 5, L"e+000") == 0)
        result.resize(result.size() - 5);
    return result;
}

std::wstring DisplayFormatter::SplitMantissa(const std::wstring& text) const
{
    return HasExponent(text) ? text.substr(0, text.size() - 5) : text;
}

std::wstring DisplayFormatter::SplitExponent(const std::wstring& text) const
{
    // Looser than SplitMantissa: whatever follows the first "e" is taken, so SplitRaw can also
    // split an unfinished "2e-".
    size_t e = text.find(L'e');
    if (e == std::wstring::npos)
        return std::wstring();
    std::wstring exponent = text.substr(e + 1);
    if (!exponent.empty() && exponent[0] == L'+')
        exponent.erase(0, 1);
    return exponent;
}
