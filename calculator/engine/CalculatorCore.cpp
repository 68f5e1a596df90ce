// The calculator's single key entry point: five entry modes, memories, prefixes and number bases.
#include "CalculatorCore.h"

#include "CalculatorStrings.h"
#include "DisplayFormatter.h"
#include "ExpressionEngine.h"
#include "ExpressionTextUtils.h"
#include "Language.h"
#include "MessageBoxSink.h"
#include "StringUtil.h"

#include <cwchar>

namespace {

const int kOtherBaseLimit = 50;
const int kRefusalsBeforeBox = 3;
const int kShownDigits = 15;  // digits of a result text

// Copies at most capacity - 1 characters and always ends the text, so a long text is cut rather
// than overrunning the buffer. The capacity must be at least 1, since 0 would wrap around in the
// subtraction.
void Put(wchar_t* out, const std::wstring& text, size_t capacity)
{
    if (!out)
        return;
    size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    std::wmemcpy(out, text.c_str(), n);
    out[n] = 0;
}

// Digits of a number text's mantissa from its first nonzero one.
int SignificantDigits(const wchar_t* text)
{
    // Zeros count only after a nonzero digit, and the exponent is left out: "0.0120e5" has 3
    // digits, and a plain "0" has none.
    int digits = 0;
    for (const wchar_t* p = text; *p && *p != L'e'; ++p)
        digits += (*p >= L'1' && *p <= L'9') || (*p == L'0' && digits > 0);
    return digits;
}

}  // namespace

CalculatorCore::CalculatorCore()
    : strings_(GetStringUtil()), textUtils_(GetExpressionTextUtils()), formatter_(GetDisplayFormatter()),
      modeIndex_(kModeChain), prefix_(kPrefixNone), displayDigits_(20), refusedKeys_(0)
{
}

CalculatorCore::~CalculatorCore()
{
    DestroyDisplayFormatter();
    DestroyExpressionTextUtils();
    DestroyExpressionEngine();
}

// SetEntryMode stores its argument unchecked, so an index outside the enum lands in the default
// and behaves as chain entry.
EntryMode& CalculatorCore::Mode()
{
    switch (modeIndex_) {
    case kModeExpression: return expression_;
    case kModeAlgebraic: return algebraic_;
    case kModeDal: return dal_;
    case kModeRpn: return rpn_;
    default: return chain_;
    }
}

const EntryMode& CalculatorCore::Mode() const
{
    // The cast is harmless because the other overload only picks a member and changes nothing.
    return const_cast<CalculatorCore*>(this)->Mode();
}

std::wstring CalculatorCore::DisplayText() const
{
    return Mode().GetDisplayText();
}

std::wstring CalculatorCore::LoadText(unsigned id, int capacity) const
{
    std::wstring text(size_t(capacity), L'\0');
    Language* language = GetLanguage();
    int length = strings_->LoadResString(&text[0], language ? language->LocalizeStringId(id) : id, capacity);
    // The buffer is cut to the length actually loaded, so a failed load gives an empty text and no
    // stray null characters remain.
    text.resize(length > 0 ? size_t(length) : 0);
    return text;
}

void CalculatorCore::CountRefusal(int accepted)
{
    if (accepted) {
        refusedKeys_ = 0;
        return;
    }
    if (++refusedKeys_ < kRefusalsBeforeBox)
        return;
    // The count restarts with the box, so the next one needs three more refusals in a row. One
    // accepted key in between also clears it.
    refusedKeys_ = 0;
    ShowMessageBox(LoadText(IDS_INVALID_KEY_TEXT, 768).c_str(), LoadText(IDS_INVALID_KEY_CAPTION, 40).c_str());
}

int CalculatorCore::PressKey(int group, int code)
{
    // Keys that work on the display start afresh after an error; memory, edit and clipboard
    // keys still see the error word.
    if (group <= kGroupParenthesis || group == kGroupEquals || group == kGroupConstant || group == kGroupStack)
        Mode().StartAfterError(group == kGroupEquals || (group == kGroupParenthesis && code == 1));
    // A group without a case keeps this 0 and counts as a refused key.
    int accepted = 0;
    switch (group) {
    case kGroupDigit: accepted = PressDigit(code); break;
    case kGroupOperator: accepted = PressOperator(code); break;
    case kGroupFunction: accepted = PressFunction(code); break;
    case kGroupParenthesis: accepted = PressParenthesis(code); break;
    case kGroupMemory: accepted = PressMemory(code); break;
    case kGroupEquals: accepted = PressEquals(code); break;
    case kGroupConstant: accepted = PressConstant(code); break;
    case kGroupPrefix: accepted = PressPrefix(code); break;
    case kGroupEdit: accepted = PressEdit(code); break;
    case kGroupClipboard: accepted = PressClipboard(code); break;
    case kGroupNumberBase: accepted = ChangeNumberBase(code); break;
    case kGroupStack: accepted = PressStackKey(code); break;
    default: break;
    }
    CountRefusal(accepted);
    return accepted;
}

