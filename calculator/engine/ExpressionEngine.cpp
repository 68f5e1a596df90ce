// The calculator's evaluator: expression texts to double-precision results and result texts.
#include "ExpressionEngine.h"

#include "EngineMath.h"
#include "ExpressionTextUtils.h"
#include "KeyTexts.h"
#include "NumberText.h"
#include "RadianTrig.h"
#include "StringUtil.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

ExpressionEngine* g_engine = nullptr;

// Token codes; a binary operator's code is its precedence.
enum : int16_t {
    // A larger code binds tighter, since ToPostfix compares the codes: 2*7&3 is 2*(7&3), which is
    // 6. kOpen lies below the binary operators, so none of them pops past a bracket, and kNegate
    // and the functions lie above them, so they apply to their operand first. A new function must
    // keep its code below kFirstNumber, from which a token means a number slot.
    kEnd = 1, kOpen = 2, kAdd = 3, kSubtract = 4, kMultiply = 5, kDivide = 6, kPower = 7,
    kExponent = 8, kRoot = 9, kCombinations = 10, kPermutations = 11, kPolarX = 12, kPolarY = 13,
    kRadius = 14, kAngle = 15, kAnd = 16, kOr = 17, kXor = 18, kNor = 19, kRemainder = 20,
    kAddPercent = 21, kSubtractPercent = 22, kClose = 23, kNegate = 24, kFirstFunction = 25, kFirstNumber = 75
};

// ParseFactor takes the first entry the text starts with, so a longer name must stand before any
// name it begins with: "atanh" before "atan", "log2" before "log", "exp" before "ex".
const char* const kFunctionNames[] = {
    "abs", "acos", "asin", "atanh", "atan", "cosh", "cos", "exp", "log2", "log", "ln",
    "sinh", "sin", "sqrt", "tanh", "tan", "pct", "!", "asnh", "acsh", "atnh", "sum",
    "dc", "dms", "rand", "tenx", "crt", "cbd", "sqrd", "inv", "pm", "ex"};
const int kFunctionCount = int(sizeof kFunctionNames / sizeof kFunctionNames[0]);

// Same order as kFunctionNames: the index of a name there, added to kFirstFunction, is the token
// that Unary decodes with these values.
enum Function {
    kAbs, kAcos, kAsin, kAtanh, kAtan, kCosh, kCos, kExp, kLog2, kLog, kLn, kSinh, kSin, kSqrt,
    kTanh, kTan, kPct, kFactorial, kAsnh, kAcsh, kAtnh, kSum, kDc, kDms, kRand, kTenX, kCrt, kCbd,
    kSqrd, kInv, kPm, kEx
};

// The digits of a bracketed constant key ("(3.14...)" gives "3.14..."): "pi" and "e" read as the keys.
std::string ConstantDigits(int code)
{
    // Dropping the first and last character needs a text of at least two characters, so the key's
    // text must keep its brackets.
    const std::wstring text = ConstantText(code);
    return std::string(text.begin() + 1, text.end() - 1);
}
const double kPi = 3.141592653589793;

// EvaluateInBase writes these words and IsErrorText compares with them, so a new error word has to
// be added to both.
const wchar_t kSyntaxError[] = L"syntax error";
const wchar_t kInfinity[] = L"infinity";
const wchar_t kMinusInfinity[] = L"-infinity";
const wchar_t kImaginary[] = L"imaginary";
const wchar_t kUndefined[] = L"undefined";

const unsigned char kTimesByte = 0xD7;
const unsigned char kDivideByte = 0xF7;

// The operator of a character, or 0 when it is none, which ends the loop in ParseBinary. The four
// basic operators are missing because ParseSum and ParseProduct read them.
int BinaryCode(char c)
{
    switch (c) {
    case '^': return kPower;
    case 'E': return kExponent;
    case 'r': return kRoot;
    case 'C': return kCombinations;
    case 'P': return kPermutations;
    case 'X': return kPolarX;
    case 'Y': return kPolarY;
    case 'R': return kRadius;
    case '<': return kAngle;
    case '&': return kAnd;
    case '|': return kOr;
    case 'x': return kXor;
    case 'n': return kNor;
    case '%': return kRemainder;
    default: return 0;
    }
}

bool IsSum(int16_t token)
{
    return token == kAdd || token == kSubtract || token == kAddPercent || token == kSubtractPercent;
}

// The operators whose NaN from two numbers means "undefined". Powers and roots are left out, so
// (-8)^0.5 reports "imaginary" instead.
bool IsArithmetic(int16_t token)
{
    return token == kAdd || token == kSubtract || token == kMultiply || token == kDivide || token == kExponent ||
           token == kRemainder || token == kAddPercent || token == kSubtractPercent;
}

