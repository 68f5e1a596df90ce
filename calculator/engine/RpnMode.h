// Reverse-Polish entry: ENTER lifts X onto a stack of registers, operators combine Y and X.
#pragma once

#include "DalMode.h"

// X is the D.A.L. entry; register 0 is Y, 1 is Z, 2 is T, higher ones the levels above T.
class RpnMode : public DalMode {
public:
    static constexpr int kRegisters = 20;

    RpnMode();

    std::wstring GetDisplayText() const override;
    std::wstring GetExpressionLine() const override;
    int OnDigit(int code) override;
    int OnFunction(int code) override;
    int OnOperator(int code) override;
    int OnEquals(int code) override;
    int OnParenthesis(int code) override;
    void Reset() override;
    void StartAfterError(bool ending) override;

    int SetStackSize(int size);  // 3..20 (X and the registers in use)
    int GetStackSize() const { return depth_ + 1; }
    int StackKey(int code);      // 0 swap, 1 roll up, 2 roll down, 3 drop
    // The value Y held before the last operation or stack key: as shown, and with every digit it carries.
    std::wstring GetLastValue() const { return lastValue_.text; }
    std::wstring GetLastValueDigits() const { return lastValue_.value; }
    std::wstring GetRegister(int index) const;
    // The stack listing shown when the display is tapped: caption and one line per level.
    void DescribeStack(std::wstring* caption, std::wstring* text, const std::wstring& captionPrefix) const;

private:
    void Push();
    void Drop();
    void Swap();
    void RollDown();
    void RollUp();

    // A register shows text and is read as value: every digit of an exact result, or text itself.
    struct Register {
        std::wstring text;
        std::wstring value;
    };

    Register EntryRegister() const;
    void ToEntry(const Register& x);

    Register registers_[kRegisters];
    std::wstring operatorText_;
    std::wstring functionText_;
    Register lastValue_;
    int depth_;
};
