// Date and time text from a format picture in the letters of the locale's date and time formats.
//
// Token letters (a run of one letter is one token): d day, M month, y year, w week of year, q quarter,
// g era (always empty), h 12-hour, H 24-hour, m minute, s second, t AM/PM designator. Text between single
// quotes, and any other character, is copied. Names come from the system default locale.
#pragma once
#include <windows.h>
#include <oleauto.h>

// The value a CDateTimeFormatter formats: an OLE automation date and its status (0 valid, 1 invalid).
struct DATETIMEVALUE {
    DATE dtValue;
    DWORD dwStatus;
    DWORD dwReserved;
};
static_assert(sizeof(DATETIMEVALUE) == 16, "the date record is 16 bytes");

// Converts through the platform's OLE date conversions; TRUE (status 0) only when year, month, day, hour,
// minute and second convert back unchanged, else FALSE (status 1).
BOOL ConvertSystemTimeToDate(const SYSTEMTIME& time, DATETIMEVALUE& date);

class CDateTimeFormatter {
public:
    CDateTimeFormatter();
    virtual ~CDateTimeFormatter() = default;

    // A record with status 0 becomes the value; any other status makes the formatter invalid and keeps the old
    // date. While invalid, numbers format as -1 and names are empty.
    void SetDateTime(const DATETIMEVALUE& date);
    // Formats the picture into the output text (at most 255 characters; text beyond is dropped).
    void ParseFormat(const wchar_t* picture);
    const wchar_t* GetText() const { return m_szOutput; }

private:
    static constexpr int kTokenLetters = 11;
    static constexpr int kOutputChars = 256;

    void AppendText(const wchar_t* text);
    // Appends the pending literal text and the collected token, then clears the counters.
    void FinishToken(wchar_t* literal, int& literalLength);
    void FormatToken(wchar_t letter, int count);

    DATETIMEVALUE m_date;
    BOOL m_bValid;
    int m_nTokenCounts[kTokenLetters];
    wchar_t m_szOutput[kOutputChars];
};
