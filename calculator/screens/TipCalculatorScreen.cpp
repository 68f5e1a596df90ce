// The tip calculator screen: amounts from the display at every paint, lists of percentages and people.
#include "TipCalculatorScreen.h"

#include "CalculatorCore.h"
#include "ConverterResources.h"
#include "ConverterScreens.h"
#include "DisplayFormatter.h"
#include "Language.h"
#include "ScreenState.h"
#include "Settings.h"
#include "StringUtil.h"
#include "SysUtil.h"

// Splits the amount on the calculator's display, plus a tip, among a number of people.
// OnInitDialog builds the controls, brings the stored choices into the model and fills both lists.
// A pick comes back as a window message to OnScreenMessage, which updates the model and the
// settings and asks for a repaint. DrawScreen does the rest: it reads the display, hands the bill
// to the model and shows the model's results through Amount, which shortens what does not fit its
// box.
TipCalculatorScreen::TipCalculatorScreen(SkinBitmap* background, const wchar_t* section)
    : ConverterScreen(background, section), currency_()
{
}

int TipCalculatorScreen::LoadSkin()
{
    ReadDisplayStyle();
    static const int kFrames[5][4] = {
        {121, 94, 237, 132}, {49, 54, 117, 92}, {49, 5, 237, 43}, {169, 54, 237, 92}, {1, 94, 117, 132}};
    for (int i = 0; i < 5; ++i)
        MakeFrame(frames_[i], kFrames[i][0], kFrames[i][1], kFrames[i][2], kFrames[i][3], normal_, frameType_);
    if (!CreateMenuButton()) return 0;
    const POINT percentAt = ReadLocation(L"BtnPercentageLocation");
    const std::wstring percentName = ReadName(L"BtnPercentage", L"PercentageButton");
    if (!percentList_.Create(percentAt.x, percentAt.y, percentName.c_str(), m_hWnd, m_hWnd, WM_TIP_PERCENT_PICK,
                             ListHeight(150, 120)))
        return 0;
    const POINT peopleAt = ReadLocation(L"BtnNumPeopleLocation");
    const std::wstring peopleName = ReadName(L"BtnNumPeople", L"NumPeopleButton");
    return peopleList_.Create(peopleAt.x, peopleAt.y, peopleName.c_str(), m_hWnd, m_hWnd, WM_TIP_PEOPLE_PICK,
                              ListHeight(150, 120));
}

BOOL TipCalculatorScreen::OnInitDialog()
{
    CDialog::OnInitDialog();
    LoadSkin();
    Settings* settings = Screens().settings;
    // The settings hold list positions, not percentages or head counts: the same numbers go to
    // SetCurSel below. A position the model refuses is replaced by a default.
    if (!model_.SelectPercent(int(settings->tipPercentage))) settings->tipPercentage = 15;
    if (!model_.SelectPeople(int(settings->tipPeople))) settings->tipPeople = 2;
    // Selects once more so that the model also holds a default put in just above; for a position
    // already accepted this changes nothing.
    model_.SelectPercent(int(settings->tipPercentage));
    model_.SelectPeople(int(settings->tipPeople));
    wchar_t text[64] = {};
    for (int i = 0; i < TipModel::kPercentCount; ++i) {
        model_.GetPercentItemText(i, text);
        percentList_.AddString(text);
    }
    for (int i = 0; i < TipModel::kPeopleListCount; ++i) {
        model_.GetPeopleItemText(i, text);
        peopleList_.AddString(text);
    }
    // The selection comes after the strings are added, since the positions refer to those entries.
    percentList_.SetCurSel(int(settings->tipPercentage));
    peopleList_.SetCurSel(int(settings->tipPeople));
    // The format is read once here, and each paint reuses it.
    ReadUserCurrencyFormat(&currency_);
    return TRUE;
}

std::wstring TipCalculatorScreen::Label(unsigned id)
{
    wchar_t text[41] = {};
    GetStringUtil()->LoadResString(text, GetLanguage()->LocalizeStringId(id), 41);
    return text;
}

std::wstring TipCalculatorScreen::Amount(const std::wstring& plain, int regionalCurrency,
                                         const CurrencyFormat& format, AmountBox box)
{
    // The most characters each box can show, currency sign included: 13 for the bill, 9 for the
    // tip and the share.
    const size_t room = box == kBillBox ? 13 : 9;
    std::wstring shown;
    if (regionalCurrency) {
        // The cut to 20 is still longer than either box, so a shortened amount can't pass the size
        // test below and be taken for the whole one.
        shown = FormatUserCurrency(plain.c_str(), format).substr(0, 20);
        // An amount the currency formatting leaves empty is shown as plain text.
        if (shown.empty()) shown = plain;
    } else {
        shown = L"$" + plain;
    }
    if (shown.size() <= room) return shown;
    if (box == kBillBox) return L"#";
    // Dropping the currency sign may be enough: "$123456.78" has 10 characters and is too long for
    // the tip box, but "123456.78" has 9 and fits.
    if (plain.size() <= room) return plain;
    // The share in fixed notation keeps two decimals at most before giving up.
    if (box == kShareBox && plain.find_first_of(L"eE") == std::wstring::npos) {
        wchar_t money[DisplayFormatter::kTextSize] = {};
        wcsncpy(money, plain.c_str(), DisplayFormatter::kTextSize - 1);
        GetDisplayFormatter()->FormatMoney(money);
        const std::wstring rounded = money;
        // The strict comparison keeps a place for the "$": 8 characters become 9 with it, while 9
        // characters go out without it on the next line.
        if (rounded.size() < room) return L"$" + rounded;
        if (rounded.size() <= room) return rounded;
    }
    return L"#";
}

