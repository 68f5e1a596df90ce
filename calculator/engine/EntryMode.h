// Base of the five entry modes and the expression-entry mode itself (the whole expression is typed).
#pragma once

#include <string>
#include <vector>

class ExpressionEngine;
class ExpressionTextUtils;
class StringUtil;

enum EntryState {
    kStateDigit = 0, kStateOperator = 1, kStateFunction = 2, kStateParenthesis = 3, kStateAfterEquals = 5,
    kStateValue = 6, kStateCleared = 8, kStateInitial = 14
};

// Every key operation returns 1 when it accepted the key and 0 when it refused it; a refused key
// changes nothing.
class EntryMode {
public:
    static constexpr size_t kMaxExpression = 256;  // characters of the typed expression
    static constexpr size_t kMaxNumber = 16;       // characters of one typed number
    static constexpr size_t kMaxExactText = 64;    // characters of the exact result a value carries

    EntryMode();
    virtual ~EntryMode() = default;

    virtual std::wstring GetDisplayText() const;
    // The number on display as an operand: the display text, or every digit of the exact result it shows.
    virtual std::wstring GetDisplayValue() const;
    virtual std::wstring GetExpressionLine() const;
    virtual int OnDigit(int code);
    virtual int OnFunction(int code);
    virtual int OnOperator(int code);
    virtual int OnEquals(int code);
    virtual int OnParenthesis(int code);
    virtual int OnConstant(int code);
    // Puts a number into the entry: text as shown, value (when not empty) with every digit it carries.
    virtual int SetEntryText(const wchar_t* text, const std::wstring& value = std::wstring());
    virtual int OnEdit(int code);
    virtual void Reset();
    // Called before a key that would work on the display: when it holds an error word the mode
    // starts afresh, or, for a key that ends a calculation or a bracket ("=", ")"), ends it with the
    // error. Expression entry needs nothing here: after equals it never continues an error.
    virtual void StartAfterError(bool ending) { (void)ending; }

    // Sets the engine's base. When it changes, the value shown (the last result, also while a new
    // expression is being typed) is converted into the new base and becomes the answer the
    // calculation continues from (as right after equals); with no result shown the typed
    // expression is emptied.
    int SetBase(int base);
    int GetBase() const;
    std::wstring EvaluateInBase(const std::wstring& text, int inputBase, int outputBase) const;
    std::wstring Evaluate(const std::wstring& text) const;

    int GetEntryState() const { return state_; }
    void SetEntryState(int state) { state_ = state; }

    // 0 empty, 1 operand, 2 operator, 3 "-", 4 "(", 5 ")" or power sign, 6 ".", 7 other.
    static int ClassifyLastChar(const std::wstring& expression);
    // The run of digit texts ("0".."9", "A".."F" above base 10, ".", "e") at the end of the
    // expression, the sign of a typed exponent included ("1e-5").
    static std::wstring LastNumber(const std::wstring& expression, int base);
    // Where the last operand starts: its number, or after ")" the bracketed group with the
    // function name or power key before it, with the power signs after either ("2²", "(1+2)-¹");
    // the length when the text ends in none of them.
    static size_t LastOperandStart(const std::wstring& expression, int base);
    // Where the text of the key that wrote the end of the expression starts: a function key's
    // whole text ("sin(", "e^("), a bracketed constant and the "-¹" of x⁻¹ were typed in one key.
    static size_t LastKeyTextStart(const std::wstring& expression);

protected:
    // A digit key the current base takes: digits below the base; the point and "e" in base 10 only.
    bool DigitKeyFitsBase(int code) const;

    StringUtil* strings_;
    ExpressionEngine* engine_;
    ExpressionTextUtils* textUtils_;
    int state_;

private:
    bool Commit(const std::wstring& expression, int state);
    void RecordKeyText(const std::wstring& expression);
    std::wstring ExpressionAfterEquals(bool continueWithAnswer) const;
    int ChangeSign();
    int AppendPower(int code);

    std::wstring result_;
    // Every digit of the exact result that result_ shows rounded (empty when it has none), and the
    // result text it belongs to.
    std::wstring exactResult_;
    std::wstring exactResultOf_;
    std::wstring expression_;
    std::wstring lastAnswer_;  // the answer a key after equals goes on from, with every digit it carries
    std::vector<size_t> keyStarts_;  // where the text of each key typed into the expression starts
};