double Snap(double r)
{
    // Clears the residue that a rounded radian argument leaves where the true value is 0. It also
    // flattens truly small results, so a sine of 1e-12 becomes 0. NaN fails both tests and passes
    // through.
    if ((r > 0 && r < 1e-11) || (r < 0 && r > -1e-10))
        return 0;
    return r;
}

void CopyResult(wchar_t* result, const std::wstring& text)
{
    // A null result means the caller wants just the number. The count takes in the terminator.
    if (result)
        std::wmemcpy(result, text.c_str(), text.size() + 1);
}

}  // namespace

// The engine is made at the first call and kept until DestroyExpressionEngine. The answer is null
// when no memory can be had for it, and the next call then tries again.
ExpressionEngine* GetExpressionEngine()
{
    if (!g_engine)
        g_engine = new (std::nothrow) ExpressionEngine;
    return g_engine;
}

void DestroyExpressionEngine()
{
    delete g_engine;
    // Clearing the pointer lets a later GetExpressionEngine make a new engine, which starts again
    // in degrees and base 10.
    g_engine = nullptr;
}

ExpressionEngine::ExpressionEngine()
    : strings_(GetStringUtil()), textUtils_(GetExpressionTextUtils()), angleMode_(kAngleDeg), slots_{},
      text_{}, position_(text_), tokens_{}, stack_{}, top_(0), tokenCount_(0), numberCount_(0),
      textLength_(0), resultDigits_(15), parseError_(false), undefined_(false), base_(10),
      hasVariable_(false), variable_(0)
{
    // Two clocks at their finest resolution, folded to the 32 bits the seed takes, and a count of the engines
    // made: under load Wine's clocks can read the same for two engines made one after the other.
    static std::atomic<uint32_t> made{0};
    uint64_t ticks = uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
                     uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    // The multiplier is odd, so different counts give different 32-bit products, and two engines
    // that read the same ticks still get different seeds.
    std::srand(unsigned(ticks ^ (ticks >> 32)) ^ (++made * 0x9E3779B9u));
}

// Matches a whole word exactly; a null text is no error text.
bool ExpressionEngine::IsErrorText(const wchar_t* text)
{
    return text && (!std::wcscmp(text, kSyntaxError) || !std::wcscmp(text, kInfinity) ||
                    !std::wcscmp(text, kMinusInfinity) || !std::wcscmp(text, kImaginary) ||
                    !std::wcscmp(text, kUndefined));
}

int ExpressionEngine::SetAngleMode(int mode)
{
    // Values outside 0 to 3 leave the mode as it is, and the return is 1 for them too, so it does
    // not tell whether the mode changed.
    if (mode == 3)
        angleMode_ = (angleMode_ + 1) % 3;
    else if (mode >= 0 && mode <= 2)
        angleMode_ = mode;
    return 1;
}

int ExpressionEngine::SetBase(int base)
{
    if (base < 2 || base > 36)
        return 0;
    base_ = base;
    return 1;
}

double ExpressionEngine::Evaluate(const wchar_t* text, wchar_t* result)
{
    return EvaluateInBase(text, result, base_, base_);
}

double ExpressionEngine::EvaluateFunction(const wchar_t* text, wchar_t* result, double x)
{
    // The flag makes ParseFactor read "X" as a number and keeps ParseBinary from taking it as an
    // operator. It must be cleared after the evaluation, or a later Evaluate would read the polar
    // operator as this variable.
    hasVariable_ = true;
    variable_ = x;
    const double value = EvaluateInBase(text, result, 10, 10);
    hasVariable_ = false;
    return value;
}

// Builds an expression and evaluates it: 90 in DEG becomes 90*(pi)/180.0. The angle mode itself
// stays as it is. A null or too long value returns 0 with result untouched; 1 says that the
// expression was evaluated, even if result holds an error word.
int ExpressionEngine::ConvertAngle(const wchar_t* value, wchar_t* result)
{
    if (!value || std::wcslen(value) > kMaxAngleValue)
        return 0;
    // The factor is joined without brackets, so value should be a single number: with "1+2" just
    // the 2 would be converted. An empty value counts as 0.
    std::wstring text = value[0] ? value : L"0";
    switch (angleMode_) {
    case kAngleDeg: text += L"*" + std::wstring(ConstantText(kKeyPi)) + L"/180.0"; break;
    case kAngleRad: text += L"*200.0/" + std::wstring(ConstantText(kKeyPi)); break;
    default: text += L"*9.0/10.0"; break;
    }
    Evaluate(text.c_str(), result);
    return 1;
}

