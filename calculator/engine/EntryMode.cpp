// Base of the five entry modes and the expression-entry mode itself (the whole expression is typed).
#include "EntryMode.h"

#include "ExpressionEngine.h"
#include "ExpressionTextUtils.h"
#include "KeyTexts.h"
#include "StringUtil.h"

#include <string_view>

namespace {

bool OperatorMayFollow(int charClass)
{
    return charClass == 1 || charClass == 3 || charClass == 5 || charClass == 6;
}

bool OperandMayFollow(int charClass)
{
    return charClass == 0 || charClass == 2 || charClass == 3 || charClass == 4;
}

bool IsFunctionNameChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || c == L'!';
}

// The letters are digits only above base 10; in base 10 a capital "E" is the exponent operator.
bool IsDigitText(wchar_t c, int base)
{
    return (c >= L'0' && c <= L'9') || (base > 10 && c >= L'A' && c <= L'F') || c == L'.' || c == L'e';
}

const wchar_t kInversePower[] = L"-\x00B9";

// Where the run of power signs ("²", "³", "-¹") at the end of the expression starts.
size_t PowerSignsStart(const std::wstring& expression)
{
    size_t end = expression.size();
    for (;;) {
        if (end > 0 && (expression[end - 1] == L'\x00B2' || expression[end - 1] == L'\x00B3'))
            end -= 1;
        else if (end > 1 && expression.compare(end - 2, 2, kInversePower) == 0)
            end -= 2;
        else
            return end;
    }
}

// A leading "-" binds tighter than "^" in the evaluator, so an operand that is a power goes
// into brackets before it is negated ("-(2²)", not "-2²", which is 4).
std::wstring Negatable(const std::wstring& operand)
{
    bool power = PowerSignsStart(operand) != operand.size() || operand.compare(0, 3, L"e^(") == 0 ||
                 operand.compare(0, 4, L"10^(") == 0;
    return power ? L"(" + operand + L")" : operand;
}

}  // namespace

EntryMode::EntryMode()
    : strings_(GetStringUtil()), engine_(GetExpressionEngine()), textUtils_(GetExpressionTextUtils()),
      state_(kStateInitial)
{
}

