// The calculator's options: the device's property sheet with the General, Calculator, Advanced, Groups,
// Customize, Currency and Skins pages (only Advanced while a worksheet is open).
#pragma once
#include "Settings.h"
#include "platform/classlib/CPropertySheet.h"
#include "platform/classlib/CWaitCursor.h"

#include <memory>
#include <vector>

class AdvancedPage;
class CalculatorPage;
class CurrencyPage;
class CustomizePage;
class GeneralPage;
class GroupsPage;
class OptionsPage;
class SkinsPage;

class OptionsDialog : public CPropertySheet {
public:
    // The wait cursor shows from here until the sheet has made its first page.
    OptionsDialog(CWnd* parent, int startOnCurrency, int fromWorksheet);
    ~OptionsDialog() override;

    // Runs the sheet. The pages write each change at once; OK keeps them, writes the group choice and marks
    // what the main dialog rebuilds (the skin-changed and groups-changed flags). Cancel puts the settings,
    // the core's values and the language back as they were before (but for the date and address of a download
    // that completed meanwhile), and nothing is rebuilt.
    INT_PTR Run();

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct CoreValues {
        int notation;
        int entryMode;
        int stackSize;
        int repeatedEquals;
    };

    void AddOptionsPage(OptionsPage* page, const wchar_t* helpTopic);

    std::unique_ptr<CWaitCursor> wait_;
    std::vector<std::unique_ptr<OptionsPage>> pages_;
    std::vector<const wchar_t*> topics_;
    GroupsPage* groups_;
    CustomizePage* customize_;
    int startPage_;
    Settings settingsBefore_;
    CoreValues coreBefore_;
    uint32_t languageBefore_;
};
