// The Skins page of the options: the skin file, the keypad layout and the graph's colours.
#pragma once
#include "OptionsPage.h"

class SkinsPage : public OptionsPage {
public:
    SkinsPage();

protected:
    BOOL OnInitDialog() override;
    BOOL OnControl(int id, int code) override;

private:
    void FillSkinList();
};
