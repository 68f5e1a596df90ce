// Turns number texts into what the calculator shows: notations, length limits, separators, currency.
#pragma once

#include "UserLocale.h"

#include <string>

class StringUtil;

enum Notation { kNotationNormal = 0, kNotationFixed = 1, kNotationScientific = 2, kNotationEngineering = 3 };

// Works on texts only. A result comes as the full text, the mantissa (drawn large) and the
// exponent (drawn small, empty when there is none); any output may be null and is then skipped.
// Each output buffer must hold kTextSize characters.
class DisplayFormatter {
public:
    static constexpr int kTextSize = 128;
    static constexpr int kSignificantLength = 13;

    DisplayFormatter();

    // Refuses (0, notation unchanged) values outside 0..3.
    int SetNotation(int notation);
    int GetNotation() const { return notation_; }

    // The display path. maxLength counts digits; the point and a leading "-" come on top, so
    // 1/3 shows 0.333333333333 with 13 digits. 0 with the outputs untouched when the text is
    // null or the notation unknown.
    int FormatNumber(const wchar_t* text, wchar_t* full, wchar_t* mantissa, wchar_t* exponent, int regional,
                     int maxLength);
    // A text longer than maximum becomes "Display too large"; the exponent is always empty.
    int LimitLength(const wchar_t* text, wchar_t* full, wchar_t* mantissa, wchar_t* exponent, int maximum);
    int SplitRaw(const wchar_t* text, wchar_t* full, wchar_t* mantissa, wchar_t* exponent);
    int FormatCurrency(const wchar_t* value, const wchar_t* symbol, wchar_t* full, wchar_t* mantissa,
                       wchar_t* exponent, int regional, int maxLength);
    int FormatLocalCurrency(const wchar_t* value, wchar_t* full, wchar_t* mantissa, wchar_t* exponent,
                            int regional, int maxLength);
    // In place: ".00" added when there is no point, more than two decimals rounded to two (half away from 0).
    void FormatMoney(wchar_t* text);
    // 1 with the localised word in full and mantissa when text is an evaluator error word.
    int LocalizeErrorText(const wchar_t* text, wchar_t* full, wchar_t* mantissa, wchar_t* exponent);

    void ReadLocaleSettings();

private:
    // Notations (DisplayNotation.cpp); d is the working length. An unknown notation leaves the
    // result unset and gives false.
    bool ApplyNotation(const std::wstring& text, int notation, int d, std::wstring* result) const;
    std::wstring FormatNormal(const std::wstring& text, double x, int d) const;
    std::wstring FormatFixed(const std::wstring& text, double x, int d) const;
    std::wstring FormatScientific(const std::wstring& text) const;
    std::wstring FormatEngineering(const std::wstring& text) const;
    std::wstring TidyExponent(const std::wstring& text) const;
    std::wstring RoundToLength(const std::wstring& text) const;
    // The text with the digits `limit` leaves beside its exponent, rounded (the exponent's 2 places
    // come off the limit); 0 keeps every digit.
    std::wstring RoundToLimit(const std::wstring& text, int limit) const;
    std::wstring InNotationForm(const std::wstring& text, int notation) const;
    std::wstring SplitMantissa(const std::wstring& text) const;
    std::wstring SplitExponent(const std::wstring& text) const;

    void ApplyDecimalSeparator(std::wstring& text) const;
    void GroupThousands(std::wstring& full, std::wstring& mantissa, const std::wstring& exponent, int limit) const;
    std::wstring LoadText(unsigned id) const;
    void Emit(const std::wstring& full, const std::wstring& mantissa, const std::wstring& exponent, wchar_t* fullOut,
              wchar_t* mantissaOut, wchar_t* exponentOut) const;
    std::wstring Tail(const std::wstring& work, const std::wstring& symbol, int limit, std::wstring* mantissa,
                      std::wstring* exponent) const;

    StringUtil* strings_;
    CurrencyFormat currency_;
    int notation_;
};

DisplayFormatter* GetDisplayFormatter();
void DestroyDisplayFormatter();

// Rewrites a typed exponent ("1.5e3", "2e-7") into the evaluator's form of a sign and three
// digits ("1.5e+003"); false when the text has an unfinished or overlong exponent.
bool CanonicalExponent(std::wstring& text);
