// The options sheet: its pages in tab order, the page it starts on, help by page, and OK or Cancel.
#include "OptionsDialog.h"

#include "AdvancedPage.h"
#include "CalculatorCore.h"
#include "CalculatorPage.h"
#include "CurrencyPage.h"
#include "CustomizePage.h"
#include "GeneralPage.h"
#include "GroupsPage.h"
#include "HelpFile.h"
#include "Language.h"
#include "ScreenState.h"
#include "SkinsPage.h"
#include "SysUtil.h"

// Builds the options sheet, runs it once and settles the outcome. The constructor copies the
// settings, the core's four values and the language before a page can alter them, and lowers both
// rebuild flags. Run then shows the sheet modally and either lets the edits stand or writes those
// copies back. Since the copies date from construction, each run needs a fresh object, as
// RunOptions makes. The help topics lie in the same order as the pages, so the active page's index
// finds its topic.
OptionsDialog::OptionsDialog(CWnd* parent, int startOnCurrency, int fromWorksheet)
    : CPropertySheet(L"Abacor Options", parent), wait_(new CWaitCursor), groups_(nullptr), customize_(nullptr),
      startPage_(0), settingsBefore_(*Screens().settings), coreBefore_{}, languageBefore_(GetLanguage()->GetLanguage())
{
    CalculatorCore* core = Screens().core;
    // Filled by position: the getters must keep the order of CoreValues' fields. All four are
    // ints, so a swapped pair would still compile and Cancel would restore the wrong values.
    coreBefore_ = {core->GetNotation(), core->GetEntryMode(), core->GetStackSize(), core->GetRepeatedEquals()};
    Screens().skinChanged = 0;
    Screens().groupsChanged = 0;
    // While a worksheet is open the sheet holds the Advanced page alone, whatever group is selected.
    if (fromWorksheet || Screens().worksheetOpen) {
        // The return leaves groups_ and customize_ null, which is why Run tests them before use.
        AddOptionsPage(new AdvancedPage, L"Main_Contents");
        return;
    }
    AddOptionsPage(new GeneralPage, L"General");
    AddOptionsPage(new CalculatorPage, L"Main_Contents");
    AddOptionsPage(new AdvancedPage, L"Main_Contents");
    groups_ = new GroupsPage;
    AddOptionsPage(groups_, L"Groups");
    customize_ = new CustomizePage;
    AddOptionsPage(customize_, L"CustomOptions");
    // Read before the page is added, so the count is the index it is about to get: five pages
    // precede it, giving 5.
    if (startOnCurrency) startPage_ = int(pages_.size());
    AddOptionsPage(new CurrencyPage, L"CurrencyOptions");
    AddOptionsPage(new SkinsPage, L"Skins");
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::AddOptionsPage(OptionsPage* page, const wchar_t* helpTopic)
{
    // pages_ owns the page, while the sheet is handed the bare pointer. The two vectors must grow
    // together here, or help opens the wrong topic.
    pages_.emplace_back(page);
    topics_.push_back(helpTopic);
    AddPage(page);
}

BOOL OptionsDialog::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    SetActivePage(startPage_);
    wait_.reset();  // on every path, a worksheet's sheet included
    return TRUE;
}

INT_PTR OptionsDialog::Run()
{
    const INT_PTR result = DoModal();
    // Does nothing if OnInitDialog already ended the wait; it matters when DoModal returns without
    // having got that far.
    wait_.reset();
    ScreenState& screens = Screens();
    if (result == IDOK) {
        // A Groups page that was never shown has no controls to read a choice from.
        if (groups_ && groups_->WasCreated()) groups_->Commit();
        if (customize_ && customize_->Edited()) screens.skinChanged = 1;
        return result;
    }
    // A download that completed meanwhile replaced the rates file: its date and address describe that file.
    Settings& settings = *screens.settings;
    // Set aside first, because the assignment below overwrites the whole structure.
    const SYSTEMTIME downloaded = settings.downloadDate;
    const std::wstring address = settings.downloadAddress;
    settings = settingsBefore_;
    settings.downloadDate = downloaded;
    settings.downloadAddress = address;
    CalculatorCore* core = screens.core;
    core->SetNotation(coreBefore_.notation);
    core->SetEntryMode(coreBefore_.entryMode);
    core->SetStackSize(coreBefore_.stackSize);
    core->SetRepeatedEquals(coreBefore_.repeatedEquals);
    if (GetLanguage()->GetLanguage() != languageBefore_) GetLanguage()->SetLanguage(languageBefore_);
    // Pages may have raised these while the sheet was open; left set, they would make RunOptions
    // rebuild the screen after a Cancel.
    screens.skinChanged = 0;
    screens.groupsChanged = 0;
    return result;
}

LRESULT OptionsDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HELP) {
        const int page = GetActiveIndex();
        GetSysUtil()->StartHelp(HelpLine(page >= 0 && page < int(topics_.size()) ? topics_[size_t(page)] : L"Main_Contents").c_str());
        return TRUE;
    }
    return CPropertySheet::WindowProc(message, wParam, lParam);
}
