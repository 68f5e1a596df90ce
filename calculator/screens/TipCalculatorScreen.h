// The tip calculator screen: the display as the bill, a tip percentage and a number of people.
#pragma once
#include "ConverterScreen.h"
#include "ListButton.h"
#include "TipModel.h"
#include "UserLocale.h"

#include <string>

class TipCalculatorScreen : public ConverterScreen {
public:
    TipCalculatorScreen(SkinBitmap* background, const wchar_t* section);

    BOOL OnInitDialog() override;

    // How a box shows an amount that does not fit it: the bill at once as "#"; the tip as its plain text, then
    // "#"; the share per person as its plain text, then cut to two decimals, then "#".
    enum AmountBox { kBillBox, kTipBox, kShareBox };

    // An amount as the box shows it: in the user's currency format or after "$", or what the box falls back to.
    static std::wstring Amount(const std::wstring& plain, int regionalCurrency, const CurrencyFormat& format,
                               AmountBox box);

protected:
    void DrawScreen(HDC dc, const RECT& clip) override;
    void OnTapDown(POINT p) override;
    void OnTapUp(POINT p) override;
    void OnTapMove(POINT p) override;
    BOOL OnScreenMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int LoadSkin();
    std::wstring Label(unsigned id);

    TipModel model_;
    SkinFrame frames_[5];  // per person, percent, bill, people, tip: the order they are drawn in
    ListButton percentList_;
    ListButton peopleList_;
    CurrencyFormat currency_;
};
