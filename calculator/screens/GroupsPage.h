// The Groups page of the options: which groups the main menu offers, in which order (up to nine).
#pragma once
#include "OptionsPage.h"
#include "ReportListCtrl.h"
#include "platform/classlib/CImageList.h"

#include <string>
#include <vector>

class GroupsPage : public OptionsPage {
public:
    struct GroupChoice {
        std::wstring title;
        int kind;
        int marked;
    };

    GroupsPage();

    // The menu's groups first, in menu order and marked, then the other groups of kinds 0 to count - 1.
    // Menu items of kinds that are not listed, or beyond the list, mark nothing.
    static std::vector<GroupChoice> BuildChoices(const std::vector<std::wstring>& titles, const uint32_t* menu,
                                                 uint32_t menuCount);
    // Writes the marked groups into the menu settings once the options close with OK: an empty choice
    // and more than nine groups are reported; the groups-changed flag is set when the menu changed.
    void Commit();

protected:
    BOOL OnInitDialog() override;
    BOOL OnControl(int id, int code) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;
    // The list takes the page's height: the page never scrolls.
    int ContentBottom() const override { return 0; }

private:
    void FillList();
    void ShowRow(int row);
    void Toggle(int row);
    // The row's mark as the list shows it (a tap on the mark swaps the list's image).
    void TakeMark(int row);
    void Move(int row, int to);
    void SetMoveButtons();
    int FocusedRow() const;

    ReportListCtrl list_;
    CImageList marks_;
    std::vector<GroupChoice> choices_;
};
