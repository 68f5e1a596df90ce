// The user default locale's number separators and currency format.
#pragma once

#include <string>

struct CurrencyFormat {
    unsigned digits;
    unsigned leadingZero;
    unsigned grouping;
    wchar_t decimalSeparator[16];
    wchar_t thousandSeparator[16];
    unsigned negativeOrder;
    unsigned positiveOrder;
    wchar_t symbol[16];
};

// Fills the format from the user default locale; the number of fraction digits is always 2.
void ReadUserCurrencyFormat(CurrencyFormat* format);

// The value (a plain decimal text with "." as the point) as a currency amount of the user
// default locale in the given format; empty when the system cannot format it.
std::wstring FormatUserCurrency(const wchar_t* value, const CurrencyFormat& format);
