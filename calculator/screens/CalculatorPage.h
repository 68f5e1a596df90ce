// The Calculator page of the options: notation, entry mode, RPN stack size, repeated equals and the
// regional number format, written into the calculator core and the settings at once.
#pragma once
#include "OptionsPage.h"

class CalculatorPage : public OptionsPage {
public:
    CalculatorPage();

protected:
    BOOL OnInitDialog() override;
    BOOL OnControl(int id, int code) override;
};
