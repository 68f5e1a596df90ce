// The calculator's evaluator: expression texts to double-precision results and result texts.
#pragma once

#include "BaseConverter.h"
#include "ExactDecimal.h"

#include <cstdint>
#include <optional>
#include <string>

class StringUtil;
class ExpressionTextUtils;

enum AngleMode { kAngleDeg = 0, kAngleRad = 1, kAngleGrad = 2 };

// One engine serves the whole program; it owns the number base and the angle mode, which every
// entry mode shares. Texts are wide; the evaluation works on an 8-bit copy where the
// multiplication and division signs are the fixed bytes 0xD7 and 0xF7.
class ExpressionEngine {
public:
    static constexpr int kResultSize = 40;  // characters a result buffer must hold, terminator included
    static constexpr int kMaxTextLength = 255;

    ExpressionEngine();

    // Evaluates text in the engine's base; result receives the formatted result or an error word
    // ("syntax error", "infinity", "-infinity", "imaginary", "undefined"). Returns number slot 0.
    // "imaginary" is a function outside its real domain (square root or logarithm of a negative
    // number); "undefined" is arithmetic without a result (0/0, a remainder of division by 0).
    double Evaluate(const wchar_t* text, wchar_t* result);
    double EvaluateInBase(const wchar_t* text, wchar_t* result, int inputBase, int outputBase);
    // A function of X at x, in base 10: every "X" of the text is the number x (never the polar
    // operator), so the text stays as short as it was typed.
    double EvaluateFunction(const wchar_t* text, wchar_t* result, double x);

    // The last base-10 result as a literal with every digit of its exact decimal (a literal, or sums,
    // products, quotients and sign changes of such), at most maxLength characters; empty when the result
    // has none (a function's).
    std::wstring ExactResultText(size_t maxLength) const;

    int SetAngleMode(int mode);  // 0..2, or 3 to cycle DEG, RAD, GRAD
    int GetAngleMode() const { return angleMode_; }
    int SetBase(int base);  // 2..36; any other base is refused (0) and the base kept
    int GetBase() const { return base_; }

    // The DRG> conversion of value (at most kMaxAngleValue characters, every digit read) from the current
    // angle unit to the next; ExactResultText then holds every digit of the converted value.
    static constexpr size_t kMaxAngleValue = 64;
    int ConvertAngle(const wchar_t* value, wchar_t* result);

    static bool IsErrorText(const wchar_t* text);
    // Whether text, read in inputBase, is within what the evaluator reads (kMaxTextLength characters
    // after its glyphs are spelled out and its literals converted to base 10). Every entry mode asks
    // this before it takes a key, so an accepted key never leads to a text too long to evaluate.
    bool Fits(const std::wstring& text, int inputBase) const;

private:
    static constexpr int kSlots = 129;
    static constexpr int kTokens = 256;
    // Significant digits a product keeps (as many as pi and e carry, every digit of two typed numbers'
    // product), and a quotient two more, so 1 / 3 x 3 is 1. A carried value's 64 characters hold all of
    // them, so a value goes on between keys as it is held within one expression, and a level of the
    // step-by-step modes still holds several bracketed quotients.
    static constexpr int kProductDigits = 32;
    static constexpr int kQuotientDigits = kProductDigits + 2;

    bool Substituted(const wchar_t* text, int inputBase, std::wstring* converted) const;
    bool Prepare(const wchar_t* text, int inputBase);
    void ParseSum();
    static bool IsPercentTerm(const char* begin, const char* end);
    void ParseProduct();
    void ParseBinary();
    void ParseFactor();
    void ParseNumber();
    void AddNumber(double value, std::optional<ExactDecimal> exact = std::nullopt);
    void AddToken(int16_t token);
    bool ToPostfix();
    bool EvaluatePostfix();
    double Binary(int code, double a, double b) const;
    double Sum(int code, int left, int right);
    double Product(int code, int left, int right);
    // x^y for a whole y and x E y, by the rule of products; false leaves the double's result to Binary.
    bool ExactPower(int code, int left, int right, double* result);
    // x², x³ and 1/x by the same rule, on the digits the slot carries.
    double PowerOf(int function, int slot);
    // Keeps result as the slot's digits and gives its nearest double; outside the double range the slot
    // keeps no digits and value stands.
    double Kept(int slot, const ExactDecimal& result, double value);
    // The exact decimal a slot carries: its own, or the shortest digits of its double.
    ExactDecimal Carried(int slot) const;
    double Unary(int code, double x) const;
    double ToRadians(double x) const;
    double FromRadians(double x) const;

    StringUtil* strings_;
    ExpressionTextUtils* textUtils_;
    BaseConverter converter_;
    int angleMode_;
    double slots_[kSlots];
    // The exact decimal of a slot that is a literal or a sum of such, which sums read instead of the double.
    std::optional<ExactDecimal> exact_[kSlots];
    std::optional<ExactDecimal> resultExact_;
    char text_[kMaxTextLength + 1];
    const char* position_;
    int16_t tokens_[kTokens];
    int16_t stack_[kSlots];
    int16_t top_;
    int16_t tokenCount_;
    int16_t numberCount_;
    int16_t textLength_;
    int8_t resultDigits_;
    bool parseError_;
    bool undefined_;  // an arithmetic operator on numbers gave no number
    int base_;
    bool hasVariable_;  // while EvaluateFunction runs: "X" reads as variable_
    double variable_;
};

ExpressionEngine* GetExpressionEngine();
void DestroyExpressionEngine();
