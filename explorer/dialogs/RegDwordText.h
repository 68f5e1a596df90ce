// The DWORD editor's number texts: a value in one of four bases, and typed text read back with range checks.
#pragma once
#include "platform/classlib/CString.h"

// The editor's base index: 0 binary, 1 octal, 2 decimal, 3 hexadecimal.
enum RegEditBase : int {
    eRegBaseBinary = 0,
    eRegBaseOctal = 1,
    eRegBaseDecimal = 2,
    eRegBaseHex = 3,
};

// Binary without leading zeros ("0" for 0), octal, decimal, or upper-case hexadecimal.
CString FormatDwordInBase(DWORD value, int base);
// The text with every character that is no digit of the base removed (blanks included).
CString KeepDigitsOfBase(const CString& text, int base);
// Reads digits of the base. Binary counts only the last 32 digits, as the editor always has; octal, decimal and
// hexadecimal numbers above 0xFFFFFFFF are refused (FALSE, value untouched). Empty text reads as 0.
BOOL ParseDwordInBase(const CString& digits, int base, DWORD& value);
