// The clothing size dialog: lists filled from the size table, rows kept in step.
#include "ClothingSizeDialog.h"

#include "ClothingSizes.h"
#include "ConverterResources.h"
#include "Language.h"
#include "StringUtil.h"
#include "platform/shell/AygShell.h"

#include <string>

namespace {

// The size lists by region of the table.
const int kSizeLists[clothing_sizes::kRegionCount] = {IDC_CLOTHING_US, IDC_CLOTHING_EUROPE, IDC_CLOTHING_UK,
                                                      IDC_CLOTHING_JAPAN};
// The lists that hide for types without U.K. and Japanese sizes, with their boxes.
const int kOptional[] = {IDC_CLOTHING_UK, IDC_CLOTHING_JAPAN, IDC_CLOTHING_UK_BOX, IDC_CLOTHING_JAPAN_BOX};

std::wstring Localized(unsigned id)
{
    wchar_t text[41] = {};
    GetStringUtil()->LoadResString(text, GetLanguage()->LocalizeStringId(id), 41);
    return text;
}

} // namespace

ClothingSizeDialog::ClothingSizeDialog(CWnd* parent) : CDialog(IDD_CLOTHING, parent) {}

BOOL ClothingSizeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Full screen above an empty menu bar, so nothing of the unit screen shows below it; "ok" closes it.
    SHINITDLGINFO init = {SHIDIM_FLAGS, m_hWnd, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_EMPTYMENU};
    SHInitDialog(&init);
    static const int kTexts[] = {IDC_CLOTHING_TITLE,  IDC_CLOTHING_TYPE_LABEL, IDC_CLOTHING_US_BOX,
                                 IDC_CLOTHING_EUROPE_BOX, IDC_CLOTHING_UK_BOX, IDC_CLOTHING_JAPAN_BOX};
    for (int i = 0; i < 6; ++i)
        ::SetDlgItemTextW(m_hWnd, kTexts[i], Localized(IDS_CLOTHING_TEXT_FIRST + unsigned(i)).c_str());
    HWND types = ::GetDlgItem(m_hWnd, IDC_CLOTHING_TYPE);
    for (int t = 0; t < clothing_sizes::kTypeCount; ++t)
        ::SendMessageW(types, CB_ADDSTRING, 0, LPARAM(Localized(IDS_CLOTHING_TYPE_FIRST + unsigned(t)).c_str()));
    ::SendMessageW(types, CB_SETCURSEL, 0, 0);
    FillSizes();
    return TRUE;
}

void ClothingSizeDialog::FillSizes()
{
    const int type = int(::SendDlgItemMessageW(m_hWnd, IDC_CLOTHING_TYPE, CB_GETCURSEL, 0, 0));
    for (int list : kSizeLists) ::SendDlgItemMessageW(m_hWnd, list, CB_RESETCONTENT, 0, 0);
    if (type < 0 || type >= clothing_sizes::kTypeCount) return;
    const int show = clothing_sizes::RowCount(type, clothing_sizes::kUk) ? SW_SHOW : SW_HIDE;
    for (int id : kOptional) ::ShowWindow(::GetDlgItem(m_hWnd, id), show);
    for (int region = 0; region < clothing_sizes::kRegionCount; ++region) {
        for (int row = 0; row < clothing_sizes::RowCount(type, region); ++row)
            ::SendDlgItemMessageW(m_hWnd, kSizeLists[region], CB_ADDSTRING, 0,
                                LPARAM(clothing_sizes::SizeText(type, region, row)));
        ::SendDlgItemMessageW(m_hWnd, kSizeLists[region], CB_SETCURSEL, 0, 0);
    }
}

void ClothingSizeDialog::SyncSizes(int list)
{
    const LRESULT row = ::SendDlgItemMessageW(m_hWnd, list, CB_GETCURSEL, 0, 0);
    if (row < 0) return;
    for (int other : kSizeLists) ::SendDlgItemMessageW(m_hWnd, other, CB_SETCURSEL, WPARAM(row), 0);
}

LRESULT ClothingSizeDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_CLOSEUP) {
        const int id = LOWORD(wParam);
        if (id == IDC_CLOTHING_TYPE) {
            FillSizes();
            return 0;
        }
        for (int list : kSizeLists) {
            if (id == list) {
                SyncSizes(id);
                return 0;
            }
        }
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
