// The unit converter screen: lists, boxes, the live conversion of the display and the switch of input side.
#include "UnitConverterScreen.h"

#include "CalculatorCore.h"
#include "ClothingSizeDialog.h"
#include "ConverterResources.h"
#include "ConverterScreens.h"
#include "DisplayFormatter.h"
#include "Language.h"
#include "ScreenState.h"
#include "Settings.h"
#include "StringUtil.h"
#include "SysUtil.h"

namespace {

// Returns the folder as a value so that the constructor can pass it to the model in its
// initializer list.
std::wstring AppFolder()
{
    wchar_t folder[SysUtil::kPathSize] = {};
    GetSysUtil()->GetAppFolder(folder);
    return folder;
}

} // namespace

// The two boxes repeat the coordinates of the top and bottom frames made in LoadSkin; OnTapDown
// uses them as tap targets. A frame that moves needs its box moved as well.
UnitConverterScreen::UnitConverterScreen(SkinBitmap* background, const wchar_t* section)
    : ConverterScreen(background, section), model_(AppFolder().c_str()), inputSide_(0),
      topBox_{S(49), S(54), S(237), S(92)}, bottomBox_{S(49), S(94), S(237), S(132)}
{
}

// Gives the three lists numbers so that loops can treat them alike: 0 category, 1 from, 2 to.
// Other numbers are not allowed.
ListButton* UnitConverterScreen::Lists(int i)
{
    ListButton* lists[] = {&categoryList_, &fromList_, &toList_};
    return lists[i];
}

int UnitConverterScreen::LoadSkin()
{
    ReadDisplayStyle();
    MakeFrame(categoryFrame_, 97, 5, 237, 43, normal_, frameType_);
    MakeFrame(topFrame_, 49, 54, 237, 92, normal_, frameType_);
    MakeFrame(bottomFrame_, 49, 94, 237, 132, normal_, frameType_);
    // Each value box has a normal and a dark frame on the same rectangle; DrawScreen picks one by
    // the input side.
    MakeFrame(topDarkFrame_, 49, 54, 237, 92, dark_, frameType_);
    MakeFrame(bottomDarkFrame_, 49, 94, 237, 132, dark_, frameType_);
    if (!CreateMenuButton()) return 0;
    struct ListSpec {
        const wchar_t* location;
        const wchar_t* nameKey;
        const wchar_t* name;
        UINT message;
        int portrait, wide;
    };
    // The rows follow the numbering of Lists, which pairs row i with list i. Each list reports its
    // picks with its own message.
    static const ListSpec kLists[] = {
        {L"BtnConversionLocation", L"BtnConversion", L"ConversionButton", WM_UNIT_CATEGORY_PICK, 165, 165},
        {L"BtnFromLocation", L"BtnFrom", L"ConvertFromButton", WM_UNIT_FROM_PICK, 150, 120},
        {L"BtnToLocation", L"BtnTo", L"ConvertToButton", WM_UNIT_TO_PICK, 150, 75},
    };
    for (int i = 0; i < 3; ++i) {
        const ListSpec& spec = kLists[i];
        const POINT at = ReadLocation(spec.location);
        const std::wstring name = ReadName(spec.nameKey, spec.name);
        if (!Lists(i)->Create(at.x, at.y, name.c_str(), m_hWnd, m_hWnd, spec.message,
                              ListHeight(spec.portrait, spec.wide)))
            return 0;
    }
    return 1;
}

BOOL UnitConverterScreen::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Creates the list buttons, so it must come before any string is added to them.
    LoadSkin();
    Settings* settings = Screens().settings;
    // Stored choices are clamped into the model's ranges and written back as the model took them.
    model_.RestoreSelection(int(settings->unitSection), int(settings->unitFrom), int(settings->unitTo));
    settings->unitSection = uint32_t(model_.GetCategory());
    settings->unitFrom = uint32_t(model_.GetFromUnit());
    settings->unitTo = uint32_t(model_.GetToUnit());
    wchar_t text[UnitConverter::kTextSize] = {};
    for (int i = 0; i < model_.GetCategoryCount(); ++i) {
        model_.GetCategoryName(i, text);
        categoryList_.AddString(text);
    }
    wchar_t clothing[41] = {};
    GetStringUtil()->LoadResString(clothing, GetLanguage()->LocalizeStringId(IDS_CLOTHING_ENTRY), 41);
    // The clothing entry is no category of the model. Added last, it takes the position right
    // after the categories, by which OnCategoryPick recognises it.
    categoryList_.AddString(clothing);
    categoryList_.SetCurSel(model_.GetCategory());
    FillUnitLists();
    // Any nonzero stored value becomes 1, the top box. It is set before SelectUnitLists, which
    // depends on it.
    inputSide_ = settings->unitFromSelect ? 1 : 0;
    SelectUnitLists();
    return TRUE;
}

