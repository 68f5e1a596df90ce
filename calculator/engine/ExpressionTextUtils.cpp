// Text helpers of the evaluator, the entry modes and the core: replace-all, parentheses, clipboard.
#include "ExpressionTextUtils.h"

#include "Clipboard.h"
#include "NumberText.h"
#include "StringUtil.h"

#include <cmath>
#include <cwchar>
#include <new>
#include <string>

namespace {

// Rewrites expression text in buffers the caller supplies and exchanges text with the clipboard.
// One shared instance, built on first request, is held here until it is destroyed; a later request
// builds a new one. Replacement and paste do their work in a std::wstring and copy it out only
// after a length check, so a refusal leaves the output as it was. The number check is static and
// needs no instance.
ExpressionTextUtils* g_textUtils = nullptr;

int Count(const wchar_t* text, wchar_t c)
{
    int n = 0;
    for (; text && *text; ++text)
        n += *text == c;
    return n;
}

}  // namespace

ExpressionTextUtils* GetExpressionTextUtils()
{
    if (!g_textUtils)
        g_textUtils = new (std::nothrow) ExpressionTextUtils;
    return g_textUtils;
}

void DestroyExpressionTextUtils()
{
    delete g_textUtils;
    // Without this reset the next request would return the deleted object.
    g_textUtils = nullptr;
}

ExpressionTextUtils::ExpressionTextUtils() : strings_(GetStringUtil()) {}

int ExpressionTextUtils::ReplaceAll(const wchar_t* text, const wchar_t* search, const wchar_t* replacement,
                                    wchar_t* output)
{
    if (!text || !search || !search[0] || !replacement || !output)
        return 0;
    std::wstring work(text);
    size_t searchLength = std::wcslen(search);
    size_t replacementLength = std::wcslen(replacement);
    // The search resumes behind the inserted text: replacing "a" with "aa" in "aba" gives "aaba",
    // continues at index 2 and ends with "aabaa".
    for (size_t at = work.find(search); at != std::wstring::npos;
         at = work.find(search, at + replacementLength))
        work.replace(at, searchLength, replacement);
    // 511 characters is the longest result accepted, which leaves one place for the terminator.
    if (work.size() >= size_t(kWorkSize))
        return 0;
    return strings_->Copy(output, work.c_str());
}

int ExpressionTextUtils::CountOpen(const wchar_t* text)
{
    return Count(text, L'(');
}

int ExpressionTextUtils::CountClose(const wchar_t* text)
{
    return Count(text, L')');
}

int ExpressionTextUtils::CloseParentheses(wchar_t* text)
{
    if (!text)
        return 0;
    // Only the totals are compared, not the order: "(1+(2" gains "))", while ")(" gains nothing.
    for (int missing = CountOpen(text) - CountClose(text); missing > 0; --missing)
        strings_->Append(text, L")");
    return 1;
}

int ExpressionTextUtils::PasteFromClipboard(wchar_t* output)
{
    if (!output)
        return 0;
    std::wstring text;
    ReadClipboardText(&text);
    const wchar_t* kBlanks = L" \t\r\n";
    size_t first = text.find_first_not_of(kBlanks);
    text = first == std::wstring::npos ? std::wstring()
                                       : text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
    if (text.empty())
        text = L"0";
    if (text.size() > size_t(kPasteLength))
        return 0;
    return strings_->Copy(output, text.c_str());
}

bool ExpressionTextUtils::IsNumberText(const wchar_t* text, int base)
{
    if (!text || base < 2 || base > 36)
        return false;
    const wchar_t* p = text + (text[0] == L'-');
    // Advances p over digits and returns how many it passed; 99 exceeds every permitted base, so
    // the terminator also stops it.
    auto digits = [&p, base] {
        const wchar_t* start = p;
        for (;; ++p) {
            int d = *p >= L'0' && *p <= L'9' ? *p - L'0' : *p >= L'A' && *p <= L'Z' ? *p - L'A' + 10 : 99;
            if (d >= base)
                return size_t(p - start);
        }
    };
    size_t mantissa = digits();
    if (base != 10)
        return mantissa > 0 && !*p;
    if (*p == L'.') {
        ++p;
        mantissa += digits();
    }
    // Digits on both sides of the point count together, so "5." and ".5" pass but "." fails.
    if (mantissa == 0)
        return false;
    if (*p == L'e') {
        ++p;
        p += *p == L'+' || *p == L'-';
        if (digits() == 0)
            return false;
    }
    if (*p)
        return false;
    std::string narrow(text, p);
    double value;
    ParseDecimal(narrow.data(), narrow.data() + narrow.size(), &value);
    return std::isfinite(value);
}

int ExpressionTextUtils::CopyToClipboard(const wchar_t* text, void* owner)
{
    return WriteClipboardText(text, owner);
}
