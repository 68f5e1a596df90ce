// Cell comparisons of the typed-column list.
#include "explorer/panels/ColumnSort.h"

#include <oleauto.h>

#include <cwchar>
#include <cwctype>

namespace {

// Compares two cells by reading both texts as the column's type and reducing the result to -1, 0
// or 1. For integer and size columns CompareCellTexts passes b ahead of a, which puts the greater
// value first: "10" against "9" becomes Sign(9, 10), that is -1.
template <class T>
int Sign(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The unit's factor from the text's last letters; 1 without a unit.
double UnitFactor(const wchar_t* text)
{
    size_t n = wcslen(text);
    while (n > 0 && iswspace(text[n - 1])) --n;
    // The B is dropped so that "KB" and "K" both end in K; a lone "B" leaves nothing, and the next
    // line returns 1 before text[n - 1] is read.
    if (n > 0 && towupper(text[n - 1]) == L'B') --n;
    if (n == 0) return 1.0;
    switch (towupper(text[n - 1])) {
    case L'K': return 1024.0;
    case L'M': return 1048576.0;
    case L'G': return 1073741824.0;
    default: return 1.0;
    }
}

// 0 and FALSE when the text is no date.
BOOL ParseDate(const wchar_t* text, DATE* date)
{
    *date = 0;
    return SUCCEEDED(VarDateFromStr(const_cast<OLECHAR*>(text), LOCALE_USER_DEFAULT, VAR_DATEVALUEONLY, date));
}

} // namespace

double ParseSizeText(const wchar_t* text)
{
    if (!text) return 0;
    const wchar_t* p = text;
    while (iswspace(*p)) ++p;
    double value = 0;
    for (; iswdigit(*p); ++p) value = value * 10 + (*p - L'0');
    if (*p == L'.') {
        double scale = 0.1;
        // For "1.50 KB" this adds 5 * 0.1 and 0 * 0.01 to 1; the factor 1024 then makes 1536.
        for (++p; iswdigit(*p); ++p, scale /= 10) value += (*p - L'0') * scale;
    }
    return value * UnitFactor(p);
}

int CompareCellTexts(int columnType, const wchar_t* a, const wchar_t* b)
{
    switch (columnType) {
    case eColumnInteger: return Sign(_wtoi64(b), _wtoi64(a));
    case eColumnSize: return Sign(ParseSizeText(b), ParseSizeText(a));
    case eColumnDate: {
        DATE da, db;
        BOOL va = ParseDate(a, &da), vb = ParseDate(b, &db);
        // Only one text is a date here, and the other goes first. When neither is, both values are
        // 0 and the cells count as equal.
        if (va != vb) return va ? 1 : -1;
        return Sign(da, db);
    }
    case eColumnDecimal: return Sign(wcstod(a, nullptr), wcstod(b, nullptr));
    default: {
        int result = lstrcmpiW(a, b);
        return result < 0 ? -1 : (result > 0 ? 1 : 0);
    }
    }
}
