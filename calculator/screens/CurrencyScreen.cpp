// The currency converter screen: rows, currency lists, swapping the input row and the rates update.
#include "CurrencyScreen.h"

#include "CalculatorCore.h"
#include "ConverterResources.h"
#include "ConverterScreens.h"
#include "CurrencyConverter.h"
#include "DisplayFormatter.h"
#include "Language.h"
#include "ScreenState.h"
#include "Settings.h"
#include "StringUtil.h"
#include "SysUtil.h"

#include <cwchar>

namespace {

// List index of a table index: the full list follows the recent lines and the separator.
int ListIndexOf(int tableIndex) { return tableIndex + CurrencyConverter::kSeparator + 1; }

// Builds the text of one list line, such as "(EUR) Euro"; the separator is a line of 74 dashes.
// The buffers start zeroed, so an entry that GetEntry does not fill reads "() " instead of stray
// characters.
std::wstring EntryLine(CurrencyConverter& converter, int listIndex)
{
    if (listIndex == CurrencyConverter::kSeparator) return std::wstring(74, L'-');
    wchar_t code[16] = {}, name[64] = {}, symbol[16] = {};
    converter.GetEntry(listIndex, code, name, symbol);
    return L"(" + std::wstring(code) + L") " + name;
}

} // namespace

// The row rectangles are the tap areas that OnTapDown tests, in scaled pixels. They match the
// frames of LoadSkin: 54 to 92 for the upper row and 94 to 132 for the lower, so a tap in the gap
// between them hits neither row.
CurrencyScreen::CurrencyScreen(SkinBitmap* background, const wchar_t* section)
    : ConverterScreen(background, section), converter_(Currencies()), update_(converter_, *Screens().settings),
      source_(), target_(), inputUpper_(0), status_(kLastUpdate), updateTookTap_(0),
      upperRow_{S(49), S(54), S(237), S(54) + S(38)}, lowerRow_{S(49), S(94), S(237), S(94) + S(38)}
{
}

// Close can still reload the converter and write the date into the settings when the new rates
// file is already in place, so both must outlive this screen.
CurrencyScreen::~CurrencyScreen()
{
    // A running transfer ends by itself; its window is going away.
    update_.Close();
}

// Needs the dialog's window, which the keys take as their parent. The order of the keys matters:
// each location read falls back to the one before it, from menu to To, From and Update. It returns
// 0 at the first key that cannot be created, and the later ones are then not created.
int CurrencyScreen::LoadSkin()
{
    ReadDisplayStyle();
    MakeFrame(statusFrame_, 97, 5, 237, 43, normal_, frameType_);
    // Each row has two frames on the same rectangle, a dark one for when it holds the input and a
    // normal one for when it shows the result. DrawScreen picks one per row by inputUpper_.
    MakeFrame(upperFrame_, 49, 54, 237, 92, normal_, frameType_);
    MakeFrame(upperInputFrame_, 49, 54, 237, 92, dark_, frameType_);
    MakeFrame(lowerInputFrame_, 49, 94, 237, 132, dark_, frameType_);
    MakeFrame(lowerFrame_, 49, 94, 237, 132, normal_, frameType_);
    if (!CreateMenuButton()) return 0;
    // A missing location keeps the previous key's place (read and scaled once).
    const POINT toAt = ReadLocation(L"BtnToLocation", menuButton_.GetPosition());
    const std::wstring toName = ReadName(L"BtnTo", L"ConvertToButton");
    if (!toList_.Create(toAt.x, toAt.y, toName.c_str(), m_hWnd, m_hWnd, WM_CURRENCY_TO_PICK, ListHeight(150, 75)))
        return 0;
    const POINT fromAt = ReadLocation(L"BtnFromLocation", toAt);
    const std::wstring fromName = ReadName(L"BtnFrom", L"ConvertFromButton");
    if (!fromList_.Create(fromAt.x, fromAt.y, fromName.c_str(), m_hWnd, m_hWnd, WM_CURRENCY_FROM_PICK,
                          ListHeight(150, 120)))
        return 0;
    const POINT updateAt = ReadLocation(L"BtnUpdateLocation", fromAt);
    const std::wstring updateName = ReadName(L"BtnUpdate", L"ConvertFromButton");
    return updateButton_.Create(RECT{updateAt.x, updateAt.y, 0, 0}, updateName.c_str(), m_hWnd, nullptr, 0, 9, 0);
}

