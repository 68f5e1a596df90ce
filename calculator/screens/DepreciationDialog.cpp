// The depreciation worksheet's rows; Calc stores the selected row and selects the year's depreciation.
#include "DepreciationDialog.h"

// Binds the depreciation worksheet's rows to a DepreciationModel: six inputs, each with a stored
// name, and three results without a setter. On Calc the selected input goes into the model, the
// model computes, and the rows are read back from it. The lambdas refer to model_ and so depend on
// this dialog's lifetime.
DepreciationDialog::DepreciationDialog(SkinBitmap* background) : BoundWorksheet(background, {})
{
    DepreciationModel& m = model_;
    bindings_ = {
        {L"Life", kFieldInteger, L"WSDep_Life", [&m] { return double(m.GetLife()); },
         [&m](double v) { return m.SetLife(int(v)); }, nullptr, L"0 to 32767"},
        {L"SMnth", kFieldInteger, L"WSDep_SMnth", [&m] { return double(m.GetStartMonth()); },
         [&m](double v) { return m.SetStartMonth(int(v)); }, nullptr, L"0 to 12"},
        {L"SYear", kFieldInteger, L"WSDep_SYear", [&m] { return double(m.GetStartYear()); },
         [&m](double v) { return m.SetStartYear(int(v)); }, nullptr, L"0 to 9999"},
        {L"Cost", kFieldMoney, L"WSDep_Cost", [&m] { return m.GetCost(); }, [&m](double v) { return m.SetCost(v); },
         nullptr, L"a number"},
        {L"Sal", kFieldMoney, L"WSDep_Sal", [&m] { return m.GetSalvage(); }, [&m](double v) { return m.SetSalvage(v); },
         nullptr, L"a number"},
        {L"Year", kFieldInteger, L"WSDep_Year", [&m] { return double(m.GetYear()); },
         [&m](double v) { return m.SetYear(int(v)); }, nullptr, L"start year to 32767"},
        {L"Dep", kFieldMoney, nullptr, [&m] { return m.GetDepreciation(); }, nullptr, nullptr, L""},
        {L"RBVal", kFieldMoney, nullptr, [&m] { return m.GetBookValue(); }, nullptr, nullptr, L""},
        {L"RDVal", kFieldMoney, nullptr, [&m] { return m.GetDepreciableValue(); }, nullptr, nullptr, L""},
    };
}

void DepreciationDialog::Calculate()
{
    constexpr int kYearRow = 5;
    constexpr int kDepreciationRow = 6;
    // Cleared first, so that a note found after StoreRow belongs to this Calc and not to an
    // earlier one.
    note_.clear();
    TakeDisplayValue();
    // Only a failed store that left a note stops here, with the row's text on the display and
    // nothing computed. A failed store without a note goes on to the calculation.
    if (!StoreRow(SelectedField()) && !note_.empty()) {
        ShowOnDisplay(fields_[size_t(SelectedField())].value);
        return;
    }
    // Must run before the refresh, since the three result rows read their values from the model.
    model_.Compute();
    for (size_t i = 0; i < fields_.size(); ++i) RefreshRow(int(i));
    // Year, Dep, RBVal and RDVal in view, the year's depreciation selected and on the display.
    firstRow_ = kYearRow;
    // 6 - 5 = 1: the second row in view, which is Dep.
    selectedRow_ = kDepreciationRow - kYearRow;
    ShowOnDisplay(fields_[kDepreciationRow].value);
}