// Runs the stages in order: Prepare copies the text, ParseSum turns it into tokens, ToPostfix
// reorders them and EvaluatePostfix computes in the slots. Any stage that fails ends in "syntax
// error".
double ExpressionEngine::EvaluateInBase(const wchar_t* text, wchar_t* result, int inputBase, int outputBase)
{
    // A failed evaluation returns slot 0 as well, which is 0 after this unless parsing had already
    // stored a number there.
    std::memset(slots_, 0, sizeof slots_);
    // Dropped before anything can fail, so ExactResultText gives an empty text after an error and
    // not the digits of the previous result.
    resultExact_.reset();
    if (!Prepare(text, inputBase)) {
        CopyResult(result, kSyntaxError);
        return slots_[0];
    }
    ParseSum();
    // The parser stops at the first character it cannot use, so text left over, as the last
    // bracket of "2+3)", is an error too.
    if (parseError_ || position_ != text_ + textLength_) {
        CopyResult(result, kSyntaxError);
        return slots_[0];
    }
    AddToken(kEnd);
    if (parseError_ || !ToPostfix() || !EvaluatePostfix()) {
        CopyResult(result, kSyntaxError);
        return slots_[0];
    }

    double value = slots_[0];
    // Infinity and NaN have no decimal digits, and results read or shown in another base are not
    // kept as base-10 literals.
    if (inputBase == 10 && outputBase == 10 && std::isfinite(value))
        resultExact_ = exact_[0];
    if (outputBase != 10) {
        CopyResult(result, converter_.FormatInBase(value, outputBase));
    } else if (std::isinf(value)) {
        CopyResult(result, value < 0 ? kMinusInfinity : kInfinity);
    } else if (std::isnan(value)) {
        // undefined_ stays set once an operator has raised it, so a NaN that passes through later
        // functions still reports "undefined".
        CopyResult(result, undefined_ ? kUndefined : kImaginary);
    } else if (result) {
        // A literal's or a sum's text is rounded from its exact digits, so every digit it shows is that of
        // decimal arithmetic (the nearest double would round a second time).
        const double shown = exact_[0] ? ExactToDouble(ExactRounded(*exact_[0], resultDigits_)) : value;
        // Rounding up close to the largest double can give infinity; the unrounded value is shown
        // then.
        strings_->DoubleToText(result, std::isfinite(shown) ? shown : value, resultDigits_);
    }
    return value;
}

std::wstring ExpressionEngine::ExactResultText(size_t maxLength) const
{
    if (!resultExact_)
        return std::wstring();
    const std::string text = ExactToText(*resultExact_, maxLength);
    return std::wstring(text.begin(), text.end());
}

// Runs the same substitution as Prepare and drops the text. It changes nothing in the engine, so
// it may be asked between evaluations without losing the last result.
bool ExpressionEngine::Fits(const std::wstring& text, int inputBase) const
{
    std::wstring converted;
    return Substituted(text.c_str(), inputBase, &converted);
}

// Glyph substitution and base conversion; false when the text is missing or the result is longer
// than the evaluator reads.
bool ExpressionEngine::Substituted(const wchar_t* text, int inputBase, std::wstring* converted) const
{
    // The text and its terminator must fit the fixed work buffer before Copy writes there.
    if (!text || std::wcslen(text) >= size_t(ExpressionTextUtils::kWorkSize))
        return false;

    static const wchar_t* const kGlyphs[][2] = {
        {L"\x00F7", L"/"}, {L"\x00D7", L"*"}, {L"\x00B2", L"^(2)"}, {L"\x00B3", L"^(3)"}, {L"-\x00B9", L"^(-1)"}};
    wchar_t work[ExpressionTextUtils::kWorkSize];
    strings_->Copy(work, text);
    for (const auto& glyph : kGlyphs)
        if (!textUtils_->ReplaceAll(work, glyph[0], glyph[1], work))
            return false;

    *converted = work;
    if (inputBase != 10)
        *converted = converter_.ConvertLiterals(inputBase, *converted);
    // Measured last because substitution lengthens the text: a 5 with the square sign is 2
    // characters as typed but counts as the 5 of "5^(2)".
    return converted->size() <= size_t(kMaxTextLength);
}