// Restores the stored pair of currencies. The lists are filled once before the selection and once
// after it, because selecting can change the recent lines at their top.
BOOL CurrencyScreen::OnInitDialog()
{
    CDialog::OnInitDialog();
    LoadSkin();
    Settings* settings = Screens().settings;
    inputUpper_ = settings->currencyFromSelect ? 1 : 0;
    FillLists();
    // Stored lines outside the list, or the separator, fall back to the first two lines.
    const int count = converter_.GetListCount();
    auto usable = [&](uint32_t line) { return int(line) < count && int(line) != CurrencyConverter::kSeparator; };
    if (!usable(settings->currencyFrom)) settings->currencyFrom = 0;
    if (!usable(settings->currencyTo)) settings->currencyTo = 1;
    converter_.SelectSourceCurrency(int(settings->currencyFrom), 1);
    converter_.SelectTargetCurrency(int(settings->currencyTo), 1);
    // The selection may have come from a recent line, whose number can mean another currency
    // later. Its place in the full list is stored instead: table entry 0 becomes line kSeparator +
    // 1.
    settings->currencyFrom = uint32_t(ListIndexOf(converter_.GetSourceIndex()));
    settings->currencyTo = uint32_t(ListIndexOf(converter_.GetTargetIndex()));
    ReadSide(source_, int(settings->currencyFrom));
    ReadSide(target_, int(settings->currencyTo));
    FillLists();
    return TRUE;
}

// Both lists get the same lines in the converter's own order, so a picked line number can go
// straight to the converter as an entry index.
void CurrencyScreen::FillLists()
{
    fromList_.ResetContent();
    toList_.ResetContent();
    for (int i = 0; i < converter_.GetListCount(); ++i) {
        const std::wstring line = EntryLine(converter_, i);
        fromList_.AddString(line);
        toList_.AddString(line);
    }
    fromList_.SetCurSel(0);
    toList_.SetCurSel(0);
}

// Refills everything only when the number of lines differs. Otherwise just the lines from 0 to the
// separator are replaced, and the long full list below them stays as it is.
void CurrencyScreen::RefreshRecentLines()
{
    // The recent lines may have changed since the lists were filled (a pick or new rates).
    if (fromList_.GetCount() != converter_.GetListCount()) {
        FillLists();
        return;
    }
    for (ListButton* list : {&fromList_, &toList_}) {
        for (int i = 0; i <= CurrencyConverter::kSeparator; ++i) list->DeleteString(0);
        for (int i = CurrencyConverter::kSeparator; i >= 0; --i) list->InsertString(0, EntryLine(converter_, i));
    }
}

// Keeps a copy of the entry's texts for drawing. When the converter has no such entry, the side
// keeps its former currency. wcsncpy writes no terminator when the text fills its limit, so the
// last element of each array is set by hand: a code is cut to 5 characters and a name to 40.
void CurrencyScreen::ReadSide(Side& side, int listIndex)
{
    wchar_t code[16] = {}, name[64] = {}, symbol[16] = {};
    if (!converter_.GetEntry(listIndex, code, name, symbol)) return;
    wcsncpy(side.code, code, 5);
    side.code[5] = 0;
    wcsncpy(side.name, name, 40);
    side.name[40] = 0;
    wcsncpy(side.symbol, symbol, 5);
    side.symbol[5] = 0;
}

// Draws one value and returns the same text in shown for the window text. Mantissa "12.5" with
// code "EUR" gives "12.5 EUR"; with exponent "20" it gives "12.5e20 EUR".
void CurrencyScreen::DrawRow(HDC dc, int upper, const Side& side, const wchar_t* value, std::wstring& shown)
{
    wchar_t full[DisplayFormatter::kTextSize] = {}, mantissa[DisplayFormatter::kTextSize] = {},
            exponent[DisplayFormatter::kTextSize] = {};
    // An error word (on the display, or a conversion past the range of numbers) shows as the display shows it.
    if (!GetDisplayFormatter()->LocalizeErrorText(value, full, mantissa, exponent))
        GetDisplayFormatter()->FormatCurrency(value, side.symbol, full, mantissa, exponent,
                                              int(Screens().settings->regionalCurrency), kScreenDigits);
    DrawValueBox(dc, upper ? 54 : 94, side.code, mantissa, exponent);
    shown = std::wstring(mantissa) + (exponent[0] ? std::wstring(L"e") + exponent : L"") + L" " + side.code;
}

std::wstring CurrencyScreen::StatusLabel()
{
    wchar_t text[41] = {};
    if (status_ == kError) return L"Error";
    const unsigned id = status_ == kDownloading ? IDS_CURRENCY_DOWNLOADING : IDS_CURRENCY_LAST_UPDATE;
    GetStringUtil()->LoadResString(text, GetLanguage()->LocalizeStringId(id), 41);
    std::wstring label = text;
    // Only the last-update text loses its final four characters: one of 16 keeps 12, and one
    // shorter than four becomes empty, since the subtraction would otherwise wrap round.
    if (status_ == kLastUpdate) label = label.substr(0, label.size() >= 4 ? label.size() - 4 : 0);
    return label;
}