// Both lists get every unit of the current category in the same order, so a list position is also
// the model's unit number.
void UnitConverterScreen::FillUnitLists()
{
    fromList_.ResetContent();
    toList_.ResetContent();
    wchar_t name[UnitConverter::kTextSize] = {};
    for (int i = 0; i < model_.GetUnitCount(); ++i) {
        model_.GetUnitName(i, name);
        fromList_.AddString(name);
        toList_.AddString(name);
    }
}

// The from list goes with the top box and the to list with the bottom one, while the model's from
// unit is the input's. With the input at the bottom, from unit 3 and to unit 5, the from list
// selects 5 and the to list 3.
void UnitConverterScreen::SelectUnitLists()
{
    const int from = model_.GetFromUnit(), to = model_.GetToUnit();
    fromList_.SetCurSel(inputSide_ ? from : to);
    toList_.SetCurSel(inputSide_ ? to : from);
}

void UnitConverterScreen::DrawScreen(HDC dc, const RECT& clip)
{
    menuButton_.Draw(dc, clip, 1);
    for (int i = 0; i < 3; ++i) Lists(i)->Draw(dc, clip, 1);
    // Of the two value boxes, the input gets the normal frame and the result the dark one.
    categoryFrame_.Draw(dc);
    (inputSide_ ? topFrame_ : topDarkFrame_).Draw(dc);
    (inputSide_ ? bottomDarkFrame_ : bottomFrame_).Draw(dc);
    DrawRules(dc);

    wchar_t category[UnitConverter::kTextSize] = {};
    model_.GetCategoryName(model_.GetCategory(), category);
    Text(dc, 231, 10, textHeight_ - 2, textWeight_, category);

    CalculatorCore* core = Screens().core;
    const int regional = int(Screens().settings->regionalSettings);
    wchar_t full[DisplayFormatter::kTextSize] = {}, mantissa[DisplayFormatter::kTextSize] = {},
            exponent[DisplayFormatter::kTextSize] = {}, raw[DisplayFormatter::kTextSize] = {};
    wchar_t converted[UnitConverter::kTextSize] = {};
    wchar_t outFull[DisplayFormatter::kTextSize] = {}, outMantissa[DisplayFormatter::kTextSize] = {},
            outExponent[DisplayFormatter::kTextSize] = {};
    // This text is for showing, in the user's regional format; the conversion takes its number
    // from the second call, made without that format.
    core->FormatDisplay(full, mantissa, exponent, 1, regional);
    wchar_t rawMantissa[DisplayFormatter::kTextSize] = {}, rawExponent[DisplayFormatter::kTextSize] = {};
    core->FormatDisplay(raw, rawMantissa, rawExponent, 0, 0);
    model_.ConvertText(converted, AmountOf(raw), 0);
    // The result gets the same regional setting as the input, so both boxes look alike.
    GetDisplayFormatter()->FormatNumber(converted, outFull, outMantissa, outExponent, regional, kScreenDigits);

    wchar_t fromName[UnitConverter::kTextSize] = {}, toName[UnitConverter::kTextSize] = {};
    model_.GetFromUnitShortName(fromName);
    model_.GetToUnitShortName(toName);
    // The input is drawn at 54 when it is the top box and at 94 when it is the bottom one; the
    // result takes the other place.
    const int inputY = inputSide_ ? 54 : 94, otherY = inputSide_ ? 94 : 54;
    DrawValueBox(dc, inputY, fromName, mantissa, exponent);
    DrawValueBox(dc, otherY, toName, outMantissa, outExponent);

    auto shown = [](const wchar_t* m, const wchar_t* e, const wchar_t* unit) {
        return std::wstring(m) + (e[0] ? std::wstring(L"e") + e : L"") + L" " + unit;
    };
    const std::wstring input = shown(mantissa, exponent, fromName), output = shown(outMantissa, outExponent, toName);
    // The top box always comes before the bottom one in the text, whichever of them holds the
    // input.
    SetScreenText(std::wstring(category) + L"|" + (inputSide_ ? input : output) + L"|" + (inputSide_ ? output : input));
}

