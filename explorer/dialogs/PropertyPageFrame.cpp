// The property pages' shared frame.
#include "explorer/dialogs/PropertyPageFrame.h"

#include "explorer/core/DialogHeader.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/StandardButton.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/resources/PropertyPagesIds.h"
#include "platform/classlib/CPropertySheet.h"

#include <commctrl.h>

namespace {

constexpr DWORD kButtonFont = 0x88;  // bold, 8 points
constexpr DWORD kBold = 0x80;

DWORD PackedFont(PropertyRowFont font)
{
    DWORD size = IsHiResScreen() ? 6 : 7;
    return font == ePropFontValue ? (size | kBold) : size;
}

enum Shape { ePortrait, eLandscape, eSquare };

// Where OK sits on each screen shape; Cancel follows it. On the landscape screen the buttons share the last
// row with the gauge.
constexpr DWORD kButtonRow[3][2] = {{25, 127}, {116, 89}, {25, 82}};

// The rows, then OK and Cancel, then the end row.
std::vector<DlgLayoutEntry> BuildTable(const std::vector<PropertyRow>& rows, Shape shape, COwnerButton& ok,
                                       COwnerButton& cancel)
{
    std::vector<DlgLayoutEntry> table;
    for (const PropertyRow& row : rows) {
        const DWORD* r = shape == eLandscape ? row.landscape : shape == eSquare ? row.square : row.portrait;
        DWORD flags = PackedFont(row.font);
        if (!r[2]) flags |= eLayoutHide;
        table.push_back({row.id, r[0], r[1], r[2], r[3], 0, 0, flags});
    }
    const DWORD x = kButtonRow[shape][0], y = kButtonRow[shape][1];
    table.push_back({IDC_PROP_OK, x, y, 43, 13, eButtonOk, reinterpret_cast<DWORD_PTR>(&ok), kButtonFont});
    table.push_back(
        {IDC_PROP_CANCEL, x + 46, y, 43, 13, eButtonCancel, reinterpret_cast<DWORD_PTR>(&cancel), kButtonFont});
    table.push_back({0, 0, 0, 0, 0, 0, 0, 0});
    return table;
}

} // namespace

CDlg_Prop_Page::CDlg_Prop_Page(UINT templateId, UINT titleId) : CLaidOutPage(templateId), m_titleId(titleId) {}

BOOL CDlg_Prop_Page::OnInitDialog()
{
    CLaidOutPage::OnInitDialog();
    m_btnOK.Attach(IDC_PROP_OK, this);
    m_btnCancel.Attach(IDC_PROP_CANCEL, this);
    std::vector<DlgLayoutEntry> portrait = BuildTable(GetRows(), ePortrait, m_btnOK, m_btnCancel);
    std::vector<DlgLayoutEntry> landscape = BuildTable(GetRows(), eLandscape, m_btnOK, m_btnCancel);
    std::vector<DlgLayoutEntry> square = BuildTable(GetRows(), eSquare, m_btnOK, m_btnCancel);
    InitLayout(IDI_PROP_HEADER, IDI_PROP_HEADER_HIRES, portrait.data(), landscape.data(), square.data());
    return TRUE;
}

void CDlg_Prop_Page::EnableButtons(BOOL enable)
{
    m_btnOK.EnableWindow(enable);
    m_btnCancel.EnableWindow(enable);
}

BOOL CDlg_Prop_Page::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (code == BN_CLICKED && (id == IDC_PROP_OK || id == IDC_PROP_CANCEL)) {
        if (CPropertySheet* sheet = GetSheet()) sheet->EndDialog(id == IDC_PROP_OK ? IDOK : IDCANCEL);
        return TRUE;
    }
    return CLaidOutPage::OnCmdMsg(id, code, extra, handlerInfo);
}

void CDlg_Prop_Page::Paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    DrawDialogHeader(m_hWnd, dc, m_layout.IsHiRes(), LoadResourceString(m_titleId), GetSubtitle(),
                     m_layout.GetHeaderIcon(), 0);
    int index = GetIconIndex();
    // A 16-pixel icon at the page's scale: the small list's, or the large one's where the page is drawn at twice
    // the screen's dpi (the small one's where neither list is that size).
    const int k = m_layout.IsHiRes() ? 2 : 1;
    HIMAGELIST list = GetPanelImageListOfSize(16 * k);
    if (!list) list = GetPanelSmallImageList();
    if (index >= 0 && list) {
        const POINT at = GetIconPosition();
        ImageList_Draw(list, index, dc, k * at.x, k * at.y, ILD_TRANSPARENT);
    }
    EndPaint(m_hWnd, &ps);
}

LRESULT CDlg_Prop_Page::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    }
    return CLaidOutPage::WindowProc(message, wParam, lParam);
}
