// The DWORD editor's number texts.
#include "explorer/dialogs/RegDwordText.h"

namespace {

// Turns a DWORD into text and typed text back into a DWORD, in a chosen base. KeepDigitsOfBase and
// ParseDwordInBase both judge a character by its digit value against the radix, so text filtered
// by the first can fail in the second only by being too large. Nothing is kept between calls.
int DigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

int Radix(int base)
{
    static const int kRadix[] = {2, 8, 10, 16};
    // A base outside 0 to 3 counts as decimal, which matches the default case of
    // FormatDwordInBase.
    return base >= eRegBaseBinary && base <= eRegBaseHex ? kRadix[base] : 10;
}

} // namespace

CString FormatDwordInBase(DWORD value, int base)
{
    CString text;
    switch (base) {
    case eRegBaseBinary: {
        // Zero has no set bit, so the search below would run past bit 0. For 5 it stops at bit 2
        // and the loop writes 101.
        if (value == 0) return L"0";
        int bit = 31;
        while (!(value & (1u << bit))) --bit;
        for (; bit >= 0; --bit) text += (value & (1u << bit)) ? L'1' : L'0';
        return text;
    }
    case eRegBaseOctal: text.Format(L"%o", value); return text;
    case eRegBaseHex: text.Format(L"%X", value); return text;
    default: text.Format(L"%u", value); return text;
    }
}

CString KeepDigitsOfBase(const CString& text, int base)
{
    const int radix = Radix(base);
    CString kept;
    for (int i = 0; i < text.GetLength(); ++i) {
        const int digit = DigitValue(text[i]);
        if (digit >= 0 && digit < radix) kept += text[i];
    }
    return kept;
}

BOOL ParseDwordInBase(const CString& digits, int base, DWORD& value)
{
    const int radix = Radix(base);
    unsigned long long number = 0;
    const int length = digits.GetLength();
    for (int i = 0; i < length; ++i) {
        const int digit = DigitValue(digits[i]);
        if (digit < 0 || digit >= radix) return FALSE;
        if (base == eRegBaseBinary) {
            // With 33 digits only the first is skipped, since 33 - 0 is above 32 and 33 - 1 is
            // not.
            if (length - i > 32) continue;  // digits beyond the 32nd from the right do not count
            number = (number << 1) | (unsigned)digit;
            continue;
        }
        number = number * (unsigned)radix + (unsigned)digit;
        // Testing after each digit keeps the 64-bit number from overflowing: the largest step is
        // 0xFFFFFFFF * 16 + 15.
        if (number > 0xFFFFFFFFull) return FALSE;
    }
    value = (DWORD)number;
    return TRUE;
}
