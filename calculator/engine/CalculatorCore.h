// The calculator's single key entry point: five entry modes, memories, prefixes and number bases.
#pragma once

#include "AlgebraicMode.h"
#include "ChainMode.h"
#include "DalMode.h"
#include "EntryMode.h"
#include "RpnMode.h"

#include <string>

class DisplayFormatter;
class ExpressionTextUtils;
class StringUtil;

enum KeyGroup {
    kGroupDigit = 0, kGroupOperator = 1, kGroupFunction = 2, kGroupParenthesis = 3, kGroupMemory = 4,
    kGroupEquals = 5, kGroupConstant = 6, kGroupPrefix = 7, kGroupEdit = 8, kGroupClipboard = 9,
    kGroupNumberBase = 10, kGroupStack = 11
};

enum CalcMode { kModeExpression = 0, kModeAlgebraic = 1, kModeDal = 2, kModeChain = 3, kModeRpn = 4 };

enum PrefixState {
    kPrefixSecond = 0, kPrefixHyp = 1, kPrefixBoth = 2, kPrefixRecall = 3, kPrefixStore = 4, kPrefixNone = 5
};

// Keys are (group, code) pairs; every operation returns 1 when accepted, 0 when refused. The
// third refused key in a row shows the "Invalid button press" box through the message-box sink.
// Text outputs are caller buffers of kTextSize characters.
class CalculatorCore {
public:
    static constexpr int kTextSize = 512;
    static constexpr int kMemories = 8;
    static constexpr size_t kMemoryLength = EntryMode::kMaxExactText;  // a register keeps what a value carries

    CalculatorCore();
    ~CalculatorCore();
    CalculatorCore(const CalculatorCore&) = delete;
    CalculatorCore& operator=(const CalculatorCore&) = delete;

    int PressKey(int group, int code);

    int PressDigit(int code);
    int PressOperator(int code);
    int PressFunction(int code);
    int PressParenthesis(int code);
    int PressMemory(int code);
    int PressEquals(int code);
    int PressConstant(int code);
    int PressPrefix(int code);
    int PressEdit(int code);
    int PressClipboard(int code);
    int ChangeNumberBase(int base);
    int PressStackKey(int code);

    // Outputs need DisplayFormatter::kTextSize characters; any may be null.
    int FormatDisplay(wchar_t* full, wchar_t* mantissa, wchar_t* exponent, int format, int regional);
    int GetExpressionLine(wchar_t* text);
    int GetDisplayText(wchar_t* text);
    int SetDisplayText(const wchar_t* text);

    void SetEntryMode(int mode) { modeIndex_ = mode; }
    int GetEntryMode() const { return modeIndex_; }
    int SetNumberBase(int base);
    int GetNumberBase() const;
    int GetAngleMode() const;
    // Refuses (0, notation unchanged) values outside 0..3.
    int SetNotation(int notation);
    int GetNotation() const;
    void SetDisplayDigitLimit(int limit) { displayDigits_ = limit; }
    int GetPrefixState() const { return prefix_; }
    void SetRepeatedEquals(int on) { chain_.SetRepeatedEquals(on); }
    int GetRepeatedEquals() const { return chain_.GetRepeatedEquals(); }
    int SetStackSize(int size) { return rpn_.SetStackSize(size); }
    int GetStackSize() const { return rpn_.GetStackSize(); }

    // Registers 0..7 (M1..M8) hold decimal texts; the raw accessors serve the settings.
    int ReadMemory(int index, wchar_t* text);
    int IsMemorySet(int index) const;
    int GetMemoryText(int index, wchar_t* text) const;
    int SetMemoryText(int index, const wchar_t* text);
    int GetAnswer(wchar_t* text) const;

    int EvaluateInBase(const wchar_t* text, wchar_t* result, int inputBase, int outputBase);
    void ShowRpnStack();

private:
    EntryMode& Mode();
    const EntryMode& Mode() const;
    void CountRefusal(int accepted);
    std::wstring LoadText(unsigned id, int capacity) const;
    std::wstring DisplayText() const;
    std::wstring DisplayValue() const { return Mode().GetDisplayValue(); }
    // The display text to format, so that a value held with more digits than its text is rounded once, from
    // them, to the digits the display shows.
    std::wstring HeldRoundedToShown(const std::wstring& display) const;

    // Memory registers (CalculatorCoreMemory.cpp).
    void StoreMemory(int index);
    // Accepted when the mode takes the recalled text into its entry.
    int RecallMemory(int index);
    void AddToMemory(int index, const std::wstring& display, const wchar_t* sign);
    std::wstring RecallText(int index) const;
    std::wstring EvaluateForMemory(const std::wstring& text) const;
    void MarkValuePlaced();

    StringUtil* strings_;
    ExpressionTextUtils* textUtils_;
    DisplayFormatter* formatter_;
    EntryMode expression_;
    AlgebraicMode algebraic_;
    DalMode dal_;
    ChainMode chain_;
    RpnMode rpn_;
    int modeIndex_;
    int prefix_;
    std::wstring memories_[kMemories];
    std::wstring answer_;
    std::wstring answerValue_;  // every digit of the answer in base 10 (empty: answer_ is the value)
    int displayDigits_;
    int refusedKeys_;
};
