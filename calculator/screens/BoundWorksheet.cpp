// Rows bound to model fields: store with refusal notes, solve, registry values.
#include "BoundWorksheet.h"

#include "WorksheetStore.h"

#include <cmath>

BoundWorksheet::BoundWorksheet(SkinBitmap* background, std::vector<FieldBinding> bindings)
    : WorksheetDialog(background), bindings_(std::move(bindings))
{
}

// The setter keeps a reference, so the field must outlive every binding that holds it.
std::function<int(double)> StoreInto(double& field)
{
    return [&field](double v) {
        field = v;
        return 1;
    };
}

void BoundWorksheet::InitButtons()
{
    buttonNames_ = {L"WSDown", L"WSOptions", L"WSCalc", L"WSClear", L"BackSpace",
                    L"WSUp",   L"Close",     L"Copy",   L"MemoryStore", L"MemoryClear"};
    buttonCount_ = int(buttonNames_.size());
}

std::wstring BoundWorksheet::ModelText(int index) const
{
    const FieldBinding& b = bindings_[size_t(index)];
    const double v = b.get();
    // Converting NaN or infinity to int is undefined, so such values go to NumberText even in an
    // integer row.
    if (b.type == kFieldInteger && std::isfinite(v)) return IntegerText(int(v));
    return NumberText(v);
}

// Builds one field per binding in the same order, since all other methods use one index for both
// lists. There must be at least one binding, as front() needs a field.
void BoundWorksheet::InitFields()
{
    fields_.clear();
    for (size_t i = 0; i < bindings_.size(); ++i) AddField(bindings_[i].label, ModelText(int(i)), bindings_[i].type);
    ShowOnDisplay(fields_.front().value);
}

int BoundWorksheet::StoreRow(int index)
{
    const FieldBinding& b = bindings_[size_t(index)];
    WorksheetField& field = fields_[size_t(index)];
    int stored = 0;
    double value = 0, held = 0;
    if (!b.set) {
        // A result row: what was typed over it is not kept.
        RefreshRow(index);
        return 0;
    }
    if (b.type == kFieldInteger) {
        int n = 0;
        // The setter runs only if the text could be parsed, so unreadable text leaves the model
        // alone and counts as refused.
        stored = ParseFieldInteger(field.value, &n) && b.set(n);
    } else {
        stored = ParseFieldNumber(field.value, &value) && b.set(value);
    }
    // Kept because RefreshRow overwrites the field with the model's value, and the comparisons
    // below need both.
    const std::wstring typed = field.value;
    RefreshRow(index);
    // The selected row mirrors the display: both show what the model holds.
    if (index == SelectedField() && field.value != typed) ShowOnDisplay(field.value);
    // An accepted value can still differ from the typed one. For whole numbers the fraction is
    // dropped first: 12.7 held as 12 brings no note, but 500 held as 365 would.
    if (!stored) SetNote(std::wstring(b.label) + L": " + b.range);
    // A value the model brought into its range: say what it holds.
    else if (ParseFieldNumber(typed, &value) && ParseFieldNumber(field.value, &held) &&
             (b.type == kFieldInteger ? std::trunc(value) != held : value != held))
        SetNote(std::wstring(b.label) + L" set to " + field.value);
    return stored;
}

void BoundWorksheet::CommitSelected()
{
    // The selection can lie past the last field, where there is no row to store.
    if (SelectedField() >= int(fields_.size())) return;
    TakeDisplayValue();
    StoreRow(SelectedField());
}

void BoundWorksheet::Calculate()
{
    const int index = SelectedField();
    note_.clear();
    TakeDisplayValue();
    // A refused entry ends Calc here, before solving, with StoreRow's note still showing. Result
    // rows have no setter and go on to their solver.
    if (bindings_[size_t(index)].set && !StoreRow(index)) {
        ShowOnDisplay(fields_[size_t(index)].value);
        return;
    }
    const FieldBinding& b = bindings_[size_t(index)];
    if (!b.solve) {
        RefreshRow(index);
        ShowOnDisplay(fields_[size_t(index)].value);
        return;
    }
    if (!b.solve()) SetNote(std::wstring(b.label) + L": no solution");
    RefreshRow(index);
    ShowOnDisplay(fields_[size_t(index)].value);
}

int BoundWorksheet::OnCommand(int group, int code)
{
    // Other key groups leave before the note is cleared, so it stays visible.
    if (group != kWorksheetKeyGroup) return WorksheetDialog::OnCommand(group, code);
    note_.clear();
    if (code == kWsClear) {
        // The model is cleared first because InitFields reads its values.
        ClearModel();
        InitFields();
        ResetSelection();
    } else if (code == kWsCalc) {
        Calculate();
    } else {
        return WorksheetDialog::OnCommand(group, code);
    }
    Invalidate(FALSE);
    return 0;
}

void BoundWorksheet::LoadFromRegistry()
{
    // Whole numbers first, then the amounts: a count per year set early may set another row too.
    for (int pass = 0; pass < 2; ++pass) {
        for (const FieldBinding& b : bindings_) {
            // Pass 0 takes only integer rows and pass 1 only the others. Rows without a setter are
            // skipped, as there is no way to store into them.
            if (!b.registryName || !b.set || (b.type == kFieldInteger) != (pass == 0)) continue;
            if (b.type == kFieldInteger) {
                int n = 0;
                // Going through the setter applies the same range check as typing; a missing value
                // leaves the model's own in place.
                if (worksheet_store::ReadInteger(b.registryName, &n)) b.set(n);
            } else {
                double v = 0;
                if (worksheet_store::ReadDouble(b.registryName, &v) && std::isfinite(v)) b.set(v);
            }
        }
    }
}

int BoundWorksheet::SaveToRegistry()
{
    int saved = 1;
    for (const FieldBinding& b : bindings_) {
        if (!b.registryName) continue;
        // A failed write does not stop the loop: the remaining rows are still saved, and the
        // result is 0.
        if (!(b.type == kFieldInteger ? worksheet_store::WriteInteger(b.registryName, int(b.get()))
                                      : worksheet_store::WriteDouble(b.registryName, b.get())))
            saved = 0;
    }
    return saved;
}
