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
