// Types the sums and differences of a cases file (sum_cases.py) in every entry mode and counts the results
// that agree with exact decimal arithmetic to the 15 digits a result text holds. Run by hand; a second
// argument lists each case that disagrees. Operands the keys cannot take are pasted.
#include "CalculatorCore.h"
#include "Clipboard.h"
#include "MessageBoxSink.h"
#include "NumberText.h"
#include "StringUtil.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

void Quiet(const wchar_t*, const wchar_t*) {}
void Silent() {}

// Presses the keys of a number text ("1.25e-7"), an operator ("+", "-") or equals ("="); false when the
// mode refuses one.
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
        else if (c == '+' || c == '-')
            group = kGroupOperator, code = c == '+' ? 0 : 1;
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

// a op b (op c ...) in the mode, each operand typed or pasted; terms alternate operands and operators.
bool Enter(CalculatorCore& core, int mode, const std::vector<std::string>& terms, bool paste)
{
    core.SetEntryMode(mode);
    core.PressKey(kGroupEdit, 0);
    auto operand = [&](const std::string& text) { return paste ? Paste(core, text) : Type(core, text); };
    bool accepted = operand(terms[0]) && (mode != kModeRpn || Type(core, "="));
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
            for (std::string field; fields >> field;)
                terms.push_back(field);
            if (terms.size() < 4 || terms.size() % 2 != 0)
                continue;
            const std::string exact = terms.back();
            terms.pop_back();
            const std::string sum = Joined(terms);
            ++total;
            if (Enter(core, mode.mode, terms, false)) {
                ++typed;
            } else if (Enter(core, mode.mode, terms, true)) {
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
