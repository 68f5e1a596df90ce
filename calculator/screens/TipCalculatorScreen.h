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

    // An amount as the boxes show it: in the user's currency format or after "$", and when longer than the
    // box takes, the plain text; "#" when that does not fit either.
    static std::wstring Amount(const std::wstring& plain, int regionalCurrency, const CurrencyFormat& format,
                               size_t room);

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
