// The shell-change hub: every change of a file, folder, card or device name made anywhere in the explorer
// is passed to the registered panes.
#pragma once
#include "explorer/panels/ListenerList.h"
#include "explorer/panels/PanelInterfaces.h"
#include "platform/classlib/CString.h"

class CShellProcessor {
public:
    // Publishes itself as the program's hub (GetShellProcessor) until destroyed.
    CShellProcessor();
    virtual ~CShellProcessor();
    CShellProcessor(const CShellProcessor&) = delete;
    CShellProcessor& operator=(const CShellProcessor&) = delete;

    // Each operation calls the listener operation of the same name on every listener, in registration order.
    // A change of a file or folder also outdates a pending read of the folder that holds it
    // (FolderChangedOutsideRead): the panes took the change already.
    virtual void SpareNotify1();
    virtual void SpareNotify2();
    // Cards: the volume table is re-enumerated first, so panes told about a card find its volume; then
    // the listeners, then a notice in the log.
    virtual void DriveAdded(const CString& name);
    virtual void DriveRemoved(const CString& name);
    virtual void MediaInserted(const CString& name);
    virtual void MediaRemoved(const CString& name);
    virtual void DeviceRenamed(const CString& newName);
    virtual void FileRenamed(const CString& oldPath, const CString& newPath);
    virtual void FileCreated(const CString& path);
    virtual void FileDeleted(const CString& path);
    virtual void FileChanged(const CString& path);
    virtual void FolderRenamed(const CString& oldPath, const CString& newPath);
    virtual void FolderCreated(const CString& path);
    virtual void FolderDeleted(const CString& path);
    virtual void FolderChanged(const CString& path);
    // Too many changes in the folder at once to follow one by one: panes showing it take listing, the folder
    // as read again; renamed holds the files among them renamed within it.
    virtual void FolderContentsChanged(const CString& path, const FileRenames& renamed, const FolderListing& listing);

    // Appends unless already registered.
    void AddListener(CShellListener* listener);
    // A pane that goes away before the hub does takes itself out.
    void RemoveListener(CShellListener* listener);
    int GetListenerCount() const { return m_listeners.GetCount(); }

    // Clears the published pointer at program exit.
    static void ResetInstance();

private:
    template <class Fn>
    void CardChanged(const wchar_t* notice, const CString& name, Fn&& raise);

    CListenerList<CShellListener> m_listeners;
};

// The program's hub, or null when none exists.
CShellProcessor* GetShellProcessor();

// Discards and re-enumerates the cached storage cards and their volumes.
void ResetVolumes();
// Replaces what the hub calls to reset the volumes (tests observe the order); null restores ResetVolumes.
using VolumeResetFn = void (*)();
void SetVolumeResetHook(VolumeResetFn reset);

// Called by the code that changes files, right after each change; nothing happens without a hub.
void NotifyDeviceRenamed(const CString& name);
void NotifyFileRenamed(const CString& oldPath, const CString& newPath);
void NotifyFileCreated(const CString& path);
void NotifyFileDeleted(const CString& path);
void NotifyFileChanged(const CString& path);
void NotifyFolderRenamed(const CString& oldPath, const CString& newPath);
void NotifyFolderCreated(const CString& path);
void NotifyFolderDeleted(const CString& path);
void NotifyFolderChanged(const CString& path);
