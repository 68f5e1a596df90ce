// Turns number texts into what the calculator shows: notations, length limits, separators, currency.
#include "DisplayFormatter.h"

#include "CalculatorStrings.h"
#include "ExpressionEngine.h"
#include "Language.h"
#include "StringUtil.h"

#include <cwchar>
#include <new>

namespace {

// Takes a number as text and gives back the whole text, the mantissa and the exponent to show. On
// the main path, FormatNumber, error words are translated first and a typed exponent is brought to
// a sign and three digits; then the text runs through notation, tidying and rounding to the limit
// before the regional separators go in. Currency texts share the rounding and splitting but carry
// a symbol in front. GetDisplayFormatter hands out one shared object, made on first use, whose
// notation and currency format last from call to call.
DisplayFormatter* g_formatter = nullptr;

const int kErrorTextLength = 40;

void Put(wchar_t* out, const std::wstring& text)
{
    if (!out)
        return;
    size_t n = text.size() < size_t(DisplayFormatter::kTextSize - 1) ? text.size()
                                                                      : size_t(DisplayFormatter::kTextSize - 1);
    std::wmemcpy(out, text.c_str(), n);
    out[n] = 0;
}

int MantissaDigits(const std::wstring& text)
{
    int digits = 0;
    for (size_t i = 0; i < text.size() && text[i] != L'e'; ++i)
        digits += text[i] >= L'0' && text[i] <= L'9';
    return digits;
}

std::wstring JoinExponent(const std::wstring& mantissa, const std::wstring& exponent)
{
    if (exponent.empty())
        return mantissa;
    // SplitExponent drops a "+" but keeps a "-", so only the plus is put back: "003" gives
    // "e+003", "-007" gives "e-007".
    return mantissa + (exponent.find(L'-') == std::wstring::npos ? L"e+" : L"e") + exponent;
}

}  // namespace

DisplayFormatter* GetDisplayFormatter()
{
    // A failed allocation returns null and is tried again on the next call. After
    // DestroyDisplayFormatter a new object starts over in normal notation.
    if (!g_formatter)
        g_formatter = new (std::nothrow) DisplayFormatter;
    return g_formatter;
}

void DestroyDisplayFormatter()
{
    delete g_formatter;
    g_formatter = nullptr;
}

bool CanonicalExponent(std::wstring& text)
{
    size_t e = text.find(L'e');
    if (e == std::wstring::npos)
        return true;
    size_t i = e + 1;
    wchar_t sign = L'+';
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        sign = text[i++];
    std::wstring digits = text.substr(i);
    // The text is written only after this check, so a refused entry such as "2e" or "2e0007" stays
    // as typed. The padding below turns "2e-7" into "2e-007", the fixed width by which HasExponent
    // finds an exponent.
    if (digits.empty() || digits.size() > 3 || digits.find_first_not_of(L"0123456789") != std::wstring::npos)
        return false;
    digits.insert(0, 3 - digits.size(), L'0');
    text = text.substr(0, e) + L'e' + sign + digits;
    return true;
}

DisplayFormatter::DisplayFormatter() : strings_(GetStringUtil()), currency_{}, notation_(kNotationNormal)
{
    ReadLocaleSettings();
}

void DisplayFormatter::ReadLocaleSettings()
{
    ReadUserCurrencyFormat(&currency_);
}

std::wstring DisplayFormatter::LoadText(unsigned id) const
{
    wchar_t text[kErrorTextLength + 1] = {};
    Language* language = GetLanguage();
    strings_->LoadResString(text, language ? language->LocalizeStringId(id) : id, kErrorTextLength + 1);
    return text;
}

void DisplayFormatter::Emit(const std::wstring& full, const std::wstring& mantissa, const std::wstring& exponent,
                            wchar_t* fullOut, wchar_t* mantissaOut, wchar_t* exponentOut) const
{
    Put(fullOut, full);
    Put(mantissaOut, mantissa);
    Put(exponentOut, exponent);
}

