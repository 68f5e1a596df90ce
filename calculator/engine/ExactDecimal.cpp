// Decimal numbers held exactly, so that sums, differences and products carry every digit of their operands.
#include "ExactDecimal.h"

#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <vector>

namespace {

// Literal exponents beyond this are far outside the double range; such a literal is read as a double.
const int kExponentLimit = 1000;

// Removes leading and trailing zeros, moving the power with the trailing ones; zero loses its sign.
void Normalize(ExactDecimal* value)
{
    std::string& digits = value->digits;
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        digits.clear();
        value->power = 0;
        value->negative = false;
        return;
    }
    const size_t last = digits.find_last_not_of('0');
    // The power is raised while digits still has its old length: "0120" with power 0 has its last
    // nonzero digit at index 2, so the power becomes 1 and the digits "12".
    value->power += int(digits.size() - 1 - last);
    digits = digits.substr(first, last - first + 1);
}

// The digits of value written down to the power `bottom` (not above value.power), most significant first.
std::string Aligned(const ExactDecimal& value, int bottom)
{
    // 12 with power 1 written down to power -1 gives "1200". A bottom above the power would make
    // the count negative, and the cast would turn it into a huge length.
    return value.digits + std::string(size_t(value.power - bottom), '0');
}

// -1, 0 or 1 as a is less than, equal to or greater than b; both are digit strings without sign.
int CompareMagnitudes(const std::string& a, const std::string& b)
{
    const size_t width = std::max(a.size(), b.size());
    // With equal widths the alphabetical order of the strings is their numeric order; unpadded,
    // "9" would compare above "10".
    const std::string x = std::string(width - a.size(), '0') + a;
    const std::string y = std::string(width - b.size(), '0') + b;
    return x < y ? -1 : x > y ? 1 : 0;
}

// r - b in place for digit strings without leading zeros, r >= b; r keeps no leading zeros.
void SubtractInPlace(std::string& r, const std::string& b)
{
    int borrow = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        const size_t at = r.size() - 1 - i;
        int digit = (r[at] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        borrow = digit < 0 ? 1 : 0;
        r[at] = char('0' + digit + borrow * 10);
    }
    const size_t first = r.find_first_not_of('0');
    r.erase(0, first == std::string::npos ? r.size() : first);
}

// Whether the digit string r (no leading zeros) is at least b (no leading zeros).
bool AtLeast(const std::string& r, const std::string& b)
{
    // Without leading zeros the longer string is the larger number. An empty r stands for zero and
    // is below any nonempty b.
    return r.size() != b.size() ? r.size() > b.size() : r >= b;
}

}  // namespace

// Accepts an optional sign, digits with at most one point, and an optional exponent, and must use
// up the whole range. On false *value is left untouched, because the number is built in a local
// first.
bool ReadExactDecimal(const char* begin, const char* end, ExactDecimal* value)
{
    ExactDecimal result;
    const char* p = begin;
    if (p < end && (*p == '-' || *p == '+'))
        result.negative = *p++ == '-';
    bool anyDigit = false, point = false;
    int fractionDigits = 0;
    for (; p < end && ((*p >= '0' && *p <= '9') || (*p == '.' && !point)); ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        anyDigit = true;
        result.digits += *p;
        fractionDigits += point ? 1 : 0;
    }
    if (!anyDigit)
        return false;
    long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool minus = q < end && *q == '-';
        if (q < end && (*q == '-' || *q == '+'))
            ++q;
        if (q == end)
            return false;
        for (; q < end && *q >= '0' && *q <= '9'; ++q) {
            exponent = exponent * 10 + (*q - '0');
            // Checked after each digit, so a long run of exponent digits is refused before the
            // accumulator can overflow.
            if (exponent > kExponentLimit)
                return false;
        }
        exponent = minus ? -exponent : exponent;
        p = q;
    }
    if (p != end)
        return false;
    // Digits were collected without the point, so each fraction digit lowers the power by one:
    // "-1.50e3" gives "150" with power 3 - 2 = 1, normalized to "15" with power 2, which is -1500.
    result.power = int(exponent) - fractionDigits;
    Normalize(&result);
    *value = result;
    return true;
}

// 0.1 becomes digit 1 with power -1, not the long binary expansion of the double. The text of an
// infinity or NaN is refused by ReadExactDecimal, which leaves the default-constructed value.
ExactDecimal ExactFromDouble(double x)
{
    // Without a precision, to_chars writes the shortest digits that read back as x.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific);
    ExactDecimal value;
    ReadExactDecimal(text, written.ptr, &value);
    return value;
}

