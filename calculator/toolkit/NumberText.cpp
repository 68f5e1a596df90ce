// Locale-free number texts: the general decimal form and decimal reading with "." as the point.
#include "NumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

namespace {

// Turns doubles into decimal texts and back, and reshapes number texts digit by digit. GeneralForm
// and ParseDecimal rest on std::to_chars and std::from_chars, which ignore the locale;
// ReadWholeDecimal adds the demand that the whole text is used up. RoundedDigits and ExponentForm
// never go through a double, so they also suit texts with more digits than a double can hold.
void TrimFractionZeros(std::string& s)
{
    if (s.find('.') == std::string::npos)
        return;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
}

}  // namespace

std::string GeneralForm(double x, int digits)
{
    if (digits < 1)
        digits = 1;
    // 17 significant digits are enough to tell any two doubles apart.
    if (digits > 17)
        digits = 17;

    std::string out;
    if (x < 0) {
        out = "-";
        x = -x;
    }
    if (std::isnan(x))
        return out + "nan";
    if (std::isinf(x))
        return out + "inf";

    std::string mantissa;  // exactly `digits` significant digits, correctly rounded
    int exponent;
    if (x == 0) {
        mantissa.assign(digits, '0');
        // With exponent -1 a zero takes the "0." branch below, and trimming its zeros leaves "0.".
        exponent = -1;
    } else {
        char buf[64];
        // One digit stands before the point, hence digits - 1 after it: 1234.5 to 3 digits gives
        // "1.23e+03", so mantissa "123" and exponent 3. For a single digit no point is written,
        // which the test below allows for.
        auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits - 1);
        std::string t(buf, r.ptr);
        size_t e = t.find('e');
        mantissa = t.substr(0, 1);
        if (digits > 1)
            mantissa += t.substr(2, e - 2);
        exponent = std::atoi(t.c_str() + e + 1);
    }

    // The exponent is the one after rounding: 999.6 to 3 digits has become "1.00e+03", so it no
    // longer fits the fixed form and ends as "1.e+003".
    if (exponent >= -1 && exponent <= digits - 1) {
        if (exponent >= 0) {
            out += mantissa.substr(0, exponent + 1);
            // When the digits end exactly at the units no point is written, and TrimFractionZeros
            // then leaves the text alone: 100 to 3 digits stays "100".
            if (digits - 1 - exponent > 0) {
                out += '.';
                out += mantissa.substr(exponent + 1);
            }
        } else {
            out += "0.";
            out += mantissa;
        }
        TrimFractionZeros(out);
        return out;
    }

    std::string fraction = mantissa.substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    int magnitude = exponent < 0 ? -exponent : exponent;
    // Three digits hold any exponent of a double, whose range lies between about -324 and 308.
    char exp[8] = {'e', exponent < 0 ? '-' : '+', char('0' + magnitude / 100),
                   char('0' + magnitude / 10 % 10), char('0' + magnitude % 10), 0};
    out += mantissa[0];
    out += '.';
    out += fraction;
    out += exp;
    return out;
}

size_t ParseDecimal(const char* begin, const char* end, double* value)
{
    *value = 0;
    const char* p = begin;
    bool negative = false;
    // The sign is taken here because from_chars accepts no "+". The digit test that follows also
    // refuses a second sign, as in "+-5".
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    // Decimal digits only: the "inf", "nan" and hexadecimal forms of the run-time's reader are not numbers here.
    const bool digitFirst = p < end && (std::isdigit(static_cast<unsigned char>(*p)) ||
                                        (*p == '.' && p + 1 < end && std::isdigit(static_cast<unsigned char>(p[1]))));
    if (!digitFirst)
        return 0;
    double v = 0;
    auto r = std::from_chars(p, end, v, std::chars_format::general);
    if (r.ec == std::errc::invalid_argument)
        return 0;
    if (r.ec == std::errc::result_out_of_range) {
        bool tiny = false;
        for (const char* q = p; q + 1 < r.ptr; ++q)
            if (*q == 'e' || *q == 'E')
                tiny = q[1] == '-';
        v = tiny ? 0.0 : HUGE_VAL;
    }
    *value = negative ? -v : v;
    return size_t(r.ptr - begin);
}

bool ReadWholeDecimal(const std::wstring& text, double* value)
{
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return false;
    const size_t last = text.find_last_not_of(L" \t");
    std::string narrow;
    for (size_t i = first; i <= last; ++i) {
        // Must come before the narrowing: cut to a char, U+0131 would turn into the digit "1".
        if (text[i] >= 0x80)
            return false;
        narrow += char(text[i]);
    }
    double read = 0;
    // Comparing the count with the length refuses trailing text: of "1,25" only one character is
    // read. *value is still untouched at this point.
    if (ParseDecimal(narrow.data(), narrow.data() + narrow.size(), &read) != narrow.size())
        return false;
    *value = read;
    return true;
}

namespace {

// The exponent text ("e-003", "e+12", "e5") one higher, in the same style: its sign shown as before
// (and "-" when it turns negative), as many digits as before at least.
std::wstring IncrementedExponent(const std::wstring& exponent)
{
    // Index of the first exponent digit, 1 after a bare "e" and 2 after a sign.
    size_t digits = 1;
    const bool signed_ = digits < exponent.size() && (exponent[1] == L'+' || exponent[1] == L'-');
    if (signed_)
        ++digits;
    // "e-003" gives -2, which is padded back to three digits as "e-002"; "e-001" gives 0 and comes
    // out as "e+000".
    const long value = std::wcstol(exponent.c_str() + 1, nullptr, 10) + 1;
    std::wstring number = std::to_wstring(value < 0 ? -value : value);
    if (number.size() < exponent.size() - digits)
        number.insert(0, exponent.size() - digits - number.size(), L'0');
    return L"e" + std::wstring(value < 0 ? L"-" : signed_ ? L"+" : L"") + number;
}

}  // namespace

