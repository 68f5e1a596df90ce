// Types the sums and differences of a cases file (sum_cases.py) in every entry mode and counts the results
// that agree with exact decimal arithmetic to the 15 digits a result text holds. Run by hand; a second
// argument lists each case that disagrees. Operands the keys cannot take are pasted; a first operand may
// be handed on by the memory, answer, percent or a constant key.
#include "CalculatorCore.h"
#include "Clipboard.h"
#include "MessageBoxSink.h"
#include "NumberText.h"
#include "StringUtil.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

void Quiet(const wchar_t*, const wchar_t*) {}
void Silent() {}

// Presses the keys of a number text ("1.25e-7"), an operator ("+", "-", "*", "/") or equals ("="); false when
// the mode refuses one.
bool Type(CalculatorCore& core, const std::string& text)
{
    bool accepted = true;
    for (char c : text) {
        int group = kGroupDigit, code = 0;
        if (c >= '0' && c <= '9')
            code = c - '0';
        else if (c == '.')
            code = 16;
        else if (c == 'e')
            code = 17;
        else if (c == '+' || c == '-' || c == '*' || c == '/')
            group = kGroupOperator, code = c == '+' ? 0 : c == '-' ? 1 : c == '*' ? 2 : 3;
        else
            group = kGroupEquals;
        accepted = core.PressKey(group, code) && accepted;
    }
    return accepted;
}

// Pastes a number the keys cannot type (17 digits; expression entry takes 16 characters a number).
bool Paste(CalculatorCore& core, const std::string& text)
{
    const std::wstring wide(text.begin(), text.end());
    return WriteClipboardText(wide.c_str(), nullptr) && core.PressKey(kGroupClipboard, 2);
}

bool Key(CalculatorCore& core, int group, int code)
{
    return core.PressKey(group, code) != 0;
}

// The first operand, handed on by the key `kind` names: typed or pasted (no kind), stored and recalled (MR),
// worked out and taken back by the answer key (ANS), percented (PCT), or the constant pi or e (PI, E).
bool First(CalculatorCore& core, int mode, const std::string& kind, const std::string& a, bool paste)
{
    auto operand = [&](const std::string& text) { return paste ? Paste(core, text) : Type(core, text); };
    if (kind == "PI" || kind == "E")
        return Key(core, kGroupConstant, kind == "PI" ? 0 : 1);
    if (kind == "PCT") {
        return mode == kModeExpression ? Key(core, kGroupFunction, 30) && operand(a) && Key(core, kGroupParenthesis, 1)
                                       : operand(a) && Key(core, kGroupFunction, 30);
    }
    if (kind == "MR") {
        return operand(a) && Type(core, "=") && Key(core, kGroupMemory, 0) && Key(core, kGroupEdit, 0) &&
               Key(core, kGroupMemory, 8);
    }
    if (kind == "ANS")
        return operand(a) && Type(core, "=") && Key(core, kGroupEdit, 0) && Key(core, kGroupConstant, 99);
    return operand(a);
}

// a op b (op c ...) in the mode, each operand typed or pasted; terms alternate operands and operators.
bool Enter(CalculatorCore& core, int mode, const std::string& kind, const std::vector<std::string>& terms, bool paste)
{
    core.SetEntryMode(mode);
    core.PressKey(kGroupEdit, 0);
    auto operand = [&](const std::string& text) { return paste ? Paste(core, text) : Type(core, text); };
    bool accepted = First(core, mode, kind, terms[0], paste) && (mode != kModeRpn || Type(core, "="));
    for (size_t i = 1; accepted && i + 1 < terms.size(); i += 2) {
        // A pasted number replaces X without lifting the stack: ENTER lifts the running total first.
        accepted = mode == kModeRpn ? (!paste || Type(core, "=")) && operand(terms[i + 1]) && Type(core, terms[i])
                                    : Type(core, terms[i]) && operand(terms[i + 1]);
    }
    return accepted && (mode == kModeRpn || Type(core, "="));
}

std::string Joined(const std::vector<std::string>& terms)
{
    std::string text;
    for (const std::string& term : terms)
        text += (text.empty() ? "" : " ") + term;
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: calc_sum_agreement cases.txt\n");
        return 2;
    }
    GetStringUtil()->SetInstance(GetModuleHandleW(nullptr));
    SetMessageBoxSink(Quiet);
    SetRefusalSink(Silent);
    const struct {
        int mode;
        const char* name;
    } kModes[] = {{kModeExpression, "expression"}, {kModeAlgebraic, "algebraic"}, {kModeDal, "D.A.L."},
                  {kModeChain, "chain"}, {kModeRpn, "R.P.N."}};
    CalculatorCore core;
    for (const auto& mode : kModes) {
        std::ifstream cases(argv[1]);
        std::string line;
        int total = 0, typed = 0, pasted = 0, agree = 0;
        while (std::getline(cases, line)) {
            std::istringstream fields(line);
            std::vector<std::string> terms;
            std::string kind;
            for (std::string field; fields >> field;) {
                if (terms.empty() && kind.empty() && std::isalpha(static_cast<unsigned char>(field[0]))) {
                    kind = field;
                    if (kind == "PI" || kind == "E")
                        terms.push_back("");  // the constant stands for the first operand
                    continue;
                }
                terms.push_back(field);
            }
            if (terms.size() < 4 || terms.size() % 2 != 0)
                continue;
            const std::string exact = terms.back();
            terms.pop_back();
            const std::string sum = (kind.empty() ? "" : kind + " ") + Joined(terms);
            ++total;
            if (Enter(core, mode.mode, kind, terms, false)) {
                ++typed;
            } else if (Enter(core, mode.mode, kind, terms, true)) {
                ++pasted;
            } else {
                std::printf("%s: %s could not be entered\n", mode.name, sum.c_str());
                continue;
            }
            wchar_t shown[CalculatorCore::kTextSize] = {};
            core.GetDisplayText(shown);
            const std::string text(shown, shown + std::wcslen(shown));
            double value = 0, expected = 0;
            ParseDecimal(text.data(), text.data() + text.size(), &value);
            ParseDecimal(exact.data(), exact.data() + exact.size(), &expected);
            if (value == expected)
                ++agree;
            else if (argc > 2)
                std::printf("%s: %s gave %s, exact %s\n", mode.name, sum.c_str(), text.c_str(), exact.c_str());
        }
        std::printf("%-10s %d of %d agree (%d typed, %d with an operand pasted)\n", mode.name, agree, total, typed,
                    pasted);
    }
    return 0;
}
