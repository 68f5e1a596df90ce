// Chain entry: the running total is computed at every operator, without precedence.
#pragma once

#include "DalMode.h"

class ChainMode : public DalMode {
public:
    ChainMode();

    int OnFunction(int code) override;
    int OnOperator(int code) override;
    int OnEquals(int code) override;
    int OnParenthesis(int code) override;
    void Reset() override;

    // With repeated equals on, each further equals repeats the last operation.
    void SetRepeatedEquals(int on) { repeatedEquals_ = on; }
    int GetRepeatedEquals() const { return repeatedEquals_; }

private:
    std::wstring lastOperand_;       // as shown
    std::wstring lastOperandValue_;  // with every digit it carries
    std::wstring lastOperator_;
    int repeatedEquals_;
};
