// Registry DWORD values shown in the user's digit base.
#pragma once
#include "platform/classlib/CString.h"

// The "RegDigitBase" values.
enum DigitBase : int {
    eDigitBaseBinary = 0,
    eDigitBaseOctal = 1,
    eDigitBaseDecimal = 2,
    eDigitBaseHex = 3,
};

// Binary without leading zeros (0 gives "0"), octal, decimal or upper-case hexadecimal;
// any other base gives decimal.
void FormatDwordByBase(int base, DWORD value, CString& text);