// Reads the calculator's display and converts it anew on every paint, so no amount is stored here
// and an Invalidate is enough to show a change of currency, rates or input row.
void CurrencyScreen::DrawScreen(HDC dc, const RECT& clip)
{
    statusFrame_.Draw(dc);
    (inputUpper_ ? upperInputFrame_ : upperFrame_).Draw(dc);
    (inputUpper_ ? lowerFrame_ : lowerInputFrame_).Draw(dc);
    DrawRules(dc);
    menuButton_.Draw(dc, clip, 1);
    updateButton_.Draw(dc, clip, 1);
    const RECT key = updateButton_.GetRect();
    wchar_t update[41] = {};
    GetStringUtil()->LoadResString(update, GetLanguage()->LocalizeStringId(IDS_CURRENCY_UPDATE), 41);
    // Subtracting the text height before halving centres the label: a key from 100 to 130 with
    // S(12) equal to 12 puts the top at 109, leaving 9 above and below.
    sys_->DrawSkinText((key.left + key.right) / 2, (key.top + key.bottom - S(12)) / 2, S(12), 400, font_.c_str(), update,
                       dc, updateButton_.TextColor(), 1, kKeyColor);
    fromList_.Draw(dc, clip, 1);
    toList_.Draw(dc, clip, 1);

    // The amount is read unformatted, so regional separators cannot cut it short.
    wchar_t raw[DisplayFormatter::kTextSize] = {}, m[DisplayFormatter::kTextSize] = {},
            e[DisplayFormatter::kTextSize] = {};
    Screens().core->FormatDisplay(raw, m, e, 0, 0);
    std::wstring inputText, outputText;
    // source_ belongs to the input and target_ to the result, wherever they stand; inputUpper_
    // alone decides which of them is drawn in the upper row.
    DrawRow(dc, inputUpper_, source_, raw, inputText);
    DrawRow(dc, !inputUpper_, target_, Converted(raw).c_str(), outputText);

    const std::wstring label = StatusLabel();
    Text(dc, 230, 6, 12, textWeight_, label.c_str());
    wchar_t date[21] = {};
    const SYSTEMTIME& when = Screens().settings->downloadDate;
    // The date stays empty while a download or an error is shown, and also when the stored year is
    // 0, meaning no date has been recorded.
    if (status_ == kLastUpdate && when.wYear) sys_->FormatShortDate(date, 21, when.wDay, when.wMonth, when.wYear);
    Text(dc, 230, 13, textHeight_, textWeight_, date);
    // The window text lists the rows by position, not by role: the status with any date, then the
    // upper row, then the lower, separated by "|".
    const std::wstring upper = inputUpper_ ? inputText : outputText, lower = inputUpper_ ? outputText : inputText;
    SetScreenText(label + (date[0] ? L" " + std::wstring(date) : L"") + L"|" + upper + L"|" + lower);
}

std::wstring CurrencyScreen::Converted(const wchar_t* amount)
{
    wchar_t result[DisplayFormatter::kTextSize] = L"0";
    if (converter_.SetAmount(AmountOf(amount))) converter_.GetResultText(result, 0);
    return result;
}

// Makes the other row the input while each currency stays in its row: source and target change
// places and inputUpper_ flips with them. The converted value becomes the calculator's display, so
// an error word there is replaced by "0".
void CurrencyScreen::SwapInput()
{
    Settings* settings = Screens().settings;
    wchar_t raw[DisplayFormatter::kTextSize] = {}, m[DisplayFormatter::kTextSize] = {},
            e[DisplayFormatter::kTextSize] = {};
    Screens().core->FormatDisplay(raw, m, e, 0, 0);
    // The conversion must run before the selections below, while the converter still has the old
    // direction. Both indexes are also read before either selection changes them.
    Screens().core->SetDisplayText(Converted(raw).c_str());
    const int from = ListIndexOf(converter_.GetTargetIndex()), to = ListIndexOf(converter_.GetSourceIndex());
    settings->currencyFrom = uint32_t(from);
    settings->currencyTo = uint32_t(to);
    converter_.SelectSourceCurrency(from, 0);
    converter_.SelectTargetCurrency(to, 0);
    ReadSide(source_, from);
    ReadSide(target_, to);
    inputUpper_ = !inputUpper_;
    settings->currencyFromSelect = uint32_t(inputUpper_);
    Invalidate(FALSE);
}

// The status timer of an earlier result is stopped before the status changes; left running, it
// would put kLastUpdate over the download's own label.
int CurrencyScreen::StartDownload()
{
    if (update_.GetState() == CurrencyUpdate::kRunning) return 0;
    ::KillTimer(m_hWnd, kStatusTimer);
    status_ = update_.Start(m_hWnd, WM_SCREEN_DOWNLOAD_PROGRESS) ? kDownloading : kError;
    Invalidate(FALSE);
    return 1;
}

