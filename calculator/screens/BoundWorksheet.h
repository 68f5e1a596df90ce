// A worksheet whose rows are fields of a model: each row reads its field, may store into it through a setter
// that refuses values out of range, may be solved by Calc, and may be kept in the registry.
#pragma once
#include "WorksheetDialog.h"

#include <functional>
#include <string>
#include <vector>

struct FieldBinding {
    const wchar_t* label;
    int type;                          // FieldDisplayType; integer rows store whole numbers
    const wchar_t* registryName;       // null: not stored
    std::function<double()> get;
    std::function<int(double)> set;    // null: a result row, nothing is stored
    std::function<int()> solve;        // null: Calc solves nothing on this row
    const wchar_t* range;              // what the setter takes, for the refusal note
};

class BoundWorksheet : public WorksheetDialog {
public:
    BoundWorksheet(SkinBitmap* background, std::vector<FieldBinding> bindings);

    int OnCommand(int group, int code) override;
    void CommitSelected() override;

protected:
    void InitButtons() override;
    void InitFields() override;
    void LoadFromRegistry() override;
    int SaveToRegistry() override;

    // The model's initial values (the Clear key).
    virtual void ClearModel() = 0;
    // Calc on the selected row; the base stores the row, solves it and shows the result.
    virtual void Calculate();
    // Stores one row's text; a refusal puts the model's value back with a note. 1 when stored.
    int StoreRow(int index);
    // The row's text as the model holds it.
    std::wstring ModelText(int index) const;
    void RefreshRow(int index) { fields_[size_t(index)].value = ModelText(index); }

    std::vector<FieldBinding> bindings_;
};

// Setters of models that keep public fields: any finite value is taken.
std::function<int(double)> StoreInto(double& field);
