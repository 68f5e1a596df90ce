// Direct algebraic logic entry: one number at a time, functions before their argument, precedence kept.
#include "DalMode.h"

#include "ExpressionEngine.h"
#include "ExpressionTextUtils.h"
#include "KeyTexts.h"

#include <cmath>

namespace {

bool StartsNewNumber(int state)
{
    return state == kStateOperator || state == kStateFunction || state == kStateAfterEquals ||
           state == kStateValue || state == kStateCleared || state == kStateInitial;
}

}  // namespace

DalMode::DalMode() : pendingFunctions_{}, level_(0)
{
    Reset();
}

std::wstring DalMode::GetDisplayText() const
{
    if (!entry_.empty())
        return entry_;
    // Right after an operator the left operand stays on display.
    if (state_ == kStateOperator && !savedOperands_[level_].empty())
        return savedOperands_[level_];
    return L"0";
}

std::wstring DalMode::GetDisplayValue() const
{
    return entry_.empty() ? GetDisplayText() : EntryValue();
}

std::wstring DalMode::GetExpressionLine() const
{
    return pendingText_;
}

void DalMode::SetExpressionLine(const wchar_t* text)
{
    pendingText_ = text ? text : L"";
}

void DalMode::SetEntry(const std::wstring& text)
{
    entry_ = text.substr(0, kMaxValueText);
    exactEntry_.clear();
}

void DalMode::SetResult(const std::wstring& text, bool function)
{
    wchar_t result[ExpressionEngine::kResultSize];
    const double value = engine_->EvaluateInBase(text.c_str(), result, GetBase(), GetBase());
    SetEntry(result);
    exactEntry_ = engine_->ExactResultText(kMaxExactText);
    if (function && exactEntry_.empty() && GetBase() == 10 && std::isfinite(value) &&
        !ExpressionEngine::IsErrorText(result)) {
        const std::string digits = ExactToText(ExactFromDouble(value), kMaxExactText);
        exactEntry_.assign(digits.begin(), digits.end());
    }
    exactOf_ = entry_;
}

void DalMode::SetEntryValue(const std::wstring& text, const std::wstring& value)
{
    SetEntry(text);
    exactEntry_ = value;
    exactOf_ = entry_;
}

std::wstring DalMode::EntryValue() const
{
    return !exactEntry_.empty() && exactOf_ == entry_ ? exactEntry_ : entry_;
}

bool DalMode::ExponentOpen() const
{
    if (state_ != kStateDigit || entry_.empty())
        return false;
    wchar_t last = entry_.back();
    return last == L'e' || last == L'+' || last == L'-';
}

bool DalMode::TakeExponentSign(int code)
{
    if ((code != kKeyAdd && code != kKeySubtract) || state_ != kStateDigit || entry_.empty() ||
        entry_.back() != L'e' || entry_.size() >= kMaxEntry)
        return false;
    entry_ += OperatorText(code);
    return true;
}

int DalMode::NegateOpenEntry()
{
    if (entry_[0] == L'-')
        entry_.erase(0, 1);
    else
        entry_.insert(0, 1, L'-');
    return 1;
}

void DalMode::AppendEntry()
{
    levels_[level_] += EntryValue();
    entry_.clear();
    exactEntry_.clear();
}

void DalMode::ClosePendingFunctions()
{
    levels_[level_].append(size_t(pendingFunctions_[level_]), L')');
    pendingFunctions_[level_] = 0;
}

void DalMode::CloseLevel()
{
    AppendEntry();
    ClosePendingFunctions();
    SetResult(levels_[level_]);
    levels_[level_].clear();
    if (level_ > 0)
        --level_;
    // The level's value is a result: a digit starts a new number, backspace leaves it.
    state_ = kStateValue;
}

// Keeps every level text within what the evaluator reads: after `extra` there is room for the longest
// operand that may follow (digits typed, a recalled value, a bracket's carried result) and the closing
// brackets, so no key taken later can make the level too long.
bool DalMode::LevelHasRoom(const std::wstring& extra) const
{
    const size_t longest = GetBase() == 10 ? kMaxExactText : size_t(ExpressionEngine::kResultSize - 1);
    const std::wstring operand(longest, GetBase() == 10 ? L'9' : L'1');
    const std::wstring closing(size_t(pendingFunctions_[level_] + 1), L')');
    return engine_->Fits(levels_[level_] + EntryValue() + extra + operand + closing, GetBase());
}