int EntryMode::ClassifyLastChar(const std::wstring& expression)
{
    if (expression.empty())
        return 0;
    wchar_t c = expression.back();
    if ((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z'))
        return 1;
    if (c == L'(')
        return 4;
    if (c == L')' || c == L'\x00B2' || c == L'\x00B3' || c == L'\x00B9')
        return 5;
    if (c == L'.')
        return 6;
    if (c == L'-')
        return 3;
    static const wchar_t kOperators[] = L"+\x00D7/*\x00F7" L"Eer^CPRX<Y&|xn%";
    for (const wchar_t* p = kOperators; *p; ++p)
        if (c == *p)
            return 2;
    return 7;
}

std::wstring EntryMode::LastNumber(const std::wstring& expression, int base)
{
    size_t start = expression.size();
    for (;;) {
        if (start > 0 && IsDigitText(expression[start - 1], base)) {
            --start;
            continue;
        }
        // The sign of a typed exponent: "e" directly after a digit or point.
        bool exponentSign = start >= 3 && (expression[start - 1] == L'+' || expression[start - 1] == L'-') &&
                            expression[start - 2] == L'e' && IsDigitText(expression[start - 3], base);
        if (!exponentSign)
            return expression.substr(start);
        start -= 2;
    }
}

size_t EntryMode::LastOperandStart(const std::wstring& expression, int base)
{
    size_t end = PowerSignsStart(expression);
    size_t start = end - LastNumber(expression.substr(0, end), base).size();
    if (start != end)
        return start;
    if (start == 0 || expression[end - 1] != L')')
        return expression.size();
    int depth = 0;
    do {
        wchar_t c = expression[--start];
        depth += c == L')' ? 1 : c == L'(' ? -1 : 0;
    } while (depth > 0 && start > 0);
    if (depth > 0)
        return expression.size();
    // The function name or power key ("e^(", "10^(") that opens the group belongs to it; such a
    // key stands where an operand may start.
    if (start > 0 && IsFunctionNameChar(expression[start - 1])) {
        while (start > 0 && IsFunctionNameChar(expression[start - 1]))
            --start;
        return start;
    }
    for (std::wstring_view power : {L"e^", L"10^"}) {
        size_t before = start - power.size();
        if (start >= power.size() && expression.compare(before, power.size(), power) == 0 &&
            OperandMayFollow(ClassifyLastChar(expression.substr(0, before))))
            return before;
    }
    return start;
}

size_t EntryMode::LastKeyTextStart(const std::wstring& expression)
{
    size_t longest = expression.empty() ? 0 : 1;
    if (expression.size() >= 2 && expression.compare(expression.size() - 2, 2, kInversePower) == 0)
        longest = 2;
    auto take = [&](const wchar_t* key) {
        std::wstring_view text = key ? key : L"";
        if (text.size() > longest && expression.size() >= text.size() &&
            expression.compare(expression.size() - text.size(), text.size(), text) == 0)
            longest = text.size();
    };
    for (int code = 0; code <= kKeyLastFunction; ++code)
        take(FunctionText(code));
    // A bracketed constant goes whole: without its ")" no digit or operator could follow.
    for (int code = 0; ConstantText(code); ++code) {
        if (ConstantText(code)[0] == L'(')
            take(ConstantText(code));
    }
    return expression.size() - longest;
}

std::wstring EntryMode::GetDisplayText() const
{
    return result_;
}

std::wstring EntryMode::GetDisplayValue() const
{
    return !exactResult_.empty() && exactResultOf_ == result_ ? exactResult_ : result_;
}

std::wstring EntryMode::GetExpressionLine() const
{
    return expression_;
}

int EntryMode::SetBase(int base)
{
    int oldBase = GetBase();
    engine_->SetBase(base);
    if (GetBase() == oldBase)
        return 1;
    // Whatever was typed would read differently in the new base: only the value shown goes on.
    keyStarts_.clear();
    if (result_.empty()) {
        expression_.clear();
        return 1;
    }
    result_ = EvaluateInBase(result_, oldBase, GetBase());
    expression_ = result_;
    lastAnswer_ = result_;
    state_ = kStateAfterEquals;
    return 1;
}

int EntryMode::GetBase() const
{
    return engine_->GetBase();
}

bool EntryMode::DigitKeyFitsBase(int code) const
{
    if (code == kKeyPoint || code == kKeyExponent)
        return GetBase() == 10;
    return code <= GetBase() - 1;
}

std::wstring EntryMode::EvaluateInBase(const std::wstring& text, int inputBase, int outputBase) const
{
    wchar_t result[ExpressionEngine::kResultSize];
    engine_->EvaluateInBase(text.c_str(), result, inputBase, outputBase);
    return result;
}

std::wstring EntryMode::Evaluate(const std::wstring& text) const
{
    return EvaluateInBase(text, GetBase(), GetBase());
}

// A key is taken only when the expression, with the brackets equals would close, is one the evaluator
// reads.
bool EntryMode::Commit(const std::wstring& expression, int state)
{
    const int open = textUtils_->CountOpen(expression.c_str()) - textUtils_->CountClose(expression.c_str());
    if (expression.size() > kMaxExpression ||
        !engine_->Fits(expression + std::wstring(size_t(open > 0 ? open : 0), L')'), GetBase()))
        return false;
    RecordKeyText(expression);
    expression_ = expression;
    state_ = state;
    return true;
}

// The key's text is what follows the start of the expression it left as it was; pieces of earlier
// keys that it rewrote (a sign change) go into it. After equals the answer it may go on from is no
// key's text.
void EntryMode::RecordKeyText(const std::wstring& expression)
{
    const std::wstring& before = state_ == kStateAfterEquals ? lastAnswer_ : expression_;
    size_t kept = 0;
    while (kept < before.size() && kept < expression.size() && before[kept] == expression[kept])
        ++kept;
    while (!keyStarts_.empty() && keyStarts_.back() >= kept)
        keyStarts_.pop_back();
    if (expression.size() > kept)
        keyStarts_.push_back(kept);
}

// The expression a key works on: after equals either empty or the last answer.
std::wstring EntryMode::ExpressionAfterEquals(bool continueWithAnswer) const
{
    if (state_ != kStateAfterEquals)
        return expression_;
    // An error word is no operand: the calculation starts afresh.
    bool answer = continueWithAnswer && !ExpressionEngine::IsErrorText(lastAnswer_.c_str());
    return answer ? lastAnswer_ : std::wstring();
}

int EntryMode::OnDigit(int code)
{
    const wchar_t* text = DigitText(code);
    if (!text)
        return 0;
    if (!DigitKeyFitsBase(code))
        return 0;
    bool point = code == kKeyPoint, exponent = code == kKeyExponent;
    std::wstring expression = ExpressionAfterEquals(false);
    std::wstring number = LastNumber(expression, GetBase());
    int charClass = ClassifyLastChar(expression);
    if (number.size() >= kMaxNumber || charClass == 5 || charClass == 7)
        return 0;
    bool hasExponent = number.find(L'e') != std::wstring::npos;
    if (point) {
        if (hasExponent || number.find(L'.') != std::wstring::npos)
            return 0;
        if (number.empty())
            expression += L'0';
    } else if (exponent) {
        if (number.empty() || hasExponent)
            return 0;
    } else if (number == L"0") {
        expression.pop_back();
    }
    return Commit(expression + text, kStateDigit);
}

int EntryMode::OnOperator(int code)
{
    const wchar_t* text = OperatorText(code);
    if (!text)
        return 0;
    std::wstring expression = ExpressionAfterEquals(true);
    int charClass = ClassifyLastChar(expression);
    std::wstring number = LastNumber(expression, GetBase());
    bool sign = code == kKeyAdd || code == kKeySubtract;
    bool exponentSign = sign && number.size() > 1 && number.back() == L'e';
    bool allowed = OperatorMayFollow(charClass) || (charClass == 4 && code == kKeySubtract) || exponentSign;
    if (!allowed)
        return 0;
    return Commit(expression + text, kStateOperator);
}

int EntryMode::ChangeSign()
{
    std::wstring expression = ExpressionAfterEquals(true);
    std::wstring operand = expression.substr(LastOperandStart(expression, GetBase()));
    expression.erase(expression.size() - operand.size());
    if (!expression.empty() && expression.back() == L'-') {
        // That "-" was a binary minus when an operand ends before it; after another operator
        // (also a "-") it was the operand's sign.
        expression.pop_back();
        int before = ClassifyLastChar(expression);
        if (before == 1 || before == 5 || before == 6)
            expression += L"--" + Negatable(operand);
        else
            expression += operand;
    } else {
        expression += L'-' + Negatable(operand);
    }
    return Commit(expression, kStateDigit);
}

int EntryMode::AppendPower(int code)
{
    static const wchar_t* const kPowers[] = {L"-\x00B9", L"\x00B2", L"\x00B3"};
    std::wstring expression = ExpressionAfterEquals(true);
    if (!OperatorMayFollow(ClassifyLastChar(expression)))
        return 0;
    return Commit(expression + kPowers[code - kKeyInverse], kStateFunction);
}

int EntryMode::OnFunction(int code)
{
    if (code < 0 || code > 31)
        return 0;
    if (code == kKeyDrgConvert || code == kKeyDrg) {
        if (code == kKeyDrgConvert) {
            // The value shown is converted with every digit it carries, and the conversion keeps all of its own.
            wchar_t converted[ExpressionEngine::kResultSize];
            if (engine_->ConvertAngle(GetDisplayValue().c_str(), converted)) {
                result_ = converted;
                exactResult_ = engine_->ExactResultText(kMaxExactText);
                exactResultOf_ = result_;
                // Right after equals the converted value is the answer the calculation goes on from.
                if (state_ == kStateAfterEquals && !result_.empty()) {
                    lastAnswer_ = GetDisplayValue();
                    keyStarts_.clear();
                    expression_ = lastAnswer_;
                }
            }
        }
        engine_->SetAngleMode(3);
        return 1;
    }
    if (code == kKeySignChange)
        return ChangeSign();
    if (code >= kKeyInverse && code <= kKeyCube)
        return AppendPower(code);
    std::wstring expression = ExpressionAfterEquals(false);
    if (GetBase() != 10 || !OperandMayFollow(ClassifyLastChar(expression)))
        return 0;
    return Commit(expression + FunctionText(code), kStateFunction);
}

int EntryMode::OnParenthesis(int code)
{
    if (GetBase() != 10 || (code != 0 && code != 1))
        return 0;
    std::wstring expression = ExpressionAfterEquals(false);
    int charClass = ClassifyLastChar(expression);
    if (code == 0) {
        if (!OperandMayFollow(charClass))
            return 0;
        return Commit(expression + L"(", kStateParenthesis);
    }
    bool unmatched = textUtils_->CountOpen(expression.c_str()) > textUtils_->CountClose(expression.c_str());
    if (!unmatched || !(charClass == 1 || charClass == 5 || charClass == 6))
        return 0;
    return Commit(expression + L")", kStateParenthesis);
}

int EntryMode::OnConstant(int code)
{
    const wchar_t* text = ConstantText(code);
    if (!text)
        return 0;
    std::wstring expression = ExpressionAfterEquals(false);
    if (GetBase() != 10 || !OperandMayFollow(ClassifyLastChar(expression)))
        return 0;
    return Commit(expression + text, kStateValue);
}

int EntryMode::SetEntryText(const wchar_t* text, const std::wstring& value)
{
    if (!text)
        return 0;
    // The expression reads the number with every digit it carries.
    if (!value.empty())
        text = value.c_str();
    std::wstring expression = ExpressionAfterEquals(false);
    int charClass = ClassifyLastChar(expression);
    bool allowed = expression.empty() || (GetBase() == 10 && charClass >= 2 && charClass <= 4);
    if (!allowed)
        return 0;
    return Commit(expression + text, kStateValue);
}

int EntryMode::OnEquals(int code)
{
    if (code != 0)
        return 0;
    wchar_t closed[2 * kMaxExpression + 1];
    strings_->Copy(closed, expression_.c_str());
    textUtils_->CloseParentheses(closed);
    keyStarts_.clear();
    expression_ = closed;
    result_ = Evaluate(expression_);
    exactResult_ = engine_->ExactResultText(kMaxExactText);
    exactResultOf_ = result_;
    // A key that goes on from the answer reads it with every digit it carries.
    lastAnswer_ = GetDisplayValue();
    state_ = kStateAfterEquals;
    return 1;
}

int EntryMode::OnEdit(int code)
{
    switch (code) {
    case 0:
        Reset();
        state_ = kStateCleared;
        return 1;
    case 1:
    case 2:
        return 1;
    case 3:
        // The last key's text; text no key wrote here (an answer) by what a key would have written.
        if (!keyStarts_.empty()) {
            expression_.erase(keyStarts_.back());
            keyStarts_.pop_back();
        } else {
            expression_.erase(LastKeyTextStart(expression_));
        }
        return 1;
    default:
        return 0;
    }
}

void EntryMode::Reset()
{
    keyStarts_.clear();
    expression_.clear();
    result_.clear();
}
