// Null-safe wide and 8-bit string toolbox of the calculator (process-wide singleton).
#include "StringUtil.h"

#include "NumberText.h"

#include <windows.h>

#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <new>
#include <string>

namespace {

StringUtil* g_stringUtil = nullptr;

// Copies exactly length characters. The array is value-initialised with one extra element, so the
// terminator is already in place, also for length 0. Null when memory runs out.
wchar_t* HeapCopy(const wchar_t* s, size_t length)
{
    wchar_t* copy = new (std::nothrow) wchar_t[length + 1]();
    if (copy)
        std::wmemcpy(copy, s, length);
    return copy;
}

}  // namespace

// Creates the object on first use, and gives null if that allocation fails. After
// DestroyStringUtil the next call makes a new object without a module, so SetInstance has to be
// called again before strings can be loaded.
StringUtil* GetStringUtil()
{
    if (!g_stringUtil)
        g_stringUtil = new (std::nothrow) StringUtil;
    return g_stringUtil;
}

void DestroyStringUtil()
{
    delete g_stringUtil;
    g_stringUtil = nullptr;
}

StringUtil::StringUtil() : module_(nullptr) {}

StringUtil::~StringUtil() = default;

// A null module is refused and the former one stays in use.
int StringUtil::SetInstance(void* module)
{
    if (!module)
        return 0;
    module_ = module;
    return 1;
}

int StringUtil::Copy(wchar_t* dst, const wchar_t* src)
{
    if (!dst || !src)
        return 0;
    // The move includes the terminator and allows src to lie inside dst, for example to drop
    // leading characters.
    std::memmove(dst, src, (std::wcslen(src) + 1) * sizeof(wchar_t));
    return 1;
}

int StringUtil::Append(wchar_t* dst, const wchar_t* src)
{
    if (!dst || !src)
        return 0;
    std::memmove(dst + std::wcslen(dst), src, (std::wcslen(src) + 1) * sizeof(wchar_t));
    return 1;
}

int StringUtil::Clear(wchar_t* dst)
{
    if (!dst)
        return 0;
    dst[0] = 0;
    return 1;
}

int StringUtil::Length(const wchar_t* s)
{
    return s ? int(std::wcslen(s)) : 0;
}

int StringUtil::IsEmpty(const wchar_t* s)
{
    return (!s || !s[0]) ? 1 : 0;
}

// With a missing argument the result is -1, even when both are missing, which a caller can't tell
// from "a sorts before b".
int StringUtil::Compare(const wchar_t* a, const wchar_t* b)
{
    if (!a || !b)
        return -1;
    return std::wcscmp(a, b);
}

int StringUtil::CompareNoCase(const wchar_t* a, const wchar_t* b)
{
    if (!a || !b)
        return -1;
    return _wcsicmp(a, b);
}

wchar_t StringUtil::FirstChar(const wchar_t* s)
{
    return s ? s[0] : 0;
}

wchar_t StringUtil::LastChar(const wchar_t* s)
{
    if (!s || !s[0])
        return 0;
    return s[std::wcslen(s) - 1];
}

int StringUtil::FindFrom(const wchar_t* s, const wchar_t* needle, int start)
{
    if (!s || !needle)
        return -1;
    int length = Length(s);
    // A start equal to the length is allowed: it finds an empty needle there and nothing else. The
    // result counts from the beginning of s, not from start.
    if (start < 0 || start > length)
        return -1;
    const wchar_t* hit = std::wcsstr(s + start, needle);
    return hit ? int(hit - s) : -1;
}

int StringUtil::Find(const wchar_t* s, const wchar_t* needle)
{
    return FindFrom(s, needle, 0);
}

// Strict cut: a range that doesn't lie wholly inside src gives 0 and leaves dst alone. From
// "12345", start 3 and count 2 give "45", while count 3 is refused.
int StringUtil::Mid(wchar_t* dst, const wchar_t* src, int start, int count)
{
    if (!dst || !src || start < 0 || count < 0)
        return 0;
    int length = Length(src);
    // Comparing with length - start avoids the overflow that start + count could have.
    if (start > length || count > length - start)
        return 0;
    std::memmove(dst, src + start, size_t(count) * sizeof(wchar_t));
    dst[count] = 0;
    return 1;
}

