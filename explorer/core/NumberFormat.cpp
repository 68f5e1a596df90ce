// Registry DWORD values shown in the user's digit base.
#include "explorer/core/NumberFormat.h"

// Writes a DWORD as text in a chosen base, replacing what the string held; binary is built bit by
// bit, the rest by Format.
void FormatDwordByBase(int base, DWORD value, CString& text)
{
    switch (base) {
    case eDigitBaseBinary:
        text.Empty();
        for (int bit = 31; bit >= 0; --bit) {
            bool one = (value >> bit) & 1;
            // Zeros are skipped until a 1 is in the text, so 5 gives "101".
            if (one || !text.IsEmpty()) text += one ? L'1' : L'0';
        }
        if (text.IsEmpty()) text = L"0";
        break;
    case eDigitBaseOctal:
        text.Format(L"%o", value);
        break;
    case eDigitBaseHex:
        text.Format(L"%X", value);
        break;
    default:
        text.Format(L"%u", value);
        break;
    }
}
