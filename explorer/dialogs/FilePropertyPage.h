// The "General" page of a file's property sheet: name (editable), type, program that opens it, location,
// sizes, times, attributes (editable) and the share of its volume it occupies.
#pragma once
#include "explorer/dialogs/PropertyGeneralPage.h"

class CDlg_Prop_File_General : public CDlg_Prop_General {
public:
    CDlg_Prop_File_General();

    // The file's full path; before the sheet runs.
    void SetPath(const wchar_t* path) { m_strPath = path; }

protected:
    const std::vector<PropertyRow>& GetRows() const override;
    CString GetSubtitle() const override;
    void FillPage() override;
};
