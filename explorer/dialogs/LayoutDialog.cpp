// Explorer dialogs laid out by screen shape.
#include "explorer/dialogs/LayoutDialog.h"

#include "explorer/core/DialogHeader.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/StandardButton.h"

namespace {

// Runs the common part of dialogs laid out by screen shape. A derived class supplies its tables
// through GetLayout, often built by LayoutOfPlaces, and OnInitDialog hands them to m_layout, which
// OnSize applies again. Clicks on the two button ids become OnOK and OnCancel, and WindowProc
// paints the header and releases the images at the end.
constexpr UINT kOkId = 1014, kCancelId = 1015;

} // namespace

CDlg_LayoutDialog::CDlg_LayoutDialog(UINT templateId, CWnd* parent, const Header& header)
    : CDialog(templateId, parent), m_header(header)
{
}

DWORD_PTR CDlg_LayoutDialog::ButtonOf(UINT id) const
{
    // Any id other than OK gives the Cancel button, so pass only these two.
    return reinterpret_cast<DWORD_PTR>(id == kOkId ? &m_btnOK : &m_btnCancel);
}

CDlg_LayoutDialog::Layout CDlg_LayoutDialog::LayoutOfPlaces(const DlgControlPlaces* controls, size_t count,
                                                          DlgLayoutEntry* tables) const
{
    for (int shape = 0; shape < 3; ++shape) {
        // Each table takes count + 1 rows. With 5 controls the tables start at rows 0, 6 and 12,
        // and their end rows are 5, 11 and 17.
        DlgLayoutEntry* table = tables + shape * (count + 1);
        for (size_t i = 0; i < count; ++i) {
            const UINT id = controls[i].id;
            const DWORD* place = controls[i].places[shape];
            // Kind 0 marks an ordinary control, which gets no button address.
            const DWORD kind = id == kOkId ? eButtonOk : id == kCancelId ? eButtonCancel : 0;
            table[i] = {id, place[0], place[1], place[2], place[3], kind, kind ? ButtonOf(id) : 0, 0};
        }
        table[count] = {0, 0, 0, 0, 0, 0, 0, 0};
    }
    return {tables, tables + count + 1, tables + 2 * (count + 1)};
}

CString CDlg_LayoutDialog::GetSubtitle() const
{
    return LoadResourceString(m_header.subtitleId);
}

BOOL CDlg_LayoutDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_btnCancel.Attach(kCancelId, this);
    m_btnOK.Attach(kOkId, this);
    ShowDeviceBars();
    // GetLayout is virtual and is asked here, not in the constructor, where the derived class's
    // version could not be reached yet.
    Layout layout = GetLayout();
    m_layout.Init(m_hWnd, eLayoutExplorerDialog, m_header.iconId, m_header.hiResIconId, layout.portrait,
                  layout.landscape, nullptr, nullptr, layout.square);
    return TRUE;
}

BOOL CDlg_LayoutDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (code == BN_CLICKED && id == kOkId) {
        OnOK();
        return TRUE;
    }
    if (code == BN_CLICKED && id == kCancelId) {
        OnCancel();
        return TRUE;
    }
    return CDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

void CDlg_LayoutDialog::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // A minimized dialog has no room to lay out.
    if (type == SIZE_RESTORED || type == SIZE_MAXIMIZED) m_layout.Apply();
}

LRESULT CDlg_LayoutDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        RECT client, frame;
        ::GetClientRect(m_hWnd, &client);
        // The bar line above the buttons only where the layout placed the dialog.
        BOOL placed = DlgLayoutTables::GetDialogFrame(m_layout.GetScreenClass(), frame) &&
                      client.right == frame.right - frame.left && client.bottom == frame.bottom - frame.top;
        PaintDialogHeader(m_hWnd, m_layout.IsHiRes(), LoadResourceString(m_header.titleId), GetSubtitle(),
                          m_layout.GetHeaderIcon(), placed ? 2 : eHeaderTopOnly);
        return 0;
    }
    case WM_DESTROY:
        m_layout.ReleaseImages();
        // Leaves the switch instead of returning, so the base class still handles the destruction.
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
