// Label tables of the calculator keys.
#include "KeyLabels.h"

#include <cwchar>

namespace {

struct Table {
    const wchar_t* const* labels;
    int count;
};

// In all these tables a label's position is its key code, here 10 for "A" and 16 for the point, so
// new labels belong at the end.
const wchar_t* const kDigits[] = {L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8",
                                  L"9", L"A", L"B", L"C", L"D", L"E", L"F", L"."};
const wchar_t* const kOperators[] = {L"+",    L"-",    L"\u00d7", L"\u00f7", L"x",    L"Exp",  L"r",
                                     L"nCr",  L"nPr",  L"xy>r",   L"r\u03b8>x", L"xy>\u03b8", L"r\u03b8>y", L"AND",
                                     L" OR ", L"XOR",  L"NOR",    L"MOD"};
const wchar_t* const kFunctions[] = {
    L"Cos", L"Sin",  L"Tan",  L"aCos", L"aSin",   L"aTan",   L"Cosh",        L"Sinh",  L"Tanh", L"aCsh", L"aSnh",
    L"aTnh", L"DRG", L"DRG>", L"log",  L"ln",     L"log2",   L"|x|",         L"+/-",   L"dec",  L"dms",  L"1/x",
    L" x\u00b2 ", L" x\u00b3 ", L" \u221a\u203e ", L"\u00b3\u221a\u203e", L"e", L"10", L"!", L"sum", L"%", L"rand"};
const wchar_t* const kParentheses[] = {L" ( ", L" ) "};
// The null entries keep the places of codes without a label, so that the last "M+" and "M-" stay
// at 33 and 34.
const wchar_t* const kMemory[] = {L"MS",  L"MS2", L"MS3", L"MS4", L"MS5", L"MS6", L"MS7", L"MS8", L"MR",
                                  L"MR2", L"MR3", L"MR4", L"MR5", L"MR6", L"MR7", L"MR8", L"MC",  L"MC2",
                                  L"MC3", L"MC4", L"MC5", L"MC6", L"MC7", L"MC8", L"M+",  nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, L"M+", L"M-"};
const wchar_t* const kConstants[] = {L"pi", L"e",  L"c",     L"G",     L"Me", L"Mp", L"Mn", L"Mu",
                                     L"Na", L"eV", L"alpha", L"sigma", L"h",  L"R",  L"k",  L"u\u25e6",
                                     L"F",  L"Au", L"g",     L"amu",   L"X",  L"LastX"};
const wchar_t* const kPrefixes[] = {L"2ndF", L"Hyp", nullptr, nullptr, nullptr, nullptr, L"RCL", L"CPT"};
const wchar_t* const kEdit[] = {L"C", L"CA", L"CE"};
const wchar_t* const kClipboard[] = {L"CPY", L"CpEq", L"PST"};
// The code is the number base itself: 2 is "BIN", 8 "OCT", 10 "DEC" and 16 "HEX". 0 and 1 have no
// label.
const wchar_t* const kBases[] = {nullptr,  nullptr,  L"BIN",    L"Base3",  L"Base4",  L"Base5",
                                 L"Base6", L"Base7", L"OCT",    L"Base9",  L"DEC",    L"Base11",
                                 L"Base12", L"Base13", L"Base14", L"Base15", L"HEX"};
const wchar_t* const kStack[] = {L"X=Y", L"R Up", L"R Dn", L"Drop"};
const wchar_t* const kWorksheetKeys[] = {nullptr, nullptr, L"Clear", L"Calc", L"Graph",
                                         L"Load",  L"Save",  L"Opt..", L"Next", L"Back"};
const wchar_t* const kWorksheets[] = {L"TVM", L"Grph", L"Stat", L"Quit", L"Quad", L"Dep",
                                      L"Cash", L" %\u2206 ", L"ICon", L"Date", L"Prft", L"BrkE"};

// Takes the count from the array, so adding a label needs no other change. It works only on a real
// array, not on a pointer.
#define TABLE(t) {t, int(sizeof(t) / sizeof(t[0]))}
// The position in this list is the group number. Group 5 has no table because KeyLabel answers it
// directly, but its empty entry must stay or kConstants would no longer be group 6.
const Table kTables[] = {TABLE(kDigits),   TABLE(kOperators), TABLE(kFunctions), TABLE(kParentheses),
                         TABLE(kMemory),   {nullptr, 0},      TABLE(kConstants), TABLE(kPrefixes),
                         TABLE(kEdit),     TABLE(kClipboard), TABLE(kBases),     TABLE(kStack),
                         TABLE(kWorksheetKeys), TABLE(kWorksheets)};
#undef TABLE

const wchar_t* SecondLabel(int group, int code)
{
    // These codes are positions in kOperators and kFunctions: 4 is "x", 26 is "e" and 27 is "10".
    // They have to follow if those tables are reordered.
    if (group == 1 && code == 4) return L"y";
    if (group == 2 && (code == 26 || code == 27)) return L"x";
    return L"";
}

void CopyCut(wchar_t* dst, int capacity, const wchar_t* src)
{
    // A caller that does not want one of the texts can pass null or a capacity of 0 for it.
    if (!dst || capacity <= 0) return;
    // Longer labels are cut: with a capacity of 4, "Base12" becomes "Bas".
    wcsncpy(dst, src, size_t(capacity - 1));
    dst[capacity - 1] = 0;
}

} // namespace

int KeyLabel(int group, int code, wchar_t* label, int labelCapacity, wchar_t* second, int secondCapacity)
{
    // Both texts are emptied first, so an unknown key leaves no label of an earlier call in the
    // buffers.
    CopyCut(label, labelCapacity, L"");
    CopyCut(second, secondCapacity, L"");
    const wchar_t* text = nullptr;
    if (group == 5) {
        // The code is not looked at in this group, so any value gives the same label.
        text = L"=";
    } else if (group == 6 && code == 99) {
        // Code 99 lies far beyond the 22 entries of kConstants, so it must be caught before the
        // range check below.
        text = L"ANS";
    } else if (group >= 0 && group < int(sizeof(kTables) / sizeof(kTables[0])) && code >= 0 &&
               code < kTables[group].count) {
        text = kTables[group].labels[code];
    }
    // Covers an unknown group, a code out of range and the null entries inside the tables alike.
    if (!text) return 0;
    CopyCut(label, labelCapacity, text);
    CopyCut(second, secondCapacity, SecondLabel(group, code));
    return 1;
}
