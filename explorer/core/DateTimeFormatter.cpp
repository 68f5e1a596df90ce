// Date and time pictures formatted token by token.
#include "explorer/core/DateTimeFormatter.h"

#include <cwchar>

namespace {

// In the order of the token counters.
constexpr wchar_t kLetters[] = L"dMywqghHmst";
// Limit of literal text awaiting output; its buffer has one more element for the terminator, and
// characters beyond the limit are dropped.
constexpr int kLiteralChars = 127;
constexpr int kNameChars = 128;
constexpr wchar_t kUnknown[] = L"???";

int TokenIndex(wchar_t ch)
{
    // The position doubles as the index into m_nTokenCounts: d is 0, M is 1, t is 10.
    const wchar_t* found = wcschr(kLetters, ch);
    return found ? (int)(found - kLetters) : -1;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Day of the year, 1 for 1 January.
int DayOfYear(const SYSTEMTIME& time)
{
    static const int daysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    int day = daysBeforeMonth[time.wMonth - 1] + time.wDay;
    // The leap day counts only after February: 1 March 2024 is 59 + 1 + 1 = 61.
    return time.wMonth > 2 && IsLeapYear(time.wYear) ? day + 1 : day;
}

// (j + 1 + k) / 7 + 1 with j the weekday of 1 January (Sunday 0) and k the day of the year.
int WeekOfYear(const SYSTEMTIME& time)
{
    int k = DayOfYear(time);
    // Steps back k - 1 days from the given weekday. Adding 7 lifts a negative remainder: Sunday 7
    // January 2024 gives 0 - 6 = -6, then 1, a Monday.
    int j = ((time.wDayOfWeek - (k - 1)) % 7 + 7) % 7;
    return (j + 1 + k) / 7 + 1;
}

int TwelveHour(int hour)
{
    // Midnight and noon both read 12, while 13 becomes 1.
    if (hour == 0) return 12;
    return hour > 12 ? hour - 12 : hour;
}

// A locale name of the system default locale; empty when the locale has none.
void GetLocaleName(LCTYPE type, wchar_t (&name)[kNameChars])
{
    if (!GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, type, name, kNameChars)) name[0] = L'\0';
}

// Weekday names are numbered from Monday (1) to Sunday (7); dayOfWeek counts from Sunday (0).
LCTYPE DayNameType(LCTYPE monday, int dayOfWeek)
{
    return dayOfWeek == 0 ? monday + 6 : monday + dayOfWeek - 1;
}

} // namespace

BOOL ConvertSystemTimeToDate(const SYSTEMTIME& time, DATETIMEVALUE& date)
{
    // Marked invalid first, so each early return leaves that status and the old dtValue.
    date.dwStatus = 1;
    DATE value = 0;
    SYSTEMTIME back = {};
    if (!SystemTimeToVariantTime(const_cast<SYSTEMTIME*>(&time), &value)) return FALSE;
    if (!VariantTimeToSystemTime(value, &back)) return FALSE;
    // Milliseconds and the weekday take no part in the comparison.
    if (back.wYear != time.wYear || back.wMonth != time.wMonth || back.wDay != time.wDay ||
        back.wHour != time.wHour || back.wMinute != time.wMinute || back.wSecond != time.wSecond)
        return FALSE;
    date.dtValue = value;
    date.dwStatus = 0;
    return TRUE;
}

CDateTimeFormatter::CDateTimeFormatter() : m_date(), m_bValid(FALSE), m_nTokenCounts(), m_szOutput() {}

void CDateTimeFormatter::SetDateTime(const DATETIMEVALUE& date)
{
    if (date.dwStatus != 0) {
        m_bValid = FALSE;
        return;
    }
    m_date = date;
    m_bValid = TRUE;
}