int DisplayFormatter::LocalizeErrorText(const wchar_t* text, wchar_t* full, wchar_t* mantissa, wchar_t* exponent)
{
    if (!ExpressionEngine::IsErrorText(text))
        return 0;
    bool minus = !std::wcscmp(text, L"-infinity");
    // The minus form has no string of its own: it takes the word for infinity with "-" in front.
    // An error text that matches nothing in this chain ends at IDS_IMAGINARY.
    unsigned id = !std::wcscmp(text, L"syntax error")          ? IDS_SYNTAX_ERROR
                  : minus || !std::wcscmp(text, L"infinity") ? IDS_INFINITY
                  : !std::wcscmp(text, L"undefined")         ? IDS_UNDEFINED
                                                             : IDS_IMAGINARY;
    std::wstring word = (minus ? L"-" : L"") + LoadText(id);
    Emit(word, word, L"", full, mantissa, exponent);
    return 1;
}

int DisplayFormatter::FormatNumber(const wchar_t* text, wchar_t* full, wchar_t* mantissa, wchar_t* exponent,
                                   int regional, int maxLength)
{
    if (!text)
        return 0;
    if (LocalizeErrorText(text, full, mantissa, exponent))
        return 1;
    std::wstring value = text;
    if (!CanonicalExponent(value)) {
        // An exponent still being typed is shown as it stands.
        Emit(value, value, L"", full, mantissa, exponent);
        return 1;
    }
    // A mantissa with more digits than the display keeps beside an exponent ("1234567890123e-2")
    // would be cut to a different number: it is shown as the value it stands for.
    if (maxLength && value.find(L'e') != std::wstring::npos && MantissaDigits(value) > maxLength - 2) {
        wchar_t general[kTextSize];
        strings_->DoubleToText(general, strings_->TextToDouble(value.c_str()), 15);
        value = general;
    }
    std::wstring work;
    if (!ApplyNotation(value, notation_, kSignificantLength, &work))
        return 0;
    const std::wstring tidy = TidyExponent(work);
    work = RoundToLimit(tidy, maxLength);
    // Rounding can carry the text out of the notation's form. Restoring the form may change
    // whether there is an exponent, which takes two places of the limit, so the digits are rounded
    // once more.
    if (work != tidy)
        work = RoundToLimit(InNotationForm(work, notation_), maxLength);
    std::wstring mantissaText = SplitMantissa(work);
    std::wstring exponentText = SplitExponent(work);
    std::wstring fullText = JoinExponent(mantissaText, exponentText);
    if (regional) {
        // The separator has to be swapped before grouping: GroupThousands looks for the locale's
        // separator to find where the whole digits end. Where that is not ".", a point left in
        // place would let it group the decimals too.
        ApplyDecimalSeparator(fullText);
        ApplyDecimalSeparator(mantissaText);
        GroupThousands(fullText, mantissaText, exponentText, maxLength);
    }
    Emit(fullText, mantissaText, exponentText, full, mantissa, exponent);
    return 1;
}

int DisplayFormatter::LimitLength(const wchar_t* text, wchar_t* full, wchar_t* mantissa, wchar_t* exponent,
                                  int maximum)
{
    if (!text)
        return 0;
    std::wstring shown = std::wcslen(text) > size_t(maximum) ? LoadText(IDS_DISPLAY_TOO_LARGE) : std::wstring(text);
    Emit(shown, shown, L"", full, mantissa, exponent);
    return 1;
}

int DisplayFormatter::SplitRaw(const wchar_t* text, wchar_t* full, wchar_t* mantissa, wchar_t* exponent)
{
    if (!text)
        return 0;
    std::wstring raw = text;
    Emit(raw, raw.substr(0, raw.find(L'e')), SplitExponent(raw), full, mantissa, exponent);
    return 1;
}

std::wstring DisplayFormatter::Tail(const std::wstring& work, const std::wstring& symbol, int limit,
                                    std::wstring* mantissa, std::wstring* exponent) const
{
    // The number is rounded before the symbol goes in front, so characters of the symbol cannot
    // count as digits.
    const std::wstring rounded = RoundToLimit(work, limit);
    *mantissa = symbol + SplitMantissa(rounded);
    *exponent = SplitExponent(rounded);
    return JoinExponent(*mantissa, *exponent);
}