// The 8-bit working copy of the substituted text; false when it cannot be made.
bool ExpressionEngine::Prepare(const wchar_t* text, int inputBase)
{
    // Clears what the previous evaluation left in the parser, before the first exit, so a refused
    // text leaves an empty state. Angle mode, base and variable are settings and stay.
    tokenCount_ = 0;
    numberCount_ = 0;
    parseError_ = false;
    undefined_ = false;
    textLength_ = 0;
    text_[0] = 0;
    position_ = text_;
    std::wstring converted;
    if (!Substituted(text, inputBase, &converted))
        return false;
    // No rule of the parser accepts '?', so a character beyond 8 bits ends in a syntax error
    // instead of being cut to some other valid byte.
    for (size_t i = 0; i < converted.size(); ++i)
        text_[i] = converted[i] < 0x100 ? char(converted[i]) : '?';
    // The parser looks at the next character without checking a length and relies on this zero to
    // stop.
    text_[converted.size()] = 0;
    textLength_ = int16_t(converted.size());
    return true;
}

void ExpressionEngine::AddToken(int16_t token)
{
    // A full array raises parseError_ instead of returning a failure, so the parsing methods test
    // the flag after the calls that add tokens.
    if (tokenCount_ >= kTokens) {
        parseError_ = true;
        return;
    }
    tokens_[tokenCount_++] = token;
}

void ExpressionEngine::AddNumber(double value, std::optional<ExactDecimal> exact)
{
    // The last token place is kept for the end token.
    if (numberCount_ >= kSlots || tokenCount_ >= kTokens - 1) {
        parseError_ = true;
        return;
    }
    slots_[numberCount_] = value;
    // Stored even when empty, so that digits from an earlier evaluation do not stay on a slot that
    // is used again.
    exact_[numberCount_] = exact;
    AddToken(int16_t(kFirstNumber + numberCount_++));
}

// A term that is nothing but "pct(x)" takes x percent of the sum before it: the sum so far is
// bracketed and joined to the term by a percent operator.
void ExpressionEngine::ParseSum()
{
    // Marks where this sum begins in the token array. Each bracket calls ParseSum anew with its
    // own start, so a percent term takes its share of the sum inside its own bracket.
    int sumStart = tokenCount_;
    ParseProduct();
    while (!parseError_ && (*position_ == '+' || *position_ == '-')) {
        bool add = *position_ == '+';
        const char* term = ++position_;
        int operatorAt = tokenCount_;
        AddToken(add ? kAdd : kSubtract);
        ParseProduct();
        if (parseError_ || !IsPercentTerm(term, position_))
            continue;
        // Two brackets are added, and one place must still be left for the end token.
        if (tokenCount_ + 2 >= kTokens) {
            parseError_ = true;
            return;
        }
        // For 200+50-pct(10) the tokens become (200+50), the percent operator, pct(10), which
        // gives 225. The percent codes exceed the other binary operators' codes, so the brackets
        // are what makes the whole sum the left operand.
        tokens_[operatorAt] = add ? kAddPercent : kSubtractPercent;
        // The tail moves by two places first; moving the sum by one place first would overwrite
        // the operator token.
        std::copy_backward(tokens_ + operatorAt, tokens_ + tokenCount_, tokens_ + tokenCount_ + 2);
        std::copy_backward(tokens_ + sumStart, tokens_ + operatorAt, tokens_ + operatorAt + 1);
        tokens_[sumStart] = kOpen;
        tokens_[operatorAt + 1] = kClose;
        tokenCount_ += 2;
    }
}

// Whether [begin, end) is exactly "pct(...)" with its own closing bracket last, negated or not
// ("-pct(10)" is the sign change of the term: 100+-pct(10) is 90).
bool ExpressionEngine::IsPercentTerm(const char* begin, const char* end)
{
    while (begin < end && *begin == '-')
        ++begin;
    if (end - begin < 5 || std::strncmp(begin, "pct(", 4) != 0)
        return false;
    int depth = 0;
    for (const char* p = begin + 3; p < end; ++p) {
        depth += *p == '(' ? 1 : *p == ')' ? -1 : 0;
        // The first return to depth 0 closes the bracket of pct itself. In 100+pct(5)*2 it comes
        // before the end, so the term is an ordinary product and the result is 100.1.
        if (depth == 0)
            return p == end - 1;
    }
    return false;
}

void ExpressionEngine::ParseProduct()
{
    ParseBinary();
    for (;;) {
        // char may be signed, and then the bytes 0xD7 and 0xF7 would read as negative and not
        // equal the constants.
        unsigned char c = static_cast<unsigned char>(*position_);
        if (parseError_ || !(c == '*' || c == kTimesByte || c == '/' || c == kDivideByte))
            return;
        AddToken(c == '*' || c == kTimesByte ? kMultiply : kDivide);
        ++position_;
        ParseBinary();
    }
}