// Forgiving cut: the range is trimmed to the text before Mid sees it. From "12345", start 3 and
// count 9 give "45". A negative start becomes 0 without shortening count, so start -2 and count 3
// give "123". Only a start beyond the end is refused.
int StringUtil::MidClipped(wchar_t* dst, const wchar_t* src, int start, int count)
{
    if (!dst || !src)
        return 0;
    if (start < 0)
        start = 0;
    if (count < 0)
        count = 0;
    int length = Length(src);
    if (start > length)
        return 0;
    if (count > length - start)
        count = length - start;
    if (start == 0 && count == length)
        return Copy(dst, src);
    return Mid(dst, src, start, count);
}

int StringUtil::MidToEnd(wchar_t* dst, const wchar_t* src, int start)
{
    if (!dst || !src || start < 0)
        return 0;
    // A start past the end makes the count negative, which Mid refuses; a start exactly at the end
    // gives an empty text and 1.
    return Mid(dst, src, start, Length(src) - start);
}

int StringUtil::Left(wchar_t* dst, const wchar_t* src, int count)
{
    if (!dst || !src)
        return 0;
    if (count < 0)
        count = 0;
    int length = Length(src);
    // A count at or above the length copies the whole text, so Mid gets no range it would refuse.
    return count < length ? Mid(dst, src, 0, count) : Copy(dst, src);
}

int StringUtil::Right(wchar_t* dst, const wchar_t* src, int count)
{
    if (!dst || !src)
        return 0;
    if (count < 0)
        count = 0;
    int length = Length(src);
    return count < length ? Mid(dst, src, length - count, count) : Copy(dst, src);
}

// Builds the result in a separate string before writing back, so text may point into s. The buffer
// must have room for both texts and the terminator; a position past the end appends.
void StringUtil::Insert(wchar_t* s, const wchar_t* text, int position)
{
    if (!s || !text || position < 0)
        return;
    std::wstring result(s);
    if (size_t(position) > result.size())
        position = int(result.size());
    result.insert(size_t(position), text);
    std::wmemcpy(s, result.c_str(), result.size() + 1);
}

void StringUtil::Remove(int index, int count, wchar_t* s)
{
    if (!s || count < 1)
        return;
    if (index < 0)
        index = 0;
    std::wstring text(s);
    if (size_t(index) >= text.size())
        return;
    // erase stops at the end of the text by itself, so a large count removes the rest. A negative
    // index was moved to 0 above with count unchanged.
    text.erase(size_t(index), size_t(count));
    std::wmemcpy(s, text.c_str(), text.size() + 1);
}

void StringUtil::TrimLeft(wchar_t* s)
{
    if (!s || !s[0])
        return;
    size_t skip = 0;
    while (s[skip] && std::iswspace(s[skip]))
        ++skip;
    if (skip)
        std::memmove(s, s + skip, (std::wcslen(s + skip) + 1) * sizeof(wchar_t));
}

// A text of white space alone becomes empty, because the loop runs down to length 0.
void StringUtil::TrimRight(wchar_t* s)
{
    if (!s || !s[0])
        return;
    size_t length = std::wcslen(s);
    while (length > 0 && std::iswspace(s[length - 1]))
        --length;
    s[length] = 0;
}

void StringUtil::Trim(wchar_t* s)
{
    // Trimming the right end first leaves TrimLeft fewer characters to move.
    TrimRight(s);
    TrimLeft(s);
}

// Writes terminators into s. The first call passes the text, the following ones null to go on in
// the same text, until null comes back.
wchar_t* StringUtil::Tokenize(wchar_t* s, const wchar_t* delimiters)
{
    if (!delimiters)
        return nullptr;
    return wcstok(s, delimiters);  // the run-time keeps the position per thread
}

