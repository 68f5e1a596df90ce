// The date worksheet's rows; both dates start as today, nothing is stored.
#include "DateDialog.h"

// Binds the date worksheet's eight rows to a DateModel: six typed date parts and two day counts
// worked out from them. The base class reads and writes rows through the lambdas built here, which
// hold a reference to model_ or this, so they are valid only while this dialog lives. Calculate
// stores the selected part, counts the days both ways, then refreshes the rows.
DateDialog::DateDialog(SkinBitmap* background) : BoundWorksheet(background, {}), actualDays_(0), days360_(0)
{
    DateModel& m = model_;
    // Wraps an int setter as a row's double setter; int(v) drops the fraction, so 12.9 is stored
    // as 12.
    auto whole = [](int (DateModel::*setter)(int), DateModel& model) {
        return [setter, &model](double v) { return (model.*setter)(int(v)); };
    };
    bindings_ = {
        {L"SYear", kFieldInteger, nullptr, [&m] { return double(m.GetStartYear()); },
         whole(&DateModel::SetStartYear, m), nullptr, L"0 to 3000"},
        {L"SMnth", kFieldInteger, nullptr, [&m] { return double(m.GetStartMonth()); },
         whole(&DateModel::SetStartMonth, m), nullptr, L"0 to 12"},
        {L"SDay", kFieldInteger, nullptr, [&m] { return double(m.GetStartDay()); }, whole(&DateModel::SetStartDay, m),
         nullptr, L"a day of the month"},
        {L"EYear", kFieldInteger, nullptr, [&m] { return double(m.GetEndYear()); }, whole(&DateModel::SetEndYear, m),
         nullptr, L"0 to 3000"},
        {L"EMnth", kFieldInteger, nullptr, [&m] { return double(m.GetEndMonth()); },
         whole(&DateModel::SetEndMonth, m), nullptr, L"0 to 12"},
        {L"EDay", kFieldInteger, nullptr, [&m] { return double(m.GetEndDay()); }, whole(&DateModel::SetEndDay, m),
         nullptr, L"a day of the month"},
        {L"Dif", kFieldInteger, nullptr, [this] { return double(actualDays_); }, nullptr, nullptr, L""},
        {L"Df360", kFieldInteger, nullptr, [this] { return double(days360_); }, nullptr, nullptr, L""},
    };
}

void DateDialog::ClearModel()
{
    model_.SetToday();
    // The Dif and Df360 rows read these members, not the model, so they need their own reset.
    actualDays_ = days360_ = 0;
}

void DateDialog::Calculate()
{
    constexpr int kDifRow = 6;
    constexpr int kDf360Row = 7;
    note_.clear();
    TakeDisplayValue();
    const int selected = SelectedField();
    if (selected < kDifRow) {
        StoreRow(selected);
        // First row 4 plus offset 2 is row 6, so Dif becomes the selected row, with the end month
        // and day above it.
        firstRow_ = 4;
        selectedRow_ = 2;
    }
    actualDays_ = model_.DaysBetweenActual();
    days360_ = model_.DaysBetween360();
    for (size_t i = 0; i < fields_.size(); ++i) RefreshRow(int(i));
    // Df360 stays on the display if it was the selected row; otherwise Dif is shown. The rows are
    // refreshed first because this reads their text.
    ShowOnDisplay(fields_[size_t(selected == kDf360Row ? kDf360Row : kDifRow)].value);
}
