// The Advanced page: the worksheets' and the graph's options, stored in the settings at once.
#include "AdvancedPage.h"

#include "OptionsResources.h"
#include "ScreenState.h"
#include "Settings.h"

namespace {

// Pairs each button with its stored value. The values run from fine to coarse: 0 is High and 2 is
// Low.
const OptionsPage::Choice kAccuracies[] = {{IDC_ADV_HIGH, 0}, {IDC_ADV_MED, 1}, {IDC_ADV_LOW, 2}};

}  // namespace

AdvancedPage::AdvancedPage() : OptionsPage(IDD_OPTIONS_ADVANCED, IDS_TAB_ADVANCED) {}

BOOL AdvancedPage::OnInitDialog()
{
    OptionsPage::OnInitDialog();
    static const ControlText kTexts[] = {{IDC_ADV_TVM, 593},   {IDC_ADV_REGRESSION_BOX, 594}, {IDC_ADV_GRAPH_BOX, 595},
                                         {IDC_ADV_POINTS, 596}, {IDC_ADV_HIGH, 597}, {IDC_ADV_MED, 598},
                                         {IDC_ADV_LOW, 599}};
    SetTexts(kTexts, sizeof kTexts / sizeof kTexts[0]);
    Settings* settings = Screens().settings;
    Check(IDC_ADV_TVM, settings->tvmBegin != 0);
    Check(IDC_ADV_POINTS, settings->graphPoints != 0);
    // Any stored accuracy above 1 shows Low; the value stays until a button is clicked.
    CheckChoice(kAccuracies, settings->graphAccuracy < 2 ? int(settings->graphAccuracy) : 2);
    // Entries are added in the order of their numbers, so that an entry's position is the value of
    // regressionMode, 0 to 5. This holds only while the list is unsorted.
    for (unsigned kind = 0; kind < 6; ++kind) ComboAdd(IDC_ADV_REGRESSION, LocalText(IDS_REGRESSION_FIRST + kind));
    // A stored value beyond the last entry leaves the list without a selection.
    SendDlgItemMessage(IDC_ADV_REGRESSION, CB_SETCURSEL, WPARAM(settings->regressionMode));
    return TRUE;
}

// Writes each change straight into the settings, so there is nothing to apply or undo later.
BOOL AdvancedPage::OnControl(int id, int code)
{
    Settings* settings = Screens().settings;
    if (const Choice* c = FindChoice(kAccuracies, id)) {
        settings->graphAccuracy = uint32_t(c->value);
    } else if (id == IDC_ADV_TVM) {
        settings->tvmBegin = uint32_t(Checked(id));
    } else if (id == IDC_ADV_POINTS) {
        settings->graphPoints = uint32_t(Checked(id));
    } else if (id == IDC_ADV_REGRESSION) {
        // The list's other notifications count as handled but store nothing.
        if (code == CBN_SELCHANGE) settings->regressionMode = uint32_t(ComboSelection(id));
    } else {
        // FALSE tells the caller that the control is not one of this page's.
        return FALSE;
    }
    return TRUE;
}
