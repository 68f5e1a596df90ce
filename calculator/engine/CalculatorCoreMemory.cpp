// The calculator core's memory registers M1..M8: store, recall, add and subtract.
#include "CalculatorCore.h"

#include "DisplayFormatter.h"
#include "ExpressionEngine.h"

#include <cwchar>

namespace {

const int kOtherBaseLimit = 50;

bool Valid(int index)
{
    return index >= 0 && index < CalculatorCore::kMemories;
}

}  // namespace

int CalculatorCore::PressMemory(int code)
{
    if (code >= 0 && code <= 7) {
        StoreMemory(code);
        return 1;
    }
    if (code >= 8 && code <= 15)
        return RecallMemory(code - 8);
    if (code == 16) {
        memories_[0].clear();
        MarkValuePlaced();
        return 1;
    }
    if (code == 24) {
        std::wstring display = DisplayValue();
        if (GetNumberBase() != 10) {
            wchar_t limited[DisplayFormatter::kTextSize];
            formatter_->LimitLength(display.c_str(), limited, nullptr, nullptr, kOtherBaseLimit);
            display = limited;
        }
        AddToMemory(0, display, L"+");
        return 1;
    }
    if (code >= 25 && code <= 32) {
        int index = code - 25;
        switch (prefix_) {
        case kPrefixSecond: AddToMemory(index, DisplayValue(), L"-"); return 1;
        case kPrefixRecall: return RecallMemory(index);
        case kPrefixStore: StoreMemory(index); return 1;
        case kPrefixNone: AddToMemory(index, DisplayValue(), L"+"); return 1;
        default: return 0;
        }
    }
    if (code == 33) {
        AddToMemory(0, DisplayValue(), L"+");
        return 1;
    }
    if (code == 34) {
        AddToMemory(0, DisplayValue(), L"-");
        return 1;
    }
    return 0;
}

// A number being typed is ended by a memory key, so the next digit starts a new number. Every other
// state is kept: after equals, an operator, a function or "(" the next key works as it would without
// the memory key ("value placed" there would continue the old calculation, repeat nothing, take the
// shown left operand as a second one or lift the R.P.N. stack once more). Expression entry keeps its
// state throughout.
void CalculatorCore::MarkValuePlaced()
{
    if (modeIndex_ != kModeExpression && Mode().GetEntryState() == kStateDigit)
        Mode().SetEntryState(kStateValue);
}

// An error word is kept as it is: evaluating it again would turn it into a different error.
void CalculatorCore::StoreMemory(int index)
{
    prefix_ = kPrefixNone;
    std::wstring display = DisplayValue();
    if (display.empty())
        display = L"0";
    if (ExpressionEngine::IsErrorText(display.c_str())) {
        memories_[index] = display;
    } else {
        memories_[index] = EvaluateForMemory(display);
    }
    MarkValuePlaced();
}

// In base 10 a register keeps every digit of an exact result (a sum of typed numbers), otherwise the
// result text.
std::wstring CalculatorCore::EvaluateForMemory(const std::wstring& text) const
{
    ExpressionEngine* engine = GetExpressionEngine();
    wchar_t result[ExpressionEngine::kResultSize];
    engine->EvaluateInBase(text.c_str(), result, GetNumberBase(), 10);
    const std::wstring exact = engine->ExactResultText(kMemoryLength);
    return exact.empty() ? result : exact;
}

std::wstring CalculatorCore::RecallText(int index) const
{
    const std::wstring& stored = memories_[index];
    if (stored.empty())
        return L"0";
    if (ExpressionEngine::IsErrorText(stored.c_str()))
        return stored;
    wchar_t result[ExpressionEngine::kResultSize];
    GetExpressionEngine()->EvaluateInBase(stored.c_str(), result, 10, GetNumberBase());
    return result;
}

// In base 10 the entry carries every digit the register keeps; the display shows them rounded.
int CalculatorCore::RecallMemory(int index)
{
    prefix_ = kPrefixNone;
    const std::wstring& stored = memories_[index];
    const bool digits = GetNumberBase() == 10 && !stored.empty() && !ExpressionEngine::IsErrorText(stored.c_str());
    return Mode().SetEntryText(RecallText(index).c_str(), digits ? stored : std::wstring());
}

void CalculatorCore::AddToMemory(int index, const std::wstring& display, const wchar_t* sign)
{
    prefix_ = kPrefixNone;
    std::wstring& stored = memories_[index];
    if (ExpressionEngine::IsErrorText(display.c_str())) {
        stored = display;
    } else if (!ExpressionEngine::IsErrorText(stored.c_str())) {
        // In base 10 the register is read as it is kept, with all its digits.
        const std::wstring memory = GetNumberBase() == 10 && !stored.empty() ? stored : RecallText(index);
        stored = EvaluateForMemory(memory + sign + (display.empty() ? L"0" : display));
    }
    MarkValuePlaced();
}

int CalculatorCore::ReadMemory(int index, wchar_t* text)
{
    if (!Valid(index) || !text)
        return 0;
    prefix_ = kPrefixNone;
    std::wstring recalled = RecallText(index);
    std::wmemcpy(text, recalled.c_str(), recalled.size() + 1);
    return 1;
}

int CalculatorCore::IsMemorySet(int index) const
{
    return Valid(index) && !memories_[index].empty() && memories_[index] != L"0";
}

int CalculatorCore::GetMemoryText(int index, wchar_t* text) const
{
    if (!Valid(index) || !text)
        return 0;
    std::wmemcpy(text, memories_[index].c_str(), memories_[index].size() + 1);
    return 1;
}

int CalculatorCore::SetMemoryText(int index, const wchar_t* text)
{
    if (!Valid(index) || !text)
        return 0;
    memories_[index] = std::wstring(text).substr(0, kMemoryLength);
    return 1;
}

int CalculatorCore::GetAnswer(wchar_t* text) const
{
    if (!text)
        return 0;
    std::wmemcpy(text, answer_.c_str(), answer_.size() + 1);
    return 1;
}
