// The texts that digit, operator, function and constant keys put into expressions.
#include "KeyTexts.h"

namespace {

// Maps key codes to the text they insert, using each code as a direct index into one of four
// tables. The order of entries is therefore tied to the key enums: kKeyPoint is 16 and must find
// "." there. Inserting an entry in the middle would shift every later code.
const wchar_t* const kDigits[] = {L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8",
                                  L"9", L"A", L"B", L"C", L"D", L"E", L"F", L".", L"e"};

const wchar_t* const kOperators[] = {L"+", L"-", L"\x00D7", L"\x00F7", L"^", L"E", L"r", L"C", L"P",
                                     L"R", L"X", L"<", L"Y", L"&", L"|", L"x", L"n", L"%"};

// The two nulls hold places 12 and 13, so "log(" stays at 14.
const wchar_t* const kFunctions[] = {
    L"cos(",  L"sin(",  L"tan(", L"acos(", L"asin(", L"atan(", L"cosh(", L"sinh(",
    L"tanh(", L"acsh(", L"asnh(", L"atnh(", nullptr,  nullptr,  L"log(",  L"ln(",
    L"log2(", L"abs(",  L"pm(",  L"dc(",   L"dms(",  L"inv(",  L"sqrd(", L"cbd(",
    L"sqrt(", L"crt(",  L"e^(",  L"10^(",  L"!(",    L"sum(",  L"pct(",  L"rand("};

// Parentheses keep a text such as 4*pi*10^-7 a single operand beside a neighbouring operator.
const wchar_t* const kConstants[] = {
    L"(3.1415926535897932384626433832795)", L"(2.7182818284590452353602874713527)", L"(299792458)", L"(6.6742e-011)",
    L"(9.1093826e-031)", L"(1.67262158e-027)", L"(1.67492716e-027)", L"(1.88353109e-028)",
    L"(6.022141998e+023)", L"(1.60217646e-019)", L"(7.297352533e-003)", L"(5.6705e-008)",
    L"(6.6260693e-034)", L"(8.314472)", L"(1.3806505e-023)", L"(4*pi*10^-7)", L"(96485.3415)",
    L"(149597870691)", L"(9.80665)", L"1.66053886e-027", L"X", L""};

// N is deduced from the array, so the bound follows the table's size: code 18 gives null for the
// 18 digit texts.
template <int N>
const wchar_t* Lookup(const wchar_t* const (&table)[N], int code)
{
    return code >= 0 && code < N ? table[code] : nullptr;
}

}  // namespace

const wchar_t* DigitText(int code) { return Lookup(kDigits, code); }
const wchar_t* OperatorText(int code) { return Lookup(kOperators, code); }
const wchar_t* FunctionText(int code) { return Lookup(kFunctions, code); }
const wchar_t* ConstantText(int code) { return Lookup(kConstants, code); }