int DalMode::OnDigit(int code)
{
    const wchar_t* text = DigitText(code);
    if (!text)
        return 0;
    if (!DigitKeyFitsBase(code))
        return 0;
    bool point = code == kKeyPoint, exponent = code == kKeyExponent;
    std::wstring entry = StartsNewNumber(state_) ? std::wstring() : entry_;
    if (entry.size() >= kMaxEntry)
        return 0;
    bool hasExponent = entry.find(L'e') != std::wstring::npos;
    if (point) {
        if (hasExponent || entry.find(L'.') != std::wstring::npos)
            return 0;
        entry += entry.empty() ? L"0." : L".";
    } else if (exponent) {
        if (entry.empty() || hasExponent)
            return 0;
        entry += text;
    } else if (entry == L"0") {
        if (code == 0)
            return 0;
        entry = text;
    } else {
        entry += text;
    }
    if (state_ == kStateAfterEquals)
        pendingText_.clear();
    entry_ = entry;
    exactEntry_.clear();
    state_ = kStateDigit;
    return 1;
}

int DalMode::OnOperator(int code)
{
    if (state_ == kStateFunction)
        return 0;
    return PlaceOperator(code, false);
}

int DalMode::PlaceOperator(int code, bool evaluateLevel)
{
    const wchar_t* text = OperatorText(code);
    if (!text || state_ == kStateCleared || state_ == kStateInitial)
        return 0;
    if (TakeExponentSign(code))
        return 1;
    if (ExponentOpen() || !LevelHasRoom(text))
        return 0;
    if (state_ == kStateOperator) {
        levels_[level_].pop_back();
    } else {
        savedOperands_[level_] = entry_;
        savedValues_[level_] = EntryValue();
        AppendEntry();
        ClosePendingFunctions();
        if (evaluateLevel) {
            // The running total goes on with every digit of its sum (a number as typed); the entry shows
            // it rounded to 15 digits.
            SetResult(levels_[level_]);
            if (!ExpressionTextUtils::IsNumberText(levels_[level_].c_str(), GetBase()))
                levels_[level_] = EntryValue();
        }
    }
    state_ = kStateOperator;
    levels_[level_] += text;
    pendingText_ = text;
    return 1;
}

int DalMode::OnEquals(int code)
{
    if (code != 0 || state_ == kStateFunction || state_ == kStateAfterEquals || state_ == kStateCleared ||
        state_ == kStateInitial)
        return 0;
    // The dangling operator goes; in chain entry the entry then holds the running total, which the
    // level text already is.
    if (state_ == kStateOperator) {
        levels_[level_].pop_back();
        SetEntry(std::wstring());
    }
    // Open levels are closed as ")" would close them, also after a dropped operator.
    while (level_ > 0)
        CloseLevel();
    AppendEntry();
    ClosePendingFunctions();
    SetResult(levels_[0]);
    levels_[0].clear();
    state_ = kStateAfterEquals;
    pendingText_ = L"=";
    return 1;
}

int DalMode::OnParenthesis(int code)
{
    if (code == 0) {
        if (level_ >= kLevels - 1 || ExponentOpen())
            return 0;
        if (state_ == kStateDigit || state_ == kStateValue) {
            if (!OnOperator(kKeyMultiply))
                return 0;
        } else if (state_ == kStateAfterEquals) {
            entry_.clear();
        }
        OpenLevel();
        return 1;
    }
    if (code != 1 || level_ == 0 || state_ == kStateOperator || state_ == kStateFunction ||
        state_ == kStateAfterEquals || state_ == kStateCleared || state_ == kStateInitial)
        return 0;
    CloseLevel();
    pendingText_ = L")";
    return 1;
}

int DalMode::AngleKey(int code, bool setState)
{
    if (ExponentOpen())
        return 0;
    if (code == kKeyDrgConvert) {
        // The value the entry holds is converted, and the conversion carries every digit it has.
        wchar_t converted[ExpressionEngine::kResultSize];
        if (engine_->ConvertAngle(EntryValue().c_str(), converted)) {
            SetEntry(converted);
            exactEntry_ = engine_->ExactResultText(kMaxExactText);
            exactOf_ = entry_;
        }
    }
    engine_->SetAngleMode(3);
    // A converted number is a value, not digits being typed on.
    if (setState || (code == kKeyDrgConvert && state_ == kStateDigit))
        state_ = kStateValue;
    return 1;
}

