// Reverse-Polish entry: ENTER lifts X onto a stack of registers, operators combine Y and X.
#include "RpnMode.h"

#include "ExpressionEngine.h"
#include "KeyTexts.h"

#include <array>

namespace {

std::wstring OrZero(const std::wstring& text)
{
    return text.empty() ? std::wstring(L"0") : text;
}

}  // namespace

RpnMode::RpnMode() : depth_(4)
{
    Reset();
}

std::wstring RpnMode::GetDisplayText() const
{
    return OrZero(entry_);
}

std::wstring RpnMode::GetExpressionLine() const
{
    return std::wstring();
}

std::wstring RpnMode::GetRegister(int index) const
{
    return index >= 0 && index < kRegisters ? registers_[index].text : std::wstring();
}

RpnMode::Register RpnMode::EntryRegister() const
{
    return {OrZero(entry_), OrZero(EntryValue())};
}

void RpnMode::ToEntry(const Register& x)
{
    SetEntryValue(x.text, x.value);
}

int RpnMode::SetStackSize(int size)
{
    if (size < 3 || size > kRegisters)
        return 0;
    depth_ = size - 1;
    return 1;
}

void RpnMode::Push()
{
    for (int i = depth_ - 1; i >= 1; --i)
        registers_[i] = registers_[i - 1];
    registers_[0] = {entry_, EntryValue()};
    lastValue_ = registers_[0];
}

void RpnMode::Drop()
{
    lastValue_ = registers_[0];
    for (int i = 0; i <= depth_ - 2; ++i)
        registers_[i] = registers_[i + 1];
}

void RpnMode::Swap()
{
    Register x = EntryRegister();
    ToEntry(registers_[0]);
    registers_[0] = x;
    lastValue_ = registers_[0];
}

void RpnMode::RollDown()
{
    Register x = EntryRegister();
    ToEntry(registers_[0]);
    for (int i = 0; i < depth_ - 1; ++i)
        registers_[i] = registers_[i + 1];
    registers_[depth_ - 1] = x;
    lastValue_ = registers_[0];
}

void RpnMode::RollUp()
{
    Register x = EntryRegister();
    ToEntry(registers_[depth_ - 1]);
    for (int i = depth_ - 1; i >= 1; --i)
        registers_[i] = registers_[i - 1];
    registers_[0] = x;
    lastValue_ = registers_[0];
}

int RpnMode::OnDigit(int code)
{
    if (state_ != kStateOperator && state_ != kStateFunction && state_ != kStateValue)
        return DalMode::OnDigit(code);
    // The lift is undone when the digit itself is refused.
    std::array<Register, kRegisters> saved;
    for (int i = 0; i < kRegisters; ++i)
        saved[size_t(i)] = registers_[i];
    std::wstring savedEntry = entry_;
    Register savedLast = lastValue_;
    Push();
    entry_.clear();
    if (DalMode::OnDigit(code))
        return 1;
    for (int i = 0; i < kRegisters; ++i)
        registers_[i] = saved[size_t(i)];
    entry_ = savedEntry;
    lastValue_ = savedLast;
    return 0;
}

// A number whose exponent is still being typed ("1e", "1e-") is not lifted or combined: its text
// would run into the next operator ("1e" and "+5" read as 1e+5).
int RpnMode::OnEquals(int code)
{
    if (code != 0 || entry_.empty() || ExponentOpen())
        return 0;
    state_ = kStateAfterEquals;
    Push();
    return 1;
}

int RpnMode::OnOperator(int code)
{
    const wchar_t* text = OperatorText(code);
    if (!text)
        return 0;
    if (TakeExponentSign(code))
        return 1;
    if (ExponentOpen())
        return 0;
    operatorText_ = text;
    if (!registers_[0].text.empty() && !entry_.empty())
        SetResult(registers_[0].value + operatorText_ + EntryValue());
    else if (entry_.empty())
        ToEntry(registers_[0]);
    state_ = kStateOperator;
    Drop();
    return 1;
}

int RpnMode::OnFunction(int code)
{
    if (ExponentOpen())
        return code == kKeySignChange ? NegateOpenEntry() : 0;
    if (code == kKeyDrgConvert || code == kKeyDrg)
        return AngleKey(code, true);
    if (code == kKeyPercent) {
        // Like every other function it ends the entry: the next digit lifts the stack.
        if (!entry_.empty()) {
            state_ = kStateFunction;
            SetResult(L"pct(" + EntryValue() + L")", true);
        }
        return 1;
    }
    const wchar_t* text = FunctionText(code);
    if (!text)
        return 0;
    state_ = kStateFunction;
    functionText_ = text + OrZero(EntryValue()) + L")";
    SetResult(functionText_, true);
    return 1;
}

int RpnMode::OnParenthesis(int code)
{
    if (code == 0)
        return StackKey(0);
    if (code == 1)
        return StackKey(2);
    return 0;
}

int RpnMode::StackKey(int code)
{
    if (ExponentOpen())
        return 0;
    switch (code) {
    case 0: Swap(); break;
    case 1: RollUp(); break;
    case 2: RollDown(); break;
    case 3: Drop(); break;
    default: return 0;
    }
    // A digit typed after a stack key starts a new number on a lifted stack.
    state_ = kStateValue;
    return 1;
}

// An error word in X is dropped; the stack stays. ENTER and the stack keys have nothing to end.
void RpnMode::StartAfterError(bool)
{
    if (!ExpressionEngine::IsErrorText(entry_.c_str()))
        return;
    entry_.clear();
    state_ = kStateCleared;
}

void RpnMode::Reset()
{
    for (auto& r : registers_)
        r = {L"0", L"0"};
    entry_.clear();
    functionText_.clear();
    pendingText_.clear();
    state_ = kStateInitial;
}

void RpnMode::DescribeStack(std::wstring* caption, std::wstring* text, const std::wstring& captionPrefix) const
{
    int size = depth_ + 1;
    *caption = captionPrefix + std::to_wstring(size);
    text->clear();
    for (int level = size; level > 4; --level)
        *text += std::to_wstring(level) + L": " + registers_[level - 2].text + L"\n";
    if (size >= 4)
        *text += L"T: " + registers_[2].text + L"\n";
    *text += L"Z: " + registers_[1].text + L"\n";
    *text += L"Y: " + registers_[0].text + L"\n";
    *text += L"X: " + OrZero(entry_) + L"\n";
}
