// Drawing rules of worksheet rows and the parsing of their value texts.
#include "WorksheetField.h"

#include "NumberText.h"
#include "StringUtil.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace {

// A money text with more than two decimals rounded to two (the point at dot).
std::wstring MoneyRounded(const std::wstring& text, size_t dot)
{
    const int whole = int(std::count_if(text.begin(), text.begin() + long(dot), [](wchar_t c) { return std::iswdigit(c); }));
    std::wstring rounded = RoundedDigits(text, whole + 2);
    // A carry into a new whole digit leaves one decimal: the second comes back.
    if (rounded.size() - rounded.find(L'.') < 3)
        rounded += L"0";
    return rounded;
}

// value rounded to the most digits that fit in a percent row's 11 characters, a final "." dropped.
std::wstring PercentFitted(const std::wstring& value)
{
    std::wstring text = value;
    for (int digits = 17;; --digits) {
        if (!text.empty() && text.back() == L'.') text.pop_back();
        if (text.size() <= 11 || digits == 0) return text;
        text = RoundedDigits(value, digits);
    }
}

}  // namespace

std::wstring DrawnFieldText(const std::wstring& value, int type)
{
    std::wstring text = value;
    const bool exponent = text.find(L'e') != std::wstring::npos;
    switch (type) {
    case kFieldInteger:
        if (!exponent) text = text.substr(0, text.find(L'.'));
        break;
    case kFieldPercent:
        // 11 characters: the mantissa is rounded to the digits that fit, a number with an exponent
        // keeps it ("1.5688e-006%"), a whole part too long for them gets one ("1.2346e+014%").
        text = PercentFitted(value);
        if (text.size() > 11 && !exponent) text = PercentFitted(ExponentForm(value, 1));
        text = text.substr(0, 11) + L"%";
        break;
    case kFieldMoney:
        if (exponent) break;
        if (const size_t dot = text.find(L'.'); dot == std::wstring::npos) {
            text += L".00";
        } else {
            const size_t decimals = text.size() - dot - 1;
            if (decimals == 0) text += L"00";
            else if (decimals == 1) text += L"0";
            else text = MoneyRounded(text, dot);
        }
        break;
    default:
        break;
    }
    if (text.size() >= 15) text = text.substr(0, 12) + L"...";
    return text;
}

int ParseFieldNumber(const std::wstring& text, double* value)
{
    size_t i = 0;
    while (i < text.size() && std::iswspace(text[i])) ++i;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) ++i;
    if (i >= text.size() || !(std::iswdigit(text[i]) || text[i] == L'.')) return 0;
    wchar_t* end = nullptr;
    const double parsed = std::wcstod(text.c_str(), &end);
    while (end && *end && std::iswspace(*end)) ++end;
    if (!end || *end || !std::isfinite(parsed)) return 0;
    *value = parsed;
    return 1;
}

int ParseFieldInteger(const std::wstring& text, int* value)
{
    double parsed = 0;
    if (!ParseFieldNumber(text, &parsed)) return 0;
    parsed = std::trunc(parsed);
    if (parsed < -2147483648.0 || parsed > 2147483647.0) return 0;
    *value = int(parsed);
    return 1;
}

std::wstring NumberText(double value)
{
    wchar_t text[64] = {};
    GetStringUtil()->DoubleToText(text, value, 12);
    return text;
}

std::wstring IntegerText(int value)
{
    wchar_t text[16] = {};
    GetStringUtil()->IntToText(text, value);
    return text;
}