int DalMode::PercentKey(bool setState)
{
    if (ExponentOpen())
        return 0;
    const std::wstring& text = levels_[level_];
    // The second operand of a sum may be typed, recalled, a constant, a function's or a bracket's value.
    bool ofSum = !text.empty() && (text.back() == L'+' || text.back() == L'-') &&
                 (state_ == kStateDigit || state_ == kStateValue);
    // x % of the sum's left operand a is the difference (a + x % of a) - a, which the evaluator's percent
    // term makes exactly.
    const std::wstring& a = savedValues_[level_];
    SetResult(ofSum ? L"(" + a + L"+pct(" + EntryValue() + L"))-(" + a + L")" : L"pct(" + EntryValue() + L")", true);
    // The percentage is a value: a digit after it starts a new number, backspace leaves it.
    if (setState || state_ == kStateDigit)
        state_ = kStateValue;
    return 1;
}

int DalMode::ApplyFunctionNow(int code)
{
    const wchar_t* text = FunctionText(code);
    if (!text || state_ == kStateOperator)
        return 0;
    if (ExponentOpen())
        return code == kKeySignChange ? NegateOpenEntry() : 0;
    std::wstring argument = (state_ == kStateCleared || state_ == kStateInitial) ? L"0" : EntryValue();
    if (argument.empty())
        return 0;
    state_ = kStateValue;
    pendingText_.clear();
    SetResult(text + argument + L")", true);
    return 1;
}

int DalMode::PrefixFunction(int code)
{
    std::wstring text = FunctionText(code);
    if (ExponentOpen() || !LevelHasRoom(text))
        return 0;
    if (state_ == kStateDigit || state_ == kStateValue) {
        if (!OnOperator(kKeyMultiply))
            return 0;
    } else if (state_ == kStateAfterEquals) {
        entry_.clear();
    }
    state_ = kStateFunction;
    ++pendingFunctions_[level_];
    pendingText_ = text.substr(0, text.size() - 1);
    levels_[level_] += text;
    return 1;
}

int DalMode::OnFunction(int code)
{
    if (code == kKeyDrgConvert || code == kKeyDrg)
        return AngleKey(code, true);
    if (code == kKeyPercent)
        return PercentKey(true);
    if ((code >= 0 && code <= 11) || (code >= 14 && code <= 17))
        return PrefixFunction(code);
    return ApplyFunctionNow(code);
}

int DalMode::OnConstant(int code)
{
    const wchar_t* text = ConstantText(code);
    if (!text || GetBase() != 10 || ExponentOpen())
        return 0;
    // The constant's digits go on as expression entry reads them.
    SetResult(text, true);
    pendingText_.clear();
    state_ = kStateValue;
    return 1;
}

int DalMode::SetEntryText(const wchar_t* text, const std::wstring& value)
{
    if (!text || ExponentOpen())
        return 0;
    if (value.empty())
        SetEntry(text);
    else
        SetEntryValue(text, value);
    pendingText_.clear();
    state_ = kStateValue;
    return 1;
}

int DalMode::OnEdit(int code)
{
    switch (code) {
    case 0:
    case 1:
        Reset();
        state_ = kStateCleared;
        return 1;
    case 2:
        entry_.clear();
        pendingText_.clear();
        state_ = kStateCleared;
        return 1;
    case 3:
        if (state_ == kStateDigit && !entry_.empty())
            entry_.pop_back();
        return 1;
    default:
        return 0;
    }
}

void DalMode::OpenLevel()
{
    ++level_;
    savedOperands_[level_].clear();
    savedValues_[level_].clear();
    state_ = kStateCleared;
    pendingText_ = L"(";
}

// An error word ends the calculation: the next key starts afresh as after a clear, and "=" or ")"
// leave the error as the calculation's result.
void DalMode::StartAfterError(bool ending)
{
    if (!ExpressionEngine::IsErrorText(entry_.c_str()))
        return;
    std::wstring error = entry_;
    Reset();
    state_ = kStateCleared;
    if (ending) {
        entry_ = error;
        state_ = kStateAfterEquals;
        pendingText_ = L"=";
    }
}

void DalMode::Reset()
{
    entry_.clear();
    pendingText_.clear();
    for (int i = 0; i < kLevels; ++i) {
        savedOperands_[i].clear();
        savedValues_[i].clear();
        levels_[i].clear();
        pendingFunctions_[i] = 0;
    }
    level_ = 0;
    state_ = kStateInitial;
}
