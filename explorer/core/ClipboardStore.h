// The explorer's own clipboard of files and folders, and the carrier of a pane's selection to a delete
// or recycle operation.
#pragma once
#include "platform/classlib/CArray.h"
#include "platform/classlib/CString.h"

enum ClipItemKind : int {
    eClipFile = 1,
    eClipFolder = 2,
};

// One entry: its kind and full path.
struct ClipItem {
    int kind = 0;
    CString path;
};

class CArrayClip : public CArray<ClipItem> {};

// What the store hands its lists to: the file operations and the recycle bin.
class CClipboardTarget {
public:
    virtual ~CClipboardTarget() = default;
    virtual BOOL CopySelection(const CArrayClip& items, const CString& targetFolder, BOOL move) = 0;
    virtual BOOL CreateShortcuts(const CArrayClip& items, const CString& targetFolder) = 0;
    virtual BOOL DeleteSelection(const CArrayClip& items) = 0;
    virtual BOOL RecycleSelection(const CArrayClip& items) = 0;
};

enum ClipMode : int {
    eClipEmpty = 0,
    eClipCopy = 1,
    eClipCut = 2,
    eClipSelection = 3,
};

class CClipboardStore {
public:
    // Publishes itself (GetClipboardStore) until destroyed; mode 0, both lists empty.
    CClipboardStore();
    ~CClipboardStore();
    CClipboardStore(const CClipboardStore&) = delete;
    CClipboardStore& operator=(const CClipboardStore&) = delete;

    // Where Paste, PasteShortcuts, DeleteSelection and RecycleSelection go; not owned.
    void SetTarget(CClipboardTarget* target) { m_pTarget = target; }

    // Mode 0; the clip list is emptied.
    void Reset();
    // Mode 1 or 2 with an empty clip list.
    void BeginCopy();
    void BeginCut();
    // Mode 3 with an empty selection list; the clip list can no longer be pasted.
    void BeginSelection();
    // Append to the list of the current mode; nothing in mode 0. A folder loses one trailing backslash.
    void AddFile(const CString& path);
    void AddFolder(const CString& path);

    // Clip-list entries in modes 1 and 2, else 0.
    int GetPasteCount() const;
    // Modes 1 and 2: copies (or, after a cut, moves) the entries into the folder; a move empties the store
    // unless the target says nothing went (the folder or the file gone meanwhile), so the cut stays.
    BOOL Paste(const CString& targetFolder);
    // Modes 1 and 2: shortcuts to the entries in the folder; after a cut the store is emptied.
    BOOL PasteShortcuts(const CString& targetFolder);
    // Mode 3 only.
    BOOL DeleteSelection();
    BOOL RecycleSelection();

    // One notice per entry: "Clip file: %s", "Clip folder: %s" or "Clip Error".
    void DumpClip() const;
    void DumpSelection() const;

    int GetMode() const { return m_nMode; }
    const CArrayClip& GetClipList() const { return m_clip; }
    const CArrayClip& GetSelectionList() const { return m_selection; }

    // Written by the active pane from its selection, all three together; the frame enables its commands
    // from them.
    BOOL m_bCanCut = FALSE;
    BOOL m_bCanCopy = FALSE;
    BOOL m_bCanDelete = FALSE;

    // Clears the published pointer at program exit.
    static void ResetInstance();

private:
    void Add(int kind, const CString& path);
    static void Dump(const CArrayClip& list);
    bool CanPaste() const { return m_nMode == eClipCopy || m_nMode == eClipCut; }

    int m_nMode = eClipEmpty;
    CArrayClip m_clip;
    CArrayClip m_selection;
    CClipboardTarget* m_pTarget = nullptr;
};

// The program's store, or null when none exists.
CClipboardStore* GetClipboardStore();
