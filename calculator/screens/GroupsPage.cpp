// The Groups page: a marked list of every group of the layout; the marks and the order become the main
// menu when the options close with OK.
#include "GroupsPage.h"

#include "MainDialog.h"
#include "MessageBoxSink.h"
#include "OptionsResources.h"
#include "ScreenState.h"
#include "Settings.h"

namespace {

// Works on choices_, a list holding each group once, whose order matches the rows of the list
// control. BuildChoices fills it from the saved menu, and the buttons, clicks and space key then
// change order and marks there, with ShowRow copying changes to the control. Row n of the control
// must stay element n of choices_, as the handlers use one index for both. Settings are read once
// when the page opens and written only by Commit.
constexpr int kMarked = 0;    // images of bitmap 154
constexpr int kUnmarked = 1;
constexpr uint32_t kMaxMenuGroups = 9;

}  // namespace

GroupsPage::GroupsPage() : OptionsPage(IDD_OPTIONS_GROUPS, IDS_TAB_GROUPS) {}

// Begins with all groups unmarked in kind order, then swaps each menu entry into the next front
// position and marks it. With kinds 0 to 3 and the menu {2, 0}, the order becomes 2, 1, 0, 3 and
// then 2, 0, 1, 3, with the first two marked. The swaps can leave unmarked groups out of kind
// order. A menu kind that has no title is passed over.
std::vector<GroupsPage::GroupChoice> GroupsPage::BuildChoices(const std::vector<std::wstring>& titles,
                                                              const uint32_t* menu, uint32_t menuCount)
{
    std::vector<GroupChoice> choices;
    for (size_t kind = 0; kind < titles.size(); ++kind) choices.push_back({titles[kind], int(kind), 0});
    size_t placed = 0;
    for (uint32_t i = 0; i < menuCount && placed < choices.size(); ++i) {
        // Only groups not placed yet: a kind listed twice in the menu is placed once.
        for (size_t j = placed; j < choices.size(); ++j)
            if (uint32_t(choices[j].kind) == menu[i]) {
                std::swap(choices[placed], choices[j]);
                choices[placed++].marked = 1;
                break;
            }
    }
    return choices;
}

BOOL GroupsPage::OnInitDialog()
{
    OptionsPage::OnInitDialog();
    static const ControlText kTexts[] = {{IDC_GROUPS_LABEL, 580}, {IDC_GROUPS_TOP, 581}, {IDC_GROUPS_UP, 583},
                                         {IDC_GROUPS_DOWN, 582}, {IDC_GROUPS_BOTTOM, 584}};
    SetTexts(kTexts, sizeof kTexts / sizeof kTexts[0]);
    MainDialog* main = MainDialog::GetInstance();
    std::vector<std::wstring> titles;
    // Kinds must be taken from 0 without holes, because BuildChoices uses the position of a title
    // as its kind.
    for (int kind = 0; kind < kFirstLayoutKind + main->LayoutGroupCount() && kind < kGroupKinds; ++kind)
        titles.push_back(main->Title(kind));
    Settings* settings = Screens().settings;
    // The count is capped at kMenuSize so that a larger saved number cannot read past the menu
    // array.
    choices_ = BuildChoices(titles, settings->menu, settings->numberOfWindows < uint32_t(Settings::kMenuSize)
                                                           ? settings->numberOfWindows
                                                           : uint32_t(Settings::kMenuSize));

    list_.Attach(GetDlgItem(IDC_GROUPS_LIST));
    const bool large = S(18) > 27;
    marks_.Create(large ? IDB_GROUP_MARKS_LARGE : IDB_GROUP_MARKS, large ? 36 : 18, 1, RGB(255, 0, 255));
    list_.SetImageList(marks_, LVSIL_SMALL);
    // The one column as wide as the list's inside, so no sideways scroll bar shows.
    RECT inside;
    list_.GetClientRect(&inside);
    // Room for a vertical scroll bar is taken off whether or not it is showing.
    list_.SetColumnWidth(0, inside.right - GetSystemMetrics(SM_CXVSCROLL));
    FillList();
    return TRUE;
}

// Rebuilds the control from choices_ and puts focus on the first row. An empty list skips the
// selection but still sets the buttons.
void GroupsPage::FillList()
{
    list_.DeleteAllItems();
    for (size_t i = 0; i < choices_.size(); ++i) {
        list_.InsertItem(int(i), choices_[i].title.c_str(), choices_[i].marked ? kMarked : kUnmarked);
        list_.SetItemData(int(i), DWORD_PTR(choices_[i].kind));
    }
    if (!choices_.empty()) list_.SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    SetMoveButtons();
}

// Rewrites text, mark and kind together, since after a move the row may stand for another group.
// The row must be valid; callers check it.
void GroupsPage::ShowRow(int row)
{
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = row;
    item.pszText = const_cast<wchar_t*>(choices_[size_t(row)].title.c_str());
    item.iImage = choices_[size_t(row)].marked ? kMarked : kUnmarked;
    item.lParam = choices_[size_t(row)].kind;
    list_.SetItem(&item);
}

// Copies the mark from the control to choices_, the opposite way to Toggle. If the item can't be
// read, the stored mark stays.
void GroupsPage::TakeMark(int row)
{
    if (row < 0 || row >= int(choices_.size())) return;
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    if (list_.GetItem(&item)) choices_[size_t(row)].marked = item.iImage == kMarked;
}

