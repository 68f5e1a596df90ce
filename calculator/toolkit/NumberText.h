// Locale-free number texts: the general decimal form and decimal reading with "." as the point.
#pragma once

#include <string>

// The general form of x with at most `digits` (1..17) significant digits: fixed notation when the
// decimal exponent e satisfies -1 <= e <= digits - 1, otherwise d.ddde+XXX with three exponent
// digits; trailing fraction zeros are removed but the point stays ("10.", "0.", "1.e+015").
// A negative x gets a leading "-"; infinities and NaNs give "inf" and "nan".
std::string GeneralForm(double x, int digits);

// Reads an optional sign and a decimal number from [begin, end), "." being the point whatever
// the locale. Returns the number of characters read (0 when none fit; *value is then 0).
// Out-of-range magnitudes give infinity or 0 as the C run-time's strtod does.
size_t ParseDecimal(const char* begin, const char* end, double* value);

// Whether text, blanks around it aside, is one decimal number that ParseDecimal reads whole
// ("1.25", "-3e5"; not "1,25", "1.250,5", "12abc" or an empty text); the number goes to *value.
bool ReadWholeDecimal(const std::wstring& text, double* value);

// text (a decimal number, optionally with a sign, a point and an exponent "e-003") with its mantissa
// kept to its first `count` digits, rounded half up at the first digit dropped (the text is left as it
// is when none is dropped); whole digits dropped keep their place as zeros ("12345.6" to 3 is "12300.").
// A carry past the first digit keeps the count of digits: "9.9999e-003" to 5 digits is "1.0000e-002",
// "99.96" to 3 is "100." (with no fraction digit left to drop, "999.6" to 3 is "1000.").
std::wstring RoundedDigits(const std::wstring& text, int count);

// text (a decimal number as RoundedDigits takes it, not zero) with an exponent that is a multiple of step
// and 1 to 10^step - 1 before the point, every digit kept: "10.000" with step 1 is "1.0000e+001",
// "100.0e-002" with step 3 is "1.000e+000", "-12345" "-12.345e+003".
std::wstring ExponentForm(const std::wstring& text, int step);
