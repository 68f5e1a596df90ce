// The Calculator page: each click is written into the calculator core or the settings at once.
#include "CalculatorPage.h"

#include "CalculatorCore.h"
#include "OptionsResources.h"
#include "ScreenState.h"
#include "Settings.h"

namespace {

// Shows the core's and settings' current values on the page's buttons and writes each click
// straight back, with no apply step. The three tables pair a button with the value it stands for
// and serve both directions: OnInitDialog goes from value to button, OnControl from button to
// value.
const OptionsPage::Choice kNotations[] = {{IDC_CALC_NORMAL, 0}, {IDC_CALC_FIXED, 1}, {IDC_CALC_SCIENTIFIC, 2},
                                          {IDC_CALC_ENGINEERING, 3}};
const OptionsPage::Choice kModes[] = {{IDC_CALC_ALGEBRAIC, kModeAlgebraic}, {IDC_CALC_DAL, kModeDal},
                                      {IDC_CALC_CHAIN, kModeChain}, {IDC_CALC_RPN, kModeRpn}};
const OptionsPage::Choice kStacks[] = {{IDC_CALC_STACK3, 3}, {IDC_CALC_STACK4, 4}, {IDC_CALC_STACK12, 12}};

}  // namespace

CalculatorPage::CalculatorPage() : OptionsPage(IDD_OPTIONS_CALCULATOR, IDS_TAB_CALCULATOR) {}

BOOL CalculatorPage::OnInitDialog()
{
    OptionsPage::OnInitDialog();
    static const ControlText kTexts[] = {
            {IDC_CALC_NOTATION_BOX, 520}, {IDC_CALC_NORMAL, 521},    {IDC_CALC_FIXED, 522},  {IDC_CALC_SCIENTIFIC, 523},
            {IDC_CALC_ENGINEERING, 524},  {IDC_CALC_MODE_BOX, 525}, {IDC_CALC_ALGEBRAIC, 526}, {IDC_CALC_RPN, 527},
            {IDC_CALC_DAL, 528},          {IDC_CALC_CHAIN, 529},    {IDC_CALC_REPEATED, 530}, {IDC_CALC_REGIONAL, 531},
            {IDC_CALC_STACK_BOX, 591}};
    SetTexts(kTexts, sizeof kTexts / sizeof kTexts[0]);
    CalculatorCore* core = Screens().core;
    CheckChoice(kNotations, core->GetNotation());
    Check(IDC_CALC_REGIONAL, Screens().settings->regionalSettings != 0);
    CheckChoice(kModes, core->GetEntryMode());  // the expression mode has no button
    // A stored size without a button (5 to 11, 13 to 20) is kept; no button is checked for it.
    CheckChoice(kStacks, core->GetStackSize());
    Check(IDC_CALC_REPEATED, core->GetRepeatedEquals() != 0);
    return TRUE;
}

BOOL CalculatorPage::OnControl(int id, int)
{
    CalculatorCore* core = Screens().core;
    // The clicked id is looked up in one table after another, so an id may stand in one table
    // only. A click on IDC_CALC_SCIENTIFIC finds the value 2 and calls SetNotation(2).
    if (const Choice* c = FindChoice(kNotations, id)) {
        core->SetNotation(c->value);
    } else if (const Choice* mode = FindChoice(kModes, id)) {
        core->SetEntryMode(mode->value);
        // Of the three button groups, this is the one whose check is set again from code after a
        // click.
        CheckChoice(kModes, mode->value);
    } else if (const Choice* stack = FindChoice(kStacks, id)) {
        core->SetStackSize(stack->value);
    } else if (id == IDC_CALC_REPEATED) {
        core->SetRepeatedEquals(Checked(id));
    } else if (id == IDC_CALC_REGIONAL) {
        Screens().settings->regionalSettings = uint32_t(Checked(id));
    } else {
        // An id outside the tables and the two check boxes is reported as not handled.
        return FALSE;
    }
    return TRUE;
}
