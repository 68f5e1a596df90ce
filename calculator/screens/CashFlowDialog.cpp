// The cash flow worksheet's rows: the texts are the data, kept until Close.
#include "CashFlowDialog.h"

#include "ResultsListDialog.h"

namespace {

// Sets up thirty pairs of cash value and frequency as text fields and answers two keys itself:
// Clear, and Calc, which lists all fields in a results dialog. Other commands go to
// WorksheetDialog.
constexpr int kCashFlows = 30;

} // namespace

CashFlowDialog::CashFlowDialog(SkinBitmap* background) : WorksheetDialog(background) {}

void CashFlowDialog::InitButtons()
{
    buttonNames_ = {L"WSDown", L"WSOptions", L"WSCalc", L"WSClear", L"BackSpace",
                    L"WSUp",   L"Close",     L"Copy",   L"MemoryStore", L"MemoryClear"};
    buttonCount_ = int(buttonNames_.size());
}

void CashFlowDialog::InitFields()
{
    fields_.clear();
    // Values and frequencies alternate, so CVj is at index 2(j-1) and FQj right after it: CV3 is
    // field 4, FQ3 field 5.
    for (int j = 1; j <= kCashFlows; ++j) {
        AddField(L"CV" + std::to_wstring(j), L"0", kFieldMoney);
        AddField(L"FQ" + std::to_wstring(j), L"1", kFieldInteger);
    }
}

int CashFlowDialog::OnCommand(int group, int code)
{
    if (group != kWorksheetKeyGroup) return WorksheetDialog::OnCommand(group, code);
    if (code == kWsClear) {
        ResetSelection();
        ShowOnDisplay(fields_.front().value);
    } else if (code == kWsCalc) {
        // Must come before the loop, which copies the field texts as they stand at that moment.
        TakeDisplayValue();
        ResultsListDialog results;
        for (const WorksheetField& field : fields_) results.AddRow(field.label, field.value);
        results.highlight = SelectedField();
        results.DoModal();
    } else {
        return WorksheetDialog::OnCommand(group, code);
    }
    Invalidate(FALSE);
    return 0;
}
