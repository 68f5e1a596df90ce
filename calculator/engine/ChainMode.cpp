// Chain entry: the running total is computed at every operator, without precedence.
#include "ChainMode.h"

#include "KeyTexts.h"

ChainMode::ChainMode() : repeatedEquals_(1) {}

int ChainMode::OnFunction(int code)
{
    if (code == kKeyDrgConvert || code == kKeyDrg)
        return AngleKey(code, false);
    if (code == kKeyPercent)
        return PercentKey(false);
    return ApplyFunctionNow(code);
}

int ChainMode::OnOperator(int code)
{
    if (!PlaceOperator(code, true))
        return 0;
    // Recorded only when the key really left an operator waiting, so a later repeated equals uses
    // the operator last placed.
    if (state_ == kStateOperator)
        lastOperator_ = OperatorText(code);
    return 1;
}

int ChainMode::OnEquals(int code)
{
    if (code != 0)
        return 0;
    // Nothing has been entered yet, so the key is accepted without effect.
    if (state_ == kStateCleared || state_ == kStateInitial)
        return 1;
    if (!repeatedEquals_)
        return DalMode::OnEquals(code);
    if (state_ == kStateDigit || state_ == kStateFunction || state_ == kStateValue) {
        lastOperand_ = entry_;
        lastOperandValue_ = EntryValue();
    } else if (state_ == kStateOperator) {
        // With no second number typed, the operand saved at this level is the one to repeat.
        lastOperand_ = savedOperands_[level_];
        lastOperandValue_ = savedValues_[level_];
    } else if (state_ == kStateAfterEquals && !lastOperator_.empty()) {
        // Rebuilds the last operation on the result: after 5 + 3 = 8, the next equals makes "8+"
        // with entry 3 and gives 11. EntryValue() must be read before SetEntryValue replaces it.
        levels_[level_] = EntryValue() + lastOperator_;
        SetEntryValue(lastOperand_, lastOperandValue_);
        state_ = kStateValue;
    }
    return DalMode::OnEquals(code);
}

int ChainMode::OnParenthesis(int code)
{
    if (code == 0) {
        if (level_ >= kLevels - 1 || state_ == kStateAfterEquals || state_ == kStateCleared ||
            state_ == kStateInitial || ExponentOpen())
            return 0;
        // A number directly before "(" is multiplied by the bracket, so 5 ( acts as 5 x (.
        if (state_ != kStateOperator && !OnOperator(kKeyMultiply))
            return 0;
        OpenLevel();
        return 1;
    }
    if (code != 1 || level_ == 0 || state_ == kStateOperator || state_ == kStateAfterEquals ||
        state_ == kStateCleared || state_ == kStateInitial)
        return 0;
    CloseLevel();
    pendingText_ = L")";
    return 1;
}

void ChainMode::Reset()
{
    // The repeat data goes too, so equals cannot revive an old operation; the repeatedEquals_
    // setting survives.
    DalMode::Reset();
    lastOperand_.clear();
    lastOperandValue_.clear();
    lastOperator_.clear();
}
