// A worksheet row: label, value text and how the value is drawn; the number rules the rows share.
#pragma once
#include <string>

enum FieldDisplayType { kFieldPlain = 0, kFieldInteger = 1, kFieldPercent = 2, kFieldMoney = 3 };

struct WorksheetField {
    std::wstring label;
    std::wstring value;  // the full text; only the drawn copy is shortened
    int type = kFieldPlain;
};

// The value as a row draws it: formatted by the display type, then 15 or more characters shown as the
// first 12 and "...".
std::wstring DrawnFieldText(const std::wstring& value, int type);

// A value text as a number: 1 with *value set for a finite decimal number ("12", "-0.5", "1.5e+015"),
// 0 for empty texts, words ("syntax error", "infinity") and anything else.
int ParseFieldNumber(const std::wstring& text, double* value);

// A value text as a whole number within -2^31..2^31-1, the decimal part cut off; 0 when it is none.
int ParseFieldInteger(const std::wstring& text, int* value);

// Texts of values as the rows hold them: 12 significant digits, and whole numbers.
std::wstring NumberText(double value);
std::wstring IntegerText(int value);
