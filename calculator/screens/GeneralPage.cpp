// The General page: every change goes into the settings or the language at once.
#include "GeneralPage.h"

#include "AboutDialog.h"
#include "CalculatorCore.h"
#include "Language.h"
#include "OptionsResources.h"
#include "ScreenState.h"
#include "Settings.h"

namespace {

// Fills the General page from the settings and the current language, and writes each change back
// as soon as its control reports it. Tables tie controls to values, so OnInitDialog and OnControl
// walk the same check box and radio button lists and cannot disagree about them. The language goes
// through the Language object instead, and the stored memories are only read, from the calculator
// core.
struct LanguageEntry {
    unsigned string;  // 0: the text is the same in every language
    uint32_t language;
};
// The order is that of the drop-down list, so a position in the list is an index here. English
// must stay first, as the entry for unknown languages, and Chinese last, because EntryOfLanguage
// leaves out the last entry.
const LanguageEntry kLanguages[] = {{IDS_LANGUAGE_ENGLISH, 9},     {IDS_LANGUAGE_ENGLISH + 1, 12},
                                    {IDS_LANGUAGE_ENGLISH + 2, 7}, {IDS_LANGUAGE_ENGLISH + 3, 10},
                                    {IDS_LANGUAGE_ENGLISH + 4, 16}, {IDS_LANGUAGE_CATALAN, 3},
                                    {IDS_LANGUAGE_PORTUGUESE, 22}, {0, 4}};

// Scrolling values of the radio buttons: Normal 0, Fast 1, Slow 2, Off 3.
const int kScrollingButtons[] = {IDC_GENERAL_NORMAL, IDC_GENERAL_FAST, IDC_GENERAL_SLOW, IDC_GENERAL_OFF};

// The check boxes and the settings they edit.
struct CheckSetting {
    int control;
    // A pointer to a Settings member: settings->*value reads or writes that field, so one loop
    // serves all the check boxes.
    uint32_t Settings::*value;
};
const CheckSetting kChecks[] = {{IDC_GENERAL_CLEARTYPE, &Settings::clearType},
                                {IDC_GENERAL_REGIONAL_CURRENCY, &Settings::regionalCurrency},
                                {IDC_GENERAL_SOUNDS, &Settings::playSounds}};

}  // namespace

GeneralPage::GeneralPage() : OptionsPage(IDD_OPTIONS_GENERAL, IDS_TAB_GENERAL) {}

uint32_t GeneralPage::LanguageOfEntry(int entry)
{
    // Any entry outside the table, such as the -1 of a list with no selection, gives 9, English.
    return entry >= 0 && entry < int(sizeof kLanguages / sizeof kLanguages[0]) ? kLanguages[entry].language : 9;
}

int GeneralPage::EntryOfLanguage(uint32_t language)
{
    // Chinese, the last entry, is not looked up: like English it selects the first entry.
    for (int i = 1; i < int(sizeof kLanguages / sizeof kLanguages[0]) - 1; ++i)
        if (kLanguages[i].language == language) return i;
    return 0;
}

BOOL GeneralPage::OnInitDialog()
{
    OptionsPage::OnInitDialog();
    static const ControlText kTexts[] = {
            {IDC_GENERAL_LANGUAGE_LABEL, 560}, {IDC_GENERAL_DOWNLOAD_BOX, 561}, {IDC_GENERAL_SCROLLING_BOX, 563},
            {IDC_GENERAL_NORMAL, 564},         {IDC_GENERAL_SLOW, 565},         {IDC_GENERAL_FAST, 566},
            {IDC_GENERAL_OFF, 567},            {IDC_GENERAL_REGIONAL_CURRENCY, 568}, {IDC_GENERAL_CLEARTYPE, 569},
            {IDC_GENERAL_SOUNDS, 570},         {IDC_GENERAL_ABOUT, 571},        {IDC_GENERAL_MEMORY, 572},
            {IDC_GENERAL_WHEN_SYNCED, 590}};
    SetTexts(kTexts, sizeof kTexts / sizeof kTexts[0]);
    Settings* settings = Screens().settings;
    for (const CheckSetting& c : kChecks) Check(c.control, settings->*c.value != 0);
    Check(IDC_GENERAL_WHEN_SYNCED, false);
    const uint32_t scrolling = settings->scrolling;
    // Values 0 to 2 choose their own button; 3 and anything larger choose Off, so a stray stored
    // value cannot index past the table.
    Check(kScrollingButtons[scrolling < 3 ? scrolling : 3], true);
    for (const LanguageEntry& entry : kLanguages)
        ComboAdd(IDC_GENERAL_LANGUAGE, entry.string ? LocalText(entry.string) : L"Trd. Chinese");
    // The entries must be in the list before one can be selected.
    SendDlgItemMessage(IDC_GENERAL_LANGUAGE, CB_SETCURSEL, WPARAM(EntryOfLanguage(GetLanguage()->GetLanguage())));
    return TRUE;
}

BOOL GeneralPage::OnControl(int id, int code)
{
    Settings* settings = Screens().settings;
    for (const CheckSetting& c : kChecks)
        if (id == c.control) {
            // Stored at once, with no separate apply step on this page.
            settings->*c.value = uint32_t(Checked(id));
            return TRUE;
        }
    for (uint32_t value = 0; value < 4; ++value)
        if (id == kScrollingButtons[value]) {
            settings->scrolling = value;
            return TRUE;
        }
    switch (id) {
    case IDC_GENERAL_WHEN_SYNCED:
        return TRUE;  // kept on the page only
    case IDC_GENERAL_LANGUAGE:
        // The list's other notifications, such as opening and closing, count as handled but change
        // nothing.
        if (code == CBN_SELCHANGE) OnLanguageChanged();
        return TRUE;
    case IDC_GENERAL_ABOUT: {
        AboutDialog about(this);
        about.DoModal();
        return TRUE;
    }
    case IDC_GENERAL_MEMORY:
        OnViewMemory();
        return TRUE;
    default:
        // Tells the caller that this page did not handle the control.
        return FALSE;
    }
}

void GeneralPage::OnLanguageChanged()
{
    const uint32_t language = LanguageOfEntry(ComboSelection(IDC_GENERAL_LANGUAGE));
    // Picking the current language again changes nothing and shows no restart message.
    if (language == GetLanguage()->GetLanguage()) return;
    GetLanguage()->SetLanguage(language);
    MessageBoxW(m_hWnd, LocalText(IDS_RESTART).c_str(), L"", MB_OK | MB_ICONINFORMATION);
}

void GeneralPage::OnViewMemory()
{
    std::wstring text;
    for (int i = 0; i < 5; ++i) {
        wchar_t value[64] = {};
        // A memory that cannot be read, or reads as an empty text, is listed as 0.
        if (!Screens().core->ReadMemory(i, value) || !value[0]) wcscpy(value, L"0");
        // The line break goes before each entry but the first, so the text does not end in an
        // empty line: "Memory1: 0", then "Memory2: 0".
        text += (i ? L"\n" : L"") + std::wstring(L"Memory") + std::to_wstring(i + 1) + L": " + value;
    }
    // Cuts the caption to at most 40 characters; a shorter one is kept whole.
    std::wstring caption = LocalText(IDS_MEMORY_CAPTION).substr(0, 40);
    MessageBoxW(m_hWnd, text.c_str(), caption.c_str(), MB_OK);
}
