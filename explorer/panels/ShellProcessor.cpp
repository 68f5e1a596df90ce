// The shell-change hub and the notify wrappers of the code that changes files.
#include "explorer/panels/ShellProcessor.h"

#include "explorer/core/AppLog.h"
#include "explorer/panels/FolderListingReader.h"
#include "explorer/panels/PanelPaths.h"
#include "explorer/panels/VolumeCache.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FSUtil.h"

namespace {
CShellProcessor* g_pShellProcessor = nullptr;
// Never null: it starts with the default and SetVolumeResetHook puts that back when given null, so
// CardChanged calls it unchecked.
VolumeResetFn g_volumeReset = ResetVolumes;

// A change told one by one: a listing of the item's folder read before it would take it back.
void OutdateListing(const CString& path)
{
    CString folder;
    GetFolderOfPath(path, folder);
    FolderChangedOutsideRead(folder);
}
} // namespace

// The default work before a card change is announced: the volume list is freed and the two storage
// classes refresh what they hold.
void ResetVolumes()
{
    FreeVolumeList();
    CDsk::Refresh();
    CFSUtil::Refresh();
}

void SetVolumeResetHook(VolumeResetFn reset)
{
    // A hook takes the place of ResetVolumes and doesn't run in addition to it, so one that still
    // needs the default work must call it.
    g_volumeReset = reset ? reset : ResetVolumes;
}

CShellProcessor::CShellProcessor()
{
    // The hub constructed last receives what the Notify functions send.
    g_pShellProcessor = this;
}

CShellProcessor::~CShellProcessor()
{
    // An older hub that goes away must not withdraw a newer one.
    if (g_pShellProcessor == this) g_pShellProcessor = nullptr;
}

void CShellProcessor::ResetInstance()
{
    // Only the pointer is cleared; the hub object lives on, but the Notify functions no longer
    // reach it.
    g_pShellProcessor = nullptr;
}

CShellProcessor* GetShellProcessor()
{
    return g_pShellProcessor;
}

void CShellProcessor::AddListener(CShellListener* listener)
{
    m_listeners.Add(listener);
}

void CShellProcessor::RemoveListener(CShellListener* listener)
{
    m_listeners.Remove(listener);
}

// The shared path of the four card events: volumes are reset, listeners are told, and the log line
// comes last. `notice` is a format whose %s takes the card's name.
template <class Fn>
void CShellProcessor::CardChanged(const wchar_t* notice, const CString& name, Fn&& raise)
{
    // A pane told about a new card looks up its volume at once, so the table must already know it.
    g_volumeReset();
    m_listeners.ForEach(raise);
    // The cast passes the name as a plain character pointer, which is what %s expects.
    LogNotice(notice, (const wchar_t*)name);
}

void CShellProcessor::SpareNotify1()
{
    m_listeners.ForEach([](CShellListener& l) { l.SpareNotify1(); });
}

void CShellProcessor::SpareNotify2()
{
    m_listeners.ForEach([](CShellListener& l) { l.SpareNotify2(); });
}

// The lambda captures the name by reference, which works because CardChanged finishes with it
// before returning.
void CShellProcessor::DriveAdded(const CString& name)
{
    CardChanged(L"CShellProcessor::DriveAdded(): %s", name, [&](CShellListener& l) { l.DriveAdded(name); });
}

void CShellProcessor::DriveRemoved(const CString& name)
{
    CardChanged(L"CShellProcessor::DriveRemoved(): %s", name, [&](CShellListener& l) { l.DriveRemoved(name); });
}

void CShellProcessor::MediaInserted(const CString& name)
{
    CardChanged(L"CShellProcessor::MediaInserted(): %s", name, [&](CShellListener& l) { l.MediaInserted(name); });
}

void CShellProcessor::MediaRemoved(const CString& name)
{
    CardChanged(L"CShellProcessor::MediaRemoved(): %s", name, [&](CShellListener& l) { l.MediaRemoved(name); });
}

// Only told to the listeners: unlike the card events it neither resets the volumes nor writes to
// the log.
void CShellProcessor::DeviceRenamed(const CString& newName)
{
    m_listeners.ForEach([&](CShellListener& l) { l.DeviceRenamed(newName); });
}

void CShellProcessor::FileRenamed(const CString& oldPath, const CString& newPath)
{
    // A rename may also be a move, so both folders are outdated: "\A\x.txt" becoming "\B\x.txt"
    // affects the listings of "\A" and "\B". This comes before the broadcast, so that a pane
    // reacting to it doesn't work from an older listing.
    OutdateListing(oldPath);
    OutdateListing(newPath);
    m_listeners.ForEach([&](CShellListener& l) { l.FileRenamed(oldPath, newPath); });
}

