// The unit converter screen: a category, two units and two value boxes, one of them the calculator's display.
#pragma once
#include "ConverterScreen.h"
#include "ListButton.h"
#include "UnitConverter.h"

// Pairs a UnitConverter with the lists and value boxes through which it is shown and changed. The
// model is a member, and Model() hands out a reference to it, so a caller works on the screen's
// own state and not on a copy. That reference is good only while the screen lives. Painting,
// stylus input and window messages arrive through the ConverterScreen overrides.
class UnitConverterScreen : public ConverterScreen {
public:
    UnitConverterScreen(SkinBitmap* background, const wchar_t* section);

    BOOL OnInitDialog() override;
    UnitConverter& Model() { return model_; }

protected:
    void DrawScreen(HDC dc, const RECT& clip) override;
    void OnTapDown(POINT p) override;
    void OnTapUp(POINT p) override;
    void OnTapMove(POINT p) override;
    BOOL OnScreenMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int LoadSkin();
    void FillUnitLists();
    void SelectUnitLists();
    void SwitchInputSide(int side);
    void OnCategoryPick(int index);
    void OnUnitPick(int fromList, int index);
    ListButton* Lists(int i);

    UnitConverter model_;
    SkinFrame categoryFrame_;
    SkinFrame topFrame_;
    SkinFrame topDarkFrame_;
    SkinFrame bottomDarkFrame_;
    SkinFrame bottomFrame_;
    ListButton categoryList_;
    ListButton fromList_;
    ListButton toList_;
    int inputSide_;
    RECT topBox_;
    RECT bottomBox_;
};