// Reads all the letter and sign operators as one flat chain. Their precedence is left to
// ToPostfix, so the order of the tokens is simply that of the text.
void ExpressionEngine::ParseBinary()
{
    ParseFactor();
    while (!parseError_ && *position_ && BinaryCode(*position_) && !(hasVariable_ && *position_ == 'X')) {
        AddToken(int16_t(BinaryCode(*position_)));
        ++position_;
        ParseFactor();
    }
}

void ExpressionEngine::ParseFactor()
{
    if (parseError_)
        return;
    char c = *position_;
    if (c == '-') {
        AddToken(kNegate);
        ++position_;
        // The sign takes just the next factor, and its code is above the power's, so -2^2 is
        // (-2)^2, which is 4.
        ParseFactor();
        return;
    }
    if (hasVariable_ && c == 'X') {
        ++position_;
        // Passed without exact digits, so a sum or product with X works on the shortest digits of
        // the double.
        AddNumber(variable_);
        return;
    }
    if (c == '(') {
        AddToken(kOpen);
        ++position_;
        ParseSum();
        // A missing closing bracket is an error; it is not supplied at the end of the text.
        if (parseError_ || *position_ != ')') {
            parseError_ = true;
            return;
        }
        AddToken(kClose);
        ++position_;
        return;
    }
    if ((c >= 'a' && c <= 'z') || c == '!' || c == 'E') {
        for (int i = 0; i < kFunctionCount; ++i) {
            size_t length = std::strlen(kFunctionNames[i]);
            if (std::strncmp(position_, kFunctionNames[i], length) != 0)
                continue;
            AddToken(int16_t(kFirstFunction + i));
            position_ += length;
            // The argument must be bracketed, so "sin30" is an error. The call below then reads
            // just that bracket, and sin(30)^2 squares the sine.
            if (*position_ != '(') {
                parseError_ = true;
                return;
            }
            ParseFactor();
            return;
        }
        static const std::string pi = ConstantDigits(kKeyPi), e = ConstantDigits(kKeyE);
        const std::string* literal = nullptr;
        // The constants are tried after the function names, otherwise the "e" of "exp(" would be
        // taken as the number.
        if (!std::strncmp(position_, "pi", 2)) {
            literal = &pi;
            position_ += 2;
        } else if (c == 'e') {
            literal = &e;
            position_ += 1;
        }
        if (!literal) {
            parseError_ = true;
            return;
        }
        const char* end = literal->data() + literal->size();
        double value;
        ParseDecimal(literal->data(), end, &value);
        ExactDecimal exact;
        // Both forms are stored: the double for functions, and the full digits for exact sums and
        // products.
        ReadExactDecimal(literal->data(), end, &exact);
        AddNumber(value, exact);
        return;
    }
    ParseNumber();
}

// Digits, one ".", one "e" whose sign must follow it directly; anything else ends the literal.
void ExpressionEngine::ParseNumber()
{
    // An empty literal, as after the plus in "2+", raises no error here and still takes a slot,
    // its value starting from 0.
    const char* start = position_;
    bool point = false, exponent = false;
    for (;; ++position_) {
        char c = *position_;
        if (c >= '0' && c <= '9')
            continue;
        // A point after the exponent does not match and ends the literal, so "1e2.5" fails later
        // because of the text left over.
        if (c == '.' && !exponent) {
            if (point) {
                parseError_ = true;
                return;
            }
            point = true;
            continue;
        }
        if (c == 'e') {
            if (exponent) {
                parseError_ = true;
                return;
            }
            exponent = true;
            continue;
        }
        if ((c == '+' || c == '-') && position_ > start && position_[-1] == 'e')
            continue;
        break;
    }
    double value = 0;
    ParseDecimal(start, position_, &value);
    ExactDecimal exact;
    if (ReadExactDecimal(start, position_, &exact))
        AddNumber(value, exact);
    else
        AddNumber(value);
}