void TipCalculatorScreen::DrawScreen(HDC dc, const RECT& clip)
{
    menuButton_.Draw(dc, clip, 1);
    percentList_.Draw(dc, clip, 1);
    peopleList_.Draw(dc, clip, 1);
    for (SkinFrame& frame : frames_) frame.Draw(dc);
    DrawRules(dc);

    const int regionalCurrency = int(Screens().settings->regionalCurrency);
    wchar_t raw[DisplayFormatter::kTextSize] = {}, mantissa[DisplayFormatter::kTextSize] = {},
            exponent[DisplayFormatter::kTextSize] = {};
    Screens().core->FormatDisplay(raw, mantissa, exponent, 0, 0);
    // The bill is set before tip and perPerson are read below, so both belong to the amount now on
    // the display.
    model_.SetBill(AmountOf(raw));

    // An error word on the display is shown as the display shows it; the bill is 0.
    wchar_t word[DisplayFormatter::kTextSize] = {}, wordFull[DisplayFormatter::kTextSize] = {},
            wordExponent[DisplayFormatter::kTextSize] = {};
    // An ordinary bill passes only its mantissa to Amount; the exponent is drawn on its own
    // further down.
    std::wstring bill = GetDisplayFormatter()->LocalizeErrorText(raw, wordFull, word, wordExponent)
                                ? std::wstring(word)
                                : Amount(mantissa, regionalCurrency, currency_, kBillBox);
    wchar_t number[64] = {};
    StringUtil* strings = GetStringUtil();
    strings->DoubleToText(number, model_.tip, 12);
    const std::wstring tip = Amount(number, regionalCurrency, currency_, kTipBox);
    strings->DoubleToText(number, model_.perPerson, 12);
    const std::wstring perPerson = Amount(number, regionalCurrency, currency_, kShareBox);
    wchar_t percent[64] = {}, people[64] = {};
    model_.GetPercent(percent);
    model_.GetPeople(people);

    struct Item {
        unsigned label;
        int labelX, labelY, valueX, valueY;
        std::wstring value;
    };
    // The bill must stay first: the drawing loop recognises it by its address to give it the
    // exponent.
    const Item items[] = {{IDS_TIP_BILL, 230, 5, 230, 15, bill},
                          {IDS_TIP_PERCENT, 109, 54, 111, 62, percent},
                          {IDS_TIP_PEOPLE, 230, 54, 230, 62, people},
                          {IDS_TIP_AMOUNT, 109, 94, 111, 102, tip},
                          {IDS_TIP_PER_PERSON, 230, 94, 230, 102, perPerson}};
    std::wstring screenText;
    for (const Item& item : items) {
        const std::wstring label = Label(item.label);
        Text(dc, item.labelX, item.labelY, 12, 400, label.c_str());
        // With an exponent, the bill moves from x 230 to x 193, and the exponent takes its old
        // place in type 6 smaller.
        if (&item == &items[0] && exponent[0]) {
            Text(dc, 193, 15, textHeight_, textWeight_, item.value.c_str());
            Text(dc, 230, 15, textHeight_ - 6, textWeight_, exponent);
        } else {
            Text(dc, item.valueX, item.valueY, textHeight_, textWeight_, item.value.c_str());
        }
        // Builds one line from the same strings that are drawn: label, space, value, with "|"
        // between the items.
        screenText += (screenText.empty() ? L"" : L"|") + label + L" " + item.value;
    }
    SetScreenText(screenText);
}

void TipCalculatorScreen::OnTapDown(POINT p)
{
    // The first control to accept the tap ends the search, so one tap can't press two controls.
    if (percentList_.OnMouseDown(p) || peopleList_.OnMouseDown(p)) return;
    menuButton_.OnMouseDown(p);
}

void TipCalculatorScreen::OnTapUp(POINT p)
{
    // The release goes to all three controls, wherever it lands, so the one that was pressed hears
    // of it too.
    percentList_.OnMouseUp(p);
    peopleList_.OnMouseUp(p);
    menuButton_.OnMouseUp(p);
}

void TipCalculatorScreen::OnTapMove(POINT p)
{
    percentList_.OnMouseMove(p);
    peopleList_.OnMouseMove(p);
    menuButton_.OnMouseMove(p);
}

BOOL TipCalculatorScreen::OnScreenMessage(UINT message, WPARAM wParam, LPARAM)
{
    Settings* settings = Screens().settings;
    if (message == WM_TIP_PERCENT_PICK) {
        // The setting follows only when the model accepts the position, so a refused pick leaves
        // both the model and the stored value alone.
        if (model_.SelectPercent(int(wParam))) settings->tipPercentage = uint32_t(wParam);
    } else if (message == WM_TIP_PEOPLE_PICK) {
        if (model_.SelectPeople(int(wParam))) settings->tipPeople = uint32_t(wParam);
    } else {
        return FALSE;
    }
    // Nothing is calculated here; the repaint works out the amounts with the new choice.
    Invalidate(FALSE);
    return TRUE;
}
