// Locale-free number texts: the general decimal form and decimal reading with "." as the point.
#include "NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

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
        exponent = -1;
    } else {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits - 1);
        std::string t(buf, r.ptr);
        size_t e = t.find('e');
        mantissa = t.substr(0, 1);
        if (digits > 1)
            mantissa += t.substr(2, e - 2);
        exponent = std::atoi(t.c_str() + e + 1);
    }

    if (exponent >= -1 && exponent <= digits - 1) {
        if (exponent >= 0) {
            out += mantissa.substr(0, exponent + 1);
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
