// The worksheets' stored inputs under "SOFTWARE\Zantrel\Abacor\Worksheets": doubles as 8-byte and integers as
// 4-byte REG_BINARY values, expressions as REG_SZ. Reads give 1 only for a value of the expected size.
#pragma once
#include <string>

namespace worksheet_store {

int ReadDouble(const wchar_t* name, double* value);
int ReadInteger(const wchar_t* name, int* value);
int ReadText(const wchar_t* name, std::wstring* text, unsigned capacity);
// 1 when the value was written.
int WriteDouble(const wchar_t* name, double value);
int WriteInteger(const wchar_t* name, int value);
int WriteText(const wchar_t* name, const std::wstring& text);

} // namespace worksheet_store