// Rewrites the token array into postfix order in place; false when the operator stack overflows.
bool ExpressionEngine::ToPostfix()
{
    int out = 0;
    top_ = 0;
    stack_[0] = kEnd;
    for (int i = 0; tokens_[i] != kEnd; ++i) {
        int16_t token = tokens_[i];
        if (token >= kFirstNumber) {
            tokens_[out++] = token;
        } else if (token > kClose || token == kOpen) {
            // Prefix tokens and open brackets wait for their operand and pop nothing, so 2^-3
            // keeps the power below the sign on the stack.
            if (top_ + 1 >= kSlots)
                return false;
            stack_[++top_] = token;
        } else if (token == kClose) {
            while (top_ > 0 && stack_[top_] != kOpen)
                tokens_[out++] = stack_[top_--];
            if (top_ > 0)
                --top_;
        } else {
            // Popping equal codes as well makes operators of one code group from the left: 8-3-2
            // is (8-3)-2, which is 3.
            while (top_ > 0 && stack_[top_] >= token)
                tokens_[out++] = stack_[top_--];
            if (top_ + 1 >= kSlots)
                return false;
            stack_[++top_] = token;
        }
    }
    while (top_ > 0)
        tokens_[out++] = stack_[top_--];
    tokens_[out] = kEnd;
    return true;
}

// stack_ now holds slot numbers instead of operators. An operator writes its result into the slot
// of its left operand and drops the right one.
bool ExpressionEngine::EvaluatePostfix()
{
    top_ = 0;
    for (int i = 0; tokens_[i] != kEnd; ++i) {
        int16_t token = tokens_[i];
        if (token >= kFirstNumber) {
            if (top_ + 1 >= kSlots)
                return false;
            stack_[++top_] = int16_t(token - kFirstNumber);
        } else if (token >= kAdd && token <= kSubtractPercent) {
            if (top_ < 2)
                return false;
            // The right operand was pushed last; the left one stays on the stack, as its slot
            // takes the result.
            const int rightSlot = stack_[top_--];
            double right = slots_[rightSlot];
            double& left = slots_[stack_[top_]];
            double result = 0;
            if (IsSum(token))
                result = Sum(token, stack_[top_], rightSlot);
            else if (token == kMultiply || token == kDivide)
                result = Product(token, stack_[top_], rightSlot);
            else if (!ExactPower(token, stack_[top_], rightSlot, &result)) {
                result = Binary(token, left, right);
                // Binary works on doubles alone, so the digits of the old left operand no longer
                // describe the slot.
                exact_[stack_[top_]].reset();
            }
            // Arithmetic on numbers gives no number only for 0/0, x%0, inf-inf, 0*inf and the like.
            if (std::isnan(result) && !std::isnan(left) && !std::isnan(right) && IsArithmetic(token))
                undefined_ = true;
            // Written last, because the NaN test above needs the left operand as it was before the
            // operation.
            left = result;
        } else {
            if (top_ < 1)
                return false;
            double& operand = slots_[stack_[top_]];
            const int function = token - kFirstFunction;
            // These three have exact forms in PowerOf, which also updates the slot's digits, so
            // the digit handling below is skipped.
            if (function == kSqrd || function == kCbd || function == kInv) {
                operand = PowerOf(function, stack_[top_]);
                continue;
            }
            operand = Unary(token, operand);
            std::optional<ExactDecimal>& exact = exact_[stack_[top_]];
            if ((token == kNegate || token == kFirstFunction + kPm) && exact)
                exact = ExactNegated(*exact);
            else if (token == kFirstFunction + kPct && exact)
                exact = ExactShifted(*exact, -2);
            else
                exact.reset();
        }
    }
    // Results move to the left operand's slot, so a complete expression leaves one entry, slot 0.
    // Anything else is reported as a syntax error.
    return top_ == 1 && stack_[1] == 0;
}

double ExpressionEngine::ToRadians(double x) const
{
    if (angleMode_ == kAngleDeg)
        return x * 0.017453292519943295;
    if (angleMode_ == kAngleGrad)
        return x * 0.015707963267948967;
    return x;
}

double ExpressionEngine::FromRadians(double x) const
{
    if (angleMode_ == kAngleDeg)
        return x * 57.29577951308232;
    if (angleMode_ == kAngleGrad)
        return x * 63.66197723675814;
    return x;
}

// Sums and differences, percent ones included, of slots left and right into left, after the rule of
// DecimalSum but on the digits each operand carries: a literal's as typed, a sum's all of them.
double ExpressionEngine::Sum(int code, int left, int right)
{
    // For a percent term the right slot already holds x/100 from pct, so b is the amount itself:
    // 200 and 0.1 give 20.
    const double a = slots_[left], b = code == kAdd || code == kSubtract ? slots_[right] : slots_[left] * slots_[right];
    if (!std::isfinite(a) || !std::isfinite(b)) {
        exact_[left].reset();
        return code == kAdd || code == kAddPercent ? a + b : a - b;
    }
    const ExactDecimal x = Carried(left);
    // A percent term adds a x p / 100, exact when both carry their digits.
    const ExactDecimal y = code == kAdd || code == kSubtract ? Carried(right)
                           : exact_[left] && exact_[right] ? ExactProduct(*exact_[left], *exact_[right])
                                                           : ExactFromDouble(b);
    // With exact digits 0.1+0.2 gives the double nearest to 0.3, where adding the doubles would
    // give 0.30000000000000004.
    const ExactDecimal sum = ExactSum(x, code == kAdd || code == kAddPercent ? y : ExactNegated(y));
    exact_[left] = sum;
    return ExactToDouble(sum);
}

