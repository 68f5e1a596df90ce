// The program clipboard store.
#include "explorer/core/ClipboardStore.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/PathHelpers.h"

namespace {
// Holds two lists, one for copy or cut and one for a pane's selection, plus a mode that decides
// which list is filled and which operations may run. A caller first sets the mode with a Begin
// call, then appends entries, then asks for an operation, which hands the matching list to the
// target. Operations return FALSE when the mode does not fit or no target is set. This pointer
// publishes the store constructed last.
CClipboardStore* g_pClipboardStore = nullptr;
}

CClipboardStore::CClipboardStore()
{
    g_pClipboardStore = this;
}

CClipboardStore::~CClipboardStore()
{
    // Only the published store withdraws the pointer, so destroying an older store leaves a newer
    // one reachable.
    if (g_pClipboardStore == this) g_pClipboardStore = nullptr;
}

void CClipboardStore::ResetInstance()
{
    g_pClipboardStore = nullptr;
}

CClipboardStore* GetClipboardStore()
{
    return g_pClipboardStore;
}

void CClipboardStore::Reset()
{
    m_nMode = eClipEmpty;
    m_clip.RemoveAll();
}

void CClipboardStore::BeginCopy()
{
    m_nMode = eClipCopy;
    m_clip.RemoveAll();
}

void CClipboardStore::BeginCut()
{
    m_nMode = eClipCut;
    m_clip.RemoveAll();
}

void CClipboardStore::BeginSelection()
{
    // The clip entries stay in memory, but CanPaste is false in this mode, so GetPasteCount
    // reports 0.
    m_nMode = eClipSelection;
    m_selection.RemoveAll();
}

void CClipboardStore::Add(int kind, const CString& path)
{
    // Without a preceding Begin call there is no current list, so the entry is dropped.
    if (m_nMode == eClipEmpty) return;
    ClipItem item;
    item.kind = kind;
    item.path = path;
    (m_nMode == eClipSelection ? m_selection : m_clip).Add(item);
}

void CClipboardStore::AddFile(const CString& path)
{
    Add(eClipFile, path);
}

void CClipboardStore::AddFolder(const CString& path)
{
    CString folder = path;
    RemoveTrailingBackslash(folder);
    Add(eClipFolder, folder);
}

int CClipboardStore::GetPasteCount() const
{
    return CanPaste() ? m_clip.GetSize() : 0;
}

BOOL CClipboardStore::Paste(const CString& targetFolder)
{
    if (!CanPaste() || !m_pTarget) return FALSE;
    BOOL move = m_nMode == eClipCut;
    BOOL ok = m_pTarget->CopySelection(m_clip, targetFolder, move);
    // A copy keeps its list and can be pasted again; a finished move must not be, since its
    // entries have left their old places.
    if (move && ok) Reset();
    return ok;
}

BOOL CClipboardStore::PasteShortcuts(const CString& targetFolder)
{
    if (!CanPaste() || !m_pTarget) return FALSE;
    BOOL ok = m_pTarget->CreateShortcuts(m_clip, targetFolder);
    // Unlike Paste, this ends a cut whatever the target returned.
    if (m_nMode == eClipCut) Reset();
    return ok;
}

BOOL CClipboardStore::DeleteSelection()
{
    if (m_nMode != eClipSelection || !m_pTarget) return FALSE;
    return m_pTarget->DeleteSelection(m_selection);
}

BOOL CClipboardStore::RecycleSelection()
{
    if (m_nMode != eClipSelection || !m_pTarget) return FALSE;
    return m_pTarget->RecycleSelection(m_selection);
}

void CClipboardStore::Dump(const CArrayClip& list)
{
    for (const ClipItem& item : list) {
        if (item.kind == eClipFile)
            LogNotice(L"Clip file: %s", (const wchar_t*)item.path);
        else if (item.kind == eClipFolder)
            LogNotice(L"Clip folder: %s", (const wchar_t*)item.path);
        else
            LogNotice(L"Clip Error");
    }
}

void CClipboardStore::DumpClip() const
{
    Dump(m_clip);
}

void CClipboardStore::DumpSelection() const
{
    Dump(m_selection);
}
