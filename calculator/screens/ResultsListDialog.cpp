// The results list: a report list view over the whole dialog, one item per row.
#include "ResultsListDialog.h"

#include "DesignScale.h"
#include "WorksheetResources.h"
#include "platform/shell/AygShell.h"

#include <commctrl.h>

// Shows label and value pairs in a two-column list that fills the dialog. The caller adds rows and
// may set the highlight before DoModal; OnInitDialog then creates the columns, sizes the list and
// copies the rows into it. Rows added later stay unseen, since nothing else calls FillList.
ResultsListDialog::ResultsListDialog() : CDialog(IDD_RESULTS), highlight(0) {}

int ResultsListDialog::AddRow(const std::wstring& label, const std::wstring& value)
{
    if (int(rows_.size()) >= kMaxRows) return 0;
    rows_.push_back(Row{label, value});
    return 1;
}

BOOL ResultsListDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SHINITDLGINFO init = {SHIDIM_FLAGS, m_hWnd, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_EMPTYMENU};
    SHInitDialog(&init);
    DrawAtDesignScale(m_hWnd, designFont_);
    HWND list = GetDlgItem(IDC_RESULTS_LIST);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    RECT client;
    GetClientRect(&client);
    for (int column = 0; column < 2; ++column) {
        LVCOLUMNW c = {};
        c.mask = LVCF_WIDTH | LVCF_FMT;
        c.fmt = LVCFMT_LEFT;
        // Half the width less 2 pixels: a client width of 240 gives two columns of 118, leaving 4
        // pixels over.
        c.cx = client.right / 2 - 2;
        ListView_InsertColumn(list, column, &c);
    }
    FitList();
    FillList();
    return TRUE;
}

void ResultsListDialog::FitList()
{
    RECT client;
    GetClientRect(&client);
    ::MoveWindow(GetDlgItem(IDC_RESULTS_LIST), 0, 0, client.right, client.bottom, TRUE);
}

void ResultsListDialog::FillList()
{
    HWND list = GetDlgItem(IDC_RESULTS_LIST);
    ListView_DeleteAllItems(list);
    for (size_t i = 0; i < rows_.size(); ++i) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_STATE;
        item.iItem = int(i);
        // The item struct wants a non-const pointer, but inserting only reads the text.
        item.pszText = const_cast<wchar_t*>(rows_[i].label.c_str());
        if (int(i) == highlight) item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        const int at = int(::SendMessageW(list, LVM_INSERTITEMW, 0, LPARAM(&item)));
        ListView_SetItemText(list, at, 1, const_cast<wchar_t*>(rows_[i].value.c_str()));
    }
    // A highlight outside the rows, such as -1, selects nothing and must not reach this call.
    if (highlight >= 0 && highlight < int(rows_.size())) ListView_EnsureVisible(list, highlight, FALSE);
    // Every row as a line of label, tab and value, for readers of the screen.
    std::wstring text;
    for (size_t i = 0; i < rows_.size(); ++i) text += (i ? L"\n" : L"") + rows_[i].label + L"\t" + rows_[i].value;
    ::SetWindowTextW(list, text.c_str());
}

LRESULT ResultsListDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE) {
        LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        // WM_SIZE can arrive before the list control exists.
        if (GetDlgItem(IDC_RESULTS_LIST)) FitList();
        return result;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
