// The worksheet models' rule for a solved value: only finite numbers are kept.
#pragma once

#include <cmath>
#include <cstdint>

// Stores value in *field and returns 1 when it is finite; otherwise returns 0 and leaves *field
// unchanged (a division by zero, the logarithm of a value that is not positive, an overflow).
inline int StoreIfFinite(double value, double* field)
{
    if (!std::isfinite(value))
        return 0;
    *field = value;
    return 1;
}

// A solved count: values within 1e-9 (relative) of an integer are taken as that integer, so that
// rounding noise such as 1.9999999999999982 does not lose a whole period; others are truncated
// toward zero. Returns 1 and stores the count when it lies in 1..32767, else 0.
inline int StoreCount(double value, int16_t* field)
{
    if (!std::isfinite(value))
        return 0;
    const double nearest = std::round(value);
    if (std::fabs(value - nearest) <= 1e-9 * std::fmax(1.0, std::fabs(nearest)))
        value = nearest;
    const double count = std::trunc(value);
    if (count < 1 || count > 32767)
        return 0;
    *field = int16_t(count);
    return 1;
}