int DisplayFormatter::FormatCurrency(const wchar_t* value, const wchar_t* symbol, wchar_t* full, wchar_t* mantissa,
                                     wchar_t* exponent, int regional, int maxLength)
{
    if (!value || !symbol)
        return 0;
    // The format's symbol buffer holds 15 characters; longer symbols are cut.
    size_t symbolLength = std::wcslen(symbol) < 15 ? std::wcslen(symbol) : 15;
    // The symbol stays in currency_ after the call, where FormatLocalCurrency picks it up.
    std::wmemcpy(currency_.symbol, symbol, symbolLength);
    currency_.symbol[symbolLength] = 0;
    std::wstring shownSymbol = currency_.symbol;
    int limit = maxLength - int(symbolLength);

    std::wstring work;
    if (regional) {
        std::wstring formatted = FormatUserCurrency(value, currency_);
        // The locale's own text may run two characters over the limit, 15 for a maxLength of 13,
        // and a maxLength of 0 accepts it at full length. An empty or longer text falls through to
        // scientific notation with the symbol in front of the mantissa.
        if (!formatted.empty() && (maxLength == 0 || formatted.size() <= size_t(maxLength) + 2)) {
            Emit(formatted, formatted, L"", full, mantissa, exponent);
            return 1;
        }
        ApplyNotation(value, kNotationScientific, kSignificantLength, &work);
    } else {
        ApplyNotation(value, kNotationFixed, limit, &work);
        work = TidyExponent(work);
    }
    std::wstring mantissaText, exponentText;
    std::wstring fullText = Tail(work, shownSymbol, limit, &mantissaText, &exponentText);
    Emit(fullText, mantissaText, exponentText, full, mantissa, exponent);
    return 1;
}

int DisplayFormatter::FormatLocalCurrency(const wchar_t* value, wchar_t* full, wchar_t* mantissa, wchar_t* exponent,
                                          int regional, int maxLength)
{
    wchar_t symbol[16];
    // FormatCurrency writes its symbol argument into currency_.symbol, so it is given a copy;
    // passing the member itself would copy a buffer onto itself, which wmemcpy does not allow.
    std::wmemcpy(symbol, currency_.symbol, 16);
    return FormatCurrency(value, symbol, full, mantissa, exponent, regional, maxLength);
}

void DisplayFormatter::FormatMoney(wchar_t* text)
{
    if (!text)
        return;
    wchar_t* point = std::wcschr(text, L'.');
    if (!point) {
        strings_->Append(text, L".00");
        return;
    }
    if (std::wcslen(point + 1) < 3)
        return;
    // The third decimal alone decides, and the sign is not looked at, so "-1.005" becomes "-1.01".
    const bool up = point[3] >= L'5';
    point[3] = 0;
    if (!up)
        return;
    // A carry runs left over the point; past the first digit it becomes a new one (99.995 is 100.00), which
    // fits where at least one decimal was dropped.
    size_t at = size_t(point - text) + 3;
    while (at > 0 && (text[at - 1] == L'9' || text[at - 1] == L'.')) {
        if (text[at - 1] == L'9')
            text[at - 1] = L'0';
        --at;
    }
    if (at > 0 && text[at - 1] >= L'0' && text[at - 1] <= L'8') {
        ++text[at - 1];
        return;
    }
    // Reached when the carry met the start of the text or a "-": "-9.995" has become "-0.00" with
    // at 1, and opening a gap there gives "-10.00". The + 1 takes the terminator along.
    std::wmemmove(text + at + 1, text + at, std::wcslen(text + at) + 1);
    text[at] = L'1';
}

void DisplayFormatter::ApplyDecimalSeparator(std::wstring& text) const
{
    size_t point = text.find(L'.');
    if (point != std::wstring::npos)
        text.replace(point, 1, currency_.decimalSeparator);
}

void DisplayFormatter::GroupThousands(std::wstring& full, std::wstring& mantissa, const std::wstring& exponent,
                                      int limit) const
{
    if (!exponent.empty())
        return;
    int n = int(full.size());
    // find reports an empty separator at position 0, which would leave no whole digits to group.
    size_t separator = currency_.decimalSeparator[0] ? full.find(currency_.decimalSeparator) : std::wstring::npos;
    int p = separator == std::wstring::npos ? n : int(separator);
    // n counts the point and a "-" as well, and p / 3 allows for the separators: "1234567.89"
    // needs 10 + 2 characters and is grouped when the limit is 13.
    if (n + p / 3 > limit)
        return;
    int firstDigit = !full.empty() && full[0] == L'-' ? 1 : 0;
    // Going from right to left keeps the remaining positions valid after an insertion. Stopping
    // above firstDigit keeps "-123456" from becoming "-,123,456".
    for (int at = p - 3; at > firstDigit; at -= 3) {
        full.insert(size_t(at), currency_.thousandSeparator);
        if (size_t(at) <= mantissa.size())
            mantissa.insert(size_t(at), currency_.thousandSeparator);
    }
}
