// The Advanced page of the options: worksheet and graph options; the only page while a worksheet is open.
#pragma once
#include "OptionsPage.h"

class AdvancedPage : public OptionsPage {
public:
    AdvancedPage();

protected:
    BOOL OnInitDialog() override;
    BOOL OnControl(int id, int code) override;
};