std::wstring RoundedDigits(const std::wstring& text, int count)
{
    const size_t e = text.find_first_of(L"eE");
    const std::wstring mantissa = text.substr(0, e);
    std::wstring exponent = e == std::wstring::npos ? std::wstring() : text.substr(e);
    int counted = 0;
    size_t cut = 0;
    // Stops at the first digit to drop, or at the end if there is none. Leading zeros count as
    // digits, and a point in between stays in the kept part: "100.5" to 3 keeps "100.".
    for (; cut < mantissa.size(); ++cut) {
        if (!std::iswdigit(mantissa[cut]))
            continue;
        if (counted == count)
            break;
        ++counted;
    }
    // Whole digits dropped keep their place as zeros ("12345.6" to 3 is "12300.").
    const size_t point = std::min(mantissa.find(L'.'), mantissa.size());
    std::wstring place;
    if (cut < point)
        place = std::wstring(size_t(std::count_if(mantissa.begin() + long(cut), mantissa.begin() + long(point),
                                                  [](wchar_t c) { return std::iswdigit(c) != 0; })),
                             L'0') +
                mantissa.substr(point, 1);
    const size_t dropped = mantissa.find_first_of(L"0123456789", cut);
    std::wstring kept = mantissa.substr(0, cut);
    // Only the first dropped digit decides. The sign plays no part, so a negative half moves away
    // from zero: "-2.5" to 1 becomes "-3.".
    if (dropped == std::wstring::npos || mantissa[dropped] < L'5')
        return kept + place + exponent;
    bool carry = true;
    // Adds one from the right, stepping over point and sign: a 9 becomes 0 and carries on, any
    // other digit takes the carry and ends the loop.
    for (size_t i = kept.size(); carry && i-- > 0;) {
        if (!std::iswdigit(kept[i]))
            continue;
        carry = kept[i] == L'9';
        kept[i] = carry ? L'0' : wchar_t(kept[i] + 1);
    }
    if (!carry)
        return kept + place + exponent;
    // All nines: one digit more in front, one fraction digit (or, with an exponent, the last) less behind.
    const size_t first = kept.find_first_of(L"0123456789");
    // Goes before the first digit and so behind a sign: "-99.9" has become "-00.0" and is now
    // "-100.0".
    kept.insert(first == std::wstring::npos ? kept.size() : first, 1, L'1');
    // With whole digits replaced by zeros the number simply grows by a place: "99960" to 3 is
    // "1000" and "00".
    if (!place.empty())
        return kept + place + exponent;
    const size_t keptPoint = kept.find(L'.');
    if (!exponent.empty()) {
        // The point moves one place left to make up for the higher exponent: for "9.996e-003" to
        // 3, "10.00" becomes "1.000", loses its last digit and ends as "1.00e-002".
        if (keptPoint != std::wstring::npos) {
            kept.erase(keptPoint, 1);
            kept.insert(keptPoint - 1, 1, L'.');
        }
        if (std::iswdigit(kept.back()))
            kept.pop_back();
        exponent = IncrementedExponent(exponent);
    } else if (keptPoint != std::wstring::npos && keptPoint + 1 < kept.size()) {
        kept.pop_back();
    }
    return kept + exponent;
}

std::wstring ExponentForm(const std::wstring& text, int step)
{
    const size_t e = text.find_first_of(L"eE");
    std::wstring digits = text.substr(0, e);
    const long exponent = e == std::wstring::npos ? 0 : std::wcstol(text.c_str() + e + 1, nullptr, 10);
    const bool negative = !digits.empty() && digits[0] == L'-';
    if (negative)
        digits.erase(0, 1);
    size_t point = digits.find(L'.');
    if (point == std::wstring::npos)
        point = digits.size();
    else
        digits.erase(point, 1);
    const size_t first = digits.find_first_not_of(L'0');
    // Without a digit other than 0 there is no leading place to build an exponent from, so the
    // text goes back unchanged.
    if (first == std::wstring::npos)
        return text;
    digits.erase(0, first);
    // The power of ten of the first non-zero digit: for "0.00123" the point is at 1 and that digit
    // at 3, so 1 - 3 - 1 = -3.
    const long power = long(point) - long(first) - 1 + exponent;
    // Rounds down to a multiple of step, which must be positive. Integer division cuts towards
    // zero, so negative powers need their own form: -1 with step 3 gives -3, not 0.
    const long shown = power >= 0 ? power / step * step : -((-power + step - 1) / step) * step;
    const size_t whole = size_t(power - shown + 1);
    // Zeros fill up the places before the point: "0.5" with step 3 needs three of them and becomes
    // "500.e-003".
    if (digits.size() < whole)
        digits.append(whole - digits.size(), L'0');
    digits.insert(whole, 1, L'.');
    wchar_t written[8];
    std::swprintf(written, 8, L"e%lc%03ld", shown < 0 ? L'-' : L'+', shown < 0 ? -shown : shown);
    return (negative ? L"-" : L"") + digits + written;
}