void CurrencyScreen::OnProgress(WPARAM code, LPARAM value)
{
    // The update handles the code first: on completion it reloads the currencies, and only then
    // can FillLists show the new ones.
    const CurrencyUpdate::State state = update_.OnProgress(code, value);
    // Start, request, blocks and the connection manager's proxy notices are no final word.
    if (code == kHttpStarted || code == kHttpRequestSent || code == kHttpBlockWritten ||
        code == kHttpProxyConnected || code == kHttpProxyDisconnected)
        return;
    // Success leaves the status at kDownloading; the timer set below changes it to kLastUpdate
    // after 4000 ms. An error label stays for the same time.
    if (state == CurrencyUpdate::kSucceeded && code == kHttpComplete) {
        FillLists();
    } else {
        status_ = kError;
    }
    MarkDownloadRan();
    Invalidate(FALSE);
    ::SetTimer(m_hWnd, kStatusTimer, kStatusMs, nullptr);
}

// Offers the tap to one target after another and stops at the first that takes it: the result row
// swaps the input, the input row does nothing, then come the Update key, the menu and the two
// lists.
void CurrencyScreen::OnTapDown(POINT p)
{
    const RECT& other = inputUpper_ ? lowerRow_ : upperRow_;
    const RECT& input = inputUpper_ ? upperRow_ : lowerRow_;
    if (sys_->PointInRect(p.x, p.y, other.left, other.top, other.right, other.bottom)) {
        SwapInput();
        return;
    }
    if (sys_->PointInRect(p.x, p.y, input.left, input.top, input.right, input.bottom)) return;
    if (updateButton_.OnMouseDown(p)) {
        updateTookTap_ = 1;
        StartDownload();
        return;
    }
    // OnPick does not touch the list lines, so recent lines changed by a pick are brought up to
    // date here, before either list can open.
    RefreshRecentLines();
    // The lists open at their top (the recent lines) whatever was picked last.
    fromList_.SetCurSel(0);
    toList_.SetCurSel(0);
    if (menuButton_.OnMouseDown(p)) return;
    if (fromList_.OnMouseDown(p)) return;
    toList_.OnMouseDown(p);
}

void CurrencyScreen::OnTapUp(POINT p)
{
    menuButton_.OnMouseUp(p);
    fromList_.OnMouseUp(p);
    toList_.OnMouseUp(p);
    // The Update key gets the release only if it took the press, and the flag is cleared so that
    // one press passes on one release.
    if (updateTookTap_) {
        updateTookTap_ = 0;
        updateButton_.OnMouseUp(p);
    }
}

void CurrencyScreen::OnTapMove(POINT p)
{
    menuButton_.OnMouseMove(p);
    fromList_.OnMouseMove(p);
    toList_.OnMouseMove(p);
    updateButton_.OnMouseMove(p);
}

// With the input in the upper row a From pick sets the source; with the input in the lower row the
// same pick sets the target. If the converter refuses the line, the settings and the side stay
// unchanged.
void CurrencyScreen::OnPick(int fromList, int line)
{
    Settings* settings = Screens().settings;
    // The From list names the upper row's currency, the To list the lower row's.
    const bool source = (fromList != 0) == (inputUpper_ != 0);
    if (source) {
        if (converter_.SelectSourceCurrency(line, 1)) {
            settings->currencyFrom = uint32_t(ListIndexOf(converter_.GetSourceIndex()));
            ReadSide(source_, int(settings->currencyFrom));
        }
    } else if (converter_.SelectTargetCurrency(line, 1)) {
        settings->currencyTo = uint32_t(ListIndexOf(converter_.GetTargetIndex()));
        ReadSide(target_, int(settings->currencyTo));
    }
    Invalidate(FALSE);
}

BOOL CurrencyScreen::OnScreenMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CURRENCY_FROM_PICK:
        OnPick(1, int(wParam));
        return TRUE;
    case WM_CURRENCY_TO_PICK:
        OnPick(0, int(wParam));
        return TRUE;
    case WM_SCREEN_DOWNLOAD_PROGRESS:
        OnProgress(wParam, lParam);
        return TRUE;
    case WM_TIMER:
        // A window timer repeats until it is killed, so it is stopped at its first tick. Other
        // timers are reported as not handled.
        if (wParam != kStatusTimer) return FALSE;
        ::KillTimer(m_hWnd, kStatusTimer);
        status_ = kLastUpdate;
        Invalidate(FALSE);
        return TRUE;
    default:
        return FALSE;
    }
}
