// The Edit MultiString dialog: a value's name and its strings, one a line. Empty lines are dropped with one
// warning, since a REG_MULTI_SZ value cannot hold empty strings; OK on an existing value's text left as it was
// hands its strings back as they came, empty ones included, without a word.
#pragma once
#include "explorer/dialogs/RegEditorBase.h"
#include "platform/classlib/CArray.h"

class CDlg_Reg_EditMultiString : public CDlg_RegEditorBase {
public:
    explicit CDlg_Reg_EditMultiString(CWnd* parent = nullptr);

    // The field text: the strings joined by "\r\n".
    void SetLines(const CStringArray& lines);
    // The field text split at "\r\n", each part without line breaks at its ends, empty parts left out; the
    // strings SetLines was given while the text is the one it made.
    void GetLines(CStringArray& lines) const;

    CString m_strValue;

private:
    // TRUE while the field holds the text SetLines made of m_given.
    BOOL Unchanged() const;

    CStringArray m_given;
    CString m_strGivenText;
    BOOL m_bLinesGiven = FALSE;

protected:
    Layout GetLayout() const override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// How many lines of the text are empty; the text after the last "\r\n" counts, so "" has one.
int CountEmptyLines(const CString& text);