void CDateTimeFormatter::ParseFormat(const wchar_t* picture)
{
    // The text starts afresh on each call. The token counters are already zero, because the
    // closing FinishToken of the previous call cleared them.
    m_szOutput[0] = L'\0';
    wchar_t literal[kLiteralChars + 1] = {};
    int literalLength = 0;
    bool inQuote = false;
    for (const wchar_t* p = picture ? picture : L""; *p; ++p) {
        wchar_t ch = *p;
        // Between quotes, token letters are ordinary text.
        int index = inQuote ? -1 : TokenIndex(ch);
        if (index >= 0) {
            // A zero counter means a new run starts, so the previous token is finished first. In
            // "ddMM" the first M formats the day with count 2, and the second M only raises the
            // count.
            if (m_nTokenCounts[index] == 0) FinishToken(literal, literalLength);
            ++m_nTokenCounts[index];
            continue;
        }
        // Ends a token at the first character that is not a token letter. With no token open, the
        // literal stays pending, so the two characters in "d, M" gather and are written just
        // before the month.
        if (!inQuote) FinishToken(literal, literalLength);
        if (ch == L'\'') {
            // The closing quote writes the quoted text at once, together with any literal text
            // gathered before the opening quote.
            if (inQuote) {
                AppendText(literal);
                literalLength = 0;
                literal[0] = L'\0';
            }
            inQuote = !inQuote;
        } else if (literalLength < kLiteralChars) {
            literal[literalLength++] = ch;
            literal[literalLength] = L'\0';
        }
    }
    // The end of the picture closes the last token; the next line then writes trailing literal
    // text, including that of a quote left open.
    FinishToken(literal, literalLength);
    AppendText(literal);
}

void CDateTimeFormatter::AppendText(const wchar_t* text)
{
    size_t length = wcslen(m_szOutput);
    for (; *text && length < kOutputChars - 1; ++text) m_szOutput[length++] = *text;
    m_szOutput[length] = L'\0';
}

void CDateTimeFormatter::FinishToken(wchar_t* literal, int& literalLength)
{
    // At most one counter is above zero here, since ParseFormat finishes a token before it counts
    // another letter.
    for (int i = 0; i < kTokenLetters; ++i) {
        if (m_nTokenCounts[i] == 0) continue;
        // The literal stood before the token in the picture, so it goes out first.
        AppendText(literal);
        literalLength = 0;
        literal[0] = L'\0';
        FormatToken(kLetters[i], m_nTokenCounts[i]);
        break;
    }
    for (int& count : m_nTokenCounts) count = 0;
}

void CDateTimeFormatter::FormatToken(wchar_t letter, int count)
{
    // The era adds no text, but as a token it still makes FinishToken write the literal before it.
    if (letter == L'g') return;
    SYSTEMTIME time = {};
    // A date beyond the platform's range formats as an invalid one.
    bool valid = m_bValid && VariantTimeToSystemTime(m_date.dtValue, &time);
    const wchar_t* numberFormat = count == 1 ? L"%d" : count == 2 ? L"%02d" : nullptr;
    int number = 0;
    LCTYPE nameType = 0;
    switch (letter) {
    case L'd':
        number = time.wDay;
        if (count == 3 || count == 4)
            nameType = DayNameType(count == 4 ? LOCALE_SDAYNAME1 : LOCALE_SABBREVDAYNAME1, time.wDayOfWeek);
        break;
    case L'M':
        number = time.wMonth;
        if (count == 3 || count == 4)
            nameType = (count == 4 ? LOCALE_SMONTHNAME1 : LOCALE_SABBREVMONTHNAME1) + time.wMonth - 1;
        break;
    case L'y':
        number = count == 2 ? time.wYear % 100 : time.wYear;
        if (count == 4) numberFormat = L"%04d";
        break;
    // An invalid date leaves wMonth at 0, which would index before the start of the month table in
    // DayOfYear.
    case L'w': number = valid ? WeekOfYear(time) : 0; break;
    case L'q':
        // May gives (5 - 1) / 3 + 1 = 2.
        number = (time.wMonth - 1) / 3 + 1;
        if (count != 1) numberFormat = nullptr;
        break;
    case L'h': number = TwelveHour(time.wHour); break;
    case L'H': number = time.wHour; break;
    case L'm': number = time.wMinute; break;
    case L's': number = time.wSecond; break;
    case L't':
        numberFormat = nullptr;
        if (count <= 2) nameType = time.wHour < 12 ? LOCALE_S1159 : LOCALE_S2359;
        break;
    }
    wchar_t text[kNameChars] = {};
    if (numberFormat) {
        // The last element of the zeroed buffer is held back as the terminator, which _snwprintf
        // does not write when the text fills its limit.
        _snwprintf(text, kNameChars - 1, numberFormat, valid ? number : -1);
    } else if (nameType) {
        if (valid) GetLocaleName(nameType, text);
        // Only a single t gets here with count 1; it keeps the first character, so "AM" becomes
        // "A".
        if (count == 1) text[1] = L'\0';
    } else {
        wcscpy(text, kUnknown);
    }
    AppendText(text);
}
