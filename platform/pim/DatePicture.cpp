// Date texts read field by field along their picture, each name matched against the locale's own names.
#include "platform/pim/DatePicture.h"

#include "platform/pim/CivilDate.h"

#include <utility>
#include <vector>

namespace {

constexpr int kDefaultTwoDigitYearMax = 2029;

std::wstring LocaleText(LCID locale, LCTYPE type)
{
    wchar_t text[128] = {};
    return GetLocaleInfoW(locale, type, text, 128) ? std::wstring(text) : std::wstring();
}

using Names = std::vector<std::pair<std::wstring, int>>;

void AddName(Names* names, const std::wstring& name, int value)
{
    if (!name.empty()) names->emplace_back(name, value);
}

// The names a name field may write, each with its number (month 1 to 12, weekday 1 to 7, era 0).
Names NamesOf(wchar_t field, size_t run, LCID locale)
{
    Names names;
    if (field == L'M') {
        const LCTYPE first = run == 3 ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1;
        for (int m = 0; m < 12; ++m)
            for (LCTYPE genitive : {LCTYPE(0), LCTYPE(LOCALE_RETURN_GENITIVE_NAMES)})
                AddName(&names, LocaleText(locale, (first + LCTYPE(m)) | genitive), m + 1);
    } else if (field == L'd') {
        const LCTYPE first = run == 3 ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1;
        for (int d = 0; d < 7; ++d) AddName(&names, LocaleText(locale, first + LCTYPE(d)), d + 1);
    } else {
        // The era as the system writes it for a date of this era.
        const SYSTEMTIME sample = {2000, 1, 6, 1, 0, 0, 0, 0};
        wchar_t text[64] = {};
        if (GetDateFormatW(locale, 0, &sample, std::wstring(run, L'g').c_str(), text, 64) > 0)
            names.emplace_back(text, 0);
    }
    return names;
}

// The longest name found at text[*at] (an era the locale writes as nothing is found as nothing); its number
// into *value. False when none is there.
bool TakeName(const std::wstring& text, size_t* at, const Names& names, int* value)
{
    bool found = false;
    size_t longest = 0;
    for (const auto& name : names)
        if ((!found || name.first.size() > longest) && text.compare(*at, name.first.size(), name.first) == 0) {
            found = true;
            longest = name.first.size();
            *value = name.second;
        }
    *at += longest;
    return found;
}

// A number of 1 to maxDigits digits at text[*at].
bool TakeNumber(const std::wstring& text, size_t* at, size_t maxDigits, int* value)
{
    size_t n = 0;
    *value = 0;
    while (*at < text.size() && n < maxDigits && text[*at] >= L'0' && text[*at] <= L'9') {
        *value = *value * 10 + (text[(*at)++] - L'0');
        ++n;
    }
    return n > 0;
}

// A year of two digits placed in the hundred years that end at the locale's two-digit-year maximum.
int FullYear(int twoDigits, LCID locale)
{
    DWORD most = 0;
    if (!GetCalendarInfoW(locale, CAL_GREGORIAN, CAL_ITWODIGITYEARMAX | CAL_RETURN_NUMBER, nullptr, 0, &most) ||
        most < 99 || most > 9999)
        most = kDefaultTwoDigitYearMax;
    const int year = int(most) / 100 * 100 + twoDigits;
    return year > int(most) ? year - 100 : year;
}

} // namespace

bool ReadDateInPicture(const std::wstring& text, LCID locale, const std::wstring& picture, SYSTEMTIME* date)
{
    int year = -1, month = -1, day = -1, value = 0;
    size_t at = 0;
    for (size_t i = 0; i < picture.size();) {
        const wchar_t c = picture[i];
        if (c == L'\'') {  // quoted text, '' standing for a quote
            std::wstring literal;
            for (++i; i < picture.size(); ++i) {
                if (picture[i] != L'\'') {
                    literal += picture[i];
                } else if (i + 1 < picture.size() && picture[i + 1] == L'\'') {
                    literal += picture[++i];
                } else {
                    ++i;
                    break;
                }
            }
            if (text.compare(at, literal.size(), literal) != 0) return false;
            at += literal.size();
            continue;
        }
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        i += run;
        const bool name = (c == L'd' || c == L'M') && run >= 3;
        if (name || c == L'g') {
            if (!TakeName(text, &at, NamesOf(c, run, locale), &value)) return false;
            if (c == L'M') month = value;
        } else if (c == L'd' || c == L'M') {
            if (!TakeNumber(text, &at, 2, c == L'd' ? &day : &month)) return false;
        } else if (c == L'y') {
            if (!TakeNumber(text, &at, run <= 2 ? 2 : 4, &value)) return false;
            year = run <= 2 ? FullYear(value, locale) : value;
        } else {
            for (size_t k = 0; k < run; ++k, ++at)
                if (at >= text.size() || text[at] != c) return false;
        }
    }
    if (at != text.size() || year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > CivilDaysInMonth(year, month))
        return false;
    SYSTEMTIME found = {WORD(year), WORD(month), WORD(CivilWeekday(year, month, day)), WORD(day), 0, 0, 0, 0};
    wchar_t written[256] = {};
    if (!GetDateFormatW(locale, 0, &found, picture.c_str(), written, 256) || text != written) return false;
    *date = found;
    return true;
}