ExactDecimal ExpressionEngine::Carried(int slot) const
{
    return exact_[slot] ? *exact_[slot] : ExactFromDouble(slots_[slot]);
}

// Products and quotients of slots left and right into left, by the same rule as sums: on the digits each
// operand carries, a product rounded and a quotient cut to the digits a carried value holds, then rounded
// once to the nearest double. Outside the double range, and for a quotient by 0, the double's result stands.
double ExpressionEngine::Product(int code, int left, int right)
{
    const double a = slots_[left], b = slots_[right];
    const double value = code == kMultiply ? a * b : a / b;
    // The test on b turns away a product by 0 as well as a quotient, so such a product keeps the
    // double's result and its slot no digits.
    if (std::isfinite(value) && std::isfinite(a) && std::isfinite(b) && b != 0) {
        // The two extra digits of a quotient absorb its cut: 1/3 is held as 34 threes, times 3
        // gives 34 nines, and rounding to 32 digits gives 1.
        const ExactDecimal result = code == kMultiply
                                        ? ExactRounded(ExactProduct(Carried(left), Carried(right)), kProductDigits)
                                        : ExactDivided(Carried(left), Carried(right), kQuotientDigits);
        return Kept(left, result, value);
    }
    exact_[left].reset();
    return value;
}

bool ExpressionEngine::ExactPower(int code, int left, int right, double* result)
{
    const double a = slots_[left], b = slots_[right];
    // The double's result serves to check the range here and is the fallback that Kept returns.
    const double value = Binary(code, a, b);
    // Whole exponents whose result the double range holds (so every square on the way is held too); a power
    // kept to two digits more than a product at each of its squarings and products, then rounded once to a
    // product's digits.
    if ((code != kPower && code != kExponent) || !std::isfinite(a) || !std::isfinite(value) || b != std::trunc(b) ||
        std::fabs(b) > 2147483647.0 || (a == 0 && b < 0) || (value == 0 && a != 0))
        return false;
    // The limit on b keeps it within int for the shift below, and a zero base with a negative
    // exponent has been turned away, so the division below has no zero divisor.
    const ExactDecimal x = Carried(left);
    if (code == kExponent) {
        *result = Kept(left, ExactShifted(x, int(b)), value);
        return true;
    }
    ExactDecimal power, square = x, one;
    one.digits = "1";
    power = one;
    // Squares step by step and multiplies in the squares whose bit is set in the exponent. For
    // 2^10, n runs 10, 5, 2, 1 and power takes 4 at 5 and 256 at 1, which gives 1024. Exponent 0
    // leaves power at 1.
    for (long long n = static_cast<long long>(std::fabs(b)); n > 0; n /= 2) {
        if (n % 2 == 1)
            power = ExactRounded(ExactProduct(power, square), kQuotientDigits);
        // After the last bit another square would go unused and could lie far outside the range
        // checked above.
        if (n > 1)
            square = ExactRounded(ExactProduct(square, square), kQuotientDigits);
    }
    *result = Kept(left, b < 0 ? ExactDivided(one, power, kQuotientDigits) : ExactRounded(power, kProductDigits), value);
    return true;
}

double ExpressionEngine::PowerOf(int function, int slot)
{
    const double x = slots_[slot], value = Unary(kFirstFunction + function, x);
    // The inverse of 0 is infinite and leaves here, so the exact division below has a divisor
    // other than zero.
    if (!std::isfinite(x) || !std::isfinite(value)) {
        exact_[slot].reset();
        return value;
    }
    const ExactDecimal carried = Carried(slot);
    ExactDecimal one;
    one.digits = "1";
    // A square of 1.1 is exactly 1.21 this way, where the doubles give 1.2100000000000002. The
    // cube is rounded once, after both products.
    const ExactDecimal result =
        function == kInv ? ExactDivided(one, carried, kQuotientDigits)
                         : ExactRounded(function == kSqrd ? ExactProduct(carried, carried)
                                                          : ExactProduct(ExactProduct(carried, carried), carried),
                                        kProductDigits);
    return Kept(slot, result, value);
}

