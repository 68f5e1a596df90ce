// The folder field: a one-line combo box showing a path whose drop-down button opens a tree of the device's
// folders instead of the box's own list. A pick in the tree becomes the field's text and is posted to the
// parent as WM_COMMAND with the field's id and code 5 (the edit-change code), as typing sends it.
#pragma once
#include "explorer/panels/FolderPickSink.h"
#include "explorer/panels/FolderTreePopup.h"
#include "platform/classlib/CComboBox.h"
#include "platform/classlib/CFont.h"

#include <memory>

class CIconProvider;
class CShellIconProvider;

// The notification code of a pick.
constexpr int kFolderComboPicked = CBN_EDITCHANGE;

class CFolderCombo : public CComboBox, public CFolderPickSink {
public:
    CFolderCombo();
    ~CFolderCombo() override;

    // A field of its own, showing the path.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The explorer dialogs' picker: binds the dialog's combo box, lists folders only (system, hidden, in-ROM
    // and read-only ones too) with the panes' small icons, and shows the path without opening the tree.
    BOOL AttachDialogPicker(UINT id, CWnd* dialog, const wchar_t* path);

    // The filter mask of the tree (FolderFilterBits and the attribute bits of MatchesAttributeFilter); read
    // when the tree lists a folder.
    void SetFilter(DWORD mask) { m_dwFilter = mask; }
    DWORD GetFilter() const { return m_dwFilter; }
    // A provider used instead of one of the field's own; before the tree is first shown. Not owned.
    void SetIconProvider(CIconProvider* provider);
    // The field and its tree get a copy of the font.
    void SetFont(HFONT font, BOOL redraw = TRUE);
    // The field's text; with selectInTree the tree opens at the folder without reporting it as a pick.
    void SelectPath(const wchar_t* path, BOOL selectInTree);
    const CString& GetPath() const { return m_path; }
    // Opens the tree when it is hidden, else closes it.
    void TogglePopup();
    BOOL IsPopupOpen() const;
    // The tree once it was first opened, else null.
    CFolderTreePopup* GetPopup() const { return m_popup.get(); }
    // The drop-down button in client coordinates.
    void GetButtonRect(RECT& rect) const;

    void FolderPicked(const wchar_t* path) override;
    void FilePicked(const wchar_t* path) override;
    void ClosePopup() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowPopup();
    void Picked(const wchar_t* path);
    // The tree gets the field's font (its copy, else the font the field was given); the tree measures its
    // items again.
    void GiveFont(BOOL redraw);
    // Stretches the popup rectangle from below the field to the bottom of the parent.
    void ReachParentBottom();

    std::unique_ptr<CFolderTreePopup> m_popup;
    RECT m_rcPopup = {};
    DWORD m_dwFilter = eFolderFilterDefault;
    CFont m_font;
    CFont m_treeFont;
    CString m_path = L"\\";
    CIconProvider* m_pProvider = nullptr;
    std::unique_ptr<CShellIconProvider> m_ownProvider;
};
