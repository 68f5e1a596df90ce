// The drop-down tree of the folder field: the device's folders (and, when asked, files) under one root
// item, each folder listed when first expanded and dropped again when collapsed; a selection made by the
// user is reported to the field.
#pragma once
#include "explorer/core/PathHelpers.h"
#include "platform/classlib/CTreeCtrl.h"

#include <memory>
#include <vector>

class CFolderPickSink;
class CIconProvider;

// Filter mask bits of the field and its tree (the attribute bits are those of MatchesAttributeFilter).
enum FolderFilterBits : DWORD {
    eFolderFilterSmallIcons = 0x1,
    eFolderFilterSpecialIcons = 0x2,
    eFolderFilterNoCase = 0x4,
    eFolderFilterSelectOnExpand = 0x8,
    eFolderFilterKeepExtension = 0x10,
    eFolderFilterDefault = 0x17,
};

// Id of the tree window.
constexpr UINT kFolderTreePopupId = 4096;

class CFolderTreePopup : public CTreeCtrl, public CFolderWalkCallback {
public:
    // The mask is the field's and is read at every listing.
    explicit CFolderTreePopup(const DWORD* filterMask) : m_pFilterMask(filterMask) {}
    ~CFolderTreePopup() override;

    BOOL Create(const RECT& rect, CWnd* parent);
    // Stores both, sets the image list the mask asks for, lists the root.
    void Init(CFolderPickSink* sink, CIconProvider* provider);
    // The item of the folder path, listed, expanded and selected; null when a piece of the path has no
    // folder item (the tree then stays where the search stopped).
    HTREEITEM SelectPath(const wchar_t* path);
    void SetNotify(BOOL notify) { m_bNotify = notify; }

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnFolderEntry(const WIN32_FIND_DATAW& entry, const wchar_t* folder) override;

private:
    struct Record {
        int kind;  // eEntryFolder or eEntryFile
        CString name;
        BOOL listed = FALSE;
        HTREEITEM dummy = nullptr;
        CString path;  // a folder's full path, a file's folder
        CString file;  // a file's full name
    };

    void FillRoot();
    void FillChildren(HTREEITEM item);
    void Collapse(HTREEITEM item);
    // Lists the folder's entries that pass the filter under the item, then sorts them.
    void ListFolder(HTREEITEM item, const wchar_t* folder);
    BOOL HasFilteredEntries(const wchar_t* folder) const;
    void DeleteSubtree(HTREEITEM item);
    void OnSelChanged(HTREEITEM item);
    Record* RecordOf(HTREEITEM item) const;
    Record* AddRecord(int kind);
    void SortChildren(HTREEITEM item);
    static int CALLBACK CompareRecords(LPARAM a, LPARAM b, LPARAM self);
    // Custom draw: an item whose text paints wider than the tree measured it is drawn again, whole.
    LRESULT OnCustomDraw(NMTVCUSTOMDRAW& draw);

    const DWORD* m_pFilterMask;
    CFolderPickSink* m_pSink = nullptr;
    CIconProvider* m_pProvider = nullptr;
    BOOL m_bNotify = FALSE;
    HTREEITEM m_hCurrent = nullptr, m_hRoot = nullptr;
    HTREEITEM m_hFilling = nullptr;  // the item a walk lists into
    COLORREF m_clrItemText = 0, m_clrItemBack = 0;  // the colours of the item being drawn
    std::vector<std::unique_ptr<Record>> m_records;
};