ExactDecimal ExactSum(const ExactDecimal& a, const ExactDecimal& b)
{
    if (a.digits.empty())
        return b;
    if (b.digits.empty())
        return a;
    // Both operands are written down to the smaller power so their last digits line up. The
    // strings grow with the distance between the powers: 1e300 + 1e-300 takes 601 digits.
    const int bottom = std::min(a.power, b.power);
    std::string x = Aligned(a, bottom), y = Aligned(b, bottom);
    ExactDecimal sum;
    sum.power = bottom;
    bool subtract = a.negative != b.negative;
    sum.negative = a.negative;
    // Subtracting the smaller magnitude from the larger guarantees that no borrow is left after
    // the leftmost digit; the result takes the sign of the larger.
    if (subtract && CompareMagnitudes(x, y) < 0) {
        std::swap(x, y);
        sum.negative = b.negative;
    }
    // x is now the larger magnitude when subtracting; digits are added from the right with a carry.
    const size_t width = std::max(x.size(), y.size()) + 1;
    // The extra leading position takes the final carry: 95 + 7 is added as "095" + "007" and gives
    // "102".
    x.insert(0, width - x.size(), '0');
    y.insert(0, width - y.size(), '0');
    sum.digits.assign(width, '0');
    int carry = 0;
    for (size_t i = width; i-- > 0;) {
        int digit = subtract ? (x[i] - '0') - (y[i] - '0') - carry : (x[i] - '0') + (y[i] - '0') + carry;
        carry = subtract ? (digit < 0 ? 1 : 0) : (digit > 9 ? 1 : 0);
        digit += subtract ? carry * 10 : -carry * 10;
        sum.digits[i] = char('0' + digit);
    }
    // Strips the unused carry position and the zeros left by cancellation; operands that cancel
    // completely become zero without a sign.
    Normalize(&sum);
    return sum;
}

ExactDecimal ExactNegated(ExactDecimal a)
{
    if (!a.digits.empty())
        a.negative = !a.negative;
    return a;
}

// The factor must not be negative, since the sign is copied from a and a negative remainder would
// write characters below '0'. A factor of 0 gives a normalized zero.
ExactDecimal ExactTimes(const ExactDecimal& a, int factor)
{
    ExactDecimal product = a;
    product.digits.insert(0, 12, '0');  // room for the carry of a factor below 2^31
    long long carry = 0;
    for (size_t i = product.digits.size(); i-- > 0;) {
        const long long digit = (product.digits[i] - '0') * (long long)factor + carry;
        product.digits[i] = char('0' + digit % 10);
        carry = digit / 10;
    }
    Normalize(&product);
    return product;
}

ExactDecimal ExactProduct(const ExactDecimal& a, const ExactDecimal& b)
{
    ExactDecimal product;
    if (a.digits.empty() || b.digits.empty())
        return product;
    // Schoolbook multiplication, least significant digit first.
    std::vector<int> sums(a.digits.size() + b.digits.size(), 0);
    // Columns are summed first and carried afterwards. For 12 * 34 they are 8, 10, 3, 0 from the
    // right, and the carry pass turns them into "0408". The product never needs more than the two
    // lengths together, so no carry remains at the end.
    for (size_t i = 0; i < a.digits.size(); ++i)
        for (size_t j = 0; j < b.digits.size(); ++j)
            sums[i + j] += (a.digits[a.digits.size() - 1 - i] - '0') * (b.digits[b.digits.size() - 1 - j] - '0');
    int carry = 0;
    product.digits.assign(sums.size(), '0');
    for (size_t k = 0; k < sums.size(); ++k) {
        const int digit = sums[k] + carry;
        product.digits[sums.size() - 1 - k] = char('0' + digit % 10);
        carry = digit / 10;
    }
    product.negative = a.negative != b.negative;
    product.power = a.power + b.power;
    Normalize(&product);
    return product;
}