void CShellProcessor::FileCreated(const CString& path)
{
    // Outdated first, as for a rename, so that listeners hear of the new file only once older
    // listings of its folder are marked.
    OutdateListing(path);
    m_listeners.ForEach([&](CShellListener& l) { l.FileCreated(path); });
}

void CShellProcessor::FileDeleted(const CString& path)
{
    OutdateListing(path);
    m_listeners.ForEach([&](CShellListener& l) { l.FileDeleted(path); });
}

void CShellProcessor::FileChanged(const CString& path)
{
    OutdateListing(path);
    m_listeners.ForEach([&](CShellListener& l) { l.FileChanged(path); });
}

void CShellProcessor::FolderRenamed(const CString& oldPath, const CString& newPath)
{
    // What is outdated are the listings of the folders that hold the old and the new name, not
    // that of the renamed folder's contents.
    OutdateListing(oldPath);
    OutdateListing(newPath);
    m_listeners.ForEach([&](CShellListener& l) { l.FolderRenamed(oldPath, newPath); });
}

void CShellProcessor::FolderCreated(const CString& path)
{
    OutdateListing(path);
    m_listeners.ForEach([&](CShellListener& l) { l.FolderCreated(path); });
}

void CShellProcessor::FolderDeleted(const CString& path)
{
    // Concerns the folder that held the deleted one, where its row has to disappear.
    OutdateListing(path);
    m_listeners.ForEach([&](CShellListener& l) { l.FolderDeleted(path); });
}

void CShellProcessor::FolderChanged(const CString& path)
{
    OutdateListing(path);
    m_listeners.ForEach([&](CShellListener& l) { l.FolderChanged(path); });
}

// Reports many changes of one folder at once and brings the listing along. It therefore doesn't
// call OutdateListing, unlike the single events above. The arguments are passed by reference and
// belong to the caller.
void CShellProcessor::FolderContentsChanged(const CString& path, const FileRenames& renamed,
                                            const FolderListing& listing)
{
    m_listeners.ForEach([&](CShellListener& l) { l.FolderContentsChanged(path, renamed, listing); });
}

void NotifyDeviceRenamed(const CString& name)
{
    // Without a hub the call does nothing. No volume is marked as changed here, unlike in the
    // wrappers below.
    if (CShellProcessor* hub = GetShellProcessor()) hub->DeviceRenamed(name);
}

// Each change also marks the cached raw volume of its card as changed; a rename both cards, as a move
// between cards changes both.
#define FV_NOTIFY_WRAPPER1(wrapper, operation)                                \
    void wrapper(const CString& path)                                         \
    {                                                                         \
        if (CShellProcessor* hub = GetShellProcessor()) hub->operation(path); \
        MarkVolumeChanged(path);                                              \
    }
// The marking stands outside the hub test, so the cached volumes are marked even when no hub
// exists. It follows the broadcast, so listeners run before the mark is set. A rename within one
// card marks that card twice.
#define FV_NOTIFY_WRAPPER2(wrapper, operation)                                            \
    void wrapper(const CString& oldPath, const CString& newPath)                          \
    {                                                                                     \
        if (CShellProcessor* hub = GetShellProcessor()) hub->operation(oldPath, newPath); \
        MarkVolumeChanged(oldPath);                                                       \
        MarkVolumeChanged(newPath);                                                       \
    }

// Each line defines one function that code changing files calls after its change. The first
// argument is the function's name and the second the hub method it forwards to, so a new event
// needs both. FolderContentsChanged has no wrapper because its arguments fit neither form.
FV_NOTIFY_WRAPPER2(NotifyFileRenamed, FileRenamed)
FV_NOTIFY_WRAPPER1(NotifyFileCreated, FileCreated)
FV_NOTIFY_WRAPPER1(NotifyFileDeleted, FileDeleted)
FV_NOTIFY_WRAPPER1(NotifyFileChanged, FileChanged)
FV_NOTIFY_WRAPPER2(NotifyFolderRenamed, FolderRenamed)
FV_NOTIFY_WRAPPER1(NotifyFolderCreated, FolderCreated)
FV_NOTIFY_WRAPPER1(NotifyFolderDeleted, FolderDeleted)
FV_NOTIFY_WRAPPER1(NotifyFolderChanged, FolderChanged)

#undef FV_NOTIFY_WRAPPER1
#undef FV_NOTIFY_WRAPPER2