double ExpressionEngine::Kept(int slot, const ExactDecimal& result, double value)
{
    const double rounded = ExactToDouble(result);
    // A rounded 0 is accepted just when the decimal itself is zero; digits that round to 0 lie
    // below the double range.
    if (std::isfinite(rounded) && (rounded != 0 || result.digits.empty())) {
        exact_[slot] = result;
        return rounded;
    }
    exact_[slot].reset();
    return value;
}

double ExpressionEngine::Binary(int code, double a, double b) const
{
    switch (code) {
    case kMultiply: return a * b;
    case kDivide: return a / b;
    case kPower: return std::pow(a, b);
    case kExponent: return std::pow(10.0, b) * a;
    case kRoot: return std::pow(a, 1 / b);
    case kCombinations: return Combinations(a, b);
    case kPermutations: return Permutations(a, b);
    case kPolarX: return a * RadianCos(ToRadians(b));
    case kPolarY: return a * RadianSin(ToRadians(b));
    case kRadius: return std::pow(std::pow(a, 2) + std::pow(b, 2), 0.5);
    // atan covers the right half plane alone. Half a turn is added when a is negative and a full
    // turn when just b is, which gives angles from 0 up to a full turn: a = 1, b = -1 goes from
    // -45 to 315 degrees.
    case kAngle: {
        double angle = std::atan(b / a);
        if (a < 0)
            angle += kPi;
        else if (b < 0)
            angle += 2 * kPi;
        return FromRadians(angle);
    }
    case kAnd: return double(TruncateToInt64(a) & TruncateToInt64(b));
    case kOr: return double(TruncateToInt64(a) | TruncateToInt64(b));
    case kXor: return double(TruncateToInt64(a) ^ TruncateToInt64(b));
    // A logical result, not a bitwise one: 1 when both whole parts are 0, otherwise 0.
    case kNor: return (TruncateToInt64(a) | TruncateToInt64(b)) == 0 ? 1 : 0;
    // The remainder takes the sign of the dividend: -7%3 is -1.
    default: return std::fmod(a, b);
    }
}

double ExpressionEngine::Unary(int code, double x) const
{
    if (code == kNegate)
        return -x;
    switch (code - kFirstFunction) {
    case kAbs: return std::fabs(x);
    case kSin: return Snap(RadianSin(ToRadians(x)));
    case kCos: return Snap(RadianCos(ToRadians(x)));
    case kTan: return Snap(RadianTan(ToRadians(x)));
    case kAsin: return Snap(FromRadians(std::asin(x)));
    case kAcos: return Snap(FromRadians(std::acos(x)));
    case kAtan: return Snap(FromRadians(std::atan(x)));
    case kSinh: return std::sinh(x);
    case kCosh: return std::cosh(x);
    case kTanh: return std::tanh(x);
    case kAtanh: return 0.5 * std::log((1 + x) / (1 - x));
    // Gives 0 outside its domain, whereas kAtanh above lets the logarithm give NaN or infinity
    // there.
    case kAtnh: return (x > -1 && x < 1) ? 0.5 * std::log((1 + x) / (1 - x)) : 0;
    case kAsnh: return std::log(x + std::sqrt(x * x + 1));
    case kAcsh: return x >= 1 ? std::log(x + std::sqrt(x * x - 1)) : 0;
    case kExp: return std::exp(x);
    case kEx: return std::pow(2.718281828459045, x);
    case kTenX: return std::pow(10.0, x);
    case kLog2: return std::log(x) / std::log(2.0);
    case kLog: return std::log10(x);
    case kLn: return std::log(x);
    case kSqrt: return std::sqrt(x);
    // For squares, cubes and inverses PowerOf uses this double as its range check and fallback.
    case kSqrd: return std::pow(x, 2);
    case kCbd: return std::pow(x, 3);
    // pow gives NaN for a negative base with a fractional exponent, so the root is taken of the
    // magnitude and the sign put back: -27 gives about -3.
    case kCrt: return std::copysign(std::pow(std::fabs(x), 0.3333333333333333), x);
    case kInv: return 1 / x;
    case kPct: return x / 100;
    case kFactorial: return SignedFactorial(x);
    case kSum: return IntegerSum(x);
    case kDc: return DegreesFromDms(x);
    case kDms: return DmsFromDegrees(x);
    // The argument is ignored, though the parser still demands its bracket.
    case kRand: return std::rand() * 3.051850947599719e-5;
    case kPm: return -x;
    default: return x;
    }
}
