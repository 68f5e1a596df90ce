// Direct algebraic logic entry: one number at a time, functions before their argument, precedence kept.
#pragma once

#include "EntryMode.h"

// Base of the algebraic, chain and R.P.N. modes. Operators, functions and parentheses build a
// hidden text per parenthesis level that the evaluator computes.
class DalMode : public EntryMode {
public:
    static constexpr int kLevels = 20;
    static constexpr size_t kMaxEntry = 20;      // characters typed into one number
    static constexpr size_t kMaxValueText = 32;  // characters of a value put into the entry

    DalMode();

    std::wstring GetDisplayText() const override;
    std::wstring GetDisplayValue() const override;
    std::wstring GetExpressionLine() const override;
    int OnDigit(int code) override;
    int OnFunction(int code) override;
    int OnOperator(int code) override;
    int OnEquals(int code) override;
    int OnParenthesis(int code) override;
    int OnConstant(int code) override;
    int SetEntryText(const wchar_t* text, const std::wstring& value = std::wstring()) override;
    int OnEdit(int code) override;
    void Reset() override;
    void StartAfterError(bool ending) override;
    virtual void SetExpressionLine(const wchar_t* text);

    int GetLevel() const { return level_; }

protected:
    // The typed entry ends in "e" or in the sign after it: its exponent is still being typed.
    bool ExponentOpen() const;
    // "+" or "-" right after the entry's "e" becomes the exponent's sign; true when so taken.
    bool TakeExponentSign(int code);
    // The sign change while the exponent is being typed negates the number typed so far and
    // typing goes on ("1 e +/- 5" gives -1e5).
    int NegateOpenEntry();
    // Puts the operator after the entry, replacing an operator just placed; chain entry evaluates the
    // level first (evaluateLevel). 0 when the key is refused.
    int PlaceOperator(int code, bool evaluateLevel);
    void AppendEntry();
    void ClosePendingFunctions();
    // Goes up one level, which starts without a saved operand; entry state "cleared".
    void OpenLevel();
    // Evaluates the current level's text into the entry, empties it and goes down one level.
    void CloseLevel();
    bool LevelHasRoom(const std::wstring& extra) const;
    int AngleKey(int code, bool setState);
    int PercentKey(bool setState);
    int ApplyFunctionNow(int code);
    int PrefixFunction(int code);
    void SetEntry(const std::wstring& text);
    // Evaluates text into the entry, which then carries every digit of an exact result; a function's
    // result (function) carries every digit of its double.
    void SetResult(const std::wstring& text, bool function = false);
    // The entry as an operand: the exact result it shows rounded, or its text.
    std::wstring EntryValue() const;
    // Shows text in the entry, which carries value (an EntryValue() kept elsewhere).
    void SetEntryValue(const std::wstring& text, const std::wstring& value);

    std::wstring entry_;
    // The exact result that entry_ shows rounded to 15 digits (empty when the text is the value), so a
    // running total, a closed bracket or a sign change goes on with every digit of its sum.
    std::wstring exactEntry_;
    std::wstring exactOf_;  // the entry text exactEntry_ belongs to
    // Per level: the entry as it was when that level's last operator was pressed, as shown and as carried.
    std::wstring savedOperands_[kLevels];
    std::wstring savedValues_[kLevels];
    std::wstring levels_[kLevels];
    std::wstring pendingText_;
    int pendingFunctions_[kLevels];
    int level_;
};