// Moves the input to the other box without changing the quantity: the result becomes the display's
// number and the two units trade roles. If the input shows 2 and the result 200, the display then
// holds 200 and converts back towards 2.
void UnitConverterScreen::SwitchInputSide(int side)
{
    // A tap on the box that already has the input must not convert the display a second time.
    if (side == inputSide_) return;
    CalculatorCore* core = Screens().core;
    Settings* settings = Screens().settings;
    wchar_t raw[DisplayFormatter::kTextSize] = {}, m[DisplayFormatter::kTextSize] = {},
            e[DisplayFormatter::kTextSize] = {};
    core->FormatDisplay(raw, m, e, 0, 0);
    wchar_t converted[UnitConverter::kTextSize] = {};
    // The conversion needs the old units and the old display, so it comes before both are
    // replaced.
    model_.ConvertText(converted, AmountOf(raw), 0);
    core->SetDisplayText(converted);
    model_.CommitConversion(converted);
    // The lists need no new selection: units and input side change together, so each box keeps its
    // unit.
    std::swap(settings->unitFrom, settings->unitTo);
    model_.SetFromUnit(int(settings->unitFrom));
    model_.SetToUnit(int(settings->unitTo));
    inputSide_ = side;
    settings->unitFromSelect = uint32_t(side);
    Invalidate(FALSE);
}

void UnitConverterScreen::OnTapDown(POINT p)
{
    // The value boxes are tested before the lists, and a tap inside one ends here even when the
    // input side stays the same.
    if (sys_->PointInRect(p.x, p.y, topBox_.left, topBox_.top, topBox_.right, topBox_.bottom)) {
        SwitchInputSide(1);
        return;
    }
    if (sys_->PointInRect(p.x, p.y, bottomBox_.left, bottomBox_.top, bottomBox_.right, bottomBox_.bottom)) {
        SwitchInputSide(0);
        return;
    }
    // The first list to accept the tap keeps it from the other lists and from the menu button.
    for (int i = 0; i < 3; ++i)
        if (Lists(i)->OnMouseDown(p)) return;
    menuButton_.OnMouseDown(p);
}

void UnitConverterScreen::OnTapUp(POINT p)
{
    // Lists and menu button all hear of the release, not just the one under it.
    for (int i = 0; i < 3; ++i) Lists(i)->OnMouseUp(p);
    menuButton_.OnMouseUp(p);
}

void UnitConverterScreen::OnTapMove(POINT p)
{
    for (int i = 0; i < 3; ++i) Lists(i)->OnMouseMove(p);
    menuButton_.OnMouseMove(p);
}

void UnitConverterScreen::OnCategoryPick(int index)
{
    // The clothing entry opens its own dialog; once that closes, the screen goes on as if the
    // first category had been picked.
    if (index == UnitConverter::kCategoryCount) {
        ClothingSizeDialog dialog(this);
        dialog.DoModal();
        categoryList_.SetCurSel(0);
        index = 0;
    }
    // A category the model refuses leaves settings and lists as they were.
    if (!model_.SelectCategory(index)) return;
    Settings* settings = Screens().settings;
    settings->unitSection = uint32_t(index);
    // The unit lists are refilled before the selection, because refilling empties them first.
    FillUnitLists();
    // A new category starts with its first two units, as old unit numbers would mean other units
    // here.
    settings->unitFrom = 0;
    settings->unitTo = 1;
    SelectUnitLists();
    Invalidate(FALSE);
}

void UnitConverterScreen::OnUnitPick(int fromList, int index)
{
    Settings* settings = Screens().settings;
    // The model's from unit is always the input's unit, whichever box holds it.
    if ((fromList != 0) == (inputSide_ != 0)) {
        model_.SetFromUnit(index);
        // Stores the unit the model now holds rather than the raw position, so the setting and the
        // model agree.
        settings->unitFrom = uint32_t(model_.GetFromUnit());
    } else {
        model_.SetToUnit(index);
        settings->unitTo = uint32_t(model_.GetToUnit());
    }
    Invalidate(FALSE);
}

BOOL UnitConverterScreen::OnScreenMessage(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_UNIT_CATEGORY_PICK:
        // wParam carries the position picked in the list.
        OnCategoryPick(int(wParam));
        return TRUE;
    case WM_UNIT_FROM_PICK:
        // The first argument tells which list was used, 1 for from and 0 for to; OnUnitPick works
        // out the unit's role.
        OnUnitPick(1, int(wParam));
        return TRUE;
    case WM_UNIT_TO_PICK:
        OnUnitPick(0, int(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}
