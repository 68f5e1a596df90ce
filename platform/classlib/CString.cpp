// CString operations; formatting goes through the C runtime's wide printf (%s is a wide string).
#include "platform/classlib/CString.h"

#include <cwchar>
#include <cwctype>
#include <vector>

// Implements the longer operations of a wide string held in one std::wstring. Slices and searches
// clamp negative positions to zero and report a miss as -1, while the trim, case and append
// operations change the text in place and return the object for chaining. GetBuffer hands out the
// storage itself, so ReleaseBuffer has to follow before the length can be relied on.
wchar_t* CString::GetBuffer(int minLength)
{
    // Growth fills with nulls and nothing shrinks here: a 5-character window text asks for 6, and
    // ReleaseBuffer cuts it back to 5.
    if (minLength > (int)m_str.size()) m_str.resize(minLength);
    if (m_str.empty()) m_str.reserve(1);
    return &m_str[0];
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0) newLength = (int)wcslen(m_str.c_str());
    m_str.resize(newLength);
}

void CString::Format(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const wchar_t* format, va_list args)
{
    if (!format) {
        m_str.clear();
        return;
    }
    std::vector<wchar_t> buf(256);
    for (;;) {
        va_list copy;
        // Formatting consumes the argument list, so every retry needs a fresh copy.
        va_copy(copy, args);
        int n = _vsnwprintf(buf.data(), buf.size(), format, copy);
        va_end(copy);
        // A negative count or one equal to the buffer size means no room for the text and its
        // terminator; 300 characters fail at 256 and fit at 512.
        if (n >= 0 && (size_t)n < buf.size()) {
            m_str.assign(buf.data(), n);
            return;
        }
        if (buf.size() > (1u << 24)) {  // a runaway format: keep what fits
            m_str.assign(buf.data(), buf.size() - 1);
            return;
        }
        buf.resize(buf.size() * 2);
    }
}

BOOL CString::LoadString(UINT id)
{
    const wchar_t* text = nullptr;
    // With length 0 the call stores a pointer to the resource itself, which need not end in a
    // null, so the returned count sets the length.
    int n = ::LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (n <= 0 || !text) {
        m_str.clear();
        return FALSE;
    }
    m_str.assign(text, n);
    return TRUE;
}

CString CString::Left(int count) const
{
    if (count < 0) count = 0;
    return CString(m_str.substr(0, count));
}

CString CString::Right(int count) const
{
    if (count < 0) count = 0;
    // Returning early keeps the unsigned subtraction below from wrapping.
    if (count >= (int)m_str.size()) return *this;
    return CString(m_str.substr(m_str.size() - count));
}

CString CString::Mid(int first, int count) const
{
    if (first < 0) first = 0;
    // substr throws for a start beyond the end.
    if (first >= (int)m_str.size()) return CString();
    return CString(count < 0 ? m_str.substr(first) : m_str.substr(first, count));
}

int CString::Find(wchar_t ch, int start) const
{
    if (start < 0) start = 0;
    size_t p = m_str.find(ch, start);
    return p == std::wstring::npos ? -1 : (int)p;
}

int CString::Find(const wchar_t* sub, int start) const
{
    if (!sub) return -1;
    if (start < 0) start = 0;
    size_t p = m_str.find(sub, start);
    return p == std::wstring::npos ? -1 : (int)p;
}

int CString::ReverseFind(wchar_t ch) const
{
    size_t p = m_str.rfind(ch);
    return p == std::wstring::npos ? -1 : (int)p;
}

int CString::Replace(const wchar_t* from, const wchar_t* to)
{
    // An empty search text would match at every position and the loop would not end.
    if (!from || !*from) return 0;
    std::wstring replacement = to ? to : L"";
    size_t len = wcslen(from);
    int count = 0;
    // The search resumes behind the inserted text: "a" to "aa" in "aba" gives "aabaa" and 2.
    for (size_t p = m_str.find(from); p != std::wstring::npos; p = m_str.find(from, p + replacement.size())) {
        m_str.replace(p, len, replacement);
        ++count;
    }
    return count;
}

CString& CString::MakeLower()
{
    CharLowerBuffW(&m_str[0], (DWORD)m_str.size());
    return *this;
}

CString& CString::MakeUpper()
{
    CharUpperBuffW(&m_str[0], (DWORD)m_str.size());
    return *this;
}

CString& CString::Trim()
{
    return TrimRight().TrimLeft();
}

CString& CString::TrimLeft()
{
    size_t i = 0;
    while (i < m_str.size() && iswspace(m_str[i])) ++i;
    m_str.erase(0, i);
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_str.empty() && iswspace(m_str.back())) m_str.pop_back();
    return *this;
}

int CString::Compare(const wchar_t* other) const
{
    // Stops at the first null character, unlike operator==, which compares the full length.
    return wcscmp(m_str.c_str(), other ? other : L"");
}

int CString::CompareNoCase(const wchar_t* other) const
{
    return _wcsicmp(m_str.c_str(), other ? other : L"");
}

CString& CString::operator=(const wchar_t* text)
{
    m_str = text ? text : L"";
    return *this;
}

CString& CString::operator+=(const wchar_t* text)
{
    // Null appends nothing, whereas assigning null empties the string.
    if (text) m_str += text;
    return *this;
}

CString& CString::operator+=(const CString& text)
{
    m_str += text.m_str;
    return *this;
}

CString& CString::operator+=(wchar_t ch)
{
    m_str += ch;
    return *this;
}