// The quotient is cut toward zero, not rounded. A zero divisor returns the same empty result as a
// zero dividend, so a caller that must tell them apart has to test b first.
ExactDecimal ExactDivided(const ExactDecimal& a, const ExactDecimal& b, int digits)
{
    ExactDecimal quotient;
    if (a.digits.empty() || b.digits.empty())
        return quotient;
    // Long division of a's digits, padded so the quotient keeps `digits` significant ones.
    const int padding = std::max(0, digits + int(b.digits.size()) - int(a.digits.size()) + 1);
    std::string remainder;
    quotient.digits.reserve(a.digits.size() + size_t(padding));
    for (size_t i = 0; i < a.digits.size() + size_t(padding); ++i) {
        const char next = i < a.digits.size() ? a.digits[i] : '0';
        // Zeros are not put in front of an empty remainder, because AtLeast and SubtractInPlace
        // rely on there being no leading zeros.
        if (!remainder.empty() || next != '0')
            remainder += next;
        char digit = '0';
        // The remainder is below b before each new digit is appended, so at most nine subtractions
        // fit and digit stays within '0' to '9'.
        while (AtLeast(remainder, b.digits)) {
            SubtractInPlace(remainder, b.digits);
            ++digit;
        }
        quotient.digits += digit;
    }
    quotient.negative = a.negative != b.negative;
    // Each padding zero multiplied the dividend by ten, which the power takes back. 1 / 3 to 3
    // digits has padding 4 and yields "03333" with power -4, then "333" with power -3.
    quotient.power = a.power - b.power - padding;
    Normalize(&quotient);
    return ExactCut(quotient, digits);
}

ExactDecimal ExactCut(ExactDecimal value, int digits)
{
    // A count below 1 means no limit.
    if (digits < 1 || value.digits.size() <= size_t(digits))
        return value;
    value.power += int(value.digits.size()) - digits;
    value.digits.resize(size_t(digits));
    Normalize(&value);
    return value;
}

ExactDecimal ExactShifted(ExactDecimal a, int shift)
{
    if (!a.digits.empty())
        a.power += shift;
    return a;
}

// Rounds half to even at the given number of significant digits: to two digits, 125 becomes 120,
// 135 becomes 140 and 1251 becomes 1300.
ExactDecimal ExactRounded(const ExactDecimal& value, int digits)
{
    if (digits < 1 || value.digits.size() <= size_t(digits))
        return value;
    ExactDecimal rounded = value;
    const std::string dropped = value.digits.substr(size_t(digits));
    rounded.digits.resize(size_t(digits));
    rounded.power += int(dropped.size());
    const bool above =
        dropped[0] > '5' || (dropped[0] == '5' && dropped.find_first_not_of('0', 1) != std::string::npos);
    const bool tie = dropped[0] == '5' && !above;
    if (above || (tie && (rounded.digits.back() - '0') % 2 == 1)) {
        ExactDecimal unit;
        unit.negative = rounded.negative;
        unit.digits = "1";
        unit.power = rounded.power;
        // Adding one unit of the last kept place through ExactSum lets the carry run through
        // nines: 999 to two digits is 99 with power 1 plus 1 with power 1, which is 1000.
        return ExactSum(rounded, unit);
    }
    Normalize(&rounded);
    return rounded;
}

// Prefers plain notation with every digit and falls back to an integer mantissa with "e" when that
// is too long. maxLength must leave room for the sign, one digit and the exponent, or the
// shortening loop cannot reach its end.
std::string ExactToText(const ExactDecimal& value, size_t maxLength)
{
    if (value.digits.empty())
        return "0";
    const std::string sign = value.negative ? "-" : "";
    const int count = int(value.digits.size()), power = value.power;
    if (power >= 0 && size_t(count + power) + sign.size() <= maxLength)
        return sign + value.digits + std::string(size_t(power), '0');
    if (power < 0 && -power < count && size_t(count + 1) + sign.size() <= maxLength)
        return sign + value.digits.substr(0, size_t(count + power)) + "." + value.digits.substr(size_t(count + power));
    // The length is "0." plus -power places: 12 with power -4 is "0.0012", six characters.
    if (power < 0 && -power >= count && size_t(2 - power) + sign.size() <= maxLength)
        return sign + "0." + std::string(size_t(-power - count), '0') + value.digits;
    ExactDecimal shortened = value;
    for (;;) {
        const std::string text = sign + shortened.digits + "e" + std::to_string(shortened.power);
        if (text.size() <= maxLength)
            return text;
        // Rounds from the full value each time, so no digit is rounded twice. It repeats because
        // dropping digits raises the power and can change the exponent's length. 123456789 with
        // power 20 and limit 8 is four characters too long, so five digits are kept: "12346e24".
        shortened = ExactRounded(value, int(shortened.digits.size()) - int(text.size() - maxLength));
    }
}

double ExactToDouble(const ExactDecimal& value)
{
    if (value.digits.empty())
        return 0;
    // The digits go over whole, -1.25 as "-125e-2", so any rounding to a double is left to
    // ParseDecimal.
    const std::string text = (value.negative ? "-" : "") + value.digits + "e" + std::to_string(value.power);
    double result = 0;
    ParseDecimal(text.data(), text.data() + text.size(), &result);
    return result;
}
