// Text helpers of the evaluator, the entry modes and the core: replace-all, parentheses, clipboard.
#include "ExpressionTextUtils.h"

#include "Clipboard.h"
#include "StringUtil.h"

#include <cwchar>
#include <new>
#include <string>

namespace {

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
    for (size_t at = work.find(search); at != std::wstring::npos;
         at = work.find(search, at + replacementLength))
        work.replace(at, searchLength, replacement);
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
    if (text.empty())
        text = L"0";
    text.resize(text.size() < size_t(kPasteLength) ? text.size() : size_t(kPasteLength));
    return strings_->Copy(output, text.c_str());
}

int ExpressionTextUtils::CopyToClipboard(const wchar_t* text, void* owner)
{
    return WriteClipboardText(text, owner);
}