int StringUtil::Format(wchar_t* dst, const wchar_t* format, ...)
{
    if (!dst || !format)
        return 0;
    dst[0] = 0;
    va_list args;
    va_start(args, format);
    int written = _vsnwprintf(dst, INT_MAX, format, args);
    va_end(args);
    return written < 0 ? 0 : 1;
}

// Gives the number of characters written, not 1. The longest value, -2147483648, takes 11
// characters and fits the 16 with its terminator.
int StringUtil::IntToText(wchar_t* dst, int n)
{
    if (!dst)
        return 0;
    return _snwprintf(dst, 16, L"%i", n);
}

int StringUtil::TextToInt(const wchar_t* s)
{
    if (!s)
        return -1;
    // Text without leading digits gives 0, and wcstol holds values out of range at the limits of
    // long.
    return int(std::wcstol(s, nullptr, 10));
}

double StringUtil::TextToDouble(const wchar_t* s)
{
    if (!s)
        return -1.0;
    while (*s && std::iswspace(*s))
        ++s;
    // The whole run of 7-bit characters, however long (a rate may be written with many leading zeros).
    std::string narrow;
    // Stops at the terminator or at the first character outside 7 bits, so the cast to char loses
    // nothing.
    for (; *s > 0 && *s < 0x80; ++s)
        narrow += char(*s);
    double value = 0;
    ParseDecimal(narrow.data(), narrow.data() + narrow.size(), &value);
    return value;
}

// Writes x in the form of GeneralForm, but turns small numbers from exponent form into plain
// decimals where they are short enough. The sign is taken off first and put back last, so the
// index arithmetic between can count on a digit in front.
int StringUtil::DoubleToText(wchar_t* dst, double x, int digits)
{
    if (!dst || digits < 0)
        return 0;
    bool negative = x < 0;
    if (negative)
        x = -x;
    std::string text = GeneralForm(x, digits);

    size_t e = text.find('e');
    if (x > 0 && x < 0.1 && e != std::string::npos) {
        int lastIndex = int(text.size()) - 1;
        // Relies on a point after the first digit and on three exponent digits. For "1.5e-002"
        // lastIndex is 7 and the exponent 2, read without its minus sign.
        int exponent = std::atoi(text.c_str() + text.size() - 3);
        // With that example 2 + 7 must be below digits + 2, so 8 digits give the plain form and 7
        // keep the exponent.
        if (exponent + lastIndex < digits + 2) {
            text.erase(1, 1);
            // Once the point is gone, lastIndex - 5 is the number of mantissa digits: "15e-002"
            // gives "15", and one zero before it makes "0.015".
            std::string mantissa = text.substr(0, size_t(lastIndex - 5));
            text = "0." + std::string(size_t(exponent - 1), '0') + mantissa;
        }
    } else if (!text.empty() && text.back() == '.') {
        // A whole number may end in its point: "5." becomes "5".
        text.pop_back();
    }
    if (negative)
        text.insert(text.begin(), '-');
    // Running up to and including size() copies the terminator too.
    for (size_t i = 0; i <= text.size(); ++i)
        dst[i] = wchar_t(static_cast<unsigned char>(text.c_str()[i]));
    return 1;
}

wchar_t* StringUtil::Duplicate(const wchar_t* s)
{
    if (!s)
        return nullptr;
    return HeapCopy(s, std::wcslen(s));
}

// For texts allocated with new[], such as those of Duplicate. The caller's pointer is set to null,
// so a second call gives 0 instead of freeing twice.
int StringUtil::FreeString(wchar_t** text)
{
    if (!text || !*text)
        return 0;
    delete[] *text;
    *text = nullptr;
    return 1;
}

int StringUtil::CopyNarrow(char* dst, const char* src)
{
    if (!dst || !src)
        return 0;
    std::memmove(dst, src, std::strlen(src) + 1);
    return 1;
}

