// The user default locale's number separators and currency format.
#include "UserLocale.h"

#include <windows.h>

#include <cwchar>

namespace {

// Reads the user's currency settings from Windows into a CurrencyFormat and formats amounts with
// them. ReadUserCurrencyFormat fills the structure through two small readers, for numbers and for
// texts; FormatUserCurrency hands its fields to GetCurrencyFormatW. A number that cannot be read
// becomes 0 and a text becomes empty.
unsigned ReadNumber(LCTYPE type)
{
    wchar_t text[16] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, 16);
    return unsigned(std::wcstoul(text, nullptr, 10));
}

void ReadText(LCTYPE type, wchar_t* text)
{
    text[0] = 0;
    // The 16 is the size of the format's text arrays, terminator included.
    if (!GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, 16))
        text[0] = 0;
}

}  // namespace

void ReadUserCurrencyFormat(CurrencyFormat* format)
{
    format->digits = 2;
    format->leadingZero = ReadNumber(LOCALE_ILZERO);
    format->grouping = ReadNumber(LOCALE_SGROUPING);  // the leading number: "3;0" gives 3
    ReadText(LOCALE_SCURRENCY, format->symbol);
    ReadText(LOCALE_SDECIMAL, format->decimalSeparator);
    ReadText(LOCALE_STHOUSAND, format->thousandSeparator);
    format->negativeOrder = ReadNumber(LOCALE_INEGCURR);
    format->positiveOrder = ReadNumber(LOCALE_ICURRENCY);
}

std::wstring FormatUserCurrency(const wchar_t* value, const CurrencyFormat& format)
{
    if (!value)
        return std::wstring();
    // CURRENCYFMTW wants writable text pointers; they point into this copy, which must live until
    // the call below.
    CurrencyFormat copy = format;
    CURRENCYFMTW system = {};
    system.NumDigits = copy.digits;
    system.LeadingZero = copy.leadingZero;
    system.Grouping = copy.grouping;
    system.lpDecimalSep = copy.decimalSeparator;
    system.lpThousandSep = copy.thousandSeparator;
    system.NegativeOrder = copy.negativeOrder;
    system.PositiveOrder = copy.positiveOrder;
    system.lpCurrencySymbol = copy.symbol;
    wchar_t out[128] = {};
    // A result over 127 characters fails too and comes back empty.
    if (!GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, value, &system, out, 128))
        return std::wstring();
    return out;
}
