// The real Ferrovane.exe with list A driven from outside: its rows, their texts and marks, by name.
#pragma once
#include "explorer/app/tests/FerrovaneProgramTest.h"

#include <commctrl.h>
#include <string>
#include <vector>

class ListAProgramTest : public FerrovaneProgramTest {
protected:
    static constexpr UINT kViewId = 0xE900, kTreeA = 1001, kListA = 1003;

    HWND List() const { return GetDlgItem(GetDlgItem(m_frame, kViewId), kListA); }
    HWND Tree() const { return GetDlgItem(GetDlgItem(m_frame, kViewId), kTreeA); }
    int Rows() const { return (int)SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0); }
    std::wstring Text(int row) const { return RowText(List(), row); }
    // The first row of the name; -1 when none.
    int RowOf(const std::wstring& name) const
    {
        const int rows = Rows();
        for (int row = 0; row < rows; ++row)
            if (Text(row) == name) return row;
        return -1;
    }
    // The names of the rows in a state (LVNI_SELECTED, LVNI_FOCUSED), top to bottom.
    std::vector<std::wstring> Marked(UINT state) const
    {
        std::vector<std::wstring> names;
        for (int row = (int)SendMessageW(List(), LVM_GETNEXTITEM, (WPARAM)-1, state); row >= 0;
             row = (int)SendMessageW(List(), LVM_GETNEXTITEM, row, state))
            names.push_back(Text(row));
        return names;
    }
};