int CalculatorCore::PressDigit(int code)
{
    if (code < 0 || code > 17)
        return 0;
    return Mode().OnDigit(code);
}

int CalculatorCore::PressOperator(int code)
{
    // Codes 4 to 12 work in base 10 only; the other operators work in every base.
    if (code < 0 || code > 17 || (code >= 4 && code <= 12 && GetNumberBase() != 10))
        return 0;
    return Mode().OnOperator(code);
}

int CalculatorCore::PressFunction(int code)
{
    // Cleared before the range check, so even a refused function key uses up the prefix. Outside
    // base 10, code 18 is the only function let through.
    prefix_ = kPrefixNone;
    if (code < 0 || code > 31 || (GetNumberBase() != 10 && code != 18))
        return 0;
    return Mode().OnFunction(code);
}

int CalculatorCore::PressParenthesis(int code)
{
    if (code != 0 && code != 1)
        return 0;
    return Mode().OnParenthesis(code);
}

int CalculatorCore::PressEquals(int code)
{
    // The mode's own result is dropped: equals counts as accepted even where the mode refuses it,
    // and the text then on display becomes the answer. answerValue_ is filled in base 10 only;
    // elsewhere it is empty and answer_ alone carries the value.
    Mode().OnEquals(code);
    answer_ = DisplayText().substr(0, kMemoryLength);
    answerValue_ = GetNumberBase() == 10 ? DisplayValue() : std::wstring();
    return 1;
}

int CalculatorCore::PressConstant(int code)
{
    // Codes 99 and 98 put back a kept value, the last answer and the R.P.N. last value; other
    // codes go to the mode.
    if (code == 99)
        return Mode().SetEntryText(answer_.c_str(), GetNumberBase() == 10 ? answerValue_ : std::wstring());
    if (code == 98) {
        if (modeIndex_ != kModeRpn)
            return 0;
        return rpn_.SetEntryText(rpn_.GetLastValue().c_str(), rpn_.GetLastValueDigits());
    }
    return Mode().OnConstant(code);
}

int CalculatorCore::PressPrefix(int code)
{
    // Codes 0 and 1 each toggle one half of a pair, and kPrefixBoth means both are on. From none,
    // code 0 gives second, code 1 then gives both, and code 0 again leaves hyp. Recall and store
    // do not combine with them and are simply replaced.
    switch (code) {
    case 0:
        if (prefix_ == kPrefixNone)
            prefix_ = kPrefixSecond;
        else if (prefix_ == kPrefixSecond)
            prefix_ = kPrefixNone;
        else if (prefix_ == kPrefixHyp)
            prefix_ = kPrefixBoth;
        else if (prefix_ == kPrefixBoth)
            prefix_ = kPrefixHyp;
        else
            prefix_ = kPrefixSecond;
        break;
    case 1:
        if (prefix_ == kPrefixSecond)
            prefix_ = kPrefixBoth;
        else if (prefix_ == kPrefixHyp)
            prefix_ = kPrefixNone;
        else if (prefix_ == kPrefixBoth)
            prefix_ = kPrefixSecond;
        else
            prefix_ = kPrefixHyp;
        break;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        // These codes are stored directly as the prefix state, so their numbers must agree with
        // PrefixState. Pressing the same one twice turns it off; code 5 is kPrefixNone itself and
        // so just clears.
        prefix_ = prefix_ == code ? kPrefixNone : code;
        break;
    default:
        break;
    }
    // Unknown codes are accepted too, so a prefix key never adds to the refusal count.
    return 1;
}

int CalculatorCore::PressEdit(int code)
{
    // Edit code 3 is the one edit key that leaves a waiting prefix in place.
    if (code != 3)
        prefix_ = kPrefixNone;
    return Mode().OnEdit(code);
}

int CalculatorCore::PressClipboard(int code)
{
    switch (code) {
    case 0:
        return textUtils_->CopyToClipboard(DisplayText().c_str(), nullptr);
    case 1:
        if (modeIndex_ != kModeExpression)
            return 0;
        return textUtils_->CopyToClipboard(Mode().GetExpressionLine().c_str(), nullptr);
    case 2: {
        // Only a number the keys could have typed; anything else leaves the entry as it was.
        wchar_t pasted[ExpressionTextUtils::kPasteLength + 1];
        // The order matters: the text is checked against the current base before SetDisplayText
        // may touch the entry.
        if (!textUtils_->PasteFromClipboard(pasted) || !ExpressionTextUtils::IsNumberText(pasted, GetNumberBase()) ||
            !SetDisplayText(pasted)) {
            SignalRefusal();
            return 0;
        }
        return 1;
    }
    default:
        return 0;
    }
}