void GroupsPage::Toggle(int row)
{
    if (row < 0 || row >= int(choices_.size())) return;
    choices_[size_t(row)].marked = !choices_[size_t(row)].marked;
    ShowRow(row);
}

int GroupsPage::FocusedRow() const { return list_.GetNextItem(-1, LVNI_FOCUSED); }

// Takes the group out and puts it back at its final index, moving those between by one. With A B C
// D, moving row 0 to 2 leaves B C D and then gives B C A D. The target is clamped, so Up on the
// first row or Down on the last stays in place; row -1, meaning no focus, does nothing.
void GroupsPage::Move(int row, int to)
{
    if (row < 0 || row >= int(choices_.size())) return;
    to = to < 0 ? 0 : (to >= int(choices_.size()) ? int(choices_.size()) - 1 : to);
    const GroupChoice moved = choices_[size_t(row)];
    choices_.erase(choices_.begin() + row);
    choices_.insert(choices_.begin() + to, moved);
    // Only rows between the old and new places have changed, so only those are rewritten.
    for (int i = row < to ? row : to; i <= (row < to ? to : row); ++i) ShowRow(i);
    list_.SetItemState(to, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    list_.EnsureVisible(to, FALSE);
    SetMoveButtons();
}

void GroupsPage::SetMoveButtons()
{
    const int row = FocusedRow(), last = int(choices_.size()) - 1;
    // With no focused row all four buttons stay enabled, and Move then ignores the press. A single
    // row disables all four.
    const bool up = row < 0 || row > 0, down = row < 0 || row < last;
    ::EnableWindow(GetDlgItem(IDC_GROUPS_TOP), up);
    ::EnableWindow(GetDlgItem(IDC_GROUPS_UP), up);
    ::EnableWindow(GetDlgItem(IDC_GROUPS_DOWN), down);
    ::EnableWindow(GetDlgItem(IDC_GROUPS_BOTTOM), down);
}

BOOL GroupsPage::OnControl(int id, int)
{
    const int row = FocusedRow();
    switch (id) {
    case IDC_GROUPS_TOP: Move(row, 0); return TRUE;
    case IDC_GROUPS_UP: Move(row, row - 1); return TRUE;
    case IDC_GROUPS_DOWN: Move(row, row + 1); return TRUE;
    case IDC_GROUPS_BOTTOM: Move(row, int(choices_.size()) - 1); return TRUE;
    default: return FALSE;
    }
}

BOOL GroupsPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom != IDC_GROUPS_LIST) return OptionsPage::OnNotify(wParam, lParam, result);
    switch (header->code) {
    case NM_CLICK: {
        LVHITTESTINFO hit = {};
        hit.pt = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->ptAction;
        // Only a click that hits a row is taken, so empty space below the rows changes nothing.
        if (list_.HitTest(&hit) >= 0) TakeMark(hit.iItem);
        break;
    }
    case LVN_KEYDOWN:
        if (reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey == VK_SPACE) Toggle(FocusedRow());
        break;
    case LVN_ITEMCHANGED:
        // Focus may have moved by key or stylus, and the buttons depend on it.
        SetMoveButtons();
        break;
    default:
        break;
    }
    *result = 0;
    return TRUE;
}

void GroupsPage::OnSize(UINT type, int cx, int cy)
{
    OptionsPage::OnSize(type, cx, cy);
    StretchToBottom(IDC_GROUPS_LIST, cy);
}

// Packs the marked kinds into settings->menu in list order. Entries beyond the new count keep
// their old values, as numberOfWindows tells how many are in use.
void GroupsPage::Commit()
{
    Settings* settings = Screens().settings;
    uint32_t n = 0;
    int changed = 0;
    for (const GroupChoice& choice : choices_) {
        // Stops filling at the array's end, whatever the number of marks.
        if (!choice.marked || n >= uint32_t(Settings::kMenuSize)) continue;
        if (settings->menu[n] != uint32_t(choice.kind)) {
            settings->menu[n] = uint32_t(choice.kind);
            changed = 1;
        }
        ++n;
    }
    // With no marks the loop has written nothing, so the former menu remains in force after the
    // message.
    if (n == 0) {
        ShowMessageBox(LocalText(IDS_GROUPS_NONE).c_str(), LocalText(IDS_GROUPS_ERROR).substr(0, 40).c_str());
        return;
    }
    // Both tests are needed: cutting the menu {2, 0, 5} to {2, 0} changes no entry, only the count
    // from 3 to 2. When nothing differs, the selected window is kept.
    if (n == settings->numberOfWindows && !changed) return;
    if (n > kMaxMenuGroups) {
        ShowMessageBox(LocalText(IDS_GROUPS_TOO_MANY).c_str(), LocalText(IDS_GROUPS_ERROR).substr(0, 40).c_str());
        // The first nine marked groups in list order are kept.
        n = kMaxMenuGroups;
    }
    settings->numberOfWindows = n;
    // The old index may now point to another group or past the end, so selection returns to the
    // first.
    settings->selectedWindow = 0;
    Screens().groupsChanged = 1;
}