int StringUtil::AppendNarrow(char* dst, const char* src)
{
    if (!dst || !src)
        return 0;
    std::memmove(dst + std::strlen(dst), src, std::strlen(src) + 1);
    return 1;
}

int StringUtil::ClearNarrow(char* dst)
{
    if (!dst)
        return 0;
    dst[0] = 0;
    return 1;
}

int StringUtil::LengthNarrow(const char* s)
{
    return s ? int(std::strlen(s)) : 0;
}

int StringUtil::CompareNarrow(const char* a, const char* b)
{
    if (!a || !b)
        return -1;
    return std::strcmp(a, b);
}

int StringUtil::FindNarrowFrom(const char* s, const char* needle, int start)
{
    if (!s || !needle)
        return -1;
    if (start < 0 || start > LengthNarrow(s))
        return -1;
    const char* hit = std::strstr(s + start, needle);
    return hit ? int(hit - s) : -1;
}

int StringUtil::FindNarrow(const char* s, const char* needle)
{
    return FindNarrowFrom(s, needle, 0);
}

char* StringUtil::TokenizeNarrow(char* s, const char* delimiters)
{
    if (!delimiters)
        return nullptr;
    return std::strtok(s, delimiters);
}

int StringUtil::FreeNarrow(char** text)
{
    if (!text || !*text)
        return 0;
    delete[] *text;
    *text = nullptr;
    return 1;
}

int StringUtil::NarrowToWide(wchar_t* dst, const char* src)
{
    if (!dst || !src)
        return 0;
    dst[0] = 0;
    size_t length = std::strlen(src);
    // Converts by the current C locale. A multibyte text has no more wide characters than bytes,
    // so length + 1 elements always take the result and its terminator.
    size_t converted = std::mbstowcs(dst, src, length + 1);
    if (converted == size_t(-1)) {
        dst[0] = 0;
        return 0;
    }
    dst[converted] = 0;
    return 1;
}

// Writes at most as many bytes as src has characters, plus the terminator. A character the locale
// can't express makes the whole conversion fail with an empty dst.
int StringUtil::WideToNarrow(char* dst, const wchar_t* src)
{
    if (!dst || !src)
        return 0;
    dst[0] = 0;
    size_t length = std::wcslen(src);
    size_t converted = std::wcstombs(dst, src, length);
    if (converted == size_t(-1)) {
        dst[0] = 0;
        return 0;
    }
    // wcstombs adds no terminator when it uses up its limit, so it is set here.
    dst[converted < length ? converted : length] = 0;
    return 1;
}

int StringUtil::AppendFromNarrow(wchar_t* dst, const char* src)
{
    if (!dst || !src)
        return 0;
    wchar_t* temporary = new (std::nothrow) wchar_t[std::strlen(src) + 1];
    if (!temporary)
        return 0;
    // Converting into a temporary first keeps dst unchanged when the conversion fails.
    int ok = NarrowToWide(temporary, src) && Append(dst, temporary);
    delete[] temporary;
    return ok;
}

int StringUtil::LoadResString(wchar_t* dst, unsigned id, int capacity)
{
    // LoadStringW treats a capacity of 0 as a request for a pointer to the resource itself, so it
    // must not get that far.
    if (!dst || !module_ || capacity < 1)
        return 0;
    return LoadStringW(static_cast<HINSTANCE>(module_), id, dst, capacity);
}

wchar_t* StringUtil::LoadResStringCopy(unsigned id)
{
    return LoadResStringCopyFrom(id, module_);
}

wchar_t* StringUtil::LoadResStringCopyFrom(unsigned id, void* module)
{
    if (!module)
        return nullptr;
    wchar_t text[256] = {};
    int length = LoadStringW(static_cast<HINSTANCE>(module), id, text, 256);
    // A missing string gives an empty heap text, not null; null means no module or no memory.
    // Texts are cut at 255 characters by the buffer above.
    return HeapCopy(text, length > 0 ? size_t(length) : 0);
}