int CalculatorCore::ChangeNumberBase(int base)
{
    int oldBase = GetNumberBase();
    // Comes before the range check and the edit below, so choosing the current base again leaves
    // the entry alone.
    if (base == oldBase)
        return 1;
    if (base < 2 || base > 36)
        return 0;
    // Expression entry converts the value on its display itself and continues from it there.
    if (modeIndex_ == kModeExpression)
        return SetNumberBase(base);
    // The text is read before OnEdit(0), which may change the entry. Both bases are passed to the
    // conversion, so 255 going from base 10 to 16 is written as FF whatever base the engine holds
    // at that moment.
    std::wstring display = DisplayText();
    Mode().OnEdit(0);
    wchar_t converted[ExpressionEngine::kResultSize];
    GetExpressionEngine()->EvaluateInBase(display.c_str(), converted, oldBase, base);
    SetDisplayText(converted);
    return SetNumberBase(base);
}

int CalculatorCore::PressStackKey(int code)
{
    if (modeIndex_ != kModeRpn)
        return 0;
    return rpn_.StackKey(code);
}

int CalculatorCore::FormatDisplay(wchar_t* full, wchar_t* mantissa, wchar_t* exponent, int format, int regional)
{
    std::wstring display = DisplayText();
    // The regional setting and the digit limit apply in base 10 only; raw output and other bases
    // ignore both.
    if (!format)
        return formatter_->SplitRaw(display.c_str(), full, mantissa, exponent);
    if (GetNumberBase() == 10)
        return formatter_->FormatNumber(HeldRoundedToShown(display).c_str(), full, mantissa, exponent, regional,
                                        displayDigits_);
    return formatter_->LimitLength(display.c_str(), full, mantissa, exponent, kOtherBaseLimit);
}

// The display text is the held value already rounded to 15 digits; rounding it again to fewer could take a
// tie its last digit made (1234567890.12349999 is 1234567890.1235, which would show 1234567890.124). Where the
// display shows fewer digits than the text holds, it rounds the held value cut to 15 digits instead: the cut
// digits after the place it rounds at are below half exactly when the held ones are.
std::wstring CalculatorCore::HeldRoundedToShown(const std::wstring& display) const
{
    const std::wstring value = DisplayValue();
    ExactDecimal held;
    const std::string narrow(value.begin(), value.end());
    // Nothing can be gained when the text already holds the full value, or when the value cannot
    // be read as a number.
    if (value == display || !ReadExactDecimal(narrow.data(), narrow.data() + narrow.size(), &held))
        return display;
    wchar_t shown[DisplayFormatter::kTextSize];
    // A trial run: the result is used only to count how many digits the display will show.
    formatter_->FormatNumber(display.c_str(), shown, nullptr, nullptr, 0, displayDigits_);
    const int shownDigits = SignificantDigits(shown);
    // No digits means that it shows zero; as many as the text has means that no second rounding
    // takes place.
    if (shownDigits == 0 || shownDigits >= SignificantDigits(display.c_str()))
        return display;
    wchar_t cut[ExpressionEngine::kResultSize];
    // In the example above the cut gives 1234567890.12349, which correctly shows as 1234567890.123
    // at 13 digits.
    strings_->DoubleToText(cut, ExactToDouble(ExactCut(held, kShownDigits)), kShownDigits);
    return cut;
}

int CalculatorCore::GetExpressionLine(wchar_t* text)
{
    if (!text)
        return 0;
    Put(text, Mode().GetExpressionLine(), kTextSize);
    return 1;
}

int CalculatorCore::GetDisplayText(wchar_t* text)
{
    if (!text)
        return 0;
    Put(text, DisplayText(), kTextSize);
    return 1;
}

int CalculatorCore::SetDisplayText(const wchar_t* text)
{
    return Mode().SetEntryText(text);
}

int CalculatorCore::SetNumberBase(int base)
{
    // No range is checked at this level; ChangeNumberBase does that and also converts the display,
    // which this call does not.
    Mode().SetBase(base);
    return 1;
}

int CalculatorCore::GetNumberBase() const
{
    // The core keeps no copy of the base. It is read from the engine each time, so it does not
    // depend on which mode is selected.
    return GetExpressionEngine()->GetBase();
}

int CalculatorCore::GetAngleMode() const
{
    return GetExpressionEngine()->GetAngleMode();
}

int CalculatorCore::SetNotation(int notation)
{
    return formatter_->SetNotation(notation);
}

int CalculatorCore::GetNotation() const
{
    return formatter_->GetNotation();
}

int CalculatorCore::EvaluateInBase(const wchar_t* text, wchar_t* result, int inputBase, int outputBase)
{
    // Empty text is refused here, before the engine is asked, and result is then left unwritten.
    if (!text || !text[0] || !result)
        return 0;
    GetExpressionEngine()->EvaluateInBase(text, result, inputBase, outputBase);
    return 1;
}

void CalculatorCore::ShowRpnStack()
{
    if (modeIndex_ != kModeRpn)
        return;
    std::wstring caption, text;
    rpn_.DescribeStack(&caption, &text, LoadText(IDS_STACK_SIZE_CAPTION, 32));
    ShowMessageBox(text.c_str(), caption.c_str());
}
